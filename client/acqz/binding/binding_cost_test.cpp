// Pricing and finding binding work without a server: the cost of copy
// groups and of whole lists from a binder's rates, to the cent; the queries
// the list filters and the title and eligible-copy searches build; and the
// bound-copy builder's duplicates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_cost.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_receipts.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Keeps order and repeats, which the cases rely on: {3, 3} has to reach the calculator as two
// mentions of attribute 3.
TIntegerList CostIds(const std::vector<int32_t>& ids)
{
    TIntegerList list;
    for (const int32_t id : ids) list.Add(id);
    return list;
}

// Writes a rate straight into the vendor's record tree: an element 125 under the root with the
// type in 128, the size in 127 and the amount in 130. Calling it twice for one type and size
// leaves two elements, which is how CostRates sets up its repeated rate. The rate is parsed from
// text so that no binary rounding gets into the cents.
void AddCostRate(TVendorRecord& vendor, int32_t type, int32_t size, const char* rate)
{
    TXarTaggedElement* element = vendor.GetRoot()->AddElement(acq_grs1::NewSubtree(125));
    acq_grs1::WriteInteger(element, 128, type);
    acq_grs1::WriteInteger(element, 127, size);
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount::Parse(rate));
    acq_grs1::WriteAmount(element, 130, &amount);
}

// The attribute counterpart of AddCostRate: element 126 with the attribute id in 129 and the
// amount again in 130. It has no size, because an attribute costs the same in all sizes.
void AddCostAttributeRate(TVendorRecord& vendor, int32_t attribute, const char* rate)
{
    TXarTaggedElement* element = vendor.GetRoot()->AddElement(acq_grs1::NewSubtree(126));
    acq_grs1::WriteInteger(element, 129, attribute);
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount::Parse(rate));
    acq_grs1::WriteAmount(element, 130, &amount);
}

// Type 1 in size 2 twice (the later 2.50 counts), type 2 in size 2 at 9.99,
// attributes 3 at 0.75 and 4 at 1.00.
void CostRates(TVendorRecord& vendor)
{
    AddCostRate(vendor, 1, 2, "7.00");
    AddCostRate(vendor, 1, 2, "2.50");
    AddCostRate(vendor, 2, 2, "9.99");
    AddCostAttributeRate(vendor, 3, "0.75");
    AddCostAttributeRate(vendor, 4, "1.00");
}

TEST(BindingCostTest, CopyGroupsCostTheirRatesTimesCopies)
{
    const struct {
        const char* Name;
        int32_t Copies, Type, Size;
        std::vector<int32_t> Attributes;
        const char* Cost;
    } cases[] = {
        {"3 copies with two attributes", 3, 1, 2, {3, 4}, "12.75"},
        {"an attribute twice counts twice", 1, 1, 2, {3, 3}, "4"},
        {"no rate for the type in the size", 2, 2, 1, {4}, "2"},
        {"no copies", 0, 2, 2, {3}, "0"},
        {"an attribute without a rate", 1, 2, 2, {9}, "9.99"},
        {"100 copies stay exact", 100, 2, 2, {}, "999"},
    };
    TVendorRecord vendor;
    CostRates(vendor);
    // One calculator serves all the cases, so a cost carried over from one call to the next would
    // show up as a wrong sum.
    TQelBindingCostCalculator calculator;
    calculator.SetVendor(&vendor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(calculator.CalculateCost(c.Copies, c.Type, c.Size, CostIds(c.Attributes)),
                  TDecimalAmount::Parse(c.Cost));
    }
}

// Tells two situations apart: a binder that has no rates prices everything at 0, while a
// calculator without a binder throws.
TEST(BindingCostTest, ABinderWithoutRatesCostsNothing)
{
    TVendorRecord vendor;
    TQelBindingCostCalculator calculator;
    calculator.SetVendor(&vendor);
    EXPECT_EQ(calculator.CalculateCost(5, 1, 2, CostIds({3})), TDecimalAmount{});
    // A second calculator is needed here, as the first already has its vendor.
    TQelBindingCostCalculator unset;
    EXPECT_THROW(unset.CalculateCost(1, 1, 2, CostIds({})), EAssertionFailed);
}

