/*
 * Lets a user edit a serials pattern and lists the issues the server predicts from it for about a
 * year. Chronology and frequency changes go into pattern_ at once and restart a timer that
 * rebuilds the list; enumeration edits are read from the controls only when the list is built or
 * the pattern is applied or saved. Each list row has its values at the same index in issueValues_,
 * and Omit, Combine and Insert change both together. Apply turns edited rows into the pattern's
 * regularity, then calls OnApply.
 */
#include "client/acqz/serials/pattern_editor_form.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <string>

#include "client/acqz/serials/pattern_storage_forms.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_message.h"
#include "client/serials/serials_calendar_change.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_code_names.h"
#include "client/serials/serials_display.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_pattern_tag_visitor.h"
#include "client/serials/serials_regularity.h"
#include "client/serials/serials_translated_display.h"
#include "client/serials/serials_value.h"
#include "client/serials/serials_value_tag_builder.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Length of the quiet time after the last change before the issue list is asked for again, so that
// several quick changes cost one run of server requests.
constexpr unsigned kPatternRefreshPauseMs = 400;
// Index of "None" in ChronoWords. It must change with that array, because the constructor selects
// the first list's entry by this number.
constexpr int kNoneWord = 4;

// The number a level value ends with (its second part when combined); -1
// when it holds none.
int PatternValueNumber(const TSerialsRangedLevelValue& value)
{
    long long number = 0;
    // Callers read a result below zero as "this level is not present", so a level without a number
    // is left out of a comparison instead of counting as zero.
    return ReadSerialsInteger(TrimSerialsText(value.GetEnd().GetSecond()), number) ? static_cast<int>(number) : -1;
}

// Pads to two digits, so 3 becomes "03" and 12 stays "12".
std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", value);
    return text;
}

// Compares the parts as numbers, so "01" and "1" are the same month. A part that is empty or not a
// number counts as -1, which makes two empty parts equal; the kind must match as well.
bool SameCalendarChange(const TSerialsCalendarChangeValue& a, const TSerialsCalendarChangeValue& b)
{
    const auto number = [](const std::string& text) {
        long long value = -1;
        return ReadSerialsInteger(TrimSerialsText(text), value) ? value : -1;
    };
    return a.Kind == b.Kind && number(a.Month) == number(b.Month) && number(a.Day) == number(b.Day) &&
           number(a.Other) == number(b.Other);
}

// Joins the end values of two issues into one combined value. Only the ends take part: if either
// issue is a range, its start is dropped.
TSerialsRangedLevelValue CombinedEnds(const TSerialsRangedLevelValue& first, const TSerialsRangedLevelValue& second)
{
    TSerialsCombinedLevelValue end = first.GetEnd();
    end.Combine(second.GetEnd());
    return TSerialsRangedLevelValue(end.GetText());
}

}  // namespace

// The order runs from the widest level to the narrowest, with "None" last. FillNextLevel offers
// the words after the chosen one, so a new order would change which levels may follow which.
const char* const TPatternEditorForm::ChronoWords[5] = {"year", "season", "month", "day", "None"};
// Runs parallel to FrequencyCodes: the name at an index belongs to the code at the same index.
// Entry 10 is "Monthly" and character 10 is 'm'. Adding or moving a name means doing the same to
// the codes.
const char* const TPatternEditorForm::FrequencyNames[15] = {
    "Annual",   "Bimonthly",          "Semiweekly",          "Daily",   "Biweekly",  "Semiannual",  "Biennial",
    "Triennial", "Three times a week", "Three times a month", "Monthly", "Quarterly", "Semimonthly",
    "Three times a year", "Weekly"};
const std::string TPatternEditorForm::FrequencyCodes = "abcdefghijmqstw";

// Levels without a units edit or a continuity box hold null there, hence the tests. The radio
// button is left alone, since it must stay clickable to choose that level.
void TPatternEditorEnumControls::SetEnabled(bool enabled)
{
    if (CaptionEdit) CaptionEdit->SetEnabled(enabled);
    if (UnitsEdit) UnitsEdit->SetEnabled(enabled);
    if (ContinuityCheckBox) ContinuityCheckBox->SetEnabled(enabled);
}

