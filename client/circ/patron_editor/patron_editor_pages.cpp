// The patron editor's Notes, Blocks and history pages, and what Submit,
// the server's answer, Close and Delete do.

#include <algorithm>

#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_languages.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/organisation/locations.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/records/marc_rec.h"
#include "components/multi_column_list_box.h"
#include "components/tree_edit_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

using patron_editor_controls::AddListButtons;
using patron_editor_controls::ChosenNode;
using patron_editor_controls::DisplayNoteText;
using patron_editor_controls::FillHistoryList;
using patron_editor_controls::ItemAt;
using patron_editor_controls::Named;
using patron_editor_controls::NewBlockTree;
using patron_editor_controls::NewDisplayNotePopup;
using patron_editor_controls::NewHistoryList;
using patron_editor_controls::NewNoteTree;
using patron_editor_controls::SetNoteColumnText;

std::string CatText(const char* key) { return GetDataModuleMessage(PatronEditorCatTexts(), key); }

}  // namespace

// ---- notes

void TPatronEditor::BuildNotesPage()
{
    NotesTabSheet = Named<TTabSheet>(this, "NotesTabSheet");
    NotesTabSheet->SetCaption("N&otes");
    NotesTabSheet->SetPageControl(PatronPageControl);
    auto& column = NotesTabSheet->SetColumnLayout();
    NoteTree = NewNoteTree(this, column, notes_);
    AddListButtons(this, column, "AddNoteButton", "DeleteNoteButton", AddNoteButton, DeleteNoteButton);
    HistoryList = NewHistoryList(this);
    column.Add(HistoryList);
    NotePopup = NewDisplayNotePopup(this, *NoteTree, "NotePopup", "DisplayNote", DisplayNoteItem);
    NoteWhatsThisItem = AddWhatsThisItem(*NotePopup, this, "NoteWhatsThisItem");
    // A text typed into the tree goes straight to the note in notes_. MarkEdited runs only when
    // SetNoteColumnText returns true, and a node with no note behind it is ignored.
    NoteTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        const auto note = ItemAt<IPatronNote>(notes_, node);
        if (note && SetNoteColumnText(*note, column, text)) MarkEdited();
    };
    AddNoteButton->OnClick = [this](TObject* s) { AddNoteButtonClick(s); };
    DeleteNoteButton->OnClick = [this](TObject* s) { DeleteNoteButtonClick(s); };
    DisplayNoteItem->OnClick = [this](TObject* s) { DisplayNoteClick(s); };
}

// Replaces notes_ with a new list of copies, so that later edits in the tree change the window's
// notes and not the ones handed in. A null source gives an empty list, and an item that is not an
// IPatronNote is left out.
void TPatronEditor::LoadNotes(const IListPtr& source)
{
    // The source may be the window's own list.
    const IListPtr notes = source;
    // source is a reference: after LoadNotes(notes_), as WriteFields calls it, source names the
    // new empty list from here on. The loop must therefore read the local notes, which still holds
    // the old list.
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    if (notes)
        for (int i = 0; i < notes->Count(); ++i)
            if (const auto note = std::dynamic_pointer_cast<IPatronNote>(notes->GetItem(i))) {
                IPatronNotePtr copy = TPatronNoteFactory::Copy(*note);
                // The flag is cleared on the copy, so the note in the source list keeps its own.
                copy->SetFlag(false);
                notes_->Append(copy);
            }
    RefreshNoteTree();
}

// The tree gets no more than a number of rows, and a row finds its note by its place in notes_.
// Call this after every change in the length of notes_. Clear drops the old nodes, so no node
// pointer taken earlier may be used afterwards.
void TPatronEditor::RefreshNoteTree()
{
    NoteTree->Clear();
    NoteTree->SetRootNodeCount(notes_ ? notes_->Count() : 0);
}

void TPatronEditor::AddNoteButtonClick(TObject*)
{
    // The note is in the list and the window marked as edited before the user types anything, so
    // leaving the cell editor again does not take the note back.
    notes_->Append(TPatronNoteFactory::Create("500", "Do not print on notices",
                                              "Do not display to public and no alert to note presence", "New Note",
                                              "", false));
    RefreshNoteTree();
    MarkEdited();
    // Taken after the refresh, because the refresh replaces the nodes. The append above ensures at
    // least one row, so the index is not negative.
    TVirtualNode* last = NoteTree->GetRoot(NoteTree->GetRootNodeCount() - 1);
    NoteTree->ScrollIntoView(last);
    NoteTree->SetFocusedNode(last);
    NoteTree->ClearSelection();
    NoteTree->SetSelected(last, true);
    NoteTree->SetFocus();
    NoteTree->EditNode(last, 3);
}

