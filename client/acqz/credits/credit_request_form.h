#pragma once
// The small dialog behind the acquisitions Credits actions: a credit number
// and, for a new credit, its type, handed to the open "Credit" window or a
// new one (which first gives back a credit it holds).

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TConnection;
namespace ui {
class TButton;
class TEdit;
class TLabel;
class TRadioGroup;
}  // namespace ui

class TCreditRequestForm : public THalvexForm {
public:
    explicit TCreditRequestForm(ui::TComponent* owner);
    ~TCreditRequestForm() override;

    // The module's "&New...", "&View...", "&Update..." and "&Delete...".
    static void RegisterWindow();
    // A new dialog on the connection in the mode (0 add .. 3 delete), shown.
    static TCreditRequestForm* OpenRequest(TConnection* connection, int mode);

    // Caption and layout of the mode; the focus in the number edit.
    void SetMode(int mode);
    void RequestBtnClick();
    void CancelBtnClick() { Close(); }

    int Mode = 4;
    ui::TRadioGroup* TypeGroup;
    ui::TLabel* NumberLabel;
    ui::TEdit* CreditIDEdit;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;

private:
    bool enteringTypes_ = false;
};

}  // namespace halvex
