// The MARC editor window's frame: opening records into tabs, their captions,
// switching, the Modified panel, closing with the questions, the replies the
// window waits for, a lost connection and the tags a user may add.

#include <ctime>

#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/record_files.h"
#include "client/protocol/xar_pdu.h"
#include "utilities/settings/cataloging_registry.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

using ui::mrNo;
using ui::mrYes;

// Only the marks of a file record are set; nothing is read from or written to path, so made-up
// paths will do. An ordinal of 0 gives a caption without a position, while 3 gives "(3rd record)".
TPartialPtr<TMARCRec> FileRecord(const std::string& path, int ordinal) {
    auto record = MakeBook();
    record->SetInFile(true);
    record->SetFileName(path);
    record->SetRecordNumberInFile(ordinal);
    return record;
}

// The record is marked as coming from the database but gets no connection here, which the lock
// test below relies on.
TPartialPtr<TMARCRec> DatabaseRecord() {
    auto record = MakeBook();
    record->SetInDatabase(true);
    return record;
}

class EditorWindowTest : public EditorTest {};

// A file record's caption is the file's base name, then ":n" while several records of that file
// are open, then the position in the file unless it is 0. Database and new records have separate
// counters, so "OPAC1" is followed by "Untitled1", not "Untitled2".
TEST_F(EditorWindowTest, TabCaptionsCountRecordsByOrigin) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(FileRecord("/data/books.rec", 0));
    window->ShowRecord(FileRecord("/data/books.rec", 3));
    window->ShowRecord(FileRecord("/data/eleven.rec", 11));
    // A path with backslashes must lose its folders as well, leaving "twenty.rec". The position 22
    // takes "nd", whereas 11 and 13 take "th".
    window->ShowRecord(FileRecord("C:\\Catalog\\twenty.rec", 22));
    window->ShowRecord(FileRecord("/data/thirteen.rec", 13));
    window->ShowRecord(DatabaseRecord());
    window->ShowRecord(MakeBook());
    window->ShowRecord(MakeBook());
    const std::vector<std::string> expected = {
        "books.rec:1", "books.rec:2 (3rd record)", "eleven.rec (11th record)", "twenty.rec (22nd record)",
        "thirteen.rec (13th record)", "OPAC1", "Untitled1", "Untitled2"};
    // The count is asserted first because the loop runs over the tabs and indexes expected with
    // the same number; an extra tab would read past the vector's end.
    ASSERT_EQ(window->TabSet->GetTabCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < window->TabSet->GetTabCount(); ++i)
        EXPECT_EQ(window->TabSet->GetTabCaption(i), expected[static_cast<std::size_t>(i)]) << i;
    // Each opened record becomes the current one, so after eight opens the last index, 7, is
    // selected.
    EXPECT_EQ(window->TabSet->GetTabIndex(), 7);

    // Closing the first file record renumbers the other one.
    window->CloseDisplay(window->GetDisplay(0), true);
    // With one books.rec record left the ":2" goes, but "(3rd record)" stays, since it tells the
    // place in the file and not among the tabs.
    EXPECT_EQ(window->TabSet->GetTabCaption(0), "books.rec (3rd record)");
    // The exception for the teens goes by the last two digits: 111 ends in 11 and takes "th",
    // while 101 ends in 01 and takes "st".
    EXPECT_EQ(OrdinalSuffix(111), "th");
    EXPECT_EQ(OrdinalSuffix(101), "st");
}

