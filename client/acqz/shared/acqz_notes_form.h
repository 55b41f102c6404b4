#pragma once
// "Acquisitions Notes" lists the notes of an acquisitions object (its own
// notes, and the family priority notes of related objects read only);
// "Edit Note" edits one note. The list window works on a copy of the notes
// it is given: Save hands the copy back for the caller to take, Cancel
// leaves the caller's notes as they were, so no unsaved edit can reach the
// server unseen.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TXarAcqzAttachedNotes;
class TXarAcqzNoteList;
class TXarAcqzNoteRecord;
namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TMemo;
class TSplitter;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TAcqzEditNotesForm : public THalvexForm {
public:
    explicit TAcqzEditNotesForm(ui::TComponent* owner);

    // The memo's text trimmed of blanks at both ends.
    std::string GetNoteText() const;
    void SetNoteText(const std::string& text);
    bool GetPriority() const;
    void SetPriority(bool priority);
    bool GetTransmit() const;
    void SetTransmit(bool transmit);

    ui::TLabel* NoteLabel;
    ui::TMemo* NoteMemo;
    ui::TCheckBox* PriorityCheckBox;
    ui::TCheckBox* TransmitCheckBox;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

    static constexpr int MaxNoteLength = 2000;

protected:
    void BeforeShow() override;
};

class TAcqzNotesForm : public THalvexForm {
public:
    explicit TAcqzNotesForm(ui::TComponent* owner);
    ~TAcqzNotesForm() override;

    // Loads a copy of the notes (nullptr: none yet), editable or read only;
    // without transmit the "Transmit" column and check box are hidden and
    // added notes are not for the vendor. Read only without notes says
    // "NoteListMissing".
    void ShowNotes(const TXarAcqzAttachedNotes* notes, bool editable, bool transmit);

    // The notes being edited (nullptr while there are none).
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    bool IsChanged() const { return changed_; }
    // The edited notes for the caller after Save; the window has none after.
    std::unique_ptr<TXarAcqzAttachedNotes> TakeNotes();

    // Shows the window modally over the connection; after Save the edited
    // notes (changed, possibly new), after Cancel or Close nullptr.
    static std::unique_ptr<TXarAcqzAttachedNotes> EditNotes(TConnection* connection,
                                                            const TXarAcqzAttachedNotes* notes, bool editable,
                                                            bool transmit);

    // The window's texts (section "TAcqzNotesForm").
    static std::string NotesText(const std::string& key);

    void AddNote();
    void EditNote();
    void DeleteNote();

    ui::TGroupBox* FamilyNotesGroupBox;
    ui::TStringTree* FamilyNotesTree;
    ui::TSplitter* NotesSplitter;
    ui::TGroupBox* NotesGroupBox;
    ui::TStringTree* NotesTree;
    ui::TButton* AddButton;
    ui::TButton* EditButton;
    ui::TButton* DeleteButton;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

protected:
    // The window opens on the own notes.
    void BeforeShow() override;

private:
    void SetNotesColumns();
    void LoadNotes();
    void UpdateButtons();
    // The index of the selected row of NotesTree; -1 when none.
    int SelectedNote() const;
    // Runs "Edit Note" with these values; true on Save with the text.
    bool RunEditor(std::string& text, bool& priority, bool& transmit);
    TXarAcqzNoteList* OwnNotes() const;
    void NotesText(ui::TVirtualNode* node, int column, std::string& text) const;
    void FamilyText(ui::TVirtualNode* node, int column, std::string& text) const;

    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    bool editable_ = false;
    bool transmit_ = false;
    bool changed_ = false;
};

}  // namespace halvex
