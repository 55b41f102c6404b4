/*
 * Asks for a vendor and opens the tracker window for it. RegisterWindow enters a factory that
 * calls OpenRequest, which gives the form its connection, lets FormCreate fill the chooser and
 * then shows it. vendorIds_ runs parallel to the chooser's rows, so the row chosen at the click
 * gives the vendor id.
 */
#include "client/acqz/edifact/edifact_request_form.h"

#include "client/acqz/edifact/edifact_tracker_form.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

TEDIFACTRequestForm::TEDIFACTRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("EDIFACTRequestForm");
    SetCaption("EDIFACT Request");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    VendorLabel = new ui::TLabel(this);
    VendorLabel->SetName("VendorLabel");
    VendorLabel->SetCaption("Vendor Name:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    VendorCombo->SetMinSize(300, 0);
    VendorLabel->SetFocusControl(VendorCombo);
    RequestButton = new ui::TButton(this);
    RequestButton->SetName("RequestButton");
    RequestButton->SetCaption("Request");
    RequestButton->SetDefault(true);
    RequestButton->OnClick = [this](ui::TObject*) { RequestButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    auto& row = column.AddRow();
    row.Add(VendorLabel);
    row.Add(VendorCombo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestButton);
    buttons.Add(CancelButton);
    // The form is opened without a modal loop, so it frees itself when closed.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

void TEDIFACTRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TEDIFACTRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        return OpenRequest(request.Connection);
    });
}

TEDIFACTRequestForm* TEDIFACTRequestForm::OpenRequest(TConnection* connection)
{
    auto* form = ui::Create<TEDIFACTRequestForm>(&ui::Application());
    // FormCreate reads the connection, so it must be set before that call. Without one the form
    // still opens, with an empty chooser and vendor id -1.
    if (connection) form->SetConnection(connection);
    form->FormCreate();
    form->Show();
    form->SetActiveControl(form->VendorCombo);
    form->VendorCombo->SetFocus();
    return form;
}

void TEDIFACTRequestForm::FormCreate()
{
    VendorCombo->GetItems().Clear();
    vendorIds_.clear();
    vendorId_ = -1;
    TConnection* connection = GetConnection();
    if (!connection) return;
    const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(
        TCirculationParameters(connection).GetInstitution());
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(vendors, *VendorCombo, false);
    // The ids are read back from the filled chooser, in the chooser's own order, so entry i
    // belongs to row i.
    for (int i = 0; i < VendorCombo->GetItems().GetCount(); ++i)
        vendorIds_.push_back(ObjectId(VendorCombo->GetItems().GetObject(i)));
    if (!vendorIds_.empty()) {
        VendorCombo->SetItemIndex(0);
        vendorId_ = vendorIds_.front();
    }
}

void TEDIFACTRequestForm::RequestButtonClick()
{
    const int index = VendorCombo->GetItemIndex();
    // With no row chosen the id from before stays: the first vendor after FormCreate, or -1 when
    // there is none.
    if (index >= 0 && index < static_cast<int>(vendorIds_.size())) vendorId_ = vendorIds_[static_cast<size_t>(index)];
    // The tracker opens before Close, since closing frees this form and the members read here.
    TEDIFACTTrackerForm::Open(GetConnection(), vendorId_);
    Close();
}

}  // namespace halvex
