#pragma once
// "Print Participant List": the participants whose boxes travel in a
// shipment, in the order of their first box; Print saves the shipping
// packing list of the chosen ones (every location of a chosen name) through
// the file saver. Closing it closes an open Box Shipment window too.
#include <memory>
#include <string>
#include <vector>

#include "client/organisation/locations.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TQelShipmentRecord;
namespace ui {
class TButton;
class TLabel;
class TListBox;
}  // namespace ui

class TPrintParticipantListForm : public THalvexForm {
public:
    explicit TPrintParticipantListForm(ui::TComponent* owner);
    ~TPrintParticipantListForm() override;

    void SetShipment(TQelShipmentRecord* shipment) { shipment_ = shipment; }
    // Fills the list and shows the window modally.
    void FormShow();
    // The fill without the modal loop.
    void FillParticipants();
    // The chosen names' location ids in list order; enables Print by the choice.
    std::vector<std::string> GetSelectedParticipants();
    void ParticipantListBoxClick();
    void PrintBtnClick();

    ui::TLabel* SelectParticipantLabel;
    ui::TListBox* ParticipantListBox;
    ui::TButton* PrintBtn;
    ui::TButton* CancelBtn;

private:
    TQelShipmentRecord* shipment_ = nullptr;
    std::vector<std::string> participantIds_;
    std::unique_ptr<TLocationList> locations_;
};

}  // namespace halvex