// The status line's record type, bibliographic level and fixed data show
// whole in a window of the width the editor opens with, not "(a) Langu",
// "(m) Mono" and "MARC 21 Bib: 261228s".
TEST_F(EditorWindowTest, TheTypeLevelAndFixedDataShowWhole) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook());
    window->SetBounds(40, 40, 640, 420);
    window->Show();
    // Pending events are run so that the window has been shown and laid out before any control's
    // width is read.
    ui::testing::ProcessEvents();
    // Measures text in the control's own font on a scratch bitmap. The bitmap's 8 by 8 size has no
    // bearing, as nothing is drawn on it.
    const auto textWidth = [](const ui::TControl* control, const std::string& text) {
        ui::TBitmap measure(8, 8);
        measure.GetCanvas().SetFont(control->GetFont());
        return measure.GetCanvas().TextWidth(text);
    };
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. It
    // also keeps an empty box from passing the width check below trivially.
    ASSERT_EQ(window->TypeComboBox->GetText().rfind("(a) ", 0), 0u) << window->TypeComboBox->GetText();
    ASSERT_EQ(window->BibLevelComboBox->GetText().rfind("(m) ", 0), 0u) << window->BibLevelComboBox->GetText();
    // A box's text beside its arrow; a panel's caption inside its bevel.
    for (ui::TComboBox* box : {window->TypeComboBox, window->BibLevelComboBox})
        EXPECT_GE(box->GetWidth(), textWidth(box, box->GetText()) + 20) << box->GetText();
    const std::string fixed = window->MARCTypePanel->GetCaption();
    // An empty caption would fit in any panel, so the fixed data must be there before its width
    // means anything.
    ASSERT_NE(fixed.find("Bib: "), std::string::npos) << fixed;
    EXPECT_GE(window->MARCTypePanel->GetWidth(), textWidth(window->MARCTypePanel, fixed) + 4) << fixed;
}

// One record of each origin is opened, and the panel is read after each switch: a new record
// counts as modified from the start, while untouched file and database records do not.
TEST_F(EditorWindowTest, SwitchingAndTheModifiedPanel) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(DatabaseRecord());
    window->ShowRecord(FileRecord("/data/books.rec", 0));
    window->ShowRecord(MakeBook());
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");  // new: always
    // From the new record at index 2 this goes back to the file record at index 1.
    window->PreviousButton->Click();
    EXPECT_EQ(window->GetCurrentDisplay(), window->GetDisplay(1));
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");
    window->NextRecordMenuItem->Click();
    EXPECT_EQ(window->TabSet->GetTabIndex(), 2);
    window->NextButton->Click();  // no tab after the last
    EXPECT_EQ(window->TabSet->GetTabIndex(), 2);
    window->SelectDisplay(0);
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");
    // A key that changes nothing leaves the record in sync.
    ASSERT_TRUE(window->EditBox->GetVisible());
    ui::testing::PressKey(window->EditBox, ui::vk::Escape);
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");
    EXPECT_TRUE(window->GetCurrentRecord()->GetSavedToDatabase());
    // A real change is modified at once.
    window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(3));
    // One typed character must change the panel and clear the saved flag at once, without leaving
    // the edit box or moving to another row first.
    ui::testing::Type(window->EditBox, "x");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
    EXPECT_FALSE(window->GetCurrentRecord()->GetSavedToDatabase());
}

// One closing of a record: where it came from, whether it was changed, and what is asked. With a
// null question the answer is not used.
struct TCloseCase {
    const char* name;
    int origin;  // 0 file, 1 database, 2 new
    bool changed;
    // Holds just the sentence that depends on the origin; the test adds the common second line
    // and, for file records, the file name.
    const char* question;  // nullptr: none
    ui::TModalResult answer;
    bool closes;
};

