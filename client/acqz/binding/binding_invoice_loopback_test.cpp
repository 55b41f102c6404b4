// Binding invoices over the stand-in server as the customer's user: the
// request window in its three modes with the list chooser, the invoice
// window's pages, corrections and deletions, and its saves with the
// server's fund answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_invoice_form.h"
#include "client/acqz/binding/binding_invoice_request_form.h"
#include "client/acqz/binding/binding_list_chooser_form.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/acqz/shared/acq_msg_disp_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "components/currency_edit.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/binding.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Runs the windows against a server in the same process. SetUp gives each test its own server and
// one signed-in session, and the helpers open windows over that session or read the server's side
// back through its log and fresh searches. A test therefore checks a save twice: by what the
// window shows and by what the server kept.
class BindingInvoiceLoopbackTest : public ui::testing::TUiTest {
protected:
    // The order matters: the record and response classes are registered before a session exists,
    // the server must run before its port can be used, and the user must be in the catalogue
    // before the session signs in with that name.
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterAcquisitionsAddResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        // The lambda reads session_ when it is called, not now, so the provider has to be cleared
        // before the session is destroyed.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    // Undoes SetUp from the windows inwards. The forms go first because they work over the
    // connection, then the provider that points at the session, then the session, and the server
    // it talks to last.
    void TearDown() override
    {
        // A test that stops at an ASSERT leaves its windows behind. The inner loop frees one form
        // per pass until the lookup by class finds none, so several windows of one class are
        // removed too.
        for (const char* name : {"TBindingInvoiceForm", "TBindingInvoiceRequestForm", "TMsgDispForm"})
            while (ui::TForm* form = FindFormByClass(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Lets queued window work run while the session and the server still exist.
        ui::testing::ProcessEvents();
        // The failure is set through a free function rather than on server_, so a new server would
        // not be enough to clear it. Clearing it here also covers a test that ended before its own
        // reset.
        server::SetBindingInvoiceSaveFailure(std::nullopt);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Gives the open invoice window, or nullptr when there is none, it is hidden or it has been
    // released. Events are processed first so that a close the test has just caused is already
    // visible here.
    static TBindingInvoiceForm* InvoiceWindow()
    {
        ui::testing::ProcessEvents();
        auto* form = dynamic_cast<TBindingInvoiceForm*>(FindFormByClass("TBindingInvoiceForm"));
        return form && form->GetVisible() && !form->IsReleased() ? form : nullptr;
    }
    // Unlike InvoiceWindow this ignores visibility: a request window that exists and is not
    // released counts as open.
    static bool RequestWindowOpen()
    {
        ui::testing::ProcessEvents();
        ui::TForm* form = FindFormByClass("TBindingInvoiceRequestForm");
        return form && !form->IsReleased();
    }
    // The request window of the mode, filled in and sent.
    TBindingInvoiceForm* Request(int mode, int32_t binder, const std::string& list, const std::string& invoiceId)
    {
        // Any mode other than add and view opens the update window. Forms and messages that the
        // request brings up appear inside RequestButtonClick, so a test has to register its
        // expectations before calling Request.
        TBindingInvoiceRequestForm* request =
            mode == kBindingInvoiceAddMode    ? TBindingInvoiceRequestForm::OpenAdd(Connection(), binder, list)
            : mode == kBindingInvoiceViewMode ? TBindingInvoiceRequestForm::OpenView(Connection(), binder, list)
                                              : TBindingInvoiceRequestForm::OpenUpdate(Connection(), binder, list);
        request->InvoiceIdEdit->SetText(invoiceId);
        request->RequestButtonClick();
        return InvoiceWindow();
    }
    // Looks for a fragment in any line logged since the server of this test started. The log is
    // not cleared in between, so a negative check covers the whole test up to that point.
    bool LogHas(const std::string& text)
    {
        const Strings log = server_->Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The stored invoice as a new search finds it: all its lines.
    TPartialPtr<TQelBindingInvoiceRecord> Stored(const std::string& invoiceId, int32_t binder)
    {
        // A separate search manager reads the invoice from the server, so the result does not
        // depend on the window's working record. The range 1 to 1000 takes in the largest invoice
        // used here, 150 lines, in one request.
        TQelBindingInvoiceSearchManager search(Connection());
        search.RequestInvoice(invoiceId, binder, 1, 1000);
        // A failed search gives nullptr. It also brings up a message, which the tests that look
        // for an absent invoice expect beforehand.
        return search.HasRecord() ? search.GetRecord() : nullptr;
    }
    // Fetches a proposal without opening a window, so a test can change the record before the
    // window loads it.
    TPartialPtr<TQelBindingInvoiceRecord> ProposedPage(const std::string& invoiceId, int32_t binder,
                                                       const std::string& list)
    {
        TQelBindingInvoiceSearchManager search(Connection());
        search.SearchNewInvoice(invoiceId, binder, list);
        return search.HasRecord() ? search.GetRecord() : nullptr;
    }
    // The invoice window in add mode as the request window opens it.
    TBindingInvoiceForm* Proposal(const std::string& invoiceId, int32_t binder, const std::string& list)
    {
        TPartialPtr<TQelBindingInvoiceRecord> page = ProposedPage(invoiceId, binder, list);
        if (!page) return nullptr;
        auto* window = new TBindingInvoiceForm(&ui::Application());
        // Connection and mode come before LoadInvoice because that call already fills and shows
        // the window.
        window->SetConnection(Connection());
        window->SetMode(kBindingInvoiceAddMode);
        window->LoadInvoice(std::move(page));
        return window;
    }
    // Reads the total from the working record, not from the label. Normalized drops trailing
    // zeros, so 66.60 compares as "66.6" and 1350.00 as "1350".
    static std::string Total(TBindingInvoiceForm& window)
    {
        return window.GetWorkingRecord()->GetInvoiceTotal()->GetValue().Normalized().ToString();
    }

    // Declared before session_, so that even without TearDown the session would be destroyed
    // first.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(BindingInvoiceLoopbackTest, AListNumberGivesTheServersProposal)
{
    TBindingInvoiceForm* window = Request(kBindingInvoiceAddMode, 120, "BL-2026-0004", "RB-2026-40");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(RequestWindowOpen());
    EXPECT_EQ(window->GetMode(), kBindingInvoiceAddMode);
    EXPECT_EQ(window->BinderValue->GetCaption(), "Riverside Bindery");
    EXPECT_EQ(window->ListValue->GetCaption(), "BL-2026-0004");
    EXPECT_EQ(window->InvoiceIdValue->GetCaption(), "RB-2026-40");
    EXPECT_EQ(window->CurrencyValue->GetCaption(), "USD");
    EXPECT_EQ(window->StatusCombo->GetText(), "Open");
    // In add mode there is nothing further to fetch, so the button is hidden, not merely disabled.
    EXPECT_FALSE(window->MoreRecordsButton->GetVisible());
    // The list's one bound copy, at a binder without rates.
    ASSERT_EQ(window->LineTree->GetRootNodeCount(), 1);
    EXPECT_EQ(window->LineText(0, 4), "1");
    EXPECT_EQ(Total(*window), "0");
}

TEST_F(BindingInvoiceLoopbackTest, WithoutAListNumberTheChooserOffersTheBindersBoundLists)
{
    Strings rows;
    // Registered before Request, since the chooser opens while the request button is being
    // handled. The handler collects the rows first and then focuses one, because Ok without a
    // focused row picks nothing.
    Responder().ExpectForm("TBindingListChooserForm", [&](ui::TForm& shown) {
        auto& chooser = dynamic_cast<TBindingListChooserForm&>(shown);
        for (int r = 0; r < chooser.ListTree->GetRootNodeCount(); ++r)
            rows.push_back(chooser.RowText(r, 0) + " " + chooser.RowText(r, 1));
        chooser.ListTree->SetFocusedNode(chooser.ListTree->GetRoot(0));
        chooser.OkButtonClick();
    });
    TBindingInvoiceForm* window = Request(kBindingInvoiceAddMode, 120, "", "RB-2026-41");
    EXPECT_EQ(rows, (Strings{"BL-2026-0004 Partially Bound"}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ListValue->GetCaption(), "BL-2026-0004");
}

TEST_F(BindingInvoiceLoopbackTest, RequestsThatStopBeforeTheServer)
{
    struct Case {
        // The chooser flag says whether the list chooser is expected to appear; an empty error
        // means that no message may appear.
        const char* name;
        int32_t binder;
        std::string invoiceId;
        bool chooser;
        std::string error;
    };
    const Case cases[] = {
        // Baltic Book Distributors binds, but has no partially bound or bound list.
        {"a binder without lists", 3, "OT-1", false, ""},
        {"Ok without a focused row", 120, "OT-2", true, ""},
        {"no invoice id", 120, "", false, "An invoice ID is required to continue."},
        // Old Town Binders is no longer an active vendor.
        {"a binder not listed", 4, "OT-3", false, "An invoice ID is required to continue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chooser)
            Responder().ExpectForm("TBindingListChooserForm", [](ui::TForm& shown) {
                dynamic_cast<TBindingListChooserForm&>(shown).OkButtonClick();
            });
        if (!c.error.empty()) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.error);
        EXPECT_EQ(Request(kBindingInvoiceAddMode, c.binder, "", c.invoiceId), nullptr);
        // A request that stops leaves its window open for another try.
        EXPECT_TRUE(RequestWindowOpen());
        // Pending proves that the expected chooser or message really came, and the message count
        // that no other came with it.
        EXPECT_EQ(Responder().Pending(), 0u);
        EXPECT_EQ(Responder().Messages().size(), c.error.empty() ? 0u : 1u);
        // The messages and the request window are cleared for the next case, which would otherwise
        // count the old message or find the old window.
        Responder().ClearMessages();
        while (ui::TForm* form = FindFormByClass("TBindingInvoiceRequestForm")) ui::TComponent::Free(form);
    }
}

TEST_F(BindingInvoiceLoopbackTest, StoredInvoicesComePageByPage)
{
    TBindingInvoiceRequestForm* request = TBindingInvoiceRequestForm::OpenUpdate(Connection(), 120, "");
    EXPECT_EQ(request->GetCaption(), "Update Binding Invoice Request");
    EXPECT_FALSE(request->ListNumberEdit->GetVisible());
    EXPECT_EQ(request->BinderCombo->GetText(), "Riverside Bindery");
    request->InvoiceIdEdit->SetText("INV-B-0150");
    request->RequestButtonClick();
    TBindingInvoiceForm* window = InvoiceWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LineTree->GetRootNodeCount(), 100);
    ASSERT_TRUE(window->MoreRecordsButton->GetEnabled());
    window->MoreRecordsButtonClick();
    // With 100 lines present the next line is 101, and a further page of 50 ends at 101 + 50 - 1 =
    // 150.
    EXPECT_TRUE(LogHas("dora read binding invoices as LBI101-150"));
    EXPECT_EQ(window->LineTree->GetRootNodeCount(), 150);
    EXPECT_FALSE(window->MoreRecordsButton->GetEnabled());
    EXPECT_EQ(window->LineText(149, 0), "150");
    EXPECT_EQ(window->LineText(149, 2), "The Lancet v.424 no.6");
    // The country by its name in the MARC code list.
    EXPECT_EQ(window->LineText(149, 6), "England");
    EXPECT_EQ(window->StatusCombo->GetText(), "Open");

    // One full first page: nothing more to ask for.
    window->Close();
    // The first window had to be closed before this, since InvoiceWindow looks up by class and
    // could return the old one.
    window = Request(kBindingInvoiceViewMode, 120, "", "INV-B-0100");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LineTree->GetRootNodeCount(), 100);
    EXPECT_FALSE(window->MoreRecordsButton->GetEnabled());
    // After 100 of 100 lines the next line is 101 and the last is still 100; this reversed range
    // is what a needless request would ask for.
    EXPECT_FALSE(LogHas("LBI101-100"));
}

TEST_F(BindingInvoiceLoopbackTest, ACorrectionRaisesTheTotalWithPagesStillOnTheServer)
{
    TBindingInvoiceForm* window = Request(kBindingInvoiceUpdateMode, 120, "", "INV-B-0150");
    ASSERT_NE(window, nullptr);
    // The total already covers 150 lines although the window holds 100: the server's figure for
    // the unfetched lines is part of it.
    EXPECT_EQ(Total(*window), "1350");
    window->LineTree->SetFocusedNode(window->LineTree->GetRoot(0));
    Responder().ExpectForm("TBindingInvoiceDetailForm", [](ui::TForm& shown) {
        auto& detail = dynamic_cast<TBindingInvoiceDetailForm&>(shown);
        EXPECT_EQ(detail.TitleValue->GetCaption(), "The Lancet v.400 no.1");
        // The edits hold whole ten-thousandths of the currency unit: 90000 is 9, and the 50000
        // entered below is stored as 5.
        EXPECT_EQ(detail.BindingChargeEdit->GetValue(), 90000);
        EXPECT_EQ(detail.CorrectionChargeEdit->GetValue(), 0);
        detail.CorrectionChargeEdit->SetValue(50000);
        detail.SaveButtonClick();
    });
    window->EditButtonClick();
    // 1350 + 5 = 1355. Adding up just the 100 fetched lines would lose the share of the other 50.
    EXPECT_EQ(Total(*window), "1355");
    EXPECT_NE(window->LineText(0, 11), window->LineText(1, 11));

    // Save fetches the other 50 lines first and stores all 150.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Invoice was added successfully - INV-B-0150");
    window->SaveButtonClick();
    EXPECT_EQ(InvoiceWindow(), nullptr);
    EXPECT_TRUE(LogHas("dora replaced binding invoice INV-B-0150 with 150 lines"));
    const auto stored = Stored("INV-B-0150", 120);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetLines().size(), 150u);
    EXPECT_EQ(stored->GetInvoiceTotal()->GetValue(), TDecimalAmount::Parse("1355"));
    EXPECT_EQ(stored->GetLines()[0]->GetCorrectionCharge().GetValue(), TDecimalAmount::Parse("5"));
}

TEST_F(BindingInvoiceLoopbackTest, DeletingACopyRenumbersTheOthers)
{
    TPartialPtr<TQelBindingInvoiceRecord> page = ProposedPage("OT-2026-42", 4, "BL-2026-0005");
    ASSERT_NE(page, nullptr);
    // Three copies of one title at one participant after a first title.
    for (size_t i = 1; i < 4; ++i) {
        acq_grs1::WriteText(page->GetLines()[i]->GetElement(), 17, "Harbour Atlas");
        acq_grs1::WriteInteger(page->GetLines()[i]->GetElement(), 18, 10000);
    }
    page->SetAutoPaymentAllowed(false);
    // No SetMode here: a new window starts in add mode.
    auto* window = new TBindingInvoiceForm(&ui::Application());
    window->SetConnection(Connection());
    window->LoadInvoice(std::move(page));
    EXPECT_FALSE(window->AutoPaymentCheckBox->GetEnabled());
    const auto copies = [&] {
        Strings numbers;
        for (int r = 0; r < window->LineTree->GetRootNodeCount(); ++r) numbers.push_back(window->LineText(r, 4));
        return numbers;
    };
    EXPECT_EQ(copies(), (Strings{"1", "1", "2", "3"}));
    const std::string before = Total(*window);
    // Row 2 is copy 2 of the three, so the deletion leaves a gap that copy 3 has to close by
    // becoming copy 2.
    window->LineTree->SetFocusedNode(window->LineTree->GetRoot(2));
    window->DeleteButtonClick();
    EXPECT_EQ(copies(), (Strings{"1", "1", "2"}));
    EXPECT_EQ(window->GetWorkingRecord()->GetLines().size(), 3u);
    // The deleted line was 21.60 (16.00 + 2 x 2.50 + 3 x 0.20).
    EXPECT_EQ(before, "66.6");
    // 66.60 - 21.60 = 45.00.
    EXPECT_EQ(Total(*window), "45");
}

TEST_F(BindingInvoiceLoopbackTest, ViewModesOkClosesAndSendsNothing)
{
    TBindingInvoiceForm* window = Request(kBindingInvoiceViewMode, 120, "", "INV-B-0150");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SaveButton->GetCaption(), "OK");
    for (ui::TButton* hidden : {window->EditButton, window->DeleteButton, window->PrintButton, window->CancelButton})
        EXPECT_FALSE(hidden->GetVisible()) << hidden->GetName();
    EXPECT_TRUE(window->MoreRecordsButton->GetVisible());
    EXPECT_FALSE(window->StatusCombo->GetEnabled());
    window->SaveButtonClick();
    EXPECT_EQ(InvoiceWindow(), nullptr);
    // The fragment leaves out the verb, so it would match an insertion as well as a replacement.
    EXPECT_FALSE(LogHas("binding invoice INV-B-0150 with"));
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(BindingInvoiceLoopbackTest, TheFundWarningIsConfirmedBeforeTheInvoiceIsStored)
{
    struct Case {
        ui::TModalResult answer;
        bool stored;
    };
    // No comes first because it must leave the server unchanged; the Yes round then gets a
    // proposal for the same list again.
    for (const Case c : {Case{ui::mrNo, false}, Case{ui::mrYes, true}}) {
        SCOPED_TRACE(c.stored ? "Yes" : "No");
        TBindingInvoiceForm* window = Proposal("OT-2026-50", 4, "BL-2026-0005");
        ASSERT_NE(window, nullptr);
        // Starts as the opposite of the expected value, so the check below also fails if the
        // handler never ran.
        bool yesOffered = false;
        Responder().ExpectForm("TAcqMsgDispForm", [&](ui::TForm& shown) {
            yesOffered = dynamic_cast<TAcqMsgDispForm&>(shown).YesBtn->GetVisible();
        }, c.answer);
        if (c.stored)
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                      "Invoice was added successfully - OT-2026-50");
        window->SaveButtonClick();
        EXPECT_TRUE(yesOffered);
        EXPECT_EQ(Responder().Pending(), 0u);
        EXPECT_EQ(InvoiceWindow() == nullptr, c.stored);
        // The trailing "confirmed" shows that the invoice was stored by the resend with override
        // and not by the first attempt.
        EXPECT_EQ(LogHas("dora inserted binding invoice OT-2026-50 with 4 lines confirmed"), c.stored);
        if (!c.stored) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "No records were found.");
        EXPECT_EQ(Stored("OT-2026-50", 4) != nullptr, c.stored);
        // After No the window stays open. It is freed so that the next round does not find it in
        // place of its own.
        if (TBindingInvoiceForm* kept = InvoiceWindow()) ui::TComponent::Free(kept);
    }
    // The list is invoiced now.
    TBindingListFilterManager lists(Connection());
    lists.SetListId("BL-2026-0005");
    ASSERT_TRUE(lists.Search());
    EXPECT_EQ(lists.GetResults().front()->GetStatus(), 5);
}

TEST_F(BindingInvoiceLoopbackTest, AClosedFundOffersCloseOnlyAndKeepsTheWindow)
{
    TBindingInvoiceForm* window = Request(kBindingInvoiceUpdateMode, 120, "", "INV-B-0100");
    ASSERT_NE(window, nullptr);
    // Starts true for the same reason: false can come only from the handler having seen the form
    // without its Yes button.
    bool yesOffered = true;
    Responder().ExpectForm("TAcqMsgDispForm", [&](ui::TForm& shown) {
        yesOffered = dynamic_cast<TAcqMsgDispForm&>(shown).YesBtn->GetVisible();
    }, ui::mrCancel);
    window->SaveButtonClick();
    EXPECT_FALSE(yesOffered);
    EXPECT_EQ(InvoiceWindow(), window);
    EXPECT_TRUE(LogHas("dora was refused binding invoice INV-B-0100"));
}

TEST_F(BindingInvoiceLoopbackTest, AConditionWithoutItsOwnTextShowsTheServersText)
{
    // 3105 has no text of its own among the diagnostic messages.
    const std::string own = GetDiagnosticMessage("Diagnostic3105");
    // Checks the premise of the test. A lookup without a text may give an empty string or the key
    // itself; with a real text the server's wording would not be put to the test.
    ASSERT_TRUE(own.empty() || own == "Diagnostic3105") << own;
    server::SetBindingInvoiceSaveFailure(
        server::TBindingInvoiceSaveFailure{3105, "The binder's invoices are closed for the year"});
    TBindingInvoiceForm* window = Proposal("OT-2026-60", 4, "BL-2026-0005");
    ASSERT_NE(window, nullptr);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "");
    window->SaveButtonClick();
    server::SetBindingInvoiceSaveFailure(std::nullopt);
    EXPECT_EQ(Responder().Pending(), 0u);
    // Guards the back() call below, which needs at least one message.
    ASSERT_FALSE(Responder().Messages().empty());
    const std::string shown = Responder().Messages().back().text;
    EXPECT_NE(shown.find("The binder's invoices are closed for the year"), std::string::npos) << shown;
    // The bare lookup key must not reach the user in place of a text.
    EXPECT_EQ(shown.find("Diagnostic3105"), std::string::npos) << shown;
    // Nothing was stored, so the corrections stay in the window.
    EXPECT_EQ(InvoiceWindow(), window);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "No records were found.");
    EXPECT_EQ(Stored("OT-2026-60", 4), nullptr);
}

}  // namespace
}  // namespace halvex
