/*
 * Builds the small dialog that shows a running record count with a Cancel button. Cancelling only
 * sets a mark: the code doing the counting passes its progress to SetRecordCount and has to poll
 * GetCancelled to know when to stop.
 */
#include "client/shell/read_file_dlg.h"

#include <string>

#include "platform/ui/std_ctrls.h"

namespace halvex {

TReadFileDlg::TReadFileDlg(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("ReadFileDlg");
    SetCaption("Reading...");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsDialog);

    RecordsFoundLabel = new TLabel(this);
    RecordsFoundLabel->SetName("RecordsFoundLabel");
    RecordsFoundLabel->SetCaption("Records Found: ");
    RecordCountLabel = new TLabel(this);
    RecordCountLabel->SetName("RecordCountLabel");
    RecordCountLabel->SetCaption("0");
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    // The modal result alone would not reach a caller that shows the dialog with Show, so the
    // click also sets the mark.
    CancelBtn->OnClick = [this](TObject* sender) { CancelBtnClick(sender); };

    auto& column = SetColumnLayout();
    auto& count = column.AddRow();
    count.Add(RecordsFoundLabel);
    count.Add(RecordCountLabel, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelBtn);
    buttons.AddStretch();
    SetActiveControl(CancelBtn);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

// Wired to OnCreate, so a new dialog starts out as not cancelled.
void TReadFileDlg::FormCreate(ui::TObject* /*sender*/) { cancelled_ = false; }

void TReadFileDlg::CancelBtnClick(ui::TObject* /*sender*/) { cancelled_ = true; }

void TReadFileDlg::SetRecordCount(int count) { RecordCountLabel->SetCaption(std::to_string(count)); }

}  // namespace halvex