// Each case has its own window with the record under test first and a new record second. The first
// is closed by the menu command, then the whole window is asked to close, so both ways of closing
// are covered.
TEST_F(EditorWindowTest, CloseQuestions) {
    const TCloseCase cases[] = {
        {"changed file record", 0, true, "All changes to the record file will be lost.", mrYes, true},
        {"changed database record", 1, true, "All changes to the database record will be lost.", mrYes, true},
        {"new record from a workform", 2, false, "All changes will be lost.", mrYes, true},
        {"saved database record", 1, false, nullptr, mrYes, true},
        {"answered No", 0, true, "All changes to the record file will be lost.", mrNo, false},
    };
    for (const TCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorWindow* window = NewWindow();
        auto record = c.origin == 0 ? FileRecord(Dir() + "/books.rec", 0) : c.origin == 1 ? DatabaseRecord() : MakeBook();
        // The field is appended before the record is shown, so the window receives a record that
        // is already changed. The new record needs no change to raise its question.
        if (c.changed) record->AppendTag("590", "  ", std::string(1, record->GetSubfieldDelimiter()) + "a changed");
        window->ShowRecord(std::move(record));
        // A second record keeps the window open after the first is closed, so that the number of
        // displays can still be read.
        window->ShowRecord(MakeBook());
        // Showing the second record made it current, and the close command works on the current
        // record.
        window->SelectDisplay(0);
        if (c.question) {
            std::string text = std::string(c.question) + "\r\nAre you sure you want to close this record?";
            if (c.origin == 0) text += " (books.rec)";
            // The answer has to be queued before the click, because the question is put and
            // answered inside the click.
            Responder().ExpectMessage(c.answer, ui::TMsgDlgType::mtConfirmation, text);
        }
        window->CloseRecordMenuItemClick();
        Responder().VerifyAndClear();
        // Of the two displays one is left after Yes or when nothing was asked; after No both are
        // still there.
        EXPECT_EQ(window->GetDisplayCount(), c.closes ? 1 : 2);
        // The remaining new record asks its own question when the window closes.
        if (!c.closes) Responder().ExpectMessage(mrYes, "All changes to the record file will be lost.\r\nAre you sure you want to close this record? (books.rec)");
        // Expectations are queued in tab order: a file record kept by No is asked about first,
        // then the new record. Yes to all of them lets CloseQuery succeed with no display left.
        Responder().ExpectMessage(mrYes, "All changes will be lost.\r\nAre you sure you want to close this record?");
        EXPECT_TRUE(window->CloseQuery());
        Responder().VerifyAndClear();
        EXPECT_EQ(window->GetDisplayCount(), 0);
        // The window is taken out of the list of open editors before it is freed, so that the list
        // does not hold a pointer to a destroyed window when the next case starts.
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

TEST_F(EditorWindowTest, APendingSaveKeepsTheWindowOpen) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(DatabaseRecord());
    // An update action on the record is enough to refuse the close. No question is put, since the
    // user's answer could not settle a reply still awaited.
    window->GetCurrentRecord()->SetUpdateAction(2);
    EXPECT_FALSE(window->CloseQuery());
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(window->GetDisplayCount(), 1);
}

TEST_F(EditorWindowTest, ClosingTheSecondOfThreeMakesTheThirdCurrent) {
    TEditorWindow* window = NewWindow();
    for (int i = 0; i < 3; ++i) window->ShowRecord(DatabaseRecord());
    // The pointer is taken before the close, because the third display moves from index 2 to index
    // 1 when the second goes.
    TMARCDisplay* third = window->GetDisplay(2);
    window->SelectDisplay(1);
    window->CloseRecordMenuItemClick();
    EXPECT_EQ(window->GetCurrentDisplay(), third);
    EXPECT_EQ(window->TabSet->GetTabIndex(), 1);
    // Database records are numbered by their present order, so the former "OPAC3" is now "OPAC2".
    EXPECT_EQ(window->TabSet->GetTabCaption(1), "OPAC2");
    EXPECT_EQ(GetOpenRecords().size(), 2u);
}

// Stands in for the editor manager and notes which records are told to give up their lock. The
// pointers serve for counting or comparing only, as a closed record may be gone by the time they
// are looked at.
class TRecordingManager : public IEditorManager {
public:
    std::vector<TMARCRec*> Released;
    void CancelModLock(TMARCRec& record) override { Released.push_back(&record); }
};

TEST_F(EditorWindowTest, ClosingTheOnlyRecordClosesTheWindow) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(DatabaseRecord());
    window->CloseRecordMenuItemClick();
    // The window may be destroyed while events run, so from here on the test asks only the global
    // lists and no longer uses the window pointer.
    ui::testing::ProcessEvents();
    EXPECT_TRUE(GetOpenEditors().empty());
    EXPECT_EQ(GetActiveEditor(), nullptr);
}

