// The MARC editor window under the cataloguing menu: the main window's items
// and the editor's own follow its record and current row, and the main
// window's tag commands reach the editor.

#include <map>

#include "client/cat/catalog_menu_state.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_test_support.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

// Gives each test a main form whose menu holds five cataloguing commands, so a test can read an
// item's state by its command tag and send that command as a click would.
class EditorMenuStateTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The stored rows outlive a single test, so they are emptied on both sides of it; a
        // leftover row would switch Paste Tag on too early.
        TStoredRowManager::Instance().Reset();
        main_ = ui::Create<ui::TForm>(&ui::Application());
        ui::Application().SetMainForm(main_);
        auto* menu = new ui::TMainMenu(main_);
        // Just these tags are in items_; MainEnabled and Send use at(), which throws for any
        // other.
        for (int tag : {cmSaveRecord, cmCopyTag, cmPasteTag, cmDeleteTag, cmCloseRecord}) {
            auto* item = new ui::TMenuItem(main_);
            item->SetTag(tag);
            menu->GetItems()->Add(item);
            items_[tag] = item;
        }
    }
    void TearDown() override {
        TStoredRowManager::Instance().Reset();
        // The application must let go of the form before it is freed, or it would keep a dangling
        // main form. The pointers in items_ are not freed separately.
        ui::Application().SetMainForm(nullptr);
        ui::TComponent::Free(main_);
        EditorTest::TearDown();
    }
    bool MainEnabled(int tag) { return items_.at(tag)->GetEnabled(); }
    // Finds the first row with the tag number, or null. Rows without a tag, such as the leader's,
    // are passed over. The pointer is borrowed from the display, so look the row up again after a
    // refresh.
    static TMARCDisplayRow* RowOfTag(TEditorWindow* window, int number) {
        for (const auto& row : window->GetCurrentDisplay()->GetRows())
            if (row->GetTag() && row->GetTag()->GetTagNumber() == number) return row.get();
        return nullptr;
    }
    // The main window's command of the tag, as its menu item sends it.
    void Send(int tag) { HandleCatalogingCommand(items_.at(tag)); }

    ui::TForm* main_ = nullptr;
    std::map<int, ui::TMenuItem*> items_;
};

TEST_F(EditorMenuStateTest, DeleteTagFollowsTheCurrentRowOnBothMenus) {
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook(), false);
    // The book's single 008 is the one row here that may not be deleted; 007, also a control
    // field, may.
    struct TCase {
        int Tag;
        bool Deletable;
    } cases[] = {{500, true}, {8, false}, {650, true}, {7, true}};
    for (const TCase& c : cases) {
        // Making the row current has to update both menus by itself; the test calls no menu
        // update.
        window->EditPart(ekFieldData, RowOfTag(window, c.Tag));
        EXPECT_EQ(MainEnabled(cmDeleteTag), c.Deletable) << c.Tag;
        EXPECT_EQ(window->DeleteTagMainMenuItem->GetEnabled(), c.Deletable) << c.Tag;
        EXPECT_EQ(window->DeleteTagOrFieldMenuItem->GetEnabled(), c.Deletable) << c.Tag;
    }
    // A second 008 makes the first one deletable.
    window->GetCurrentRecord()->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
    // The field was added to the record directly, so the display has no row for it until this
    // refresh. The lookup that follows returns the first of the two 008 rows.
    window->RefreshDisplay();
    window->EditPart(ekFieldData, RowOfTag(window, 8));
    EXPECT_TRUE(MainEnabled(cmDeleteTag));
}

TEST_F(EditorMenuStateTest, SaveAndRecordSwitchingFollowTheRecord) {
    // The record goes through a real file so that it carries the file state which a record built
    // in memory lacks.
    const std::string path = WriteRecordFile("one.rec", *MakeBook("From a file"));
    TEditorWindow* window = NewWindow();
    window->OpenRecord(TMARCRecFactory::LoadRecordFromFile(path, 0), false);
    // Read from its file and unchanged: nothing to save.
    EXPECT_FALSE(MainEnabled(cmSaveRecord));
    EXPECT_TRUE(MainEnabled(cmCloseRecord));
    EXPECT_TRUE(window->ValidateRecordMainMenuItem->GetEnabled());
    const std::string d(1, window->GetCurrentRecord()->GetSubfieldDelimiter());
    window->GetCurrentRecord()->AppendTag("500", "  ", d + "a Changed.");
    // The change bypassed the window, so this call is what makes it notice the change and enable
    // Save.
    window->RefreshModifiedPanel();
    EXPECT_TRUE(MainEnabled(cmSaveRecord));

    // The second record opens beside the first and becomes current: at position two of two,
    // Previous is on and Next is off. Selecting display 0 turns both round.
    window->OpenRecord(MakeBook("Second"), false);
    EXPECT_TRUE(window->PreviousRecordMenuItem->GetEnabled());
    EXPECT_FALSE(window->NextRecordMenuItem->GetEnabled());
    window->SelectDisplay(0);
    EXPECT_FALSE(window->PreviousRecordMenuItem->GetEnabled());
    EXPECT_TRUE(window->NextRecordMenuItem->GetEnabled());

    // The last record closed: the record's items go off.
    window->CloseCurrentRecord();
    // Two records are open, so it takes two closes to leave the window without one.
    window->CloseCurrentRecord();
    EXPECT_FALSE(MainEnabled(cmCloseRecord));
    EXPECT_FALSE(MainEnabled(cmDeleteTag));
}

