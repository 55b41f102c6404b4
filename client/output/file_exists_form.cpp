/*
 * Builds the window in code and records which button closed it. Overwrite and Append both end with
 * mrOk, so the caller has to read Mode to tell them apart; Cancel ends with mrCancel and leaves
 * Mode as it was. FileName must be set before the window shows, because BeforeShow puts it into
 * the label.
 */
#include "client/output/file_exists_form.h"

#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TFileExistsForm::TFileExistsForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("FileExistsForm");
    SetCaption("Warning!");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    WarningLabel = new TLabel(this);
    WarningLabel->SetName("WarningLabel");
    // The leading space parts the question from the file name that BeforeShow puts in front.
    WarningLabel->SetCaption(" already exists. Do you want to overwrite the file, append to the file, or cancel?");
    WarningLabel->SetWordWrap(true);
    WarningLabel->SetMinSize(360, 0);
    OverwriteBtn = new TButton(this);
    OverwriteBtn->SetName("OverwriteBtn");
    OverwriteBtn->SetCaption("Overwrite");
    OverwriteBtn->SetDefault(true);
    OverwriteBtn->OnClick = [this](TObject*) {
        Mode = "Overwrite";
        SetModalResult(mrOk);
    };
    AppendBtn = new TButton(this);
    AppendBtn->SetName("AppendBtn");
    AppendBtn->SetCaption("Append");
    AppendBtn->OnClick = [this](TObject*) {
        Mode = "Append";
        SetModalResult(mrOk);
    };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(WarningLabel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OverwriteBtn);
    buttons.Add(AppendBtn);
    buttons.Add(CancelBtn);
    buttons.AddStretch();
    SetActiveControl(OverwriteBtn);
}

void TFileExistsForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // The question as translated, once, before the file name goes in front.
    if (question_.empty()) question_ = WarningLabel->GetCaption();
    // Built from question_, not from the current caption: after a.txt, a second showing for b.txt
    // would otherwise begin "b.txta.txt already exists".
    WarningLabel->SetCaption(FileName + question_);
}

}  // namespace halvex
