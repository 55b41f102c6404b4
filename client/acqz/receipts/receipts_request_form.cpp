/*
 * Looks an order up on the server and hands its receipt to the receipts window or to the printers.
 * Control runs from a button click, or from a caller that fills in the number itself, through a
 * search, perhaps a chooser that starts the search over, and for an update a second fetch that
 * takes the lock, down to one hand-over step. Mode decides the branches on that road, so it must
 * be set before the search starts. A form run without being shown is closed by its own code, since
 * no user could do it.
 */
#include "client/acqz/receipts/receipts_request_form.h"

#include <utility>

#include "client/acqz/receipts/receipt_by_id_form.h"
#include "client/acqz/receipts/receipt_form_parts.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kReqUnit = "TAcqzReceiptsRequestForm";
constexpr const char* kReceiptsDatabase = "DEFAULT-RECEIPTS";

using receipt_parts::Trimmed;

// Returns the search already executed, so a caller goes straight on to ShowErrors and the records.
// With lock set, the term carries attribute 7 with the value 1, which has to be added before
// Execute. The receipt syntax is set on the search request and on the present request alike.
TAPISearchPtr RcrSearch(TConnection& connection, int use, const std::string& term, bool lock, int count)
{
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kReceiptsDatabase, count, use, term);
    TXarSearchRequest& request = search->GetSearchRequest();
    if (lock) request.GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    request.SetString(5, kReceiptSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kReceiptSyntax);
    search->Execute();
    return search;
}

}  // namespace

TAcqzReceiptsRequestForm::TAcqzReceiptsRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzReceiptsRequestForm");
    SetCaption("AcqzReceiptsRequestForm");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    OrderNumberLabel = new TLabel(this);
    OrderNumberLabel->SetName("OrderNumberLabel");
    OrderNumberLabel->SetCaption("Order No:");
    POIdEdit = new TEdit(this);
    POIdEdit->SetName("POIdEdit");
    RequestBtn = new TButton(this);
    RequestBtn->SetName("RequestBtn");
    RequestBtn->SetCaption("&Request");
    RequestBtn->SetDefault(true);
    RequestBtn->OnClick = [this](TObject*) { RequestBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { Close(); };
    ReceiptsExist =
        new TMessageString(this, "ReceiptsExist", "Receipts exist for this order. Do you wish to continue?");
    auto& column = SetColumnLayout();
    auto& row = column.AddRow();
    row.Add(OrderNumberLabel);
    row.Add(POIdEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    SetMinSize(320, 90);
    // Closing destroys the window, so code that calls Close() must return without using the form
    // again.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetMode(kNone);
}

void TAcqzReceiptsRequestForm::RegisterWindow()
{
    // A view request opens in kView; any other window mode falls to kAddUpdate.
    RegisterWindowFactory("TAcqzReceiptsRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return OpenRequest(request.Connection, request.Mode == wmView ? kView : kAddUpdate);
    });
}

// Returns nullptr, with the new form freed again, when neither the caller nor the current
// connection gives it a connection.
TAcqzReceiptsRequestForm* TAcqzReceiptsRequestForm::OpenRequest(TConnection* connection, int mode)
{
    // Made bound to the current connection; the caller's, when it names one.
    auto* form = Create<TAcqzReceiptsRequestForm>(&Application());
    if (connection) form->SetConnection(connection);
    if (!form->GetConnection()) {
        TComponent::Free(form);
        return nullptr;
    }
    form->SetMode(mode);
    form->Show();
    return form;
}

// Returns nothing, because the form may already have closed itself by the time RequestByPOId comes
// back. Without a connection no form is made.
void TAcqzReceiptsRequestForm::OpenByPOId(TConnection* connection, const std::string& poIdText, int mode,
                                          int lineFilter)
{
    if (!connection) return;
    auto* form = Create<TAcqzReceiptsRequestForm>(&Application());
    form->SetConnection(connection);
    form->RequestByPOId(poIdText, mode, lineFilter);
}

