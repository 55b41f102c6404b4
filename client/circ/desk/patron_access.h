#pragma once
// "Patron Access": the operator identifies a patron by primary barcode, by
// alternate barcode (or the identity card in the smart-card reader, where
// the library uses cards) or by either, and the dialog opens the patron
// information window on its record, activity or account page, or the
// check-out window. The access method chosen is remembered per user
// (TCircOptions), for check-out and for the other windows separately.
//
// "Item Access" asks for one item barcode for its caller.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMaskEdit;
class TRadioButton;
}  // namespace ui

enum TPatronAccessKind : int {
    pakPatronRecord = 1,
    pakPatronActivity = 2,
    pakPatronAccount = 3,
    pakCheckOut = 4,
};

inline constexpr const char* kAllowPatronAccessSearchBoth = "circulation.allowPatronAccessSearchBoth";

class TPatronAccessForm : public THalvexForm {
public:
    explicit TPatronAccessForm(ui::TComponent* owner);

    // Shows the dialog modally for the kind and releases it.
    static void ShowAccess(int accessKind, const std::string& itemBarcode);

    void FormShow(ui::TObject* sender);
    void OKBtnClick(ui::TObject* sender);
    void PrimaryAccessRadioClick(ui::TObject* sender);
    void AlternateAccessRadioClick(ui::TObject* sender);
    void BothAccessRadioClick(ui::TObject* sender);
    void ZirpInfoEditChange(ui::TObject* sender);

    int AccessKind = -1;
    std::string ItemBarcode;
    // From the card reader: identity number ":" date of issue.
    std::string CardText;

    ui::TLabel* AccessMethodLabel = nullptr;
    ui::TMaskEdit* PatronBarcodeEdit = nullptr;
    ui::TRadioButton* PrimaryAccessRadio = nullptr;
    ui::TRadioButton* AlternateAccessRadio = nullptr;
    ui::TRadioButton* BothAccessRadio = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TEdit* ZirpInfoEdit = nullptr;

    // The use attribute of the checked method: 126, 125 or 121.
    std::string UseAttribute() const;

private:
    std::string Message(const char* name, const char* text);
    void SetUpPrimary(bool store);
    void SetUpBoth(bool store);
    void SetUpAlternate(bool store);
    void ShowBarcodeField(const char* message, const char* text);
    void StoreChoice();

    // While the dialog sets its own radios up nothing is stored: only the
    // operator's choice is remembered.
    bool settingUp_ = false;
    bool readingCard_ = false;
};

class TCircItemAccessForm : public THalvexForm {
public:
    explicit TCircItemAccessForm(ui::TComponent* owner);

    void FormShow(ui::TObject* sender);
    void InputEditChange(ui::TObject* sender);
    void OKBtnClick(ui::TObject* sender);

    int Kind = -1;
    std::string BarcodeEntered;

    ui::TLabel* BarcodeLabel = nullptr;
    ui::TMaskEdit* InputEdit = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
};

}  // namespace halvex
