#pragma once
// The calendar change of a publication pattern ($x): the points of the year
// at which the chronology changes (a month, a day of the month or season
// code, or a month and day).

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TSerialsCalendarChangeValue {
public:
    enum TKind : int { ccUnrecognised = 0, ccMonth = 1, ccOther = 2, ccMonthDay = 3 };

    TSerialsCalendarChangeValue() = default;
    // Four characters: month and day; two: a month (01-12) or, above 12, a
    // day of the month or season code; any other length: unrecognised.
    explicit TSerialsCalendarChangeValue(const std::string& text);

    std::string Month, Day, Other;
    int Kind = ccUnrecognised;
};

class TSerialsCalendarChange {
public:
    TSerialsCalendarChange() = default;
    // Every token of $x that reads as an integer is a value; the others
    // (commas among them) are skipped.
    static std::unique_ptr<TSerialsCalendarChange> CreateFromText(const std::string& text);

    void Add(std::unique_ptr<TSerialsCalendarChangeValue> value) { values_.push_back(std::move(value)); }
    void Clear()
    {
        values_.clear();
        position_ = 0;
    }
    int GetCount() const { return static_cast<int>(values_.size()); }
    const TSerialsCalendarChangeValue& GetValue(int index) const;

    void First() { position_ = 0; }
    void Next()
    {
        if (!IsDone()) ++position_;
    }
    bool IsDone() const { return position_ >= values_.size(); }
    // nullptr when empty or done.
    const TSerialsCalendarChangeValue* CurrentValue() const { return IsDone() ? nullptr : values_[position_].get(); }

private:
    std::vector<std::unique_ptr<TSerialsCalendarChangeValue>> values_;
    size_t position_ = 0;
};

}  // namespace halvex
