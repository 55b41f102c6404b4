/*
 * Opens boxes and shipments from an id typed by staff, in two modeless windows that free
 * themselves when closed. Each registers a factory with the window registry, which falls back to
 * the current module's connection when the request brings none. The first window hands the typed
 * id straight on; the second searches for it and opens only what was found. Shipments are opened
 * through the shipping window links, and nothing happens when none are installed, while boxes go
 * to their form directly.
 */
#include "client/acqz/shipments/view_request_form.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {


// ------------------------------------------------------------ view/update request

TViewUpdateRequestForm::TViewUpdateRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    // Nothing here depends on the kind, which is not known until OpenRequest sets it. That is why
    // both captions and both label texts are made now and chosen between later.
    SetUniqueName("ViewUpdateRequestForm");
    EnterBoxID = new TMessageString(this, "EnterBoxID", "Enter Box ID:");
    EnterBoxShipmentID = new TMessageString(this, "EnterBoxShipmentID", "Enter Box Shipment ID:");
    ViewUpdateShipmentRequest =
        new TMessageString(this, "ViewUpdateShipmentRequest", "View/Update Shipment Request");
    ViewUpdateBoxRequest = new TMessageString(this, "ViewUpdateBoxRequest", "View/Update Box Request");
    EnterIDLabel = acq_controls::Label(this, "EnterIDLabel", "Enter ID:");
    IDEdit = new ui::TEdit(this);
    IDEdit->SetName("IDEdit");
    IDEdit->SetMinSize(160, 0);
    // Help context 0 for now; FormShow gives both buttons their real ones when a box is asked for.
    RequestBtn = acq_controls::Button(this, "RequestBtn", "Request", 0);
    RequestBtn->SetDefault(true);
    RequestBtn->OnClick = [this](ui::TObject*) { RequestBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 0);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    auto& entry = column.AddRow();
    entry.Add(EnterIDLabel);
    entry.Add(IDEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    // The window is modeless and nobody waits to free it, so closing must do so. A pointer
    // returned by OpenRequest is dead after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TViewUpdateRequestForm::~TViewUpdateRequestForm() = default;

void TViewUpdateRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TViewUpdateRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // A negative Kind means that none was given and becomes the box kind; the mode is passed
        // on unchanged.
        return OpenRequest(request.Connection ? request.Connection : CurrentModuleConnection(), request.Mode, request.Kind < 0 ? kBoxKind : request.Kind);
    });
}

TViewUpdateRequestForm* TViewUpdateRequestForm::OpenRequest(TConnection* connection, int mode, int kind)
{
    auto* form = ui::Create<TViewUpdateRequestForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->mode_ = mode;
    form->kind_ = kind;
    // Only kShipmentKind gets the shipment caption; any other value is treated as a box, here and
    // in the methods below.
    form->SetCaption(GetFormMessage(form, kind == kShipmentKind ? form->ViewUpdateShipmentRequest
                                                                : form->ViewUpdateBoxRequest));
    // Called by hand, since the constructor ties no show event to it. It reads kind_, so that must
    // be set by now.
    form->FormShow();
    form->Show();
    // Comes after Show, so that the window is up when the field asks for the focus.
    form->IDEdit->SetFocus();
    return form;
}

void TViewUpdateRequestForm::CloseOpenRequest()
{
    // Goes through Close and not a direct free, so the close action set in the constructor frees
    // the window. Does nothing when no request is open.
    if (ui::TForm* open = FindOpenWindow("TViewUpdateRequestForm")) open->Close();
}

void TViewUpdateRequestForm::FormShow()
{
    // Returns early, so the help contexts below are set for boxes only.
    if (kind_ == kShipmentKind) {
        EnterIDLabel->SetCaption(GetFormMessage(this, EnterBoxShipmentID));
        return;
    }
    EnterIDLabel->SetCaption(GetFormMessage(this, EnterBoxID));
    RequestBtn->SetHelpContext(3896);
    CancelBtn->SetHelpContext(1002);
    SetHelpContext(3895);
}

void TViewUpdateRequestForm::RequestBtnClick()
{
    // The text is handed on as typed. This window does not close itself after the request;
    // CloseOpenRequest does that.
    const std::string id = IDEdit->GetText();
    if (kind_ == kShipmentKind) {
        if (IShippingWindowLinks* links = GetShippingWindowLinks()) links->OpenShipment(GetConnection(), mode_, id);
        return;
    }
    TAddBoxForm::OpenBox(GetConnection(), mode_, id);
}

// ------------------------------------------------------------ search shipments

