/*
 * Shows and edits a set of MARC labels, chosen by language and record format, in a modal dialog.
 * The handlers write changes straight into labels_, and the set goes to its file on Apply, on OK
 * or on a confirmed close. A row of the list box and a label in the set share one index, kept in
 * currentLabel_, so the list is refilled after the set is sorted. Filling runs from label to
 * subfield to indicator controls, with filling_ on so that the change handlers do not write the
 * values back. FormCreate must have made labels_ before the editing handlers can work.
 */
#include "client/cat/marc_label_editor.h"

#include <algorithm>

#include "client/cat/marc_label_language_editor.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_table.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSection = "TMARCLabelEditor";
// What Validate returns when it finds nothing wrong. A different result is shown to the user as
// the error message, so the comparison needs this exact text.
constexpr const char* kNoError = "No Error";

// The radio group's items in their order: Bibliographic, Authority,
// Holdings, Community, Patron, Notes.
constexpr int kItemFormats[] = {0, 1, 2, 5, 4, 6};

// Code points, not bytes: a typed letter may take several bytes.
size_t CharCount(const std::string& text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Skipping them counts
    // characters: "é" is two bytes but counts once.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The cut falls just before the first byte of the character after the last one wanted, so no
// character is split. For "aéb" and 2, the count reaches 2 at "b", at byte 3, and "aé" is
// returned. Text that is short enough comes back whole.
std::string FirstChars(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    return text;
}

// Empty text is refused too, which lets callers pass accepted text to std::stoi without it
// throwing for want of a number.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A plain copy of the lines, so that the memo's content can be compared with the values in the
// set.
std::vector<std::string> MemoValues(TMemo* memo) {
    std::vector<std::string> values;
    TStrings& lines = memo->GetLines();
    for (int i = 0; i < lines.GetCount(); ++i) values.push_back(lines[i]);
    return values;
}

void ShowValues(TMemo* memo, const std::vector<std::string>& values) {
    TStrings& lines = memo->GetLines();
    lines.Clear();
    for (const std::string& value : values) lines.Add(value);
}

// LabelAddBtnClick looks for this text to find the entry it has just added, so it must agree with
// the name that AddLabel gives a new label.
std::string NewLabelText() { return Globals().GetUnitMessage("MARCLabels", "NewLabel", "New Label"); }

TLabel* MakeLabel(TComponent* owner, const char* name, const char* caption) {
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

TGroupBox* MakeGroup(TComponent* owner, const char* name, const char* caption) {
    auto* group = new TGroupBox(owner);
    group->SetName(name);
    group->SetCaption(caption);
    return group;
}

TButton* MakeButton(TComponent* owner, const char* name, const char* caption, int helpContext) {
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(helpContext);
    return button;
}

TEdit* MakeEdit(TComponent* owner, const char* name, int helpContext) {
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetHelpContext(helpContext);
    return edit;
}

// A memo line stands for one indicator value. With word wrap off, a long value stays on one line
// and is read back as one.
TMemo* MakeMemo(TComponent* owner, const char* name, int helpContext) {
    auto* memo = new TMemo(owner);
    memo->SetName(name);
    memo->SetHelpContext(helpContext);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    memo->SetWordWrap(false);
    return memo;
}

// The colour follows the state, so a field that is off takes on the face colour of the dialog.
// Buttons and the check box are switched with SetEnabled alone.
void Enable(TControl* control, bool enabled) {
    control->SetEnabled(enabled);
    control->SetColor(enabled ? clWindow : clBtnFace);
}

// Frees a modal dialog however its modal loop ends.
struct TFreeOnExit {
    TComponent* component;
    ~TFreeOnExit() { TComponent::Free(component); }
};

}  // namespace

// Asked both on Enter and on leaving the name field. An empty name fails as well as one holding a
// backslash or a dollar sign: "Title" passes, "Title$a" does not.
bool IsValidLabelName(const std::string& name) {
    return !name.empty() && name.find('\\') == std::string::npos && name.find('$') == std::string::npos;
}

// The controls are created first, then placed, and their handlers are assigned last, so the
// starting values set here do not run them. The label set does not exist yet at this point;
// FormCreate makes it.
TMARCLabelEditor::TMARCLabelEditor(TComponent* owner) : THalvexForm(owner) {
    SetName("MARCLabelEditor");
    SetCaption("MARC Label Editor");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    LanguageLabelGroupBox = MakeGroup(this, "LanguageLabelGroupBox", "Language");
    LanguageNameComboBox = new TComboBox(this);
    LanguageNameComboBox->SetName("LanguageNameComboBox");
    LanguageNameComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    LanguageNameComboBox->SetHelpContext(598);
    EditLanguageListBtn = MakeButton(this, "EditLanguageListBtn", "Edit Language List", 599);

    MARCFormatRadioGroupBox = new TRadioGroup(this);
    MARCFormatRadioGroupBox->SetName("MARCFormatRadioGroupBox");
    MARCFormatRadioGroupBox->SetCaption("MARC Format");
    MARCFormatRadioGroupBox->SetHelpContext(600);
    // The order of these items is tied to kItemFormats, which turns an item's index into a format
    // number. Adding or moving one needs the same change there: Community is item 3 and stands for
    // format 5.
    MARCFormatRadioGroupBox->GetItems().SetText(
        "Bibliographic\r\nAuthority\r\nHoldings\r\nCommunity\r\nPatron\r\nNotes\r\n");
    MARCFormatRadioGroupBox->SetColumns(6);
    MARCFormatRadioGroupBox->SetItemIndex(0);

    LabelListGroupBox = MakeGroup(this, "LabelListGroupBox", "Label List");
    LabelNameLabel = MakeLabel(this, "LabelNameLabel", "Label Name");
    LabelNamesListBox = new TListBox(this);
    LabelNamesListBox->SetName("LabelNamesListBox");
    LabelNamesListBox->SetHelpContext(601);
    LabelEdit = MakeEdit(this, "LabelEdit", 602);
    LabelAddBtn = MakeButton(this, "LabelAddBtn", "Add", 603);
    LabelDeleteBtn = MakeButton(this, "LabelDeleteBtn", "Delete", 604);

    LabelTargetGroupBox = MakeGroup(this, "LabelTargetGroupBox", "Label Target");
    TagNumberLabel = MakeLabel(this, "TagNumberLabel", "Tag Number");
    SubFieldCharLabel = MakeLabel(this, "SubFieldCharLabel", "Subfield Character");
    RepeatableLabel = MakeLabel(this, "RepeatableLabel", "Repeatable");
    TagNumEdit = MakeEdit(this, "TagNumEdit", 605);
    SubFieldCharEdit = MakeEdit(this, "SubFieldCharEdit", 606);
    RepeatableCheckBox = new TCheckBox(this);
    RepeatableCheckBox->SetName("RepeatableCheckBox");
    RepeatableCheckBox->SetCaption("");
    RepeatableCheckBox->SetHelpContext(607);
    RepeatableCheckBox->SetEnabled(false);

    IndicatorsForTagNumberGroupBox = MakeGroup(this, "IndicatorsForTagNumberGroupBox", "Indicators For Tag Number");
    FirstIndicatorNameLabel = MakeLabel(this, "FirstIndicatorNameLabel", "First Indicator Name");
    FirstIndicatorValuesLabel = MakeLabel(this, "FirstIndicatorValuesLabel", "First Indicator Values");
    SecondIndicatorNameLabel = MakeLabel(this, "SecondIndicatorNameLabel", "Second Indicator Name");
    SecondIndicatorValuesLabel = MakeLabel(this, "SecondIndicatorValuesLabel", "Second Indicator Values");
    FirstIndicatorNameEdit = MakeEdit(this, "FirstIndicatorNameEdit", 608);
    FirstIndicatorValuesMemo = MakeMemo(this, "FirstIndicatorValuesMemo", 609);
    SecondIndicatorNameEdit = MakeEdit(this, "SecondIndicatorNameEdit", 610);
    SecondIndicatorValuesMemo = MakeMemo(this, "SecondIndicatorValuesMemo", 611);

    // Cancel carries its own modal result, but OK has none: OKBtnClick sets it once the labels are
    // saved, so a failure can keep the dialog open.
    OKBtn = MakeButton(this, "OKBtn", "OK", 612);
    OKBtn->SetDefault(true);
    CancelBtn = MakeButton(this, "CancelBtn", "Cancel", 613);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    ApplyBtn = MakeButton(this, "ApplyBtn", "Apply", 614);

    // Layout: language and format on top, the label list on the left, its
    // target and indicators on the right, the buttons below.
    auto& language = LanguageLabelGroupBox->SetRowLayout();
    language.Add(LanguageNameComboBox, 1);
    language.Add(EditLanguageListBtn);

    auto& list = LabelListGroupBox->SetColumnLayout();
    list.Add(LabelNameLabel);
    list.Add(LabelNamesListBox, 1);
    list.Add(LabelEdit);
    auto& listButtons = list.AddRow();
    listButtons.AddStretch();
    listButtons.Add(LabelAddBtn);
    listButtons.Add(LabelDeleteBtn);
    LabelNamesListBox->SetMinSize(240, 260);

    auto& target = LabelTargetGroupBox->SetGridLayout();
    target.Add(TagNumberLabel, 0, 0);
    target.Add(SubFieldCharLabel, 0, 1);
    target.Add(RepeatableLabel, 0, 2);
    target.Add(TagNumEdit, 1, 0);
    target.Add(SubFieldCharEdit, 1, 1);
    target.Add(RepeatableCheckBox, 1, 2);

    auto& indicators = IndicatorsForTagNumberGroupBox->SetGridLayout();
    indicators.Add(FirstIndicatorNameLabel, 0, 0);
    indicators.Add(SecondIndicatorNameLabel, 0, 1);
    indicators.Add(FirstIndicatorNameEdit, 1, 0);
    indicators.Add(SecondIndicatorNameEdit, 1, 1);
    indicators.Add(FirstIndicatorValuesLabel, 2, 0);
    indicators.Add(SecondIndicatorValuesLabel, 2, 1);
    indicators.Add(FirstIndicatorValuesMemo, 3, 0);
    indicators.Add(SecondIndicatorValuesMemo, 3, 1);
    indicators.SetRowStretch(3, 1);
    FirstIndicatorValuesMemo->SetMinSize(200, 140);
    SecondIndicatorValuesMemo->SetMinSize(200, 140);

    auto& column = SetColumnLayout();
    column.Add(LanguageLabelGroupBox);
    column.Add(MARCFormatRadioGroupBox);
    auto& middle = column.AddRow();
    middle.Add(LabelListGroupBox, 1);
    auto& right = middle.AddColumn();
    right.Add(LabelTargetGroupBox);
    right.Add(IndicatorsForTagNumberGroupBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ApplyBtn);

    OnCreate = [this](TObject*) { FormCreate(); };
    OnClose = [this](TObject*, TCloseAction& action) { FormClose(action); };
    LanguageNameComboBox->OnChange = [this](TObject*) { LanguageNameComboBoxChange(); };
    EditLanguageListBtn->OnClick = [this](TObject*) { EditLanguageListClick(); };
    MARCFormatRadioGroupBox->OnClick = [this](TObject*) { MARCFormatRadioGroupBoxClick(); };
    // Click and key-up are both needed to follow the selection, as the arrow keys move it too.
    LabelNamesListBox->OnClick = [this](TObject*) { LabelNamesListBoxClick(); };
    LabelNamesListBox->OnKeyUp = [this](TObject*, TKey&, TShiftState) { LabelNamesListBoxKeyUp(); };
    LabelEdit->OnChange = [this](TObject*) { LabelEditChange(); };
    LabelEdit->OnKeyPress = [this](TObject*, char32_t& key) { LabelEditKeyPress(key); };
    LabelEdit->OnExit = [this](TObject*) { LabelEditExit(); };
    TagNumEdit->OnChange = [this](TObject*) { TagNumEditChange(); };
    TagNumEdit->OnExit = [this](TObject*) { TagNumEditExit(); };
    SubFieldCharEdit->OnChange = [this](TObject*) { SubFieldCharEditChange(); };
    SubFieldCharEdit->OnExit = [this](TObject*) { SubFieldCharEditExit(); };
    RepeatableCheckBox->OnClick = [this](TObject*) { RepeatableCheckBoxChange(); };
    FirstIndicatorNameEdit->OnChange = [this](TObject*) { FirstIndicatorNameEditChange(); };
    SecondIndicatorNameEdit->OnChange = [this](TObject*) { SecondIndicatorNameEditChange(); };
    FirstIndicatorValuesMemo->OnExit = [this](TObject*) { FirstIndicatorValuesMemoExit(); };
    SecondIndicatorValuesMemo->OnExit = [this](TObject*) { SecondIndicatorValuesMemoExit(); };
    LabelAddBtn->OnClick = [this](TObject*) { LabelAddBtnClick(); };
    LabelDeleteBtn->OnClick = [this](TObject*) { LabelDeleteBtnClick(); };
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    ApplyBtn->OnClick = [this](TObject*) { ApplyBtnClick(); };
}

// Defined here, where marc_labels.h is included, since destroying labels_ needs the complete
// TMARCLabels type.
TMARCLabelEditor::~TMARCLabelEditor() = default;

void TMARCLabelEditor::BeforeDestruction() {
    // Focus moves while the controls go: their handlers must not run.
    filling_ = true;
    // The exit handlers do not look at filling_, so the flag alone would not stop them and they
    // are taken off. The change handlers of these fields are held back by the flag.
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{LabelEdit, TagNumEdit, SubFieldCharEdit,
                                                                 FirstIndicatorValuesMemo, SecondIndicatorValuesMemo})
        edit->OnExit = nullptr;
    THalvexForm::BeforeDestruction();
}

