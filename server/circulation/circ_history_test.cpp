// The desk's history and course reserves on loopback, through the client's
// own classes: the transaction log of a loan lent on 1 March and returned
// late on 5 March, a block overridden at check-out and one that denied it,
// the audit trail of a payment with its receipt and of card payments with
// their terminal, and the demo courses of the reserve searches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/circ/translog_messages.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/iso_record.h"
#include "server/circulation/patron_activity.h"
#include "server/server_test_support.h"
#include "utilities/string_wizard.h"

namespace halvex::server {
namespace {

// The loan and return moments the tests count from. A TDateTime counts days with the time of day
// as its fraction, so 1 is a day and 1.0 / 86400 a second.
const TDateTime kLentAt = EncodeDateTime(2026, 3, 1, 10, 0, 0, 0);
const TDateTime kReturnedAt = EncodeDateTime(2026, 3, 5, 9, 30, 0, 0);

// Runs a real server and a logged-in client against each other: requests go over the connection,
// while the clock, the rules and the item barcodes are reached directly through Desk().
class CircHistoryDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCirculationClasses();
        server_ = std::make_unique<testing::TTestServer>();
        // The demo has to load after the clock is set: the audit trail test relies on P0006's fee
        // being assessed 40 days before kLentAt.
        Desk().SetClock(kLentAt);
        Desk().LoadDemo();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        link_ = std::make_unique<testing::TLoggedInConnection>(server_->Port(), "alice", "secret", "DEFAULT");
        // The staff users and locations the lines name, as the program fetches them at log-on.
        Connection().RequestParameters(pkGeneral, {});
    }
    void TearDown() override
    {
        // The connection is closed while server_ still runs; the server goes only when the
        // fixture's members are destroyed.
        link_.reset();
        SetSearchUI(nullptr);
    }
    TCirculation& Desk() { return server_->Catalogue().Circulation(); }
    TConnection& Connection() { return link_->Connection(); }

    template <class T>
    std::unique_ptr<T> Send(TXarPDU& request)
    {
        // Ownership moves only once the cast has succeeded. A reply of another class, or none at
        // all, gives nullptr, and the unique_ptr still frees whatever came.
        auto reply = Connection().SendRequest(request);
        auto* typed = dynamic_cast<T*>(reply.get());
        if (!typed) return nullptr;
        reply.release();
        return std::unique_ptr<T>(typed);
    }
    // The confirmation is 0 on the first attempt, the number from the reply's field 8 to accept
    // what the desk asks, and -1 to refuse it.
    std::unique_ptr<TXarCkOutResponse> CheckOut(const std::string& patron, const std::string& item, int confirmation)
    {
        TXarCkOutRequest request(&Connection());
        request.SetPatronBarcode(patron);
        request.SetItem(item);
        request.SetTransactionType(0);
        request.SetConfirmation(confirmation);
        return Send<TXarCkOutResponse>(request);
    }
    // A check-out with whatever the operator is asked accepted.
    std::unique_ptr<TXarCkOutResponse> Lend(const std::string& patron, const std::string& item)
    {
        auto first = CheckOut(patron, item, 0);
        // The first reply is final if it is missing, failed or asks nothing. Only a positive field
        // 8 leads to the second request, which must name the same patron and item.
        if (!first || !first->IsSuccess() || first->GetField(8) <= 0) return first;
        return CheckOut(patron, item, first->GetField(8));
    }
    std::unique_ptr<TXarCkInResponse> CheckIn(const std::string& item)
    {
        TXarCkInRequest request(&Connection());
        request.SetText(1, item);
        return Send<TXarCkInResponse>(request);
    }
    // The callback sets only the filters a test is about; whatever it leaves alone stays as the
    // new request has it. The result is null if the reply is not a log response.
    std::unique_ptr<TXarTransLogResponse> Log(const std::function<void(TXarTransLogRequest&)>& fill)
    {
        TXarTransLogRequest request(&Connection());
        fill(request);
        return Send<TXarTransLogResponse>(request);
    }
    std::unique_ptr<TXarAuditResponse> Audit(const std::function<void(TXarAuditRequest&)>& fill)
    {
        TXarAuditRequest request(&Connection());
        fill(request);
        return Send<TXarAuditResponse>(request);
    }
    TPartialPtr<TXarRecord> Fetch(const std::string& suffix, const std::string& term, int use, const std::string& syntax)
    {
        auto search = TCirculationSearch::Create(SearchConnectionOf(Connection()), suffix, term, use, syntax);
        search->Execute();
        // Gives a record only for exactly one result, so no hit and several hits both come back as
        // null. Records are numbered from 1.
        return search->GetResultCount() == 1 ? search->ExtractRecord(1) : nullptr;
    }
    // A lendable item no demo row uses.
    std::string FreeItem(int index) { return Desk().ItemBarcodes(20)[static_cast<size_t>(index)]; }

