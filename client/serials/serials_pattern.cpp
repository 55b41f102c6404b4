/*
 * Turns a MARC pattern field into the captions and rules through which holdings values are read. A
 * TSerialsPattern builds two halves from the same field: the enumeration from $a-$f and $g-$h, and
 * the chronology from letters that depend on whether the field has an enumeration at all. Both
 * store their captions as TSerialsPatternLevel objects, which take a caption apart once, when they
 * are made. An enumeration level the field lacks stays null, whereas chronology levels exist even
 * when empty. Accept then leads a visitor through both halves in a fixed order.
 */
#include "client/serials/serials_pattern.h"

#include <cstdint>

#include "client/protocol/records/marc_tag.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_value_strings.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// Gives 0 for text that is no number, for zero or less, and for values above INT32_MAX; "12" gives
// 12. The number is read as long long so that its range is checked before it is narrowed.
int UnitsOf(const std::string& text)
{
    long long units = 0;
    return ReadSerialsInteger(text, units) && units > 0 && units <= INT32_MAX ? static_cast<int>(units) : 0;
}

// One walk over the pattern's subfields: levels while their codes follow
// each other, each with the $u after it and the $v after that.
template <class TSet>
void ReadLevels(const TMARCTag& pattern, char firstCode, int count, TSet set)
{
    int level = 1;
    const int subfields = pattern.GetSubfieldCount();
    for (int index = 0; index < subfields && level <= count; ++index) {
        // The level advances only on a match, so codes must come in sequence: $a then $c without a
        // $b yields level 1 alone, and a second $a is passed over.
        if (pattern.GetSubfieldCodeAt(index) != static_cast<char>(firstCode + level - 1)) continue;
        auto read = std::make_unique<TSerialsPatternLevel>(pattern.GetSubfieldAt(index));
        // Both are looked for by position: in $b "no.", $u "12", $v "r", level 2 gets 12 units and
        // is not continuous, as only "c" makes it so.
        if (index + 1 < subfields && pattern.GetSubfieldCodeAt(index + 1) == 'u')
            read->SetUnitsPerNextLevel(UnitsOf(pattern.GetSubfieldAt(index + 1)));
        if (index + 2 < subfields && pattern.GetSubfieldCodeAt(index + 2) == 'v')
            read->SetContinuous(pattern.GetSubfieldAt(index + 2) == "c");
        set(level, std::move(read));
        ++level;
    }
}

}  // namespace

// A plus at the start, "+ed.", is leading; at any later place, as in "v.+", it is trailing.
TSerialsOrdinalInfo::TSerialsOrdinalInfo(const std::string& caption)
{
    const size_t plus = caption.find('+');
    kind_ = plus == std::string::npos ? okNone : plus == 0 ? okLeading : okTrailing;
}

// The plus goes before the parentheses are looked at: "v.+" becomes "v.", and "(year)" becomes
// "year" with its display switched off. If ")" is absent, the rest of the text is kept.
TSerialsPatternLevel::TSerialsPatternLevel(const std::string& caption) : ordinal_(caption)
{
    std::string text = caption;
    if (const size_t plus = text.find('+'); plus != std::string::npos)
        text = TrimSerialsText(plus == 0 ? text.substr(1) : text.substr(0, plus));
    if (!text.empty() && text[0] == '(') {
        displayCaption_ = false;
        text = TrimSerialsText(text.substr(1));
        text = TrimSerialsText(text.substr(0, text.find(')')));
    }
    caption_ = text;
}

// Only the four exact words year, season, month and day are looked up; other captions, such as
// "v.", return unchanged even when translation is asked for.
std::string TSerialsPatternLevel::GetCaption(bool translate, bool chinese) const
{
    if (!translate) return caption_;
    if (caption_ != "year" && caption_ != "season" && caption_ != "month" && caption_ != "day") return caption_;
    return SerialsValueStringsMessage("Serials" + caption_, chinese ? "ChineseTrad" : "");
}

TSerialsEnumPattern::TSerialsEnumPattern(const TMARCTag* pattern)
{
    HX_ASSERT(pattern, "TSerialsEnumPattern.Create: no pattern field");
    // Without an enumeration $a and the letters after it hold the chronology, so reading them here
    // would turn a year into a volume level.
    if (!HasEnumeration(*pattern)) return;
    ReadLevels(*pattern, 'a', 6, [this](int level, auto read) { SetEnum(level, std::move(read)); });
    ReadLevels(*pattern, 'g', 2, [this](int level, auto read) { SetAltEnum(level, std::move(read)); });
}

// Levels count from 1, and the check comes before the indexing. The result is null for a level
// that was not set; the pattern keeps ownership, so replacing the level invalidates the pointer.
const TSerialsPatternLevel* TSerialsEnumPattern::GetEnum(int level) const
{
    CheckSerialsLevel(level, 6, "TSerialsPattern.GetEnum: Index Out Of Range");
    return levels_[level - 1].get();
}

