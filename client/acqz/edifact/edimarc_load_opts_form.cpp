/*
 * Lets the user edit the load options for MARC orders or requests, either as single settings or by
 * naming a file that holds them. Run fills the form from an options string, shows it modally and
 * hands back a new string on OK. The list rows are themselves the data: LoadFromOptions writes
 * them as "left - right" text, and CheckText and BuildOptions split them again. The file choice
 * and the single settings exclude each other, and the registry remembers which was used,
 * separately for orders and requests.
 */
#include "client/acqz/edifact/edimarc_load_opts_form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/cat/loadoptions/merge_forms.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/charset_table.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/record_load_options.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {

namespace {

// The fixed duplicate-test actions by their digit.
const char* const kLoadActionCaptions[] = {"Ignore new record",
                                           "Replace old record",
                                           "Put new record in error state",
                                           "Remove old and ignore new record",
                                           "Merge duplicate record in database with incoming record",
                                           "Keep the record with the weaker cataloging level",
                                           "Keep the record with the stronger cataloging level"};

// 65536 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxOptionsFile = 64 * 1024;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one matches everywhere and
// the loop would not end.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string LowerText(std::string text)
{
    // The character is taken as unsigned char because tolower is undefined for negative values,
    // which bytes above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string TrimmedText(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text made up of blanks alone ends here, so the search from the end below is sure to find a
    // character.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "020 and 035 - Replace old record" <-> {"020&035", "1"}.
std::pair<std::string, std::string> SplitItem(const std::string& item)
{
    // Splits at the first " - ", so the right-hand part may contain further dashes: "M1 - a - b"
    // gives "M1" and "a - b". A row without the separator becomes the left part with an empty
    // right part.
    const size_t dash = item.find(" - ");
    if (dash == std::string::npos) return {item, ""};
    return {item.substr(0, dash), item.substr(dash + 3)};
}

// Adapts a handler without arguments to OnClick, which passes the sender. The handler is moved
// into the closure because it is called long after this function has returned.
ui::TCheckBox* LoadOptsCheckBox(ui::TComponent* owner, const char* name, const char* caption,
                                std::function<void()> click)
{
    auto* box = new ui::TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    box->OnClick = [click = std::move(click)](ui::TObject*) { click(); };
    return box;
}

}  // namespace

// Builds the controls in the state that matches unticked boxes: path, lists and combo disabled.
// The click handlers capture this, so they are valid as long as the form is.
TEDIMARCLoadOptsForm::TEDIMARCLoadOptsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("EDIMARCLoadOptsForm");
    SetCaption("MARC Orders/Requests Load Options");
    SelectMergeBeforeDelete =
        new TMessageString(this, "SelectMergeBeforeDelete", "Select the Merge you wish to delete first.");
    SelectMergeBeforeEdit = new TMessageString(this, "SelectMergeBeforeEdit", "Select the Merge you wish to edit first.");
    SelectDuplicteTestBeforeDelete = new TMessageString(this, "SelectDuplicteTestBeforeDelete",
                                                        "Select the Duplicate test you wish to delete first.");
    SelectDuplicateTestBeforeEdit = new TMessageString(this, "SelectDuplicateTestBeforeEdit",
                                                       "Select the Duplicate test you wish to edit first.");
    // Serves both for showing and for parsing: LoadFromOptions joins tags with it, while CheckText
    // and BuildOptions take it out again. All three must use the same text, or the tags cannot be
    // recovered from a row.
    AndWithSpaces = new TMessageString(this, "AndWithSpaces", " and ");
    UndefinedMergeName =
        new TMessageString(this, "UndefinedMergeName", "A duplicate test refers to an undefined merge.");
    RepeatedBibDominantTag =
        new TMessageString(this, "RepeatedBibDominantTag", "Multiple duplicate tests refer to the same dominant tag.");
    UnusedBibMerge = new TMessageString(this, "UnusedBibMerge", "A merge is defined but not used in a duplicate test.");
    RepeatedBibMergeName = new TMessageString(this, "RepeatedBibMergeName", "Multiple merges have the same name.");
    SelectLoadOptionsFileString =
        new TMessageString(this, "SelectLoadOptionsFileString", "Select a load options file");

