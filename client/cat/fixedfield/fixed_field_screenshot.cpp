// The fixed-field windows on a real X server (run under xvfb-run): a book's
// 008, the value choice of its contents, the patron type editor and the BI
// profile, each written as a PNG beside the build output for a look.

#include <gtest/gtest.h>

#include <string>

#include "client/cat/fields/fixed_field_elements.h"
#include "client/cat/fixedfield/bi_editor.h"
#include "client/cat/fixedfield/fixed_field_editor.h"
#include "client/cat/fixedfield/patron_type_editor.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The newest open form of a class.
ui::TForm* FormOf(const std::string& className)
{
    // Searched from the back so that the latest of several forms of one class is found; hidden
    // forms are passed over, and null means none is showing.
    const auto& forms = ui::Application().Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->ClassName() == className && (*it)->GetVisible()) return *it;
    return nullptr;
}

// Saves the form of the class as a PNG and checks that something is drawn.
void Shoot(const std::string& className, const std::string& file)
{
    ui::TForm* form = FormOf(className);
    // A failure here leaves only Shoot. The script goes on with its keys, so the dialog still gets
    // closed.
    ASSERT_NE(form, nullptr) << className;
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << file;
    // The directory is a macro that must be defined as a string when the program is built.
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file)) << file;
}

// Each test starts from a new book record; the dialogs are closed with Escape, so the pictures are
// the result and the record is not checked.
class FixedFieldScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        Record = MakePartial<TMARCRec>();
        Record->SetLeader("00000nam a2200000 a 4500");
    }
    TPartialPtr<TMARCRec> Record;
};

TEST_F(FixedFieldScreenshot, ABooks008AndTheChoiceOfItsContents)
{
    // Position 22 holds j and position 33 holds 1, so the picture shows some lists with a chosen
    // value.
    TMARCTag* tag = Record->InsertTag("008", "", "850101s1999    xxu    j      000 1 eng d");
    TFixedFieldEditor editor(nullptr);
    TKeyScript script;
    // The pauses give a window time to paint before its picture is taken.
    script.WaitForWindow("Fixed Field Editor")
        .Pause(300)
        .Do([] { Shoot("TFixedFieldEditor", "fixed_field_editor_book_008.png"); })
        .Do([&] {
            // Done inside the script because the choice button exists only while the editor is
            // open. Once it has the focus, Return presses it and not the default OK button.
            for (TFixedField* element : editor.GetElements())
                if (element->GetCaption() == "Nature of contents") element->GetChoiceButton()->SetFocus();
        })
        .Keys("Return")
        .WaitForWindow("Pick up to 4")
        .Pause(300)
        .Do([] { Shoot("TFixedFieldChoiceForm", "fixed_field_value_choice.png"); })
        .Keys("Return")
        .WaitForWindow("Fixed Field Editor")
        .Keys("Escape");
    script.Start();
    // The result is ignored: the script leaves by Escape after both pictures are taken.
    editor.Edit(*Record, *tag);
    EXPECT_TRUE(script.Finish());
}

// Fixed types, whatever the institution, so the picture does not depend on a connection.
class TTypes : public IPatronTypeManager {
public:
    std::vector<TPatronType> GetPatronTypes(const std::string&) override
    {
        return {{"A", "Adult", "1"}, {"C", "Child", "1"}, {"S", "Staff", "1"}};
    }
};

TEST_F(FixedFieldScreenshot, ThePatronTypeEditorAndTheBIProfile)
{
    TTypes types;
    // Only the pointer is kept, so it is reset before the local object goes out of scope.
    TPatronTypeManagerFactory::SetManager(&types);
    TMARCTag* patron = Record->InsertTag("030", "  ", "");
    patron->SetSubfield('a', 0, "C");
    TMARCTag* profile = Record->InsertTag("998", " 9", "");
    // With the rejected status stored, the rejection reason is part of the picture with its value.
    profile->SetSubfield('f', 0, kBIRejectedStatus);
    profile->SetSubfield('g', 0, "Out of scope");
    profile->SetSubfield('l', 0, "3");
    TKeyScript script;
    // One script serves both dialogs. Escape on the first lets its Execute return, and only then
    // does the second open, so the steps must keep the order of the two calls below.
    script.WaitForWindow("Patron Type Editor")
        .Pause(300)
        .Do([] { Shoot("TPatronTypeEditorForm", "patron_type_editor.png"); })
        .Keys("Escape")
        .WaitForWindow("BI Profile Editor")
        .Pause(300)
        .Do([] { Shoot("TBIEditor", "bi_profile_editor.png"); })
        .Keys("Escape");
    script.Start();
    TPatronTypeEditorForm::Execute("1", *patron);
    TBIEditor::Execute(*Record, *profile);
    EXPECT_TRUE(script.Finish());
    TPatronTypeManagerFactory::SetManager(nullptr);
}

}  // namespace
}  // namespace halvex