    std::unique_ptr<testing::TTestServer> server_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<testing::TLoggedInConnection> link_;
};

// The value of the first line with the caption; "<none>" without one.
std::string ValueOf(const TItemDataList& lines, const std::string& caption)
{
    for (const auto& line : lines)
        if (line->Caption == caption) return line->Value;
    // A marker instead of an empty string, so that tests can tell a line that is absent from one
    // shown with an empty value.
    return "<none>";
}

// Expected dates go through a formatter instead of being spelled out, so the tests do not fix a
// date format.
std::string When(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd tt", value); }

TEST_F(CircHistoryDesk, ALateReturnIsLoggedWithTheOverdueText)
{
    // The same rule is set for four item classes, so that the due date does not hang on the class
    // of the item picked below.
    for (int itemClass : {0, 1, 2, 3}) Desk().SetRule({"A", itemClass, 2, 10, 2, 20, 500});
    const std::string item = FreeItem(13);
    auto lent = Lend("P0001", item);
    ASSERT_NE(lent, nullptr);
    ASSERT_TRUE(lent->IsSuccess());
    const TDateTime due = lent->GetDate(1);
    // Only the day is compared: lent on 1 March, the item is due on 3 March, at whatever time of
    // day the desk sets.
    EXPECT_EQ(std::floor(due), std::floor(kLentAt) + 2);
    // The clock moves between loan and return, which puts the check-in on 5 March, two days after
    // the due day.
    Desk().SetClock(kReturnedAt);
    auto returned = CheckIn(item);
    ASSERT_NE(returned, nullptr);
    ASSERT_TRUE(returned->IsSuccess());

    auto log = Log([](TXarTransLogRequest& r) { r.SetText(1, "P0001"); });
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->IsSuccess());
    // Oldest first: index 0 is the loan and index 1 the return, which the checks below depend on.
    ASSERT_EQ(log->GetCount(1), 2);
    // Past the last line the log gives null, whereas the audit trail raises ERangeError.
    EXPECT_EQ(log->GetItem(2), nullptr);
    auto out = log->GetItem(0);
    auto in = log->GetItem(1);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(out->TransactionType, 1);
    EXPECT_EQ(in->TransactionType, 11);
    EXPECT_EQ(out->Text8, "P0001");
    EXPECT_EQ(out->Text10, item);
    EXPECT_EQ(in->TransactionLocation, TCirculation::kMainDesk);
    // The log line carries the operator's number only. The name "Archer, Alice" checked below is
    // found through the general parameters fetched in SetUp.
    EXPECT_EQ(in->Operator, 1);
    // Allows one second of difference, since the date need not survive the wire to the last
    // fraction.
    EXPECT_NEAR(in->TransactionDate, kReturnedAt, 1.0 / 86400);

    TItemDataList outLines, inLines;
    out->GetInfoLines(outLines);
    in->GetInfoLines(inLines);
    EXPECT_EQ(ValueOf(outLines, CircObjText("DueDateTime")), When(due));
    EXPECT_EQ(ValueOf(outLines, CircObjText("OutDateTime")), When(kLentAt));
    // The return's line repeats the loan's due and check-out dates, and the overdue mark is added
    // to the due date only here, not on the loan's own line.
    EXPECT_EQ(ValueOf(inLines, CircObjText("DueDateTime")),
              When(due) + " (Overdue)");
    EXPECT_EQ(ValueOf(inLines, CircObjText("OutDateTime")), When(kLentAt));
    // The line must be missing altogether, not just empty: the return was made at the desk's
    // current time.
    EXPECT_EQ(ValueOf(inLines, CircObjText("BackdatedCheckIn")), "<none>");
    EXPECT_EQ(ValueOf(inLines, "Operator"), "Archer, Alice");
    EXPECT_EQ(ValueOf(inLines, CircObjText("TransLocation")), "Main Library");
    EXPECT_EQ(ValueOf(inLines, "Block Override"), GetNoText());
    EXPECT_EQ(ValueOf(inLines, GetNewMessage("TransRefNumLabel")), std::to_string(in->TransactionRef));

    // The period from 00:00 of 4 March to the end of 5 March holds only the return.
    auto period = Log([&](TXarTransLogRequest& r) {
        // Searched by the item this time, so it also shows that the item barcode finds the rows
        // without a patron.
        r.SetText(2, item);
        r.SetDate(1, EncodeDateTime(2026, 3, 4, 0, 0, 0, 0));
        r.SetDate(2, EncodeDateTime(2026, 3, 5, 23, 59, 0, 0));
    });
    ASSERT_NE(period, nullptr);
    ASSERT_EQ(period->GetCount(1), 1);
    EXPECT_EQ(period->GetItem(0)->TransactionType, 11);
    // Another desk's locations, denied lines and patron-initiated ones hold none of it.
    auto elsewhere = Log([&](TXarTransLogRequest& r) {
        r.SetText(2, item);
        // The request takes ownership of the list. Both loan and return happened at kMainDesk,
        // which is not among these two locations.
        r.SetLocations(std::make_unique<TCircLocationList>(TCircLocationList{10001, 20000}));
    });
    EXPECT_EQ(elsewhere->GetCount(1), 0);
    EXPECT_EQ(Log([&](TXarTransLogRequest& r) { r.SetText(2, item); r.SetField(2, 1); })->GetCount(1), 0);
    EXPECT_EQ(Log([&](TXarTransLogRequest& r) { r.SetText(2, item); r.SetField(3, 1); })->GetCount(1), 0);
    // By its transaction reference.
    auto byReference = Log([&](TXarTransLogRequest& r) { r.SetField(1, in->TransactionRef); });
    // The reference belongs to one log row, so the loan of the same item does not come along.
    ASSERT_EQ(byReference->GetCount(1), 1);
    EXPECT_EQ(byReference->GetItem(0)->TransactionType, 11);
}

