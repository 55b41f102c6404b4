// Sending orders on the stand-in over the real connection: the summary's
// letters (one e-mail per run of one vendor, one print job), what a
// cancelled Print or E-mail window unchecks, the orders marked ordered read
// back, nothing checked, cancellations of an EDIFACT vendor printed, the
// report's picks kept; the send window's choices, dates, location filter,
// template prefix and the printed copy of a single order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/send/send_order_form.h"
#include "client/acqz/orders/send/send_order_summary_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_output.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// What reached the printer or the e-mailer: the order numbers of one data
// set, its print kind and language folder, the address.
struct TOutputCall {
    // True when the data set came through Email or EmailTo, false for Print and PrintWith.
    bool Email = false;
    // Filled by EmailTo alone; Email, Print and PrintWith record an empty address.
    std::string Address;
    // In the order of the data set's records, so tests can compare the whole vector and catch a
    // changed sequence.
    std::vector<std::string> Numbers;
    int PrintKind = 0;
    std::string LanguageFolder;
};

// Takes the place of the real output, so letters end up in Calls instead of at a printer or
// mailer. Both Save calls are ignored and leave no trace. The cancel flags do not hold back
// recording: a cancelled window still adds its call, and the flag merely answers the question the
// summary asks afterwards.
class TRecordingOutput : public IRecordOutput {
public:
    void Print(std::shared_ptr<TExportDataSet> data, bool) override { Record(data, false, ""); }
    void Save(std::shared_ptr<TExportDataSet>, bool) override {}
    void Email(std::shared_ptr<TExportDataSet> data, bool) override { Record(data, true, ""); }
    void EmailTo(std::shared_ptr<TExportDataSet> data, const std::string& address) override
    {
        Record(data, true, address);
    }
    void PrintWith(std::shared_ptr<TExportDataSet> data, IFormatGeneratorPtr, bool) override
    {
        Record(data, false, "");
    }
    void SaveToFile(std::shared_ptr<TExportDataSet>, IFormatGeneratorPtr) override {}
    bool IsPrintCancelled() const override { return CancelPrint; }
    bool IsEmailCancelled() const override { return CancelEmail; }

    std::vector<TOutputCall> Calls;
    // Set before ShowResults, since the letters go out and the cancel question is asked inside
    // that call.
    bool CancelPrint = false;
    bool CancelEmail = false;

private:
    // Returns void because the ASSERT macros leave a function with a plain return. The call is
    // stored as the last step, so a data set that fails an ASSERT adds nothing to Calls, and the
    // size check in the test fails as well.
    void Record(const std::shared_ptr<TExportDataSet>& data, bool email, const std::string& address)
    {
        TOutputCall call;
        call.Email = email;
        call.Address = address;
        // Gives null for a data set of another type; the ASSERT below stops before PrintKind is
        // read through it.
        auto* orders = dynamic_cast<TExportOrderRecord*>(data.get());
        ASSERT_NE(orders, nullptr);
        call.PrintKind = orders->PrintKind;
        call.LanguageFolder = orders->LanguageFolder;
        for (int i = 0; i < orders->GetRecordCount(); ++i) {
            const IXarRecAcqzPO* order = orders->GetOrder(i);
            ASSERT_NE(order, nullptr);
            // Each letter has its vendor for the address block.
            EXPECT_NE(order->GetPrintVendor(), nullptr) << order->GetOrderNumber();
            call.Numbers.push_back(order->GetOrderNumber());
        }
        Calls.push_back(call);
    }
};