void TPatronEditor::DeleteNoteButtonClick(TObject*)
{
    const std::vector<TVirtualNode*> selected = NoteTree->GetSelectedNodes();
    if (selected.empty()) return;
    // The notes are gathered before any is removed, because rows stand for places in the list.
    // With rows 1 and 2 selected, removing the note at 1 moves the next one from 2 to 1, and row 2
    // would then lead to a note that was not selected.
    std::vector<IPatronNotePtr> gone;
    for (TVirtualNode* node : selected)
        if (auto note = ItemAt<IPatronNote>(notes_, node)) gone.push_back(note);
    for (const auto& note : gone) notes_->Remove(note);
    RefreshNoteTree();
    MarkEdited();
}

void TPatronEditor::DisplayNoteClick(TObject*)
{
    if (const auto note = ItemAt<IPatronNote>(notes_, ChosenNode(*NoteTree))) DisplayNoteText(note->GetContent());
}

void TPatronEditor::ShowHistory(const IPatronHistoryPtr& history) { FillHistoryList(*HistoryList, history); }

// ---- blocks

void TPatronEditor::BuildBlocksPage()
{
    BlocksTabSheet = Named<TTabSheet>(this, "BlocksTabSheet");
    BlocksTabSheet->SetCaption("B&locks");
    BlocksTabSheet->SetPageControl(PatronPageControl);
    BlocksGroupBox = Named<TGroupBox>(this, "BlocksGroupBox");
    BlocksTabSheet->SetColumnLayout().Add(BlocksGroupBox, 1);
    auto& column = BlocksGroupBox->SetColumnLayout();
    BlockTree = NewBlockTree(this, column, blocks_, blockCodes_);
    AddListButtons(this, column, "AddBlockButton", "DeleteBlockButton", AddBlockButton, DeleteBlockButton);
    // The button works through the action, so unlike the other three buttons of these pages it
    // gets no OnClick here, and enabling or disabling the action covers it too.
    DeleteBlockButton->SetAction(BlockDeleteAction);
    BlockPopup = NewDisplayNotePopup(this, *BlockTree, "BlockPopup", "BlocksDisplayNote", BlocksDisplayNoteItem);
    BlockWhatsThisItem = AddWhatsThisItem(*BlockPopup, this, "BlockWhatsThisItem");
    BlockTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        const auto block = ItemAt<IPatronBlock>(blocks_, node);
        // Column 1 is the one column whose text can be changed, and a block with a flag code
        // refuses even that. A refused text leaves the block and the edited state as they were.
        if (!block || column != 1 || TPatronBlockUtils::IsFlagCode(block->GetCode())) return;
        block->SetText(text);
        MarkEdited();
    };
    // The action depends on the selected blocks, so it is worked out again when the focus moves to
    // another row. BlockDeleteActionExecute checks once more for itself.
    BlockTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { BlockDeleteActionUpdate(nullptr); };
    AddBlockButton->OnClick = [this](TObject* s) { AddBlockButtonClick(s); };
    BlocksDisplayNoteItem->OnClick = [this](TObject* s) { BlocksDisplayNoteClick(s); };
}

// Works as RefreshNoteTree does, with rows standing for places in blocks_. The delete action is
// updated as well, because clearing the tree takes away the selection it was judged by.
void TPatronEditor::RefreshBlockTree()
{
    BlockTree->Clear();
    BlockTree->SetRootNodeCount(blocks_ ? blocks_->Count() : 0);
    BlockDeleteActionUpdate(nullptr);
}

void TPatronEditor::AddBlockButtonClick(TObject*)
{
    TStringList codes;
    // Without blockCodes_ the dialog still opens, with an empty list of codes.
    if (blockCodes_) blockCodes_->ListAssignable(codes);
    TOwnedPtr<TAddPatronBlockForm> dialog(Create<TAddPatronBlockForm>(this));
    dialog->SetBlockCodes(codes);
    // Cancelling, or confirming without a code, leaves blocks_ and the edited state untouched.
    if (dialog->ShowModal() != mrOk || dialog->BlockCode.empty()) return;
    blocks_->Append(TPatronBlockFactory::CreateBlock(dialog->BlockCode, dialog->BlockNote));
    RefreshBlockTree();
    MarkEdited();
    TVirtualNode* last = BlockTree->GetRoot(BlockTree->GetRootNodeCount() - 1);
    BlockTree->ScrollIntoView(last);
    BlockTree->SetFocusedNode(last);
}