TEST_F(CircHistoryDesk, ABlockOverriddenAtCheckOutNamesItsOperatorAndDetails)
{
    const std::string item = FreeItem(14);
    auto lent = Lend("P0004", item);
    ASSERT_NE(lent, nullptr);
    ASSERT_TRUE(lent->IsSuccess());
    // A second check-out the operator refuses is a denied transaction.
    const std::string refused = FreeItem(15);
    // Confirmation 0 only puts the question; a positive field 8 shows that the desk waits for an
    // answer. The next request answers it with -1, which makes the check-out fail.
    auto asked = CheckOut("P0004", refused, 0);
    ASSERT_GT(asked->GetField(8), 0);
    EXPECT_FALSE(CheckOut("P0004", refused, -1)->IsSuccess());

    auto log = Log([](TXarTransLogRequest& r) { r.SetText(1, "P0004"); });
    ASSERT_NE(log, nullptr);
    // Four requests but two lines: the attempts that only led to a question leave no row, just the
    // accepted loan and the refused one.
    ASSERT_EQ(log->GetCount(1), 2);
    auto overridden = log->GetItem(0);
    EXPECT_FALSE(overridden->Denied);
    EXPECT_EQ(overridden->OverrideOperator, 1);
    // The block stays on the line as a diagnostic although the loan went through; that is where
    // the block details come from.
    ASSERT_EQ(overridden->GetDiagnosticCount(), 1);
    EXPECT_EQ(overridden->GetDiagnostic(0)->GetCondition(), 4004);
    TItemDataList lines;
    overridden->GetInfoLines(lines);
    EXPECT_EQ(ValueOf(lines, "Block Override"), GetYesText());
    EXPECT_EQ(ValueOf(lines, "Override Operator"), "Archer, Alice");
    EXPECT_EQ(ValueOf(lines, "Block Details"), "Card reported lost");

    auto denied = Log([](TXarTransLogRequest& r) {
        r.SetText(1, "P0004");
        // Field 2 narrows the log to denied lines, so the overridden loan of the same patron drops
        // out.
        r.SetField(2, 1);
    });
    ASSERT_EQ(denied->GetCount(1), 1);
    auto line = denied->GetItem(0);
    EXPECT_TRUE(line->Denied);
    EXPECT_EQ(line->Text10, refused);
    // -1 stands for no override. The block details are still shown below, so they do not depend on
    // anyone having overridden the block.
    EXPECT_EQ(line->OverrideOperator, -1);
    TItemDataList deniedLines;
    line->GetInfoLines(deniedLines);
    EXPECT_EQ(ValueOf(deniedLines, "Block Override"), GetNoText());
    EXPECT_EQ(ValueOf(deniedLines, "Block Details"), "Card reported lost");
}