// Both message callbacks are attached before the set is put to work, so that what it reports from
// then on reaches the user. Format 0 matches the radio item chosen in the constructor. The dialog
// opens with no label selected and the label fields off.
void TMARCLabelEditor::FormCreate() {
    labels_ = std::make_unique<TMARCLabels>();
    labels_->OnInformation = [](const std::string& text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); };
    labels_->OnError = [](const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); };
    labels_->SetCurrentFormat(0);
    UpdateEditorCaption();
    FillLanguageList();
    LanguageNameComboBox->SetItemIndex(0);
    FillLabelList();
    ClearLabel();
}

// The caption is put together from a translated title and run-time parts, so it has to be built
// again after a language change.
void TMARCLabelEditor::LanguageChanged() { UpdateEditorCaption(); }

// The result reads "title - label file - server". The server part is left out when there is no
// current connection, and uses the connection's name when its info text is empty.
void TMARCLabelEditor::UpdateEditorCaption() {
    std::string caption = GetText("", "FormCaption", "Caption");
    if (caption.empty()) caption = "MARC Label Editor";
    caption += " - " + TCatalogingRegistryInterface().GetLabelSourceFile();
    if (TConnectionHandler* handler = GetConnectionHandler())
        if (TConnection* connection = handler->GetCurrentConnection())
            caption += " - " + (connection->GetInfo().empty() ? connection->GetName() : connection->GetInfo());
    SetCaption(caption);
}