// Builds all controls, then sets the starting state under filling_, and only then connects the
// change handlers. The form starts with an empty pattern, so its methods can use pattern_ before
// LoadPattern is called.
TPatternEditorForm::TPatternEditorForm(ui::TComponent* owner, TConnection* connection)
    : THalvexForm(owner), pattern_(std::make_unique<TSerialsPattern>())
{
    SetName("PatternEditorForm");
    SetCaption("Pattern Editor");
    SetPosition(ui::TPosition::poOwnerFormCenter);
    SetHelpContext(3012);

    auto label = [this](const char* caption) {
        auto* made = new ui::TLabel(this);
        made->SetCaption(caption);
        return made;
    };
    auto action = [this](const std::string& name, const std::string& caption) {
        auto* made = new ui::TAction(this);
        made->SetName(name);
        made->SetCaption(caption);
        return made;
    };
    // The button only passes its click on to the linked action, so the work of choosing a level
    // count sits in one handler per group.
    auto radio = [this](const std::string& name, const std::string& caption, ui::TAction* linked) {
        auto* made = new ui::TRadioButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [linked](ui::TObject*) { linked->Execute(); };
        return made;
    };
    // Edits start disabled; choosing a number of levels enables those that belong to it.
    auto edit = [this](const std::string& name) {
        auto* made = new ui::TEdit(this);
        made->SetName(name);
        made->SetEnabled(false);
        return made;
    };
    // Captures the local edit helper by reference, which is fine as it is called only inside the
    // constructor. The handlers set here outlive it and therefore capture just the form.
    auto units = [this, &edit](const std::string& name) {
        ui::TEdit* made = edit(name);
        // Nine digits give at most 999999999, which fits a 32-bit int, so the narrowing cast in
        // ReadEnumeration loses nothing that was typed.
        made->SetMaxLength(9);
        made->SetText("0");
        made->OnKeyPress = [this](ui::TObject* sender, char32_t& key) { UnitsPerEditKeyPress(sender, key); };
        made->OnExit = [this](ui::TObject* sender) { UnitsPerEditExit(sender); };
        return made;
    };
    auto continuity = [this](const std::string& name) {
        auto* made = new ui::TCheckBox(this);
        made->SetName(name);
        made->SetCaption("Continuous");
        made->SetEnabled(false);
        return made;
    };

    OKButton = acq_controls::Button(this, "OKButton", "OK");
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel");
    CancelButton->SetModalResult(ui::mrCancel);
    CancelButton->SetCancel(true);
    ApplyButton = acq_controls::Button(this, "ApplyButton", "Apply");
    PageControl = new ui::TPageControl(this);
    PageControl->SetName("PageControl");
    EnumerationPage = new ui::TTabSheet(this);
    EnumerationPage->SetName("EnumerationPage");
    EnumerationPage->SetCaption("Enumeration");
    EnumerationPage->SetPageControl(PageControl);
    ChronologyPage = new ui::TTabSheet(this);
    ChronologyPage->SetName("ChronologyPage");
    ChronologyPage->SetCaption("Chronology");
    ChronologyPage->SetPageControl(PageControl);

    // Enumeration levels.
    EnumLevelsGroupBox = new ui::TGroupBox(this);
    EnumLevelsGroupBox->SetName("EnumLevelsGroupBox");
    EnumLevelsGroupBox->SetCaption("Enumeration Levels");
    // The position in EnumActions is the number of levels: "None" is 0 and "4" is 4.
    // RadioButtonActionExecute computes the count from that position, so the actions must be added
    // in this order.
    EnumActions.push_back(action("RadioButtonNoneAction", "None"));
    for (int level = 1; level <= 6; ++level)
        EnumActions.push_back(action("RadioButton" + std::to_string(level) + "Action", std::to_string(level)));
    for (ui::TAction* each : EnumActions)
        each->OnExecute = [this](ui::TObject* sender) { RadioButtonActionExecute(sender); };
    RadioButtonNone = radio("RadioButtonNone", "None", EnumActions[0]);
    for (int level = 1; level <= 6; ++level) {
        TPatternEditorEnumControls& group = EnumGroups[level - 1];
        const std::string n = std::to_string(level);
        group.RadioButton = radio("RadioButton" + n, n, EnumActions[static_cast<size_t>(level)]);
        group.CaptionEdit = edit("Level" + n + "CaptionEdit");
        // The first level has no level above it to count units for, so its units edit and
        // continuity box stay null. Code that walks the groups has to test both pointers.
        if (level > 1) {
            group.UnitsEdit = units("Level" + n + "UnitsPerEdit");
            group.ContinuityCheckBox = continuity("Level" + n + "ContinuityCheckBox");
        }
    }
    auto& enumGrid = EnumLevelsGroupBox->SetGridLayout();
    enumGrid.Add(label("Number of Levels:"), 0, 0);
    enumGrid.Add(label("Caption:"), 0, 1);
    enumGrid.Add(label("Units Per Level:"), 0, 2);
    enumGrid.Add(label("Continuity:"), 0, 3);
    enumGrid.Add(RadioButtonNone, 1, 0);
    for (int level = 1; level <= 6; ++level) {
        TPatternEditorEnumControls& group = EnumGroups[level - 1];
        enumGrid.Add(group.RadioButton, level + 1, 0);
        enumGrid.Add(group.CaptionEdit, level + 1, 1);
        if (group.UnitsEdit) enumGrid.Add(group.UnitsEdit, level + 1, 2);
        if (group.ContinuityCheckBox) enumGrid.Add(group.ContinuityCheckBox, level + 1, 3);
    }

    AltEnumLevelsGroupBox = new ui::TGroupBox(this);
    AltEnumLevelsGroupBox->SetName("AltEnumLevelsGroupBox");
    AltEnumLevelsGroupBox->SetCaption("Alternate Enumeration Levels");
    // The same rule holds here: the index in AltActions is the number of alternate levels, from 0
    // to 2.
    AltActions.push_back(action("AltRadioButtonNoneAction", "None"));
    AltActions.push_back(action("AltRadioButton1Action", "1"));
    AltActions.push_back(action("AltRadioButton2Action", "2"));
    for (ui::TAction* each : AltActions)
        each->OnExecute = [this](ui::TObject* sender) { AltRadioButtonActionExecute(sender); };
    AltRadioButtonNone = radio("AltRadioButtonNone", "None", AltActions[0]);
    AltGroups[0].RadioButton = radio("AltRadioButton1", "1", AltActions[1]);
    AltGroups[0].CaptionEdit = edit("AltLevel1CaptionEdit");
    AltGroups[1].RadioButton = radio("AltRadioButton2", "2", AltActions[2]);
    AltGroups[1].CaptionEdit = edit("AltLevel2CaptionEdit");
    // As in the main group, only the second level gets a units edit and a continuity box.
    AltGroups[1].UnitsEdit = units("AltLevel2UnitsPer");
    AltGroups[1].ContinuityCheckBox = continuity("AltLevel2ContinuityCheckBox");
    auto& altGrid = AltEnumLevelsGroupBox->SetGridLayout();
    altGrid.Add(AltRadioButtonNone, 0, 0);
    for (int level = 1; level <= 2; ++level) {
        TPatternEditorEnumControls& group = AltGroups[level - 1];
        altGrid.Add(group.RadioButton, level, 0);
        altGrid.Add(group.CaptionEdit, level, 1);
        if (group.UnitsEdit) altGrid.Add(group.UnitsEdit, level, 2);
        if (group.ContinuityCheckBox) altGrid.Add(group.ContinuityCheckBox, level, 3);
    }
    auto& enumColumn = EnumerationPage->SetColumnLayout();
    enumColumn.Add(EnumLevelsGroupBox);
    enumColumn.Add(AltEnumLevelsGroupBox);
    enumColumn.AddStretch();

    // Chronology levels and frequency.
    BasicChronoGroupBox = new ui::TGroupBox(this);
    BasicChronoGroupBox->SetName("BasicChronoGroupBox");
    BasicChronoGroupBox->SetCaption("Basic Levels and Frequency");
    auto combo = [this](const std::string& name) {
        auto* made = new ui::TComboBox(this);
        made->SetName(name);
        // A pure drop-down list allows no free text, so the text read back from a chronology list
        // is one of the words put into it.
        made->SetStyle(ui::TComboBoxStyle::csDropDownList);
        return made;
    };
    auto display = [this](const std::string& name) {
        auto* made = new ui::TCheckBox(this);
        made->SetName(name);
        made->SetCaption("Display Caption");
        // Code that sets the box while the form is being filled must not count as a click, since
        // that would rebuild the levels from half-filled controls.
        made->OnClick = [this](ui::TObject*) {
            if (!filling_) DisplayCaptionClick();
        };
        return made;
    };
    Level1ChronoCombo = combo("Level1ChronoCombo");
    Level2ChronoCombo = combo("Level2ChronoCombo");
    Level3ChronoCombo = combo("Level3ChronoCombo");
    Level1DisplayCaption = display("Level1DisplayCaption");
    Level2DisplayCaption = display("Level2DisplayCaption");
    Level3DisplayCaption = display("Level3DisplayCaption");
    FrequencyCombo = combo("FrequencyCombo");
    // Filled in array order, because FrequencyComboChange and FillControls use the item index to
    // look up the code.
    for (const char* name : FrequencyNames) FrequencyCombo->GetItems().Add(name);
    auto& chronoGrid = BasicChronoGroupBox->SetGridLayout();
    const char* rowNames[] = {"First Level:", "Second Level:", "Third Level:"};
    ui::TComboBox* lists[] = {Level1ChronoCombo, Level2ChronoCombo, Level3ChronoCombo};
    ui::TCheckBox* boxes[] = {Level1DisplayCaption, Level2DisplayCaption, Level3DisplayCaption};
    for (int row = 0; row < 3; ++row) {
        chronoGrid.Add(label(rowNames[row]), row, 0);
        chronoGrid.Add(lists[row], row, 1);
        chronoGrid.Add(boxes[row], row, 2);
    }
    chronoGrid.Add(label("Frequency:"), 3, 0);
    chronoGrid.Add(FrequencyCombo, 3, 1);

    RegularityGroupBox = new ui::TGroupBox(this);
    RegularityGroupBox->SetName("RegularityGroupBox");
    RegularityGroupBox->SetCaption("Regularity");
    StartDate = new ui::TDateTimePicker(this);
    StartDate->SetName("StartDate");
    RegularityListView = new ui::TListBox(this);
    RegularityListView->SetName("RegularityListView");
    // Several rows can be selected at once: Omit removes all of them and Combine needs exactly
    // two.
    RegularityListView->SetMultiSelect(true);
    RegularityListView->SetExtendedSelect(true);
    CombineButton = acq_controls::Button(this, "CombineButton", "Combine");
    OmitButton = acq_controls::Button(this, "OmitButton", "Omit");
    InsertButton = acq_controls::Button(this, "InsertButton", "Insert");
    ResetButton = acq_controls::Button(this, "ResetButton", "Reset");
    auto& regularity = RegularityGroupBox->SetColumnLayout();
    auto& dateRow = regularity.AddRow();
    dateRow.Add(label("Select Date of First Issue:"));
    dateRow.Add(StartDate);
    dateRow.AddStretch();
    regularity.Add(label("Adjust Regularity Below:"));
    auto& listRow = regularity.AddRow();
    listRow.Add(RegularityListView, 1);
    auto& listButtons = listRow.AddColumn();
    listButtons.Add(CombineButton);
    listButtons.Add(OmitButton);
    listButtons.Add(InsertButton);
    listButtons.Add(ResetButton);
    listButtons.AddStretch();
    auto& chronoColumn = ChronologyPage->SetColumnLayout();
    chronoColumn.Add(BasicChronoGroupBox);
    chronoColumn.Add(RegularityGroupBox, 1);

    auto& column = SetColumnLayout();
    column.Add(PageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    buttons.Add(ApplyButton);
    SetMinSize(560, 500);

    // The pop-up menu.
    PopupMenu = new ui::TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    WhatsThisPopUpItem = ui::AddWhatsThisItem(*PopupMenu, this, "WhatsThisPopUpItem");
    auto* separator = new ui::TMenuItem(this);
    separator->SetCaption("-");
    PopupMenu->GetItems()->Add(separator);
    SaveToDatabasePopUpItemAction = action("SaveToDatabasePopUpItemAction", "Save Pattern To Database");
    SaveToDatabasePopUpItemAction->OnExecute = [this](ui::TObject*) { SaveToDatabasePopUpItemActionExecute(); };
    SaveToDatabasePopUpItem = new ui::TMenuItem(this);
    SaveToDatabasePopUpItem->SetName("SaveToDatabasePopUpItem");
    SaveToDatabasePopUpItem->SetAction(SaveToDatabasePopUpItemAction);
    PopupMenu->GetItems()->Add(SaveToDatabasePopUpItem);
    SetPopupMenu(PopupMenu);

    // These texts are components looked up through GetFormMessage when shown, so the form must own
    // them as long as it can show a message.
    CombineSelect = new TMessageString(this, "CombineSelect", "Please select two adjacent issues for combining.");
    OmittedRegularity = new TMessageString(
        this, "OmittedRegularity",
        "Patterns with omitted regularity values cannot be edited with the Pattern Editor.");
    TooManyIssues = new TMessageString(this, "TooManyIssues",
                                       "The list of issues stops after 400 issues; the server did not reach the end "
                                       "of the year.");

    // Maps controls to help topics. The controls of one column share a number across all levels,
    // which is why the groups are added in loops; null units edits and continuity boxes are
    // skipped.
    std::vector<std::pair<ui::TControl*, int>> contexts = {
        {EnumerationPage, 3013}, {ChronologyPage, 3018}, {Level1ChronoCombo, 3019}, {Level2ChronoCombo, 3020},
        {Level3ChronoCombo, 3021}, {Level1DisplayCaption, 3022}, {Level2DisplayCaption, 3022},
        {Level3DisplayCaption, 3022}, {FrequencyCombo, 3023}, {StartDate, 3024}, {RegularityListView, 3025},
        {CombineButton, 3026}, {OmitButton, 3027}, {InsertButton, 3028}, {ResetButton, 3029}, {OKButton, 3030},
        {CancelButton, 3031}, {ApplyButton, 3032}, {RadioButtonNone, 3014}, {AltRadioButtonNone, 3033}};
    for (const TPatternEditorEnumControls& group : EnumGroups) {
        contexts.push_back({group.RadioButton, 3014});
        contexts.push_back({group.CaptionEdit, 3015});
        if (group.UnitsEdit) contexts.push_back({group.UnitsEdit, 3016});
        if (group.ContinuityCheckBox) contexts.push_back({group.ContinuityCheckBox, 3017});
    }
    for (const TPatternEditorEnumControls& group : AltGroups) {
        contexts.push_back({group.RadioButton, 3033});
        contexts.push_back({group.CaptionEdit, 3034});
        if (group.UnitsEdit) contexts.push_back({group.UnitsEdit, 3035});
        if (group.ContinuityCheckBox) contexts.push_back({group.ContinuityCheckBox, 3036});
    }
    for (const auto& [control, context] : contexts) control->SetHelpContext(context);

    // A change refreshes the list once the user pauses.
    RefreshTimer = new ui::TTimer(this);
    // Starts switched off; ScheduleRefresh turns it on.
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetInterval(kPatternRefreshPauseMs);
    // Works as a one-shot timer. It stops itself before the rebuild, because ResetIssues may send
    // many requests and show message boxes, and another tick during that time could start a second
    // rebuild.
    RefreshTimer->OnTimer = [this](ui::TObject*) {
        RefreshTimer->SetEnabled(false);
        ResetIssues();
    };

    // Creation: both None buttons checked, 1 January of this year, the first
    // chronology list at "None".
    filling_ = true;
    // With filling_ set, the display boxes ignore what the code does to them; the handlers for the
    // lists, the frequency and the date are not connected until this block is done.
    RadioButtonNone->SetChecked(true);
    AltRadioButtonNone->SetChecked(true);
    // Running the action for "None" gives a count of 0 and so leaves every level's edits disabled.
    RadioButtonActionExecute(EnumActions[0]);
    AltRadioButtonActionExecute(AltActions[0]);
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    StartDate->SetDate(EncodeDate(year, 1, 1));
    for (const char* word : ChronoWords) Level1ChronoCombo->GetItems().Add(word);
    Level1ChronoCombo->SetItemIndex(kNoneWord);
    // Passing "None" leaves the lower two lists with that single entry and disabled, until a level
    // above them is chosen.
    FillNextLevel(Level2ChronoCombo, "None");
    FillNextLevel(Level3ChronoCombo, "None");
    filling_ = false;

    // Like the four handlers after it, this one does nothing while filling_ is set, so loading a
    // pattern does not write half-filled lists back into it.
    Level1ChronoCombo->OnChange = [this](ui::TObject*) {
        if (!filling_) Level1ChronoComboChange();
    };
    Level2ChronoCombo->OnChange = [this](ui::TObject*) {
        if (!filling_) Level2ChronoComboChange();
    };
    Level3ChronoCombo->OnChange = [this](ui::TObject*) {
        if (!filling_) Level3ChronoComboChange();
    };
    FrequencyCombo->OnChange = [this](ui::TObject*) {
        if (!filling_) FrequencyComboChange();
    };
    StartDate->OnChange = [this](ui::TObject*) {
        if (!filling_) StartDateChange();
    };
    OmitButton->OnClick = [this](ui::TObject*) { OmitButtonClick(); };
    CombineButton->OnClick = [this](ui::TObject*) { CombineButtonClick(); };
    InsertButton->OnClick = [this](ui::TObject*) { InsertButtonClick(); };
    ResetButton->OnClick = [this](ui::TObject*) { ResetButtonClick(); };
    ApplyButton->OnClick = [this](ui::TObject*) { ApplyButtonClick(); };
    // OK has no fixed modal result of its own here; the click handler sets it after applying, so
    // the form closes only when that went through.
    OKButton->OnClick = [this](ui::TObject*) { OKButtonClick(); };
    OKButton->SetDefault(true);

    // The tab order goes through all radio buttons first and then level by level through the
    // edits, separately for the main and the alternate group. Null controls are left out.
    std::vector<ui::TControl*> order = {PageControl, RadioButtonNone};
    for (const TPatternEditorEnumControls& group : EnumGroups) order.push_back(group.RadioButton);
    for (const TPatternEditorEnumControls& group : EnumGroups)
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{group.CaptionEdit, group.UnitsEdit,
                                                                           group.ContinuityCheckBox})
            if (control) order.push_back(control);
    order.push_back(AltRadioButtonNone);
    for (const TPatternEditorEnumControls& group : AltGroups) order.push_back(group.RadioButton);
    for (const TPatternEditorEnumControls& group : AltGroups)
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{group.CaptionEdit, group.UnitsEdit,
                                                                           group.ContinuityCheckBox})
            if (control) order.push_back(control);
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{Level1ChronoCombo, Level1DisplayCaption, Level2ChronoCombo,
                                              Level2DisplayCaption, Level3ChronoCombo, Level3DisplayCaption,
                                              FrequencyCombo, StartDate, RegularityListView, CombineButton,
                                              OmitButton, InsertButton, ResetButton, OKButton, CancelButton,
                                              ApplyButton})
        order.push_back(control);
    ui::SetTabOrder(order);
    PageControl->SetActivePage(EnumerationPage);
    SetActiveControl(PageControl);
    SetConnection(connection);
    ConnectionChanged();
}

