/*
 * Lets the user put a merge together as one line of text, using a dialog for the merge and a
 * second one, opened over it, for a single rule. Text is the only thing passed between them: the
 * setter splits a line into the edits, the user changes them, and the getter joins them again
 * after the dialog closes with mrOk. Setter and getter must therefore agree on the separators "/",
 * "_f", "_s" and " - ", and the checks behind the OK buttons keep those out of the parts. One
 * table of rule codes feeds both the choice list and the explanations.
 */
#include "client/cat/loadoptions/merge_forms.h"

#include <cctype>

#include "client/cat/load_options.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Code is what the list shows and what goes into the rule's text. Message names the TMessageString
// component that holds the explanation, and Text is the wording that component is created with.
struct TRuleCode {
    const char* Code;
    const char* Message;
    const char* Text;
};

// The order matters. The list is filled in this order, the first entry is the one FormShow selects
// when nothing is chosen, and kPlainRuleCodes cuts the table by position: "I" to "D" are entries 0
// to 6, and the cataloguing level rules start at 7 with "S". A new plain rule goes before "S" and
// raises that count.
const TRuleCode kRuleCodes[] = {
    {"I", "InfoForRuleI",
     "Keep tags from the incoming record that satisfy the preceding range(s) and discard tags from the existing "
     "record that satisfy the ranges(s)."},
    {"E", "InfoForRuleE",
     "Keep tags from the existing record that satisfy the preceding range(s) and discard tags from the incoming "
     "record that satisfy the range(s)."},
    {"1IE", "InfoForRule1IE",
     "Keep tags from the incoming record that satisfy the preceding range(s).  If a tag in the existing record "
     "satisfies the range(s) it will be discarded if there is a tag in the incoming record that has exactly the same "
     "tag field data and also satisfies the range(s).  If no such tag exists in the incoming record, the tag will be "
     "kept."},
    {"1EI", "InfoForRule1EI",
     "Keep tags from the existing record that satisfy the preceding range(s).  If a tag in the incoming record "
     "satisfies the range(s) it will be discarded if there is a tag in the existing record that has exactly the same "
     "tag field data and also satisfies the range(s).  If no such tag exists in the existing record, the tag will be "
     "kept."},
    {"bIE", "InfoForRulebIE",
     "Keep all tags from either record that satisfy the preceding range(s).  Such tags from the incoming record "
     "should be placed in the merged record prior to such tags with identical field tags from the existing record."},
    {"bEI", "InfoForRulebEI",
     "Keep all tags from either record that satisfy the preceding range(s).  Such tags from the existing record "
     "should be placed in the merged record prior to such tags with identical field tags from the incoming record."},
    {"D", "InfoForRuleD", "Discard all tags from either record that satisfy the preceding range(s)."},
    {"S", "InfoForRuleS", "Keep tags from the record with the stronger level of cataloging."},
    {"SE", "InfoForRuleSE",
     "Keep tags from the record with the stronger level of cataloging. If cataloging levels match, keep tags from "
     "the existing record."},
    {"SI", "InfoForRuleSI",
     "Keep tags from the record with the stronger level of cataloging. If cataloging levels match, keep tags from "
     "the incoming record."},
    {"W", "InfoForRuleW", "Keep tags from the record with the weaker level of cataloging."},
    {"WE", "InfoForRuleWE",
     "Keep tags from the record with the weaker level of cataloging. If cataloging levels match, keep tags from the "
     "existing record."},
    {"WI", "InfoForRuleWI",
     "Keep tags from the record with the weaker level of cataloging. If cataloging levels match, keep tags from the "
     "incoming record."},
};
// The first seven serve every merge; the rest compare cataloguing levels.
constexpr int kPlainRuleCodes = 7;