TEST_F(EditorMenuStateTest, TheMainWindowsTagCommandsReachTheEditor) {
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook(), false);
    window->EditPart(ekFieldData, RowOfTag(window, 500));
    // The store was emptied in SetUp, so there is nothing to paste until the copy below puts one
    // row into it.
    EXPECT_FALSE(MainEnabled(cmPasteTag));
    Send(cmCopyTag);
    EXPECT_EQ(TStoredRowManager::Instance().GetStoredRows().size(), 1u);
    EXPECT_TRUE(MainEnabled(cmPasteTag));
    EXPECT_TRUE(window->PasteTagMainMenuItem->GetEnabled());

    // Deleting asks for confirmation while the command runs, so the answer must be set up before
    // Send.
    Responder().ExpectMessage(ui::mrYes);
    Send(cmDeleteTag);
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetCurrentRecord()->CountTags(500), 0);
}

TEST_F(EditorMenuStateTest, TheIsbnCommandsServeAuthorityRecords) {
    // Notes the arguments the editor passes instead of opening windows, so the test can check
    // which record, adder and state arrived.
    class TPrefixWindows : public IISBNPrefixWindows {
    public:
        void ShowCreateISBNPrefixForRecord(TMARCRec& record, IISBNPrefixAdder& adder, int state) override {
            Record = &record;
            Adder = &adder;
            State = state;
        }
        void ShowCreateISBNPrefix(TMARCRec&) override { ++Letters; }
        TMARCRec* Record = nullptr;
        IISBNPrefixAdder* Adder = nullptr;
        int State = 0;
        int Letters = 0;
    };
    auto windows = std::make_shared<TPrefixWindows>();
    SetISBNPrefixWindows(windows);
    TEditorWindow* window = NewWindow();
    auto authority = MakePartial<TMARCRec>();
    // In MARC 21 the "z" at leader position 6, counting from 0, marks an authority record.
    authority->SetLeader("00000nz  a2200000n  4500");
    authority->AppendTag("008", "", "950101n| acannaabn          |a aaa      ");
    authority->AppendTag("100", "1 ", std::string(1, authority->GetSubfieldDelimiter()) + "a Sandburg, Carl");
    window->OpenRecord(std::move(authority), false);
    ui::TMenuItem* prefix = window->EditorPopUpMenu->FindItemByName("CreateISBNPrefixMenuItem");
    ui::TMenuItem* letters = window->EditorPopUpMenu->FindItemByName("GenerateISBNLettersMenuItem");
    ASSERT_NE(prefix, nullptr);
    ASSERT_NE(letters, nullptr);
    // Shown as in the registration office (a hidden item is never enabled).
    prefix->SetVisible(true);
    // The states were worked out at opening, before the item was made visible, so they must be
    // worked out again.
    window->UpdateEditorMenus();
    EXPECT_TRUE(prefix->GetEnabled());
    EXPECT_TRUE(letters->GetEnabled());
    EXPECT_TRUE(letters->GetVisible());

    prefix->Click();
    EXPECT_EQ(windows->Record, window->GetCurrentRecord());
    // The cast matters: a base class pointer may differ in address from the window's own, so the
    // comparison is made as the interface type.
    EXPECT_EQ(windows->Adder, static_cast<IISBNPrefixAdder*>(window));
    // A local record has no state on the server: no letters for it.
    EXPECT_EQ(windows->State, -1);
    // The state of -1 seen above leads to this message, and the letters window is never called.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "ISBN letters cannot be generated for records in error state.");
    letters->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(windows->Letters, 0);

    window->OpenRecord(MakeBook(), false);
    EXPECT_FALSE(prefix->GetEnabled());
    EXPECT_FALSE(letters->GetEnabled());
    EXPECT_FALSE(letters->GetVisible());
    // Takes the registered windows away, both for the last part of this test and so that later
    // tests do not inherit them.
    SetISBNPrefixWindows(nullptr);
    // Without the office's windows an authority's entries are off, not silent.
    auto again = MakePartial<TMARCRec>();
    again->SetLeader("00000nz  a2200000n  4500");
    again->AppendTag("100", "1 ", std::string(1, again->GetSubfieldDelimiter()) + "a Sandburg, Carl");
    window->OpenRecord(std::move(again), false);
    window->UpdateEditorMenus();
    EXPECT_FALSE(prefix->GetEnabled());
    EXPECT_FALSE(letters->GetEnabled());
    EXPECT_TRUE(letters->GetVisible());
}

}  // namespace
}  // namespace halvex::editor_test
