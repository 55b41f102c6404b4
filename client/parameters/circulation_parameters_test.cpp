/*
 * Runs TCirculationParameters against a fake parameter source whose trees each test chooses, then
 * checks what the getters answer. Arrive puts trees in place for the object to read, while Serve
 * supplies the answers to a later request. Loading is lazy, so the order of calls inside a test is
 * often part of what it checks. The cases cover full data, absent tables, malformed cells, a
 * change of location and a reload.
 */
#include "client/parameters/circulation_parameters.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// Location rows: 0 number, 1 name, 2 unused, 3 log-on, 4 pickup, 5 institution.
TBERValue Locations() {
    // Two rows for each of institutions 1 and 2, flagged so that the filters differ: log-on gives
    // 10001 and 20000, pickup gives 10000 and 20000. Annex has neither flag and must stay out of
    // both lists.
    return Nested(2, {TItem{10000, "Main", 0, 0, 1, 1}, TItem{10001, "Branch", 0, 1, 0, 1},
                      TItem{20000, "Other", 0, 1, 1, 2}, TItem{20005, "Annex", 0, 0, 0, 2}});
}

TEST(CirculationParameters, NeedsAConnection) {
    try {
        TCirculationParameters c(nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TCirculationParameters must have a valid connection.");
    }
}

TEST(CirculationParameters, NothingLoadedUntilFirstUse) {
    TFakeParameterSource source;
    TCirculationParameters c(&source);
    EXPECT_EQ(source.Reads, 0);
    c.GetLocation();
    // The exact count does not matter, only that it stops growing. The first getter loads location
    // and circulation values together, so GetAmnestyIndicator costs no further read.
    const int reads = source.Reads;
    EXPECT_GT(reads, 0);
    c.GetLocationNames();
    c.GetAmnestyIndicator();
    EXPECT_EQ(source.Reads, reads);
}

// The location falls back to 10000 when general 4 is absent or is not a number, but a readable
// number is kept even if no row has it. The institution comes from the table and not from
// arithmetic: 30000 has no row, so it gives 0, not 3.
TEST(CirculationParameters, CurrentLocationFromGeneral4) {
    struct Case {
        const char* label;
        std::vector<TBERValue> general;
        int32_t location, institution;
    } cases[] = {
        {"no user location", {Locations()}, 10000, 1},
        {"no user location, no row for 10000", {Nested(2, {TItem{20000, "Other", 0, 0, 0, 2}})}, 10000, 0},
        {"no tables at all", {}, 10000, 0},
        {"user location", {Locations(), Flat(4, 20005)}, 20005, 2},
        {"user location as a text", {Locations(), Flat(4, "10001")}, 10001, 1},
        {"user location unreadable", {Locations(), Flat(4, "main desk")}, 10000, 1},
        {"user location unknown", {Locations(), Flat(4, 30000)}, 30000, 0},
    };
    // The reference is not const because general is moved out of each case; the label and the
    // expected numbers stay usable.
    for (auto& c : cases) {
        TFakeParameterSource source;
        source.Arrive(pkGeneral, std::move(c.general));
        TCirculationParameters p(&source);
        EXPECT_EQ(p.GetLocation(), c.location) << c.label;
        EXPECT_EQ(p.GetInstitution(), c.institution) << c.label;
    }
}

TEST(CirculationParameters, LocationListsOfTheCurrentInstitution) {
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Locations(), Flat(4, 10001)});
    TCirculationParameters c(&source);
    EXPECT_EQ(c.GetInstitution(), 1);
    EXPECT_EQ(c.GetLocationCount(), 4);
    EXPECT_EQ(c.GetLocationNames(),
              (TCodedNames{{"Main", 10000}, {"Branch", 10001}, {"Other", 20000}, {"Annex", 20005}}));
    EXPECT_EQ(c.GetInstitutionLocationNames(), (TCodedNames{{"Main", 10000}, {"Branch", 10001}}));
    EXPECT_EQ(c.GetInstitutionLocationNumbers(), (std::vector<int32_t>{10000, 10001}));
    // One name for each institution, taken here from rows 10000 and 20000. The own list narrows
    // this to institution 1, that of the current location 10001.
    EXPECT_EQ(c.GetInstitutionNames(), (Strings{"Main", "Other"}));
    EXPECT_EQ(c.GetInstitutionOwnNames(), (Strings{"Main"}));
    EXPECT_EQ(c.GetEnabledLocationNames(), (TCodedNames{{"Branch", 10001}, {"Other", 20000}}));
    EXPECT_EQ(c.GetPickupLocationNames(), (Strings{"Main", "Other"}));
    EXPECT_EQ(c.GetAllLocationNumbers(), (std::vector<int32_t>{10000, 10001, 20000, 20005}));
    EXPECT_EQ(c.GetLogonLocationCount(), 2);
    EXPECT_EQ(c.GetLogonLocation(0), 10001);
    EXPECT_EQ(c.GetLogonLocation(1), 20000);
    // Two rows allow log-on, so the valid indexes are 0 and 1; 2 is the first past the end and -1
    // the first below.
    for (int bad : {2, -1}) {
        try {
            c.GetLogonLocation(bad);
            ADD_FAILURE() << bad;
        } catch (const ERangeError& e) {
            EXPECT_STREQ(e.what(), "TCirculationParameters: main enabled location index out of bounds");
        }
    }
    EXPECT_EQ(c.GetLocationName(20005), "Annex");
    EXPECT_EQ(c.GetLocationName(99999), "99999");
    EXPECT_EQ(c.GetLocationNumber("Branch"), 10001);
    EXPECT_EQ(c.GetLocationNumber("branch"), 10001);  // string-list lookup: case does not count
    EXPECT_EQ(c.GetLocationNumber("Nowhere"), -1);
}

