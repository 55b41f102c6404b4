/*
 * Builds a small dialog that gathers an invoice id, a shipper and an optional shipment id, then
 * turns them into a search and opens the window that fits the result. Both ways in, the registered
 * factory and OpenForShipment, construct the form, give it a connection and then call FormCreate,
 * which fills the shipper list and creates the search manager from that connection. The edit and
 * combo handlers feed UpdateRequestButton, while the radio group sets mode_, which decides the
 * route a request takes. RequestButtonClick loads the vendor record into vendor_ first, runs the
 * search, and hands both records over to the next window.
 */
#include "client/acqz/shipments/shipment_invoice_request_form.h"

#include <exception>
#include <utility>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipment_invoice_form.h"
#include "client/acqz/shipments/shipments_available_form.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/iterators.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr size_t kLongestShipmentInvoiceId = 35;

}  // namespace

// Creates and lays out the controls without touching the connection. The form can't make a request
// until FormCreate has run, because search_ is still null here.
TQelShipmentInvRequestForm::TQelShipmentInvRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("QelShipmentInvRequestForm");
    SetCaption("Shipment Invoice Request - QEL");
    AddShippingInvoiceRequest =
        new TMessageString(this, "AddShippingInvoiceRequest", "Add Shipment Invoice Request");
    VendorRecordNotReturned = new TMessageString(this, "vendorRecord", "Vendor record not returned.");
    IncorrectVendorFormat = new TMessageString(this, "IncorrectVendorFormat", "Incorrect vendor format");
    InvoiceIDLabel = acq_controls::Label(this, "InvoiceIDLabel", "Enter Invoice ID:");
    InvoiceIDEdit = new ui::TEdit(this);
    InvoiceIDEdit->SetName("InvoiceIDEdit");
    InvoiceIDEdit->SetMaxLength(static_cast<int>(kLongestShipmentInvoiceId));
    InvoiceIDEdit->OnChange = [this](ui::TObject*) { UpdateRequestButton(); };
    InvoiceIDLabel->SetFocusControl(InvoiceIDEdit);
    ShipperLabel = acq_controls::Label(this, "ShipperLabel", "Select Shipper:");
    ShipperCombo = new ui::TComboBox(this);
    ShipperCombo->SetName("ShipperCombo");
    ShipperCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    ShipperCombo->OnChange = [this](ui::TObject*) { UpdateRequestButton(); };
    ShipperLabel->SetFocusControl(ShipperCombo);
    ShipmentIDLabel = acq_controls::Label(this, "ShipmentIDLabel", "Enter Shipment ID:");
    ShipmentIDEdit = new ui::TEdit(this);
    ShipmentIDEdit->SetName("ShipmentIDEdit");
    ShipmentIDEdit->OnChange = [this](ui::TObject*) { UpdateRequestButton(); };
    ShipmentIDLabel->SetFocusControl(ShipmentIDEdit);
    ModeRadioGroup = new ui::TRadioGroup(this);
    ModeRadioGroup->SetName("ModeRadioGroup");
    ModeRadioGroup->SetCaption("Select Invoice Mode");
    for (const char* item : {"&Add", "&Update", "&View"}) ModeRadioGroup->GetItems().Add(item);
    // Selected before OnClick is attached, so ModeGroupClick can't run during construction;
    // FormCreate calls it explicitly. With the group hidden, the form stays in Add mode unless
    // other code changes the selection.
    ModeRadioGroup->SetItemIndex(0);
    ModeRadioGroup->SetVisible(false);
    ModeRadioGroup->OnClick = [this](ui::TObject*) { ModeGroupClick(); };
    RequestButton = acq_controls::Button(this, "RequestButton", "Request");
    RequestButton->SetDefault(true);
    RequestButton->OnClick = [this](ui::TObject*) { RequestButtonClick(); };
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };

    auto& column = SetColumnLayout();
    for (const auto& [label, control] : {std::pair<ui::TLabel*, ui::TControl*>{InvoiceIDLabel, InvoiceIDEdit},
                                         {ShipperLabel, ShipperCombo},
                                         {ShipmentIDLabel, ShipmentIDEdit}}) {
        auto& row = column.AddRow();
        row.Add(label);
        row.Add(control, 1);
    }
    column.AddRow().Add(ModeRadioGroup, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestButton);
    buttons.Add(CancelButton);
    // Closing frees the form, so a pointer returned by OpenForShipment must not be used after
    // Close.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TQelShipmentInvRequestForm::~TQelShipmentInvRequestForm() = default;