// Restoring the earlier value, and not simply false, lets calls nest and leaves the flag on once
// BeforeDestruction has set it. It is restored on an exception as well; otherwise later typing
// would be ignored by the change handlers.
void TMARCLabelEditor::Quietly(const std::function<void()>& fill) {
    const bool was = filling_;
    filling_ = true;
    try {
        fill();
    } catch (...) {
        filling_ = was;
        throw;
    }
    filling_ = was;
}

// Clearing the items loses the selection, so the caller has to set the index again afterwards.
void TMARCLabelEditor::FillLanguageList() {
    TStrings& items = LanguageNameComboBox->GetItems();
    items.Clear();
    for (const std::string& name : labels_->LanguageNames()) items.Add(name);
}

// Rows are added in the order of the set, which makes row i label i. The selection is lost and
// currentLabel_ keeps its old number, so callers must follow up with a selection or with
// ClearLabel.
void TMARCLabelEditor::FillLabelList() {
    Quietly([this] {
        TStrings& items = LabelNamesListBox->GetItems();
        items.Clear();
        for (const std::string& text : labels_->LabelTexts()) items.Add(text);
    });
}

// The search goes from the end and stops at the first match, so among equal texts the last is
// chosen. Without a match the index is -1 and nothing is selected.
void TMARCLabelEditor::SelectLastEntry(const std::string& text) {
    TStrings& items = LabelNamesListBox->GetItems();
    int found = -1;
    for (int i = items.GetCount() - 1; i >= 0 && found < 0; --i)
        if (items[i] == text) found = i;
    LabelNamesListBox->SetItemIndex(found);
}

