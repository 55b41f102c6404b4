// The claim letters from claims built in memory, with their vendors fetched
// over the real connection to the stand-in server: a letter per run of one
// vendor's claims, the claim id for a single claim, the rows by order type,
// the entries left out, the signature of every letter, and where the
// letter count goes; and the letter of a serial claim as the stand-in
// presents one the Claims window stored.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/output/letters/claim_letters.h"
#include "client/output/generators/letter_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;

constexpr int32_t kHarbour = 5, kNordic = 2, kUnknownVendor = 9999;

// The tests fill this by position, so the field order matters: {"Closed entry", 1, 7} is copy 1
// with status 7, and {"No copy", 0} is copy 0 with status 0.
struct TClaimEntrySpec {
    std::string Title;
    int32_t Copy = 1;
    int32_t Status = 0;
};

// Also filled by position. Vendor is the one field without a default, so {kNordic} alone is a
// claim of kind 0 with one entry, "Claimed title", on order 5290.
struct TLetterClaimSpec {
    int32_t Vendor;
    int32_t Kind = 0;
    std::vector<TClaimEntrySpec> Entries = {{"Claimed title"}};
    int32_t OrderId = 5290;
};

// Builds the claim in memory through the same tags the record's getters read. Fields without a
// setter on TAcqzClaimRecord, such as the vendor (11), order number (18) and order kind (30), are
// written straight to the root.
std::unique_ptr<TObject> LetterClaim(const TLetterClaimSpec& spec, int32_t id)
{
    auto claim = std::make_unique<TAcqzClaimRecord>();
    claim->SetClaimId(id);
    acq_grs1::WriteInteger(claim->GetRoot(), 11, spec.Vendor);
    claim->SetOrderId(spec.OrderId);
    acq_grs1::WriteText(claim->GetRoot(), 18, "AB/" + std::to_string(spec.OrderId));
    acq_grs1::WriteText(claim->GetRoot(), 29, "ENG");
    acq_grs1::WriteInteger(claim->GetRoot(), 30, spec.Kind);
    claim->SetReason(4);
    for (const TClaimEntrySpec& entry : spec.Entries) {
        // The iterator works on the entry list kept inside the claim, so an entry appended here
        // stays after the iterator is gone. GetCurrent is read right after Append and must be the
        // new entry.
        auto entries = claim->GetClaimInformation();
        entries->Append();
        TXarTaggedElement* element = entries->GetCurrent()->GetElement();
        acq_grs1::WriteText(element, 12, entry.Title);
        acq_grs1::WriteText(element, 13, "Claimed author");
        acq_grs1::WriteInteger(element, 17, entry.Copy);
        acq_grs1::WriteInteger(element, 32, entry.Status);
        // Tag 8 is the order line number, the 1 in the expected "PO: AB/5290, Line: 1".
        acq_grs1::WriteInteger(element, 8, 1);
    }
    return claim;
}

// Stands in for a window that asked for letters. The count starts at -1, so a generator that never
// reports differs from one that reports 0 letters.
class TLetterCountWindow : public IClaimLetterCountReceiver {
public:
    void SetLettersGenerated(int count) override { Letters = count; }
    int Letters = -1;
};

class ClaimLettersLoopbackTest : public letter_test::TStandInLetterTest {
protected:
    void SetUp() override
    {
        // Vendor and claim records have to arrive as their own classes, so the classes are joined
        // to the factories before the fixture starts. Repeating this for each test is harmless for
        // the claim classes, whose registration runs once per process.
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        TStandInLetterTest::SetUp();
    }
    // Runs the specs through export and generator and returns the letter text as lines. A null
    // window means that no one asked for the count, which leaves the export to find a receiver
    // itself.
    Lines Letters(const std::vector<TLetterClaimSpec>& specs, IClaimLetterCountReceiver* window)
    {
        std::vector<std::unique_ptr<TObject>> claims;
        // Ids follow the position in the list: the first claim is 70, the second 71.
        for (size_t i = 0; i < specs.size(); ++i) claims.push_back(LetterClaim(specs[i], 70 + static_cast<int>(i)));
        TExportAcqClaimRecords data(std::move(claims), &Connection());
        data.SetLetterCountTarget(window);
        TAcqzClaimGenerator generator;
        // Each generator must accept its own kind of data set and refuse the other, as the choice
        // between acquisitions and serial letters rests on this answer.
        EXPECT_TRUE(generator.SupportsDataSet(data));
        EXPECT_FALSE(TSerialClaimGenerator().SupportsDataSet(data));
        return letter_test::Generate(generator, data);
    }

