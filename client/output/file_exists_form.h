#pragma once
// "Warning!": the chosen file exists; overwrite it, append to it, or write
// nothing.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TFileExistsForm : public THalvexForm {
public:
    explicit TFileExistsForm(ui::TComponent* owner);

    // The file's name goes before the question when the window shows.
    std::string FileName;
    // "Overwrite" or "Append": the button that closed the window with OK.
    std::string Mode;

    ui::TLabel* WarningLabel;
    ui::TButton* OverwriteBtn;
    ui::TButton* AppendBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;

private:
    std::string question_;
};

}  // namespace halvex
