/*
 * Adds or edits one serial title word abbreviation in a form and sends it to the server. SetMode
 * chooses between adding and editing and loads the fields from record_, so in edit mode the record
 * has to be set before it. Save then runs in a fixed order: Validate checks the fields, Store
 * copies them into record_, and Send writes the record through the connection. The form reports
 * mrOk only when all three have gone through; otherwise it stays open with what the user typed.
 */
#include "client/acqz/issn/edit_abbreviation_form.h"

#include "client/acqz/issn/serial_abbreviation.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

// Names, not the namespace: the unity build shares this scope with other files.
using ui::Application;
using ui::Create;
using ui::mbOK;
using ui::mbYesNo;
using ui::MessageDlg;
using ui::mrCancel;
using ui::mrOk;
using ui::mrYes;
using ui::TButton;
using ui::TCloseAction;
using ui::TComponent;
using ui::TEdit;
using ui::TForm;
using ui::TLabel;
using ui::TListBox;
using ui::TMemo;
using ui::TMsgDlgType;
using ui::TPosition;

namespace {

constexpr int kUseAbbreviationWordToCheck = 6052;
// Passed to the duplicate search as its fetch size; Send reads only the result count and none of
// the records.
constexpr int kAbbreviationDuplicateFetch = 5;

// The message window of one send: shown when it holds lines, else freed.
void ShowEditAbbreviationMessages(TMsgDispForm* messages)
{
    // The caller must not use messages after this, since an empty window is freed here.
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        TComponent::Free(messages);
}

} // namespace

TEditAbbreviationForm::TEditAbbreviationForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetName("EditAbbreviationForm");
    // This caption and the edit texts are only a start: SetMode replaces the caption with the
    // message for its mode.
    SetCaption("ISSN Edit Serials Title Word Abbreviation");
    SetPosition(TPosition::poScreenCenter);
    SetConnection(connection);

    WordLabel = acq_controls::Label(this, "WordLabel", "Word:");
    WordEdit = new TEdit(this);
    WordEdit->SetName("WordEdit");
    AbbreviationLabel = acq_controls::Label(this, "AbbreviationLabel", "Abbreviation:");
    AbbreviationEdit = new TEdit(this);
    AbbreviationEdit->SetName("AbbreviationEdit");
    CommentLabel = acq_controls::Label(this, "CommentLabel", "Comment:");
    CommentMemo = new TMemo(this);
    CommentMemo->SetName("CommentMemo");
    LanguageLabel = acq_controls::Label(this, "LanguageLabel", "Language(s):");
    LanguageListBox = new TListBox(this);
    LanguageListBox->SetName("LanguageListBox");
    LanguageListBox->SetMultiSelect(true);
    LanguageListBox->SetExtendedSelect(false);
    CreatedLabel = acq_controls::Label(this, "CreatedLabel", "Date Created:");
    CreatedValue = acq_controls::Label(this, "CreatedValue", "");
    ModifiedLabel = acq_controls::Label(this, "ModifiedLabel", "Date Last Modified:");
    ModifiedValue = acq_controls::Label(this, "ModifiedValue", "");
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    AddAbbreviation = new TMessageString(this, "AddAbbreviation", "ISSN Add Serials Title Word Abbreviation");
    UpdateAbbreviation = new TMessageString(this, "UpdateAbbreviation", "ISSN Edit Serials Title Word Abbreviation");
    EnterWord = new TMessageString(this, "EnterWord", "You must enter a word.");
    EnterAbbreviation = new TMessageString(this, "EnterAbbreviation", "You must enter an abbreviation.");
    SelectLanguage = new TMessageString(this, "SelectLanguage", "You must select at least one language.");
    ConfirmSave = new TMessageString(this, "ConfirmSave", "Duplicate word.  Do you want to save anyway?");

    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(WordLabel, WordEdit);
    fields.AddRow(AbbreviationLabel, AbbreviationEdit);
    fields.AddRow(CommentLabel, CommentMemo);
    fields.AddRow(LanguageLabel, LanguageListBox);
    fields.AddRow(CreatedLabel, CreatedValue);
    fields.AddRow(ModifiedLabel, ModifiedValue);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(420, 380);
    // The order matches the rows from top to bottom, with the buttons last.
    ui::SetTabOrder({WordEdit, AbbreviationEdit, CommentMemo, LanguageListBox, SaveButton, CancelButton});
    SetActiveControl(WordEdit);

    SaveButton->OnClick = [this](TObject*) { SaveButtonClick(); };
    CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };
    OnClose = [this](TObject*, TCloseAction& action) {
        // Shown modally it goes back to its caller, who frees it.
        if (!IsModal()) action = TCloseAction::caFree;
    };
}

TEditAbbreviationForm::~TEditAbbreviationForm() = default;

std::string TEditAbbreviationForm::Message(const TMessageString* message) const
{
    return GetFormMessage(this, message);
}

// Load runs at once and nothing reloads the fields later, so a record set after this call would
// not be shown.
void TEditAbbreviationForm::SetMode(int mode)
{
    mode_ = mode;
    SetCaption(Message(mode_ == kEditMode ? UpdateAbbreviation : AddAbbreviation));
    Load();
}

