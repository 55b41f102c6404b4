#pragma once
// "Fine Adjustment Wizard": adds a new charge, accepts a payment, modifies a
// charge or resolves (waives or deletes) a fee, for the selected entry, a
// fee category or the whole account, in a few pages. It fills the request
// the opener prepared and sends nothing. Amounts are whole cents.

#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TCurrencyController;
class TOvelCurrencyEdit;
class TXarPatAcctRequest;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TRadioButton;
class TRadioGroup;
class TTabSheet;
}  // namespace ui

class TCircFineWizDlg : public THalvexForm {
public:
    enum TPage { pgChoice, pgPayment, pgMethod, pgEntry, pgResolve, pgNotes, pgFinish };
    enum TOperation { opAdd, opPayment, opModify, opResolve };
    enum TScope { scItem, scCategory, scAccount };

    TCircFineWizDlg(ui::TComponent* owner, TXarPatAcctRequest* request);
    ~TCircFineWizDlg() override;

    TXarPatAcctRequest* Request = nullptr;
    int64_t PayableTotal = 0;
    bool NoPaymentMode = false;

    int Operation = opAdd;
    int Scope = scItem;
    int64_t Tendered = 0, ChangeDue = 0, NewBalance = 0, AmountDue = 0;

    void FormShow();
    void NextBtnClick();
    void BackBtnClick();
    void FixActivePage(int page);
    bool HasTendered() const { return Tendered > 0; }
    int GetActivePage() const;
    // The pages of the chosen operation's flow.
    std::vector<int> Flow() const;
    // The code of the selected payment method; -1 none.
    int GetPaymentMethod() const;
    // Checks the Entry page; false has shown why.
    bool CheckEntry();
    void FillRequest();

    ui::TLabel* AdjustmentLabel = nullptr;
    ui::TLabel* ForLabel = nullptr;
    ui::TLabel* CurrentCategoryLabel = nullptr;
    ui::TButton* BackBtn = nullptr;
    ui::TButton* NextBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TPageControl* WizardBook = nullptr;
    ui::TTabSheet* Pages[7] = {};
    ui::TRadioButton* AcceptRadio = nullptr;
    ui::TRadioButton* AddNewRadio = nullptr;
    ui::TRadioButton* ModifyRadio = nullptr;
    ui::TRadioButton* ResolveRadio = nullptr;
    ui::TRadioButton* SelectItemRadio = nullptr;
    ui::TRadioButton* SelectCategoryRadio = nullptr;
    ui::TRadioButton* SelectAccountRadio = nullptr;
    ui::TRadioGroup* MethodRadio = nullptr;
    ui::TLabel* ItemNumberLabel = nullptr;
    ui::TLabel* ItemNumberData = nullptr;
    ui::TEdit* ItemNumberEdit = nullptr;
    ui::TLabel* TrackNumberLabel = nullptr;
    ui::TLabel* TrackNumberData = nullptr;
    ui::TEdit* TrackNumberEdit = nullptr;
    ui::TLabel* CategoryLabel = nullptr;
    ui::TLabel* CategoryData = nullptr;
    ui::TComboBox* CategoryCombo = nullptr;
    ui::TLabel* AmountLabel = nullptr;
    TOvelCurrencyEdit* CurrencyEdit = nullptr;
    ui::TLabel* TenderedLabel = nullptr;
    TOvelCurrencyEdit* TenderedEdit = nullptr;
    ui::TRadioGroup* ResolveRadioGroup = nullptr;
    ui::TCheckBox* ReceiptCheck = nullptr;

private:
    int64_t Cents(const TOvelCurrencyEdit* edit) const;
    bool Fail(const std::string& text, ui::TControl* focus);
    int SelectedCategory() const;
    TCurrencyController& Controller();
    std::vector<int> methodCodes_;
    std::unique_ptr<TCurrencyController> ownController_;
};

}  // namespace halvex
