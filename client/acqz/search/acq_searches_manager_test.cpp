// The acquisitions search's query: the filters in their fixed order, each
// put in front of the keyword rows by AND, lists as OR chains, amounts with
// their relation, day ranges; and the description the results show.

#include "client/acqz/search/acq_searches_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/search/acq_search_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using acq_search_test::Render;
using acq_search_test::TQueryHolder;

// One search from choices to result. Tree is written as use:term or use/relation:term, with joined
// nodes in parentheses, so nesting and operand order are both checked. An empty Tree stands for a
// query without nodes.
struct TCase {
    const char* Name;
    std::function<void(TAcqSearchFiltersManager&)> Fill;
    const char* Tree;
    const char* Description;  // the whole description; nullptr: names read on a connection
    bool HasCriteria;
};

// Runs without a connection, so the expected descriptions cover only filters whose wording comes
// from messages, stored names or the values themselves.
TEST(AcqSearchesManager, FiltersAndKeywordsBuildTheirQueryAndDescription)
{
    const TDateTime first = EncodeDate(2026, 3, 1);
    const TDateTime last = EncodeDate(2026, 3, 31);
    // The days are formatted with the same call the manager uses, so the expected text does not
    // depend on how "ddddd" writes a date.
    const std::string from = FormatDateTime("ddddd", first);
    const std::string to = FormatDateTime("ddddd", last);
    // These strings must outlive the cases, which keep only their c_str() pointers. The two blanks
    // after the colon come from the caption's end and the start of " From ".
    const std::string month = "Due Date:  From " + from + " To " + to;
    const std::string oneDay = "Order Date:  From " + from + " To " + from;
    const TCase cases[] = {
        {"nothing", [](TAcqSearchFiltersManager&) {}, "", "", false},
        {"the kinds alone count for nothing",
         [](TAcqSearchFiltersManager& m) {
             // Choosing what to search is not a criterion, so HasSearchCriteria is expected to
             // stay false.
             m.SetSearchPurchaseOrders(true);
             m.SetSearchInvoices(true);
         },
         "", "", false},
        {"only keywords",
         [](TAcqSearchFiltersManager& m) {
             m.AddKeywordTerm(4, "war", -1);
             // The 1 joins this row to the one before by OR, which shows in both the tree and the
             // text.
             m.AddKeywordTerm(1003, "smith", 1);
         },
         "(4:war OR 1003:smith)", "Title: war or Author: smith", true},
        {"only filters: order types 0 and 2",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterOrderType(true);
             // The empty code must vanish without leaving a term or an extra OR.
             m.SetOrderTypes({"0", "", "2"});
         },
         "(5062:0 OR 5062:2)", nullptr, true},
        {"PO price at most 25.00, as typed",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterPOPrice(true);
             m.SetPOPrice("25.00", 1);
         },
         "5212/2:25.00", "PO Price: <= 25.00", true},
        {"each comparison's relation and symbol",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterPOQuantity(true);
             // The leading blank is kept, so the term is " 3" and the text reads ">= 3", as that
             // symbol has no blank of its own.
             m.SetPOQuantity(" 3", 3);
             m.SetFilterReceiptQuantity(true);
             m.SetReceiptQuantity("1", 0);
             m.SetFilterInvoicePrice(true);
             m.SetInvoicePrice("9.99", 4);
             m.SetFilterInvoiceQuantity(true);
             // Row 34 comes last in the table, so its node 5227/3:2 is the outermost, while the
             // description still begins with the PO quantity of row 17.
             m.SetInvoiceQuantity("2", 2);
         },
         "(5227/3:2 AND (5226/5:9.99 AND (5221/1:1 AND 5213/4: 3)))",
         "PO Quantity: >= 3 and Receipt Quantity: < 1 and Invoice Price: > 9.99 and Invoice Quantity: = 2", true},
        {"a comparison that matched no entry is equal",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterPOPrice(true);
             // -1 is replaced by index 2, which gives relation 3 and the symbol "= ".
             m.SetPOPrice("10", -1);
         },
         "5212/3:10", "PO Price: = 10", true},
        {"a month of due dates",
         [first, last](TAcqSearchFiltersManager& m) {
             // The flag is not needed for the two date terms, but it is what makes HasCriteria
             // true here.
             m.SetFilterDueDate(true);
             m.SetDueDateFrom(first);
             m.SetDueDateTo(last);
         },
         "(5215/4:20260301 AND 5215/2:20260331)", month.c_str(), true},
        {"a date range takes part by its dates, not its flag",
         [first, last](TAcqSearchFiltersManager& m) {
             m.SetOrderDateFrom(first);
             m.SetOrderDateTo(first);
             // Only the end is set, so a single term with relation 2 is expected and the
             // description holds just the order date. No flag is set in this case, hence false for
             // the criteria.
             m.SetCancellationDateTo(last);
         },
         "(5060/2:20260331 AND (5216/4:20260301 AND 5216/2:20260301))",
         oneDay.c_str(), false},
        {"keyword with order type and status",
         [](TAcqSearchFiltersManager& m) {
             m.AddKeywordTerm(4, "war", -1);
             m.SetFilterOrderType(true);
             m.SetOrderTypes({"1"});
             m.SetFilterOrderStatus(true);
             // Status is row 11 and order type row 5, so the status goes in front of the order
             // type, and both in front of the keyword.
             m.SetOrderStatuses({5});
         },
         "(5206:5 AND (5062:1 AND 4:war))", nullptr, true},
        {"a list flag without a list",
         [](TAcqSearchFiltersManager& m) { m.SetFilterSubjectCode(true); }, "", "", true},
        {"three values and -1 left out",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterMaterialType(true);
             m.SetMaterialTypes({1, -1, 3, 5});
         },
         "((5208:1 OR 5208:3) OR 5208:5)", "Material Type: Books or Maps or Serials", true},
        {"only -1 gives no node",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterInvoiceState(true);
             // The caption is still written because a list was given, but nothing is left to make
             // a node from.
             m.SetInvoiceStates({-1});
         },
         "", "Invoice State: ", true},
        {"states by their messages, groups by their names",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterOrderState(true);
             // State 0 is an ordinary value and must be kept; only -1 is left out.
             m.SetOrderStates({0, 7});
             m.SetFilterPRGroup(true);
             // The names come from these entries, and the ids keep the given order, 12 before 3,
             // instead of being sorted.
             m.SetPRGroups({{12, "Faculty"}, {3, "Students"}});
             m.SetFilterInvoiceState(true);
             m.SetInvoiceStates({3});
         },
         "(5223:3 AND ((5070:12 OR 5070:3) AND (5205:0 OR 5205:7)))",
         "Order State: Needs Approval or Received and PR Group: Faculty or Students and Invoice State: Paid", true},
        {"texts in table order, untrimmed, with the currency codes",
         [](TAcqSearchFiltersManager& m) {
             m.SetFilterFundCode(true);
             m.SetFundCode("ART ");
             m.SetFilterLineNumber(true);
             // Set after the fund code, yet it comes first in the description: table order
             // decides, not the order of the calls.
             m.SetLineNumber("2");
             m.SetFilterInvoiceCurrency(true);
             m.SetInvoiceCurrencies({"EUR", "GBP"});
         },
         "((5225:EUR OR 5225:GBP) AND (5218:ART  AND 5056:2))",
         "PO Line Number: 2 and Fund Code: ART  and Invoice Currency: EUR or GBP", true},
        {"All prefixes counts but builds nothing",
         [](TAcqSearchFiltersManager& m) { m.SetFilterAllOrderPrefixes(true); }, "", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new manager for each case keeps flags and values of one case out of the next.
        TAcqSearchFiltersManager manager;
        c.Fill(manager);
        TQueryHolder holder;
        // Keywords go in first so that the filters can be put in front of them.
        manager.BuildKeywordQuery(holder.Query());
        manager.BuildFilterQuery(holder.Query());
        EXPECT_EQ(Render(holder.Query().GetRoot()), c.Tree);
        // Must follow BuildFilterQuery, which writes the filter part of the text.
        if (c.Description) { EXPECT_EQ(manager.DescribeText(), c.Description); }
        EXPECT_EQ(manager.HasSearchCriteria(), c.HasCriteria);
    }
}

