#pragma once
// Check-out and renewal: one window per patron ("Check Out - <patron>" or
// "Renew - <patron>"), shown beside the others and freed when closed. The
// operator scans item after item; each is one transaction (a check-out or
// a renewal, transaction_texts.h) and the total counts them. Before it the
// patron access dialog asks for the patron and warns of a blocked one.

#include <string>

#include "platform/ui/forms.h"
#include "utilities/date_time.h"

namespace halvex::ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TMainForm;
struct TTransactionTexts;

enum class TLoanMode { CheckOut, Renewal };

class TCkOutForm : public ui::TForm {
public:
    // `patron`: a patron barcode, "HKID:" and a card number, or a single
    // blank (a renewal without a patron).
    TCkOutForm(ui::TComponent* owner, TMainForm& mainForm, TLoanMode mode, std::string patron);

    TLoanMode GetMode() const { return mode_; }
    const std::string& GetPatron() const { return patron_; }
    int GetTotal() const { return total_; }

    // The data and display texts of the transaction the button records now.
    std::string GetFileData() const;
    std::string GetDisplayText() const;
    // Focuses the item field, clears it and clears "Batch renewal".
    void ResetEntry();

    ui::TGroupBox* TypeGroup;
    ui::TRadioButton* RegularRadio;
    ui::TRadioButton* InHouseRadio;
    ui::TRadioButton* SelectedRadio;
    ui::TDateTimePicker* TimePicker;
    ui::TLabel* DateLabel;
    ui::TDateTimePicker* DatePicker;
    ui::TGroupBox* ItemGroup;
    ui::TLabel* TotalCaptionLabel;
    ui::TLabel* TotalLabel;
    ui::TLabel* ItemLabel;
    ui::TEdit* ItemEdit;
    ui::TButton* CheckOutBtn;
    ui::TCheckBox* BatchRenewalCheck;

    void BeforeShow() override;

private:
    TTransactionTexts Texts() const;
    void EnablePickers();
    void UpdateButton();
    void ButtonClick();

    TMainForm& mainForm_;
    TLoanMode mode_;
    std::string patron_;
    int total_ = 0;
};

// "Patron Access - Check-out" or "- Renewal": the patron's barcode, checked
// against the blocked-patron file before a check-out window opens for it.
class TAccessDlg : public ui::TForm {
public:
    TAccessDlg(ui::TComponent* owner, TMainForm& mainForm);

    TLoanMode GetMode() const { return mode_; }
    // Set by the main window before each showing.
    void SetMode(TLoanMode mode) { mode_ = mode; }

    ui::TGroupBox* PatronGroup;
    ui::TLabel* BarcodeLabel;
    ui::TEdit* BarcodeEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;

private:
    void OKClick();

    TMainForm& mainForm_;
    TLoanMode mode_ = TLoanMode::CheckOut;
};

// The date of one picker and the time of day of the other.
TDateTime PickedDateTime(const ui::TDateTimePicker& date, const ui::TDateTimePicker& time);
// Sets the pickers to a moment (now when 0).
void SetPickers(ui::TDateTimePicker& date, ui::TDateTimePicker& time, TDateTime value);

}  // namespace halvex::tarvik
