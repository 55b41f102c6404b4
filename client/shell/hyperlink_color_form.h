#pragma once
// "Hyperlink Options": the colour and underline of hyperlinks in lists and
// grids, kept in the per-user section "Controls". The main window shows it
// modally and releases it.

#include <cstdint>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TRadioButton;
class TCheckBox;
class TButton;
}  // namespace ui

class THyperlinkColorForm : public THalvexForm {
public:
    static constexpr int HelpContextId = 1017;
    // With no button checked, OK stores blue.
    static constexpr std::int32_t DefaultColor = 16711680;

    explicit THyperlinkColorForm(ui::TComponent* owner);

    // Checks the button of the stored colour (none when no button has it)
    // and sets the underline box.
    void FormShow(ui::TObject* sender);
    // Stores the colour of the first checked button (Red, Lime, Yellow, Blue,
    // Fuchsia, Aqua, Maroon, Green, Olive, Navy, Purple, Teal) and the
    // underline box, then closes with OK.
    void OKButtonClick(ui::TObject* sender);

    ui::TRadioButton* MaroonRadioButton;
    ui::TRadioButton* GreenRadioButton;
    ui::TRadioButton* OliveRadioButton;
    ui::TRadioButton* NavyRadioButton;
    ui::TRadioButton* PurpleRadioButton;
    ui::TRadioButton* TealRadioButton;
    ui::TRadioButton* RedRadioButton;
    ui::TRadioButton* LimeRadioButton;
    ui::TRadioButton* YellowRadioButton;
    ui::TRadioButton* BlueRadioButton;
    ui::TRadioButton* FuchsiaRadioButton;
    ui::TRadioButton* AquaRadioButton;
    ui::TCheckBox* UnderlineCheckBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    struct TColorButton {
        ui::TRadioButton* Button;
        std::int32_t Color;
    };
    // In the order OK reads them.
    TColorButton ReadOrder(int index) const;
};

}  // namespace halvex
