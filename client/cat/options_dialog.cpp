/*
 * Builds the cataloging options dialog and the small dialog that records a new shortcut, then
 * carries accepted choices over to the open editors. FormCreate fills the fixed lists, FormShow
 * loads the stored settings into the controls, and OKBtnClick checks the entries, sets the change
 * flags and writes the settings. The flags compare the controls with the stored values, so they
 * have to be worked out before the first write. ExecuteCatalogingOptions runs the dialog and,
 * after OK, ApplyCatalogingOptions reads those flags to decide which displays to rebuild.
 * Cancelling writes nothing, apart from one setting that FormShow may already have switched off.
 */
#include "client/cat/options_dialog.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "client/cat/editor_list.h"
#include "client/charset/charset_lists.h"
#include "client/output/formatters/email_address.h"
#include "client/output/formatters/mail_settings.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/permissions.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/display_row.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

// The process's environment as POSIX provides it; CheckXMLEditor passes it on so that the started
// program gets the same variables.
extern char** environ;

namespace halvex {

using namespace ui;

namespace {

// FormShow finds the stored format by its exact text, and FormatComboBoxChange compares the
// selection with the second entry. A change of spelling here has to be made there too, or the
// stored format is no longer found.
const char* const kFormats[] = {"MARC 21", "MARC 21 (ISSN Version)", "CATMARC", "UNIMARC (w/MARC21 Auth)",
                                "UNIMARC (w/UNIMARC Auth)"};

// The name given here is more than a label for the control: ChooseTemplate derives the name of a
// dialog title message from it.
TEdit* MakeEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetMinSize(260, 0);
    return edit;
}

TCheckBox* MakeCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// A "..." button that runs click.
TButton* MakeChooseButton(TComponent* owner, const char* name, std::function<void()> click)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption("...");
    // The callable is moved into the handler, so the button holds its own copy and does not depend
    // on the caller's argument, which ends with this call.
    button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
}

// A label, its edit and the edit's "..." button in one row.
void AddFileRow(TFormLayout& form, TLabel* label, TEdit* edit, TButton* button)
{
    auto& row = form.AddBoxRow(label);
    row.Add(edit, 1);
    row.Add(button);
}

// A text of the legacy messages under this dialog's unit name.
std::string UnitText(const char* key, const char* text)
{
    const std::string found = GetUnitMessage("TOptionsDlg", key);
    // The lookup can come back empty, with the bare key or with the full message key. These three
    // results count as "no text found", and the caller's English text is used instead.
    if (found.empty() || found == key || found == GetUnitMessageKey("TOptionsDlg", key)) return text;
    return found;
}

// The folder a dialog opens in: that of the file an edit names, if any.
std::string FolderOf(const std::string& file)
{
    // An existing folder is returned as it is, anything else yields its parent. So
    // /home/cat/base.wfm gives /home/cat, a bare base.wfm gives an empty string, and /data/out/
    // gives /data/out when that folder does not exist.
    if (file.empty()) return {};
    std::filesystem::path path(file);
    // The overload with an error code makes an unreadable path count as "not a folder"; the other
    // overload would throw.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return path.string();
    return path.parent_path().string();
}

// The OK button (default, runs onOk) and the Cancel button (modal result
// Cancel) of a dialog.
std::pair<TButton*, TButton*> MakeOkCancel(TComponent* owner, const char* cancelCaption, std::function<void()> onOk)
{
    auto* ok = new TButton(owner);
    ok->SetName("OKBtn");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    // The button has no modal result of its own: onOk decides whether the dialog closes, so a
    // failed check can keep it open.
    ok->OnClick = [onOk = std::move(onOk)](TObject*) { onOk(); };
    auto* cancel = new TButton(owner);
    cancel->SetName("CancelBtn");
    cancel->SetCaption(cancelCaption);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    return {ok, cancel};
}

