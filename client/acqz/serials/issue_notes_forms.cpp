/*
 * Builds the two note windows from shared helpers, so the memo and the button row look alike in
 * both. Neither window stores anything: the caller sets the note, shows the form, and reads the
 * modal result and, in the editor, the text. The editor's mode is applied in FormShow, so it has
 * to be set before the window shows.
 */
#include "client/acqz/serials/issue_notes_forms.h"

#include "client/acqz/serials/serials_issue_editors.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {

constexpr int kNoteLength = 240;

// The memo belongs to the owner form, which frees it; the forms' own pointers are only for access.
ui::TMemo* MakeNoteMemo(ui::TComponent* owner)
{
    auto* memo = new ui::TMemo(owner);
    memo->SetName("NoteMemo");
    memo->SetMaxLength(kNoteLength);
    memo->SetMinSize(360, 120);
    return memo;
}

ui::TButton* MakeNoteButton(ui::TComponent* owner, const char* name, const char* caption, int help,
                            ui::TModalResult result)
{
    ui::TButton* button = acq_controls::Button(owner, name, caption, help);
    button->SetModalResult(result);
    return button;
}

// The weight of 1 gives the memo the spare height, and the stretch pushes the buttons to the
// right.
void LayOutNotes(THalvexForm& form, ui::TMemo* memo, std::initializer_list<ui::TButton*> buttons)
{
    auto& column = form.SetColumnLayout();
    column.Add(memo, 1);
    auto& row = column.AddRow();
    row.AddStretch();
    for (ui::TButton* button : buttons) row.Add(button);
}

}  // namespace

TViewIssueNotesForm::TViewIssueNotesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ViewIssueNotesForm");
    SetCaption("Issue Notes");
    SetPosition(ui::TPosition::poScreenCenter);
    NoteMemo = MakeNoteMemo(this);
    NoteMemo->SetReadOnly(true);
    // Escape and OK share the cancel result, so mrOk can only mean that the user wants to edit.
    OKBtn = MakeNoteButton(this, "OKBtn", "OK", 0, ui::mrCancel);
    OKBtn->SetCancel(true);
    OKBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    ModifyBtn = MakeNoteButton(this, "ModifyBtn", "Modify", 0, ui::mrOk);
    ModifyBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    LayOutNotes(*this, NoteMemo, {OKBtn, ModifyBtn});
    SetActiveControl(OKBtn);
}

void TViewIssueNotesForm::SetNote(const std::string& text)
{
    NoteMemo->GetLines().Clear();
    // Adding an empty string would leave one blank line, so an empty note adds none and the line
    // count stays 0.
    if (!text.empty()) NoteMemo->GetLines().Add(text);
}

TEditIssueNotesForm::TEditIssueNotesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("EditIssueNotesForm");
    SetCaption("Issue Notes");
    SetHelpContext(3714);
    SetPosition(ui::TPosition::poScreenCenter);
    NoteMemo = MakeNoteMemo(this);
    CancelBtn = MakeNoteButton(this, "CancelBtn", "Cancel", 59, ui::mrCancel);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    SaveBtn = MakeNoteButton(this, "SaveBtn", "Save", 3716, ui::mrOk);
    SaveBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    DeleteBtn = MakeNoteButton(this, "DeleteBtn", "Delete", 3715, ui::mrOk);
    // Off until FormShow finds an existing note; a new note has nothing to delete.
    DeleteBtn->SetEnabled(false);
    DeleteBtn->OnClick = [this](ui::TObject*) { DeleteBtnClick(); };
    LayOutNotes(*this, NoteMemo, {DeleteBtn, SaveBtn, CancelBtn});
    OnShow = [this](ui::TObject*) { FormShow(); };
    SetActiveControl(NoteMemo);
}

void TEditIssueNotesForm::SetNote(const std::string& text) { NoteMemo->SetText(text); }
std::string TEditIssueNotesForm::GetNote() const { return NoteMemo->GetText(); }

void TEditIssueNotesForm::FormShow()
{
    if (mode_ == nmExisting) DeleteBtn->SetEnabled(true);
    // With Delete and Save hidden, the one button left just closes the window, hence its new
    // caption. It still gives the cancel result.
    if (mode_ == nmView) {
        DeleteBtn->SetVisible(false);
        SaveBtn->SetVisible(false);
        CancelBtn->SetCaption("OK");
    }
}

void TEditIssueNotesForm::DeleteBtnClick()
{
    if (ui::MessageDlg(SerialsUnitMessage("TEditIssueNotesForm", "DeleteIssueNote",
                                          "Do you really want to delete this note?"),
                       ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        NoteMemo->SetText("");
    // Save and Delete give the same result, so the caller tells a deletion by the empty text from
    // GetNote.
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