    TLetterCountWindow window_;
};

TEST_F(ClaimLettersLoopbackTest, AVendorsRunOfClaimsSharesOneLetter)
{
    // Two Harbour claims in a row followed by one Nordic claim make two runs, hence two letters,
    // two signatures and one page break between them. The Harbour name appears once although two
    // claims carry it.
    const Lines lines = Letters({{kHarbour, 0, {{"First claimed"}}}, {kHarbour, 0, {{"Second claimed"}}},
                                 {kNordic, 0, {{"Third claimed"}}}},
                                &window_);
    EXPECT_EQ(window_.Letters, 2);
    EXPECT_EQ(Count(lines, "Sincerely,"), 2) << ::testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, letter_test::kPageBreak), 1);
    EXPECT_EQ(Count(lines, "Harbour Freight Forwarding"), 1);
    EXPECT_TRUE(Contains(lines, "Nordic Subscription Agency"));
    for (const char* title : {"First claimed", "Second claimed", "Third claimed"}) EXPECT_TRUE(Contains(lines, title));
    // Several claims: no claim id line.
    EXPECT_FALSE(Contains(lines, "Claim:"));
    EXPECT_TRUE(Contains(lines, "PO: AB/5290, Line: 1"));
    EXPECT_TRUE(Contains(lines, "Not yet received"));
}

TEST_F(ClaimLettersLoopbackTest, ASingleClaimNamesItsId)
{
    // The only claim gets id 70 from Letters, which is the number the id line must show.
    const Lines lines = Letters({{kNordic}}, &window_);
    EXPECT_TRUE(Contains(lines, "Claim:   70")) << ::testing::PrintToString(lines);
    EXPECT_EQ(window_.Letters, 1);
}

TEST_F(ClaimLettersLoopbackTest, AStandingOrdersClaimShowsOnlyItsDescription)
{
    // Kind 2 is the standing order case. Its line is put together from the order number, the title
    // and the author, and the column layout of kind 0 is not used.
    const Lines lines = Letters({{kNordic, 2, {{"Yearbook"}}}}, &window_);
    EXPECT_TRUE(Contains(lines, "POID: AB/5290:  Yearbook Claimed author")) << ::testing::PrintToString(lines);
    // No column headings, no other field.
    EXPECT_FALSE(Contains(lines, "Title"));
    EXPECT_FALSE(Contains(lines, "Not yet received"));
}

TEST_F(ClaimLettersLoopbackTest, EntriesLeftOutAndALetterStillSigned)
{
    // Of the three Nordic entries only the first has both a copy number and status 0. The second
    // goes because of its status 7, the third because of its copy 0, and the second claim goes
    // whole because its vendor cannot be found.
    const Lines lines = Letters({{kNordic, 0, {{"Still missing"}, {"Closed entry", 1, 7}, {"No copy", 0}}},
                                 {kUnknownVendor, 0, {{"Vendor unknown"}}}},
                                &window_);
    EXPECT_TRUE(Contains(lines, "Still missing")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Contains(lines, "Closed entry"));
    EXPECT_FALSE(Contains(lines, "No copy"));
    EXPECT_FALSE(Contains(lines, "Vendor unknown"));
    // The last claim was left out; its letter is signed all the same.
    EXPECT_EQ(Count(lines, "Sincerely,"), 1);
    EXPECT_EQ(window_.Letters, 1);
}

TEST_F(ClaimLettersLoopbackTest, TheCountGoesToTheWindowThatAskedElseAnOpenClaimWindowElseTheOutputStops)
{
    // With no target set, the count should reach the window registered under this form name.
    TLetterCountWindow open;
    AddOpenClaimWindow("TClaimsForm", &open);
    Letters({{kNordic}}, nullptr);
    EXPECT_EQ(open.Letters, 1);
    // The list of open windows holds a pointer to this local, so it has to be taken out before the
    // test ends. The second half also needs the list without it.
    RemoveOpenClaimWindow(&open);

    // The expected message is announced before the call, because the dialog is raised and answered
    // while Letters runs.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Unable to execute transmission: parent form has been closed. Please try to transmit "
                              "again.");
    Letters({{kNordic}}, nullptr);
    // Exactly one message: the output stops at the first failure to find a receiver and does not
    // ask again.
    EXPECT_EQ(Responder().Messages().size(), 1u);
    Responder().VerifyAndClear();
}