class SendOrdersLoopbackTest : public ui::testing::TUiTest {
protected:
    // The order matters: the server must be up before the session can log in on its port, and the
    // session must exist before parameters are requested. A failed ASSERT here makes gtest skip
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        RegisterSendOrdersResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
        // The lambda holds this fixture and reads session_ when called, so TearDown must take the
        // provider away before it destroys the session.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        output_ = std::make_shared<TRecordingOutput>();
        // The fixture keeps its own reference, which lets a test set the cancel flags and read
        // Calls while the windows use the same object.
        SetRecordOutput(output_);
    }
    // Windows go first, while the connection they were given still exists; then the two global
    // hooks, then the session, and the server last because the session is connected to it.
    void TearDown() override
    {
        // Lets windows that are already closing finish before the rest are freed by hand.
        ui::testing::ProcessEvents();
        // Walks a copy of the form list, so freeing a form cannot disturb the loop. Released forms
        // are skipped because their destruction is already under way and a second Free would
        // destroy them twice.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form) && !form->IsReleased()) ui::TComponent::Free(form);
        SetRecordOutput(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }

    // The approved demo orders of 1 to 4 December: two of Quayside Mail
    // Books, one of Lakeside Mail Books (e-mail), one of Paper Lane Books.
    std::unique_ptr<TXarSendOrdersResponse> SendDecember()
    {
        // Each call is a fresh exchange with the server, so a test can ask for the same orders
        // again as long as it has not pressed OK in between.
        TXarSendOrdersRequest request(Connection());
        request.SelectDateRange(0, -1, EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 4));
        return Answer(request);
    }
    // Sends the request and hands the typed reply to the caller, or null when the reply is absent
    // or of another type. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    std::unique_ptr<TXarSendOrdersResponse> Answer(TXarSendOrdersRequest& request)
    {
        std::unique_ptr<TXarMessage> reply = Connection()->SendRequest(request);
        auto* response = dynamic_cast<TXarSendOrdersResponse*>(reply.get());
        EXPECT_NE(response, nullptr);
        if (!response) return nullptr;
        // Ownership moves here, after the cast has succeeded. On the early return above, reply
        // still owns the message and frees it; without the release, two pointers would delete the
        // same object.
        reply.release();
        return std::unique_ptr<TXarSendOrdersResponse>(response);
    }
    // The application owns the window, so callers hold a plain pointer, and TearDown frees what a
    // test leaves open. The connection has to be set before ShowResults, which fetches the
    // printable orders at once.
    TAcqzSendOrderSummaryForm* Summary()
    {
        auto* summary = ui::Create<TAcqzSendOrderSummaryForm>(&ui::Application());
        summary->SetConnection(Connection());
        return summary;
    }
    // The checked order numbers of the summary, in row order.
    static std::vector<std::string> Checked(const TAcqzSendOrderSummaryForm& summary)
    {
        std::vector<std::string> numbers;
        for (int i = 0; i < summary.GetEntryCount(); ++i)
            if (summary.GetEntry(i)->Ticked) numbers.push_back(summary.GetEntry(i)->GetOrderNumber());
        return numbers;
    }
    // Fetches the order again from the server, so the answer reflects what was stored and not what
    // a window shows. An order counts as ordered when one of its process states is 0; an order
    // that cannot be fetched, or that has no states, gives false.
    bool Ordered(int64_t id)
    {
        const TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(*Connection(), id);
        if (!order || !order->GetProcessStates()) return false;
        const auto* states = order->GetProcessStates();
        for (int i = 0; i < states->Count(); ++i)
            if (states->GetState(i) == 0) return true;
        return false;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<TRecordingOutput> output_;
};