void TPatronEditor::BlockDeleteActionExecute(TObject*)
{
    // The selection may have changed since the last update without the focus moving, so the state
    // is worked out afresh before anything is deleted.
    BlockDeleteActionUpdate(nullptr);
    if (!BlockDeleteAction->GetEnabled()) return;
    std::vector<IPatronBlockPtr> gone;
    for (TVirtualNode* node : BlockTree->GetSelectedNodes())
        if (auto block = ItemAt<IPatronBlock>(blocks_, node)) gone.push_back(block);
    if (gone.empty()) return;
    for (const auto& block : gone) {
        // A removed block is remembered as well as taken out of blocks_, because WriteFields later
        // passes it to TRemoveBlock. Dropping it from blocks_ alone would leave that step nothing
        // to work on.
        removedBlocks_->Append(block);
        blocks_->Remove(block);
    }
    RefreshBlockTree();
    MarkEdited();
}

// One system block in the selection disables deletion for the whole selection. With nothing
// selected the action stays enabled, and executing it then ends without a change because no block
// is gathered.
void TPatronEditor::BlockDeleteActionUpdate(TObject*)
{
    bool enabled = true;
    for (TVirtualNode* node : BlockTree->GetSelectedNodes())
        if (const auto block = ItemAt<IPatronBlock>(blocks_, node);
            block && TPatronBlockUtils::IsSystemBlock(block->GetCode()))
            enabled = false;
    BlockDeleteAction->SetEnabled(enabled);
}

void TPatronEditor::BlocksDisplayNoteClick(TObject*)
{
    if (const auto block = ItemAt<IPatronBlock>(blocks_, ChosenNode(*BlockTree))) DisplayNoteText(block->GetText());
}

// ---- submitting

int TPatronEditor::CollectFields()
{
    // Set before the submission, because HandleServerMessage ignores an answer while this is
    // false. SaveRecordActionExecute reads ResponseCode as soon as this method returns, so the
    // answer counts only if it has been dispatched by then.
    AwaitingResponse = true;
    const int code = WriteFields();
    if (code != 0) {
        AwaitingResponse = false;
        return code;
    }
    // Clears the result of an earlier attempt. If no answer is handled during the submission, the
    // caller finds -1 rather than an old result.
    ResponseCode = -1;
    return TPatronEditorMARCHandler::SubmitRecord(false, Connection, record_.get(), IsNew, *fields_,
                                                  [this](TObject* from, TObject& reply) {
                                                      DispatchAPIMessage(from, reply);
                                                  });
}