    LoadOptionsFileCheckBox =
        LoadOptsCheckBox(this, "LoadOptionsFileCheckBox", "Load Options File:", [this] { FileStateClick(); });
    FileNameEdit = new ui::TEdit(this);
    FileNameEdit->SetName("FileNameEdit");
    FileNameEdit->SetEnabled(false);
    BrowseButton = acq_controls::Button(this, "BrowseButton", "...", [this] { BrowseClick(); });
    BrowseButton->SetEnabled(false);
    DuplicateTestsCheckBox =
        LoadOptsCheckBox(this, "DuplicateTestsCheckBox", "Duplicate Tests", [this] { TestsClick(); });
    DuplicateTestsList = new ui::TListBox(this);
    DuplicateTestsList->SetName("DuplicateTestsList");
    AddTestButton = acq_controls::Button(this, "AddTestButton", "Add", [this] { AddTestClick(); });
    EditTestButton = acq_controls::Button(this, "EditTestButton", "Edit", [this] { EditTestClick(); });
    DeleteTestButton = acq_controls::Button(this, "DeleteTestButton", "Delete", [this] { DeleteTestClick(); });
    MergesCheckBox = LoadOptsCheckBox(this, "MergesCheckBox", "Merges", [this] { MergesClick(); });
    MergesList = new ui::TListBox(this);
    MergesList->SetName("MergesList");
    AddMergeButton = acq_controls::Button(this, "AddMergeButton", "Add", [this] { AddMergeClick(); });
    EditMergeButton = acq_controls::Button(this, "EditMergeButton", "Edit", [this] { EditMergeClick(); });
    DeleteMergeButton = acq_controls::Button(this, "DeleteMergeButton", "Delete", [this] { DeleteMergeClick(); });
    CharacterSetCheckBox =
        LoadOptsCheckBox(this, "CharacterSetCheckBox", "Character Set:", [this] { CharacterSetClick(); });
    CharacterSetCombo = new ui::TComboBox(this);
    CharacterSetCombo->SetName("CharacterSetCombo");
    CharacterSetCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    CharacterSetCombo->SetEnabled(false);
    OtherOptionsEdit = new ui::TEdit(this);
    OtherOptionsEdit->SetName("OtherOptionsEdit");
    // Has no modal result of its own: BuildOptions sets mrOk after its checks pass, so a refused
    // entry leaves the dialog open. Cancel closes directly through its modal result and skips the
    // checks.
    OKButton = acq_controls::Button(this, "OKButton", "OK", [this] { BuildOptions(); });
    OKButton->SetDefault(true);
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    OpenDialog = new ui::TOpenDialog(this);
    EnableTests(false);
    EnableMerges(false);

