/*
 * Lets staff enter or change one serial issue, either a regular one with enumeration and
 * chronology boxes or a special one of free text, and asks the follow-up questions a regular issue
 * may need. A caller runs one of the setup methods, shows the form modally and, after mrOk, reads
 * the values back. The regular editor takes its boxes from an 853 pattern field, which it finds
 * again when OK is pressed, so the holdings, issue or pattern given to the setup must outlive the
 * dialog. OK first checks the values, then may ask which issue of the period this is, and last how
 * many issues are expected. The result is a "$"-coded text whose subfield codes follow from the
 * order of the boxes.
 */
#include "client/acqz/serials/serials_issue_editors.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/shell/data_modules.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_code_names.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_regularity.h"
#include "client/serials/serials_translated_display.h"
#include "client/serials/serials_value.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr char32_t kBackspace = 8;

// The number boxes of the questions take digits and backspace only.
void TakeDigitsOnly(ui::TEdit* edit)
{
    // A key set to 0 is dropped by the box. An empty box still gets past this filter, which is why
    // both OK handlers check the number again.
    edit->OnKeyPress = [](ui::TObject*, char32_t& key) {
        if (!((key >= U'0' && key <= U'9') || key == kBackspace)) key = 0;
    };
}

// -1 for a text that is no number.
int NumberOrMinusOne(const std::string& text)
{
    // Both questions rely on -1 lying below their lowest accepted number, so an empty box is
    // refused by the same range test as a number that is too small.
    long long value = 0;
    return ReadSerialsInteger(text, value) ? static_cast<int>(value) : -1;
}

// The issue's field from its subfield text, held with "$" or 0x1F.
std::unique_ptr<TMARCTag> IssueField(std::string text)
{
    // A text that holds a 0x1F anywhere is taken as already delimited, and a "$" in it stays an
    // ordinary character. Otherwise every "$" becomes a delimiter, so "$a31$b10" gives two
    // subfields, a with 31 and b with 10. The two blanks put in front stand for the field's
    // indicators.
    if (text.find('\x1f') == std::string::npos)
        for (char& c : text)
            if (c == '$') c = '\x1f';
    return TMARCTagFactory::CreateTagFromText(nullptr, 863, "  " + text);
}

// "(month)" and "[month]" name the month.
std::string CaptionWord(const std::string& caption)
{
    // Only the opening bracket is tested, and then one character is cut from each end: "(month)"
    // has 7 characters and yields the 5 from position 1, "month". The size test keeps the
    // subtraction from going below zero.
    if (caption.size() >= 2 && (caption.front() == '(' || caption.front() == '['))
        return caption.substr(1, caption.size() - 2);
    return caption;
}

// OK (the default, running onOk) and Cancel of a question.
void MakeQuestionButtons(THalvexForm& form, ui::TButton*& ok, ui::TButton*& cancel, std::function<void()> onOk)
{
    ok = acq_controls::Button(&form, "OKButton", "OK", 0);
    ok->SetDefault(true);
    // OK does not close the form by itself; onOk sets the modal result once the answer is valid.
    // Cancel closes at once. The handler of Cancel holds a reference to the form, which owns the
    // button.
    ok->OnClick = [onOk](ui::TObject*) { onOk(); };
    cancel = acq_controls::Button(&form, "CancelButton", "Cancel", 0);
    cancel->SetCancel(true);
    cancel->OnClick = [&form](ui::TObject*) { form.SetModalResult(ui::mrCancel); };
}

ui::TDateTimePicker* MakeDatePicker(ui::TComponent* owner, const char* name)
{
    auto* picker = new ui::TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetKind(ui::TDateTimeKind::dtkDate);
    // A picker starts disabled and in the face colour; a date that may be edited has to be
    // switched on afterwards, with the enabled state and the colour changed together.
    picker->SetEnabled(false);
    picker->SetColor(ui::clBtnFace);
    return picker;
}

