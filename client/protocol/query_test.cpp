/*
 * Tests that build, edit, copy and read queries through the wrappers and compare the value tree
 * underneath with request captures or with values built by hand. A typical case makes a query
 * value, puts a TXarQuery over it, adds leaves or nodes, and checks both the readable text and the
 * tree. The tree is often encoded and decoded again, and a second model over the result must show
 * the same text. The QueryTest cases share a global search types module that supplies the
 * captions, set before a test and removed after it; the later suites run without it. A value has
 * to outlive the wrappers over it, since these hold plain pointers into the tree.
 */
#include "client/protocol/query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/search_types_module.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Binary mode keeps the BER octets untouched by newline translation. A file that cannot be opened
// gives an empty string instead of an exception, which is why the capture loop asserts on empty
// octets before decoding.
std::string ReadCapture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(HALVEX_SHARED_DATA) / "z3950" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The query field of a search request and its table entry.
constexpr size_t kSearchQuerySlot = 10;
// The same slot number indexes the table and the decoded request, so a query taken from a
// request's slot 10 can be encoded alone with this entry.
const TTagEntry& QueryEntry()
{
    return bt::SearchRequest[kSearchQuerySlot];
}

// Fills the attribute set and leaves the RPN structure absent. TXarQuery then starts without a
// root and its text is "", so the first node added becomes the root whatever operator is passed.
TBERValue EmptyType1Query()
{
    TBERValue rpnQuery = TBERValue::Sequence(bt::RPNQuery);
    rpnQuery[0] = TBERValue::Text(kBib1AttributeSet, TTagKind::TTbPOID);
    return TBERValue::Choice(1, std::move(rpnQuery));
}

// Encodes the query field alone. A tree that the wrappers can read but the tables cannot encode
// would show up here and not in a text comparison.
TBERValue RoundTrip(const TBERValue& query)
{
    return DecodeValue(EncodeValue(query, QueryEntry()), QueryEntry());
}

// The module is reached through a global pointer, so TearDown has to reset it or the captions
// would leak into tests that run afterwards. The table is a singleton and outlives the fixture.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { SetSearchTypesModule(&types_); }
    void TearDown() override { SetSearchTypesModule(nullptr); }

    // The captions the program ships.
    const TMessageTable& types_ = TSingleton<TSearchTypesMessages>::Instance();
};

// Checks that a model can be laid over a real request without altering it, and that its text and
// rightmost use attribute match the request. The third capture has no use attribute: its caption
// falls back to the bare key and the expected use is -1.
TEST_F(QueryTest, CapturedSearchRequests)
{
    const struct {
        const char* file;
        const char* text;
        int use;  // of the rightmost leaf
    } cases[] = {
        {"05-searchRequest-title-computer.ber", "Title: computer", 4},
        {"07-searchRequest-and-author-title-truncation.ber", "Author: knuth & Title: comput", 4},
        {"08-searchRequest-ssub5-lslb10-mspn2-usmarc.ber", "SearchAttributesKeyword: 3", -1},
        {"z03-searchRequest-title-computer-db-bib.ber", "Title: computer", 4},
    };
    for (const auto& c : cases) {
        const std::string octets = ReadCapture(c.file);
        ASSERT_FALSE(octets.empty()) << c.file;
        TBERValue pdu = DecodePDU(octets);
        // A full copy taken before the model exists; the comparisons after the loop over the
        // leaves need the untouched state.
        const TBERValue before = pdu;
        // A reference into the request and not a copy, so anything the wrappers changed would show
        // in pdu itself.
        TBERValue& queryData = pdu.GetAlternative()[kSearchQuerySlot];
        TXarQuery query(&queryData);
        EXPECT_EQ(query.GetText(), c.text) << c.file;
        EXPECT_EQ(query.GetAttributeSet(), kBib1AttributeSet);
        ASSERT_TRUE(query.GetRoot());
        // Goes down the right side. For "knuth" and "comput" it passes the one boolean node and
        // stops at the title leaf with use 4; a single-leaf query stops at once.
        const TXarQueryNode* leaf = query.GetRoot();
        while (auto* b = dynamic_cast<const TXarBooleanQueryNode*>(leaf)) leaf = &b->GetRight();
        const auto* term = dynamic_cast<const TXarAttrTermQueryNode*>(leaf);
        ASSERT_TRUE(term);
        const TXarAttribute* use = term->GetTerm().GetAttributes().FindByType(1);
        // -1 stands both for a leaf without an attribute of type 1 and for one whose value is not
        // numeric.
        EXPECT_EQ(use ? use->GetNumericValue() : -1, c.use) << c.file;
        // Wrapping changes nothing; the request still encodes as it came.
        EXPECT_EQ(pdu, before);
        // Compares decoded trees and not octets, so this line alone does not prove that the
        // encoding is octet for octet that of the capture.
        EXPECT_EQ(DecodePDU(EncodePDU(pdu)), before);
    }
}

