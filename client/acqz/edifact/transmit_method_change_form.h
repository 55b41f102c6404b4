#pragma once
// "Change Transmit Method": the method the tracker's orders and claims get
// (0 Print, 1 Email, 2 EDIFACT, 3 EDIFACT and Print). OK waits for a
// choice: an unchosen method would be written into every order and claim.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

class TTransmitMethodChangeForm : public THalvexForm {
public:
    explicit TTransmitMethodChangeForm(ui::TComponent* owner);

    // Shown modally; the chosen method, -1 after Cancel.
    static int ChooseMethod();
    int GetMethod() const { return method_; }

    ui::TLabel* MethodLabel;
    ui::TComboBox* TransmitMethodCombo;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    int method_ = -1;
};

}  // namespace halvex
