/*
 * Checks the GRS-1 record from three sides: trees decoded from captured responses, records built
 * in memory and sent through the codec, and the choice of class by schema. The captures are
 * compared with YAZ's printed form of the same responses, for which Walk and YazElements produce
 * the same flat list of texts. ExpectMirrors is called after changes to a tree to compare it with
 * its element list. The creators registered for schemas are shared by the whole process, so a test
 * that changes one puts it back before it can stop early.
 */
#include "client/protocol/records/generic_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <typeinfo>

#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using A = TGRS1TagAdapter;
using test::Element;
using test::ExpectMirrors;
using test::RoundTrip;

// A top-level list whose (1, 1) names the schema (none for an empty text).
TBERValue ListWithSchema(const std::string& schema)
{
    // The scratch record builds the list through the tree; the return copies it, so the values
    // outlive the record.
    TXarGenericRecord scratch;
    if (!schema.empty()) A::SetValue(ElementValue(schema), 1, 1, -1, true, scratch.GetRoot());
    // A second element besides the schema, whose 42 shows later that the rest of the list reached
    // the created record.
    A::SetValue(ElementValue(42), 4, 2, -1, true, scratch.GetRoot());
    return scratch.GetData();
}

// Pre-order "type/tag=content" texts, "={" for a subtree, "}" at its end.
void Walk(const TXarTaggedElement& element, std::vector<std::string>& out)
{
    // The element passed in is not written, only what lies below it. A publisher nested two levels
    // deep gives "4/70={", "4/90={", "2/7='Bantam'", "}", "}".
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const TXarTaggedElement* child = element.GetChild(i);
        std::string text = std::to_string(child->GetTagType()) + "/" + child->GetTagValue().AsString();
        if (child->GetContentKind() == ckSubtree) {
            out.push_back(text + "={");
            Walk(*child, out);
            out.push_back("}");
        } else {
            out.push_back(text + "='" + child->GetContent().AsString() + "'");
        }
    }
}

// The same texts from YAZ's print of the n-th present response (from 1) of
// an apdulog file: "tagType", "tagValue choice" and "content choice" lines.
std::vector<std::string> YazElements(const std::string& file, int response)
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/z3950/" + file);
    std::vector<std::string> out;
    std::string line;
    int seen = 0;
    enum { None, Tag, Content } expect = None;
    // The innermost open subtree is last, so nested ones close in reverse order.
    std::vector<size_t> openSubtrees;  // indentation of each open "subtree {"
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos) continue;
        std::string text = line.substr(at);
        // A level prefix is cut off so that the comparisons below see the text proper; the column
        // moves along with it.
        if (text.rfind("level=", 0) == 0) {
            const size_t blank = text.find(' ');
            at += blank;
            text = text.substr(text.find_first_not_of(' ', blank));
        }
        if (text == "presentResponse {") {
            ++seen;
            continue;
        }
        // Lines of the responses before and after the wanted one are skipped; the next request
        // ends the reading.
        if (seen != response) continue;
        if (text.rfind("presentRequest", 0) == 0) break;
        // Keeps the quotes, because Walk puts them around contents too.
        auto quoted = [&](const std::string& s) { return s.substr(s.find('\'')); };
        if (text.rfind("tagType ", 0) == 0) {
            // Starts a new entry that the following lines complete: "tagType 4" gives "4/", the
            // tag value makes it "4/52", and the content adds the rest.
            out.push_back(text.substr(8) + "/");
        } else if (text == "tagValue choice") {
            expect = Tag;
        } else if (text == "content choice") {
            expect = Content;
        } else if (expect == Tag && (text.rfind("numeric ", 0) == 0 || text.rfind("string ", 0) == 0)) {
            const std::string value = text.substr(text.find(' ') + 1);
            // Walk writes tag values without quotes, so a text tag loses its own: 'branch' becomes
            // branch, while a numeric 52 stays as it is.
            out.back() += value.front() == '\'' ? value.substr(1, value.size() - 2) : value;
            expect = None;
        } else if (expect == Content && text == "subtree {") {
            out.back() += "={";
            openSubtrees.push_back(at);
            expect = None;
        } else if (expect == Content && text.rfind("string ", 0) == 0) {
            out.back() += "=" + quoted(text);
            // Other constructs in the print close with a brace as well. Only one in the column of
            // the innermost open subtree ends that subtree.
            expect = None;
        } else if (text == "}" && !openSubtrees.empty() && openSubtrees.back() == at) {
            out.push_back("}");
            openSubtrees.pop_back();
        }
    }
    return out;
}