// One title of a list case. A null NoteCost means that the bound copy gets its sheets but no cost
// for them.
struct TCostTitle {
    int32_t QelCopies, ParticipantCopies;
    std::vector<int32_t> QelAttributes, ParticipantAttributes;
    int NoteSheets;  // on one bound copy of status 4
    const char* NoteCost;
};

TEST(BindingCostTest, AListAddsNoteSheetsAndBothSidesOfEachTitle)
{
    const struct {
        const char* Name;
        std::vector<TCostTitle> Titles;
        const char* Cost;
    } cases[] = {
        // Customer side type 1: 2.50 + 0.75; participants' type 2: 9.99.
        {"both sides", {{1, 2, {3}, {}, 0, nullptr}}, "23.23"},
        {"0 customer copies leave their attributes out", {{0, 1, {3, 4}, {}, 0, nullptr}}, "9.99"},
        {"4 note sheets at 0.40 each", {{0, 0, {}, {}, 4, "0.40"}}, "1.6"},
        {"note sheets without a cost", {{0, 0, {}, {}, 3, nullptr}}, "0"},
        {"two titles", {{2, 0, {4}, {}, 0, nullptr}, {1, 0, {}, {}, 1, "0.15"}}, "9.65"},
        {"no titles", {}, "0"},
    };
    TVendorRecord vendor;
    CostRates(vendor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelBindingListRecord list;
        for (const TCostTitle& t : c.Titles) {
            auto titles = list.GetTitles();
            titles->Append();
            TQelBindingTitleRecord* title = titles->Current();
            title->SetQelCopies(t.QelCopies);
            // The types and the size are the same in all cases and both have a rate in size 2, so
            // a case differs just by its copies, attributes and note sheets.
            title->SetQelBindingType(1);
            title->SetParticipantCopies(t.ParticipantCopies);
            title->SetParticipantBindingType(2);
            title->SetSize(2);
            for (const int32_t id : t.QelAttributes) {
                auto ids = title->GetQelAttributes();
                ids->Append();
                ids->SetAttribute(id);
            }
            // The bound copy exists to carry note sheets; it adds no binding cost of its own,
            // which comes from the title's copy counts.
            if (t.NoteSheets > 0) {
                auto copies = title->GetBoundCopies();
                copies->Append();
                TQelBoundCopyRecord* copy = copies->Current();
                copy->SetCopyStatus(4);
                auto notes = copy->GetNoteSheets();
                for (int n = 0; n < t.NoteSheets; ++n) {
                    notes->Append();
                    notes->SetNote("sheet " + std::to_string(n));
                }
                // The cost is per sheet, so 4 sheets at 0.40 make 1.60. Left unset, it lets the
                // calculator pass over the copy's 3 sheets.
                if (t.NoteCost) {
                    TCurrencyUnit cost;
                    cost.SetValue(TDecimalAmount::Parse(t.NoteCost));
                    copy->SetNoteSheetCost(&cost);
                }
            }
        }
        TQelBindingCostCalculator calculator;
        calculator.SetVendor(&vendor);
        auto titles = list.GetTitles();
        EXPECT_EQ(calculator.CalculateListCost(*titles), TDecimalAmount::Parse(c.Cost));
    }
}

// "use=term" leaves as "(a AND b)" and "(a OR b)"; relations as "use<=term".
std::string BindingQueryText(const TXarQueryNode* node)
{
    // Writes a query tree as text so that a case can state it in one string. Children are written
    // recursively, left before right, and each boolean node gets its own brackets, so the nesting
    // is compared too: ((a OR b) OR c) differs from (a OR (b OR c)). No tree at all gives an empty
    // text.
    if (!node) return "";
    if (const auto* boolean = dynamic_cast<const TXarBooleanQueryNode*>(node)) {
        // An operator other than AND and OR becomes "?", which matches no expected text and fails
        // the case instead of passing unseen.
        const char* op = boolean->GetOperator() == kOperatorAnd ? " AND " : boolean->GetOperator() == kOperatorOr ? " OR " : " ? ";
        return "(" + BindingQueryText(&boolean->GetLeft()) + op + BindingQueryText(&boolean->GetRight()) + ")";
    }
    const auto* leaf = dynamic_cast<const TXarAttrTermQueryNode*>(node);
    if (!leaf) return "?";
    // A leaf's attributes are looked up by type: 1 is the use, 2 the relation, 7 the sort mark. A
    // missing use is written as "-".
    const TXarAttribute* use = leaf->GetTerm().GetAttributes().FindByType(1);
    const TXarAttribute* relation = leaf->GetTerm().GetAttributes().FindByType(2);
    const TXarAttribute* sort = leaf->GetTerm().GetAttributes().FindByType(7);
    std::string text = use ? std::to_string(use->GetNumericValue()) : "-";
    // Relation 4 is written as ">=" and 2 as "<="; a leaf without a relation is an equality.
    text += !relation ? "=" : relation->GetNumericValue() == 4 ? ">=" : relation->GetNumericValue() == 2 ? "<=" : "?";
    return text + leaf->GetTerm().GetTerm().GetText() + (sort ? "[sort]" : "");
}

