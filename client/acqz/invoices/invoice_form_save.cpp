// The invoice window's OK, close, release and output: what is sent for each
// mode and what each answer does.
#include <exception>
#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_requests.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Decides what the invoice window sends when the user presses OK or the window lets go of an
// invoice, and what each answer does to the window. OKBtnClick picks a path by Mode, and the
// saving, deleting and releasing paths meet in SendInvoice, which builds one modify request. The
// answer comes back through HandleServerMessage to HandleAddResponse, which closes the window,
// keeps it open, or sends again. Mode, Unlocking and OkPressed carry the state between sending and
// answer, so they must be set before SendInvoice runs. Printing and payment windows are reached
// through two replaceable interfaces with fallbacks that only show a message.
constexpr const char* kNotAvailable = "This command is not available.";

// InvoiceOutput() hands this out while nothing is installed, so callers get a usable object and
// need no null check.
class TNoInvoiceOutput : public IInvoiceOutput {
public:
    void PrintInvoice(TConnection*, TXarRecAcqzInvoice&, const std::string&) override
    {
        MessageDlg(kNotAvailable, TMsgDlgType::mtInformation, mbOK);
    }
    void PrintReceiptReport(TConnection*, TXarRecAcqzInvoice&, TVendorRecord*) override
    {
        MessageDlg(kNotAvailable, TMsgDlgType::mtInformation, mbOK);
    }
};

class TNoInvoicePaymentWindows : public IInvoicePaymentWindows {
public:
    void RequestPaymentForInvoice(TConnection*, const std::string&, int32_t) override
    {
        MessageDlg(kNotAvailable, TMsgDlgType::mtInformation, mbOK);
    }
    void OpenVoucherRequest(TConnection*) override { MessageDlg(kNotAvailable, TMsgDlgType::mtInformation, mbOK); }
};

// The pointer lives in a function-local static, so it exists from the first call whichever source
// file calls first. It is returned by reference so that the setter can write to it; null means
// nothing is installed.
IInvoiceOutput*& InstalledInvoiceOutput()
{
    static IInvoiceOutput* output = nullptr;
    return output;
}

IInvoicePaymentWindows*& InstalledInvoicePaymentWindows()
{
    static IInvoicePaymentWindows* windows = nullptr;
    return windows;
}

void InvSaveInform(const std::string& text, TMsgDlgType type = TMsgDlgType::mtInformation)
{
    MessageDlg(text, type, mbOK);
}

// Characters, not bytes.
size_t InvSaveLength(const std::string& text)
{
    size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
    // and they are skipped. "Né" is the three bytes 4E C3 A9: 4E and C3 count, A9 does not, and
    // the result is 2.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string InvSaveTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks only has no first character to keep, and substr with npos as its start would
    // throw. Otherwise, for two spaces, "42" and a tab, first is 2 and the last kept position is
    // 3, so the length is 3 - 2 + 1 = 2.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "Invoice ID Request": a new number for a number the vendor uses already.
class TInvoiceIdPromptForm : public THalvexForm {
public:
    // The dialog checks nothing itself: the buttons only set the modal result, and
    // PromptNewInvoiceId judges the number. The controls are owned by the form, so NumberEdit must
    // be read before the form is freed.
    TInvoiceIdPromptForm(TComponent* owner, const std::string& caption, const std::string& prompt)
        : THalvexForm(owner)
    {
        SetUniqueName("InvoiceIdPromptForm");
        SetCaption(caption);
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetPosition(TPosition::poScreenCenter);
        auto* label = new TLabel(this);
        label->SetName("PromptLabel");
        label->SetCaption(prompt);
        NumberEdit = new TEdit(this);
        NumberEdit->SetName("NumberEdit");
        auto* ok = new TButton(this);
        ok->SetName("OKBtn");
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        auto* cancel = new TButton(this);
        cancel->SetName("CancelBtn");
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        auto& column = SetColumnLayout();
        column.Add(label);
        column.Add(NumberEdit);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        buttons.Add(ok);
        buttons.Add(cancel);
        SetActiveControl(NumberEdit);
    }
    TEdit* NumberEdit;
};

}  // namespace