TPartialPtr<TXarRecord> CaptureRecord(const std::string& capture)
{
    // The record class has to be registered before the response is asked for its record.
    RegisterGRS1RecordClass();
    TXarPresentResponse response(nullptr, testing::DecodeCapture(capture));
    // A fatal assertion needs a void function, so this one only records the failure. The caller's
    // check of the cast stops the test when no usable record came back.
    EXPECT_EQ(response.GetInteger(1), 1);
    return response.GetRecord(0);
}

// ---------------------------------------------------------------------------
// The captured GRS-1 present responses

TEST(GenericRecordCaptures, NestedNumericTagsAsYazPrintsThem)
{
    TPartialPtr<TXarRecord> record = CaptureRecord("18-presentResponse-grs1-nested-numeric-tags.ber");
    // The cast would accept a derived class as well; the typeid comparison below pins the exact
    // one.
    auto* grs1 = dynamic_cast<TXarGenericRecord*>(record.get());
    ASSERT_NE(grs1, nullptr);
    EXPECT_EQ(typeid(*grs1), typeid(TXarGenericRecord));  // no schema element
    EXPECT_EQ(grs1->GetRecordSyntax(), GRS1RecordSyntax);
    std::vector<std::string> ours;
    Walk(*grs1->GetRoot(), ours);
    const std::vector<std::string> yaz = YazElements("apdulog-capture3.txt", 1);
    // A file that does not open, or has no such response, gives an empty list. Stopping here names
    // that cause instead of a mismatch.
    ASSERT_FALSE(yaz.empty());
    EXPECT_EQ(ours, yaz);
    ExpectMirrors(*grs1->GetRoot());

    TXarTaggedElement* root = grs1->GetRoot();
    EXPECT_EQ(A::GetString("", 4, 52, -1, true, root), "Robert M. Pirsig");
    // The path goes down one level per step. The first step asks for occurrence 1 explicitly,
    // which must also match an element that was sent without one.
    const TXarTaggedElement* publisher = root->FindElement({{4, 70, 1}, {4, 90, -1}, {2, 7, -1}});
    ASSERT_NE(publisher, nullptr);
    EXPECT_EQ(publisher->GetTagOccurrence(), 1);  // none on the wire
    EXPECT_EQ(publisher->GetContent(), ElementValue("Transworld Publishers, ltd."));
    EXPECT_EQ(root->CountElements({{4, 70, -1}, {4, 90, -1}, {2, 7, -1}}), 1);
}

TEST(GenericRecordCaptures, StringTagsAreWalkedAndNeverMatchANumber)
{
    TPartialPtr<TXarRecord> record = CaptureRecord("19-presentResponse-grs1-string-tags.ber");
    auto* grs1 = dynamic_cast<TXarGenericRecord*>(record.get());
    ASSERT_NE(grs1, nullptr);
    std::vector<std::string> ours;
    Walk(*grs1->GetRoot(), ours);
    EXPECT_EQ(ours, YazElements("apdulog-capture3.txt", 2));

    TXarTaggedElement* root = grs1->GetRoot();
    EXPECT_EQ(A::GetString("", 2, 1, -1, true, root), "Zen and the art of motorcycle maintenance");
    EXPECT_EQ(A::GetString("", 2, 2, -1, true, root), "Pirsig, Robert M.");
    // The number 0 must not match an element whose tag is text. The default "none" coming back
    // confirms that nothing was found.
    EXPECT_EQ(A::CountElements(3, 0, root), 0);
    EXPECT_EQ(A::GetString("none", 3, 0, -1, true, root), "none");
    const TXarTaggedElement* branch = root->GetChild(2);
    EXPECT_EQ(branch->GetTagValue(), ElementValue("branch"));
    EXPECT_EQ(branch->GetChild(1)->GetContent(), ElementValue("917.3 PIR"));
}

