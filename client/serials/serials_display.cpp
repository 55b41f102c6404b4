/*
 * Builds the text a reader sees for one holdings field, from its values and the captions of its
 * pattern field. The tag display chooses the route: captions in order give an enumeration and a
 * chronology display over a parsed pattern, captions out of order give one that follows the
 * pattern's subfields. Type of unit and notes come last on either route. The parts borrow their
 * values and pattern from the tag display, which passes them the language and the type-of-unit
 * setting each time it is asked for text. A simpler display serves fields that have no pattern.
 */
#include "client/serials/serials_display.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/records/marc_tag.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_translated_display.h"
#include "client/serials/serials_value.h"
#include "utilities/concatenator.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kExpandEnumerationParameter = 159;

// Texts joined by single blanks, empty ones skipped.
class TJoin {
public:
    TJoin& operator+=(const std::string& part)
    {
        text_.Add(part);
        return *this;
    }
    const std::string& Text() const { return text_.Text; }
    bool Empty() const { return text_.Text.empty(); }

private:
    TSpacedStringConcatenator text_;
};

std::string Range(const std::string& start, const std::string& end)
{
    // Equal ends are shown once: "12" and "12" give "12", while "12" and "13" give "12-13".
    return start == end ? start : start + "-" + end;
}

// A holdings statement shows field after field through one pattern field:
// the pattern read last is kept while the next has the same subfields.
struct TReadPattern {
    // The key the kept pattern is compared by: codes, lengths and texts of its subfields in order.
    std::string Subfields;
    std::shared_ptr<const TSerialsPattern> Pattern;
    bool Enumeration = false;
};

// The reference points to the thread's one kept entry, which the next call with a different
// pattern overwrites. A caller that needs the pattern for longer must copy the shared pointer.
const TReadPattern& ReadPattern(const TMARCTag& pattern)
{
    // One entry per thread, so no lock is needed.
    thread_local TReadPattern kept;
    std::string subfields;
    for (int index = 0; index < pattern.GetSubfieldCount(); ++index) {
        const std::string text = pattern.GetSubfieldAt(index);
        subfields += pattern.GetSubfieldCodeAt(index);
        // The length marks where each text ends. $a "xb" gives "a2:xb", while $a "x" with an empty
        // $b gives "a1:xb0:"; without lengths both would read "axb".
        subfields += std::to_string(text.size());
        subfields += ':';
        subfields += text;
    }
    if (!kept.Pattern || subfields != kept.Subfields) {
        // Emptied before the new pattern is read: if reading throws, the entry has no pattern and
        // the next call reads again instead of pairing old and new data. The key is stored last
        // for the same reason.
        kept.Pattern.reset();
        auto read = std::make_shared<const TSerialsPattern>(&pattern);
        kept.Enumeration = HasEnumeration(pattern);
        kept.Pattern = std::move(read);
        kept.Subfields = std::move(subfields);
    }
    return kept;
}

}  // namespace

// --- enumeration

TSerialsEnumDisplay::TSerialsEnumDisplay(const TMARCTag* holdings, const TMARCTag* pattern)
    : ownedValues_(TSerialsEnumValues::CreateFromField(holdings)),
      ownedPattern_(std::make_unique<TSerialsPattern>(pattern))
{
    // This constructor owns what it parses and points the working pointers at it. The other one
    // borrows, so there the caller must keep values and pattern alive as long as the display.
    values_ = ownedValues_.get();
    pattern_ = ownedPattern_.get();
}

TSerialsEnumDisplay::TSerialsEnumDisplay(const TSerialsEnumValues* values, const TSerialsPattern* pattern)
    : values_(values), pattern_(pattern)
{
}

TSerialsEnumDisplay::~TSerialsEnumDisplay() = default;

std::string TSerialsEnumDisplay::GetDisplay() const
{
    const TSerialsEnumPattern& levels = pattern_->GetEnumPattern();
    TJoin text, alternative;
    // Kind 0 is ckNone, as enumeration levels are no chronology. Each level shows its own range in
    // place, unlike the expanded display, which writes out a full start and a full end.
    for (int level = 1; level <= 6; ++level)
        text += TSerialsTranslatedLevelDisplay(0, language_, levels.GetEnum(level), values_->GetEnum(level))
                    .GetRangeDisplay(false);
    for (int level = 1; level <= 2; ++level)
        alternative += TSerialsTranslatedLevelDisplay(0, language_, levels.GetAltEnum(level), values_->GetAltEnum(level))
                           .GetRangeDisplay(false);
    // The brackets are added when an alternative level has text, so an empty pair cannot appear.
    if (!alternative.Empty()) text += "(" + alternative.Text() + ")";
    return text.Text();
}