TEST(CirculationParameters, LocationChangeRebuildsOnlyWhenAsked) {
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Locations()});
    TCirculationParameters c(&source);
    EXPECT_EQ(c.GetInstitutionOwnNames(), (Strings{"Main"}));
    // The number and the institution change at once, but the lists built for institution 1 stay
    // until RebuildLocations. A caller that changes the location must rebuild before it reads the
    // institution lists again.
    c.SetLocation(20005);
    EXPECT_EQ(c.GetLocation(), 20005);
    EXPECT_EQ(c.GetInstitution(), 2);
    EXPECT_EQ(c.GetInstitutionOwnNames(), (Strings{"Main"}));  // not rebuilt yet
    c.RebuildLocations();
    EXPECT_EQ(c.GetInstitutionOwnNames(), (Strings{"Other"}));
    EXPECT_EQ(c.GetInstitutionLocationNames(), (TCodedNames{{"Other", 20000}, {"Annex", 20005}}));
}

TEST(CirculationParameters, InstitutionOfLocationReadsTheTableAfresh) {
    TFakeParameterSource source;
    TCirculationParameters c(&source);
    // Asked before the table arrives, the answer is 0. That miss must not be remembered, since the
    // same object has to find the row after the arrival below.
    EXPECT_EQ(c.GetInstitutionOfLocation(20005), 0);
    source.Arrive(pkGeneral, {Nested(2, {TItem{20005, "Annex", 0, 0, 0, 0}, TItem{20005, "Annex", 0, 0, 0, 2}})});
    EXPECT_EQ(c.GetInstitutionOfLocation(20005), 2);  // a row with institution 0 is passed over
    EXPECT_EQ(c.GetInstitutionOfLocation(10000), 0);
}

TEST(CirculationParameters, MalformedLocationCellsRaiseToTheCaller) {
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Nested(2, {TItem{"first", "Main", 0, 0, 0, 1}})});
    TCirculationParameters c(&source);
    // The text "first" stands where a location number belongs. Construction succeeds, and the
    // error comes out of the getter that triggers the load instead of turning into an empty list.
    EXPECT_THROW(c.GetLocationNames(), EVariantTypeCastError);
}