    auto& column = SetColumnLayout();
    auto& file = column.AddRow();
    file.Add(LoadOptionsFileCheckBox);
    file.Add(FileNameEdit, 1);
    file.Add(BrowseButton);
    column.Add(DuplicateTestsCheckBox);
    auto& tests = column.AddRow();
    tests.Add(DuplicateTestsList, 1);
    auto& testButtons = tests.AddColumn();
    testButtons.Add(AddTestButton);
    testButtons.Add(EditTestButton);
    testButtons.Add(DeleteTestButton);
    testButtons.AddStretch();
    column.Add(MergesCheckBox);
    auto& merges = column.AddRow();
    merges.Add(MergesList, 1);
    auto& mergeButtons = merges.AddColumn();
    mergeButtons.Add(AddMergeButton);
    mergeButtons.Add(EditMergeButton);
    mergeButtons.Add(DeleteMergeButton);
    mergeButtons.AddStretch();
    auto& charset = column.AddRow();
    charset.Add(CharacterSetCheckBox);
    charset.Add(CharacterSetCombo, 1);
    auto& other = column.AddRow();
    auto* otherLabel = new ui::TLabel(this);
    otherLabel->SetCaption("Other Options:");
    otherLabel->SetFocusControl(OtherOptionsEdit);
    other.Add(otherLabel);
    other.Add(OtherOptionsEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(LoadOptionsFileCheckBox);
}

std::string TEDIMARCLoadOptsForm::Message(const TMessageString* text) const { return GetFormMessage(this, text); }

// Returns true and overwrites options on OK; on any other way out the caller's string stays as it
// was. The kind and the options are set before LoadFromOptions, which reads both.
bool TEDIMARCLoadOptsForm::Run(const std::string& caption, bool requests, std::string& options)
{
    auto* form = ui::Create<TEDIMARCLoadOptsForm>(&ui::Application());
    // Frees the form on both returns and also when something throws. The new options are copied to
    // the caller before the guard runs.
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    form->SetCaption(caption);
    form->SetRequests(requests);
    form->SetOptions(options);
    form->LoadFromOptions();
    if (form->ShowModal() != ui::mrOk) return false;
    options = form->GetOptions();
    return true;
}

// Switching off also empties the list. BuildOptions relies on this: it writes whatever rows exist
// without asking whether the box is ticked.
void TEDIMARCLoadOptsForm::EnableTests(bool on)
{
    if (!on) DuplicateTestsList->Clear();
    DuplicateTestsList->SetEnabled(on);
    for (ui::TButton* b : {AddTestButton, EditTestButton, DeleteTestButton}) b->SetEnabled(on);
}

// Follows the same rule as EnableTests: no rows remain while the merges are switched off.
void TEDIMARCLoadOptsForm::EnableMerges(bool on)
{
    if (!on) MergesList->Clear();
    MergesList->SetEnabled(on);
    for (ui::TButton* b : {AddMergeButton, EditMergeButton, DeleteMergeButton}) b->SetEnabled(on);
}

void TEDIMARCLoadOptsForm::LoadFromOptions()
{
    // The client's character sets, each with its number; the load number is asked when built.
    CharacterSetCombo->GetItems().Clear();
    // The number travels in the item's object pointer, which is cast back to an integer and not
    // dereferenced. Numbers without a name are skipped, so a row's index does not tell its number:
    // if 2 had no name, number 3 would sit at index 1.
    for (int number = 1; number < TCharSetConverter::kUnknownName; ++number)
        if (const std::string name = TCharSetConverter::GetCharacterSetName(number); !name.empty())
            CharacterSetCombo->GetItems().AddObject(name, reinterpret_cast<ui::TObject*>(static_cast<intptr_t>(number)));
    // With no options to show, the form opens with its boxes unticked, even if a file was
    // remembered. The character sets are filled in before this point, so the combo can be used all
    // the same.
    if (options_.empty()) return;
    TLoadOptionsRegistryInterface registry;
    // When the options came from a file, its path is shown and the text is not taken apart.
    // BuildOptions reads the file anew on OK.
    if (requests_ ? registry.GetMARCRequestsLoadOptionsFileOverride() : registry.GetMARCOrdersLoadOptionsFileOverride()) {
        LoadOptionsFileCheckBox->SetChecked(true);
        // Called directly, so the other inputs are switched off whether or not setting the box
        // from code raises a click.
        FileStateClick();
        FileNameEdit->SetText(requests_ ? registry.GetMARCRequestsLoadOptionsFile()
                                        : registry.GetMARCOrdersLoadOptionsFile());
        return;
    }
    const TRecordLoadOptions read = ReadRecordLoadOptions(options_);
    OtherOptionsEdit->SetText(read.Other);
    if (!read.Tests.empty()) {
        DuplicateTestsCheckBox->SetChecked(true);
        EnableTests(true);
        for (const TRecordLoadTest& test : read.Tests) {
            // A single digit from 0 to 6 picks one of the seven captions; anything else is the
            // name of a merge and is shown as it stands. Tags "020&035" with action "1" become
            // "020 and 035 - Replace old record". The upper digit must stay in step with the
            // caption table.
            const bool fixed = test.Action.size() == 1 && test.Action[0] >= '0' && test.Action[0] <= '6';
            DuplicateTestsList->GetItems().Add(ReplacedAll(test.Tags, "&", Message(AndWithSpaces)) + " - " +
                                               (fixed ? kLoadActionCaptions[test.Action[0] - '0'] : test.Action));
        }
    }
    if (!read.Merges.empty()) {
        MergesCheckBox->SetChecked(true);
        EnableMerges(true);
        for (const TRecordLoadMerge& merge : read.Merges) MergesList->GetItems().Add(merge.Name + " - " + merge.Rules);
    }
    // A negative number means that the options name no character set.
    if (read.CharacterSet >= 0) {
        CharacterSetCheckBox->SetChecked(true);
        CharacterSetCombo->SetEnabled(true);
        // The options hold the load number while the rows carry client numbers, so it is converted
        // before the comparison. If no row matches, the loop selects nothing.
        const int client = TCharSetConverter::GetClientCharacterSetNumber(read.CharacterSet);
        for (int n = 0; n < CharacterSetCombo->GetItems().GetCount(); ++n)
            if (reinterpret_cast<intptr_t>(CharacterSetCombo->GetItems().GetObject(n)) == client)
                CharacterSetCombo->SetItemIndex(n);
    }
}

// Ticking the file box drops the tests, merges and character set, and unticking it does not bring
// them back. The other options keep their text and are merely disabled. Unticking clears the path
// and re-enables the boxes, while each list stays off until its own box is ticked.
void TEDIMARCLoadOptsForm::FileStateClick()
{
    const bool file = LoadOptionsFileCheckBox->GetChecked();
    FileNameEdit->SetEnabled(file);
    BrowseButton->SetEnabled(file);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{DuplicateTestsCheckBox, MergesCheckBox,
                                                                CharacterSetCheckBox, OtherOptionsEdit})
        c->SetEnabled(!file);
    if (file) {
        DuplicateTestsCheckBox->SetChecked(false);
        MergesCheckBox->SetChecked(false);
        CharacterSetCheckBox->SetChecked(false);
        EnableTests(false);
        EnableMerges(false);
        CharacterSetCombo->SetItemIndex(-1);
        CharacterSetCombo->SetEnabled(false);
    } else {
        FileNameEdit->SetText("");
    }
}