// Copies the controls into fields_ and returns 0 or the code of a failed check. A failed check
// does not stop the copying: the value concerned is mostly left as it was and the rest is still
// written, so fields_ has changed even when nothing is submitted.
int TPatronEditor::WriteFields()
{
    if (!fields_) fields_ = std::make_shared<TPatronFields>();
    IPatronFields& f = *fields_;
    // Holds one code, and a later failure overwrites an earlier one. With no home library (1) and
    // an invalid barcode (11) the method returns 11, so the user hears of the library only at the
    // next attempt.
    int code = 0;
    f.SetTitle(TitleCombo->GetText());
    f.SetFirstName(FirstNameEdit->GetText());
    f.SetMiddleName(MiddleNameEdit->GetText());
    f.SetLastName(LastNameEdit->GetText());
    f.SetSuffix(SuffixComboBox->GetText());
    const int gender = GenderCombo->GetItemIndex();
    f.SetGender(gender < 0 ? std::string() : GenderCombo->GetItems().Get(gender));
    f.SetInCareOf(true);
    f.SetHasCompanyName(true);
    f.SetInCareOfTitle(InCareOfTitleCombo->GetText());
    f.SetInCareOfFirstName(InCareOfFirstNameEdit->GetText());
    f.SetInCareOfLastName(InCareOfLastNameEdit->GetText());
    f.SetCompanyName(CompanyEdit->GetText());
    if (const auto type = PatronTypeSelectionFrame->GetSelectedType()) f.SetPatronType(type->GetCode());

    // Returns the name of the chosen entry and puts its location id in number. An entry that
    // carries no TLocationItem gives -1, and with nothing chosen number is left alone.
    auto library = [](TComboBox* combo, int& number) -> std::string {
        const int index = combo->GetItemIndex();
        if (index < 0) return {};
        const auto* entry = dynamic_cast<const TLocationItem*>(combo->GetItems().GetObject(index));
        number = entry ? entry->Id : -1;
        return combo->GetItems().Get(index);
    };
    {
        int number = -1;
        const std::string name = library(HomeLibraryCombo, number);
        // Index -1 is an error. Index 0 is accepted but writes nothing, so the fields keep the
        // library they had; from index 1 on, name and number are written together.
        if (HomeLibraryCombo->GetItemIndex() < 0)
            code = 1;
        else if (HomeLibraryCombo->GetItemIndex() > 0) {
            f.SetHomeLibraryName(name);
            f.SetHomeLibraryNumber(std::to_string(number));
        }
    }
    {
        int number = -1;
        const std::string name = library(RegisteringLibraryCombo, number);
        const int index = RegisteringLibraryCombo->GetItemIndex();
        // As for the home library, except that index 0 is also refused with code 2 when
        // TQelDatabaseFlag is set.
        if (index < 0 || (index == 0 && TQelDatabaseFlag::IsSet()))
            code = 2;
        else if (index > 0) {
            f.SetRegisteringLibraryName(name);
            f.SetRegisteringLibraryNumber(std::to_string(number));
        }
    }
    if (const int index = LanguagePreferenceComboBox->GetItemIndex(); index >= 0)
        if (const auto* language = dynamic_cast<const TLanguageCode*>(LanguagePreferenceComboBox->GetItems().GetObject(index)))
            f.SetLanguagePreference(language->Code);
    // Both stored as the converter expects them from the editor, so that an
    // untouched record keeps its 008/12 and 008/17.
    f.SetValidName(ValidNameCheckBox->GetChecked());
    // Stored the other way round: a ticked box writes false.
    f.SetNameDisplay(!NameDisplayCheckBox->GetChecked());
    f.SetRecallProtection(RecallProtectionCheckBox->GetChecked());
    f.SetKeepHistory(KeepHistoryCheckBox->GetChecked());
    f.SetAllowDuplicateCheckouts(AllowDupCheckoutsCheckBox->GetChecked());
    f.SetIsMinor(MinorCheckBox->GetChecked());
    f.SetPhoneCallOptIn(PhoneCallOptInFlag->GetChecked());
    f.SetNonLibraryUse(NonLibraryUseCheckBox->GetChecked() ? "a" : " ");
    // The order must match the entries of PermissionComboBox: index 0 writes "0", 1 writes "r" and
    // 2 writes "c". The bound of 3 below is the size of this array and has to change with it.
    static const char* const permissions[] = {"0", "r", "c"};
    if (const int index = PermissionComboBox->GetItemIndex(); index >= 0 && index < 3)
        f.SetRecordPermission(permissions[index]);

    // Both lines are replaced together, so an empty street still holds the first place and the
    // apartment stays second.
    f.GetPrimaryStreetLines() = {StreetAddressEdit->GetText(), PrimaryAddressAptEdit->GetText()};
    f.SetPrimaryPostalCode(ZipEdit->GetText());
    f.SetPrimaryCity(PrimaryCityCombo->GetText());
    f.SetPrimaryState(StateCombo->GetText());
    f.SetPrimaryCounty(PrimaryCountyCombo->GetText());
    f.SetPrimaryCountry(PrimaryCountryCombo->GetText());
    f.SetPrimaryAddressMiscellaneous(MiscInfoEdit->GetText());
    f.GetSecondaryStreetLines() = {SecondaryAddressEdit->GetText(), SecondaryAddressAptEdit->GetText()};
    f.SetSecondaryPostalCode(SecondaryZipEdit->GetText());
    f.SetSecondaryCity(SecondaryCityCombo->GetText());
    f.SetSecondaryState(SecondaryAddressStateCombo->GetText());
    f.SetSecondaryCounty(SecondaryCountyCombo->GetText());
    f.SetSecondaryCountry(SecondaryCountryCombo->GetText());

    f.SetPrimaryPhone(PrimaryPhoneEdit->GetText());
    f.SetSecondaryPhone(SecondaryPhoneEdit->GetText());
    const int preference = CommunicationPreferenceCombo->GetItemIndex();
    f.SetCommunicationPreference(preference);
    auto blank = [](const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; };
    // Preferences 1 and 3 need an email address, 2 and 3 a cell phone number; spaces and tabs
    // count as blank. With preference 3 and both blank, 15 is set here and then overwritten by 16.
    // A required value that is blank is not written, while one that is not required may be
    // cleared.
    if ((preference == 1 || preference == 3) && blank(EmailEdit->GetText()))
        code = 15;
    else
        f.SetPrimaryEmail(EmailEdit->GetText());
    if ((preference == 2 || preference == 3) && blank(CellPhoneEdit->GetText()))
        code = 16;
    else
        f.SetCellPhone(CellPhoneEdit->GetText());
    f.SetProxyNotification(ProxyNotifyComboBox->GetItemIndex());
    f.SetSecondaryEmail(SecondaryEmailAddressEdit->GetText());
    if (IsBirthdateRequired())
        f.SetBirthdate(BirthdatePicker->GetDate());
    else
        f.SetBirthdateText(BirthdateEdit->GetText());

    bool barcodesValid = true;
    // Barcodes are checked only when this validation is enabled for the connection; otherwise any
    // text passes. The alternate barcode may be empty, the main one is always put to the
    // validator.
    if (TCodabarMod10Validation::IsEnabled(Connection))
        barcodesValid = TItemPatronBarcodeValidator::IsValid(BarcodeEdit->GetText()) &&
                        (AltBarcodeEdit->GetText().empty() ||
                         TItemPatronBarcodeValidator::IsValid(AltBarcodeEdit->GetText()));
    if (barcodesValid) {
        IListPtr barcodes = f.GetBarcodes();
        if (!barcodes) {
            barcodes = TStdTypedListFactory::CreateList<IPatronBarcode>();
            f.SetBarcodes(barcodes);
        }
        // The list ends up with just the barcode from the edit box, and the alternate one is kept
        // in its own field. If either fails the check, both stay as they were in the fields.
        barcodes->Clear();
        barcodes->Append(TPatronBarcodeFactory::CreateBarcode(BarcodeEdit->GetText()));
        f.SetAlternateBarcode(AltBarcodeEdit->GetText());
    } else {
        code = 11;
    }

    // Five asterisks stand for the stored password, typed or shown.
    if (PasswordEdit->GetText() != "*****") f.SetPassword(PasswordEdit->GetText());
    if (AltPasswordEdit->GetText() != "*****") f.SetAlternatePassword(AltPasswordEdit->GetText());
    f.SetLoadedPassword(loadedPassword_);
    f.SetEncryptedPassword(encryptedPassword_);
    f.SetLoadedAlternatePassword(loadedAltPassword_);
    f.SetEncryptedAlternatePassword(encryptedAltPassword_);

    // The remaining blocks are set first, then the removed ones are worked through on the same
    // fields.
    f.SetBlocks(blocks_);
    TRemoveBlock remover(fields_);
    for (int i = 0; i < removedBlocks_->Count(); ++i) remover.Execute(removedBlocks_->GetItem(i));
    // Emptied once the removals have been carried out on fields_, so that a second attempt to
    // submit does not repeat them.
    removedBlocks_->Clear();

    const TDateTime registration = RegistrationDate->GetDate();
    const TDateTime expiration = ExpirationDate->GetDate();
    // The casts drop the time of day, so whole days are compared: 45000.25 and 45000.75 both
    // become 45000, which counts as equal and gives 14. An existing record must expire at least a
    // day after registration; a new one is not checked. On failure neither date is written.
    if (IsNew || static_cast<long long>(registration) < static_cast<long long>(expiration)) {
        f.SetExpirationDate(expiration);
        f.SetRegistrationDate(registration);
    } else {
        code = 14;
    }
    // The contents are cut in the window's own notes before these go to the fields, so the
    // reloaded tree shows the cut text too.
    for (int i = 0; i < notes_->Count(); ++i)
        if (auto note = std::dynamic_pointer_cast<IPatronNote>(notes_->GetItem(i)))
            note->SetContent(CutNoteContent(note->GetContent()));
    f.SetNotes(notes_);
    // The window goes on with fresh copies whose flags are cleared. Edits made after this
    // submission then do not reach the notes just handed to the fields until the next one.
    LoadNotes(notes_);

    f.SetPassportNumber(PassportNumberEdit->GetText());
    f.SetPassportIssuingCountry(IssuingCountryEdit->GetText());
    f.SetVisaNumber(VisaNumberEdit->GetText());
    f.SetCorporateName(CorporateNameEdit->GetText());
    f.SetAcademicMiscellaneous(MiscellaneousEdit->GetText());
    // An unticked box writes 0 as the date, whatever its picker shows.
    auto date = [](TCheckBox* check, TDateTimePicker* picker) { return check->GetChecked() ? picker->GetDate() : 0; };
    f.SetPassportExpirationDate(date(PassportExpirationDateCheck, PassportExpirationDatePicker));
    f.SetVisaExpirationDate(date(VisaExpirationDateCheck, VisaExpirationDatePicker));
    f.SetDegreeDate(date(DegreeDateCheck, DegreeDatePicker));
    auto selected = [](TComboBox* box) {
        const int index = box->GetItemIndex();
        return index < 0 ? std::string() : box->GetItems().Get(index);
    };
    // These three are written even when nothing is selected, which clears them. The ones passed to
    // writeSelected keep their former value in that case: with index -1 the course becomes empty
    // but the major stays.
    f.SetCollege(selected(CollegeComboBox));
    f.SetDepartment(selected(DepartmentComboBox));
    f.SetCourse(selected(CourseComboBox));
    auto writeSelected = [&](TComboBox* box, void (IPatronFields::*set)(const std::string&)) {
        if (box->GetItemIndex() >= 0) (f.*set)(selected(box));
    };
    writeSelected(AffiliationComboBox, &IPatronFields::SetAffiliation);
    writeSelected(InstitutionComboBox, &IPatronFields::SetInstitutionName);
    writeSelected(ClassComboBox, &IPatronFields::SetAcademicClass);
    writeSelected(MajorComboBox, &IPatronFields::SetMajor);
    writeSelected(MinorComboBox, &IPatronFields::SetAcademicMinor);
    writeSelected(DegreeComboBox, &IPatronFields::SetDegree);
    return code;
}

