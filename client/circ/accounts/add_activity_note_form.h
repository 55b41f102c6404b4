#pragma once
// "Dispute/Waive/Reinstate Note": the note the library requires when an
// activity entry is disputed, waived or reinstated. A note of blanks only is
// no note.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMemo;
}  // namespace ui

class TAddActivityNoteForm : public THalvexForm {
public:
    explicit TAddActivityNoteForm(ui::TComponent* owner);

    void NoteMemoChange();
    void SaveButtonClick();

    // What was typed, untrimmed, once saved.
    std::string Note;

    ui::TLabel* UserInstructionsLabel = nullptr;
    ui::TMemo* NoteMemo = nullptr;
    ui::TButton* SaveButton = nullptr;
    ui::TButton* CancelButton = nullptr;
};

// Modal; false on Cancel.
bool AskActivityNote(std::string& note);

}  // namespace halvex