TPatternEditorForm::~TPatternEditorForm() = default;

// Without a connection there are no predictions, so the start date, the issue list and its buttons
// are disabled together through their group.
void TPatternEditorForm::ConnectionChanged() { RegularityGroupBox->SetEnabled(GetConnection() != nullptr); }

// Returns 0 without opening when LoadPattern has refused the pattern. A caller must load first and
// then show, and must expect a result that is neither OK nor Cancel.
int TPatternEditorForm::ShowModal()
{
    if (!showable_) return 0;
    return static_cast<int>(THalvexForm::ShowModal());
}

std::vector<std::string> TPatternEditorForm::IssueTexts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < RegularityListView->GetItems().GetCount(); ++i)
        texts.push_back(RegularityListView->GetItems().Get(i));
    return texts;
}

// ---- the level radio buttons and the units

void TPatternEditorForm::RadioButtonActionExecute(ui::TObject* sender)
{
    auto* chosen = dynamic_cast<ui::TAction*>(sender);
    // The sender has to be the action, not the radio button, as its place in EnumActions gives the
    // number of levels.
    HX_ASSERT(chosen != nullptr, "patterneditor: the enumeration levels need an action");
    const auto found = std::find(EnumActions.begin(), EnumActions.end(), chosen);
    // Choosing "3" gives index 3 and enables groups 0, 1 and 2. An action that is not in the
    // vector would give 7, which the loop's upper bound cuts to 6.
    const int levels = static_cast<int>(found - EnumActions.begin());
    // Everything is disabled first, so going down from five levels to two also turns off levels
    // three to five.
    for (TPatternEditorEnumControls& group : EnumGroups) group.SetEnabled(false);
    for (int level = 0; level < levels && level < 6; ++level) EnumGroups[level].SetEnabled(true);
}

