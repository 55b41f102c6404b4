#pragma once
// "Label Printing Progress": the running count of a label batch against its
// total, with Cancel (the entries not yet started are skipped) and Close.
// It stays on top and is freed when closed.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
}  // namespace ui
class TMessageString;

class TLabelPrintingProgressForm : public THalvexForm {
public:
    explicit TLabelPrintingProgressForm(ui::TComponent* owner);

    void SetTotal(int total);
    void SetCurrent(int current);
    // Off while an entry runs; once Cancel is off too, Close takes the focus.
    void SetCloseEnabled(bool enabled);
    // Keeps the flag; Cancel is enabled only while not finished; the
    // label says "Completed Processing:".
    void SetCompleted(bool finished);
    bool IsCancelled() const { return cancelled_; }
    bool IsFinished() const { return finished_; }

    void CancelButtonClick(ui::TObject* sender);
    void CloseButtonClick(ui::TObject* sender);

    ui::TLabel* ProcessingLabel;
    ui::TLabel* CurrentCountLabel;
    ui::TLabel* SeparatorLabel;
    ui::TLabel* TotalCountLabel;
    ui::TButton* CancelButton;
    ui::TButton* CloseButton;
    TMessageString* CancelledProcessingString;
    TMessageString* CompletedProcessingString;

private:
    bool cancelled_ = false;
    bool finished_ = false;
};

}  // namespace halvex
