#include "client/serials/serials_value.h"

#include <cstdint>
#include <cstdio>

#include "client/protocol/records/marc_tag.h"
#include "client/serials/serials_chrono_utils.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

std::string TwoDigits(const std::string& text)
{
    long long value = 0;
    if (!ReadSerialsInteger(text, value) || value < INT32_MIN || value > INT32_MAX) value = 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2d", static_cast<int>(value));
    return buffer;
}

// The chronology codes of a pattern: four levels and the alternative.
struct TChronologyCodes {
    const char* Levels;
    char Alternative;
};

TChronologyCodes ChronologyCodes(const TMARCTag& pattern)
{
    return HasEnumeration(pattern) ? TChronologyCodes{"ijkl", 'm'} : TChronologyCodes{"abcd", 'g'};
}

}  // namespace

TSerialsCombinedLevelValue::TSerialsCombinedLevelValue(const std::string& text)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        second_ = text;
        return;
    }
    first_ = TrimSerialsText(text.substr(0, slash));
    second_ = TrimSerialsText(text.substr(slash + 1));
}

std::string TSerialsCombinedLevelValue::GetText() const { return first_.empty() ? second_ : first_ + "/" + second_; }

void TSerialsCombinedLevelValue::Combine(const TSerialsCombinedLevelValue& other)
{
    const std::string base = first_.empty() ? second_ : first_;
    if (base == other.second_) return;
    first_ = base;
    second_ = other.second_;
}

int TSerialsCombinedLevelValue::Compare(const TSerialsCombinedLevelValue& other) const
{
    const int result = TwoDigits(second_).compare(TwoDigits(other.second_));
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

TSerialsRangedLevelValue::TSerialsRangedLevelValue(const std::string& text)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        end_ = TSerialsCombinedLevelValue(text);
        return;
    }
    start_ = TSerialsCombinedLevelValue(TrimSerialsText(text.substr(0, dash)));
    end_ = TSerialsCombinedLevelValue(TrimSerialsText(text.substr(dash + 1)));
}

std::string TSerialsRangedLevelValue::GetText() const
{
    const std::string start = start_.GetText();
    return start.empty() ? end_.GetText() : start + "-" + end_.GetText();
}

std::unique_ptr<TSerialsEnumValues> TSerialsEnumValues::CreateFromField(const TMARCTag* field)
{
    HX_ASSERT(field, "TSerialsEnumValues.CreateFromField: no holdings field");
    auto values = std::make_unique<TSerialsEnumValues>();
    for (int level = 1; level <= 6; ++level)
        values->SetEnum(level, std::make_unique<TSerialsRangedLevelValue>(
                                   field->GetSubfield(static_cast<char>('a' + level - 1), 0)));
    for (int level = 1; level <= 2; ++level)
        values->SetAltEnum(level, std::make_unique<TSerialsRangedLevelValue>(
                                      field->GetSubfield(static_cast<char>('g' + level - 1), 0)));
    return values;
}

std::unique_ptr<TSerialsEnumValues> TSerialsEnumValues::CreateFromLists(const std::vector<std::string>& enumeration,
                                                                        const std::vector<std::string>& alternative)
{
    auto values = std::make_unique<TSerialsEnumValues>();
    for (size_t i = 0; i < enumeration.size(); ++i)
        values->SetEnum(static_cast<int>(i + 1), std::make_unique<TSerialsRangedLevelValue>(enumeration[i]));
    for (size_t i = 0; i < alternative.size(); ++i)
        values->SetAltEnum(static_cast<int>(i + 1), std::make_unique<TSerialsRangedLevelValue>(alternative[i]));
    return values;
}

const TSerialsRangedLevelValue* TSerialsEnumValues::GetEnum(int level) const
{
    CheckSerialsLevel(level, 6, "TSerialsValue.GetEnum: Index Out Of Range");
    return levels_[level - 1].get();
}

const TSerialsRangedLevelValue* TSerialsEnumValues::GetAltEnum(int level) const
{
    CheckSerialsLevel(level, 2, "TSerialsValue.GetAltEnum: Index Out Of Range");
    return altLevels_[level - 1].get();
}

void TSerialsEnumValues::SetEnum(int level, std::unique_ptr<TSerialsRangedLevelValue> value)
{
    CheckSerialsLevel(level, 6, "TSerialsPattern.SetEnum: Index Out Of Range");
    levels_[level - 1] = std::move(value);
}

void TSerialsEnumValues::SetAltEnum(int level, std::unique_ptr<TSerialsRangedLevelValue> value)
{
    CheckSerialsLevel(level, 2, "TSerialsPattern.SetAltEnum: Index Out Of Range");
    altLevels_[level - 1] = std::move(value);
}

void TSerialsChronoValues::Route(int kind, const std::string& text, bool keepUnclassified)
{
    const TSerialsRangedLevelValue value(text);
    switch (kind) {
    case ckMonth: month_ = value; break;
    case ckSeason:
    case ckQuarter: season_ = value; break;
    case ckDay: day_ = value; break;
    case ckYear: year_ = value; break;
    case ckWeek:
        if (keepUnclassified) week_ = value;
        break;
    default:
        if (keepUnclassified) unclassified_.push_back(value);
        break;
    }
}

std::unique_ptr<TSerialsChronoValues> TSerialsChronoValues::CreateFromField(const TMARCTag* holdings,
                                                                            const TMARCTag* pattern)
{
    HX_ASSERT(holdings, "TSerialsChronoValues.CreateFromField: no holdings field");
    HX_ASSERT(pattern, "TSerialsChronoValues.CreateFromField: no pattern field");
    auto values = std::make_unique<TSerialsChronoValues>();
    const TChronologyCodes codes = ChronologyCodes(*pattern);
    for (const char* code = codes.Levels; *code; ++code)
        values->Route(ChronologyCaptionKind(pattern->GetSubfield(*code, 0)), holdings->GetSubfield(*code, 0), true);
    values->alternative_ = TSerialsRangedLevelValue(holdings->GetSubfield(codes.Alternative, 0));
    return values;
}

std::unique_ptr<TSerialsChronoValues> TSerialsChronoValues::CreateFromLists(const std::vector<std::string>& values,
                                                                            const TMARCTag* pattern,
                                                                            const std::vector<std::string>& alternative)
{
    HX_ASSERT(pattern, "TSerialsChronoValues.CreateFromLists: no pattern field");
    auto chronology = std::make_unique<TSerialsChronoValues>();
    const TChronologyCodes codes = ChronologyCodes(*pattern);
    for (size_t p = 0; p < 4 && p < values.size(); ++p)
        chronology->Route(ChronologyCaptionKind(pattern->GetSubfield(codes.Levels[p], 0)), values[p], false);
    if (!alternative.empty()) chronology->alternative_ = TSerialsRangedLevelValue(alternative.front());
    return chronology;
}

int TSerialsChronoValues::Compare(const TSerialsChronoValues* other) const
{
    if (!other) return 1;
    for (const auto member : {&TSerialsChronoValues::year_, &TSerialsChronoValues::season_,
                              &TSerialsChronoValues::month_, &TSerialsChronoValues::day_})
        if (const int result = (this->*member).Compare(other->*member)) return result;
    return 0;
}

}  // namespace halvex
