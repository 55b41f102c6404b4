// Local record files: counting, removing one record, backups, file-name
// extensions, deleting files with their questions, and workforms below the
// program's folder.

#include "client/cat/record_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "client/cat/cat_test_support.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_tag.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/data_path.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using cat_test::TFakeCatalogueServices;
using cat_test::TFakeCatEditor;

// Gives one record in the form it has in a record file. The backslash is made the subfield
// delimiter so that the "\\a " put before the title is read as a subfield mark. The zeros in the
// leader are only a start: RemoveRecordFromFile checks the leader's length, so the built text has
// to carry the real one.
std::string RecordText(const std::string& title) {
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("245", "10", "\\a " + title);
    return BuildRecordText(*record, false);
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference check for existence as well.
std::string ReadAll(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// content is written before the caller's next line reads it.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Worked through: "name" has no full stop, so 4 - 3 = 1 character stays and gives "ntmp"; "ab"
// would lose everything and so is kept whole. The full stops in "x.y" and "cat.dir" belong to
// folders and must not count, with either kind of slash.
TEST(ChangeFileExtension, TheRuleAppliesToTheFileNameOnly) {
    struct TCase {
        const char* Path;
        const char* Extension;
        const char* Result;
    } cases[] = {
        {"a.b.rec", "tmp", "a.b.tmp"},
        {"name", "tmp", "ntmp"},
        {"ab", "tmp", "abtmp"},
        {"/home/x.y/records", "tmp", "/home/x.y/recotmp"},
        {"/home/x.y/records.rec", "bak", "/home/x.y/records.bak"},
        {"C:\\cat.dir\\file", "tmp", "C:\\cat.dir\\ftmp"},
        {"x.", "tmp", "x.tmp"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ChangeFileExtension(c.Path, c.Extension), c.Result) << c.Path;
}

TEST(OpenRecords, CountsGoUpToAndIncludeTheRecord) {
    std::vector<TPartialPtr<TMARCRec>> records;
    auto add = [&](const std::string& file, bool server) {
        records.push_back(MakePartial<TMARCRec>(kMARC21RecordSyntax));
        records.back()->SetFileName(file);
        records.back()->SetInFile(!file.empty());
        records.back()->SetInDatabase(server);
        AddOpenRecord(records.back().get());
        return records.back().get();
    };
    // The list order is a, b, c, d, e. For c the file name is empty, and b has an empty one too,
    // so the count is 2 although b comes from the server. Only c has neither a file nor a
    // database, which makes it the single new record counted up to e.
    TMARCRec* a = add("f.rec", false);
    TMARCRec* b = add("", true);
    TMARCRec* c = add("", false);
    TMARCRec* d = add("f.rec", false);
    TMARCRec* e = add("g.rec", true);  // read from a file: not counted as the server's
    EXPECT_EQ(CountSameFileBefore(a), 1);
    EXPECT_EQ(CountSameFileBefore(d), 2);
    EXPECT_EQ(CountSameFileBefore(c), 2);  // the records without a file up to c
    EXPECT_EQ(CountServerRecordsBefore(e), 1);
    EXPECT_EQ(CountServerRecordsBefore(b), 1);
    EXPECT_EQ(CountNewRecordsBefore(e), 1);
    EXPECT_EQ(CountNewRecordsBefore(a), 0);
    // The list was given plain pointers, and the vector destroys the records when the test ends,
    // so each one is taken out first and later tests start without them.
    for (const auto& record : records) RemoveOpenRecord(record.get());
}

// Gives each test its own temporary user folders, fake catalogue services and three built records
// to put together into files. The second title is longer than the other two, so a wrong offset or
// length shows up in the content.
class RecordFiles : public ui::testing::TUiTest {
protected:
    // A failed assertion here keeps the test body from running, so no test writes outside the
    // temporary folder.
    void SetUp() override {
        TUiTest::SetUp();
        folders_.emplace("recfiles");
        ASSERT_TRUE(folders_->Made());
        dir_ = folders_->Root();
        services_ = std::make_shared<TFakeCatalogueServices>();
        SetCatalogueServices(services_);
        first_ = RecordText("First");
        second_ = RecordText("Second title");
        third_ = RecordText("Third");
    }
    // Takes things down in the reverse order of use. The unit state is dropped before the folders
    // go, because it remembers folder names that would mean nothing to the next test.
    void TearDown() override {
        SetCatalogueServices(nullptr);
        FinalizeCatSys();
        folders_.reset();
        TUiTest::TearDown();
    }
    // Optional so that the folders are made in SetUp and removed at a chosen point in TearDown,
    // and not whenever the fixture is constructed and destroyed.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::string dir_;
    std::shared_ptr<TFakeCatalogueServices> services_;
    std::string first_, second_, third_;
};

TEST_F(RecordFiles, CountingRecords) {
    // A missing file counts as zero records and is no error, unlike in RemoveRecordFromFile, which
    // throws for one.
    EXPECT_EQ(CountRecordsInFile(dir_ + "/missing.rec"), 0);
    WriteAll(dir_ + "/three.rec", first_ + second_ + third_);
    EXPECT_EQ(CountRecordsInFile(dir_ + "/three.rec"), 3);
}

TEST_F(RecordFiles, RemovingARecordKeepsTheOthersAndTellsTheEditors) {
    const std::string path = dir_ + "/three.rec";
    WriteAll(path, first_ + second_ + third_);
    TFakeCatEditor editor;
    // The second record starts where the first ends, so the first one's size is its offset.
    RemoveRecordFromFile(path, static_cast<std::int64_t>(first_.size()));
    EXPECT_EQ(ReadAll(path), first_ + third_);
    // The fake editor notes what it is told as text: path and offset for the forgotten record, and
    // the same with minus the removed length for the records behind it, whose offsets shrink by
    // that much.
    const std::string at = path + "@" + std::to_string(first_.size());
    EXPECT_EQ(editor.forgotten, std::vector<std::string>{at});
    EXPECT_EQ(editor.moved, std::vector<std::string>{at + "-" + std::to_string(second_.size())});
    // Only the file itself is left in the folder: no temporary file stays.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // Both calls use offset 0, since the third record moves to the front once the first is gone.
    // Taking out the last record leaves an empty file and does not delete it.
    RemoveRecordFromFile(path, 0);
    RemoveRecordFromFile(path, 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(RecordFiles, AnOffsetThatIsNoRecordLeavesTheFileUntouched) {
    const std::string path = dir_ + "/two.rec";
    const std::string content = first_ + second_;
    WriteAll(path, content);
    TFakeCatEditor editor;
    // The offsets are a place inside the first leader, the end of the file, one before its start,
    // and one byte into the second record.
    for (std::int64_t offset : {std::int64_t{3}, std::int64_t(content.size()), std::int64_t{-1},
                                std::int64_t(first_.size() + 1)})
        EXPECT_THROW(RemoveRecordFromFile(path, offset), EFileError) << offset;
    // A leader whose length runs past the record's terminator.
    std::string wrong = first_;
    // The first five characters of a leader give the record's length, so this one claims 99 bytes,
    // and the byte that would end it is not 0x1D.
    wrong.replace(0, 5, "00099");
    WriteAll(path, wrong + second_);
    EXPECT_THROW(RemoveRecordFromFile(path, 0), EFileError);
    EXPECT_EQ(ReadAll(path), wrong + second_);
    // The editors may be told only after the file has really changed; otherwise they would drop a
    // record that is still there.
    EXPECT_TRUE(editor.forgotten.empty());
    EXPECT_THROW(RemoveRecordFromFile(dir_ + "/missing.rec", 0), EFileError);
}

TEST_F(RecordFiles, ABackupNeverReplacesItsSource) {
    const std::string path = dir_ + "/x.tmp";
    WriteAll(path, first_);
    // With "tmp" the backup's name comes out as x.tmp again, the source itself, so the call has to
    // throw before it writes anything.
    EXPECT_THROW(BackupRecordFile(path, "tmp"), EFileError);
    EXPECT_EQ(ReadAll(path), first_);
    BackupRecordFile(path, "bak");
    EXPECT_EQ(ReadAll(dir_ + "/x.bak"), first_);
}

TEST_F(RecordFiles, DeletingFilesAsksForEachUntilCancel) {
    const std::string a = dir_ + "/a.rec", b = dir_ + "/b.rec", c = dir_ + "/c.rec";
    WriteAll(a, first_);
    WriteAll(b, second_);
    const std::string question = "Are you sure you want to delete this file?\n\r";
    TFakeCatEditor editor;
    // No for the first still asks for the second.
    Responder().ExpectOpenFiles({a, b});
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, question + a);
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, question + b);
    DeleteLocalFiles(true);
    Responder().VerifyAndClear();
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_EQ(editor.forgottenFiles, std::vector<std::string>{b});
    // The folder of the picked files becomes the remembered one, even though one of the two files
    // was kept.
    EXPECT_EQ(CatSys().CurrentFolder, dir_);

    // Cancel for the first stops before the second.
    WriteAll(b, second_);
    Responder().ExpectOpenFiles({a, b});
    // Only the question for the first file is expected here, so a question for the second would
    // not fit the script.
    Responder().ExpectMessage(ui::mrCancel, ui::TMsgDlgType::mtConfirmation, question + a);
    DeleteLocalFiles(true);
    Responder().VerifyAndClear();
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));

    // A file of several records goes to "Select Record"; workforms have their own question.
    WriteAll(c, first_ + second_);
    Responder().ExpectOpenFiles({c, a});
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                              "Are you sure you want to delete this workform?\n\r" + a);
    DeleteLocalFiles(false);
    Responder().VerifyAndClear();
    // The file with two records raises no question of its own; it is handed to the services, and
    // the loop goes on to the next file.
    EXPECT_EQ(services_->selected, std::vector<std::string>{c});
    EXPECT_FALSE(std::filesystem::exists(a));
}

