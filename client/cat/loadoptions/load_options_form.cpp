/*
 * Builds the load options window, fills it from the stored settings, checks what the user entered
 * and writes it back. Nearly everything runs over rows_, a table the constructor fills with one
 * entry per option, tying the option's settings entry to its check box and value control.
 * FormCreate and FormShow complete the lists and load the stored values; EnableValue then keeps a
 * value control in step with its check box. OK, and closing with changes, both go through
 * CheckOptions and reach Save only when it returns an empty text. Saving to a file takes another
 * path: it builds a line from the controls as they stand and leaves the settings alone.
 */
#include "client/cat/loadoptions/load_options_form.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "client/cat/cat_modules.h"
#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/cat/loadoptions/merge_forms.h"
#include "client/charset/charset_lists.h"
#include "client/parameters/permissions.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The window's message strings and their texts.
const TMessageEntry kLoadOptionsMessages[] = {
    {"AndWithSpaces", " and "},
    {"SelectTestBeforeDelete", "Select the duplicate test you wish to delete first."},
    {"SelectTestBeforeEdit", "Select the duplicate test you wish to edit first."},
    {"SelectMergeBeforeDelete", "Select the merge you wish to delete first."},
    {"SelectMergeBeforeEdit", "Select the merge you wish to edit first."},
    {"BibUndefinedMergeName", "A bibliographic duplicate test refers to an undefined merge."},
    {"AuthUndefinedMergeName", "An authority duplicate test refers to an undefined merge."},
    {"PatronUndefinedMergeName", "A patron duplicate test refers to an undefined merge."},
    {"UnusedBibMerge", "A bibliographic merge is defined but not used in a duplicate test."},
    {"UnusedAuthMerge", "An authority merge is defined but not used in a duplicate test."},
    {"UnusedPatronMerge", "A patron merge is defined but not used in a duplicate test."},
    {"RepeatedBibMergeName", "Multiple bibliographic merges have the same name."},
    {"RepeatedAuthMergeName", "Multiple authority merges have the same name."},
    {"RepeatedPatronMergeName", "Multiple patron merges have the same name."},
    {"RepeatedBibDominantTag", "Multiple bibliographic duplicate tests refer to the same dominant tag."},
    {"RepeatedAuthDominantTag", "Multiple authority duplicate tests refer to the same dominant tag."},
    {"RepeatedPatronDominantTag", "Multiple patron duplicate tests refer to the same dominant tag."},
    {"OptionBlank", "Checked option left blank."},
    {"OptionHoldsDelimiter", "A load option cannot contain the subfield delimiter or control characters."},
    {"NoOptionsToSave", "There are no options to save to file."},
    {"LocalBibFileDNE", "The bibliographic local options file specified does not exist."},
    {"LocalAuthFileDNE", "The authority local options file specified does not exist."},
    {"LocalHoldingsFileDNE", "The holdings local options file specified does not exist."},
    {"LocalPatronFileDNE", "The patron local options file specified does not exist."},
    {"BibLocalOptionsFileEditSelectMessageString", "Select a local bibliographic load options file"},
    {"AuthLocalOptionsFileEditSelectMessageString", "Select a local authority load options file"},
    {"HoldingsLocalOptionsFileEditSelectMessageString", "Select a local holdings load options file"},
    {"PatronLocalOptionsFileEditSelectMessageString", "Select a local patron load options file"},
};

// A fixed list's entry and the value it carries.
struct TOptionEntry {
    const char* Text;
    // The number that is stored for the entry. It need not equal the entry's place in the list, so
    // the two must not be mixed up.
    int Value;
};
using TOptionEntries = std::vector<TOptionEntry>;

// Shared by the bibliographic and the holdings page, so a change here shows in both lists.
const TOptionEntries kCreateItemsEntries = {
    {"Process data in item tags regardless of location", 0},
    {"Process data in item tags only if no items at main location", 1},
    {"Process data in item tags only if no items at sublocation of main location", 2},
};
// Shared by the bibliographic, authority and patron pages.
const TOptionEntries kNonDuplicateEntries = {
    {"Do not save non-duplicate incoming records.", 0},
    {"Save non-duplicate incoming records as new records.", 1},
    {"Save non-duplicate incoming records as error state records.", 2},
};

// A legacy message of this window's unit, or of "CatSys".
std::string LoadOptionsUnitText(const char* unit, const char* key, const char* english)
{
    // A lookup can come back empty, as the key itself or as the unit's full message key. In these
    // cases the English text is used, so that the user does not read a key.
    const std::string text = GetUnitMessage(unit, key);
    return text.empty() || text == key || text == GetUnitMessageKey(unit, key) ? english : text;
}

TCheckBox* NewOptionCheck(TComponent* owner, const char* name, const char* caption)
{
    // As in the other helpers below, the new control gets the form as its owner, and the caller
    // places it in a layout.
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

TComboBox* NewOptionList(TComponent* owner, const char* name)
{
    auto* list = new TComboBox(owner);
    list->SetName(name);
    // A drop-down list takes no typed text, so the selected index alone tells which value is
    // meant.
    list->SetStyle(TComboBoxStyle::csDropDownList);
    list->SetMinSize(330, 0);
    return list;
}

TEdit* NewOptionEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetMinSize(330, 0);
    return edit;
}

TListBox* NewOptionLines(TComponent* owner, const char* name)
{
    auto* lines = new TListBox(owner);
    lines->SetName(name);
    lines->SetMinSize(330, 60);
    return lines;
}

TButton* NewOptionButton(TComponent* owner, const std::string& name, const char* caption)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