TEST_F(QueryTest, CapturedTruncatedLeaf)
{
    TBERValue pdu = DecodePDU(ReadCapture("07-searchRequest-and-author-title-truncation.ber"));
    TXarQuery query(&pdu.GetAlternative()[kSearchQuerySlot]);
    auto* root = dynamic_cast<TXarBooleanQueryNode*>(query.GetRoot());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetOperator(), kOperatorAnd);
    // The cast to a reference throws std::bad_cast if the right side is not an attr-term node,
    // which ends the test as failed.
    auto& right = dynamic_cast<TXarAttrTermQueryNode&>(root->GetRight()).GetTerm();
    ASSERT_EQ(right.GetAttributes().GetCount(), 2);
    // Items follow the chain as it was sent: type 5 stands before type 1 here.
    EXPECT_EQ(right.GetAttributes().GetItem(0).GetType(), 5);
    EXPECT_EQ(right.GetAttributes().GetItem(0).GetNumericValue(), 1);
    EXPECT_EQ(right.GetAttributes().GetItem(1).GetType(), 1);
    EXPECT_EQ(right.GetAttributes().GetItem(1).GetNumericValue(), 4);
    EXPECT_TRUE(query.UsesAttribute(1003));
    EXPECT_TRUE(query.UsesAttribute(4));
    // 5 occurs in this query as an attribute type, while the values are 1003, 1 and 4.
    // UsesAttribute looks at values, so a type number does not match.
    EXPECT_FALSE(query.UsesAttribute(5));
    // With two items the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(right.GetAttributes().GetItem(2), ERangeError);
}

// The model builds what yaz-client sent for "@and @attr 1=1003 knuth
// @attr 5=1 @attr 1=4 comput".
TEST_F(QueryTest, BuiltQueryEncodesLikeTheCapture)
{
    // Copies the query out of a temporary request, which is gone at the end of this statement.
    const TBERValue captured =
        DecodePDU(ReadCapture("07-searchRequest-and-author-title-truncation.ber")).GetAlternative()[kSearchQuerySlot];

    TBERValue queryData = EmptyType1Query();
    TXarQuery query(&queryData);
    EXPECT_EQ(query.GetText(), "");
    EXPECT_FALSE(query.UsesAttribute(1003));
    // The query is still empty, so this leaf becomes the root alone and the operator has no
    // effect. The operator of the next call is the one that joins the two.
    TXarAttributesPlusTerm& author = query.AddAttributesPlusTerm(kOperatorAnd);
    TXarAttributesPlusTerm& title = query.AddAttributesPlusTerm(kOperatorAnd);
    // The first leaf is filled after the second joined it: it still edits
    // its own place in the tree.
    author.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 1003));
    author.GetTerm().SetText("knuth");
    title.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
    // Add puts an element at the front, so type 1 has to be added before type 5 to give the
    // captured order 5, 1. The other order would mean the same search but encode to different
    // octets.
    title.GetAttributes().Add(TXarAttribute::CreateNumeric(5, 1));
    title.GetTerm().SetText("comput");

    EXPECT_EQ(query.GetText(), "Author: knuth & Title: comput");
    // Octet comparison, stricter than the text: it also covers the attribute order, the kind of
    // term and the attribute set.
    EXPECT_EQ(EncodeValue(queryData, QueryEntry()), EncodeValue(captured, QueryEntry()));
    EXPECT_EQ(RoundTrip(queryData), captured);
}

