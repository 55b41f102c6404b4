/*
 * Builds and runs the window that puts boxes into a QEL shipment, records its shippers, date and
 * tracking number, and sends the result to the server. Opening runs in a fixed order: construct,
 * set the connection, PrepareMode, then NewShipment or LoadShipment to fill shipment_, then
 * ShowShipment. From there shipment_ is the model: MoveBoxes changes its two box lists, and the
 * list boxes and the details tree are rebuilt from them. SaveBtnClick and FormClose both send
 * through SaveShipment, with mode_ and closing_ choosing the kind of update. The window may also
 * hold a hidden Add Box window in addBoxForm_, which it closes when it is destroyed itself.
 */
#include "client/acqz/shipments/box_shipment_form.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/participant_list_form.h"
#include "client/acqz/shipments/qel_box_types.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/acqz/shipments/view_request_form.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/iterators.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Indexed by the shipment's status, so the order is fixed: 0 is "In Progress" and 3 is "Received".
// SetStatusText holds the count of four as a literal, so a new text needs that bound raised too.
const char* const kShipmentStatusTexts[] = {"In Progress", "Shipped", "Partially Received", "Received"};

// Used for the shipper list as well as the two box lists. Extended multi-selection matters to both
// uses: several boxes move in one click, and a shipment can have several shippers.
ui::TListBox* ShipmentBoxList(ui::TComponent* owner, const char* name, int helpContext)
{
    auto* list = new ui::TListBox(owner);
    list->SetName(name);
    list->SetMultiSelect(true);
    list->SetExtendedSelect(true);
    list->SetHelpContext(helpContext);
    list->SetMinSize(160, 140);
    return list;
}

// Gives the texts in list order, empty when nothing is selected. In the box lists the text is the
// box id, which is how callers get from a selected row back to a box record.
std::vector<std::string> SelectedTexts(ui::TListBox* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->GetItems().GetCount(); ++i)
        if (list->GetSelected(i)) texts.push_back(list->GetItems()[i]);
    return texts;
}

// The open Box Shipment window is the program's one.
class TProgramShippingWindowLinks : public IShippingWindowLinks {
public:
    // The result of the static call is dropped here; callers that come through the links get no
    // pointer to the new window.
    void OpenWithBox(TConnection* connection, TQelBoxRecord& box, ui::TForm* from) override
    {
        TBoxShipmentForm::OpenWithBox(connection, box, from);
    }
    void OpenShipment(TConnection* connection, int mode, const std::string& shipmentId) override
    {
        TBoxShipmentForm::OpenShipment(connection, mode, shipmentId);
    }
    void CloseShipmentWindow() override
    {
        // Close rather than Free, so that FormClose runs and an update sends its last message to
        // the server. Nothing happens when no such window is open.
        if (ui::TForm* open = FindOpenWindow("TBoxShipmentForm")) open->Close();
    }
};

}  // namespace

