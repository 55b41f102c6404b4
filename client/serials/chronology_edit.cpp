/*
 * Lays out one row for each captioned level of a pattern and translates between level values and
 * list positions. SetPattern rebuilds rows_, and that table then decides which boxes the show,
 * load and read methods touch. Select turns a value into a list position and ReadValues turns the
 * position back, so the two must agree with the item order made by Fill. boxes_, labels_ and
 * kinds_ share one index, with the alternative row last. The language has to be set before the
 * pattern, because the names are translated while the lists are filled.
 */
#include "client/serials/chronology_edit.h"

#include "client/serials/level_rows.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_code_names.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_translated_display.h"
#include "client/serials/serials_value.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kChronologyBoxLength = 64;
// The level rows are 0 to 4, so the alternative row is index 5 and loops over all rows run up to
// and including it.
constexpr int kAlternativeRow = TChronologyEditFrame::kRows;
constexpr int kUpDownWidth = 17;

int CurrentYear()
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return year;
}

// The item picked from the list: its text is what the box shows (typing
// over a pick leaves none picked).
int PickedIndex(const TComboBox& box)
{
    TComboBox& combo = const_cast<TComboBox&>(box);
    const int index = combo.GetItemIndex();
    // The range tests must stay ahead of the lookup: with index -1 the && stops before the list is
    // read. Comparing the text catches an index left over from a pick whose text was changed
    // since.
    return index >= 0 && index < combo.GetItems().GetCount() && combo.GetItems()[index] == combo.GetText() ? index : -1;
}

// Lets a name typed in full count as a pick. The match is exact, so "Mar." is found among the
// months and "March" is not.
int ItemEqualTo(TComboBox& box, const std::string& text)
{
    for (int i = 0; i < box.GetItems().GetCount(); ++i)
        if (box.GetItems()[i] == text) return i;
    return -1;
}

}  // namespace