// Builds the same three leaves by appending and by prepending. The texts carry no brackets, so the
// tree's shape is checked through the text of both sides and the operators.
TEST_F(QueryTest, JoiningOrder)
{
    const struct {
        bool first;
        const char* text;
        const char* leftText;
        const char* rightText;
    } cases[] = {
        // ((A & B) + C)
        {false, "Title: A & Title: B + Title: C", "Title: A & Title: B", "Title: C"},
        // (C + (B & A))
        {true, "Title: C + Title: B & Title: A", "Title: C", "Title: B & Title: A"},
    };
    for (const auto& c : cases) {
        TBERValue queryData = EmptyType1Query();
        TXarQuery query(&queryData);
        const char* terms[] = {"A", "B", "C"};
        // The first entry is unused in effect, because A becomes the root by itself. B is then
        // joined by "and", and C by "or" above that pair.
        const int ops[] = {kOperatorAnd, kOperatorAnd, kOperatorOr};
        for (int i = 0; i < 3; ++i) {
            TXarAttributesPlusTerm& leaf =
                c.first ? query.AddAttributesPlusTermFirst(ops[i]) : query.AddAttributesPlusTerm(ops[i]);
            leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
            leaf.GetTerm().SetText(terms[i]);
        }
        EXPECT_EQ(query.GetText(), c.text);
        auto* root = dynamic_cast<TXarBooleanQueryNode*>(query.GetRoot());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->GetOperator(), kOperatorOr);
        EXPECT_EQ(root->GetLeft().GetNodeText(1), c.leftText);
        EXPECT_EQ(root->GetRight().GetNodeText(1), c.rightText);
        // The earlier "and" pair is pushed down on the side opposite to the new leaf: left when
        // appending, right when prepending.
        EXPECT_EQ(dynamic_cast<TXarBooleanQueryNode*>(c.first ? &root->GetRight() : &root->GetLeft())->GetOperator(),
                  kOperatorAnd);
        // What the wrappers show is what goes on the wire.
        TBERValue decoded = RoundTrip(queryData);
        EXPECT_EQ(TXarQuery(&decoded).GetText(), c.text);
    }
}

// Runs one term through the four text methods, called through a member pointer, to show which
// caption family each of them reads.
TEST_F(QueryTest, TextsOfTheSearchKinds)
{
    // Each kind reads its own family: a use that one family lists and
    // another does not shows its caption in the one and its key in the other.
    using TText = std::string (TXarQuery::*)() const;
    // Use 3048 shows the fallback: the holdings text has a caption for it, while the keyword text
    // shows its family's key followed by the number, "SearchAttributesKeyword3048".
    const struct {
        int use;
        TText text;
        const char* shown;
    } cases[] = {
        {4, &TXarQuery::GetText, "Title: x#y#"},
        {4, &TXarQuery::GetHeadingText, "Title: x#y#"},
        {12165, &TXarQuery::GetHeadingText, "Record create date: x#y#"},
        {3048, &TXarQuery::GetHoldingsText, "Location (852/a): x#y#"},
        {3048, &TXarQuery::GetText, "SearchAttributesKeyword3048: x#y#"},
        {3037, &TXarQuery::GetPatronText, "E-mail Address from 271 subfield a: x#y#"},
        {3037, &TXarQuery::GetHoldingsText, "SearchAttributesHoldingsKeyword3037: x#y#"},
        {8999, &TXarQuery::GetText, "Location: x#y#"},
        {8999, &TXarQuery::GetPatronText, "SearchAttributesPatronKeyword8999: x#y#"},
    };
    for (const auto& c : cases) {
        TBERValue queryData = EmptyType1Query();
        TXarQuery query(&queryData);
        TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, c.use));
        leaf.GetTerm().SetText("x#y#");
        EXPECT_EQ((query.*c.text)(), c.shown) << c.use;
    }
    TBERValue queryData = EmptyType1Query();
    TXarQuery query(&queryData);
    TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
    leaf.GetTerm().SetText("x#y#");
    // Added after the term was set, and still changes the text: with value 101 of type 5 each "#"
    // is shown as "*", so "x#y#" reads "x*y*". The table above shows "#" unchanged without this
    // attribute.
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(5, 101));
    EXPECT_EQ(query.GetText(), "Title: x*y*");
}