// Creates the messages, controls, handlers, layout and menus, but loads no data. The handlers can
// run before there is a shipment, which is why those that write to the record test shipment_
// first. PrepareMode later replaces several of the captions set here with the form's messages.
TBoxShipmentForm::TBoxShipmentForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BoxShipmentForm");
    SetCaption("Add/Update Box Shipment - QEL");
    BoxShipment = new TMessageString(this, "BoxShipment", "Add/Update Box Shipment");
    ViewBoxShipment = new TMessageString(this, "ViewBoxShipment", "View Box Shipment");
    GroupBox = new TMessageString(this, "GroupBox", "Boxes");
    Available = new TMessageString(this, "Available", "Available Boxes:");
    Assigned = new TMessageString(this, "Assigned", "Boxes Assigned to this Shipment:");
    AvailableCount = new TMessageString(this, "AvailableCount", "Available Box Count:");
    AssignedCount = new TMessageString(this, "AssignedCount", "Selected Box Count:");
    NoBoxExists = new TMessageString(this, "NoBoxExists", "No Box exists in the shipment.");
    NoShipperSelected = new TMessageString(this, "NoShipperSelected", "No shipper has been selected.");
    ShippingIdNotFound = new TMessageString(
        this, "ShippingIdNotFound",
        "No records were found that meet the search criteria. Please enter a valid Shipment Id. Blank values not allowed.");
    ShipmentSavedSuccessfully = new TMessageString(this, "ShipmentSavedSuccessfully", "Shipment Saved Successfully");

    BoxesGroupBox = new ui::TGroupBox(this);
    BoxesGroupBox->SetName("BoxesGroupBox");
    BoxesGroupBox->SetCaption("Boxes");
    AvailableLabel = acq_controls::Label(this, "AvailableLabel", "Available Boxes:");
    AvailableListBox = ShipmentBoxList(this, "AvailableListBox", 0);
    AssignedLabel = acq_controls::Label(this, "AssignedLabel", "Boxes Assigned to this Shipment:");
    AssignedListBox = ShipmentBoxList(this, "AssignedListBox", 0);
    AvailableCountLabel = acq_controls::Label(this, "AvailableCountLabel", "Available Box Count:");
    AvailableCountDataLabel = acq_controls::Label(this, "AvailableCountDataLabel", "0");
    AssignedCountLabel = acq_controls::Label(this, "AssignedCountLabel", "Selected Box Count:");
    AssignedCountDataLabel = acq_controls::Label(this, "AssignedCountDataLabel", "0");
    AddBoxInShipmentBtn = acq_controls::Button(this, "AddBoxInShipmentBtn", "Add >>", 0);
    AddBoxInShipmentBtn->OnClick = [this](ui::TObject*) { AddBoxBtnClick(); };
    RemoveBoxFromShipmentBtn = acq_controls::Button(this, "RemoveBoxFromShipmentBtn", "<< Remove", 0);
    RemoveBoxFromShipmentBtn->OnClick = [this](ui::TObject*) { RemoveBoxBtnClick(); };
    // Working in one list leaves the other's selection behind.
    AvailableListBox->OnClick = [this](ui::TObject*) { ListSelectionChanged(AvailableListBox); };
    AvailableListBox->OnEnter = [this](ui::TObject*) { ListSelectionChanged(AvailableListBox); };
    AssignedListBox->OnClick = [this](ui::TObject*) { ListSelectionChanged(AssignedListBox); };
    AssignedListBox->OnEnter = [this](ui::TObject*) { ListSelectionChanged(AssignedListBox); };

    ShipmentIDLabel = acq_controls::Label(this, "ShipmentIDLabel", "Shipment ID:");
    BoxNumberDataLabel = acq_controls::Label(this, "BoxNumberDataLabel", "");
    StatusLabel = acq_controls::Label(this, "StatusLabel", "Status:");
    StatusEdit = new ui::TEdit(this);
    StatusEdit->SetName("StatusEdit");
    StatusEdit->SetReadOnly(true);
    ShipperLabel = acq_controls::Label(this, "ShipperLabel", "Shipper:");
    ShipperListBox = ShipmentBoxList(this, "ShipperListBox", 0);
    ShipperListBox->SetMinSize(200, 60);
    TrackingNumberLabel = acq_controls::Label(this, "TrackingNumberLabel", "Tracking Number:");
    TrackingNumberEdit = new ui::TEdit(this);
    TrackingNumberEdit->SetName("TrackingNumberEdit");
    TrackingNumberEdit->SetMaxLength(35);
    // Each edit goes straight into the record, so SaveShipment does not read this field again. The
    // test is needed because the control exists before NewShipment or LoadShipment has made a
    // record.
    TrackingNumberEdit->OnChange = [this](ui::TObject*) {
        if (shipment_) shipment_->SetTrackingNumber(TrackingNumberEdit->GetText());
    };
    ShipmentDateLabel = acq_controls::Label(this, "ShipmentDateLabel", "Shipment Date:");
    ShipmentDatePicker = new ui::TDateTimePicker(this);
    ShipmentDatePicker->SetName("ShipmentDatePicker");
    ShipmentDatePicker->OnChange = [this](ui::TObject*) {
        if (shipment_) shipment_->SetShipmentDate(ShipmentDatePicker->GetDate());
    };
    ShipCheckBox = new ui::TCheckBox(this);
    ShipCheckBox->SetName("ShipCheckBox");
    ShipCheckBox->SetCaption("Ship");
    ShipCheckBox->OnClick = [this](ui::TObject*) { ShipCheckBoxClick(); };
    InvoiceOnSaveCheckBox = new ui::TCheckBox(this);
    InvoiceOnSaveCheckBox->SetName("InvoiceOnSaveCheckBox");
    InvoiceOnSaveCheckBox->SetCaption("Invoice shipment upon saving");
    InvoiceOnSaveCheckBox->OnClick = [this](ui::TObject*) { invoiceOnSave_ = InvoiceOnSaveCheckBox->GetChecked(); };
    PrintOnSaveCheckBox = new ui::TCheckBox(this);
    PrintOnSaveCheckBox->SetName("PrintOnSaveCheckBox");
    PrintOnSaveCheckBox->SetCaption("Print packing list on saving");
    PrintOnSaveCheckBox->OnClick = [this](ui::TObject*) { printOnSave_ = PrintOnSaveCheckBox->GetChecked(); };

    DetailsTree = new ui::TStringTree(this);
    DetailsTree->SetName("DetailsTree");
    DetailsTree->SetMultiSelect(true);
    DetailsTree->SetRowSelect(true);
    DetailsTree->SetMinSize(600, 100);
    DetailsTree->SetHelpContext(3920);
    // The column order is a contract with DetailCell, whose switch uses the position: 0 is the box
    // id, 2 the piece count, 4 the box type. Moving or inserting a column means renumbering the
    // cases there.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Box ID", 200}, {"Address", 200}, {"Pieces", 60}, {"Receipt Status", 140}, {"Box Type", 100}})
        DetailsTree->AddColumn(caption, width);
    // The tree holds no texts of its own; it asks for each cell by row and column. Only top-level
    // nodes are answered, and a node's index is the position of its box among the assigned boxes.
    DetailsTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? DetailCell(node->Index(), column) : std::string();
    };
    SaveBtn = acq_controls::Button(this, "SaveBtn", "Save", 3924);
    SaveBtn->OnClick = [this](ui::TObject*) { SaveBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 0);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { Close(); };

    auto& column = SetColumnLayout();
    auto& idRow = column.AddRow();
    idRow.Add(ShipmentIDLabel);
    idRow.Add(BoxNumberDataLabel, 1);
    idRow.Add(StatusLabel);
    idRow.Add(StatusEdit, 1);
    // Tab follows the layout: the boxes, the shippers, the rest.
    auto& captions = column.AddRow();
    captions.Add(AvailableLabel, 1);
    captions.Add(AssignedLabel, 1);
    auto& lists = column.AddRow();
    lists.Add(AvailableListBox, 1);
    lists.Add(AddBoxInShipmentBtn);
    lists.Add(RemoveBoxFromShipmentBtn);
    lists.Add(AssignedListBox, 1);
    auto& counts = column.AddRow();
    counts.Add(AvailableCountLabel);
    counts.Add(AvailableCountDataLabel, 1);
    counts.Add(AssignedCountLabel);
    counts.Add(AssignedCountDataLabel, 1);
    auto& shipperRow = column.AddRow();
    shipperRow.Add(ShipperLabel);
    shipperRow.Add(ShipperListBox, 1);
    auto& dateRow = column.AddRow();
    dateRow.Add(ShipmentDateLabel);
    dateRow.Add(ShipmentDatePicker, 1);
    dateRow.Add(TrackingNumberLabel);
    dateRow.Add(TrackingNumberEdit, 1);
    auto& checks = column.AddRow();
    checks.Add(ShipCheckBox);
    checks.Add(InvoiceOnSaveCheckBox);
    checks.Add(PrintOnSaveCheckBox);
    column.AddRow().Add(DetailsTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    // Makes one action and a popup menu whose single item is tied to it. The item follows its
    // action, so enabling or hiding the action later is enough and the item need not be kept. The
    // pair is unpacked into two members by std::tie.
    const auto menuWith = [this](const char* menuName, const char* actionName, const char* caption) {
        auto* action = new ui::TAction(this);
        action->SetName(actionName);
        action->SetCaption(caption);
        auto* menu = new ui::TPopupMenu(this);
        menu->SetName(menuName);
        auto* item = new ui::TMenuItem(this);
        item->SetName(std::string(actionName) + "Item");
        item->SetAction(action);
        menu->GetItems()->Add(item);
        return std::pair{action, menu};
    };
    std::tie(ViewAvailableBoxAction, AvailableMenu) = menuWith("AvailableMenu", "ViewAvailableBoxAction", "View Box");
    ViewAvailableBoxAction->OnExecute = [this](ui::TObject*) { ViewBox(AvailableListBox); };
    AvailableListBox->SetPopupMenu(AvailableMenu);
    std::tie(ViewAssignedBoxAction, AssignedMenu) = menuWith("AssignedMenu", "ViewAssignedBoxAction", "View Box");
    ViewAssignedBoxAction->OnExecute = [this](ui::TObject*) { ViewBox(AssignedListBox); };
    AssignedListBox->SetPopupMenu(AssignedMenu);
    std::tie(SavePackingAsCSVAction, ShipmentMenu) =
        menuWith("ShipmentMenu", "SavePackingAsCSVAction", "Save Packing As CSV");
    SavePackingAsCSVAction->OnExecute = [this](ui::TObject*) { OpenPackingList(); };
    // This menu belongs to the form as a whole, while each of the two box lists has its own View
    // Box menu.
    SetPopupMenu(ShipmentMenu);
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) { FormClose(action); };
    // Made without a connection so that shipping_ is not null after construction. OpenShipment and
    // OpenWithBox replace it once the form's connection is settled, before any search.
    shipping_ = std::make_shared<TQelShippingSearchManager>(nullptr);
}