// A value with "$" or a control character would cut the issue text into
// subfields of its own.
bool CarriesNoSubfield(const std::string& text)
{
    // The bytes are read as unsigned: as signed characters, the bytes of an accented letter in
    // UTF-8 would be negative and fall under the 0x20 test.
    for (unsigned char c : text)
        if (c == '$' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

// A lookup that finds nothing is recognised by getting back the key, or the key joined with its
// unit. The English text is used then, and with a null English text the joined key is shown, so
// the user never gets an empty message for want of a translation.
std::string SerialsUnitMessage(const std::string& unit, const std::string& key, const char* english)
{
    const std::string text = GetUnitMessage(unit, key);
    if (text != key && text != GetUnitMessageKey(unit, key)) return text;
    return english ? english : GetUnitMessageKey(unit, key);
}

namespace {

// Keys that would clear a received date: the check-in is undone elsewhere.
void WarnOfUndo(const char* unit, char32_t key)
{
    // The unit decides under which name the message is looked up, so each editor can have its own
    // wording of the same warning.
    if (key == U'.' || key == kBackspace || key == U' ')
        ui::MessageDlg(SerialsUnitMessage(unit, "UndoCheckin",
                                          "To undo the check-in of an issue please use the button labeled Uncheck-In"),
                       ui::TMsgDlgType::mtError, ui::mbOK);
}

}  // namespace

// Finds the field of that tag whose link number equals the given one. Subfield 8 is read first and
// subfield 6 only where 8 is empty. The part before the first dot counts: "3.1" is cut to "3" and
// matches link 3, and a text without a dot is taken whole. With several matches the first field
// wins.
TLinkedMARCTag::TLinkedMARCTag(const TMARCRec* record, int32_t link, int tag)
{
    if (!record) return;
    for (int n = 0; TMARCTag* field = record->FindTag(tag, n); ++n) {
        std::string text = field->GetSubfield('8', 0);
        if (text.empty()) text = field->GetSubfield('6', 0);
        if (NumberOrMinusOne(text.substr(0, text.find('.'))) == link) {
            tag_ = field;
            return;
        }
    }
}

// A new issue follows the 853 field with the highest link number. With links 1, 3 and 2 the second
// field is chosen; of two equal links the earlier one stays, as the comparison is strict. Null
// comes back when there is no 853, or when the first one has no readable link, and the callers
// then refuse to open the editor.
TMARCTag* NewIssuePatternField(const TMARCRec& holdings)
{
    TMARCTag* chosen = holdings.FindTag(853, 0);
    if (!chosen) return nullptr;
    int best = NumberOrMinusOne(chosen->GetSubfield('8', 0));
    if (best < 0) return nullptr;
    for (int n = 1; TMARCTag* field = holdings.FindTag(853, n); ++n) {
        const int link = NumberOrMinusOne(field->GetSubfield('8', 0));
        if (link >= 0 && link > best) {
            chosen = field;
            best = link;
        }
    }
    return chosen;
}

// ---------------------------------------------------------------------------

TSerialsGetExtraIssueDataForm::TSerialsGetExtraIssueDataForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsGetExtraIssueDataForm");
    SetCaption("Issue");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    EditBox = new ui::TEdit(this);
    EditBox->SetName("EditBox");
    TakeDigitsOnly(EditBox);
    // This wording and the "1-5" below are placeholders that Setup replaces with the real period
    // and count.
    PromptLabel = acq_controls::Label(this, "PromptLabel",
                                      "The month of January will have 5 issues.  Which issue is this one?",
                                      nullptr);
    EditLabel = acq_controls::Label(this, "EditLabel", "1-5", EditBox);
    MakeQuestionButtons(*this, OKButton, CancelButton, [this] { OKButtonClick(); });
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    auto& edit = column.AddRow();
    edit.Add(EditLabel);
    edit.Add(EditBox);
    edit.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(EditBox);
}

// Works out how many issues fall into one period of the finest chronology level. For a year with a
// numeric frequency that number is the answer; otherwise the days of the level are divided by the
// days between issues.
int TSerialsGetExtraIssueDataForm::IssueCount(const std::string& caption, const std::string& value,
                                              const std::string& frequency)
{
    long long number = 0;
    if (IsYearCaption(caption) && ReadSerialsInteger(frequency, number) && number != 0)
        return static_cast<int>(number);
    const int days = DaysPerChronologyLevel(caption);
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int every = std::max(1, DaysPerFrequency(frequency));
    // The count is cut off for monthly frequency, for seasons and for numeric values other than 1,
    // 4, 7 and 10; in the other cases it is rounded up. With 30 days and an issue every 7, cutting
    // off gives 30 / 7 = 4 and rounding up gives (30 + 6) / 7 = 5.
    const bool roundDown = frequency == "m" || IsSeasonCaption(caption) ||
                           (ReadSerialsInteger(value, number) && number != 1 && number != 4 && number != 7 &&
                            number != 10);
    return roundDown ? days / every : (days + every - 1) / every;
}

void TSerialsGetExtraIssueDataForm::Setup(const std::string& caption, const std::string& display,
                                          const std::string& value, const std::string& frequency)
{
    // The count is kept because OK checks the answer against the same number that the prompt
    // shows.
    count_ = IssueCount(caption, value, frequency);
    const std::string count = std::to_string(count_);
    PromptLabel->SetCaption("The " + CaptionWord(caption) + " of " + display + " will have " + count +
                            " issues.  Which issue is this one?");
    EditLabel->SetCaption("1-" + count);
}

void TSerialsGetExtraIssueDataForm::OKButtonClick()
{
    // Only a number of the period's issues can be one of them.
    const int number = NumberOrMinusOne(EditBox->GetText());
    if (number < 1 || number > count_) {
        ui::MessageDlg("Please enter a number from 1 to " + std::to_string(count_) + ".", ui::TMsgDlgType::mtError,
                       ui::mbOK);
        if (EditBox->CanFocus()) EditBox->SetFocus();
        return;
    }
    // The answer is kept as text made from the parsed number, as it becomes the value of a
    // subfield.
    number_ = std::to_string(number);
    SetModalResult(ui::mrOk);
}

// ---------------------------------------------------------------------------

TEditNumberOfExpectedIssuesForm::TEditNumberOfExpectedIssuesForm(ui::TComponent* owner, int count, int minimum)
    : THalvexForm(owner), count_(count), minimum_(minimum)
{
    SetUniqueName("EditNumberOfExpectedIssuesForm");
    SetCaption("Expected issues");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    NumberOfExpIssuesEdit = new ui::TEdit(this);
    NumberOfExpIssuesEdit->SetName("NumberOfExpIssuesEdit");
    // The box opens with the present count, so pressing OK at once confirms it unchanged.
    NumberOfExpIssuesEdit->SetText(std::to_string(count));
    TakeDigitsOnly(NumberOfExpIssuesEdit);
    PromptLabel = acq_controls::Label(this, "PromptLabel", "Feel free to edit the number of expected issues",
                                      NumberOfExpIssuesEdit);
    MakeQuestionButtons(*this, OKButton, CancelButton, [this] { OKButtonClick(); });
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    column.Add(NumberOfExpIssuesEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(NumberOfExpIssuesEdit);
}

void TEditNumberOfExpectedIssuesForm::OKButtonClick()
{
    const int number = NumberOrMinusOne(NumberOfExpIssuesEdit->GetText());
    // The minimum itself is accepted: with 4 issues already added, 4 passes and 3 is refused. The
    // form stays open after a refusal and count_ keeps its old value.
    if (number < minimum_) {
        // Without the acquisitions module there is no message table to ask, so the English text
        // stands in. Either text is followed by the minimum.
        const std::string text =
            AcqModule ? GetDataModuleMessage(AcqModule->GetMessageTable(), "InvalidExpectedIssues")
                      : "The number of expected issues cannot be less than the number of issues already added:";
        ui::MessageDlg(text + " " + std::to_string(minimum_),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        if (NumberOfExpIssuesEdit->CanFocus()) NumberOfExpIssuesEdit->SetFocus();
        return;
    }
    count_ = number;
    SetModalResult(ui::mrOk);
}

// ---------------------------------------------------------------------------

TSerialsEditRegularIssueForm::TSerialsEditRegularIssueForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsEditRegularIssueForm");
    SetCaption("Serial Issue Editor ");
    SetHelpContext(687);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    DatesGroupBox = new ui::TGroupBox(this);
    DatesGroupBox->SetName("DatesGroupBox");
    DatesGroupBox->SetCaption("Dates:");
    ExpectedDateEdit = MakeDatePicker(this, "ExpectedDateEdit");
    ReceivedDateEdit = MakeDatePicker(this, "ReceivedDateEdit");
    // The received date box reports its keys so that an attempt to blank the date is answered with
    // a pointer to Uncheck-In.
    ReceivedDateEdit->OnKeyPress = [this](ui::TObject*, char32_t& key) { ReceivedDateEditKeyPress(key); };
    ExpectedDateLabel = acq_controls::Label(this, "ExpectedDateLabel", "Expected Date:", ExpectedDateEdit);
    ReceivedDateLabel = acq_controls::Label(this, "ReceivedDateLabel", "Received Date:", ReceivedDateEdit);
    ExpectedDateLabel->SetEnabled(false);
    ReceivedDateLabel->SetEnabled(false);
    EnumerationFrame = new TEnumerationEditFrame(this);
    ChronologyFrame = new TChronologyEditFrame(this);
    OKBtn = acq_controls::Button(this, "OKBtn", "OK", 691);
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 692);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    CancelBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };

    auto& dates = DatesGroupBox->SetColumnLayout();
    auto& expected = dates.AddRow();
    expected.Add(ExpectedDateLabel);
    expected.Add(ExpectedDateEdit, 1);
    auto& received = dates.AddRow();
    received.Add(ReceivedDateLabel);
    received.Add(ReceivedDateEdit, 1);
    auto& column = SetColumnLayout();
    auto& frames = column.AddRow();
    frames.Add(EnumerationFrame, 1);
    frames.Add(ChronologyFrame, 1);
    auto& bottom = column.AddRow();
    bottom.Add(DatesGroupBox, 1);
    bottom.AddStretch();
    bottom.Add(OKBtn);
    bottom.Add(CancelBtn);
    // This is only a starting choice; ShowPattern moves the focus to the first box that the
    // pattern enables.
    SetActiveControl(EnumerationFrame->FirstLevelEnumerationCombo);
}