// Takes the row over from the list box. A row of -1 is allowed and empties the fields just as
// ClearLabel does.
void TMARCLabelEditor::SelectLabel() {
    currentLabel_ = LabelNamesListBox->GetItemIndex();
    UpdateLabelControls();
}

void TMARCLabelEditor::ClearLabel() {
    currentLabel_ = -1;
    UpdateLabelControls();
}

// The start of the filling chain. The tag field is filled before UpdateSubfieldControls is called,
// because HasSubfields reads the tag from that field and not from the set.
void TMARCLabelEditor::UpdateLabelControls() {
    Quietly([this] {
        TStrings& items = LabelNamesListBox->GetItems();
        // The upper bound matters too: an old index could point past the end of a list that has
        // just become shorter.
        const bool has = currentLabel_ >= 0 && currentLabel_ < items.GetCount();
        LabelEdit->SetText(has ? items[currentLabel_] : "");
        TagNumEdit->SetText(has ? labels_->GetLabelTag(currentLabel_) : "");
        Enable(LabelEdit, has);
        Enable(TagNumEdit, has);
        LabelDeleteBtn->SetEnabled(has);
    });
    UpdateSubfieldControls();
}

// MARC control fields, with tags below 010, have neither subfields nor indicators. "245" gives
// true and "008" false, as do an empty tag and "24x". At most eight digits reach std::stoi, so the
// value stays at or below 99,999,999 and fits an int.
bool TMARCLabelEditor::HasSubfields() const {
    const std::string tag = TagNumEdit->GetText();
    return AllDigits(tag) && tag.size() < 9 && std::stoi(tag) > 9;
}

