#pragma once
// "Pattern Editor": builds or changes a publication pattern without subfield
// codes. The Enumeration page holds the levels with captions, units and
// continuity; the Chronology page up to three chronology levels, the
// frequency and, on a connection, one year of issues that the server
// predicts from the pattern and the date of the first issue. Omitting,
// combining and inserting issues makes the list the pattern's regularity.
// Apply and OK hand the pattern to OnApply; the pop-up saves it to the
// pattern database. "Insert Issue" asks for the chronology of an issue to
// add.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/serials/serials_calendar_change.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TTabSheet;
class TTimer;
}  // namespace ui
class TMessageString;
class TSerialsChronoPattern;
class TSerialsChronoValues;
class TSerialsPattern;
class TSerialsRegularityValue;
class TMARCTag;

// One level's controls; units and continuity are absent for enumeration
// level 1 and alternative level 1.
struct TPatternEditorEnumControls {
    ui::TRadioButton* RadioButton = nullptr;
    ui::TEdit* CaptionEdit = nullptr;
    ui::TEdit* UnitsEdit = nullptr;
    ui::TCheckBox* ContinuityCheckBox = nullptr;
    void SetEnabled(bool enabled);
};

class TPatternEditorForm : public THalvexForm {
public:
    TPatternEditorForm(ui::TComponent* owner, TConnection* connection);
    ~TPatternEditorForm() override;

    // Takes the pattern. One whose regularity names omitted issues is
    // refused with an error box and makes the window not Showable.
    void LoadPattern(std::unique_ptr<TSerialsPattern> pattern);
    // 0 at once when not Showable.
    int ShowModal();
    bool IsShowable() const { return showable_; }
    TSerialsPattern& GetPattern() { return *pattern_; }
    void SetLanguage(const std::string& language) { language_ = language; }
    const std::string& GetLanguage() const { return language_; }
    bool IsRegularityEdited() const { return regularityEdited_; }
    // The rows of the issue list, as shown.
    std::vector<std::string> IssueTexts() const;
    int IssueCount() const { return static_cast<int>(issueValues_.size()); }

    // Called by Apply and OK with this window.
    std::function<void(TPatternEditorForm&)> OnApply;

    // Handlers.
    void RadioButtonActionExecute(ui::TObject* sender);
    void AltRadioButtonActionExecute(ui::TObject* sender);
    void UnitsPerEditKeyPress(ui::TObject* sender, char32_t& key);
    void UnitsPerEditExit(ui::TObject* sender);
    void Level1ChronoComboChange();
    void Level2ChronoComboChange();
    void Level3ChronoComboChange();
    void DisplayCaptionClick();
    void FrequencyComboChange();
    void StartDateChange();
    void ResetButtonClick();
    void OmitButtonClick();
    void CombineButtonClick();
    void InsertButtonClick();
    void ApplyButtonClick();
    void OKButtonClick();
    void SaveToDatabasePopUpItemActionExecute();

    // The list is computed again at once when a change waits for the pause.
    void RefreshNowIfPending();
    bool IsRefreshPending() const;

