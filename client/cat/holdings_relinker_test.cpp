// Holdings records moved to another title on the stand-in server (one of
// them locked by another user), and new holdings records started for a
// title in an editor.

#include "client/cat/holdings_relinker.h"

#include <gtest/gtest.h>

#include "client/protocol/management/management_test_support.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/cat/editor_list.h"
#include "client/protocol/management/holdings_commands.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using server::testing::TClient;
using server::testing::TTestServer;

using TLines = test::TMessageLines;

// Gives each test its own temporary directory and an empty relinker. The relinker outlives a
// single test, so its list is cleared both before and after.
class HoldingsRelinkerTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // mkdtemp writes the final name into this array, so it must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/halvex-relinker-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Settings a test stores are meant to land in the temporary directory, so the variable is
        // set before any test body runs.
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        THoldingsRelinker::Instance().Clear();
    }
    void TearDown() override
    {
        THoldingsRelinker::Instance().Clear();
        SetSearchUI(nullptr);
        // Takes the configuration and any workform written by the test with it.
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    std::string dir_;
};

// Puts the refused record between two that succeed, so that the test also shows the loop going on
// after a refusal.
TEST_F(HoldingsRelinkerTest, ThreeHoldingsMoveExceptTheOneLockedElsewhere)
{
    TTestServer server;
    server::TCatalogue& catalogue = server.Catalogue();
    int64_t from = -1, to = -1;
    for (int64_t id : catalogue.AllRecords()) {
        // The first title with exactly two holdings is the source and the first other title the
        // target. If title 1 has one holdings record and title 2 has two, the loop sets to = 1 and
        // then from = 2.
        if (from < 0 && catalogue.GetCopies(id).Holdings.size() == 2) from = id;
        else if (to < 0) to = id;
    }
    ASSERT_GT(from, 0);
    ASSERT_GT(to, 0);
    // A third holdings record is stored straight in the catalogue. Its 004 names the source title,
    // which brings the two found above to three.
    server::TIsoRecord third;
    third.Leader = "00000nx  a2200000un 4500";
    third.Set("004", std::to_string(from));
    ASSERT_GT(catalogue.StoreHoldings(-1, server::BuildIso(third)), 0);
    std::vector<int64_t> holdings;
    for (const server::THoldingsCopy& h : catalogue.GetCopies(from).Holdings) holdings.push_back(h.Id);
    ASSERT_EQ(holdings.size(), 3u);

    TClient alice(server.Port(), "alice", "secret");
    TClient bob(server.Port(), "bob", "builder");
    auto bobMessages = std::make_shared<TLines>();
    auto named = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    named->InsertTag("001", "", std::to_string(holdings[1]));
    // This manager lives until the end of the test, so bob's lock on the middle record is in force
    // during the whole relinking.
    TRecordManager held(bob.Link(), MakePartial<THoldingsWrapper>(std::move(named)), bobMessages);
    held.OpenRecord();
    held.LockRecord();
    ASSERT_EQ(held.GetState(), rsLocked) << bobMessages->Text();

    THoldingsRelinker& relinker = THoldingsRelinker::Instance();
    EXPECT_FALSE(relinker.HasHoldings());
    for (int64_t id : holdings) {
        auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        record->InsertTag("001", "", std::to_string(id));
        // The owner is how AddHoldings finds alice's connection; no connection is passed to it
        // here.
        record->SetOwner(&alice.Connection());
        relinker.AddHoldings(record.get());
    }
    EXPECT_TRUE(relinker.HasHoldings());
    TPartialPtr<TMARCRec> parent = TMARCRecFactory::CreateRecord(catalogue.GetRecord(to), kMARC21RecordSyntax);
    ASSERT_NE(parent, nullptr);
    // The server's number in 001, as every title saved through it has (the
    // demo files keep their own 001).
    parent->FindTag(1, 0)->SetData(std::to_string(to));
    auto messages = std::make_shared<TLines>();
    relinker.Relink(parent.get(), messages);

    EXPECT_EQ(catalogue.TitleOfHoldings(holdings[0]), to) << messages->Text();
    // The locked record keeps its old title, while its neighbours on both sides have moved.
    EXPECT_EQ(catalogue.TitleOfHoldings(holdings[1]), from);
    EXPECT_EQ(catalogue.TitleOfHoldings(holdings[2]), to) << messages->Text();
    EXPECT_NE(messages->Text().find("record " + std::to_string(holdings[1]) + " is locked by bob"), std::string::npos)
        << messages->Text();
    // A refused lock is no failure of the relinking: no "RelinkFailed".
    EXPECT_TRUE(Responder().Messages().empty());
    // The list is empty although one of its three records was not moved.
    EXPECT_FALSE(relinker.HasHoldings());
    held.UnlockRecord();
    EXPECT_EQ(held.GetState(), rsOpen);
    // The moved ones are free again: bob may lock them.
    auto again = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // Taken from the moved ones: if alice's save had left her lock in place, bob's lock below
    // would be refused.
    again->InsertTag("001", "", std::to_string(holdings[2]));
    TRecordManager check(bob.Link(), MakePartial<THoldingsWrapper>(std::move(again)), bobMessages);
    check.OpenRecord();
    check.LockRecord();
    EXPECT_EQ(check.GetState(), rsLocked) << bobMessages->Text();
    check.UnlockRecord();
}

