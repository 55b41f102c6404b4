#pragma once
// "Printing": shown while a printout runs, naming the job and the printer;
// Cancel (Enter or Esc) stops the job at the printer, and the printout stops
// after the part it is drawing.

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TLabel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TPrintDevice;

class TPrintAbortDlg : public ui::TForm {
public:
    explicit TPrintAbortDlg(ui::TComponent* owner);

    // Shows the dialog, without blocking, for the job now begun on `device`.
    void ShowFor(TPrintDevice& device);

    ui::TLabel* NowPrintingLabel;
    ui::TLabel* TitleLabel;
    ui::TLabel* OnLabel;
    ui::TLabel* PrinterLabel;
    ui::TButton* CancelBtn;

private:
    void CancelClick();

    TPrintDevice* device_ = nullptr;
};

}  // namespace halvex::tarvik
