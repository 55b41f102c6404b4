// The editor's field actions on a real X server (run under xvfb-run):
// screenshots of "Heading Suggestions" and "Edit 880 Tag", and by real keys
// Ctrl+Shift+S on a name typed against the stand-in server, and a linked 880
// from the pop-up menu key.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/cat/editor/alt_graphic_tag_builder.h"
#include "client/cat/editor/auth_heading_finder.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/editor_xvfb_support.h"
#include "client/cat/editor_list.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/views/marc_display.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
using ui::testing::TKeyScript;

// Fixture for a real X display with an optional server session. A test that only needs the window
// calls Open(name); one that searches headings calls Connect() first and passes the result to
// Open. Until then server_ is empty and nothing listens.
class TRealFieldActionsTest : public editor_test::TRealEditorTest {
protected:
    TRealFieldActionsTest() : TRealEditorTest("editor-field-actions") {}
    void SetUp() override {
        TRealEditorTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked again
        // here, or the set-up would run on for a skipped test.
        if (IsSkipped()) return;
        RegisterHeadingRecordClass();
    }
    void TearDown() override {
        // The base class tears down first, while the search UI and the server still exist. server_
        // is emptied here and not left to the destructor, so handler_ is still there when the
        // server stops.
        TRealEditorTest::TearDown();
        SetSearchUI(nullptr);
        server_.reset();
    }

    // The record holds one 100 and one 245 and no 880, so the tests can find their rows by tag
    // number and count 880 fields from zero.
    static TPartialPtr<TMARCRec> Record(const std::string& name) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nam a2200000 a 4500");
        // A string and not a char: adding a char to a literal such as "a " would move the pointer
        // instead of joining text.
        const std::string d(1, record->GetSubfieldDelimiter());
        record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
        record->AppendTag("100", "1 ", d + "a " + name);
        record->AppendTag("245", "10", d + "a Chicago poems " + d + "b and other verse");
        record->AppendTag("650", " 0", d + "a American poetry " + d + "x History");
        return record;
    }
    static TEditorWindow* Open(const std::string& name, TConnection* connection = nullptr) {
        return OpenWindow(Record(name), connection);
    }
    // False while no form is active, so it can serve as a wait condition before the dialog has
    // opened as well as before it has painted.
    static bool FrontDrawn() {
        ui::TForm* form = ui::Screen().GetActiveForm();
        return form && ui::testing::IsDrawn(form->Snapshot());
    }
    // A session on the stand-in that grants heading searches from fields.
    TConnection* Connect() {
        // The search UI is in place before the login, and the server before its port is asked for.
        // The last argument of LogInToStandIn is fieldSearches, without which the session would
        // not ask for the option that Ctrl+Shift+S needs.
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        server_.emplace(server::TServerOptions{}, true, false);
        return editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret", true);
    }

    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
};

// Adds no members. googletest names a suite after its fixture class, so the screenshots can be
// filtered apart from the keyboard tests.
class FieldActionsScreenshot : public TRealFieldActionsTest {};

TEST_F(FieldActionsScreenshot, HeadingSuggestionsAndEdit880Tag) {
    TEditorWindow* window = Open("Sandburg, Carl");
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    TMARCTag* name = RowOf(window, 100)->GetTag();
    const THeadingList headings{
        std::make_shared<THeading>("Sandburg, Carl, 1878-1967", "Sandburg, Carl, \\d1878-1967", "DLC"),
        std::make_shared<THeading>("Sandburg, Helga, 1918-2014", "Sandburg, Helga, \\d1918-2014", ""),
    };
    TKeyScript script;
    // The picture waits for the drawn dialog, since focus alone does not show that anything has
    // been painted.
    script.WaitForWindow("Heading Suggestions")
        .ExpectFocus("HeadingCombo")
        .WaitFor("the dialog drawn", [] { return FrontDrawn(); })
        .Do([] { SaveFront("heading_suggestions.png"); })
        .Keys("Escape");
    // Started before Execute, because Execute returns only once the dialog closes, and it is the
    // script's Escape that closes it.
    script.Start();
    EXPECT_FALSE(TAuthHeadingFinderForm::Execute(headings, *name));
    script.Finish();

    // The 880 command works on the field being edited, so the 245 is opened for editing first.
    window->EditPart(ekFieldData, RowOf(window, 245));
    TKeyScript second;
    second.WaitForWindow("Edit 880 Tag")
        .WaitFor("the dialog drawn", [] { return FrontDrawn(); })
        .Do([] { SaveFront("edit_880_tag.png"); })
        .Keys("Escape");
    second.Start();
    window->Generate880ActionExecute();
    second.Finish();
    // Escape must leave the record as it was: the dialog opened, but no 880 was added.
    EXPECT_EQ(window->GetCurrentRecord()->CountTags(880), 0);
}

