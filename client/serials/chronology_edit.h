#pragma once
// The chronology of one serial issue typed or picked against its
// publication pattern. The pattern's levels take the rows in the order
// year, season, month, week, day, levels without a caption skipped; the
// alternative chronology has a row of its own. A row's list follows its
// kind: month and season names in the frame's language, days 1-31, weeks
// 1-5; the year row is a plain box with an up-down beside it. Five rows
// hold a pattern with all five levels.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/forms.h"

namespace halvex {

class TSerialsChronoPattern;
class TSerialsChronoValues;
class TSerialsPatternLevel;
class TSerialsRangedLevelValue;

namespace ui {
class TComboBox;
class TGroupBox;
class TLabel;
class TUpDown;
enum class TUDBtnType;
}  // namespace ui

class TChronologyEditFrame : public ui::TFrame {
public:
    static constexpr int kRows = 5;

    explicit TChronologyEditFrame(ui::TComponent* owner);
    ~TChronologyEditFrame() override;

    // The language of the month and season names; set before the pattern.
    void SetRecordLanguage(const std::string& language) { language_ = language; }
    const std::string& GetRecordLanguage() const { return language_; }

    // Takes the pattern, lays out the rows and fills their lists. nullptr:
    // no levels.
    void SetPattern(std::unique_ptr<TSerialsChronoPattern> pattern);
    // Each non-empty value in its level's row (chosen from the list where
    // it names an item); an empty value leaves its row as it is.
    void ShowValues(const TSerialsChronoValues* values);
    // The texts as the values of the levels, in row order.
    void LoadValues(const std::vector<std::string>& values);
    // The first text in the alternative row.
    void LoadAlternativeValue(const std::vector<std::string>& values);
    // The rows' values: a month or day picked from its list as its number,
    // a season as its code (21-24), anything typed as it stands. The frame
    // keeps them until the next call.
    const TSerialsChronoValues& ReadValues() const;
    // The non-empty texts of ReadValues, in row order.
    std::vector<std::string> GetValues() const;
    // The alternative row's code (a picked season 21-24, another pick its
    // number) or its typed text; empty when it holds nothing.
    std::vector<std::string> GetAlternativeValues() const;
    std::string GetLastValue() const;
    // The caption (untranslated) of the last level in row order.
    std::string GetFinestCaption() const;

    // The item units editor's names of the same operations.
    void SetValues(const std::vector<std::string>& values) { LoadValues(values); }
    void SetValues2(const std::vector<std::string>& values) { LoadAlternativeValue(values); }
    std::vector<std::string> GetValues2() const { return GetAlternativeValues(); }

    // The year in the box, one up or down; a range steps from its end, a
    // text that is no year from this year.
    void YearUpDownClick(ui::TUDBtnType button);
    void AltYearUpDownClick(ui::TUDBtnType button);

    // Rows 0-4, then the alternative row (5).
    ui::TComboBox* RowBox(int index) const { return boxes_.at(static_cast<size_t>(index)); }
    ui::TLabel* RowLabel(int index) const { return labels_.at(static_cast<size_t>(index)); }
    // The chronology kind of each used row (0 for an unused one).
    int RowKind(int index) const { return kinds_.at(static_cast<size_t>(index)); }

    ui::TGroupBox* ChronologyGroupBox;
    ui::TComboBox* FirstLevelChronologyCombo;
    ui::TComboBox* SecondLevelChronologyCombo;
    ui::TComboBox* ThirdLevelChronologyCombo;
    ui::TComboBox* FourthLevelChronologyCombo;
    ui::TComboBox* FifthLevelChronologyCombo;
    ui::TComboBox* AlternativeChronologyCombo;
    ui::TUpDown* YearUpDown;
    ui::TUpDown* AltYearUpDown;

private:
    enum TSlot : int { slYear, slSeason, slMonth, slWeek, slDay };
    struct TRow {
        TSlot Slot;
        int Kind;
        const TSerialsPatternLevel* Level;
    };

    void Fill(ui::TComboBox* box, int kind, ui::TUpDown* upDown);
    void Select(ui::TComboBox* box, int kind, const std::string& text);
    void StepYear(ui::TComboBox* box, ui::TUpDown* upDown, ui::TUDBtnType button);
    int AlternativeKind() const;

    std::string language_ = "English";
    std::unique_ptr<TSerialsChronoPattern> pattern_;
    mutable std::unique_ptr<TSerialsChronoValues> values_;
    std::vector<TRow> rows_;
    bool alternativePresent_ = false;
    std::vector<ui::TComboBox*> boxes_;
    std::vector<ui::TLabel*> labels_;
    std::vector<int> kinds_;
    std::vector<std::string> designCaptions_;
};

}  // namespace halvex