// Checks the word between the two parts of the description, then that a cleared manager can be
// used again.
TEST(AcqSearchesManager, TheDescriptionJoinsKeywordsAndFiltersByAnd)
{
    TAcqSearchFiltersManager manager;
    manager.AddKeywordTerm(4, "war", -1);
    manager.AddKeywordTerm(1003, "smith", 1);
    manager.SetFilterPOPrice(true);
    manager.SetPOPrice("25.00", 1);
    TQueryHolder holder;
    manager.BuildKeywordQuery(holder.Query());
    manager.BuildFilterQuery(holder.Query());
    EXPECT_EQ(manager.DescribeText(), "Title: war or Author: smith and PO Price: <= 25.00");
    EXPECT_EQ(Render(holder.Query().GetRoot()), "(5212/2:25.00 AND (4:war OR 1003:smith))");

    // Clear forgets every choice; the next search starts from nothing.
    manager.Clear();
    // A new query is needed because Clear resets the manager only; the first query keeps its
    // nodes.
    TQueryHolder again;
    manager.BuildKeywordQuery(again.Query());
    manager.BuildFilterQuery(again.Query());
    // With no keywords and no filters, both builds must leave the query without a root.
    EXPECT_EQ(again.Query().GetRoot(), nullptr);
    EXPECT_EQ(manager.DescribeText(), "");
    EXPECT_FALSE(manager.HasSearchCriteria());
}

}  // namespace
}  // namespace halvex
