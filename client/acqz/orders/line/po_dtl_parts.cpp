// The order line window's "Volume/Part Distribution" page (multi-volume
// orders) and "Locations" page (copies over several locations), on working
// copies of the line's lists that Save hands to the line.
#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/line/po_line_parts.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;
namespace pm = po_line_money;
namespace pp = po_line_parts;
namespace pd = po_decimal;

namespace po_dtl_parts_detail {

// The values are column indexes, so they must follow the order in which BuildPartPages adds the
// columns to VolumeTree and the order of the widths table in SetUpVolumePage.
enum : int { vcQuantity = 0, vcVolume = 1, vcPrice = 2, vcShipTo = 3, vcLocation = 4, vcReceived = 5, vcCancelled = 6 };
// Column indexes of LineLocationTree, tied in the same way to its AddColumn calls and to the
// widths in SetUpLocationsPage.
enum : int { lcShipTo = 0, lcLocation = 1, lcOrdered = 2, lcReceived = 3, lcCancelled = 4 };

// Gives an empty optional for text that is no whole number. The result is 64 bits wide, so callers
// check the range before they narrow it to an int32_t field.
constexpr auto PartsNumber = &po_line_editor::WholeNumber;

TEdit* PartsEdit(TComponent* owner, const char* name, const std::string& text)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetText(text);
    return edit;
}

// The drop-down list style lets the user pick but not type, so the item index alone tells which
// entry was chosen.
TComboBox* PartsCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

// A hidden column keeps its index and only loses its width, so the vc and lc constants stay valid.
// The caller has to call UpdateColumns afterwards.
void HideColumn(TStringTree* tree, int column)
{
    tree->GetColumn(column).Width = 0;
}

// Modes 0, 2 and 4 unlock the location cells and hide the received and cancelled figures. This is
// a separate test from IsEditMode(), which governs the volume controls.
bool ModeEdits(int mode) { return mode == 0 || mode == 2 || mode == 4; }

}  // namespace po_dtl_parts_detail

using namespace po_dtl_parts_detail;

