// The Statuses tab of View Record over the stand-in server on loopback: the
// demonstration title's two order lines (a cancelled one without a line
// number, and one with two receipts, three invoices, a payment in full and a
// credit without an expiration date), paging in the boxes, and what the View
// and Update buttons ask of the acquisitions windows.

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/record_view/record_view_status_frame.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "components/currency_label.h"
#include "platform/ui/std_ctrls.h"
#include "server/catalogue/opac_record_extras.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Every window the frame asked for, as one line each.
class TRecordingAcqWindows : public IAcqStatusWindowService {
public:
    // The owner and connection arguments are left unnamed and go unrecorded, so no expectation
    // here covers them.
    void OpenPurchaseOrder(ui::TComponent*, TConnection*, const std::string& orderId, int mode, int context) override
    {
        // Each argument worth checking goes into one string, so a single comparison covers the
        // call. For orders, mode 1 comes from the View button and mode 2 from Update, and the
        // context is the frame's kOrderCallerContext.
        Calls.push_back("order " + orderId + " mode " + std::to_string(mode) + " context " + std::to_string(context));
    }
    void RequestReceiptsByPOId(TConnection*, const std::string& orderId, bool forViewing, int line) override
    {
        Calls.push_back("receipts " + orderId + (forViewing ? " view" : " update") + " line " + std::to_string(line));
    }
    void OpenPurchaseRequest(TConnection*, const TMARCRec&) override { Calls.push_back("purchase request"); }
    void OpenInvoice(TConnection*, int mode, int vendor, const std::string& id, int reference, bool update) override
    {
        // Mode and the update flag arrive as separate arguments, so both are written out and a
        // call in which they disagree would show in the comparison.
        Calls.push_back("invoice " + id + " mode " + std::to_string(mode) + " vendor " + std::to_string(vendor) +
                        " key " + std::to_string(reference) + (update ? " update" : " view"));
    }
    void OpenVoucher(ui::TComponent*, TConnection*, const std::string& id, int mode) override
    {
        Calls.push_back("voucher " + id + " mode " + std::to_string(mode));
    }
    void OpenCredit(TConnection*, const std::string& id, int mode, int last) override
    {
        Calls.push_back("credit " + id + " mode " + std::to_string(mode) + " last " + std::to_string(last));
    }
    // Calls are kept in the order they arrive and nothing here empties them; a test clears the
    // list before the action it wants to check.
    std::vector<std::string> Calls;
};

// Opens the shared View Record form on the demonstration title for each test. The server and its
// titles are set up once for the suite, while the search, the form and the recording service are
// made anew each time.
class RecordViewStatusTest : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        // The server has to be running first, because the next line writes the demonstration
        // titles into its catalogue.
        StartServer(false);
        demoTitle_ = server::AddDemoRecordViewTitles(server_->Catalogue());
    }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        SetOPACWindows(nullptr);
        // The recorder is in place before the form exists, so whatever the frame asks for from its
        // first display on is recorded.
        SetAcqStatusWindowService(windows_);
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT", 1, 12101,
                                                   std::to_string(demoTitle_));
        // GRS-1 is asked for in both the search and the present request. The order data the frame
        // shows travels with the record, so the record syntax matters to every test here.
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        manager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
        // The record at position 1 is fetched before the form is given the same manager and
        // position.
        manager_->GetMARCRecord(1);
        form_ = TOPACRecordViewForm::OpenShared();
        form_->SetSearch(manager_, 1, false);
        // This pointer is borrowed: the frame belongs to the form and must not be used once
        // TearDown has freed it.
        frame_ = form_->StatusFrame;
    }
    void TearDown() override
    {
        // The form goes before the manager, since the record the frame displays must outlive the
        // display. Shared() may be null, for instance when SetUp stopped early.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        manager_.reset();
        SetAcqStatusWindowService(nullptr);
        UninstallItemRecordClass();
        TOPACLoopbackTest::TearDown();
    }
    void ShowLine(int index)
    {
        // The index is set from code and the change handler is then called by hand, so the helper
        // does not depend on the combo box raising the event itself.
        frame_->OrderComboBox->SetItemIndex(index);
        frame_->OrderComboBoxChange();
    }

    // Static because SetUpTestSuite, which fills it, is static and runs once for all the tests.
    static inline int64_t demoTitle_ = 0;
    std::shared_ptr<ISearchManager> manager_;
    // The fixture keeps its own share of the recorder so that tests can read Calls while the frame
    // uses it.
    std::shared_ptr<TRecordingAcqWindows> windows_ = std::make_shared<TRecordingAcqWindows>();
    TOPACRecordViewForm* form_ = nullptr;
    TOPACAcqStatusFrame* frame_ = nullptr;
};