// A subfield and its repeatable mark belong to the label, so a current label is needed besides a
// suitable tag. The indicator controls come afterwards because they depend on the same tag.
void TMARCLabelEditor::UpdateSubfieldControls() {
    Quietly([this] {
        const bool has = currentLabel_ >= 0 && HasSubfields();
        SubFieldCharEdit->SetText(has ? labels_->GetLabelSubfield(currentLabel_) : "");
        RepeatableCheckBox->SetChecked(has && labels_->GetLabelRepeatable(currentLabel_) == "R");
        Enable(SubFieldCharEdit, has);
        RepeatableCheckBox->SetEnabled(has);
    });
    UpdateIndicatorControls();
}

// Indicator names and values are kept by tag, not by label, so two labels for tag 245 show the
// same ones. There is no check for a current label: with none, the tag field is empty and
// HasSubfields is false.
void TMARCLabelEditor::UpdateIndicatorControls() {
    Quietly([this] {
        const bool has = HasSubfields();
        const std::string tag = TagNumEdit->GetText();
        FirstIndicatorNameEdit->SetText(has ? labels_->GetIndicator1Name(tag) : "");
        SecondIndicatorNameEdit->SetText(has ? labels_->GetIndicator2Name(tag) : "");
        ShowValues(FirstIndicatorValuesMemo, has ? labels_->GetIndicator1Values(tag) : std::vector<std::string>{});
        ShowValues(SecondIndicatorValuesMemo, has ? labels_->GetIndicator2Values(tag) : std::vector<std::string>{});
        for (TControl* control : std::initializer_list<TControl*>{FirstIndicatorNameEdit, SecondIndicatorNameEdit,
                                                                  FirstIndicatorValuesMemo, SecondIndicatorValuesMemo})
            Enable(control, has);
    });
}

// The order matters: the set must have switched language and been sorted before its labels are
// listed, and the old label number means nothing in the new list, so the fields are cleared last.
void TMARCLabelEditor::LanguageNameComboBoxChange() {
    if (!labels_) return;
    const int index = LanguageNameComboBox->GetItemIndex();
    if (index < 0) return;
    labels_->SelectLanguage(LanguageNameComboBox->GetItems()[index]);
    labels_->SortLabels();
    FillLabelList();
    ClearLabel();
}

// Translation rebuilds the group's items, before the set exists too.
void TMARCLabelEditor::MARCFormatRadioGroupBoxClick() {
    if (!labels_) return;
    const int index = MARCFormatRadioGroupBox->GetItemIndex();
    if (index < 0 || index >= int(std::size(kItemFormats))) return;
    // The item's index is translated and not used as it is: Patron is item 4 and happens to be
    // format 4, but Notes is item 5 and format 6.
    labels_->SetCurrentFormat(kItemFormats[index]);
    FillLabelList();
    ClearLabel();
}

// A click that leaves no row selected clears the fields. Clicks raised while the list is being
// filled are ignored, since currentLabel_ may not fit the rows yet.
void TMARCLabelEditor::LabelNamesListBoxClick() {
    if (filling_) return;
    if (LabelNamesListBox->GetItemIndex() < 0) ClearLabel();
    else SelectLabel();
}

void TMARCLabelEditor::LabelNamesListBoxKeyUp() { SelectLabel(); }

// The row and the set follow the text as it is typed. Sorting waits until the tag or subfield
// field is left, so the row does not move about while a name is being written.
void TMARCLabelEditor::LabelEditChange() {
    if (filling_) return;
    const std::string text = LabelEdit->GetText();
    const int selected = LabelNamesListBox->GetItemIndex();
    if (selected >= 0) Quietly([&] { LabelNamesListBox->GetItems().Put(selected, text); });
    if (currentLabel_ >= 0) labels_->SetLabelText(currentLabel_, text);
}

