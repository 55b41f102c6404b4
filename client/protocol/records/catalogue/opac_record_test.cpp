// The OPAC records: the standard OPAC syntax from a captured present
// response, and the GRS-1 OPAC record built as the server sends it, with its
// readers, missing-part names and fetches through the holding search.

#include "client/protocol/records/catalogue/opac_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using test::Element;

std::string FirstMARCRecord()
{
    // Binary mode keeps the bytes unchanged, so the length stored in the record matches what was
    // read. If the file is missing, the text is empty and std::stoul throws.
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/zebra-sample-marc.mrc", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A MARC record opens with its own total length as five decimal digits, so "00720" would mean
    // the first 720 bytes.
    const size_t length = std::stoul(all.substr(0, 5));
    return all.substr(0, length);
}

// Builds an ordinary raw element and then replaces its content, field 3, with an octet string, the
// form in which this tree carries a whole MARC record.
std::unique_ptr<TXarTaggedElement> Octets(int32_t tag, int32_t occurrence, const std::string& octets)
{
    TBERValue raw = test::RawElement(4, tag, occurrence);
    raw[3] = TBERValue::Choice(ckOctets, TBERValue::Text(octets, TTagKind::TTbOctStr));
    return std::make_unique<TXarTaggedElement>(std::move(raw));
}

std::unique_ptr<TXarTaggedElement> Subtree(int32_t tag, int32_t occurrence)
{
    auto element = Element(4, tag, occurrence);
    element->AddElement(Element(4, 1, 1, 0));  // makes it a subtree
    return element;
}

// A title as the server sends it: schema at (1, 1), the MARC record, item
// count and the given items, holdings count and the given holdings (each with
// its MARC record and two of its item count).
TPartialPtr<TXarGenericRecord> MakeTitle(const std::vector<int>& items, int itemCount,
                                         const std::vector<int>& holdings, int holdingsCount)
{
    // The record's readers are made here, over a root that is still without the title's groups.
    // The tests therefore also rely on counts and items being read from the tree as it stands
    // later.
    auto opac = MakePartial<TXarOvelOPACRecord>();
    TXarTaggedElement* root = opac->GetRoot();
    auto schema = Element(1, 1, 1, "1.2.840.10003.13.1000.24.1");
    root->AddElement(std::move(schema));
    root->AddElement(Octets(81, 1, FirstMARCRecord()));
    // A negative count leaves the element out, so a test can tell an absent count from a count of
    // 0.
    if (itemCount >= 0) root->AddElement(Element(4, 85, 1, itemCount));
    // The numbers become tag occurrences, so {1, 4} with a count of 7 makes a title with gaps at 2
    // to 3 and 5 to 7.
    for (int n : items) root->AddElement(Subtree(82, n));
    if (holdingsCount >= 0) root->AddElement(Element(4, 86, 1, holdingsCount));
    for (int h : holdings) {
        auto element = Subtree(83, h);
        element->AddElement(Octets(70, 1, FirstMARCRecord()));
        // Each holding claims five items but carries only two, which leaves its items 3 to 5
        // missing.
        element->AddElement(Element(4, 85, 1, 5));
        element->AddElement(Subtree(82, 1));
        element->AddElement(Subtree(82, 2));
        root->AddElement(std::move(element));
    }
    return TPartialPtr<TXarGenericRecord>(opac.release());
}

// A reference cast throws std::bad_cast if the record is of another class, so no test carries on
// with a wrong type.
TXarOvelOPACRecord& OPAC(const TPartialPtr<TXarGenericRecord>& record)
{
    return dynamic_cast<TXarOvelOPACRecord&>(*record);
}

TEST(OPACRecord, StandardOPACSyntaxFromTheCapture)
{
    // The factory is shared by the whole program, so it is set only for as long as the capture is
    // being read.
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    TXarPresentResponse present(nullptr, testing::DecodeCapture("17-presentResponse-opac-with-holdings.ber"));
    ASSERT_GE(present.GetInteger(1), 1);
    auto record = present.GetRecord(0);
    // Cleared as soon as the record is made, so a failed assertion below, which leaves the test
    // early, cannot carry the factory over into other tests.
    SetMARCRecordFactory(nullptr);
    auto* opac = dynamic_cast<TXarOPACRecord*>(record.get());
    ASSERT_NE(opac, nullptr);
    EXPECT_EQ(opac->GetRecordSyntax(), "1.2.840.10003.5.102");
    ASSERT_NE(opac->GetMARCRecord(), nullptr);
    EXPECT_GT(opac->GetMARCRecord()->GetTagCount(), 0);
    // Its holdings are circulation data, not MARC holdings records.
    EXPECT_EQ(opac->GetHoldingsCount(), 0u);
}

