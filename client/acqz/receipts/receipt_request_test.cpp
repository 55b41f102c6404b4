// The modify-receipt request as the server decodes it: every copy of every
// line, the optional elements a copy leaves out, sets built twice, the
// lines that get enriched entries; and the print data of a copy and of a
// customer receipt, with the internal notes a receipt prints.
#include "client/acqz/receipts/receipt_request.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_test_support.h"
#include "client/acqz/shared/acqz_notes_test_support.h"
#include "client/protocol/add_response.h"

namespace halvex {
namespace receipt_request_test {
namespace {

using namespace receipt_test;

// Encodes the request's PDU and decodes it again, so the tests read the values a receiver would
// get and not the ones the setters stored. The two header checks are EXPECTs: a wrong subsystem or
// operation is reported, and the body is still returned to the caller.
TBERValue Sent(const TXarOvelRequest& request)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    EXPECT_EQ(PrivateOperationOf(wire), kModifyReceiptRequest);
    return PrivateOperationRecordOf(wire);
}

// Two lines: the first with three copies (the last a new one with no
// place), the second with none but a distribution and an enriched text.
TPartialPtr<TXarRecAcqzReceipt> TwoLines()
{
    TBERValue first = LineElement(1, 5);
    TBERValue placed = CopyElement(2, 1, 41);
    placed[Slot(8)] = TBERValue::Text("v.1");
    placed[Slot(9)] = TBERValue::Integer(3);
    placed[Slot(10)] = TBERValue::Integer(10001);
    placed[Slot(7)] = NotesElement("Spine damaged");
    first[Slot(8)] = TBERValue::SequenceOf({placed, CopyElement(1, 7, 42)});
    TBERValue second = LineElement(2, 3);
    second[Slot(10)] = TBERValue::Integer(2);
    // The arguments are library, ordered, distributed and group. Both entries have nothing
    // distributed yet and share group 3, and the test below finds library 20000 as the second
    // entry sent.
    second[Slot(11)] = TBERValue::SequenceOf({GroupElement(10000, 2, 0, 3), GroupElement(20000, 1, 0, 3)});
    // The round trip makes the record read decoded values, with elements that were never set
    // absent, before the local changes below are added.
    auto receipt = Receipt(OverTheWire(ReceiptElement(501, {first, second})));
    auto fresh = std::make_unique<TXarReceivedCopyRec>();
    fresh->Quantity = 1;
    fresh->StatusId = 1;
    fresh->PrintFile = "receipt.utf";
    receipt->GetLineItems().GetItem(0).AddReceivedCopy(std::move(fresh), false);
    receipt->GetLineItems().GetItem(1).EnrichedText = "gift";
    return receipt;
}

// Runs the setters in full on the fixture and checks the body element by element. The body and its
// entries are indexed from 0, while Slot takes the element number from 1, so body[3] is element 4,
// the copies.
TEST(ModifyReceiptRequestTest, EveryCopyOfEveryLineGoesWithOnlyTheElementsItHas)
{
    const auto receipt = TwoLines();
    TXarAcqzModifyReceiptRequest request(nullptr);
    request.SetOperation(kReceiptSave);
    request.SetPOId(receipt->POId);
    request.SetVendorId(receipt->VendorId);
    request.SetReceivedCopies(receipt->GetLineItems());
    // The second call must replace the first set: the count below is 3, where appending would give
    // 6.
    request.SetReceivedCopies(receipt->GetLineItems());  // built twice: one set
    request.SetDistribution(receipt->GetLineItems());
    request.SetEnrichedValues(receipt->GetLineItems());
    const TBERValue body = Sent(request);

    EXPECT_EQ(body[0].GetInt(), kReceiptSave);
    EXPECT_EQ(body[1].GetInt(), 501);
    EXPECT_EQ(body[2].GetInt(), 3);
    ASSERT_EQ(body[3].GetCount(), 3u);
    // One row for each entry, in sending order. A request copy starts with the line number, so the
    // copy reference, the notes and the volume text each sit one element later than in the
    // receipt: reference 6 becomes 7, notes 7 become 8, volume text 8 becomes 9. The new copy
    // lacks 8 to 13 but has 15, its print file, which the two server copies lack.
    const struct {
        int CopyRef;
        std::vector<int> Absent;  // elements
    } copies[] = {{41, {12, 13, 15}}, {42, {8, 9, 10, 11, 12, 13, 15}}, {-1, {8, 9, 10, 11, 12, 13}}};
    for (size_t i = 0; i < 3; ++i) {
        const TBERValue& entry = body[3][i];
        EXPECT_EQ(entry[Slot(1)].GetInt(), 1) << i;  // all of the first line
        EXPECT_EQ(entry[Slot(7)].GetInt(), copies[i].CopyRef) << i;
        for (int element : copies[i].Absent) EXPECT_FALSE(entry[Slot(element)].IsPresent()) << i << " " << element;
    }
    EXPECT_EQ(body[3][0][Slot(9)].GetText(), "v.1");
    // The path runs from the copy's notes to their first list, its first note and that note's
    // text, as NotesElement nests them.
    EXPECT_EQ(body[3][0][Slot(8)][0][0][Slot(3)].GetText(), "Spine damaged");
    EXPECT_EQ(body[3][2][Slot(15)].GetText(), "receipt.utf");

    ASSERT_EQ(body[4].GetCount(), 2u);  // the unselected libraries too
    // A distribution entry starts with its line number, here 2, and has the library as its third
    // element.
    EXPECT_EQ(body[4][1][0].GetInt(), 2);
    EXPECT_EQ(body[4][1][2].GetInt(), 20000);

    ASSERT_EQ(body[5].GetCount(), 1u);  // only the line with a text
    EXPECT_EQ(body[5][0][0].GetInt(), 2);
    // The line has a text but no receive values: the value list is still present, with nothing in
    // it.
    EXPECT_EQ(body[5][0][1].GetCount(), 0u);
    EXPECT_EQ(body[5][0][2].GetText(), "gift");
}

// Checks which of the six body elements are present at all. Lists with nothing to send are left
// out, not sent empty, while the first three elements go out even when no setter gave them a
// value.
TEST(ModifyReceiptRequestTest, WhatARequestCarriesByHowItWasBuilt)
{
    const struct {
        const char* Name;
        std::function<void(TXarRecAcqzReceipt&)> Change;
        std::vector<int> Present;  // of the six elements
    } cases[] = {
        {"as built from the receipt", [](auto&) {}, {1, 2, 3, 4, 5, 6}},
        {"no copies, no distribution, no values",
         [](TXarRecAcqzReceipt& r) {
             // Deleting index 0 moves the next copy up, so three rounds clear the line. The loop
             // ends because the copy list itself becomes null once the last copy is gone.
             TXarReceiptLineItemRec& first = r.GetLineItems().GetItem(0);
             while (first.GetReceivedCopies()) first.DeleteReceivedCopy(0);
             r.GetLineItems().GetItem(1).SetDistribution(nullptr);
             r.GetLineItems().GetItem(1).EnrichedText.clear();
         },
         {1, 2, 3}},
        {"a placeholder value is sent as it stands",
         [](TXarRecAcqzReceipt& r) {
             r.GetLineItems().GetItem(1).EnrichedText.clear();
             // A value list built from null is not empty: it holds one placeholder, which is
             // enough to give the line an entry although the second line's text was cleared.
             r.GetLineItems().GetItem(0).SetReceiveValues(std::make_unique<TXarAcqzEnrichedValueList>(nullptr));
         },
         {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        // Each case changes its own receipt, so what one removes can't affect the next.
        const auto receipt = TwoLines();
        c.Change(*receipt);
        TXarAcqzModifyReceiptRequest request(nullptr);
        request.SetReceivedCopies(receipt->GetLineItems());
        request.SetDistribution(receipt->GetLineItems());
        request.SetEnrichedValues(receipt->GetLineItems());
        const TBERValue body = Sent(request);
        for (int element = 1; element <= 6; ++element) {
            const bool expected = std::find(c.Present.begin(), c.Present.end(), element) != c.Present.end();
            EXPECT_EQ(body[Slot(element)].IsPresent(), expected) << c.Name << " " << element;
        }
        // SetOperation was not called, so the operation keeps its starting value of -1.
        EXPECT_EQ(body[0].GetInt(), -1) << c.Name;
    }
    const auto receipt = TwoLines();
    receipt->GetLineItems().GetItem(1).EnrichedText.clear();
    receipt->GetLineItems().GetItem(0).SetReceiveValues(std::make_unique<TXarAcqzEnrichedValueList>(nullptr));
    TXarAcqzModifyReceiptRequest request(nullptr);
    request.SetEnrichedValues(receipt->GetLineItems());
    const TBERValue body = Sent(request);
    ASSERT_EQ(body[5].GetCount(), 1u);
    EXPECT_EQ(body[5][0][1][0][0].GetInt(), -1);
    EXPECT_EQ(body[5][0][1][0][1].GetInt(), -1);
}

// Covers a copy whose location can't be looked up, and the input that Create and
// CreateForDistribution refuse.
TEST(ReceiptPrintDataTest, ACopyWithoutLocationsListPrintsNoLocationFields)
{
    const auto receipt = TwoLines();
    TXarReceiptLineItemRec& line = receipt->GetLineItems().GetItem(0);
    line.RequestCount = 2;
    const auto print = TXarPrintReceipt::Create(501, nullptr, "AB / 501", "Call first", 0, &line, 3);
    EXPECT_EQ(print->OrderIdText, "501");
    EXPECT_EQ(print->OrderNumber, "AB / 501");
    EXPECT_EQ(print->LineNumber, "1");
    // A number of -1 is turned into text like any other, not into an empty field.
    EXPECT_EQ(print->BibId, "-1");
    EXPECT_EQ(print->RequestCount, "2");
    EXPECT_EQ(print->VendorNotes, "Call first");
    EXPECT_EQ(print->OnNBL, "False");
    // Compares addresses: the print data points at the copy's own notes, so the receipt must
    // outlive it.
    EXPECT_EQ(print->CopyNotes, line.GetReceivedCopies()->GetCopy(0).Notes.get());
    // The copy has a location, the line no list of them.
    EXPECT_EQ(line.GetReceivedCopies()->GetCopy(0).LocationId, 10001);
    for (const std::string* field :
         {&print->LocationName, &print->LocationAddress, &print->ReceivedQuantity, &print->OrderQuantity})
        EXPECT_EQ(*field, "");

    // The second line has a distribution but no received copies, and the missing copies alone are
    // enough for both functions to refuse it.
    const struct {
        const char* Name;
        std::function<void()> Run;
    } refused[] = {
        {"no line", [] { TXarPrintReceipt::Create(1, nullptr, "", "", 0, nullptr, 1); }},
        {"no copies", [&] { TXarPrintReceipt::Create(1, nullptr, "", "", 0, &receipt->GetLineItems().GetItem(1), 1); }},
        {"no copies to distribute",
         [&] { TXarPrintReceipt::CreateForDistribution("", nullptr, "", &receipt->GetLineItems().GetItem(1), 1); }},
    };
    for (const auto& c : refused) EXPECT_EQ(Raised(c.Run), "Acqz Print Receipt: Data out of range") << c.Name;
    // The line has copies 0 to 2, so index 3 is one past the end. The message differs from the one
    // above because the copy list raises it, not the print data.
    EXPECT_EQ(Raised([&] { TXarPrintReceipt::Create(1, nullptr, "", "", 3, &line, 1); }),
              "Acqz Receipt History List: Data out of range");
}

TEST(ReceiptPrintDataTest, InternalNotesAreTheFamilyPriorityNotesForTheVendor)
{
    using namespace acq_notes_test;
    // Each family note but the wanted two misses one condition: note 3 is not marked for the
    // vendor and note 4 has no priority. Note 1 meets both but is the line's own, so the result
    // joins notes 2 and 5.
    const auto notes = ServerNotes({ServerNote(1, "Own note", 1, 1, 1)},
                                   {ServerNote(2, "Send with the slip", 1, 2, 1), ServerNote(3, "Not for the vendor", 1, 2, 0),
                                    ServerNote(4, "Plain", 0, 2, 1), ServerNote(5, "Also sent", 1, 2, 1)});
    const struct {
        const char* Name;
        const TXarAcqzAttachedNotes* Notes;
        const char* Expected;
    } cases[] = {
        {"family notes marked for the vendor", notes.get(), "Send with the slip -- Also sent"},
        {"no notes", nullptr, ""},
    };
    for (const auto& c : cases) {
        TXarPrintReceipt print;
        print.LineNotes = c.Notes;
        EXPECT_EQ(TXarPrintReceipt::GetInternalNotes(print), c.Expected) << c.Name;
    }
}

TEST(ReceiptPrintDataTest, ACustomerReceiptComesFromItsPrintEntry)
{
    TBERValue entry = TBERValue::Sequence(ber_tables::T269);
    const char* texts[] = {"31234", "A title", "77", "0317-8471", "", "Library A", "am", "fi"};
    // Elements 0 to 7 are texts in the order of the array. The empty one is the LCCN.
    for (size_t i = 0; i < 8; ++i) entry[i] = TBERValue::Text(texts[i]);
    entry[8] = TBERValue::Boolean(true);
    entry[9] = TBERValue::Text("qel.utf");
    entry[10] = TBERValue::Text("vol. 3");
    const TXarQelReceiptPrintRec record(&entry);
    const auto print = TXarQelPrintReceipt::CreateFromPrintRecord(record, 501);
    EXPECT_EQ(print->BarcodeNumber, "31234");
    EXPECT_EQ(print->Participant, "Library A");
    EXPECT_EQ(print->MarcFormat, "am");
    EXPECT_EQ(print->Country, "fi");
    EXPECT_TRUE(print->Continuation);
    EXPECT_EQ(print->PrintFile, "qel.utf");
    EXPECT_EQ(print->Volume, "vol. 3");
    // The entry was given a volume but no issue, which comes out as empty text. The order id is
    // not in the entry: it is the number passed beside it.
    EXPECT_EQ(print->Issue, "");
    EXPECT_EQ(print->OrderId, "501");
}

// The installed handler is shared by the whole program, so the first check needs every earlier
// test to have left none behind, and this one removes its own at the end.
TEST(ReceiptPrintHandlerTest, WithoutAPrinterNothingPrintsAndAnotherCanBeInstalled)
{
    struct TCounting : IReceiptPrintHandler {
        int Calls = 0;
        void HandleAddResponse(TXarRecAcqzReceipt&, bool) override { ++Calls; }
        void PrintDistribution(TXarReceiptLineItemRec&, TConnection*, const std::string&, int32_t,
                               const std::string&) override
        {
            ++Calls;
        }
    };
    const auto receipt = TwoLines();
    EXPECT_NE(dynamic_cast<TNoReceiptPrintHandler*>(&GetReceiptPrintHandler()), nullptr);
    GetReceiptPrintHandler().HandleAddResponse(*receipt, true);
    // The test keeps its own share of the handler, so the counter can be read whatever is
    // installed later.
    auto counting = std::make_shared<TCounting>();
    SetReceiptPrintHandler(counting);
    GetReceiptPrintHandler().HandleAddResponse(*receipt, false);
    EXPECT_EQ(counting->Calls, 1);
    // Installing null brings back the handler that prints nothing, so GetReceiptPrintHandler can
    // still return a reference.
    SetReceiptPrintHandler(nullptr);
    EXPECT_NE(dynamic_cast<TNoReceiptPrintHandler*>(&GetReceiptPrintHandler()), nullptr);
}

}  // namespace
}  // namespace receipt_request_test
}  // namespace halvex