// Tells whether three digits stand at the given position. The length is checked first, so a short
// text gives false and is not read past its end.
bool ThreeDigits(const std::string& text, size_t at)
{
    if (text.size() < at + 3) return false;
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // have for bytes outside ASCII.
    for (size_t i = at; i < at + 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// "100" or "300-400".
bool IsTagRange(const std::string& range)
{
    if (range.size() == 3) return ThreeDigits(range, 0);
    // In "300-400" the digits are looked for at 0 and 4 and the dash at 3; the exact length of 7
    // rules out anything after them.
    return range.size() == 7 && ThreeDigits(range, 0) && range[3] == '-' && ThreeDigits(range, 4);
}

// One character or two joined by "-"; a blank is one. "{" and "}" would end
// the stored merge; "_", "/" and "-" would make the rule's text unreadable.
bool IsIndicatorCharacter(char c) { return std::string("{}_/-").find(c) == std::string::npos; }

bool IsIndicatorRange(const std::string& range)
{
    // "1" and a single blank pass here; a lone "-" does not, because it is the range sign.
    if (range.size() == 1) return IsIndicatorCharacter(range[0]);
    // "3-4" passes: the dash must be in the middle, with an allowed character on either side.
    return range.size() == 3 && range[1] == '-' && IsIndicatorCharacter(range[0]) && IsIndicatorCharacter(range[2]);
}

// An empty click function leaves OnClick unset. The Cancel buttons use this, since their modal
// result is enough to close the dialog.
TButton* MakeMergeButton(TComponent* owner, const char* name, const char* caption, std::function<void()> click)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    if (click) button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
}

TLabel* MakeMergeLabel(TComponent* owner, const char* caption, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetCaption(caption);
    // Ties the caption's "&" shortcut to the control, so that Alt with the letter moves the focus
    // there.
    label->SetFocusControl(focus);
    return label;
}

TEdit* MakeMergeEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    return edit;
}

}  // namespace

// ---- Add Rule

TAddMergeRuleForm::TAddMergeRuleForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddMergeRuleForm");
    SetCaption("Add Rule");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);

    TagRangeEdit = MakeMergeEdit(this, "TagRangeEdit");
    FirstIndicatorRangeEdit = MakeMergeEdit(this, "FirstIndicatorRangeEdit");
    SecondIndicatorRangeEdit = MakeMergeEdit(this, "SecondIndicatorRangeEdit");
    MergeRuleComboBox = new TComboBox(this);
    MergeRuleComboBox->SetName("MergeRuleComboBox");
    // A list without free typing, so the text read from it is one of the codes added to it.
    MergeRuleComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // Only the plain rules at first; the level rules come through AddCatalogingLevelRules.
    for (int i = 0; i < kPlainRuleCodes; ++i) MergeRuleComboBox->GetItems().Add(kRuleCodes[i].Code);
    MergeRuleComboBox->OnChange = [this](TObject*) { MergeRuleComboBoxChange(); };
    MergeRuleInfoScrollBox = new TScrollBox(this);
    MergeRuleInfoScrollBox->SetName("MergeRuleInfoScrollBox");
    MergeRuleInfoScrollBox->SetMinSize(380, 80);
    MergeRuleInfoLabel = new TLabel(this);
    MergeRuleInfoLabel->SetName("MergeRuleInfoLabel");
    MergeRuleInfoLabel->SetWordWrap(true);
    // The longer explanations, such as the one for "1IE", can outgrow the space, so the label sits
    // in a scroll box.
    MergeRuleInfoScrollBox->SetColumnLayout().Add(MergeRuleInfoLabel);
    OKButton = MakeMergeButton(this, "OKButton", "OK", [this] { OKButtonClick(); });
    OKButton->SetDefault(true);
    CancelButton = MakeMergeButton(this, "CancelButton", "Cancel", nullptr);
    CancelButton->SetCancel(true);
    // Closes the dialog without passing through OKButtonClick, so half-filled ranges do not stop
    // the user from leaving.
    CancelButton->SetModalResult(mrCancel);

    EditRule = new TMessageString(this, "EditRule", "Edit Rule");
    SpecifyDefaultRule = new TMessageString(this, "SpecifyDefaultRule", "Specify Default Rule");
    BadTagRange = new TMessageString(this, "BadTagRange", "The tag range has not been specified correctly.");
    BadIndicatorRange =
        new TMessageString(this, "BadIndicatorRange", "An indicator range has not been specified correctly.");
    // One message for each code in the table, including the level rules that this dialog's list
    // may not offer. They are kept in no field: MergeRuleComboBoxChange finds them by name, and
    // the form is their owner.
    for (const TRuleCode& code : kRuleCodes) new TMessageString(this, code.Message, code.Text);

    auto help = [this](const char* text) {
        auto* label = new TLabel(this);
        label->SetCaption(text);
        label->SetShowAccelChar(false);
        return label;
    };
    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    form.AddRow(MakeMergeLabel(this, "&Tag Range:", TagRangeEdit), TagRangeEdit);
    form.AddRow(help("Enter 3 digit tag number or tag number range separated by dash.  For example: 100  or 300-400"));
    form.AddRow(MakeMergeLabel(this, "&First Indicator Range:", FirstIndicatorRangeEdit), FirstIndicatorRangeEdit);
    form.AddRow(help("(Optional) - Enter indicator character (including space if desired) or range in the same way.  "
                     "For example 1 or 3-4"));
    form.AddRow(MakeMergeLabel(this, "&Second Indicator Range:", SecondIndicatorRangeEdit), SecondIndicatorRangeEdit);
    form.AddRow(help("(Optional) - Same as above."));
    form.AddRow(MakeMergeLabel(this, "&Merge Rule:", MergeRuleComboBox), MergeRuleComboBox);
    // The explanation takes the spare height when the dialog grows.
    column.Add(MergeRuleInfoScrollBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(TagRangeEdit);
    OnShow = [this](TObject*) { FormShow(); };
}

