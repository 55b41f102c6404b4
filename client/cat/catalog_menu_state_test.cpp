// The cataloguing menu's enabling rules as tables, and the routines setting
// the main window's items by their tags from an editor's record.

#include "client/cat/catalog_menu_state.h"

#include <gtest/gtest.h>

#include "client/cat/cat_test_support.h"
#include "client/organisation/consortium_locations.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/records/globals.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Each row starts from empty facts or from one granted record and changes what its name says, so
// its difference from the "plain" row is the effect of that change.
TEST(CatalogMenuState, RecordCommandsFollowTheRecord)
{
    // The baseline is a record that may be edited and deleted. change runs last, so a row can also
    // take back a baseline value, as "no edit right" does with MayEdit.
    auto facts = [](auto change) {
        TRecordMenuFacts f;
        f.HasRecord = true;
        f.MayEdit = true;
        f.MayDelete = true;
        change(f);
        return f;
    };
    const struct {
        const char* Case;
        TRecordMenuFacts Facts;
        TRecordMenuState Expected;  // Save SaveAs Append ToDB Delete Close Validate
    } cases[] = {
        {"none", TRecordMenuFacts{}, {false, false, false, false, false, false, false}},
        {"plain", facts([](auto&) {}), {true, true, true, true, true, true, true}},
        {"unchanged file", facts([](auto& f) { f.UnchangedSinceFile = true; }), {false, true, true, true, true, true, true}},
        {"workform", facts([](auto& f) { f.Workform = true; }), {true, true, false, false, false, true, true}},
        {"guest", facts([](auto& f) { f.GuestLogin = true; }), {true, true, true, false, true, true, true}},
        {"no edit right", facts([](auto& f) { f.MayEdit = false; }), {true, true, true, false, true, true, true}},
        {"no delete right", facts([](auto& f) { f.MayDelete = false; }), {true, true, true, true, false, true, true}},
        {"patron, flag set",
         facts([](auto& f) {
             // Kind and flag are both needed to turn SaveToDatabase off: the row "bib, patron flag
             // set" has the flag alone and keeps all seven commands.
             f.Kind = kRecordKindPatron;
             f.PatronFormatFlag = true;
         }),
         {true, true, true, false, true, true, true}},
        {"bib, patron flag set", facts([](auto& f) { f.PatronFormatFlag = true; }), {true, true, true, true, true, true, true}},
        {"holdings the consortium refuses",
         facts([](auto& f) {
             // The refusal takes away DeleteFromDatabase and nothing else; saving the same
             // holdings record to the database stays enabled.
             f.Kind = kRecordKindHoldings;
             f.ConsortiumRefusesHoldings = true;
         }),
         {true, true, true, true, false, true, true}},
    };
    for (const auto& c : cases) {
        const TRecordMenuState s = RecordMenuState(c.Facts);
        const TRecordMenuState& e = c.Expected;
        // Both states are spelled out as vectors in the column order given above the table. A
        // field added to TRecordMenuState is not checked until it stands in both lists.
        EXPECT_EQ((std::vector<bool>{s.Save, s.SaveAs, s.AppendTo, s.SaveToDatabase, s.DeleteFromDatabase, s.Close,
                                     s.Validate}),
                  (std::vector<bool>{e.Save, e.SaveAs, e.AppendTo, e.SaveToDatabase, e.DeleteFromDatabase, e.Close,
                                     e.Validate}))
            << c.Case;
    }
}

