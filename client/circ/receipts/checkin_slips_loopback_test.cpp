// The slips and receipts of real replies: the stand-in's lending desk over
// loopback answers check-ins of requested items (one of them a booking) and
// a check-out, and the replies, decoded as the wire gives them, print with
// the server's names and layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>


#include "client/circ/receipts/checkin_slip_formatters.h"
#include "client/circ/receipts/checkin_slips.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckin_receipt_formatter.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/ckout_receipt_sorter.h"
#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/ovel_request.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

template <class T>
std::unique_ptr<T> SendForSlips(TConnection& connection, TXarPDU& request)
{
    auto reply = connection.SendRequest(request);
    auto* typed = dynamic_cast<T*>(reply.get());
    if (!typed) return nullptr;
    reply.release();
    return std::unique_ptr<T>(typed);
}

// The stand-in's desk over loopback. The desk lends no bookings, so a test
// can have a booking part added to the request part of a check-in reply on
// the server's side, before the reply is encoded: the client still reads
// it as the wire gives it.
class CheckInSlipsLoopback : public receipts_test::TReceiptTest {
protected:
    void SetUp() override
    {
        TReceiptTest::SetUp();
        RegisterCirculationClasses();
        server::testing::FillCatalogue(stand_.Catalogue());
        server::TCirculation& desk = stand_.Catalogue().Circulation();
        desk.SetClock(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
        desk.LoadDemo();
        items_ = desk.ItemBarcodes(12);
        const int port = stand_.StartScripted(nullptr, [this](TBERValue& reply) { AddBooking(reply); });
        connection_ = receipts_test::LogInAsAlice(handler_, port);
    }
    void TearDown() override
    {
        handler_.FreeConnection(connection_);
        TReceiptTest::TearDown();
    }
    TConnection& Connection() { return *connection_; }

    // An in-house check-in: the item needs no loan to come back.
    std::unique_ptr<TXarCkInResponse> CheckInHere(const std::string& item)
    {
        TXarCkInRequest in(&Connection());
        in.SetText(1, item);
        in.SetField(2, 1);
        return SendForSlips<TXarCkInResponse>(Connection(), in);
    }

    // Runs on the server's thread, between the client's request and its reply.
    void AddBooking(TBERValue& reply)
    {
        namespace bt = ber_tables;
        if (!withBooking_ || PrivateSubsystemOf(reply) != psCirculation || PrivateOperationOf(reply) != coCkInResponse)
            return;
        TBERValue& request = CircFieldForWrite(PrivateOperationRecordOf(reply), bt::T231, 3);
        if (!request.IsPresent()) return;
        TBERValue booking = TBERValue::Sequence(bt::T226);
        CircFieldForWrite(booking, bt::T226, 1) = CircZDateTimeValue(kLoopbackPrep);
        CircFieldForWrite(booking, bt::T226, 2) = CircZDateTimeValue(kLoopbackStart);
        CircFieldForWrite(booking, bt::T226, 3) = CircZDateTimeValue(kLoopbackEnd);
        CircFieldForWrite(booking, bt::T226, 4) = CircZDateTimeValue(kLoopbackEnd);
        CircFieldForWrite(booking, bt::T226, 5) = TBERValue::Text("Room 2\r\nWith the stand", TTagKind::TTbString);
        CircFieldForWrite(request, bt::T227, 9) = std::move(booking);
    }

    static inline const TDateTime kLoopbackPrep = EncodeDate(2027, 1, 4);
    static inline const TDateTime kLoopbackStart = EncodeDateTime(2027, 1, 4, 14, 30, 0, 0);
    static inline const TDateTime kLoopbackEnd = EncodeDateTime(2027, 1, 6, 12, 0, 0, 0);

    connect_test::TStandInServer stand_;
    std::atomic<bool> withBooking_{false};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::vector<std::string> items_;
};

const TReceiptLines kLoopbackTitleLines = {
    "Author: Workshop on Computer Processing of Dynamic Images from an Anger Scintillation Camera",
    "Title: Computer processing of dynamic", "  images from an Anger scintillation  ",
    "  camera : the proceedings of a workshop  ", "Call No.: RC71.3 .W67 1971"};

TEST_F(CheckInSlipsLoopback, ARequestedItemCheckedInHereTravelsWithItsSlip)
{
    // Hana Hill asked for item 3 at the branch; used in the library here,
    // it goes there.
    const auto reply = CheckInHere(items_.at(2));
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(reply->IsSuccess());
    ASSERT_EQ(reply->GetStatus(), kCkInRequestedInTransit);
    ASSERT_NE(reply->RequestInfo(), nullptr);
    // The slip carries the server's number of this check-in (the demo's log has rows of its own).
    ASSERT_GT(reply->TransactionRefNumber(), 0);
    const std::string trn = "TRN: " + std::to_string(reply->TransactionRefNumber());

    // The first-start options ask for this slip alone.
    const auto printed = PrintCheckInSlips(*reply, TCheckInSlipOptions::FromPrintOptions(TPrintOptions()),
                                           &Connection(), nullptr);
    EXPECT_EQ(printed, std::vector<TCheckInSlip>{TCheckInSlip::RequestedInTransit});
    ASSERT_EQ(printer->Jobs.size(), 1u);

    const std::string now = receipts_test::ShortDateTime(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0));
    TReceiptLines expected = {"Halvex City Library - Main Library", "Requested - in transit"};
    expected.insert(expected.end(), kLoopbackTitleLines.begin(), kLoopbackTitleLines.end());
    const TReceiptLines rest = {"Copy: 1", "Item: " + items_.at(2), "From: Main Library", "Patron: Hana Hill", trn,
                                "Patron ID: *0008",
                                // Hana Hill has no address lines: the block prints blank.
                                "Address:", " ", " ", "Phone: 555-0108", "Pick up at: Branch Library",
                                "Returned: " + now, "Have a nice day!"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    std::vector<std::string> drawn;
    for (const auto& d : printer->Jobs[0].Draws) drawn.push_back(d.Text);
    ASSERT_GE(drawn.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);

    // The same reply on the check-in receipt: no patron had it, no loan.
    TReceiptLines receipt;
    TCkInReceiptFormatter::AddBodyLines(
        Connection().GetCirculationParameterSet(), *reply,
        TCircPrintoutConfigManagerFactory::GetManager(&Connection())->GetCheckInReceiptConfig().get(), receipt);
    TReceiptLines expectedReceipt = kLoopbackTitleLines;
    const TReceiptLines receiptRest = {"Item: " + items_.at(2), "Borrowed: Unspecified", "Was due: Unspecified",
                                       "Returned: " + now, "Location: Main Library -- Unspecified", trn};
    expectedReceipt.insert(expectedReceipt.end(), receiptRest.begin(), receiptRest.end());
    EXPECT_EQ(receipt, expectedReceipt);
}

TEST_F(CheckInSlipsLoopback, ACheckOutPrintsUnderItsDueDayWithTheServersLayout)
{
    TXarCkOutRequest out(&Connection());
    out.SetPatronBarcode("P0001");
    out.SetItem(items_.at(3));
    out.SetTransactionType(0);
    out.SetConfirmation(0);
    std::shared_ptr<TXarCkOutResponse> lent = SendForSlips<TXarCkOutResponse>(Connection(), out);
    ASSERT_NE(lent, nullptr);
    ASSERT_TRUE(lent->IsSuccess());
    ASSERT_GT(lent->TransactionRefNumber(), 0);
    const std::string trn = "TRN: " + std::to_string(lent->TransactionRefNumber());
    TCkOutReceiptSorter sorter(false);
    sorter.AddResponse("P0001", lent);
    lent.reset();
    sorter.PrintSortedReceipt(&Connection());
    ASSERT_EQ(printer->Jobs.size(), 1u);

    struct TLine {
        std::string Text;
        bool Bold;
    };
    std::vector<TLine> expected = {{"Halvex City Library - Main Library", false},
                                   {"City Library - Loans", false},
                                   {" ", false},
                                   {"Due: January 12, 2027", true},
                                   {"Patron: Ada Reader", false},
                                   {"Patron ID: *0001", false},
                                   {"Phone: 555-0101", false}};
    for (const std::string& line : kLoopbackTitleLines) expected.push_back({line, false});
    for (const std::string& line :
         {"Item: " + items_.at(3), trn,
          "Borrowed: " + receipts_test::ShortDateTime(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0)),
          "Due: " + receipts_test::ShortDate(EncodeDate(2027, 1, 12)), std::string("Location: Branch Library"),
          std::string(" "), std::string("Renew online at the library's web site."),
          std::string("Please return your items on time.")})
        expected.push_back({line, false});
    const auto& draws = printer->Jobs[0].Draws;
    ASSERT_GE(draws.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(draws[i + 1].Text, expected[i].Text) << i;
        EXPECT_EQ(draws[i + 1].Bold, expected[i].Bold) << i;
    }
}