// Same method as for the main levels, with at most two groups to enable.
void TPatternEditorForm::AltRadioButtonActionExecute(ui::TObject* sender)
{
    auto* chosen = dynamic_cast<ui::TAction*>(sender);
    HX_ASSERT(chosen != nullptr, "patterneditor: the alternative levels need an action");
    const auto found = std::find(AltActions.begin(), AltActions.end(), chosen);
    const int levels = static_cast<int>(found - AltActions.begin());
    for (TPatternEditorEnumControls& group : AltGroups) group.SetEnabled(false);
    for (int level = 0; level < levels && level < 2; ++level) AltGroups[level].SetEnabled(true);
}

void TPatternEditorForm::UnitsPerEditKeyPress(ui::TObject*, char32_t& key)
{
    // Setting the key to 0 discards it. Digits and backspace (8) pass, so signs, points and
    // letters cannot be typed.
    if (!((key >= U'0' && key <= U'9') || key == 8)) key = 0;
}

// An emptied edit goes back to "0" on leaving, so the user sees the value that ReadEnumeration
// would use for it anyway.
void TPatternEditorForm::UnitsPerEditExit(ui::TObject* sender)
{
    if (auto* units = dynamic_cast<ui::TEdit*>(sender); units && units->GetText().empty()) units->SetText("0");
}

// ---- the chronology lists

void TPatternEditorForm::FillNextLevel(ui::TComboBox* list, const std::string& word)
{
    // The old flag is restored instead of being set to false, because FillControls calls this in
    // the middle of its own filling and still needs the handlers quiet afterwards.
    const bool was = filling_;
    filling_ = true;
    list->GetItems().Clear();
    if (word != "None") {
        bool after = false;
        // The flag is set after the word has been compared, so the chosen word itself is not
        // offered again one level down.
        for (const char* each : ChronoWords) {
            if (after) list->GetItems().Add(each);
            if (word == each) after = true;
        }
        list->SetEnabled(true);
    } else {
        list->GetItems().Add("None");
        list->SetEnabled(false);
    }
    // "None" is the last entry in both branches, so a refilled list starts with no level chosen.
    list->SetItemIndex(list->GetItems().GetCount() - 1);
    filling_ = was;
}

void TPatternEditorForm::Level1ChronoComboChange()
{
    // Refilling the second list puts it back to "None", so the third one has to be reset as well;
    // a third level cannot stay under an empty second one.
    FillNextLevel(Level2ChronoCombo, Level1ChronoCombo->GetText());
    FillNextLevel(Level3ChronoCombo, "None");
    RebuildChronoLevels();
    ScheduleRefresh();
}

void TPatternEditorForm::Level2ChronoComboChange()
{
    FillNextLevel(Level3ChronoCombo, Level2ChronoCombo->GetText());
    RebuildChronoLevels();
    ScheduleRefresh();
}

// Nothing depends on the third list, so it only updates the pattern and the issue list.
void TPatternEditorForm::Level3ChronoComboChange()
{
    RebuildChronoLevels();
    ScheduleRefresh();
}

void TPatternEditorForm::DisplayCaptionClick()
{
    RebuildChronoLevels();
    ScheduleRefresh();
}

void TPatternEditorForm::StartDateChange()
{
    // The levels are read again from the lists; the date itself is used later, when the calendar
    // change and the first issue are worked out from StartDate.
    RebuildChronoLevels();
    ScheduleRefresh();
}

void TPatternEditorForm::ResetButtonClick()
{
    // The list is rebuilt right away, so a waiting timer is stopped; otherwise it would repeat all
    // the requests a moment later and discard edits made in between.
    RefreshTimer->SetEnabled(false);
    RebuildChronoLevels();
    ResetIssues();
}

// Turns the chosen index into its one-letter code, for example 11 ("Quarterly") into "q". With
// nothing selected the index is -1 and the pattern keeps the frequency it had.
void TPatternEditorForm::FrequencyComboChange()
{
    const int index = FrequencyCombo->GetItemIndex();
    if (index >= 0 && index < static_cast<int>(FrequencyCodes.size()))
        pattern_->GetChronoPattern().SetFrequency(
            std::make_unique<TSerialsIncrementValue>(std::string(1, FrequencyCodes[static_cast<size_t>(index)])));
    ScheduleRefresh();
}

// Writes the three lists into the pattern. The levels in the pattern are kept by kind, not by row,
// so a row's word decides which of the four it fills.
void TPatternEditorForm::RebuildChronoLevels()
{
    TSerialsChronoPattern& chrono = pattern_->GetChronoPattern();
    // All four levels are emptied first. Without this, changing a row from "season" to "month"
    // would leave the season in the pattern beside the month.
    chrono.SetYearLevel(std::make_unique<TSerialsPatternLevel>());
    chrono.SetSeasonLevel(std::make_unique<TSerialsPatternLevel>());
    chrono.SetMonthLevel(std::make_unique<TSerialsPatternLevel>());
    chrono.SetDayLevel(std::make_unique<TSerialsPatternLevel>());
    const ui::TComboBox* lists[] = {Level1ChronoCombo, Level2ChronoCombo, Level3ChronoCombo};
    const ui::TCheckBox* boxes[] = {Level1DisplayCaption, Level2DisplayCaption, Level3DisplayCaption};
    for (int row = 0; row < 3; ++row) {
        const std::string word = lists[row]->GetText();
        // A hidden caption is written in parentheses.
        auto level = std::make_unique<TSerialsPatternLevel>(boxes[row]->GetChecked() ? word : "(" + word + ")");
        switch (ChronologyCaptionKind(word)) {
        case ckMonth: chrono.SetMonthLevel(std::move(level)); break;
        case ckSeason: chrono.SetSeasonLevel(std::move(level)); break;
        case ckDay: chrono.SetDayLevel(std::move(level)); break;
        case ckYear: chrono.SetYearLevel(std::move(level)); break;
        // A word that matches none of the four kinds adds no level.
        default: break;
        }
    }
}

void TPatternEditorForm::SelectChronoWord(ui::TComboBox* list, const std::string& word)
{
    // A word that the list does not offer leaves the selection as it is.
    const int index = list->GetItems().IndexOf(word);
    if (index >= 0) list->SetItemIndex(index);
}

// ---- the enumeration

