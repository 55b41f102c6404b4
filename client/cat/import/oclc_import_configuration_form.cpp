/*
 * Builds the import settings dialog in code and carries its values between the controls and the
 * cataloging registry. Showing the form first lets the stored file name make its choices and then
 * lays the stored settings over them, so that order in FormShow matters. Later edits of the name,
 * typed or browsed, make the same choices again over whatever the user has picked. The destination
 * buttons decide whether the file name check box can be used. Nothing is written to the registry
 * until OK, which stores every control's value and then closes the dialog.
 */
#include "client/cat/import/oclc_import_configuration_form.h"

#include <algorithm>
#include <cctype>

#include "client/cat/cat_modules.h"
#include "client/cat/import/import_controls.h"
#include "client/charset/source_charset_loader.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;
using namespace import_controls;

namespace {

// Works on its own copy, so the caller's text is unchanged. The lambda takes each byte as unsigned
// char because tolower and toupper are undefined for negative char values, which bytes above 127
// can be.
std::string Folded(std::string text, int (*fold)(int))
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [fold](unsigned char c) { return static_cast<char>(fold(c)); });
    return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return Folded(a, ::tolower) == Folded(b, ::tolower);
}

}  // namespace

// Controls are created first, then laid out, and the handlers are attached last, so no handler can
// run against a control that does not exist yet.
TOCLCImportConfigurationForm::TOCLCImportConfigurationForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("OCLCImportConfigurationForm");
    SetCaption("Import Configuration");
    SetPosition(TPosition::poScreenCenter);

    SourceOptionsGroupBox = NewGroup(this, "SourceOptionsGroupBox", "Source Options");
    FileNameEdit = new TEdit(this);
    FileNameEdit->SetName("FileNameEdit");
    FileNameLabel = NewLabel(this, "FileNameLabel", "File Name", FileNameEdit);
    BrowseBtn = NewButton(this, "BrowseBtn", "...");
    CharacterSetComboBox = new TComboBox(this);
    CharacterSetComboBox->SetName("CharacterSetComboBox");
    CharacterSetComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    CharacterSetComboBox->SetSorted(true);
    TSourceCharSetLoader::FillCharacterSetList(CharacterSetComboBox->GetItems());
    CharacterSetLabel = NewLabel(this, "CharacterSetLabel", "Character Set", CharacterSetComboBox);
    FormatComboBox = new TComboBox(this);
    FormatComboBox->SetName("FormatComboBox");
    FormatComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // The registry stores the position in this list, so the order is part of the stored format:
    // ISSN MARC is 0, MARC 21 is 1 and UNIMARC is 2. A new entry that sorts before one of these
    // would shift the meaning of values already stored.
    FormatComboBox->SetSorted(true);
    for (const char* format : {"ISSN MARC", "MARC 21", "UNIMARC"}) FormatComboBox->GetItems().Add(format);
    FormatLabel = NewLabel(this, "FormatLabel", "Format", FormatComboBox);

    DestinationOptionsGroupBox = NewGroup(this, "DestinationOptionsGroupBox", "Destination Options");
    SaveRecordsToDatabaseRadioBtn = NewRadio(this, "SaveRecordsToDatabaseRadioBtn", "Save Records to Database");
    OpenRecordsInMARCEditorRadioBtn = NewRadio(this, "OpenRecordsInMARCEditorRadioBtn", "Open Records in Editor");
    ValidateRadioButton = NewRadio(this, "ValidateRadioButton", "Validate with Database Only");
    AddImportFilenameCheckBox = new TCheckBox(this);
    AddImportFilenameCheckBox->SetName("AddImportFilenameCheckBox");
    AddImportFilenameCheckBox->SetCaption("Add Import Filename to Record");
    MaskCheckBox = new TCheckBox(this);
    MaskCheckBox->SetName("MaskCheckBox");
    MaskCheckBox->SetCaption("Mask Records");

    // OK gets no modal result here, unlike Cancel, because OkBtnClick has to write the settings
    // before it closes the dialog.
    OkBtn = NewButton(this, "OkBtn", "OK");
    OkBtn->SetDefault(true);
    CancelBtn = NewButton(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    ExportFileOpenDialog = new TOpenDialog(this);
    ExportFileOpenDialog->SetName("ExportFileOpenDialog");
    ExportFileOpenDialog->Filter = "All Files (*.*) |*.*";

    auto& source = SourceOptionsGroupBox->SetColumnLayout();
    source.Add(FileNameLabel);
    auto& file = source.AddRow();
    file.Add(FileNameEdit, 1);
    file.Add(BrowseBtn);
    auto& lists = source.AddRow();
    auto& charset = lists.AddColumn();
    charset.Add(CharacterSetLabel);
    charset.Add(CharacterSetComboBox);
    auto& format = lists.AddColumn();
    format.Add(FormatLabel);
    format.Add(FormatComboBox);
    auto& destination = DestinationOptionsGroupBox->SetColumnLayout();
    destination.Add(SaveRecordsToDatabaseRadioBtn);
    destination.Add(OpenRecordsInMARCEditorRadioBtn);
    destination.Add(ValidateRadioButton);
    destination.Add(AddImportFilenameCheckBox);
    destination.Add(MaskCheckBox);
    auto& column = SetColumnLayout();
    column.Add(SourceOptionsGroupBox);
    column.Add(DestinationOptionsGroupBox);
    column.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
    SetMinSize(365, 365);
    // BrowseBtn comes last in the tab order although it stands beside the file name.
    SetTabOrder({FileNameEdit, CharacterSetComboBox, FormatComboBox, SaveRecordsToDatabaseRadioBtn,
                 OpenRecordsInMARCEditorRadioBtn, ValidateRadioButton, AddImportFilenameCheckBox, MaskCheckBox, OkBtn,
                 CancelBtn, BrowseBtn});
    SetActiveControl(FileNameEdit);

    OnShow = [this](TObject*) { FormShow(); };
    FileNameEdit->OnChange = [this](TObject*) { FileNameEditChange(); };
    BrowseBtn->OnClick = [this](TObject*) { BrowseBtnClick(); };
    OkBtn->OnClick = [this](TObject*) { OkBtnClick(); };
    SaveRecordsToDatabaseRadioBtn->OnClick = [this](TObject*) { SaveRecordsToDatabaseRadioBtnClick(); };
    OpenRecordsInMARCEditorRadioBtn->OnClick = [this](TObject*) { OpenOrValidateRadioBtnClick(); };
    ValidateRadioButton->OnClick = [this](TObject*) { OpenOrValidateRadioBtnClick(); };
}