TBoxShipmentForm::~TBoxShipmentForm()
{
    // The Add Box window that handed its box over goes with this one.
    if (ui::TForm* from = std::exchange(addBoxForm_, nullptr)) {
        RemoveFreeNotification(from);
        from->Close();
    }
}

// Clears the pointer when the Add Box window is destroyed first; otherwise the destructor would
// call Close on a freed form. OpenWithBox asks for this notice through FreeNotification.
void TBoxShipmentForm::Notification(ui::TComponent* component, ui::TOperation operation)
{
    THalvexForm::Notification(component, operation);
    if (operation == ui::TOperation::opRemove && component == addBoxForm_) addBoxForm_ = nullptr;
}

void TBoxShipmentForm::RegisterWindow()
{
    // A mode other than view or update is taken as add. A request without a connection uses the
    // current module's, and the shipment id is empty because a window request brings none here.
    RegisterWindowFactory("TBoxShipmentForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        return OpenShipment(connection, request.Mode == kViewMode || request.Mode == kUpdateMode ? request.Mode : kAddMode,
                            "");
    });
    SetShippingWindowLinks(std::make_shared<TProgramShippingWindowLinks>());
}

// Returns null, with the form freed and never shown, when no shipment could be loaded. Callers
// must therefore test the result in view and update mode; in add mode NewShipment always provides
// a record.
TBoxShipmentForm* TBoxShipmentForm::OpenShipment(TConnection* connection, int mode, const std::string& shipmentId)
{
    auto* form = ui::Create<TBoxShipmentForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    // Built from GetConnection() and not from the parameter, since a null parameter leaves the
    // form with the connection it already has.
    form->shipping_ = std::make_shared<TQelShippingSearchManager>(form->GetConnection());
    form->locations_ = std::make_unique<TLocationList>(form->GetConnection(), -1);
    form->mode_ = mode;
    form->shipmentId_ = shipmentId;
    form->PrepareMode();
    if (mode == kAddMode) form->NewShipment();
    else form->LoadShipment();
    // LoadShipment reports failure only by leaving shipment_ null. ShowShipment reads the record
    // without a test in every mode, so the form has to be dropped here.
    if (!form->shipment_) {
        ui::TComponent::Free(form);
        return nullptr;
    }
    form->ShowShipment();
    return form;
}