void TPatternEditorForm::ReadEnumeration()
{
    // Replaces all six main and both alternate levels with what the edits hold now. The caption
    // and units edits have no change handler that updates the pattern, so this must run before the
    // pattern is used or sent.
    TSerialsEnumPattern& enumeration = pattern_->GetEnumPattern();
    const auto read = [](const TPatternEditorEnumControls& group) {
        auto level = std::make_unique<TSerialsPatternLevel>(group.CaptionEdit->GetText());
        if (group.UnitsEdit) {
            long long units = 0;
            // Text that cannot be read as a number counts as 0 units.
            level->SetUnitsPerNextLevel(ReadSerialsInteger(group.UnitsEdit->GetText(), units)
                                            ? static_cast<int>(units)
                                            : 0);
        }
        if (group.ContinuityCheckBox) level->SetContinuous(group.ContinuityCheckBox->GetChecked());
        return level;
    };
    for (int level = 1; level <= 6; ++level) enumeration.SetEnum(level, read(EnumGroups[level - 1]));
    for (int level = 1; level <= 2; ++level) enumeration.SetAltEnum(level, read(AltGroups[level - 1]));
}

// Builds a new field from the pattern as it stands in memory. Callers first bring pattern_ up to
// date with ReadEnumeration and the Derive methods, since the visitor does not look at the
// controls.
std::unique_ptr<TMARCTag> TPatternEditorForm::PatternField() const
{
    TSerialsPatternTagVisitor visitor;
    pattern_->Accept(visitor);
    return visitor.GetTag();
}

// ---- loading

void TPatternEditorForm::LoadPattern(std::unique_ptr<TSerialsPattern> pattern)
{
    // The form takes ownership of the pattern; null gives an empty one, so pattern_ is not null
    // afterwards.
    pattern_ = pattern ? std::move(pattern) : std::make_unique<TSerialsPattern>();
    if (pattern_->GetChronoPattern().GetRegularity().IsOmitted() &&
        pattern_->GetChronoPattern().GetRegularity().GetCount() > 0) {
        ui::MessageDlg(GetFormMessage(this, OmittedRegularity), ui::TMsgDlgType::mtError, ui::mbOK);
        // The refused pattern is not put into the controls, and ShowModal will not open the form.
        // An omitted regularity without any values does not count and can be edited.
        showable_ = false;
        return;
    }
    // The controls must be filled before the issues are listed: RefreshIssues reads the
    // enumeration back from the edits and would otherwise overwrite the loaded levels with empty
    // ones. ResetIssues is not used here because it would clear the loaded regularity, which
    // supplies the first issue.
    FillControls();
    RefreshIssues();
}

void TPatternEditorForm::FillControls()
{
    // If the change handlers ran now, RebuildChronoLevels would replace the loaded levels with
    // whatever the half-filled lists show.
    filling_ = true;
    const TSerialsEnumPattern& enumeration = pattern_->GetEnumPattern();
    const auto fill = [](TPatternEditorEnumControls& group, const TSerialsPatternLevel* level) {
        // A level without a caption is unused, so its controls keep their starting state.
        if (!level || level->GetCaption(true).empty()) return;
        // Checking the button runs its action.
        group.RadioButton->SetChecked(true);
        group.CaptionEdit->SetText(level->GetCaption());
        if (group.UnitsEdit) group.UnitsEdit->SetText(std::to_string(level->GetUnitsPerNextLevel()));
        if (group.ContinuityCheckBox) group.ContinuityCheckBox->SetChecked(level->IsContinuous());
    };
    // Levels are filled in rising order, so the last button checked is that of the highest level
    // with a caption, and its action enables all levels up to there.
    for (int level = 1; level <= 6; ++level) fill(EnumGroups[level - 1], enumeration.GetEnum(level));
    for (int level = 1; level <= 2; ++level) fill(AltGroups[level - 1], enumeration.GetAltEnum(level));

    const TSerialsChronoPattern& chrono = pattern_->GetChronoPattern();
    ui::TComboBox* lists[] = {Level1ChronoCombo, Level2ChronoCombo, Level3ChronoCombo};
    ui::TCheckBox* boxes[] = {Level1DisplayCaption, Level2DisplayCaption, Level3DisplayCaption};
    int row = 0;
    // Puts one level into the next free row. Levels without a caption take no row, so a pattern
    // with only month and day uses the first row for the month and the second for the day.
    const auto take = [&](const TSerialsPatternLevel& level, const char* word) {
        if (level.GetCaption(true).empty() || row > 2) return;
        SelectChronoWord(lists[row], word);
        boxes[row]->SetChecked(level.GetDisplayCaption());
        // The list below must be given its words before the next level is selected in it, since
        // SelectChronoWord finds only words that are already there.
        if (row < 2) FillNextLevel(lists[row + 1], word);
        ++row;
    };
    take(chrono.GetYearLevel(), "year");
    // Season and month exclude each other here; when a pattern has both, the season is shown.
    if (!chrono.GetSeasonLevel().GetCaption(true).empty())
        take(chrono.GetSeasonLevel(), "season");
    else
        take(chrono.GetMonthLevel(), "month");
    take(chrono.GetDayLevel(), "day");

    if (const TSerialsIncrementValue* frequency = chrono.GetFrequency()) {
        // A code that is not in the table leaves the frequency list without a new choice, while
        // the pattern itself keeps the code.
        const size_t position = FrequencyCodes.find(frequency->GetCode());
        if (position != std::string::npos) FrequencyCombo->SetItemIndex(static_cast<int>(position));
    }
    // The loaded values count as unedited, so Apply writes them back as they came until the user
    // changes the list.
    if (chrono.GetRegularity().GetCount() > 0) regularityEdited_ = false;

    int year = 0, month = 0, day = 0;
    DecodeDate(StartDate->GetDate(), year, month, day);
    // Takes month and day of the first issue from the first calendar change, with the year left as
    // it is in StartDate. With 1 January showing and a change of month 7, day 1, the date becomes
    // 1 July of the same year. Numbers outside 1 to 12 or 1 to 31 are ignored.
    if (chrono.GetCalendarChange().GetCount() > 0) {
        const TSerialsCalendarChangeValue& change = chrono.GetCalendarChange().GetValue(0);
        long long number = 0;
        if (!chrono.GetMonthLevel().GetCaption().empty() && ReadSerialsInteger(change.Month, number) && number >= 1 &&
            number <= 12)
            month = static_cast<int>(number);
        if (!chrono.GetDayLevel().GetCaption().empty() && ReadSerialsInteger(change.Day, number) && number >= 1 &&
            number <= 31)
            day = static_cast<int>(number);
    }
    TDateTime start = 0;
    // The ranges are tested apart from each other, so 31 April can still come out here. It cannot
    // be encoded, and the date on show then stays.
    if (TryEncodeDate(year, month, day, start)) StartDate->SetDate(start);
    filling_ = false;
}

// ---- the issue list

void TPatternEditorForm::ScheduleRefresh()
{
    // Switching the timer off and on starts the interval again, so the list is rebuilt only after
    // a full pause since the latest change.
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetEnabled(true);
}

bool TPatternEditorForm::IsRefreshPending() const { return RefreshTimer->GetEnabled(); }

// Does at once what the timer would have done later, and does nothing when no change is waiting.
// The timer is stopped first so that the rebuild does not happen twice.
void TPatternEditorForm::RefreshNowIfPending()
{
    if (!IsRefreshPending()) return;
    RefreshTimer->SetEnabled(false);
    ResetIssues();
}

// Starts the list over from the start date, dropping the user's omissions, combinations and
// insertions.
void TPatternEditorForm::ResetIssues()
{
    // RefreshIssues only appends rows, so the old ones must go first, and list and values must be
    // cleared together to keep their indexes equal.
    RegularityListView->GetItems().Clear();
    issueValues_.clear();
    // With the regularity empty, the first issue is built from the start date and no longer from
    // the first stored value.
    pattern_->GetChronoPattern().GetRegularity().Clear();
    regularityEdited_ = false;
    RefreshIssues();
}