TChronologyEditFrame::TChronologyEditFrame(TComponent* owner) : TFrame(owner)
{
    SetName("ChronologyEditFrame");
    auto& grid = AddLevelGroup(*this, ChronologyGroupBox, "ChronologyGroupBox", "Chronology:");
    static const char* const kNames[] = {"FirstLevel", "SecondLevel", "ThirdLevel", "FourthLevel", "FifthLevel",
                                         "Alternative"};
    static const char* const kCaptions[] = {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Alternative"};
    for (int i = 0; i <= kAlternativeRow; ++i) {
        auto* box = new TComboBox(this);
        box->SetName(std::string(kNames[i]) + "ChronologyCombo");
        box->SetStyle(TComboBoxStyle::csDropDown);
        box->SetMaxLength(kChronologyBoxLength);
        TLabel* label = AddLevelRow(*this, grid, i, std::string(kNames[i]) + "Chronology", kCaptions[i], box);
        labels_.push_back(label);
        boxes_.push_back(box);
        kinds_.push_back(ckNone);
    }
    // Makes a hidden up-down in the third column of the given row; Fill shows it only when the row
    // holds a year.
    const auto upDown = [this, &grid](const char* name, int row) {
        auto* button = new TUpDown(this);
        button->SetName(name);
        button->SetMin(0);
        button->SetMax(9999);
        button->SetTabStop(false);
        button->SetMinSize(kUpDownWidth, 0);
        button->SetMaxSize(kUpDownWidth, 1000);
        button->SetVisible(false);
        grid.Add(button, row, 2);
        return button;
    };
    YearUpDown = upDown("YearUpDown", 0);
    AltYearUpDown = upDown("AltYearUpDown", kAlternativeRow);
    YearUpDown->OnClick = [this](TObject*, TUDBtnType button) { YearUpDownClick(button); };
    AltYearUpDown->OnClick = [this](TObject*, TUDBtnType button) { AltYearUpDownClick(button); };
    // The named members point to the same boxes as boxes_, so a change through either is seen by
    // both.
    FirstLevelChronologyCombo = boxes_[0];
    SecondLevelChronologyCombo = boxes_[1];
    ThirdLevelChronologyCombo = boxes_[2];
    FourthLevelChronologyCombo = boxes_[3];
    FifthLevelChronologyCombo = boxes_[4];
    AlternativeChronologyCombo = boxes_[kAlternativeRow];
    values_ = TSerialsChronoValues::CreateEmpty();
}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only declares.
TChronologyEditFrame::~TChronologyEditFrame() = default;

int TChronologyEditFrame::AlternativeKind() const
{
    return pattern_ ? ChronologyCaptionKind(pattern_->GetAltLevel().GetCaption()) : ckNone;
}

void TChronologyEditFrame::SetPattern(std::unique_ptr<TSerialsChronoPattern> pattern)
{
    // Saved on the first call only, before any caption is replaced. Saved later, the captions of
    // an earlier pattern would come back on unused rows in place of "Level 3" and the like.
    if (designCaptions_.empty())
        for (TLabel* label : labels_) designCaptions_.push_back(label->GetCaption());
    for (size_t i = 0; i < boxes_.size(); ++i) {
        labels_[i]->SetCaption(designCaptions_[i]);
        labels_[i]->SetEnabled(false);
        boxes_[i]->SetEnabled(false);
        boxes_[i]->SetColor(clBtnFace);
        kinds_[i] = ckNone;
    }
    // This frees the old pattern while rows_ still points to its levels, so rows_ is cleared
    // before anything reads it.
    pattern_ = std::move(pattern);
    rows_.clear();
    alternativePresent_ = false;
    if (pattern_) {
        const TRow levels[] = {{slYear, ckYear, &pattern_->GetYearLevel()},
                               {slSeason, ckSeason, &pattern_->GetSeasonLevel()},
                               {slMonth, ckMonth, &pattern_->GetMonthLevel()},
                               {slWeek, ckWeek, &pattern_->GetWeekLevel()},
                               {slDay, ckDay, &pattern_->GetDayLevel()}};
        // Rows close up over missing levels: with only year and day captioned, day takes row 1.
        // The stored Level pointers stay good as long as pattern_ is not replaced.
        for (const TRow& row : levels)
            if (!row.Level->GetCaption(true).empty()) rows_.push_back(row);
        alternativePresent_ = !pattern_->GetAltLevel().GetCaption(true).empty();
    }
    // There are at most five entries, so this loop cannot reach the alternative row.
    for (size_t i = 0; i < rows_.size(); ++i) {
        labels_[i]->SetEnabled(true);
        labels_[i]->SetCaption(rows_[i].Level->GetCaption(true));
        boxes_[i]->SetEnabled(true);
        boxes_[i]->SetColor(clWindow);
        kinds_[i] = rows_[i].Kind;
    }
    if (alternativePresent_) {
        labels_[kAlternativeRow]->SetEnabled(true);
        labels_[kAlternativeRow]->SetCaption(pattern_->GetAltLevel().GetCaption(true));
        boxes_[kAlternativeRow]->SetEnabled(true);
        boxes_[kAlternativeRow]->SetColor(clWindow);
        kinds_[kAlternativeRow] = AlternativeKind();
    }
    YearUpDown->SetVisible(false);
    AltYearUpDown->SetVisible(false);
    // Fill only appends, so without this a second pattern would add its items below those of the
    // first.
    for (TComboBox* box : boxes_) box->Clear();
    // A year level, if there is one, is always row 0, so no other level row needs an up-down.
    for (size_t i = 0; i < rows_.size(); ++i) Fill(boxes_[i], rows_[i].Kind, i == 0 ? YearUpDown : nullptr);
    if (alternativePresent_) Fill(boxes_[kAlternativeRow], kinds_[kAlternativeRow], AltYearUpDown);
}

void TChronologyEditFrame::Fill(TComboBox* box, int kind, TUpDown* upDown)
{
    TStrings& items = box->GetItems();
    switch (kind) {
    case ckMonth:
        // Starts at 1 to leave out the table's entry 0, which makes item 0 month 1. Select and
        // ReadValues rely on that offset of one.
        for (size_t i = 1; i < SerialsMonthCodes.size(); ++i)
            items.Add(TranslateMonthValue(SerialsMonthCodes[i].Code, language_));
        // The first item is chosen at once, so an untouched month row reads back as "1" and not as
        // empty.
        box->SetItemIndex(0);
        break;
    case ckSeason:
        // ReadValues gets the code back as position plus 21, so the table has to list the codes 21
        // to 24 in that order.
        for (const TSerialsCodeNamePair& season : SerialsSeasonCodes)
            items.Add(TranslateSeasonValue(season.Code, language_));
        box->SetItemIndex(0);
        break;
    case ckDay:
    case ckWeek:
        for (int i = 1; i <= (kind == ckDay ? 31 : 5); ++i) items.Add(std::to_string(i));
        box->SetItemIndex(0);
        break;
    case ckYear: {
        if (!upDown) break;
        const int year = CurrentYear();
        box->SetText(std::to_string(year));
        upDown->SetPosition(year);
        upDown->SetVisible(true);
        break;
    }
    // A row of any other kind gets no list and takes typed text only.
    default: break;
    }
}

void TChronologyEditFrame::Select(TComboBox* box, int kind, const std::string& text)
{
    int index = -1;
    long long number = 0;
    const bool isNumber = ReadSerialsInteger(text, number);
    switch (kind) {
    case ckMonth:
        // Accepts the name as shown or the number: "Mar.", "3" and "03" all give index 2. "13" is
        // a number but no month, so index stays -1 and the text is shown as typed.
        for (int month = 1; month <= 12 && index < 0; ++month)
            if (TranslateMonthValue(SerialsMonthCodes[static_cast<size_t>(month)].Code, language_) == text ||
                (isNumber && number == month))
                index = month - 1;
        break;
    case ckSeason:
        // Compares codes, not names: "23" gives index 2. A season name falls through as typed
        // text, and ReadValues finds it in the list again.
        for (size_t i = 0; i < SerialsSeasonCodes.size() && index < 0; ++i)
            if (text == SerialsSeasonCodes[i].Code) index = static_cast<int>(i);
        break;
    case ckDay:
    case ckWeek:
        // One leading zero is allowed, so "07" picks item "7", while "007" is kept as typed text.
        for (int i = 0; i < box->GetItems().GetCount() && index < 0; ++i)
            if (box->GetItems()[i] == text || "0" + box->GetItems()[i] == text) index = i;
        break;
    default: break;
    }
    if (index >= 0 && index < box->GetItems().GetCount()) {
        box->SetItemIndex(index);
    } else {
        // The old pick is dropped first, so the text written last is what the box holds.
        box->SetItemIndex(-1);
        box->SetText(text);
    }
}

void TChronologyEditFrame::ShowValues(const TSerialsChronoValues* values)
{
    if (!values) return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TRow& row = rows_[i];
        const TSerialsRangedLevelValue* value = nullptr;
        switch (row.Slot) {
        case slYear: value = &values->GetYear(); break;
        case slSeason: value = &values->GetSeason(); break;
        case slMonth: value = &values->GetMonth(); break;
        case slWeek: value = &values->GetWeek(); break;
        case slDay: value = &values->GetDay(); break;
        }
        const std::string text = value->GetText();
        if (text.empty()) continue;
        if (row.Slot == slYear) boxes_[i]->SetText(text);
        else Select(boxes_[i], row.Kind, text);
    }
    const std::string alternative = values->GetAlternative().GetText();
    if (!alternative.empty()) Select(boxes_[kAlternativeRow], kinds_[kAlternativeRow], alternative);
}