// Checks the query text and HasFilters side by side because they can differ: a date switch with
// both dates 0 counts as a filter, yet builds no query.
TEST(BindingListFilterTest, FiltersBecomeOneQuery)
{
    using TSet = std::function<void(TBindingListFilterManager&)>;
    const struct {
        const char* Name;
        TSet Set;
        const char* Query;
        bool HasFilters;
    } cases[] = {
        {"statuses 0, 1, 2 chain left-deep",
         [](auto& m) { m.SetUseStatuses(true); m.SetStatuses(CostIds({0, 1, 2})); }, "((13003=0 OR 13003=1) OR 13003=2)",
         true},
        {"start and stop 0 add no date node",
         [](auto& m) { m.SetUseCreateDate(true); m.SetCreateStartDate(0); m.SetCreateStopDate(0); }, "", true},
        {"a list id and a binder",
         [](auto& m) { m.SetListId("BL-2026-0001"); m.SetUseBinders(true); m.SetBinders(CostIds({4})); },
         "(13000=BL-2026-0001 AND 13004=4)", true},
        {"the sort switch marks the list id", [](auto& m) { m.SetSortListId(true); m.SetListId("BL-1"); },
         "13000=BL-1[sort]", true},
        {"binders skip -1, scopes join after statuses",
         [](auto& m) {
             // The -1 among the binders is dropped and the other two stay joined by OR. The
             // statuses hold nothing but -1, so their whole group disappears instead of leaving an
             // empty branch in the AND.
             m.SetUseBinders(true); m.SetBinders(CostIds({-1, 4, 120}));
             m.SetUseScopes(true); m.SetScopes(CostIds({1}));
             m.SetUseStatuses(true); m.SetStatuses(CostIds({-1}));
         },
         "((13004=4 OR 13004=120) AND 13008=1)", true},
        {"fiscal year, list type, then a date range",
         [](auto& m) {
             // The dates are set first but come last in the query, so the order is that of
             // BuildQuery and not of the setters. Dates leave as year, month and day digits: 10
             // January 2026 becomes 20260110.
             m.SetUseCreateDate(true); m.SetCreateStartDate(EncodeDate(2026, 1, 10)); m.SetCreateStopDate(EncodeDate(2026, 3, 1));
             m.SetListType(0); m.SetFiscalYear("2026");
         },
         "((13001=2026 AND 13002=0) AND (13005>=20260110 AND 13005<=20260301))", true},
        {"a stop date alone", [](auto& m) { m.SetUseCreateDate(true); m.SetCreateStopDate(EncodeDate(2026, 2, 1)); },
         "13005<=20260201", true},
        {"a switch without its list adds nothing", [](auto& m) { m.SetUseBinders(true); }, "", true},
        {"dates count only with their switch", [](auto& m) { m.SetCreateStartDate(EncodeDate(2026, 1, 1)); }, "", false},
        {"Clear keeps the dates but not the switch",
         [](auto& m) {
             // After Clear the switch has to be turned on again before the kept start date takes
             // effect; the list type set beside it is gone.
             m.SetUseCreateDate(true); m.SetCreateStartDate(EncodeDate(2026, 1, 1)); m.SetListType(1);
             m.Clear(); m.SetUseCreateDate(true);
         },
         "13005>=20260101", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBindingListFilterManager manager;
        c.Set(manager);
        // The request is there to supply a query to build into; it is not sent, so it needs no
        // connection.
        TXarSearchRequest search(nullptr);
        manager.BuildQuery(search.GetQuery());
        EXPECT_EQ(BindingQueryText(search.GetQuery().GetRoot()), c.Query);
        EXPECT_EQ(manager.HasFilters(), c.HasFilters);
    }
    // Nothing to search: no request, and false.
    TBindingListFilterManager empty;
    empty.SetUseCreateDate(true);
    EXPECT_FALSE(empty.Search());
}

TEST(BindingTitleSearchTest, CriteriaInTheirOrderAndIdGroups)
{
    using TSet = std::function<void(TQelBindingTitleSearchManager&)>;
    // The ids 0 and 1 both yield leaves: 0 is a real list type and not a sign of an unset
    // criterion.
    const struct {
        const char* Name;
        TSet Set;
        const char* Query;
    } cases[] = {
        {"vendors 12, -1, 40 give two leaves",
         [](auto& m) { m.SetUseVendors(true); m.SetVendors(CostIds({12, -1, 40})); }, "(5057=12 OR 5057=40)"},
        {"an empty vendor list adds no group", [](auto& m) { m.SetUseVendors(true); m.SetVendors(CostIds({})); }, ""},
        {"list type 0 and scope 1", [](auto& m) { m.SetScope(1); m.SetListType(0); }, "(13002=0 AND 13008=1)"},
        {"every criterion in order",
         [](auto& m) {
             // The setters run in exactly the reverse of the expected order, so the case fails if
             // the query follows the calls instead of the manager's own sequence. Each further
             // criterion is joined to the right of what is already there, which gives the
             // left-deep brackets.
             m.SetUseParticipants(true); m.SetParticipants(CostIds({30000}));
             m.SetUseVendors(true); m.SetVendors(CostIds({1}));
             m.SetScope(2); m.SetListType(1); m.SetPublisher("Otava"); m.SetCountry("fi");
             m.SetLCCN("2001012345"); m.SetOrderId("5596"); m.SetMaterialType(1);
         },
         "((((((((13007=1 AND 5001=5596) AND 13006=2001012345) AND 1053=fi) AND 1018=Otava) AND 13002=1) AND "
         "13008=2) AND 5057=1) AND 8999=30000)"},
        {"Clear forgets them", [](auto& m) { m.SetMaterialType(3); m.SetUseVendors(true); m.Clear(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelBindingTitleSearchManager manager;
        c.Set(manager);
        TXarSearchRequest search(nullptr);
        manager.BuildQuery(search.GetQuery());
        EXPECT_EQ(BindingQueryText(search.GetQuery().GetRoot()), c.Query);
    }
    TQelEligibleCopySearchManager eligible;
    // Clear comes before the criteria, as it would wipe them. Scope 0 must still give a leaf.
    eligible.Clear();
    eligible.SetTitleId(7201);
    eligible.SetScope(0);
    TXarSearchRequest search(nullptr);
    eligible.BuildQuery(search.GetQuery());
    EXPECT_EQ(BindingQueryText(search.GetQuery().GetRoot()), "(13016=7201 AND 13008=0)");
}

// Follows one builder through its life: AddCopy returns the position of the new entry, and
// ExtractCopy tells whether it found one to take.
TEST(BoundCopyListBuilderTest, DuplicatesStayAndTheFirstGoesFirst)
{
    TBoundCopyListBuilder builder;
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.AddCopy(7), 0);
    EXPECT_EQ(builder.AddCopy(9), 1);
    // The second 7 gets its own position 2 instead of sharing position 0.
    EXPECT_EQ(builder.AddCopy(7), 2);
    EXPECT_TRUE(builder.HasCopies());
    EXPECT_TRUE(builder.ExtractCopy(7));
    EXPECT_TRUE(builder.ExtractCopy(7));
    // Two entries of 7 were added and two taken, so the third attempt finds none, while 9 is still
    // there.
    EXPECT_FALSE(builder.ExtractCopy(7));
    // Removing an id that isn't in the builder changes nothing.
    builder.RemoveCopy(5);
    EXPECT_TRUE(builder.HasCopies());
    builder.RemoveCopy(9);
    EXPECT_TRUE(builder.IsEmpty());
    builder.AddCopy(1);
    builder.Clear();
    EXPECT_FALSE(builder.HasCopies());
}

}  // namespace
}  // namespace halvex