// Turns to the page with the control at fault and then shows the message, so the page is already
// in view behind the box. A code that is not in the table shows nothing.
void TPatronEditor::ShowCollectError(int code)
{
    struct TError {
        int Code;
        int Page;
        const char* Name;
        const char* Fallback;
    };
    static const TError errors[] = {
        {1, 0, "HomeLibraryMissingMsg", "Please select a Home Library."},
        {2, 0, "RegisteringLibraryMissingMsg", "Please select a Registering Library."},
        {11, 5, nullptr, nullptr},
        {14, 5, "ExpirationBeforeCreate",
         "The patron expiration date cannot be before or equal to their registration date, please correct."},
        {15, 3, "CommunicationPrefRequiresEmail",
         "The communication preference selected requires an email address, please correct."},
        {16, 3, "CommunicationPrefRequiresText",
         "The communication preference selected requires a cell phone number, please correct."},
    };
    for (const TError& error : errors) {
        if (error.Code != code) continue;
        PatronPageControl->SetActivePageIndex(error.Page);
        // An entry without a name, here code 11, takes its text from GetNewMessage instead of the
        // form's own texts.
        const std::string text = error.Name ? FormText(error.Name, error.Fallback) : GetNewMessage("InvalidBarcodeError");
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        return;
    }
}

