// The MARC editor window on a real X server (run under xvfb-run): a
// screenshot of the window with two records open, written as a PNG for a
// look, and the main editing path by keyboard alone with real key events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "client/cat/cat_test_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/cat/editor/editor_xvfb_support.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealEditorScreenTest : public editor_test::TRealEditorTest {
protected:
    TRealEditorScreenTest() : TRealEditorTest("editor-xvfb", false) {}
    void SetUp() override {
        TRealEditorTest::SetUp();
        if (IsSkipped()) return;
        SetCustomerDatabaseFlagSource([] { return false; });
    }
    void TearDown() override {
        TRealEditorTest::TearDown();
        SetCustomerDatabaseFlagSource(nullptr);
    }

    static TPartialPtr<TMARCRec> Record(const std::string& title, bool full) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nam a2200000 a 4500");
        const std::string d(1, record->GetSubfieldDelimiter());
        if (full) {
            record->AppendTag("001", "", "ocm12345678");
            record->AppendTag("007", "", "d cvaizq");
            dynamic_cast<TRawTypeDisplayedTag*>(record->FindTag(7, 0))->SetDisplayType('v');
            record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
            record->AppendTag("020", "  ", d + "a 0123456789");
            record->AppendTag("100", "1 ", d + "a Sandburg, Carl, " + d + "d 1878-1967.");
        }
        record->AppendTag("245", "10", d + "a " + title);
        if (full) {
            record->AppendTag("260", "  ", d + "a New York : " + d + "b Harcourt, " + d + "c 1995.");
            record->AppendTag("500", "  ", d + "a Poems written between 1910 and 1960, gathered from the "
                                           "author's notebooks and from magazines where they first appeared.");
            record->AppendTag("650", " 0", d + "a American poetry " + d + "y 20th century.");
        }
        return record;
    }
};

class EditorScreenshot : public TRealEditorScreenTest {};

TEST_F(EditorScreenshot, TwoRecordsInTabs) {
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->SetBounds(40, 40, 760, 520);
    window->ShowRecord(Record("Remembrance rock", true));
    window->ShowRecord(Record("Honey and salt", true));
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(5));
    ui::testing::WaitUntil([&] { return window->EditBox->Focused(); });
    ASSERT_EQ(window->TabSet->GetTabCount(), 2);
    const ui::TBitmap shot = window->Snapshot();
    const std::string path = std::string(HALVEX_SCREENSHOT_DIR) + "/marc_editor.png";
    ASSERT_TRUE(shot.SaveToFile(path));
    EXPECT_GT(shot.GetWidth(), 400);
}

class EditorKeyboard : public TRealEditorScreenTest {};

TEST_F(EditorKeyboard, TabsThroughARecordTypesAndClosesIt) {
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->SetBounds(40, 40, 700, 420);
    window->ShowRecord(Record("Chicago poems", false));
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    TMARCDisplay* display = window->GetCurrentDisplay();
    TMARCDisplayRow* title = display->RowAt(0);
    ASSERT_EQ(title->GetTag()->GetTagNumber(), 245);
    ASSERT_EQ(window->GetCurrentRow(), title);
    ASSERT_EQ(window->GetCurrentPart(), ekTagCode);
    // Tabs from the title's data to the type box: one per later part.
    int later = 0;
    for (int i = 1; i < display->GetRowCount(); ++i) later += display->RowAt(i)->ElementCount();
    std::string tabs;
    for (int i = 0; i <= later; ++i) tabs += std::string(tabs.empty() ? "" : " ") + "Tab";

    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("Tab")
        .WaitFor("first indicator", [&] { return window->GetCurrentPart() == ekIndicator1; })
        .Keys("Tab")
        .WaitFor("second indicator", [&] { return window->GetCurrentPart() == ekIndicator2; })
        .Keys("Tab")
        .WaitFor("title data", [&] { return window->GetCurrentPart() == ekFieldData; })
        .Keys("End")
        .Type(" and other poems")
        .WaitFor("the typed title", [&] {
            return title->GetText(ekFieldData).find("Chicago poems and other poems") != std::string::npos;
        })
        .WaitFor("Modified", [&] { return window->ModifiedPanel->GetCaption() == "Modified"; })
        .Keys(tabs)
        .ExpectFocus("TypeComboBox")
        .Keys("shift+Tab")
        .ExpectFocus("EditBox")
        // The pop-up menu: its last item is "Close Record".
        .Keys("shift+F10")
        .Pause(300)
        .Keys("Up Return")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the window closed", [] { return GetOpenEditors().empty(); });
    script.Start();
    script.Finish();
}

// "&Remember for Thank You Letter" from the window's "&MARC Editor" menu.
TEST_F(EditorKeyboard, RemembersTheRecordForAThankYouLetterByItsMenu) {
    cat_test::TRecordingThankYou thankYou;
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    cat_test::AddCurrentConnection(handler);
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->SetBounds(40, 40, 700, 420);
    window->ShowRecord(Record("Good morning, America", false));
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+m")
        .Keys("r")
        .WaitFor("the gift remembered", [&] { return !thankYou.calls.empty(); });
    script.Start();
    script.Finish();
    SetConnectionHandler(nullptr);
    EXPECT_EQ(thankYou.calls, std::vector<std::string>{"add " + window->GetCurrentRecord()->FindTag(245, 0)->GetSubfield('a', 0)});
}

}  // namespace
}  // namespace halvex