// The installed pointer is looked up on each call, so a later SetInvoiceOutput takes effect at the
// next call. Callers should not hold on to the reference, as it may outlive the installed object.
IInvoiceOutput& InvoiceOutput()
{
    static TNoInvoiceOutput none;
    IInvoiceOutput* output = InstalledInvoiceOutput();
    return output ? *output : none;
}

// Ownership is not taken: nothing here deletes the object, so whoever installs it must keep it
// alive until it is replaced. Passing nullptr brings back the "not available" message.
void SetInvoiceOutput(IInvoiceOutput* output) { InstalledInvoiceOutput() = output; }

IInvoicePaymentWindows& InvoicePaymentWindows()
{
    static TNoInvoicePaymentWindows none;
    IInvoicePaymentWindows* windows = InstalledInvoicePaymentWindows();
    return windows ? *windows : none;
}

// The same terms as SetInvoiceOutput: the caller keeps ownership, and nullptr restores the
// fallback.
void SetInvoicePaymentWindows(IInvoicePaymentWindows* windows) { InstalledInvoicePaymentWindows() = windows; }

void TAcqzInvoiceForm::OKBtnClick()
{
    if (!Invoice) return;
    OkPressed = true;
    // A requested deletion wins over the mode the window was opened in, so this must come before
    // the switch.
    if (DeleteRequested) Mode = kDelete;
    // Cleared so that this OK is not sent as a release left over from before; Release sets it
    // again where a release is wanted.
    Unlocking = false;
    switch (Mode) {
    case kAdd:
        SaveNew();
        break;
    case kView:
        // A draft shown read-only only ever releases: an update could come
        // from a user denied editing drafts.
        if (DraftViewOnly) Release();
        else CloseViewed();
        break;
    case kFinished:
        CloseViewed();
        break;
    case kUpdate:
        SaveUpdate();
        break;
    case kDelete:
        DeleteInvoiceNow();
        break;
    default:
        break;
    }
}

// A new invoice counts as changed by having lines, a stored one by action marks on its header,
// fees, taxes or lines. By issue, lines alone are not enough: a selected issue must also hold a
// selected copy. SaveNew reads NoIssueCopies, set here, to choose its message.
bool TAcqzInvoiceForm::HasChanges()
{
    bool changed = false;
    if (Mode == kAdd) {
        if (Invoice->LineItems && Invoice->LineItems->GetCount() > 0) {
            if (ByIssue) {
                bool copies = false;
                for (int i = 0; i < Invoice->LineItems->GetCount() && !copies; ++i) {
                    const TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(i);
                    if (!line.Issues) continue;
                    for (int j = 0; j < line.Issues->GetCount() && !copies; ++j) {
                        const auto& issue = line.Issues->GetIssue(j);
                        if (!issue.Selected || !issue.Copies) continue;
                        for (int k = 0; k < issue.Copies->GetCount(); ++k)
                            if (issue.Copies->GetCopy(k).Selected) copies = true;
                    }
                }
                NoIssueCopies = !copies;
                changed = copies;
            } else {
                changed = true;
            }
        }
    } else {
        // A missing list counts as unchanged, and one entry with any action other than
        // kInvoiceLineUnchanged is enough.
        const auto feesChanged = [](const TXarAcqzFeeList* fees) {
            if (fees)
                for (int i = 0; i < fees->GetCount(); ++i)
                    if (fees->GetFee(i).FeeAction != kInvoiceLineUnchanged) return true;
            return false;
        };
        const auto taxesChanged = [](const TXarAcqzTaxList* taxes) {
            if (taxes)
                for (int i = 0; i < taxes->GetCount(); ++i)
                    if (taxes->GetTax(i).TaxAction != kInvoiceLineUnchanged) return true;
            return false;
        };
        changed = feesChanged(Invoice->Fees.get()) || taxesChanged(Invoice->Taxes.get()) ||
                  Invoice->RecordState != kInvoiceLineUnchanged || HeaderChanged;
        if (Invoice->LineItems)
            for (int i = 0; i < Invoice->LineItems->GetCount() && !changed; ++i) {
                const TXarAcqzInvoiceLineItem& line = Invoice->LineItems->GetLine(i);
                changed = line.LineAction != kInvoiceLineUnchanged || feesChanged(line.Fees.get()) ||
                          taxesChanged(line.Taxes.get());
            }
    }
    // Ticking automatic payment or typing another number is a change on its own, for a new invoice
    // as well. The number is compared with the record, which SendInvoice overwrites with the typed
    // text, so this test has to run before sending.
    if (!changed) changed = AutoPaymentCheckBox->GetChecked() || InvoiceEdit->GetText() != Invoice->InvoiceNumber;
    return changed;
}