TSearchShipmentsForm::TSearchShipmentsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    // Builds the window around a single possible result: the found strings are the only data
    // behind the tree, and an empty foundId_ means that there is none.
    SetUniqueName("SearchShipmentsForm");
    SetCaption("Search Shipments");
    SetHelpContext(3974);
    FiltersGroupBox = new ui::TGroupBox(this);
    FiltersGroupBox->SetName("FiltersGroupBox");
    FiltersGroupBox->SetCaption("Filters");
    ShipmentIDLabel = acq_controls::Label(this, "ShipmentIDLabel", "Shipment ID:");
    ShipmentIDEdit = new ui::TEdit(this);
    ShipmentIDEdit->SetName("ShipmentIDEdit");
    ShipmentIDEdit->SetHelpContext(3975);
    TrackingNumberLabel = acq_controls::Label(this, "TrackingNumberLabel", "Tracking Number:");
    TrackingNumberEdit = new ui::TEdit(this);
    TrackingNumberEdit->SetName("TrackingNumberEdit");
    TrackingNumberEdit->SetHelpContext(3976);
    ParticipantCheckBox = new ui::TCheckBox(this);
    ParticipantCheckBox->SetName("ParticipantCheckBox");
    ParticipantCheckBox->SetCaption("Participant");
    ParticipantCheckBox->SetHelpContext(3977);
    ParticipantListBox = new ui::TListBox(this);
    ParticipantListBox->SetName("ParticipantListBox");
    ParticipantListBox->SetHelpContext(3978);
    ShipmentStatusCheckBox = new ui::TCheckBox(this);
    ShipmentStatusCheckBox->SetName("ShipmentStatusCheckBox");
    ShipmentStatusCheckBox->SetCaption("Shipment Status");
    ShipmentStatusCheckBox->SetHelpContext(3979);
    ShipmentStatusListBox = new ui::TListBox(this);
    ShipmentStatusListBox->SetName("ShipmentStatusListBox");
    ShipmentStatusListBox->SetMultiSelect(true);
    ShipmentStatusListBox->SetHelpContext(3980);
    DateGroupBox = new ui::TGroupBox(this);
    DateGroupBox->SetName("DateGroupBox");
    DateGroupBox->SetCaption("");
    ShipmentDateCheckBox = new ui::TCheckBox(this);
    ShipmentDateCheckBox->SetName("ShipmentDateCheckBox");
    ShipmentDateCheckBox->SetCaption("Shipment Date");
    ShipmentDateCheckBox->SetHelpContext(3981);
    StartDateLabel = acq_controls::Label(this, "StartDateLabel", "Start Date");
    StartDatePicker = new ui::TDateTimePicker(this);
    StartDatePicker->SetName("StartDatePicker");
    StopDateLabel = acq_controls::Label(this, "StopDateLabel", "Stop Date");
    StopDatePicker = new ui::TDateTimePicker(this);
    StopDatePicker->SetName("StopDatePicker");
    // Only the shipment id is searched yet; the other filters wait for the server.
    for (ui::TControl* waiting : std::initializer_list<ui::TControl*>{
             TrackingNumberEdit, ParticipantCheckBox, ParticipantListBox, ShipmentStatusCheckBox,
             ShipmentStatusListBox, ShipmentDateCheckBox, StartDatePicker, StopDatePicker})
        waiting->SetEnabled(false);
    SearchBtn = acq_controls::Button(this, "SearchBtn", "Search", 3983);
    SearchBtn->SetDefault(true);
    SearchBtn->OnClick = [this](ui::TObject*) { SearchBtnClick(); };
    CloseBtn = acq_controls::Button(this, "CloseBtn", "Close", 1000);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](ui::TObject*) { Close(); };
    ShipmentsTree = new ui::TStringTree(this);
    ShipmentsTree->SetName("ShipmentsTree");
    ShipmentsTree->SetHelpContext(3982);
    ShipmentsTree->SetRowSelect(true);
    // Lets the tree have the Return key, which would otherwise go to the default Search button.
    ShipmentsTree->SetWantReturns(true);
    ShipmentsTree->SetMinSize(480, 120);
    for (const char* caption : {"Shipment Number", "Status", "Shipment Date", "Tracking Number"})
        ShipmentsTree->AddColumn(caption, 120);
    // Reads the found strings afresh for each cell. Only root row 0 has text, and only while a
    // shipment is found.
    ShipmentsTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!node || node->Parent || node->Index() != 0 || foundId_.empty()) return;
        // The order must match the columns added above: column 1 shows the status, column 3 the
        // tracking number.
        const std::string* values[] = {&foundId_, &foundStatus_, &foundDate_, &foundTracking_};
        if (column >= 0 && column < 4) text = *values[column];
    };
    ShipmentsTree->OnDblClick = [this](ui::TObject*) { OpenChosen(); };
    ShipmentsTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key != ui::vk::Return) return;
        // Zero marks the key as handled, so that Return does not also start a search.
        key = 0;
        OpenChosen();
    };
    // Focuses the row when the tree is entered by keyboard, because OpenChosen does nothing
    // without a focused row. A row already focused is kept.
    ShipmentsTree->OnEnter = [this](ui::TObject*) {
        if (!ShipmentsTree->GetFocusedNode() && ShipmentsTree->GetFirst())
            ShipmentsTree->SetFocusedNode(ShipmentsTree->GetFirst());
    };
    {
        auto& dates = DateGroupBox->SetGridLayout();
        // The last two numbers are the rows and columns covered, so the check box lies across both
        // the labels and the pickers.
        dates.Add(ShipmentDateCheckBox, 0, 0, 1, 2);
        dates.Add(StartDateLabel, 1, 0);
        dates.Add(StartDatePicker, 1, 1);
        dates.Add(StopDateLabel, 2, 0);
        dates.Add(StopDatePicker, 2, 1);
        auto& filters = FiltersGroupBox->SetGridLayout();
        filters.Add(ShipmentIDLabel, 0, 0);
        filters.Add(ShipmentIDEdit, 0, 1);
        filters.Add(TrackingNumberLabel, 1, 0);
        filters.Add(TrackingNumberEdit, 1, 1);
        filters.Add(ParticipantCheckBox, 2, 0);
        filters.Add(ParticipantListBox, 2, 1);
        filters.Add(ShipmentStatusCheckBox, 3, 0);
        filters.Add(ShipmentStatusListBox, 3, 1);
        // Placed in the third column and four rows high, beside all the filter rows.
        filters.Add(DateGroupBox, 0, 2, 4, 1);
    }
    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(FiltersGroupBox, 1);
    auto& side = top.AddColumn();
    side.Add(SearchBtn);
    side.Add(CloseBtn);
    side.AddStretch();
    column.Add(ShipmentsTree, 1);
    // As with the request window, closing is what frees this modeless form.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TSearchShipmentsForm::~TSearchShipmentsForm() = default;