TSerialsEditRegularIssueForm::~TSerialsEditRegularIssueForm() = default;

std::string TSerialsEditRegularIssueForm::Message(const std::string& key, const char* english) const
{
    return SerialsUnitMessage(kUnit, key, english);
}

// The label, the picker and its colour change together, and the enabled state carries meaning
// beyond looks: GetReceivedDate gives a date only while its picker is enabled.
void TSerialsEditRegularIssueForm::EnableDate(ui::TLabel* label, ui::TDateTimePicker* picker, bool enabled)
{
    label->SetEnabled(enabled);
    picker->SetEnabled(enabled);
    picker->SetColor(enabled ? ui::clWindow : ui::clBtnFace);
}

void TSerialsEditRegularIssueForm::ShowPattern(const TMARCTag* pattern, const std::string& language)
{
    ChronologyFrame->SetRecordLanguage(language);
    // The enumeration frame gets a pointer into this pattern, so the form must keep it for as long
    // as the frame shows it. The chronology frame is handed a pattern of its own and takes over
    // its ownership.
    shownPattern_ = std::make_unique<TSerialsPattern>(pattern);
    EnumerationFrame->SetPattern(&shownPattern_->GetEnumPattern());
    ChronologyFrame->SetPattern(std::make_unique<TSerialsChronoPattern>(pattern));
    // The first box that takes a value has the keys.
    for (int i = 0; i < TEnumerationEditFrame::kLevels; ++i)
        if (EnumerationFrame->LevelBox(i)->GetEnabled()) {
            SetActiveControl(EnumerationFrame->LevelBox(i));
            return;
        }
    for (int i = 0; i < TChronologyEditFrame::kRows; ++i)
        if (ChronologyFrame->RowBox(i)->GetEnabled()) {
            SetActiveControl(ChronologyFrame->RowBox(i));
            return;
        }
}