// Returns true when sending may go on, which includes the case where automatic payment does not
// apply. On false the user has been told why and the focus is on the field to fill in. On success
// AccessionNumber and PaymentSapId are left for SendInvoice to read.
bool TAcqzInvoiceForm::CheckAutoPayment()
{
    if (!CustomerMode || !AutoPaymentCheckBox->GetChecked()) return true;
    const std::string number = InvSaveTrimmed(AccessionNumberEdit->GetText());
    if (number.empty()) {
        InvSaveInform(GetFormMessage(this, InvalidAccessionNumber), TMsgDlgType::mtError);
        // The sheet is shown and made active before the focus moves, since a control on a hidden
        // page cannot take it.
        VoucherSheet->SetTabVisible(true);
        PageControl->SetActivePage(VoucherSheet);
        AccessionNumberEdit->SetFocus();
        return false;
    }
    AccessionNumber = number;
    if (PaymentSAPCombo->GetEnabled()) {
        const int index = PaymentSAPCombo->GetItemIndex();
        if (index < 0) {
            InvSaveInform(GetFormMessage(this, SelectPaymentSAP), TMsgDlgType::mtError);
            VoucherSheet->SetTabVisible(true);
            PageControl->SetActivePage(VoucherSheet);
            PaymentSAPCombo->SetFocus();
            return false;
        }
        // The id is carried as the object attached to the combo item, so it follows the chosen
        // entry and not its position or text.
        PaymentSapId = ObjectId(PaymentSAPCombo->GetItems().GetObject(index));
    }
    return true;
}

void TAcqzInvoiceForm::SaveNew()
{
    if (!HasChanges()) {
        // Lines without a selected copy can still be completed, so the window stays open here. An
        // invoice with no lines is closed below with nothing sent.
        if (NoIssueCopies) {
            InvSaveInform(GetFormMessage(this, AddCopies));
            return;
        }
        InvSaveInform(UnitText("EmptyInvoice", "No line items in invoice."));
        Mode = kFinished;
        Close();
        return;
    }
    if (CheckAutoPayment()) SendInvoice(false);
}

// Both the confirmation and the reason must be given. The reason is stored in DeletionReason,
// which SendInvoice puts into the request.
bool TAcqzInvoiceForm::AskDeletion()
{
    if (MessageDlg(UnitText("ConfirmDelete", "This invoice will be DELETED and cannot be recovered! \r\nARE YOU SURE?"),
                   TMsgDlgType::mtWarning, mbYesNo) != mrYes)
        return false;
    return TDeletionReasonHandler::AskDeletionReason(dkInvoice, DeletionReason);
}

void TAcqzInvoiceForm::SaveUpdate()
{
    if (!HasChanges()) {
        if (!DraftViewOnly) InvSaveInform(UnitText("NoChanges", "No change has been made to the invoice."));
        Release();
        return;
    }
    if (!CheckAutoPayment()) return;
    // An update that leaves no lines is turned into a deletion. Mode changes only after the user
    // has agreed, so declining leaves the window in update mode with nothing sent.
    if (DisplayedLines.empty()) {
        if (AskDeletion()) {
            Mode = kDelete;
            SendInvoice(false);
        }
        return;
    }
    SendInvoice(false);
}

