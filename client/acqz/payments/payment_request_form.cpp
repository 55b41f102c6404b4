/*
 * Lets the user pick a vendor and starts a payment for it, from its unpaid invoices or without
 * invoices. Binding a connection fills the vendor chooser, and a click turns the chosen entry into
 * a vendor id. That id goes either to RequestPossiblePayments, whose answer comes back through
 * HandleSearchResult, or to an opener that other code has registered. The flag handedOver_ joins
 * the two halves of the invoice route: it is cleared before the request, set by the answer and
 * read as soon as the call returns, to decide whether the window closes.
 */
#include "client/acqz/payments/payment_request_form.h"

#include <memory>
#include <utility>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/vendors.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// The slot lives in a function so that it is constructed on first use, whichever of registration
// and click comes first. It starts empty, and an empty std::function tests false, which is how
// RequestBtnClick notices that nothing was registered.
TPayWithoutInvoicesOpener& PayWithoutInvoicesOpener()
{
    static TPayWithoutInvoicesOpener opener;
    return opener;
}

TPossiblePayQelOpener& PossiblePayQelOpener()
{
    static TPossiblePayQelOpener opener;
    return opener;
}

std::string PayReqOldText(const char* key, const char* english)
{
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), key);
    // A lookup that yields nothing or merely echoes the key counts as not found, so the user reads
    // the English sentence and not an identifier.
    return text.empty() || text == key ? english : text;
}

void PayReqInformation(const std::string& text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); }

}  // namespace

// Replaces the opener registered before; nullptr empties the slot again.
void RegisterPayWithoutInvoicesOpener(TPayWithoutInvoicesOpener opener)
{
    PayWithoutInvoicesOpener() = std::move(opener);
}

void RegisterPossiblePayQelOpener(TPossiblePayQelOpener opener) { PossiblePayQelOpener() = std::move(opener); }

namespace {

// Appends every vendor of the institution it is given, labelled by it.
class TAppendLabelledVendors : public IUnaryFunction {
public:
    // The list is held by pointer, so what Execute appends lands in the very list that GetVendors
    // returns.
    TAppendLabelledVendors(IVendorManagerPtr manager, IListPtr vendors)
        : manager_(std::move(manager)), vendors_(std::move(vendors))
    {
    }
    bool Execute(const std::shared_ptr<IInterface>& item) override
    {
        if (const auto institution = Supports<IInstitution>(item)) {
            const IListPtr own = manager_->GetInstitutionVendorsLabelled(institution->GetId());
            // An institution without a vendor list (null) adds nothing and does not stop the walk.
            for (int i = 0; own && i < own->Count(); ++i) vendors_->Append(own->GetItem(i));
        }
        return true;
    }

private:
    IVendorManagerPtr manager_;
    IListPtr vendors_;
};

}  // namespace

IListPtr TVendorAppendInstitution::GetVendors(IParameterSource* connection)
{
    // The result is grouped: all vendors of the first institution, then those of the next.
    // FormCreate sorts the list in place afterwards, so the chooser does not keep this grouping.
    const IListPtr institutions = AccessibleLocationInstitutions(connection);
    IListPtr vendors = TStdTypedListFactory::CreateList<IVendor>();
    ForEach(institutions->BeginIterator(), institutions->EndIterator(),
            std::make_shared<TAppendLabelledVendors>(TVendorManagerFactory::GetManager(connection), vendors));
    return vendors;
}

// Builds the controls only. The chooser stays empty until a connection is bound, because
// FormCreate runs from ConnectionChanged.
TPaymentRequestForm::TPaymentRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PaymentRequestForm");
    SetCaption("Create Voucher Request");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    VendorLabel = new TLabel(this);
    VendorLabel->SetName("VendorLabel");
    VendorLabel->SetCaption("Vendor Name:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    // This style lets the user type freely, so the text need not match the selected entry;
    // ChosenVendorId has to cope with that.
    VendorCombo->SetStyle(TComboBoxStyle::csDropDown);
    VendorLabel->SetFocusControl(VendorCombo);
    FromInvoicesCheckBox = new TCheckBox(this);
    FromInvoicesCheckBox->SetName("FromInvoicesCheckBox");
    FromInvoicesCheckBox->SetCaption("Create From Available Invoices");
    FromInvoicesCheckBox->SetChecked(true);
    RequestBtn = new TButton(this);
    RequestBtn->SetName("RequestBtn");
    RequestBtn->SetCaption("&Request");
    RequestBtn->SetDefault(true);
    RequestBtn->OnClick = [this](TObject*) { RequestBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };

    auto& column = SetColumnLayout();
    auto& vendorRow = column.AddRow();
    vendorRow.Add(VendorLabel);
    vendorRow.Add(VendorCombo, 1);
    column.Add(FromInvoicesCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    SetMinSize(380, 110);
    // Closing frees the form, so callers must drop their pointer, and the methods here touch no
    // member after Close.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TPaymentRequestForm::~TPaymentRequestForm() = default;

void TPaymentRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TPaymentRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        // The menus give no connection: the window takes the current one.
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        if (!connection) return nullptr;
        return OpenRequest(connection);
    });
}

