/*
 * Feeds TGeneralParameters from a fake source and checks its answers for present, absent and
 * wrongly typed parameters. Entries go in through Arrive, usually before the object is built,
 * because the constructor already fetches eight parameters and leaves others to their first use.
 * Read gathers the scalar answers and EXPECT_ANSWERS compares them field by field, so a failure
 * names the answer that differs.
 */
#include "client/parameters/general_parameters.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"

namespace halvex {
namespace {

using namespace testing_parameters;

// Filled by position in Read and in the expected rows, so a moved field must move there too; two
// swapped bools would still compile.
struct TAnswers {
    bool symbols, frbr, consortium, institutionAccounting, hierarchy, stackRequests, locationFilter;
    int32_t activity;
};

TAnswers Read(TGeneralParameters& g) {
    return {g.IsSymbolEditingEnabled(), g.IsFRBREnabled(),         g.IsConsortium(),
            g.IsInstitutionAccounting(), g.IsRecordHierarchyEnabled(), g.IsStackRequestEnabled(),
            g.IsLocationFilterRequired(), g.GetPatronActivityOption()};
}

// The arguments are pasted as text: Read(g) runs again for every field, and a label such as "form
// " << form simply continues the stream.
#define EXPECT_ANSWERS(actual, expected, label)                                   \
    do {                                                                           \
        EXPECT_EQ(actual.symbols, expected.symbols) << label;                      \
        EXPECT_EQ(actual.frbr, expected.frbr) << label;                            \
        EXPECT_EQ(actual.consortium, expected.consortium) << label;                \
        EXPECT_EQ(actual.institutionAccounting, expected.institutionAccounting) << label; \
        EXPECT_EQ(actual.hierarchy, expected.hierarchy) << label;                  \
        EXPECT_EQ(actual.stackRequests, expected.stackRequests) << label;          \
        EXPECT_EQ(actual.locationFilter, expected.locationFilter) << label;        \
        EXPECT_EQ(actual.activity, expected.activity) << label;                    \
    } while (0)

TEST(GeneralParameters, NeedsAConnection) {
    try {
        TGeneralParameters g(nullptr);
        // Reached only when the constructor accepts nullptr; without it that case would pass
        // silently.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TGeneralParameters must have a valid connection.");
    }
}

TEST(GeneralParameters, ScalarSwitchesByValue) {
    const TAnswers none{false, false, false, false, false, false, false, 0};
    // The value 2 separates the readings: symbols, consortium and locationFilter stay true, the
    // other four flags want exactly 1, and activity hands the number through.
    struct Case {
        const char* label;
        int value;  // every switch parameter holds this integer
        TAnswers expected;
    } cases[] = {
        {"1", 1, {true, true, true, true, true, true, true, 1}},
        // "true only for 1" versus "non-zero"
        {"2", 2, {true, false, true, false, false, false, true, 2}},
        {"0", 0, none},
    };
    for (const auto& c : cases) {
        TFakeParameterSource source;
        std::vector<TBERValue> entries;
        for (int n : {8, 16, 22, 36, 63, 73, 74, 84}) entries.push_back(Flat(n, c.value));
        source.Arrive(pkGeneral, std::move(entries));
        TGeneralParameters g(&source);
        EXPECT_ANSWERS(Read(g), c.expected, c.label);
    }

    // absent, a text (even the digit 1) and an empty parameter all read as defaults
    for (int form = 0; form < 3; ++form) {
        TFakeParameterSource source;
        std::vector<TBERValue> entries;
        for (int n : {8, 16, 22, 36, 63, 73, 74, 84}) {
            if (form == 1) entries.push_back(Flat(n, "1"));
            if (form == 2) entries.push_back(Nested(n, {}));
        }
        source.Arrive(pkGeneral, std::move(entries));
        TGeneralParameters g(&source);
        EXPECT_ANSWERS(Read(g), none, "form " << form);
    }
}

TEST(GeneralParameters, ConstructionFetchesItsEightAndLaterOnesOnFirstUse) {
    TFakeParameterSource source;
    TGeneralParameters g(&source);
    // Nothing has arrived yet, so the count shows that absent parameters cost a fetch too.
    EXPECT_EQ(source.Reads, 8);
    // absent views are asked for again: a parameter that arrives later is seen
    source.Arrive(pkGeneral, {Flat(22, 1), Flat(84, 1)});
    EXPECT_TRUE(g.IsConsortium());
    EXPECT_TRUE(g.IsLocationFilterRequired());
    // Taken after the first successful answers, since those calls may still fetch.
    const int reads = source.Reads;
    EXPECT_TRUE(g.IsConsortium());
    EXPECT_EQ(source.Reads, reads);  // a present view is not fetched again
}

TEST(GeneralParameters, PatronTypesAndRecordStates) {
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Nested(13, {TItem{"A", "Adult"}, TItem{"J", "Juvenile"}, TItem{"A", "Again"}}),
                              Nested(14, {TItem{1, 2, "Active"}, TItem{7, 3, "Suspended"}, TItem{9, 2, "Deleted"}})});
    TGeneralParameters g(&source);
    // "A" is listed twice; the first row wins and "Again" is ignored.
    EXPECT_EQ(g.GetPatronTypeName("A"), "Adult");
    EXPECT_EQ(g.GetPatronTypeName("J"), "Juvenile");
    EXPECT_EQ(g.GetPatronTypeName("X"), "");
    // A state row is number, class, name. The unlisted 8 falls back to its own digits as the name
    // and to class 2.
    EXPECT_EQ(g.GetRecordStateName(7), "Suspended");
    EXPECT_EQ(g.GetRecordStateName(8), "8");
    EXPECT_EQ(g.GetRecordStateClass(7), 3);
    EXPECT_EQ(g.GetRecordStateClass(8), 2);
    ASSERT_TRUE(g.GetRecordStateNames());
    EXPECT_EQ(g.GetRecordStateNames()->ToVector(), (std::vector<std::string>{"Active", "Suspended", "Deleted"}));
}