// Texts go by row, not by level: under a year, season, day pattern the third text is the day.
// Texts beyond the last row are ignored.
void TChronologyEditFrame::LoadValues(const std::vector<std::string>& values)
{
    TSerialsChronoValues shown;
    for (size_t i = 0; i < rows_.size() && i < values.size(); ++i) {
        const TSerialsRangedLevelValue value(values[i]);
        switch (rows_[i].Slot) {
        case slYear: shown.SetYear(value); break;
        case slSeason: shown.SetSeason(value); break;
        case slMonth: shown.SetMonth(value); break;
        case slWeek: shown.SetWeek(value); break;
        case slDay: shown.SetDay(value); break;
        }
    }
    ShowValues(&shown);
}

void TChronologyEditFrame::LoadAlternativeValue(const std::vector<std::string>& values)
{
    // An empty vector leaves the row alone, whereas a vector holding an empty string blanks it.
    if (!values.empty()) Select(boxes_[kAlternativeRow], kinds_[kAlternativeRow], values.front());
}

// The reference points into values_, which each call replaces. GetValues and GetLastValue call
// this too, so a reference held across any of them dangles.
const TSerialsChronoValues& TChronologyEditFrame::ReadValues() const
{
    // Starting afresh keeps levels that have no row in the present pattern empty.
    values_ = TSerialsChronoValues::CreateEmpty();
    for (size_t i = 0; i < rows_.size(); ++i) {
        TComboBox& box = *boxes_[i];
        const std::string text = box.GetText();
        const int picked = PickedIndex(box);
        switch (rows_[i].Slot) {
        case slYear: values_->SetYear(TSerialsRangedLevelValue(text)); break;
        case slWeek: values_->SetWeek(TSerialsRangedLevelValue(text)); break;
        case slSeason: {
            const int index = picked >= 0 ? picked : ItemEqualTo(box, text);
            // Item 2 gives "23"; text that is not in the list stays as typed.
            values_->SetSeason(TSerialsRangedLevelValue(index >= 0 ? std::to_string(index + 21) : text));
            break;
        }
        case slMonth: {
            const int index = picked >= 0 ? picked : ItemEqualTo(box, text);
            // Item 2 gives "3", so a month loaded as "03" comes back without its zero.
            values_->SetMonth(TSerialsRangedLevelValue(index >= 0 ? std::to_string(index + 1) : text));
            break;
        }
        case slDay:
            // Day items are their own numbers, so typed text needs no search of the list.
            values_->SetDay(TSerialsRangedLevelValue(picked >= 0 ? std::to_string(picked + 1) : text));
            break;
        }
    }
    values_->SetAlternative(TSerialsRangedLevelValue(boxes_[kAlternativeRow]->GetText()));
    return *values_;
}

