// The pattern windows on a real X server (run under xvfb-run) against the
// stand-in's prediction and pattern database: screenshots of both pages of
// "Pattern Editor", of "Insert Issue" and of the three pattern store
// windows; by real keys a monthly v./no. pattern built from the
// Enumeration page and closed with Enter, a pattern saved under a typed
// name, and the second listed pattern loaded with Down and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "client/acqz/serials/pattern_editor_form.h"
#include "client/acqz/serials/pattern_storage_forms.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/pattern_record.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/serials/serials_pattern.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_patterns.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Drives the pattern editor and the store windows on a real display against a test server. The
// fixture brings up folders, server and session in that order and takes them down in reverse. A
// modal call blocks the test, so each test queues its steps in a key script, starts the script,
// opens the window, and lets the script close it before Finish tells whether the steps were met.
// One group of tests takes pictures and cancels; the other types keys and checks the modal result
// and the pattern text.
class PatternWindowsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the whole process after 120 seconds unless TearDown cancels it, so a modal
        // window that no script closes cannot hang the run.
        alarm(120);
        folders_.emplace("patternxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        RegisterSerialsMessageClasses();
        RegisterExtendedServicesClasses();
        RegisterSerialPatternRecordClass();
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped early; reset on an empty optional does
        // nothing, so a half-built fixture comes down the same way.
        SetConnectionHandler(nullptr);
        // The session goes before the server it is connected to.
        session_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Shows the window modally through `show` and saves its picture.
    static void ShootModal(ui::TForm& form, const std::string& caption, const std::string& name,
                           const std::function<void()>& show)
    {
        TKeyScript script;
        // The step runs while show() blocks in the modal loop, and mrCancel is what lets show()
        // return. It holds form and name by reference, so Finish has to be reached before either
        // goes away.
        script.WaitForWindow(caption).Pause(300).Do([&] {
            acq_xvfb::Shoot(form, name);
            form.SetModalResult(ui::mrCancel);
        });
        script.Start();
        show();
        EXPECT_TRUE(script.Finish()) << name;
    }
    TConnection* Connection() { return &session_->Connection(); }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
};
using PatternWindowsScreenshot = PatternWindowsXvfb;
using PatternWindowsKeyboard = PatternWindowsXvfb;

TEST_F(PatternWindowsScreenshot, EditorPagesInsertIssueAndTheStoreWindows)
{
    auto* editor = new TPatternEditorForm(&ui::Application(), Connection());
    // Two indicators, then subfields that each start with 0x1F. The literals are split because a
    // hex escape takes in every hex digit after it: "\x1fav." would read the a as part of the
    // escape. Here u gives twelve numbers to a volume and w gives the monthly frequency m.
    const std::string monthly = "20\x1f" "av.\x1f" "bno.\x1f" "u12\x1f" "vr\x1f" "i(year)\x1f" "j(month)\x1f" "wm";
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(nullptr, 853, monthly);
    editor->LoadPattern(std::make_unique<TSerialsPattern>(field.get()));
    // Stops before a window opens if the pattern did not give the editor its twelve issues.
    ASSERT_EQ(editor->IssueCount(), 12);
    TKeyScript script;
    // The page is switched only after the first picture, and the second Pause gives the new page
    // time to paint before it is shot.
    script.WaitForWindow("Pattern Editor")
        .Pause(300)
        .Do([&] {
            acq_xvfb::Shoot(*editor, "pattern_editor_enumeration");
            editor->PageControl->SetActivePage(editor->ChronologyPage);
        })
        .Pause(300)
        .Do([&] {
            acq_xvfb::Shoot(*editor, "pattern_editor_chronology");
            editor->SetModalResult(ui::mrCancel);
        });
    script.Start();
    editor->ShowModal();
    EXPECT_TRUE(script.Finish());

    // The editor is the owner and insert gets no Free of its own, so it must not be used once the
    // editor is freed.
    auto* insert = new TInsertIssueForm(editor);
    insert->Setup(editor->GetPattern().GetChronoPattern(), "");
    ShootModal(*insert, "Insert Issue", "pattern_insert_issue", [&] { insert->ShowModal(); });
    ui::TComponent::Free(editor);

    auto* save = new TSavePatternForm(&ui::Application(), Connection());
    // Cancelling never reaches SaveButtonClick, so this run stores nothing and the two lists below
    // are not changed by it.
    ShootModal(*save, "Save Pattern to Database", "pattern_save", [&] { save->Execute(monthly); });
    ui::TComponent::Free(save);
    auto* load = new TLoadPatternForm(&ui::Application(), Connection());
    // Execute opens no window when the listing fails; the script then waits for the caption in
    // vain and Finish reports it.
    ShootModal(*load, "Load Pattern from Database", "pattern_load", [&] { load->Execute(); });
    ui::TComponent::Free(load);
    auto* remove = new TDeletePatternForm(&ui::Application(), Connection());
    ShootModal(*remove, "Delete Pattern from Database", "pattern_delete", [&] { remove->Execute(); });
    ui::TComponent::Free(remove);
}

