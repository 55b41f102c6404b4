#include "client/serials/serials_translated_display.h"

#include <cstdio>

#include "client/parameters/user_list.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_value.h"
#include "client/serials/serials_value_strings.h"
#include "utilities/concatenator.h"

namespace halvex {

namespace {

constexpr const char* kChinese = "ChineseTrad";

std::string WithoutLeadingZero(const std::string& text)
{
    return !text.empty() && text[0] == '0' ? text.substr(1) : text;
}

bool NumberIn(const std::string& text, long long low, long long high, long long& value)
{
    return ReadSerialsInteger(text, value) && value >= low && value <= high;
}

std::string Joined(const std::string& first, const std::string& second)
{
    TSpacedStringConcatenator text;
    text.Add(first);
    text.Add(second);
    return text.Text;
}

int OrdinalKind(const TSerialsPatternLevel* level) { return level ? level->GetOrdinal().GetKind() : 0; }

}  // namespace

bool IsIdeographicDisplay(const std::string& language)
{
    return language == kChinese && TPatronEditorParameters::GetValue() == 1;
}

TSerialsOrdinalValueDisplay::TSerialsOrdinalValueDisplay(const std::string& value, std::string language)
    : value_(WithoutLeadingZero(value)), language_(std::move(language))
{
}

std::string TSerialsOrdinalValueDisplay::GetText() const
{
    long long n = 0;
    if (!ReadSerialsInteger(value_, n)) return value_;
    const long long m = n <= 100 ? n : n % 100;
    const long long index = m < 30 ? m : m % 10 + 20;
    return std::to_string(n) + SerialsValueText("OrdinalSuffix" + std::to_string(index), language_);
}

TSerialsValueTranslator::TSerialsValueTranslator(const TSerialsRangedLevelValue* value, std::string language,
                                                 const TSerialsPatternLevel* level)
    : value_(value), language_(std::move(language)), level_(level)
{
}

namespace {

std::string TranslatedParts(const TSerialsValueTranslator& translator, const TSerialsCombinedLevelValue& value)
{
    const std::string first = translator.Translate(value.GetFirst());
    const std::string second = translator.Translate(value.GetSecond());
    return value.GetFirst().empty() ? second : first + "/" + second;
}

}  // namespace

std::string TSerialsValueTranslator::GetStartText() const
{
    return value_ ? TranslatedParts(*this, value_->GetStart()) : std::string();
}

std::string TSerialsValueTranslator::GetEndText() const
{
    return value_ ? TranslatedParts(*this, value_->GetEnd()) : std::string();
}

std::string TSerialsValueTranslator::Translate(const std::string& text) const
{
    if (OrdinalKind(level_) == 0) return text;
    return TSerialsOrdinalValueDisplay(text, language_).GetText();
}

std::string TSerialsSeasonValueTranslator::Translate(const std::string& text) const
{
    long long season = 0;
    if (NumberIn(text, 21, 24, season)) return SerialsValueText("SeasonName" + text, language_);
    return TSerialsValueTranslator::Translate(text);
}

std::string TSerialsMonthValueTranslator::Translate(const std::string& text) const
{
    long long month = 0;
    if (!NumberIn(text, 1, 12, month)) return text;
    char key[16];
    std::snprintf(key, sizeof key, "MonthName%.2d", static_cast<int>(month));
    const std::string name = SerialsValueText(key, language_);
    return name.empty() ? text : name;
}

std::string TSerialsWeekValueTranslator::Translate(const std::string& text) const { return WithoutLeadingZero(text); }

std::string TSerialsDayValueTranslator::Translate(const std::string& text) const { return WithoutLeadingZero(text); }

TSerialsTranslatedLevelDisplay::TSerialsTranslatedLevelDisplay(int kind, std::string language,
                                                               const TSerialsPatternLevel* level,
                                                               const TSerialsRangedLevelValue* value)
    : level_(level), kind_(kind), language_(std::move(language))
{
    switch (kind) {
    case ckMonth: translator_ = std::make_unique<TSerialsMonthValueTranslator>(value, language_, level); break;
    case ckSeason: translator_ = std::make_unique<TSerialsSeasonValueTranslator>(value, language_, level); break;
    case ckDay: translator_ = std::make_unique<TSerialsDayValueTranslator>(value, language_, level); break;
    case ckWeek: translator_ = std::make_unique<TSerialsWeekValueTranslator>(value, language_, level); break;
    default: translator_ = std::make_unique<TSerialsValueTranslator>(value, language_, level); break;
    }
}

std::string TSerialsTranslatedLevelDisplay::GetStartDisplay() const
{
    return level_ ? CaptionValue(translator_->GetStartText()) : std::string();
}

std::string TSerialsTranslatedLevelDisplay::GetEndDisplay() const
{
    return level_ ? CaptionValue(translator_->GetEndText()) : std::string();
}

bool TSerialsTranslatedLevelDisplay::IsIdeographicWord() const
{
    if (!IsIdeographicDisplay(language_)) return false;
    const std::string caption = level_->GetCaption();
    return IsYearCaption(caption) || IsSeasonCaption(caption) || IsMonthCaption(caption) || IsDayCaption(caption) ||
           IsChineseChronologyCaption(caption);
}

std::string TSerialsTranslatedLevelDisplay::CaptionValue(const std::string& text) const
{
    if (text.empty()) return text;
    if (!level_ || !level_->GetDisplayCaption()) return text;
    if (level_->GetOrdinal().GetKind() == TSerialsOrdinalInfo::okLeading) return Joined(text, level_->GetCaption(true));
    if (IsIdeographicWord()) return Joined(text, level_->GetCaption(true, true));
    return Joined(level_->GetCaption(true), text);
}

std::pair<std::string, std::string> TSerialsTranslatedLevelDisplay::GetRangeParts(bool repeatCaption) const
{
    const std::string startText = translator_->GetStartText();
    const std::string endText = translator_->GetEndText();
    std::string start = startText.empty() ? endText : startText;
    std::string end = endText != start || repeatCaption ? endText : std::string();
    if (start.empty() || !level_ || !level_->GetDisplayCaption()) return {start, start.empty() ? "" : end};
    const std::string caption = level_->GetCaption();
    if (level_->GetOrdinal().GetKind() == TSerialsOrdinalInfo::okLeading) {
        const std::string shown = level_->GetCaption(true);
        return {Joined(start, shown), end.empty() ? end : Joined(end, shown)};
    }
    if (IsIdeographicDisplay(language_) && (IsYearCaption(caption) || IsChineseChronologyCaption(caption))) {
        const std::string shown = level_->GetCaption(true, true);
        return {Joined(start, shown), end.empty() ? end : Joined(end, shown)};
    }
    const std::string shown = level_->GetCaption(true);
    if (shown.empty()) return {start, end};
    return {shown + " " + start, end.empty() ? end : (repeatCaption ? shown + " " : "") + end};
}

std::string TSerialsTranslatedLevelDisplay::GetRangeDisplay(bool repeatCaption) const
{
    const auto [start, end] = GetRangeParts(repeatCaption);
    return end.empty() ? start : start + "-" + end;
}

std::string TranslateMonthValue(const std::string& value, const std::string& language)
{
    const TSerialsRangedLevelValue ranged(value);
    const TSerialsPatternLevel level;
    return TSerialsMonthValueTranslator(&ranged, language, &level).GetEndText();
}

std::string TranslateSeasonValue(const std::string& value, const std::string& language)
{
    const TSerialsRangedLevelValue ranged(value);
    const TSerialsPatternLevel level;
    return TSerialsSeasonValueTranslator(&ranged, language, &level).GetEndText();
}

}  // namespace halvex
