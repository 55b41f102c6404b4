// The server's split of a received quantity over a customer line's
// locations, over the stand-in: each location up to what it lacks and the
// rest to the first, an empty chain as one empty entry, and the failures
// (a volume the line lacks, an aborted package) as no distribution.
#include "client/acqz/shipments/qel_receipt_distribution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/qel_receipt_distribution.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

class QelReceiptDistributionTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }
    TConnection& Connection() { return session_->Connection(); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// (location, ordered, given) per entry.
struct TGiven {
    int32_t Location, Ordered, Given;
    bool operator==(const TGiven&) const = default;
};

std::vector<TGiven> GivenOf(const TXarAcqzMultipleLocationList* list)
{
    std::vector<TGiven> given;
    for (int i = 0; list && i < list->Count(); ++i)
        given.push_back({list->GetLocation(i).LocationId, list->GetLocation(i).Copies,
                         list->GetLocation(i).ReceivedCopies});
    return given;
}

TEST_F(QelReceiptDistributionTest, TheQuantityFillsWhatEachLocationLacksAndTheRestGoesToTheFirst)
{
    // Order 5016's first line: 2 for Main, 1 for the Branch, whose copy is in.
    struct TCase {
        int32_t Quantity;
        std::vector<TGiven> Expected;
    };
    for (const TCase& c : std::vector<TCase>{
             {1, {{10000, 2, 1}, {10001, 1, 0}}},
             {2, {{10000, 2, 2}, {10001, 1, 0}}},
             {5, {{10000, 2, 5}, {10001, 1, 0}}},
         }) {
        TQelReceiptDistribution distribution(&Connection(), 5016001, "", c.Quantity);
        EXPECT_EQ(GivenOf(distribution.GetLocations()), c.Expected) << c.Quantity;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(QelReceiptDistributionTest, AVolumeOfALineWithoutLocationsGivesOneEmptyEntry)
{
    // Order 5221 orders "v. 1" and "v. 2" without location entries.
    TQelReceiptDistribution distribution(&Connection(), 5221001, "v. 2", 1);
    ASSERT_NE(distribution.GetLocations(), nullptr);
    ASSERT_EQ(distribution.GetLocations()->Count(), 1);
    EXPECT_EQ(distribution.GetLocations()->GetLocation(0).LocationId, -1);
    EXPECT_EQ(distribution.GetLocations()->GetLocation(0).Copies, 1);
}

TEST_F(QelReceiptDistributionTest, FailuresGiveNoDistribution)
{
    // A volume the line does not order: the server's reason, no entries.
    TQelReceiptDistribution unknown(&Connection(), 5221001, "v. 3", 1);
    EXPECT_EQ(unknown.GetLocations(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no volume \"v. 3\""), std::string::npos) << Messages()[0];
    while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);

    // An aborted package: the failure box alone.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "A failure response was received without diagnostics.");
    TQelReceiptDistribution aborted(&Connection(), static_cast<int32_t>(server::kReceiptDistributionAbortedId), "", 1);
    Responder().VerifyAndClear();
    EXPECT_EQ(aborted.GetLocations(), nullptr);
    EXPECT_TRUE(Messages().empty());

    // A package without this service's part: shown, not raised out of the caller.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Cannot cast this task package to a Qel Distribute  Response - incompatible type");
    std::optional<TQelReceiptDistribution> withoutPart;
    EXPECT_NO_THROW(withoutPart.emplace(&Connection(), static_cast<int32_t>(server::kReceiptDistributionNoPartId), "", 1));
    Responder().VerifyAndClear();
    ASSERT_TRUE(withoutPart);
    EXPECT_EQ(withoutPart->GetLocations(), nullptr);

    // Without a connection nothing is sent.
    TQelReceiptDistribution without(nullptr, 5016001, "", 1);
    EXPECT_EQ(without.GetLocations(), nullptr);
}

}  // namespace
}  // namespace halvex