// Covers the branch of Relink where the lock succeeds but the save does not, so the record has to
// be unlocked explicitly.
TEST_F(HoldingsRelinkerTest, ARecordWhoseSaveFailsIsGivenFree)
{
    TTestServer server;
    server::TCatalogue& catalogue = server.Catalogue();
    int64_t holdings = -1, title = -1;
    // Any title with holdings will do; its first holdings record is used.
    for (int64_t id : catalogue.AllRecords())
        if (const auto copies = catalogue.GetCopies(id); !copies.Holdings.empty()) {
            holdings = copies.Holdings[0].Id;
            title = id;
            break;
        }
    ASSERT_GT(holdings, 0);
    TClient alice(server.Port(), "alice", "secret");
    TClient bob(server.Port(), "bob", "builder");
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->InsertTag("001", "", std::to_string(holdings));
    record->SetOwner(&alice.Connection());
    THoldingsRelinker::Instance().AddHoldings(record.get());
    // A parent the server does not have: the save is refused.
    auto parent = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    parent->InsertTag("001", "", "999999999");
    auto messages = std::make_shared<TLines>();
    THoldingsRelinker::Instance().Relink(parent.get(), messages);
    EXPECT_EQ(catalogue.TitleOfHoldings(holdings), title);
    EXPECT_FALSE(messages->Lines.empty());
    // Asks the server's own lock table, so the result does not depend on what the client believes
    // about the state.
    EXPECT_FALSE(catalogue.GetLocks().IsLocked(server::TRecordLocks::TKind::Holdings, holdings)) << messages->Text();
    // The refusal arrives through the reporter and not as an exception, so no dialog appears.
    EXPECT_TRUE(Responder().Messages().empty());
}