// Makes a boolean node outside any query, checks it there, then joins it into a query and reads it
// back after encoding.
TEST_F(QueryTest, ProximityAndOtherOperators)
{
    const struct {
        int op;
        const char* text;
    } cases[] = {
        {kOperatorAnd, "Title: a & Subject: b"},
        {kOperatorOr, "Title: a + Subject: b"},
        {kOperatorAndNot, "Title: a - Subject: b"},
        {kOperatorProximity, "Title: a &13 Subject: b"},
    };
    for (const auto& c : cases) {
        auto left = TXarAttrTermQueryNode::Create();
        left->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
        left->GetTerm().GetTerm().SetText("a");
        auto right = TXarAttrTermQueryNode::Create();
        right->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 21));
        right->GetTerm().GetTerm().SetText("b");
        // Exclusion and RelationType keep their defaults, so the checks below cover both given and
        // default fields.
        TProximityOperator prox;
        prox.Distance = 3;
        prox.Ordered = true;
        prox.UnitKind = 2;
        prox.UnitValue = 7;
        // The same proximity fields are passed for each operator, but they matter for
        // kOperatorProximity alone. Left and right give up their structures to the new node.
        auto node = TXarBooleanQueryNode::Create(std::move(left), &prox, c.op, std::move(right));
        // Until it is joined, the node owns its structure. AddNode moves that structure into the
        // query's tree, after which IsDetached is false.
        EXPECT_TRUE(node->IsDetached());
        EXPECT_EQ(node->GetNodeText(1), c.text);
        EXPECT_TRUE(node->UsesAttribute(21));
        EXPECT_FALSE(node->UsesAttribute(1003));

        TBERValue queryData = EmptyType1Query();
        TXarQuery query(&queryData);
        // The query is empty, so the node itself becomes the root and this "and" leaves no trace
        // in the text.
        query.AddNode(kOperatorAnd, std::move(node));
        EXPECT_EQ(query.GetText(), c.text);
        ASSERT_FALSE(query.GetRoot()->IsDetached());
        TBERValue decoded = RoundTrip(queryData);
        TXarQuery read(&decoded);
        EXPECT_EQ(read.GetText(), c.text);
        const TProximityOperator got = dynamic_cast<TXarBooleanQueryNode&>(*read.GetRoot()).GetProximity();
        // For the other operators GetProximity returns the defaults, so the distance of 3 can be
        // expected here alone.
        if (c.op == kOperatorProximity) {
            EXPECT_EQ(got.Distance, 3);
            EXPECT_TRUE(got.Ordered);
            EXPECT_FALSE(got.Exclusion);
            EXPECT_EQ(got.RelationType, 2);
            EXPECT_EQ(got.UnitKind, 2);
            EXPECT_EQ(got.UnitValue, 7);
        }
    }
}

TEST_F(QueryTest, ResultSetNodes)
{
    TBERValue queryData = EmptyType1Query();
    TXarQuery query(&queryData);
    // The empty display text selects the "OriginalResultSet" message, shown below as "[Original
    // Search]".
    query.AddNode(kOperatorAnd, TXarResultSetQueryNode::Create("rs7", ""));
    // The side matters for and-not: the new leaf goes to the left, giving cats without the result
    // set and not the reverse.
    TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTermFirst(kOperatorAndNot);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
    leaf.GetTerm().SetText("cats");
    EXPECT_EQ(query.GetText(), "Title: cats - [Original Search]");
    EXPECT_FALSE(TXarResultSetQueryNode::Create("rs", "Earlier")->UsesAttribute(4));
    EXPECT_EQ(TXarResultSetQueryNode::Create("rs", "Earlier")->GetNodeText(1), "Earlier");

    TBERValue decoded = RoundTrip(queryData);
    TXarQuery read(&decoded);
    // The encoded operand carries the result set's name but no display text, so the decoded node
    // shows the default message again.
    EXPECT_EQ(read.GetText(), "Title: cats - [Original Search]");
    auto& rs = dynamic_cast<TXarResultSetQueryNode&>(dynamic_cast<TXarBooleanQueryNode&>(*read.GetRoot()).GetRight());
    EXPECT_EQ(rs.GetResultSetName(), "rs7");
    // Changes the wrapper and not the tree, so the text would be lost if the node were made anew
    // from its data.
    rs.SetDisplayText("Set 7");
    // A copy made from the node, unlike one made from its data, keeps the display text along with
    // the name.
    auto copy = TXarQueryNode::CreateCopy(&rs);
    EXPECT_EQ(copy->GetNodeText(1), "Set 7");
    EXPECT_EQ(dynamic_cast<TXarResultSetQueryNode&>(*copy).GetResultSetName(), "rs7");
}