void TEDIMARCLoadOptsForm::TestsClick() { EnableTests(DuplicateTestsCheckBox->GetChecked()); }
void TEDIMARCLoadOptsForm::MergesClick() { EnableMerges(MergesCheckBox->GetChecked()); }

void TEDIMARCLoadOptsForm::CharacterSetClick()
{
    const bool on = CharacterSetCheckBox->GetChecked();
    CharacterSetCombo->SetEnabled(on);
    // Ticking selects the first row, so a ticked box has a value at once; -1 means no selection
    // and is also used when the combo is empty.
    CharacterSetCombo->SetItemIndex(on && CharacterSetCombo->GetItems().GetCount() > 0 ? 0 : -1);
}

void TEDIMARCLoadOptsForm::BrowseClick()
{
    OpenDialog->Title = Message(SelectLoadOptionsFileString);
    OpenDialog->Filter = "All Files (*.*)|*.*";
    // Cancelling keeps the path already entered. The file itself is checked in BuildOptions, which
    // also covers paths typed by hand.
    if (OpenDialog->Execute()) FileNameEdit->SetText(OpenDialog->FileName);
}

// The dialog's text is stored as the row unchanged, so it has to have the "tags - action" form
// that SplitItem expects.
void TEDIMARCLoadOptsForm::AddTestClick()
{
    auto* dialog = ui::Create<TAddDuplicateTestForm>(this);
    dialog->SetUpForBibliographic();
    dialog->AddCatalogingLevelActions();
    if (dialog->ShowModal() == ui::mrOk) DuplicateTestsList->GetItems().Add(dialog->GetTestText());
    ui::TComponent::Free(dialog);
}

