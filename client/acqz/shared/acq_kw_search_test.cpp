// The acquisitions keyword rows: the index lists and their captions, the
// operator a conjunction box gives, the left-deep query of the first five
// rows (also below an existing root) and the description of all of them.

#include "client/acqz/shared/acq_kw_search.h"

#include <gtest/gtest.h>

#include "client/organisation/reference_rows.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/query.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

// "use:term" leaves, "(left AND right)", "(left OR right)", "(left NOT right)".
std::string RenderKeywords(const TXarQueryNode* node)
{
    // An empty query has no root and renders as an empty string.
    if (!node) return "";
    if (const auto* join = dynamic_cast<const TXarBooleanQueryNode*>(node)) {
        // Whatever is neither AND nor OR is shown as NOT.
        const char* op = join->GetOperator() == kOperatorAnd ? " AND " : join->GetOperator() == kOperatorOr ? " OR " : " NOT ";
        return "(" + RenderKeywords(&join->GetLeft()) + op + RenderKeywords(&join->GetRight()) + ")";
    }
    // A cast to a reference throws std::bad_cast on a node of another kind, so an unexpected tree
    // fails the test instead of rendering wrongly.
    const auto& leaf = dynamic_cast<const TXarAttrTermQueryNode&>(*node).GetTerm();
    // Type 1 is the attribute type BuildQuery gives the index number; a leaf without it shows as
    // use 0.
    const TXarAttribute* use = leaf.GetAttributes().FindByType(1);
    return std::to_string(use ? use->GetNumericValue() : 0) + ":" + leaf.GetTerm().GetText();
}

// Conjunction is the item index of the box, as CreateEntry takes it, not an operator code.
struct TRow {
    int32_t Use;
    const char* Term;
    int Conjunction;
};

// Goes through the factory, so the query and description tests also cover the translation from
// conjunction to operator.
IListPtr Rows(std::initializer_list<TRow> rows)
{
    IListPtr list = TAcqKWSearchEntryFactory::CreateList();
    for (const TRow& row : rows) list->Add(TAcqKWSearchEntryFactory::CreateEntry(row.Use, row.Term, row.Conjunction));
    return list;
}

