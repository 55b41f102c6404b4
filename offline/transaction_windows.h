#pragma once
// The four small windows of the transactions that need no patron check:
// "Check In" (check-ins), "Usage Counter" (items used in the house),
// "Account Payment" (payments) and "Add Fee" (fees). The main window makes
// each once and shows it beside the others; closing only hides it. Every
// press of its button records one transaction and clears the entry for the
// next one.

#include <string>

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TAmountEdit;
class TMainForm;
struct TTransactionTexts;

class TCkInForm : public ui::TForm {
public:
    TCkInForm(ui::TComponent* owner, TMainForm& mainForm);

    // The operator and location of the transactions, after every login.
    void ShowOperator();
    // Focuses the item field and clears it; the time stays as it was.
    void ResetEntry();
    std::string GetFileData() const;
    std::string GetDisplayText() const;

    ui::TGroupBox* InfoGroup;
    ui::TLabel* UserCaptionLabel;
    ui::TLabel* UserLabel;
    ui::TLabel* LocationCaptionLabel;
    ui::TLabel* LocationLabel;
    ui::TCheckBox* UseTimeCheck;
    ui::TDateTimePicker* TimePicker;
    ui::TLabel* DateLabel;
    ui::TDateTimePicker* DatePicker;
    ui::TGroupBox* ItemGroup;
    ui::TLabel* ItemLabel;
    ui::TEdit* ItemEdit;
    ui::TButton* CheckInBtn;

    void BeforeShow() override;

private:
    TTransactionTexts Texts() const;
    void EnablePickers();
    void CheckInClick();

    TMainForm& mainForm_;
};

class TUsageCntForm : public ui::TForm {
public:
    TUsageCntForm(ui::TComponent* owner, TMainForm& mainForm);

    void ShowOperator();
    void ResetEntry();
    std::string GetFileData() const;
    std::string GetDisplayText() const;

    ui::TLabel* UserCaptionLabel;
    ui::TLabel* UserLabel;
    ui::TLabel* LocationCaptionLabel;
    ui::TLabel* LocationLabel;
    ui::TGroupBox* ItemGroup;
    ui::TLabel* ItemLabel;
    ui::TEdit* ItemEdit;
    ui::TButton* CountBtn;

    void BeforeShow() override;

private:
    void CountClick();

    TMainForm& mainForm_;
};

class TPatPayDlg : public ui::TForm {
public:
    TPatPayDlg(ui::TComponent* owner, TMainForm& mainForm);

    // Clears the barcode (and focuses it) and sets the amount to 0.
    void ResetEntry();
    std::string GetFileData() const;
    std::string GetDisplayText() const;

    ui::TGroupBox* PaymentGroup;
    ui::TLabel* BarcodeLabel;
    ui::TEdit* BarcodeEdit;
    ui::TLabel* AmountLabel;
    TAmountEdit* AmountEdit;
    ui::TButton* PayBtn;
    ui::TButton* CloseBtn;

    void BeforeShow() override;

private:
    void UpdateButton();
    void PayClick();

    TMainForm& mainForm_;
};

class TAddFeeDlg : public ui::TForm {
public:
    TAddFeeDlg(ui::TComponent* owner, TMainForm& mainForm);

    // Clears the patron (and focuses it), sets the amount to 0 and selects
    // the first fee category and the first currency.
    void ResetEntry();
    std::string GetFileData() const;
    std::string GetDisplayText() const;

    ui::TGroupBox* FeeGroup;
    ui::TLabel* PatronLabel;
    ui::TEdit* PatronEdit;
    ui::TLabel* CategoryLabel;
    ui::TComboBox* CategoryCombo;
    ui::TLabel* AmountLabel;
    TAmountEdit* AmountEdit;
    ui::TComboBox* CurrencyCombo;
    ui::TButton* AddBtn;
    ui::TButton* CloseBtn;

    void BeforeShow() override;

private:
    void UpdateButton();
    void AddClick();

    TMainForm& mainForm_;
};

}  // namespace halvex::tarvik
