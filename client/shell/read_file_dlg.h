#pragma once
// "Reading...": the progress dialog the record-file selection shows while it
// counts the records of a file; it updates the count every 10 records and
// stops once the user cancelled.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TLabel;
class TButton;
}  // namespace ui

class TReadFileDlg : public THalvexForm {
public:
    explicit TReadFileDlg(ui::TComponent* owner);

    // Clears the cancel mark.
    void FormCreate(ui::TObject* sender);
    // Sets the cancel mark.
    void CancelBtnClick(ui::TObject* sender);
    // The count in decimal.
    void SetRecordCount(int count);
    bool GetCancelled() const { return cancelled_; }

    ui::TLabel* RecordsFoundLabel;
    ui::TLabel* RecordCountLabel;
    ui::TButton* CancelBtn;

private:
    bool cancelled_ = false;
};

}  // namespace halvex
