// The voucher search's filters as the query the server receives.

#include "client/acqz/payments/voucher_search_filters.h"

#include <functional>

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/query.h"

namespace halvex {
namespace pay_filters_fixture {

// "use:term", "use>=term" (relation 4), "use<=term" (relation 2), and
// "(left AND right)" / "(left OR right)".
std::string Render(const TXarQueryNode* node)
{
    // A query to which no filter added a node has no root and renders as empty text.
    if (!node) return "";
    if (const auto* join = dynamic_cast<const TXarBooleanQueryNode*>(node))
        return "(" + Render(&join->GetLeft()) + (join->GetOperator() == 0 ? " AND " : " OR ") +
               Render(&join->GetRight()) + ")";
    // The cast is to a reference, so a node that is neither a join nor a term throws std::bad_cast
    // and fails the test.
    const auto& leaf = dynamic_cast<const TXarAttrTermQueryNode&>(*node).GetTerm();
    int use = 0;
    // Stays a colon when the term carries no relation attribute, as in "5010:V-8001".
    std::string relation = ":";
    for (int i = 0; i < leaf.GetAttributes().GetCount(); ++i) {
        const TXarAttribute& attribute = leaf.GetAttributes().GetItem(i);
        if (attribute.GetType() == 1) use = attribute.GetNumericValue();
        // A relation other than 4 or 2 shows as "?", which no expected text contains.
        if (attribute.GetType() == 2) relation = attribute.GetNumericValue() == 4 ? ">=" : attribute.GetNumericValue() == 2 ? "<=" : "?";
    }
    return std::to_string(use) + relation + leaf.GetTerm().GetText();
}

// Name becomes the suffix of the test name, so it must be unique and made of letters, digits or
// underscores.
struct TFilterCase {
    const char* Name;
    std::function<void(IVoucherSearchFiltersManager&)> Set;
    const char* Query;
};

class VoucherSearchQuery : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(VoucherSearchQuery, FollowsTheFilters)
{
    // BuildQuery does not use the connection, so a null one is enough as long as Search is not
    // called.
    const IVoucherSearchFiltersManagerPtr manager = TVoucherSearchFiltersManager::Create(nullptr);
    GetParam().Set(*manager);
    // An RPN query with the Bib-1 attribute set and no root yet, so the rendered text holds just
    // what BuildQuery adds. The query is given the address of data, which is therefore declared
    // first and outlives it.
    TBERValue rpn = TBERValue::Sequence(ber_tables::RPNQuery);
    rpn[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
    TBERValue data = TBERValue::Choice(1, std::move(rpn));
    TXarQuery query(&data);
    manager->BuildQuery(query);
    EXPECT_EQ(Render(query.GetRoot()), GetParam().Query);
}

const TDateTime kApril = EncodeDate(2026, 4, 1);
const TDateTime kMay = EncodeDate(2026, 5, 31);

INSTANTIATE_TEST_SUITE_P(
    Cases, VoucherSearchQuery,
    ::testing::Values(
        TFilterCase{"OnlyStop", [](auto& m) { m.SetStopDate(kMay); }, "5082<=20260531"},
        TFilterCase{"OnlyStart", [](auto& m) { m.SetStartDate(kApril); }, "5082>=20260401"},
        TFilterCase{"NoVendorLeft",
                    [](auto& m) {
                        m.SetUseVendor(true);
                        // The flag is on but -1 is skipped, so no vendor is left and no node is
                        // added.
                        m.SetVendorIds({-1});
                    },
                    ""},
        TFilterCase{"ThreeVendorsAfterTheTexts",
                    [](auto& m) {
                        m.SetVoucherId("V-8001");
                        m.SetInvoiceNumber("INV-7001");
                        m.SetUseVendor(true);
                        // The -1 in the middle leaves no gap: 101 and 102 are joined first, then
                        // 103, and the whole group is ANDed to the texts as one node.
                        m.SetVendorIds({101, -1, 102, 103});
                    },
                    "((5010:V-8001 AND 5002:INV-7001) AND ((5057:101 OR 5057:102) OR 5057:103))"},
        TFilterCase{"DatesWithTheFlagOff",
                    [](auto& m) {
                        // Both dates still reach the query, since BuildQuery does not look at this
                        // flag.
                        m.SetUseCreateDate(false);
                        m.SetStartDate(kApril);
                        m.SetStopDate(kMay);
                    },
                    "(5082>=20260401 AND 5082<=20260531)"},
        TFilterCase{"ListsCountOnlyWhenTheirFlagIsOn",
                    [](auto& m) {
                        // The vendor flag stays off, so 101 must not appear in the query.
                        m.SetVendorIds({101});
                        m.SetUseStatus(true);
                        m.SetStatusIds({3, 4});
                    },
                    "(5083:3 OR 5083:4)"},
        TFilterCase{"TextsInOrder",
                    [](auto& m) {
                        // The setters run in reverse on purpose: the nesting follows the order in
                        // BuildQuery, not the order of the calls.
                        m.SetEmbassyFiscalYearMonth("202604");
                        m.SetAccessionNumber("A-1");
                        m.SetInvoiceNumber("INV-7002");
                        m.SetVoucherId("V-8002");
                        m.SetStopDate(kMay);
                    },
                    "((((5010:V-8002 AND 5002:INV-7002) AND 5081:A-1) AND 5084:202604) AND 5082<=20260531)"}),
    [](const ::testing::TestParamInfo<TFilterCase>& info) { return std::string(info.param.Name); });

}  // namespace pay_filters_fixture
}  // namespace halvex