// Starts a new shipment that already contains the given box. Any open shipment window is freed
// first. The box is copied, so the caller keeps its own record, and the window it came from is
// hidden until this one is destroyed.
TBoxShipmentForm* TBoxShipmentForm::OpenWithBox(TConnection* connection, TQelBoxRecord& box, ui::TForm* from)
{
    if (ui::TForm* open = FindOpenWindow("TBoxShipmentForm")) ui::TComponent::Free(open);
    auto* form = ui::Create<TBoxShipmentForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->shipping_ = std::make_shared<TQelShippingSearchManager>(form->GetConnection());
    form->locations_ = std::make_unique<TLocationList>(form->GetConnection(), -1);
    form->mode_ = kAddMode;
    form->addBoxForm_ = from;
    // Pairs with Notification: the Add Box window may be destroyed before this form, and
    // addBoxForm_ must not outlive it.
    if (from) form->FreeNotification(from);
    form->PrepareMode();
    form->NewShipment();
    // The box has to be in the record before ShowShipment. Its refresh then lists the box as
    // assigned and takes the same box out of the available ones the search may have returned.
    // Append makes the new entry current, and CopyTo fills it.
    auto assigned = form->shipment_->GetAssignedBoxes();
    assigned->Append();
    box.CopyTo(assigned->GetCurrent());
    form->ShowShipment();
    if (from) from->Hide();
    return form;
}

// Sets captions, help contexts, the shipper list and the enabled state for mode_. It runs before
// there is a record, so it can depend only on the mode; ShowShipment makes the adjustments that
// depend on the shipment's status.
void TBoxShipmentForm::PrepareMode()
{
    BoxesGroupBox->SetCaption(GetFormMessage(this, GroupBox));
    AvailableLabel->SetCaption(GetFormMessage(this, Available));
    AssignedLabel->SetCaption(GetFormMessage(this, Assigned));
    AvailableCountLabel->SetCaption(GetFormMessage(this, AvailableCount));
    AssignedCountLabel->SetCaption(GetFormMessage(this, AssignedCount));
    SetCaption(GetFormMessage(this, BoxShipment));
    SetHelpContext(3911);
    StatusEdit->SetHelpContext(3912);
    ShipperListBox->SetHelpContext(3913);
    ShipmentDatePicker->SetHelpContext(3914);
    TrackingNumberEdit->SetHelpContext(3915);
    AvailableListBox->SetHelpContext(3916);
    AssignedListBox->SetHelpContext(3917);
    AddBoxInShipmentBtn->SetHelpContext(3918);
    RemoveBoxFromShipmentBtn->SetHelpContext(3919);
    ShipCheckBox->SetHelpContext(3921);
    InvoiceOnSaveCheckBox->SetHelpContext(3922);
    PrintOnSaveCheckBox->SetHelpContext(3923);
    SaveBtn->SetHelpContext(3924);

    // Each row carries its vendor id as the item's object. SelectShippers and SaveShipment rely on
    // that id, so the list must be filled before either runs. Without a connection it stays empty,
    // and SaveBtnClick then stops for want of a shipper.
    ShipperListBox->GetItems().Clear();
    if (GetConnection())
        if (IListPtr shippers = TVendorManagerFactory::GetManager(GetConnection())->GetShipperVendors())
            ForEach(shippers->BeginIterator(), shippers->EndIterator(),
                    std::make_shared<TVendorLoader>(ShipperListBox->GetItems()));

    // Nothing is selected yet. ListSelectionChanged turns the move buttons and the View Box
    // actions on when a selection calls for them.
    AddBoxInShipmentBtn->SetEnabled(false);
    RemoveBoxFromShipmentBtn->SetEnabled(false);
    StatusEdit->SetEnabled(false);
    for (ui::TAction* view : {ViewAvailableBoxAction, ViewAssignedBoxAction}) {
        view->SetEnabled(false);
        view->SetVisible(false);
    }
    // The packing list of a stored shipment; a new or changing one prints on saving.
    SavePackingAsCSVAction->SetEnabled(mode_ == kViewMode);
    if (mode_ == kAddMode) {
        SetStatusText(0);
        ShipmentDatePicker->SetDate(Now());
        ShipCheckBox->SetEnabled(true);
        ShipCheckBox->SetChecked(false);
        InvoiceOnSaveCheckBox->SetChecked(false);
        // Invoicing is tied to shipping: ShipCheckBoxClick enables this box only while Ship is
        // ticked.
        InvoiceOnSaveCheckBox->SetEnabled(false);
        PrintOnSaveCheckBox->SetEnabled(true);
        PrintOnSaveCheckBox->SetChecked(false);
    } else if (mode_ == kViewMode) {
        AvailableListBox->SetEnabled(false);
        AssignedListBox->SetEnabled(false);
        SaveBtn->SetVisible(false);
        SaveBtn->SetEnabled(false);
        ShipmentDatePicker->SetEnabled(false);
        ShipperListBox->SetEnabled(false);
        TrackingNumberEdit->SetEnabled(false);
        for (ui::TCheckBox* check : {InvoiceOnSaveCheckBox, PrintOnSaveCheckBox}) {
            check->SetChecked(false);
            check->SetEnabled(false);
        }
        SetCaption(GetFormMessage(this, ViewBoxShipment));
    } else {
        // Update mode opens these fields provisionally. ShowShipment disables them again if the
        // loaded status turns out not to be 0.
        ShipmentDatePicker->SetEnabled(true);
        TrackingNumberEdit->SetEnabled(true);
        ShipperListBox->SetEnabled(true);
        InvoiceOnSaveCheckBox->SetEnabled(false);
    }
}

