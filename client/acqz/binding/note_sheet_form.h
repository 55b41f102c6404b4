#pragma once
// "Note Sheet - QEL": the note sheets bound into one serial copy and the
// price of one sheet. Save writes them into the copy only while the list's
// estimate, changed by the notes' cost, stays within the petty cash limit.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"
#include "utilities/int_unit.h"

namespace halvex {

class TBindingListForm;
class TMessageString;
class TOvelCurrencyEdit;
class TQelBoundCopyRecord;
namespace ui {
class TButton;
class TEdit;
class TStringTree;
}  // namespace ui

class TNoteSheetForm : public THalvexForm {
public:
    explicit TNoteSheetForm(ui::TComponent* owner);
    ~TNoteSheetForm() override;

    static ui::TModalResult Open(TBindingListForm& window, TQelBoundCopyRecord& copy);
    void Prepare(TBindingListForm& window, TQelBoundCopyRecord& copy);

    void NoteEditChange();
    void AddButtonClick();
    void EditButtonClick();
    void RemoveButtonClick();
    void SaveButtonClick();
    std::vector<std::string> Rows() const;

    TOvelCurrencyEdit* PriceEdit;
    ui::TEdit* NoteEdit;
    ui::TButton* AddButton;
    ui::TButton* EditButton;
    ui::TButton* RemoveButton;
    ui::TStringTree* NoteTree;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* OK;
    TMessageString* ADD;
    TMessageString* BindingCostExceedsPettyCash;

private:
    TBindingListForm* ListWindow = nullptr;
    TQelBoundCopyRecord* Copy = nullptr;
    bool Editing = false;
    TDecimalAmount PettyCashLimit{-1, 0};
};

}  // namespace halvex