// Must be called before SetRuleText. A code such as "SE" is looked up in the list, and without
// these entries it would not be found. Call it once for a dialog, because a second call would add
// the codes again.
void TAddMergeRuleForm::AddCatalogingLevelRules()
{
    for (size_t i = kPlainRuleCodes; i < std::size(kRuleCodes); ++i) MergeRuleComboBox->GetItems().Add(kRuleCodes[i].Code);
}

// Call this after SetRuleText, whose "Edit Rule" caption it replaces. The disabled tag edit is
// also the mark the other methods go by: OKButtonClick then skips the range checks and GetRuleText
// gives the code alone.
void TAddMergeRuleForm::SetUpForDefaultRule()
{
    SetCaption(GetFormMessage(this, SpecifyDefaultRule));
    for (TEdit* edit : {TagRangeEdit, FirstIndicatorRangeEdit, SecondIndicatorRangeEdit}) {
        edit->Clear();
        edit->SetColor(clBtnFace);
        edit->SetEnabled(false);
    }
    // The constructor gave the focus to the tag edit, which is now disabled.
    SetActiveControl(MergeRuleComboBox);
}

// A new rule starts with the first code, "I"; a selection made by SetRuleText is kept. The handler
// is called in both cases so that the explanation matches the code from the start.
void TAddMergeRuleForm::FormShow()
{
    if (MergeRuleComboBox->GetItemIndex() < 0) MergeRuleComboBox->SetItemIndex(0);
    MergeRuleComboBoxChange();
}

void TAddMergeRuleForm::MergeRuleComboBoxChange()
{
    // Cleared first, so that no older explanation stays when the text matches no code.
    MergeRuleInfoLabel->SetCaption("");
    const std::string code = MergeRuleComboBox->GetText();
    for (const TRuleCode& rule : kRuleCodes)
        if (code == rule.Code) MergeRuleInfoLabel->SetCaption(GetComponentMessage(this, rule.Message));
}

// Closes the dialog only when the ranges are well formed; after a message it stays open with the
// input as it was. The tag range is required, since an empty text is no tag range, while the
// indicator ranges may be empty.
void TAddMergeRuleForm::OKButtonClick()
{
    if (TagRangeEdit->GetEnabled()) {
        if (!IsTagRange(TagRangeEdit->GetText())) {
            MessageDlg(GetFormMessage(this, BadTagRange), TMsgDlgType::mtError, mbOK);
            return;
        }
        for (TEdit* edit : {FirstIndicatorRangeEdit, SecondIndicatorRangeEdit}) {
            const std::string range = edit->GetText();
            if (!range.empty() && !IsIndicatorRange(range)) {
                MessageDlg(GetFormMessage(this, BadIndicatorRange), TMsgDlgType::mtError, mbOK);
                return;
            }
        }
    }
    SetModalResult(mrOk);
}