TEST(CirculationParameters, StatusListsOfAnInstitution) {
    TFakeParameterSource source;
    // rows: 0 code, 1 name, 2 institution, 3 unused, 4 and 5 restriction flags
    source.Arrive(pkGeneral, {Locations(), Nested(3, {TItem{2700, "Claimed", 1, 0, 0, 0},
                                                      TItem{4, "Lost", 1, 0, 0, 0},
                                                      TItem{5710, "Display", 1, 0, 0, 0},
                                                      TItem{5000, "Repair", 1, 0, 1, 0},
                                                      TItem{5001, "Binding", 1, 0, 0, 1},
                                                      TItem{-3, "Negative", 1, 0, 0, 0},
                                                      TItem{6000, "Elsewhere", 2, 0, 0, 0},
                                                      TItem{5000, "Repair (2)", 2, 0, 0, 0}})});
    TCirculationParameters c(&source);
    // 2700, 4 and -3 are dropped because of their codes, and 6000 because it belongs to
    // institution 2. A restriction flag does not keep a row out of this list.
    EXPECT_EQ(c.GetStatusNames(1), (Strings{"Display", "Repair", "Binding"}));
    // Repair has cell 4 set and is missing from the cell 4 list; Binding has cell 5 set and is
    // missing from the cell 5 list. Display has neither flag, yet appears in neither result.
    EXPECT_EQ(c.GetStatusNamesByCell4(1), (Strings{"Binding"}));
    EXPECT_EQ(c.GetStatusNamesByCell5(1), (Strings{"Repair"}));
    // The cell 5 call just above returned Repair alone, but 5001 is still found, so the narrower
    // calls do not limit these lookups. Codes left out of GetStatusNames(1), such as 6000 and 4,
    // are not found.
    EXPECT_EQ(c.GetStatusListName(5001), "Binding");
    EXPECT_EQ(c.GetStatusListName(6000), "");
    EXPECT_EQ(c.GetStatusListCode("Repair"), 5000);
    EXPECT_EQ(c.GetStatusListCode("Lost"), -1);
    EXPECT_EQ(c.GetStatusNames(2), (Strings{"Elsewhere", "Repair (2)"}));
    // The second argument is a location, not an institution. Code 5000 occurs twice, and 20005
    // selects the row of institution 2 while 10001 selects that of institution 1.
    EXPECT_EQ(c.GetNameForInstitution(5000, 20005), "Repair (2)");
    EXPECT_EQ(c.GetNameForInstitution(5000, 10001), "Repair");
    EXPECT_EQ(c.GetNameForInstitution(7777, 10001), "7777");

    // The check is static and needs no table. Accepted codes sit right beside refused ones to pin
    // the edges: 0 and 3 around 1 and 2, and 9902 below 9903.
    for (int32_t code : {-1, 1, 2, 4, 9903, 2700}) EXPECT_FALSE(TCirculationParameters::IsAssignableStatus(code)) << code;
    for (int32_t code : {0, 3, 5710, 9902}) EXPECT_TRUE(TCirculationParameters::IsAssignableStatus(code)) << code;
}

TEST(CirculationParameters, StatusListsWithoutTheTable) {
    TFakeParameterSource source;
    TCirculationParameters c(&source);
    EXPECT_TRUE(c.GetStatusNames(1).empty());
    // The two name lookups differ on a miss: this one answers an empty text, GetNameForInstitution
    // the code as decimal text.
    EXPECT_EQ(c.GetStatusListName(5000), "");
    EXPECT_EQ(c.GetStatusListCode("Repair"), -1);
    EXPECT_EQ(c.GetNameForInstitution(5000, 10000), "5000");
}

