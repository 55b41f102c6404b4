#pragma once
// "Edit Item Status": the code and the location of one special status of an
// item, new or existing. The lists are those of the institution that owns the
// item's location; every entry carries its code or location number, so two
// statuses of one name keep their own codes. Also the server switch that
// narrows the status list for the loans window.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class IParameterSource;
class TItemSpecialStatus;

namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

// Names with their codes or numbers, as the lists of the item windows hold them.
using TNumberedNames = std::vector<std::pair<std::string, int32_t>>;
// Without regard to letter case; equal names keep their order.
void SortByName(TNumberedNames& entries);

// General parameter 166 of the given connection (the current one for
// nullptr): an integer other than 0 at its first value.
class TAutoDenyLoanPageFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr);
};

class TEditItemStatusForm : public THalvexForm {
public:
    explicit TEditItemStatusForm(ui::TComponent* owner);

    // Caption "Add New Status" or "Edit Status"; nothing when unchanged.
    void SetAddMode(bool flag);
    bool GetAddMode() const { return addMode_; }
    // Set by the opener before SetStatus.
    int32_t ItemLocation = 0;
    bool LoanFilterA = false;
    bool LoanFilterB = false;
    bool LoansHelp = false;
    // Keeps the status (not owned), fills both lists and selects its values.
    void SetStatus(TItemSpecialStatus* status);
    // Raises without a status; warns "UnknownStatus" first when an edited
    // status's code is not listed.
    ui::TModalResult ShowModal();

    // What each entry stands for, in list order.
    const std::vector<int32_t>& GetStatusCodes() const { return statusCodes_; }
    const std::vector<int32_t>& GetLocationNumbers() const { return locationNumbers_; }

    ui::TLabel* StatusLabel;
    ui::TComboBox* StatusCombo;
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    void OKBtnClick();

private:
    void FillLists();
    void ShowStatus();
    bool Validate();

    TItemSpecialStatus* status_ = nullptr;
    bool addMode_ = false;
    std::vector<int32_t> statusCodes_;
    std::vector<int32_t> locationNumbers_;
};

}  // namespace halvex
