// "View Archive Records" against the stand-in server: replaces leave
// versions that the window lists with their MARC rows and XML page, and a
// version is restored into the MARC editor under the warning and permission
// rules, or its XML edited in a scripted outside editor on the virtual clock.

#include "client/cat/editor/archive_records_form.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <list>

#include <sqlite3.h>

#include "client/cat/editor/archive_test_support.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/cat/editor_list.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/xml_view.h"
#include "server/serials/archive_records.h"
#include "server/catalogue/cat_updates.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/child_process.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

using namespace archive_test;

// Drives the window through its public methods and widgets against a server in the same process,
// and checks the outcome in the widgets, the server's catalogue and its lock table. Tests create
// versions by replacing a title over a connection, open the window with Show, pick a version with
// Focus and call RestoreClick; the active page then decides between the MARC editor and the XML
// editor. In the XML tests a shell script plays the outside editor. It runs in real time while the
// window's timer runs on the virtual clock, so a test waits for the script's marker file or its
// end before it advances the clock.
const char* const kMARCEditForbiddenText =
    "Sorry, you do not have permission to edit a MARC bibliographic record when XML is present.";

// Shared by the tests of both restore paths. Members are destroyed in reverse order of
// declaration, so the handlers go before the server they are connected to. The windows go earlier
// still, in TearDown, because they work over those connections.
class ArchiveRecordsTest : public EditorTest {
protected:
    // The base set-up comes first. The record classes, the MARC factory and the editor window
    // factory must be in place before a test searches or restores, since they turn the server's
    // answers into records and a restored record into an editor window.
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        InstallEditorManager();
        RegisterEditorWindowFactory([]() -> ICatEditor* { return TEditorWindow::CreateWindow(); });
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
    }
    void TearDown() override
    {
        // Frees each pointer still in the list, so a test that closes a window itself must clear
        // forms_ too, or the window would be freed twice. The windows go before the editor manager
        // and the search UI are taken away.
        for (TOPACViewArchiveRecordsForm* form : forms_) ui::TComponent::Free(form);
        RemoveEditorManager();
        RegisterEditorWindowFactory(nullptr);
        EditorTest::TearDown();
        SetSearchUI(nullptr);
    }
    TConnection* Connect(const std::string& user, const std::string& password)
    {
        // A handler of its own for each login lets two users, or the same user twice, be connected
        // at once, as the permission and lock tests need.
        TConnectionHandler& handler = handlers_.emplace_back();
        TConnection* connection = LogInToStandIn(handler, server_->Port(), user, password);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(connection->IsInitialized());
        // The login's parameters, permissions among them, as the program loads them.
        connection->RequestParameters(pkGeneral, {});
        return connection;
    }
    // A title with two versions: "First" (MARC only) and "Second" (with its
    // XML); "Third" is the record now.
    int64_t TitleWithTwoVersions(TConnection* connection)
    {
        const int64_t id = StoreArchiveTitle(server_->Catalogue(), "First");
        // A replace files the state it overwrites. The first one files "First", which has no XML
        // yet, and stores "Second" with its XML; the second one files "Second" with that XML and
        // stores "Third". Two replaces over three states thus leave two versions.
        EXPECT_TRUE(ReplaceArchiveTitleXml(connection, id, ArchiveMarcXml(id, "Second")));
        EXPECT_TRUE(ReplaceArchiveTitle(connection, id, "Third"));
        return id;
    }
    TOPACViewArchiveRecordsForm* Show(int64_t id, TConnection* connection)
    {
        TOPACViewArchiveRecordsForm* form = TOPACViewArchiveRecordsForm::ShowArchive(std::to_string(id), connection);
        // A failed search gives nullptr, which is passed on to the caller but kept out of the list
        // of windows to free.
        if (form) forms_.push_back(form);
        return form;
    }
    void Focus(TOPACViewArchiveRecordsForm& form, int index)
    {
        // Moving the focus makes the window display that version before the call returns; the
        // tests read the grid and the pages straight afterwards. The index counts from 0, so 1 is
        // the version with XML.
        form.ViewArchiveRecordTree->SetFocusedNode(form.ViewArchiveRecordTree->GetRoot(index));
    }
    // The row of the MARC grid whose tag is tag; -1 when none.
    static int RowOf(const TOPACViewArchiveRecordsForm& form, const std::string& tag)
    {
        // Starts at 1 because row 0 holds the record format and the leader, not a field. When a
        // tag is repeated the first row wins.
        for (int row = 1; row < form.MARCRowCount(); ++row)
            if (form.MARCText(row, 0) == tag) return row;
        return -1;
    }
    // Asks the server's own table and names no user, so a lock taken over any connection counts.
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id); }
    // nullptr when no editor is active, and also when the active editor's form is of another
    // class.
    TEditorWindow* Active()
    {
        ICatEditor* editor = GetActiveEditor();
        return editor ? dynamic_cast<TEditorWindow*>(editor->GetEditorForm()) : nullptr;
    }
    std::string EditorTitle()
    {
        // An empty result can mean no editor, no record in it or no field 245, so tests compare it
        // with the full title they expect.
        TEditorWindow* window = Active();
        TMARCRec* record = window ? window->GetCurrentRecord() : nullptr;
        const TMARCTag* tag = record ? record->FindTag(245, 0) : nullptr;
        return tag ? tag->GetSubfield('a', 0) : "";
    }

    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // A list, because adding a handler must not move the earlier ones while tests still hold
    // connections that came from them.
    std::list<TConnectionHandler> handlers_;
    std::vector<TOPACViewArchiveRecordsForm*> forms_;
};

