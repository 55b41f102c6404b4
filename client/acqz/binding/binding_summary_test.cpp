// The binding-list model over small parameter trees: names by id, the
// country summaries merging their pairs, the grand totals rebuilt from copies
// at every call, and the sort.
#include "client/acqz/binding/binding_summary.h"

#include <gtest/gtest.h>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_summary_test_support.h"
#include "client/organisation/reference_list_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// Gives each test its own small set of tables and a Names object read from them.
class BindingSummaryTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        // [id, name, -, active, excluded, institution, sort name, binder, shipper]
        Connection.Source.Arrive(pkAcquisitions, {Nested(10050, {TItem{120, "Riverside Bindery", "", 1, 0, 1, "r", 1, 0},
                                                                 TItem{4, "Plain Books", "", 1, 0, 1, "p", 0, 0}})});
        // The ids overlap between tables on purpose of the checks below: 1 is Buckram as a type
        // but Small as a size, so a lookup in the wrong table shows up as a wrong name.
        Connection.General(
            {Nested(kBindingTypesParameter, {TItem{1, "Buckram", 0, 1, 0}, TItem{2, "Leather", 0, 0, 1}}),
             Nested(kBindingSizesParameter, {TItem{1, "Small", 0, 0}, TItem{2, "Large", 0, 1}}),
             Nested(kBindingColorsParameter, {TItem{5, "Red", 0, 1}}),
             Nested(kBindingAttributesParameter, {TItem{7, "Note Sheet", 0}, TItem{8, "Map Pocket", 0}})});
        // Must come last, because the tables are read when the object is built. No connection is
        // passed, so this also goes through the current one.
        Names = std::make_shared<TBindingListNames>();
    }
    // The default binder 120 is the vendor marked as one. The sent date carries a time of day,
    // which the header test needs; the due date does not.
    std::shared_ptr<TBindingListFields> Fields(int32_t binder = 120)
    {
        return std::make_shared<TBindingListFields>("BL-1", binder, EncodeDateTime(2026, 3, 4, 14, 30, 0, 0),
                                                    EncodeDate(2026, 4, 1), Names);
    }
    static Strings CountryNames(const IBindingListFields& fields)
    {
        Strings names;
        for (const auto& c : fields.GetCountries()) names.push_back(c->GetName());
        return names;
    }
    // Each text reads type/size, copies as own+participants, then issues in the same way:
    // "Buckram/Large 3+4 10+5".
    static Strings Pairs(const TBindingTypeSizeList& list) { return binding_test::PairTexts(list); }
    // Each text is the name, the copies of both sides together, and the note sheets after an n:
    // "Note Sheet 4 n3".
    static Strings Attributes(const TBindingAttributeList& list)
    {
        Strings out;
        for (const auto& r : list)
            out.push_back(r->GetAttributeName() + " " + r->GetTotalCopies() + " n" + std::to_string(r->GetNoteSheets()));
        return out;
    }
    TBindingListNamesPtr Names;
};

TEST_F(BindingSummaryTest, HeaderNamesAndDates)
{
    const auto fields = Fields();
    EXPECT_EQ(fields->GetListId(), "BL-1");
    EXPECT_EQ(fields->GetBinderName(), "Riverside Bindery");
    // The time of day is not shown.
    EXPECT_EQ(fields->GetSentDate(), FormatDateTime(FormatSettings().ShortDateFormat, EncodeDate(2026, 3, 4)));
    // Guards against a format that prints a time: the comparison above would also pass if both
    // sides ended in 00:00.
    EXPECT_EQ(fields->GetSentDate().find(':'), std::string::npos);
    EXPECT_EQ(fields->GetDueDate(), FormatDateTime(FormatSettings().ShortDateFormat, EncodeDate(2026, 4, 1)));
    EXPECT_EQ(fields->GetTitleCount(), "0");
    EXPECT_EQ(fields->GetTotalCopies(), "0");
    // Not a binder, or no vendor at all: no name.
    EXPECT_EQ(Fields(4)->GetBinderName(), "");
    EXPECT_EQ(Fields(999)->GetBinderName(), "");
}