TEST(OPACRecord, SchemaOneMakesTheOPACClass)
{
    // Has to come before CreateRecord, which relies on the registration to choose the class from
    // the schema element.
    RegisterOPACRecordClass();
    TBERValue list = TBERValue::SequenceOf();
    {
        // The scratch record only serves to build an element list. It is gone before the list is
        // used, so the record under test has to stand on the list alone.
        TXarGenericRecord scratch(GRS1RecordSyntax, TBERValue::SequenceOf());
        scratch.GetRoot()->AddElement(Element(1, 1, 1, "1.2.840.10003.13.1000.24.1"));
        scratch.GetRoot()->AddElement(Element(4, 85, 1, 2));
        list = test::RoundTrip(*scratch.GetRoot()->GetElementList());
    }
    auto record = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, std::move(list));
    auto* opac = dynamic_cast<TXarOvelOPACRecord*>(record.get());
    ASSERT_NE(opac, nullptr);
    EXPECT_TRUE(opac->IsOPACRecord());
    EXPECT_EQ(opac->GetItemCount(), 2);
    // Asked through the base pointer, to show that callers need not know the concrete class.
    EXPECT_NE(record->GetInterface<IOPACRecord>(), nullptr);
}

TEST(OPACRecord, ReadsItsGroups)
{
    auto record = MakeTitle({1, 2}, 2, {1}, 1);
    TXarOvelOPACRecord& opac = OPAC(record);
    ASSERT_NE(opac.GetMARCRecord(), nullptr);
    EXPECT_EQ(opac.GetMARCRecord()->GetOwner(), &opac);
    // Getting the same pointer twice shows that the record is loaded once and kept.
    EXPECT_EQ(opac.GetMARCRecord(), opac.GetMARCRecord());
    EXPECT_EQ(opac.GetItemCount(), 2);
    ASSERT_NE(opac.GetItem(1), nullptr);
    EXPECT_EQ(opac.GetItem(1)->GetOwner(), &opac);
    EXPECT_EQ(opac.GetItem(1), opac.GetItem(1));
    EXPECT_EQ(opac.GetHoldingsCount(), 1);
    ASSERT_NE(opac.GetHoldingsRecord(1), nullptr);
    EXPECT_NE(opac.GetHoldingsRecord(1)->GetMARCRecord(), nullptr);
    // 5 is the holding's stated count, not the two items that are really there.
    EXPECT_EQ(opac.GetHoldingsItemCount(1), 5);

    auto holdings = opac.GetHoldingsIterator();
    EXPECT_EQ(holdings->GetCount(), 1);
    holdings->First();
    auto first = holdings->CurrentHoldings();
    ASSERT_NE(first, nullptr);
    // The iterator must hand out the very record that a direct call gives, not a second copy.
    EXPECT_EQ(first->GetMARCRecord(), opac.GetHoldingsRecord(1));
    // The holding has no (4, 149), so this is the fallback value.
    EXPECT_EQ(first->GetRequestKind(), 1);
    EXPECT_FALSE(first->IsMasked());
    EXPECT_EQ(first->GetItemIterator()->GetCount(), 5);

    auto items = opac.GetItemIterator();
    int walked = 0;
    for (items->First(); !items->IsDone(); items->Next()) {
        // walked counts from 0 and items from 1, so the first step compares with item 1.
        EXPECT_EQ(items->CurrentItem(), opac.GetItem(walked + 1));
        ++walked;
    }
    EXPECT_EQ(walked, 2);
    // Without a search to ask, a missing part stays missing.
    EXPECT_EQ(opac.GetHoldingsItem(1, 3), nullptr);
}

TEST(OPACRecord, IndexErrors)
{
    // Both counts are left out and so read as 0, which puts even number 1 out of range.
    auto record = MakeTitle({}, -1, {}, -1);
    TXarOvelOPACRecord& opac = OPAC(record);
    EXPECT_EQ(opac.GetItemCount(), 0);
    EXPECT_EQ(opac.GetHoldingsCount(), 0);
    struct TCase {
        std::function<void()> Call;
        const char* Text;
    };
    // Items and holdings are numbered from 1, while circulars are indexed from 0. With nothing in
    // the title, 1 fails for the former and 0 already fails for the latter.
    const TCase cases[] = {
        {[&] { opac.GetItem(1); }, "TXarOvelOPACRecord: bad item index"},
        {[&] { opac.GetHoldingsRecord(1); }, "bad holdings index"},
        {[&] { opac.GetHoldingsItemCount(1); }, "bad holdings index"},
        {[&] { opac.GetAcqStatus(0); }, "Invalid acq status index"},
        {[&] { opac.GetCircular(0); }, "bad circular index"},
        {[&] { opac.GetShipment(-1); }, "bad shipment index"},
    };
    for (const TCase& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.Text;
        } catch (const ERangeError& e) {
            // The text is compared exactly, so changing a message in a reader breaks this test.
            EXPECT_STREQ(e.what(), c.Text);
        }
    }
}