    // The operations of the handlers.
    void FillNextLevel(ui::TComboBox* list, const std::string& word);
    void RebuildChronoLevels();
    void ReadEnumeration();
    void ResetIssues();
    void RefreshIssues();
    void DeriveRegularity();
    void DeriveCalendarChange();
    static std::string SeasonOfMonth(int month);
    // The pattern as a field 853 (the caller owns it).
    std::unique_ptr<TMARCTag> PatternField() const;

    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    ui::TButton* ApplyButton;
    ui::TPageControl* PageControl;
    ui::TTabSheet* EnumerationPage;
    ui::TTabSheet* ChronologyPage;
    ui::TGroupBox* EnumLevelsGroupBox;
    ui::TGroupBox* AltEnumLevelsGroupBox;
    ui::TRadioButton* RadioButtonNone;
    ui::TRadioButton* AltRadioButtonNone;
    ui::TGroupBox* BasicChronoGroupBox;
    ui::TComboBox* Level1ChronoCombo;
    ui::TComboBox* Level2ChronoCombo;
    ui::TComboBox* Level3ChronoCombo;
    ui::TCheckBox* Level1DisplayCaption;
    ui::TCheckBox* Level2DisplayCaption;
    ui::TCheckBox* Level3DisplayCaption;
    ui::TComboBox* FrequencyCombo;
    ui::TGroupBox* RegularityGroupBox;
    ui::TDateTimePicker* StartDate;
    ui::TListBox* RegularityListView;
    ui::TButton* CombineButton;
    ui::TButton* OmitButton;
    ui::TButton* InsertButton;
    ui::TButton* ResetButton;
    ui::TPopupMenu* PopupMenu;
    ui::TMenuItem* WhatsThisPopUpItem;
    ui::TMenuItem* SaveToDatabasePopUpItem;
    ui::TAction* SaveToDatabasePopUpItemAction;
    ui::TTimer* RefreshTimer;
    TMessageString* CombineSelect;
    TMessageString* OmittedRegularity;
    TMessageString* TooManyIssues;

    // Levels 1-6 and alternative levels 1-2.
    TPatternEditorEnumControls EnumGroups[6];
    TPatternEditorEnumControls AltGroups[2];
    // None, 1 to 6; None, 1, 2.
    std::vector<ui::TAction*> EnumActions;
    std::vector<ui::TAction*> AltActions;

    static const char* const ChronoWords[5];
    static const char* const FrequencyNames[15];
    static const std::string FrequencyCodes;

    // The list stops here, as a server may never reach the end of the year.
    static constexpr int kMaxIssues = 400;

protected:
    void ConnectionChanged() override;

private:
    void ScheduleRefresh();
    void FillControls();
    std::string ChronoText(const TSerialsChronoValues& values) const;
    bool PastTheYear(const TSerialsChronoValues& issue) const;
    void SelectChronoWord(ui::TComboBox* list, const std::string& word);
    void AddIssueRow(int index, std::unique_ptr<TSerialsChronoValues> values);

    std::unique_ptr<TSerialsPattern> pattern_;
    std::vector<std::unique_ptr<TSerialsChronoValues>> issueValues_;
    std::string language_;
    bool regularityEdited_ = false;
    bool showable_ = true;
    bool filling_ = false;
    // The calendar change the start date gave last.
    std::optional<TSerialsCalendarChangeValue> derivedChange_;
};

// "Insert Issue": one row per chronology level of the pattern that has a
// caption (year; season or else month; day).
class TInsertIssueForm : public THalvexForm {
public:
    explicit TInsertIssueForm(ui::TComponent* owner);
    void Setup(const TSerialsChronoPattern& pattern, const std::string& language);
    // New values for the levels shown; the caller owns them.
    std::unique_ptr<TSerialsChronoValues> GetValues() const;

    ui::TLabel* Level1Label;
    ui::TLabel* Level2Label;
    ui::TLabel* Level3Label;
    ui::TComboBox* Level1Edit;
    ui::TComboBox* Level2Edit;
    ui::TComboBox* Level3Edit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    enum TRowKind { rkNone, rkYear, rkSeason, rkMonth, rkDay };
    TRowKind kinds_[3] = {rkNone, rkNone, rkNone};
};

// The field's subfields in exchange form: 0x1F, the code and the text of
// each, as the server takes and keeps them.
std::string PatternSubfieldsText(const TMARCTag& field);
// The two indicators (a blank for a missing one), then the subfields in
// exchange form.
std::string PatternFieldText(const TMARCTag& field);

// An issue's chronology as a regularity value: the ends of its season,
// month and day ("01/02" for a combined issue); no week.
class TSerialsValueConverter {
public:
    static std::unique_ptr<TSerialsRegularityValue> Create(const TSerialsChronoValues& values);
};

// A regularity value as chronology values: its season, month and day.
class TSerialsRegularityValueConverter {
public:
    static std::unique_ptr<TSerialsChronoValues> Create(const TSerialsRegularityValue& value);
};

}  // namespace halvex