TEST_F(ArchiveRecordsTest, TwoReplacesGiveTwoVersionsWithTheirMARCRowsAndXMLPage)
{
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = TitleWithTwoVersions(alice);
    TOPACViewArchiveRecordsForm* form = Show(id, alice);
    ASSERT_NE(form, nullptr);
    // rfind with position 0 can match at the start alone, so this is a prefix test: more text may
    // follow in the caption.
    EXPECT_EQ(form->GetCaption().rfind("View Archive Records", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->RecordIdLabel->GetCaption(), std::to_string(id));
    ASSERT_EQ(form->GetVersionCount(), 2);
    EXPECT_EQ(form->ViewArchiveRecordTree->GetRootNodeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The rows run from the oldest version: row 0 shows number 1 and row 1 shows number 2.
        EXPECT_EQ(form->VersionText(i, 0), std::to_string(i + 1));
        EXPECT_EQ(form->VersionText(i, 2), "alice");
        // The date depends on when the replace ran, so its length is checked and not its value.
        EXPECT_EQ(form->VersionText(i, 1).size(), 19u) << form->VersionText(i, 1);
        EXPECT_EQ(form->GetVersion(i)->GetRecordId(), std::to_string(id));
    }

    // The first version is shown at once: MARC only.
    ASSERT_NE(form->GetMARCForm(), nullptr);
    // Row 0 is the heading row: the format's name stands in the tag column and the leader in the
    // text column.
    EXPECT_EQ(form->MARCText(0, 0), "MARC 21");
    EXPECT_EQ(form->MARCText(0, 3), form->GetMARCForm()->GetLeader());
    ASSERT_GT(RowOf(*form, "245"), 0);
    EXPECT_NE(form->MARCText(RowOf(*form, "245"), 3).find("First"), std::string::npos);
    EXPECT_EQ(form->MARCText(RowOf(*form, "245"), 1), "1");
    EXPECT_EQ(form->MARCText(RowOf(*form, "245"), 2), "0");
    // This also proves that there is a 500: a missing tag would give -1, which can't exceed the
    // row of 245.
    EXPECT_EQ(RowOf(*form, "500") > RowOf(*form, "245"), true);
    EXPECT_FALSE(form->XMLSheet->GetTabVisible());
    EXPECT_TRUE(form->GetTempXMLFile().empty());
    EXPECT_TRUE(form->RestoreButton->GetEnabled());

    // The second has its XML on a page of its own, from a private file.
    Focus(*form, 1);
    EXPECT_NE(form->MARCText(RowOf(*form, "245"), 3).find("Second"), std::string::npos);
    ASSERT_TRUE(form->XMLSheet->GetTabVisible());
    // The text from ArchiveMarcXml has no line break at its end, while the text shown has one, so
    // it is added here.
    EXPECT_EQ(form->XMLView->GetXml(), ArchiveMarcXml(id, "Second") + "\r\n");
    const std::string file = form->GetTempXMLFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(file.size() - 4), ".xml");
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner alone read
    // and write the file, and 0700 on its folder keeps other users from reaching it by path.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(std::filesystem::path(file).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The XML page stays active from one version with XML to the next, and
    // gives way to MARC on one without; closing deletes the file.
    form->PageControl->SetActivePage(form->XMLSheet);
    Focus(*form, 0);
    EXPECT_EQ(form->PageControl->GetActivePage(), form->MARCSheet);
    // Leaving a version deletes its temporary file at once, not just when the window closes.
    EXPECT_FALSE(std::filesystem::exists(file));
    Focus(*form, 1);
    // Copied before Close, because the window can't be asked for the path once it is gone.
    const std::string second = form->GetTempXMLFile();
    form->Close();
    forms_.clear();
    ui::testing::ProcessEvents();
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(ArchiveRecordsTest, ATitleWithoutVersionsListsNoneAndABlankXMLGivesNoPage)
{
    TConnection* alice = Connect("alice", "secret");
    const int64_t untouched = StoreArchiveTitle(server_->Catalogue(), "Untouched");
    TOPACViewArchiveRecordsForm* empty = Show(untouched, alice);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetVersionCount(), 0);
    EXPECT_FALSE(empty->RestoreButton->GetEnabled());

    const int64_t id = StoreArchiveTitle(server_->Catalogue(), "Blank");
    // Gives the title an XML of nothing but white space. The replace below then files it with the
    // version, which must be treated as having no XML: no page and no temporary file.
    server::KeepRecordXml(server_->Catalogue(), id, " \r\n\t ");
    ASSERT_TRUE(ReplaceArchiveTitle(alice, id, "After"));
    TOPACViewArchiveRecordsForm* form = Show(id, alice);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetVersionCount(), 1);
    EXPECT_NE(form->GetMARCForm(), nullptr);
    EXPECT_FALSE(form->XMLSheet->GetTabVisible());
    EXPECT_TRUE(form->GetTempXMLFile().empty());

    // A version whose MARC form is gone says so and may not be restored.
    server_->Catalogue().WithDatabase(
        [](sqlite3* db) { sqlite3_exec(db, "UPDATE archive SET number = number + 1000", nullptr, nullptr, nullptr); });
    // The window still holds the archive number it found in its search, while the table now has it
    // raised by 1000: it asks for 1, say, where 1001 is stored, and the fetch finds nothing. The
    // focus hasn't moved, so the display has to be asked for again.
    form->DisplayVersion();
    EXPECT_EQ(form->GetMARCForm(), nullptr);
    EXPECT_EQ(form->MARCRowCount(), 1);
    EXPECT_EQ(form->MARCText(0, 3), "No Records Found.");
    EXPECT_FALSE(form->RestoreButton->GetEnabled());
}