TEST_F(CircHistoryDesk, TheAuditTrailListsAPaymentWithItsReceipt)
{
    TXarPatAcctRequest pay(&Connection());
    pay.SetText(3, "P0006");
    pay.SetField(4, 1);
    pay.SetField(7, 0);
    // The amount paid. Of the fee of 1250 this leaves 750, which the payment's line has to show.
    pay.SetField(5, 500);
    pay.SetField(6, 1);
    auto paid = Send<TXarPatAcctResponse>(pay);
    ASSERT_NE(paid, nullptr);
    ASSERT_TRUE(paid->IsSuccess());
    const std::string receipt = paid->GetText(5);
    ASSERT_FALSE(receipt.empty());

    auto trail = Audit([](TXarAuditRequest& r) { r.SetText(1, "P0006"); });
    ASSERT_NE(trail, nullptr);
    ASSERT_TRUE(trail->IsSuccess());
    // In order of date: the fee assessed 40 days earlier comes first, then today's payment.
    ASSERT_EQ(trail->GetCount(1), 2);
    EXPECT_EQ(trail->GetCount(2), -1);
    const TXarAuditData* fee = trail->GetItem(0);
    const TXarAuditData* payment = trail->GetItem(1);
    // Audit types: 1 assessment, 2 payment; [5] the line's amount, [6] what is left of the fee.
    EXPECT_EQ(fee->GetActionCode(), 1);
    EXPECT_EQ(fee->GetAmount(5), 1250);
    // What is left is told as of each line's own moment: the assessment still says 1250 although
    // 500 has been paid since, and the payment says 750.
    EXPECT_EQ(fee->GetAmount(6), 1250);
    EXPECT_EQ(fee->GetFineCode(), FeeCodeOfReason("Overdue"));
    EXPECT_EQ(fee->GetText(12), "");
    EXPECT_GT(fee->GetInteger(24), 0);
    EXPECT_EQ(payment->GetActionCode(), 2);
    EXPECT_EQ(payment->GetAmount(5), 500);
    EXPECT_EQ(payment->GetAmount(6), 750);
    EXPECT_EQ(payment->GetPaymentMethod(), 1);
    EXPECT_EQ(payment->GetText(14), receipt);
    EXPECT_EQ(payment->GetText(19), "");
    EXPECT_EQ(payment->GetText(11), "P0006");
    // The reference in the trail is the one the payment's reply gave the client, so a client can
    // look the payment up again from that reply.
    EXPECT_EQ(payment->GetInteger(18), paid->GetField(6));
    EXPECT_EQ(payment->GetInteger(7), 1);
    EXPECT_EQ(payment->GetInteger(13), TCirculation::kMainDesk);
    // Both lines carry the same number here, which ties the payment to the fee it was made on.
    EXPECT_EQ(payment->GetInteger(24), fee->GetInteger(24));
    EXPECT_NEAR(payment->GetDateTime(), kLentAt, 1.0 / 86400);
    try {
        trail->GetItem(2);
        // Reached only if the call above did not raise; without it a missing exception would go
        // unnoticed.
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarAuditResponse: Item Index out of range");
    }

    // The receipt number and the transaction reference each find the payment alone.
    auto byReceipt = Audit([&](TXarAuditRequest& r) { r.SetText(3, receipt); });
    ASSERT_EQ(byReceipt->GetCount(1), 1);
    EXPECT_EQ(byReceipt->GetItem(0)->GetActionCode(), 2);
    // Field 3 is the transaction reference; with it set, no patron is needed.
    auto byReference = Audit([&](TXarAuditRequest& r) { r.SetField(3, paid->GetField(6)); });
    ASSERT_EQ(byReference->GetCount(1), 1);
    EXPECT_EQ(byReference->GetItem(0)->GetText(14), receipt);
    // A period before the payment holds only the fee, assessed 40 days earlier.
    auto before = Audit([](TXarAuditRequest& r) {
        r.SetText(1, "P0006");
        // One day before the payment, so 28 February at 10:00. The fee dates from 20 January and
        // stays inside the open-ended start of the period.
        r.SetDate(2, kLentAt - 1);
    });
    ASSERT_EQ(before->GetCount(1), 1);
    EXPECT_EQ(before->GetItem(0)->GetActionCode(), 1);
    // An unknown patron is refused with a diagnostic.
    auto unknown = Audit([](TXarAuditRequest& r) { r.SetText(1, "P9999"); });
    EXPECT_FALSE(unknown->IsSuccess());
    // A refusal still arrives as an audit response, so it can be asked for its lines and has none.
    EXPECT_EQ(unknown->GetCount(1), 0);
}