std::string TSerialsEnumExpandedDisplay::GetDisplay() const
{
    const TSerialsEnumPattern& levels = pattern_->GetEnumPattern();
    // Adds one level to both sides of the range. A level without an end value repeats its first
    // one, so the end side is complete too: levels "1-2" and "3" give, captions aside, "1 3" and
    // "2 3", shown as "1 3-2 3".
    const auto collect = [this](const TSerialsPatternLevel* level, const TSerialsRangedLevelValue* value, TJoin& start,
                                TJoin& end) {
        auto [first, last] = TSerialsTranslatedLevelDisplay(0, language_, level, value).GetRangeParts(true);
        start += first;
        end += last.empty() ? first : last;
    };
    TJoin start, end, alternativeStart, alternativeEnd;
    for (int level = 1; level <= 6; ++level) collect(levels.GetEnum(level), values_->GetEnum(level), start, end);
    for (int level = 1; level <= 2; ++level)
        collect(levels.GetAltEnum(level), values_->GetAltEnum(level), alternativeStart, alternativeEnd);
    TJoin text;
    // For an issue without ranges both sides are the same text, and Range shows it once.
    text += Range(start.Text(), end.Text());
    if (!alternativeStart.Empty()) text += "(" + Range(alternativeStart.Text(), alternativeEnd.Text()) + ")";
    return text.Text();
}

// --- chronology

TSerialsChronoDisplay::TSerialsChronoDisplay(const TMARCTag* holdings, bool omitUnclassified, const TMARCTag* pattern)
    : omitUnclassified_(omitUnclassified),
      ownedValues_(TSerialsChronoValues::CreateFromField(holdings, pattern)),
      ownedPattern_(std::make_unique<TSerialsPattern>(pattern))
{
    // As in the enumeration display, the owned objects feed the same pointers that the borrowing
    // constructor sets directly.
    values_ = ownedValues_.get();
    pattern_ = ownedPattern_.get();
}

TSerialsChronoDisplay::TSerialsChronoDisplay(const TSerialsChronoValues* values, bool omitUnclassified,
                                             const TSerialsPattern* pattern)
    : values_(values), pattern_(pattern), omitUnclassified_(omitUnclassified)
{
}

TSerialsChronoDisplay::~TSerialsChronoDisplay() = default;

std::string TSerialsChronoDisplay::GetDisplay() const
{
    const TSerialsChronoPattern& levels = pattern_->GetChronoPattern();
    const TSerialsTranslatedLevelDisplay year(ckYear, language_, &levels.GetYearLevel(), &values_->GetYear());
    const TSerialsTranslatedLevelDisplay season(ckSeason, language_, &levels.GetSeasonLevel(), &values_->GetSeason());
    const TSerialsTranslatedLevelDisplay month(ckMonth, language_, &levels.GetMonthLevel(), &values_->GetMonth());
    const TSerialsTranslatedLevelDisplay week(ckWeek, language_, &levels.GetWeekLevel(), &values_->GetWeek());
    const TSerialsTranslatedLevelDisplay day(ckDay, language_, &levels.GetDayLevel(), &values_->GetDay());
    // The other levels have a fixed kind; this one takes its kind from its caption.
    const TSerialsTranslatedLevelDisplay alternative(ChronologyCaptionKind(levels.GetAltLevel().GetCaption()), language_,
                                                     &levels.GetAltLevel(), &values_->GetAlternative());
    TJoin start, end;
    // Ideographic text runs from the year down to the day, the other languages from the day up to
    // the year. The order matters for ranges, because a value shared by both ends must stand
    // before the range in the first case and after it in the second.
    if (IsIdeographicDisplay(language_)) {
        for (const TSerialsTranslatedLevelDisplay* level : {&year, &season, &month, &day}) {
            const std::string first = level->GetStartDisplay();
            if (!first.empty()) {
                start += first;
                end += level->GetEndDisplay();
            } else {
                // A level without a start goes to the start side here, so that it is shown once,
                // ahead of the range: year 2026 with months 3 to 4 gives "2026 3" and "4", joined
                // as "2026 3-4".
                start += level->GetEndDisplay();
            }
        }
    } else {
        for (const TSerialsTranslatedLevelDisplay* level : {&day, &week, &month, &season, &year}) {
            // A single value has its text on the end side alone. Days 1 to 15 in one month and
            // year give "1" and "15 March 2026", joined as "1-15 March 2026".
            start += level->GetStartDisplay();
            end += level->GetEndDisplay();
        }
    }
    if (!omitUnclassified_) {
        // An empty level stands in for the pattern, as unclassified values have no caption. It is
        // declared outside the loop because the displays take its address.
        const TSerialsPatternLevel none;
        for (const TSerialsRangedLevelValue& value : values_->GetUnclassified()) {
            const TSerialsTranslatedLevelDisplay level(ckNone, language_, &none, &value);
            start += level.GetStartDisplay();
            end += level.GetEndDisplay();
        }
    }
    // The end side is the default, since it holds the whole text when nothing is a range. Equal
    // sides are shown once, and an empty end, as the ideographic order leaves for a single date,
    // gives way to the start.
    std::string text = end.Text();
    if (!start.Empty() && start.Text() != end.Text())
        text = end.Empty() ? start.Text() : start.Text() + "-" + end.Text();
    // The end is asked for first: without it there is no bracket at all. A start is added when it
    // is there and differs.
    const std::string alternativeEnd = alternative.GetEndDisplay();
    if (!alternativeEnd.empty()) {
        const std::string alternativeStart = alternative.GetStartDisplay();
        const std::string shown = !alternativeStart.empty() && alternativeStart != alternativeEnd
                                      ? alternativeStart + "-" + alternativeEnd
                                      : alternativeEnd;
        text += " (" + shown + ")";
    }
    return text;
}

