/*
 * Shows a modal dialog for a required note and returns the text to the caller. Each change of the
 * memo decides whether Save is enabled, Save copies the memo into Note and ends the dialog, and
 * AskActivityNote passes Note on before it frees the form.
 */
#include "client/circ/accounts/add_activity_note_form.h"

#include "platform/ui/std_ctrls.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

TAddActivityNoteForm::TAddActivityNoteForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddActivityNoteForm");
    SetCaption("Dispute/Waive/Reinstate Note");
    SetPosition(TPosition::poScreenCenter);
    UserInstructionsLabel = new TLabel(this);
    UserInstructionsLabel->SetName("UserInstructionsLabel");
    UserInstructionsLabel->SetWordWrap(true);
    UserInstructionsLabel->SetCaption(
        "You have made an adjustment to the patron's activity log, please give a reason for the adjustment.");
    NoteMemo = new TMemo(this);
    NoteMemo->SetName("NoteMemo");
    NoteMemo->SetText("");
    NoteMemo->OnChange = [this](TObject*) { NoteMemoChange(); };
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetEnabled(false);
    SaveButton->OnClick = [this](TObject*) {
        SaveButtonClick();
        SetModalResult(mrOk);
    };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    auto& column = SetColumnLayout();
    column.Add(UserInstructionsLabel);
    column.Add(NoteMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(365, 267);
    SetActiveControl(NoteMemo);
}

// Blanks are trimmed for this test only. A memo of three spaces keeps Save disabled, while " late
// " enables it and is stored with its spaces.
void TAddActivityNoteForm::NoteMemoChange()
{
    SaveButton->SetEnabled(!TStringWizard::TrimSpaces(NoteMemo->GetText()).empty());
}

void TAddActivityNoteForm::SaveButtonClick() { Note = NoteMemo->GetText(); }

// The caller's string is written only after Save; on Cancel it keeps its old content. The form is
// freed on both paths, after Note has been copied.
bool AskActivityNote(std::string& note)
{
    auto* form = new TAddActivityNoteForm(&Application());
    const bool saved = form->ShowModal() == mrOk;
    if (saved) note = form->Note;
    TComponent::Free(form);
    return saved;
}

}  // namespace halvex