class FieldActionsKeyboard : public TRealFieldActionsTest {};

TEST_F(FieldActionsKeyboard, CtrlShiftSDownEnterReplacesTheName) {
    TConnection* connection = Connect();
    ASSERT_TRUE(connection->IsInitialized());
    TEditorWindow* window = Open("Hawk", connection);
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 100));
    // The wait below reads this same tag object, so the test also relies on the chosen heading
    // being written into the existing 100 and not into a new tag in its place.
    TMARCTag* name = RowOf(window, 100)->GetTag();
    TKeyScript script;
    // The typed "Hawk" is replaced as a whole, not extended: subfield a becomes "Hawkins, John,"
    // with its closing comma, and the dates go into a subfield d that the field did not have. The
    // last step checks that focus returns to the field's edit box.
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("End")
        .Keys("ctrl+shift+s")
        .WaitForWindow("Heading Suggestions")
        .ExpectFocus("HeadingCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("MARC Editor")
        .WaitFor("the authority's name in the field", [&] {
            return name->GetSubfield('a', 0) == "Hawkins, John," && name->GetSubfield('d', 0) == "1719-1789";
        })
        .ExpectFocus("EditBox");
    // No call stands between Start and Finish, as the script's own keys open the dialog.
    script.Start();
    script.Finish();
}

TEST_F(FieldActionsKeyboard, Generate880FromThePopupMenuKey) {
    TEditorWindow* window = Open("Sandburg, Carl");
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 245));
    // The loop below reads each item's enabled and visible state, so these are brought up to date
    // for the 245 first. Stale states would give the wrong number of arrow presses.
    window->UpdateEditorMenus();
    window->UpdateFieldActions();
    // The enabled items above "Generate 880 Tag" the arrows pass.
    std::string downs = "Down";
    ui::TMenuItem* root = window->EditorPopUpMenu->GetItems();
    // The first Down lands on the first usable item, and each usable item above the target adds
    // one more. With two usable items and a separator above it, downs is "Down Down Down".
    // Disabled, hidden and "-" items are not counted.
    for (int i = 0; i < root->GetCount() && root->GetItem(i) != window->Generate880TagMenuItem; ++i) {
        ui::TMenuItem* item = root->GetItem(i);
        if (item->GetEnabled() && item->GetVisible() && item->GetCaption() != "-") downs += " Down";
    }
    TKeyScript script;
    // F2 opens the selected subfield for typing, and the first Return ends only that edit: focus
    // is expected back in SubfieldTree with the dialog still open. Tab then reaches SaveButton,
    // and space presses it.
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        .Keys(downs)
        .Keys("Return")
        .WaitForWindow("Edit 880 Tag")
        .ExpectFocus("ScriptCombo")
        // Down Down: Chinese, Japanese, Korean.
        .Keys("Down Down")
        .Keys("Tab")
        .ExpectFocus("SubfieldTree")
        .Keys("F2")
        .Type("Shikago")
        .Keys("Return")
        .ExpectFocus("SubfieldTree")
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("MARC Editor")
        .WaitFor("the linked 880", [&] { return window->GetCurrentRecord()->CountTags(880) == 1; });
    script.Start();
    script.Finish();
    TMARCRec* record = window->GetCurrentRecord();
    // An ASSERT, because alt is dereferenced below and needs the field to exist.
    ASSERT_EQ(record->CountTags(880), 1);
    TMARCTag* alt = record->FindTag(880, 0);
    // The two fields point at each other. 245-01 in the 880 names the linked tag and the link
    // number, and $1 is the MARC code for the Chinese, Japanese, Korean script picked with Down
    // Down. The 245 answers with 880-01, the same number and no script code.
    EXPECT_EQ(alt->GetRawSubfield('6', 0), "245-01/$1");
    EXPECT_EQ(alt->GetRawSubfield('a', 0), "Shikago");
    EXPECT_EQ(record->FindTag(245, 0)->GetRawSubfield('6', 0), "880-01");
}

}  // namespace
}  // namespace halvex