// Takes the focus back to the field when called from an exit handler, and selects the text so that
// typing replaces it.
void TMARCLabelEditor::Refuse(TCustomEdit* edit) {
    Beep();
    edit->SetFocus();
    edit->SelectAll();
}

// Enter adds a further label when the present name is valid. Setting the key to 0 uses it up, so
// the edit does not handle it again.
void TMARCLabelEditor::LabelEditKeyPress(char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    if (IsValidLabelName(LabelEdit->GetText())) LabelAddBtn->Click();
    else Refuse(LabelEdit);
}

void TMARCLabelEditor::LabelEditExit() {
    if (!IsValidLabelName(LabelEdit->GetText())) Refuse(LabelEdit);
}

// Partial tags such as "24" are stored while typing; padding and the digit check wait until the
// field is left.
void TMARCLabelEditor::TagNumEditChange() {
    if (filling_ || currentLabel_ < 0) return;
    const std::string text = TagNumEdit->GetText();
    if (CharCount(text) > 3) {
        Beep();
        // Replacing the text moves the caret, so its place is noted first and limited to the new
        // length: after "2455" becomes "245", a caret at 4 goes to 3. This call returns without
        // storing, as the nested one has stored the shortened tag.
        const int caret = TagNumEdit->GetSelStart();
        TagNumEdit->SetText(FirstChars(text, 3));   // comes back here with the three
        TagNumEdit->SetSelStart(std::min(caret, 3));
        return;
    }
    labels_->SetLabelTag(currentLabel_, text);
}

// Refuses text that is not made of digits, then brings the tag to three digits, so "8" becomes
// "008". The digit check has to come first because std::stoi is used further down.
void TMARCLabelEditor::TagNumEditExit() {
    std::string text = TagNumEdit->GetText();
    if (!AllDigits(text) || text == "000") {
        Refuse(TagNumEdit);
        return;
    }
    while (text.size() < 3) text.insert(text.begin(), '0');
    // Setting the text runs TagNumEditChange, which stores the padded tag in the set. The sorting
    // below therefore works with the final tag.
    if (text != TagNumEdit->GetText()) TagNumEdit->SetText(text);
    // A label moved to a control field must not keep a subfield from its former tag. Both values
    // are reset in the set before UpdateSubfieldControls shows them and before ResortLabels uses
    // the subfield to find the label again.
    if (currentLabel_ >= 0 && std::stoi(text) < 10) {
        labels_->SetLabelSubfield(currentLabel_, "");
        labels_->SetLabelRepeatable(currentLabel_, "NR");
    }
    UpdateSubfieldControls();
    ResortLabels();
}

// Works like the tag field with a limit of one character, counted in code points so that a letter
// of several bytes is accepted. An empty field is stored as no subfield.
void TMARCLabelEditor::SubFieldCharEditChange() {
    if (filling_ || currentLabel_ < 0) return;
    const std::string text = SubFieldCharEdit->GetText();
    if (CharCount(text) > 1) {
        Beep();
        SubFieldCharEdit->SetText(FirstChars(text, 1));   // comes back here with the one
        SubFieldCharEdit->SetSelStart(1);
        return;
    }
    labels_->SetLabelSubfield(currentLabel_, text);
}

// The backslash and the dollar sign are refused, as they are in a label name. Otherwise the label
// is sorted to its place, since its subfield may have changed.
void TMARCLabelEditor::SubFieldCharEditExit() {
    const std::string text = SubFieldCharEdit->GetText();
    if (text == "\\" || text == "$") Refuse(SubFieldCharEdit);
    else ResortLabels();
}

// The set keeps this as text, "R" or "NR", and UpdateSubfieldControls compares with the same "R"
// when it ticks the box.
void TMARCLabelEditor::RepeatableCheckBoxChange() {
    if (filling_ || currentLabel_ < 0) return;
    labels_->SetLabelRepeatable(currentLabel_, RepeatableCheckBox->GetChecked() ? "R" : "NR");
}

// The name is stored under the tag as it is typed, so the change shows for other labels with that
// tag too. The HasSubfields check makes sure there is a usable tag to store it under.
void TMARCLabelEditor::FirstIndicatorNameEditChange() {
    if (filling_ || !HasSubfields()) return;
    labels_->SetIndicator1Name(TagNumEdit->GetText(), FirstIndicatorNameEdit->GetText());
}