// A copied node has a structure of its own: editing it must leave the source alone, and it can be
// joined into another query.
TEST_F(QueryTest, CopiesAreIndependent)
{
    TBERValue pdu = DecodePDU(ReadCapture("07-searchRequest-and-author-title-truncation.ber"));
    TXarQuery query(&pdu.GetAlternative()[kSearchQuerySlot]);
    std::unique_ptr<TXarQueryNode> copy = TXarQueryNode::CreateCopy(query.GetRoot());
    EXPECT_EQ(copy->GetNodeText(1), "Author: knuth & Title: comput");
    // Compares the contents of two separate values, so equality here says nothing about sharing;
    // the edit that follows tests that.
    EXPECT_EQ(*copy->GetData(), *query.GetRoot()->GetData());
    dynamic_cast<TXarAttrTermQueryNode&>(dynamic_cast<TXarBooleanQueryNode&>(*copy).GetLeft())
        .GetTerm()
        .GetTerm()
        .SetText("lamport");
    EXPECT_EQ(copy->GetNodeText(1), "Author: lamport & Title: comput");
    EXPECT_EQ(query.GetText(), "Author: knuth & Title: comput");

    // A copied root joins another query.
    TBERValue otherData = EmptyType1Query();
    TXarQuery other(&otherData);
    other.AddNode(kOperatorAnd, std::move(copy));
    // Copies the root because AddNode takes ownership of what it is given, while the first query
    // must keep its own root.
    other.AddNode(kOperatorOr, TXarQueryNode::CreateCopy(query.GetRoot()));
    EXPECT_EQ(other.GetText(), "Author: lamport & Title: comput + Author: knuth & Title: comput");
    EXPECT_EQ(query.GetText(), "Author: knuth & Title: comput");
    TBERValue decoded = RoundTrip(otherData);
    EXPECT_EQ(TXarQuery(&decoded).GetText(), other.GetText());
}

// Covers a query value that changes its address while a model and a leaf reference are in use.
TEST_F(QueryTest, MovedQueryIsRebound)
{
    // Held on the heap so that the old place can be destroyed and the new one has a different
    // address.
    auto data = std::make_unique<TBERValue>(EmptyType1Query());
    TXarQuery query(data.get());
    TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetTerm().SetText("before");
    auto moved = std::make_unique<TBERValue>(std::move(*data));
    // From here until Rebind the model's pointers refer to a destroyed value, so nothing may be
    // read or edited through it in between.
    data.reset();
    query.Rebind(moved.get());
    // The leaf reference from before the move stays usable: Rebind repoints the existing wrappers
    // and does not replace them.
    leaf.GetTerm().SetText("after");
    query.AddAttributesPlusTerm(kOperatorOr).GetTerm().SetText("more");
    EXPECT_EQ(query.GetText(), "SearchAttributesKeyword: after + SearchAttributesKeyword: more");
    // A fresh model over the new place proves that the edits went into the moved tree and not just
    // into the old wrappers.
    EXPECT_EQ(TXarQuery(moved.get()).GetText(), query.GetText());
}

// Follows the list and its chain together, since an index must mean the same element in both.
TEST(AttributeListTest, AddFindAssign)
{
    TBERValue chain = TBERValue::SequenceOf();
    TXarAttributeList list(&chain);
    list.Add(TXarAttribute::CreateNumeric(1, 4));
    list.Add(TXarAttribute::CreateNumeric(2, 3));
    list.Add(TXarAttribute::CreateNumeric(1, 21));
    ASSERT_EQ(list.GetCount(), 3);
    ASSERT_EQ(chain.GetCount(), 3u);
    // Front of the list, and of the chain.
    EXPECT_EQ(list.GetItem(0).GetNumericValue(), 21);
    // In an element, slot 1 is the type and slot 2 the value, itself a choice; hence the step
    // through GetAlternative to the integer.
    EXPECT_EQ(chain[0][2].GetAlternative().GetInt(), 21);
    // Two of one type: the one added first.
    ASSERT_TRUE(list.FindByType(1));
    // The values now stand in the order 21, 3, 4. Both 21 and 4 have type 1, and the search
    // returns the one nearest the end, 4.
    EXPECT_EQ(list.FindByType(1)->GetNumericValue(), 4);
    EXPECT_EQ(list.FindByType(6), nullptr);

    TBERValue otherChain = TBERValue::SequenceOf();
    TXarAttributeList other(&otherChain);
    // An item to be displaced: if Assign appended instead of replacing, the chains would differ
    // and the count would be 4.
    other.Add(TXarAttribute::CreateNumeric(9, 9));
    other.Assign(list);
    EXPECT_EQ(otherChain, chain);
    EXPECT_EQ(other.GetCount(), 3);
    other.GetItem(0).Assign(other.GetItem(2));
    EXPECT_EQ(other.GetItem(0).GetNumericValue(), 4);
    // The edit of item 0 in the assigned list does not reach the source, so Assign copied the
    // elements.
    EXPECT_EQ(list.GetItem(0).GetNumericValue(), 21);
    // An attribute over another list's element: the element is copied.
    other.Add(std::make_unique<TXarAttribute>(&chain[1]));
    EXPECT_EQ(other.GetItem(0).GetType(), 2);
    EXPECT_EQ(chain.GetCount(), 3u);
    other.Clear();
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(otherChain.GetCount(), 0u);
}