TEST(OPACRecord, FlagsRequestsAndNestedGroups)
{
    auto record = MakeTitle({}, 0, {}, 0);
    TXarOvelOPACRecord& opac = OPAC(record);
    TXarTaggedElement* root = opac.GetRoot();
    EXPECT_FALSE(opac.IsMasked());
    opac.SetMasked(true);  // no (4, 59): nothing
    EXPECT_FALSE(opac.IsMasked());
    EXPECT_EQ(root->CountElements({{4, 59, -1}}), 0);
    // Once the element exists, even holding false, SetMasked has something to change.
    root->AddElement(Element(4, 59, 1, false));
    opac.SetMasked(true);
    EXPECT_TRUE(opac.IsMasked());
    root->AddElement(Element(4, 60, 1, true));
    // No value is given, as HasLinkedRecords looks only for the element itself.
    root->AddElement(Element(4, 89, 1));
    root->AddElement(Element(4, 211, 1, "<record/>"));
    // Adding text that is not a boolean does no harm; the error appears only when the flag is read
    // below.
    root->AddElement(Element(4, 139, 1, "nonsense"));
    EXPECT_TRUE(opac.HasArchive());
    EXPECT_FALSE(opac.GetFlag61());
    EXPECT_TRUE(opac.HasLinkedRecords());
    EXPECT_EQ(opac.GetXMLText(), "<record/>");
    EXPECT_THROW(opac.GetItemFlag139(), EConvertError);

    // Readers made over a tree that has them: statuses nested three deep,
    // request counts, circulars and shipments.
    TXarOvelOPACRecord built;
    TXarTaggedElement* top = built.GetRoot();
    // Three elements with tag 100, one inside the other, each with occurrence 1. The count of 3
    // below shows that nested statuses are counted as well as the outer one.
    auto first = Subtree(100, 1);
    auto second = Subtree(100, 1);
    second->AddElement(Subtree(100, 1));
    first->AddElement(std::move(second));
    top->AddElement(std::move(first));
    top->AddElement(Element(4, 87, 1, 7));
    top->AddElement(Element(4, 88, 1, 3));
    for (int i = 1; i <= 2; ++i) top->AddElement(Subtree(203, i));
    top->AddElement(Subtree(217, 1));
    // The readers of built were made while its tree was empty. Making a second record from the
    // list gives its readers a filled tree from the start.
    TXarOvelOPACRecord reread(GRS1RecordSyntax, test::RoundTrip(*top->GetElementList()));
    EXPECT_EQ(reread.GetAcqStatusCount(), 3);
    EXPECT_NE(reread.GetAcqStatus(2), nullptr);
    EXPECT_EQ(reread.GetTotalRequestCount(), 7);
    EXPECT_EQ(reread.GetUnsatisfiedRequestCount(), 3);
    // The tree has no element for this value, so it falls back to 0.
    EXPECT_EQ(reread.GetRequestValue(), 0);
    EXPECT_EQ(reread.GetCircularCount(), 2);
    EXPECT_EQ(reread.GetShipmentCount(), 1);
    // Index 1 is the second circular, the one with occurrence 2.
    EXPECT_EQ(reread.GetCircular(1)->GetElement()->GetTagOccurrence(), 2);
}

TEST(OPACRecord, ACountFromTheServerSizesNothing)
{
    // Two billion still fits a 32-bit int, whose limit is 2147483647, but a list sized by it would
    // be enormous. Lookups have to work from the one item that exists.
    auto record = MakeTitle({1}, 2000000000, {}, 2000000000);
    TXarOvelOPACRecord& opac = OPAC(record);
    EXPECT_EQ(opac.GetItemCount(), 2000000000);
    EXPECT_NE(opac.GetItem(1), nullptr);
    EXPECT_EQ(opac.GetItem(1999999999), nullptr);
    // The number equals the count, so it is in range and gives nullptr instead of throwing.
    EXPECT_EQ(opac.GetHoldingsRecord(2000000000), nullptr);
    // One step reaches the count and the run ends there, with no probe beyond it.
    EXPECT_EQ(opac.MissingItemsName(1999999999), "I1999999999-2000000000");
}