TEST_F(RecordViewStatusTest, ALineWithoutANumberIsListedAsZeroAndACancelledOrderShowsItsCancelDate)
{
    // An ASSERT, because the lines below index the combo's first two entries.
    ASSERT_EQ(frame_->GetStatusCount(), 2);
    EXPECT_EQ(frame_->OrderComboBox->GetItems()[0], "PO-5000 - 0");
    EXPECT_EQ(frame_->OrderComboBox->GetItems()[1], "PO-5001 - 2");
    EXPECT_EQ(frame_->OrderComboBox->GetItemIndex(), 0);
    EXPECT_EQ(frame_->OrderIDLabel->GetCaption(), "PO-5000");
    EXPECT_EQ(frame_->LineNumberLabel->GetCaption(), "0");
    EXPECT_EQ(frame_->POStatusLabel->GetCaption(), "Cancelled");
    EXPECT_EQ(frame_->POStatusLabel->GetHint(), "Cancelled");
    EXPECT_EQ(frame_->LabelForPODateLabel->GetCaption(), "Cancel Date:");
    EXPECT_EQ(frame_->PODateLabel->GetCaption(), "11/15/2025");
    EXPECT_EQ(frame_->VendorLabel->GetCaption(), "Demo Books Ltd");
    // This order names no acquisitions address.
    EXPECT_EQ(frame_->LocationLabel->GetCaption(), "");
    EXPECT_EQ(frame_->POPriceCurrencyLabel->GetValue(), 249500);
    EXPECT_FALSE(frame_->PreviousPOBtn->GetEnabled());
    EXPECT_TRUE(frame_->NextPOBtn->GetEnabled());
    // No receipts: one can be added, none viewed; no invoices, payments or credits.
    EXPECT_TRUE(frame_->UpdateReceiptBtn->GetEnabled());
    EXPECT_FALSE(frame_->ViewReceiptBtn->GetEnabled());
    for (ui::TButton* b : {frame_->UpdateInvoiceBtn, frame_->ViewInvoiceBtn, frame_->ViewPaymentBtn,
                           frame_->UpdateCreditBtn, frame_->ViewCreditBtn, frame_->NextInvoiceBtn})
        EXPECT_FALSE(b->GetEnabled()) << b->GetName();
    // A null literal can only select the pointer overload of LoadAcqStatus, which is the one that
    // asserts a record.
    EXPECT_THROW(frame_->LoadAcqStatus(connection_, nullptr), EAssertionFailed);
}

TEST_F(RecordViewStatusTest, ThreeInvoicesArePagedAndAPaidInvoiceCanOnlyBeViewed)
{
    frame_->NextPOBtnClick();
    EXPECT_EQ(frame_->OrderComboBox->GetItemIndex(), 1);
    EXPECT_FALSE(frame_->NextPOBtn->GetEnabled());
    EXPECT_TRUE(frame_->PreviousPOBtn->GetEnabled());
    EXPECT_EQ(frame_->LineNumberLabel->GetCaption(), "2");
    EXPECT_EQ(frame_->LabelForPODateLabel->GetCaption(), "Date:");
    EXPECT_EQ(frame_->PODateLabel->GetCaption(), "1/5/2026");
    EXPECT_EQ(frame_->POStatusLabel->GetCaption(), "On Order");
    // The order's location is the acquisitions address it names (1/10052).
    EXPECT_EQ(frame_->LocationLabel->GetCaption(), "Main Library Acquisitions");
    EXPECT_EQ(frame_->LocationLabel->GetHint(), "Main Library Acquisitions");
    EXPECT_EQ(frame_->PaymentStatusLabel->GetCaption(), "Paid in Full");
    EXPECT_EQ(frame_->VoucherIDLabel->GetCaption(), "V-8001");
    EXPECT_EQ(frame_->AmountPaidCurrencyLabel->GetValue(), 813500);
    // The credit does not expire.
    EXPECT_EQ(frame_->CreditIDLabel->GetCaption(), "CR-9001");
    EXPECT_EQ(frame_->CreditStatusLabel->GetCaption(), "Available");
    // A missing expiration date is expected as an empty caption, not as some zero date.
    EXPECT_EQ(frame_->ExpirationDateLabel->GetCaption(), "");
    EXPECT_EQ(frame_->TotalAmountCurrencyLabel->GetValue(), 150000);
    EXPECT_TRUE(frame_->UpdateCreditBtn->GetEnabled());
    // Receipts: two, the first shown.
    EXPECT_EQ(frame_->ReceiptStatusLabel->GetCaption(), "Received");
    EXPECT_EQ(frame_->ConditionCodeLabel->GetCaption(), "Good");
    EXPECT_TRUE(frame_->ViewReceiptBtn->GetEnabled());
    EXPECT_TRUE(frame_->NextReceiptBtn->GetEnabled());

    // The rows are a sequence, each pressed on the state the row before left. The first has no
    // press and checks the opening state. The fourth calls Next while the last invoice is shown,
    // and the index must stay at 2.
    const struct {
        void (TOPACAcqStatusFrame::*Press)();
        int Index;
        const char* Id;
        const char* Caption;
        bool Previous, Next;
    } steps[] = {
        {nullptr, 0, "INV-7001", "Invoice Status Information:", false, true},
        {&TOPACAcqStatusFrame::NextInvoiceBtnClick, 1, "INV-7002", "Invoice Status Information: Supplemental", true,
         true},
        {&TOPACAcqStatusFrame::NextInvoiceBtnClick, 2, "INV-7003", "Invoice Status Information:", true, false},
        {&TOPACAcqStatusFrame::NextInvoiceBtnClick, 2, "INV-7003", "Invoice Status Information:", true, false},
        {&TOPACAcqStatusFrame::PreviousInvoiceBtnClick, 1, "INV-7002", "Invoice Status Information: Supplemental",
         true, true},
    };
    // Through a local pointer: optimised, g++ 12's vptr check of
    // `(frame_->*s.Press)()` checked a wrong object and stopped the test.
    TOPACAcqStatusFrame* frame = frame_;
    for (const auto& s : steps) {
        if (s.Press) (frame->*s.Press)();
        EXPECT_EQ(frame_->GetInvoiceIndex(), s.Index) << s.Id;
        EXPECT_EQ(frame_->InvoiceIDLabel->GetCaption(), s.Id);
        EXPECT_EQ(frame_->InvoiceGroupBox->GetCaption(), s.Caption) << s.Id;
        EXPECT_EQ(frame_->PreviousInvoiceBtn->GetEnabled(), s.Previous) << s.Id;
        EXPECT_EQ(frame_->NextInvoiceBtn->GetEnabled(), s.Next) << s.Id;
        EXPECT_FALSE(frame_->UpdateInvoiceBtn->GetEnabled()) << s.Id;
        EXPECT_TRUE(frame_->ViewInvoiceBtn->GetEnabled()) << s.Id;
    }
    // The last row stepped back from index 2 to 1, so this is the price of INV-7002.
    EXPECT_EQ(frame_->InvoicePriceCurrencyLabel->GetValue(), 65000);
    // Another order line starts every box again.
    frame_->PreviousPOBtnClick();
    // An index of -1 means the box shows no entry; the first order line has no invoices, so the
    // index falls from 1 to -1 rather than to 0.
    EXPECT_EQ(frame_->GetInvoiceIndex(), -1);
    EXPECT_EQ(frame_->InvoiceIDLabel->GetCaption(), "");
}