// An attribute value may be a structure instead of a number; the getter then answers -1 while the
// value itself survives copying.
TEST(AttributeTest, ComplexValueIsNotNumeric)
{
    TBERValue element = TBERValue::Sequence(bt::AttributeElement);
    element[1] = TBERValue::Integer(1);
    TBERValue complex = TBERValue::Sequence(bt::ComplexAttributeValue);
    complex[0] = TBERValue::SequenceOf({TBERValue::Choice(1, TBERValue::Text("title", TTagKind::TTbPChar))});
    element[2] = TBERValue::Choice(224, std::move(complex));
    TXarAttribute attribute(&element);
    EXPECT_EQ(attribute.GetType(), 1);
    EXPECT_EQ(attribute.GetNumericValue(), -1);
    // A copy keeps the complex value.
    TBERValue chain = TBERValue::SequenceOf();
    TXarAttributeList list(&chain);
    // The element lives outside the list's chain, so the list stores a copy and the local value
    // stays as it was.
    list.Add(std::make_unique<TXarAttribute>(&element));
    EXPECT_EQ(chain[0], element);
    // A value holding nothing at all is accepted by the constructor, unlike nullptr, and both
    // getters answer -1.
    TBERValue empty;
    EXPECT_EQ(TXarAttribute(&empty).GetType(), -1);
    EXPECT_EQ(TXarAttribute(&empty).GetNumericValue(), -1);
}

// Choices 45, 215, 216 and 217 show their value. 218 to 220 show a fixed placeholder whatever they
// contain, 221 shows "No term", and an absent value gives an empty text.
TEST(TermTest, TextsOfTheTermKinds)
{
    TBERValue intUnit = TBERValue::Sequence(bt::IntUnit);
    const struct {
        TBERValue term;
        const char* text;
    } cases[] = {
        {TBERValue::Choice(45, TBERValue::Text("octets", TTagKind::TTbOctets)), "octets"},
        {TBERValue::Choice(215, TBERValue::Integer(-42)), "-42"},
        {TBERValue::Choice(216, TBERValue::Text("chars", TTagKind::TTbPChar)), "chars"},
        {TBERValue::Choice(217, TBERValue::Text("1.2.3", TTagKind::TTbPOID)), "1.2.3"},
        {TBERValue::Choice(218, TBERValue::Text("2024", TTagKind::TTbPChar)), "***Date and time***"},
        {TBERValue::Choice(219, TBERValue::ExternalOctets("1.2.3.4", "x")), "***External***"},
        {TBERValue::Choice(220, intUnit), "***IntegerAndUnit***"},
        {TBERValue::Choice(221, TBERValue::Null()), "No term"},
        {TBERValue(), ""},
    };
    for (const auto& c : cases) {
        // The table is const and TXarTerm needs a pointer to a value it may edit, so each case
        // works on its own copy.
        TBERValue term = c.term;
        EXPECT_EQ(TXarTerm(&term).GetText(), c.text);
    }
}

TEST(TermTest, SetTextAndClear)
{
    // Starts as an integer term to show that SetText replaces the choice and does not just change
    // the content.
    TBERValue term = TBERValue::Choice(215, TBERValue::Integer(5));
    TXarTerm wrapper(&term);
    wrapper.SetText("word");
    EXPECT_EQ(term, TBERValue::Choice(45, TBERValue::Text("word", TTagKind::TTbOctets)));
    wrapper.SetText("");
    // The text read back differs from the one set: "" makes a null term, which shows "No term".
    // Clear below makes an empty general term instead, so the two are not interchangeable.
    EXPECT_EQ(wrapper.GetText(), "No term");
    EXPECT_EQ(term.GetChoice(), 221);
    wrapper.Clear();
    EXPECT_EQ(term, TBERValue::Choice(45, TBERValue::Text("", TTagKind::TTbOctets)));
}