// Holds a query together with the value it is built on. The query gets a pointer to data_, so
// data_ is declared first and destroyed last.
class KeywordQuery {
public:
    KeywordQuery()
    {
        // Only the first slot is filled; the query thus starts without a root, which the case with
        // no rows relies on.
        TBERValue rpn = TBERValue::Sequence(ber_tables::RPNQuery);
        rpn[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
        // The value must be in its final place before the query takes its address.
        data_ = TBERValue::Choice(1, std::move(rpn));
        query_ = std::make_unique<TXarQuery>(&data_);
    }
    TXarQuery& Query() { return *query_; }
    // Adds the rows to whatever the query already holds, so a test can put a root in through
    // Query() first.
    std::string Build(const IListPtr& entries)
    {
        TAcqKWSearchManager().BuildQuery(*query_, entries);
        return RenderKeywords(query_->GetRoot());
    }

private:
    TBERValue data_;
    std::unique_ptr<TXarQuery> query_;
};

std::string Describe(const IListPtr& entries)
{
    // This text would show up in the result if DescribeEntries did not clear its target, above all
    // in the case without rows.
    std::string text = "unchanged";
    TAcqKWSearchLoader::CreatePurchaseRequestIndexes()->DescribeEntries(entries, text);
    return text;
}

TEST(AcqKeywordSearch, AConjunctionBoxGivesItsOperatorAndEveryOtherChoiceOr)
{
    // 3 and -1 are the blank item and no choice; 7 lies beyond the items and shows that the
    // fallback is not tied to those two.
    const std::pair<int, uint8_t> cases[] = {{0, kOperatorAnd}, {1, kOperatorOr}, {2, kOperatorAndNot},
                                             {3, kOperatorOr},  {-1, kOperatorOr}, {7, kOperatorOr}};
    for (const auto& [conjunction, op] : cases) {
        const IAcqKWSearchEntryPtr entry = TAcqKWSearchEntryFactory::CreateEntry(4, "war", conjunction);
        EXPECT_EQ(entry->GetOperator(), op) << conjunction;
        EXPECT_EQ(entry->GetUseAttribute(), 4);
        EXPECT_EQ(entry->GetTerm(), "war");
    }
}

// Query and description are checked from the same rows, since they differ on purpose: with six
// rows the query ends at e, while the text goes on to "or Title: f". Use 5001 is missing from the
// purchase-request list, so its caption is empty, yet it is searched all the same.
TEST(AcqKeywordSearch, TheRowsMakeALeftDeepQueryOfTheFirstFive)
{
    const struct {
        const char* Name;
        IListPtr Entries;
        const char* Query;
        const char* Text;
    } cases[] = {
        {"none", Rows({}), "", ""},
        {"one, its operator unused", Rows({{4, "war", 2}}), "4:war", "Title: war"},
        {"and, and not", Rows({{4, "a", 1}, {1003, "b", 0}, {7, "c", 2}}), "((4:a AND 1003:b) NOT 7:c)",
         "Title: a and Author: b and not ISBN: c"},
        {"the blank conjunction is or", Rows({{4, "war", 0}, {1003, "smith", 3}}), "(4:war OR 1003:smith)",
         "Title: war or Author: smith"},
        {"a use the list lacks", Rows({{5001, "77", 0}}), "5001:77", ": 77"},
        {"six rows", Rows({{4, "a", 0}, {4, "b", 0}, {4, "c", 0}, {4, "d", 0}, {4, "e", 0}, {4, "f", 1}}),
         "((((4:a AND 4:b) AND 4:c) AND 4:d) AND 4:e)",
         "Title: a and Title: b and Title: c and Title: d and Title: e or Title: f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new query for each case, as BuildQuery adds to what is there.
        KeywordQuery query;
        EXPECT_EQ(query.Build(c.Entries), c.Query);
        EXPECT_EQ(Describe(c.Entries), c.Text);
    }
}

TEST(AcqKeywordSearch, TheFirstRowJoinsAnExistingRootByAndOnItsRight)
{
    KeywordQuery query;
    auto filter = TXarAttrTermQueryNode::Create();
    filter->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 5065));
    filter->GetTerm().GetTerm().SetText("2");
    query.Query().AddNode(kOperatorAnd, std::move(filter));
    // The first row carries conjunction 2, AND NOT, yet is joined by AND, so the filter stays in
    // force for it. The second row's OR then takes the whole of (filter AND war) as its left side.
    EXPECT_EQ(query.Build(Rows({{4, "war", 2}, {1003, "smith", 1}})), "((5065:2 AND 4:war) OR 1003:smith)");
}

TEST(AcqKeywordSearch, TheIndexListsKeepTheirOrderWithTheirCaptions)
{
    ui::TStringList strings;
    // Must be gone afterwards: FillStrings clears the target before it adds.
    strings.Add("left over");
    TAcqKWSearchLoader::CreatePurchaseRequestIndexes()->FillStrings(strings);
    std::vector<std::pair<std::string, int32_t>> listed;
    // ObjectId undoes the IdObject of FillStrings, so the pairs compare as plain numbers.
    for (int i = 0; i < strings.GetCount(); ++i) listed.emplace_back(strings.Get(i), ObjectId(strings.GetObject(i)));
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int32_t>>{
                          {"Additional Remarks", 5086}, {"Author", 1003}, {"Branch Library Reference Number", 5085},
                          {"Date of Publication", 31}, {"ISBN", 7}, {"ISSN", 8}, {"Music Number", 5071},
                          {"Place Publication", 59}, {"Publisher", 1018}, {"Purchase Request Id", 5222},
                          {"Requestor Id", 12126}, {"Title", 4}}));
    const auto acquisitions = TAcqKWSearchLoader::CreateAcquisitionsIndexes();
    // Asserted, not just expected, because the element accesses below are undefined on a shorter
    // list.
    ASSERT_EQ(acquisitions->GetIndexes().size(), 25u);
    EXPECT_EQ(acquisitions->GetIndexes().front(), (std::pair<std::string, int32_t>{"Account Name", 5231}));
    // Position 15 counts from 0, so this is the sixteenth index; with the first and the last it
    // catches a shifted list.
    EXPECT_EQ(acquisitions->GetIndexes()[15], (std::pair<std::string, int32_t>{"PO Id", 5001}));
    EXPECT_EQ(acquisitions->GetIndexes().back(), (std::pair<std::string, int32_t>{"Vendor Title Id", 5240}));
}

}  // namespace
}  // namespace halvex
