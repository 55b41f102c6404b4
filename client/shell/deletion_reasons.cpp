/*
 * Asks the user for a reason before something is deleted and hands it back as one string. The
 * reasons come from a configuration parameter chosen by the kind of deletion, and fill a combo box
 * whose entries point back to the reason objects. AskDeletionReason drives it all: it creates the
 * form, sets the kind, shows the form modally and reads the result. The kind has to be set before
 * the form is shown, because that step loads the list.
 */
#include "client/shell/deletion_reasons.h"

#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

// Without a connection or the parameter the list simply stays empty, which the form later shows as
// a disabled combo box.
TDeleteReasons::TDeleteReasons(IParameterSource* connection, int parameterNumber)
{
    if (!connection) return;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, parameterNumber);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        const TParameterValue code = parameter->GetValue({row, 0});
        const TParameterValue description = parameter->GetValue({row, 1});
        // A row that lacks either cell (or holds a list there) is skipped.
        if (code.IsEmpty() || description.IsEmpty()) continue;
        // Each reason is allocated on its own, so its address stays the same when the vector
        // grows. FillStrings relies on that.
        reasons_.push_back(std::make_unique<TDeleteReason>(code.AsString(), description.AsString()));
    }
}

// The entries carry bare pointers to the reasons, so this object must live as long as the strings
// are in use. Code 03 with description Damaged reads "03 - Damaged".
void TDeleteReasons::FillStrings(TStrings& strings)
{
    for (const auto& reason : reasons_) strings.AddObject(reason->Code + " - " + reason->Description, reason.get());
}

// An unknown kind gives nullptr, which SetDeletionKind treats like an empty list.
std::shared_ptr<TDeleteReasons> CreateDeleteReasons(int kind, IParameterSource* connection)
{
    switch (kind) {
    case dkPurchaseOrder: return std::make_shared<TPODeleteReasons>(connection);
    case dkInvoice: return std::make_shared<TInvoiceDeleteReasons>(connection);
    case dkClaim: return std::make_shared<TClaimDeleteReasons>(connection);
    case dkBibRecord: return std::make_shared<TBibDeleteReasons>(connection);
    case dkItem: return std::make_shared<TItemDeleteReasons>(connection);
    case dkPayment: return std::make_shared<TPaymentDeleteReasons>(connection);
    default: return nullptr;
    }
}

TDeletionReasonForm::TDeletionReasonForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("DeletionReasonForm");
    SetCaption("Deletion Reason");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    DeleteReasonCombo = new TOvelComboBox(this);
    DeleteReasonCombo->SetName("DeleteReasonCombo");
    // Typing completes to the first reason that starts so ("03" picks
    // "03 - Damaged").
    DeleteReasonCombo->SetStyle(TComboBoxStyle::csDropDown);
    DeleteReasonCombo->SetMinSize(260, 0);
    SelectDeletionReasonLabel = new TLabel(this);
    SelectDeletionReasonLabel->SetName("SelectDeletionReasonLabel");
    SelectDeletionReasonLabel->SetCaption("Please select a reason for deletion:");
    SelectDeletionReasonLabel->SetFocusControl(DeleteReasonCombo);
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    // Save gets no modal result here, unlike Cancel: its handler must be able to refuse and keep
    // the form open.
    SaveButton->OnClick = [this](TObject*) { SaveButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    SelectReason = new TMessageString(this, "SelectReason", "Please select a delete reason.");

    auto& column = SetColumnLayout();
    column.Add(SelectDeletionReasonLabel);
    column.Add(DeleteReasonCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetActiveControl(DeleteReasonCombo);
    OnCreate = [this](TObject*) { FormCreate(); };
    // The reason shown is selected whole, so that typing a code replaces it.
    OnShow = [this](TObject*) {
        DeleteReasonCombo->SetFocus();
        // The length is counted in characters, not bytes: "é" takes two bytes in UTF-8 but counts
        // as one.
        DeleteReasonCombo->SetSelection(0, static_cast<int>(TStringWizard::UTF8CharCount(DeleteReasonCombo->GetText())));
    };
}

void TDeletionReasonForm::FormCreate() { reason_.clear(); }

void TDeletionReasonForm::SetDeletionKind(int kind)
{
    // The form holds on to the reasons because the combo box entries point into them until the
    // list is filled again.
    reasons_ = CreateDeleteReasons(kind, GetConnection());
    TStrings& items = DeleteReasonCombo->GetItems();
    items.Clear();
    if (reasons_) reasons_->FillStrings(items);
    // The first reason is preselected, so Save works at once. With no reasons both controls are
    // disabled, and the form cannot end with mrOk.
    DeleteReasonCombo->SetItemIndex(items.GetCount() > 0 ? 0 : -1);
    const bool any = items.GetCount() > 0;
    DeleteReasonCombo->SetEnabled(any);
    SaveButton->SetEnabled(any);
}

void TDeletionReasonForm::SaveButtonClick()
{
    const int index = DeleteReasonCombo->GetItemIndex();
    // Typed text that matches no entry can leave the index at -1. That gives a null reason, and
    // the message appears while the form stays open.
    auto* reason = index >= 0 ? dynamic_cast<TDeleteReason*>(DeleteReasonCombo->GetItems().GetObject(index)) : nullptr;
    if (!reason) {
        MessageDlg(GetFormMessage(this, SelectReason), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The stored form differs from the one listed: "03 - Damaged" in the combo box becomes "03:
    // Damaged" here.
    reason_ = reason->Code + ": " + reason->Description;
    SetModalResult(mrOk);
}

namespace {

// The cataloguing module's text, read as the module would read it.
std::string TransactionCanceledText()
{
    // The table is built once, on the first call, but the text is looked up each time.
    static const TMessageTable table("CatModule", {{"TransactionCanceled", "Transaction Canceled"}});
    return GetDataModuleMessage(table, "TransactionCanceled");
}

}  // namespace

// True means the deletion may go ahead, false that the user cancelled. When the flag is not set
// nobody is asked, so true can come with an empty reason.
bool TDeletionReasonHandler::AskDeletionReason(int kind, std::string& reason)
{
    reason.clear();
    if (!TQelDatabaseFlag::IsSet()) return true;
    auto* form = Create<TDeletionReasonForm>(&Application());
    // Frees the form on every way out, exceptions included. The reason is copied to the caller's
    // string before this runs.
    struct TRelease {
        TDeletionReasonForm* Form;
        ~TRelease() { TComponent::Free(Form); }
    } release{form};
    form->SetDeletionKind(kind);
    if (form->ShowModal() == mrOk) {
        reason = form->GetReason();
        return true;
    }
    MessageDlg(TransactionCanceledText(), TMsgDlgType::mtInformation, mbOK);
    return false;
}

}  // namespace halvex