void TAcqzInvoiceForm::DeleteInvoiceNow()
{
    if (MessageDlg(UnitText("ConfirmDelete", "This invoice will be DELETED and cannot be recovered! \r\nARE YOU SURE?"),
                   TMsgDlgType::mtWarning, mbYesNo) != mrYes) {
        // Declining drops the deletion and sends a release instead, which closes the window once
        // the server accepts it. Cancelling the reason further down sends nothing and leaves the
        // window open.
        DeleteRequested = false;
        Release();
        return;
    }
    if (TDeletionReasonHandler::AskDeletionReason(dkInvoice, DeletionReason)) SendInvoice(false);
}

// Sends nothing to the server. The choice of what comes next is followed only in kView; in
// kFinished the window just closes.
void TAcqzInvoiceForm::CloseViewed()
{
    if (Mode == kView) {
        StoreSaveChoice();
        if (RepeatRadioButton->GetChecked()) {
            Hide();
            TWindowRequest request;
            request.ClassName = "TAcqzInvoiceRequestForm";
            request.Mode = kView;
            request.Connection = GetConnection();
            if (TForm* next = OpenModuleWindow(request)) next->SetCaption(GetFormMessage(this, ViewInvoice));
        } else if (PayRadioButton->GetChecked()) {
            Hide();
            InvoicePaymentWindows().OpenVoucherRequest(GetConnection());
        }
    }
    // kFinished is set before Close so that the window goes without sending anything more.
    Mode = kFinished;
    Close();
}

void TAcqzInvoiceForm::Release()
{
    // A new invoice is never released: in add mode this returns without sending.
    if (!Invoice || Mode == kAdd) return;
    Unlocking = true;
    SendInvoice(false);
}

// Copies the window's header values into Invoice, then builds and sends one request. The reply is
// dispatched before this returns, so an answer that sends again, such as an override or a new
// number, runs as a nested call inside this one.
void TAcqzInvoiceForm::SendInvoice(bool override)
{
    TConnection* connection = GetConnection();
    if (!connection || !Invoice) return;
    Invoice->Supplemental = Supplemental ? 1 : 0;
    Invoice->InvoiceNumber = InvoiceEdit->GetText();
    Invoice->InvoiceType = FreightInvoice;
    try {
        TXarAcqzModifyInvoiceRequest request(connection);
        request.SetInvoice(*Invoice);
        request.SetOverrideWarnings(override);
        request.SetDeletionReason(DeletionReason);
        request.SetAutoPayment(AutoPayment);
        if (AutoPayment) {
            request.SetAccessionNumber(AccessionNumber);
            // A negative PaymentSapId means none was chosen, and the field is then left out of the
            // request.
            if (PaymentSapId >= 0) request.SetPaymentSAPCode(PaymentSapId);
        }
        if (TrailerValue >= 0) request.SetTrailerValue(TrailerValue);
        // Unlocking is tested first because a release keeps the window's Mode: with Mode at
        // kUpdate and Unlocking set, the action is kModifyInvoiceUnlock and no edits go out as an
        // update.
        const int32_t action = Unlocking        ? kModifyInvoiceUnlock
                               : Mode == kAdd    ? kModifyInvoiceAdd
                               : Mode == kDelete ? kModifyInvoiceDelete
                                                 : kModifyInvoiceUpdate;
        request.SetAction(action);
        if (action != kModifyInvoiceUnlock) {
            // The question about receipts is asked only for a deletion outside CustomerMode.
            // Answering No does not stop the deletion; it only sends clearReceipts as false.
            bool clearReceipts = false;
            if (action == kModifyInvoiceDelete && !CustomerMode)
                clearReceipts = MessageDlg(GetFormMessage(this, ConfirmReceiptDeleteLineItem), TMsgDlgType::mtWarning,
                                           mbYesNo) == mrYes;
            request.SetLines(*Invoice, clearReceipts);
        }
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (reply) DispatchAPIMessage(this, *reply);
    } catch (const std::exception& e) {
        const std::string prefix = Unlocking        ? "Unlock invoice: "
                                   : Mode == kDelete ? "Delete invoice: "
                                   : Mode == kView   ? ""
                                                     : "Send invoice: ";
        // A failure in kView is silent unless a release was under way. The window stays open in
        // either case, with what the user entered.
        if (Mode != kView || Unlocking) InvSaveInform(prefix + e.what(), TMsgDlgType::mtError);
        Unlocking = false;
    }
}

void TAcqzInvoiceForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        HandleAddResponse(*added);
        return;
    }
    InvSaveInform(UnitText("UnexpectedResponse", "An unexpected response was received when none was expected."),
                  TMsgDlgType::mtError);
}

void TAcqzInvoiceForm::SuccessMessage(TXarAddResponse& response)
{
    const std::string number = InvoiceEdit->GetText();
    std::string text;
    switch (Mode) {
    case kAdd:
        text = response.HasDiagnostic() ? response.GetDiagnosticText()
                                        : UnitText("InvoiceAdded", "The invoice was added successfully.") + " " + number;
        break;
    case kUpdate:
        text = response.HasDiagnostic() ? response.GetDiagnosticText()
                                        : UnitText("InvoiceSaved", "The invoice was saved successfully.") + " " + number;
        break;
    case kDelete:
        text = UnitText("InvoiceDeleted", "The invoice was deleted successfully.") + " " + number;
        break;
    default:
        break;
    }
    InvSaveInform(text);
}

void TAcqzInvoiceForm::HandleAddResponse(TXarAddResponse& response)
{
    // The flag is copied and cleared first, because the handling below may send again and that
    // request must not go out as a release.
    const bool unlocking = Unlocking;
    Unlocking = false;
    if (response.Succeeded()) {
        if (!unlocking) SuccessMessage(response);
        // OK on an unchanged invoice only releases it, and still goes on
        // where the user chose (payments, another request).
        if (OkPressed) {
            StoreSaveChoice();
            // AfterSave reads Mode for the caption and for the next request window, so it must run
            // before Mode becomes kFinished.
            AfterSave();
        }
        Mode = kFinished;
        Close();
        return;
    }
    if (unlocking) {
        // A release the server refused: the window may still go.
        const std::string text = response.HasDiagnostic() ? response.GetDiagnosticText() : std::string();
        const std::string question =
            UnitText("UnlockRefused", "The invoice could not be released. Close the window anyway?");
        if (MessageDlg(text.empty() ? question : text + "\r\n" + question, TMsgDlgType::mtWarning, mbYesNo) ==
            mrYes) {
            Mode = kFinished;
            Close();
        }
        return;
    }
    if (!response.HasDiagnostic()) {
        InvSaveInform(UnitText("NoDiagnostic", "No diagnostic exists for this Add Response."), TMsgDlgType::mtError);
        return;
    }
    switch (response.GetDiagnosticCondition()) {
    case 3101:
        PromptNewInvoiceId();
        return;
    case 3209:
    case 3216:
    case 3217:
    case 3218:
    case 18001:
        if (response.HasEncumberExpendList()) {
            // Only 18001 may be overridden: a Yes sends the invoice again with warnings
            // overridden. With 3209, for example, ask is false, so the list is shown and nothing
            // is resent whatever the dialog returns.
            const bool ask = response.GetDiagnosticCondition() == 18001;
            if (ShowEncumbranceFailures(response.GetEncumberExpendList(), ask) == mrYes && ask) SendInvoice(true);
        } else {
            InvSaveInform(response.GetDiagnosticText(), TMsgDlgType::mtError);
        }
        return;
    default:
        // Every other refusal too keeps the window with the user's edits (it
        // closed and lost a new invoice).
        InvSaveInform(response.GetDiagnosticText(), TMsgDlgType::mtError);
        return;
    }
}

