#pragma once
// The regularity of a publication pattern ($y): which issues are published
// (or omitted), named by day, month, season or week. "pm01,02,03" publishes
// the issues of January, February and March; "om06,07" omits June and July.

#include <memory>
#include <string>
#include <vector>

#include "utilities/iterators.h"
#include "utilities/object.h"

namespace halvex {

// One issue the regularity names; each text may be empty.
class TSerialsRegularityValue : public TObject {
public:
    TSerialsRegularityValue() = default;
    // By the chronology code letter: "d" a day (dd) or month and day (mmdd);
    // "w" month, week and day (mmwwdd), else week and day (wwdd) when
    // characters 3-4 are a number, else month and week (so "05" is a month);
    // "m" a month; "s" a season; any other letter nothing.
    TSerialsRegularityValue(char code, const std::string& text);

    std::string Season, Month, Week, Day;
};

class ISerialsRegularityIterator : public virtual IIterator {
public:
    // nullptr when done.
    virtual TSerialsRegularityValue* CurrentValue() = 0;
};

class TSerialsRegularity {
public:
    enum TCode : int { rcNone = 0, rcDay = 1, rcMonth = 2, rcSeason = 3, rcWeek = 4 };

    // Published, no code, no values.
    TSerialsRegularity() = default;
    // The text of $y: the first token's first character is the publication
    // code ("o" omitted), its second the chronology code letter, the rest
    // its first value; every further token is a value, commas between them
    // skipped.
    static std::unique_ptr<TSerialsRegularity> CreateFromText(const std::string& text);

    bool IsOmitted() const { return omitted_; }
    void SetOmitted(bool omitted) { omitted_ = omitted; }
    int GetChronologyCode() const { return code_; }
    void SetChronologyCode(int code) { code_ = code; }
    // "d", "m", "s", "w"; 0 for no code.
    char GetCodeLetter() const;

    // Takes ownership.
    void Add(std::unique_ptr<TSerialsRegularityValue> value) { values_.push_back(std::move(value)); }
    void Clear() { values_.clear(); }
    int GetCount() const { return static_cast<int>(values_.size()); }
    const TSerialsRegularityValue& GetValue(int index) const;
    // Steps on past the last value start the cycle again, after one done
    // position. The regularity must outlive it.
    std::shared_ptr<ISerialsRegularityIterator> GetIterator();

private:
    bool omitted_ = false;
    int code_ = rcNone;
    std::vector<std::unique_ptr<TSerialsRegularityValue>> values_;
};

}  // namespace halvex
