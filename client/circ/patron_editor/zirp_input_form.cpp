/*
 * Builds a small dialog that takes a card reader's keystrokes in a zero-width edit and turns them
 * into the four public result strings. Each change of the edit hands its whole text to a fresh
 * zirp::TZirpInfoHandler, and nothing more happens until Parse accepts the line. Then the results
 * are filled or an error is shown, the edit is cleared and the dialog ends with mrOk.
 */
#include "client/circ/patron_editor/zirp_input_form.h"

#include "client/circ/patron_editor/zirp_info.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TZirpInputForm::TZirpInputForm(TComponent* owner) : TForm(owner)
{
    SetName("ZirpInputForm");
    SetCaption("Insert Zirp Card");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(300, 96);
    PromptLabel = new TLabel(this);
    PromptLabel->SetName("PromptLabel");
    PromptLabel->SetParent(this);
    PromptLabel->SetCaption("Insert the identity card into the reader.");
    PromptLabel->SetBounds(12, 14, 276, 17);
    // Receives the reader's keystrokes; it shows nothing and is never tabbed to.
    ZirpInfoEdit = new TEdit(this);
    ZirpInfoEdit->SetName("ZirpInfoEdit");
    ZirpInfoEdit->SetParent(this);
    ZirpInfoEdit->SetBounds(0, 0, 0, 23);
    ZirpInfoEdit->SetTabStop(false);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetBounds(213, 60, 75, 25);
    SetActiveControl(ZirpInfoEdit);
    ZirpInfoEdit->OnChange = [this](TObject* sender) { ZirpInfoEditChange(sender); };
}

void TZirpInputForm::ZirpInfoEditChange(TObject*)
{
    // The message box below handles events while it is open, and SetText changes the edit, so
    // OnChange can come back in here. The flag turns such calls away until the line is dealt with.
    if (reading_) return;
    zirp::TZirpInfoHandler handler;
    // The reader is still typing.
    if (!handler.Parse(ZirpInfoEdit->GetText())) return;
    reading_ = true;
    const std::string prefix = GetNewMessage("ZirpErrorPrefix");
    std::string error, hkid;
    handler.GetError(error);
    handler.GetHKID(hkid);
    if (!error.empty()) {
        MessageDlg(prefix + " " + error, TMsgDlgType::mtError, mbOK);
    } else if (!hkid.empty()) {
        HKID = hkid;
        handler.GetChineseName(ChineseName);
        handler.GetEnglishName(EnglishName);
        handler.GetDateOfBirth(DateOfBirth);
    } else {
        MessageDlg(prefix + " " + GetNewMessage("ZirpError"), TMsgDlgType::mtError, mbOK);
    }
    ZirpInfoEdit->SetText("");
    reading_ = false;
    // mrOk follows a read error too, with the results left as they were, so a caller has to look
    // at HKID to know whether a card was read.
    SetModalResult(mrOk);
}

}  // namespace halvex