// --- notes

TSerialsNotesDisplay::TSerialsNotesDisplay(const TMARCTag* holdings, const TMARCTag* pattern)
{
    // Without a holdings field both texts stay empty and the display is empty.
    if (!holdings) return;
    typeOfUnit_ = holdings->GetSubfield('o', 0);
    // The field's own $o wins; the pattern's is the fallback.
    if (typeOfUnit_.empty() && pattern) typeOfUnit_ = pattern->GetSubfield('o', 0);
    TJoin notes;
    for (int occurrence = 0;; ++occurrence) {
        const std::string note = holdings->GetSubfield('z', occurrence);
        // Ends the loop, whether the occurrences have run out or one of them is empty.
        if (note.empty()) break;
        notes += note;
    }
    notes_ = notes.Text();
}

std::string TSerialsNotesDisplay::GetDisplay() const
{
    std::string text = showTypeOfUnit_ ? typeOfUnit_ : std::string();
    if (!notes_.empty()) text += " --" + notes_;
    return text;
}

// --- captions out of order

TSerialsCustomTagDisplay::TSerialsCustomTagDisplay(const TMARCTag* holdings, const TMARCTag* pattern)
    : holdings_(holdings), pattern_(pattern)
{
}

// Walks the pattern's subfields as they stand, so captions "a i b" show in that order. Both fields
// are kept as plain pointers and read here, so they must still exist when the text is asked for.
std::string TSerialsCustomTagDisplay::GetDisplay() const
{
    TJoin text;
    if (!holdings_ || !pattern_) return text.Text();
    for (int index = 0; index < pattern_->GetSubfieldCount(); ++index) {
        const char code = pattern_->GetSubfieldCodeAt(index);
        // Only $a to $k hold captions to show; links, notes and the other subfields of the pattern
        // are passed over.
        if (code < 'a' || code > 'k') continue;
        const std::string caption = pattern_->GetSubfieldAt(index);
        // Takes the first occurrence of the code in the holdings field, also when the pattern
        // repeats the code.
        const std::string value = holdings_->GetSubfield(code, 0);
        if (caption.empty() || value.empty()) continue;
        const TSerialsPatternLevel level(caption);
        const TSerialsRangedLevelValue ranged(value);
        text += TSerialsTranslatedLevelDisplay(ChronologyCaptionKind(caption), language_, &level, &ranged)
                    .GetRangeDisplay(false);
    }
    return text.Text();
}

// --- one field