// The same file is opened in two ways. As a record file it only supplies the content of a new
// record, which has no file name and counts as modified; as a workform it keeps its name and is
// unmodified.
TEST_F(EditorWindowTest, OpeningRecordFiles) {
    auto book = MakeBook();
    const std::string path = WriteRecordFile("book.rec", *book);
    TEditorWindow* window = NewWindow();
    ASSERT_TRUE(window->OpenRecordFile(path));
    TMARCRec* record = window->GetCurrentRecord();
    EXPECT_FALSE(record->GetInFile());
    EXPECT_EQ(record->GetFileName(), "");
    // Six digits and the terminating zero need seven characters, which fit in the eight.
    char today[8];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
    // The first six characters of the 008 field are the date entered, as year, month and day, so 5
    // March 2024 would read "240305".
    EXPECT_EQ(record->FindTag(8, 0)->GetData().substr(0, 6), today);
    EXPECT_EQ(window->TabSet->GetTabCaption(0), "Untitled1");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");

    ASSERT_TRUE(window->OpenWorkformFile(path));
    EXPECT_TRUE(window->GetCurrentRecord()->GetIsWorkform());
    EXPECT_EQ(window->TabSet->GetTabCaption(1), "book.rec");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");
    // A file that cannot be opened gives false and adds no display: the count stays at two.
    EXPECT_FALSE(window->OpenRecordFile(Dir() + "/missing.rec"));
    EXPECT_EQ(window->GetDisplayCount(), 2);
}

TEST_F(EditorWindowTest, DatabaseRecordsWithAndWithoutControlNumber) {
    TEditorWindow* window = NewWindow();
    // The book is handed over unmarked; OpenDatabaseRecord itself sets the database mark that is
    // checked next.
    window->OpenDatabaseRecord(MakeBook());
    EXPECT_TRUE(window->GetCurrentRecord()->GetInDatabase());
    EXPECT_EQ(window->GetCurrentRecord()->GetRecordId(), "ocm0001");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");

    auto anonymous = MakeBook();
    // The record id comes from the 001 field, so deleting that leaves a record that cannot be
    // found again on the server. It is then opened as new, after a warning.
    anonymous->DeleteTag(1, 0);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "This record has no id.  It will be considered to be a new record by the editor, even "
                              "though it is from the database.");
    window->OpenDatabaseRecord(std::move(anonymous));
    Responder().VerifyAndClear();
    EXPECT_FALSE(window->GetCurrentRecord()->GetInDatabase());
    EXPECT_EQ(window->TabSet->GetTabCaption(1), "Untitled1");
}

TEST_F(EditorWindowTest, TheRowsTakeTheMainWindowsEditMargin) {
    class THost : public IEditorHost {
    public:
        int GetEditTextMargin() override { return 7; }
    };
    // The host is installed before the window is made, because the margin is expected to be taken
    // over with the window's creation and no further call.
    SetEditorHost(std::make_shared<THost>());
    NewWindow();
    EXPECT_EQ(GetEditTextMargin(), 7);
    SetEditorHost(nullptr);
}

// The mode belongs to the display and not to the window: a record without the "l" opened next is
// in tags mode, and the menu captions follow whichever display is current.
TEST_F(EditorWindowTest, LevelLOpensInLabelsMode) {
    TEditorWindow* window = NewWindow();
    auto record = MakeBook();
    record->SetLeaderChar(8, 'l');
    window->ShowRecord(std::move(record));
    EXPECT_EQ(window->GetCurrentDisplay()->GetMode(), TMARCDisplay::dmLabels);
    EXPECT_EQ(window->AddTagOrFieldMenuItem->GetCaption(), "Add Field...");
    window->ShowRecord(MakeBook());
    EXPECT_EQ(window->GetCurrentDisplay()->GetMode(), TMARCDisplay::dmTags);
    EXPECT_EQ(window->AddTagOrFieldMenuItem->GetCaption(), "Add Tag...");
    EXPECT_EQ(window->PasteTagToAllMainMenuItem->GetCaption(), "Paste Tag To All");
}