// Creates both pages with their tabs hidden; SetUpVolumePage or SetUpLocationsPage later fills one
// and shows it. The handlers are wired before any list exists, which is why those that read
// volumes_ or places_ test for null first.
void TAcqzPO_DtlForm::BuildPartPages()
{
    // "Volume/Part Distribution".
    VolumeSheet = new TTabSheet(this);
    VolumeSheet->SetName("VolumeSheet");
    VolumeSheet->SetCaption("Volume/Part Distribution");
    VolumeSheet->SetPageControl(LineItemPageControl);
    VolumeQuantityEdit = PartsEdit(this, "VolumeQuantityEdit", "1");
    FromLabel = acq_controls::Label(this, "FromLabel", "From:");
    FromEdit = PartsEdit(this, "FromEdit", "1");
    ToLabel = acq_controls::Label(this, "ToLabel", "To:");
    ToEdit = PartsEdit(this, "ToEdit", "1");
    VolumeUnitPriceLabel = acq_controls::Label(this, "VolumeUnitPriceLabel", "Unit Price:");
    VolumeUnitPriceEdit = new TOvelCurrencyEdit(this);
    VolumeUnitPriceEdit->SetName("VolumeUnitPriceEdit");
    VolumeUnitPriceEdit->SetController(GetSharedCurrencyController());
    VolumeUnitPriceLabel->SetFocusControl(VolumeUnitPriceEdit);
    SetCheckBox = new TCheckBox(this);
    SetCheckBox->SetName("SetCheckBox");
    SetCheckBox->SetCaption("Set");
    VolumeShipToLabel = acq_controls::Label(this, "VolumeShipToLabel", "Ship to Address:");
    VolumeShipToCombo = PartsCombo(this, "VolumeShipToCombo");
    VolumeLocationLabel = acq_controls::Label(this, "VolumeLocationLabel", "Location:");
    VolumeLocationCombo = PartsCombo(this, "VolumeLocationCombo");
    VolumeCancelQtyLabel = acq_controls::Label(this, "VolumeCancelQtyLabel", "Cancel Qty:");
    VolumeCancelQtyEdit = PartsEdit(this, "VolumeCancelQtyEdit", "");
    ApplyBtn = acq_controls::Button(this, "ApplyBtn", "Apply");
    VolumeTree = new TStringTree(this);
    VolumeTree->SetName("VolumeTree");
    // The order here fixes what each vc constant means to OnGetText and to the code that sets
    // widths.
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{{"Order Qty", 70},
                                                                                {"Volume", 90},
                                                                                {"Unit Price", 90},
                                                                                {"Ship To Address", 150},
                                                                                {"Location", 120},
                                                                                {"Received Qty", 80},
                                                                                {"Canceled Qty", 80}})
        VolumeTree->AddColumn(caption, width);
    VolumeTree->SetMinSize(560, 140);
    DeleteVolumeBtn = acq_controls::Button(this, "DeleteVolumeBtn", "Delete");
    ModifyBtn = acq_controls::Button(this, "ModifyBtn", "Modify");
    {
        auto& column = VolumeSheet->SetColumnLayout();
        // Tab goes from "Set" to the price, on to From and To, then Apply.
        auto& form = column.AddForm();
        form.AddRow(acq_controls::Label(this, "VolumeQuantityCaption", "Quantity:"), VolumeQuantityEdit);
        auto& price = form.AddBoxRow(SetCheckBox);
        price.Add(VolumeUnitPriceLabel);
        price.Add(VolumeUnitPriceEdit);
        price.AddStretch();
        auto& range = form.AddBoxRow(acq_controls::Label(this, "VolumeCaption", "Volume:"));
        range.Add(FromLabel);
        range.Add(FromEdit);
        range.Add(ToLabel);
        range.Add(ToEdit);
        range.Add(ApplyBtn);
        range.AddStretch();
        form.AddRow(VolumeShipToLabel, VolumeShipToCombo);
        form.AddRow(VolumeLocationLabel, VolumeLocationCombo);
        form.AddRow(VolumeCancelQtyLabel, VolumeCancelQtyEdit);
        column.Add(VolumeTree, 1);
        auto& buttons = column.AddRow();
        buttons.Add(DeleteVolumeBtn);
        buttons.Add(ModifyBtn);
        buttons.AddStretch();
    }
    // The cancel quantity appears only when ModifyBtnClick opens an entry in cancel mode that
    // still has copies to receive.
    VolumeCancelQtyLabel->SetVisible(false);
    VolumeCancelQtyEdit->SetVisible(false);
    VolumeSheet->SetTabVisible(false);
    // Setting the key to 0 swallows it, so only digits and backspace get through. ApplyBtnClick
    // still parses the text itself and takes an empty box as 0.
    VolumeCancelQtyEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if (!(key >= U'0' && key <= U'9') && key != U'\b') key = 0;
    };
    SetCheckBox->OnClick = [this](TObject*) { SetCheckBoxClick(); };
    FromEdit->OnChange = [this](TObject*) { FromEditChange(); };
    ApplyBtn->OnClick = [this](TObject*) { ApplyBtnClick(); };
    ModifyBtn->OnClick = [this](TObject*) { ModifyBtnClick(); };
    DeleteVolumeBtn->OnClick = [this](TObject*) { DeleteBtnClick(); };
    // The nodes carry no data: each cell is read from volumes_ by the node's index. After entries
    // are added or removed the node count must be set again through ShowVolumeRows, or rows and
    // entries drift apart.
    VolumeTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!volumes_ || node->Index() >= volumes_->Count()) return;
        const TXarAcqzVolumeRecord& entry = volumes_->GetVolumePart(node->Index());
        if (entry.Quantity == -1) return;  // the empty entry
        switch (column) {
        case vcQuantity: text = std::to_string(entry.Quantity); break;
        case vcVolume: text = entry.VolumeDesignation; break;
        case vcPrice: {
            const std::string code = po_fields::Trimmed(entry.GetUnitPrice().GetCurrencyCode());
            const TDecimalAmount value = entry.GetUnitPrice().GetValue();
            TCurrencyController* controller = GetSharedCurrencyController();
            // Without a shared currency controller the bare number is shown, rescaled to digits_
            // decimals and with no currency formatting.
            text = controller ? controller->FormatAmount(code, pm::ToTotal(value)) : value.Rescaled(digits_).ToString();
            break;
        }
        case vcShipTo: text = AddressName(entry.ShipToId); break;
        case vcLocation: text = LocationName(entry.LocationId); break;
        case vcReceived: text = std::to_string(entry.ReceivedQuantity); break;
        case vcCancelled: text = std::to_string(entry.CancelledQuantity); break;
        default: break;
        }
    };

    // "Locations".
    LocationsSheet = new TTabSheet(this);
    LocationsSheet->SetName("LocationsSheet");
    LocationsSheet->SetCaption("Locations");
    LocationsSheet->SetPageControl(LineItemPageControl);
    OrderTotalLabel = acq_controls::Label(this, "OrderTotalLabel", "0");
    ReceivedTotalCaption = acq_controls::Label(this, "ReceivedTotalCaption", "Received Total:");
    ReceivedTotalLabel = acq_controls::Label(this, "ReceivedTotalLabel", "0");
    CanceledTotalCaption = acq_controls::Label(this, "CanceledTotalCaption", "Canceled Total:");
    CanceledTotalLabel = acq_controls::Label(this, "CanceledTotalLabel", "0");
    LineLocationTree = new TStringTree(this);
    LineLocationTree->SetName("LineLocationTree");
    for (const auto& [caption, width] : std::vector<std::pair<const char*, int>>{{"Ship to Address", 200},
                                                                                {"Location", 160},
                                                                                {"Order Quantity", 100},
                                                                                {"Received Quantity", 110},
                                                                                {"Cancel Quantity", 100}})
        LineLocationTree->AddColumn(caption, width);
    LineLocationTree->SetMinSize(560, 160);
    // Cell by cell, so Left and Right reach the location and the copies.
    LineLocationTree->SetRowSelect(false);
    AddLocationBtn = acq_controls::Button(this, "AddLocationBtn", "Add");
    DeleteLocationBtn = acq_controls::Button(this, "DeleteLocationBtn", "Delete");
    {
        auto& column = LocationsSheet->SetColumnLayout();
        auto& form = column.AddForm();
        form.AddRow(acq_controls::Label(this, "OrderTotalCaption", "Order Total:"), OrderTotalLabel);
        form.AddRow(ReceivedTotalCaption, ReceivedTotalLabel);
        form.AddRow(CanceledTotalCaption, CanceledTotalLabel);
        column.Add(LineLocationTree, 1);
        auto& buttons = column.AddRow();
        buttons.Add(AddLocationBtn);
        buttons.Add(DeleteLocationBtn);
        buttons.AddStretch();
    }
    LocationsSheet->SetTabVisible(false);
    AddLocationBtn->OnClick = [this](TObject*) { AddButtonClick(); };
    DeleteLocationBtn->OnClick = [this](TObject*) { DeleteButtonClick(); };
    // Works like the volume tree: the row index is the index in places_, so a changed cell needs
    // only a repaint, while a changed count needs a new node count.
    LineLocationTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!places_ || node->Index() >= places_->Count()) return;
        const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
        switch (column) {
        case lcShipTo: text = AddressName(entry.ShipToId); break;
        case lcLocation: text = LocationName(entry.LocationId); break;
        case lcOrdered: text = std::to_string(entry.Copies); break;
        case lcReceived: text = std::to_string(entry.ReceivedCopies); break;
        case lcCancelled: text = std::to_string(entry.CancelledCopies); break;
        default: break;
        }
    };
    LineLocationTree->OnEditing = [this](TObject*, TVirtualNode*, int column, bool& allowed) {
        allowed = LocationCellEditable(column);
    };
    LineLocationTree->OnCreateEditLink = [this](TObject*, TVirtualNode*,
                                                int column) -> std::shared_ptr<IStringTreeEditLink> {
        // The lists come from the header combos, and the chosen text goes back to
        // LineLocationTreeNewText, which looks it up in shipTo_ or locations_ by its wording. A
        // list filled from elsewhere could offer texts that find no id.
        if ((column == lcShipTo || column == lcLocation) && locationsEditable_)
            return std::make_shared<TComboEditLink>(column == lcShipTo ? ShipToCombo->GetItems()
                                                                       : LocationCombo->GetItems(),
                                                    false, false);
        return nullptr;  // the plain edit for the quantities
    };
    LineLocationTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        LineLocationTreeNewText(node, column, text);
    };
    // Closes an edit still open when the focus leaves the tree, so that no cell editor stays
    // behind while another control is in use.
    LineLocationTree->OnExit = [this](TObject*) {
        if (LineLocationTree->IsEditing()) LineLocationTree->EndEditNode();
    };
    LineLocationTree->OnKeyPress = [this](TObject*, char32_t& key) {
        // Enter on a cell starts its edit, as F2 does.
        if (key != U'\r' || LineLocationTree->IsEditing() || !LineLocationTree->GetFocusedNode()) return;
        // Clearing the key marks Enter as used up, so it gets no further handling once the edit
        // has begun.
        key = 0;
        LineLocationTree->EditNode(LineLocationTree->GetFocusedNode(), LineLocationTree->GetFocusedColumn());
    };
}

// Id -1 stands for "no address" and gives empty text. Any other id is looked up afresh on each
// call, and OnGetText calls this for every ship-to cell it draws.
std::string TAcqzPO_DtlForm::AddressName(int32_t id) const
{
    if (id == -1) return {};
    return TAcquisitionsParameters(GetConnection()).GetAddressName(id);
}

// Returns empty text both for -1 and for an id that the location list does not hold. The name is
// copied out because the list lives only for this call.
std::string TAcqzPO_DtlForm::LocationName(int32_t id) const
{
    if (id == -1) return {};
    TLocationList all(GetConnection(), -1);
    const TLocationItem* item = all.FindLocation(id);
    return item ? item->Name : std::string();
}

// --- set-up ------------------------------------------------------------------------------

void TAcqzPO_DtlForm::SetUpVolumePage()
{
    // This flag decides whether each volume has its own address and location. If it is off, those
    // columns and combos are hidden and the header page's combos are left as they are.
    const bool multipleLocations = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    const TXarAcqzVolumePartList* parts = line_->GetVolumeParts();
    if (parts && parts->Count() > 0) {
        volumes_ = TXarAcqzVolumePartList::CreateCopy(parts);
    } else {
        // A line without parts starts with one reset entry, so the tree has a row to show.
        // OnGetText leaves a row blank when its quantity is -1.
        volumes_ = std::make_unique<TXarAcqzVolumePartList>();
        volumes_->GetVolumePart(0).Reset();
    }
    volumeModify_ = false;
    // Carried over from the line. Apply replaces it with the state of the "Set" box, but only when
    // it adds volumes, not when it modifies one.
    setPriceFlag_ = line_->SetPriceFlag;
    VolumeSheet->SetTabVisible(true);
    LocationsSheet->SetTabVisible(false);
    // The widths are put back first because the steps below hide columns or widen them in place.
    // Without this a second set-up would add to the first: Order Qty would go from 70 to 145 and
    // then to 220.
    for (int i = 0; i < VolumeTree->GetColumnCount(); ++i) {
        static const int widths[] = {70, 90, 90, 150, 120, 80, 80};
        VolumeTree->GetColumn(i).Width = widths[i];
    }
    if (multipleLocations) {
        ShipToCombo->SetEnabled(false);
        LocationCombo->SetEnabled(false);
    } else {
        // Hiding the two columns frees 150 + 120 = 270, and the four that matter most get 75 more
        // each, so Unit Price goes from 90 to 165.
        HideColumn(VolumeTree, vcShipTo);
        HideColumn(VolumeTree, vcLocation);
        for (const int column : {vcQuantity, vcVolume, vcPrice, vcReceived}) VolumeTree->GetColumn(column).Width += 75;
    }
    for (TControl* control :
         std::initializer_list<TControl*>{VolumeShipToLabel, VolumeShipToCombo, VolumeLocationLabel, VolumeLocationCombo})
        control->SetVisible(multipleLocations);
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    // The modes ModeEdits accepts never show cancelled quantities. View mode shows them for status
    // types 5 to 7, and the remaining modes for any type below 8.
    const bool cancelShown = !ModeEdits(mode_) && statusType < 8 && (mode_ != kView || statusType > 4);
    if (!cancelShown) HideColumn(VolumeTree, vcCancelled);
    VolumeTree->UpdateColumns();
    // The page's lists are the header page's.
    VolumeShipToCombo->GetItems().Assign(ShipToCombo->GetItems());
    VolumeShipToCombo->SetItemIndex(ShipToCombo->GetItemIndex());
    VolumeLocationCombo->GetItems().Assign(LocationCombo->GetItems());
    VolumeLocationCombo->SetItemIndex(LocationCombo->GetItemIndex());
    VolumeUnitPriceEdit->SetCurrencyCode(currency_);
    VolumeUnitPriceEdit->SetValue(0);
    SetCheckBox->SetChecked(false);
    for (TControl* control : std::initializer_list<TControl*>{VolumeQuantityEdit, FromEdit, ToEdit, VolumeUnitPriceEdit,
                                                              SetCheckBox, VolumeShipToCombo, VolumeLocationCombo,
                                                              ApplyBtn, DeleteVolumeBtn})
        control->SetEnabled(IsEditMode());
    // Cancelling also goes through Modify and then Apply, so both buttons stay usable there. The
    // line for ApplyBtn must come after the loop above, which has just set it from IsEditMode()
    // alone.
    ModifyBtn->SetEnabled(IsEditMode() || mode_ == kCancel);
    ApplyBtn->SetEnabled(IsEditMode() || mode_ == kCancel);
    // From here on the copies and the price come from the volume entries; VolumeTotals writes the
    // sum of their quantities into CopiesEdit.
    if (IsEditMode()) {
        UnitPriceEdit->SetEnabled(false);
        CopiesEdit->SetEnabled(false);
    }
    ShowVolumeRows();
    // Sets the starting total, which the first recomputing VolumeTotals call takes as the previous
    // total when it works out the discount and surcharge.
    volumeTotal_ = pp::SumVolumes(volumes_.get()).Total;
    // Passing false fills in the copies and the total but leaves the line's discount and surcharge
    // as loaded, so merely opening the page does not change them.
    if (mode_ == kCancel) CancelVolumeTotals();
    else VolumeTotals(false);
}

void TAcqzPO_DtlForm::SetUpLocationsPage()
{
    // A line without entries keeps its copies on the header page until
    // "Add" gives it one.
    const TXarAcqzMultipleLocationList* list = line_->GetMultipleLocations();
    const bool entries = list && list->Count() > 0;
    // For a line without entries, the loop below empties the new list. Count() is then 0, and
    // LocationTotals(ltOrder) leaves the header page's copies alone instead of writing 0 over
    // them.
    places_ = entries ? TXarAcqzMultipleLocationList::CreateCopy(list) : std::make_unique<TXarAcqzMultipleLocationList>();
    while (!entries && places_->Count() > 0) places_->Remove(&places_->GetLocation(0));
    VolumeSheet->SetTabVisible(false);
    LocationsSheet->SetTabVisible(true);
    // Read later by OnCreateEditLink, which offers the address and location combos only while this
    // is true.
    locationsEditable_ = ModeEdits(mode_);
    // With entries present, the address, location and copies belong to them, so the header
    // controls are locked. AddButtonClick does the same when a line gets an entry by hand.
    if (entries)
        for (TControl* control : std::initializer_list<TControl*>{ShipToCombo, LocationCombo, CopiesEdit})
            control->SetEnabled(false);
    RenewalCopiesEdit->SetEnabled(!renewal_);
    for (int i = 0; i < LineLocationTree->GetColumnCount(); ++i) {
        static const int widths[] = {200, 160, 100, 110, 100};
        LineLocationTree->GetColumn(i).Width = widths[i];
    }
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    const bool sent = statusType >= 5 && statusType <= 7;
    bool receivedShown = true, cancelledShown = true;
    if (ModeEdits(mode_)) {
        // Both columns are hidden further down, which frees 110 + 100 = 210. The address and
        // location columns take it up by growing from 200 and 160 to 290 each.
        receivedShown = cancelledShown = false;
        LineLocationTree->GetColumn(lcShipTo).Width = 290;
        LineLocationTree->GetColumn(lcLocation).Width = 290;
    } else if (mode_ == kView) {
        AddLocationBtn->SetEnabled(false);
        DeleteLocationBtn->SetEnabled(false);
        // In view mode cancelled copies are shown only for status types 5 to 7. Otherwise the
        // column goes and the address column is widened in its place.
        if (!sent) {
            cancelledShown = false;
            LineLocationTree->GetColumn(lcShipTo).Width = 290;
        }
    } else if (mode_ == kCancel) {
        for (int i = 0; i < places_->Count(); ++i) {
            TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
            // Proposes to cancel everything still open: 5 copies with 2 received gives 3. The
            // lower bound of 0 covers entries that received more than was ordered, and a quantity
            // already entered is kept.
            if (entry.CancelledCopies == 0) entry.CancelledCopies = std::max(0, entry.Copies - entry.ReceivedCopies);
        }
        AddLocationBtn->SetEnabled(false);
        DeleteLocationBtn->SetEnabled(false);
        // The cancel quantity is now the sum over the entries, written by
        // LocationTotals(ltCancelled), so it cannot be typed on the header page as well.
        CancelQtyEdit->SetEnabled(false);
        CancelQtyUpDown->SetEnabled(false);
    }
    ReceivedTotalCaption->SetVisible(receivedShown);
    ReceivedTotalLabel->SetVisible(receivedShown);
    CanceledTotalCaption->SetVisible(cancelledShown);
    CanceledTotalLabel->SetVisible(cancelledShown);
    if (!receivedShown) HideColumn(LineLocationTree, lcReceived);
    if (!cancelledShown) HideColumn(LineLocationTree, lcCancelled);
    LineLocationTree->UpdateColumns();
    // Entries without an address take the default ship-to.
    const int32_t shipTo = TDefaultShipToAddresses::GetDefault(order_->OrderType, institution_);
    // Here -1 means there is no default for this order type and institution, and the entries then
    // stay without an address. This runs before the rows are shown, so the tree draws the
    // filled-in addresses.
    if (shipTo != -1)
        for (int i = 0; i < places_->Count(); ++i)
            if (places_->GetLocation(i).ShipToId == -1) places_->GetLocation(i).ShipToId = shipTo;
    ShowLocationRows();
    LocationTotals(TLocationTotal::ltOrder);
    // The cancelled total also overwrites CancelQtyEdit, so it is worked out only when that column
    // is in use.
    if (cancelledShown) LocationTotals(TLocationTotal::ltCancelled);
    if (receivedShown) LocationTotals(TLocationTotal::ltReceived);
}

void TAcqzPO_DtlForm::ShowVolumeRows()
{
    // Going through 0 drops the old nodes, so after a delete no node keeps an index from the
    // former list. The focus then returns to the first row, which gives Modify and Delete
    // something to act on.
    VolumeTree->SetRootNodeCount(0);
    VolumeTree->SetRootNodeCount(volumes_ ? volumes_->Count() : 0);
    if (TVirtualNode* first = VolumeTree->GetFirst()) VolumeTree->SetFocusedNode(first);
}

void TAcqzPO_DtlForm::ShowLocationRows()
{
    // Rebuilds the rows from nothing for the same reason as ShowVolumeRows. AddButtonClick only
    // raises the count, since a new entry at the end leaves the other indexes unchanged.
    LineLocationTree->SetRootNodeCount(0);
    LineLocationTree->SetRootNodeCount(places_ ? places_->Count() : 0);
    if (TVirtualNode* first = LineLocationTree->GetFirst()) LineLocationTree->SetFocusedNode(first);
}

// --- volumes -----------------------------------------------------------------------------

void TAcqzPO_DtlForm::SetCheckBoxClick()
{
    VolumeUnitPriceLabel->SetCaption(GetFormMessage(this, SetCheckBox->GetChecked() ? SetPrice : UnitPrice));
}

void TAcqzPO_DtlForm::FromEditChange()
{
    // To follows From while the user types, so a single volume needs one entry only. Code that
    // fills or clears the boxes sets loading_ to keep this from running.
    if (!loading_) ToEdit->SetText(FromEdit->GetText());
}

// Adds the volumes from From to To or, after Modify, writes the boxes back into the focused entry.
// Each refusal returns before any entry is changed and leaves the boxes as typed, so the user can
// correct them and apply again.
void TAcqzPO_DtlForm::ApplyBtnClick()
{
    if (!volumes_) return;
    const auto refuse = [this](TMessageString* message, TControl* focus) {
        MessageDlg(GetFormMessage(this, message), TMsgDlgType::mtInformation, mbOK);
        // The box may be disabled in the current mode, so the focus moves only where it can go.
        if (focus->CanFocus()) focus->SetFocus();
    };
    pp::TVolumeInput input;
    input.From = FromEdit->GetText();
    input.To = ToEdit->GetText();
    input.Quantity = VolumeQuantityEdit->GetText();
    VolumeUnitPriceEdit->ReadText();
    // The control holds the amount as an integer at CurrencyAmountScale. At a scale of 4, for
    // instance, 125000 would stand for 12.5.
    input.Price = TDecimalAmount{VolumeUnitPriceEdit->GetValue(), CurrencyAmountScale}.Normalized();
    input.Currency = VolumeUnitPriceEdit->GetCurrencyCode();
    input.SetPrice = SetCheckBox->GetChecked();
    // With the combo hidden, ShipTo stays unset, which is different from -1: unset leaves the
    // entry's address alone when modifying, while -1 stores "no address".
    if (VolumeShipToCombo->GetVisible()) {
        const int index = VolumeShipToCombo->GetItemIndex();
        input.ShipTo = index >= 0 && static_cast<size_t>(index) < shipTo_.Entries.size() ? shipTo_.Entries[index].Id : -1;
    }
    if (VolumeLocationCombo->GetVisible()) {
        const int index = VolumeLocationCombo->GetItemIndex();
        input.Location =
            index >= 0 && static_cast<size_t>(index) < locations_.Entries.size() ? locations_.Entries[index].Id : -1;
    }
    // To and From before the quantity; a range that is no whole number or
    // too long counts as no volume name.
    if (input.To.empty()) return refuse(EnterValidVolume, ToEdit);
    // The second argument is true when volumes are being added, where From and To span a range. A
    // modify changes a single entry and takes its name from From alone.
    const pp::TApplyCheck check = pp::CheckVolumeInput(input, !volumeModify_);
    if (check == pp::TApplyCheck::acInvalidVolume) return refuse(EnterValidVolume, FromEdit);
    if (check == pp::TApplyCheck::acInvalidQuantity) return refuse(EnterQuantity, VolumeQuantityEdit);
    if (!volumeModify_) {
        setPriceFlag_ = input.SetPrice;
        pp::AddVolumes(*volumes_, input);
    } else {
        TVirtualNode* node = VolumeTree->GetFocusedNode();
        if (node && node->Index() < volumes_->Count()) {
            TXarAcqzVolumeRecord& entry = volumes_->GetVolumePart(node->Index());
            if (mode_ == kCancel) {
                // An empty box means 0 and so clears an earlier cancellation. Text that is no
                // whole number gives an empty optional, which the next test refuses.
                const std::optional<int64_t> cancel = VolumeCancelQtyEdit->GetText().empty()
                                                          ? std::optional<int64_t>(0)
                                                          : PartsNumber(VolumeCancelQtyEdit->GetText());
                // Returning here leaves volumeModify_ set, so the next Apply still counts as a
                // modify and not as an addition.
                if (!cancel || !pp::CancelQuantityFits(entry.Quantity, entry.ReceivedQuantity, *cancel, false))
                    return refuse(InvalidCancelQty, VolumeCancelQtyEdit);
                entry.CancelledQuantity = static_cast<int32_t>(*cancel);
            } else {
                // The optional is read without a test, which relies on CheckVolumeInput having
                // already turned down any quantity that PositiveQuantity cannot read.
                entry.Quantity = *pp::PositiveQuantity(input.Quantity);
                entry.VolumeDesignation = input.From;
                entry.GetUnitPrice().SetValue(input.Price);
                entry.GetUnitPrice().SetCurrencyCode(input.Currency);
                // Both are set only when their combos are visible; otherwise the entry keeps the
                // ids it had.
                if (input.ShipTo) entry.ShipToId = *input.ShipTo;
                if (input.Location) entry.LocationId = *input.Location;
            }
        }
        // Back to adding: the next Apply creates entries again, and To, which ModifyBtnClick had
        // locked, opens for a range.
        volumeModify_ = false;
        ToEdit->SetEnabled(IsEditMode());
        ToLabel->SetEnabled(true);
    }
    if (mode_ == kCancel) CancelVolumeTotals();
    else VolumeTotals(true);
    ShowVolumeRows();
    const bool wasLoading = loading_;
    // Keeps FromEditChange quiet while the boxes are cleared. The earlier value is put back rather
    // than false, so a caller that is itself loading stays in that state.
    loading_ = true;
    VolumeQuantityEdit->SetText("");
    FromEdit->SetText("");
    ToEdit->SetText("");
    loading_ = wasLoading;
    VolumeUnitPriceEdit->SetValue(0);
    if (VolumeCancelQtyEdit->GetVisible()) VolumeCancelQtyEdit->SetText("");
    MarkChanged();
}

// Loads the focused entry into the input boxes and sets volumeModify_, which makes the next Apply
// write back instead of add. Nothing in volumes_ changes here.
void TAcqzPO_DtlForm::ModifyBtnClick()
{
    TVirtualNode* node = VolumeTree->GetFocusedNode();
    if (!volumes_ || !node || node->Index() >= volumes_->Count()) return;
    const TXarAcqzVolumeRecord& entry = volumes_->GetVolumePart(node->Index());
    const bool wasLoading = loading_;
    loading_ = true;
    // The empty entry has quantity -1, which shows as a blank box rather than as a number.
    VolumeQuantityEdit->SetText(entry.Quantity == -1 ? std::string() : std::to_string(entry.Quantity));
    FromEdit->SetText(entry.VolumeDesignation);
    ToEdit->SetText(entry.VolumeDesignation);
    loading_ = wasLoading;
    // An entry without a currency code is shown in currency_; Apply then stores that code with the
    // price.
    VolumeUnitPriceEdit->SetCurrencyCode(entry.GetUnitPrice().GetCurrencyCode().empty()
                                             ? currency_
                                             : po_fields::Trimmed(entry.GetUnitPrice().GetCurrencyCode()));
    // The control expects an integer at its own fixed scale, whatever scale the entry uses. At a
    // scale of 4, a price of 12.5 would be passed as 125000.
    VolumeUnitPriceEdit->SetValue(entry.GetUnitPrice().GetValue().Rescaled(CurrencyAmountScale).Digits);
    // Only one entry is being changed, so a range has no meaning until Apply has finished.
    ToEdit->SetEnabled(false);
    ToLabel->SetEnabled(false);
    volumeModify_ = true;
    const int location = locations_.IndexOfId(entry.LocationId);
    VolumeLocationCombo->SetItemIndex(location >= 0 ? location : 0);
    // An entry received in full has nothing left to cancel: with quantity 3 and 3 received the box
    // is not shown, with 2 received it is.
    if (mode_ == kCancel && entry.ReceivedQuantity < entry.Quantity) {
        VolumeCancelQtyLabel->SetVisible(true);
        VolumeCancelQtyEdit->SetVisible(true);
        VolumeCancelQtyEdit->SetText(std::to_string(entry.CancelledQuantity));
    }
    const int address = shipTo_.IndexOfId(entry.ShipToId);
    VolumeShipToCombo->SetItemIndex(address >= 0 ? address : 0);
    SetCheckBox->SetEnabled(false);
}

void TAcqzPO_DtlForm::DeleteBtnClick()
{
    TVirtualNode* node = VolumeTree->GetFocusedNode();
    // The last entry cannot be deleted, so the page keeps at least one row. A missing focus gives
    // the same message.
    if (!volumes_ || volumes_->Count() < 2 || !node || node->Index() >= volumes_->Count()) {
        MessageDlg(GetFormMessage(this, NoVolumes), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    volumes_->Remove(&volumes_->GetVolumePart(node->Index()));
    VolumeTotals(true);
    ShowVolumeRows();
    MarkChanged();
}

void TAcqzPO_DtlForm::VolumeTotals(bool recompute)
{
    // The old total must be saved before it is replaced below, because the discount and surcharge
    // are worked out from the old and the new total together.
    const TDecimalAmount previous = volumeTotal_;
    const pp::TVolumeSums sums = pp::SumVolumes(volumes_.get());
    volumeTotal_ = sums.Total;
    const bool wasLoading = loading_;
    loading_ = true;
    CopiesEdit->SetText(std::to_string(sums.Copies));
    if (recompute) {
        TVendorRecord* vendor = order_->GetVendorRecord();
        TVendorCustomerAccount* account = FindOrderCustomerAccount();
        pm::TChargeRule rule;
        if (account) {
            // RuleOf gets a plain pointer to this amount, so the owning pointer has to live until
            // the call returns.
            const std::unique_ptr<TCurrencyUnit> fixed = account->GetDiscountAmount();
            rule = pm::RuleOf(account->GetDiscountPercent(), fixed.get(), currency_, GetSharedCurrencyController());
        }
        // Without an account, or with one whose rule does not apply, this is false. The vendor's
        // own order discount is passed along as well, as zero if there is no vendor.
        const bool customer = account != nullptr && rule.Applies();
        DiscountEdit->SetCurrencyCode(currency_);
        const TDecimalAmount discount =
            pp::VolumeDiscount(customer, rule, vendor ? vendor->GetPODiscount() : TDecimalAmount{}, previous,
                               volumeTotal_, DiscountValue(), digits_);
        DiscountEdit->SetValue(discount.Rescaled(CurrencyAmountScale).Digits);
        // Only a customer account can recompute the surcharge; without one the value in
        // SurchargeEdit stays and still counts in the total below.
        if (account) {
            const TDecimalAmount surcharge =
                pp::VolumeSurcharge(SurchargeRule(), previous, volumeTotal_, SurchargeValue(), digits_);
            SurchargeEdit->SetCurrencyCode(currency_);
            SurchargeEdit->SetValue(surcharge.Rescaled(CurrencyAmountScale).Digits);
        }
        // Read back after both boxes are set, so the remembered values match what the controls now
        // hold.
        previousDiscount_ = DiscountValue();
        previousSurcharge_ = SurchargeValue();
    }
    loading_ = wasLoading;
    TotalPriceLabel->SetCurrencyCode(currency_);
    // The line total is volumes plus surcharge minus discount: 100 + 5 - 10 gives 95. In this
    // order it uses the values just written above.
    TotalPriceLabel->SetValue(pm::ToTotal(pd::Subtract(pd::Add(volumeTotal_, SurchargeValue()), DiscountValue())));
    UpdateTotals(TotalValue());
}

// The cancel mode counterpart of VolumeTotals. It takes the total from CancelVolumeTotal and
// leaves the discount, the surcharge and volumeTotal_ untouched.
void TAcqzPO_DtlForm::CancelVolumeTotals()
{
    const pp::TVolumeSums sums = pp::SumVolumes(volumes_.get());
    const bool wasLoading = loading_;
    loading_ = true;
    CopiesEdit->SetText(std::to_string(sums.Copies));
    loading_ = wasLoading;
    TotalPriceLabel->SetCurrencyCode(currency_);
    TotalPriceLabel->SetValue(pm::ToTotal(pp::CancelVolumeTotal(volumes_.get())));
    AmountEdit->SetCurrencyCode(currency_);
    AmountEdit->SetValue(TotalValue());
}

int32_t TAcqzPO_DtlForm::CancelQuantityOfVolumes() const { return pp::CancelQuantityOfVolumes(volumes_.get()); }

// --- locations ---------------------------------------------------------------------------

bool TAcqzPO_DtlForm::LocationCellEditable(int column)
{
    // Besides answering for a cell, this sets the state of the Add button on each call, so the
    // button follows the order's status whenever an edit is attempted.
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    const bool sent = statusType >= 5 && statusType <= 7;
    AddLocationBtn->SetEnabled(IsContinuation() || (ModeEdits(mode_) && !sent));
    switch (column) {
    case lcShipTo:
    case lcLocation:
        // Except for continuations, address and location are fixed once the status type is 5 to 7,
        // while the ordered quantity stays open in the editing modes. At type 6, for example, only
        // lcOrdered can be edited there.
        return IsContinuation() || (ModeEdits(mode_) && !sent);
    case lcOrdered:
        return IsContinuation() || ModeEdits(mode_) || limitedUpdate_;
    case lcCancelled:
        return mode_ == kCancel;
    default:
        return false;
    }
}

// Takes a finished cell edit into the working entry. Quantities also refresh their total; an
// address or location changes only the entry.
void TAcqzPO_DtlForm::LineLocationTreeNewText(TVirtualNode* node, int column, const std::string& text)
{
    if (!places_ || !node || node->Index() >= places_->Count()) return;
    TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
    lineChanged_ = true;
    DoneBtn->SetEnabled(true);
    switch (column) {
    case lcShipTo: {
        // Empty text, or text that matches no choice, leaves -1, so clearing the cell removes the
        // address. The loop does not stop at a match, so of several equal texts the last one gives
        // the id.
        entry.ShipToId = -1;
        for (const THeaderChoice& choice : shipTo_.Entries)
            if (!text.empty() && choice.Text == text) entry.ShipToId = choice.Id;
        break;
    }
    case lcLocation: {
        entry.LocationId = -1;
        for (const THeaderChoice& choice : locations_.Entries)
            if (!text.empty() && choice.Text == text) entry.LocationId = choice.Id;
        break;
    }
    case lcOrdered: {
        // Text that is no whole number keeps the old quantity; a whole number
        // below 1 stays as typed, for the save to refuse it with its message.
        const std::optional<int64_t> copies = PartsNumber(text);
        // The range test comes before the cast: 3000000000 is a whole number but does not fit in
        // 32 bits, so the old quantity stays.
        if (copies && *copies >= INT32_MIN && *copies <= INT32_MAX) entry.Copies = static_cast<int32_t>(*copies);
        LocationTotals(TLocationTotal::ltOrder);
        break;
    }
    case lcCancelled: {
        const std::optional<int64_t> cancel = PartsNumber(text);
        // Text that is no number or is negative gets one message, and a quantity too large for the
        // entry gets another below. Both keep the old cancelled quantity.
        if (!cancel || *cancel < 0 || *cancel > INT32_MAX) {
            MessageDlg(GetFormMessage(this, InvalidCancelQty), TMsgDlgType::mtInformation, mbOK);
            break;
        }
        if (!pp::CancelQuantityFits(entry.Copies, entry.ReceivedCopies, *cancel, order_->OrderType == 1)) {
            MessageDlg(GetFormMessage(this, CancelExceedsOrdered), TMsgDlgType::mtInformation, mbOK);
            break;
        }
        entry.CancelledCopies = static_cast<int32_t>(*cancel);
        LocationTotals(TLocationTotal::ltCancelled);
        break;
    }
    default:
        break;
    }
    // The repaint reads the entry again, so after a refusal the cell goes back to the stored
    // value.
    LineLocationTree->InvalidateNode(node);
}

void TAcqzPO_DtlForm::AddButtonClick()
{
    if (!places_) return;
    TXarAcqzMultipleLocationRecord& entry = places_->Add();
    // A new entry counts for nothing in the order total until a quantity is typed.
    entry.Copies = 0;
    // The copies come from the entries from now on.
    for (TControl* control : std::initializer_list<TControl*>{ShipToCombo, LocationCombo, CopiesEdit})
        control->SetEnabled(false);
    // The node for the new entry must exist before GetRoot can find it, so the count is raised
    // first.
    LineLocationTree->SetRootNodeCount(places_->Count());
    TVirtualNode* last = LineLocationTree->GetRoot(places_->Count() - 1);
    LineLocationTree->SetFocusedNode(last);
    if (LineLocationTree->CanFocus()) LineLocationTree->SetFocus();
    // Opens the address cell at once, subject to OnEditing, which may still refuse the edit.
    LineLocationTree->EditNode(last, lcShipTo);
    MarkChanged();
}

void TAcqzPO_DtlForm::DeleteButtonClick()
{
    TVirtualNode* node = LineLocationTree->GetFocusedNode();
    // At least one entry must remain, because the header controls are locked and the copies come
    // from the entries.
    if (!places_ || places_->Count() < 2 || !node || node->Index() >= places_->Count()) {
        MessageDlg(GetFormMessage(this, NoMultiLocs), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    places_->Remove(&places_->GetLocation(node->Index()));
    ShowLocationRows();
    LocationTotals(TLocationTotal::ltOrder);
    // The visibility set by SetUpLocationsPage serves as the record of which totals are in use. A
    // hidden cancelled total thus never reaches CancelQtyEdit.
    if (CanceledTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltCancelled);
    if (ReceivedTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltReceived);
    MarkChanged();
}

// Writes one of the three sums to its label and to the matching header control. For the ordered
// sum that is RenewalCopiesEdit on a renewal and CopiesEdit otherwise.
void TAcqzPO_DtlForm::LocationTotals(TLocationTotal kind)
{
    if (!places_) return;
    const pp::TLocationSums sums = pp::SumLocations(places_.get());
    const bool wasLoading = loading_;
    loading_ = true;
    switch (kind) {
    case TLocationTotal::ltOrder:
        // An empty list has no say over the copies, so the label and the header quantity both stay
        // as they are.
        if (places_->Count() > 0) {
            OrderTotalLabel->SetCaption(std::to_string(sums.Ordered));
            (renewal_ ? RenewalCopiesEdit : CopiesEdit)->SetText(std::to_string(sums.Ordered));
        }
        break;
    case TLocationTotal::ltReceived:
        ReceivedTotalLabel->SetCaption(std::to_string(sums.Received));
        break;
    case TLocationTotal::ltCancelled:
        CanceledTotalLabel->SetCaption(std::to_string(sums.Cancelled));
        CancelQtyEdit->SetText(std::to_string(sums.Cancelled));
        CancelQtyUpDown->SetPosition(static_cast<int>(sums.Cancelled));
        break;
    }
    // Restored before the test below, so PriceEditExit runs for a call made on its own but not for
    // one made while the form is loading.
    loading_ = wasLoading;
    // The copies rule, as if "Copies:" had been left.
    if (!loading_) PriceEditExit(CopiesEdit);
}

// Tells whether anything is neither received nor cancelled. On the entries path it is more than a
// query, since the LocationTotals calls rewrite the labels and header quantities.
bool TAcqzPO_DtlForm::HasOpenCopies()
{
    // For order type 5, with multiple locations switched off or with no working list, the line's
    // own quantities decide and cancelled copies are not counted.
    if (order_->OrderType == 5 || !TAcqAllowMultipleLocationsFlag::IsSet(GetConnection()) || !places_)
        return line_->ReceivedQuantity < line_->Quantity;
    // The sums are read back from the labels below, so all three have to be refreshed first.
    LocationTotals(TLocationTotal::ltOrder);
    LocationTotals(TLocationTotal::ltReceived);
    LocationTotals(TLocationTotal::ltCancelled);
    const auto number = [](const TLabel* label) { return PartsNumber(label->GetCaption()).value_or(-1); };
    // With 5 ordered, 2 received and 2 cancelled, 4 < 5 leaves one copy open. With 3 cancelled the
    // two sides are equal and nothing is open.
    return number(ReceivedTotalLabel) + number(CanceledTotalLabel) < number(OrderTotalLabel);
}

}  // namespace halvex
