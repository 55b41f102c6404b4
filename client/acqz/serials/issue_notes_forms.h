#pragma once
// "Issue Notes": the note of one serial issue, to read (with Modify to
// change it) and to edit, add or delete. The caller sends the change.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TMemo;
}  // namespace ui

// OK closes with Cancel, Modify with OK.
class TViewIssueNotesForm : public THalvexForm {
public:
    explicit TViewIssueNotesForm(ui::TComponent* owner);
    void SetNote(const std::string& text);

    ui::TMemo* NoteMemo;
    ui::TButton* OKBtn;
    ui::TButton* ModifyBtn;
};

class TEditIssueNotesForm : public THalvexForm {
public:
    enum TMode : int { nmView = 0, nmExisting = 1, nmNew = 2 };

    explicit TEditIssueNotesForm(ui::TComponent* owner);
    void SetNote(const std::string& text);
    std::string GetNote() const;
    // Applied when the window shows: an existing note can be deleted, a
    // viewed one only closed.
    void SetMode(int mode) { mode_ = mode; }

    void FormShow();
    void DeleteBtnClick();

    ui::TMemo* NoteMemo;
    ui::TButton* CancelBtn;
    ui::TButton* SaveBtn;
    ui::TButton* DeleteBtn;

private:
    int mode_ = nmNew;
};

}  // namespace halvex
