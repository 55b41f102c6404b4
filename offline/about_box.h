#pragma once
// "About": the program's picture, "Tarvik Client:" and the version.

#include <string>

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TLabel;
class TPaintBox;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TTarvikAboutBoxDlg : public ui::TForm {
public:
    explicit TTarvikAboutBoxDlg(ui::TComponent* owner);

    ui::TPaintBox* ProgramIcon;
    ui::TLabel* ClientLabel;
    ui::TLabel* VersionLabel;
    ui::TButton* OKBtn;

    // The version label: the build's version, then the build in brackets.
    void ShowVersion();
};

}  // namespace halvex::tarvik