// The dialogs that save and open record files start in the user's own
// Catalog folder, which is writable and holds the shipped workforms; a
// workform the user changed is not replaced by the shipped one.
TEST_F(RecordFiles, SaveAndWorkformDialogsStartWhereTheUserWritesAndFindTheWorkforms) {
    namespace fs = std::filesystem;
    const std::optional<std::string> shipped = ResolveDataPath("Catalog");
    ASSERT_TRUE(shipped);
    const std::string shippedFolder = fs::path(*shipped).parent_path().string();
    // If both folders were the same, the workforms would be found without being copied and the
    // checks below would prove nothing.
    ASSERT_NE(shippedFolder, folders_->DataFolder());
    const std::string own = folders_->MakeDataFolder("Catalog");
    // Written before the state is made, so that filling the folder meets a workform of the same
    // name that already has other content.
    WriteAll(own + "/serial.wfm", first_);

    // Dropping the state makes InitializeCatSys work out the starting folder afresh, now that the
    // user's Catalog folder exists.
    FinalizeCatSys();
    InitializeCatSys();
    EXPECT_EQ(fs::path(CatSys().CurrentFolder), fs::path(own));
    EXPECT_TRUE(fs::is_regular_file(own + "/get650.wfm"));
    EXPECT_EQ(ReadAll(own + "/serial.wfm"), first_);

    // Save Record As and Create Record open there.
    TFakeCatEditor editor;
    WriteAll(dir_ + "/new.rec", second_);
    ASSERT_TRUE(editor.OpenRecordFile(dir_ + "/new.rec"));
    std::string saveFolder, createFolder;
    Responder().ExpectSaveFile("", [&](ui::TOpenDialog& dialog) { saveFolder = dialog.InitialDir; });
    SaveRecordAs();
    Responder().ExpectOpenFile("", [&](ui::TOpenDialog& dialog) { createFolder = dialog.InitialDir; });
    CreateRecordFromWorkform(301);
    Responder().VerifyAndClear();
    // Compared as paths, so a doubled separator makes no difference.
    EXPECT_EQ(fs::path(saveFolder), fs::path(own));
    EXPECT_EQ(fs::path(createFolder), fs::path(own));
    EXPECT_EQ(fs::path(OwnFilesFolder()), fs::path(own));
}

