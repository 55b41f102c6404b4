// The claim data sets over the real connection to the stand-in server: the
// vendors of the claims fetched from "DEFAULT-VENDOR", each once and in the
// order the claims first name them, anew on every completeness check; and
// the letter count handed to the window that asked.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

// Gives every test its own server and a logged-in session, and records the client's log so that
// vendor searches can be counted from its text.
class ClaimExportsLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The record classes have to be known before any record arrives, since the data set
        // accepts a fetched record only if it is a TVendorRecord.
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        trace_ = std::make_shared<TMemoryLogger>();
        SetLogger(trace_);
    }
    void TearDown() override
    {
        // Taken down in reverse: the global logger first, then the session, and the server it is
        // connected to last.
        SetLogger(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    template <class Claim>
    static std::vector<std::unique_ptr<TObject>> Claims(const std::vector<int32_t>& vendors)
    {
        std::vector<std::unique_ptr<TObject>> claims;
        for (int32_t vendor : vendors) {
            auto claim = std::make_unique<Claim>();
            // Only the vendor id, tag 11, is filled in; it is the one claim field the vendor
            // loading reads.
            acq_grs1::WriteInteger(claim->GetRoot(), 11, vendor);
            claims.push_back(std::move(claim));
        }
        return claims;
    }
    static std::vector<int32_t> Loaded(const TExportClaimRecords& data)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < data.GetVendorCount(); ++i) ids.push_back(data.GetVendor(i)->GetVendorId());
        return ids;
    }
    // The vendor searches the client sent since the last call.
    size_t VendorSearches()
    {
        const std::string text = trace_->GetText();
        // Reading also empties the trace, so each call covers only the traffic since the one
        // before.
        trace_->Clear();
        size_t count = 0;
        // Counts mentions of the database name, and one search may be logged with more than one.
        // The result is therefore meaningful only against another count taken the same way.
        for (size_t at = text.find("DEFAULT-VENDOR"); at != std::string::npos; at = text.find("DEFAULT-VENDOR", at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<TMemoryLogger> trace_;
};

TEST_F(ClaimExportsLoopbackTest, FiveClaimsOfTwoVendorsFetchTwoInTheOrderTheyAppear)
{
    TExportSerialClaimRecords pair(Claims<TSerialClaimRecord>({5, 2}), &session_->Connection());
    ASSERT_TRUE(pair.IsComplete());
    // The yardstick: the mentions logged for two claims of two different vendors, so it covers
    // both vendors together. The tests below compare with it instead of assuming a fixed number
    // per search.
    const size_t perVendor = VendorSearches();
    ASSERT_GT(perVendor, 0u);

    TExportSerialClaimRecords data(Claims<TSerialClaimRecord>({5, 2, 5, 5, 2}), &session_->Connection());
    EXPECT_EQ(data.FindVendor(5), nullptr);  // nothing before the check
    ASSERT_TRUE(data.IsComplete());
    // Five claims cost exactly what two did, so the three repeats caused no search.
    EXPECT_EQ(VendorSearches(), perVendor);
    EXPECT_EQ(Loaded(data), (std::vector<int32_t>{5, 2}));
    ASSERT_NE(data.FindVendor(2), nullptr);
    EXPECT_EQ(data.FindVendor(2)->GetName(), "Nordic Subscription Agency");
    EXPECT_EQ(data.FindVendor(3), nullptr);

    // A second check starts again from nothing.
    ASSERT_TRUE(data.IsComplete());
    // The same count again shows that the second check really fetched anew, while the unchanged
    // list shows that the old vendors were dropped and not added to.
    EXPECT_EQ(VendorSearches(), perVendor);
    EXPECT_EQ(Loaded(data), (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(data.GetFormatName(), "Claim Records");
}

TEST_F(ClaimExportsLoopbackTest, AVendorTheServerLacksLeavesNoEntry)
{
    // The unknown id comes first, which shows that an empty result does not stop the loading of
    // the vendors after it.
    TExportAcqClaimRecords data(Claims<TAcqzClaimRecord>({9999, 101}), &session_->Connection());
    ASSERT_TRUE(data.IsComplete());
    EXPECT_EQ(Loaded(data), (std::vector<int32_t>{101}));
    EXPECT_EQ(data.FindVendor(9999), nullptr);
    // A vendor without a result is passed over silently; the error box is kept for a record of the
    // wrong class.
    EXPECT_TRUE(Responder().Messages().empty());
}

class TCountingWindow : public IClaimLetterCountTarget {
public:
    void SetLettersGenerated(int count) override { LettersGenerated = count; }
    // Starts at -1 so that a window never told anything differs from one told of zero letters.
    int LettersGenerated = -1;
};

TEST_F(ClaimExportsLoopbackTest, TheLetterCountGoesToTheWindowThatAsked)
{
    TCountingWindow first;
    TCountingWindow second;
    TExportSerialClaimRecords forFirst(Claims<TSerialClaimRecord>({2}), &session_->Connection());
    TExportSerialClaimRecords forSecond(Claims<TSerialClaimRecord>({2}), &session_->Connection());
    forFirst.SetLetterCountTarget(&first);
    forSecond.SetLetterCountTarget(&second);
    // Reported in the opposite order to the one in which the windows were set, with different
    // counts, so a target shared between the data sets would show up as a wrong number.
    forSecond.ReportLettersGenerated(2);
    forFirst.ReportLettersGenerated(1);
    EXPECT_EQ(first.LettersGenerated, 1);
    EXPECT_EQ(second.LettersGenerated, 2);

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Unable to execute transmission: parent form has been closed. Please try to transmit "
                              "again.");
    // With the window gone the count has no receiver. The user sees one error box, and the first
    // window keeps its earlier 1.
    forFirst.SetLetterCountTarget(nullptr);
    forFirst.ReportLettersGenerated(1);
    EXPECT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(first.LettersGenerated, 1);
}

}  // namespace
}  // namespace halvex
