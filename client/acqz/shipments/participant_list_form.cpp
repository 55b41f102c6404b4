/*
 * Lets staff choose which participants of a shipment go on the shipping packing list, then saves
 * that list as CSV. FormShow drives the whole life of the window: it fills the list, runs the
 * modal loop and cleans up afterwards. The list box shows names while the packing list selects
 * boxes by location id, so the selection is translated through the location list loaded at
 * filling.
 */
#include "client/acqz/shipments/participant_list_form.h"

#include <algorithm>
#include <utility>

#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/packing_lists.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

TPrintParticipantListForm::TPrintParticipantListForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PrintParticipantListForm");
    SetCaption("Print Participant List");
    SelectParticipantLabel = new ui::TLabel(this);
    SelectParticipantLabel->SetName("SelectParticipantLabel");
    SelectParticipantLabel->SetCaption("Select Participant(s):");
    ParticipantListBox = new ui::TListBox(this);
    ParticipantListBox->SetName("ParticipantListBox");
    ParticipantListBox->SetMultiSelect(true);
    // Space picks each name in turn; moving keeps the others.
    ParticipantListBox->SetExtendedSelect(false);
    ParticipantListBox->OnClick = [this](ui::TObject*) { ParticipantListBoxClick(); };
    PrintBtn = new ui::TButton(this);
    PrintBtn->SetName("PrintBtn");
    PrintBtn->SetCaption("Print");
    PrintBtn->OnClick = [this](ui::TObject*) { PrintBtnClick(); };
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    column.Add(SelectParticipantLabel);
    column.Add(ParticipantListBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PrintBtn);
    buttons.Add(CancelBtn);
    SetMinSize(286, 217);
}

TPrintParticipantListForm::~TPrintParticipantListForm() = default;

void TPrintParticipantListForm::FillParticipants()
{
    // Kept after filling, so that the names shown and the ids looked up later come from the same
    // list.
    locations_ = std::make_unique<TLocationList>(GetConnection(), -1);
    ParticipantListBox->Clear();
    std::vector<std::string> names;
    if (shipment_)
        for (auto boxes = shipment_->GetAssignedBoxes(); !boxes->IsDone(); boxes->Next()) {
            const TLocationItem* location = locations_->FindLocation(boxes->GetCurrent().GetParticipantId());
            const std::string name = location ? location->Name : std::string();
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    for (const std::string& name : names) ParticipantListBox->GetItems().Add(name);
    // Clear has dropped any selection, so printing waits for a click that selects a name. Without
    // a shipment the list stays empty.
    PrintBtn->SetEnabled(false);
}

void TPrintParticipantListForm::FormShow()
{
    FillParticipants();
    ShowModal();
    // Print and Cancel end the modal loop; the shipment's window goes with this one.
    if (IShippingWindowLinks* links = GetShippingWindowLinks()) links->CloseShipmentWindow();
    Release();
}

// Also switches the Print button, so calling it is more than a read. The ids come in list order
// and, within a name, in location order, which sets the order of boxes in the packing list. A name
// held by locations 7 and 9 gives "7" and "9".
std::vector<std::string> TPrintParticipantListForm::GetSelectedParticipants()
{
    std::vector<std::string> ids;
    PrintBtn->SetEnabled(ParticipantListBox->GetSelCount() > 0);
    for (int i = 0; i < ParticipantListBox->GetItems().GetCount(); ++i) {
        if (!ParticipantListBox->GetSelected(i) || !locations_) continue;
        // Every location of the chosen name, so none of their boxes is left out.
        const std::string name = ParticipantListBox->GetItems().Get(i);
        // Locations without a box in this shipment may be added too; their ids match no assigned
        // box and add nothing to the list.
        for (int n = 0; n < locations_->GetCount(); ++n)
            if (locations_->GetEntry(n).Name == name) ids.push_back(std::to_string(locations_->GetEntry(n).Id));
    }
    return ids;
}

void TPrintParticipantListForm::ParticipantListBoxClick() { participantIds_ = GetSelectedParticipants(); }

void TPrintParticipantListForm::PrintBtnClick()
{
    if (!shipment_) return;
    participantIds_ = GetSelectedParticipants();
    // The data set copies the shipment's values as it is constructed, so it keeps no reference to
    // the shipment. Without an output nothing is saved, yet the window still closes.
    if (auto output = GetRecordOutput())
        output->SaveToFile(std::make_shared<TQelShippingPackingListData>(*shipment_, GetConnection(), participantIds_),
                           std::make_shared<TQelShippingPackingListCSVGenerator>());
    Close();
}

}  // namespace halvex