// The rows cover the record position, the text box, the clipboard, the stored rows and the rules
// on which rows may be deleted, again as changes to one baseline.
TEST(CatalogMenuState, EditorCommandsFollowTheRowAndTheTextBox)
{
    // The baseline is record 0 of 1, so Previous and Next are both off, with a current row and a
    // text box that has text selected. ClipboardReadable and RowDeletable keep their default of
    // true.
    auto facts = [](auto change) {
        TEditorMenuFacts f;
        f.HasDisplay = true;
        f.RowCurrent = true;
        f.RecordCount = 1;
        f.TextBoxExists = f.TextBoxShowing = f.HasSelectedText = f.ClipboardHasText = true;
        // One 008 exists but the current row is not it (Touches008 stays false), so DeleteTag is
        // on in the plain row and the 008 stays editable.
        f.Count008 = 1;
        change(f);
        return f;
    };
    struct TRow {
        const char* Case;
        TEditorMenuFacts Facts;
        // Previous Next Cut Copy Paste AddTag CopyTag PasteTag DeleteTag Edit008 Zaziv
        std::vector<bool> Expected;
    };
    const TRow cases[] = {
        {"no display", TEditorMenuFacts{}, {false, false, false, false, false, false, false, false, false, false, false}},
        {"plain row", facts([](auto&) {}), {false, false, true, true, true, true, true, false, true, true, false}},
        {"middle of three",
         facts([](auto& f) {
             // RecordIndex counts from 0: index 1 of 3 has a neighbour on both sides, so Previous
             // and Next are both on.
             f.RecordIndex = 1;
             f.RecordCount = 3;
         }),
         {true, true, true, true, true, true, true, false, true, true, false}},
        {"read-only box", facts([](auto& f) { f.TextBoxReadOnly = true; }),
         {false, false, false, true, false, true, true, false, true, true, false}},
        {"nothing selected", facts([](auto& f) { f.HasSelectedText = false; }),
         {false, false, false, false, true, true, true, false, true, true, false}},
        {"stored rows", facts([](auto& f) { f.StoredRows = true; }),
         {false, false, true, true, true, true, true, true, true, true, false}},
        {"the last 008", facts([](auto& f) { f.Touches008 = true; }),
         {false, false, true, true, true, true, true, false, false, true, false}},
        {"one of two 008s",
         facts([](auto& f) {
             // Deleting one of two 008 rows leaves one, so DeleteTag stays on; in the row before,
             // Count008 is 1 and the same Touches008 turns it off.
             f.Touches008 = true;
             f.Count008 = 2;
         }),
         {false, false, true, true, true, true, true, false, true, true, false}},
        {"the last UNIMARC 100",
         facts([](auto& f) {
             // With format 5 the 100 takes the part of the 008: being the last one it may not be
             // deleted, and Edit008 stays on although Count008 is 0.
             f.Format = 5;
             f.OnUNIMARC100 = true;
             f.Count100 = 1;
             f.Count008 = 0;
         }),
         {false, false, true, true, true, true, true, false, false, true, false}},
        {"row that cannot go", facts([](auto& f) { f.RowDeletable = false; }),
         {false, false, true, true, true, true, true, false, false, true, false}},
        {"ZAZIV connection", facts([](auto& f) { f.ConnectionFormat = 6; }),
         {false, false, true, true, true, true, true, false, true, true, true}},
    };
    for (const auto& c : cases) {
        const TEditorMenuState s = EditorMenuState(c.Facts);
        // value_or(false) makes a Paste that was left unset look like a disabled one, so the table
        // cannot tell the two apart; the has_value check after the loop does.
        EXPECT_EQ((std::vector<bool>{s.Previous, s.Next, s.Cut, s.Copy, s.Paste.value_or(false), s.AddTag, s.CopyTag,
                                     s.PasteTag, s.DeleteTag, s.Edit008, s.Zaziv}),
                  c.Expected)
            << c.Case;
    }
    // An unreadable clipboard leaves Paste as it was.
    EXPECT_FALSE(EditorMenuState(facts([](auto& f) { f.ClipboardReadable = false; })).Paste.has_value());
}

// Each row has exactly one of the two fields, so the answer shows which field the command looks
// at. Format 5 with a bibliographic record and only an 008 is disabled, while a holdings record
// with the same format and field is enabled.
TEST(CatalogMenuState, Edit008FollowsTheCodedDataFieldOfItsCommand)
{
    const struct {
        int Format, Kind;
        bool Has100, Has008, Enabled;
        int Image;
    } cases[] = {
        {5, kRecordKindBib, true, false, true, 40},
        {5, kRecordKindBib, false, true, false, 40},
        {5, kRecordKindAuthority, true, false, true, 40},
        // Format 4 edits its 008: a 100 alone does not enable the command.
        {4, kRecordKindBib, true, false, false, 22},
        {4, kRecordKindBib, false, true, true, 22},
        {5, kRecordKindHoldings, true, false, false, 22},
        {5, kRecordKindHoldings, false, true, true, 22},
        {0, kRecordKindBib, false, true, true, 22},
        {0, kRecordKindBib, true, false, false, 22},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanEdit008(c.Format, c.Kind, c.Has100, c.Has008), c.Enabled) << c.Format << "/" << c.Kind;
        // The image depends on format and kind alone, so it is the same whether the field is
        // present or not: both format 4 rows give 22, one enabled and one disabled.
        EXPECT_EQ(Edit008ImageIndex(c.Format, c.Kind), c.Image) << c.Format << "/" << c.Kind;
    }
}

