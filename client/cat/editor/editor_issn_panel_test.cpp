// The ISSN register's create-multiple panel: shown for ISSN records only,
// usable at the first bibliographic level, its edits taking digits only.

#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/globals.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

class IssnPanelTest : public EditorTest {
protected:
    // A book's text read again under the ISSN syntax is enough, because the panel looks at the
    // record's format and not at its fields.
    static TPartialPtr<TMARCRec> IssnRecord() {
        return TMARCRecFactory::CreateRecord(BuildRecordText(*MakeBook(), false),
                                             Globals().GetRecordSyntaxOid(kFormatMARC21ISSN));
    }
};

TEST_F(IssnPanelTest, TheRangeIsOfferedAtTheFirstLevelOfAnIssnRecord) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(IssnRecord());
    ASSERT_TRUE(window->CreateMultiplePanel->GetVisible());
    // Without a second level in the list, the step to index 1 below would prove nothing.
    ASSERT_GT(window->BibLevelComboBox->GetItems().GetCount(), 1);
    window->BibLevelComboBox->SetItemIndex(0);
    // The change handler is called by hand after each SetItemIndex, so the test does not depend on
    // the combo box raising it.
    window->BibLevelComboBoxChange();
    EXPECT_TRUE(window->CreateMultipleCheckBox->GetEnabled());
    EXPECT_FALSE(window->StartISSNEdit->GetEnabled());

    // The "1" expected below is filled in by CreateMultipleCheckBoxClick, so setting the box must
    // reach that handler.
    window->CreateMultipleCheckBox->SetChecked(true);
    EXPECT_TRUE(window->StartISSNEdit->GetEnabled());
    EXPECT_TRUE(window->NumberToCreateEdit->GetEnabled());
    EXPECT_EQ(window->GetNumberToCreate(), "1");
    EXPECT_TRUE(window->IsCreateMultipleChecked());

    // Another level: no range, whatever the box says.
    window->BibLevelComboBox->SetItemIndex(1);
    window->BibLevelComboBoxChange();
    EXPECT_FALSE(window->CreateMultipleCheckBox->GetEnabled());
    EXPECT_FALSE(window->StartISSNEdit->GetEnabled());
    EXPECT_FALSE(window->IsCreateMultipleChecked());

    window->BibLevelComboBox->SetItemIndex(0);
    window->BibLevelComboBoxChange();
    // The check mark outlived the visit to the other level, so the edits come back without another
    // click.
    EXPECT_TRUE(window->StartISSNEdit->GetEnabled());
    window->CreateMultipleCheckBox->SetChecked(false);
    EXPECT_FALSE(window->StartISSNEdit->GetEnabled());
    EXPECT_FALSE(window->NumberToCreateEdit->GetEnabled());

    // A MARC 21 record beside it hides the panel; back on the ISSN record it shows.
    window->OpenRecord(MakeBook(), false);
    EXPECT_FALSE(window->CreateMultiplePanel->GetVisible());
    // The panel belongs to the window, not to a display, so it must follow whichever record is
    // current.
    window->SelectDisplay(0);
    EXPECT_TRUE(window->CreateMultiplePanel->GetVisible());
}

TEST_F(IssnPanelTest, TheEditsTakeDigitsAndBackspaceOnly) {
    // U+0660 is a digit in Unicode but lies outside '0' to '9', so it is refused like a letter.
    const struct {
        char32_t Key;
        bool Kept;
    } cases[] = {{U'0', true}, {U'7', true}, {U'9', true}, {U'\b', true}, {U'a', false}, {U'-', false},
                 {U'X', false}, {U' ', false}, {U'\u0660', false}};
    for (const auto& c : cases) {
        char32_t key = c.Key;
        TEditorWindow::DigitsOnlyKeyPress(key);
        EXPECT_EQ(key == c.Key, c.Kept) << static_cast<unsigned>(c.Key);
        // A refused key must become exactly 0; the check above alone would accept any changed
        // value.
        EXPECT_EQ(key == 0, !c.Kept) << static_cast<unsigned>(c.Key);
    }
}

}  // namespace
}  // namespace halvex::editor_test