// Always leaves shipment_ set, even when the search for available boxes fails; the Available list
// is then empty but the window still opens. OpenWithBox depends on this, as it uses the record
// without a test.
void TBoxShipmentForm::NewShipment()
{
    if (!shipment_) shipment_ = MakePartial<TQelShipmentRecord>();
    if (shipping_->SearchAvailableBoxes()) {
        auto available = shipment_->GetAvailableBoxes();
        shipping_->CopyAvailableBoxesTo(*available);
    }
}

// Fills shipment_ only when the search succeeds. An empty id is answered with a message and no
// search, and the record stays null for OpenShipment to notice.
void TBoxShipmentForm::LoadShipment()
{
    if (shipmentId_.empty()) {
        ui::MessageDlg(GetFormMessage(this, ShippingIdNotFound), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The flag and the id are both handed over beforehand because SearchShipment takes no
    // arguments. View mode leaves the flag alone.
    if (mode_ == kUpdateMode) shipping_->SetUpdateFlag(true);
    shipping_->SetShipmentId(shipmentId_);
    if (shipping_->SearchShipment()) shipment_ = shipping_->GetShipment();
}

// Status 1 shows as "Shipped"; a value outside 0 to 3, such as 7 or -1, shows as the bare number
// instead of reading past the table.
void TBoxShipmentForm::SetStatusText(int32_t status)
{
    StatusEdit->SetText(status >= 0 && status < 4 ? kShipmentStatusTexts[status] : std::to_string(status));
}

// Moves the record into the controls and shows the window. Add mode first obtains a new shipment
// id; the other modes lock the editable parts and then open them again only for an update of a
// shipment with status 0.
void TBoxShipmentForm::ShowShipment()
{
    if (mode_ == kAddMode) {
        // The id is returned through shipmentId_. It goes into the record before RefreshLists,
        // which copies the record's id back into that member.
        TQelNextShipmentId::GetNextShipmentId(GetConnection(), shipmentId_);
        shipment_->SetShipmentId(shipmentId_);
        BoxNumberDataLabel->SetCaption(shipmentId_);
    } else {
        BoxNumberDataLabel->SetCaption(shipmentId_);
        AvailableListBox->SetEnabled(false);
        AssignedListBox->SetEnabled(false);
        ShipCheckBox->SetEnabled(false);
        ShipCheckBox->SetChecked(shipment_->GetStatus() != 0);
        for (ui::TCheckBox* check : {InvoiceOnSaveCheckBox, PrintOnSaveCheckBox}) {
            check->SetChecked(false);
            check->SetEnabled(false);
        }
        // The request window is closed only now that the shipment has been found. After a failed
        // load this point is not reached, so it stays open for another try.
        TViewUpdateRequestForm::CloseOpenRequest();
        SetStatusText(shipment_->GetStatus());
        ShipmentDatePicker->SetDate(shipment_->GetShipmentDate());
        TrackingNumberEdit->SetText(shipment_->GetTrackingNumber());
        // A shipped shipment cannot change.
        if (mode_ == kUpdateMode && shipment_->GetStatus() == 0) {
            // Undoes the general lock above. The invoice box is left out because it waits for Ship
            // to be ticked.
            AvailableListBox->SetEnabled(true);
            AssignedListBox->SetEnabled(true);
            ShipCheckBox->SetEnabled(true);
            PrintOnSaveCheckBox->SetEnabled(true);
        }
        // The date, tracking and shipper fields were enabled by PrepareMode, which could not know
        // the status, so they and Save are switched off here.
        if (mode_ == kUpdateMode && shipment_->GetStatus() != 0) {
            ShipmentDatePicker->SetEnabled(false);
            TrackingNumberEdit->SetEnabled(false);
            ShipperListBox->SetEnabled(false);
            SaveBtn->SetEnabled(false);
        }
    }
    RefreshLists();
    SelectShippers();
    Show();
    BringToFront();
    // Comes last because it reads the row count that RefreshLists has just set. The lists are
    // disabled in view mode and for a shipment already shipped, and focus is then left alone.
    if (AvailableListBox->GetEnabled() && AvailableListBox->GetItems().GetCount() > 0) AvailableListBox->SetFocus();
}

// Matches shippers by the id stored with each row, not by name. A shipper of the shipment that is
// missing from the vendor list is passed over and selects nothing.
void TBoxShipmentForm::SelectShippers()
{
    ShipperListBox->ClearSelection();
    if (!shipment_) return;
    for (auto shippers = shipment_->GetShippers(); !shippers->IsDone(); shippers->Next()) {
        const int index = ShipperListBox->GetItems().IndexOfObject(IdObject(shippers->GetShipperId()));
        if (index >= 0) ShipperListBox->SetSelected(index, true);
    }
}

void TBoxShipmentForm::RefreshLists()
{
    if (!shipment_) return;
    // An empty id in the record does not overwrite the one already known, which the caption, the
    // search and the invoice requests use.
    if (!shipment_->GetShipmentId().empty()) shipmentId_ = shipment_->GetShipmentId();
    RefreshAssigned();
    RefreshAvailable();
}

// Also resets the details tree, whose row count must equal the number of assigned boxes. Clearing
// it first discards the old nodes, so that their cells are asked for afresh after boxes have
// moved.
void TBoxShipmentForm::RefreshAssigned()
{
    AssignedListBox->GetItems().Clear();
    for (auto boxes = shipment_->GetAssignedBoxes(); !boxes->IsDone(); boxes->Next())
        AssignedListBox->GetItems().Add(boxes->GetCurrent().GetBoxId());
    AssignedCountDataLabel->SetCaption(std::to_string(AssignedListBox->GetItems().GetCount()));
    DetailsTree->Clear();
    DetailsTree->SetRootNodeCount(AssignedListBox->GetItems().GetCount());
}

// Looks up one cell directly in the record each time it is drawn. With three assigned boxes, index
// 2 skips two entries and lands on the third, while index 3 gives an empty text. An address that
// is not found also leaves its cell empty.
std::string TBoxShipmentForm::DetailCell(int index, int column)
{
    if (!shipment_) return {};
    auto boxes = shipment_->GetAssignedBoxes();
    if (index < 0 || index >= boxes->GetCount()) return {};
    boxes->Skip(index);
    TQelBoxRecord& box = boxes->GetCurrent();
    std::string text;
    switch (column) {
    case 0: text = box.GetBoxId(); break;
    case 1:
        if (const TLocationItem* address = locations_ ? locations_->FindLocation(box.GetAddressId()) : nullptr)
            text = address->Name;
        break;
    case 2: text = std::to_string(box.GetPieceCount()); break;
    case 3:
        if (QelShipmentStrings) QelShipmentStrings->GetBoxStatusText(box.GetReceiptStatus(), text);
        break;
    case 4: TQelBoxTypeManager(GetConnection()).GetName(box.GetBoxTypeId(), text); break;
    default: break;
    }
    return text;
}

// Removes duplicates before listing, so a box id shown as assigned is not offered again. If B7 is
// assigned and B7 with record id 41 is available, the assigned one takes 41 and the available
// entry is deleted. This is how a box handed over by the Add Box window gets the record id the
// search found.
void TBoxShipmentForm::RefreshAvailable()
{
    // An available box that is assigned already gives its record id and goes.
    for (auto assigned = shipment_->GetAssignedBoxes(); !assigned->IsDone(); assigned->Next()) {
        TQelBoxRecord& box = assigned->GetCurrent();
        for (auto available = shipment_->GetAvailableBoxes(); !available->IsDone(); available->Next())
            if (available->GetCurrent().GetBoxId() == box.GetBoxId()) {
                box.SetRecordId(available->GetCurrent().GetRecordId());
                available->DeleteCurrent();
                break;
            }
    }
    AvailableListBox->GetItems().Clear();
    for (auto boxes = shipment_->GetAvailableBoxes(); !boxes->IsDone(); boxes->Next())
        AvailableListBox->GetItems().Add(boxes->GetCurrent().GetBoxId());
    AvailableCountDataLabel->SetCaption(std::to_string(AvailableListBox->GetItems().GetCount()));
}

// Keeps at most one list in charge of the buttons. The other list is cleared only if both have
// selections, so merely entering a list with nothing selected does not throw the other's selection
// away.
void TBoxShipmentForm::ListSelectionChanged(ui::TListBox* list)
{
    if (ui::TListBox* other = list == AvailableListBox ? AssignedListBox : AvailableListBox;
        other->GetSelCount() > 0 && list->GetSelCount() > 0)
        other->ClearSelection();
    AddBoxInShipmentBtn->SetEnabled(list == AvailableListBox && list->GetSelCount() > 0);
    RemoveBoxFromShipmentBtn->SetEnabled(list == AssignedListBox && list->GetSelCount() > 0);
    for (ui::TAction* view : {ViewAvailableBoxAction, ViewAssignedBoxAction}) {
        // True for the action that belongs to this list, and only with exactly one row selected.
        // Two boxes selected under Available enable Add but neither View Box action; one box
        // enables both Add and its View Box.
        const bool one = (view == ViewAvailableBoxAction) == (list == AvailableListBox) && list->GetSelCount() == 1;
        view->SetEnabled(one);
        view->SetVisible(one);
    }
}

void TBoxShipmentForm::ViewBox(ui::TListBox* list)
{
    const std::vector<std::string> ids = SelectedTexts(list);
    // The action is enabled for a single selection, and this repeats the condition before taking
    // the first id.
    if (ids.size() == 1) TAddBoxForm::OpenBox(GetConnection(), TAddBoxForm::kViewMode, ids.front());
}

// Moves the selected boxes between the record's two lists, then redraws both. With A, B and C
// available and B and C selected, A is stepped over, and B and C are appended to the assigned
// boxes in that order.
void TBoxShipmentForm::MoveBoxes(bool toAssigned)
{
    if (!shipment_) return;
    // The ids are collected before anything moves, because the refreshes at the end empty the list
    // boxes and their selections with them.
    const std::vector<std::string> ids = SelectedTexts(toAssigned ? AvailableListBox : AssignedListBox);
    auto target = toAssigned ? shipment_->GetAssignedBoxes() : shipment_->GetAvailableBoxes();
    auto source = toAssigned ? shipment_->GetAvailableBoxes() : shipment_->GetAssignedBoxes();
    while (!source->IsDone()) {
        TQelBoxRecord& box = source->GetCurrent();
        if (std::find(ids.begin(), ids.end(), box.GetBoxId()) == ids.end()) {
            source->Next();
            continue;
        }
        target->Append();
        // The copy must precede the deletion, since box refers to the source entry itself.
        // DeleteCurrent leaves the cursor on the following entry, so this branch has no Next;
        // adding one would skip a box.
        box.CopyTo(target->GetCurrent());
        source->DeleteCurrent();
    }
    RefreshAssigned();
    RefreshAvailable();
    (toAssigned ? AddBoxInShipmentBtn : RemoveBoxFromShipmentBtn)->SetEnabled(false);
}

void TBoxShipmentForm::AddBoxBtnClick() { MoveBoxes(true); }

void TBoxShipmentForm::RemoveBoxBtnClick() { MoveBoxes(false); }

// A change of Ship always withdraws the invoice choice, which must be ticked anew. The status
// shown is only a preview; the record gets its status in SaveShipment.
void TBoxShipmentForm::ShipCheckBoxClick()
{
    InvoiceOnSaveCheckBox->SetChecked(false);
    InvoiceOnSaveCheckBox->SetEnabled(ShipCheckBox->GetChecked());
    SetStatusText(ShipCheckBox->GetChecked() ? 1 : 0);
}

// Brings the record up to date from the controls, sends a copy and returns whether the server
// accepted it. It does not check for boxes or shippers: SaveBtnClick does that first, while
// FormClose calls it directly.
bool TBoxShipmentForm::SaveShipment()
{
    if (!shipment_ || !GetConnection()) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    bool success = false;
    try {
        // -1 stands for a record the server has not numbered yet. A successful save replaces it
        // with the id returned.
        if (mode_ == kAddMode) shipment_->SetRecordNumber(-1);
        shipment_->SetStatus(ShipCheckBox->GetChecked() ? 1 : 0);
        // Read from the control because the record may not have it: PrepareMode sets today's date
        // before a new shipment's record exists, so OnChange could not store it.
        shipment_->SetShipmentDate(ShipmentDatePicker->GetDate());
        {
            // The shippers are rebuilt from the selection and not merged, so a deselected shipper
            // disappears. Deleting moves the cursor on, which lets the loop empty the list without
            // Next. Rows whose id is -1 are not written.
            auto shippers = shipment_->GetShippers();
            while (!shippers->IsDone()) shippers->DeleteCurrent();
            for (int i = 0; i < ShipperListBox->GetItems().GetCount(); ++i) {
                const int32_t id = ObjectId(ShipperListBox->GetItems().GetObject(i));
                if (!ShipperListBox->GetSelected(i) || id == -1) continue;
                shippers->Append();
                shippers->SetShipperId(id);
            }
        }
        // The server gets a copy without the available boxes; a refused save keeps them here.
        TPartialPtr<TQelShipmentRecord> sent = MakePartial<TQelShipmentRecord>();
        // The copy is made field by field. A field added to the shipment record reaches the server
        // only if it is copied here too.
        sent->SetRecordNumber(shipment_->GetRecordNumber());
        sent->SetShipmentId(shipment_->GetShipmentId());
        sent->SetStatus(shipment_->GetStatus());
        sent->SetShipmentDate(shipment_->GetShipmentDate());
        sent->SetTrackingNumber(shipment_->GetTrackingNumber());
        {
            auto to = sent->GetShippers();
            for (auto from = shipment_->GetShippers(); !from->IsDone(); from->Next()) {
                to->Append();
                to->SetShipperId(from->GetShipperId());
            }
        }
        {
            auto to = sent->GetAssignedBoxes();
            for (auto from = shipment_->GetAssignedBoxes(); !from->IsDone(); from->Next()) {
                to->Append();
                from->GetCurrent().CopyTo(to->GetCurrent());
            }
        }
        // The number is the kind of update: 1 for a new shipment, 2 for an ordinary save of an
        // existing one, 5 when an update window closes. Add mode is tested first, so closing_ has
        // no effect on it.
        const TShippingUpdateResult saved =
            SendShippingUpdate(GetConnection(), "Shipment Record Update", mode_ == kAddMode ? 1 : closing_ ? 5 : 2,
                               shipment_->GetRecordNumber(), sent.get(), "TBoxShipmentForm", *messages);
        success = saved.Success;
        // A new shipment keeps the id the server gave it.
        if (success && mode_ == kAddMode && saved.RecordId > 0) shipment_->SetRecordNumber(saved.RecordId);
    } catch (const std::exception& e) {
        // An exception while building or sending the copy becomes a message and a false result, so
        // the caller keeps the window open or, in FormClose, carries on closing.
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        success = false;
    }
    // The window was created up front to collect whatever the server sends, on success as well as
    // failure. It is shown if it has something to say and freed here otherwise.
    if (messages->GetMessageCount() > 0) messages->Show();
    else ui::TComponent::Free(messages);
    return success;
}

void TBoxShipmentForm::SaveBtnClick()
{
    // Makes SaveShipment send an ordinary update, kind 2, and lets FormClose send its own closing
    // update afterwards.
    closing_ = false;
    // A fresh cursor that is already done means the list has no entries, so this is the test for
    // an empty shipment.
    if (!shipment_ || shipment_->GetAssignedBoxes()->IsDone()) {
        ui::MessageDlg(GetFormMessage(this, NoBoxExists), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (ShipperListBox->GetSelCount() <= 0) {
        ui::MessageDlg(GetFormMessage(this, NoShipperSelected), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // After a refused save the window stays as it was, with the entries still in place for another
    // attempt.
    if (!SaveShipment()) return;
    ui::MessageDlg(GetFormMessage(this, ShipmentSavedSuccessfully), ui::TMsgDlgType::mtInformation, ui::mbOK);
    // The packing list's window closes this one when it closes.
    if (printOnSave_) OpenPackingList();
    // One request window for each selected shipper: two selected shippers give two calls with the
    // same shipment id. The loop reads ShipperListBox, so it has to run before Close.
    if (invoiceOnSave_)
        for (int i = 0; i < ShipperListBox->GetItems().GetCount(); ++i)
            if (ShipperListBox->GetSelected(i))
                TQelShipmentInvRequestForm::OpenForShipment(GetConnection(), shipmentId_,
                                                            ObjectId(ShipperListBox->GetItems().GetObject(i)));
    if (!printOnSave_) Close();
}

// Reached from the popup menu for a stored shipment and from SaveBtnClick when printing was asked
// for.
void TBoxShipmentForm::OpenPackingList()
{
    if (!shipment_) return;
    auto* list = ui::Create<TPrintParticipantListForm>(&ui::Application());
    list->SetConnection(GetConnection());
    // The list window gets a bare pointer while shipment_ keeps the record, which is why
    // SaveBtnClick leaves this window open when it prints.
    list->SetShipment(shipment_.get());
    list->FormShow();
}

// Runs on every close, after Save as well as Cancel. Add and view mode send nothing here. In
// update mode an ordinary save is therefore followed by a second message of kind 5.
void TBoxShipmentForm::FormClose(ui::TCloseAction& action)
{
    if (mode_ == kUpdateMode && !closing_) {
        // The server's lock goes with the special update; the window goes once it has answered.
        closing_ = true;
        // The result is not used: the window is freed even if this update fails. Since closing_ is
        // set beforehand, a repeated close does not send it again.
        SaveShipment();
    }
    action = ui::TCloseAction::caFree;
}

}  // namespace halvex