TPaymentRequestForm* TPaymentRequestForm::OpenRequest(TConnection* connection, bool withInvoices)
{
    auto* form = new TPaymentRequestForm(&Application());
    // Binding comes before Show so that the window appears with its vendors loaded; the focus
    // comes after it, since a hidden window cannot take the focus.
    form->SetConnection(connection);
    form->Show();
    if (!withInvoices) form->FromInvoicesCheckBox->SetChecked(false);
    form->VendorCombo->SetFocus();
    return form;
}

// A new binding also clears InvoiceId, so RequestForInvoice has to be called after SetConnection.
void TPaymentRequestForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    FormCreate();
}

void TPaymentRequestForm::FormCreate()
{
    InvoiceId.clear();
    // Emptied before the connection is tested, so that an unbound form offers no vendors.
    VendorCombo->GetItems().Clear();
    TConnection* connection = GetConnection();
    if (!connection) return;
    // A super user gets the vendors of every accessible institution, anyone else those of the one
    // institution in the circulation parameters.
    if (TAcqSuperUserFlag::IsSet(connection)) {
        Vendors = GetSuperUserVendor();
    } else {
        const int32_t institution = connection->GetCirculationParameters().GetInstitution();
        Vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(institution);
    }
    TVendorSortFormCompare compare;
    Sort(Vendors->BeginIterator(), Vendors->EndIterator(), compare);
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(Vendors, *VendorCombo, false);
    VendorCombo->SetItemIndex(VendorCombo->GetItems().GetCount() > 0 ? 0 : -1);
}

IListPtr TPaymentRequestForm::GetSuperUserVendor() { return TVendorAppendInstitution::GetVendors(GetConnection()); }

// The selected index wins as long as its entry equals the text, which keeps equal labels apart:
// with "Baker" at 0 and 1 and index 1 selected, the second one's id is returned. If the text was
// changed after selecting, it is looked up instead, and -1 means no vendor.
int32_t TPaymentRequestForm::ChosenVendorId() const
{
    TStrings& items = VendorCombo->GetItems();
    const std::string text = VendorCombo->GetText();
    int index = VendorCombo->GetItemIndex();
    // The entry the chooser shows; a typed text that is no entry is no vendor.
    if (index < 0 || index >= items.GetCount() || items[index] != text) index = items.IndexOf(text);
    if (index < 0) return -1;
    return ObjectId(items.GetObject(index));
}

void TPaymentRequestForm::GiveBack()
{
    PayReqInformation(PayReqOldText("TPaymentRequestFormSelectVendor", "No vendor was selected. Please select a vendor."));
    SetEnabled(true);
    if (GetVisible()) VendorCombo->SetFocus();
}

void TPaymentRequestForm::RequestBtnClick()
{
    const int32_t vendorId = ChosenVendorId();
    if (vendorId == -1) {
        GiveBack();
        return;
    }
    SetEnabled(false);
    if (FromInvoicesCheckBox->GetChecked()) {
        // Only HandleServerMessage sets the flag, so this relies on the answer being handled
        // before RequestPossiblePayments returns.
        handedOver_ = false;
        RequestPossiblePayments(vendorId, this);
        // An exception was shown by the request: the window stays as it was.
        if (handedOver_) Close();
        return;
    }
    const TPayWithoutInvoicesOpener& opener = PayWithoutInvoicesOpener();
    if (!opener) {
        PayReqInformation(kWindowNotAvailable);
        SetEnabled(true);
        return;
    }
    if (opener(GetConnection(), vendorId)) {
        Close();
        return;
    }
    // The opener said why (no accounts); the user may choose again.
    SetEnabled(true);
}

void TPaymentRequestForm::RequestForInvoice(const std::string& invoiceId, int32_t vendorId)
{
    // Stored before the request, because HandleServerMessage passes it on with the record. With
    // vendor -1 the id is kept, nothing is sent and the form stays open for another call.
    InvoiceId = invoiceId;
    if (vendorId == -1) return;
    SetEnabled(false);
    handedOver_ = false;
    RequestPossiblePayments(vendorId, this);
    if (handedOver_) Close();
}

void TPaymentRequestForm::HandleSearchResult(TAPISearch& search) { HandleServerMessage(search); }

void TPaymentRequestForm::HandleServerMessage(TAPISearch& search)
{
    // Set before the answer is examined, so that "no unpaid invoices" counts as handled too and
    // the window closes after the message.
    handedOver_ = true;
    TPartialPtr<TXarRecAcqzPossiblePayments> record = ExtractPossiblePayments(search);
    if (!record) {
        PayReqInformation(
            PayReqOldText("TPaymentRequestFormNoInvoices", "There are no unpaid invoices for the selected vendor."));
        return;
    }
    if (TQelDatabaseFlag::IsSet()) {
        const TPossiblePayQelOpener& opener = PossiblePayQelOpener();
        if (!opener)
            PayReqInformation(kWindowNotAvailable);
        else
            opener(GetConnection(), std::move(record), InvoiceId);
        return;
    }
    // Owned by the application and not by this form, which is closed and freed right afterwards
    // and would take the pay list with it.
    auto* payList = new TAcqzPossiblePayForm(&Application());
    payList->SetConnection(GetConnection());
    // The record is moved: from here on the pay list owns it.
    payList->LoadPossiblePayments(std::move(record), InvoiceId);
}

}  // namespace halvex
