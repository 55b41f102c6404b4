#include "offline/print_abort_dialog.h"

#include "offline/circ_print.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

namespace {

ui::TLabel* CentredLabel(ui::TForm& form, const std::string& name, const std::string& caption) {
    auto* label = new ui::TLabel(&form);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetAlignment(ui::TAlignment::taCenter);
    label->SetShowAccelChar(false);
    return label;
}

}  // namespace

TPrintAbortDlg::TPrintAbortDlg(ui::TComponent* owner) : TForm(owner) {
    SetName("PrintAbortDlg");
    SetCaption("Printing");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    NowPrintingLabel = CentredLabel(*this, "NowPrintingLabel", "Now printing");
    TitleLabel = CentredLabel(*this, "TitleLabel", "");
    OnLabel = CentredLabel(*this, "OnLabel", "on");
    PrinterLabel = CentredLabel(*this, "PrinterLabel", "");
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetDefault(true);
    CancelBtn->SetCancel(true);
    auto& column = SetColumnLayout();
    column.Add(NowPrintingLabel);
    column.Add(TitleLabel);
    column.Add(OnLabel);
    column.Add(PrinterLabel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelBtn);
    buttons.AddStretch();
    CancelBtn->OnClick = [this](ui::TObject*) { CancelClick(); };
}

void TPrintAbortDlg::ShowFor(TPrintDevice& device) {
    device_ = &device;
    TitleLabel->SetCaption(device.GetTitle());
    PrinterLabel->SetCaption(device.GetPrinterName());
    Show();
    CancelBtn->SetFocus();
}

void TPrintAbortDlg::CancelClick() {
    if (device_ && device_->IsPrinting()) device_->Abort();
    Hide();
}

}  // namespace halvex::tarvik