TEST(GenericRecordCaptures, ChangesDeepInTheTreeSurviveTheCodec)
{
    TPartialPtr<TXarRecord> record = CaptureRecord("18-presentResponse-grs1-nested-numeric-tags.ber");
    auto* grs1 = dynamic_cast<TXarGenericRecord*>(record.get());
    ASSERT_NE(grs1, nullptr);
    // The changes start two levels down, so they have to reach the enclosing lists for the encoded
    // record to show them.
    TXarTaggedElement* inner = grs1->GetRoot()->FindElement({{4, 70, -1}, {4, 90, -1}});
    ASSERT_NE(inner, nullptr);
    A::SetValue(ElementValue("Bantam"), 2, 7, -1, true, inner);
    A::SetValue(ElementValue(1974), 4, 91, -1, true, inner);
    // Setting an empty value removes the element: the expected texts below have no 4/52 left.
    A::SetValue(ElementValue(), 4, 52, -1, true, grs1->GetRoot());
    ExpectMirrors(*grs1->GetRoot());

    TBERValue decoded = RoundTrip(grs1->GetData());
    // Compared before the decoded value is moved into the second record.
    EXPECT_EQ(decoded, grs1->GetData());
    TXarGenericRecord back(GRS1RecordSyntax, std::move(decoded));
    std::vector<std::string> walked;
    Walk(*back.GetRoot(), walked);
    EXPECT_EQ(walked, (std::vector<std::string>{"4/70={", "4/90={", "2/7='Bantam'", "4/91='1974'", "}", "}"}));
}

TEST(GenericRecordCaptures, ACopiedTreeEncodesLikeTheReceivedOne)
{
    for (const char* capture :
         {"18-presentResponse-grs1-nested-numeric-tags.ber", "19-presentResponse-grs1-string-tags.ber"}) {
        SCOPED_TRACE(capture);
        TPartialPtr<TXarRecord> record = CaptureRecord(capture);
        auto* grs1 = dynamic_cast<TXarGenericRecord*>(record.get());
        ASSERT_NE(grs1, nullptr);
        // The copy has no record of its own. Its children are moved one by one into a new record,
        // always the first one, which keeps their order and ends the loop when the copy is empty.
        std::unique_ptr<TXarTaggedElement> copy = TXarTaggedElement::CreateCopy(grs1->GetRoot());
        TXarGenericRecord built;
        while (copy->GetChildCount() > 0) built.GetRoot()->AddElement(copy->RemoveElement(copy->GetChild(0)));
        ExpectMirrors(*built.GetRoot());
        // Equality with the received data shows that neither the copying nor the moving lost a
        // tag, an occurrence or a content.
        EXPECT_EQ(RoundTrip(built.GetData()), grs1->GetData());
    }
}

// ---------------------------------------------------------------------------
// Records built on the client

TEST(GenericRecord, BuiltOnTheClientEncodesAndDecodesBack)
{
    TXarGenericRecord record;
    TXarTaggedElement* root = record.GetRoot();
    A::SetValue(ElementValue(SchemaOid(8)), 1, 1, -1, true, root);
    A::SetValue(ElementValue("Acme Books"), 4, 2, -1, true, root);
    A::SetValue(ElementValue(17), 4, 3, -1, true, root);
    A::SetValue(ElementValue(true), 4, 4, -1, true, root);
    A::SetValue(ElementValue::FromDateTime(EncodeDateTime(2024, 2, 29, 10, 30, 0, 0)), 4, 5, -1, true, root);
    // AddElement returns the element now in the tree, so its children can be set in place.
    TXarTaggedElement* address = root->AddElement(Element(4, 6, 1));
    // These reuse tags (4, 1) and (4, 2) one level down. A lookup covers only the children of the
    // element it is given, so "Acme Books" at the root and "Springfield" in here stay apart.
    A::SetValue(ElementValue("Main Street 1"), 4, 1, -1, true, address);
    A::SetValue(ElementValue("Springfield"), 4, 2, -1, true, address);
    TIntUnitRecord amount;
    // The value is a whole number that the scale factor shifts: 1999 with a scale of 2 reads back
    // as 19.99.
    amount.Value = "1999";
    amount.Unit.ScaleFactor = 2;
    root->AddElement(Element(4, 7, 1))->SetIntUnitContent(&amount);
    A::SetValue(ElementValue(18), 4, 3, -1, true, root);  // replaced, now last
    ExpectMirrors(*root);

    TBERValue decoded = RoundTrip(record.GetData());
    EXPECT_EQ(decoded, record.GetData());
    // Goes through the factory instead of a constructor, so the schema read from (1, 1) is part of
    // the round trip.
    TPartialPtr<TXarGenericRecord> back = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, std::move(decoded));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSchemaIdentifier(), SchemaOid(8));
    TXarTaggedElement* r = back->GetRoot();
    EXPECT_EQ(A::GetString("", 4, 2, -1, true, r), "Acme Books");
    EXPECT_EQ(A::GetInteger(0, 4, 3, -1, true, r), 18);
    // Replacing (4, 3) took the old element out and put the new one at the end, and that order
    // survives the codec.
    EXPECT_EQ(r->GetChild(r->GetChildCount() - 1)->GetTagValue(), ElementValue(3));
    EXPECT_TRUE(A::GetBoolean(false, 4, 4, -1, true, r));
    EXPECT_EQ(r->FindElement({{4, 5, -1}})->GetContent(),
              ElementValue::FromDateTime(EncodeDateTime(2024, 2, 29, 10, 30, 0, 0)));
    EXPECT_EQ(A::GetString("", 4, 2, -1, true, r->FindElement({{4, 6, 1}})), "Springfield");
    auto unit = r->FindElement({{4, 7, -1}})->GetCurrencyUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetValue(), TDecimalAmount::Parse("19.99"));
    ExpectMirrors(*r);
}