// Labels switched in Cataloging Options reach every open record; a
// collection-level record keeps labels when they go off again.
TEST_F(EditorWindowTest, LabelsModeFromTheOptionsReachesEveryDisplay) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook());
    auto level = MakeBook();
    level->SetLeaderChar(8, 'l');
    window->ShowRecord(std::move(level));
    window->ShowRecord(MakeBook());
    // Modes lists the expected mode by tab index; the middle record is the one with level "l". The
    // cases run on the same window, so the second one checks the way back from labels.
    struct TCase {
        bool Labels;
        std::uint8_t Modes[3];
        const char* AddCaption;
    } cases[] = {
        {true, {TMARCDisplay::dmLabels, TMARCDisplay::dmLabels, TMARCDisplay::dmLabels}, "Add Field..."},
        {false, {TMARCDisplay::dmTags, TMARCDisplay::dmLabels, TMARCDisplay::dmTags}, "Add Tag..."},
    };
    for (const TCase& c : cases) {
        TCatalogingRegistryInterface().WriteBool("MARCEditorUseLabelsMode", c.Labels);
        // The argument is true in both cases, also when labels go off: it says that the labels
        // setting is concerned, while the new value is read from the registry written just before.
        window->DisplaySettingsChanged(true);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetDisplay(i)->GetMode(), c.Modes[i]) << c.Labels << i;
        EXPECT_EQ(window->AddTagOrFieldMenuItem->GetCaption(), c.AddCaption);
        // The change of mode must leave a current row, or there would be nothing for the edit box
        // to lie over.
        ASSERT_NE(window->GetCurrentDisplay()->CurrentRow, nullptr);
    }
}

// Each reply is taken by one pending flag, which is cleared. The flags are set here in the reverse
// of the order in which they are served, so the outcome shows that the order is fixed.
TEST_F(EditorWindowTest, RepliesGoToThePendingFlagsInOrder) {
    TEditorWindow* window = NewWindow();
    std::vector<std::string> calls;
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    // The handlers are shared by all windows, and the ones installed here refer to the local
    // vector, so the old set must be put back before the test ends.
    const TEditorReplyHandlers saved = handlers;
    handlers.Save = [&](TEditorWindow&, TXarPDU&) { calls.push_back("save"); };
    handlers.Delete = [&](TEditorWindow&, TXarPDU&) { calls.push_back("delete"); };
    handlers.HeadingInsertionBySearch = [&](TEditorWindow&, TObject&, bool option) {
        calls.push_back(option ? "heading+" : "heading");
    };
    window->Pending.Delete = true;
    window->Pending.Save = true;
    window->Pending.HeadingInsertionBySearch = true;
    // Tells which of the two options reaches the handler of a heading insertion by search: the
    // second one, noted as "heading+".
    window->HeadingInsertionOption2 = true;
    TXarPDU reply(nullptr);
    // Four replies meet three flags. The fourth finds nothing pending and must not call a handler
    // again.
    for (int i = 0; i < 4; ++i) window->HandleServerMessage(reply);
    handlers = saved;
    EXPECT_EQ(calls, (std::vector<std::string>{"heading+", "save", "delete"}));
    EXPECT_FALSE(window->Pending.Save);
}

TEST_F(EditorWindowTest, ADatabaseRecordGivesUpItsLockOnlyOnItsOwnServer) {
    auto manager = std::make_shared<TRecordingManager>();
    SetEditorManager(manager);
    TEditorWindow* window = NewWindow();
    window->ShowRecord(DatabaseRecord());
    // The second record keeps the window in being after the close, so its display count can be
    // read.
    window->ShowRecord(DatabaseRecord());
    // Without a connection there is no lock to give up.
    window->CloseRecordMenuItemClick();
    EXPECT_TRUE(manager->Released.empty());
    EXPECT_EQ(window->GetDisplayCount(), 1);
}