// The focus control gives the & letter in a caption its effect, since the access key of a label
// moves the focus to that control.
TLabel* MakeLabel(TComponent* owner, const char* caption, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

// The XML editor check: the program opens a temporary XML file; it passes
// when it started and either ended well or was still running (then it is
// closed again).
bool CheckXMLEditor(const std::string& program)
{
    // mkstemp overwrites the six X characters in place and creates the file, so this has to be a
    // writable array and not a pointer to a literal. Afterwards it holds the real file name.
    char pattern[] = "/tmp/halvex-xml-check-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return false;
    const std::string file = pattern;
    const std::string text = "<?xml version=\"1.0\"?><record/>\n";
    // A short write counts as a failure as well: the program would be shown a broken document and
    // the test would say nothing about it.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    bool passed = false;
    if (written) {
        // argv points into these strings, so they have to outlive the spawn call and stay
        // unchanged once the pointers are taken. The list is the program, the file and the closing
        // null pointer that posix_spawn requires.
        std::vector<std::string> words{program, file};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn returns zero on success and an error number otherwise. It does not search
        // PATH, so program has to be a usable path. Where a failed start shows up only as a child
        // that exits with status 127, the exit status test below turns it down.
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            pid_t done = 0;
            // Polls up to 40 times with a pause of 50 milliseconds, so the wait lasts about two
            // seconds at most. With WNOHANG, waitpid returns 0 while the program still runs, its
            // process id once it has ended, and -1 on an error; the last two end the loop.
            for (int i = 0; i < 40 && done == 0; ++i) {
                done = waitpid(pid, &status, WNOHANG);
                if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (done == 0) {
                kill(pid, SIGTERM);
                // The second, blocking wait collects the ended child, which would otherwise remain
                // as a zombie process. It also holds back the removal of the file until the
                // program is gone.
                waitpid(pid, &status, 0);
                passed = true;
            } else {
                // Comparing with pid rules out the -1 of a failed wait, and WIFEXITED rules out a
                // program that was ended by a signal. What remains passes only with exit status 0.
                passed = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
    }
    // Reached on each path after the file was created, including a failed write or a failed start.
    std::remove(file.c_str());
    return passed;
}

}  // namespace

// Held in a replaceable function object, so another check can be put in place of the real program
// start. If it is set empty, SelectXMLEditorBitBtnClick treats the chosen program as failed.
std::function<bool(const std::string&)> TOptionsDlg::XMLEditorCheck = CheckXMLEditor;

// ---- Add New Editor Shortcut

TAddNewEditorShortcutForm::TAddNewEditorShortcutForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("AddNewEditorShortcutForm");
    SetCaption("Add New Editor Shortcut");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    InstructionLabel = new TLabel(this);
    InstructionLabel->SetName("InstructionLabel");
    InstructionLabel->SetCaption(
        "Please enter the keystrokes for the new shortcut in the Shortcut edit area.  Your keystrokes will be "
        "displayed as text.  Then enter the string in the Text area.");
    InstructionLabel->SetWordWrap(true);
    ShortcutEdit = MakeEdit(this, "ShortcutEdit");
    // The text is composed by the key handlers from the keys pressed, so ordinary typing must not
    // get into it.
    ShortcutEdit->SetReadOnly(true);
    TextMemo = new TMemo(this);
    TextMemo->SetName("TextMemo");
    // Enter is not taken as a line break in the memo, which leaves it to the default button, OK.
    TextMemo->SetWantReturns(false);
    TextMemo->SetScrollBars(TScrollStyle::ssVertical);
    TextMemo->SetMinSize(260, 60);
    std::tie(OKBtn, CancelBtn) = MakeOkCancel(this, "Cancel", [this] { OKBtnClick(); });
    ValidateEntries = new TMessageString(this, "ValidateEntries",
                                         "Please ensure that both the Shortcut and Text edit areas contain entries.");
    // Every key is swallowed but Tab and Shift+Tab, which leave the edit.
    auto moves = [](TKey key, TShiftState shift) { return key == vk::Tab && !(shift & (ssCtrl | ssAlt)); };
    // The handler receives the key by reference but passes it on by value, so the swallowing, by
    // setting it to zero, has to happen here after ShortcutEditKeyDown has used it.
    ShortcutEdit->OnKeyDown = [this, moves](TObject*, TKey& key, TShiftState shift) {
        if (moves(key, shift)) return;
        ShortcutEditKeyDown(key, shift);
        key = 0;
    };
    ShortcutEdit->OnKeyUp = [this, moves](TObject*, TKey& key, TShiftState shift) {
        if (moves(key, shift)) return;
        ShortcutEditKeyUp(key, shift);
        key = 0;
    };
    auto& column = SetColumnLayout();
    column.Add(InstructionLabel);
    auto& form = column.AddForm();
    form.AddRow(MakeLabel(this, "&Shortcut:", ShortcutEdit), ShortcutEdit);
    form.AddRow(MakeLabel(this, "&Text:", TextMemo), TextMemo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(ShortcutEdit);
}

// Rebuilds the shown text from the modifiers held and, once another key joins them, makes the
// shortcut. Pressing Ctrl shows "Ctrl+" with code 0; adding K sets the code and shows the text
// ShortCutToText gives for it. A key without modifiers blanks the text but leaves the code as it
// was, which is why OKBtnClick tests both.
void TAddNewEditorShortcutForm::ShortcutEditKeyDown(TKey key, TShiftState shift)
{
    std::string text;
    if (shift & ssShift) text += "Shift+";
    if (shift & ssCtrl) text += "Ctrl+";
    if (shift & ssAlt) text += "Alt+";
    // A held modifier starts a new combination, so the code of an earlier one is dropped first.
    if (shift & (ssShift | ssCtrl | ssAlt)) ShortcutCode = 0;
    // The modifier keys arrive as keys of their own too; without this test, holding Ctrl would
    // already count as a finished shortcut.
    const bool modifierKey = key == vk::Shift || key == vk::Control || key == vk::Menu;
    if ((shift & (ssShift | ssCtrl | ssAlt)) && !modifierKey) {
        ShortcutCode = ShortCut(key, shift);
        text = ShortCutToText(ShortcutCode);
    }
    ShortcutEdit->SetText(text);
    // Puts the caret behind the new text, as if it had been typed.
    ShortcutEdit->SetSelStart(static_cast<int>(text.size()));
}

// After a full combination the code is not zero, so letting the keys go leaves the finished text
// in the field.
void TAddNewEditorShortcutForm::ShortcutEditKeyUp(TKey key, TShiftState shift)
{
    // Until a shortcut is made, the modifiers still held stay shown.
    if (ShortcutCode == 0) ShortcutEditKeyDown(key, shift);
}

std::string TAddNewEditorShortcutForm::GetText() const { return TextMemo->GetText(); }

// Closes with mrOk only when there is a shortcut code, a visible shortcut text and a replacement
// text. Otherwise the dialog stays open, and the code alone decides where the focus goes: to the
// memo if a shortcut exists, to the shortcut field if not.
void TAddNewEditorShortcutForm::OKBtnClick()
{
    if (ShortcutCode != 0 && !ShortcutEdit->GetText().empty() && !TextMemo->GetText().empty()) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(GetFormMessage(this, ValidateEntries), TMsgDlgType::mtError, mbOK);
    if (ShortcutCode != 0) TextMemo->SetFocus();
    else ShortcutEdit->SetFocus();
}

// ---- Cataloging Options

TOptionsDlg::TOptionsDlg(TComponent* owner) : THalvexForm(owner)
{
    SetName("OptionsDlg");
    SetCaption("Cataloging Options");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    OptionsPageControl = new TPageControl(this);
    OptionsPageControl->SetName("OptionsPageControl");
    // Creates a page and attaches it to the page control. The pages are attached in the order of
    // the calls below, and FormCreate opens index 0, so the first call determines the page shown
    // at the start.
    auto sheet = [this](const char* name, const char* caption) {
        auto* page = new TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(OptionsPageControl);
        return page;
    };
    FileOptionsTabSheet = sheet("FileOptionsTabSheet", "File Options");
    WorkformsTabSheet = sheet("WorkformsTabSheet", "Workforms");
    DisplayOptionsTabSheet = sheet("DisplayOptionsTabSheet", "Display Options");
    CopyOptionsTabSheet = sheet("CopyOptionsTabSheet", "Copy Options");
    KeystrokeMappingsTabSheet = sheet("KeystrokeMappingsTabSheet", "Editor Keystroke Mappings");
    LabelPrintingTabSheet = sheet("LabelPrintingTabSheet", "Label Printing");
    OtherOptionsTabSheet = sheet("OtherOptionsTabSheet", "Other Options");

    // File Options
    DestSavedCopiesEdit = MakeEdit(this, "DestSavedCopiesEdit");
    ChooseSavedCopiesDestBitBtn =
        MakeChooseButton(this, "ChooseSavedCopiesDestBitBtn", [this] { ChooseSavedCopiesDestBitBtnClick(); });
    CharacterSetComboBox = new TComboBox(this);
    CharacterSetComboBox->SetName("CharacterSetComboBox");
    // A drop-down list takes no typed text, so the selection is one of the entries or, at index
    // -1, none. OKBtnClick handles the second case separately.
    CharacterSetComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    RetainOVELSORTTagCheckBox =
        MakeCheck(this, "RetainOVELSORTTagCheckBox", "Retain 999 OVELSORT Tag in Local Record Files");
    RetainHALVEXTagCheckBox = MakeCheck(this, "RetainHALVEXTagCheckBox", "Retain 999 HALVEX Tag in Local Record Files");
    Retain010TagHyphensCheckBox =
        MakeCheck(this, "Retain010TagHyphensCheckBox", "Retain LCCN Hyphen in Local MARC 21 Record Files");
    ISSNMARCConvertCheckBox =
        MakeCheck(this, "ISSNMARCConvertCheckBox", "Convert to MARC 21 from MARC 21 (ISSN Version)");
    CopyCatConvertAuthBibLvlsCheckBox =
        MakeCheck(this, "CopyCatConvertAuthBibLvlsCheckBox", "Convert Authority Bibliographic Levels");
    {
        // The braces around each page's layout let the same local names, column and form, be used
        // again for the next page.
        auto& column = FileOptionsTabSheet->SetColumnLayout();
        auto& form = column.AddForm();
        AddFileRow(form, MakeLabel(this, "SavedCopies.rec &folder:", DestSavedCopiesEdit), DestSavedCopiesEdit,
                   ChooseSavedCopiesDestBitBtn);
        form.AddRow(MakeLabel(this, "&Character set:", CharacterSetComboBox), CharacterSetComboBox);
        for (TControl* box : std::initializer_list<TControl*>{RetainOVELSORTTagCheckBox, RetainHALVEXTagCheckBox,
                                                              Retain010TagHyphensCheckBox, ISSNMARCConvertCheckBox,
                                                              CopyCatConvertAuthBibLvlsCheckBox})
            column.Add(box);
        column.AddStretch();
    }

    // Workforms
    DefaultWorkformEdit = MakeEdit(this, "DefaultWorkformEdit");
    DefaultNotesWkfmEdit = MakeEdit(this, "DefaultNotesWkfmEdit");
    DefaultHoldingsWkfmEdit = MakeEdit(this, "DefaultHoldingsWkfmEdit");
    DefaultOtherWkfmEdit = MakeEdit(this, "DefaultOtherWkfmEdit");
    DefaultChildWkfmEdit = MakeEdit(this, "DefaultChildWkfmEdit");
    DefaultChildWkfmLabel = MakeLabel(this, "C&hild workform:", DefaultChildWkfmEdit);
    SelectWorkformBtn = MakeChooseButton(this, "SelectWorkformBtn", [this] { SelectWorkformBtnClick(); });
    ChooseNoteWkfmBitBtn = MakeChooseButton(this, "ChooseNoteWkfmBitBtn", [this] { ChooseNoteWkfmBitBtnClick(); });
    ChooseHoldingsWkfmBitBtn =
        MakeChooseButton(this, "ChooseHoldingsWkfmBitBtn", [this] { ChooseHoldingsWkfmBitBtnClick(); });
    ChooseOtherWkfmBitBtn = MakeChooseButton(this, "ChooseOtherWkfmBitBtn", [this] { ChooseOtherWkfmBitBtnClick(); });
    ChooseChildWkfmBitBtn = MakeChooseButton(this, "ChooseChildWkfmBitBtn", [this] { ChooseChildWkfmBitBtnClick(); });
    {
        auto& form = WorkformsTabSheet->SetFormLayout();
        AddFileRow(form, MakeLabel(this, "&Default workform:", DefaultWorkformEdit), DefaultWorkformEdit,
                   SelectWorkformBtn);
        AddFileRow(form, MakeLabel(this, "&Notes workform:", DefaultNotesWkfmEdit), DefaultNotesWkfmEdit,
                   ChooseNoteWkfmBitBtn);
        AddFileRow(form, MakeLabel(this, "&Holdings workform:", DefaultHoldingsWkfmEdit), DefaultHoldingsWkfmEdit,
                   ChooseHoldingsWkfmBitBtn);
        AddFileRow(form, MakeLabel(this, "&Other workform:", DefaultOtherWkfmEdit), DefaultOtherWkfmEdit,
                   ChooseOtherWkfmBitBtn);
        AddFileRow(form, DefaultChildWkfmLabel, DefaultChildWkfmEdit, ChooseChildWkfmBitBtn);
    }

    // Display Options
    UseMARCLabelsCheckBox = MakeCheck(this, "UseMARCLabelsCheckBox", "Use MARC Labels");
    HorizRadioButton = new TRadioButton(this);
    HorizRadioButton->SetName("HorizRadioButton");
    HorizRadioButton->SetCaption("Horizontal");
    VertRadioButton = new TRadioButton(this);
    VertRadioButton->SetName("VertRadioButton");
    VertRadioButton->SetCaption("Vertical");
    LabelSourceFileEdit = MakeEdit(this, "LabelSourceFileEdit");
    SelectLabelSourceFileBtn =
        MakeChooseButton(this, "SelectLabelSourceFileBtn", [this] { SelectLabelSourceFileBtnClick(); });
    MaxLabelExtentComboBox = new TComboBox(this);
    MaxLabelExtentComboBox->SetName("MaxLabelExtentComboBox");
    MaxLabelExtentComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // Adds the nine entries from 10% to 90%. ApplyExtentRule and GetMaxLabelExtent take the first
    // two characters as the number, so entries must have exactly two digits: "100%" would be read
    // as 10.
    for (int percent = 10; percent <= 90; percent += 10)
        MaxLabelExtentComboBox->GetItems().Add(std::to_string(percent) + "%");
    SubfieldDelimiterRadioGroup = new TRadioGroup(this);
    SubfieldDelimiterRadioGroup->SetName("SubfieldDelimiterRadioGroup");
    SubfieldDelimiterRadioGroup->SetCaption("Subfield Delimiter");
    // The position carries the meaning, not the caption: FormShow and GetSubfieldDelimiter take
    // index 0 as the backslash and index 1 as the dollar sign. A new entry in front would shift
    // both.
    SubfieldDelimiterRadioGroup->GetItems().Add("\\");
    SubfieldDelimiterRadioGroup->GetItems().Add("$");
    NonSortingMarkersRadioGroup = new TRadioGroup(this);
    NonSortingMarkersRadioGroup->SetName("NonSortingMarkersRadioGroup");
    NonSortingMarkersRadioGroup->SetCaption("Non-sorting Markers");
    // Here too the index counts: GetNonSortingMarkers returns "{ and }" for index 1 and "|" for
    // the rest, and that text is what gets stored.
    NonSortingMarkersRadioGroup->GetItems().Add("|");
    NonSortingMarkersRadioGroup->GetItems().Add("{ and }");
    TagsNotToDisplayEdit = MakeEdit(this, "TagsNotToDisplayEdit");
    IgnoreOVELSORTTagCheckBox = MakeCheck(this, "IgnoreOVELSORTTagCheckBox", "Ignore OVELSORT Tag");
    Tag880Display = MakeCheck(this, "Tag880Display", "Display 880 tag(s) after linked tag");
    {
        auto& column = DisplayOptionsTabSheet->SetColumnLayout();
        auto& labels = column.AddRow();
        labels.Add(UseMARCLabelsCheckBox);
        labels.Add(HorizRadioButton);
        labels.Add(VertRadioButton);
        labels.AddStretch();
        auto& form = column.AddForm();
        AddFileRow(form, MakeLabel(this, "Label &source file:", LabelSourceFileEdit), LabelSourceFileEdit,
                   SelectLabelSourceFileBtn);
        form.AddRow(MakeLabel(this, "Maximum label &extent:", MaxLabelExtentComboBox), MaxLabelExtentComboBox);
        form.AddRow(MakeLabel(this, "&Tags not to display:", TagsNotToDisplayEdit), TagsNotToDisplayEdit);
        auto& groups = column.AddRow();
        groups.Add(SubfieldDelimiterRadioGroup);
        groups.Add(NonSortingMarkersRadioGroup);
        column.Add(IgnoreOVELSORTTagCheckBox);
        column.Add(Tag880Display);
        column.AddStretch();
    }
    // The check box decides whether the layout buttons are usable, and the layout decides whether
    // the extent list is. The click on the check box therefore runs the wider rule, which ends by
    // calling the narrower one that both radio buttons use.
    UseMARCLabelsCheckBox->OnClick = [this](TObject*) { UseMARCLabelsCheckBoxClick(); };
    HorizRadioButton->OnClick = [this](TObject*) { LabelLayoutRadioButtonClick(); };
    VertRadioButton->OnClick = [this](TObject*) { LabelLayoutRadioButtonClick(); };

    // Copy Options
    TagsNotToCopyEdit = MakeEdit(this, "TagsNotToCopyEdit");
    SubfieldsNotToCopyEdit = MakeEdit(this, "SubfieldsNotToCopyEdit");
    DataNotToCopyEdit = MakeEdit(this, "DataNotToCopyEdit");
    AddSymbolCheckBox = MakeCheck(this, "AddSymbolCheckBox", "Add library symbol");
    CopyCat003ValuesEdit = MakeEdit(this, "CopyCat003ValuesEdit");
    {
        auto& form = CopyOptionsTabSheet->SetFormLayout();
        form.AddRow(MakeLabel(this, "&Tags not to copy:", TagsNotToCopyEdit), TagsNotToCopyEdit);
        form.AddRow(MakeLabel(this, "&Subfields not to copy:", SubfieldsNotToCopyEdit), SubfieldsNotToCopyEdit);
        form.AddRow(MakeLabel(this, "&Data not to copy:", DataNotToCopyEdit), DataNotToCopyEdit);
        form.AddRow(AddSymbolCheckBox);
        form.AddRow(MakeLabel(this, "&003 values:", CopyCat003ValuesEdit), CopyCat003ValuesEdit);
    }

    // Editor Keystroke Mappings
    KeystrokeMappingTree = new TListView(this);
    KeystrokeMappingTree->SetName("KeystrokeMappingTree");
    KeystrokeMappingTree->AddColumn("Shortcut", 120);
    KeystrokeMappingTree->AddColumn("Text", 260);
    KeystrokeMappingTree->SetRowSelect(true);
    // The rows are only a view of Shortcuts. They change through the Add and Delete buttons, which
    // alter the list first and then refill the rows, so row numbers and list positions stay equal.
    KeystrokeMappingTree->SetReadOnly(true);
    KeystrokeMappingTree->SetMinSize(400, 160);
    AddMappingButton = new TButton(this);
    AddMappingButton->SetName("AddMappingButton");
    AddMappingButton->SetCaption("&Add...");
    AddMappingButton->OnClick = [this](TObject*) { AddMappingButtonClick(); };
    DeleteMappingButton = new TButton(this);
    DeleteMappingButton->SetName("DeleteMappingButton");
    DeleteMappingButton->SetCaption("&Delete");
    DeleteMappingButton->OnClick = [this](TObject*) { DeleteMappingButtonClick(); };
    {
        auto& column = KeystrokeMappingsTabSheet->SetColumnLayout();
        column.Add(KeystrokeMappingTree, 1);
        auto& buttons = column.AddRow();
        buttons.Add(AddMappingButton);
        buttons.Add(DeleteMappingButton);
        buttons.AddStretch();
    }

    // Label Printing
    SpineLabelTemplateEdit = MakeEdit(this, "SpineLabelTemplateEdit");
    PatronLabelTemplateEdit = MakeEdit(this, "PatronLabelTemplateEdit");
    CDLabelTemplateEdit = MakeEdit(this, "CDLabelTemplateEdit");
    PropertyLabelTemplateEdit = MakeEdit(this, "PropertyLabelTemplateEdit");
    HoldingsSpineLabelTemplateEdit = MakeEdit(this, "HoldingsSpineLabelTemplateEdit");
    HoldingsSpineSubfieldsEdit = MakeEdit(this, "HoldingsSpineSubfieldsEdit");
    SelectSpineLabelTemplateButton =
        MakeChooseButton(this, "SelectSpineLabelTemplateButton", [this] { SelectSpineLabelTemplateButtonClick(); });
    SelectPatronLabelTemplateButton =
        MakeChooseButton(this, "SelectPatronLabelTemplateButton", [this] { SelectPatronLabelTemplateButtonClick(); });
    SelectCDLabelTemplateButton =
        MakeChooseButton(this, "SelectCDLabelTemplateButton", [this] { SelectCDLabelTemplateButtonClick(); });
    SelectPropertyLabelTemplateButton = MakeChooseButton(this, "SelectPropertyLabelTemplateButton",
                                                         [this] { SelectPropertyLabelTemplateButtonClick(); });
    SelectHoldingsSpineLabelTemplateButton = MakeChooseButton(
        this, "SelectHoldingsSpineLabelTemplateButton", [this] { SelectHoldingsSpineLabelTemplateButtonClick(); });
    // Shown only to registration offices, as FormCreate determines. Hidden or not, the fields
    // inside are loaded by FormShow and written back by OKBtnClick, so stored values survive.
    ZunPublisherGroupBox = new TGroupBox(this);
    ZunPublisherGroupBox->SetName("ZunPublisherGroupBox");
    ZunPublisherGroupBox->SetCaption("Publisher Labels");
    PublisherLabelTemplateEdit = MakeEdit(this, "PublisherLabelTemplateEdit");
    PublisherAuthIDFileEdit = MakeEdit(this, "PublisherAuthIDFileEdit");
    UseFileOfPublisherAuthIDsCheckBox =
        MakeCheck(this, "UseFileOfPublisherAuthIDsCheckBox", "Use file of publisher authority IDs");
    SelectPublisherLabelTemplateButton = MakeChooseButton(this, "SelectPublisherLabelTemplateButton",
                                                          [this] { SelectPublisherLabelTemplateButtonClick(); });
    PublisherAuthIDFileButton =
        MakeChooseButton(this, "PublisherAuthIDFileButton", [this] { PublisherAuthIDFileButtonClick(); });
    {
        auto& column = LabelPrintingTabSheet->SetColumnLayout();
        auto& form = column.AddForm();
        AddFileRow(form, MakeLabel(this, "&Spine label template:", SpineLabelTemplateEdit), SpineLabelTemplateEdit,
                   SelectSpineLabelTemplateButton);
        AddFileRow(form, MakeLabel(this, "&Patron label template:", PatronLabelTemplateEdit), PatronLabelTemplateEdit,
                   SelectPatronLabelTemplateButton);
        AddFileRow(form, MakeLabel(this, "&CD insert template:", CDLabelTemplateEdit), CDLabelTemplateEdit,
                   SelectCDLabelTemplateButton);
        AddFileRow(form, MakeLabel(this, "P&roperty label template:", PropertyLabelTemplateEdit),
                   PropertyLabelTemplateEdit, SelectPropertyLabelTemplateButton);
        AddFileRow(form, MakeLabel(this, "&Holdings spine template:", HoldingsSpineLabelTemplateEdit),
                   HoldingsSpineLabelTemplateEdit, SelectHoldingsSpineLabelTemplateButton);
        form.AddRow(MakeLabel(this, "Holdings spine s&ubfields:", HoldingsSpineSubfieldsEdit),
                    HoldingsSpineSubfieldsEdit);
        // The publisher rows go into a form of their own inside the group box, so hiding the box
        // takes them all away together.
        auto& zun = ZunPublisherGroupBox->SetFormLayout();
        AddFileRow(zun, MakeLabel(this, "Publisher label template:", PublisherLabelTemplateEdit),
                   PublisherLabelTemplateEdit, SelectPublisherLabelTemplateButton);
        AddFileRow(zun, MakeLabel(this, "Publisher authority ID file:", PublisherAuthIDFileEdit),
                   PublisherAuthIDFileEdit, PublisherAuthIDFileButton);
        zun.AddRow(UseFileOfPublisherAuthIDsCheckBox);
        column.Add(ZunPublisherGroupBox);
        column.AddStretch();
    }

    // Other Options
    FormatComboBox = new TComboBox(this);
    FormatComboBox->SetName("FormatComboBox");
    FormatComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // Choosing another format has to switch the ISSN conversion box on the File Options page at
    // once, since it is of use with one format only.
    FormatComboBox->OnChange = [this](TObject*) { FormatComboBoxChange(); };
    DefaultLibrarySymbolEdit = MakeEdit(this, "DefaultLibrarySymbolEdit");
    FileSaveValidationCheckBox = MakeCheck(this, "FileSaveValidationCheckBox", "Validate when Saving to File");
    DatabaseSaveValidationCheckBox =
        MakeCheck(this, "DatabaseSaveValidationCheckBox", "Validate when Saving to Database");
    SpecificRulesCheckBox = MakeCheck(this, "SpecificRulesCheckBox", "Use Specific Bibliographic Rule Files");
    ShowDeleteWarningsCheckBox = MakeCheck(this, "ShowDeleteWarningsCheckBox", "Show Delete Warnings");
    MaskNewRecordsCheckBox = MakeCheck(this, "MaskNewRecordsCheckBox", "Mask New Records");
    EditFixedFieldsDirectlyCheckBox = MakeCheck(this, "EditFixedFieldsDirectlyCheckBox", "Edit 006, 007, 008 in Editor");
    MultipleEditorsCheckBox = MakeCheck(this, "MultipleEditorsCheckBox", "Use Multiple Editors");
    OverwriteVariableFieldsCheckBox = MakeCheck(this, "OverwriteVariableFieldsCheckBox", "Overwrite Variable Fields");
    UseKamsyEditorCheckBox = MakeCheck(this, "UseKamsyEditorCheckBox", "Use Kamsy Editor");
    UsePatronEditorCheckBox = MakeCheck(this, "UsePatronEditorCheckBox", "Use Patron Editor");
    PrintRequestSlipCheckBox =
        MakeCheck(this, "PrintRequestSlipCheckBox", "Print request slip for new trapped items");
    EmailReplyToAddressEdit = MakeEdit(this, "EmailReplyToAddressEdit");
    EmailFromAddressEdit = MakeEdit(this, "EmailFromAddressEdit");
    XMLEditorEdit = MakeEdit(this, "XMLEditorEdit");
    // The path can come from the stored setting or from SelectXMLEditorBitBtnClick, which fills it
    // after the check has passed. Typing is blocked so that an untested program cannot be entered
    // here.
    XMLEditorEdit->SetReadOnly(true);
    SelectXMLEditorBitBtn =
        MakeChooseButton(this, "SelectXMLEditorBitBtn", [this] { SelectXMLEditorBitBtnClick(); });
    AnalyticRecordSourceTag001 = new TRadioButton(this);
    AnalyticRecordSourceTag001->SetName("AnalyticRecordSourceTag001");
    AnalyticRecordSourceTag001->SetCaption("001");
    AnalyticRecordSourceTag035 = new TRadioButton(this);
    AnalyticRecordSourceTag035->SetName("AnalyticRecordSourceTag035");
    AnalyticRecordSourceTag035->SetCaption("035");
    MailServerGroupBox = new TGroupBox(this);
    MailServerGroupBox->SetName("MailServerGroupBox");
    MailServerGroupBox->SetCaption("Mail Server");
    MailHostEdit = MakeEdit(this, "MailHostEdit");
    MailPortEdit = MakeEdit(this, "MailPortEdit");
    MailSecurityComboBox = new TComboBox(this);
    MailSecurityComboBox->SetName("MailSecurityComboBox");
    MailSecurityComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // The order has to follow the values of TSmtpSecurity, because LoadMailServer casts the stored
    // value straight to a list index. SaveMailServer maps back by position: 1 is SMTPS, 2 is no
    // encryption, the rest is STARTTLS.
    MailSecurityComboBox->GetItems().Add("STARTTLS");
    MailSecurityComboBox->GetItems().Add("SMTPS");
    MailSecurityComboBox->GetItems().Add("None (this computer only)");
    MailUserEdit = MakeEdit(this, "MailUserEdit");
    MailPasswordEdit = MakeEdit(this, "MailPasswordEdit");
    MailPasswordEdit->SetPasswordChar(U'*');
    MailCAFileEdit = MakeEdit(this, "MailCAFileEdit");
    // Has no click method of its own; ChooseTemplate does the work and takes its title from
    // MailCAFileEditSelectMessageString.
    SelectMailCAFileButton =
        MakeChooseButton(this, "SelectMailCAFileButton", [this] { ChooseTemplate(MailCAFileEdit); });
    MailTimeoutEdit = MakeEdit(this, "MailTimeoutEdit");
    {
        auto& grid = OtherOptionsTabSheet->SetColumnLayout();
        auto& form = grid.AddForm();
        form.AddRow(MakeLabel(this, "Bibliographic MARC &format:", FormatComboBox), FormatComboBox);
        form.AddRow(MakeLabel(this, "Default library &symbol:", DefaultLibrarySymbolEdit), DefaultLibrarySymbolEdit);
        form.AddRow(MakeLabel(this, "E-mail &reply-to address:", EmailReplyToAddressEdit), EmailReplyToAddressEdit);
        form.AddRow(MakeLabel(this, "E-mail fro&m address:", EmailFromAddressEdit), EmailFromAddressEdit);
        AddFileRow(form, MakeLabel(this, "&XML editor:", XMLEditorEdit), XMLEditorEdit, SelectXMLEditorBitBtn);
        auto& analytic = form.AddBoxRow(MakeLabel(this, "Analytic control number tag:", AnalyticRecordSourceTag001));
        analytic.Add(AnalyticRecordSourceTag001);
        analytic.Add(AnalyticRecordSourceTag035);
        analytic.AddStretch();
        auto& boxes = grid.AddGrid();
        TControl* checks[] = {FileSaveValidationCheckBox,     DatabaseSaveValidationCheckBox, SpecificRulesCheckBox,
                              ShowDeleteWarningsCheckBox,     MaskNewRecordsCheckBox,
                              EditFixedFieldsDirectlyCheckBox, MultipleEditorsCheckBox,
                              OverwriteVariableFieldsCheckBox, UseKamsyEditorCheckBox, UsePatronEditorCheckBox,
                              PrintRequestSlipCheckBox};
        // Lays the boxes out in two columns, filled row by row. Index 3 lands in row 1, column 1,
        // and the eleventh box, index 10, stands alone in row 5, column 0.
        for (int i = 0; i < static_cast<int>(std::size(checks)); ++i) boxes.Add(checks[i], i / 2, i % 2);
        auto& mail = MailServerGroupBox->SetFormLayout();
        mail.AddRow(MakeLabel(this, "&Host:", MailHostEdit), MailHostEdit);
        mail.AddRow(MakeLabel(this, "P&ort:", MailPortEdit), MailPortEdit);
        mail.AddRow(MakeLabel(this, "Securi&ty:", MailSecurityComboBox), MailSecurityComboBox);
        mail.AddRow(MakeLabel(this, "&User:", MailUserEdit), MailUserEdit);
        mail.AddRow(MakeLabel(this, "Pass&word (kept when empty):", MailPasswordEdit), MailPasswordEdit);
        AddFileRow(mail, MakeLabel(this, "C&A certificates:", MailCAFileEdit), MailCAFileEdit, SelectMailCAFileButton);
        mail.AddRow(MakeLabel(this, "Time-out (secon&ds):", MailTimeoutEdit), MailTimeoutEdit);
        grid.Add(MailServerGroupBox);
    }
    // The Copy Options page depends on the library symbol, which is edited on another page.
    // Checking when the page is opened picks up a symbol that has been typed but not saved yet.
    OptionsPageControl->OnChange = [this](TObject*) {
        if (OptionsPageControl->GetActivePage() == CopyOptionsTabSheet) CopyOptionsTabSheetShow();
    };

    std::tie(OKBtn, CancelBtn) = MakeOkCancel(this, "&Cancel", [this] { OKBtnClick(); });
    XMLEditorTestExplanation = new TMessageString(
        this, "XMLEditorTestExplanation",
        "After selecting an editor, the software will perform a test by creating a temporary file, opening it with "
        "the editor and then attempting to close the editor. The test result will be displayed. If the test fails, "
        "an instance of the editor will remain open.");
    XMLEditorTestSuccess = new TMessageString(this, "XMLEditorTestSuccess", "Your selected XML Editor passed the test.");
    XMLEditorTestFailure = new TMessageString(this, "XMLEditorTestFailure", "Your selected XML Editor failed the test.");
    SelectDefaultWorkform = new TMessageString(this, "SelectDefaultWorkform", "Select Default Workform");
    // These names follow a pattern: the edit's name plus "SelectMessageString". ChooseTemplate
    // finds the message by that name at run time, so renaming an edit or a message breaks the link
    // without a compile error.
    MailCAFileEditSelectMessageString = new TMessageString(this, "MailCAFileEditSelectMessageString",
                                                           "Select the Mail Server's CA Certificates");
    SpineLabelTemplateEditSelectMessageString =
        new TMessageString(this, "SpineLabelTemplateEditSelectMessageString", "Select a Spine Label Template");
    PatronLabelTemplateEditSelectMessageString =
        new TMessageString(this, "PatronLabelTemplateEditSelectMessageString", "Select a Patron Label Template");
    CDLabelTemplateEditSelectMessageString =
        new TMessageString(this, "CDLabelTemplateEditSelectMessageString", "Select a CD Insert Template");
    PropertyLabelTemplateEditSelectMessageString =
        new TMessageString(this, "PropertyLabelTemplateEditSelectMessageString", "Select a Property Label Template");
    HoldingsSpineLabelTemplateEditSelectMessageString = new TMessageString(
        this, "HoldingsSpineLabelTemplateEditSelectMessageString", "Select a Holdings Spine Label Template");

    auto& column = SetColumnLayout();
    column.Add(OptionsPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // The constructor only hooks these up and reads no settings itself; the lists and the stored
    // values arrive when the handlers run, FormCreate having to come before FormShow.
    OnCreate = [this](TObject*) { FormCreate(); };
    OnShow = [this](TObject*) { FormShow(); };
}

void TOptionsDlg::FormCreate()
{
    // OKBtnClick sets LabelLayoutChanged and MaxExtentChanged only when labels are in use, so they
    // rely on starting out as false here.
    LabelsModeChanged = LabelLayoutChanged = DelimiterChanged = MarkersChanged = HiddenTagsChanged =
        MaxExtentChanged = LabelSourceChanged = false;
    OptionsPageControl->SetActivePageIndex(0);
    // The lists have to be filled before FormShow runs, because it selects entries by searching
    // through them.
    TDestinationCharSetLoader::FillCharacterSetList(CharacterSetComboBox->GetItems());
    FormatComboBox->GetItems().Clear();
    for (const char* format : kFormats) FormatComboBox->GetItems().Add(format);
    ZunPublisherGroupBox->SetVisible(TMARCFlag::IsRegistrationOffice());
}

// Loads the stored settings into the controls and then applies what the connection permits. Where
// a default is given for a setting that OKBtnClick compares, the same default has to stand there;
// otherwise accepting an untouched dialog could report a change and rebuild the displays.
void TOptionsDlg::FormShow()
{
    TCatalogingRegistryInterface settings;
    TConnection* connection = GetConnection();

    DestSavedCopiesEdit->SetText(settings.GetSavedCopiesRec());
    // The character set: MARC-8 under any of its names, a stored number by
    // its code, else the entry of that text.
    {
        const std::string stored = settings.GetDestinationCharacterSetByIndex();
        TStrings& items = CharacterSetComboBox->GetItems();
        int index = -1;
        // Finds the row whose entry number is 5, the number this code treats as MARC-8, or -1 if
        // the list has none. Entry numbers and row positions are different things, so the row has
        // to be searched for.
        const int marc8 = [&] {
            for (int i = 0; i < items.GetCount(); ++i)
                if (TDestinationCharSetLoader::GetEntryNumber(items, i) == 5) return i;
            return -1;
        }();
        if (stored == "MARC-8" || stored == "MARC 21" || (marc8 >= 0 && stored == items[marc8])) {
            index = marc8;
        } else if (!stored.empty() && std::all_of(stored.begin(), stored.end(), ::isdigit)) {
            // This is the form that OKBtnClick writes. A stored "5" selects the row whose entry
            // number is 5, wherever it stands in the list, and not the row at position 5.
            for (int i = 0; i < items.GetCount(); ++i)
                if (TDestinationCharSetLoader::GetEntryNumber(items, i) == std::stoi(stored)) index = i;
        } else {
            // A text that matches no entry gives -1 and leaves the box without a selection;
            // OKBtnClick then stores an empty string.
            index = items.IndexOf(stored);
        }
        CharacterSetComboBox->SetItemIndex(index);
    }
    RetainOVELSORTTagCheckBox->SetChecked(settings.ReadBool("SortTagDesiredInLocalFiles", false));
    RetainHALVEXTagCheckBox->SetChecked(settings.ReadBool("HalvexTagDesiredInLocalFiles", false));
    Retain010TagHyphensCheckBox->SetChecked(settings.ReadBool("HyphensIn010TagDesiredInLocalFiles", false));
    ISSNMARCConvertCheckBox->SetChecked(settings.ReadBool("ISSNMARCConvert", false));
    CopyCatConvertAuthBibLvlsCheckBox->SetChecked(settings.ReadBool("ConvertAuthBibLvls", false));

    DefaultWorkformEdit->SetText(settings.ReadString("MARCEditorDefaultWorkform", ""));
    DefaultNotesWkfmEdit->SetText(settings.ReadString("MARCEditorDefaultNoteWorkform", ""));
    DefaultHoldingsWkfmEdit->SetText(settings.GetMARCEditorDefaultHoldingsWorkform());
    DefaultOtherWkfmEdit->SetText(settings.ReadString("MARCEditorDefaultOtherWorkform", ""));
    DefaultChildWkfmEdit->SetText(settings.ReadString("MARCEditorDefaultChildWorkform", ""));

    UseMARCLabelsCheckBox->SetChecked(settings.ReadBool("MARCEditorUseLabelsMode", false));
    LabelSourceFileEdit->SetText(settings.GetLabelSourceFile());
    // Called directly, so the layout buttons and the extent list are right from the start, whether
    // or not setting the check box above was reported as a click. The check box has to be loaded
    // first, because the rules read it.
    ApplyLabelRules();
    // A backslash, which is also the default, selects the first button; a different stored value
    // selects the dollar sign.
    SubfieldDelimiterRadioGroup->SetItemIndex(settings.ReadString("MARCEditorSubfieldDelimiter", "\\") == "\\" ? 0 : 1);
    NonSortingMarkersRadioGroup->SetItemIndex(settings.ReadString("NonSortingMarkers", "|") == "|" ? 0 : 1);
    TagsNotToDisplayEdit->SetText(settings.ReadString("TagsToNotShowInMARCEditor", "001 003 005 039 999"));
    IgnoreOVELSORTTagCheckBox->SetChecked(settings.ReadBool("IgnoreOvelSORTTag", false));
    Tag880Display->SetChecked(settings.ReadBool("Display880TagOption", false));

    TagsNotToCopyEdit->SetText(settings.ReadString("TagsNotToCopyIntoNewEditorWindow", "001 005 035 039"));
    SubfieldsNotToCopyEdit->SetText(settings.ReadString("SubFieldsNotToCopyIntoNewEditorWindow", ""));
    DataNotToCopyEdit->SetText(settings.ReadString("DataNotToCopyIntoNewEditorWindow", ""));
    AddSymbolCheckBox->SetChecked(settings.ReadBool("AddSymbol", false));
    CopyCat003ValuesEdit->SetText(settings.ReadString("CopyCat003Values", ""));

    SpineLabelTemplateEdit->SetText(settings.ReadString("SpineLabelTemplate", ""));
    PatronLabelTemplateEdit->SetText(settings.ReadString("PatronLabelTemplate", ""));
    CDLabelTemplateEdit->SetText(settings.ReadString("CDLabelTemplate", ""));
    PropertyLabelTemplateEdit->SetText(settings.ReadString("PropertyLabelTemplate", ""));
    HoldingsSpineLabelTemplateEdit->SetText(settings.ReadString("HoldingsSpineLabelTemplate", ""));
    HoldingsSpineSubfieldsEdit->SetText(settings.ReadString("HoldingsSpineLabelSubfields", "h,i"));
    PublisherLabelTemplateEdit->SetText(settings.ReadString("PublisherLabelTemplate", ""));
    PublisherAuthIDFileEdit->SetText(settings.ReadString("PublisherAuthIDFile", ""));
    UseFileOfPublisherAuthIDsCheckBox->SetChecked(settings.ReadBool("UsePublisherAuthIDFile", false));

    // A stored name that is not among the formats gives index -1, so no format is selected.
    FormatComboBox->SetItemIndex(FormatComboBox->GetItems().IndexOf(settings.GetBibliographicMARCFormatName()));
    DefaultLibrarySymbolEdit->SetText(settings.ReadString("DefaultLibrarySymbol", ""));
    FileSaveValidationCheckBox->SetChecked(settings.GetValidateAtSaveToFileTime());
    DatabaseSaveValidationCheckBox->SetChecked(settings.GetValidateAtSaveToDatabaseTime());
    SpecificRulesCheckBox->SetChecked(settings.GetUseSpecificValidationRuleFiles());
    ShowDeleteWarningsCheckBox->SetChecked(settings.ReadBool("ShowDeleteWarnings", true));
    MaskNewRecordsCheckBox->SetChecked(settings.ReadBool("MaskNewRecords", false));
    EditFixedFieldsDirectlyCheckBox->SetChecked(settings.GetEdit008InMARCEditor());
    MultipleEditorsCheckBox->SetChecked(settings.ReadBool("MultipleEditors", false));
    OverwriteVariableFieldsCheckBox->SetChecked(settings.ReadBool("OverwriteVariableFields", false));
    UseKamsyEditorCheckBox->SetChecked(settings.ReadBool("UseKamsyEditor", false));
    UsePatronEditorCheckBox->SetChecked(settings.GetUsePatronEditor());
    PrintRequestSlipCheckBox->SetChecked(settings.ReadBool("PrintRequestSlipForNewItem", true));
    EmailReplyToAddressEdit->SetText(settings.ReadString("EmailReplyToAddress", ""));
    EmailFromAddressEdit->SetText(settings.ReadString("EmailFromAddress", ""));
    XMLEditorEdit->SetText(settings.ReadString("XMLEditor", ""));
    // The choice is stored as two separate flags. Their defaults, true for 001 and false for 035,
    // make 001 the choice while nothing has been stored.
    AnalyticRecordSourceTag001->SetChecked(settings.ReadBool("Use001ForAnalyticControlNumberTag", true));
    AnalyticRecordSourceTag035->SetChecked(settings.ReadBool("Use035ForAnalyticControlNumberTag", false));
    LoadMailServer();

    // The server may lock five choices; without a connection, or on a
    // foreign server, they stay free.
    const bool free = !connection || connection->GetServerKind() != skHalvex;
    // Pairs each box that can be locked with the permission that allows changing it. Another
    // lockable choice needs just one more line here.
    const std::pair<TCheckBox*, const char*> locks[] = {
        {FileSaveValidationCheckBox, "cataloging.saveToFileValidation.change"},
        {DatabaseSaveValidationCheckBox, "cataloging.saveToDatabaseValidation.change"},
        {SpecificRulesCheckBox, "cataloging.useBibRuleFileValidation.change"},
        {EditFixedFieldsDirectlyCheckBox, "cataloging.editFixedFields.change"},
        {UsePatronEditorCheckBox, "cataloging.usePatronEditor.change"},
    };
    // The order of the test matters: free is true when there is no connection, so the pointer is
    // not followed in that case. A locked box still shows its stored value.
    for (const auto& [box, permission] : locks)
        box->SetEnabled(free || IsPermissionGranted(*connection, permission));
    // Brings the ISSN conversion box in line with the format that was just loaded, without waiting
    // for the user to change it.
    FormatComboBoxChange();

    Shortcuts = settings.GetEditorShortCuts();
    // A missing list becomes an empty one, because the mapping methods and the loop that fills the
    // rows follow the pointer without testing it.
    if (!Shortcuts) Shortcuts = std::make_shared<TShortCutList>();
    FillMappingTree();

    if (connection) {
        // When this flag is off on the connected server, the box is hidden and unchecked and the
        // setting is written at once, so it stays off even if the user cancels. This has to follow
        // the loading above, which would check the box again.
        if (!parameter_flags::ReadFlag(105)) {
            UseKamsyEditorCheckBox->SetVisible(false);
            UseKamsyEditorCheckBox->SetChecked(false);
            settings.WriteBool("UseKamsyEditor", false);
        }
        // Here the box is only hidden. Its loaded value stays in place and is written back on OK.
        if (connection->GetGeneralParameters().IsConsortium()) UsePatronEditorCheckBox->SetVisible(false);
    }
    // Child workforms go with record hierarchies, so the edit, its label and its button are
    // switched together. Without a connection the server cannot be asked, and they stay usable.
    const bool child = !connection || connection->GetGeneralParameters().IsRecordHierarchyEnabled();
    DefaultChildWkfmEdit->SetEnabled(child);
    DefaultChildWkfmLabel->SetEnabled(child);
    ChooseChildWkfmBitBtn->SetEnabled(child);
}

// Enables the layout buttons only while labels are in use and unchecks both otherwise. The layout
// comes from the settings, 0 for horizontal and 1 for vertical, so switching labels off and on
// again brings back the stored layout and not an unsaved choice.
void TOptionsDlg::ApplyLabelRules()
{
    TCatalogingRegistryInterface settings;
    const bool labels = UseMARCLabelsCheckBox->GetChecked();
    HorizRadioButton->SetEnabled(labels);
    VertRadioButton->SetEnabled(labels);
    if (labels) {
        const int layout = settings.GetLabelLayout();
        HorizRadioButton->SetChecked(layout == 0);
        VertRadioButton->SetChecked(layout == 1);
    } else {
        HorizRadioButton->SetChecked(false);
        VertRadioButton->SetChecked(false);
    }
    // Comes last, because the extent rule reads the horizontal button that was just set.
    ApplyExtentRule();
}

// The maximum extent applies to horizontal labels only. In the other cases the list is disabled,
// greyed and emptied of its selection, which GetMaxLabelExtent then reports as 0.
void TOptionsDlg::ApplyExtentRule()
{
    const bool on = UseMARCLabelsCheckBox->GetChecked() && HorizRadioButton->GetChecked();
    MaxLabelExtentComboBox->SetEnabled(on);
    MaxLabelExtentComboBox->SetColor(on ? clWindow : clBtnFace);
    int index = -1;
    if (on) {
        const std::string stored = std::to_string(TCatalogingRegistryInterface().GetMaxLabelExtent());
        TStrings& items = MaxLabelExtentComboBox->GetItems();
        // Compares the first two characters, which skips the percent sign: a stored 30 matches
        // "30%" at index 2. A value between the steps, such as 35, matches nothing and leaves the
        // list without a selection.
        for (int i = 0; i < items.GetCount(); ++i)
            if (items[i].substr(0, 2) == stored.substr(0, 2)) index = i;
    }
    MaxLabelExtentComboBox->SetItemIndex(index);
}

void TOptionsDlg::UseMARCLabelsCheckBoxClick() { ApplyLabelRules(); }

void TOptionsDlg::LabelLayoutRadioButtonClick() { ApplyExtentRule(); }

// Without a default library symbol there is nothing to add, so the box is disabled and also
// unchecked; otherwise a greyed box could still be saved as true.
void TOptionsDlg::CopyOptionsTabSheetShow()
{
    const bool symbol = !DefaultLibrarySymbolEdit->GetText().empty();
    AddSymbolCheckBox->SetEnabled(symbol);
    if (!symbol) AddSymbolCheckBox->SetChecked(false);
}

// Switches only whether the box can be used. Its check mark is kept, so changing the format and
// changing it back loses nothing.
void TOptionsDlg::FormatComboBoxChange()
{
    ISSNMARCConvertCheckBox->SetEnabled(FormatComboBox->GetText() == "MARC 21 (ISSN Version)");
}

bool TOptionsDlg::GetUseMARCLabels() const { return UseMARCLabelsCheckBox->GetChecked(); }

// A group without a selection has index -1 and so gives the backslash, the same value FormShow
// uses as its default.
char TOptionsDlg::GetSubfieldDelimiter() const { return SubfieldDelimiterRadioGroup->GetItemIndex() == 1 ? '$' : '\\'; }

std::string TOptionsDlg::GetNonSortingMarkers() const
{
    return NonSortingMarkersRadioGroup->GetItemIndex() == 1 ? "{ and }" : "|";
}

// Returns the percentage as a number, 40 for "40%", or 0 when nothing is selected. OKBtnClick
// relies on that 0 to leave the stored extent alone.
int TOptionsDlg::GetMaxLabelExtent() const
{
    const int index = MaxLabelExtentComboBox->GetItemIndex();
    if (index < 0) return 0;
    return std::stoi(MaxLabelExtentComboBox->GetItems()[index].substr(0, 2));
}

// Adds the rows in the order of Shortcuts and leaves nothing out. DeleteMappingButtonClick uses a
// row number as a list position, so sorting or filtering here would make it delete the wrong
// entry.
void TOptionsDlg::FillMappingTree()
{
    TListItems& rows = KeystrokeMappingTree->GetItems();
    rows.Clear();
    for (const auto& shortcut : *Shortcuts) {
        TListItem* row = rows.Add();
        row->SetCaption(ShortCutToText(shortcut->GetShortCut()));
        // The two leading spaces exist in the row only; the text in the list stays as it was
        // entered.
        row->GetSubItems().Add("  " + shortcut->GetText());
    }
}

void TOptionsDlg::AddMappingButtonClick()
{
    // The dialog has to live until its code and text have been read, so it is freed at the end of
    // the method, after OK and Cancel alike.
    auto* dialog = Create<TAddNewEditorShortcutForm>(this);
    if (dialog->ShowModal() == mrOk) {
        auto shortcut = TShortCutFactory::CreateShortCut(dialog->ShortcutCode, dialog->GetText());
        // The store keeps one text per key: a key mapped already is replaced.
        auto same = std::find_if(Shortcuts->begin(), Shortcuts->end(), TShortcutMatch(dialog->ShortcutCode));
        // Replacing the entry where it stands keeps the order of the others; a new key goes to the
        // end.
        if (same != Shortcuts->end()) *same = shortcut;
        else Shortcuts->push_back(shortcut);
        FillMappingTree();
    }
    TComponent::Free(dialog);
}

void TOptionsDlg::DeleteMappingButtonClick()
{
    TListItem* focused = KeystrokeMappingTree->GetSelected();
    if (!focused) return;
    // The index has to be taken now, since FillMappingTree clears the rows and focused no longer
    // points to a valid one after that.
    const int index = focused->GetIndex();
    Shortcuts->erase(Shortcuts->begin() + index);
    FillMappingTree();
    const int count = KeystrokeMappingTree->GetItems().GetCount();
    // Keeps the selection near the deleted row, so several can be deleted in turn. Of three rows,
    // deleting row 2 leaves a count of 2 and selects row 1; deleting row 0 selects the new row 0.
    if (count > 0) KeystrokeMappingTree->SetItemIndex(std::min(index, count - 1));
}

void TOptionsDlg::SelectXMLEditorBitBtnClick()
{
    // The explanation comes before the file dialog because the chosen program is started right
    // after the choice.
    MessageDlg(GetFormMessage(this, XMLEditorTestExplanation), TMsgDlgType::mtInformation, mbOK);
    TOpenDialog dialog(this);
    dialog.Title = "Select an XML Editor";
    // Programs here carry no extension: every file is offered, and the check
    // decides.
    dialog.Filter = "All Files (*)|*";
    if (!dialog.Execute()) return;
    // An empty check function is tested first, since calling one would throw. After a failure the
    // field keeps the program it had.
    if (XMLEditorCheck && XMLEditorCheck(dialog.FileName)) {
        XMLEditorEdit->SetText(dialog.FileName);
        MessageDlg(GetFormMessage(this, XMLEditorTestSuccess), TMsgDlgType::mtInformation, mbOK);
    } else {
        MessageDlg(GetFormMessage(this, XMLEditorTestFailure), TMsgDlgType::mtError, mbOK);
    }
}

// Shared by the workform buttons. Cancelling leaves the edit as it was, and the dialog opens in
// the folder of the file already entered.
void TOptionsDlg::ChooseWorkform(TEdit* edit, const std::string& title)
{
    TOpenDialog dialog(this);
    dialog.Title = title;
    // The filter is a row of descriptions and patterns separated by bars. The descriptions pass
    // through UnitText and can be translated; the patterns are fixed.
    dialog.Filter = UnitText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" +
                    UnitText("DefaultWorkforms", "Default Workforms") + " (*.cat)|*.CAT|" +
                    UnitText("AllFiles", "All Files") + " (*)|*";
    dialog.InitialDir = FolderOf(edit->GetText());
    if (dialog.Execute() && !dialog.FileName.empty()) edit->SetText(dialog.FileName);
}

void TOptionsDlg::SelectWorkformBtnClick()
{
    ChooseWorkform(DefaultWorkformEdit, GetFormMessage(this, SelectDefaultWorkform));
}
void TOptionsDlg::ChooseNoteWkfmBitBtnClick() { ChooseWorkform(DefaultNotesWkfmEdit, ""); }
void TOptionsDlg::ChooseHoldingsWkfmBitBtnClick() { ChooseWorkform(DefaultHoldingsWkfmEdit, ""); }
void TOptionsDlg::ChooseOtherWkfmBitBtnClick() { ChooseWorkform(DefaultOtherWkfmEdit, ""); }
void TOptionsDlg::ChooseChildWkfmBitBtnClick() { ChooseWorkform(DefaultChildWkfmEdit, ""); }

void TOptionsDlg::ChooseSavedCopiesDestBitBtnClick()
{
    // The file need not exist yet: the folder is what counts.
    TSaveDialog dialog(this);
    // The dialog serves only to choose a folder and nothing is written to the file, so a question
    // about overwriting an existing SavedCopies.rec would mislead.
    dialog.Options &= ~ofOverwritePrompt;
    dialog.FileName = "SavedCopies.rec";
    dialog.Filter = UnitText("AllFiles", "All Files") + " (*)|*";
    dialog.InitialDir = FolderOf(DestSavedCopiesEdit->GetText());
    if (!dialog.Execute() || dialog.FileName.empty()) return;
    std::string folder = std::filesystem::path(dialog.FileName).parent_path().string();
    // The stored folder ends in a slash: /data/cat/SavedCopies.rec gives /data/cat/, while the
    // root folder already ends in one and gets no second. The test for empty stands first because
    // back() may not be called on an empty string.
    if (folder.empty() || folder.back() != '/') folder += '/';
    DestSavedCopiesEdit->SetText(folder);
}

void TOptionsDlg::SelectLabelSourceFileBtnClick()
{
    TOpenDialog dialog(this);
    dialog.Title = "Select Label Source File";
    dialog.Filter = "Label Files (*.rec)|*.rec|All Files (*)|*";
    dialog.InitialDir = FolderOf(LabelSourceFileEdit->GetText());
    if (dialog.Execute() && !dialog.FileName.empty()) LabelSourceFileEdit->SetText(dialog.FileName);
}

// Lets the user pick a file for the given edit. For SpineLabelTemplateEdit it looks for a
// component named SpineLabelTemplateEditSelectMessageString and uses its text as the title.
void TOptionsDlg::ChooseTemplate(TEdit* edit)
{
    // The title is the message named after the edit; the name itself where
    // there is no such message.
    const std::string name = edit->GetName() + "SelectMessageString";
    TOpenDialog dialog(this);
    // The cast gives null both when no component was found and when the one found is no message,
    // so one test covers the two cases.
    const auto* message = dynamic_cast<const TMessageString*>(FindComponent(name));
    dialog.Title = message ? GetFormMessage(this, message) : name;
    dialog.Filter = UnitText("AllFiles", "All Files") + " (*)|*";
    dialog.InitialDir = FolderOf(edit->GetText());
    if (dialog.Execute() && !dialog.FileName.empty()) edit->SetText(dialog.FileName);
}

void TOptionsDlg::SelectSpineLabelTemplateButtonClick() { ChooseTemplate(SpineLabelTemplateEdit); }
void TOptionsDlg::SelectPatronLabelTemplateButtonClick() { ChooseTemplate(PatronLabelTemplateEdit); }
void TOptionsDlg::SelectCDLabelTemplateButtonClick() { ChooseTemplate(CDLabelTemplateEdit); }
void TOptionsDlg::SelectPropertyLabelTemplateButtonClick() { ChooseTemplate(PropertyLabelTemplateEdit); }
void TOptionsDlg::SelectHoldingsSpineLabelTemplateButtonClick() { ChooseTemplate(HoldingsSpineLabelTemplateEdit); }
void TOptionsDlg::SelectPublisherLabelTemplateButtonClick() { ChooseTemplate(PublisherLabelTemplateEdit); }
void TOptionsDlg::PublisherAuthIDFileButtonClick() { ChooseTemplate(PublisherAuthIDFileEdit); }

namespace {

// A whole number from low to high; nullopt otherwise.
std::optional<int> NumberIn(const std::string& text, int low, int high)
{
    // Only digits are left after trimming, so signs, decimals and inner blanks are refused. The
    // limit of nine characters keeps the value at 999999999 or less, which fits an int, so
    // std::stoi cannot throw. With the range 1 to 65535, " 587 " gives 587 and "70000" gives
    // nullopt.
    const std::string trimmed = TStringWizard::TrimSpaces(text);
    if (trimmed.empty() || trimmed.size() > 9 || trimmed.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(trimmed);
    if (number < low || number > high) return std::nullopt;
    return number;
}

}  // namespace

void TOptionsDlg::LoadMailServer()
{
    const TMailServerSettings mail;
    MailHostEdit->SetText(mail.GetHost());
    MailPortEdit->SetText(std::to_string(mail.GetPort()));
    // Uses the stored value directly as the list index, which holds as long as the entries keep
    // the order of the enumeration.
    MailSecurityComboBox->SetItemIndex(static_cast<int>(mail.GetSecurity()));
    MailUserEdit->SetText(mail.GetUser());
    // The stored password is not brought into the dialog. The field starts empty, and
    // SaveMailServer takes an empty field to mean that the password is kept.
    MailPasswordEdit->SetText("");
    MailCAFileEdit->SetText(mail.GetCAFile());
    MailTimeoutEdit->SetText(std::to_string(mail.GetTimeout()));
}

// Checks the port first and then the time-out, and reports the first wrong one only. It has to
// succeed before SaveMailServer is called, which reads both numbers without testing them again.
bool TOptionsDlg::CheckMailServer()
{
    const char* wrong = !NumberIn(MailPortEdit->GetText(), 1, 65535) ? "The mail server's port is a number from 1 to 65535."
                        : !NumberIn(MailTimeoutEdit->GetText(), 1, 3600)
                            ? "The mail server's time-out is a number of seconds from 1 to 3600."
                            : nullptr;
    if (!wrong) return true;
    MessageDlg(wrong, TMsgDlgType::mtError, mbOK);
    return false;
}

void TOptionsDlg::SaveMailServer()
{
    TMailServerSettings mail;
    mail.SetHost(TStringWizard::TrimSpaces(MailHostEdit->GetText()));
    // Taking the value out of the optional without a test relies on CheckMailServer having
    // accepted the same text with the same limits. The two ranges have to be changed together,
    // here and for the time-out below.
    mail.SetPort(*NumberIn(MailPortEdit->GetText(), 1, 65535));
    const int security = MailSecurityComboBox->GetItemIndex();
    // No selection, index -1, falls through to STARTTLS together with index 0, so unencrypted
    // sending has to be chosen explicitly.
    mail.SetSecurity(security == 1 ? TSmtpSecurity::ssSmtps
                     : security == 2 ? TSmtpSecurity::ssNone
                                     : TSmtpSecurity::ssStartTls);
    mail.SetUser(TStringWizard::TrimSpaces(MailUserEdit->GetText()));
    // The password is kept unless a new one is typed; without a user it goes.
    if (TStringWizard::TrimSpaces(MailUserEdit->GetText()).empty()) mail.ClearPassword();
    else if (!MailPasswordEdit->GetText().empty() && !mail.SetPassword(MailPasswordEdit->GetText()))
        MessageDlg("The mail server's password could not be stored.", TMsgDlgType::mtError, mbOK);
    // The typed password is removed from the control as soon as it has been handed over.
    MailPasswordEdit->SetText("");
    mail.SetCAFile(MailCAFileEdit->GetText());
    mail.SetTimeout(*NumberIn(MailTimeoutEdit->GetText(), 1, 3600));
}

// Works in three steps whose order matters: check the entries, compare them with the stored
// settings, write them. A failed check returns before the first write, so the stored settings are
// unchanged and the dialog stays open on the page with the wrong entry.
void TOptionsDlg::OKBtnClick()
{
    if (!TEmailAddressValidator::IsValid(EmailFromAddressEdit->GetText()) ||
        !TEmailAddressValidator::IsValid(EmailReplyToAddressEdit->GetText())) {
        // Static, so the table is built the first time an address is refused and reused after
        // that.
        static const TMessageTable protocol("NewMessages", {{"InvalidEmail",
                                                             "An invalid E-Mail address has been entered, please "
                                                             "correct."}});
        MessageDlg(GetDataModuleMessage(protocol, "InvalidEmail"), TMsgDlgType::mtError, mbOK);
        OptionsPageControl->SetActivePage(OtherOptionsTabSheet);
        return;
    }
    if (!CheckMailServer()) {
        OptionsPageControl->SetActivePage(OtherOptionsTabSheet);
        return;
    }
    TCatalogingRegistryInterface settings;
    const bool labels = GetUseMARCLabels();
    // This flag and the ones below have to be set before the writes further down; after them the
    // stored and the chosen values would be equal and no change would be seen.
    LabelsModeChanged = labels != settings.ReadBool("MARCEditorUseLabelsMode", false);
    if (labels) {
        const int layout = settings.GetLabelLayout();
        // Tests whether the button for the stored layout is no longer the checked one: with a
        // stored 0 and Vertical checked, the layout has changed. A stored value other than 0 or 1
        // reports no change.
        LabelLayoutChanged = (layout == 0 && !HorizRadioButton->GetChecked()) ||
                             (layout == 1 && !VertRadioButton->GetChecked());
        // The extent is compared for horizontal labels only, since with vertical ones the list has
        // no selection and its 0 would look like a change.
        MaxExtentChanged = HorizRadioButton->GetChecked() && settings.GetMaxLabelExtent() != GetMaxLabelExtent();
    }
    DelimiterChanged = settings.GetMARCEditorSubfieldDelimiter() != GetSubfieldDelimiter();
    MarkersChanged = settings.ReadString("NonSortingMarkers", "|") != GetNonSortingMarkers();
    HiddenTagsChanged =
        settings.ReadString("TagsToNotShowInMARCEditor", "001 003 005 039 999") != TagsNotToDisplayEdit->GetText();
    LabelSourceChanged = settings.GetLabelSourceFile() != LabelSourceFileEdit->GetText();

    settings.WriteString("SavedCopiesRec", DestSavedCopiesEdit->GetText());
    const int charset = CharacterSetComboBox->GetItemIndex();
    // Stores the entry's number and not its row, so the choice survives a list in a different
    // order. An empty string stands for no selection.
    settings.WriteString("DestinationCharacterSetByIndex",
                         charset < 0 ? std::string()
                                     : std::to_string(TDestinationCharSetLoader::GetEntryNumber(
                                           CharacterSetComboBox->GetItems(), charset)));
    settings.WriteBool("SortTagDesiredInLocalFiles", RetainOVELSORTTagCheckBox->GetChecked());
    settings.WriteBool("HalvexTagDesiredInLocalFiles", RetainHALVEXTagCheckBox->GetChecked());
    settings.WriteBool("HyphensIn010TagDesiredInLocalFiles", Retain010TagHyphensCheckBox->GetChecked());
    settings.WriteBool("ISSNMARCConvert", ISSNMARCConvertCheckBox->GetChecked());
    settings.WriteBool("ConvertAuthBibLvls", CopyCatConvertAuthBibLvlsCheckBox->GetChecked());
    settings.WriteString("MARCEditorDefaultWorkform", DefaultWorkformEdit->GetText());
    settings.WriteString("MARCEditorDefaultNoteWorkform", DefaultNotesWkfmEdit->GetText());
    settings.WriteString("MARCEditorDefaultHoldingsWorkform", DefaultHoldingsWkfmEdit->GetText());
    settings.WriteString("MARCEditorDefaultOtherWorkform", DefaultOtherWkfmEdit->GetText());
    settings.WriteString("MARCEditorDefaultChildWorkform", DefaultChildWkfmEdit->GetText());
    settings.WriteBool("MARCEditorUseLabelsMode", labels);
    // With labels off, the stored layout and extent are left alone and return when labels are
    // switched on again.
    if (labels) {
        settings.SetLabelLayout(HorizRadioButton->GetChecked() ? 0 : 1);
        // The test against 0 keeps "nothing selected" from being stored as an extent.
        if (HorizRadioButton->GetChecked() && GetMaxLabelExtent() > 0) settings.SetMaxLabelExtent(GetMaxLabelExtent());
    }
    settings.WriteString("LabelSourceFile", LabelSourceFileEdit->GetText());
    settings.SetMARCEditorSubfieldDelimiter(GetSubfieldDelimiter());
    settings.WriteString("NonSortingMarkers", GetNonSortingMarkers());
    settings.WriteString("TagsToNotShowInMARCEditor", TagsNotToDisplayEdit->GetText());
    settings.WriteBool("IgnoreOvelSORTTag", IgnoreOVELSORTTagCheckBox->GetChecked());
    settings.WriteBool("Display880TagOption", Tag880Display->GetChecked());
    settings.WriteString("TagsNotToCopyIntoNewEditorWindow", TagsNotToCopyEdit->GetText());
    settings.WriteString("SubFieldsNotToCopyIntoNewEditorWindow", SubfieldsNotToCopyEdit->GetText());
    settings.WriteString("DataNotToCopyIntoNewEditorWindow", DataNotToCopyEdit->GetText());
    settings.WriteBool("AddSymbol", AddSymbolCheckBox->GetChecked());
    settings.WriteString("CopyCat003Values", CopyCat003ValuesEdit->GetText());
    // Mappings added or deleted in the dialog are handed to the settings here, as one complete
    // list.
    settings.SetEditorShortCuts(Shortcuts);
    settings.WriteString("SpineLabelTemplate", SpineLabelTemplateEdit->GetText());
    settings.WriteString("PatronLabelTemplate", PatronLabelTemplateEdit->GetText());
    settings.WriteString("CDLabelTemplate", CDLabelTemplateEdit->GetText());
    settings.WriteString("PropertyLabelTemplate", PropertyLabelTemplateEdit->GetText());
    settings.WriteString("HoldingsSpineLabelTemplate", HoldingsSpineLabelTemplateEdit->GetText());
    settings.WriteString("HoldingsSpineLabelSubfields", HoldingsSpineSubfieldsEdit->GetText());
    settings.WriteString("PublisherLabelTemplate", PublisherLabelTemplateEdit->GetText());
    settings.WriteString("PublisherAuthIDFile", PublisherAuthIDFileEdit->GetText());
    settings.WriteBool("UsePublisherAuthIDFile", UseFileOfPublisherAuthIDsCheckBox->GetChecked());
    settings.SetBibliographicMARCFormatName(FormatComboBox->GetText());
    settings.WriteString("DefaultLibrarySymbol", DefaultLibrarySymbolEdit->GetText());
    settings.SetValidateAtSaveToFileTime(FileSaveValidationCheckBox->GetChecked());
    settings.SetValidateAtSaveToDatabaseTime(DatabaseSaveValidationCheckBox->GetChecked());
    settings.SetUseSpecificValidationRuleFiles(SpecificRulesCheckBox->GetChecked());
    settings.WriteBool("ShowDeleteWarnings", ShowDeleteWarningsCheckBox->GetChecked());
    settings.WriteBool("MaskNewRecords", MaskNewRecordsCheckBox->GetChecked());
    settings.SetEdit008InMARCEditor(EditFixedFieldsDirectlyCheckBox->GetChecked());
    settings.WriteBool("MultipleEditors", MultipleEditorsCheckBox->GetChecked());
    settings.WriteBool("OverwriteVariableFields", OverwriteVariableFieldsCheckBox->GetChecked());
    settings.WriteBool("UseKamsyEditor", UseKamsyEditorCheckBox->GetChecked());
    settings.SetUsePatronEditor(UsePatronEditorCheckBox->GetChecked());
    settings.WriteBool("PrintRequestSlipForNewItem", PrintRequestSlipCheckBox->GetChecked());
    settings.WriteString("EmailReplyToAddress", EmailReplyToAddressEdit->GetText());
    settings.WriteString("EmailFromAddress", EmailFromAddressEdit->GetText());
    settings.WriteString("XMLEditor", XMLEditorEdit->GetText());
    // Both flags are written so that the pair stays consistent; FormShow reads each of them on its
    // own.
    settings.WriteBool("Use001ForAnalyticControlNumberTag", AnalyticRecordSourceTag001->GetChecked());
    settings.WriteBool("Use035ForAnalyticControlNumberTag", AnalyticRecordSourceTag035->GetChecked());
    // A password that cannot be stored is reported inside this call. The other settings are
    // written by then, and the dialog closes with mrOk all the same.
    SaveMailServer();
    SetModalResult(mrOk);
}

// Brings open records and editors in line with the accepted settings, doing only what the change
// flags ask for. It runs after OKBtnClick has written the settings, so displays that read them
// again find the new values.
void ApplyCatalogingOptions(const TOptionsDlg& dialog)
{
    // The records get the new delimiter before the editors are rebuilt, so the rebuilt displays
    // already show it.
    if (dialog.DelimiterChanged)
        for (TMARCRec* record : GetOpenRecords()) record->SetSubfieldDelimiter(dialog.GetSubfieldDelimiter());
    // The rows read these two once.
    if (dialog.MarkersChanged || dialog.MaxExtentChanged) ResetDisplayRowSettings();
    // One of these seven flags is enough for a rebuild, and several together still cause just one
    // per editor.
    const bool rebuild = dialog.LabelsModeChanged || dialog.DelimiterChanged || dialog.MarkersChanged ||
                         dialog.HiddenTagsChanged || dialog.LabelLayoutChanged || dialog.LabelSourceChanged ||
                         dialog.MaxExtentChanged;
    // Copied: a display may close an editor while it is rebuilt.
    const std::vector<ICatEditor*> editors = GetOpenEditors();
    // Each copied pointer is looked up in the current list before it is used, because an earlier
    // rebuild may have closed that editor; only the address is compared until then. GetOpenEditors
    // has to return a reference to one list, as begin and end come from separate calls.
    if (rebuild)
        for (ICatEditor* editor : editors)
            if (std::find(GetOpenEditors().begin(), GetOpenEditors().end(), editor) != GetOpenEditors().end())
                editor->DisplaySettingsChanged(dialog.LabelsModeChanged);
    // The active editor is asked for after the rebuild, when the earlier one may be gone. A form
    // that is not visible is not given the focus.
    if (ICatEditor* active = GetActiveEditor())
        if (TForm* form = active->GetEditorForm(); form && form->GetVisible()) form->SetFocus();
}

// Shows the dialog and returns true only if it was closed with OK. The callback is optional and
// runs after the open editors have been updated; the dialog it receives is freed right afterwards,
// so it must not keep the reference.
bool ExecuteCatalogingOptions(const std::function<void(const TOptionsDlg&)>& changed)
{
    // Without a main form the application object becomes the owner. Both branches are cast because
    // the conditional operator needs one common type.
    TComponent* owner = Application().GetMainForm() ? static_cast<TComponent*>(Application().GetMainForm())
                                                     : static_cast<TComponent*>(&Application());
    auto* dialog = Create<TOptionsDlg>(owner);
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) ApplyCatalogingOptions(*dialog);
    if (ok && changed) changed(*dialog);
    // Freed last, since ApplyCatalogingOptions and the callback still read the dialog's flags and
    // controls.
    TComponent::Free(dialog);
    return ok;
}

}  // namespace halvex