TEST_F(ArchiveRecordsTest, AVersionWithoutXMLIsRestoredLockedIntoTheEditor)
{
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = TitleWithTwoVersions(alice);
    TOPACViewArchiveRecordsForm* form = Show(id, alice);
    ASSERT_NE(form, nullptr);
    // Looking at a version takes no lock; restoring it does.
    EXPECT_FALSE(Locked(id));
    form->RestoreClick();
    EXPECT_EQ(EditorTitle(), "First");
    ASSERT_NE(Active(), nullptr);
    // The version opens as the existing record under its own id, not as a new one, although its
    // content is the old one.
    EXPECT_TRUE(Active()->GetCurrentRecord()->GetInDatabase());
    EXPECT_EQ(Active()->GetCurrentRecord()->GetRecordId(), std::to_string(id));
    EXPECT_TRUE(Locked(id));
    // The server keeps the record it has until the editor saves.
    EXPECT_EQ(server::ParseIso(server_->Catalogue().GetRecord(id))->Subfield("245", 'a'), "Third");
}

TEST_F(ArchiveRecordsTest, AVersionWithXMLIsRestoredOnlyPastTheWarningOrItsSetting)
{
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = TitleWithTwoVersions(alice);
    TOPACViewArchiveRecordsForm* form = Show(id, alice);
    ASSERT_NE(form, nullptr);
    // The MARC page stays active here, so Restore means the MARC form even though this version has
    // XML.
    Focus(*form, 1);

    // No: nothing opens and nothing is locked.
    Responder().ExpectForm("TMARCEditWithXMLWarningForm", [](ui::TForm& warning) {
        auto& form = dynamic_cast<TMARCEditWithXMLWarningForm&>(warning);
        EXPECT_EQ(form.GetCaption(), "Warning");
        EXPECT_EQ(form.WarningMemo->GetLines().Get(0), "Warning! ");
        EXPECT_EQ(form.WarningMemo->GetLines().Get(6), "Do you wish to continue?");
    }, ui::mrNo);
    // The warning is modal and RestoreClick doesn't return until it is answered, so the answer has
    // to be set up before the click.
    form->RestoreClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_FALSE(Locked(id));

    // Yes, with the box ticked: opened, and the next time no question.
    Responder().ExpectForm("TMARCEditWithXMLWarningForm", [](ui::TForm& warning) {
        ui::testing::Click(dynamic_cast<TMARCEditWithXMLWarningForm&>(warning).DontShowCheckBox);
    }, ui::mrYes);
    form->RestoreClick();
    Responder().VerifyAndClear();
    // The title comes from the version, not from the server's present record, which is "Third".
    EXPECT_EQ(EditorTitle(), "Second");
    EXPECT_TRUE(Locked(id));
    EXPECT_TRUE(TCatalogingRegistryInterface().GetSkipMARCEditWithXMLWarning());
    // Without closing this editor the last check would pass on the window left over from the first
    // restore.
    Active()->Close();
    ui::testing::ProcessEvents();
    // No answer is prepared this time, since the stored setting must keep the warning from
    // appearing.
    form->RestoreClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(EditorTitle(), "Second");
}

