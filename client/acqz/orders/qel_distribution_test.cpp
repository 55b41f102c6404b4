// The customer distribution of a record: the rows of a distribute answer as
// a multiple-location list, no list without rows, and over the stand-in's
// canned answer (no rows) and without a connection no list either.
#include "client/acqz/orders/qel_distribution.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

TBERValue Row(int32_t location, int32_t copies, int32_t account)
{
    TXarAcqzMultipleLocationRecord record;
    record.LocationId = location;
    record.Copies = copies;
    record.AccountId = account;
    return record.Write();
}

TEST(QelDistributionTest, TheAnswersRowsBecomeTheLineLocations)
{
    TBERValue data = TBERValue::Sequence(bt::T337);
    data[0] = TBERValue::Boolean(true);
    data[2] = TBERValue::SequenceOf({Row(10001, 2, 7), Row(10002, 3, -1)});
    const TXarQelDistributeResponse response(&data);
    const std::unique_ptr<TXarAcqzMultipleLocationList> list = TQelDistribution::ListOf(response);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetLocation(0).LocationId, 10001);
    EXPECT_EQ(list->GetLocation(0).Copies, 2);
    EXPECT_EQ(list->GetLocation(0).AccountId, 7);
    EXPECT_EQ(list->GetLocation(1).LocationId, 10002);
    EXPECT_EQ(list->GetLocation(1).Copies, 3);

    TBERValue none = TBERValue::Sequence(bt::T337);
    none[0] = TBERValue::Boolean(true);
    EXPECT_EQ(TQelDistribution::ListOf(TXarQelDistributeResponse(&none)), nullptr);
    none[2] = TBERValue::SequenceOf({});
    EXPECT_EQ(TQelDistribution::ListOf(TXarQelDistributeResponse(&none)), nullptr);
}

class QelDistributionLoopbackTest : public ui::testing::TUiTest {};

TEST_F(QelDistributionLoopbackTest, TheStandInsAnswerHasNoRowsAndNoConnectionSendsNothing)
{
    RegisterExtendedServicesClasses();
    server::testing::TTestServer server;
    opac_test::TOPACSession alice(server.Port(), "alice", "secret");
    ASSERT_TRUE(alice.IsInitialized());
    const TQelDistribution distribution(&alice.Connection(), 1);
    EXPECT_EQ(distribution.GetMultipleLocationList(), nullptr);
    EXPECT_EQ(distribution.CopyMultipleLocationList(), nullptr);
    // The program's current connection is used when none is given; here there is none.
    const TQelDistribution without(nullptr, 1);
    EXPECT_EQ(without.GetMultipleLocationList(), nullptr);
}

}  // namespace
}  // namespace halvex
