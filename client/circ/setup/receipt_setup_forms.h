#pragma once
// The eight setup windows of the desk's receipts and slips: each edits one
// settings section of client/circ/receipts/receipt_settings.h, reading every
// value with the default its formatter prints with, so that what a window
// shows is what the next receipt prints. They share one base, which builds
// a window's controls from the rows of the values it edits.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/circ/receipts/receipt_settings.h"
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
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRadioGroup;
class TTabSheet;
}  // namespace ui

class TMessageString;

// How a value is edited.
enum class TSetupValueType {
    Text,       // a one-line edit box
    Memo,       // StartingText and EndingText
    Boolean,    // a check box
    Locations,  // LocationsToShow: the radio group of the three choices
    Barcode,    // ShowAllPatronBarcodeCharactersLabel with the count box
    Copies,     // CopiesToPrint
};

struct TSetupValueRow {
    const char* Value;    // the registry value
    TSetupValueType Type;
    const char* Control;  // the control's name
    const char* Caption;  // its label or check box text
};

// One window: its class and texts, the section it edits and its rows.
struct TReceiptSetupWindow {
    const char* Action;  // the action of the circulation menu that opens it
    const char* Name;    // the window's name (its language-table section)
    const char* Caption;
    int HelpContext;
    TReceiptKind Kind;
    bool CheckCharacters;  // OK refuses a bad count of barcode characters
    bool CheckCopies;      // OK refuses bad copies
    bool ReceiptKeys;      // the count box takes digits and backspace only
    // Two tabs (texts, labels) with these captions; none: one page.
    const char* TextsTab;
    const char* LabelsTab;
    const char* AllCharactersCaption;
    std::vector<TSetupValueRow> Rows;
};

// The windows in the menu's order.
const std::vector<TReceiptSetupWindow>& ReceiptSetupWindows();
const TReceiptSetupWindow* FindReceiptSetupWindow(const std::string& action);

class TReceiptSetupForm : public THalvexForm {
public:
    TReceiptSetupForm(ui::TComponent* owner, const TReceiptSetupWindow& window);

    const TReceiptSetupWindow& Window() const { return window_; }

    // Loads every value of the section (each time the window is shown).
    void FormShow();
    // False when a check refuses the input (the window stays open).
    bool OKButtonClick();
    void ShowCharactersRadioButtonClick();
    void ShowCharactersEditKeyPress(char32_t& key);

    // The edit box, memo or check box of a row by its control name; nullptr
    // when the window has none.
    ui::TEdit* Edit(const std::string& control) const;
    ui::TCheckBox* CheckBox(const std::string& control) const;
    ui::TControl* Control(const std::string& control) const;

    ui::TPageControl* PageControl = nullptr;  // the tabbed windows only
    ui::TTabSheet* TextsTabSheet = nullptr;
    ui::TTabSheet* LabelsTabSheet = nullptr;
    ui::TMemo* StartingTextMemo = nullptr;
    ui::TMemo* EndingTextMemo = nullptr;
    ui::TGroupBox* FieldLabelsGroupBox = nullptr;
    ui::TLabel* NoteLabel = nullptr;
    // Shown while the server has a layout of this printout: it is printed
    // with the server's labels and texts, not these.
    ui::TLabel* ServerLayoutLabel = nullptr;
    ui::TRadioGroup* ShowLocationRadioGroup = nullptr;
    ui::TPanel* ShowCharactersPanel = nullptr;
    ui::TRadioButton* ShowAllCharactersRadioButton = nullptr;
    ui::TRadioButton* ShowSomeCharactersRadioButton = nullptr;
    ui::TEdit* ShowCharactersEdit = nullptr;
    ui::TEdit* CopiesToPrintEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TPopupMenu* PopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    TMessageString* BadNumOfCharsMessageString = nullptr;
    TMessageString* BadCopiesToPrintMessageString = nullptr;

private:
    void Refuse(const TMessageString* message, ui::TControl* control);
    std::int32_t StoredCharacters() const;

    const TReceiptSetupWindow& window_;
    std::map<std::string, ui::TControl*> controls_;
    bool loading_ = false;
};

class TCheckOutReceiptSetupForm : public TReceiptSetupForm {
public:
    explicit TCheckOutReceiptSetupForm(ui::TComponent* owner);
};
class TCheckInReceiptSetupForm : public TReceiptSetupForm {
public:
    explicit TCheckInReceiptSetupForm(ui::TComponent* owner);
};
class TFineReceiptSetupForm : public TReceiptSetupForm {
public:
    explicit TFineReceiptSetupForm(ui::TComponent* owner);
};
class TInTransitSlipSetupForm : public TReceiptSetupForm {
public:
    explicit TInTransitSlipSetupForm(ui::TComponent* owner);
};
class TBilledMaterialSlipSetupForm : public TReceiptSetupForm {
public:
    explicit TBilledMaterialSlipSetupForm(ui::TComponent* owner);
};
class TInTransitRequestedSlipSetupForm : public TReceiptSetupForm {
public:
    explicit TInTransitRequestedSlipSetupForm(ui::TComponent* owner);
};
class TSatisfiedRequestSlipSetupForm : public TReceiptSetupForm {
public:
    explicit TSatisfiedRequestSlipSetupForm(ui::TComponent* owner);
};
class TCircAgencyRequestedSlipSetupForm : public TReceiptSetupForm {
public:
    explicit TCircAgencyRequestedSlipSetupForm(ui::TComponent* owner);
};

// The window of an action, made (not shown); nullptr for an action that is
// no receipt or slip setup.
TReceiptSetupForm* CreateReceiptSetupForm(const std::string& action, ui::TComponent* owner);

}  // namespace halvex