void TAcqzReceiptsRequestForm::OpenForPrint(const std::string& poNumber)
{
    TConnectionHandler* handler = GetConnectionHandler();
    // Without a handler the connection is null and OpenByPOId returns before making a form. The -1
    // means no line filter.
    OpenByPOId(handler ? handler->GetCurrentConnection() : nullptr, poNumber, kPrint, -1);
}

std::string TAcqzReceiptsRequestForm::UnitText(const char* key, const char* english) const
{
    return receipt_parts::UnitText(kReqUnit, key, english);
}

void TAcqzReceiptsRequestForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(POIdEdit);
}

// Resets the line filter as well, so a filter has to be set after this call, as RequestByPOId
// does. kNone and kPrint leave the caption as it was.
void TAcqzReceiptsRequestForm::SetMode(int mode)
{
    Mode = mode;
    LineFilter = -1;
    if (mode == kAddUpdate) SetCaption(UnitText("AddUpdateReceiptsRequest", "Add/Update Receipts Request"));
    if (mode == kView) SetCaption(UnitText("ViewReceiptsRequest", "View Receipts Request"));
}

void TAcqzReceiptsRequestForm::RequestByPOId(const std::string& poIdText, int mode, int lineFilter)
{
    // Set before the search can fail, because EndUnshown closes the form only while this is true.
    driven_ = true;
    SetMode(mode);
    POIdEdit->SetText(poIdText);
    LineFilter = lineFilter;
    RequestBtnClick();
}

// Called where a search ends without a receipt. A form opened by hand, or one that is visible,
// stays open.
void TAcqzReceiptsRequestForm::EndUnshown()
{
    if (driven_ && !GetVisible()) Close();
}

// Text that trims to nothing is refused before any search. The first search goes by order number;
// the chooser may switch to another use afterwards.
void TAcqzReceiptsRequestForm::RequestBtnClick()
{
    if (Trimmed(POIdEdit->GetText()).empty()) {
        MessageDlg(UnitText("InvalidPO", "Invalid purchase order number was entered."), TMsgDlgType::mtInformation,
                   mbOK);
        if (driven_ && !GetVisible()) {
            Close();
            return;
        }
        POIdEdit->SetFocus();
        return;
    }
    RequestBtn->SetEnabled(false);
    RequestWithUse(kUseOrderNumber);
}

// Searches with the given use and, after the chooser, calls itself again with the chosen text and
// use. If that second search finds several receipts too, the chooser opens once more. A single hit
// falls through to the type check and HandOn.
void TAcqzReceiptsRequestForm::RequestWithUse(int use)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    const std::string term = Trimmed(POIdEdit->GetText());
    // Never locked: of several hits only the one opened takes the lock.
    TAPISearchPtr search = RcrSearch(*connection, use, term, false, kSearchCount);
    if (search->ShowErrors()) {
        // RequestBtnClick disabled the button; a window that is still shown needs it back to ask
        // again.
        RequestBtn->SetEnabled(true);
        EndUnshown();
        return;
    }
    if (search->GetResultCount() > 1) {
        auto* chooser = Create<TReceiptByIdForm>(this);
        chooser->SetConnection(connection);
        chooser->SearchText = term;
        // Lent to the chooser: the local pointer keeps the search alive until this function
        // returns, past the modal run.
        chooser->Search = search.get();
        chooser->InstitutionId = connection->GetCirculationParameters().GetInstitution();
        const bool chosen = chooser->ShowModal() == mrOk && !chooser->ChosenText.empty();
        // Text and use are copied out here because the chooser is freed before they are needed.
        const std::string text = chooser->ChosenText;
        const int chosenUse = chooser->ChosenUse;
        TComponent::Free(chooser);
        if (!chosen) {
            EndUnshown();
            return;
        }
        // The nested call reads its term from the edit, so the chosen text must be in place first.
        POIdEdit->SetText(text);
        RequestWithUse(chosenUse);
        return;
    }
    TXarRecord* first = search->FindRecord(1);
    if (!first) {
        MessageDlg(UnitText("NoRecord", GetUnitMessageKey(kReqUnit, "NoRecord").c_str()), TMsgDlgType::mtError, mbOK);
        EndUnshown();
        return;
    }
    auto* found = dynamic_cast<TXarRecAcqzReceipt*>(first);
    if (!found) {
        MessageDlg(TAcqzReceiptsForm::UnitText("UnknownData", "Unknown data type is returned by the server. "),
                   TMsgDlgType::mtError, mbOK);
        EndUnshown();
        return;
    }
    // View and print hand on this copy; an update replaces it with the locked record fetched
    // below.
    TPartialPtr<TXarRecAcqzReceipt> receipt = TXarRecAcqzReceipt::CreateCopy(found);
    if (Mode == kAddUpdate) {
        // The receipt that opens, again by its order id, with the lock.
        TAPISearchPtr locked = RcrSearch(*connection, kUseOrderId, std::to_string(found->POId), true, 1);
        if (locked->ShowErrors()) {
            RequestBtn->SetEnabled(true);
            EndUnshown();
            return;
        }
        // The type is tested anew for the second answer; a missing record gives null here as well.
        auto* again = dynamic_cast<TXarRecAcqzReceipt*>(locked->FindRecord(1));
        if (!again) {
            MessageDlg(TAcqzReceiptsForm::UnitText("UnknownData", "Unknown data type is returned by the server. "),
                       TMsgDlgType::mtError, mbOK);
            EndUnshown();
            return;
        }
        // Copied while the locked search still exists, since that search ends with this block.
        receipt = TXarRecAcqzReceipt::CreateCopy(again);
    }
    HandOn(*receipt);
}

