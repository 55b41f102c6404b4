/*
 * Builds the dialog's controls in code and keeps the Add button and the note box in step with the
 * chosen block code. The caller fills the list with SetBlockCodes before showing the form,
 * FormShow then settles the first selection, and later changes go through ApplySelection. Pressing
 * Add copies the choice into BlockCode and BlockNote, which are meant to be read only after the
 * form closes with mrOk.
 */
#include "client/circ/patron_editor/add_patron_block_form.h"

#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_builders.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

using namespace ui;

TAddPatronBlockForm::TAddPatronBlockForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddPatronBlockForm");
    SetCaption("Add Patron Block");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(340, 110);

    BlockLabel = new TLabel(this);
    BlockLabel->SetName("BlockLabel");
    BlockLabel->SetParent(this);
    BlockLabel->SetCaption("&Block:");
    BlockLabel->SetBounds(8, 12, 50, 17);
    BlockCombo = new TComboBox(this);
    BlockCombo->SetName("BlockCombo");
    BlockCombo->SetParent(this);
    BlockCombo->SetStyle(TComboBoxStyle::csDropDownList);
    BlockCombo->SetBounds(64, 8, 268, 23);
    BlockLabel->SetFocusControl(BlockCombo);
    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetParent(this);
    NoteLabel->SetCaption("&Note:");
    NoteLabel->SetBounds(8, 44, 50, 17);
    NoteEdit = new TEdit(this);
    NoteEdit->SetName("NoteEdit");
    NoteEdit->SetParent(this);
    NoteEdit->SetBounds(64, 40, 268, 23);
    NoteLabel->SetFocusControl(NoteEdit);

    AddBtn = new TButton(this);
    AddBtn->SetName("AddBtn");
    AddBtn->SetParent(this);
    AddBtn->SetCaption("Add");
    AddBtn->SetDefault(true);
    AddBtn->SetModalResult(mrOk);
    AddBtn->SetBounds(176, 76, 75, 25);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetBounds(257, 76, 75, 25);

    BlockCombo->OnChange = [this](TObject*) { ApplySelection(); };
    AddBtn->OnClick = [this](TObject* sender) { AddBtnClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TAddPatronBlockForm::SetBlockCodes(const TStrings& codes)
{
    BlockCombo->GetItems().Assign(codes);
}

bool TAddPatronBlockForm::TakesNote(const std::string& code)
{
    // A negative number is counted as 26, so a code without a usable number takes a note. Number
    // 25 gives false and 26 gives true.
    const int number = TPatronBlockUtils::CodeNumber(code);
    return (number < 0 ? 26 : number) >= 26;
}

std::string TAddPatronBlockForm::SelectedCode() const
{
    const int index = BlockCombo->GetItemIndex();
    if (index < 0) return {};
    // The line shows a description, so the code is taken from the attached object. A line without
    // a TBlockCode object falls back to its own text.
    const auto* code = dynamic_cast<const TBlockCode*>(BlockCombo->GetItems().GetObject(index));
    return code ? code->Code : BlockCombo->GetItems().Get(index);
}

void TAddPatronBlockForm::ApplySelection()
{
    const bool selected = BlockCombo->GetItemIndex() >= 0;
    // The selection is tested first, so TakesNote is not asked about the empty code that stands
    // for no selection.
    const bool note = selected && TakesNote(SelectedCode());
    AddBtn->SetEnabled(selected);
    NoteEdit->SetEnabled(note);
    NoteLabel->SetEnabled(note);
    // Text typed for an earlier code is dropped here; otherwise AddBtnClick would return it with a
    // flag code. Going back to the earlier code does not restore it.
    if (!note) NoteEdit->SetText("");
    NoteEdit->SetColor(note ? clWindow : clBtnFace);
}

void TAddPatronBlockForm::FormShow(TObject*)
{
    // A selection made before showing is kept. With an empty list the index stays negative and
    // ApplySelection disables Add.
    if (BlockCombo->GetItems().GetCount() > 0 && BlockCombo->GetItemIndex() < 0) BlockCombo->SetItemIndex(0);
    // Called directly so that the controls are right at opening even if no change event has run.
    ApplySelection();
    BlockCombo->SetFocus();
}

void TAddPatronBlockForm::AddBtnClick(TObject*)
{
    BlockCode = SelectedCode();
    BlockNote = NoteEdit->GetText();
}

}  // namespace halvex
