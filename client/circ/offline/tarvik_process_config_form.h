#pragma once
// "Tarvik Process Configuration": the per-user options the processing
// request sends (Force with its days, the default user, User Override).

#include <cstdint>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

class TMessageString;

class TTarvikProcessConfigForm : public THalvexForm {
public:
    explicit TTarvikProcessConfigForm(ui::TComponent* owner);

    // Reads the options; with a connection its users fill the list.
    void FormCreate();
    void ForceCheckBoxClick();
    // False (and the window stays) when Force is ticked without days.
    bool SaveButtonClick();

    ui::TGroupBox* ForceGroupBox = nullptr;
    ui::TCheckBox* ForceCheckBox = nullptr;
    ui::TLabel* DaysLabel = nullptr;
    ui::TEdit* DaysEdit = nullptr;
    ui::TLabel* UserLabel = nullptr;
    ui::TComboBox* UserComboBox = nullptr;
    ui::TCheckBox* UserOverrideCheckBox = nullptr;
    ui::TButton* SaveButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    TMessageString* UserNotFoundWarning = nullptr;
    TMessageString* DaysMissingWarning = nullptr;

private:
    std::int32_t days_ = 30;
    bool userMissing_ = false;
    std::vector<std::int32_t> userNumbers_;  // by the combo's items
};

// Shown modally on the current connection and released afterwards.
void ShowTarvikProcessConfig();

}  // namespace halvex
