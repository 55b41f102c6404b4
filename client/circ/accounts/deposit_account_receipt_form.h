#pragma once
// "Deposit Account Receipt Setup": the user's texts, labels, time switch and
// copies of the deposit-account receipt (deposit_account_registry.h), read
// on each showing and written only on OK.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

class TMessageString;

class TDepositAccountReceiptSetupForm : public THalvexForm {
public:
    explicit TDepositAccountReceiptSetupForm(ui::TComponent* owner);

    void FormShow();
    // False when the copies are refused (the window stays open, nothing written).
    bool OKButtonClick();

    ui::TPageControl* ReceiptPageControl = nullptr;
    ui::TTabSheet* TextsTabSheet = nullptr;
    ui::TTabSheet* LabelsTabSheet = nullptr;
    ui::TMemo* StartingTextMemo = nullptr;
    ui::TMemo* EndingTextMemo = nullptr;
    ui::TGroupBox* FieldLabelsGroupBox = nullptr;
    ui::TLabel* NoteLabel = nullptr;
    ui::TEdit* PatronNameEdit = nullptr;
    ui::TEdit* PatronIdEdit = nullptr;
    ui::TEdit* TransactionTypeEdit = nullptr;
    ui::TEdit* TransactionDateEdit = nullptr;
    ui::TCheckBox* PaymentTimeCheckBox = nullptr;
    ui::TEdit* PaymentMethodEdit = nullptr;
    ui::TEdit* AmountEdit = nullptr;
    ui::TEdit* NewBalanceEdit = nullptr;
    ui::TEdit* WithdrawalReasonEdit = nullptr;
    ui::TEdit* TransRefNumEdit = nullptr;
    ui::TEdit* CopiesToPrintEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TPopupMenu* ReceiptPopUpMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    TMessageString* BadCopiesToPrintMessageString = nullptr;
};

// Modal; the window is released when it closes.
void ShowDepositAccountReceiptSetup();

}  // namespace halvex
