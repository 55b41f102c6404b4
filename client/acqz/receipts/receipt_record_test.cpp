// The receipt as the server sends it: optional lists that stay absent, the
// counts of received, returned and expected copies, the receipt history's
// add and delete rules, the volume parts still to come in their order, copies
// that share their notes, and the errors each class names itself by.
#include "client/acqz/receipts/receipt_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/receipts/receipt_test_support.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"

namespace halvex {
namespace receipt_record_test {
namespace {

using namespace receipt_test;

// The helpers build server elements, and the three counts are read from the decoded line. In the
// first case 5 are ordered, 3 came with status 1 and 2 went back: received is 3, returned is 2 and
// expected is 5 - 3 = 2, so a return neither lowers the received count nor raises the expected
// one. In the second case 2 - 3 would be -1 and must come out as 0.
TEST(ReceiptRecordTest, ALineCountsReturnedCopiesApartFromReceivedOnes)
{
    const struct {
        const char* Name;
        int Ordered;
        std::vector<std::pair<int, int>> Copies;  // quantity, status
        int Received, Returned, Expected;
    } cases[] = {
        {"a return of two copies counts two", 5, {{3, 1}, {2, kReceiptStatusReturned}}, 3, 2, 2},
        {"more received than ordered expects none", 2, {{3, 1}}, 3, 0, 0},
        {"only returns", 4, {{1, kReceiptStatusReturned}, {1, kReceiptStatusReturned}}, 0, 2, 4},
        {"no history", 4, {}, 0, 0, 4},
    };
    for (const auto& c : cases) {
        std::vector<TBERValue> copies;
        for (const auto& [quantity, status] : c.Copies) copies.push_back(CopyElement(quantity, status, -1));
        TBERValue line = LineElement(1, c.Ordered);
        // The slot stays unset for the case without history. An empty sequence there would be a
        // present element, and the case is about a line whose history was not sent at all.
        if (!copies.empty()) line[Slot(8)] = TBERValue::SequenceOf(std::move(copies));
        const auto receipt = Receipt(OverTheWire(ReceiptElement(501, {line})));
        const TXarReceiptLineItemRec& decoded = receipt->GetLineItems().GetItem(0);
        EXPECT_EQ(decoded.GetQuantityReceived(), c.Received) << c.Name;
        EXPECT_EQ(decoded.GetQuantityReturned(), c.Returned) << c.Name;
        EXPECT_EQ(decoded.GetQuantityExpected(), c.Expected) << c.Name;
        // The list must be missing exactly when the case has no copies. The table's own vector is
        // asked, because the local one has been moved from by now.
        EXPECT_EQ(decoded.GetReceivedCopies() == nullptr, c.Copies.empty()) << c.Name;
    }
}

TEST(ReceiptRecordTest, AbsentElementsStayAbsentAndAPresentCountAlwaysGivesADistribution)
{
    // Three lines differ only in what was sent: the first has none of the optional elements
    // checked below, the second has a distribution count of 0 but no groups, and the third has a
    // title id, a count, two groups and an order price.
    TBERValue bare = LineElement(1, 2);
    TBERValue counted = LineElement(2, 2);
    counted[Slot(10)] = TBERValue::Integer(0);
    TBERValue full = LineElement(3, 2);
    full[Slot(5)] = TBERValue::Integer(77);
    full[Slot(10)] = TBERValue::Integer(1);
    full[Slot(11)] = TBERValue::SequenceOf({GroupElement(10000, 2, 1, 3), GroupElement(20000, 1, 0, 3)});
    full[Slot(23)] = acq_test::Amount("1995", "EUR", 2);
    const auto receipt = Receipt(OverTheWire(ReceiptElement(501, {bare, counted, full})));
    const TXarReceiptLineItems& lines = receipt->GetLineItems();
    // Stops the test here on a wrong count, since the GetItem calls below would raise a range
    // error and hide the real cause.
    ASSERT_EQ(lines.GetCount(), 3);

    const TXarReceiptLineItemRec& b = lines.GetItem(0);
    EXPECT_EQ(b.BibId, -1);  // a deleted title
    EXPECT_EQ(b.DistributionCount, -1);
    EXPECT_EQ(b.GetDistribution(), nullptr);
    EXPECT_EQ(b.GetOrderPrice(), nullptr);
    EXPECT_EQ(b.GetDiscountPrice(), nullptr);
    EXPECT_EQ(b.GetReceiveValues(), nullptr);
    EXPECT_EQ(b.GetLocations(), nullptr);
    EXPECT_EQ(b.GetNotes(), nullptr);
    EXPECT_EQ(b.PurchaseRequestId, -1);

    // The count alone, even 0, makes the line build a distribution. Without a group chain that
    // list holds one empty entry, so its count is 1 and its library code is the default -1.
    ASSERT_NE(lines.GetItem(1).GetDistribution(), nullptr);
    ASSERT_EQ(lines.GetItem(1).GetDistribution()->GetCount(), 1);
    EXPECT_EQ(lines.GetItem(1).GetDistribution()->GetDist(0).LibraryCode, -1);

    const TXarReceiptLineItemRec& f = lines.GetItem(2);
    EXPECT_EQ(f.BibId, 77);
    ASSERT_EQ(f.GetDistribution()->GetCount(), 2);
    EXPECT_EQ(f.GetDistribution()->GetDist(1).LibraryCode, 20000);
    EXPECT_EQ(f.GetDistribution()->GetDist(0).DistributedQuantity, 1);
    ASSERT_NE(f.GetOrderPrice(), nullptr);
    // The amount travels as whole digits with a number of decimals: "1995" with 2 decimals reads
    // as 19.95.
    EXPECT_EQ(f.GetOrderPrice()->GetValue(), TDecimalAmount::Parse("19.95"));

    // Copying must not turn absent parts into empty objects, because callers tell the two apart by
    // nullptr. For the priced line the pointers must differ while the values agree, which shows
    // that the copy owns its own price.
    const auto copied = TXarReceiptLineItemRec::CreateCopy(&b);
    EXPECT_EQ(copied->GetOrderPrice(), nullptr);
    EXPECT_EQ(copied->GetDistribution(), nullptr);
    const auto priced = TXarReceiptLineItemRec::CreateCopy(&f);
    ASSERT_NE(priced->GetOrderPrice(), nullptr);
    EXPECT_NE(priced->GetOrderPrice(), f.GetOrderPrice());
    EXPECT_EQ(priced->GetOrderPrice()->GetValue(), f.GetOrderPrice()->GetValue());
}

TEST(ReceiptRecordTest, TheLastDeletedCopyTakesTheHistoryWithIt)
{
    TBERValue line = LineElement(1, 3);
    line[Slot(8)] = TBERValue::SequenceOf({CopyElement(1, 1, 40)});
    auto receipt = Receipt(OverTheWire(ReceiptElement(501, {line})));
    TXarReceiptLineItemRec& decoded = receipt->GetLineItems().GetItem(0);
    // The flag is set on the entry inside the history, so the receipt can only answer true by
    // asking its lines, and they their copies. Once the entry is deleted both must answer false,
    // although there is no list left to look through.
    decoded.GetReceivedCopies()->GetCopy(0).PrintReceipt = true;
    EXPECT_TRUE(receipt->HasPrintRequest());

    decoded.DeleteReceivedCopy(0);
    EXPECT_EQ(decoded.GetReceivedCopies(), nullptr);
    EXPECT_FALSE(decoded.HasPrintRequest());
    EXPECT_FALSE(receipt->HasPrintRequest());
    // With the history gone the line itself refuses the index, with its own message and not that
    // of the history list.
    EXPECT_EQ(Raised([&] { decoded.DeleteReceivedCopy(0); }), "Acqz Receipts: Data out of range.");
}

TEST(ReceiptRecordTest, AUniqueAddKeepsOnlyACopyForANewPlace)
{
    auto receipt = Receipt(OverTheWire(ReceiptElement(501, {LineElement(1, 3)})));
    TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    // Sets only volume and location. The ship-to address, shipping method and treatment keep their
    // default -1 in each copy made here, so these two values alone decide whether a copy counts as
    // equal.
    auto made = [](const char* volume, int32_t location) {
        auto copy = std::make_unique<TXarReceivedCopyRec>();
        copy->Volume = volume;
        copy->LocationId = location;
        return copy;
    };
    EXPECT_TRUE(line.AddReceivedCopy(made("1", 10001), true));  // makes the history
    EXPECT_FALSE(line.AddReceivedCopy(made("1", 10001), true));
    EXPECT_TRUE(line.AddReceivedCopy(made("1", 10002), true));
    EXPECT_TRUE(line.AddReceivedCopy(made("2", 10001), true));
    // Without the unique rule an equal copy is kept too. Of the five adds only the second is
    // refused, which leaves four entries.
    EXPECT_TRUE(line.AddReceivedCopy(made("1", 10001), false));
    EXPECT_EQ(line.GetReceivedCopies()->GetCount(), 4);
    EXPECT_EQ(Raised([&] { line.AddReceivedCopy(nullptr, false); }), "TXarReceiptLineItemRec: nil data");
}

TEST(ReceiptRecordTest, ANewCopyHasNoServerIdsAndACopyOfItSharesItsNotes)
{
    // These defaults mark an entry the server has not seen: -1 stands for an id not yet given,
    // while quantity and date start at 0.
    const TXarReceivedCopyRec fresh;
    EXPECT_TRUE(fresh.IsNew);
    EXPECT_EQ(fresh.CopyRef, -1);
    EXPECT_EQ(fresh.StatusId, -1);
    EXPECT_EQ(fresh.ConditionId, -1);
    EXPECT_EQ(fresh.Quantity, 0);
    EXPECT_EQ(fresh.ReceiptDate, 0);
    EXPECT_EQ(fresh.TreatmentCode, -1);

    TBERValue entry = CopyElement(2, 1, 55);
    entry[Slot(7)] = NotesElement("Spine damaged");
    entry[Slot(11)] = TBERValue::Text("kept");
    const TBERValue wire = OverTheWire(ReceiptElement(1, {[&] {
        TBERValue line = LineElement(1, 2);
        line[Slot(8)] = TBERValue::SequenceOf({entry});
        return line;
    }()}));
    const auto receipt = Receipt(wire);
    TXarReceivedCopyRec& read = receipt->GetLineItems().GetItem(0).GetReceivedCopies()->GetCopy(0);
    EXPECT_FALSE(read.IsNew);
    EXPECT_EQ(read.CopyRef, 55);
    EXPECT_EQ(read.ReceiptDate, EncodeDateTime(2026, 5, 4, 0, 0, 0, 0));
    // Both print flags are set so that the copy can show the difference: PrintRequested belongs to
    // one entry and is dropped, ReturnPrint is carried over.
    read.PrintRequested = true;
    read.ReturnPrint = true;
    const auto copy = TXarReceivedCopyRec::CreateCopy(&read);
    EXPECT_FALSE(copy->PrintRequested);
    EXPECT_TRUE(copy->ReturnPrint);
    EXPECT_EQ(copy->ExtraText, "kept");
    ASSERT_NE(copy->Notes, nullptr);
    // Compares the pointers, not the texts. Source and copy hold the same notes object, so a
    // change made through one is seen through the other.
    EXPECT_EQ(copy->Notes.get(), read.Notes.get());
}

// A part is still to come while fewer are received than ordered, so "10" with 1 of 2 stays and "1"
// with 2 of 2 goes. In the mixed case "10a" is not all digits, so the two compare as text and '1'
// sorts before '9', which puts "10a" first.
TEST(ReceiptRecordTest, TheVolumesStillToComeAreSortedAsNumbersWhenTheyAreNumbers)
{
    const struct {
        const char* Name;
        std::vector<std::tuple<const char*, int, int>> Parts;  // designation, ordered, received
        std::vector<std::string> Left;
    } cases[] = {
        {"digits as numbers", {{"10", 2, 1}, {"9", 2, 0}}, {"9", "10"}},
        {"letters by character", {{"B", 1, 0}, {"A", 1, 0}}, {"A", "B"}},
        {"a received part is left out", {{"1", 2, 2}, {"2", 2, 1}}, {"2"}},
        {"mixed compares as text", {{"9", 1, 0}, {"10a", 1, 0}}, {"10a", "9"}},
    };
    for (const auto& c : cases) {
        std::vector<TBERValue> parts;
        for (const auto& [designation, ordered, received] : c.Parts)
            parts.push_back(VolumeElement(designation, ordered, received));
        const TBERValue chain = TBERValue::SequenceOf(std::move(parts));
        const TXarAcqzReceiptVolumePartList all(&chain);
        const auto left = TXarAcqzReceiptVolumePartList::CreateUnreceived(&all);
        std::vector<std::string> designations;
        for (int i = 0; i < left->GetCount(); ++i) designations.push_back(left->GetPart(i).Designation);
        EXPECT_EQ(designations, c.Left) << c.Name;
    }
    // A list made from nullptr starts with one empty part, so the added part is the second. Its
    // ordered quantity of -1 tells it from that first one, which has 0.
    TXarAcqzReceiptVolumePartList empty(nullptr);
    EXPECT_EQ(empty.GetCount(), 1);
    TXarAcqzReceiptVolumeRecord& added = empty.AddPart();
    EXPECT_EQ(added.QuantityOrdered, -1);
    // Frees the part, so the reference must not be used after this call. Only the count is checked
    // from here on.
    empty.RemovePart(&added);
    EXPECT_EQ(empty.GetCount(), 1);
}

TEST(ReceiptRecordTest, NothingToBuildFromIsRefusedByName)
{
    // The lines element is taken out altogether. That differs from an empty chain, which is
    // accepted and gives a receipt with no lines, as the last case of the table uses to reach the
    // range error.
    const TBERValue noLines = [] {
        TBERValue body = ReceiptElement(1, {});
        body[Slot(3)] = TBERValue();
        return body;
    }();
    // The bad indexes follow from how each list starts. A received-copies list made from nothing
    // is empty, so 0 is already outside; a distribution made from nullptr has one entry, so 1 is
    // the first index outside. Index -1 checks the lower end.
    const struct {
        const char* Name;
        std::function<void()> Run;
        const char* Raised;
    } cases[] = {
        {"a receipt without lines", [&] { Receipt(noLines); }, "TXarReceiptLineItems: nil constructor data."},
        {"no receipt to copy", [] { TXarRecAcqzReceipt::CreateCopy(nullptr); },
         "TXarRecAcqzReceipt: Nil Constructor Data"},
        {"no line", [] { TXarReceiptLineItemRec line(nullptr); }, "TXarReceiptLineItemRec: nil constructor data"},
        {"no copy to copy", [] { TXarReceivedCopyRec::CreateCopy(nullptr); },
         "Acqz Received Copy Record: Data out of range"},
        {"no history to copy", [] { TXarReceivedCopies::CreateCopy(nullptr); },
         "Acqz Received Copies List: Data out of range"},
        {"a copy past the end", [] { TXarReceivedCopies().GetCopy(0); },
         "Acqz Receipt History List: Data out of range"},
        {"no distribution to copy", [] { TXarReceiptGroupDistList::CreateCopy(nullptr); },
         "TXarReceiptGroupDistList: Nil Constructor Data"},
        {"a distribution past the end", [] { TXarReceiptGroupDistList(nullptr).GetDist(1); },
         "TXarReceiptGroupDistList: Data out of range"},
        {"no part to copy", [] { TXarAcqzReceiptVolumeRecord::CreateCopy(nullptr); },
         "TXarAcqzReceiptVolumeRecord: Nil Constructor Data"},
        {"a part past the end", [] { TXarAcqzReceiptVolumePartList(nullptr).GetPart(-1); },
         "TXarAcqzReceiptVolumeRecord: Data out of range"},
        {"a line past the end", [] { Receipt(ReceiptElement(1, {}))->GetLineItems().GetItem(0); },
         "Acqz Receipt List: Data out of range."},
    };
    for (const auto& c : cases) EXPECT_EQ(Raised(c.Run), c.Raised) << c.Name;
}

TEST(ReceiptRecordTest, TheFactoryMakesAReceiptAndACopyIsDeep)
{
    // Must come before the record is made from the external value, as the factory finds the
    // receipt class by its record syntax.
    RegisterReceiptRecordClass();
    TBERValue line = LineElement(4, 2);
    line[Slot(8)] = TBERValue::SequenceOf({CopyElement(1, 1, 9)});
    TBERValue external = TBERValue::ExternalValue(kReceiptSyntax, OverTheWire(ReceiptElement(501, {line})));
    TPartialPtr<TXarRecord> made = CreateRecordFromExternal(external);
    auto* receipt = dynamic_cast<TXarRecAcqzReceipt*>(made.get());
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->POId, 501);
    EXPECT_EQ(receipt->PONumber, "AB / 501");
    // This text has no element in the server's record, so it is set by hand to show that a copy
    // carries client-only fields as well.
    receipt->VendorNoteText = "Call first";

    const auto copy = TXarRecAcqzReceipt::CreateCopy(receipt);
    EXPECT_EQ(copy->VendorNoteText, "Call first");
    // Deleting the copy's only entry also removes the copy's list. The source must still have its
    // own, which would fail if the two shared lines or histories.
    copy->GetLineItems().GetItem(0).DeleteReceivedCopy(0);
    EXPECT_NE(receipt->GetLineItems().GetItem(0).GetReceivedCopies(), nullptr);
}

}  // namespace
}  // namespace receipt_record_test
}  // namespace halvex