// Joins the edits into the stored form. Tags "600-699", first indicator "1-2", no second one and
// the code "bIE" give "T600-699_f1-2/bIE". With the tag edit disabled or empty, the ranges and the
// "/" are left out and "bIE" remains.
std::string TAddMergeRuleForm::GetRuleText() const
{
    std::string text;
    if (TagRangeEdit->GetEnabled() && !TagRangeEdit->GetText().empty()) {
        text = "T" + TagRangeEdit->GetText();
        if (!FirstIndicatorRangeEdit->GetText().empty()) text += "_f" + FirstIndicatorRangeEdit->GetText();
        if (!SecondIndicatorRangeEdit->GetText().empty()) text += "_s" + SecondIndicatorRangeEdit->GetText();
        text += "/";
    }
    if (MergeRuleComboBox->GetItemIndex() >= 0) text += MergeRuleComboBox->GetText();
    return text;
}

// The reverse of GetRuleText. Text without a "/" is a code alone and leaves the range edits
// untouched.
void TAddMergeRuleForm::SetRuleText(const std::string& text)
{
    SetCaption(GetFormMessage(this, EditRule));
    std::string code = text;
    if (const size_t slash = text.find('/'); slash != std::string::npos) {
        const std::string ranges = text.substr(0, slash);
        code = text.substr(slash + 1);
        const size_t underscore = ranges.find('_');
        const std::string tags = ranges.substr(0, underscore);
        // Drops the leading "T". The empty case is kept apart because substr(1) on an empty string
        // throws.
        TagRangeEdit->SetText(tags.empty() ? tags : tags.substr(1));
        std::string first, second;
        if (underscore != std::string::npos) {
            if (const size_t f = ranges.find("_f"); f != std::string::npos) {
                const size_t end = ranges.find('_', f + 2);
                // The first indicator range ends at the next "_" or at the end of the ranges. In
                // "T600-699_f1-2_s0" the "_f" is at 8 and the next "_" at 13, so 13 - 8 - 2 = 3
                // characters, "1-2", are taken. This works because "_" is not allowed as an
                // indicator.
                first = ranges.substr(f + 2, end == std::string::npos ? std::string::npos : end - f - 2);
            }
            // GetRuleText writes "_s" last, so the rest of the text belongs to it.
            if (const size_t s = ranges.find("_s"); s != std::string::npos) second = ranges.substr(s + 2);
        }
        FirstIndicatorRangeEdit->SetText(first);
        SecondIndicatorRangeEdit->SetText(second);
    }
    // A code the list does not hold leaves nothing selected.
    MergeRuleComboBox->SetItemIndex(MergeRuleComboBox->GetItems().IndexOf(code));
}

// ---- Add Merge