void TEDIMARCLoadOptsForm::EditTestClick()
{
    const int index = DuplicateTestsList->GetItemIndex();
    // The buttons stay enabled without a selection, so the handler has to deal with index -1
    // itself.
    if (index < 0) {
        ui::MessageDlg(Message(SelectDuplicateTestBeforeEdit), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    auto* dialog = ui::Create<TAddDuplicateTestForm>(this);
    dialog->SetUpForBibliographic();
    dialog->AddCatalogingLevelActions();
    dialog->SetTestText(DuplicateTestsList->GetItems().Get(index));
    // Put replaces the row in place, so an edited test keeps its position and with it its place in
    // the written options. Cancelling leaves the row as it was.
    if (dialog->ShowModal() == ui::mrOk) DuplicateTestsList->GetItems().Put(index, dialog->GetTestText());
    ui::TComponent::Free(dialog);
}

void TEDIMARCLoadOptsForm::DeleteTestClick()
{
    const int index = DuplicateTestsList->GetItemIndex();
    if (index < 0) ui::MessageDlg(Message(SelectDuplicteTestBeforeDelete), ui::TMsgDlgType::mtInformation, ui::mbOK);
    else DuplicateTestsList->GetItems().Delete(index);
}

// The row takes the form "name - rules"; the name is what a duplicate test uses as its action to
// refer to this merge.
void TEDIMARCLoadOptsForm::AddMergeClick()
{
    auto* dialog = ui::Create<TAddMergeForm>(this);
    dialog->Bibliographic = true;
    if (dialog->ShowModal() == ui::mrOk) MergesList->GetItems().Add(dialog->GetMergeText());
    ui::TComponent::Free(dialog);
}

void TEDIMARCLoadOptsForm::EditMergeClick()
{
    const int index = MergesList->GetItemIndex();
    if (index < 0) {
        ui::MessageDlg(Message(SelectMergeBeforeEdit), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    auto* dialog = ui::Create<TAddMergeForm>(this);
    dialog->Bibliographic = true;
    dialog->SetMergeText(MergesList->GetItems().Get(index));
    if (dialog->ShowModal() == ui::mrOk) MergesList->GetItems().Put(index, dialog->GetMergeText());
    ui::TComponent::Free(dialog);
}

// Tests that name the deleted merge are left alone; CheckText reports them as undefined when OK is
// pressed.
void TEDIMARCLoadOptsForm::DeleteMergeClick()
{
    const int index = MergesList->GetItemIndex();
    if (index < 0) ui::MessageDlg(Message(SelectMergeBeforeDelete), ui::TMsgDlgType::mtInformation, ui::mbOK);
    else MergesList->GetItems().Delete(index);
}

// Checks that tests and merges fit together and returns all complaints joined by spaces, or an
// empty string when there are none. Each kind of complaint appears once, however many rows cause
// it.
std::string TEDIMARCLoadOptsForm::CheckText() const
{
    std::vector<std::string> names;
    for (int n = 0; n < MergesList->GetItems().GetCount(); ++n)
        names.push_back(SplitItem(MergesList->GetItems().Get(n)).first);
    std::vector<std::string> referred;
    std::vector<std::string> failed;
    if (DuplicateTestsCheckBox->GetChecked()) {
        bool undefined = false, repeated = false;
        std::set<std::string> tags;
        for (int n = 0; n < DuplicateTestsList->GetItems().GetCount(); ++n) {
            const auto [tagText, action] = SplitItem(DuplicateTestsList->GetItems().Get(n));
            // An action that is not one of the fixed captions must be a merge name. It is noted in
            // lower case, so references match a merge whatever their case, both here and in the
            // unused check below.
            if (std::find(std::begin(kLoadActionCaptions), std::end(kLoadActionCaptions), action) ==
                std::end(kLoadActionCaptions)) {
                referred.push_back(LowerText(action));
                undefined |= std::none_of(names.begin(), names.end(),
                                          [&](const std::string& m) { return LowerText(m) == LowerText(action); });
            }
            const std::string joined = ReplacedAll(tagText, Message(AndWithSpaces), "");
            // With the separators removed, the tags are cut into pieces of three characters: "020
            // and 035" becomes "020035" and gives "020" and "035". The set is shared by all rows,
            // so a second row with "035" fails to insert and counts as a repeat.
            for (size_t at = 0; at + 3 <= joined.size(); at += 3) repeated |= !tags.insert(joined.substr(at, 3)).second;
        }
        if (undefined) failed.push_back(Message(UndefinedMergeName));
        if (repeated) failed.push_back(Message(RepeatedBibDominantTag));
    }
    if (MergesCheckBox->GetChecked()) {
        bool unused = false;
        // If the tests are switched off nothing has been referred to, so each merge counts as
        // unused.
        for (const std::string& name : names)
            unused |= std::find(referred.begin(), referred.end(), LowerText(name)) == referred.end();
        if (unused) failed.push_back(Message(UnusedBibMerge));
        // A set keeps equal names once: rows named A, A and B give two entries against three
        // names, which reveals the repeat.
        if (std::set<std::string>(names.begin(), names.end()).size() != names.size())
            failed.push_back(Message(RepeatedBibMergeName));
    }
    std::string text;
    for (const std::string& f : failed) text += (text.empty() ? "" : " ") + f;
    return text;
}

// Turns the form into options_ and closes it with mrOk. On a false return neither options_ nor the
// registry has been touched, so the user can correct the entry and press OK again. In file mode
// CheckText finds nothing, because both boxes it looks at are unticked.
bool TEDIMARCLoadOptsForm::BuildOptions()
{
    if (const std::string failed = CheckText(); !failed.empty()) {
        ui::MessageDlg(failed, ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    TLoadOptionsRegistryInterface registry;
    // Flag and path are written together, under the entries for requests or for orders, so one
    // kind does not overwrite what is remembered for the other.
    const auto remember = [&](bool file, const std::string& path) {
        if (requests_) {
            registry.SetMARCRequestsLoadOptionsFileOverride(file);
            registry.SetMARCRequestsLoadOptionsFile(path);
        } else {
            registry.SetMARCOrdersLoadOptionsFileOverride(file);
            registry.SetMARCOrdersLoadOptionsFile(path);
        }
    };
    if (LoadOptionsFileCheckBox->GetChecked()) {
        // Only a small regular text file stands in for the vendor's options.
        namespace fs = std::filesystem;
        const std::string path = FileNameEdit->GetText();
        std::error_code error;
        // The overloads with an error code do not throw. If the size cannot be read, file_size
        // returns the largest possible value, which is over the limit, so that case is refused as
        // well. Directories fail the regular-file test.
        if (path.empty() || !fs::is_regular_file(path, error) || fs::file_size(path, error) > kMaxOptionsFile) {
            ui::MessageDlg(path, ui::TMsgDlgType::mtError, ui::mbOK);
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        // Binary mode keeps the bytes as they are, without line-end conversion. The extra
        // parentheses stop the line from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A zero byte shows that the file is not plain text.
        if (text.find('\0') != std::string::npos) {
            ui::MessageDlg(path, ui::TMsgDlgType::mtError, ui::mbOK);
            return false;
        }
        // The contents become the options, without the line end that text files usually finish
        // with; the registry gets the path, which LoadFromOptions shows next time.
        options_ = TrimmedText(text);
        remember(true, path);
    } else {
        TRecordLoadOptions options;
        options.Other = OtherOptionsEdit->GetText();
        for (int n = 0; n < DuplicateTestsList->GetItems().GetCount(); ++n) {
            const auto [tags, action] = SplitItem(DuplicateTestsList->GetItems().Get(n));
            // The reverse of the display step in LoadFromOptions: the caption's position is its
            // digit, so "Replace old record" is written as "1". A text not in the table is a merge
            // name and is written as it stands.
            const auto* fixed = std::find(std::begin(kLoadActionCaptions), std::end(kLoadActionCaptions), action);
            options.Tests.push_back({ReplacedAll(tags, Message(AndWithSpaces), "&"),
                                     fixed == std::end(kLoadActionCaptions)
                                         ? action
                                         : std::to_string(fixed - std::begin(kLoadActionCaptions))});
        }
        for (int n = 0; n < MergesList->GetItems().GetCount(); ++n) {
            const auto [name, rules] = SplitItem(MergesList->GetItems().Get(n));
            options.Merges.push_back({name, rules});
        }
        // A ticked box without a selected row sets no character set. The row's client number is
        // converted to the load number, the opposite of what LoadFromOptions does.
        if (CharacterSetCheckBox->GetChecked() && CharacterSetCombo->GetItemIndex() >= 0)
            options.CharacterSet = TCharSetConverter::GetLoadCharacterSetNumber(static_cast<int>(
                reinterpret_cast<intptr_t>(CharacterSetCombo->GetItems().GetObject(CharacterSetCombo->GetItemIndex()))));
        options_ = BuildRecordLoadOptions(options);
        // Clears the remembered file, so the next opening shows the single settings and not an old
        // path.
        remember(false, "");
    }
    // Ends ShowModal in Run, which then fetches the options; it therefore has to come after
    // options_ is set.
    SetModalResult(ui::mrOk);
    return true;
}

}  // namespace halvex