void TOCLCImportConfigurationForm::SelectText(TComboBox& list, const std::string& text)
{
    list.SetItemIndex(list.GetItems().IndexOf(text));
}

void TOCLCImportConfigurationForm::FormShow()
{
    const TCatalogingRegistryInterface settings;
    // The name's own choices first; what is stored then overrides them.
    FileNameEdit->SetText(settings.GetOCLCImportExportFile());
    // Called directly, so the name's choices are made whether or not setting the text raised
    // OnChange. Running it twice gives the same result.
    FileNameEditChange();
    const std::string charset = settings.GetOCLCImportCharacterSetByIndex();
    TStrings& sets = CharacterSetComboBox->GetItems();
    // A numeric stored value is compared with each entry's number as text, not with its position:
    // "6" finds the entry numbered 6 wherever it stands, while "06" finds none. Other text is
    // compared with the entry names, ignoring case. The first match ends the loop. With no match
    // the index stays -1, which also clears a character set chosen from the file name.
    int chosen = -1;
    for (int i = 0; i < sets.GetCount() && chosen < 0; ++i) {
        const bool match = !charset.empty() && TStringWizard::IsNumeric(charset)
                               ? std::to_string(TSourceCharSetLoader::GetEntryNumber(sets, i)) == charset
                               : EqualIgnoringCase(sets.Get(i), charset);
        if (match) chosen = i;
    }
    CharacterSetComboBox->SetItemIndex(chosen);
    const int format = settings.GetImportRecordFormat();
    // With three formats, 0 to 2 are accepted; anything else, such as the -1 stored for no choice,
    // leaves the list without a selection.
    FormatComboBox->SetItemIndex(format >= 0 && format < FormatComboBox->GetItems().GetCount() ? format : -1);
    // A stored false unchecks nothing, so when all three are false the validating choice made from
    // a name with "-0." stands.
    if (settings.GetOCLCImportSaveRecordsToDatabase()) CheckRadio(*SaveRecordsToDatabaseRadioBtn);
    if (settings.GetOCLCImportOpenRecordsInMARCEditor()) CheckRadio(*OpenRecordsInMARCEditorRadioBtn);
    if (settings.GetImportValidateWithDatabaseOnly()) CheckRadio(*ValidateRadioButton);
    AddImportFilenameCheckBox->SetChecked(settings.GetAddImportFilenameToRecord());
    MaskCheckBox->SetChecked(settings.GetMaskImportedRecords());
}