// Four rows make three calls: 5400 and 5401 are neighbours of one vendor and share an e-mail, 5402
// gets its own, and 5403 is printed. The output happens inside ShowResults; OK later reports to
// the server just the rows still checked.
TEST_F(SendOrdersLoopbackTest, OneEmailPerVendorsRunAndOnePrintJobThenTheCheckedOrdersAreOrdered)
{
    TAcqzSendOrderSummaryForm* summary = Summary();
    bool succeeded = false;
    summary->OnSucceeded = [&] { succeeded = true; };
    summary->ShowResults(SendDecember(), true, kSendOrdered, 6, "");
    // An ASSERT, because the lines below index Calls up to 2.
    ASSERT_EQ(output_->Calls.size(), 3u);
    EXPECT_TRUE(output_->Calls[0].Email);
    EXPECT_EQ(output_->Calls[0].Address, "orders@quayside-mail.example");
    EXPECT_EQ(output_->Calls[0].Numbers, (std::vector<std::string>{"AB/SO-5400", "AB/SO-5401"}));
    EXPECT_TRUE(output_->Calls[1].Email);
    // No order address: the default address's e-mail.
    EXPECT_EQ(output_->Calls[1].Address, "books@lakeside-mail.example");
    EXPECT_EQ(output_->Calls[1].Numbers, (std::vector<std::string>{"AB/SO-5402"}));
    EXPECT_FALSE(output_->Calls[2].Email);
    EXPECT_EQ(output_->Calls[2].Numbers, (std::vector<std::string>{"AB/SO-5403"}));
    EXPECT_EQ(output_->Calls[2].PrintKind, 0);
    EXPECT_EQ(Checked(*summary), (std::vector<std::string>{"AB/SO-5400", "AB/SO-5401", "AB/SO-5402", "AB/SO-5403"}));
    // Searching backwards from position 0 can match at the start only, so this tests the beginning
    // of the caption and leaves any following text open.
    EXPECT_EQ(summary->InfoLabel->GetCaption().rfind("All orders have been sent.", 0), 0u);
    EXPECT_TRUE(summary->GetEnabled());
    EXPECT_EQ(summary->RecordTree->GetText(summary->RecordTree->GetFirst(), 2), "Quayside Mail Books");
    EXPECT_EQ(summary->RowImage(*summary->GetEntry(0)), TAcqzSendOrderSummaryForm::kImageSuccess);

    // The last one failed to print: unchecked by a header click on its row.
    ui::TVirtualNode* last = summary->RecordTree->GetRoot(3);
    // The header click toggles the focused row, so the focus must be set first. Row 3, counted
    // from zero, is AB/SO-5403.
    summary->RecordTree->SetFocusedNode(last);
    summary->RecordTreeColumnClick();
    // The expected message is registered before the click, because the dialog is answered while
    // OkBtnClick is still running.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "All successfully transmitted orders set to 'ordered'.");
    summary->OkBtnClick();
    Responder().VerifyAndClear();
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(Ordered(5400));
    EXPECT_TRUE(Ordered(5402));
    // 5403 was in the reply and was printed, yet stays unordered because its row was unchecked
    // before OK.
    EXPECT_FALSE(Ordered(5403));
}

// With Print cancelled, the print job held 5403, so the three e-mailed orders stay checked. With
// E-mail cancelled, both e-mails lose their orders, 5400 to 5402, and 5403 remains.
TEST_F(SendOrdersLoopbackTest, ACancelledWindowUnchecksExactlyTheOrdersItHeld)
{
    struct Case {
        bool print;
        std::vector<std::string> checked;
    };
    for (const Case& c : {Case{true, {"AB/SO-5400", "AB/SO-5401", "AB/SO-5402"}},
                          Case{false, {"AB/SO-5403"}}}) {
        output_->Calls.clear();
        // Both flags are written on each pass, so the first pass's Print cancel does not carry
        // over into the second.
        output_->CancelPrint = c.print;
        output_->CancelEmail = !c.print;
        TAcqzSendOrderSummaryForm* summary = Summary();
        // OK is never pressed in this test, so the orders are not marked ordered and the second
        // pass receives the same four.
        summary->ShowResults(SendDecember(), true, kSendOrdered, 6, "");
        EXPECT_EQ(Checked(*summary), c.checked) << c.print;
        // Still three: cancelling one window does not stop the output of the remaining groups.
        EXPECT_EQ(output_->Calls.size(), 3u);
        ui::TComponent::Free(summary);
    }
}

TEST_F(SendOrdersLoopbackTest, NothingCheckedSendsNoListAndClosesTheWindow)
{
    TAcqzSendOrderSummaryForm* summary = Summary();
    bool closed = false;
    summary->OnClosedCallback = [&] { closed = true; };
    summary->ShowResults(SendDecember(), true, kSendOrdered, 6, "");
    // The letters have already gone out by now; clearing the checks affects what OK reports, not
    // what was sent.
    summary->ClearBtnClick();
    EXPECT_TRUE(Checked(*summary).empty());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No orders have been transmitted.");
    summary->OkBtnClick();
    Responder().VerifyAndClear();
    // The close callback is checked after the pending events have run, since closing may finish
    // there and not inside OkBtnClick.
    ui::testing::ProcessEvents();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Ordered(5400));
}