// An unknown barcode is refused with the barcode alone as the particulars:
// the desk's own text ("Item not found:") says the rest.
TEST_F(CircHistoryDesk, AnUnknownBarcodeIsRefusedWithItsParticularsAlone)
{
    // P0002 is a patron's barcode given in the item field, so it is looked up among the items and
    // not found.
    auto audit = Audit([](TXarAuditRequest& r) { r.SetText(2, "P0002"); });
    ASSERT_NE(audit, nullptr);
    // The base class reference matters: through it GetCount(1) counts the diagnostics, while on
    // the audit response itself the same call counts trail lines.
    const TXarCircResponse& refused = *audit;
    ASSERT_EQ(refused.GetCount(1), 1);
    EXPECT_EQ(refused.GetDiagnostic(0)->GetCondition(), 4002);
    EXPECT_EQ(refused.GetDiagnostic(0)->GetAddInfo(), "P0002");
    auto log = Log([](TXarTransLogRequest& r) { r.SetText(1, "P9999"); });
    ASSERT_NE(log, nullptr);
    const TXarCircResponse& unknown = *log;
    ASSERT_EQ(unknown.GetCount(1), 1);
    // The condition tells which barcode was unknown: 4001 for a patron, 4002 for an item.
    EXPECT_EQ(unknown.GetDiagnostic(0)->GetCondition(), 4001);
    EXPECT_EQ(unknown.GetDiagnostic(0)->GetAddInfo(), "P9999");
}