TAddMergeForm::TAddMergeForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddMergeForm");
    SetCaption("Add Merge");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);

    MergeNameEdit = MakeMergeEdit(this, "MergeNameEdit");
    RulesListBox = new TListBox(this);
    RulesListBox->SetName("RulesListBox");
    RulesListBox->SetMinSize(260, 120);
    AddRuleButton = MakeMergeButton(this, "AddRuleButton", "&Add", [this] { AddRuleButtonClick(); });
    EditRuleButton = MakeMergeButton(this, "EditRuleButton", "&Edit", [this] { EditRuleButtonClick(); });
    DeleteRuleButton = MakeMergeButton(this, "DeleteRuleButton", "&Delete", [this] { DeleteRuleButtonClick(); });
    DefaultRuleEdit = MakeMergeEdit(this, "DefaultRuleEdit");
    // Read-only, so that the default rule comes from the rule dialog and is a code from its list.
    DefaultRuleEdit->SetReadOnly(true);
    SpecifyDefaultRuleButton =
        MakeMergeButton(this, "SpecifyDefaultRuleButton", "&Specify", [this] { SpecifyDefaultRuleButtonClick(); });
    ClearDefaultRuleButton =
        MakeMergeButton(this, "ClearDefaultRuleButton", "C&lear", [this] { ClearDefaultRuleButtonClick(); });
    OKButton = MakeMergeButton(this, "OKButton", "OK", [this] { OKButtonClick(); });
    OKButton->SetDefault(true);
    CancelButton = MakeMergeButton(this, "CancelButton", "Cancel", nullptr);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    EditMerge = new TMessageString(this, "EditMerge", "Edit Merge");
    SelectRuleBeforeEdit = new TMessageString(this, "SelectRuleBeforeEdit", "You must select the rule to edit first.");
    SelectRuleBeforeDelete =
        new TMessageString(this, "SelectRuleBeforeDelete", "You must select the rule to delete first.");
    BadMergeName = new TMessageString(this, "BadMergeName",
                                      "The merge name cannot be blank and cannot contain spaces or curly braces.");
    // Shown by OKButtonClick when the default rule is empty.
    MustHaveDefaultRule = new TMessageString(this, "MustHaveDefaultRule", "You must specify a default rule.");

    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    form.AddRow(MakeMergeLabel(this, "Merge &Name:", MergeNameEdit), MergeNameEdit);
    auto& rules = form.AddBoxRow(MakeMergeLabel(this, "&Rules:", RulesListBox));
    // The list takes the spare width; its three buttons stand in a column beside it.
    rules.Add(RulesListBox, 1);
    auto& ruleButtons = rules.AddColumn();
    ruleButtons.Add(AddRuleButton);
    ruleButtons.Add(EditRuleButton);
    ruleButtons.Add(DeleteRuleButton);
    ruleButtons.AddStretch();
    auto& fallback = form.AddBoxRow(MakeMergeLabel(this, "Default Rule:", DefaultRuleEdit));
    fallback.Add(DefaultRuleEdit, 1);
    fallback.Add(SpecifyDefaultRuleButton);
    fallback.Add(ClearDefaultRuleButton);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(MergeNameEdit);
}

namespace {

// The rule dialog over a merge dialog, with the levels' rules for
// bibliographic merges.
TOwnedPtr<TAddMergeRuleForm> RuleDialog(TAddMergeForm& merge)
{
    TOwnedPtr<TAddMergeRuleForm> dialog(Create<TAddMergeRuleForm>(&merge));
    // Bibliographic is read each time a rule dialog is opened, so the caller sets it before
    // showing the merge dialog. Adding the codes here, before the dialog is handed out, lets the
    // callers use SetRuleText at once.
    if (merge.Bibliographic) dialog->AddCatalogingLevelRules();
    return dialog;
}

}  // namespace

void TAddMergeForm::AddRuleButtonClick()
{
    auto dialog = RuleDialog(*this);
    // The dialog is hidden but still alive after ShowModal, so its text can be read. The new rule
    // goes to the end, and the order of the list is the order of the rules in the merge's text.
    if (dialog->ShowModal() == mrOk) RulesListBox->GetItems().Add(dialog->GetRuleText());
}