void TQelShipmentInvRequestForm::RegisterWindow()
{
    // The owner passed in is ignored and the application owns the form. The request's connection
    // wins over the module's current one, and it must be set before FormCreate, which reads it.
    RegisterWindowFactory("TQelShipmentInvRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        auto* form = ui::Create<TQelShipmentInvRequestForm>(&ui::Application());
        if (TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection())
            form->SetConnection(connection);
        form->FormCreate();
        return form;
    });
}

void TQelShipmentInvRequestForm::CloseOpenRequest()
{
    if (ui::TForm* open = FindOpenWindow("TQelShipmentInvRequestForm")) open->Close();
}

void TQelShipmentInvRequestForm::FormCreate()
{
    SetCaption(GetFormMessage(this, AddShippingInvoiceRequest));
    ShipperCombo->GetItems().Clear();
    // Without a connection the list stays empty, so no shipper can be selected and Request stays
    // disabled.
    if (GetConnection())
        if (IListPtr shippers = TVendorManagerFactory::GetManager(GetConnection())->GetShipperVendors())
            ForEach(shippers->BeginIterator(), shippers->EndIterator(),
                    std::make_shared<TVendorLoader>(ShipperCombo->GetItems()));
    ModeGroupClick();
    forShipment_ = false;
    // Created here and not in the constructor, because the connection is set between the two
    // calls.
    search_ = std::make_shared<TQelShipmentInvoiceSearchManager>(GetConnection());
    UpdateRequestButton();
}

TQelShipmentInvRequestForm* TQelShipmentInvRequestForm::OpenForShipment(TConnection* connection,
                                                                       const std::string& shipmentId,
                                                                       int32_t shipperId)
{
    auto* form = ui::Create<TQelShipmentInvRequestForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    // Must come before the changes below: it refills the shipper list, re-enables the shipment
    // field through ModeGroupClick and clears forShipment_.
    form->FormCreate();
    form->mode_ = 0;
    if (!shipmentId.empty()) {
        form->ShipmentIDEdit->SetText(shipmentId);
        form->ShipmentIDEdit->SetEnabled(false);
    }
    // The shipper by its own id: two shippers may share a name.
    const int index = form->ShipperCombo->GetItems().IndexOfObject(IdObject(shipperId));
    // The list is cut down to the one matching shipper: an entry found at index 3, say, ends up
    // alone at index 0. If the id isn't in the list, it is emptied, which leaves Request disabled.
    if (index >= 0) {
        // Name and id are taken out before Clear removes the entry that holds them.
        const std::string name = form->ShipperCombo->GetItems()[index];
        TObject* id = form->ShipperCombo->GetItems().GetObject(index);
        form->ShipperCombo->GetItems().Clear();
        form->ShipperCombo->GetItems().AddObject(name, id);
        form->ShipperCombo->SetItemIndex(0);
        form->ShipperCombo->SetEnabled(false);
    } else {
        form->ShipperCombo->GetItems().Clear();
    }
    form->SetCaption(GetFormMessage(form, form->AddShippingInvoiceRequest));
    form->ModeRadioGroup->SetEnabled(false);
    form->Show();
    form->InvoiceIDEdit->SetFocus();
    // Set after FormCreate, which resets it; the button is then updated again because this flag
    // makes the shipment id compulsory.
    form->forShipment_ = true;
    form->UpdateRequestButton();
    return form;
}