TEST_F(CircHistoryDesk, ACardPaymentsLineCarriesTheTerminalAndItsElectronicReferenceFindsIt)
{
    // Pays 200 towards P0006's fee. Three such payments make 600 of 1250, so the fee is still open
    // for each of them. A missing reply counts as a failed payment.
    auto pay = [&](int method, const std::string& device, int64_t card, const std::string& terminalReceipt) {
        TXarPatAcctRequest request(&Connection());
        request.SetText(3, "P0006");
        request.SetField(4, 1);
        request.SetField(7, 0);
        request.SetField(5, 200);
        request.SetField(6, method);
        request.SetText(5, device);
        request.SetCardNumber(card);
        request.SetText(6, terminalReceipt);
        auto paid = Send<TXarPatAcctResponse>(request);
        return paid && paid->IsSuccess();
    };
    ASSERT_TRUE(pay(1, "", -1, ""));
    // Beyond 32 bits, as the terminal's card numbers are.
    ASSERT_TRUE(pay(6, "DEV-7", 9876543210123, "OC000123"));
    ASSERT_TRUE(pay(6, "DEV-8", 1234, "OC000124"));

    auto trail = Audit([](TXarAuditRequest& r) { r.SetText(1, "P0006"); });
    ASSERT_NE(trail, nullptr);
    // The fee and the three payments.
    ASSERT_EQ(trail->GetCount(1), 4);
    // Gives the first line with the method, or null. The pointer belongs to trail and is valid
    // only as long as that is. Method 1 occurs once here, so the cash line is unambiguous.
    auto withMethod = [&](int method) -> const TXarAuditData* {
        for (int i = 0; i < trail->GetCount(1); ++i)
            if (trail->GetItem(i)->GetPaymentMethod() == method) return trail->GetItem(i);
        return nullptr;
    };
    const TXarAuditData* cash = withMethod(1);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->GetOctopusDeviceId(), "");
    // Without a terminal the card number reads -1 and the texts are empty; the cash line must not
    // pick up anything from the card payments beside it.
    EXPECT_EQ(cash->GetOctopusCardNumber(), -1);
    EXPECT_EQ(cash->GetOctopusReceiptNumber(), "");
    EXPECT_EQ(cash->GetETRN(), "");

    // A null Device marks a reference that must find nothing. OC000125 was never used, and OC00012
    // is the beginning of both real ones, so it shows that only the whole reference matches.
    const struct {
        const char* Reference;
        const char* Device;
        int64_t Card;
    } cases[] = {{"OC000123", "DEV-7", 9876543210123}, {"OC000124", "DEV-8", 1234}, {"OC000125", nullptr, -1},
                 {"OC00012", nullptr, -1}};
    for (const auto& c : cases) {
        auto found = Audit([&](TXarAuditRequest& r) { r.SetText(4, c.Reference); });
        ASSERT_NE(found, nullptr) << c.Reference;
        ASSERT_TRUE(found->IsSuccess()) << c.Reference;
        // An unknown reference is a successful search with no lines, unlike an unknown barcode,
        // which is refused.
        ASSERT_EQ(found->GetCount(1), c.Device ? 1 : 0) << c.Reference;
        // Has to come before GetItem(0), which would raise on an empty trail.
        if (!c.Device) continue;
        const TXarAuditData* card = found->GetItem(0);
        EXPECT_EQ(card->GetPaymentMethod(), 6) << c.Reference;
        EXPECT_EQ(card->GetOctopusDeviceId(), c.Device) << c.Reference;
        EXPECT_EQ(card->GetOctopusCardNumber(), c.Card) << c.Reference;
        EXPECT_EQ(card->GetOctopusReceiptNumber(), c.Reference) << c.Reference;
        EXPECT_EQ(card->GetETRN(), c.Reference) << c.Reference;
    }
    // With the patron as well it still narrows to the one payment.
    auto both = Audit([](TXarAuditRequest& r) {
        r.SetText(1, "P0006");
        r.SetText(4, "OC000124");
    });
    ASSERT_EQ(both->GetCount(1), 1);
    EXPECT_EQ(both->GetItem(0)->GetOctopusDeviceId(), "DEV-8");
}