// The cancellation goes out as one print job even though the order's transmission method is 2, and
// its print kind is the cancellation one, not that of an ordinary order.
TEST_F(SendOrdersLoopbackTest, AnEdifactVendorsCancellationIsPrintedByItsCancellationMethod)
{
    TXarSendOrdersRequest request(Connection());
    request.SelectOrder(kSendCancelled, -1, "AB/SO-5404");
    std::unique_ptr<TXarSendOrdersResponse> reply = Answer(request);
    ASSERT_TRUE(reply && reply->OrdersSent());
    ASSERT_EQ(reply->OrdersSent()->Count(), 1);
    EXPECT_EQ(reply->OrdersSent()->GetOrder(0)->GetTransmissionMethod(), 2);
    TAcqzSendOrderSummaryForm* summary = Summary();
    // The window takes the reply, leaving the local pointer null, so the checks on its contents
    // have to come before this line. The text "eng" travels through the window to the data set's
    // LanguageFolder.
    summary->ShowResults(std::move(reply), true, kSendCancelled, 2, "eng");
    ASSERT_EQ(output_->Calls.size(), 1u);
    EXPECT_FALSE(output_->Calls[0].Email);
    EXPECT_EQ(output_->Calls[0].PrintKind, TExportOrderRecord::pkCancelType6);
    EXPECT_EQ(output_->Calls[0].LanguageFolder, "eng");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "All successfully transmitted orders set to 'canceled'.");
    summary->OkBtnClick();
    Responder().VerifyAndClear();
}

TEST_F(SendOrdersLoopbackTest, AReplyWithoutOrdersClosesAtOnce)
{
    TXarSendOrdersRequest request(Connection());
    request.SelectOrder(kSendOrdered, -1, "AB/SO-5405");
    std::unique_ptr<TXarSendOrdersResponse> reply = Answer(request);
    // The reply itself arrives; what it lacks is orders, and the diagnostic condition says so.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->GetDiagnosticCondition(), 3207);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Error: No data received");
    // The pointer is not kept, because the window reports the error and closes on its own during
    // this call.
    Summary()->ShowResults(std::move(reply), true, kSendOrdered, 2, "");
    Responder().VerifyAndClear();
    EXPECT_TRUE(output_->Calls.empty());
}

// Picks row 1 of four, AB/SO-5401. Its neighbour 5400 has the same vendor and would share the
// e-mail, so its absence from the call and from the ordered orders shows that the pick decides,
// not the vendor.
TEST_F(SendOrdersLoopbackTest, WithoutPreselectTheReportsPicksDecideWhatGoesOut)
{
    auto* report = ui::Create<TAcqzReportOrderSummaryForm>(&ui::Application());
    report->SetConnection(Connection());
    report->ShowReport(SendDecember(), 0, 6);
    ASSERT_EQ(report->GetEntryCount(), 4);
    // The report starts with its transmitted rows ticked, so they are cleared first; the header
    // click then turns row 1 on instead of off.
    report->DeSelectAllButtonClick();
    report->RecordTree->SetFocusedNode(report->RecordTree->GetRoot(1));
    report->RecordTree->SetSelected(report->RecordTree->GetRoot(1), true);
    report->RecordTreeColumnClick();
    EXPECT_EQ(report->RecordTree->GetText(report->RecordTree->GetRoot(1), 3), "EUR");
    // Opens the summary and sends the letters within this call, which is why Calls can be read
    // right after it. The report creates that window itself, so the test has to look it up by
    // class.
    report->TransmitButtonClick();
    ASSERT_EQ(output_->Calls.size(), 1u);
    EXPECT_EQ(output_->Calls[0].Numbers, (std::vector<std::string>{"AB/SO-5401"}));
    auto* summary = dynamic_cast<TAcqzSendOrderSummaryForm*>(FindFormByClass("TAcqzSendOrderSummaryForm"));
    ASSERT_NE(summary, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "All successfully transmitted orders set to 'ordered'.");
    summary->OkBtnClick();
    Responder().VerifyAndClear();
    EXPECT_TRUE(Ordered(5401));
    EXPECT_FALSE(Ordered(5400));
}