std::string TPatternEditorForm::ChronoText(const TSerialsChronoValues& values) const
{
    // The pattern is passed along with the values when the row text is made. An empty language
    // leaves the display at its own setting.
    TSerialsChronoDisplay display(&values, true, pattern_.get());
    if (!language_.empty()) display.SetLanguage(language_);
    return display.GetDisplay();
}

// December, January and February give "24", March to May "21", June to August "22" and the rest
// "23"; July is therefore "22". December is tested together with the first months because the
// year's end and start share a code.
std::string TPatternEditorForm::SeasonOfMonth(int month)
{
    if (month == 12 || month <= 2) return "24";
    if (month <= 5) return "21";
    if (month <= 8) return "22";
    return "23";
}

// Past the end of the year: a later year, and the season or month and day
// at or after the start date's, taken as one key so that a start on the
// 31st still ends after one year.
bool TPatternEditorForm::PastTheYear(const TSerialsChronoValues& issue) const
{
    int startYear = 0, startMonth = 0, startDay = 0;
    DecodeDate(StartDate->GetDate(), startYear, startMonth, startDay);
    // An issue without a readable year counts as -1 and so is not past the end.
    if (PatternValueNumber(issue.GetYear()) <= startYear) return false;
    std::vector<int> have, from;
    // Season and month are alternatives here: the month is compared only when the issue has no
    // season. The start date's month is turned into a season code so that both sides use the same
    // numbers.
    if (const int season = PatternValueNumber(issue.GetSeason()); season >= 0) {
        have.push_back(season);
        from.push_back(std::stoi(SeasonOfMonth(startMonth)));
    } else if (const int month = PatternValueNumber(issue.GetMonth()); month >= 0) {
        have.push_back(month);
        from.push_back(startMonth);
    }
    if (const int day = PatternValueNumber(issue.GetDay()); day >= 0) {
        have.push_back(day);
        from.push_back(startDay);
    }
    // Vectors compare element by element, the first difference deciding. With a start on 31
    // January, 28 February of the next year gives {2, 28} against {1, 31} and ends the list,
    // although 28 is less than 31. For a year-only pattern both are empty and equal, so the first
    // later year ends it.
    return have >= from;
}

void TPatternEditorForm::AddIssueRow(int index, std::unique_ptr<TSerialsChronoValues> values)
{
    // The text is made first, since the values are moved away below.
    const std::string text = ChronoText(*values);
    // An index outside the present rows, such as -1, means append. Both branches change the list
    // and issueValues_ at the same place; the other methods rely on that to find a row's values.
    if (index < 0 || index >= static_cast<int>(issueValues_.size())) {
        RegularityListView->GetItems().Add(text);
        issueValues_.push_back(std::move(values));
    } else {
        RegularityListView->GetItems().Insert(index, text);
        issueValues_.insert(issueValues_.begin() + index, std::move(values));
    }
}

