#pragma once
// One level of an issue display: its value translated (month and season
// names, ordinal numbers, leading zeros of days and weeks) and given its
// caption when the caption is displayed. Texts come from the language table
// (section "SerialsValueStrings") in the display's language.
//
// Ideographic mode: general parameter 141 of the current connection is 1
// and the display language is "ChineseTrad"; chronology captions then
// follow their values.

#include <memory>
#include <string>
#include <utility>

namespace halvex {

class TSerialsPatternLevel;
class TSerialsRangedLevelValue;

bool IsIdeographicDisplay(const std::string& language);

// An ordinal number: 1st, 11th, 21st, 101st, 112th; one leading "0" of the
// value removed; a value that is no integer as it is.
class TSerialsOrdinalValueDisplay {
public:
    TSerialsOrdinalValueDisplay(const std::string& value, std::string language);
    std::string GetText() const;

private:
    std::string value_;
    std::string language_;
};

// Translates the parts of a level's value. The base keeps the text, as an
// ordinal when the level's caption asks for one.
class TSerialsValueTranslator {
public:
    // Neither value nor level is owned; either may be nullptr.
    TSerialsValueTranslator(const TSerialsRangedLevelValue* value, std::string language,
                            const TSerialsPatternLevel* level);
    virtual ~TSerialsValueTranslator() = default;

    // The start (end) of the value, part by part: "Jan./Feb."; empty
    // without a value.
    std::string GetStartText() const;
    std::string GetEndText() const;
    virtual std::string Translate(const std::string& text) const;

protected:
    const TSerialsRangedLevelValue* value_;
    std::string language_;
    const TSerialsPatternLevel* level_;
};

// 21 to 24: the season's name (empty when the table has none).
class TSerialsSeasonValueTranslator : public TSerialsValueTranslator {
public:
    using TSerialsValueTranslator::TSerialsValueTranslator;
    std::string Translate(const std::string& text) const override;
};

// 1 to 12: the month's name; never ordinal.
class TSerialsMonthValueTranslator : public TSerialsValueTranslator {
public:
    using TSerialsValueTranslator::TSerialsValueTranslator;
    std::string Translate(const std::string& text) const override;
};

// One leading "0" removed; never ordinal.
class TSerialsWeekValueTranslator : public TSerialsValueTranslator {
public:
    using TSerialsValueTranslator::TSerialsValueTranslator;
    std::string Translate(const std::string& text) const override;
};
class TSerialsDayValueTranslator : public TSerialsValueTranslator {
public:
    using TSerialsValueTranslator::TSerialsValueTranslator;
    std::string Translate(const std::string& text) const override;
};

class TSerialsTranslatedLevelDisplay {
public:
    // kind: the chronology kind (0 for enumeration) chooses the translator:
    // month, season, day, week, else the base. Level (may be nullptr) and
    // value are not owned.
    TSerialsTranslatedLevelDisplay(int kind, std::string language, const TSerialsPatternLevel* level,
                                   const TSerialsRangedLevelValue* value);

    // The translated start (end) with the caption; empty without a level.
    std::string GetStartDisplay() const;
    std::string GetEndDisplay() const;
    // The text with the caption where it is displayed: after the text for a
    // leading ordinal and in ideographic mode for chronology words, else
    // before it.
    std::string CaptionValue(const std::string& text) const;
    // "v. 1-3", with repeat "v. 1-v. 3"; "2nd ed."; empty without a value.
    std::string GetRangeDisplay(bool repeatCaption) const;
    // The two sides of the range display: the start and, when the range
    // shows one, the end (empty otherwise), each with its caption as the
    // range display gives it.
    std::pair<std::string, std::string> GetRangeParts(bool repeatCaption) const;

private:
    bool IsIdeographicWord() const;

    std::unique_ptr<TSerialsValueTranslator> translator_;
    const TSerialsPatternLevel* level_;
    int kind_;
    std::string language_;
};

// The name of a month (01-12) or a season (21-24) in a language; the value
// itself (month) or empty (season) when it names none.
std::string TranslateMonthValue(const std::string& value, const std::string& language);
std::string TranslateSeasonValue(const std::string& value, const std::string& language);

}  // namespace halvex