TEST_F(CircHistoryDesk, AReserveSearchDecodesTheDemoCourse)
{
    // ":RESERVE0" the current lists, ":RESERVE1" the archived ones; [4] is the archive flag.
    auto found = Fetch(":RESERVE0", "HIST-101", 210, kCircReserveSyntax);
    // Fetch may return null, and casting null gives null, so the next check covers both a missing
    // record and one of another class.
    auto* record = dynamic_cast<TXarRecCircReserve*>(found.get());
    ASSERT_NE(record, nullptr);
    // Not a count: index 1 gives back the use the search was made with, 210, as text 1 gives back
    // its term. The courses are counted by index 2.
    EXPECT_EQ(record->GetCount(1), 210);
    EXPECT_EQ(record->GetText(1), "HIST-101");
    EXPECT_FALSE(record->IsActive(1));
    ASSERT_EQ(record->GetCount(2), 1);
    TXarReserveData* course = record->GetData(0);
    EXPECT_EQ(course->CourseId, "HIST-101");
    EXPECT_EQ(course->CourseTitle, "Introduction to Local History");
    EXPECT_EQ(course->SectionNumber, "A");
    // The names are joined by a carriage return, with none after the last.
    EXPECT_EQ(course->GetInstructorNames(), "Archer, Ann\rBaker, Bo");
    // Three items on reserve and one scheduled.
    ASSERT_EQ(course->GetCount(1), 4);
    TXarReserveItem* first = course->GetItem(0);
    EXPECT_EQ(first->Notes, "Two-hour loan");
    // An item taken out of the record still knows the connection the search ran on.
    EXPECT_EQ(first->GetConnection(), &Connection());
    TItemDataList lines;
    first->GetInfoLines(lines);
    EXPECT_EQ(ValueOf(lines, CircObjText("ItemNumber")), first->ItemBarcode);
    EXPECT_EQ(ValueOf(lines, CircObjText("AllowRequests")), GetNoText());
    EXPECT_EQ(ValueOf(lines, CircObjText("Notes")), "Two-hour loan");
    EXPECT_NE(ValueOf(lines, CircObjText("ReserveLocation")), "<none>");

    // The same item going on reserve, and the inactive course without instructors.
    auto on = Fetch(":RSRV_ON", first->ItemBarcode, 127, kCircRsrvOnOffSyntax);
    // This search goes by item barcode with use 127, where the course searches use 210 and the
    // course id.
    auto* onOff = dynamic_cast<TXarRecCircRsrvOnOff*>(on.get());
    ASSERT_NE(onOff, nullptr);
    ASSERT_EQ(onOff->GetCount(1), 1);
    auto entry = onOff->GetEntry(0);
    EXPECT_EQ(entry->State, 1);
    EXPECT_EQ(onOff->GetEntry(1), nullptr);
    TItemDataList entryLines;
    entry->GetInfoLines(entryLines);
    // ValueOf stops at the first line with the caption, so this looks at the first instructor
    // only.
    EXPECT_EQ(ValueOf(entryLines, CircObjText("InstructorName")), "Archer, Ann");
    EXPECT_EQ(ValueOf(entryLines, CircObjText("CourseId")), "HIST-101");

    auto inactive = Fetch(":RESERVE1", "*", 210, kCircReserveSyntax);
    auto* lit = dynamic_cast<TXarRecCircReserve*>(inactive.get());
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->IsActive(1));
    ASSERT_EQ(lit->GetCount(2), 1);
    // No instructors at all must give an empty string of names, not an error.
    EXPECT_EQ(lit->GetData(0)->GetCount(2), 0);
    EXPECT_EQ(lit->GetData(0)->GetInstructorNames(), "");
    auto off = Fetch(":RSRV_OFF", "LIT-205", 210, kCircRsrvOnOffSyntax);
    auto* offRecord = dynamic_cast<TXarRecCircRsrvOnOff*>(off.get());
    ASSERT_NE(offRecord, nullptr);
    auto offEntry = offRecord->GetEntry(0);
    ASSERT_NE(offEntry, nullptr);
    TItemDataList offLines;
    offEntry->GetInfoLines(offLines);
    EXPECT_EQ(ValueOf(offLines, CircObjText("InstructorName")), "");
    // A course id that matches nothing gives no result, which Fetch turns into null.
    EXPECT_EQ(Fetch(":RESERVE1", "NONE-1", 210, kCircReserveSyntax), nullptr);
}

