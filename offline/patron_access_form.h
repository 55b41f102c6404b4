#pragma once
// "Patron Access" of the customer library: check-out starts here in
// customer mode. A patron comes with the primary barcode or with the
// identity card, read by the card reader client (which types the card's
// line into a hidden field) or typed in by hand when the reader cannot be
// used. Card holders must be on the allow-list and their card no older
// than their disabled date; barcodes must pass the barcode rule; nobody on
// the deny-list passes; every patron is checked against the blocked-patron
// file. Only then does a check-out window open.

#include <string>

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TRadioButton;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TMainForm;
enum class TLoanMode;

// The window's heights: the barcode alone, and with the card's fields.
inline constexpr int kPrimaryAccessHeight = 135;
inline constexpr int kAlternateAccessHeight = 187;

class TTarvikPatronAccessForm : public ui::TForm {
public:
    TTarvikPatronAccessForm(ui::TComponent* owner, TMainForm& mainForm, TLoanMode mode);

    TLoanMode GetMode() const { return mode_; }
    // Empty, or the card number, ":" and the date of issue of a card read,
    // or the typed alternate number.
    const std::string& GetCardText() const { return cardText_; }

    // The check behind OK and a card read: opens the check-out window for
    // a patron who passes, with an error box for one who does not. False
    // when the window stays (an empty barcode).
    bool ValidatePatron();
    // The card field changed: a finished line is read, checked, and the
    // window closed.
    void ReadCard();
    // The card number typed into the barcode field, the date of issue
    // chosen in the picker; stored for the next opening.
    void SwitchToManualEntry();

    ui::TLabel* AccessLabel;
    ui::TEdit* BarcodeEdit;
    ui::TRadioButton* PrimaryRadio;
    ui::TRadioButton* AlternateRadio;
    ui::TCheckBox* SkipZirpClientCheck;
    ui::TLabel* DOILabel;
    // The picker's own tick box: the date counts only when ticked.
    ui::TCheckBox* DOICheck;
    ui::TDateTimePicker* DOIPicker;
    // The card reader client's line arrives here as typed keys.
    ui::TEdit* ZirpInfoEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;
    void MessageHandler(ui::TMessage& message) override;

private:
    void ApplyPrimaryLayout();
    void ApplyAlternateLayout();
    void ApplyChosenLayout();
    void ShowDateOfIssue(bool shown);
    void SetLayoutHeight(int height);
    // The barcode field where it shows, else the card field.
    ui::TEdit* EntryField() const;
    void FocusEntry();
    void SkipClick();
    void OKClick();

    TMainForm& mainForm_;
    TLoanMode mode_;
    std::string cardText_;
    // Set while the program itself checks the radios and the tick box.
    bool settingUp_ = false;
    bool reading_ = false;
};

// Check Out and Renew in customer mode. Check-out: the access window,
// modal, freed afterwards. Renewal needs no patron: a check-out window in
// renewal mode opens at once for the patron " ".
void ShowPatronAccess(TMainForm& mainForm, TLoanMode mode);

}  // namespace halvex::tarvik