TEST(OPACRecord, ElementSetNamesForMissingParts)
{
    // Items 3 to 5 and holdings 2 to 4 are missing here.
    auto record = MakeTitle({1, 2}, 5, {1}, 4);
    TXarOvelOPACRecord& opac = OPAC(record);
    EXPECT_EQ(opac.MissingItemsName(3), "I3-5");
    EXPECT_EQ(opac.MissingItemsName(1), "");
    EXPECT_EQ(opac.MissingHoldingsName(2), "H2-4");
    // 4 is the last holding, so the run has one member and the name has no dash.
    EXPECT_EQ(opac.MissingHoldingsName(4), "H4");
    EXPECT_EQ(opac.MissingHoldingsItemsName(1, 3), "H1 HI3-5");
    EXPECT_EQ(opac.MissingHoldingsItemsName(1, 5), "H1 HI5");
    auto later = MakeTitle({1, 2, 3, 4}, 5, {}, 0);
    EXPECT_EQ(OPAC(later).MissingItemsName(5), "I5");
    // Item 4 ends the run at 3, although 5 to 7 are missing as well.
    auto gap = MakeTitle({1, 4}, 7, {}, 0);
    EXPECT_EQ(OPAC(gap).MissingItemsName(2), "I2-3");
}

// A search stand-in: records what it was asked and merges a prepared reply.
class TFakeSearch : public TObject, public IRecordRefresher {
public:
    bool InErrorState() const override { return Error; }
    void Refresh(std::uint32_t position, const std::string& elementSetName) override
    {
        // Keeps position and name together, so one comparison checks both.
        Asked.push_back(std::to_string(position) + " " + elementSetName);
        if (Reply) Target->MergeOPACGroups(Reply.get());
        // Called while the outer fetch is still running. Without the record's guard, this would
        // call Refresh again and recurse without end.
        if (Reenter) Target->FetchMissing("I9");
    }
    bool Error = false;
    bool Reenter = false;
    std::vector<std::string> Asked;
    // Not owned; the test must set it before a refresh that has a Reply or Reenter.
    TXarOvelOPACRecord* Target = nullptr;
    TPartialPtr<TXarGenericRecord> Reply;
};

TEST(OPACRecord, FetchesMissingPartsThroughItsSearch)
{
    auto record = MakeTitle({1, 2}, 5, {}, 0);
    TXarOvelOPACRecord& opac = OPAC(record);
    TFakeSearch search;
    search.Target = &opac;
    opac.SetOwner(&search);
    opac.SetResultSetPosition(4);
    // The reply holds just the three items that are missing, so one merge completes the title.
    search.Reply = MakeTitle({3, 4, 5}, 5, {}, 0);
    search.Reenter = true;  // a fetch from within the fetch is not started
    // Item 2 is present, so its missing name is empty and the search is not asked.
    EXPECT_NE(opac.GetItem(2), nullptr);
    EXPECT_TRUE(search.Asked.empty());
    TXarOvelItemRecord* third = opac.GetItem(3);
    // One entry proves two things: the run was requested as a whole from position 4, and the
    // nested "I9" never reached the search.
    ASSERT_EQ(search.Asked, std::vector<std::string>{"4 I3-5"});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetElement()->GetTagOccurrence(), 3);
    // Item 5 came with the same merge, so the number of requests stays at 1.
    EXPECT_NE(opac.GetItem(5), nullptr);
    EXPECT_EQ(search.Asked.size(), 1u);

    auto other = MakeTitle({1}, 3, {}, 0);
    TFakeSearch failed;
    // The record checks the error state before asking, so the item stays missing and nothing is
    // recorded.
    failed.Error = true;
    OPAC(other).SetOwner(&failed);
    EXPECT_EQ(OPAC(other).GetItem(2), nullptr);
    EXPECT_TRUE(failed.Asked.empty());
}

TEST(OPACRecord, FindItemWithStatusAsksTheItemClass)
{
    class TStatusItem : public TXarOvelItemRecord {
    public:
        using TXarOvelItemRecord::TXarOvelItemRecord;
        // Makes item 2 the only match, so the search has to pass over item 1 and stop before item
        // 3.
        bool HasStatus5710() const override { return GetElement()->GetTagOccurrence() == 2; }
    };
    // The creator is global, like the MARC factory above, and is cleared before the first
    // assertion can leave the test.
    SetItemRecordCreator([](TXarTaggedElement* element) -> TPartialPtr<TXarOvelItemRecord> {
        return MakePartial<TStatusItem>(element);
    });
    auto record = MakeTitle({1, 2, 3}, 3, {}, 0);
    TXarOvelItemRecord* found = OPAC(record).FindItemWithStatus();
    SetItemRecordCreator(nullptr);
    ASSERT_NE(found, nullptr);
    // The creator is already cleared, yet the same object comes back, because the record keeps the
    // items it has made.
    EXPECT_EQ(found, OPAC(record).GetItem(2));
    // With the creator cleared, the item does not report the status, so the walk runs to its end
    // and gives nullptr.
    auto plain = MakeTitle({1}, 1, {}, 0);
    EXPECT_EQ(OPAC(plain).FindItemWithStatus(), nullptr);
}

}  // namespace
}  // namespace halvex
