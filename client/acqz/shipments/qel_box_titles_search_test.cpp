// The box titles search and the next box id: the criteria as query leaves,
// and over the real connection as the customer (dora) on the stand-in: a
// participant's waiting titles filling a new box, the server's refusals of
// a scanned item, and box ids in a row.
#include "client/acqz/shipments/qel_box_titles_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/acq_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "client/acqz/shipments/shipping_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

TEST(QelBoxTitlesCriteriaTest, CriteriaBecomeANDedLeaves)
{
    using TSet = std::function<void(TQelBoxTitlesSearchManager&)>;
    // An empty Query means that no leaf was added. The brackets show each new leaf ANDed to the
    // whole tree so far, and the order is that of AddCriteria, not of the setters: the case that
    // sets the barcode first still has 12127 last.
    const struct {
        const char* Name;
        TSet Set;
        const char* Query;
    } cases[] = {
        {"box type and participant after Clear",
         [](auto& m) { m.Clear(); m.SetBoxType(7); m.SetParticipant(12); }, "(13013=7 AND 13012=12)"},
        {"mode 1 at index 0 leaves the participant out",
         [](auto& m) { m.Clear(); m.SetParticipantChoice(1, 0); m.SetParticipant(12); }, ""},
        {"mode 1 at index 3 keeps it",
         [](auto& m) { m.Clear(); m.SetParticipantChoice(1, 3); m.SetParticipant(12); }, "13012=12"},
        {"another mode at index 0 keeps it",
         [](auto& m) { m.Clear(); m.SetParticipantChoice(2, 0); m.SetParticipant(12); }, "13012=12"},
        {"participant 0", [](auto& m) { m.Clear(); m.SetParticipant(0); }, ""},
        {"participant -1", [](auto& m) { m.Clear(); m.SetParticipant(-1); }, ""},
        {"a barcode alone", [](auto& m) { m.Clear(); m.SetBarcode("39100000000101"); }, "12127=39100000000101"},
        {"all four in order",
         [](auto& m) { m.Clear(); m.SetBarcode("B1"); m.SetItemId(55); m.SetParticipant(3); m.SetBoxType(2); },
         "(((13013=2 AND 13012=3) AND 12128=55) AND 12127=B1)"},
        {"no criterion after Clear", [](auto& m) { m.Clear(); }, ""},
        // Before Clear every criterion is 0: box type and item id 0 are set.
        {"without Clear", [](auto&) {}, "(13013=0 AND 12128=0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // AddCriteria does not use the connection, so nullptr will do. A new manager for each case
        // keeps criteria from carrying over and gives the last case its untouched zeros.
        TQelBoxTitlesSearchManager manager(nullptr);
        c.Set(manager);
        TXarSearchRequest search(nullptr);
        manager.AddCriteria(search.GetQuery());
        EXPECT_EQ(shipping_test::ShippingQueryText(search.GetQuery().GetRoot()), c.Query);
    }
}

// Each test gets its own server and its own session as dora, so box ids handed out in one test do
// not shift the numbers another expects.
class QelBoxTitlesLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user has to exist before the session below logs in with that name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test uses a session
        // that did not open; TearDown still runs.
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // The windows go first, while the connection they were given still exists.
        CloseMessages();
        // Takes back the logger that NoCriterionSendsNothing installs, so later tests do not write
        // into its trace.
        SetLogger(nullptr);
        // The client side ends before the server it is connected to.
        session_.reset();
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    // Borrowed from the session, so it must not be used after TearDown has reset that.
    TConnection* Connection() { return &session_->Connection(); }
    // The lines of the open Messages window (closed now); empty when none.
    std::vector<std::string> TakeMessages() { return shipping_test::TakeShippingMessages(); }
    void CloseMessages() { shipping_test::CloseShippingMessages(); }

    std::unique_ptr<acq_test::TMessageTexts> texts_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(QelBoxTitlesLoopbackTest, WaitingTitlesFillANewBoxInOrder)
{
    TQelBoxTitlesSearchManager manager(Connection());
    manager.Clear();
    manager.SetBoxType(1);
    manager.SetParticipant(30000);
    ASSERT_TRUE(manager.Execute());
    EXPECT_TRUE(TakeMessages().empty());
    // Fatal, because the next lines index both titles.
    ASSERT_EQ(manager.GetTitles().size(), 2u);
    EXPECT_EQ(manager.GetTitles()[0]->GetTitle(), "Kalevala");
    EXPECT_EQ(manager.GetTitles()[1]->GetCopies()->GetCount(), 3);

    auto box = MakePartial<TQelBoxRecord>();
    manager.FillBox(*box);
    // Two copies of the first title and three of the second make 5 pieces.
    EXPECT_EQ(box->GetPieceCount(), 5);
    EXPECT_EQ(box->GetParticipantId(), 30000);
    // This is the manager's own box type, set to 1 above, which FillBox hands on.
    EXPECT_EQ(box->GetBoxTypeId(), 1);
    std::vector<std::string> barcodes;
    for (auto items = box->GetItems(); !items->IsDone(); items->Next()) barcodes.push_back(items->CurrentItem().GetBarcode());
    // The copies come title by title in the order found: two of the first title, then three of the
    // second.
    EXPECT_EQ(barcodes, (std::vector<std::string>{"39100000000101", "39100000000102", "39100000000201",
                                                  "39100000000202", "39100000000203"}));
    // A second iterator is needed to get back to the first item, since the loop ran the other one
    // to its end.
    auto items = box->GetItems();
    // Fatal, so that a missing price is not dereferenced below.
    ASSERT_NE(items->CurrentItem().GetPrice(), nullptr);
    EXPECT_EQ(items->CurrentItem().GetPrice()->GetCurrencyCode(), "EUR");
    EXPECT_EQ(items->CurrentItem().GetPrice()->GetValue(), TDecimalAmount::Parse("24.50"));

    // A scanned copy of the participant's brings its title with that copy only.
    manager.Clear();
    // Clear has also dropped box type 1, so this search asks for (13012=30000 AND
    // 12127=39100000000202).
    manager.SetParticipant(30000);
    manager.SetBarcode("39100000000202");
    ASSERT_TRUE(manager.Execute());
    // One title and not three: Execute replaces the earlier two and does not add to them.
    ASSERT_EQ(manager.GetTitles().size(), 1u);
    auto copies = manager.GetTitles()[0]->GetCopies();
    ASSERT_EQ(copies->GetCount(), 1);
    EXPECT_EQ(copies->CurrentItem().GetItemId(), 7202);
}

TEST_F(QelBoxTitlesLoopbackTest, AScanRefusedShowsTheServersReason)
{
    // A BoxType of -1 is the unset value and an empty Barcode adds no leaf. The first case
    // therefore searches by participant and barcode only, and the last sends (13013=2 AND
    // 13012=30000).
    const struct {
        const char* Name;
        int32_t BoxType;
        int32_t Participant;
        const char* Barcode;
        const char* Text;
    } cases[] = {
        {"another participant's item", -1, 30000, "39100000000401", "Item is not for this participant."},
        {"another box type", 3, 30000, "39100000000101", "Item does not match the selected box type"},
        {"an unknown item", 1, 30000, "39100000009999", "Item not found"},
        {"no hits", 2, 30000, "", "Search complete: no records were found that meet your search criteria."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelBoxTitlesSearchManager manager(Connection());
        manager.Clear();
        manager.SetBoxType(c.BoxType);
        manager.SetParticipant(c.Participant);
        manager.SetBarcode(c.Barcode);
        EXPECT_FALSE(manager.Execute());
        EXPECT_TRUE(manager.GetTitles().empty());
        // The whole list is compared, so a second line in the window would fail the case. Taking
        // the lines also closes the window, and the next case starts without one.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{c.Text}));
    }
}

TEST_F(QelBoxTitlesLoopbackTest, NoCriterionSendsNothing)
{
    auto trace = std::make_shared<TMemoryLogger>();
    // Installed after SetUp has opened the session, so the login's own traffic is not in the
    // trace.
    SetLogger(trace);
    TQelBoxTitlesSearchManager manager(Connection());
    manager.Clear();
    // Mode 1 at index 0 drops the participant, the only criterion set, so the query has no root
    // and Execute returns before it searches.
    manager.SetParticipantChoice(1, 0);
    manager.SetParticipant(30000);
    EXPECT_FALSE(manager.Execute());
    EXPECT_TRUE(TakeMessages().empty());
    // Filled beforehand to show that the id is cleared even when participant 0 stops the request.
    std::string id = "left over";
    TQelNextBoxId::GetNextBoxId(Connection(), 0, id);
    EXPECT_EQ(id, "");
    // Covers both calls above, the search and the next box id.
    EXPECT_EQ(trace->GetText().find("Transmitting"), std::string::npos) << trace->GetText();
}

TEST_F(QelBoxTitlesLoopbackTest, BoxIdsInARowAndAnUnknownParticipant)
{
    std::string first, second, other;
    // Ids are counted per participant: the second call for 30000 gives 0002, while 31000 begins at
    // 0001.
    TQelNextBoxId::GetNextBoxId(Connection(), 30000, first);
    TQelNextBoxId::GetNextBoxId(Connection(), 30000, second);
    TQelNextBoxId::GetNextBoxId(Connection(), 31000, other);
    EXPECT_EQ(first, "B30000-0001");
    EXPECT_EQ(second, "B30000-0002");
    EXPECT_EQ(other, "B31000-0001");
    // Ids that arrive without diagnostics must leave no Messages window open.
    EXPECT_TRUE(TakeMessages().empty());

    std::string unknown = "left over";
    TQelNextBoxId::GetNextBoxId(Connection(), 99999, unknown);
    EXPECT_EQ(unknown, "");
    // The refusal comes as a diagnostic, so it is a line in the Messages window and not an error
    // box.
    const std::vector<std::string> lines = TakeMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("participant 99999 is not known"), std::string::npos) << lines[0];
}

// yaz-client, an outside client, finds a waiting copy by its barcode.
TEST_F(QelBoxTitlesLoopbackTest, YazClientFindsACopyByBarcode)
{
    // The query names the barcode by its number, 12127, the same value as kUseBoxBarcode.
    const server::testing::TProcessResult run =
        shipping_test::RunYazAsCustomer(*server_, "DEFAULT-QEL_INSERT_BOX_TITLE",
                                        "find @attr 1=12127 39100000000102\nshow 1\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Number of hits: 1"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(1,1) 1.2.840.10003.13.1000.24.66"), std::string::npos) << run.Output;
    // yaz-client prints a GRS-1 field as (tag type,tag value) and then its content, so these lines
    // check single fields of the record.
    EXPECT_NE(run.Output.find("(4,1) Kalevala"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(4,12) 39100000000102"), std::string::npos) << run.Output;
    // This copy belongs to the same title but was not asked for; the record may carry only the
    // copy that matched.
    EXPECT_EQ(run.Output.find("39100000000101"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace halvex