TEST_F(CircHistoryDesk, PatronNoteChangesAreLoggedAsNotesOnly)
{
    // Reads the patron's record afresh for every save, so the second edit starts from what the
    // first one stored. A failed ASSERT in here leaves only the lambda; the test body goes on.
    auto save = [&](const std::function<void(TIsoRecord&)>& edit) {
        std::optional<TIsoRecord> record = ParseIso(DemoPatronRecord(server_->Catalogue(), 1));
        ASSERT_TRUE(record);
        // Makes sure that record 1 is the patron whose log is read below.
        ASSERT_EQ(record->Subfield("015", 'a'), "P0001");
        edit(*record);
        testing::TClient alice(server_->Port(), "alice", "secret");
        auto reply = alice.Update(2, "1", BuildIso(*record));
        TExtendedServicesValidator saved(dynamic_cast<const TXarPDU*>(reply.get()));
        ASSERT_TRUE(saved.GetSuccess());
    };
    save([](TIsoRecord& r) {
        // Two new note fields in one save have to give two rows of type 56, one for each note.
        r.Fields.push_back({"500", DataField("  ", {{'a', "Prefers e-mail"}})});
        r.Fields.push_back({"503", DataField("  ", {{'a', "Letter returned"}})});
    });
    save([](TIsoRecord& r) {
        // Takes out the one note by tag and text. The 503 field stays in the record, so the
        // comparison of before and after must log a single deletion and nothing for the note kept.
        std::erase_if(r.Fields, [](const TIsoField& f) {
            return f.Tag == "500" && f.Data.find("Prefers e-mail") != std::string::npos;
        });
    });
    auto log = Log([](TXarTransLogRequest& r) { r.SetText(1, "P0001"); });
    ASSERT_NE(log, nullptr);
    std::vector<int> types;
    for (int i = 0; i < log->GetCount(1); ++i) types.push_back(log->Line(i)->TransactionType);
    EXPECT_EQ(types, (std::vector<int>{56, 56, 57}));
    auto deleted = log->GetItem(2);
    // A note in field 500 is logged with the number 0, which the line shows as the general note
    // type.
    EXPECT_EQ(deleted->FirstNumber, 0);
    TItemDataList lines;
    deleted->GetInfoLines(lines);
    EXPECT_EQ(ValueOf(lines, GetNewMessage("PatronNoteType")), GetNewMessage("PatronNoteGeneral"));
    EXPECT_EQ(ValueOf(lines, GetNewMessage("PatronNote")), "Prefers e-mail");
    // Check-out lines answer the override question with yes or no; note lines must leave it out.
    // The note's text likewise appears under its own caption only, not again as notes.
    EXPECT_EQ(ValueOf(lines, "Block Override"), "<none>");
    EXPECT_EQ(ValueOf(lines, GetNewMessage("Notes")), "<none>");
}

}  // namespace
}  // namespace halvex::server