TEST(GeneralParameters, RecordStatesAbsent) {
    TFakeParameterSource source;
    TGeneralParameters g(&source);
    EXPECT_EQ(g.GetRecordStateName(7), "7");
    EXPECT_EQ(g.GetRecordStateClass(7), 2);
    // A missing parameter gives a null list, not an empty one, so callers must test it before use.
    EXPECT_EQ(g.GetRecordStateNames(), nullptr);
    EXPECT_EQ(g.GetPatronTypeName("A"), "");
}

TEST(GeneralParameters, BookingTimesByInstitutionAndItemClass) {
    TFakeParameterSource source;
    // Cells run shelf, item class, then prep, inspect, duration and limit, each followed by its
    // unit. Choosing the later row of 20002 would show as a prep time of 9.
    source.Arrive(pkGeneral, {Nested(51, {TItem{10003, 5, 1, 2, 3, 1, 14, 3, 4, 2},
                                          TItem{20001, 5, 2, 1, 0, 1, 7, 3, 1, 1},
                                          TItem{20002, 5, 9, 9, 9, 9, 9, 9, 9, 9}})});
    TGeneralParameters g(&source);
    // Shelves match by institution, not exactly: 10077 finds the row of 10003. The last case has a
    // listed shelf but item class 6, which no row has.
    struct Case {
        int32_t shelf, itemClass, expectedPrep;  // -1: no object
    } cases[] = {
        {10077, 5, 1},
        {20010, 5, 2},  // the first of the institution's rows
        {30000, 5, -1},
        {10003, 6, -1},
    };
    for (const auto& c : cases) {
        auto times = g.GetBookingTimes(c.shelf, c.itemClass);
        if (c.expectedPrep < 0) {
            EXPECT_EQ(times, nullptr) << c.shelf;
            continue;
        }
        ASSERT_TRUE(times) << c.shelf;
        EXPECT_EQ(times->PrepTime, c.expectedPrep) << c.shelf;
    }
    auto first = g.GetBookingTimes(10000, 5);
    ASSERT_TRUE(first);
    // The object carries the shelf of the row found, not the 10000 asked for.
    EXPECT_EQ(first->ShelfLocation, 10003);
    EXPECT_EQ(first->ItemClass, 5);
    EXPECT_EQ(first->PrepTimeUnit, 2);
    EXPECT_EQ(first->InspectTime, 3);
    EXPECT_EQ(first->InspectTimeUnit, 1);
    EXPECT_EQ(first->Duration, 14);
    EXPECT_EQ(first->DurationUnit, 3);
    EXPECT_EQ(first->Limit, 4);
    EXPECT_EQ(first->LimitUnit, 2);
}

TEST(GeneralParameters, BookingRowOfTextsRaisesAndNoParameterAnswersNothing) {
    TFakeParameterSource source;
    TGeneralParameters none(&source);
    EXPECT_EQ(none.GetBookingTimes(10000, 5), nullptr);
    source.Arrive(pkGeneral, {Nested(51, {TItem{"shelf", 5}})});
    // Building on the text row is expected to succeed; the cast error belongs to the lookup.
    TGeneralParameters g(&source);
    EXPECT_THROW(g.GetBookingTimes(10000, 5), EVariantTypeCastError);
}

}  // namespace
}  // namespace halvex