// ---------------------------------------------------------------------------
// Schema factory

class TTestLinkedRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
};

TEST(SchemaFactory, ChoosesTheRegisteredClassBySchema)
{
    // Without (1, 1), and for schemas without a row or a class: generic.
    for (const std::string& schema : {std::string(), SchemaOid(2), SchemaOid(65), SchemaOid(1), std::string("x")}) {
        SCOPED_TRACE(schema);
        auto record = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, ListWithSchema(schema));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(typeid(*record), typeid(TXarGenericRecord));
        // The identifier is returned as it was sent, even when no class belongs to it, as with
        // "x".
        EXPECT_EQ(record->GetSchemaIdentifier(), schema);
        EXPECT_EQ(A::GetInteger(0, 4, 2, -1, true, record->GetRoot()), 42);
        ExpectMirrors(*record->GetRoot());
    }
    // The table of names is separate from the registered creators: schema 26 has a name here,
    // although its creator is registered only further down. Two schemas may share one class name.
    EXPECT_EQ(GetSchemaClassName(SchemaOid(5)), "TLinkedBibRecord");
    EXPECT_EQ(GetSchemaClassName(SchemaOid(26)), "TLinkedBibRecord");
    EXPECT_EQ(GetSchemaClassName(SchemaOid(47)), "TQuestionRecord");
    for (int n : {2, 7, 13, 15, 16, 21, 35, 46, 65}) EXPECT_EQ(GetSchemaClassName(SchemaOid(n)), "") << n;
    // The total catches rows added or lost that the single checks above do not touch.
    int rows = 0;
    for (int n = 1; n <= 70; ++n) rows += GetSchemaClassName(SchemaOid(n)).empty() ? 0 : 1;
    EXPECT_EQ(rows, 59);

    RegisterSchemaRecordClassOf<TTestLinkedRecord>(SchemaOid(26));
    // Created between registering and clearing, with the assertions after both, so that a failing
    // one cannot leave the test class registered for other tests. An empty creator clears the
    // entry.
    auto linked = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, ListWithSchema(SchemaOid(26)));
    RegisterSchemaRecordClass(SchemaOid(26), {});
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(typeid(*linked), typeid(TTestLinkedRecord));
    // CreateRecord makes the root without a record; the constructor has to set it for the elements
    // below as well.
    EXPECT_EQ(linked->GetRoot()->GetChild(0)->GetRecord(), linked.get());
    ExpectMirrors(*linked->GetRoot());
    EXPECT_FALSE(IsSchemaClassRegistered(SchemaOid(26)));

    // A class can be registered only for a schema that has a row in the table.
    EXPECT_THROW(RegisterSchemaRecordClassOf<TTestLinkedRecord>(SchemaOid(2)), EAssertionFailed);
}