void TSearchShipmentsForm::RegisterWindow()
{
    RegisterWindowFactory("TSearchShipmentsForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        auto* form = ui::Create<TSearchShipmentsForm>(&ui::Application());
        // The connection is set only when the request or the current module has one; the window
        // opens either way.
        if (TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection())
            form->SetConnection(connection);
        form->Show();
        form->ShipmentIDEdit->SetFocus();
        return form;
    });
}

void TSearchShipmentsForm::SearchBtnClick()
{
    // The old result goes before anything can fail, so an unsuccessful search leaves an empty list
    // and not the previous shipment. Clearing the id is enough, since the other strings are not
    // shown without it.
    ShipmentsTree->Clear();
    foundId_.clear();
    // Spaces around a pasted id are dropped, so " 17 " is searched as "17", and an entry of spaces
    // alone counts as empty.
    const std::string id = TStringWizard::TrimSpaces(ShipmentIDEdit->GetText());
    TQelShippingSearchManager manager(GetConnection());
    manager.SetShipmentId(id);
    // The empty test stands first, so no search is sent without an id.
    if (id.empty() || !manager.SearchShipment()) return;
    TPartialPtr<TQelShipmentRecord> shipment = manager.GetShipment();
    if (!shipment) return;
    // The values are kept as strings because the record is held only within this method, while the
    // tree asks for its text later.
    foundId_ = shipment->GetShipmentId();
    foundStatus_ = std::to_string(shipment->GetStatus());
    // A zero date means none and is left blank.
    foundDate_ = shipment->GetShipmentDate() != 0 ? FormatDateTime("ddddd", shipment->GetShipmentDate()) : std::string();
    foundTracking_ = shipment->GetTrackingNumber();
    // The row is made last, when the strings it shows are complete.
    ShipmentsTree->SetRootNodeCount(1);
}

void TSearchShipmentsForm::OpenChosen()
{
    // Both tests are needed: a double click can come while the list is empty, and a found shipment
    // may have no focused row yet.
    if (foundId_.empty() || !ShipmentsTree->GetFocusedNode()) return;
    // Opens the shipment that was found, not what the edit holds now, so typing another id without
    // searching changes nothing. Mode 1 is to view.
    if (IShippingWindowLinks* links = GetShippingWindowLinks()) links->OpenShipment(GetConnection(), 1, foundId_);
}

}  // namespace halvex
