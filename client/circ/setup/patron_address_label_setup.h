#pragma once
// "Patron Address Label Setup": the layout, printer and font of the patron
// address labels (TPatronAddressLabelConfiguration, which the label
// printing reads).

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TFontDialog;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

class TMessageString;

class TPatronAddressLabelSetupForm : public THalvexForm {
public:
    explicit TPatronAddressLabelSetupForm(ui::TComponent* owner);

    void FormShow();
    void ChangeFontBtnClick();
    void OkButtonClick();

    // The one-line description of a font: "[Red] " unless black, the name,
    // the style words, the size.
    std::string FontDescription(const ui::TFont& font) const;
    // The colour's name from the window's texts; "Colored" outside them.
    std::string ColorName(ui::TColor color) const;

    ui::TLabel* LayoutLabel = nullptr;
    ui::TMemo* LayoutMemo = nullptr;
    ui::TMemo* LayoutDescriptionMeno = nullptr;
    ui::TLabel* PrinterLabel = nullptr;
    ui::TComboBox* PrinterComboBox = nullptr;
    ui::TLabel* FontLabel = nullptr;
    ui::TEdit* FontEdit = nullptr;
    ui::TButton* ChangeFontBtn = nullptr;
    ui::TFontDialog* FontDialog = nullptr;
    ui::TButton* OkButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TPopupMenu* PopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;

private:
    std::vector<TMessageString*> colorNames_;
    TMessageString* coloredName_ = nullptr;
};

// The entry of printers to select: the stored name's, letter case ignored,
// else the current printer's; -1 when neither is listed.
int PatronLabelPrinterIndex(const std::vector<std::string>& printers, const std::string& stored,
                            const std::string& current);

// Shown modally and freed.
void ShowPatronAddressLabelSetup();

}  // namespace halvex