TEST(CirculationParameters, CirculationValuesAndTheirDefaults) {
    TFakeParameterSource source;
    source.Arrive(pkCirculation,
                  {Scalar(11, 3), Flat(12, "20240131143015"), Flat(13, 1), Nested(18, {TItem{1, "Book"}, TItem{2, "DVD"}}),
                   Scalar(22, 1), Scalar(35, 1), Nested(2000, {TItem{7, 10001}}),
                   Nested(2001, {TItem{"20240901", "20241220"}}), Nested(2999, {TItem{7, "Short loan"}, TItem{8, "2 hours"}})});
    TCirculationParameters c(&source);
    EXPECT_EQ(c.GetAmnestyIndicator(), 3);
    EXPECT_EQ(c.GetCheckInDate(), EncodeDateTime(2024, 1, 31, 14, 30, 15, 0));
    EXPECT_FALSE(c.IsMinimumPeriodShown());
    EXPECT_EQ(c.GetAuditTrailOption(), 1);
    EXPECT_EQ(c.GetInHouseRecallOption(), 1);
    // Both defaults come from the single row of 2000: cell 0 holds the item type 7 and cell 1 the
    // location 10001.
    EXPECT_EQ(c.GetReserveDefaultItemType(), 7);
    EXPECT_EQ(c.GetReserveDefaultLocation(), 10001);
    EXPECT_EQ(c.GetReserveBeginDate(), EncodeDate(2024, 9, 1));
    EXPECT_EQ(c.GetReserveEndDate(), EncodeDate(2024, 12, 20));
    EXPECT_EQ(c.GetReserveItemTypeName(8), "2 hours");
    EXPECT_EQ(c.GetReserveItemTypeName(9), "");
    EXPECT_EQ(c.GetReserveItemTypeCode("Short loan"), 7);
    EXPECT_EQ(c.GetReserveItemTypeCode("Long loan"), -1);
    EXPECT_EQ(c.GetReserveItemTypeNames()->ToVector(), (Strings{"Short loan", "2 hours"}));
    EXPECT_EQ(c.GetCodeDescription(2), "DVD");
    EXPECT_EQ(c.GetCodeDescription(3), "");
    EXPECT_EQ(c.GetItemClassNames()->ToVector(), (Strings{"Book", "DVD"}));

    TFakeParameterSource empty;
    TCirculationParameters d(&empty);
    EXPECT_EQ(d.GetAmnestyIndicator(), 0);
    EXPECT_EQ(d.GetCheckInDate(), 0);
    EXPECT_TRUE(d.IsMinimumPeriodShown());
    EXPECT_EQ(d.GetAuditTrailOption(), 0);
    EXPECT_EQ(d.GetInHouseRecallOption(), 0);
    EXPECT_EQ(d.GetReserveDefaultItemType(), 0);
    EXPECT_EQ(d.GetReserveDefaultLocation(), 0);
    EXPECT_EQ(d.GetReserveBeginDate(), 0);
    EXPECT_EQ(d.GetReserveEndDate(), 0);
    EXPECT_EQ(d.GetReserveItemTypeName(7), "");
    EXPECT_EQ(d.GetReserveItemTypeCode("Short loan"), -1);
    // The list is dereferenced although no data arrived, so the getter has to return an empty list
    // and not a null pointer. The same holds for GetItemClassNames below.
    EXPECT_EQ(d.GetReserveItemTypeNames()->GetCount(), 0);
    EXPECT_EQ(d.GetCodeDescription(2), "");
    EXPECT_EQ(d.GetItemClassNames()->GetCount(), 0);
}

TEST(CirculationParameters, MinimumPeriodShownUnlessOne) {
    struct Case {
        TItem value;
        bool shown;
    } cases[] = {{0, true}, {1, false}, {2, true}, {"1", false}};
    for (const auto& c : cases) {
        TFakeParameterSource source;
        source.Arrive(pkCirculation, {Flat(13, c.value)});
        TCirculationParameters p(&source);
        // A case holds either a number or a text, so both are printed to identify the failing one.
        EXPECT_EQ(p.IsMinimumPeriodShown(), c.shown) << c.value.Number << c.value.Text;
    }
}

TEST(CirculationParameters, OptionalDateTimeTexts) {
    struct Case {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"2024013", 0},
        {"20240131", EncodeDate(2024, 1, 31)},
        {"202401311", EncodeDate(2024, 1, 31)},  // an hour needs two digits
        {"2024013114", EncodeDateTime(2024, 1, 31, 14, 0, 0, 0)},
        {"202401311430", EncodeDateTime(2024, 1, 31, 14, 30, 0, 0)},
        {"20240131143015", EncodeDateTime(2024, 1, 31, 14, 30, 15, 0)},
    };
    // Fewer than eight characters count as no date and give 0. Beyond the date, hour, minute and
    // second are taken two digits at a time, and parts left out are 0.
    for (const auto& c : cases) EXPECT_EQ(TCirculationParameters::OptionalDateTime(c.text, 0), c.expected) << c.text;
    // These are long enough to be read as dates but hold a letter, month 13, 30 February or hour
    // 25. They must raise, not pass as an absent date.
    for (const char* bad : {"2024x131", "20241331", "20240230", "2024013125"})
        EXPECT_THROW(TCirculationParameters::OptionalDateTime(bad, 0), EConvertError) << bad;
}

