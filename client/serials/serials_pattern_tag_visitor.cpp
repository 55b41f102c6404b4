/*
 * Builds one field 853 from a pattern that walks this visitor through its parts. The constructor
 * creates the field, the Visit methods add subfields to it, and GetTag hands it over. Enumeration
 * and alternative levels share WriteLevel, each with its own running code letter kept between
 * calls, while chronology captions get their letters within a single call. The free functions
 * above the class turn stored values into the text of $x and $y, padding numbers to two digits. A
 * visitor serves one pattern: the letters are never reset, and after GetTag there is no field left
 * to write to.
 */
#include "client/serials/serials_pattern_tag_visitor.h"

#include <cstdint>
#include <cstdio>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_chrono_utils.h"

namespace halvex {

namespace {

// Index passed for $u and $v, which repeat within a field, once per level that has units. The
// other subfields are set at index 0. Two levels with units must end up as "$a v. $u 4 $v c $g no.
// $u 52 $v c".
constexpr int kAppend = 999;

// Two digits at least; a combined value part by part; a text that is no
// number (a letter code) as it stands.
std::string Number(const std::string& text)
{
    // Splits at the first slash and recurses on both sides, so "1/2/3" becomes "01/02/03".
    if (const size_t slash = text.find('/'); slash != std::string::npos)
        return Number(TrimSerialsText(text.substr(0, slash))) + "/" + Number(TrimSerialsText(text.substr(slash + 1)));
    long long value = 0;
    // The range check comes before the cast to int, so a number too large for int is returned
    // unchanged instead of being altered.
    if (!ReadSerialsInteger(text, value) || value < INT32_MIN || value > INT32_MAX) return text;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2d", static_cast<int>(value));
    return buffer;
}

// Without a slash, find gives npos and substr takes the whole text, so Before and After then
// return the same value.
std::string Before(const std::string& text) { return TrimSerialsText(text.substr(0, text.find('/'))); }
std::string After(const std::string& text)
{
    const size_t slash = text.find('/');
    return slash == std::string::npos ? TrimSerialsText(text) : TrimSerialsText(text.substr(slash + 1));
}

std::string RegularityText(const TSerialsRegularityValue& value)
{
    std::string text;
    if (!value.Season.empty()) text += Number(value.Season);
    const bool monthCombined = value.Month.find('/') != std::string::npos;
    const bool dayCombined = value.Day.find('/') != std::string::npos;
    // A combined month or day is spelled out as two full month-day pairs, because a slash inside
    // one part would not show which digits it joins. Month 01/02 with day 15 gives "0115/0215";
    // month 01/02 with day 30/05 gives "0130/0205".
    if (!value.Month.empty() && !value.Day.empty() && (monthCombined || dayCombined)) {
        if (monthCombined && dayCombined)
            text += Before(value.Month) + Before(value.Day) + "/" + After(value.Month) + After(value.Day);
        else if (dayCombined)
            text += TrimSerialsText(value.Month) + Before(value.Day) + "/" + TrimSerialsText(value.Month) + After(value.Day);
        else
            text += Before(value.Month) + TrimSerialsText(value.Day) + "/" + After(value.Month) + TrimSerialsText(value.Day);
        if (!value.Week.empty()) text += Number(value.Week);
        return text;
    }
    // This order matches how six digits are read: 010203 is month 01, week 02, day 03.
    for (const std::string* part : {&value.Month, &value.Week, &value.Day})
        if (!part->empty()) text += Number(*part);
    return text;
}

std::string CalendarChangeText(const TSerialsCalendarChangeValue& value)
{
    switch (value.Kind) {
    case TSerialsCalendarChangeValue::ccMonth: return Number(value.Month);
    case TSerialsCalendarChangeValue::ccOther: return Number(value.Other);
    // Month and day are joined without a separator, so the padding matters: month 1 and day 5 must
    // give 0105, not 15.
    case TSerialsCalendarChangeValue::ccMonthDay: return Number(value.Month) + Number(value.Day);
    default: return "";
    }
}

}  // namespace

TSerialsPatternTagVisitor::TSerialsPatternTagVisitor() : tag_(TMARCTagFactory::CreateTagFromText(nullptr, 853, "")) {}

// Defined here, where marc_tag.h is included: serials_pattern.h only forward-declares TMARCTag,
// and unique_ptr needs the complete type to delete it.
TSerialsPatternTagVisitor::~TSerialsPatternTagVisitor() = default;

std::string TSerialsPatternTagVisitor::CaptionText(const TSerialsPatternLevel& level)
{
    std::string text = level.GetCaption();
    const int ordinal = level.GetOrdinal().GetKind();
    if (!level.GetDisplayCaption()) {
        // "+" outside the parentheses: the reader takes a leading "+" only
        // at the very first position.
        if (ordinal == TSerialsOrdinalInfo::okLeading) return "+(" + text + ")";
        // The trailing "+" can stay inside the parentheses: reading "(v.+)" cuts from the "+",
        // leaving "(v.", and then drops the "(".
        if (ordinal == TSerialsOrdinalInfo::okTrailing) text += "+";
        return "(" + text + ")";
    }
    if (ordinal == TSerialsOrdinalInfo::okLeading) return "+" + text;
    if (ordinal == TSerialsOrdinalInfo::okTrailing) return text + "+";
    return text;
}

// Advances code only when a caption was written. A level without one uses up no letter, so the
// letters follow each other without a gap; the reader stops at the first gap.
void TSerialsPatternTagVisitor::WriteLevel(const TSerialsPatternLevel& level, char& code)
{
    if (level.GetCaption().empty()) return;
    tag_->SetSubfield(code, 0, CaptionText(level));
    // $v is written only together with $u, since the reader looks for it two places after the
    // caption. The continuity of a level without units is therefore not stored.
    if (level.GetUnitsPerNextLevel() > 0) {
        tag_->SetSubfield('u', kAppend, std::to_string(level.GetUnitsPerNextLevel()));
        tag_->SetSubfield('v', kAppend, level.IsContinuous() ? "c" : "r");
    }
    ++code;
}

void TSerialsPatternTagVisitor::VisitEnumLevel(const TSerialsPatternLevel& level) { WriteLevel(level, enumCode_); }

void TSerialsPatternTagVisitor::VisitAltEnumLevel(const TSerialsPatternLevel& level) { WriteLevel(level, altCode_); }

void TSerialsPatternTagVisitor::VisitChronoPattern(const TSerialsChronoPattern& pattern)
{
    // Letters are handed out in order to the levels that have captions, so year and day alone
    // become $i and $j. The reader can still tell them apart because it goes by the word, not the
    // letter.
    char code = 'i';
    for (const TSerialsPatternLevel* level :
         {&pattern.GetYearLevel(), &pattern.GetSeasonLevel(), &pattern.GetMonthLevel(), &pattern.GetDayLevel()})
        if (!level->GetCaption().empty()) tag_->SetSubfield(code++, 0, CaptionText(*level));
    if (!pattern.GetAltLevel().GetCaption().empty()) tag_->SetSubfield('m', 0, CaptionText(pattern.GetAltLevel()));
}

void TSerialsPatternTagVisitor::VisitFrequency(const TSerialsIncrementValue* frequency)
{
    if (frequency) tag_->SetSubfield('w', 0, frequency->GetText());
}

void TSerialsPatternTagVisitor::VisitCalendarChange(const TSerialsCalendarChange& change)
{
    if (change.GetCount() == 0) return;
    std::string text;
    for (int i = 0; i < change.GetCount(); ++i) text += (i ? ", " : "") + CalendarChangeText(change.GetValue(i));
    tag_->SetSubfield('x', 0, text);
}

void TSerialsPatternTagVisitor::VisitRegularity(const TSerialsRegularity& regularity)
{
    if (regularity.GetCount() == 0) return;
    // The text is a "p" or "o", the chronology letter if there is one, then the values: omitted
    // months 06 and 07 give "om06, 07".
    std::string text = regularity.IsOmitted() ? "o" : "p";
    if (const char letter = regularity.GetCodeLetter()) text += letter;
    for (int i = 0; i < regularity.GetCount(); ++i) text += (i ? ", " : "") + RegularityText(regularity.GetValue(i));
    tag_->SetSubfield('y', 0, text);
}

// Moves the field out and leaves tag_ null, so it can be called once, after the last visit.
std::unique_ptr<TMARCTag> TSerialsPatternTagVisitor::GetTag() { return std::move(tag_); }

}  // namespace halvex