TEST_F(RecordViewStatusTest, ViewAndUpdateOpenTheAcquisitionsWindowsOnWhatIsShown)
{
    ShowLine(1);
    // Moving off the first invoice lets the table tell the shown invoice from the first one: the
    // call must name INV-7002 with key 9002.
    frame_->NextInvoiceBtnClick();
    // There is no row for updating an invoice, as that button is disabled for this line, and none
    // for updating a payment, as the frame has no such button.
    const struct {
        ui::TButton* Button;
        const char* Call;
    } cases[] = {
        {frame_->ViewPOBtn, "order PO-5001 mode 1 context 5001"},
        {frame_->UpdatePOBtn, "order PO-5001 mode 2 context 5001"},
        {frame_->ViewReceiptBtn, "receipts PO-5001 view line 2"},
        {frame_->UpdateReceiptBtn, "receipts PO-5001 update line 2"},
        {frame_->ViewInvoiceBtn, "invoice INV-7002 mode 1 vendor 101 key 9002 view"},
        {frame_->ViewPaymentBtn, "voucher V-8001 mode 1"},
        {frame_->ViewCreditBtn, "credit CR-9001 mode 1 last -1"},
        {frame_->UpdateCreditBtn, "credit CR-9001 mode 2 last -1"},
    };
    for (const auto& c : cases) {
        // Emptied for each button, so the comparison below proves that the click made exactly one
        // call.
        windows_->Calls.clear();
        ASSERT_TRUE(c.Button->GetEnabled()) << c.Call;
        // Click goes through the button itself, so the wiring from button to handler is tested
        // too, unlike the direct handler calls elsewhere.
        c.Button->Click();
        EXPECT_EQ(windows_->Calls, std::vector<std::string>{c.Call});
    }
    // A cleared frame opens nothing.
    frame_->ClearAcqStatus();
    // The call from the last table row is still in the list and would otherwise fail the emptiness
    // check.
    windows_->Calls.clear();
    // The handlers are called directly, so it is they that must cope with having no order line,
    // whatever state the buttons are in.
    frame_->UpdateOrViewPOBtnClick(false);
    frame_->UpdateOrViewCreditBtnClick(true);
    EXPECT_TRUE(windows_->Calls.empty());
    EXPECT_EQ(frame_->GetStatusCount(), 0);
}

}  // namespace
}  // namespace halvex
