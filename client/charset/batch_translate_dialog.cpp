/*
 * Lets the user list record files and choose their character set, then runs the batch conversion
 * over them. The constructor builds the controls and wires the events; FormCreate fills the list
 * of sets and FormShow makes a first choice. The list box itself holds the chosen files, so
 * GetFiles and GetCharacterSet read the answer straight from the controls.
 * ExecuteBatchCharacterSetTranslation ties this together and has to read those answers before it
 * frees the dialog.
 */
#include "client/charset/batch_translate_dialog.h"

#include "client/charset/batch_marc_to_utf8.h"
#include "client/charset/source_charset_loader.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TBatchTranslateDialog::TBatchTranslateDialog(TComponent* owner) : THalvexForm(owner) {
    SetName("BatchTranslateDialog");
    SetCaption("Batch Character Set Translations");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    FileNameListBox = new TListBox(this);
    FileNameListBox->SetName("FileNameListBox");
    FileNameListBox->SetHelpContext(622);
    MARCRecordFilesLabel = new TLabel(this);
    MARCRecordFilesLabel->SetName("MARCRecordFilesLabel");
    MARCRecordFilesLabel->SetCaption("MARC Record Files");
    MARCRecordFilesLabel->SetFocusControl(FileNameListBox);
    CharacterSetComboBox = new TComboBox(this);
    CharacterSetComboBox->SetName("CharacterSetComboBox");
    CharacterSetComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    CharacterSetComboBox->SetSorted(true);
    CharacterSetComboBox->SetHelpContext(625);
    SourceCharacterSetLabel = new TLabel(this);
    SourceCharacterSetLabel->SetName("SourceCharacterSetLabel");
    SourceCharacterSetLabel->SetCaption("Source Character Set");
    SourceCharacterSetLabel->SetFocusControl(CharacterSetComboBox);
    AddButton = new TButton(this);
    AddButton->SetName("AddButton");
    AddButton->SetCaption("&Add");
    AddButton->SetHelpContext(623);
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("&Delete");
    DeleteButton->SetHelpContext(624);
    ConvertButton = new TButton(this);
    ConvertButton->SetName("ConvertButton");
    ConvertButton->SetCaption("Con&vert");
    ConvertButton->SetDefault(true);
    // The modal result closes the dialog with mrOk, which is what Execute tests for, so this
    // button needs no click handler.
    ConvertButton->SetModalResult(mrOk);
    ConvertButton->SetHelpContext(627);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetHelpContext(626);
    RecordOpenDialog = new TOpenDialog(this);
    RecordOpenDialog->SetName("RecordOpenDialog");
    RecordOpenDialog->Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofHideReadOnly;

    auto& column = SetColumnLayout();
    column.Add(MARCRecordFilesLabel);
    auto& files = column.AddRow();
    files.Add(FileNameListBox, 1);
    auto& fileButtons = files.AddColumn();
    fileButtons.Add(AddButton);
    fileButtons.Add(DeleteButton);
    fileButtons.AddStretch();
    column.Add(SourceCharacterSetLabel);
    column.Add(CharacterSetComboBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ConvertButton);
    buttons.Add(CancelButton);
    FileNameListBox->SetMinSize(360, 180);

    OnCreate = [this](TObject*) { FormCreate(); };
    OnShow = [this](TObject*) { FormShow(); };
    AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
}

void TBatchTranslateDialog::FormCreate() {
    TStringList sets;
    TSourceCharSetLoader::FillCharacterSetList(sets);
    // Through Add, so the sorted box puts each entry in its place.
    TStrings& items = CharacterSetComboBox->GetItems();
    items.Clear();
    // Each entry keeps its number in the attached object, so the number can be found whatever
    // place the sorting gives the text.
    for (int i = 0; i < sets.GetCount(); ++i) items.AddObject(sets[i], sets.GetObject(i));
}

void TBatchTranslateDialog::FormShow() {
    // A choice already made is kept when the form is shown again; with no sets in the box there is
    // nothing to select.
    if (CharacterSetComboBox->GetItems().GetCount() > 0 && CharacterSetComboBox->GetItemIndex() < 0)
        CharacterSetComboBox->SetItemIndex(0);
}

// A cancelled file dialog changes nothing. Names are added without a check for duplicates: a file
// listed twice is converted twice, the second time under a numbered name such as a_2.UTF.
void TBatchTranslateDialog::AddButtonClick() {
    if (!RecordOpenDialog->Execute()) return;
    for (const std::string& file : RecordOpenDialog->Files) FileNameListBox->GetItems().Add(file);
}

void TBatchTranslateDialog::DeleteButtonClick() {
    const int index = FileNameListBox->GetItemIndex();
    if (index < 0 || index >= FileNameListBox->GetItems().GetCount()) return;
    FileNameListBox->GetItems().Delete(index);
}

bool TBatchTranslateDialog::Execute() { return ShowModal() == mrOk; }

// The place in the sorted box says nothing about the set, so the number comes from the entry
// itself: ALA is first in the list but has number 7. The -1 for no choice makes the batch refuse
// to start.
int TBatchTranslateDialog::GetCharacterSet() const {
    const int index = CharacterSetComboBox->GetItemIndex();
    if (index < 0) return -1;
    return TSourceCharSetLoader::GetEntryNumber(CharacterSetComboBox->GetItems(), index);
}

std::vector<std::string> TBatchTranslateDialog::GetFiles() const {
    return FileNameListBox->GetItems().ToVector();
}

// The dialog stays alive until the last message box is closed and is freed on both ways out: after
// a normal end and, in the outer handler, before an exception is passed on.
void ExecuteBatchCharacterSetTranslation(TComponent* owner) {
    auto* dialog = Create<TBatchTranslateDialog>(owner);
    try {
        if (dialog->Execute()) {
            TBatchMARCToUTF8 batch;
            batch.Files() = dialog->GetFiles();
            batch.SetCharacterSet(dialog->GetCharacterSet());
            try {
                batch.Execute();
                const std::string report = batch.GetReport();
                if (!report.empty()) MessageDlg(report, TMsgDlgType::mtWarning, mbOK);
            } catch (const std::exception& e) {
                std::string text = DescribeException(e);
                // Files finished before the failure are still in the batch's results, so their
                // warnings are added to the error text.
                const std::string report = batch.GetReport();
                if (!report.empty()) text += "\n\n" + report;
                MessageDlg(text, TMsgDlgType::mtError, mbOK);
            }
        }
    } catch (...) {
        TComponent::Free(dialog);
        throw;
    }
    TComponent::Free(dialog);
}

}  // namespace halvex
