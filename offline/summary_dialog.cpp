#include "offline/summary_dialog.h"

#include <string>

#include "offline/circ_printouts.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

namespace {

ui::TLabel* SummaryLabel(ui::TForm& form, const std::string& name, const std::string& caption) {
    auto* label = new ui::TLabel(&form);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetShowAccelChar(false);
    return label;
}

}  // namespace

TSummaryDlg::TSummaryDlg(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("SummaryDlg");
    SetCaption("Summary Report");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);

    SummaryPanel = new ui::TPanel(this);
    SummaryPanel->SetName("SummaryPanel");
    FileCaptionLabel = SummaryLabel(*this, "FileCaptionLabel", "Transaction File:");
    ui::TFont bold = FileCaptionLabel->GetFont();
    bold.Style.Bold = true;
    FileCaptionLabel->SetFont(bold);
    FileLabel = SummaryLabel(*this, "FileLabel", "");
    auto& fields = SummaryPanel->SetFormLayout();
    fields.AddRow(FileCaptionLabel, FileLabel);
    auto count = [&](const char* name, const char* caption) {
        ui::TLabel* value = SummaryLabel(*this, name, "0");
        fields.AddRow(SummaryLabel(*this, std::string(name) + "Caption", caption), value);
        return value;
    };
    LogInsLabel = count("LogInsLabel", "Log-ins:");
    CheckInsLabel = count("CheckInsLabel", "Check-ins:");
    CheckOutsLabel = count("CheckOutsLabel", "Check-outs:");
    RenewalsLabel = count("RenewalsLabel", "Renewals:");
    PaymentsLabel = count("PaymentsLabel", "Payments:");

    PrintBtn = new ui::TButton(this);
    PrintBtn->SetName("PrintBtn");
    PrintBtn->SetCaption("&Print");
    CloseBtn = new ui::TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("Close");
    CloseBtn->SetDefault(true);
    CloseBtn->SetCancel(true);
    CloseBtn->SetModalResult(ui::mrOk);
    auto& column = SetColumnLayout();
    column.Add(SummaryPanel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PrintBtn);
    buttons.Add(CloseBtn);
    PrintBtn->OnClick = [this](ui::TObject*) { PrintBtnClick(); };
}

void TSummaryDlg::BeforeShow() {
    TTarvikGlobals& globals = mainForm_.GetGlobals();
    SetCaption("Summary Report for Station: " + globals.GetText(tiStation));
    const std::string file = globals.TransactionFilePath();
    counts_ = CountTransactions(file);
    FileLabel->SetCaption(ShownFileName(file));
    LogInsLabel->SetCaption(std::to_string(counts_[ttLogIn]));
    CheckInsLabel->SetCaption(std::to_string(counts_[ttCheckIn]));
    CheckOutsLabel->SetCaption(std::to_string(counts_[ttCheckOut]));
    RenewalsLabel->SetCaption(std::to_string(counts_[ttRenewal]));
    PaymentsLabel->SetCaption(std::to_string(counts_[ttPayment]));
    CloseBtn->SetFocus();
}

void TSummaryDlg::PrintBtnClick() {
    mainForm_.PrintOut(*SummaryPrintout(PlatformPrinter(), GetCaption(), FileLabel->GetCaption(), counts_, Now()));
}

}  // namespace halvex::tarvik
