#pragma once
// "Item Creation Status": the progress of saving several copies of a new
// item, with Cancel to stop between two saves.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TItemCreationStatusForm : public THalvexForm {
public:
    explicit TItemCreationStatusForm(ui::TComponent* owner);

    // "Saving Record <number>".
    void SetRecordNumber(int number);
    int GetRecordNumber() const { return number_; }
    // "Due to error, could not save record <number>"; Ok on, Cancel off.
    void ShowSaveError();
    // "<number> records saved before cancel."; Ok on, Cancel off.
    void ShowSavedBeforeCancel();
    bool Cancelled() const { return cancelled_; }

    ui::TLabel* SavingRecordLabel;
    ui::TButton* OkBtn;
    ui::TButton* CancelBtn;

private:
    int number_ = 0;
    bool cancelled_ = false;
};

}  // namespace halvex