// Opens the selected rule in the rule dialog and replaces it in place, so its position among the
// rules does not change. With Cancel the list stays as it was.
void TAddMergeForm::EditRuleButtonClick()
{
    const int index = RulesListBox->GetItemIndex();
    if (index < 0) {
        MessageDlg(GetFormMessage(this, SelectRuleBeforeEdit), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    auto dialog = RuleDialog(*this);
    dialog->SetRuleText(RulesListBox->GetItems()[index]);
    if (dialog->ShowModal() == mrOk) RulesListBox->GetItems().Put(index, dialog->GetRuleText());
}

void TAddMergeForm::DeleteRuleButtonClick()
{
    const int index = RulesListBox->GetItemIndex();
    // A negative index means that nothing is selected.
    if (index < 0) {
        MessageDlg(GetFormMessage(this, SelectRuleBeforeDelete), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    RulesListBox->GetItems().Delete(index);
}

// The order of the calls counts: RuleDialog fills the list, SetRuleText selects the present code
// in it, and SetUpForDefaultRule then turns the ranges off and sets the final caption. With no
// default rule yet, SetRuleText is skipped and FormShow selects the first code.
void TAddMergeForm::SpecifyDefaultRuleButtonClick()
{
    auto dialog = RuleDialog(*this);
    if (!DefaultRuleEdit->GetText().empty()) dialog->SetRuleText(DefaultRuleEdit->GetText());
    dialog->SetUpForDefaultRule();
    if (dialog->ShowModal() == mrOk) DefaultRuleEdit->SetText(dialog->GetRuleText());
}

// After this the merge cannot be confirmed until a default rule is specified again.
void TAddMergeForm::ClearDefaultRuleButtonClick() { DefaultRuleEdit->Clear(); }

// Checks the name first and then the default rule, one message at a time, and leaves the dialog
// open on failure. The rules need no check here, because those added or edited went through the
// rule dialog's own.
void TAddMergeForm::OKButtonClick()
{
    if (!IsMergeName(MergeNameEdit->GetText())) {
        MessageDlg(GetFormMessage(this, BadMergeName), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (DefaultRuleEdit->GetText().empty()) {
        MessageDlg(GetFormMessage(this, MustHaveDefaultRule), TMsgDlgType::mtError, mbOK);
        return;
    }
    SetModalResult(mrOk);
}

std::string TAddMergeForm::GetMergeText() const
{
    // The rules joined by "/", then "/" and the default rule: a merge
    // without rules reads "BOOKS - /E".
    std::string line = MergeNameEdit->GetText() + " - ";
    const TStrings& rules = RulesListBox->GetItems();
    // The "/" goes between rules and not before the first. "T245/I" and "T600-699_f1-2/bIE" with
    // the default "E" end up as "T245/I/T600-699_f1-2/bIE/E".
    for (int i = 0; i < rules.GetCount(); ++i) line += (i ? "/" : "") + rules[i];
    return line + "/" + DefaultRuleEdit->GetText();
}

// The reverse of GetMergeText, used for editing. It replaces whatever the dialog held: the name,
// the whole list of rules and the default rule.
void TAddMergeForm::SetMergeText(const std::string& line)
{
    SetCaption(GetFormMessage(this, EditMerge));
    // The first " - " ends the name. Without one, the whole line is taken as the name, and the
    // rules and the default rule come out empty.
    const size_t dash = line.find(" - ");
    MergeNameEdit->SetText(line.substr(0, dash));
    const std::string rules = dash == std::string::npos ? std::string() : line.substr(dash + 3);
    TStrings& items = RulesListBox->GetItems();
    items.Clear();
    // A leading "/" is how GetMergeText writes a merge without rules, as in "/E"; splitting that
    // would make a false rule out of the default.
    if (!rules.empty() && rules[0] != '/') {
        // A rule's first "/" parts its ranges from its code; its second ends it.
        std::string rule;
        // For "T245/I/T600-699_f1-2/bIE/E" the first "/" is kept inside "T245/I" and the second
        // ends that rule and is dropped; the flag then starts afresh for "T600-699_f1-2/bIE". The
        // "E" left in rule at the end is not added, because it is the default rule read below.
        bool slashSeen = false;
        for (char c : rules) {
            if (c == '/' && slashSeen) {
                items.Add(rule);
                rule.clear();
                slashSeen = false;
                continue;
            }
            if (c == '/') slashSeen = true;
            rule += c;
        }
    }
    // A default rule has no ranges and so no "/", which makes the text after the last one the
    // default. Without any "/", as in "BOOKS - E", the whole text is the default, and the loop
    // above has added no rule.
    const size_t last = rules.rfind('/');
    DefaultRuleEdit->SetText(last == std::string::npos ? rules : rules.substr(last + 1));
}

}  // namespace halvex