TEST(SchemaFactory, PickAndPatronProfileRecords)
{
    auto pick = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, ListWithSchema(SchemaOid(12)));
    ASSERT_NE(dynamic_cast<TXarPickRecord*>(pick.get()), nullptr);
    std::shared_ptr<IRecordId> id = pick->GetInterface<IRecordId>();
    ASSERT_NE(id, nullptr);
    // The pick record accepts an id but drops it, so the getter still answers with an empty text.
    id->SetRecordId("123");
    EXPECT_EQ(id->GetRecordId(), "");

    TXarGenericRecord scratch;
    A::SetValue(ElementValue(SchemaOid(11)), 1, 1, -1, true, scratch.GetRoot());
    // Both elements carry occurrence 1. The list must still hold both, which works only because
    // the matches are counted by position.
    for (const char* text : {"a", "b"}) scratch.GetRoot()->AddElement(Element(4, 2, 1, ElementValue(text)));
    // The first and only (4, 5) has occurrence 7 and an integer content: it is found as match 1
    // and listed as the text "9".
    scratch.GetRoot()->AddElement(Element(4, 5, 7, ElementValue(9)));
    auto profile = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
    auto* p = dynamic_cast<TXarPatronProfileRecord*>(profile.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetList(1), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p->GetList(2).empty());
    EXPECT_EQ(p->GetList(4), (std::vector<std::string>{"9"}));
    EXPECT_THROW(p->GetList(5), ERangeError);
}

TEST(SchemaFactory, PresentResponsesGiveTheSchemaClassOrAnEmptyGeneralRecord)
{
    RegisterGRS1RecordClass();
    // Wraps a list the way a record arrives inside a response, so the tests below go through the
    // record factory and not straight to the schema factory.
    auto external = [](const std::string& schema) {
        return TBERValue::ExternalValue(GRS1RecordSyntax, ListWithSchema(schema));
    };
    TBERValue pick = external(SchemaOid(12));
    TPartialPtr<TXarRecord> record = CreateRecordFromExternal(pick);
    EXPECT_NE(dynamic_cast<TXarPickRecord*>(record.get()), nullptr);

    // A class that makes nothing for its content, in place of the shipping
    // class, which is given back: later tests of the process use it.
    const TSchemaRecordCreator* registered = FindSchemaRecordClass(SchemaOid(64));
    // Copied by value, because the pointer leads to the entry that the next statement replaces.
    // Without a registered class, the empty creator later restores that state.
    const TSchemaRecordCreator shippingClass = registered ? *registered : TSchemaRecordCreator();
    RegisterSchemaRecordClass(SchemaOid(64), [](const std::string&, TBERValue, std::unique_ptr<TXarTaggedElement>) {
        return TPartialPtr<TXarGenericRecord>();
    });
    // The schema factory passes the creator's null on; it does not fall back to the generic class.
    EXPECT_EQ(TXarGenericRecord::CreateRecord(GRS1RecordSyntax, ListWithSchema(SchemaOid(64))), nullptr);
    TBERValue shipping = external(SchemaOid(64));
    TPartialPtr<TXarRecord> empty = CreateRecordFromExternal(shipping);
    // Put back before the assertions, which may leave the test early.
    RegisterSchemaRecordClass(SchemaOid(64), shippingClass);
    ASSERT_NE(empty, nullptr);
    // One level up, the null turns into a plain general record that keeps the syntax but carries
    // no data.
    EXPECT_EQ(typeid(*empty), typeid(TXarGeneralRecord));
    EXPECT_EQ(empty->GetRecordSyntax(), GRS1RecordSyntax);
    EXPECT_FALSE(static_cast<TXarGeneralRecord&>(*empty).GetData().IsPresent());
}

// ---------------------------------------------------------------------------
// Merging

class TOPACTestRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // Both records of a merge have to answer true, or MergeOPACGroups leaves them alone.
    bool IsOPACRecord() const override { return true; }
};

// Items (4, 82) with the given own occurrences, each a subtree of (4, 1) and
// (4, 2) texts "<prefix><occurrence>", and the item count (4, 85).
template <class T = TXarGenericRecord>
TPartialPtr<T> ItemsRecord(const std::string& prefix, std::initializer_list<int> occurrences, int count)
{
    // The absent list becomes an empty one in the constructor, so the root is there to be filled.
    auto record = MakePartial<T>(GRS1RecordSyntax, TBERValue());
    // The count is free and need not match the items: the merge test below holds two items with a
    // count of 4, which makes it easy to see whose count won.
    A::SetValue(ElementValue(count), 4, 85, -1, true, record->GetRoot());
    for (int occurrence : occurrences) {
        TXarTaggedElement* item = record->GetRoot()->AddElement(Element(4, 82, occurrence));
        item->AddElement(Element(4, 1, 1, ElementValue(prefix + std::to_string(occurrence))));
        item->AddElement(Element(4, 2, 1, ElementValue(prefix + std::to_string(occurrence))));
    }
    return record;
}

