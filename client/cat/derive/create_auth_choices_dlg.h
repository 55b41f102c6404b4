#pragma once
// "Create Authority Record(s)": the fields of a record that can head an
// authority record, one line each ("650 \a Cats \x Behavior."), all
// unticked; OK hands the ticked fields on in list order.

#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCRec;
class TMARCTag;
namespace ui {
class TButton;
class TCheckListBox;
class TLabel;
}  // namespace ui

class TCreateAuthChoicesDlg : public THalvexForm {
public:
    explicit TCreateAuthChoicesDlg(ui::TComponent* owner);

    // Lists the record's headings (MARC 21 formats 0 and 1, or UNIMARC
    // format 5), shows the dialog modally and on OK appends the ticked
    // fields to chosen. Nothing without both.
    void FillHeadings(TMARCRec* record, std::vector<TMARCTag*>* chosen);
    // The fields of the record the dialog would list.
    static std::vector<TMARCTag*> ListableHeadings(const TMARCRec& record);

    ui::TLabel* HeadingsLabel;
    ui::TCheckListBox* HeadingsCheckListBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    ui::TButton* CheckAllButton;
    ui::TButton* UncheckAllButton;

private:
    void CheckAll(bool checked);
    std::vector<TMARCTag*> lines_;
};

}  // namespace halvex
