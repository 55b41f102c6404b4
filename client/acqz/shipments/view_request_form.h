#pragma once
// The shipment features' two small windows: the request for the id of a box
// or of a box shipment, which opens it to view or to update, and "Search
// Shipments", which finds a shipment by its id and opens it to view (its
// other filters wait for a server search of their own).
#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class IQelShippingSearchManager;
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
}  // namespace ui

class TViewUpdateRequestForm : public THalvexForm {
public:
    enum : int { kBoxKind = 0, kShipmentKind = 2 };

    explicit TViewUpdateRequestForm(ui::TComponent* owner);
    ~TViewUpdateRequestForm() override;

    static void RegisterWindow();
    // mode 1 view, 2 update; kind 0 box, 2 box shipment.
    static TViewUpdateRequestForm* OpenRequest(TConnection* connection, int mode, int kind);
    // Closes an open request window (a box or shipment it asked for came).
    static void CloseOpenRequest();

    void FormShow();
    void RequestBtnClick();

    int GetMode() const { return mode_; }
    int GetKind() const { return kind_; }

    ui::TLabel* EnterIDLabel;
    ui::TEdit* IDEdit;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;
    TMessageString* EnterBoxID;
    TMessageString* EnterBoxShipmentID;
    TMessageString* ViewUpdateShipmentRequest;
    TMessageString* ViewUpdateBoxRequest;

private:
    int mode_ = 1;
    int kind_ = kBoxKind;
};

class TSearchShipmentsForm : public THalvexForm {
public:
    explicit TSearchShipmentsForm(ui::TComponent* owner);
    ~TSearchShipmentsForm() override;

    static void RegisterWindow();

    void SearchBtnClick();
    // The chosen shipment to view.
    void OpenChosen();
    const std::string& GetFoundShipmentId() const { return foundId_; }

    ui::TGroupBox* FiltersGroupBox;
    ui::TLabel* ShipmentIDLabel;
    ui::TEdit* ShipmentIDEdit;
    ui::TLabel* TrackingNumberLabel;
    ui::TEdit* TrackingNumberEdit;
    ui::TCheckBox* ParticipantCheckBox;
    ui::TListBox* ParticipantListBox;
    ui::TCheckBox* ShipmentStatusCheckBox;
    ui::TListBox* ShipmentStatusListBox;
    ui::TGroupBox* DateGroupBox;
    ui::TCheckBox* ShipmentDateCheckBox;
    ui::TLabel* StartDateLabel;
    ui::TDateTimePicker* StartDatePicker;
    ui::TLabel* StopDateLabel;
    ui::TDateTimePicker* StopDatePicker;
    ui::TButton* SearchBtn;
    ui::TButton* CloseBtn;
    ui::TStringTree* ShipmentsTree;

private:
    std::string foundId_;
    std::string foundStatus_;
    std::string foundDate_;
    std::string foundTracking_;
};

}  // namespace halvex