TEST_F(ArchiveRecordsTest, TheClerkMayNotRestoreAVersionWithXMLAsMARC)
{
    TConnection* alice = Connect("alice", "secret");
    TConnection* bob = Connect("bob", "builder");
    const int64_t id = TitleWithTwoVersions(alice);
    // With the warning switched off beforehand, the test shows that the permission is checked
    // regardless of that setting.
    TCatalogingRegistryInterface().SetSkipMARCEditWithXMLWarning(true);
    TOPACViewArchiveRecordsForm* form = Show(id, bob);
    ASSERT_NE(form, nullptr);
    Focus(*form, 1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kMARCEditForbiddenText);
    form->RestoreClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_FALSE(Locked(id));
    // The refusal also sets the setting back to false, so that the warning is asked again from
    // then on.
    EXPECT_FALSE(TCatalogingRegistryInterface().GetSkipMARCEditWithXMLWarning());
    // Its version without XML is his to restore.
    Focus(*form, 0);
    form->RestoreClick();
    EXPECT_EQ(EditorTitle(), "First");
    EXPECT_TRUE(Locked(id));
}

// ---- the XML in a scripted outside editor

// Blocks until the child has ended, leaving it for its watcher to reap.
void WaitUntilEnded(pid_t pid)
{
    // WNOWAIT leaves the ended child in a waitable state; without it this call would reap the
    // child and the watcher could no longer collect its end. A signal that interrupts the wait
    // restarts it, while another error, such as a pid that is no child of this process, ends the
    // loop.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

// Puts the second version's XML out in a scripted editor. Advancing the clock by 1000 is one tick
// of the window's timer, and a changed file is sent once two ticks have found it the same. The
// scripts loop until a "quit" marker appears or the test's folder is gone, so one that is never
// told to quit still ends after the folder is removed.
class ArchiveXMLEditTest : public ArchiveRecordsTest {
protected:
    void SetUp() override
    {
        ArchiveRecordsTest::SetUp();
        alice_ = Connect("alice", "secret");
        id_ = TitleWithTwoVersions(alice_);
        // Counted after the title has its two versions, so NewVersions starts at 0 and shows just
        // what the XML edit adds.
        versionsBefore_ = server::ArchivedVersions(server_->Catalogue(), id_).size();
    }
    // An editor program: sh with the body; $1 the file, $D the test's folder.
    void UseEditor(const std::string& body)
    {
        const std::string path = Dir() + "/editor.sh";
        // The stream is a temporary, closed at the end of this statement. The script is thus
        // complete, and no longer open for writing, before it is run. Text that a body puts
        // between single quotes may hold line breaks but no apostrophe, which would end the
        // shell's string.
        std::ofstream(path) << "#!/bin/sh\nexec >/dev/null 2>&1\nD='" << Dir() << "'\n" << body << "\n";
        // The owner needs the execute bit, which a newly written file lacks.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        TCatalogingRegistryInterface().SetXMLEditor(path);
    }
    std::string Marker(const std::string& name) { return Dir() + "/" + name; }
    void Touch(const std::string& name) { std::ofstream(Marker(name)) << "\n"; }
    // The second version's XML out in the editor.
    TOPACViewArchiveRecordsForm* StartEdit()
    {
        // UseEditor must have been called before, since Restore on the XML page starts the
        // configured program.
        TOPACViewArchiveRecordsForm* form = Show(id_, alice_);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        Focus(*form, 1);
        // This choice of page sends RestoreClick down the XML path; with the MARC page active the
        // same click would lead to the MARC editor.
        form->PageControl->SetActivePage(form->XMLSheet);
        form->RestoreClick();
        EXPECT_NE(form->GetXMLEditWatch(), nullptr);
        EXPECT_TRUE(form->XMLEditTimer->GetEnabled());
        EXPECT_TRUE(Locked(id_));
        return form;
    }
    std::string StoredTitle() { return server::ParseIso(server_->Catalogue().GetRecord(id_))->Subfield("245", 'a'); }
    size_t NewVersions() { return server::ArchivedVersions(server_->Catalogue(), id_).size() - versionsBefore_; }

    TConnection* alice_ = nullptr;
    int64_t id_ = 0;
    size_t versionsBefore_ = 0;
};

TEST_F(ArchiveXMLEditTest, TwoSavesBeforeATickAreSentOnceAsTheLastOne)
{
    // Both writes come before the marker, so once "saved" exists the file holds "Final" in full
    // and "Draft" has been overwritten without a tick having seen it.
    UseEditor("printf '%s' '" + ArchiveMarcXml(id_, "Draft") + "' > \"$1\"\n"
              "printf '%s\\n\\n' '" + ArchiveMarcXml(id_, "Final") + "' > \"$1\"\n"
              "touch \"$D/saved\"\nwhile [ -d \"$D\" ] && [ ! -e \"$D/quit\" ]; do sleep 0.05; done");
    TOPACViewArchiveRecordsForm* form = StartEdit();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FileAppearsWithin(Marker("saved"), 60));
    // Path and pid are taken now, because the watch is gone once the text has been sent.
    const std::string file = form->GetXMLEditWatch()->GetPath();
    const pid_t editor = form->GetXMLEditWatch()->GetEditor()->GetPid();
    ui::testing::AdvanceTime(1000);
    // Changed, but not yet settled over two ticks.
    EXPECT_EQ(NewVersions(), 0u);
    // The first tick saw a change, and this one finds the file as it was then, so it is sent: one
    // new version, not one for each save.
    ui::testing::AdvanceTime(1000);
    EXPECT_EQ(NewVersions(), 1u);
    EXPECT_EQ(StoredTitle(), "Final");
    // Sent as written, trimmed only at its ends.
    EXPECT_EQ(server::FindRecordXml(server_->Catalogue(), id_), ArchiveMarcXml(id_, "Final") + "\r\n");
    EXPECT_FALSE(Locked(id_));
    EXPECT_FALSE(form->XMLEditTimer->GetEnabled());
    EXPECT_EQ(form->GetXMLEditWatch(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The editor was asked to end, and has.
    EXPECT_NE(kill(editor, 0), 0);
    ui::testing::AdvanceTime(3000);
    EXPECT_EQ(NewVersions(), 1u);
}

TEST_F(ArchiveXMLEditTest, QuittingWithoutSavingGivesTheLockUpAndSendsNothing)
{
    UseEditor("touch \"$D/started\"\nwhile [ -d \"$D\" ] && [ ! -e \"$D/quit\" ]; do sleep 0.05; done");
    TOPACViewArchiveRecordsForm* form = StartEdit();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FileAppearsWithin(Marker("started"), 60));
    // A tick with the editor running and the file unchanged keeps the lock. In the hand-over test
    // below the program ends before the first tick, and there the window goes on watching.
    ui::testing::AdvanceTime(1000);
    EXPECT_TRUE(Locked(id_));
    Touch("quit");
    // The clock may move on only after the process has really ended; otherwise the tick could
    // still find it running and the lock would stay.
    WaitUntilEnded(form->GetXMLEditWatch()->GetEditor()->GetPid());
    ui::testing::AdvanceTime(1000);
    EXPECT_FALSE(Locked(id_));
    EXPECT_FALSE(form->XMLEditTimer->GetEnabled());
    EXPECT_EQ(NewVersions(), 0u);
    EXPECT_EQ(StoredTitle(), "Third");
}

TEST_F(ArchiveXMLEditTest, AHalfWrittenFileWaitsUntilItParses)
{
    // The line feed inside the title shows that trimming stops at the ends of the text. The half
    // written first breaks off in mid-document and can't parse.
    const std::string full = ArchiveMarcXml(id_, "Kept\nline break");
    UseEditor("printf '%s' '" + full.substr(0, full.size() / 2) + "' > \"$1\"\ntouch \"$D/half\"\n"
              "while [ -d \"$D\" ] && [ ! -e \"$D/go\" ]; do sleep 0.05; done\n"
              "printf '%s' '" + full + "' > \"$1\"\ntouch \"$D/full\"\n"
              "while [ -d \"$D\" ] && [ ! -e \"$D/quit\" ]; do sleep 0.05; done");
    TOPACViewArchiveRecordsForm* form = StartEdit();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FileAppearsWithin(Marker("half"), 60));
    // Three ticks are one more than a settled file needs, so what holds the text back is that it
    // doesn't parse.
    for (int tick = 0; tick < 3; ++tick) ui::testing::AdvanceTime(1000);
    EXPECT_EQ(NewVersions(), 0u);
    EXPECT_TRUE(Locked(id_));
    Touch("go");
    ASSERT_TRUE(FileAppearsWithin(Marker("full"), 60));
    // The whole text counts as a new change, so it needs two ticks again: one to notice it and one
    // to find it settled.
    ui::testing::AdvanceTime(1000);
    ui::testing::AdvanceTime(1000);
    EXPECT_EQ(NewVersions(), 1u);
    // The line break inside the title is the user's: it is kept.
    EXPECT_EQ(StoredTitle(), "Kept\nline break");
    EXPECT_EQ(server::FindRecordXml(server_->Catalogue(), id_), full + "\r\n");
    EXPECT_FALSE(Locked(id_));
}

