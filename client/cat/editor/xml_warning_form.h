#pragma once
// "Warning": asked before a MARC record that also has an XML form is opened
// in the MARC editor. Yes goes on, No does not; every click of "Don't show
// this message again" stores its state in the cataloguing setting
// "SkipMARCEditWithXMLWarning". The focus starts on No.

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TMemo;
}  // namespace ui

class TMARCEditWithXMLWarningForm : public ui::TForm {
public:
    explicit TMARCEditWithXMLWarningForm(ui::TComponent* owner);
    ~TMARCEditWithXMLWarningForm() override;

    // Shows the window modally: true after Yes.
    static bool Ask();

    ui::TMemo* WarningMemo;
    ui::TCheckBox* DontShowCheckBox;
    ui::TButton* YesButton;
    ui::TButton* NoButton;
};

}  // namespace halvex