TEST_F(BindingSummaryTest, AListNotYetSentOrDuePrintsItsDatesEmpty)
{
    // A list back from the binder may carry neither date: no day 0 (12/30/1899).
    const auto fields = std::make_shared<TBindingListFields>("BL-2024-0008", 120, 0.0, 0.0, Names);
    EXPECT_EQ(fields->GetSentDate(), "");
    EXPECT_EQ(fields->GetDueDate(), "");
    // With only one date missing, the other must still print, so the two are checked
    // independently.
    const auto due = std::make_shared<TBindingListFields>("BL-2", 120, 0.0, EncodeDate(2026, 4, 1), Names);
    EXPECT_EQ(due->GetSentDate(), "");
    EXPECT_EQ(due->GetDueDate(), FormatDateTime(FormatSettings().ShortDateFormat, EncodeDate(2026, 4, 1)));
}

TEST_F(BindingSummaryTest, TitleEntriesNameTheirIdsAndEndEveryAttributeWithASeparator)
{
    const auto fields = Fields();
    const auto known = fields->AddTitle("Canada", "PO-1/2", "Maps", "v.1", "lc1", 2, 5, 3, 1, 2, 2, "fragile");
    // Each id here is absent from its table and differs from the others, so a result such as "45"
    // tells which field it came from.
    const auto unknown = fields->AddTitle("", "PO-3/1", "Odd", "", "", 44, 45, 0, 46, 1, 47, "");
    EXPECT_EQ(fields->GetTitleCount(), "2");
    // Both sides of both titles count: (3 + 2) + (0 + 1).
    EXPECT_EQ(fields->GetTotalCopies(), "6");

    known->AddQelAttribute(7);
    // The position of the second attribute, counted from zero.
    EXPECT_EQ(known->AddQelAttribute(8), 1);
    unknown->AddParticipantAttribute(48);
    // The Got column is evaluated while the table is built, so its last row reads the serial
    // counts before SetSerialTotals runs further down. That row joins two strings, hence "00" and
    // not a sum of 0.
    const struct {
        const char* What;
        std::string Got, Want;
    } cases[] = {
        {"size", known->GetSizeName(), "Large"},
        {"colour", known->GetColorName(), "Red"},
        {"qel type", known->GetQelTypeName(), "Buckram"},
        {"participant type", known->GetParticipantTypeName(), "Leather"},
        {"copies", known->GetTotalCopies(), "5"},
        {"qel attributes", known->GetQelAttributeNames(), "Note Sheet; Map Pocket; "},
        {"no attributes", known->GetParticipantAttributeNames(), ""},
        {"unknown size", unknown->GetSizeName(), "44"},
        {"unknown colour", unknown->GetColorName(), "45"},
        {"unknown type", unknown->GetQelTypeName(), "46"},
        {"unknown attribute", unknown->GetParticipantAttributeNames(), "48; "},
        {"serial counts before", unknown->GetQelIssueCount() + unknown->GetNoteSheetCount(), "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Got, c.Want);
    }
    // Three different numbers, so that swapped arguments or getters would be noticed.
    unknown->SetSerialTotals("1-12, 13-24", 12, 6, 2);
    EXPECT_EQ(unknown->GetIssues(), "1-12, 13-24");
    EXPECT_EQ(unknown->GetQelIssueCount() + "/" + unknown->GetParticipantIssueCount() + "/" +
                  unknown->GetNoteSheetCount(),
              "12/6/2");
}

// Countries match exactly; a pair merges within a country and across them
// only in the totals, which are copies built anew at every call.
TEST_F(BindingSummaryTest, CountriesMergeTheirPairsAndTheTotalsNeverDouble)
{
    const auto fields = Fields();
    EXPECT_TRUE(fields->GetTypeSizeTotals().empty());
    EXPECT_TRUE(fields->GetAttributeTotals().empty());

    const auto canada = fields->FindOrAddCountry("Canada");
    // Compares pointers: the second request must return the same record, not an equal one.
    EXPECT_EQ(fields->FindOrAddCountry("Canada"), canada);
    fields->FindOrAddCountry("canada");
    EXPECT_EQ(CountryNames(*fields), (Strings{"Canada", "canada"}));

    // The pair (1, 2) reaches Canada twice, as 3+0 with issues 10+0 and as 0+4 with 0+5, and must
    // end as one record with 3+4 and 10+5. The Leather pair of the same size stays separate.
    canada->AddTypeSize(1, 2, 3, 0, 10, 0);
    canada->AddTypeSize(1, 2, 0, 4, 0, 5);  // the same pair on the participants' side
    canada->AddTypeSize(2, 2, 1, 0, 0, 0);
    const auto france = fields->FindOrAddCountry("France");
    // The same pair in another country must leave Canada's record alone and meet it only in the
    // total: 3 + 2 = 5 own copies beside 4 of the participants.
    france->AddTypeSize(1, 2, 2, 0, 0, 0);
    canada->AddAttribute(7, 3, 0, 10, 0, 2);
    france->AddAttribute(7, 0, 1, 0, 0, 1);
    EXPECT_EQ(Pairs(canada->GetTypeSizes()), (Strings{"Buckram/Large 3+4 10+5", "Leather/Large 1+0 0+0"}));
    EXPECT_EQ(Pairs(france->GetTypeSizes()), (Strings{"Buckram/Large 2+0 0+0"}));

    // Copied by value on purpose. The getter returns a reference to one member, so two references
    // would name the same vector and the pointer comparison below could not tell the calls apart.
    const TBindingTypeSizeList first = fields->GetTypeSizeTotals();
    const TBindingTypeSizeList second = fields->GetTypeSizeTotals();
    EXPECT_EQ(Pairs(first), (Strings{"Buckram/Large 5+4 10+5", "Leather/Large 1+0 0+0"}));
    EXPECT_EQ(Pairs(second), Pairs(first));
    EXPECT_NE(first[0], second[0]);
    // If the total took over Canada's own record, adding France would turn that record into 5+4;
    // the next check confirms that it still says 3+4.
    EXPECT_NE(first[0], canada->GetTypeSizes()[0]);
    EXPECT_EQ(Pairs(canada->GetTypeSizes())[0], "Buckram/Large 3+4 10+5");

    // The result is dropped; the call is there so that totals piling up would read 8 n6 on the
    // second call instead of 4 n3.
    fields->GetAttributeTotals();
    EXPECT_EQ(Attributes(fields->GetAttributeTotals()), (Strings{"Note Sheet 4 n3"}));
    EXPECT_EQ(Attributes(canada->GetAttributes()), (Strings{"Note Sheet 3 n2"}));
}

TEST_F(BindingSummaryTest, SortOrdersCountriesPairsAndAttributesByName)
{
    const auto fields = Fields();
    const auto zambia = fields->FindOrAddCountry("Zambia");
    fields->FindOrAddCountry("Austria");
    fields->FindOrAddCountry("");
    zambia->AddTypeSize(2, 1, 1, 0, 0, 0);  // Leather/Small
    zambia->AddTypeSize(1, 1, 1, 0, 0, 0);  // Buckram/Small
    zambia->AddTypeSize(1, 2, 1, 0, 0, 0);  // Buckram/Large
    // Type 9 has no table entry, so it is sorted by the text "9".
    zambia->AddTypeSize(9, 1, 1, 0, 0, 0);  // "9": digits before letters
    // Added in id order, which is the reverse of name order, so sorting by id would fail the
    // check.
    zambia->AddAttribute(7, 1, 0, 0, 0, 0);
    zambia->AddAttribute(8, 1, 0, 0, 0, 0);
    // Country, order line number and title all run backwards here, so a sort of the titles by any
    // of them would be seen.
    fields->AddTitle("Zambia", "2", "B", "", "", 1, 5, 1, 1, 0, 1, "");
    fields->AddTitle("Austria", "1", "A", "", "", 1, 5, 1, 1, 0, 1, "");

    fields->Sort();
    EXPECT_EQ(CountryNames(*fields), (Strings{"", "Austria", "Zambia"}));
    // The two Buckram pairs show the second key: Large comes before Small by name, although its id
    // is the higher one.
    EXPECT_EQ(Pairs(zambia->GetTypeSizes()), (Strings{"9/Small 1+0 0+0", "Buckram/Large 1+0 0+0",
                                                      "Buckram/Small 1+0 0+0", "Leather/Small 1+0 0+0"}));
    EXPECT_EQ(Attributes(zambia->GetAttributes()), (Strings{"Map Pocket 1 n0", "Note Sheet 1 n0"}));
    // Titles keep their order.
    EXPECT_EQ(fields->GetTitles()[0]->GetTitle(), "B");
}

}  // namespace
}  // namespace halvex