// The scan start term of a real scan request becomes a filtered scan term
// that goes through the codec and back.
TEST(TermTest, FilteredScanTermOfACapturedScan)
{
    TBERValue pdu = DecodePDU(ReadCapture("23-scanRequest-title-computer-pos2-size5.ber"));
    TBERValue& startTerm = pdu.GetAlternative()[3];
    TXarAttributesPlusTerm apt(&startTerm);
    EXPECT_EQ(apt.GetTerm().GetText(), "computer");
    ASSERT_TRUE(apt.GetAttributes().FindByType(1));
    EXPECT_EQ(apt.GetAttributes().FindByType(1)->GetNumericValue(), 4);
    EXPECT_FALSE(apt.GetTerm().IsFilteredScanTerm());

    TXarTerm& term = apt.GetTerm();
    // This first call turns the plain term into a filtered one and keeps "computer" as the inner
    // term; the calls after it add to the same structure.
    term.AddElement2(11);
    term.AddElement2(12);
    term.SetElement8();
    term.AddElement9(9);
    term.AddElement10(10);
    term.SetElement11();
    term.SetElement12();
    term.AddElement13(13);
    term.AddElement14(14);
    EXPECT_TRUE(term.IsFilteredScanTerm());
    EXPECT_EQ(term.GetText(), "computer");
    term.SetText("databases");
    EXPECT_EQ(term.GetText(), "databases");

    const TBERValue decoded = DecodePDU(EncodePDU(pdu));
    EXPECT_EQ(decoded, pdu);
    // A second copy that may be edited, as the decoded request is const.
    TBERValue again = decoded.GetAlternative()[3];
    TXarAttributesPlusTerm read(&again);
    ASSERT_TRUE(read.GetTerm().IsFilteredScanTerm());
    EXPECT_EQ(read.GetTerm().GetText(), "databases");
    // A reference into the copy's filters, one slot below the number in the method name:
    // AddElement2 fills slot 1, AddElement14 slot 13. It is read again after SetText, so that call
    // must leave the filter structure in place.
    const TBERValue& filters = (*read.GetTerm().GetData()).GetAlternative().GetContent();
    ASSERT_EQ(filters[1].GetCount(), 2u);
    EXPECT_EQ(filters[1][0].GetInt(), 12);  // the latest at the front
    EXPECT_EQ(filters[1][1].GetInt(), 11);
    EXPECT_TRUE(filters[7].GetBool());
    EXPECT_EQ(filters[8][0].GetInt(), 9);
    EXPECT_EQ(filters[9][0].GetInt(), 10);
    EXPECT_TRUE(filters[10].GetBool());
    EXPECT_TRUE(filters[11].GetBool());
    EXPECT_EQ(filters[12][0].GetInt(), 13);
    EXPECT_EQ(filters[13][0].GetInt(), 14);
    // A filter that was not set stays absent after decoding and does not turn into an empty list.
    EXPECT_FALSE(filters[2].IsPresent());

    // Setting the text keeps the filters; a copy keeps both.
    read.GetTerm().SetText("");
    EXPECT_EQ(filters[1].GetCount(), 2u);
    // In a filtered scan term "" gives an empty general inner term, so the text is "" and not the
    // "No term" of a plain term.
    EXPECT_EQ(read.GetTerm().GetText(), "");
    TBERValue copyData = TBERValue::Sequence(bt::AttributesPlusTerm);
    TXarAttributesPlusTerm copy(&copyData);
    copy.Assign(read);
    EXPECT_EQ(copyData, again);
    EXPECT_TRUE(copy.GetTerm().IsFilteredScanTerm());
}