const TSerialsPatternLevel* TSerialsEnumPattern::GetAltEnum(int level) const
{
    CheckSerialsLevel(level, 2, "TSerialsPattern.GetAltEnum: Index Out Of Range");
    return altLevels_[level - 1].get();
}

void TSerialsEnumPattern::SetEnum(int level, std::unique_ptr<TSerialsPatternLevel> value)
{
    CheckSerialsLevel(level, 6, "TSerialsPattern.SetEnum: Index Out Of Range");
    levels_[level - 1] = std::move(value);
}

void TSerialsEnumPattern::SetAltEnum(int level, std::unique_ptr<TSerialsPatternLevel> value)
{
    CheckSerialsLevel(level, 2, "TSerialsPattern.SetAltEnum: Index Out Of Range");
    altLevels_[level - 1] = std::move(value);
}

// Gives each part an empty object, so that readers find levels without captions and not null
// pointers.
TSerialsChronoPattern::TSerialsChronoPattern()
    : year_(std::make_unique<TSerialsPatternLevel>()),
      season_(std::make_unique<TSerialsPatternLevel>()),
      month_(std::make_unique<TSerialsPatternLevel>()),
      day_(std::make_unique<TSerialsPatternLevel>()),
      week_(std::make_unique<TSerialsPatternLevel>()),
      alternative_(std::make_unique<TSerialsPatternLevel>()),
      calendarChange_(std::make_unique<TSerialsCalendarChange>()),
      regularity_(std::make_unique<TSerialsRegularity>())
{
}

// Delegating first means that a null field leaves a complete, empty chronology.
TSerialsChronoPattern::TSerialsChronoPattern(const TMARCTag* pattern) : TSerialsChronoPattern()
{
    if (!pattern) return;
    const bool enumeration = HasEnumeration(*pattern);
    const char* codes = enumeration ? "ijkl" : "abcd";
    for (const char* code = codes; *code; ++code) {
        const std::string caption = pattern->GetSubfield(*code, 0);
        // The caption and not the letter decides the place: "(month)" in $j or in $b sets month_.
        // Season and quarter share one place, a later caption of the same kind replaces an earlier
        // one, and an unknown caption is left out.
        switch (ChronologyCaptionKind(caption)) {
        case ckMonth: month_ = std::make_unique<TSerialsPatternLevel>(caption); break;
        case ckSeason:
        case ckQuarter: season_ = std::make_unique<TSerialsPatternLevel>(caption); break;
        case ckDay: day_ = std::make_unique<TSerialsPatternLevel>(caption); break;
        case ckYear: year_ = std::make_unique<TSerialsPatternLevel>(caption); break;
        case ckWeek: week_ = std::make_unique<TSerialsPatternLevel>(caption); break;
        default: break;
        }
    }
    alternative_ = std::make_unique<TSerialsPatternLevel>(pattern->GetSubfield(enumeration ? 'm' : 'g', 0));
    regularity_ = TSerialsRegularity::CreateFromText(pattern->GetSubfield('y', 0));
    calendarChange_ = TSerialsCalendarChange::CreateFromText(pattern->GetSubfield('x', 0));
    // An absent or empty $w leaves frequency_ unset.
    if (std::string frequency = pattern->GetSubfield('w', 0); !frequency.empty())
        frequency_ = std::make_unique<TSerialsIncrementValue>(std::move(frequency));
}

TSerialsPattern::TSerialsPattern()
    : enumeration_(std::make_unique<TSerialsEnumPattern>()), chronology_(std::make_unique<TSerialsChronoPattern>())
{
}

TSerialsPattern::TSerialsPattern(const TMARCTag* pattern)
{
    HX_ASSERT(pattern, "TSerialsPattern.Create: no pattern field");
    enumeration_ = std::make_unique<TSerialsEnumPattern>(pattern);
    chronology_ = std::make_unique<TSerialsChronoPattern>(pattern);
}

// Enumeration levels go in ascending order with unset ones skipped, then the alternative levels;
// the four chronology calls follow even for an empty pattern.
void TSerialsPattern::Accept(ISerialsPatternVisitor& visitor) const
{
    for (int level = 1; level <= 6; ++level)
        if (const TSerialsPatternLevel* found = enumeration_->GetEnum(level)) visitor.VisitEnumLevel(*found);
    for (int level = 1; level <= 2; ++level)
        if (const TSerialsPatternLevel* found = enumeration_->GetAltEnum(level)) visitor.VisitAltEnumLevel(*found);
    visitor.VisitChronoPattern(*chronology_);
    visitor.VisitFrequency(chronology_->GetFrequency());
    visitor.VisitCalendarChange(chronology_->GetCalendarChange());
    visitor.VisitRegularity(chronology_->GetRegularity());
}

}  // namespace halvex
