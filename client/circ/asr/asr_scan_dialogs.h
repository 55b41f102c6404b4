#pragma once
// The questions a scan's diagnostics ask: a note for a secondary reader,
// what to do with an item a reader hands back, whether to keep the
// returning reader's reservation, an item at the wrong reading room, and an
// item that should not be here. Each is modal and made for one exchange.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TMemo;
}  // namespace ui

class TConnection;

// "Secondary Consultation": the diagnostics and the note for the reader.
class TSecondaryConsultationForm : public THalvexForm {
public:
    explicit TSecondaryConsultationForm(ui::TComponent* owner);
    ui::TMemo* DiagnosticMemo = nullptr;
    ui::TMemo* SecondaryConsultationMemo = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
};

// "ASR Receive From Requestor": Retain (0), Renew (1) or Return (2).
class TASRReceiveFromRequestorForm : public THalvexForm {
public:
    explicit TASRReceiveFromRequestorForm(ui::TComponent* owner);
    int GetChoice() const { return choice_; }
    ui::TMemo* MessageMemo = nullptr;
    ui::TButton* RetainButton = nullptr;
    ui::TButton* RenewButton = nullptr;
    ui::TButton* ReturnButton = nullptr;

private:
    void Choose(int choice);
    int choice_ = 0;
};

// "Messages": keep or discard the returning reader's reservation.
class TASRReceiveBackFromConsulterForm : public THalvexForm {
public:
    explicit TASRReceiveBackFromConsulterForm(ui::TComponent* owner);
    void DiscardButtonClick(ui::TObject* sender);
    int32_t RequestNumber = -1;
    ui::TMemo* MessageMemo = nullptr;
    ui::TButton* DiscardButton = nullptr;
    ui::TButton* KeepButton = nullptr;
};

// "Wrong Reading Room": Ship There, Back Out, Retain Here (marked) or Review
// (the request's details; the dialog stays).
class TASRWrongReadingRoomForm : public THalvexForm {
public:
    explicit TASRWrongReadingRoomForm(ui::TComponent* owner);
    bool RetainHereChosen() const { return retainHere_; }
    std::function<void()> OnReview;
    ui::TMemo* DiagnosticMemo = nullptr;
    ui::TAction* ShipThereAction = nullptr;
    ui::TAction* BackOutAction = nullptr;
    ui::TAction* RetainHereAction = nullptr;
    ui::TAction* ReviewAction = nullptr;
    ui::TButton* ShipThereButton = nullptr;
    ui::TButton* BackOutButton = nullptr;
    ui::TButton* RetainHereButton = nullptr;
    ui::TButton* ReviewButton = nullptr;

private:
    bool retainHere_ = false;
};

// "Messages" of an item that should not be here: Review, Continue (marked)
// or Ignore Item.
class TASRScanDiagnosticsForm : public THalvexForm {
public:
    explicit TASRScanDiagnosticsForm(ui::TComponent* owner);
    bool ContinueChosen() const { return continue_; }
    std::function<void()> OnReview;
    ui::TMemo* MessageMemo = nullptr;
    ui::TButton* ReviewButton = nullptr;
    ui::TButton* CotinueButton = nullptr;
    ui::TButton* IgnoreItemButton = nullptr;

private:
    bool continue_ = false;
};

// The keep-or-discard question on the connection; Discard cancels the
// request unless its number is -1.
void ShowReceiveBackFromConsulter(TConnection* connection, int32_t requestNumber);

}  // namespace halvex