TEST_F(ArchiveXMLEditTest, AnEditorThatHandsTheFileOnKeepsItWatchedUntilTheWindowCloses)
{
    // Ends at once without touching the file, as a program does that passes the file to an
    // instance already running.
    UseEditor("exit 0");
    TOPACViewArchiveRecordsForm* form = StartEdit();
    ASSERT_NE(form, nullptr);
    WaitUntilEnded(form->GetXMLEditWatch()->GetEditor()->GetPid());
    for (int tick = 0; tick < 3; ++tick) ui::testing::AdvanceTime(1000);
    // The end of the process alone must not end the edit: the file may still be open elsewhere, so
    // the lock and the watch stay.
    ASSERT_NE(form->GetXMLEditWatch(), nullptr);
    EXPECT_TRUE(form->GetXMLEditWatch()->HandedOver());
    EXPECT_TRUE(Locked(id_));
    const std::string file = form->GetXMLEditWatch()->GetPath();
    // With no process left to wait for, closing the window is what gives up the lock and deletes
    // the file.
    form->Close();
    forms_.clear();
    ui::testing::ProcessEvents();
    EXPECT_FALSE(Locked(id_));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ArchiveXMLEditTest, TheRefusalsStartNothing)
{
    TOPACViewArchiveRecordsForm* form = Show(id_, alice_);
    ASSERT_NE(form, nullptr);
    Focus(*form, 1);
    form->PageControl->SetActivePage(form->XMLSheet);
    // No editor configured.
    TCatalogingRegistryInterface().SetXMLEditor("");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please configure an XML editor in Cataloging Options.");
    form->RestoreClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetXMLEditWatch(), nullptr);
    EXPECT_FALSE(Locked(id_));

    // The clerk may not edit XML.
    UseEditor("touch \"$D/ran\"");
    TConnection* bob = Connect("bob", "builder");
    TOPACViewArchiveRecordsForm* clerks = Show(id_, bob);
    ASSERT_NE(clerks, nullptr);
    Focus(*clerks, 1);
    clerks->PageControl->SetActivePage(clerks->XMLSheet);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Sorry, you do not have permission to edit XML bibliographic records.");
    clerks->RestoreClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(clerks->GetXMLEditWatch(), nullptr);
    EXPECT_FALSE(Locked(id_));

    // Someone else holds the record: no lock, no editor.
    TConnection* other = Connect("bob", "builder");
    ASSERT_TRUE(TXMLEditUtils::LockRecord(*ArchiveTitleRecord(other, id_, "Held")));
    ui_->Errors.clear();
    form->RestoreClick();
    EXPECT_EQ(form->GetXMLEditWatch(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Marker("ran")));
}

}  // namespace
}  // namespace halvex::editor_test