std::vector<std::string> TChronologyEditFrame::GetValues() const
{
    const TSerialsChronoValues& values = ReadValues();
    std::vector<std::string> texts;
    for (const TRow& row : rows_) {
        std::string text;
        switch (row.Slot) {
        case slYear: text = values.GetYear().GetText(); break;
        case slSeason: text = values.GetSeason().GetText(); break;
        case slMonth: text = values.GetMonth().GetText(); break;
        case slWeek: text = values.GetWeek().GetText(); break;
        case slDay: text = values.GetDay().GetText(); break;
        }
        // Blank rows are left out, so after a blank row an entry's position is no longer its row
        // number.
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> TChronologyEditFrame::GetAlternativeValues() const
{
    TComboBox& box = *boxes_[kAlternativeRow];
    const int picked = PickedIndex(box);
    if (picked < 0) {
        const std::string text = box.GetText();
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    }
    // The fourth season gives 3 + 21 = "24"; month, day and week lists start at 1, so their third
    // item gives "3".
    return {std::to_string(picked + (AlternativeKind() == ckSeason ? 21 : 1))};
}

std::string TChronologyEditFrame::GetLastValue() const
{
    // The finest level that is filled in: with a year of 2005 and a blank month this is "2005".
    const std::vector<std::string> values = GetValues();
    return values.empty() ? std::string() : values.back();
}

std::string TChronologyEditFrame::GetFinestCaption() const
{
    return rows_.empty() ? std::string() : rows_.back().Level->GetCaption();
}

void TChronologyEditFrame::StepYear(TComboBox* box, TUpDown* upDown, TUDBtnType button)
{
    long long year = 0;
    // For "2001-2002" the end is 2002, so a step up gives 2003 and the range is replaced by that
    // single year. The box text is the starting point, never the up-down's position.
    if (!ReadSerialsInteger(TSerialsRangedLevelValue(box->GetText()).GetEnd().GetText(), year)) year = CurrentYear();
    year += button == TUDBtnType::btNext ? 1 : -1;
    box->SetText(std::to_string(year));
    // The text may pass the up-down's limits but the position may not: a step up from 9999 shows
    // 10000 and leaves the position alone.
    if (year >= upDown->GetMin() && year <= upDown->GetMax()) upDown->SetPosition(static_cast<int>(year));
}

void TChronologyEditFrame::YearUpDownClick(TUDBtnType button) { StepYear(boxes_[0], YearUpDown, button); }

void TChronologyEditFrame::AltYearUpDownClick(TUDBtnType button)
{
    StepYear(boxes_[kAlternativeRow], AltYearUpDown, button);
}

}  // namespace halvex