// Tries three ways to tick a row that was not transmitted: the initial ticks, Select All, and a
// header click on the row. Row 0 serves as the comparison that does get ticked.
TEST_F(SendOrdersLoopbackTest, AFailedReportRowCannotBeSelected)
{
    std::unique_ptr<TXarSendOrdersResponse> reply = SendDecember();
    ASSERT_TRUE(reply && reply->OrdersSent());
    // The server's result of the second order: not transmitted.
    reply->GetOperationRecord()[1][1][1] = TBERValue::Integer(1);
    // Confirms that the edited reply is what the row reads; otherwise the rest of the test would
    // run on a row that succeeded.
    ASSERT_FALSE(reply->OrdersSent()->GetOrder(1)->IsTransmitted());
    auto* report = ui::Create<TAcqzReportOrderSummaryForm>(&ui::Application());
    report->SetConnection(Connection());
    report->ShowReport(std::move(reply), 0, 6);
    EXPECT_TRUE(report->GetEntry(0)->Ticked);
    EXPECT_FALSE(report->GetEntry(1)->Ticked);
    // Clears row 0 first, so that its tick afterwards is the work of Select All and not left over
    // from the start.
    report->DeSelectAllButtonClick();
    report->SelectAllButtonClick();
    EXPECT_TRUE(report->GetEntry(0)->Ticked);
    EXPECT_FALSE(report->GetEntry(1)->Ticked);
    ui::TVirtualNode* failed = report->RecordTree->GetRoot(1);
    report->RecordTree->SetFocusedNode(failed);
    // Leaves the failed row as the sole selected one, so the click acts on no other row.
    report->RecordTree->ClearSelection();
    report->RecordTree->SetSelected(failed, true);
    report->RecordTreeColumnClick();
    EXPECT_FALSE(report->GetEntry(1)->Ticked);
}

// --- the send window ---

class SendOrderFormTest : public SendOrdersLoopbackTest {
protected:
    // Tests do not free the window; one that is still open at the end goes in TearDown.
    TAcqzSendOrderForm* Window() { return TAcqzSendOrderForm::Open(Connection()); }
};

TEST_F(SendOrderFormTest, TheChoicesSendTheirSelectionCodes)
{
    // The codes do not follow the position in the radio group: choice 3 sends 7 and choice 5 sends
    // 4. Reordering the choices therefore means changing the mapping too.
    const int expected[] = {1, 2, 3, 7, 6, 4};
    for (int choice = 0; choice < 6; ++choice) EXPECT_EQ(SendSelectionKind(choice), expected[choice]) << choice;
    TAcqzSendOrderForm* form = Window();
    EXPECT_EQ(form->SendByRadioGroup->GetItemIndex(), soAllOutstanding);
    EXPECT_FALSE(form->VendorCombo->GetEnabled());
    form->SendByRadioGroup->SetItemIndex(soByVendor);
    EXPECT_TRUE(form->VendorCombo->GetEnabled());
    EXPECT_FALSE(form->PONumberEdit->GetEnabled());
    // Rush orders cannot be cancelled, so the cancel box is disabled here; in turn, checking that
    // box removes this choice from the group.
    form->SendByRadioGroup->SetItemIndex(soRushOrders);
    EXPECT_FALSE(form->CancelCheckBox->GetEnabled());
    EXPECT_FALSE(form->VendorCombo->GetEnabled());
}

TEST_F(SendOrderFormTest, CancelledOrdersOfferFiveChoicesAndTheirTemplatesPrefix)
{
    TAcqzSendOrderForm* form = Window();
    ASSERT_EQ(form->SendByRadioGroup->GetItems().GetCount(), 6);
    form->CancelCheckBox->SetChecked(true);
    EXPECT_EQ(form->SendByRadioGroup->GetItems().GetCount(), 5);
    EXPECT_EQ(form->GetCancelFlag(), 1);
    EXPECT_EQ(form->CancelFileCombo->GetText(), "None");
    EXPECT_EQ(form->GetTemplatePrefix(), "");
    // Stays -1 when no item starts with ENG, which the ASSERT below reports before the index is
    // used.
    int english = -1;
    for (int i = 0; i < form->CancelFileCombo->GetItems().GetCount(); ++i)
        if (form->CancelFileCombo->GetItems().Get(i).rfind("ENG", 0) == 0) english = i;
    ASSERT_GE(english, 0) << "the shipped cancellation letters";
    form->CancelFileCombo->SetItemIndex(english);
    // The item is listed in capitals, while the prefix comes out in lower case.
    EXPECT_EQ(form->GetTemplatePrefix(), "eng");
    // Unchecking restores the sixth choice and empties the prefix, although a letter had been
    // picked.
    form->CancelCheckBox->SetChecked(false);
    ASSERT_EQ(form->SendByRadioGroup->GetItems().GetCount(), 6);
    EXPECT_EQ(form->SendByRadioGroup->GetItems().Get(5), "Rush Orders");
    EXPECT_EQ(form->GetCancelFlag(), 0);
    EXPECT_EQ(form->GetTemplatePrefix(), "");
}

