// The holdings MARC adapter: its field answers, the order of repeated
// enumeration fields, and whether a holdings record is shown at this
// workstation (location 10000, institution 1, on the stand-in server).

#include "client/protocol/management/holdings_marc_adapter.h"

#include <gtest/gtest.h>

#include "client/parameters/circulation_parameters.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

TPartialPtr<TMARCRec> Holdings()
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nx  a2200000un 4500");
    return record;
}

// Writes each field as its tag and first $8, in record order, such as "863:1.2". A field without
// $8 leaves the part after the colon empty, as in "852:".
std::vector<std::string> Layout(const TMARCRec& record)
{
    std::vector<std::string> layout;
    for (int i = 0; i < record.GetTagCount(); ++i)
        layout.push_back(record.GetTag(i)->GetTagCode() + ":" + record.GetTag(i)->GetSubfield('8', 0));
    return layout;
}

TEST(HoldingsMARCAdapter, FieldAnswersAreEmptyWhenTheFieldIsMissing)
{
    auto record = Holdings();
    EXPECT_EQ(THoldingsMARCAdapter::GetLocation(record.get()), "");
    EXPECT_EQ(THoldingsMARCAdapter::GetHoldingsLanguage(record.get()), "");
    EXPECT_EQ(THoldingsMARCAdapter::GetLocation(nullptr), "");
    // Eight characters, four blanks, "8", three blanks and "4001uu" fill offsets 0 to 21, so "fre"
    // sits at 22 to 24, where the language code is read. Changing the length of what stands before
    // it would move the code.
    record->InsertTag("008", "", "0612150u    8   4001uufre0000000");
    record->InsertTag("852", "0 ", "\\a 1 \\b 10001 \\h QA76");
    record->InsertTag("941", "  ", "\\a VEND1 \\b T-9");
    record->InsertTag("942", "  ", "\\a LOCAL");
    EXPECT_EQ(THoldingsMARCAdapter::GetLocation(record.get()), "10001");
    EXPECT_EQ(THoldingsMARCAdapter::GetTag941a(record.get()), "VEND1");
    EXPECT_EQ(THoldingsMARCAdapter::GetTag942a(record.get()), "LOCAL");
    EXPECT_EQ(THoldingsMARCAdapter::GetHoldingsLanguage(record.get()), "French (France)");
}

TEST(HoldingsMARCAdapter, RepeatedEnumerationFieldsComeBackInOrder)
{
    auto record = Holdings();
    // The fields start out mixed, in the order of these calls. 863 occurs three times, and its
    // fields move to follow 853, sorted by $8; 853, 866 and 852 occur once and are not moved,
    // which is why 852 stays last.
    record->AppendTag("863", "40", "\\8 1.3 \\a 3");
    record->AppendTag("863", "40", "\\8 1.1 \\a 1");
    record->AppendTag("853", "20", "\\8 1 \\a v.");
    record->AppendTag("863", "40", "\\8 1.2 \\a 2");
    record->AppendTag("866", "40", "\\8 0 \\a single");
    record->AppendTag("852", "0 ", "\\b 10000");
    THoldingsMARCAdapter::SortEnumerationFields(record.get());
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"853:1", "863:1.1", "863:1.2", "863:1.3", "866:0", "852:"}));
}

class HoldingsShown : public testing_support::SettingsTest {};

TEST_F(HoldingsShown, OnlyHoldingsOfTheWorkstationsInstitutionWhenFiltered)
{
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    server::testing::TTestServer server;
    server::testing::TClient alice(server.Port(), "alice", "secret");
    ASSERT_TRUE(alice.Connection().IsInitialized());
    // Location 20000 belongs to institution 2 and the workstation to 1, so it is hidden once the
    // filter is on; with the filter off the location is not even read. "MAIN", an empty $b and a
    // missing 852 give no number to compare and count as shown.
    struct TCase {
        const char* Location;  // nullptr: no 852
        bool Filtered;
        bool Shown;
    } cases[] = {
        {"20000", false, true}, {"10000", true, true}, {"10001", true, true}, {"20000", true, false},
        {"MAIN", true, true},   {"", true, true},      {nullptr, true, true},
    };
    TOPACRegistryInterface().WriteBool("FilterHoldingsFlag", true);
    // Makes sure the setting written is the one the adapter reads; otherwise the filtered cases
    // that expect true would pass without testing anything.
    ASSERT_TRUE(TOPACRegistryInterface().GetFilterHoldingsFlag());
    alice.Connection().RequestParameters(0, {2, 4});
    TCirculationParameters& parameters = alice.Connection().GetCirculationParameters();
    // The single hidden case rests on these two values. Without a parameter set the adapter would
    // show that record as well.
    ASSERT_EQ(parameters.GetInstitution(), 1);
    ASSERT_EQ(parameters.GetInstitutionOfLocation(20000), 2);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Location ? c.Location : "no 852") + (c.Filtered ? " filtered" : ""));
        TOPACRegistryInterface().WriteBool("FilterHoldingsFlag", c.Filtered);
        auto record = Holdings();
        if (c.Location) record->InsertTag("852", "0 ", std::string("\\a 1 \\b ") + c.Location);
        EXPECT_EQ(THoldingsMARCAdapter::IsLocationShown(record.get(), &alice.Connection()), c.Shown);
    }
    // The last case left the filter on, so this reaches the null check and not the early answer
    // for an unfiltered record.
    EXPECT_TRUE(THoldingsMARCAdapter::IsLocationShown(nullptr, &alice.Connection()));
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex
