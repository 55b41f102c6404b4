/*
 * Keeps a line's parts in two owned lists, one not received and one to receive, and shows them in
 * two trees whose nodes point straight at the records in those lists. ShowParts has to come first,
 * since it hands over the first list and the line id. The move buttons carry records across by
 * copy and removal, and RebuildTrees must follow so that no node keeps the address of a removed
 * record. Apply rewrites the received counts in the to-receive list, while the distributing button
 * replaces that list with a new one. Success is told to the caller through the modal result.
 */
#include "client/acqz/shipments/volume_parts_form.h"

#include <string>
#include <utility>
#include <vector>

#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shipments/qel_receipt_distribution.h"
#include "client/parameters/parameter_flags.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// All eight fields must be listed here, because VpMoveSelected removes the source record right
// after the copy and a field left out would be lost with the move.
void VpCopyPart(const TXarAcqzReceiptVolumeRecord& from, TXarAcqzReceiptVolumeRecord& to)
{
    to.Designation = from.Designation;
    to.QuantityOrdered = from.QuantityOrdered;
    to.QuantityReceived = from.QuantityReceived;
    to.ShipToAddressId = from.ShipToAddressId;
    to.LocationId = from.LocationId;
    to.ShippingMethodId = from.ShippingMethodId;
    to.TreatmentCode = from.TreatmentCode;
    to.DirectShipment = from.DirectShipment;
}

// An empty list (no part at all) to append parts to.
std::unique_ptr<TXarAcqzReceiptVolumePartList> VpEmptyList()
{
    // A newly made list already holds a part, so it is emptied before use; otherwise a blank part
    // would sit ahead of the moved ones and be received with them.
    auto list = std::make_unique<TXarAcqzReceiptVolumePartList>();
    while (list->GetCount() > 0) list->RemovePart(&list->GetPart(0));
    return list;
}

// Moves the selected parts of one tree to the end of the other list.
void VpMoveSelected(ui::TStringTree* tree, TXarAcqzReceiptVolumePartList& from,
                    std::unique_ptr<TXarAcqzReceiptVolumePartList>& to)
{
    // The addresses are gathered before anything moves, so the walk over the tree is finished when
    // the list starts to change. Removing one part must leave the addresses of the others valid.
    // Parts arrive in tree order: choosing rows 0 and 1 of "1", "2", "2" appends "1" then "2" and
    // leaves the last "2".
    std::vector<TXarAcqzReceiptVolumeRecord*> chosen;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
        if (tree->GetSelected(node))
            if (auto* const* part = std::any_cast<TXarAcqzReceiptVolumeRecord*>(&node->Data)) chosen.push_back(*part);
    for (TXarAcqzReceiptVolumeRecord* part : chosen) {
        // The target list is made on the first part really moved, so a click with nothing selected
        // leaves it null.
        if (!to) to = VpEmptyList();
        VpCopyPart(*part, to->AddPart());
        // This has to follow the copy, since the record is still being read there.
        from.RemovePart(part);
    }
}

}  // namespace

TVolumePartsForm::TVolumePartsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("VolumePartsForm");
    SetCaption("Volume/Parts");
    SetHelpContext(3191);
    SetPosition(ui::TPosition::poScreenCenter);
    const auto tree = [this](const char* name) {
        auto* made = new ui::TStringTree(this);
        made->SetName(name);
        made->SetHeaderVisible(false);
        made->SetMultiSelect(true);
        made->SetRowSelect(true);
        made->SetMinSize(180, 200);
        // The text is read from the part whenever the tree asks for it, so a node must not outlive
        // its record. A node without a part leaves the text as it came.
        made->OnGetText = [](ui::TObject*, ui::TVirtualNode* node, int, std::string& text) {
            if (TXarAcqzReceiptVolumeRecord* part = PartOf(node)) text = part->Designation;
        };
        return made;
    };
    const auto button = [this](const char* name, const char* caption, int help) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        // Zero stands for no help topic of the button's own.
        if (help) made->SetHelpContext(help);
        return made;
    };
    VolumesLabel = acq_controls::Label(this, "VolumesLabel", "Volumes Not Received:");
    AvailableVolumesTree = tree("AvailableVolumesTree");
    VolumesLabel->SetFocusControl(AvailableVolumesTree);
    // Made in the order Tab walks: the moves sit between the lists.
    AddVolumeBtn = button("AddVolumeBtn", ">", 2546);
    AddVolumeBtn->OnClick = [this](ui::TObject*) { AddVolumeBtnClick(); };
    RemoveVolumeBtn = button("RemoveVolumeBtn", "<", 2547);
    RemoveVolumeBtn->OnClick = [this](ui::TObject*) { RemoveVolumeBtnClick(); };
    VolumesToReceiveLabel = acq_controls::Label(this, "VolumesToReceiveLabel", "Volumes To Receive:");
    SelectedVolumesTree = tree("SelectedVolumesTree");
    VolumesToReceiveLabel->SetFocusControl(SelectedVolumesTree);
    ApplyBtn = button("ApplyBtn", "Apply", 3192);
    ApplyBtn->SetDefault(true);
    ApplyBtn->OnClick = [this](ui::TObject*) { ApplyBtnClick(); };
    ApplyDistributeBtn = button("ApplyDistributeBtn", "Apply and Distribute", 0);
    ApplyDistributeBtn->OnClick = [this](ui::TObject*) { ApplyDistributeBtnClick(); };
    // Hidden until ShowParts finds the database flag set.
    ApplyDistributeBtn->SetVisible(false);
    CancelBtn = button("CancelBtn", "Cancel", 0);
    CancelBtn->SetCancel(true);
    // Cancelling does not move parts back, so a caller must look at the modal result before it
    // uses the to-receive list.
    CancelBtn->SetModalResult(ui::mrCancel);
    CannotDistribute = new TMessageString(this, "CannotDistribute",
                                          "A volume quantity must be entered in order to automatically distribute.");

    auto& column = SetColumnLayout();
    auto& lists = column.AddRow();
    auto& left = lists.AddColumn();
    left.Add(VolumesLabel);
    left.Add(AvailableVolumesTree, 1);
    auto& moves = lists.AddColumn();
    moves.AddStretch();
    moves.Add(AddVolumeBtn);
    moves.Add(RemoveVolumeBtn);
    moves.AddStretch();
    auto& right = lists.AddColumn();
    right.Add(VolumesToReceiveLabel);
    right.Add(SelectedVolumesTree, 1);
    auto& bottom = column.AddRow();
    bottom.AddStretch();
    bottom.Add(ApplyBtn);
    bottom.Add(ApplyDistributeBtn);
    bottom.Add(CancelBtn);
}

TVolumePartsForm::~TVolumePartsForm() = default;

// The pointer form of any_cast gives null instead of throwing when the node holds another type.
// The match is exact: Fill has to store a non-const record pointer, or the rows would turn blank
// and could not be moved.
TXarAcqzReceiptVolumeRecord* TVolumePartsForm::PartOf(ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    auto* const* part = std::any_cast<TXarAcqzReceiptVolumeRecord*>(&node->Data);
    return part ? *part : nullptr;
}

bool TVolumePartsForm::ShowParts(std::unique_ptr<TXarAcqzReceiptVolumePartList> parts, int32_t lineId)
{
    if (!parts) {
        ui::MessageDlg("Invaild or Empty Receipt Information", ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return false;
    }
    notReceived_ = std::move(parts);
    // Hidden first, so that the button can come back only through the flag check below, and then
    // subject to the permission check.
    HideControl(ApplyDistributeBtn);
    if (TQelDatabaseFlag::IsSet()) {
        // One part per volume: the server distributes each volume over the locations.
        for (int i = notReceived_->GetCount() - 1; i > 0; --i)
            for (int earlier = 0; earlier < i; ++earlier)
                if (notReceived_->GetPart(earlier).Designation == notReceived_->GetPart(i).Designation) {
                    // Going from the end means a removal does not shift a part still to be
                    // visited, and the first of several equal volumes stays with its own
                    // quantities. With "1", "2", "2", index 2 matches index 1 and goes; index 1
                    // then matches nothing, leaving "1", "2". The break is needed because i no
                    // longer names the part just compared.
                    notReceived_->RemovePart(&notReceived_->GetPart(i));
                    break;
                }
        ShowControlIfPermitted(ApplyDistributeBtn);
    }
    lineId_ = lineId;
    RebuildTrees();
    SetActiveControl(AvailableVolumesTree);
    return true;
}

// A null list gives an empty tree, which is the state of the right-hand side until something is
// moved. Nodes get the address of the record, not a copy.
void TVolumePartsForm::Fill(ui::TStringTree* tree, TXarAcqzReceiptVolumePartList* list)
{
    tree->BeginUpdate();
    tree->Clear();
    for (int i = 0; list && i < list->GetCount(); ++i) tree->AddChild(nullptr, &list->GetPart(i));
    tree->EndUpdate();
    // Clearing took the focused row away; this gives the arrow keys a row to start from. An empty
    // tree has none.
    if (ui::TVirtualNode* first = tree->GetFirst()) tree->SetFocusedNode(first);
}

// Both sides are refilled because a move changes both lists. Selections are lost with the old
// nodes.
void TVolumePartsForm::RebuildTrees()
{
    Fill(AvailableVolumesTree, notReceived_.get());
    Fill(SelectedVolumesTree, toReceive_.get());
}

void TVolumePartsForm::AddVolumeBtnClick()
{
    if (!notReceived_) return;
    VpMoveSelected(AvailableVolumesTree, *notReceived_, toReceive_);
    RebuildTrees();
    SetWindowState(ui::TWindowState::wsNormal);
}

// Returned parts go to the end of the left list, not to their old place. Once all are moved back,
// the to-receive list is empty but no longer null, so a caller has to expect both.
void TVolumePartsForm::RemoveVolumeBtnClick()
{
    if (!toReceive_ || !notReceived_) return;
    // All eight values go back, so a part moved twice keeps its shipping.
    VpMoveSelected(SelectedVolumesTree, *toReceive_, notReceived_);
    RebuildTrees();
}

// QuantityReceived changes its meaning here, from copies already in to copies to receive now: 3
// ordered with 1 in becomes 2. It must therefore run once per list, as a second pass would turn
// the 2 back into 1. With nothing moved the result is still OK and the list stays null.
void TVolumePartsForm::ApplyBtnClick()
{
    for (int i = 0; toReceive_ && i < toReceive_->GetCount(); ++i) {
        TXarAcqzReceiptVolumeRecord& part = toReceive_->GetPart(i);
        part.QuantityReceived = part.QuantityOrdered - part.QuantityReceived;
    }
    SetModalResult(ui::mrOk);
}

void TVolumePartsForm::ApplyDistributeBtnClick()
{
    auto* dialog = ui::Create<TAcqLineQuantityForm>(this);
    dialog->SetQuantity(1);
    const bool entered = dialog->ShowModal() == ui::mrOk && dialog->GetQuantity() > 0;
    // Read before the dialog is freed; the value counts only if the dialog was accepted with more
    // than zero.
    const int32_t quantity = dialog->GetQuantity();
    ui::TComponent::Free(dialog);
    if (!entered) {
        // Without a quantity nothing would say how many came: the window stays open.
        ui::MessageDlg(GetFormMessage(this, CannotDistribute), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (!toReceive_) {
        SetModalResult(ui::mrOk);
        return;
    }
    // Built aside, so the user's choice is still there when no volume could be distributed.
    std::unique_ptr<TXarAcqzReceiptVolumePartList> made = VpEmptyList();
    for (int i = 0; i < toReceive_->GetCount(); ++i) {
        const std::string volume = toReceive_->GetPart(i).Designation;
        // Every chosen volume is asked for with the full quantity, not a share of it: 4 entered
        // for volumes "1" and "2" means 4 of each.
        TQelReceiptDistribution distribution(GetConnection(), lineId_, volume, quantity);
        // A volume without locations is left out of the result, while the others go on.
        if (!distribution.GetLocations()) continue;
        const std::unique_ptr<TXarAcqzMultipleLocationList> entries =
            TXarAcqzMultipleLocationList::CreateCopy(distribution.GetLocations());
        for (int e = 0; e < entries->Count(); ++e) {
            const TXarAcqzMultipleLocationRecord& entry = entries->GetLocation(e);
            TXarAcqzReceiptVolumeRecord& part = made->AddPart();
            part.QuantityOrdered = entry.Copies;
            // This is already the number to receive now, so there is no subtraction as in
            // ApplyBtnClick. One chosen volume can become several parts, one per location entry.
            part.QuantityReceived = entry.ReceivedCopies;
            part.Designation = volume;
            part.ShipToAddressId = entry.ShipToId;
            part.LocationId = entry.LocationId;
            part.ShippingMethodId = entry.ShipMethodId;
            part.TreatmentCode = entry.Treatment;
            part.DirectShipment = entry.DirectShipment;
        }
    }
    // No volume distributed: the window stays open beside the server's messages.
    if (made->GetCount() == 0) return;
    // The assignment destroys the records that the right-hand tree still points at, so the rebuild
    // has to come straight after.
    toReceive_ = std::move(made);
    RebuildTrees();
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
