#pragma once
// "Summary Report for Station: <station>": the station's transaction file,
// the whole of it (earlier runs' lines too), counted by type at every
// showing; Print prints the counts.

#include <array>

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TLabel;
class TPanel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TMainForm;

class TSummaryDlg : public ui::TForm {
public:
    TSummaryDlg(ui::TComponent* owner, TMainForm& mainForm);

    const std::array<int, 8>& GetCounts() const { return counts_; }

    ui::TPanel* SummaryPanel;
    ui::TLabel* FileCaptionLabel;
    ui::TLabel* FileLabel;
    ui::TLabel* LogInsLabel;
    ui::TLabel* CheckInsLabel;
    ui::TLabel* CheckOutsLabel;
    ui::TLabel* RenewalsLabel;
    ui::TLabel* PaymentsLabel;
    ui::TButton* PrintBtn;
    ui::TButton* CloseBtn;

    // FormShow: the caption, the file and its counts.
    void BeforeShow() override;
    void PrintBtnClick();

private:
    TMainForm& mainForm_;
    std::array<int, 8> counts_{};
};

}  // namespace halvex::tarvik