// Asks until a usable number is given or the user cancels, with a fresh dialog each round. True
// means only that the invoice was sent again, not that it was accepted: a second 3101 prompts anew
// from within that send.
bool TAcqzInvoiceForm::PromptNewInvoiceId()
{
    for (;;) {
        auto* prompt =
            Create<TInvoiceIdPromptForm>(this, GetFormMessage(this, QueryCaption), GetFormMessage(this, Prompt));
        const bool ok = prompt->ShowModal() == mrOk;
        const std::string value = prompt->NumberEdit->GetText();
        TComponent::Free(prompt);
        if (!ok) return false;
        if (value.empty()) {
            InvSaveInform(GetFormMessage(this, NoInvoice));
            continue;
        }
        // The limit is in characters, so accented letters count once although they take several
        // bytes.
        if (InvSaveLength(value) > TAcqzInvoiceRequestForm::kLongestInvoiceName) {
            InvSaveInform(GetFormMessage(this, InvoiceNameTooLong));
            continue;
        }
        Invoice->InvoiceNumber = value;
        // The edit field has to be set too: SendInvoice copies its text over
        // Invoice->InvoiceNumber, and the refused number would otherwise go out again.
        InvoiceEdit->SetText(value);
        SendInvoice(false);
        return true;
    }
}

void TAcqzInvoiceForm::AfterSave()
{
    std::string caption;
    switch (Mode) {
    case kUpdate:
        caption = Supplemental ? GetFormMessage(this, UpdateSupplementalInvoice) : GetFormMessage(this, UpdateInvoice);
        break;
    case kDelete:
        caption = Supplemental ? GetFormMessage(this, DeleteSupplementalInvoice) : GetFormMessage(this, DeleteInvoice);
        break;
    default:
        caption = FreightInvoice == 1 ? GetFormMessage(this, AddFreightInvoice)
                  : Supplemental      ? GetFormMessage(this, AddSupplementalInvoice)
                                      : GetFormMessage(this, AddInvoice);
        break;
    }
    // Payment is opened only for a total other than zero and a selected status type of 5;
    // otherwise the choice to pay is passed over without a message.
    if (PayRadioButton->GetChecked() && Invoice->GetTotal().GetValue() != TDecimalAmount{} &&
        SelectedStatusType() == 5)
        // The vendor by id: two vendors may share the name shown.
        InvoicePaymentWindows().RequestPaymentForInvoice(GetConnection(), InvoiceEdit->GetText(),
                                                         Invoice->VendorId != -1 ? Invoice->VendorId
                                                                                 : VendorIdOfLabel());
    if (RepeatRadioButton->GetChecked()) {
        Hide();
        // Owned by the application and not by this window, which closes right after and would take
        // the new one with it.
        auto* next = Create<TAcqzInvoiceRequestForm>(&Application());
        next->SetConnection(GetConnection());
        next->SetCaption(caption);
        if (FreightInvoice == 1 && Mode == kAdd) next->InvoiceType = 1;
        next->Mode = Mode;
        next->Supplemental = Supplemental;
        // Mode, Supplemental and InvoiceType are filled in before PrepareLayout and Show, so the
        // layout is prepared with them in place.
        next->PrepareLayout();
        next->Show();
        next->InvoiceIDEdit->SetFocus();
    }
}

void TAcqzInvoiceForm::PrintClick()
{
    if (!Invoice) return;
    const std::string chosen = TAcqModule::ChooseInvoiceTemplate(this);
    // An empty name means no template was chosen, and nothing is printed.
    if (!chosen.empty()) InvoiceOutput().PrintInvoice(GetConnection(), *Invoice, chosen);
}

void TAcqzInvoiceForm::ReceiptReportClick()
{
    if (Invoice) InvoiceOutput().PrintReceiptReport(GetConnection(), *Invoice, VendorRecord.get());
}

}  // namespace halvex