TEST_F(CheckInSlipsLoopback, ABookingHeldHerePrintsItsTimesInsteadOfTheExpirationDate)
{
    stand_.Catalogue().Circulation().AddRequest("P0009", items_.at(4), 10000);
    withBooking_ = true;
    const auto reply = CheckInHere(items_.at(4));
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(reply->IsSuccess());
    ASSERT_EQ(reply->GetStatus(), kCkInHeldForRequest);
    ASSERT_NE(reply->RequestInfo(), nullptr);
    ASSERT_NE(reply->RequestInfo()->BookingInfo(), nullptr);

    const auto printed = PrintCheckInSlips(*reply, TCheckInSlipOptions::FromPrintOptions(TPrintOptions()),
                                           &Connection(), nullptr);
    EXPECT_EQ(printed, std::vector<TCheckInSlip>{TCheckInSlip::SatisfiedRequest});
    ASSERT_EQ(printer->Jobs.size(), 1u);
    std::vector<std::string> drawn;
    for (const auto& d : printer->Jobs[0].Draws) drawn.push_back(d.Text);
    // The layout's own labels; no "Hold until:" for a booking.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const std::string& t) { return t.rfind("Hold until:", 0) == 0; }), 0);
    const auto at = std::find(drawn.begin(), drawn.end(), "Patron: Ivo Ives");
    ASSERT_NE(at, drawn.end());
    const auto returned = std::find(at, drawn.end(),
                                    "Returned: " + receipts_test::ShortDateTime(EncodeDateTime(2026, 12, 15, 10, 0, 0, 0)));
    ASSERT_NE(returned, drawn.end());
    // The booking follows the body, before the ending: a start at midnight
    // is a day, the other times carry their time of day.
    using receipts_test::ShortDate;
    using receipts_test::ShortDateTime;
    const std::vector<std::string> booking = {"Prep from: " + ShortDate(kLoopbackPrep),
                                              "From: " + ShortDateTime(kLoopbackStart),
                                              "Until: " + ShortDateTime(kLoopbackEnd),
                                              "Inspect until: " + ShortDateTime(kLoopbackEnd),
                                              "Notes:",
                                              "Room 2",
                                              "With the stand"};
    ASSERT_GE(drawn.end() - returned, static_cast<std::ptrdiff_t>(booking.size() + 1));
    EXPECT_EQ(std::vector<std::string>(returned + 1, returned + 1 + static_cast<std::ptrdiff_t>(booking.size())),
              booking);
}

}  // namespace
}  // namespace halvex