bool AllDigits(const std::string& text)
{
    // Empty text is refused because callers pass accepted text to std::stoi, which throws when
    // there is no digit to read.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A page's lists of tests and merges, with the names of its check messages.
struct TTestsAndMerges {
    TListBox* Tests;
    TCheckBox* TestsCheck;
    TListBox* Merges;
    TCheckBox* MergesCheck;
    // Glued into the names of the messages: "Bib" gives "BibUndefinedMergeName",
    // "RepeatedBibDominantTag", "UnusedBibMerge" and "RepeatedBibMergeName". A new word needs its
    // own entries in kLoadOptionsMessages.
    const char* Word;  // "Bib", "Auth", "Patron"
};

bool IsTestList(const TLoadOptionsForm::TOptionRow& row)
{
    // Tests and merges are both rows with Lines, and the option's name tells them apart:
    // "AuthDuplicateTests" is a test list, "AuthMerges" is not. The answer picks the conversion
    // used for loading and storing, so renaming an option can change its format.
    return row.Lines && std::string(row.Info->Name).find("DuplicateTests") != std::string::npos;
}

// The part before the first " - ". A line without that separator is returned whole, since find
// then gives npos.
std::string MergeNameOf(const std::string& line) { return line.substr(0, line.find(" - ")); }

// Used to match the merge names in tests with the defined merges whatever their case.
std::string LowerText(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Pattern 1 reads month, day, year; any other value reads year, month, day. An hour and a minute
// may follow in both. "20240229" passes with pattern 0 as 29 February 2024 at 00:00, but fails
// with pattern 1, where it reads as month 20, day 24, year 0229.
bool FitsLoadOptionDatePattern(const std::string& text, int pattern)
{
    const std::string date = text.substr(0, 12);
    // Gives an empty piece when the text ends before it; substr would throw for a start beyond the
    // end. A missing year, month or day is thus refused by the digit check below.
    auto part = [&date](size_t at, size_t length) { return at < date.size() ? date.substr(at, length) : ""; };
    std::string year, month, day;
    if (pattern == 1) {
        month = part(0, 2);
        day = part(2, 2);
        year = part(4, 4);
    } else {
        year = part(0, 4);
        month = part(4, 2);
        day = part(6, 2);
    }
    std::string hour = part(8, 2);
    std::string minute = part(10, 2);
    // The time is optional: a piece that is absent counts as 00.
    if (hour.empty()) hour = "00";
    if (minute.empty()) minute = "00";
    if (minute.size() == 1) minute = "0" + minute;
    // Must come before the conversions, as std::stoi throws on text without digits. A piece has at
    // most four characters, so the numbers cannot overflow.
    for (const std::string* piece : {&year, &month, &day, &hour, &minute})
        if (!AllDigits(*piece)) return false;
    const int y = std::stoi(year), m = std::stoi(month), d = std::stoi(day);
    const int h = std::stoi(hour), n = std::stoi(minute);
    TDateTime ignored;
    // The date call rejects what the digit check lets through, such as month 13 or 30 February.
    // The encoded date itself is not needed.
    return h <= 23 && n <= 59 && TryEncodeDate(y, m, d, ignored);
}

// Creates the controls, the rows and the event handlers. Stored values are not read here but in
// FormShow, after the lists that depend on the character sets and the server have been filled.
TLoadOptionsForm::TLoadOptionsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("LoadOptionsForm");
    SetCaption("Load Options");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    // The strings become components of the form under their names, which is how Text() finds them.
    // The duplicate test dialog also looks to its owner, this form, for "AndWithSpaces".
    for (const TMessageEntry& message : kLoadOptionsMessages) new TMessageString(this, message.Name, message.Caption);

    LoadOptionsPageControl = new TPageControl(this);
    LoadOptionsPageControl->SetName("LoadOptionsPageControl");
    auto sheet = [this](const char* name, const char* caption) {
        auto* page = new TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(LoadOptionsPageControl);
        return page;
    };
    GeneralTabSheet = sheet("GeneralTabSheet", "General");
    BibliographicTabSheet = sheet("BibliographicTabSheet", "Bibliographic (and Community Info)");
    AuthorityTabSheet = sheet("AuthorityTabSheet", "Authority");
    HoldingsTabSheet = sheet("HoldingsTabSheet", "Holdings");
    PatronTabSheet = sheet("PatronTabSheet", "Patron");

    // Each page is a grid: the check box, its value control, and the
    // buttons that go with it; rows are added (and so tabbed through) in
    // the page's order.
    TGridLayout* grid = nullptr;
    // The builders below capture grid and gridRow by reference and add to whatever page was
    // started last. A page() call must therefore come before the first of them, as grid is null
    // until then.
    int gridRow = 0;
    auto page = [&](TTabSheet* sheet) {
        auto& column = sheet->SetColumnLayout();
        grid = &column.AddGrid();
        // Column 1 holds the value controls and takes the spare width.
        grid->SetColumnStretch(1, 1);
        column.AddStretch();
        gridRow = 0;
    };
    // Makes a row whose value is picked from a list. An empty set of entries is allowed for lists
    // that are filled later.
    auto list = [&](const char* option, TCheckBox*& check, const char* checkName, const char* caption,
                    TComboBox*& combo, const char* listName, const TOptionEntries& entries) -> TOptionRow& {
        check = NewOptionCheck(this, checkName, caption);
        combo = NewOptionList(this, listName);
        for (const TOptionEntry& entry : entries) combo->GetItems().Add(entry.Text);
        grid->Add(check, gridRow, 0);
        grid->Add(combo, gridRow++, 1, 1, 2);
        TOptionRow& row = AddRow(option, check);
        row.List = combo;
        // Values runs parallel to the entries added above: the value at index i belongs to entry
        // i. FormShow searches it to select an entry and ListValue reads it back, so the two must
        // keep the same order and length.
        for (const TOptionEntry& entry : entries) row.Values.push_back(entry.Value);
        return row;
    };
    // Makes a row whose value is free text. The returned reference is used at once by local(),
    // before another row is added.
    auto edit = [&](const char* option, TCheckBox*& check, const char* checkName, const char* caption, TEdit*& field,
                    const char* editName) -> TOptionRow& {
        check = NewOptionCheck(this, checkName, caption);
        field = NewOptionEdit(this, editName);
        grid->Add(check, gridRow, 0);
        grid->Add(field, gridRow++, 1, 1, 2);
        TOptionRow& row = AddRow(option, check);
        row.Edit = field;
        return row;
    };
    // Makes a row for an option that is only on or off: the check box spans the three columns and
    // no value control is set.
    auto alone = [&](const char* option, TCheckBox*& check, const char* checkName, const char* caption) {
        check = NewOptionCheck(this, checkName, caption);
        grid->Add(check, gridRow++, 0, 1, 3);
        AddRow(option, check);
    };
    // Builds on edit(), which has already moved gridRow on. The field and its button therefore go
    // to gridRow - 1, the row just made.
    auto local = [&](const char* option, TCheckBox*& check, const char* checkName, TEdit*& field, const char* editName,
                     TButton*& browse, const char* browseName) {
        TOptionRow& row = edit(option, check, checkName, "Local Options File:", field, editName);
        // The edit spans one column less: its browse button beside it.
        grid->Add(field, gridRow - 1, 1);
        browse = NewOptionButton(this, browseName, "...");
        grid->Add(browse, gridRow - 1, 2);
        // Listing the button in the row makes EnableValue switch it together with the edit.
        row.Buttons.push_back(browse);
        TEdit* target = field;
        // The handler captures the control's pointer by value, as the parameters of this builder
        // are gone when the button is pressed.
        browse->OnClick = [this, target](TObject*) { SelectLocalOptionFile(target); };
    };
    // References to the form's button members, so that lines() can fill them in through the braces
    // at each call.
    struct TListButtons {
        TButton*& Add;
        TButton*& Edit;
        TButton*& Delete;
    };
    // The prefix names all five controls: "BibMerges" gives "BibMergesCheckBox",
    // "BibMergesListBox", "BibMergesAddBtn" and so on. The tests flag chooses which set of
    // handlers the buttons get.
    auto lines = [&](const char* option, TCheckBox*& check, const std::string& prefix, const char* caption,
                     TListBox*& box, TListButtons buttons, bool tests) {
        check = NewOptionCheck(this, (prefix + "CheckBox").c_str(), caption);
        box = NewOptionLines(this, (prefix + "ListBox").c_str());
        grid->Add(check, gridRow, 0);
        grid->Add(box, gridRow, 1);
        // The three buttons share one grid cell beside the list, stacked in a column of their own.
        // gridRow moves on only here, after the check box and the list have used it.
        auto& column = grid->AddRow(gridRow++, 2).AddColumn();
        buttons.Add = NewOptionButton(this, prefix + "AddBtn", "Add");
        buttons.Edit = NewOptionButton(this, prefix + "EditBtn", "Edit");
        buttons.Delete = NewOptionButton(this, prefix + "DeleteBtn", "Delete");
        TListBox* target = box;
        if (tests) {
            buttons.Add->OnClick = [this, target](TObject*) { AddTestClick(target); };
            buttons.Edit->OnClick = [this, target](TObject*) { EditTestClick(target); };
            buttons.Delete->OnClick = [this, target](TObject*) { DeleteTestClick(target); };
        } else {
            buttons.Add->OnClick = [this, target](TObject*) { AddMergeClick(target); };
            buttons.Edit->OnClick = [this, target](TObject*) { EditMergeClick(target); };
            buttons.Delete->OnClick = [this, target](TObject*) { DeleteMergeClick(target); };
        }
        for (TButton* button : {buttons.Add, buttons.Edit, buttons.Delete}) column.Add(button);
        column.AddStretch();
        TOptionRow& row = AddRow(option, check);
        row.Lines = box;
        row.Buttons = {buttons.Add, buttons.Edit, buttons.Delete};
    };
    // The button passes itself to the handler, which finds the group to save from the page the
    // button sits on. It has no row in rows_, so no check box disables it.
    auto saveButton = [&](TButton*& button, const char* name) {
        button = NewOptionButton(this, name, "Save To File...");
        grid->Add(button, gridRow++, 0);
        TButton* self = button;
        button->OnClick = [this, self](TObject*) { SaveToFileClick(self); };
    };

    page(GeneralTabSheet);
    // Left empty here: FormCreate adds the character sets and their numbers.
    list("CharacterSetByIndex", CharSetCheckBox, "CharSetCheckBox", "Character Set:", CharacterSetComboBox,
         "CharacterSetComboBox", {});
    list("DateEnteredFlag", DateEnteredFlagCheckBox, "DateEnteredFlagCheckBox", "Date Entered Flag:",
         DateEnteredFlagComboBox, "DateEnteredFlagComboBox",
         {{"Assign Today as Entered Date", 0}, {"Keep Record's Entered Date", 1}});
    edit("LoadOptionsFile", LoadOptionsFileCheckBox, "LoadOptionsFileCheckBox", "Load Options File:",
         LoadOptionsFileEdit, "LoadOptionsFileEdit");
    // Left empty here: FormShow fills it with the record states, if the server supplied some.
    list("RecordState", RecordStateCheckBox, "RecordStateCheckBox", "Record State:", RecordStateComboBox,
         "RecordStateComboBox", {});

    page(BibliographicTabSheet);
    list("BibCreateItems", BibCreateItemsCheckBox, "BibCreateItemsCheckBox", "Create Items:", BibCreateItemsComboBox,
         "BibCreateItemsComboBox", kCreateItemsEntries);
    alone("BibHalvex949Label", BibHalvex949LabelCheckBox, "BibHalvex949LabelCheckBox", "Require Halvex 949 Label");
    // An example of values that differ from the index: choosing the second entry, index 1, stores
    // 12.
    list("BibDbAction", BibDatabaseActionCheckBox, "BibDatabaseActionCheckBox", "Database Action:",
         BibDatabaseActionComboBox, "BibDatabaseActionComboBox",
         {{"Load Item Bib Parent", 10}, {"Create items only. Do not process associated parent records.", 12}});
    edit("BibShelfLocation", BibShelfLocationCheckBox, "BibShelfLocationCheckBox", "Shelf Location:",
         BibShelfLocationEdit, "BibShelfLocationEdit");
    edit("BibItemClass", BibItemClassCheckBox, "BibItemClassCheckBox", "Item Class:", BibItemClassEdit,
         "BibItemClassEdit");
    lines("BibDuplicateTests", BibDuplicateTestsCheckBox, "BibDuplicateTests", "Duplicate Tests:",
          BibDuplicateTestsListBox, {BibDuplicateTestsAddBtn, BibDuplicateTestsEditBtn, BibDuplicateTestsDeleteBtn},
          true);
    lines("BibMerges", BibMergesCheckBox, "BibMerges", "Merges:", BibMergesListBox,
          {BibMergesAddBtn, BibMergesEditBtn, BibMergesDeleteBtn}, false);
    list("BibNonDuplAction", BibNonDuplActionCheckBox, "BibNonDuplActionCheckBox", "Non-Dupl. Action:",
         BibNonDuplActionComboBox, "BibNonDuplActionComboBox", kNonDuplicateEntries);
    alone("BibFRBRSplitting", BibFRBRSplittingCheckBox, "BibFRBRSplittingCheckBox", "Split FRBR");
    edit("BibLoadOptionsFile", BibLoadOptionsFileCheckBox, "BibLoadOptionsFileCheckBox", "Load Options File:",
         BibLoadOptionsFileEdit, "BibLoadOptionsFileEdit");
    list("BibValidateOnly", BibValidateOnlyCheckBox, "BibValidateOnlyCheckBox", "Validation:", BibValidateOnlyComboBox,
         "BibValidateOnlyComboBox", {{"Validate and save", 0}, {"Validate only", 1}, {"Do not validate", 2}});
    alone("BibMove880Data", BibMove880DataToNormalTagsCheckbox, "BibMove880DataToNormalTagsCheckbox",
          "Move 880 tag data to associated tags");
    // The edit's name is also part of a message key, see SelectLocalOptionFile; renaming it would
    // lose the title of the file dialog.
    local("BibLocalOptionsFile", BibLocalOptionsFileCheckBox, "BibLocalOptionsFileCheckBox", BibLocalOptionsFileEdit,
          "BibLocalOptionsFileEdit", SelectLocalBibOptionFileButton, "SelectLocalBibOptionFileButton");
    saveButton(SaveToFileBibButton, "SaveToFileBibButton");

    page(AuthorityTabSheet);
    list("AuthorityDbAction", AuthorityDatabaseActionCheckBox, "AuthorityDatabaseActionCheckBox", "Database Action:",
         AuthorityDatabaseActionComboBox, "AuthorityDatabaseActionComboBox", {{"ESU_Merge", 5}, {"ESM_Over", 6}});
    list("HeadingType", HeadingTypeCheckBox, "HeadingTypeCheckBox", "Heading Type:", HeadingTypeComboBox,
         "HeadingTypeComboBox",
         {{"Type is determined by tag and other data in the record.", 0},
          {"Type is considered to be \"subject\"", 1}});
    list("BlindReferences", BlindReferencesCheckBox, "BlindReferencesCheckBox", "Blind References:",
         BlindReferencesComboBox, "BlindReferencesComboBox",
         {{"Load blind references", 0}, {"Do not load blind references", 1}});
    lines("AuthDuplicateTests", AuthDuplicateTestsCheckBox, "AuthDuplicateTests", "Duplicate Tests:",
          AuthDuplicateTestsListBox,
          {AuthDuplicateTestsAddBtn, AuthDuplicateTestsEditBtn, AuthDuplicateTestsDeleteBtn}, true);
    lines("AuthMerges", AuthMergesCheckBox, "AuthMerges", "Merges:", AuthMergesListBox,
          {AuthMergesAddBtn, AuthMergesEditBtn, AuthMergesDeleteBtn}, false);
    list("AuthNonDuplAction", AuthNonDuplActionCheckBox, "AuthNonDuplActionCheckBox", "Non-Dupl. Action:",
         AuthNonDuplActionComboBox, "AuthNonDuplActionComboBox", kNonDuplicateEntries);
    edit("AuthLoadOptionsFile", AuthLoadOptionsFileCheckBox, "AuthLoadOptionsFileCheckBox", "Load Options File:",
         AuthLoadOptionsFileEdit, "AuthLoadOptionsFileEdit");
    local("AuthLocalOptionsFile", AuthLocalOptionsFileCheckBox, "AuthLocalOptionsFileCheckBox",
          AuthLocalOptionsFileEdit, "AuthLocalOptionsFileEdit", SelectLocalAuthOptionFileButton,
          "SelectLocalAuthOptionFileButton");
    saveButton(SaveToFileAuthButton, "SaveToFileAuthButton");

    page(HoldingsTabSheet);
    list("HoldingsCreateItems", HoldingsCreateitemsCheckBox, "HoldingsCreateitemsCheckBox", "Create Items:",
         HoldingsCreateItemsComboBox, "HoldingsCreateItemsComboBox", kCreateItemsEntries);
    list("HoldMigration", HoldMigrationCheckBox, "HoldMigrationCheckBox", "Hold Migration Flag:",
         HoldMigrationComboBox, "HoldMigrationComboBox",
         {{"No holdings migration", 0}, {"Migrate classic Ovel holdings to Halvex", 1}});
    list("HoldingsHalvex949Label", HoldingsHalvex949LabelCheckBox, "HoldingsHalvex949LabelCheckBox",
         "Halvex 949 Label:", HoldingsHalvex949LabelComboBox, "HoldingsHalvex949LabelComboBox",
         {{"A Halvex Label is not needed", 0}, {"A Halvex label is needed", 1}});
    // The values are not in numeric order, so an entry is found by searching Values and not by
    // calculation.
    list("HoldingsDbAction", HoldingsDatabaseActionCheckBox, "HoldingsDatabaseActionCheckBox", "Database Action:",
         HoldingsDatabaseActionComboBox, "HoldingsDatabaseActionComboBox",
         {{"Load Item Holdings Parent", 11},
          {"Create items only. Do not process associated parent records.", 22},
          {"Load Item Holdings Parent and Check-in Issues", 13},
          {"Create items and check-in issues only. Do not process associated parent records.", 23}});
    edit("HoldingsItemClass", HoldingsItemClassCheckBox, "HoldingsItemClassCheckBox", "Item Class:",
         HoldingsItemClassEdit, "HoldingsItemClassEdit");
    edit("HoldingsLoadOptionsFile", HoldingsLoadOptionsFileCheckBox, "HoldingsLoadOptionsFileCheckBox",
         "Load Options File:", HoldingsLoadOptionsFileEdit, "HoldingsLoadOptionsFileEdit");
    local("HoldingsLocalOptionsFile", HoldingsLocalOptionsFileCheckBox, "HoldingsLocalOptionsFileCheckBox",
          HoldingsLocalOptionsFileEdit, "HoldingsLocalOptionsFileEdit", SelectLocalHoldingsOptionFileButton,
          "SelectLocalHoldingsOptionFileButton");
    saveButton(SaveToFileHoldingsButton, "SaveToFileHoldingsButton");

    page(PatronTabSheet);
    // The list offers one pattern, value 0. Pattern 1 can reach the date check only from the
    // stored setting, when this box is not checked.
    list("DatePattern", DatePatternCheckBox, "DatePatternCheckBox", "Date Pattern:", DatePatternComboBox,
         "DatePatternComboBox", {{"YYYYMMDDHH24MI", 0}});
    // The values are 0 and 2; there is no entry for 1.
    list("CheckDate", CheckDateCheckBox, "CheckDateCheckBox", "Check Date:", CheckDateComboBox, "CheckDateComboBox",
         {{"No date check", 0}, {"Check by using the record's last transaction date", 2}});
    edit("ExpirationDate", ExpirationDateCheckBox, "ExpirationDateCheckBox", "Expiration Date:", ExpirationDateEdit,
         "ExpirationDateEdit");
    edit("DeleteDate", DeleteDateCheckBox, "DeleteDateCheckBox", "Delete Date:", DeleteDateEdit, "DeleteDateEdit");
    lines("PatronDuplicateTests", PatronDuplicateTestsCheckBox, "PatronDuplicateTests", "Duplicate Tests:",
          PatronDuplicateTestsListBox,
          {PatronDuplicateTestsAddBtn, PatronDuplicateTestsEditBtn, PatronDuplicateTestsDeleteBtn}, true);
    lines("PatronMerges", PatronMergesCheckBox, "PatronMerges", "Merges:", PatronMergesListBox,
          {PatronMergesAddBtn, PatronMergesEditBtn, PatronMergesDeleteBtn}, false);
    list("PatronNonDuplAction", PatronNonDuplActionCheckBox, "PatronNonDuplActionCheckBox", "Non-Dupl. Action:",
         PatronNonDuplActionComboBox, "PatronNonDuplActionComboBox", kNonDuplicateEntries);
    edit("PatronLoadOptionsFile", PatronLoadOptionsFileCheckBox, "PatronLoadOptionsFileCheckBox",
         "Load Options File:", PatronLoadOptionsFileEdit, "PatronLoadOptionsFileEdit");
    local("PatronLocalOptionsFile", PatronLocalOptionsFileCheckBox, "PatronLocalOptionsFileCheckBox",
          PatronLocalOptionsFileEdit, "PatronLocalOptionsFileEdit", SelectLocalPatronOptionFileButton,
          "SelectLocalPatronOptionFileButton");
    saveButton(SaveToFilePatronButton, "SaveToFilePatronButton");

    // Every change marks the window changed.
    for (TOptionRow& row : rows_) {
        TCheckBox* box = row.Check;
        // Connected after the rows are complete. The handler keeps the check box and looks its row
        // up again on each click, so it holds no pointer into rows_.
        box->OnClick = [this, box](TObject*) { OptionCheckBoxClick(box); };
        // Lists and edits report changes here. The line lists have no such handler: their Add,
        // Edit and Delete commands set modified_ themselves.
        if (row.List) row.List->OnChange = [this](TObject*) { modified_ = true; };
        if (row.Edit) row.Edit->OnChange = [this](TObject*) { modified_ = true; };
    }

    OkButton = NewOptionButton(this, "OkButton", "OK");
    OkButton->SetDefault(true);
    // Unlike Cancel, this button has no modal result of its own. Save sets mrOk, so a failed check
    // leaves the window open.
    OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
    CancelButton = NewOptionButton(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    auto& column = SetColumnLayout();
    column.Add(LoadOptionsPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    SetActiveControl(LoadOptionsPageControl);
    OnCreate = [this](TObject*) { FormCreate(); };
    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
}

TLoadOptionsForm::~TLoadOptionsForm() = default;

TLoadOptionsForm::TOptionRow& TLoadOptionsForm::AddRow(const char* option, TCheckBox* check)
{
    TOptionRow row;
    row.Info = FindLoadOption(option);
    // The rest of the form reads row.Info without testing it, so an option name that the settings
    // do not know must stop here.
    HX_ASSERT(row.Info, "TLoadOptionsForm: an option the settings do not know");
    row.Check = check;
    rows_.push_back(std::move(row));
    return rows_.back();
}

// Finds the row by its check box or by its value control, whichever is passed. Buttons are not
// searched, and a control of no row gives null.
const TLoadOptionsForm::TOptionRow* TLoadOptionsForm::RowOf(const TControl* control) const
{
    for (const TOptionRow& row : rows_)
        if (row.Check == control || row.List == control || row.Edit == control || row.Lines == control) return &row;
    return nullptr;
}

std::string TLoadOptionsForm::Text(const char* message) const { return GetComponentMessage(this, message); }

// Stored tests are turned into lines and back with this same text, and CheckOptions cuts it out to
// get at the tags. If the uses differed, the tags could not be separated again.
std::string TLoadOptionsForm::AndText() const { return Text("AndWithSpaces"); }

TLoadOptionGroup TLoadOptionsForm::GroupOf(const TControl* control) const
{
    // Climbs from the control through its parents until it meets one of the four pages. It works
    // for a list box as well as for a button, however deep the control is nested; what lies on
    // none of them counts as General.
    for (const TControl* at = control; at; at = at->GetParent()) {
        if (at == BibliographicTabSheet) return TLoadOptionGroup::Bibliographic;
        if (at == AuthorityTabSheet) return TLoadOptionGroup::Authority;
        if (at == HoldingsTabSheet) return TLoadOptionGroup::Holdings;
        if (at == PatronTabSheet) return TLoadOptionGroup::Patron;
    }
    return TLoadOptionGroup::General;
}

void TLoadOptionsForm::FormCreate()
{
    // Without a connection recordStates_ keeps its initial state, and FormShow then turns the
    // record state option off.
    if (TConnection* connection = GetConnection()) recordStates_ = connection->GetRecordStatesParameter(pkGeneral, 14);
    TServerDestinationCharSetLoader::FillCharacterSetList(CharacterSetComboBox->GetItems());
    for (TOptionRow& row : rows_) {
        if (row.List != CharacterSetComboBox) continue;
        // The numbers are taken from the filled list entry by entry, so Values again matches the
        // list index by index. This has to be done before FormShow looks for the stored number.
        row.Values.clear();
        for (int i = 0; i < CharacterSetComboBox->GetItems().GetCount(); ++i)
            row.Values.push_back(TServerDestinationCharSetLoader::GetEntryNumber(CharacterSetComboBox->GetItems(), i));
    }
}

// Refills the record state list from recordStates_, or leaves it empty when there is none.
void TLoadOptionsForm::FillRecordStates()
{
    std::vector<std::string> names, numbers;
    if (recordStates_) {
        recordStates_->GetStateNames(names);
        recordStates_->GetStateNumbers(numbers);
    }
    TStrings& items = RecordStateComboBox->GetItems();
    // The list and its values are both emptied first, so showing the window again does not double
    // the entries.
    items.Clear();
    for (TOptionRow& row : rows_) {
        if (row.List != RecordStateComboBox) continue;
        row.Values.clear();
        for (size_t i = 0; i < names.size() && i < numbers.size(); ++i) {
            // A state whose number is not made of digits is left out of both lists, which keeps
            // them parallel. Names A, B, C with numbers "0", "x", "5" give the entries A, C and
            // the values 0, 5.
            if (!AllDigits(numbers[i])) continue;
            items.Add(names[i]);
            row.Values.push_back(std::stoi(numbers[i]));
        }
    }
}

void TLoadOptionsForm::FormShow()
{
    // Comes first, because the stored state can only be selected once the list has its entries.
    FillRecordStates();
    // Without the server's record states there is no state to choose: the
    // option shows, and is saved, as not in force.
    const bool states = RecordStateComboBox->GetItems().GetCount() > 0;
    RecordStateCheckBox->SetEnabled(states);
    RecordStateComboBox->SetEnabled(states);

    const TLoadOptionValues stored = ReadLoadOptions();
    for (TOptionRow& row : rows_) {
        const TLoadOptionValue value = stored.Get(row.Info->Name);
        // Skipped so that a stored record state does not check a box that has been disabled.
        if (row.Check == RecordStateCheckBox && !states) continue;
        row.Check->SetChecked(value.On);
        if (row.List && row.List->GetEnabled()) {
            // Looks for the stored number among the values. For the bibliographic database action
            // a stored 12 is found at i = 1 and selects the second entry.
            for (size_t i = 0; i < row.Values.size(); ++i)
                if (row.Values[i] == value.Number) row.List->SetItemIndex(static_cast<int>(i));
        }
        if (row.Edit) row.Edit->SetText(value.Text);
        if (row.Lines) {
            // Tests and merges are stored as one text each and shown as one line per item; the
            // conversion for tests also needs the joining text.
            const std::vector<std::string> lines =
                IsTestList(row) ? DuplicateTestsToLines(value.Text, AndText()) : MergesToLines(value.Text);
            TStrings& items = row.Lines->GetItems();
            items.Clear();
            for (const std::string& line : lines) items.Add(line);
        }
    }
    // A second pass, after the loading: the options that are off lose the value just put in and
    // are greyed. Their stored value is not shown, but it is still in the settings.
    for (TOptionRow& row : rows_)
        if (!row.Check->GetChecked()) EnableValue(row, false);
    // Must follow the filling above, which can run the change handlers. Otherwise closing an
    // untouched window could ask whether to save.
    modified_ = false;
    LoadOptionsPageControl->SetActivePage(GeneralTabSheet);
}

// Switches the value control and its buttons with the check box. Turning an option off also
// empties its value, so entered text or lines are gone when it is turned on again.
void TLoadOptionsForm::EnableValue(TOptionRow& row, bool enable)
{
    if (row.List) {
        // Picks the first entry only if nothing is selected, so a selection made from the stored
        // value survives. An empty list stays without one.
        if (enable && row.List->GetItemIndex() < 0 && row.List->GetItems().GetCount() > 0) row.List->SetItemIndex(0);
        // With no selection ListValue returns -1, so an option that is off carries no value from
        // its list.
        if (!enable) row.List->SetItemIndex(-1);
        row.List->SetEnabled(enable);
        row.List->SetColor(enable ? clWindow : clBtnFace);
    }
    if (row.Edit) {
        if (!enable) row.Edit->Clear();
        row.Edit->SetEnabled(enable);
        row.Edit->SetColor(enable ? clWindow : clBtnFace);
    }
    if (row.Lines) {
        if (!enable) row.Lines->GetItems().Clear();
        row.Lines->SetEnabled(enable);
        row.Lines->SetColor(enable ? clWindow : clBtnFace);
    }
    // Browse, Add, Edit and Delete work on the value, so they are of use only while the option is
    // on.
    for (TControl* button : row.Buttons) button->SetEnabled(enable);
}

void TLoadOptionsForm::OptionCheckBoxClick(TCheckBox* box)
{
    modified_ = true;
    for (TOptionRow& row : rows_)
        if (row.Check == box) {
            // Enabling a list selects its first entry.
            if (row.List && box->GetChecked()) row.List->SetItemIndex(-1);
            EnableValue(row, box->GetChecked());
        }
}

// ---- duplicate tests and merges

// The line just added or edited, selected in its list, which takes the
// focus: Enter then means OK, not the button pressed again.
void TLoadOptionsForm::ShowLine(TListBox* box, int index)
{
    box->SetItemIndex(index);
    if (box->CanFocus()) box->SetFocus();
}

// Lets the user compose a test and appends it to the list of the page the command came from.
void TLoadOptionsForm::AddTestClick(TListBox* tests)
{
    // The form is passed as owner because the dialog takes the joining text from it. The pointer
    // frees the dialog on every way out, a cancelled one included.
    TOwnedPtr<TAddDuplicateTestForm> dialog(Create<TAddDuplicateTestForm>(this));
    switch (GroupOf(tests)) {
        case TLoadOptionGroup::Bibliographic:
            dialog->SetUpForBibliographic();
            dialog->AddCatalogingLevelActions();
            break;
        case TLoadOptionGroup::Authority: dialog->SetUpForAuthority(); break;
        // Only the bibliographic, authority and patron pages have test lists, so what remains here
        // is the patron page.
        default: dialog->SetUpForPatron(); break;
    }
    // Anything but OK leaves the list and modified_ as they were.
    if (dialog->ShowModal() != mrOk) return;
    tests->GetItems().Add(dialog->GetTestText());
    ShowLine(tests, tests->GetItems().GetCount() - 1);
    modified_ = true;
}

void TLoadOptionsForm::EditTestClick(TListBox* tests)
{
    const int index = tests->GetItemIndex();
    if (index < 0) {
        MessageDlg(Text("SelectTestBeforeEdit"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TOwnedPtr<TAddDuplicateTestForm> dialog(Create<TAddDuplicateTestForm>(this));
    const TLoadOptionGroup group = GroupOf(tests);
    // Has to precede SetTestText. Otherwise the dialog would not know "Keep the record with the
    // weaker cataloging level" as one of its actions and would take it for a merge name.
    if (group == TLoadOptionGroup::Bibliographic) dialog->AddCatalogingLevelActions();
    dialog->SetTestText(tests->GetItems()[index]);
    switch (group) {
        case TLoadOptionGroup::Bibliographic: dialog->SetUpForBibliographic(); break;
        case TLoadOptionGroup::Authority: dialog->SetUpForAuthority(); break;
        default: dialog->SetUpForPatron(); break;
    }
    if (dialog->ShowModal() != mrOk) return;
    // Replaces the line in place, so the order of the tests stays the same.
    tests->GetItems().Put(index, dialog->GetTestText());
    ShowLine(tests, index);
    modified_ = true;
}

void TLoadOptionsForm::DeleteTestClick(TListBox* tests)
{
    const int index = tests->GetItemIndex();
    if (index < 0) {
        MessageDlg(Text("SelectTestBeforeDelete"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Removes the line without asking. Settings are touched only by Save, so leaving the window
    // without saving brings the test back.
    tests->GetItems().Delete(index);
    modified_ = true;
}

void TLoadOptionsForm::AddMergeClick(TListBox* merges)
{
    TOwnedPtr<TAddMergeForm> dialog(Create<TAddMergeForm>(this));
    // Set before the dialog is shown; it tells the merge dialog whether the records are
    // bibliographic.
    dialog->Bibliographic = GroupOf(merges) == TLoadOptionGroup::Bibliographic;
    if (dialog->ShowModal() != mrOk) return;
    merges->GetItems().Add(dialog->GetMergeText());
    ShowLine(merges, merges->GetItems().GetCount() - 1);
    modified_ = true;
}

void TLoadOptionsForm::EditMergeClick(TListBox* merges)
{
    const int index = merges->GetItemIndex();
    if (index < 0) {
        MessageDlg(Text("SelectMergeBeforeEdit"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TOwnedPtr<TAddMergeForm> dialog(Create<TAddMergeForm>(this));
    dialog->Bibliographic = GroupOf(merges) == TLoadOptionGroup::Bibliographic;
    // The stored line goes in after Bibliographic is set and before the dialog is shown.
    // GetMergeText later gives the line that takes its place.
    dialog->SetMergeText(merges->GetItems()[index]);
    if (dialog->ShowModal() != mrOk) return;
    merges->GetItems().Put(index, dialog->GetMergeText());
    ShowLine(merges, index);
    modified_ = true;
}

void TLoadOptionsForm::DeleteMergeClick(TListBox* merges)
{
    const int index = merges->GetItemIndex();
    if (index < 0) {
        MessageDlg(Text("SelectMergeBeforeDelete"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Tests that name this merge are left alone. While duplicate tests are checked, CheckOptions
    // reports such a name as undefined.
    merges->GetItems().Delete(index);
    modified_ = true;
}

void TLoadOptionsForm::SelectLocalOptionFile(TEdit* edit)
{
    TOpenDialog dialog(this);
    // The title's key comes from the edit's name: "BibLocalOptionsFileEdit" gives
    // "BibLocalOptionsFileEditSelectMessageString". Each of the four local file edits has an entry
    // of that form in kLoadOptionsMessages.
    dialog.Title = Text((edit->GetName() + "SelectMessageString").c_str());
    // The part before the bar is what the user reads, the part after it is the mask.
    dialog.Filter = LoadOptionsUnitText("CatSys", "AllFiles", "All Files") + " (*.*)|*.*";
    if (dialog.Execute() && !dialog.FileName.empty()) edit->SetText(dialog.FileName);
}

// ---- values

int TLoadOptionsForm::ListValue(const TOptionRow& row) const
{
    const int index = row.List ? row.List->GetItemIndex() : -1;
    // Returns -1 for a row without a list, for a list with no selection and for an index that has
    // no value.
    return index >= 0 && index < static_cast<int>(row.Values.size()) ? row.Values[index] : -1;
}

// The text to store: an edit's content as typed, or the lines turned back into their stored form.
// A row with neither gives an empty text.
std::string TLoadOptionsForm::StoredValue(const TOptionRow& row) const
{
    if (row.Edit) return row.Edit->GetText();
    if (!row.Lines) return {};
    const std::vector<std::string> lines = row.Lines->GetItems().ToVector();
    return IsTestList(row) ? DuplicateTestLinesToStored(lines, AndText()) : MergeLinesToStored(lines);
}

// Takes a picture of the controls, whether saved or not, for the line written to a file.
TLoadOptionValues TLoadOptionsForm::GetControlValues() const
{
    TLoadOptionValues values;
    for (const TOptionRow& row : rows_) {
        // Starts from what the empty set returns for the option, then replaces only the parts that
        // the row has a control for.
        TLoadOptionValue value = values.Get(row.Info->Name);
        value.On = row.Check->GetChecked();
        if (row.List) value.Number = ListValue(row);
        if (row.Edit || row.Lines) value.Text = StoredValue(row);
        values.Set(row.Info->Name, value);
    }
    return values;
}

// ---- checking and saving

std::string TLoadOptionsForm::CheckOptions() const
{
    // Problems are collected and not reported one at a time, so the user sees them in a single
    // message. The function changes nothing, and an empty result means that saving may go ahead.
    std::vector<std::string> failures;
    // The dates in the pattern in force: the list's, else the stored one.
    const int pattern =
        DatePatternCheckBox->GetChecked()
            ? [this] {
                  // The pattern just chosen counts, not the stored one, so that the dates are
                  // checked against the settings about to be saved.
                  const TOptionRow* row = RowOf(DatePatternComboBox);
                  return row ? ListValue(*row) : 0;
              }()
            : TLoadOptionsRegistryInterface().GetDatePattern();
    // A date is checked only while its option is on. A blank one fails here, because it has no
    // year, which is why the two dates are not among the options of the blank check further down.
    if (ExpirationDateCheckBox->GetChecked() && !FitsLoadOptionDatePattern(ExpirationDateEdit->GetText(), pattern))
        failures.push_back(LoadOptionsUnitText("TLoadOptionsForm", "PatronExpirationDateInvalid",
                                               "The patron expiration date does not fit the date pattern."));
    if (DeleteDateCheckBox->GetChecked() && !FitsLoadOptionDatePattern(DeleteDateEdit->GetText(), pattern))
        failures.push_back(LoadOptionsUnitText("TLoadOptionsForm", "PatronDeleteDateInvalid",
                                               "The patron delete date does not fit the date pattern."));

    // The three pages with duplicate tests go through the same checks. Holdings has neither tests
    // nor merges.
    const TTestsAndMerges pages[] = {
        {BibDuplicateTestsListBox, BibDuplicateTestsCheckBox, BibMergesListBox, BibMergesCheckBox, "Bib"},
        {AuthDuplicateTestsListBox, AuthDuplicateTestsCheckBox, AuthMergesListBox, AuthMergesCheckBox, "Auth"},
        {PatronDuplicateTestsListBox, PatronDuplicateTestsCheckBox, PatronMergesListBox, PatronMergesCheckBox,
         "Patron"},
    };
    const std::string andText = AndText();
    for (const TTestsAndMerges& page : pages) {
        const std::string word = page.Word;
        const std::vector<std::string> tests = page.Tests->GetItems().ToVector();
        const std::vector<std::string> merges = page.Merges->GetItems().ToVector();
        const std::vector<std::string> used = TDuplicateTestsModule::GetUsedMergeNames(tests);
        // Lower-case names on both sides, so a test that names "Books" finds the merge "BOOKS".
        std::set<std::string> defined, usedLower;
        for (const std::string& merge : merges) defined.insert(LowerText(MergeNameOf(merge)));
        for (const std::string& name : used) usedLower.insert(LowerText(name));
        if (page.TestsCheck->GetChecked()) {
            for (const std::string& name : used)
                if (!defined.count(LowerText(name))) {
                    failures.push_back(Text((word + "UndefinedMergeName").c_str()));
                    // One message per page is enough, however many names are undefined.
                    break;
                }
            std::set<std::string> tags;
            bool repeated = false;
            for (const std::string& test : tests) {
                // Keeps the tags and drops the action: "020 and 022 - Replace old record" becomes
                // "020 and 022" and then "020022".
                const std::string part = TStringWizard::ReplaceText(test.substr(0, test.find(" - ")), andText, "",
                                                                    TStringWizard::rfReplaceAll);
                // Tags are three characters long, "1xx" included, so "020022" is cut at 0 and 3
                // into 020 and 022. A tag that is already in the set counts as repeated, whether
                // it came from this test or an earlier one. The insert stands before || on
                // purpose: with repeated first, it would be skipped after the first hit.
                for (size_t at = 0; at < part.size(); at += 3) repeated = !tags.insert(part.substr(at, 3)).second || repeated;
            }
            if (repeated) failures.push_back(Text(("Repeated" + word + "DominantTag").c_str()));
        }
        if (page.MergesCheck->GetChecked()) {
            std::set<std::string> names;
            bool unused = false, repeated = false;
            for (const std::string& merge : merges) {
                const std::string name = MergeNameOf(merge);
                // If the page's tests are turned off, their list is empty and so is usedLower;
                // every merge then counts as unused.
                unused = unused || !usedLower.count(LowerText(name));
                repeated = !names.insert(name).second || repeated;
            }
            // Reported once per page, whatever the number of unused merges.
            if (unused) failures.push_back(Text(("Unused" + word + "Merge").c_str()));
            if (repeated) failures.push_back(Text(("Repeated" + word + "MergeName").c_str()));
        }
    }

    bool blank = false;
    for (const TOptionRow& row : rows_) {
        if (!row.Check->GetChecked()) continue;
        const std::string name = row.Info->Name;
        // The name search takes in the general option and those of the pages, such as
        // "AuthLoadOptionsFile". "AuthLocalOptionsFile" does not match; a blank there is caught by
        // the file check below.
        const bool mustHoldText = name.find("LoadOptionsFile") != std::string::npos || name == "BibShelfLocation" ||
                                  name == "BibItemClass" || name == "HoldingsItemClass";
        // A checked list of tests or merges needs at least one line. One message covers all blank
        // options.
        if ((mustHoldText && row.Edit && row.Edit->GetText().empty()) ||
            (row.Lines && row.Lines->GetItems().GetCount() == 0))
            blank = true;
    }
    if (blank) failures.push_back(Text("OptionBlank"));

    // Ties each local file option to its edit and to the message shown when the file is not there.
    const std::pair<TCheckBox*, std::pair<TEdit*, const char*>> locals[] = {
        {BibLocalOptionsFileCheckBox, {BibLocalOptionsFileEdit, "LocalBibFileDNE"}},
        {AuthLocalOptionsFileCheckBox, {AuthLocalOptionsFileEdit, "LocalAuthFileDNE"}},
        {HoldingsLocalOptionsFileCheckBox, {HoldingsLocalOptionsFileEdit, "LocalHoldingsFileDNE"}},
        {PatronLocalOptionsFileCheckBox, {PatronLocalOptionsFileEdit, "LocalPatronFileDNE"}},
    };
    for (const auto& [check, file] : locals) {
        std::error_code error;
        // Passing the error code keeps the call from throwing on a path that cannot be examined;
        // it then returns false. An empty path or a directory also counts as missing.
        if (check->GetChecked() && !std::filesystem::is_regular_file(file.first->GetText(), error))
            failures.push_back(Text(file.second));
    }

    // A text that would end the options' field early or add options to it.
    for (const TOptionRow& row : rows_)
        if (row.Check->GetChecked() && row.Edit && !IsLoadOptionTextAllowed(row.Edit->GetText())) {
            // Stops at the first such text, as the message does not name the option.
            failures.push_back(Text("OptionHoldsDelimiter"));
            break;
        }

    std::string joined;
    for (const std::string& failure : failures) joined += (joined.empty() ? "" : " ") + failure;
    return joined;
}

// Writes the options and closes the window with mrOk. It does no checking, so callers must have
// had an empty result from CheckOptions.
void TLoadOptionsForm::Save()
{
    TLoadOptionsRegistryInterface settings;
    // The outer loop fixes the order of writing by group, whatever the order of the rows.
    for (TLoadOptionGroup group : {TLoadOptionGroup::General, TLoadOptionGroup::Bibliographic,
                                   TLoadOptionGroup::Authority, TLoadOptionGroup::Holdings, TLoadOptionGroup::Patron})
        for (const TOptionRow& row : rows_) {
            const TLoadOptionInfo& info = *row.Info;
            if (info.Group != group) continue;
            settings.WriteBool(info.FlagName, row.Check->GetChecked());
            // The value is written only if the flag, read back from the settings, is on. For an
            // option that is off the stored value stays as it was, though the window has emptied
            // its control. Flag options have nothing more to write.
            if (info.Kind == TLoadOptionKind::Flag || !settings.ReadBool(info.FlagName, false)) continue;
            if (info.Kind == TLoadOptionKind::Number)
                settings.WriteInteger(info.Name, ListValue(row));
            else
                settings.WriteString(info.Name, StoredValue(row));
        }
    // Cleared before the window closes, so that FormCloseQuery finds nothing left to ask about.
    modified_ = false;
    SetModalResult(mrOk);
}

void TLoadOptionsForm::OkButtonClick()
{
    const std::string failures = CheckOptions();
    if (!failures.empty()) {
        MessageDlg(failures, TMsgDlgType::mtError, mbOK);
        // The modal result is not set, so the window stays open with the entries for the user to
        // correct.
        return;
    }
    Save();
}

void TLoadOptionsForm::FormCloseQuery(bool& canClose)
{
    // After OK the options have been saved already, and without changes there is nothing to save;
    // in both cases canClose keeps the value it came with.
    if (GetModalResult() == mrOk || !modified_) return;
    const std::string question =
        LoadOptionsUnitText("TLoadOptionsForm", "SaveLoadOptionChanges", "Do you wish to save your changes?");
    // Any answer but Yes lets the window close and drops the changes.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes) return;
    const std::string failures = CheckOptions();
    if (!failures.empty()) {
        MessageDlg(failures, TMsgDlgType::mtError, mbOK);
        // The user wanted to save but the options do not pass, so the window is kept open and the
        // entries are not lost.
        canClose = false;
        return;
    }
    // Also sets mrOk, so a window left through Cancel with the answer Yes ends like one closed
    // with OK.
    Save();
}

void TLoadOptionsForm::SaveToFileClick(TButton* button)
{
    // Works from the controls, so changes not yet saved are included. Only the group of the
    // button's page goes into the line; when that gives nothing, the user is told before a file
    // name is asked for.
    const std::string line = BuildLocalOptionsFileLine(GetControlValues(), GroupOf(button));
    if (line.empty()) {
        MessageDlg(Text("NoOptionsToSave"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TSaveDialog dialog(this);
    dialog.Options |= ofOverwritePrompt;
    dialog.Filter = LoadOptionsUnitText("CatSys", "AllFiles", "All Files") + " (*.*)|*.*";
    if (!dialog.Execute() || dialog.FileName.empty()) return;
    // Binary mode keeps the line end a single "\n" on Windows too, and trunc replaces the old
    // content of an existing file.
    std::ofstream out(dialog.FileName, std::ios::binary | std::ios::trunc);
    out << line << "\n";
    // The flush forces the buffered line out, so a write error shows here and not unnoticed at
    // closing. If the file could not be opened, the stream has failed already and the same message
    // appears.
    if (!out.flush()) MessageDlg("Cannot write " + dialog.FileName, TMsgDlgType::mtError, mbOK);
}

void ExecuteLoadOptions()
{
    // The main form owns the window when there is one, otherwise the application does. The casts
    // give both branches of the conditional the same type.
    TComponent* owner = Application().GetMainForm() ? static_cast<TComponent*>(Application().GetMainForm())
                                                     : static_cast<TComponent*>(&Application());
    TOwnedPtr<TLoadOptionsForm> form(Create<TLoadOptionsForm>(owner));
    // The modal result is not needed, because the window has saved its options itself by the time
    // this returns.
    form->ShowModal();
}

}  // namespace halvex
