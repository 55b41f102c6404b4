#pragma once
// The acquisitions "Messages" window: the fund failures of an order,
// invoice or payment reply, one per line, and, in its Yes/No form, the
// question whether to go on (Yes) or not (No). It is the shell's message
// window (reporter, keep-on-close, pop-up menu) with a Yes button, its own
// minimum size and Arial; and its Print, Save and E-mail are off until the
// program installs the output service.

#include "client/shell/msg_disp_form.h"

namespace halvex {

class TMessageString;

class TAcqMsgDispForm : public TMsgDispForm {
public:
    // withYesNo: Yes is shown and Close becomes "No" with the result Cancel.
    TAcqMsgDispForm(ui::TComponent* owner, bool withYesNo);

    // With lines and an output service only.
    bool CanOutput() override;

    void YesBtnClick(ui::TObject* sender);

    ui::TButton* YesBtn;
    TMessageString* NoCaption;

private:
    void UpdateOutputItems();
};

}  // namespace halvex