void TEditAbbreviationForm::Load()
{
    // When adding, or with no record, the text fields are left as they are; only the language list
    // below is filled in both modes.
    if (mode_ == kEditMode && record_) {
        WordEdit->SetText(record_->GetWord());
        AbbreviationEdit->SetText(record_->GetAbbreviation());
        CreatedValue->SetCaption(record_->GetDateCreated());
        ModifiedValue->SetCaption(record_->GetDateModified());
        CommentMemo->SetText(record_->GetComment());
    }
    languages_ = std::make_unique<TDBLanguages>(GetConnection());
    LanguageListBox->Clear();
    languages_->AddDisplayNames(LanguageListBox->GetItems());
    // Adding ends here with no row selected, so the user has to choose a language before Validate
    // lets the entry through.
    if (mode_ != kEditMode || !record_) return;
    const std::vector<int32_t> chosen = record_->GetLanguageIds();
    for (int i = 0; i < LanguageListBox->GetItems().GetCount(); ++i) {
        const auto* language = static_cast<const TLanguage*>(LanguageListBox->GetItems().GetObject(i));
        // Rows are matched by language id and not by position: for chosen ids 4 and 9, the rows
        // whose TLanguage has one of these ids are selected, wherever they stand in the list.
        if (std::find(chosen.begin(), chosen.end(), language->Id) != chosen.end())
            LanguageListBox->SetSelected(i, true);
    }
}

// Stops at the first problem, so the user sees one message at a time. The two text checks also put
// the focus in the field to fill in.
bool TEditAbbreviationForm::Validate()
{
    // An entry keeps its word in both modes; the rest is checked when adding.
    if (WordEdit->GetText().empty()) {
        MessageDlg(Message(EnterWord), TMsgDlgType::mtError, mbOK);
        WordEdit->SetFocus();
        return false;
    }
    // An existing entry may therefore be saved with an empty abbreviation or with no language
    // selected.
    if (mode_ == kEditMode) return true;
    if (AbbreviationEdit->GetText().empty()) {
        MessageDlg(Message(EnterAbbreviation), TMsgDlgType::mtError, mbOK);
        AbbreviationEdit->SetFocus();
        return false;
    }
    bool any = false;
    for (int i = 0; i < LanguageListBox->GetItems().GetCount(); ++i)
        any = any || LanguageListBox->GetSelected(i);
    if (!any) {
        MessageDlg(Message(SelectLanguage), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    return true;
}

// Writes straight into record_ before anything is sent. If Send then fails or the user declines,
// the record keeps the new values, and the next Save stores the fields over them again. The caller
// must have checked record_ for null, as SaveButtonClick does.
void TEditAbbreviationForm::Store()
{
    record_->SetWord(WordEdit->GetText());
    record_->SetAbbreviation(AbbreviationEdit->GetText());
    auto languages = record_->GetLanguages();
    // The old languages are all removed and the list is rebuilt from the selected rows, so a
    // deselected language disappears without any comparison. The loop does not advance by itself;
    // it relies on DeleteCurrent to bring the cursor to the end.
    while (!languages->IsDone())
        languages->DeleteCurrent();
    for (int i = 0; i < LanguageListBox->GetItems().GetCount(); ++i) {
        if (!LanguageListBox->GetSelected(i)) continue;
        // Append comes first because SetLanguage fills in the entry it has just added.
        languages->Append();
        languages->SetLanguage(static_cast<const TLanguage*>(LanguageListBox->GetItems().GetObject(i))->Id);
    }
    // Only the comment is trimmed; the word and the abbreviation are stored as typed.
    record_->SetComment(TStringWizard::TrimSpaces(CommentMemo->GetText()));
}

bool TEditAbbreviationForm::Send()
{
    if (!GetConnection()) return false;
    if (mode_ == kAddMode) {
        // Searches for the word that Store has just put in the record, so Store must have run
        // before. Edit mode skips this and updates without asking.
        TAPISearchPtr duplicates =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kAbbreviationDatabase,
                                         kAbbreviationDuplicateFetch, kUseAbbreviationWordToCheck, record_->GetWord());
        // Both requests name the same record syntax, since in Z39.50 a search response can carry
        // records as well as a present response.
        duplicates->GetSearchRequest().SetString(5, "1.2.840.10003.5.105");
        duplicates->GetPresentRequest().SetPreferredRecordSyntax("1.2.840.10003.5.105");
        duplicates->Execute();
        // The question appears only when the count is above 0, and any answer other than Yes
        // cancels the save. With a count of 0 the insert goes ahead unasked.
        if (duplicates->GetResultCount() > 0 &&
            MessageDlg(Message(ConfirmSave), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return false;
    }
    // The application owns this window, not the form, so the messages can stay on screen after a
    // successful save has closed the form.
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kAbbreviationDatabase, messages->GetReporter());
    const bool sent = mode_ == kEditMode ? manager.UpdateRecord(record_) : manager.InsertRecord(record_);
    // Called whether or not the send worked, so a successful save that left lines in the window
    // shows them too.
    ShowEditAbbreviationMessages(messages);
    return sent;
}

void TEditAbbreviationForm::SaveButtonClick()
{
    // Without a record the button does nothing and gives no message.
    if (!record_ || !Validate()) return;
    Store();
    if (Send()) SetModalResult(mrOk);
}

void TEditAbbreviationForm::CancelButtonClick()
{
    // Setting the result ends ShowModal and leaves the form to its caller. Shown on its own, the
    // form has no such caller, so it closes and the OnClose handler asks for it to be freed.
    if (IsModal())
        SetModalResult(mrCancel);
    else
        Close();
}

} // namespace halvex