void TPatronEditor::SaveRecordActionExecute(TObject*)
{
    // Keeps a second submission from starting through the action while this one runs.
    // UpdateSubmitButton sets the state again at the end.
    SaveRecordAction->SetEnabled(false);
    int code = psNotSaved;
    try {
        code = CollectFields();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        // The submission is over, so an answer that still arrives must not be taken for it.
        // HandleException has reported the error; code 0 with psNotSaved then leads below to the
        // branch that keeps the window open without a second message.
        AwaitingResponse = false;
        Application().HandleException(e);
        ResponseCode = psNotSaved;
        code = 0;
    }
    if (code == 0) {
        // The window closes only when the server kept the record; a refusal
        // keeps it open with the user's edits.
        if (ResponseCode == psSaved) {
            // The saved state becomes the new point of comparison before Close is called.
            // FormCloseQuery then finds no changes; in another order it would ask about a record
            // that has just been saved.
            snapshot_ = TakeHeader();
            edited_ = false;
            ResponseCode = 0;
            UpdateSubmitButton();
            Close();
            return;
        }
        // Code 0 means no more than that the fields passed and the submission raised no code of
        // its own. Whether the record was kept is told by ResponseCode, and any result other than
        // psSaved ends here.
        if (ResponseCode == psCorrectPatron) PatronPageControl->SetActivePageIndex(5);
        ResponseCode = 0;
        BringToFront();
    } else {
        ShowCollectError(code);
    }
    UpdateSubmitButton();
}