// Reads the list through GetHoldingsIds, which does not check the connection. HasHoldings would
// empty this list first, because it belongs to no connection.
TEST_F(HoldingsRelinkerTest, TheListKeepsItsOrderAndChecksItsArguments)
{
    TObject first, second;
    THoldingsRelinker& relinker = THoldingsRelinker::Instance();
    // Only the first element spells out std::pair; the list takes its element type from it and the
    // other braces follow.
    for (auto [owner, id] : {std::pair{&first, "1"}, {&first, "2"}, {&second, "3"}}) {
        auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        record->InsertTag("001", "", id);
        record->SetOwner(owner);
        relinker.AddHoldings(record.get());
    }
    // Neither owner is a connection: both lists belong to none, so they join.
    EXPECT_EQ(relinker.GetHoldingsIds(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_THROW(relinker.AddHoldings(nullptr), EAssertionFailed);
    // The parent is checked before the list, so this throws whatever the list holds.
    EXPECT_THROW(relinker.Relink(nullptr, std::make_shared<TLines>()), EAssertionFailed);
}

// An editor that opens a fixed holdings record for any file.
class TFakeEditor : public ICatEditor {
public:
    // With no form, CreateHoldingsFromWorkform skips handing over the title's connection.
    ui::TForm* GetEditorForm() override { return nullptr; }
    TMARCRec* GetCurrentRecord() override { return record.get(); }
    bool OpenRecordFile(const std::string& fileName) override
    {
        // Every call is noted, so the size of this list tells how many new records were started.
        opened.push_back(fileName);
        // A fresh record replaces the previous one, so fields linked into the earlier record do
        // not carry over.
        record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        // Leader position 06 is x, a MARC 21 holdings code, which makes CreateHoldingsForBib see a
        // holdings record and ask its question.
        record->SetLeader("00000nx  a2200000un 4500");
        record->InsertTag("852", "0 ", "\\a 1 \\b 10000");
        return true;
    }
    bool OpenWorkformFile(const std::string&) override { return false; }
    void OpenDatabaseRecord(TPartialPtr<TMARCRec>) override {}
    void OpenRecord(TPartialPtr<TMARCRec>, bool) override {}
    void RefreshDisplay() override { ++refreshes; }
    void RefreshTabCaptions() override {}
    bool IsRecordOpen(const std::string&, TConnection*) override { return false; }
    int CountOpenRecordsOfFile(const std::string&) override { return 0; }
    void CloseCurrentRecord() override {}

    TPartialPtr<TMARCRec> record;
    std::vector<std::string> opened;
    int refreshes = 0;
};

// Adds an editor that needs no window, a workform file on disk and a title to link to.
class HoldingsFactoryTest : public HoldingsRelinkerTest {
protected:
    void SetUp() override
    {
        HoldingsRelinkerTest::SetUp();
        // The factory hands out the address of a member, so it must be unregistered before the
        // fixture is destroyed.
        RegisterEditorWindowFactory([this] { return &editor; });
        workform = dir_ + "/holdings.wfm";
        // The file only has to exist to pass the path check; the fake editor does not read its
        // content.
        std::ofstream(workform) << "workform";
        bib = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        bib->SetLeader("00000nas a2200000 a 4500");
        bib->InsertTag("001", "", "000000321");
        // The caption that the tests expect to find again as field 853 of the holdings record;
        // subfield 9 names that tag.
        bib->InsertTag("891", "20", "\\9 853 \\8 1 \\a v. \\i (year)");
    }
    void TearDown() override
    {
        // Takes the fake out of the editor list while it still exists, so the list keeps no
        // pointer to a dead object.
        RemoveOpenEditor(&editor);
        RegisterEditorWindowFactory(nullptr);
        HoldingsRelinkerTest::TearDown();
    }
    TFakeEditor editor;
    std::string workform;
    TPartialPtr<TMARCRec> bib;
};

TEST_F(HoldingsFactoryTest, ANewHoldingsRecordFromAWorkformIsLinkedToTheTitle)
{
    THoldingsRecordFactory::CreateHoldingsFromWorkform(bib.get(), workform);
    ASSERT_EQ(editor.opened, std::vector<std::string>{workform});
    ASSERT_NE(editor.record->FindTag(4, 0), nullptr);
    // The title's 001 is taken over unchanged, leading zeros included.
    EXPECT_EQ(editor.record->FindTag(4, 0)->GetData(), "000000321");
    ASSERT_NE(editor.record->FindTag(853, 0), nullptr);
    EXPECT_EQ(editor.record->FindTag(853, 0)->GetSubfield('a', 0), "v.");
    EXPECT_EQ(editor.refreshes, 1);

    // No workform: the open dialog asks; cancelling opens nothing.
    Responder().ExpectOpenFile("");
    THoldingsRecordFactory::CreateHoldingsFromWorkform(bib.get(), dir_ + "/missing.wfm");
    EXPECT_EQ(editor.opened.size(), 1u);
    Responder().ExpectOpenFile(workform);
    // An empty path goes to the dialog as well, and the file chosen there is opened like a given
    // one.
    THoldingsRecordFactory::CreateHoldingsFromWorkform(bib.get(), "");
    EXPECT_EQ(editor.opened.size(), 2u);
}

TEST_F(HoldingsFactoryTest, AHoldingsRecordInTheEditorIsLinkedWhenTheUserSaysSo)
{
    // CreateHoldingsForBib takes no path, so the workform has to come from the settings.
    TCatalogingRegistryInterface().SetMARCEditorDefaultHoldingsWorkform(workform);
    const std::string question = "Do you wish to link the bib id to the holdings record already in the MARC Editor?";
    // Nothing in the editor: a new one from the default workform, no question.
    THoldingsRecordFactory::CreateHoldingsForBib(bib.get());
    ASSERT_EQ(editor.opened.size(), 1u);
    // Removes the 004 written by the first link, so that the checks below can tell which answer
    // writes it again.
    editor.record->DeleteTags(4);

    Responder().ExpectMessage(ui::mrCancel, question);
    // The question comes up now because the first call left a holdings record in the active
    // editor.
    THoldingsRecordFactory::CreateHoldingsForBib(bib.get());
    EXPECT_EQ(editor.record->FindTag(4, 0), nullptr);
    Responder().ExpectMessage(ui::mrYes, question);
    THoldingsRecordFactory::CreateHoldingsForBib(bib.get());
    ASSERT_NE(editor.record->FindTag(4, 0), nullptr);
    // Yes links the record already open: the 004 is back and no further file was opened.
    EXPECT_EQ(editor.opened.size(), 1u);
    Responder().ExpectMessage(ui::mrNo, question);
    THoldingsRecordFactory::CreateHoldingsForBib(bib.get());
    // No starts a second record from the default workform.
    EXPECT_EQ(editor.opened.size(), 2u);
}

}  // namespace
}  // namespace halvex
