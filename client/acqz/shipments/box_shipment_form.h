#pragma once
// "Add/Update Box Shipment - QEL": boxes put into a shipment with its
// shippers, date and tracking number, marked shipped and stored on the
// server. Mode 0 a new shipment from the available boxes, 1 view, 2 update
// (a shipped shipment stays read only).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/organisation/locations.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IQelShippingSearchManager;
class TMessageString;
class TQelBoxRecord;
class TQelShipmentRecord;
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TStringTree;
class TAction;
class TPopupMenu;
}  // namespace ui

class TBoxShipmentForm : public THalvexForm {
public:
    enum : int { kAddMode = 0, kViewMode = 1, kUpdateMode = 2 };

    explicit TBoxShipmentForm(ui::TComponent* owner);
    ~TBoxShipmentForm() override;

    // The window factory of the box-shipment "Add" and the box windows' links.
    static void RegisterWindow();
    // nullptr when no shipment came (the window is then gone).
    static TBoxShipmentForm* OpenShipment(TConnection* connection, int mode, const std::string& shipmentId);
    // A new shipment holding a copy of the box; from is hidden, and closed with this window.
    static TBoxShipmentForm* OpenWithBox(TConnection* connection, TQelBoxRecord& box, ui::TForm* from);

    void PrepareMode();
    void NewShipment();
    void LoadShipment();
    void ShowShipment();
    void RefreshLists();
    void AddBoxBtnClick();
    void RemoveBoxBtnClick();
    void ShipCheckBoxClick();
    bool SaveShipment();
    void SaveBtnClick();
    // "Print Participant List" for the shipment.
    void OpenPackingList();

    int GetMode() const { return mode_; }
    const std::string& GetShipmentId() const { return shipmentId_; }
    TQelShipmentRecord* GetShipment() const { return shipment_.get(); }

    ui::TLabel* ShipmentIDLabel;
    ui::TLabel* BoxNumberDataLabel;
    ui::TLabel* StatusLabel;
    ui::TEdit* StatusEdit;
    ui::TLabel* ShipmentDateLabel;
    ui::TDateTimePicker* ShipmentDatePicker;
    ui::TLabel* ShipperLabel;
    ui::TListBox* ShipperListBox;
    ui::TLabel* TrackingNumberLabel;
    ui::TEdit* TrackingNumberEdit;
    ui::TCheckBox* ShipCheckBox;
    ui::TCheckBox* InvoiceOnSaveCheckBox;
    ui::TCheckBox* PrintOnSaveCheckBox;
    ui::TGroupBox* BoxesGroupBox;
    ui::TLabel* AvailableLabel;
    ui::TListBox* AvailableListBox;
    ui::TLabel* AssignedLabel;
    ui::TListBox* AssignedListBox;
    ui::TLabel* AvailableCountLabel;
    ui::TLabel* AvailableCountDataLabel;
    ui::TLabel* AssignedCountLabel;
    ui::TLabel* AssignedCountDataLabel;
    ui::TButton* AddBoxInShipmentBtn;
    ui::TButton* RemoveBoxFromShipmentBtn;
    // The assigned boxes with their address, pieces, receipt status and type.
    ui::TStringTree* DetailsTree;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    // "View Box" of each list; the window's "Save Packing As CSV".
    ui::TAction* ViewAvailableBoxAction;
    ui::TAction* ViewAssignedBoxAction;
    ui::TAction* SavePackingAsCSVAction;
    ui::TPopupMenu* AvailableMenu;
    ui::TPopupMenu* AssignedMenu;
    ui::TPopupMenu* ShipmentMenu;
    TMessageString* BoxShipment;
    TMessageString* ViewBoxShipment;
    TMessageString* GroupBox;
    TMessageString* Available;
    TMessageString* Assigned;
    TMessageString* AvailableCount;
    TMessageString* AssignedCount;
    TMessageString* NoBoxExists;
    TMessageString* NoShipperSelected;
    TMessageString* ShippingIdNotFound;
    TMessageString* ShipmentSavedSuccessfully;

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    void FormClose(ui::TCloseAction& action);
    void SelectShippers();
    void RefreshAssigned();
    void RefreshAvailable();
    void ListSelectionChanged(ui::TListBox* list);
    // Moves the boxes selected in from's list between the record's lists.
    void MoveBoxes(bool toAssigned);
    void SetStatusText(int32_t status);
    // The box of the list's one selected item, to view.
    void ViewBox(ui::TListBox* list);
    std::string DetailCell(int index, int column);

    int mode_ = kAddMode;
    std::string shipmentId_;
    bool invoiceOnSave_ = false;
    ui::TForm* addBoxForm_ = nullptr;
    std::unique_ptr<TLocationList> locations_;
    std::shared_ptr<IQelShippingSearchManager> shipping_;
    TPartialPtr<TQelShipmentRecord> shipment_;
    bool printOnSave_ = false;
    bool closing_ = false;
};

}  // namespace halvex
