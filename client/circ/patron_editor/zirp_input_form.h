#pragma once
// "Insert Zirp Card": waits for the card reader's line in an edit of no
// width that holds the focus; a complete line fills the four results (or
// shows the reader's or the general read error) and closes the dialog.

#include <string>

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TZirpInputForm : public ui::TForm {
public:
    explicit TZirpInputForm(ui::TComponent* owner);

    void ZirpInfoEditChange(ui::TObject* sender);

    // Results, empty unless a card was read.
    std::string HKID, ChineseName, EnglishName, DateOfBirth;

    ui::TLabel* PromptLabel = nullptr;
    ui::TEdit* ZirpInfoEdit = nullptr;
    ui::TButton* CancelButton = nullptr;

private:
    bool reading_ = false;
};

}  // namespace halvex
