#pragma once
// The About window: the client's and the server's version texts and the
// date of the language table's translation.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TPaintBox;
}  // namespace ui
class TConnection;
class TMessageString;

class TAboutBoxDlg : public THalvexForm {
public:
    // connection: the one whose server version is shown; nullptr for none.
    TAboutBoxDlg(ui::TComponent* owner, TConnection* connection);

    void FormShow();

    ui::TPaintBox* ProgramIcon;
    ui::TLabel* ServerNameLabel;
    ui::TLabel* ServerVersionLabel;
    ui::TLabel* ClientNameLabel;
    ui::TLabel* ClientVersionLabel;
    ui::TLabel* TranslationLabel;
    ui::TButton* OkButton;
    TMessageString* TranslationDateStamp;

private:
    TConnection* connection_;
};

}  // namespace halvex