TSerialsTagDisplay::TSerialsTagDisplay(const TMARCTag* holdings, bool omitUnclassified, const TMARCTag* pattern)
{
    // Must come before the order test, which dereferences the pattern.
    HX_ASSERT(pattern, "TSerialsTagDisplay.Create: no pattern field");
    notes_ = std::make_unique<TSerialsNotesDisplay>(holdings, pattern);
    // On this route the pattern is not parsed and neither enumeration nor chronology is built;
    // GetDisplay tells the routes apart by custom_.
    if (IsCaptionOrderBroken(*pattern)) {
        custom_ = std::make_unique<TSerialsCustomTagDisplay>(holdings, pattern);
        return;
    }
    const TReadPattern& read = ReadPattern(*pattern);
    // Sharing ownership keeps the pattern alive after ReadPattern has moved on to another one; the
    // displays below hold plain pointers to it.
    pattern_ = read.Pattern;
    if (read.Enumeration) {
        // Held as a member because the enumeration display borrows it. A pattern without
        // enumeration leaves enumeration_ null, which GetDisplay tests.
        enumValues_ = TSerialsEnumValues::CreateFromField(holdings);
        // The setting is read once, here; a later change does not affect a display already built.
        if (TExpandEnumInSerialsDisplayFlag::IsSet())
            enumeration_ = std::make_unique<TSerialsEnumExpandedDisplay>(enumValues_.get(), pattern_.get());
        else
            enumeration_ = std::make_unique<TSerialsEnumDisplay>(enumValues_.get(), pattern_.get());
    }
    chronoValues_ = TSerialsChronoValues::CreateFromField(holdings, pattern);
    chronology_ = std::make_unique<TSerialsChronoDisplay>(chronoValues_.get(), omitUnclassified, pattern_.get());
}

TSerialsTagDisplay::~TSerialsTagDisplay() = default;

bool TSerialsTagDisplay::IsCaptionOrderBroken(const TMARCTag& pattern)
{
    char previous = '\0';
    for (int index = 0; index < pattern.GetSubfieldCount(); ++index) {
        const char code = pattern.GetSubfieldCodeAt(index);
        if (code < 'a' || code > 'k') continue;
        // Strictly less, so a repeated code is still in order. "a b i j" is in order, "a i b" is
        // broken because b follows i. Codes outside $a to $k are skipped and do not count as the
        // previous one.
        if (code < previous) return true;
        previous = code;
    }
    return false;
}

std::string TSerialsTagDisplay::GetDisplay() const
{
    // Settings are handed on at each call, so a language or type-of-unit choice made after
    // construction still takes effect.
    notes_->SetShowTypeOfUnit(showTypeOfUnit_);
    TJoin text;
    if (custom_) {
        custom_->SetLanguage(language_);
        text += custom_->GetDisplay();
    } else {
        chronology_->SetLanguage(language_);
        // Worked out before the enumeration is added, because the wide gap depends on both texts.
        // The gap is a part of one blank, and the join puts its own blank on either side, which
        // makes three.
        const std::string chronology = chronology_->GetDisplay();
        if (enumeration_) {
            enumeration_->SetLanguage(language_);
            const std::string enumeration = enumeration_->GetDisplay();
            text += enumeration;
            // Three blanks between enumeration and chronology, and only
            // between the two: none before or after one that stands alone.
            if (!enumeration.empty() && !chronology.empty()) text += " ";
        }
        text += chronology;
    }
    text += notes_->GetDisplay();
    return text.Text();
}

// With no pattern passed to the notes, the type of unit can come from the holdings field's own $o
// alone.
TSerialsPatternlessTagDisplay::TSerialsPatternlessTagDisplay(const TMARCTag* holdings)
    : holdings_(holdings), notes_(holdings, nullptr)
{
}

std::string TSerialsPatternlessTagDisplay::GetDisplay() const
{
    TJoin text;
    if (holdings_)
        for (int index = 0; index < holdings_->GetSubfieldCount(); ++index) {
            const char code = holdings_->GetSubfieldCodeAt(index);
            // There are no captions to apply, so the values appear as stored, in field order and
            // with every repeat.
            if (code >= 'a' && code <= 'k') text += holdings_->GetSubfieldAt(index);
        }
    // The method is const and the setting changes the notes object, so it works on a copy.
    TSerialsNotesDisplay notes = notes_;
    notes.SetShowTypeOfUnit(showTypeOfUnit_);
    text += notes.GetDisplay();
    return text.Text();
}

bool TExpandEnumInSerialsDisplayFlag::IsSet()
{
    IParameterConnection* connection = GetCurrentParameterConnection();
    // Without a connection, or without the parameter, the expanded form is used.
    if (!connection) return true;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, kExpandEnumerationParameter);
    if (!parameter) return true;
    const TParameterValue value = parameter_reads::ValueAt(parameter.get(), {0});
    // The value 0 switches expansion on; another number, or a value that is no integer, switches
    // it off.
    return value.IsInteger() && value.GetInteger() == 0;
}

}  // namespace halvex
