#pragma once
// The values of one serial issue or of a range of issues: the enumeration
// (six levels and two alternative levels) and the chronology (year, season
// or quarter, month, day, week, one alternative and the values whose
// caption is no chronology word). They come from a holdings field of the
// enumeration-and-chronology kind (863-865) or from an item's value lists,
// always read against the captions-and-pattern field (853-855) that goes
// with them. "/" joins the two parts of a combined issue, "-" the two ends
// of a range; only the first of each splits.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TMARCTag;

// One level's value, possibly a combined issue (1/2).
class TSerialsCombinedLevelValue {
public:
    TSerialsCombinedLevelValue() = default;
    explicit TSerialsCombinedLevelValue(const std::string& text);

    // Before the first "/", trimmed; empty without a "/".
    const std::string& GetFirst() const { return first_; }
    // After the first "/", trimmed; the whole text, untrimmed, without one.
    const std::string& GetSecond() const { return second_; }
    std::string GetText() const;
    // Runs from this value's beginning to the other's end: 1 with 2 gives
    // 1/2, 1/2 with 3 gives 1/3, 1 with 1 stays 1.
    void Combine(const TSerialsCombinedLevelValue& other);
    // The seconds as numbers (0 for no number) written "%0.2d" and compared
    // as text: two-digit values compare as numbers, longer ones as text.
    int Compare(const TSerialsCombinedLevelValue& other) const;

private:
    std::string first_;
    std::string second_;
};

// One level's value, possibly a range (1-3, 1/2-5/6).
class TSerialsRangedLevelValue {
public:
    TSerialsRangedLevelValue() = default;
    explicit TSerialsRangedLevelValue(const std::string& text);

    // Before the first "-", trimmed; empty without a "-".
    const TSerialsCombinedLevelValue& GetStart() const { return start_; }
    // After the first "-", trimmed; the whole text without one.
    const TSerialsCombinedLevelValue& GetEnd() const { return end_; }
    std::string GetText() const;
    // The ends compared; the start plays no part.
    int Compare(const TSerialsRangedLevelValue& other) const { return end_.Compare(other.end_); }

private:
    TSerialsCombinedLevelValue start_;
    TSerialsCombinedLevelValue end_;
};

class TSerialsEnumValues {
public:
    // Every level absent.
    TSerialsEnumValues() = default;
    // $a-$f and $g-$h of the holdings field; all eight levels exist.
    static std::unique_ptr<TSerialsEnumValues> CreateFromField(const TMARCTag* field);
    // Level i from entry i-1 of each list; levels past a list stay absent.
    // A seventh (third alternative) entry raises ERangeError.
    static std::unique_ptr<TSerialsEnumValues> CreateFromLists(const std::vector<std::string>& enumeration,
                                                               const std::vector<std::string>& alternative);

    // 1 to 6 (1 to 2); nullptr for an absent level; ERangeError outside.
    const TSerialsRangedLevelValue* GetEnum(int level) const;
    const TSerialsRangedLevelValue* GetAltEnum(int level) const;
    void SetEnum(int level, std::unique_ptr<TSerialsRangedLevelValue> value);
    void SetAltEnum(int level, std::unique_ptr<TSerialsRangedLevelValue> value);

private:
    std::unique_ptr<TSerialsRangedLevelValue> levels_[6];
    std::unique_ptr<TSerialsRangedLevelValue> altLevels_[2];
};

class TSerialsChronoValues {
public:
    // All six values of the empty text, no unclassified values.
    TSerialsChronoValues() = default;
    static std::unique_ptr<TSerialsChronoValues> CreateEmpty() { return std::make_unique<TSerialsChronoValues>(); }
    // The chronology subfields ($i-$l and $m, or $a-$d and $g for a pattern
    // without enumeration) routed by the kind of the pattern's caption; a
    // caption that is no chronology word (or none) adds an unclassified value.
    static std::unique_ptr<TSerialsChronoValues> CreateFromField(const TMARCTag* holdings, const TMARCTag* pattern);
    // Entry p of the list for the p-th chronology code of the pattern (p < 4),
    // weeks and unclassified captions skipped; the alternative from the
    // first entry of its list.
    static std::unique_ptr<TSerialsChronoValues> CreateFromLists(const std::vector<std::string>& values,
                                                                 const TMARCTag* pattern,
                                                                 const std::vector<std::string>& alternative);

    const TSerialsRangedLevelValue& GetYear() const { return year_; }
    const TSerialsRangedLevelValue& GetSeason() const { return season_; }
    const TSerialsRangedLevelValue& GetMonth() const { return month_; }
    const TSerialsRangedLevelValue& GetDay() const { return day_; }
    const TSerialsRangedLevelValue& GetWeek() const { return week_; }
    const TSerialsRangedLevelValue& GetAlternative() const { return alternative_; }
    const std::vector<TSerialsRangedLevelValue>& GetUnclassified() const { return unclassified_; }
    void SetYear(const TSerialsRangedLevelValue& value) { year_ = value; }
    void SetSeason(const TSerialsRangedLevelValue& value) { season_ = value; }
    void SetMonth(const TSerialsRangedLevelValue& value) { month_ = value; }
    void SetDay(const TSerialsRangedLevelValue& value) { day_ = value; }
    void SetWeek(const TSerialsRangedLevelValue& value) { week_ = value; }
    void SetAlternative(const TSerialsRangedLevelValue& value) { alternative_ = value; }

    // 1 without another; else year, season, month and day in turn.
    int Compare(const TSerialsChronoValues* other) const;

private:
    // Routes a value by the chronology kind of its caption.
    void Route(int kind, const std::string& text, bool keepUnclassified);

    TSerialsRangedLevelValue year_, season_, month_, day_, week_, alternative_;
    std::vector<TSerialsRangedLevelValue> unclassified_;
};

}  // namespace halvex