TEST_F(PatternWindowsKeyboard, AMonthlyPatternBuiltByKeys)
{
    auto* editor = new TPatternEditorForm(&ui::Application(), Connection());
    std::string applied;
    // Catches the field text at the moment the editor applies it, so it can be checked after the
    // window has closed.
    editor->OnApply = [&](TPatternEditorForm& form) { applied = PatternFieldText(*form.PatternField()); };
    TKeyScript script;
    // The WaitFor steps hold the next key back until the form has reacted to the last one. Two
    // Downs move from RadioButtonNone to RadioButton2, which enables the second caption edit;
    // without that wait Tab could pass it by. Home picks the first entry of a combo, "year", and
    // Home Down the second, "month". Typing "Mo" is enough to complete "Monthly", and Return
    // closes the window.
    script.WaitForWindow("Pattern Editor")
        .ExpectFocus("PageControl")
        .Keys("Tab")
        .ExpectFocus("RadioButtonNone")
        .Keys("Down Down")
        .ExpectFocus("RadioButton2")
        .WaitFor("two levels", [&] { return editor->EnumGroups[1].CaptionEdit->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("Level1CaptionEdit")
        .Type("v.")
        .Keys("Tab")
        .ExpectFocus("Level2CaptionEdit")
        .Type("no.")
        .Keys("ctrl+Tab")
        .WaitFor("the chronology page",
                 [&] { return editor->PageControl->GetActivePage() == editor->ChronologyPage; })
        .ExpectFocus("Level1ChronoCombo")
        .Keys("Home")
        .WaitFor("year first", [&] { return editor->Level1ChronoCombo->GetText() == "year"; })
        .Keys("Tab Tab")
        .ExpectFocus("Level2ChronoCombo")
        .Keys("Home Down")
        .WaitFor("month second", [&] { return editor->Level2ChronoCombo->GetText() == "month"; })
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("FrequencyCombo")
        .Type("Mo")
        .WaitFor("monthly", [&] { return editor->FrequencyCombo->GetText() == "Monthly"; })
        .Keys("Return")
        .WaitFor("the window closed", [&] { return !editor->GetVisible(); });
    script.Start();
    const int result = editor->ShowModal();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    // A pattern built from nothing has two blank indicators, unlike the "20" of the loaded one
    // above.
    EXPECT_EQ(applied.substr(0, 2), "  ");
    // The match is unbroken from b to i, so it also proves that no u or v subfield was written for
    // levels where only the captions were typed.
    EXPECT_NE(applied.find("\x1f" "av.\x1f" "bno.\x1f" "i(year)\x1f" "j(month)\x1f" "wm"), std::string::npos)
        << applied;
    ui::TComponent::Free(editor);
}

TEST_F(PatternWindowsKeyboard, SavedByNameAndLoadedWithDownAndEnter)
{
    const std::string text = "  \x1f" "ano.\x1f" "i(year)\x1f" "wa";
    auto* save = new TSavePatternForm(&ui::Application(), Connection());
    TKeyScript saveScript;
    // No click is needed: the form opens with the focus in the name edit, and Return there presses
    // the default Save button.
    saveScript.WaitForWindow("Save Pattern to Database")
        .ExpectFocus("PatternNameEdit")
        .Type("PATTERN Annual")
        .Keys("Return")
        .WaitFor("the save", [&] { return !save->GetVisible(); });
    saveScript.Start();
    EXPECT_EQ(save->Execute(text), ui::mrOk);
    EXPECT_TRUE(saveScript.Finish());
    ui::TComponent::Free(save);
    // Reads the server's own catalogue, so success reported by the client alone would not pass.
    ASSERT_EQ(server::SerialPatternRows(server_->Catalogue()).back().Name, "PATTERN Annual");

    // Sorted: the record of another kind, "Monthly v./no.", "PATTERN Annual".
    auto* load = new TLoadPatternForm(&ui::Application(), Connection());
    TKeyScript loadScript;
    // The list opens with item 0 selected, so a single Down gives index 1.
    loadScript.WaitForWindow("Load Pattern from Database")
        .ExpectFocus("PatternNameListBox")
        .Keys("Down")
        .WaitFor("the second item", [&] { return load->PatternNameListBox->GetItemIndex() == 1; })
        .Keys("Return")
        .WaitFor("the load", [&] { return !load->GetVisible(); });
    loadScript.Start();
    EXPECT_EQ(load->Execute(), ui::mrOk);
    EXPECT_TRUE(loadScript.Finish());
    // This is the text of "Monthly v./no.", not the annual one saved above, which shows that the
    // text follows the selected item.
    EXPECT_EQ(load->GetPatternText(),
              "20\x1f" "av.\x1f" "bno.\x1f" "u12\x1f" "vr\x1f" "i(year)\x1f" "j(month)\x1f" "wm");
    ui::TComponent::Free(load);
}

}  // namespace
}  // namespace halvex