void TMARCLabelEditor::SecondIndicatorNameEditChange() {
    if (filling_ || !HasSubfields()) return;
    labels_->SetIndicator2Name(TagNumEdit->GetText(), SecondIndicatorNameEdit->GetText());
}

// Leaving a memo without a change neither marks the set changed nor makes
// an empty description.
void TMARCLabelEditor::FirstIndicatorValuesMemoExit() {
    if (!HasSubfields()) return;
    // The tag is read when the memo is left, so the values go to the tag that the dialog is
    // showing at that time.
    const std::string tag = TagNumEdit->GetText();
    std::vector<std::string> values = MemoValues(FirstIndicatorValuesMemo);
    if (values != labels_->GetIndicator1Values(tag)) labels_->SetIndicator1Values(tag, values);
}

// The counterpart for the second indicator. Reading and writing must both use the Indicator2
// calls, or the comparison would be made with the other indicator's values.
void TMARCLabelEditor::SecondIndicatorValuesMemoExit() {
    if (!HasSubfields()) return;
    const std::string tag = TagNumEdit->GetText();
    std::vector<std::string> values = MemoValues(SecondIndicatorValuesMemo);
    if (values != labels_->GetIndicator2Values(tag)) labels_->SetIndicator2Values(tag, values);
}

void TMARCLabelEditor::ResortLabels() {
    TBusyCursor busy;
    // Several labels may carry the same text: the one being edited is the
    // last of them with its own target, so that later edits stay on it.
    std::string tag, subfield;
    // These must be read before sorting: currentLabel_ is a row number, and after SortLabels it
    // may belong to a different label.
    if (currentLabel_ >= 0) {
        tag = labels_->GetLabelTag(currentLabel_);
        subfield = labels_->GetLabelSubfield(currentLabel_);
    }
    labels_->SortLabels();
    FillLabelList();
    const std::string text = LabelEdit->GetText();
    TStrings& items = LabelNamesListBox->GetItems();
    int found = -1;
    // With "Title" for 245 a and again for 246 a, the text alone would find the last of the two.
    // Comparing tag and subfield as well leads back to the one being edited.
    for (int i = items.GetCount() - 1; i >= 0 && found < 0; --i)
        if (items[i] == text && labels_->GetLabelTag(i) == tag && labels_->GetLabelSubfield(i) == subfield) found = i;
    if (found >= 0) LabelNamesListBox->SetItemIndex(found);
    else SelectLastEntry(text);
    // Just the number is updated. The fields already show this label, and filling them again is
    // not needed.
    currentLabel_ = LabelNamesListBox->GetItemIndex();
}

// The new entry has to be listed before it can be selected. Its name ends up focused and selected,
// so the first key typed replaces the default text. If earlier labels still carry that text, the
// last entry with it is taken.
void TMARCLabelEditor::LabelAddBtnClick() {
    labels_->AddLabel();
    FillLabelList();
    SelectLastEntry(NewLabelText());
    SelectLabel();
    LabelEdit->SetFocus();
    LabelEdit->SelectAll();
}

void TMARCLabelEditor::LabelDeleteBtnClick() {
    const int selected = LabelNamesListBox->GetItemIndex();
    if (selected < 0) return;
    // The question depends on a user setting. With the warnings off, the label is deleted at once.
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings()) {
        std::string text = GetText(kSection, "ConfirmDeleteLabel", "Caption");
        if (text.empty()) text = "Do you really want to delete the label name?";
        if (MessageDlg(text, TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk) return;
    }
    // The same index is removed from the set and from the list box, which keeps rows and labels in
    // step without a refill.
    labels_->DeleteLabel(selected);
    TStrings& items = LabelNamesListBox->GetItems();
    Quietly([&] { items.Delete(selected); });
    const int count = items.GetCount();
    if (count == 0) {
        ClearLabel();
        return;
    }
    // The label that moves up into the gap is selected, or the new last one if the end was
    // deleted. With five rows, deleting row 1 selects row 1 again, while deleting row 4 selects
    // row 3.
    LabelNamesListBox->SetItemIndex(selected < count ? selected : count - 1);
    SelectLabel();
}