// Looks at the first line's invoice number alone. The status stays unset for a receipt without
// lines or without that number, and the receipts window then keeps its default of -1.
void TAcqzReceiptsRequestForm::LookUpVoucherStatus(const TXarRecAcqzReceipt& receipt)
{
    VoucherStatusId.reset();
    if (receipt.GetLineItems().GetCount() < 1) return;
    const std::string invoice = receipt.GetLineItems().GetItem(0).InvoiceNumber;
    if (invoice.empty()) return;
    VoucherStatusId = GetReceiptWindowLinks().VoucherStatusOf(GetConnection(), receipt.VendorId, invoice);
}

// The last step for all modes. Printing branches off first, so it never asks the question about
// existing receipts.
void TAcqzReceiptsRequestForm::HandOn(TXarRecAcqzReceipt& receipt)
{
    LookUpVoucherStatus(receipt);
    if (Mode == kPrint) {
        GetReceiptPrintHandler().HandleAddResponse(receipt, true);
        Close();
        return;
    }
    bool goOn = true;
    // The customer database mode of the window's own connection.
    if (parameter_flags::ReadFlag(GetConnection(), 156)) {
        bool received = false;
        // One line with a received copy is enough to ask; a receipt with nothing received opens
        // without the question.
        for (int i = 0; i < receipt.GetLineItems().GetCount(); ++i)
            if (receipt.GetLineItems().GetItem(i).GetQuantityReceived() > 0) received = true;
        if (received)
            goOn = MessageDlg(GetFormMessage(this, ReceiptsExist), TMsgDlgType::mtInformation, mbYesNo) != mrNo;
    }
    if (goOn) {
        auto* window = Create<TAcqzReceiptsForm>(&Application());
        window->SetConnection(GetConnection());
        if (VoucherStatusId) window->VoucherStatusId = *VoucherStatusId;
        window->ShowReceipt(receipt, Mode, LineFilter);
    } else if (Mode == kAddUpdate) {
        // An update fetched the receipt with the lock, so a No has to give it back: a receipts
        // window that is never shown sends the release and is freed. In view mode no lock was
        // taken and the form simply closes.
        auto* window = Create<TAcqzReceiptsForm>(&Application());
        if (VoucherStatusId) window->VoucherStatusId = *VoucherStatusId;
        window->SetConnection(GetConnection());
        window->ReleaseReceipt(receipt);
        TComponent::Free(window);
    }
    Close();
}

}  // namespace halvex
