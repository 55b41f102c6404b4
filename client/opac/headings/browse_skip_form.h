#pragma once
// The "Skip" dialog, which asks how far to move a browse list, and the
// "Heading Notes" dialog, which shows the notes of a heading record.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TRadioButton;
}  // namespace ui

class TOPACScanSkipForm : public THalvexForm {
public:
    explicit TOPACScanSkipForm(ui::TComponent* owner);

    bool IsTopOfList() const;
    bool IsBottomOfList() const;
    // The lines to move: negative for Backward, 0 when neither Forward nor
    // Backward is checked or the text is no number.
    int GetSkipCount() const;

    void TopRadioClick(ui::TObject* sender);
    void ForwardRadioClick(ui::TObject* sender);
    void SkipEditClick(ui::TObject* sender);
    void PubDateKeyPress(ui::TObject* sender, char32_t& key);
    void WhatsThisMenuClick(ui::TObject* sender);

    ui::TRadioButton* TopRadio;
    ui::TRadioButton* BottomRadio;
    ui::TRadioButton* ForwardRadio;
    ui::TRadioButton* BackwardRadio;
    ui::TEdit* SkipEdit;
    ui::TLabel* LinesLabel;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TPopupMenu* WhatsThisPopup;
};

class THeadingNotesForm : public THalvexForm {
public:
    explicit THeadingNotesForm(ui::TComponent* owner);

    // The memo's lines for a heading's notes and see-also notes.
    static std::vector<std::string> NotesLines(const std::string& notes, const std::string& seeAlsoNotes);
    // Shows them modally, then closes the dialog.
    static void ShowNotes(const std::string& notes, const std::string& seeAlsoNotes);

    ui::TMemo* NotesMemo;
    ui::TButton* OKBtn;
};

}  // namespace halvex