void TMARCLabelEditor::EditLanguageListClick() {
    {
        auto* editor = Create<TLanguageEditor>(this);
        TFreeOnExit free{editor};
        // The language editor works on this dialog's own set and does not take ownership. The
        // block frees it before the lists are brought up to date.
        editor->SetLabels(labels_.get());
        editor->ShowModal();
    }
    // The language is remembered by name because sorting may change its position. It is read from
    // the combo box before the refill, while the old items are still there.
    const int index = LanguageNameComboBox->GetItemIndex();
    const std::string remembered = index >= 0 ? LanguageNameComboBox->GetItems()[index] : std::string();
    labels_->SortLanguages();
    FillLanguageList();
    TStrings& items = LanguageNameComboBox->GetItems();
    int found = -1;
    for (int i = items.GetCount() - 1; i >= 0 && found < 0; --i)
        if (!remembered.empty() && items[i] == remembered) found = i;
    // The language was renamed or deleted, or none was selected. The first one is taken, and the
    // change handler is called so that the label list and the fields belong to it.
    if (found < 0) {
        LanguageNameComboBox->SetItemIndex(0);
        LanguageNameComboBoxChange();
        return;
    }
    LanguageNameComboBox->SetItemIndex(found);
    // The set is pointed at the same language again. The label list is not refilled here, so the
    // label being edited stays on the screen.
    labels_->SelectLanguage(remembered);
}

// Checks the set before saving it and returns true when Save reports success. The hourglass is
// taken away before a message box opens, on a failed check as well as on an exception, so the user
// has a normal pointer to answer with.
bool TMARCLabelEditor::SaveLabels() {
    const TCursor old = Screen().GetCursor();
    Screen().SetCursor(TCursor::crHourGlass);
    const std::string result = labels_->Validate();
    if (result != kNoError) {
        Screen().SetCursor(TCursor::crDefault);
        MessageDlg(result, TMsgDlgType::mtError, mbOK);
        return false;
    }
    bool saved = false;
    try {
        saved = labels_->Save();
    } catch (const std::exception& e) {
        Screen().SetCursor(old);
        Application().ShowException(e);
        return false;
    }
    Screen().SetCursor(old);
    return saved;
}

// Nothing happens when there are no unsaved changes. After a save attempt, successful or not, the
// caption is rebuilt, as it names the label file.
void TMARCLabelEditor::ApplyBtnClick() {
    if (labels_->GetSaved()) return;
    SaveLabels();
    UpdateEditorCaption();
}

void TMARCLabelEditor::OKBtnClick() {
    // A failed check or save keeps the dialog open with the changes.
    if (labels_->GetSaved() || SaveLabels()) SetModalResult(mrOk);
}

// Reached when the dialog closes. Without a set, or with nothing unsaved, it closes at once.
// Answering No lets it close, and the changes go with the form. On Yes the labels must pass the
// check and be saved; otherwise caNone cancels the closing.
void TMARCLabelEditor::FormClose(TCloseAction& action) {
    if (!labels_ || labels_->GetSaved()) return;
    std::string question = GetText(kSection, "ConfirmSaveChanges", "Caption");
    if (question.empty()) question = "Do you want to save your changes?";
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    const std::string result = labels_->Validate();
    if (result != kNoError) {
        MessageDlg(result, TMsgDlgType::mtError, mbOK);
        action = TCloseAction::caNone;
        return;
    }
    labels_->SortLabels();
    bool saved = false;
    try {
        saved = labels_->Save();
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
    // A failed save keeps the changes on the screen.
    if (!saved) action = TCloseAction::caNone;
}

// Opens the editor and returns when it is closed. Without an open server connection it shows a
// message and does nothing else. The callback may be empty.
void ExecuteMARCLabelEditor(const std::function<void()>& reloadEditorLabels) {
    TConnectionHandler* handler = GetConnectionHandler();
    if (!handler || handler->GetConnectionCount() == 0) {
        MessageDlg(LanguageTable().GetTranslation("CatSys", "UseLabelEditorWithConnection", "Caption",
                                                  "Label Editor can only be used when a server connection is open."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Without a main form the application object becomes the owner, so the editor still has one.
    TComponent* owner = Application().GetMainForm();
    if (!owner) owner = &Application();
    {
        // Made as Create does, so that a label file that cannot be read is
        // shown and the half-made window goes.
        auto* editor = new TMARCLabelEditor(owner);
        // The guard stands before AfterConstruction, so the early return on an error frees the
        // editor as well. The inner block also ensures it is gone before the labels are loaded
        // again below.
        TFreeOnExit free{editor};
        try {
            editor->AfterConstruction();
        } catch (const std::exception& e) {
            Application().ShowException(e);
            return;
        }
        editor->ShowModal();
    }
    // The modal result is not looked at, because Apply may have saved changes before the user
    // pressed Cancel.
    if (TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode() && reloadEditorLabels) reloadEditorLabels();
}

}  // namespace halvex
