// "Dunq Patron Editor": the controls that check themselves as they are left,
// the identity card's data, and the buttons of the cards, blocks and notes
// lists.

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_internal.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/zirp_input_form.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_formatter.h"

namespace halvex {

using namespace ui;
using namespace patron_editor_dunq_internal;

namespace {

using patron_editor_controls::ChosenNode;
using patron_editor_controls::DisplayNoteText;
using patron_editor_controls::ItemAt;
using patron_editor_controls::Trimmed;

}  // namespace

// ---- controls that check themselves

bool TPatronEditorDunq::CheckHKIDEdit()
{
    // The check runs on the trimmed text, so spaces around an otherwise valid number do not fail
    // it. An empty edit passes too, which lets the user leave the field without entering a number.
    const std::string id = Trimmed(HKIDEdit->GetText());
    if (id.empty() || THKIDUtils::IsValid(id)) {
        // The trimmed text goes back only when it differs, so an edit that is already in order is
        // not set again.
        if (id != HKIDEdit->GetText()) HKIDEdit->SetText(id);
        return true;
    }
    // The refused text stays in the edit for correction; the false result is what keeps the focus
    // there.
    Error(GetNewMessage("InvalidHKID"));
    return false;
}

// NormalizeProgramId both judges the text and delivers its stored form. On failure the edit keeps
// what was typed, and on success it shows the normalized id, so later readers of the edit get that
// form.
bool TPatronEditorDunq::CheckProgramIdEdit()
{
    std::string normalized;
    if (!dunq::NormalizeProgramId(ProgramIdEdit->GetText(), normalized)) {
        Error(Text("InvalidProgramID"));
        return false;
    }
    if (normalized != ProgramIdEdit->GetText()) ProgramIdEdit->SetText(normalized);
    return true;
}

// Warns when the disabled date is cleared while the status label shows one of two lost states. It
// only informs: the check box stays as the user left it.
void TPatronEditorDunq::DisabledDateChanged()
{
    // While loading_ is above zero the controls are being set by code, and a warning then would
    // answer no action of the user.
    if (loading_ > 0) return;
    const std::string shown = OptInStatusLabel->GetCaption();
    // The state is read back from the label's caption, so the comparison holds only while the
    // label is filled with exactly the texts OptInStatusText gives.
    const bool lost = shown == dunq::OptInStatusText(5) || shown == dunq::OptInStatusText(6);
    if (lost && !DisabledDateCheckBox->GetChecked()) MessageDlg(Text("HKIDLostWarning"), TMsgDlgType::mtWarning, mbOK);
}

// Each empty argument leaves its control untouched, so a partial reading never wipes what the
// patron already has. With only an hkid and a dateOfBirth given, for example, both name edits keep
// their text.
void TPatronEditorDunq::ApplyCardData(const std::string& hkid, const std::string& chineseName,
                                      const std::string& englishName, const std::string& dateOfBirth)
{
    if (!hkid.empty()) HKIDEdit->SetText(hkid);
    if (!chineseName.empty()) ChineseNameEdit->SetText(chineseName);
    if (!englishName.empty()) {
        EnglishNameEdit->SetText(englishName);
        RefreshNameHeader(true);
    }
    if (!dateOfBirth.empty()) {
        // The birth date has two controls, and birthdateRequired_ decides which one receives it.
        // The picker takes only text that converts to a date and otherwise keeps its old one; the
        // plain edit takes the text as it came.
        if (birthdateRequired_) {
            if (const auto date = TDateFormatter::YYYYMMDDToDate(dateOfBirth)) BirthdatePicker->SetDate(*date);
        } else {
            BirthdateEdit->SetText(dateOfBirth);
        }
    }
    // Comes last so that the header is drawn from the values just set.
    RefreshHeader();
}

void TPatronEditorDunq::GetZirpDataClick(TObject*)
{
    // The dialog's results are read before it goes out of scope, and any answer other than OK
    // changes nothing in the editor.
    TOwnedPtr<TZirpInputForm> dialog(new TZirpInputForm(this));
    if (dialog->ShowModal() != mrOk) return;
    ApplyCardData(dialog->HKID, dialog->ChineseName, dialog->EnglishName, dialog->DateOfBirth);
}

// ---- lists

void TPatronEditorDunq::AddCardClick(TObject*)
{
    // Only one blank card may wait at the end of the list: if the last card still has no value,
    // the click does nothing.
    if (barcodes_->Count() > 0) {
        const auto last = std::dynamic_pointer_cast<IPatronBarcode>(barcodes_->GetItem(barcodes_->Count() - 1));
        if (last && last->GetValue().empty()) return;
    }
    barcodes_->Append(TPatronBarcodeFactory::CreateBarcode());
    RefreshCardTree();
    // The tree must be rebuilt before this, because the new card, appended last in barcodes_, is
    // looked up as the last root node.
    TVirtualNode* node = CardTree->GetRoot(CardTree->GetRootNodeCount() - 1);
    CardTree->ScrollIntoView(node);
    CardTree->SetFocusedNode(node);
    CardTree->ClearSelection();
    CardTree->SetSelected(node, true);
    CardTree->SetFocus();
    // Editing starts at once in column 0, after the node is visible, focused and the only one
    // selected.
    CardTree->EditNode(node, 0);
}

void TPatronEditorDunq::DeleteCardClick(TObject*)
{
    // The selected nodes are first resolved to cards while tree and list still match; removing
    // inside that loop would change the list under the nodes not yet looked up.
    std::vector<std::shared_ptr<IInterface>> gone;
    for (TVirtualNode* node : CardTree->GetSelectedNodes())
        if (auto card = ItemAt<IPatronBarcode>(barcodes_, node)) gone.push_back(card);
    for (const auto& card : gone) barcodes_->Remove(card);
    RefreshCardTree();
}

// Offers only codes the patron does not have. A code is dropped if the loaded fields hold it or if
// blocks_ already lists it: with A, B and C assignable, A in the fields and C added in this
// window, only B is offered.
void TPatronEditorDunq::AddBlockClick(TObject*)
{
    TStringList all, left;
    if (blockCodes_) blockCodes_->ListAssignable(all);
    for (int i = 0; i < all.GetCount(); ++i)
        if (const auto* code = dynamic_cast<const TBlockCode*>(all.GetObject(i)); code && !fields_->HasBlock(code->Code)) {
            bool present = false;
            for (int b = 0; b < blocks_->Count(); ++b)
                if (const auto block = std::dynamic_pointer_cast<IPatronBlock>(blocks_->GetItem(b));
                    block && block->GetCode() == code->Code)
                    present = true;
            if (!present) left.AddObject(all.Get(i), all.GetObject(i));
        }
    if (left.GetCount() == 0) {
        MessageDlg(Text("AllBlocksSet"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TOwnedPtr<TAddPatronBlockForm> dialog(Create<TAddPatronBlockForm>(this));
    dialog->SetBlockCodes(left);
    // A cancelled dialog and an OK without a code both leave the list as it was.
    if (dialog->ShowModal() != mrOk || dialog->BlockCode.empty()) return;
    blocks_->Append(TPatronBlockFactory::CreateBlock(dialog->BlockCode, dialog->BlockNote));
    RefreshBlockTree();
    TVirtualNode* last = BlockTree->GetRoot(BlockTree->GetRootNodeCount() - 1);
    BlockTree->SetFocusedNode(last);
}

void TPatronEditorDunq::DeleteBlockClick(TObject*)
{
    std::vector<IPatronBlockPtr> gone;
    // System blocks are passed over even when selected, so a mixed selection removes just the
    // others.
    for (TVirtualNode* node : BlockTree->GetSelectedNodes())
        if (auto block = ItemAt<IPatronBlock>(blocks_, node); block && !TPatronBlockUtils::IsSystemBlock(block->GetCode()))
            gone.push_back(block);
    // Each block moves to removedBlocks_ before leaving blocks_, so the deletion stays on record
    // after the list has forgotten it.
    for (const auto& block : gone) {
        removedBlocks_->Append(block);
        blocks_->Remove(block);
    }
    RefreshBlockTree();
}

void TPatronEditorDunq::BlocksDisplayNoteClick(TObject*)
{
    // Without a chosen node that leads to a block, no note is shown.
    if (const auto block = ItemAt<IPatronBlock>(blocks_, ChosenNode(*BlockTree))) DisplayNoteText(block->GetText());
}

void TPatronEditorDunq::DisplayNoteClick(TObject*)
{
    if (const auto note = ItemAt<IPatronNote>(notes_, ChosenNode(*NoteTree))) DisplayNoteText(note->GetContent());
}

void TPatronEditorDunq::AddNoteClick(TObject*)
{
    // A new note enters the list with preset texts and is then opened for editing in its row, so
    // it exists even if the user types nothing.
    notes_->Append(TPatronNoteFactory::Create("500", "Do not print on notices",
                                              "Do not display to public and no alert to note presence", "New Note",
                                              "", false));
    RefreshNoteTree();
    TVirtualNode* last = NoteTree->GetRoot(NoteTree->GetRootNodeCount() - 1);
    NoteTree->SetFocusedNode(last);
    NoteTree->SetFocus();
    NoteTree->EditNode(last, 3);
}

void TPatronEditorDunq::DeleteNoteClick(TObject*)
{
    // Collected first and removed afterwards, as with the cards, since the nodes are looked up
    // through notes_.
    std::vector<IPatronNotePtr> gone;
    for (TVirtualNode* node : NoteTree->GetSelectedNodes())
        if (auto note = ItemAt<IPatronNote>(notes_, node)) gone.push_back(note);
    for (const auto& note : gone) notes_->Remove(note);
    RefreshNoteTree();
}

}  // namespace halvex