// Fills the boxes from an issue's stored text and needs ShowPattern to have run first. Enumeration
// is shown only if the pattern has any; without it the first subfields hold chronology, and they
// would otherwise appear as volume and number. The chronology is read with the pattern's help for
// the same reason.
void TSerialsEditRegularIssueForm::ShowIssue(const TMARCTag& pattern, const std::string& fieldData)
{
    const std::unique_ptr<TMARCTag> field = IssueField(fieldData);
    if (HasEnumeration(pattern)) {
        const std::unique_ptr<TSerialsEnumValues> values = TSerialsEnumValues::CreateFromField(field.get());
        EnumerationFrame->ShowValues(values.get());
    }
    const std::unique_ptr<TSerialsChronoValues> values = TSerialsChronoValues::CreateFromField(field.get(), &pattern);
    ChronologyFrame->ShowValues(values.get());
}

// Returns true when the setup has to stop. The user has been told by then, so a caller seeing
// false from a setup need not report anything more.
bool TSerialsEditRegularIssueForm::RefuseWithoutPattern(const TMARCTag* pattern) const
{
    if (pattern) return false;
    ui::MessageDlg(Message("Missing853Tag", "No valid 853 tags defined for this holdings record."),
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return true;
}

// Common end of the two setups for a new issue. The received date is filled but its picker stays
// disabled, so GetReceivedDate still gives no date for an issue that has yet to arrive.
bool TSerialsEditRegularIssueForm::SetupForNew(const TMARCTag* pattern, const std::string& language)
{
    if (RefuseWithoutPattern(pattern)) return false;
    EnableDate(ExpectedDateLabel, ExpectedDateEdit, true);
    ExpectedDateEdit->SetDate(Now());
    ReceivedDateEdit->SetDate(Now());
    SetCaption(Message("AddRegularExpectedIssue", "Add Regular Expected Issue"));
    ShowPattern(pattern, language);
    return true;
}

bool TSerialsEditRegularIssueForm::SetupForHoldings(const TMARCRec* holdings)
{
    // Both fields are set before GetPatternField is called, as it reads them to choose the
    // pattern. A pattern_ left over from an earlier setup would win over the holdings.
    holdings_ = holdings;
    pattern_ = nullptr;
    return SetupForNew(GetPatternField(), HoldingsRecordLanguage(holdings));
}

bool TSerialsEditRegularIssueForm::SetupForPattern(const TMARCTag* pattern, const std::string& language)
{
    holdings_ = nullptr;
    // The pointer is kept and not copied; OKBtnClick reads the tag again, so it has to stay alive
    // until the dialog closes.
    pattern_ = pattern;
    return SetupForNew(pattern, language);
}

bool TSerialsEditRegularIssueForm::SetupForIssue(const TMARCRec* holdings, const TXarRecSerialsCheckin* issue,
                                                 bool isExpected)
{
    holdings_ = holdings;
    issue_ = issue;
    pattern_ = nullptr;
    // An existing issue is edited under the pattern its link names, not under the newest one,
    // since its values were entered for those levels.
    const TMARCTag* pattern = issue ? GetLinkedPatternField(issue->GetLink()) : nullptr;
    if (RefuseWithoutPattern(pattern)) return false;
    ReceivedDateEdit->SetDate(Now());
    EnableDate(ExpectedDateLabel, ExpectedDateEdit, true);
    // An issue still expected has no received date to edit, so that picker is opened only for a
    // received one.
    EnableDate(ReceivedDateLabel, ReceivedDateEdit, !isExpected);
    SetCaption(isExpected ? Message("ModifyRegularExpectedIssue", "Modify Regular Expected Issue")
                          : Message("ModifyRegularReceivedIssue", "Modify Regular Received Issue"));
    ShowPattern(pattern, HoldingsRecordLanguage(holdings));
    // With a link of zero the user gets a message, yet the form still opens: the boxes stay
    // without the issue's values and the dates keep what was set before.
    if (issue->GetLink() == 0) {
        ui::MessageDlg(Message("LinkNumberIsZero", nullptr), ui::TMsgDlgType::mtError, ui::mbOK);
        return true;
    }
    ShowIssue(*pattern, issue->GetIssueText());
    ExpectedDateEdit->SetDate(issue->GetExpectedDate());
    if (ReceivedDateEdit->GetEnabled()) ReceivedDateEdit->SetDate(issue->GetReceivedDate());
    return true;
}

// Edits an issue that exists only as text beside a pattern, with no holdings record behind it. The
// dates are hidden, as there is no record to take them from. For an expected issue OK also asks
// for the number of expected issues, starting from expectedCount and not going below minimumCount.
bool TSerialsEditRegularIssueForm::SetupForPatternIssue(const TMARCTag* pattern, const std::string& language,
                                                        int minimumCount, int expectedCount, bool isExpected,
                                                        const std::string& issueData)
{
    holdings_ = nullptr;
    issue_ = nullptr;
    pattern_ = pattern;
    askCount_ = isExpected;
    expectedCount_ = expectedCount;
    minimumCount_ = minimumCount;
    if (RefuseWithoutPattern(pattern)) return false;
    DatesGroupBox->SetVisible(false);
    SetCaption(isExpected ? Message("ModifyRegularExpectedIssue", "Modify Regular Expected Issue")
                          : Message("ModifyRegularReceivedIssue", "Modify Regular Received Issue"));
    ShowPattern(pattern, language);
    ShowIssue(*pattern, issueData);
    return true;
}

// The order matters: a pattern given directly comes first, then the one linked to the issue being
// edited, and last the newest of the holdings. Setup and OK both go through this choice for
// holdings, so the values are built for the pattern that was shown.
const TMARCTag* TSerialsEditRegularIssueForm::GetPatternField() const
{
    if (pattern_) return pattern_;
    if (issue_ && holdings_) return GetLinkedPatternField(issue_->GetLink());
    return holdings_ ? NewIssuePatternField(*holdings_) : nullptr;
}

const TMARCTag* TSerialsEditRegularIssueForm::GetLinkedPatternField(int32_t link) const
{
    return TLinkedMARCTag(holdings_, link, 853).Tag();
}

// Joins the box values to one text, numbering the subfields by position: enumeration from a,
// alternative enumeration from g, chronology from i. Values 31 and 10 with chronology 2024 and 05
// give "$a31 $b10 $i2024 $j05 ", each value followed by a blank. The extra issue number, if one
// was asked for, comes last: "3" under the code k adds "$k3".
std::string TSerialsEditRegularIssueForm::BuildIssueText(const TMARCTag* pattern) const
{
    std::string text;
    const auto write = [&text](char first, const std::vector<std::string>& values) {
        char code = first;
        for (const std::string& value : values) text += std::string("$") + code++ + value + " ";
    };
    const std::vector<std::string> enumeration = EnumerationFrame->GetValues();
    write('a', enumeration);
    write('g', EnumerationFrame->GetAlternativeValues());
    // Chronology moves to a only when no enumeration was entered and the pattern has none either.
    // If the pattern has enumeration and its boxes are merely empty, the dates stay at i and are
    // not mistaken for volume numbers.
    const bool chronologyFirst = enumeration.empty() && (!pattern || !HasEnumeration(*pattern));
    write(chronologyFirst ? 'a' : 'i', ChronologyFrame->GetValues());
    const std::vector<std::string> alternative = ChronologyFrame->GetAlternativeValues();
    // Of the alternative chronology only the first value is written, under the code m.
    if (!alternative.empty()) text += "$m" + alternative.front() + " ";
    if (!extraText_.empty()) text += std::string("$") + extraCode_ + extraText_;
    return text;
}

// Returns the reason for a refusal, or an empty text when the values can be used. Trailing empty
// levels are allowed: "31", "" passes, while "", "10" is refused.
std::string TSerialsEditRegularIssueForm::CheckValues() const
{
    // Each group's enabled boxes in level order; an empty one before a
    // filled one would shift the later values into the wrong subfields.
    std::vector<std::vector<std::string>> groups(4);
    // The boxes are numbered through, first the main levels and then the alternative ones, and go
    // to groups 0 and 1; the chronology rows below go to 2 and 3. The groups are checked apart
    // because each starts at its own subfield code, so an empty main level is no gap for an
    // alternative one. Disabled boxes do not count.
    for (int i = 0; i < TEnumerationEditFrame::kLevels + TEnumerationEditFrame::kAlternativeLevels; ++i) {
        ui::TEdit* box = EnumerationFrame->LevelBox(i);
        if (box->GetEnabled()) groups[i < TEnumerationEditFrame::kLevels ? 0 : 1].push_back(box->GetText());
    }
    for (int i = 0; i < TChronologyEditFrame::kRows + 1; ++i) {
        ui::TComboBox* box = ChronologyFrame->RowBox(i);
        if (box->GetEnabled()) groups[i < TChronologyEditFrame::kRows ? 2 : 3].push_back(box->GetText());
    }
    for (const std::vector<std::string>& group : groups) {
        bool gap = false;
        for (const std::string& value : group) {
            if (!CarriesNoSubfield(value)) return "An issue value may not hold \"$\" or a control character.";
            if (value.empty()) gap = true;
            else if (gap)
                return "Please fill in the levels in order: an empty level may not come before a filled one.";
        }
    }
    return {};
}

TDateTime TSerialsEditRegularIssueForm::GetExpectedDate() const { return ExpectedDateEdit->GetDate(); }
void TSerialsEditRegularIssueForm::SetExpectedDate(TDateTime value) { ExpectedDateEdit->SetDate(value); }

std::optional<TDateTime> TSerialsEditRegularIssueForm::GetReceivedDate() const
{
    // A disabled picker still holds a date, today's at first, so its state has to be asked before
    // its value.
    if (!ReceivedDateEdit->GetEnabled()) return std::nullopt;
    return ReceivedDateEdit->GetDate();
}

void TSerialsEditRegularIssueForm::SetReceivedDate(TDateTime value) { ReceivedDateEdit->SetDate(value); }

// Asks which issue of the period this is when several share the finest chronology value. Returns
// true if no question was needed or it was answered, and false if it was cancelled; the editor
// then stays open.
bool TSerialsEditRegularIssueForm::CheckExtraIssue(const TMARCTag& pattern)
{
    // An answer from an earlier press of OK must not survive, as the values may have been changed
    // since and may no longer need one.
    extraText_.clear();
    const char code = LowestChronologyCode(pattern);
    const std::string frequency = pattern.GetSubfield('w', 0);
    const std::string caption = ChronologyFrame->GetFinestCaption();
    const TSerialsChronoPattern chronology(&pattern);
    const TSerialsRegularity& regularity = chronology.GetRegularity();
    // No question is needed when the frequency is not shorter than the finest level, or when the
    // pattern has regularity entries that are not of the omitted kind.
    if (!IsFrequencyShorterThanLevel(caption, frequency) || (regularity.GetCount() > 0 && !regularity.IsOmitted()))
        return true;
    const std::string value = ChronologyFrame->GetLastValue();
    const std::string& language = ChronologyFrame->GetRecordLanguage();
    std::string display = value;
    if (!chronology.GetMonthLevel().GetCaption().empty()) {
        long long month = 0;
        // A month of one digit is padded before the lookup, so "5" is looked up as "05". The range
        // test further down keeps the index into SerialsMonthCodes between 1 and 12; any other
        // value is shown as it was translated.
        const std::string code = value.size() == 1 ? "0" + value : value;
        display = TranslateMonthValue(code, language);
        // The question names the whole month where the name is the English
        // one; the translations are the short names of the lists.
        if (ReadSerialsInteger(value, month) && month >= 1 && month <= 12 &&
            display == TranslateMonthValue(code, "English"))
            display = SerialsMonthCodes[static_cast<size_t>(month)].Name;
    }
    else if (!chronology.GetSeasonLevel().GetCaption().empty())
        display = TranslateSeasonValue(value, language);
    auto dialog = std::make_unique<TSerialsGetExtraIssueDataForm>(this);
    dialog->Setup(caption, display, value, frequency);
    if (dialog->ShowModal() != ui::mrOk) return false;
    extraText_ = dialog->GetIssueNumber();
    // The number goes into the subfield right after the lowest chronology level: with the month in
    // j it is written to k.
    extraCode_ = static_cast<char>(code + 1);
    return true;
}

void TSerialsEditRegularIssueForm::OKBtnClick()
{
    // The steps run from checks to questions, so the user is not asked anything about values that
    // would be refused. Each early return leaves the editor open with its boxes untouched.
    const TMARCTag* pattern = GetPatternField();
    if (!pattern) return;
    if (const std::string refusal = CheckValues(); !refusal.empty()) {
        ui::MessageDlg(refusal, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (!CheckExtraIssue(*pattern)) return;
    if (BuildIssueText(pattern).empty()) return;
    if (askCount_) {
        auto dialog = std::make_unique<TEditNumberOfExpectedIssuesForm>(this, expectedCount_, minimumCount_);
        // Cancelling this question only keeps the old count; the editor itself is still accepted
        // below.
        if (dialog->ShowModal() == ui::mrOk) expectedCount_ = dialog->Count();
    }
    SetModalResult(ui::mrOk);
}

void TSerialsEditRegularIssueForm::ReceivedDateEditKeyPress(char32_t key) { WarnOfUndo(kUnit, key); }

// ---------------------------------------------------------------------------

TSerialsEditSpecialIssueForm::TSerialsEditSpecialIssueForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsEditSpecialIssueForm");
    SetCaption("Edit Special Issue");
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    TextEdit = new ui::TEdit(this);
    TextEdit->SetName("TextEdit");
    TextEdit->SetMaxLength(2000);
    TextEdit->SetMinSize(360, 0);
    ExpectedDateEdit = MakeDatePicker(this, "ExpectedDateEdit");
    // Both dates of a special issue start out editable, unlike those of the regular editor; the
    // setup methods then close or hide what does not apply.
    ExpectedDateEdit->SetEnabled(true);
    ExpectedDateEdit->SetColor(ui::clWindow);
    ReceivedDateEdit = MakeDatePicker(this, "ReceivedDateEdit");
    ReceivedDateEdit->SetEnabled(true);
    ReceivedDateEdit->SetColor(ui::clWindow);
    ReceivedDateEdit->OnKeyPress = [this](ui::TObject*, char32_t& key) { ReceivedDateEditKeyPress(key); };
    TextLabel = acq_controls::Label(this, "TextLabel", "Extra Issue:", TextEdit);
    ExpectedDateLabel = acq_controls::Label(this, "ExpectedDateLabel", "Date Expected:", ExpectedDateEdit);
    ReceivedDateLabel = acq_controls::Label(this, "ReceivedDateLabel", "Date Received:", ReceivedDateEdit);
    OKBtn = acq_controls::Button(this, "OKBtn", "&OK", 0);
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel", 0);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    // The setup methods fill the same boxes, so loading_ tells their changes from the user's.
    // Without it every issue would count as changed as soon as it was shown.
    const auto changed = [this](ui::TObject*) {
        if (!loading_) changed_ = true;
    };
    TextEdit->OnChange = changed;
    ExpectedDateEdit->OnChange = changed;
    ReceivedDateEdit->OnChange = changed;

    auto& grid = SetGridLayout();
    grid.Add(TextLabel, 0, 0);
    grid.Add(TextEdit, 0, 1);
    grid.Add(ExpectedDateLabel, 1, 0);
    grid.Add(ExpectedDateEdit, 1, 1);
    grid.Add(ReceivedDateLabel, 2, 0);
    grid.Add(ReceivedDateEdit, 2, 1);
    auto* buttons = new ui::TPanel(this);
    buttons->SetName("ButtonPanel");
    buttons->SetBevelOuter(ui::TBevelCut::bvNone);
    auto& row = buttons->SetColumnLayout().AddRow();
    row.AddStretch();
    row.Add(OKBtn);
    row.Add(CancelBtn);
    grid.Add(buttons, 3, 0, 1, 2);
    SetActiveControl(TextEdit);
}

std::string TSerialsEditSpecialIssueForm::Message(const std::string& key, const char* english) const
{
    return SerialsUnitMessage(kUnit, key, english);
}

void TSerialsEditSpecialIssueForm::SetupForAdd()
{
    loading_ = true;
    adding_ = true;
    SetCaption(Message("AddSpecialIssue", "Add Special Issue"));
    ExpectedDateEdit->SetDate(Now());
    ReceivedDateLabel->SetEnabled(false);
    ReceivedDateEdit->SetEnabled(false);
    // This makes GetReceivedDate return no date for the new issue, whatever the disabled picker
    // holds.
    expected_ = true;
    loading_ = false;
}

// Opens an existing special issue. The received date can be edited and is filled only if the issue
// has arrived. A null issue is tolerated: the form then opens without its text and dates.
void TSerialsEditSpecialIssueForm::SetupForIssue(const TXarRecSerialsCheckin* issue, bool isExpected)
{
    loading_ = true;
    adding_ = false;
    issue_ = issue;
    expected_ = isExpected;
    SetCaption(Message("EditSpecialIssue", "Edit Special Issue"));
    if (issue) ExpectedDateEdit->SetDate(issue->GetExpectedDate());
    ReceivedDateLabel->SetEnabled(!isExpected);
    ReceivedDateEdit->SetEnabled(!isExpected);
    if (!isExpected && issue) ReceivedDateEdit->SetDate(issue->GetReceivedDate());
    // A special issue keeps its free text as the record's display text.
    if (issue) TextEdit->SetText(issue->GetIssueText().empty() ? issue->GetDisplayText() : issue->GetIssueText());
    loading_ = false;
}

void TSerialsEditSpecialIssueForm::SetupForText(const std::string& text)
{
    // For a caller that has only the text: the dates are hidden and no issue is kept. The text is
    // filled under loading_, so OK without an edit counts as no change.
    loading_ = true;
    adding_ = false;
    issue_ = nullptr;
    SetCaption(Message("EditSpecialIssue", "Edit Special Issue"));
    TextEdit->SetText(text);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{ExpectedDateLabel, ExpectedDateEdit,
                                                                       ReceivedDateLabel, ReceivedDateEdit})
        control->SetVisible(false);
    loading_ = false;
}

TDateTime TSerialsEditSpecialIssueForm::GetExpectedDate() const { return ExpectedDateEdit->GetDate(); }
// This setter and the two others run with loading_ off, so a change event they cause counts as an
// edit, unlike one from a setup method.
void TSerialsEditSpecialIssueForm::SetExpectedDate(TDateTime value) { ExpectedDateEdit->SetDate(value); }
std::string TSerialsEditSpecialIssueForm::GetText() const { return TextEdit->GetText(); }
void TSerialsEditSpecialIssueForm::SetText(const std::string& text) { TextEdit->SetText(text); }

std::optional<TDateTime> TSerialsEditSpecialIssueForm::GetReceivedDate() const
{
    // The answer depends on how the form was set up and not on the picker, so an expected issue
    // has no received date.
    if (expected_) return std::nullopt;
    return ReceivedDateEdit->GetDate();
}

void TSerialsEditSpecialIssueForm::SetReceivedDate(TDateTime value) { ReceivedDateEdit->SetDate(value); }

void TSerialsEditSpecialIssueForm::OKBtnClick()
{
    // Empty text is refused even if nothing was changed, as the text is all that names a special
    // issue.
    if (GetText().empty()) {
        ui::MessageDlg(Message("EnterFreeText", "Please enter free text for the extra issue."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        if (TextEdit->CanFocus()) TextEdit->SetFocus();
        return;
    }
    // OK on an existing issue with no edit ends as Cancel, so a caller that saves on mrOk has
    // nothing to store. A new issue is accepted in any case once it has text.
    SetModalResult(adding_ || changed_ ? ui::mrOk : ui::mrCancel);
}

void TSerialsEditSpecialIssueForm::ReceivedDateEditKeyPress(char32_t key) { WarnOfUndo(kUnit, key); }

}  // namespace halvex