TEST(GenericRecord, MergeTagsAddsNewItemsAndMergesEqualOnes)
{
    // Only occurrence 2 is on both sides. Items 3 and 4 are new, and item 1 is known only to the
    // held record.
    auto held = ItemsRecord("held", {1, 2}, 4);
    auto fetched = ItemsRecord("new", {3, 2, 4}, 9);
    // Item 2 of the fetched record has a child that the held one lacks.
    fetched->GetRoot()->FindElementByOccurrence({{4, 82, 2}})->AddElement(Element(4, 3, 1, ElementValue("extra")));
    // Turns the held item's (4, 2) into (4, 9), a child that the fetched item lacks. It has to
    // survive the merge, while the fetched (4, 2) finds no partner and is added.
    held->GetRoot()->FindElementByOccurrence({{4, 82, 2}})->GetChild(1)->SetContent(ElementValue("held only"));
    held->GetRoot()->FindElementByOccurrence({{4, 82, 2}})->GetChild(1)->SetTagValue(ElementValue(9));

    held->MergeTags(fetched.get(), {4, 82, -1});
    // The items are moved, not copied, so none is left in the fetched record.
    EXPECT_EQ(A::CountElements(4, 82, fetched->GetRoot()), 0);
    TXarTaggedElement* root = held->GetRoot();
    EXPECT_EQ(A::CountElements(4, 82, root), 4);
    for (int occurrence : {1, 2, 3, 4}) EXPECT_NE(root->FindElementByOccurrence({{4, 82, occurrence}}), nullptr);
    std::vector<std::string> item2;
    Walk(*root->FindElementByOccurrence({{4, 82, 2}}), item2);
    // The held item starts as 4/1, 4/9. The fetched 4/1 replaces the old one and goes behind 4/9,
    // then 4/2 and 4/3 follow. An untouched child thus ends up first.
    EXPECT_EQ(item2, (std::vector<std::string>{"4/9='held only'", "4/1='new2'", "4/2='new2'", "4/3='extra'"}));

    // A numeric group is replaced by the other's.
    held->MergeTags(fetched.get(), {4, 85, -1});
    // The counts are plain values, so nothing is merged: the held 4 is removed and the fetched 9
    // takes its place.
    EXPECT_EQ(A::CountElements(4, 85, root), 1);
    EXPECT_EQ(A::GetInteger(0, 4, 85, -1, true, root), 9);
    ExpectMirrors(*root);
    ExpectMirrors(*fetched->GetRoot());
    EXPECT_EQ(RoundTrip(held->GetData()), held->GetData());

    // MergeTags asserts on a null record, whereas MergeOPACGroups returns quietly.
    EXPECT_THROW(held->MergeTags(nullptr, {4, 82, -1}), EAssertionFailed);
}

TEST(GenericRecord, MergeOPACGroupsOnlyBetweenOPACRecords)
{
    auto opac = ItemsRecord<TOPACTestRecord>("held", {1}, 2);
    auto other = ItemsRecord<TOPACTestRecord>("new", {2}, 2);
    A::SetValue(ElementValue(1), 4, 86, -1, true, other->GetRoot());
    other->GetRoot()->AddElement(Element(4, 83, 1, ElementValue("holdings")));
    auto plain = ItemsRecord("plain", {3}, 3);

    // The plain record's item 3 must not arrive, although it has the tags of an OPAC item.
    opac->MergeOPACGroups(plain.get());
    EXPECT_EQ(A::CountElements(4, 82, opac->GetRoot()), 1);
    opac->MergeOPACGroups(other.get());
    TXarTaggedElement* root = opac->GetRoot();
    // Items 1 and 2 differ in occurrence, so both remain side by side.
    EXPECT_EQ(A::CountElements(4, 82, root), 2);
    EXPECT_EQ(A::GetInteger(0, 4, 86, -1, true, root), 1);
    EXPECT_EQ(A::GetString("", 4, 83, -1, true, root), "holdings");
    // The other record held nothing but the four groups 85, 86, 82 and 83, so moving them leaves
    // its root empty.
    EXPECT_EQ(other->GetRoot()->GetChildCount(), 0);
    ExpectMirrors(*root);
}

}  // namespace
}  // namespace halvex
