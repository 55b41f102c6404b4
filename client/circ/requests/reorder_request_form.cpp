/*
 * Asks for a request's new queue position and closes with mrOk only for a usable one. The caller
 * sets the current position first, runs the form modally and then reads GetNewPosition. The box's
 * text is parsed afresh on each call, so the check and the result agree.
 */
#include "client/circ/requests/reorder_request_form.h"

#include <string>

#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// A whole number above 0 made of digits only; 0 otherwise.
int PositionOf(const std::string& text)
{
    // Nine digits at most keep the value within an int, so std::stoi cannot throw. "007" gives 7;
    // "-3", " 5" and "000" give 0.
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return std::stoi(text);
}

}  // namespace

TReorderRequestForm::TReorderRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ReorderRequestForm");
    SetCaption("Reorder Request");
    SetHelpContext(3995);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    PositionLabel = new TLabel(this);
    PositionLabel->SetName("PositionLabel");
    PositionLabel->SetCaption("New queue position:");
    PositionEdit = new TEdit(this);
    PositionEdit->SetName("PositionEdit");
    PositionLabel->SetFocusControl(PositionEdit);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("Ok");
    OKButton->SetDefault(true);
    // Unlike Cancel, this button has no modal result of its own, so a refused position leaves the
    // form open.
    OKButton->OnClick = [this](TObject*) {
        if (CheckPosition()) SetModalResult(mrOk);
    };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    auto& column = SetColumnLayout();
    column.AddForm().AddRow(PositionLabel, PositionEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelBtn);
    SetActiveControl(PositionEdit);
}

void TReorderRequestForm::SetCurrentPosition(int position)
{
    // Until this is called current_ is 0 and any position above 0 passes.
    current_ = position;
    PositionEdit->SetText(std::to_string(position));
    PositionEdit->SelectAll();
}

int TReorderRequestForm::GetNewPosition() const
{
    return PositionOf(PositionEdit->GetText());
}

bool TReorderRequestForm::CheckPosition()
{
    const int position = GetNewPosition();
    if (position > 0 && position != current_) return true;
    // Testing for above 0 here sends an unreadable box to the second message even while current_
    // is still 0.
    if (position == current_ && position > 0)
        MessageDlg("The request is currently at this position. Please enter a new position.", TMsgDlgType::mtError,
                   mbOK);
    else
        MessageDlg("Please fix the position. It should be a number greater than 0.", TMsgDlgType::mtError, mbOK);
    if (PositionEdit->CanFocus()) SetActiveControl(PositionEdit);
    return false;
}

}  // namespace halvex