// The main window's Cataloging > Close Record is the window's own close:
// the same questions, and No keeps the record.
TEST_F(EditorWindowTest, TheMainMenusCloseRecordAsksBeforeChangesAreLost) {
    // The command handler needs no real menu item, only a component whose tag is the command
    // number.
    auto* item = ui::Create<ui::TComponent>(nullptr);
    item->SetTag(cmCloseRecord);
    TEditorWindow* window = NewWindow();
    auto record = DatabaseRecord();
    record->AppendTag("500", "  ", std::string(1, record->GetSubfieldDelimiter()) + "a A note");
    window->ShowRecord(std::move(record));
    const std::string question =
        "All changes to the database record will be lost.\r\nAre you sure you want to close this record?";
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtConfirmation, question);
    HandleCatalogingCommand(item);
    Responder().VerifyAndClear();
    ASSERT_EQ(window->GetDisplayCount(), 1);
    // Occurrences count from 0, so 1 asks for a second 500 field; finding it shows that the
    // appended note survived the No.
    ASSERT_NE(window->GetCurrentRecord()->FindTag(500, 1), nullptr);

    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtConfirmation, question);
    HandleCatalogingCommand(item);
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_TRUE(GetOpenEditors().empty());
    // The item was created without an owner, so the test has to free it.
    ui::TComponent::Free(item);
}

// Create Record makes a new record from the default workform: the workform
// file is neither shown as itself nor written by a save.
TEST_F(EditorWindowTest, CreateRecordMakesANewRecordFromTheDefaultWorkform) {
    auto form = MakeBook();
    // The date positions are left blank in the workform, so that the date found later can only
    // have been put in when the record was created.
    form->FindTag(8, 0)->SetData("      s2020    xxu           000 0 eng d");
    const std::string path = WriteRecordFile("book.wfm", *form);
    TCatalogingRegistryInterface().SetMARCEditorDefaultWorkform(path);
    // The command opens an editor window itself and gets it from the registered factory, so one
    // has to be in place before the call; it is taken out again right afterwards.
    RegisterEditorWindowFactory([]() -> ICatEditor* { return TEditorWindow::CreateWindow(); });
    CreateRecordFromWorkform(cmCreateRecordFromWorkform);
    RegisterEditorWindowFactory(nullptr);
    // The global list knows editors only by their interface. The cast gives null both when no
    // editor is active and when it is of another class, and the next line stops the test then.
    auto* window = dynamic_cast<TEditorWindow*>(GetActiveEditor());
    ASSERT_NE(window, nullptr);
    TMARCRec* record = window->GetCurrentRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->GetIsWorkform());
    EXPECT_EQ(record->GetFileName(), "");
    EXPECT_FALSE(record->GetInFile());
    EXPECT_FALSE(record->GetInDatabase());
    // Date entered is today's.
    char today[8];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
    EXPECT_EQ(record->FindTag(8, 0)->GetData().substr(0, 6), today);
    EXPECT_EQ(window->TabSet->GetTabCaption(0), "Untitled1");
    // Apart from the date the content comes from the workform, shown here by the unchanged title
    // field.
    EXPECT_EQ(record->FindTag(245, 0)->GetData(), form->FindTag(245, 0)->GetData());
}

// One tag tried on one record. Format 0 is what MakeBook gives and 1 is the ISSN format; the
// message decides both the expected box and the expected result.
struct TTagCase {
    const char* code;
    int format;  // the record class's format
    bool has008;
    const char* message;  // nullptr: allowed
};