TEST_F(RecordFiles, AnAcquisitionsRecordComesFromItsWorkformWithTodaysDate) {
    std::filesystem::create_directories(dir_ + "/data/catalog");
    // Folder and file name are in a different case from the usual spelling, so the workform is
    // found only if case is ignored.
    WriteAll(dir_ + "/data/catalog/SERIL.WFM", RecordText("Serial workform"));
    TFakeCatEditor editor;
    NewAcquisitionsRecord(1);
    // A new record from the workform, never the workform itself.
    ASSERT_EQ(editor.recordFiles.size(), 1u);
    EXPECT_TRUE(editor.workforms.empty());
    ASSERT_NE(editor.record, nullptr);
    ASSERT_NE(editor.record->FindTag(369, 0), nullptr);
    EXPECT_EQ(editor.record->FindTag(369, 0)->GetSubfield('b', 0), TodayText());
    EXPECT_EQ(editor.refreshes, 1);

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "The workform does not exist.");
    // Kind 0 needs another workform, which was not written, so the user gets the error and no
    // second record opens.
    NewAcquisitionsRecord(0);
    Responder().VerifyAndClear();
    EXPECT_EQ(editor.recordFiles.size(), 1u);
}

// A record view opens its record through the editor manager; only a
// consortium's server turns the patron editor switch off first.
TEST_F(RecordFiles, OpeningAViewsRecordTurnsThePatronEditorOffOnlyInAConsortium) {
    // Notes the switch at the moment of opening, which shows that it was turned off before the
    // record opened and not afterwards.
    class TOpeningServices : public TFakeCatalogueServices {
    public:
        void OpenRecordWithEditorManager(TMARCRec& record) override {
            opened.push_back(&record);
            switchOnWhenOpened = TCatalogingRegistryInterface().GetUsePatronEditor();
        }
        std::vector<TMARCRec*> opened;
        bool switchOnWhenOpened = true;
    };
    for (const bool consortium : {true, false}) {
        // Without parameters the server's login names no consortium.
        server::testing::TTestServer server({}, consortium);
        TConnectionHandler handler;
        TConnection* connection = server::testing::LogIn(handler, server.Port(), "alice", "secret");
        if (consortium) connection->RequestParameters(pkGeneral, {});
        handler.SetCurrentConnection(connection);
        ASSERT_EQ(connection->GetGeneralParameters().IsConsortium(), consortium);
        SetConnectionHandler(&handler);
        auto services = std::make_shared<TOpeningServices>();
        SetCatalogueServices(services);
        // Set again on each turn, because the consortium's turn before it leaves the switch off.
        TCatalogingRegistryInterface().SetUsePatronEditor(true);
        auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        OpenRecordInEditor(record.get());
        // The handler is local to this turn of the loop, so the global pointer to it is cleared
        // before it goes out of scope.
        SetConnectionHandler(nullptr);
        EXPECT_EQ(services->opened, std::vector<TMARCRec*>{record.get()}) << consortium;
        EXPECT_EQ(services->switchOnWhenOpened, !consortium);
        EXPECT_EQ(TCatalogingRegistryInterface().GetUsePatronEditor(), !consortium);
    }
}

}  // namespace
}  // namespace halvex