TEST(CirculationParameters, ItemClassesBeforeLoadingComeFromGeneral18) {
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Nested(18, {TItem{2, "General DVD"}})});
    source.Arrive(pkCirculation, {Nested(18, {TItem{2, "Circulation DVD"}})});
    TCirculationParameters c(&source);
    // This getter must not answer from the circulation table before loading, unlike the getters
    // that load on first use. Once EnsureLoaded has run, the same code 2 is answered from
    // circulation 18.
    EXPECT_EQ(c.GetCodeDescription(2), "General DVD");
    c.EnsureLoaded();
    EXPECT_EQ(c.GetCodeDescription(2), "Circulation DVD");
}

TEST(CirculationParameters, ReloadReleasesItsViewsBeforeTheRequestAndReadsTheNewValues) {
    TFakeParameterSource source;
    source.Arrive(pkCirculation, {Scalar(11, 1), Flat(12, "20240101"), Nested(2000, {TItem{7, 10000}}),
                                  Nested(2001, {TItem{"20240101", "20240201"}}), Nested(2999, {TItem{7, "Short"}}),
                                  Scalar(22, 1)});
    TCirculationParameters c(&source);
    EXPECT_EQ(c.GetAmnestyIndicator(), 1);
    EXPECT_EQ(c.GetReserveItemTypeName(7), "Short");

    const std::vector<int32_t> reloaded{11, 12, 2000, 2001, 2999};
    bool checked = false;
    // Runs while the request is under way, the moment at which the old views must already be gone.
    // A count of 2 is the level with no view left; a view still held raises it, as parameter 22
    // shows.
    source.BeforeReply = [&](int kind, const std::vector<int32_t>&) {
        EXPECT_EQ(kind, pkCirculation);
        // only the cache itself still holds these trees
        for (int32_t n : reloaded) EXPECT_EQ(source.Manager.FindRoot(kind, n).use_count(), 2) << n;
        // the location part keeps its views
        EXPECT_GT(source.Manager.FindRoot(kind, 22).use_count(), 2);
        checked = true;
    };
    // The new rows use code 8 where the old ones had 7, so an answer from a stale view cannot
    // match by chance.
    source.Serve(pkCirculation, Scalar(11, 2));
    source.Serve(pkCirculation, Flat(12, "20250315"));
    source.Serve(pkCirculation, Nested(2000, {TItem{8, 20000}}));
    source.Serve(pkCirculation, Nested(2001, {TItem{"20250901", "20251220"}}));
    source.Serve(pkCirculation, Nested(2999, {TItem{8, "Long"}}));
    c.Reload();
    // Without this, the checks inside the callback could be skipped unnoticed.
    EXPECT_TRUE(checked);
    // ASSERT stops the test here, because the next line indexes Requests[0]. One request has to
    // carry all five numbers.
    ASSERT_EQ(source.Requests.size(), 1u);
    EXPECT_EQ(source.Requests[0].second, reloaded);

    EXPECT_EQ(c.GetAmnestyIndicator(), 2);
    EXPECT_EQ(c.GetCheckInDate(), EncodeDate(2025, 3, 15));
    EXPECT_EQ(c.GetReserveDefaultItemType(), 8);
    EXPECT_EQ(c.GetReserveDefaultLocation(), 20000);
    EXPECT_EQ(c.GetReserveEndDate(), EncodeDate(2025, 12, 20));
    EXPECT_EQ(c.GetReserveItemTypeName(8), "Long");
    EXPECT_EQ(c.GetReserveItemTypeNames()->ToVector(), (Strings{"Long"}));
}

}  // namespace
}  // namespace halvex