// Builds a main window whose menu items and tool buttons carry nothing but their tags, as the
// update routines find them by tag. Derived tests get a fresh window each time.
class CatalogMenuMainWindow : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        main_ = ui::Create<ui::TForm>(&ui::Application());
        // The routines search the application's main form, so the items below can be found only
        // once main_ is set as that form.
        ui::Application().SetMainForm(main_);
        auto* menu = new ui::TMainMenu(main_);
        menu_ = menu;
        // Each item is given main_ as its owner and is then listed in the menu; TearDown frees
        // main_ and no item by itself.
        auto item = [&](int tag) {
            auto* i = new ui::TMenuItem(main_);
            i->SetTag(tag);
            menu->GetItems()->Add(i);
            return i;
        };
        save_ = item(303);
        toDatabase_ = item(304);
        append_ = item(350);
        auto* bar = new ui::TToolBar(main_);
        bar->SetParent(main_);
        // Tool buttons stand next to the menu items so that both sorts of control are covered: a
        // tag may belong to either.
        auto button = [&](int tag) {
            auto* b = new ui::TToolButton(main_);
            b->SetTag(tag);
            b->SetParent(bar);
            return b;
        };
        edit008_ = button(312);
        addTag_ = button(308);
    }
    void TearDown() override
    {
        // The application lets go of the form before it is freed, so its main form does not point
        // to a destroyed window in between.
        ui::Application().SetMainForm(nullptr);
        ui::TComponent::Free(main_);
        TUiTest::TearDown();
    }
    testing_support::TTemporaryUserFolders folders_{"menustate"};
    ui::TForm* main_ = nullptr;
    // Kept so that a derived fixture can add items to the same menu, as the consortium one does
    // with tag 340.
    ui::TMainMenu* menu_ = nullptr;
    ui::TMenuItem* save_ = nullptr;
    ui::TMenuItem* toDatabase_ = nullptr;
    ui::TMenuItem* append_ = nullptr;
    ui::TToolButton* edit008_ = nullptr;
    ui::TToolButton* addTag_ = nullptr;
};

// Goes through three stages with one editor: no record, an ordinary record, and the same record
// marked as a workform.
TEST_F(CatalogMenuMainWindow, TheItemsFollowTheActiveEditorsRecord)
{
    // The editor is not passed to the update routines, which take no arguments; they reach it as
    // the active editor.
    cat_test::TFakeCatEditor editor;
    UpdateRecordMenuState();
    EXPECT_FALSE(save_->GetEnabled());
    EXPECT_FALSE(toDatabase_->GetEnabled());

    TPartialPtr<TMARCRec> record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nam a2200000 a 4500");
    // The 008 is what makes Edit 008 available here, as the record is not of format 5 and so its
    // 100 would not count.
    record->AppendTag("008", "", "860211s1986    xx            000 0 eng d");
    // The record is moved into the editor, so from here on it is reached through editor.record and
    // no longer through the local pointer.
    editor.Hold(std::move(record));
    editor.display->Refresh();
    // The editor facts count a display only when it has a current row. Without this line
    // HasDisplay would be false and Edit 008 would stay disabled.
    editor.display->CurrentRow = editor.display->RowAt(0);
    UpdateRecordMenuState();
    EXPECT_TRUE(save_->GetEnabled());
    EXPECT_TRUE(append_->GetEnabled());
    // No connection at all: nobody grants saving to a database.
    EXPECT_FALSE(toDatabase_->GetEnabled());
    // UpdateRecordMenuState was the only routine called, so it has to bring the Edit 008 button
    // and its image up to date along with the record items.
    EXPECT_TRUE(edit008_->GetEnabled());
    EXPECT_EQ(edit008_->GetImageIndex(), 22);

    // The mark is set on the record the editor already holds; the items change at the next update
    // call and not by themselves.
    editor.record->SetIsWorkform(true);
    UpdateRecordMenuState();
    EXPECT_FALSE(append_->GetEnabled());
}