void TQelShipmentInvRequestForm::UpdateRequestButton()
{
    // The shipment id is optional in the general form, where leaving it blank leads to the list of
    // available shipments.
    bool enabled = !InvoiceIDEdit->GetText().empty() && ShipperCombo->GetItemIndex() >= 0;
    if (forShipment_) enabled = enabled && !ShipmentIDEdit->GetText().empty();
    RequestButton->SetEnabled(enabled);
}

void TQelShipmentInvRequestForm::ModeGroupClick()
{
    // Add, Update, View.
    constexpr int kModes[] = {0, 2, 1};
    const int item = ModeRadioGroup->GetItemIndex();
    // Radio position and mode number differ: Update is item 1 but mode 2, View is item 2 but mode
    // 1. No selection (-1) falls back to 0, Add.
    mode_ = item >= 0 && item < 3 ? kModes[item] : 0;
    ShipmentIDEdit->SetEnabled(mode_ == 0);
    // Emptied as well as disabled, so an id typed in Add mode doesn't reappear when the user
    // switches back.
    if (mode_ != 0) ShipmentIDEdit->SetText("");
}

bool TQelShipmentInvRequestForm::FetchVendor(int32_t shipperId)
{
    // Dropped first, so that after any failure vendor_ is null and not the record of a previously
    // chosen shipper.
    vendor_.reset();
    if (!GetConnection()) return false;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kVendorDatabase, 1,
                                                            kUseLocalNumber, std::to_string(shipperId));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->Failed() || search->GetResultCount() < 1 || !search->FindRecord(1)) {
            ui::MessageDlg(GetFormMessage(this, VendorRecordNotReturned), ui::TMsgDlgType::mtError, ui::mbOK);
            return false;
        }
        // Checked while the search still holds the record; this is what makes the static_cast
        // after extraction valid.
        if (!dynamic_cast<TVendorRecord*>(search->FindRecord(1))) {
            ui::MessageDlg(GetFormMessage(this, IncorrectVendorFormat), ui::TMsgDlgType::mtError, ui::mbOK);
            return false;
        }
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // Ownership passes from the search through record to vendor_, with release() preventing a
        // second delete.
        vendor_.reset(static_cast<TVendorRecord*>(record.release()));
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    return true;
}

void TQelShipmentInvRequestForm::RequestButtonClick()
{
    const int index = ShipperCombo->GetItemIndex();
    const std::string invoiceId = InvoiceIDEdit->GetText();
    if (invoiceId.empty() || index < 0 || !search_) return;
    // The selected entry's own id (the first of equal names is not always the one chosen).
    const int32_t shipperId = ObjectId(ShipperCombo->GetItems().GetObject(index));
    // A missing vendor stops a new invoice only. Update and View carry on and pass an empty
    // vendor_ to the invoice window.
    if (!FetchVendor(shipperId) && mode_ == 0) return;
    if (mode_ == 1 || mode_ == 2) {
        search_->SearchInvoice(invoiceId, shipperId);
        // An empty result opens no window. On success vendor_ is moved away, so each click has to
        // fetch it again.
        if (TPartialPtr<TQelShipmentInvoiceRecord> found = search_->GetRecord())
            TQelShipmentInvoiceForm::OpenInvoice(GetConnection(), mode_, std::move(vendor_), std::move(found));
        return;
    }
    const std::string shipmentId = ShipmentIDEdit->GetText();
    // A named shipment goes straight to the invoice window in mode 0.
    if (!shipmentId.empty()) {
        search_->SearchUninvoicedShipment(invoiceId, shipperId, shipmentId);
        if (TPartialPtr<TQelShipmentInvoiceRecord> found = search_->GetRecord())
            TQelShipmentInvoiceForm::OpenInvoice(GetConnection(), 0, std::move(vendor_), std::move(found));
        return;
    }
    // Reached in Add mode with a blank shipment id: the user gets the window of available
    // shipments instead of an invoice.
    search_->SearchUninvoiced(invoiceId, shipperId, 0);
    if (TPartialPtr<TQelShipmentInvoiceRecord> found = search_->GetRecord())
        TQelShipmentsAvailableForm::ShowForNewInvoice(GetConnection(), mode_, std::move(vendor_), std::move(found));
}

}  // namespace halvex