// The character set, the format and the destination are tested separately, and a part that finds
// no mark keeps its current choice. Marks are looked for anywhere in the text, folder names
// included, and within a group the first test that matches wins. For example, "load-ma21-0.UTF8"
// selects the UTF-8 entry, MARC 21 and validating only.
void TOCLCImportConfigurationForm::FileNameEditChange()
{
    const std::string name = FileNameEdit->GetText();
    const std::string lower = Folded(name, ::tolower);
    const TMessageTable& texts = CatModuleMessages();
    if (lower.find(".utf8") != std::string::npos)
        SelectText(*CharacterSetComboBox, GetDataModuleMessage(texts, "CharSetUTF8"));
    else if (lower.find(".5426") != std::string::npos)
        SelectText(*CharacterSetComboBox, GetDataModuleMessage(texts, "CharSetISO5426"));
    else if (lower.find(".marc") != std::string::npos)
        SelectText(*CharacterSetComboBox, GetDataModuleMessage(texts, "CharSetMARC8"));
    const std::string upper = Folded(name, ::toupper);
    if (upper.find("-MA21-") != std::string::npos)
        SelectText(*FormatComboBox, "MARC 21");
    else if (upper.find("-UNIM-") != std::string::npos)
        SelectText(*FormatComboBox, "UNIMARC");
    else if (upper.find("-ISSN-") != std::string::npos)
        SelectText(*FormatComboBox, "ISSN MARC");
    // This only ever turns validating on; taking "-0." out of the name again does not bring back
    // the earlier destination.
    if (name.find("-0.") != std::string::npos) CheckRadio(*ValidateRadioButton);
}

void TOCLCImportConfigurationForm::CheckRadio(TRadioButton& radio)
{
    // Checked from code, the button runs its click handling as a click would.
    radio.SetChecked(true);
    if (&radio == SaveRecordsToDatabaseRadioBtn)
        SaveRecordsToDatabaseRadioBtnClick();
    else
        OpenOrValidateRadioBtnClick();
}

void TOCLCImportConfigurationForm::SaveRecordsToDatabaseRadioBtnClick()
{
    // Both click handlers test the button's state instead of assuming it, so a call while the
    // button is unchecked changes nothing.
    if (SaveRecordsToDatabaseRadioBtn->GetChecked()) AddImportFilenameCheckBox->SetEnabled(true);
}

void TOCLCImportConfigurationForm::OpenOrValidateRadioBtnClick()
{
    // The check mark stays as it was.
    if (OpenRecordsInMARCEditorRadioBtn->GetChecked() || ValidateRadioButton->GetChecked())
        AddImportFilenameCheckBox->SetEnabled(false);
}

void TOCLCImportConfigurationForm::BrowseBtnClick()
{
    // Cancelling the file dialog keeps the name as it was. After a choice, the name's effect on
    // the other controls is left to the edit's OnChange.
    if (ExportFileOpenDialog->Execute()) FileNameEdit->SetText(ExportFileOpenDialog->FileName);
}

void TOCLCImportConfigurationForm::OkBtnClick()
{
    try {
        TCatalogingRegistryInterface settings;
        settings.SetOCLCImportExportFile(FileNameEdit->GetText());
        const int chosen = CharacterSetComboBox->GetItemIndex();
        // The entry's number is stored because FormShow looks it up by number, so a change in the
        // list's order does not alter the user's choice.
        settings.SetOCLCImportCharacterSetByIndex(
            chosen < 0 ? "" : std::to_string(TSourceCharSetLoader::GetEntryNumber(CharacterSetComboBox->GetItems(), chosen)));
        settings.SetImportRecordFormat(FormatComboBox->GetItemIndex());
        settings.SetOCLCImportSaveRecordsToDatabase(SaveRecordsToDatabaseRadioBtn->GetChecked());
        settings.SetOCLCImportOpenRecordsInMARCEditor(OpenRecordsInMARCEditorRadioBtn->GetChecked());
        settings.SetImportValidateWithDatabaseOnly(ValidateRadioButton->GetChecked());
        // The mark is stored even while the box is disabled, so it is still there when the user
        // goes back to saving records.
        settings.SetAddImportFilenameToRecord(AddImportFilenameCheckBox->GetChecked());
        settings.SetMaskImportedRecords(MaskCheckBox->GetChecked());
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        // The settings store reports its own failures; the dialog closes.
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