// BuildRequest returns null after telling the user what is wrong. A range of one day, 3 to 3
// December, is accepted; 3 to 2 December is refused.
TEST_F(SendOrderFormTest, TheDatesTheLocationFilterAndTheNumberAreCheckedBeforeSending)
{
    TAcqzSendOrderForm* form = Window();
    form->SendByRadioGroup->SetItemIndex(soByDate);
    form->StartDatePicker->SetDate(EncodeDate(2026, 12, 3));
    form->StopDatePicker->SetDate(EncodeDate(2026, 12, 3));
    EXPECT_NE(form->BuildRequest(), nullptr);
    form->StopDatePicker->SetDate(EncodeDate(2026, 12, 2));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The start date should be less than the stop date.");
    EXPECT_EQ(form->BuildRequest(), nullptr);
    Responder().VerifyAndClear();

    EXPECT_EQ(form->GetLocationFilter(), -1);
    // The dates are still the wrong way round here, yet the message is about the location: that
    // check comes before the one on the dates.
    form->FilterCheckBox->SetChecked(true);
    ASSERT_GT(form->LocationCombo->GetItems().GetCount(), 0);
    form->LocationCombo->SetItemIndex(-1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Please select a location.");
    EXPECT_EQ(form->BuildRequest(), nullptr);
    Responder().VerifyAndClear();
    form->LocationCombo->SetItemIndex(0);
    EXPECT_NE(form->GetLocationFilter(), -1);
    // Switched off again so the missing location cannot mask the check on the order number.
    form->FilterCheckBox->SetChecked(false);

    form->SendByRadioGroup->SetItemIndex(soSingleOrder);
    // No number has been entered in this window, and that alone is enough to refuse the request.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Invalid purchase order number has been entered.");
    EXPECT_EQ(form->BuildRequest(), nullptr);
    Responder().VerifyAndClear();
}

TEST_F(SendOrderFormTest, SendingByVendorOpensTheSummaryOfThatVendorsOrders)
{
    TAcqzSendOrderForm* form = Window();
    form->SendByRadioGroup->SetItemIndex(soByVendor);
    // Gives -1 when the vendor is not listed; the ASSERT stops the test before that would become
    // an empty selection.
    const int index = form->VendorCombo->GetItems().IndexOf("Quayside Mail Books");
    ASSERT_GE(index, 0);
    form->VendorCombo->SetItemIndex(index);
    form->SendBtnClick();
    auto* summary = dynamic_cast<TAcqzSendOrderSummaryForm*>(FindFormByClass("TAcqzSendOrderSummaryForm"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(Checked(*summary), (std::vector<std::string>{"AB/SO-5400", "AB/SO-5401"}));
    // Both orders belong to one vendor, so they share a single e-mail.
    ASSERT_EQ(output_->Calls.size(), 1u);
    EXPECT_TRUE(output_->Calls[0].Email);
}

// The same order, 5405, has nothing to send in either mode. The window then offers a printed copy,
// and the cancel box decides both the question and the print kind.
TEST_F(SendOrderFormTest, ASingleOrderSentBeforeOrWithNothingToCancelPrintsACopyOnYes)
{
    struct Case {
        bool cancelled;
        const char* question;
        int printKind;
    };
    for (const Case& c : {Case{false, "This purchase order has already been transmitted.\nDo you want to print a copy?",
                               TExportOrderRecord::pkOrder},
                          Case{true, "No line items to be canceled.  Do you want to print a copy?",
                               TExportOrderRecord::pkCancelType7}}) {
        output_->Calls.clear();
        TAcqzSendOrderForm* form = Window();
        // Set before the choice, because changing this box rebuilds the list of choices.
        form->CancelCheckBox->SetChecked(c.cancelled);
        form->SendByRadioGroup->SetItemIndex(soSingleOrder);
        form->PONumberEdit->SetText("AB/SO-5405");
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, c.question);
        form->SendBtnClick();
        Responder().VerifyAndClear();
        ASSERT_EQ(output_->Calls.size(), 1u) << c.cancelled;
        EXPECT_EQ(output_->Calls[0].Numbers, (std::vector<std::string>{"AB/SO-5405"}));
        EXPECT_EQ(output_->Calls[0].PrintKind, c.printKind);
        // The copy is printed without a summary, so there is no OK that would mark the order.
        EXPECT_EQ(FindFormByClass("TAcqzSendOrderSummaryForm"), nullptr);
        // The window closed after the exchange; it goes before the next.
        ui::testing::ProcessEvents();
    }
}

}  // namespace
}  // namespace halvex