TEST_F(ClaimLettersLoopbackTest, ASerialClaimPrintsItsIssueAndCopy)
{
    std::vector<std::unique_ptr<TObject>> claims;
    // One claim with copy 2 and one with copy 0. For a serial claim the copy sits on the record
    // itself (tag 16), and a 0 does not leave the claim out, unlike the copy 0 of an acquisitions
    // entry.
    for (int copy : {2, 0}) {
        auto claim = std::make_unique<TSerialClaimRecord>();
        claim->SetVendorId(kNordic);
        acq_grs1::WriteText(claim->GetRoot(), 14, copy ? "v. 12 no. 3" : "v. 12 no. 4");
        acq_grs1::WriteInteger(claim->GetRoot(), 16, copy);
        auto entries = claim->GetClaimInformation();
        entries->Append();
        acq_grs1::WriteText(entries->GetCurrent()->GetElement(), 12, "Journal of Claims");
        claims.push_back(std::move(claim));
    }
    TExportSerialClaimRecords data(std::move(claims), &Connection());
    data.SetLetterCountTarget(&window_);
    TSerialClaimGenerator generator;
    ASSERT_TRUE(generator.SupportsDataSet(data));
    EXPECT_FALSE(TAcqzClaimGenerator().SupportsDataSet(data));
    const Lines lines = letter_test::Generate(generator, data);
    EXPECT_TRUE(Contains(lines, "v. 12 no. 3")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "v. 12 no. 4"));
    // Both claims name the same title, and each prints its own row, so the title is there twice
    // within the one letter.
    EXPECT_EQ(Count(lines, "Journal of Claims"), 2);
    // Serial letters always have their column headings; one vendor, one letter.
    EXPECT_TRUE(Contains(lines, "Title"));
    EXPECT_EQ(window_.Letters, 1);
    EXPECT_EQ(Count(lines, "Sincerely,"), 1);
}

TEST_F(ClaimLettersLoopbackTest, ASerialClaimStoredByIdsIsPresentedWithTheTitleAndIssueItsLetterNames)
{
    // As the Claims window stores a claim of an issue: ids, no texts.
    const server::TDemoClaimHoldings demo = server::AddDemoClaims(server_->Catalogue());
    // Without an unclaimed issue the claim below would carry no usable issue id, so the test stops
    // here.
    ASSERT_GT(demo.UnclaimedIssue, 0);
    RegisterExtendedServicesClasses();
    TSerialClaimRecord claim;
    claim.SetHoldingsId(static_cast<int32_t>(demo.Claimed));
    claim.SetIssueClaim(true);
    claim.SetIssueId(static_cast<int32_t>(demo.UnclaimedIssue));
    claim.SetVendorId(1);
    auto messages = std::make_shared<test::TMessageLines>();
    ISearchConnectionPtr connection = SearchConnectionOf(Connection());
    TSimpleRecordManager manager(connection, kSerialClaimDatabase, messages);
    ASSERT_TRUE(manager.InsertRecord(&claim)) << messages->Text();
    // The search term is the id the server gave the new claim, so the search can only be made
    // after the insert has succeeded.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(connection, kSerialClaimDatabase, 100, 5100,
                                                        std::to_string(manager.GetLastRecordId()));
    // GRS-1 is asked for in the search as well as in the present request, and before Execute. The
    // record has to come in that syntax for the schema factory to make a TSerialClaimRecord of it.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    // The cast gives null both when no record was found and when it came as another class; the
    // assertion after it covers both.
    auto* presented = dynamic_cast<TSerialClaimRecord*>(search->FindRecord(1));
    ASSERT_NE(presented, nullptr);
    // The stored claim had only an issue id, so this text can only have been filled in by the
    // server.
    EXPECT_EQ(presented->GetIssue(), "no. 42 (April 2026)");
    // A copy of the listed claim goes to the letter, as the window sends it.
    std::vector<std::unique_ptr<TObject>> claims;
    // The export takes ownership of its claims, while the presented record is reached through a
    // plain pointer from the search. The copy is therefore built from its element list, which is
    // passed by value and not moved out.
    claims.push_back(
        std::make_unique<TSerialClaimRecord>(GRS1RecordSyntax, *presented->GetRoot()->GetElementList(), nullptr));
    TExportSerialClaimRecords data(std::move(claims), &Connection());
    data.SetLetterCountTarget(&window_);
    TSerialClaimGenerator generator;
    const Lines lines = letter_test::Generate(generator, data);
    EXPECT_TRUE(Contains(lines, "Claims monthly.")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "no. 42 (April 2026)"));
    EXPECT_EQ(window_.Letters, 1);
}

}  // namespace
}  // namespace halvex
