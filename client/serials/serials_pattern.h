#pragma once
// A publication pattern read from a captions-and-pattern field (853-855):
// the enumeration pattern (captions of six levels and two alternative
// levels with their units per next level and continuity) and the
// chronology pattern (year, season or quarter, month, day, week and the
// alternative chronology, the frequency, the calendar change and the
// regularity). A visitor walks it to write it back (serials_pattern_tag_visitor.h).
// The client does not predict issues from it; the server does.

#include <memory>
#include <string>

#include "client/serials/serials_calendar_change.h"
#include "client/serials/serials_regularity.h"
#include "utilities/object.h"

namespace halvex {

class TMARCTag;

// Whether a level's value shows as an ordinal number, and where.
class TSerialsOrdinalInfo {
public:
    enum TKind : int { okNone = 0, okLeading = 1, okTrailing = 2 };

    // Leading: the caption begins with "+" (+ed. shows 2nd ed.); trailing: a
    // "+" stands later (v.+ shows v. 2nd).
    explicit TSerialsOrdinalInfo(const std::string& caption);
    int GetKind() const { return kind_; }

private:
    int kind_ = okNone;
};

// The frequency ($w). The whole text is kept, so that a number of issues a
// year (24) is written back as it came.
class TSerialsIncrementValue {
public:
    explicit TSerialsIncrementValue(std::string text) : text_(std::move(text)) {}
    const std::string& GetText() const { return text_; }
    // The first character; 0 for an empty text.
    char GetCode() const { return text_.empty() ? '\0' : text_[0]; }

private:
    std::string text_;
};

class TSerialsPatternLevel {
public:
    // The caption without its marks: a leading "+", or everything from a
    // later "+"; then a leading "(" and everything from the first ")"; the
    // rest trimmed after each step. "(year)" is year, not displayed.
    explicit TSerialsPatternLevel(const std::string& caption = std::string());

    bool GetDisplayCaption() const { return displayCaption_; }
    const TSerialsOrdinalInfo& GetOrdinal() const { return ordinal_; }
    int GetUnitsPerNextLevel() const { return unitsPerNextLevel_; }
    void SetUnitsPerNextLevel(int units) { unitsPerNextLevel_ = units; }
    bool IsContinuous() const { return continuous_; }
    void SetContinuous(bool continuous) { continuous_ = continuous; }

    // The caption without its marks; translated, the words year, season,
    // month and day become the module's texts (in "ChineseTrad" with chinese
    // set).
    std::string GetCaption(bool translate = false, bool chinese = false) const;

private:
    std::string caption_;
    bool displayCaption_ = true;
    TSerialsOrdinalInfo ordinal_;
    int unitsPerNextLevel_ = 0;
    bool continuous_ = false;
};

class TSerialsEnumPattern {
public:
    // No levels.
    TSerialsEnumPattern() = default;
    // No levels without enumeration; otherwise $a, $b, ... (and $g, $h) as
    // long as they follow each other without a gap, each with the $u after
    // it and the $v after that.
    explicit TSerialsEnumPattern(const TMARCTag* pattern);

    // 1 to 6 (1 to 2); nullptr for none; ERangeError outside.
    const TSerialsPatternLevel* GetEnum(int level) const;
    const TSerialsPatternLevel* GetAltEnum(int level) const;
    void SetEnum(int level, std::unique_ptr<TSerialsPatternLevel> value);
    void SetAltEnum(int level, std::unique_ptr<TSerialsPatternLevel> value);

private:
    std::unique_ptr<TSerialsPatternLevel> levels_[6];
    std::unique_ptr<TSerialsPatternLevel> altLevels_[2];
};

class TSerialsChronoPattern {
public:
    // Six levels without captions, no frequency, empty regularity and
    // calendar change.
    TSerialsChronoPattern();
    // Levels by the chronology words of $i-$l ($a-$d without enumeration),
    // the alternative from $m ($g), the regularity from $y, the calendar
    // change from $x, the frequency from a non-empty $w.
    explicit TSerialsChronoPattern(const TMARCTag* pattern);

    const TSerialsPatternLevel& GetYearLevel() const { return *year_; }
    const TSerialsPatternLevel& GetSeasonLevel() const { return *season_; }
    const TSerialsPatternLevel& GetMonthLevel() const { return *month_; }
    const TSerialsPatternLevel& GetDayLevel() const { return *day_; }
    const TSerialsPatternLevel& GetWeekLevel() const { return *week_; }
    const TSerialsPatternLevel& GetAltLevel() const { return *alternative_; }
    // nullptr when the pattern has no $w.
    const TSerialsIncrementValue* GetFrequency() const { return frequency_.get(); }
    TSerialsCalendarChange& GetCalendarChange() const { return *calendarChange_; }
    TSerialsRegularity& GetRegularity() const { return *regularity_; }

    void SetYearLevel(std::unique_ptr<TSerialsPatternLevel> level) { year_ = std::move(level); }
    void SetSeasonLevel(std::unique_ptr<TSerialsPatternLevel> level) { season_ = std::move(level); }
    void SetMonthLevel(std::unique_ptr<TSerialsPatternLevel> level) { month_ = std::move(level); }
    void SetDayLevel(std::unique_ptr<TSerialsPatternLevel> level) { day_ = std::move(level); }
    void SetWeekLevel(std::unique_ptr<TSerialsPatternLevel> level) { week_ = std::move(level); }
    void SetAltLevel(std::unique_ptr<TSerialsPatternLevel> level) { alternative_ = std::move(level); }
    void SetFrequency(std::unique_ptr<TSerialsIncrementValue> frequency) { frequency_ = std::move(frequency); }

private:
    std::unique_ptr<TSerialsPatternLevel> year_, season_, month_, day_, week_, alternative_;
    std::unique_ptr<TSerialsIncrementValue> frequency_;
    std::unique_ptr<TSerialsCalendarChange> calendarChange_;
    std::unique_ptr<TSerialsRegularity> regularity_;
};

class ISerialsPatternVisitor;

class TSerialsPattern {
public:
    // Empty enumeration and chronology patterns.
    TSerialsPattern();
    explicit TSerialsPattern(const TMARCTag* pattern);

    const TSerialsEnumPattern& GetEnumPattern() const { return *enumeration_; }
    const TSerialsChronoPattern& GetChronoPattern() const { return *chronology_; }
    TSerialsEnumPattern& GetEnumPattern() { return *enumeration_; }
    TSerialsChronoPattern& GetChronoPattern() { return *chronology_; }

    // The enumeration levels, the alternative levels, the chronology
    // pattern, the frequency, the calendar change, the regularity.
    void Accept(ISerialsPatternVisitor& visitor) const;

private:
    std::unique_ptr<TSerialsEnumPattern> enumeration_;
    std::unique_ptr<TSerialsChronoPattern> chronology_;
};

class ISerialsPatternVisitor : public virtual IInterface {
public:
    virtual void VisitEnumLevel(const TSerialsPatternLevel& level) = 0;
    virtual void VisitAltEnumLevel(const TSerialsPatternLevel& level) = 0;
    virtual void VisitChronoPattern(const TSerialsChronoPattern& pattern) = 0;
    virtual void VisitRegularity(const TSerialsRegularity& regularity) = 0;
    virtual void VisitCalendarChange(const TSerialsCalendarChange& change) = 0;
    // frequency is nullptr when the pattern has none.
    virtual void VisitFrequency(const TSerialsIncrementValue* frequency) = 0;
    // The field built; the caller owns it.
    virtual std::unique_ptr<TMARCTag> GetTag() = 0;
};

}  // namespace halvex