// The pairs show what a refusal depends on: 008 is refused only while the record has one, and 035
// is allowed in format 0 but restricted in format 1.
TEST_F(EditorWindowTest, CanAddTag) {
    const TTagCase cases[] = {
        {"008", 0, true, "This tag or label already exists  in a record. It cannot be duplicated."},
        {"008", 0, false, nullptr},
        {"035", 0, true, nullptr},
        {"035", 1, true, "That tag or field is restricted and cannot be added by users."},
        {"001", 1, true, "That tag or field is restricted and cannot be added by users."},
        {"039", 1, true, "That tag or field is restricted and cannot be added by users."},
        {"699", 1, true, "That tag or field is restricted and cannot be added by users."},
        {"245", 1, true, nullptr},
        {"000", 0, true, "Sorry, zero is not a valid tag number."},
    };
    for (const TTagCase& c : cases) {
        SCOPED_TRACE(c.code + std::string(" in format ") + std::to_string(c.format));
        TEditorWindow* window = NewWindow();
        // An ISSN record is made by writing the book out as record text and reading it back under
        // that format's syntax identifier.
        auto record = c.format == 1 ? TMARCRecFactory::CreateRecord(BuildRecordText(*MakeBook(), false),
                                                                    Globals().GetRecordSyntaxOid(kFormatMARC21ISSN))
                                    : MakeBook();
        // Makes sure the record really has the format of the case; otherwise the restrictions
        // checked below would be those of another format.
        ASSERT_EQ(record->GetRecordFormat(), c.format);
        if (!c.has008) record->DeleteTag(8, 0);
        window->ShowRecord(std::move(record));
        if (c.message) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, c.message);
        EXPECT_EQ(window->CanAddTag(c.code, true), c.message == nullptr);
        Responder().VerifyAndClear();
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

// Field 699, refused in the cases above, is allowed here with the default centre flag set, no 001
// in the record and the option given. Without the option the same record refuses it.
TEST_F(EditorWindowTest, The699RuleFollowsTheCentreAndTheRecord) {
    class TCentre : public IISSNCenters {
    public:
        // Answers true for any connection, a null one included, since the record of this test has
        // none set.
        bool IsDefaultCenterFlagSet(TConnection*) override { return true; }
    };
    SetISSNCenters(std::make_shared<TCentre>());
    TEditorWindow* window = NewWindow();
    auto record = TMARCRecFactory::CreateRecord(BuildRecordText(*MakeBook(), false),
                                                Globals().GetRecordSyntaxOid(kFormatMARC21ISSN));
    record->DeleteTag(1, 0);
    window->ShowRecord(std::move(record));
    EXPECT_TRUE(window->CanAddTag("699", true));
    Responder().ExpectMessage(ui::mrOk, "That tag or field is restricted and cannot be added by users.");
    EXPECT_FALSE(window->CanAddTag("699", false));
    Responder().VerifyAndClear();
}

TEST_F(EditorWindowTest, PlacementWhileMaximisedAndWithSeveralRecords) {
    class THost : public IEditorHost {
    public:
        // The bottom edge of 90 is where a maximised window's top is expected further down.
        ui::TRect GetMainWindowRect() override { return {0, 0, 800, 90}; }
    };
    SetEditorHost(std::make_shared<THost>());
    const ui::TRect screen = ui::Screen().GetWorkArea();
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook());
    // One record: the height is the user's.
    window->SetBounds(0, 100, 700, 300);
    window->AdjustPlacement();
    EXPECT_EQ(window->GetHeight(), 300);
    // A second record with the edit box shown: down to the work area's bottom.
    window->ShowRecord(MakeBook());
    // The stretching depends on the edit box being shown, so a hidden one would make the next
    // check fail for another reason.
    ASSERT_TRUE(window->EditBox->GetVisible());
    window->AdjustPlacement();
    EXPECT_EQ(window->GetTop() + window->GetHeight(), screen.Bottom);
    // Back to one record, so that the rule for several records does not interfere with the
    // maximised part.
    window->CloseDisplay(window->GetDisplay(1), false);
    // Maximised: below the main window once, its height less the new top;
    // leaving the state clears the flag.
    window->SetWindowState(ui::TWindowState::wsMaximized);
    ui::testing::ProcessEvents();
    ASSERT_EQ(window->GetWindowState(), ui::TWindowState::wsMaximized);
    // Taken before the placement, as the expected height is derived from it: a window 600 high
    // moved down to 90 becomes 510, and its bottom edge stays where it was.
    const int height = window->GetHeight();
    window->AdjustPlacement();
    EXPECT_TRUE(window->IsPlacedBelowMainWindow());
    EXPECT_EQ(window->GetTop(), 90);
    EXPECT_EQ(window->GetHeight(), height - 90);
    // A second call while still maximised must leave the window alone, because the flag says it
    // has already been moved.
    window->AdjustPlacement();
    EXPECT_EQ(window->GetTop(), 90);
    window->SetWindowState(ui::TWindowState::wsNormal);
    ui::testing::ProcessEvents();
    // The flag is not expected to change with the window state itself but with the next placement
    // call, which finds the window no longer maximised.
    window->AdjustPlacement();
    EXPECT_FALSE(window->IsPlacedBelowMainWindow());
    SetEditorHost(nullptr);
}

}  // namespace
}  // namespace halvex::editor_test