void TPatronEditor::HandleServerMessage(TXarPDU& pdu)
{
    if (!AwaitingResponse) return;
    // Dropped before the answer is handled, so one submission takes one answer and a further
    // message is ignored.
    AwaitingResponse = false;
    ResponseCode = TPatronEditorMARCHandler::HandleSaveResponse(pdu, this, nullptr);
    if (ResponseCode > 0) BringToFront();
}

// ---- closing and deleting

void TPatronEditor::FormCloseQuery(TObject*, bool& canClose)
{
    // Two separate marks are looked at: the edited state set by MarkEdited, and the header
    // compared with its snapshot. A change in either brings up the question.
    if (!IsEdited() && HeaderUnchanged()) {
        canClose = true;
        return;
    }
    // No and Cancel both keep the window open.
    canClose = MessageDlg(CatText("ConfirmClose"), TMsgDlgType::mtConfirmation, mbYesNoCancel) == mrYes;
}

namespace {

// A message of the window's own, posted by APIErrorHandler and taken up in MessageHandler. The
// number must not be used for anything else sent to this window.
constexpr unsigned kPatronNotSavedMessage = WM_USER + 220;

}  // namespace

void TPatronEditor::APIErrorHandler(TXarError& notice)
{
    // Notices about other connections are ignored. After the handling below Connection is null, so
    // a second notice of the same loss stops here and the message is posted once.
    if (!Connection || notice.GetConnection() != static_cast<halvex::TObject*>(Connection)) return;
    // A connection closed on purpose, its session still open, asks as ever.
    if (dynamic_cast<TXarDestroy*>(&notice) && Connection->GetSessionState() != ssClosed) {
        THalvexForm::APIErrorHandler(notice);
        return;
    }
    const bool changed = IsEdited() || !HeaderUnchanged();
    // The record's lock went with the session; nothing may reach the
    // connection through the record once it is freed.
    if (record_) record_->SetOwner(nullptr);
    // Makes FormClose skip ReleaseLock, which would otherwise be called for a record that no
    // longer has a connection.
    KeepLockOnClose = true;
    AwaitingResponse = false;
    SetConnection(nullptr);
    if (!changed) {
        // The window disappears at once, while Release puts off freeing it until this handler has
        // returned.
        Hide();
        Release();
        return;
    }
    // Posted rather than shown here, because a modal box handles further messages while it is
    // open. The box now appears when the queue is next worked through, after this notice has been
    // passed on.
    PostMessage(kPatronNotSavedMessage);
}

void TPatronEditor::MessageHandler(TMessage& message)
{
    if (message.Msg == kPatronNotSavedMessage) {
        // The window may have been released between the posting and the arrival of the message,
        // and then no box is shown.
        if (!IsReleased()) MessageDlg("The record has not been saved to the database.", TMsgDlgType::mtError, mbOK);
        return;
    }
    THalvexForm::MessageHandler(message);
}

void TPatronEditor::FormClose(TObject*, TCloseAction& action)
{
    // A lock is given back for an existing record only; a new one is skipped, and so is one whose
    // connection was lost. This has to happen here, since caFree lets the window and its record go
    // after closing.
    if (!KeepLockOnClose && record_ && !IsNew) TPatronEditorMARCHandler::ReleaseLock(*record_);
    action = TCloseAction::caFree;
}

void TPatronEditor::DeleteButtonClick(TObject*)
{
    // The window keeps ownership of the record and passes a plain pointer. AwaitingResponse is not
    // set for a deletion, so HandleServerMessage leaves such a reply alone.
    TPatronEditorMARCHandler::ConfirmDelete(record_.get(), [this](TObject* from, TObject& reply) {
        DispatchAPIMessage(from, reply);
    });
}

}  // namespace halvex