TEST_F(CatalogMenuMainWindow, TagButtonHintsFollowTheLabelsMode)
{
    // The setting is written before the update because the hints are chosen when
    // UpdateTagCommandHints runs. Both modes are tried in turn, which shows that a hint set
    // earlier is replaced.
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(true);
    UpdateTagCommandHints();
    EXPECT_EQ(addTag_->GetHint(), "Add Field");
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(false);
    UpdateTagCommandHints();
    EXPECT_EQ(addTag_->GetHint(), "Add Tag");
}

// The demo server is a consortium; its librarian sees the Rare Books Room
// (10002) but may not work there.
class CatalogMenuConsortium : public CatalogMenuMainWindow {
protected:
    void SetUp() override
    {
        // The base goes first: the item added below needs its main_ and menu_.
        CatalogMenuMainWindow::SetUp();
        auto* menu = menu_;
        delete_ = new ui::TMenuItem(main_);
        delete_->SetTag(340);
        menu->GetItems()->Add(delete_);
        // The program-wide handler now points to a member of this fixture, so TearDown has to take
        // it back before the member is destroyed.
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, server_.Port(), "alice", "secret");
        // What the program's login preloads: the general parameters.
        connection_->RequestParameters(pkGeneral, {});
        // Rights are read from the record's connection or else from the current one, so both lead
        // to the same login here.
        handler_.SetCurrentConnection(connection_);
        // The program's consent: the consortium location manager.
        SetHoldingsLocationConsent([](TConnection* connection, const TMARCRec& record) {
            // The manager is made anew for each question from the connection passed in, so no
            // answer is carried over from one record to the next.
            return TConsortiumLocationManager(connection).IsRecordAccessible(record);
        });
    }
    void TearDown() override
    {
        // Consent and handler are program-wide. They are reset while the server and the handler
        // still exist, and the tests that follow start without them.
        SetHoldingsLocationConsent(nullptr);
        SetConnectionHandler(nullptr);
        CatalogMenuMainWindow::TearDown();
    }
    // Builds a holdings record for a location. nullptr leaves out the 852 altogether, while an
    // empty string gives an 852 with an empty subfield b; the two are separate cases in the test.
    TPartialPtr<TMARCRec> Holdings(const char* location)
    {
        TPartialPtr<TMARCRec> record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        // The x at leader position 6 (counted from 0) makes this a MARC 21 holdings record.
        record->SetLeader("00000nx  a2200000un 4500");
        record->AppendTag("004", "", "1");
        const std::string d(1, record->GetSubfieldDelimiter());
        // For "10000" the field reads, with | for the delimiter, |b10000|hQA76; the location is
        // compared from subfield b.
        if (location) record->AppendTag("852", "  ", d + "b" + location + d + "hQA76");
        record->SetOwner(connection_);
        return record;
    }
    // Declared before handler_, and members are destroyed in reverse order, so the server outlives
    // the handler and its connections.
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    ui::TMenuItem* delete_ = nullptr;
};

TEST_F(CatalogMenuConsortium, DeletingHoldingsNeedsTheirLocationToBeTheUsers)
{
    const struct {
        const char* Location;
        bool Enabled;
    } cases[] = {{"10002", false}, {"10000", true}, {"", true}, {nullptr, true}};
    for (const auto& c : cases) {
        // Every case gets its own editor, which is gone at the end of the pass, so the next update
        // cannot pick up the previous record.
        cat_test::TFakeCatEditor editor;
        editor.Hold(Holdings(c.Location));
        // The consent is asked for holdings alone. If the record were of another kind, the enabled
        // cases would pass without testing anything, so the test stops here instead.
        ASSERT_EQ(editor.record->GetRecordKind(), kRecordKindHoldings);
        UpdateRecordMenuState();
        EXPECT_EQ(delete_->GetEnabled(), c.Enabled) << (c.Location ? c.Location : "no 852");
    }
    // A title names no holdings location: its deletion asks no consent.
    cat_test::TFakeCatEditor editor;
    TPartialPtr<TMARCRec> title = Holdings("10002");
    // Leader position 6 becomes a, a bibliographic record, while the 852 with the refused 10002
    // stays. The kind is thus all that differs from the first case, where deletion is disabled.
    title->SetLeader("00000nam a2200000 a 4500");
    editor.Hold(std::move(title));
    UpdateRecordMenuState();
    EXPECT_TRUE(delete_->GetEnabled());
}

}  // namespace
}  // namespace halvex