// Checks the exact message of each refusal, then that a failed join does not damage the query.
TEST(QueryErrorsTest, RefusedData)
{
    TBERValue type2 = TBERValue::Choice(2, TBERValue::Text("x", TTagKind::TTbOctets));
    TBERValue operand = TBERValue::Choice(0, TBERValue::Choice(102, TBERValue::Sequence(bt::AttributesPlusTerm)));
    TBERValue resultSet = TBERValue::Choice(0, TBERValue::Choice(31, TBERValue::Text("1", TTagKind::TTbPChar)));
    TBERValue restriction = TBERValue::Choice(0, TBERValue::Choice(214, TBERValue::Sequence(2)));
    // A boolean operation whose left side is a proper operand while its right side is a null
    // value: the refusal comes from building the sides, as the outer choice is acceptable.
    TBERValue halfOp = TBERValue::Choice(1, TBERValue::Sequence(bt::RpnRpnOp));
    halfOp.GetAlternative()[0] = resultSet;
    halfOp.GetAlternative()[2] = TBERValue::Choice(0, TBERValue::Null());

    // The assertion handler stands first so that assertions are compared by Text() and other
    // exceptions by Message().
    const auto expectMessage = [](const std::function<void()>& f, const std::string& text) {
        try {
            f();
            ADD_FAILURE() << "no exception for " << text;
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(e.Text(), text);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text);
        }
    };
    expectMessage([] { TXarQuery q(nullptr); }, "TXarQuery: Cannot construct from a nil QueryPtr");
    expectMessage([&] { TXarQuery q(&type2); }, "TXarQuery: Types other than 1 and 101 are not supported.");
    expectMessage([&] { TXarQueryNode::CreateFromRPN(&restriction); }, "Invalid RPN query structure in constructor");
    expectMessage([&] { TXarQueryNode::CreateFromRPN(&halfOp); }, "Invalid RPN query structure in constructor");
    expectMessage([] { TXarQueryNode::CreateFromRPN(nullptr); }, "Invalid RPN query structure in constructor");
    expectMessage([] { TXarQueryNode::CreateCopy(nullptr); }, "CreateCopy: nil parameters");
    // Constructing a node class directly over the wrong kind of data asserts with that class's
    // message, whereas CreateFromRPN chooses the class from the data and raises its own general
    // one.
    expectMessage([&] { TXarBooleanQueryNode b(&operand); }, "Boolean query node: invalid RPN");
    expectMessage([&] { TXarAttrTermQueryNode n(&resultSet); }, "Attr/Term query node: invalid RPN");
    expectMessage([&] { TXarResultSetQueryNode n(&operand); }, "Result set query node: invalid RPN");
    expectMessage([] { TXarBooleanQueryNode::Create(nullptr, nullptr, 0, TXarAttrTermQueryNode::Create()); },
                  "Boolean query node: nil parameters in tree constructor");
    const auto leaf = TXarAttrTermQueryNode::Create();
    const auto rs = TXarResultSetQueryNode::Create("1", "");
    expectMessage([&] { TXarBooleanQueryNode::CreateCopy(*leaf); },
                  "Boolean query node: invalid class for copy construction");
    expectMessage([&] { TXarAttrTermQueryNode::CreateCopy(*rs); },
                  "Attr/Term query node: invalid class for copy construction");
    expectMessage([&] { TXarResultSetQueryNode::CreateCopy(*leaf); },
                  "Result set query node: invalid class for copy construction");
    expectMessage([] { TXarTerm t(nullptr); }, "TXarTerm: nil constructor data");
    expectMessage([] { TXarAttribute a(nullptr); }, "TXarAttribute: nil constructor data");
    expectMessage([] { TXarAttributeList l(nullptr); }, "TXarAttributeList: nil constructor data");
    expectMessage([] { TXarAttributesPlusTerm a(nullptr); }, "TXarAttributesPlusTerm: nil constructor data");
    TBERValue aptData = TBERValue::Sequence(bt::AttributesPlusTerm);
    TXarAttributesPlusTerm apt(&aptData);
    expectMessage([&] { apt.AssignData(nullptr); }, "TXarAttributesPlusTerm: nil copy data");
    // The helper above accepts any Exception with the right message, so the class is checked
    // separately here.
    EXPECT_THROW(apt.AssignData(nullptr), EInvalidPointer);
    EXPECT_THROW(TXarTerm(nullptr), EInvalidPointer);

    // A refused join leaves the query as it was.
    TBERValue queryData = EmptyType1Query();
    TXarQuery query(&queryData);
    query.AddAttributesPlusTerm(kOperatorAnd).GetTerm().SetText("kept");
    // 7 is not an operator. The refusal has to leave the existing root in place, which the text
    // and the round trip below confirm.
    EXPECT_THROW(query.AddAttributesPlusTerm(7), EAssertionFailed);
    EXPECT_EQ(query.GetText(), "SearchAttributesKeyword: kept");
    TBERValue decoded = RoundTrip(queryData);
    EXPECT_EQ(TXarQuery(&decoded).GetText(), "SearchAttributesKeyword: kept");
}

// Type 101 carries the same RPNQuery structure as type 1, so the model edits both alike.
TEST(QueryTypesTest, Type101AndAttributeSet)
{
    TBERValue rpnQuery = TBERValue::Sequence(bt::RPNQuery);
    rpnQuery[0] = TBERValue::Text(kBib1AttributeSet, TTagKind::TTbPOID);
    TBERValue queryData = TBERValue::Choice(101, std::move(rpnQuery));
    TXarQuery query(&queryData);
    query.SetAttributeSet("1.2.840.10003.3.1000.24.1");
    query.AddAttributesPlusTerm(kOperatorAnd).GetTerm().SetText("t");
    TBERValue decoded = RoundTrip(queryData);
    // Editing must keep the query's own type: 101 may not come back as 1.
    EXPECT_EQ(decoded.GetChoice(), 101);
    TXarQuery read(&decoded);
    EXPECT_EQ(read.GetAttributeSet(), "1.2.840.10003.3.1000.24.1");
    EXPECT_EQ(read.GetText(), "SearchAttributesKeyword: t");
}

}  // namespace
}  // namespace halvex