// Asks the server for one issue after another, feeding each answer back as the next question, and
// adds a row for each. It stops after about a year, when an issue repeats, at the limit, or on the
// first failure. Rows listed up to then stay.
void TPatternEditorForm::RefreshIssues()
{
    // Both calls must come before PatternField, so that the field sent to the server holds the
    // present captions, units and start date.
    ReadEnumeration();
    DeriveCalendarChange();
    const std::unique_ptr<TMARCTag> patternField = PatternField();
    // A blank code means that no chronology level was found, and the caption is then left empty.
    const char code = LowestChronologyCode(*patternField);
    const std::string caption = code == ' ' ? std::string() : patternField->GetSubfield(code, 0);
    const std::string frequency = patternField->GetSubfield('w', 0);
    TConnection* connection = GetConnection();
    const TSerialsChronoPattern& chrono = pattern_->GetChronoPattern();
    // A prediction needs a server and a year level; without them the list is left as it stands and
    // no message appears.
    if (!connection || chrono.GetYearLevel().GetCaption().empty()) return;
    TSerialsRegularity& regularity = chrono.GetRegularity();
    // When issues come more often than the lowest level can tell apart, a usable regularity has to
    // say which ones exist. Without one there is nothing sensible to list.
    if (IsFrequencyShorterThanLevel(caption, frequency) && (regularity.GetCount() == 0 || regularity.IsOmitted()))
        return;
    if (!chrono.GetFrequency()) return;

    // Every level with a caption gets the value 1. These values are not advanced in the loop, as
    // only the dates of each prediction are kept and shown.
    TSerialsEnumValues enumValues;
    for (int level = 1; level <= 6; ++level)
        if (!EnumGroups[level - 1].CaptionEdit->GetText().empty())
            enumValues.SetEnum(level, std::make_unique<TSerialsRangedLevelValue>("1"));
    for (int level = 1; level <= 2; ++level)
        if (!AltGroups[level - 1].CaptionEdit->GetText().empty())
            enumValues.SetAltEnum(level, std::make_unique<TSerialsRangedLevelValue>("1"));

    // The first issue: the regularity's first value, then the start date
    // for each level with a caption and no value yet.
    std::unique_ptr<TSerialsChronoValues> current =
        regularity.GetCount() > 0 ? TSerialsRegularityValueConverter::Create(regularity.GetValue(0))
                                  : TSerialsChronoValues::CreateEmpty();
    int year = 0, month = 0, day = 0;
    DecodeDate(StartDate->GetDate(), year, month, day);
    // A regularity value holds no year, so it is taken from the start date in either case.
    current->SetYear(TSerialsRangedLevelValue(std::to_string(year)));
    // Values that came from the regularity are kept; only missing ones are filled. A monthly
    // pattern starting on 1 March without a regularity gets the month "03".
    if (!chrono.GetSeasonLevel().GetCaption().empty() && current->GetSeason().GetText().empty())
        current->SetSeason(TSerialsRangedLevelValue(SeasonOfMonth(month)));
    if (!chrono.GetMonthLevel().GetCaption().empty() && current->GetMonth().GetText().empty())
        current->SetMonth(TSerialsRangedLevelValue(TwoDigits(month)));
    if (!chrono.GetDayLevel().GetCaption().empty() && current->GetDay().GetText().empty())
        current->SetDay(TSerialsRangedLevelValue(TwoDigits(day)));

    const TSerialsChronoValues* previous = nullptr;
    bool succeeded = true;
    std::string diagnostic;
    // The comparison with the row before guards against a server that answers with the same issue
    // again, which would otherwise repeat until the limit.
    while (succeeded && !PastTheYear(*current) && (!previous || current->Compare(previous) != 0)) {
        // The count covers all rows in the list. At the limit the user is told that the year is
        // incomplete, and the rows stay.
        if (static_cast<int>(issueValues_.size()) >= kMaxIssues) {
            ui::MessageDlg(GetFormMessage(this, TooManyIssues), ui::TMsgDlgType::mtWarning, ui::mbOK);
            return;
        }
        // Built before the row is added, because AddIssueRow takes the values over and leaves
        // current null.
        const std::unique_ptr<TMARCTag> issueField = TSerialsValueTagBuilder::Create(enumValues, *current);
        AddIssueRow(-1, std::move(current));
        // Points at the object owned by issueValues_. The object keeps its address when the vector
        // grows, so the pointer is good for the next comparison.
        previous = issueValues_.back().get();

        TXarSerialsPredictRequest request(connection);
        request.SetIssueText(PatternSubfieldsText(*issueField));
        request.SetPatternText(PatternSubfieldsText(*patternField));
        std::unique_ptr<TXarMessage> reply;
        // A failed request ends the listing with its message; letting the exception out would
        // leave the form through a timer or button handler.
        try {
            reply = connection->SendRequest(request);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        // A null reply also gives null here and in the cast below, so it ends in the general
        // message, while an error reply shows the server's own text.
        auto* predicted = dynamic_cast<TXarSerialsPredictResponse*>(reply.get());
        if (!predicted) {
            auto* error = dynamic_cast<TXarError*>(reply.get());
            ui::MessageDlg(error ? error->GetText() : std::string("The server sent no prediction."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        succeeded = predicted->Succeeded();
        // A refused prediction ends the list. The text is kept and shown after the loop; without
        // one the list just stops.
        if (!succeeded) {
            if (predicted->HasDiagnostic()) diagnostic = predicted->GetDiagnosticText();
            break;
        }
        // The reply holds subfields only, so two blanks are put in front as the indicators a field
        // text starts with.
        const std::unique_ptr<TMARCTag> next =
            TMARCTagFactory::CreateTagFromText(nullptr, 863, "  " + predicted->GetNextIssueText());
        current = TSerialsChronoValues::CreateFromField(next.get(), patternField.get());
    }
    if (!succeeded && !diagnostic.empty()) ui::MessageDlg(diagnostic, ui::TMsgDlgType::mtWarning, ui::mbOK);
}

// ---- omit, combine, insert

void TPatternEditorForm::OmitButtonClick()
{
    // Runs from the last row to the first, so deleting a row does not shift those still to be
    // looked at. The values are erased at the same index to keep both in step.
    for (int row = RegularityListView->GetItems().GetCount() - 1; row >= 0; --row) {
        if (!RegularityListView->GetSelected(row)) continue;
        RegularityListView->GetItems().Delete(row);
        issueValues_.erase(issueValues_.begin() + row);
    }
    // From now on Apply writes the rows as the regularity.
    regularityEdited_ = true;
}

void TPatternEditorForm::CombineButtonClick()
{
    int first = -1;
    for (int row = 0; row < RegularityListView->GetItems().GetCount(); ++row)
        if (RegularityListView->GetSelected(row)) {
            first = row;
            break;
        }
    // Exactly two rows must be selected and the second must directly follow the first. The index
    // is tested against the count before the row after it is asked for.
    if (RegularityListView->GetSelCount() != 2 || first < 0 || first + 1 >= RegularityListView->GetItems().GetCount() ||
        !RegularityListView->GetSelected(first + 1)) {
        ui::MessageDlg(GetFormMessage(this, CombineSelect), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The first issue is changed in place and takes up the second, whose values are still needed
    // for all four parts; only then may the second row be erased.
    TSerialsChronoValues& one = *issueValues_[static_cast<size_t>(first)];
    const TSerialsChronoValues& two = *issueValues_[static_cast<size_t>(first + 1)];
    one.SetYear(CombinedEnds(one.GetYear(), two.GetYear()));
    one.SetSeason(CombinedEnds(one.GetSeason(), two.GetSeason()));
    one.SetMonth(CombinedEnds(one.GetMonth(), two.GetMonth()));
    one.SetDay(CombinedEnds(one.GetDay(), two.GetDay()));
    RegularityListView->GetItems().Delete(first + 1);
    issueValues_.erase(issueValues_.begin() + first + 1);
    // The row text does not follow the values by itself, so it is written again from the combined
    // ones.
    RegularityListView->GetItems().Put(first, ChronoText(one));
    regularityEdited_ = true;
}

void TPatternEditorForm::InsertButtonClick()
{
    auto* dialog = new TInsertIssueForm(this);
    dialog->Setup(pattern_->GetChronoPattern(), language_);
    if (dialog->ShowModal() == ui::mrOk) {
        std::unique_ptr<TSerialsChronoValues> values = dialog->GetValues();
        // Looks for the first issue later than the new one and puts it in front of that. If there
        // is none, -1 appends it; an issue equal to an existing one goes behind it.
        int at = -1;
        for (size_t i = 0; i < issueValues_.size(); ++i)
            if (values->Compare(issueValues_[i].get()) < 0) {
                at = static_cast<int>(i);
                break;
            }
        AddIssueRow(at, std::move(values));
        regularityEdited_ = true;
    }
    // The dialog is freed after OK and Cancel alike, and only after its values have been read.
    ui::TComponent::Free(dialog);
}

// ---- Apply and OK

void TPatternEditorForm::DeriveRegularity()
{
    // An untouched list leaves the regularity alone: a loaded one stays as it was, and one cleared
    // by ResetIssues stays empty, because the prediction alone describes those issues.
    if (!regularityEdited_) return;
    const TSerialsChronoPattern& chrono = pattern_->GetChronoPattern();
    TSerialsRegularity& regularity = chrono.GetRegularity();
    regularity.SetOmitted(false);
    // The narrowest level in use decides what the regularity counts in: day before month before
    // season.
    if (!chrono.GetDayLevel().GetCaption().empty())
        regularity.SetChronologyCode(TSerialsRegularity::rcDay);
    else if (!chrono.GetMonthLevel().GetCaption().empty())
        regularity.SetChronologyCode(TSerialsRegularity::rcMonth);
    else if (!chrono.GetSeasonLevel().GetCaption().empty())
        regularity.SetChronologyCode(TSerialsRegularity::rcSeason);
    // With neither day, month nor season there may be no unit to write, as with a year-only
    // pattern. This leaves before the clearing, so existing values are not lost.
    if (regularity.GetChronologyCode() == TSerialsRegularity::rcNone) return;
    // The listed rows replace the old values completely, one value for each row, so omitted issues
    // are missing and a combined pair counts once.
    regularity.Clear();
    for (const auto& values : issueValues_) regularity.Add(TSerialsValueConverter::Create(*values));
}

// Makes the first calendar change of the pattern match the start date. It may run many times in a
// session, so it has to find and replace its own earlier value and leave other changes in place.
void TPatternEditorForm::DeriveCalendarChange()
{
    const TSerialsChronoPattern& chrono = pattern_->GetChronoPattern();
    int year = 0, month = 0, day = 0;
    DecodeDate(StartDate->GetDate(), year, month, day);
    std::optional<TSerialsCalendarChangeValue> derived;
    // A season is stored as its code: a start in April gives "21". With month and day levels, 1
    // July gives month "7" and day "1"; with a month level alone the day is left out.
    if (!chrono.GetSeasonLevel().GetCaption().empty()) {
        derived.emplace();
        derived->Kind = TSerialsCalendarChangeValue::ccOther;
        derived->Other = SeasonOfMonth(month);
    } else if (!chrono.GetMonthLevel().GetCaption().empty()) {
        derived.emplace();
        derived->Kind = TSerialsCalendarChangeValue::ccMonth;
        derived->Month = std::to_string(month);
        if (!chrono.GetDayLevel().GetCaption().empty()) {
            derived->Kind = TSerialsCalendarChangeValue::ccMonthDay;
            derived->Day = std::to_string(day);
        }
    }
    // The start date's value stands once: the one derived before and an
    // equal loaded one give way to it.
    TSerialsCalendarChange& change = chrono.GetCalendarChange();
    std::vector<TSerialsCalendarChangeValue> kept;
    for (int i = 0; i < change.GetCount(); ++i) {
        const TSerialsCalendarChangeValue& value = change.GetValue(i);
        // Moving the start from 1 January to 1 July drops the January change that was derived
        // before; otherwise each new date would leave another change behind.
        if (derivedChange_ && SameCalendarChange(value, *derivedChange_)) continue;
        if (derived && SameCalendarChange(value, *derived)) continue;
        kept.push_back(value);
    }
    // The values to keep were copied out first, because clearing would destroy the ones the
    // references point to.
    change.Clear();
    // The derived change goes in front, as FillControls reads the start date from the first one
    // when the pattern is loaded again.
    if (derived) change.Add(std::make_unique<TSerialsCalendarChangeValue>(*derived));
    for (const TSerialsCalendarChangeValue& value : kept)
        change.Add(std::make_unique<TSerialsCalendarChangeValue>(value));
    // Remembered for the next run, even when nothing was derived.
    derivedChange_ = derived;
}

void TPatternEditorForm::ApplyButtonClick()
{
    // A change still waiting for the pause is listed first.
    RefreshNowIfPending();
    // Caption, units and continuity edits start no refresh, so they are picked up here even when
    // none was waiting.
    ReadEnumeration();
    // Runs after the waiting refresh, which may have rebuilt the rows that the regularity is made
    // from.
    DeriveRegularity();
    DeriveCalendarChange();
    // The callback is optional. It gets the form with pattern_ already up to date.
    if (OnApply) OnApply(*this);
}

void TPatternEditorForm::OKButtonClick()
{
    // Applies while the form is still open. If the callback throws, the modal result is not set
    // and the form stays.
    ApplyButtonClick();
    SetModalResult(ui::mrOk);
}

void TPatternEditorForm::SaveToDatabasePopUpItemActionExecute()
{
    // Brings the pattern up to date in the same three steps as Apply, but without calling OnApply:
    // saving does not hand the pattern to the form's caller.
    ReadEnumeration();
    DeriveRegularity();
    DeriveCalendarChange();
    const std::unique_ptr<TMARCTag> field = PatternField();
    auto* save = new TSavePatternForm(this, GetConnection());
    // The two blanks stand for the field's indicators, in front of its subfields.
    save->Execute("  " + PatternSubfieldsText(*field));
    save->Release();
}

// ---- Insert Issue

TInsertIssueForm::TInsertIssueForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("InsertIssueForm");
    SetCaption("Insert Issue");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poOwnerFormCenter);
    // Takes the member pointers by reference, so that it both creates the controls and stores
    // them. All rows start disabled; Setup enables the ones the pattern uses.
    auto row = [this](const std::string& n, ui::TLabel*& label, ui::TComboBox*& list) {
        label = new ui::TLabel(this);
        label->SetName("Level" + n + "Label");
        label->SetCaption("Level " + n);
        label->SetEnabled(false);
        list = new ui::TComboBox(this);
        list->SetName("Level" + n + "Edit");
        list->SetStyle(ui::TComboBoxStyle::csDropDownList);
        list->SetEnabled(false);
        label->SetFocusControl(list);
    };
    row("1", Level1Label, Level1Edit);
    row("2", Level2Label, Level2Edit);
    row("3", Level3Label, Level3Edit);
    OKButton = new ui::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetModalResult(ui::mrOk);
    OKButton->SetDefault(true);
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetModalResult(ui::mrCancel);
    CancelButton->SetCancel(true);
    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(Level1Label, Level1Edit);
    fields.AddRow(Level2Label, Level2Edit);
    fields.AddRow(Level3Label, Level3Edit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetMinSize(280, 160);
}

// Gives each level in use one row from the top, fills it with choices and notes its kind in
// kinds_. It must run before the dialog is shown, since GetValues reads the rows by these kinds.
void TInsertIssueForm::Setup(const TSerialsChronoPattern& pattern, const std::string& language)
{
    ui::TLabel* labels[] = {Level1Label, Level2Label, Level3Label};
    ui::TComboBox* lists[] = {Level1Edit, Level2Edit, Level3Edit};
    const std::string shown = language.empty() ? std::string("English") : language;
    int row = 0;
    const auto use = [&](const TSerialsPatternLevel& level, TRowKind kind) {
        // Unused levels take no row, so a pattern of year and day fills rows one and two and
        // leaves the third disabled.
        if (row > 2 || level.GetCaption(true).empty()) return;
        labels[row]->SetCaption(level.GetCaption(true));
        ui::TComboBox* list = lists[row];
        list->GetItems().Clear();
        switch (kind) {
        case rkYear: {
            int year = 0, month = 0, day = 0;
            DecodeDate(Date(), year, month, day);
            // Only the year may be typed, since the list offers just the current one and the issue
            // can belong to another.
            list->SetStyle(ui::TComboBoxStyle::csDropDown);
            list->GetItems().Add(std::to_string(year));
            break;
        }
        case rkSeason:
            for (const TSerialsCodeNamePair& season : SerialsSeasonCodes)
                list->GetItems().Add(TranslateSeasonValue(season.Code, shown));
            break;
        case rkMonth:
            // Starts at 1, so item 0 of the list is month 1. GetValues adds the one back.
            for (int month = 1; month <= 12; ++month)
                list->GetItems().Add(TranslateMonthValue(SerialsMonthCodes[static_cast<size_t>(month)].Code, shown));
            break;
        case rkDay:
            for (int day = 1; day <= 31; ++day) list->GetItems().Add(std::to_string(day));
            break;
        default: break;
        }
        labels[row]->SetEnabled(true);
        list->SetEnabled(true);
        list->SetItemIndex(0);
        kinds_[row] = kind;
        ++row;
    };
    use(pattern.GetYearLevel(), rkYear);
    // As in the editor, a season takes the place of a month when both have captions.
    if (!pattern.GetSeasonLevel().GetCaption(true).empty())
        use(pattern.GetSeasonLevel(), rkSeason);
    else
        use(pattern.GetMonthLevel(), rkMonth);
    use(pattern.GetDayLevel(), rkDay);
    SetActiveControl(Level1Edit);
}

// Returns a new set of values holding only the levels shown. Season and month are taken from the
// item index, because their texts are translated and differ with the language.
std::unique_ptr<TSerialsChronoValues> TInsertIssueForm::GetValues() const
{
    auto values = TSerialsChronoValues::CreateEmpty();
    const ui::TComboBox* lists[] = {Level1Edit, Level2Edit, Level3Edit};
    for (int row = 0; row < 3; ++row) {
        const ui::TComboBox* list = lists[row];
        const int index = list->GetItemIndex();
        switch (kinds_[row]) {
        case rkYear: values->SetYear(TSerialsRangedLevelValue(TrimSerialsText(list->GetText()))); break;
        case rkSeason:
            // The index is tested at both ends before the table is read; with nothing selected the
            // season stays empty.
            if (index >= 0 && index < static_cast<int>(SerialsSeasonCodes.size()))
                values->SetSeason(TSerialsRangedLevelValue(SerialsSeasonCodes[static_cast<size_t>(index)].Code));
            break;
        case rkMonth:
            // The first item, index 0, gives "1" and the last gives "12".
            if (index >= 0) values->SetMonth(TSerialsRangedLevelValue(std::to_string(index + 1)));
            break;
        case rkDay: values->SetDay(TSerialsRangedLevelValue(list->GetText())); break;
        default: break;
        }
    }
    return values;
}

// ---- the converters

std::string PatternSubfieldsText(const TMARCTag& field)
{
    std::string text;
    for (int i = 0; i < field.GetSubfieldCount(); ++i)
        text += std::string(1, '\x1f') + field.GetSubfieldCodeAt(i) + field.GetSubfieldAt(i);
    return text;
}

std::string PatternFieldText(const TMARCTag& field)
{
    const std::string first = field.GetIndicator1();
    const std::string second = field.GetIndicator2();
    // Each indicator is brought to exactly one character, with a blank for a missing one, so the
    // subfields begin at the third character.
    return (first.empty() ? " " : first.substr(0, 1)) + (second.empty() ? " " : second.substr(0, 1)) +
           PatternSubfieldsText(field);
}

// Keeps season, month and day of an issue and drops the year, since a regularity repeats each
// year. Of a range only the end is used.
std::unique_ptr<TSerialsRegularityValue> TSerialsValueConverter::Create(const TSerialsChronoValues& values)
{
    auto value = std::make_unique<TSerialsRegularityValue>();
    value->Season = values.GetSeason().GetEnd().GetText();
    value->Month = values.GetMonth().GetEnd().GetText();
    value->Day = values.GetDay().GetEnd().GetText();
    return value;
}

// The way back for RefreshIssues. The year stays empty and must be set by the caller; empty parts
// are skipped so that it can tell which ones still need the start date.
std::unique_ptr<TSerialsChronoValues> TSerialsRegularityValueConverter::Create(const TSerialsRegularityValue& value)
{
    auto values = TSerialsChronoValues::CreateEmpty();
    if (!value.Season.empty()) values->SetSeason(TSerialsRangedLevelValue(value.Season));
    if (!value.Month.empty()) values->SetMonth(TSerialsRangedLevelValue(value.Month));
    if (!value.Day.empty()) values->SetDay(TSerialsRangedLevelValue(value.Day));
    return values;
}

}  // namespace halvex
