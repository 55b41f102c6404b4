#pragma once
// The small toolkit of the serials model: chronology words in captions,
// where a pattern keeps its chronology, time spans of chronology levels and
// frequency codes, and the order of two issues held as text.

#include <string>

namespace halvex {

class TMARCTag;

// Chronology kinds of a caption.
enum TChronologyKind : int {
    ckNone = 0,
    ckMonth = 1,
    ckSeason = 2,
    ckDay = 3,
    ckYear = 4,
    ckQuarter = 5,
    ckWeek = 6,
};

// A caption holding "(" or "[" (for quarter and week only "(") loses its
// first and last characters, is lower-cased and then compared exactly with
// the words: "(year)" and "[yr]" are years, "[week]" and "Year." no words.
bool IsYearCaption(const std::string& caption);
bool IsMonthCaption(const std::string& caption);
bool IsSeasonCaption(const std::string& caption);
bool IsDayCaption(const std::string& caption);
bool IsQuarterCaption(const std::string& caption);
bool IsWeekCaption(const std::string& caption);
// Year, month, season, day, quarter, week: the first that matches.
int ChronologyCaptionKind(const std::string& caption);
// The text is one of the "ChineseTrad" translations of the year, month, day
// and season words; the language table's language is restored whatever
// happens, and a failing lookup answers false.
bool IsChineseChronologyCaption(const std::string& text);

// The pattern has an enumeration: its $i has text, or one of $a-$d and $g
// holds a caption that is no chronology word. Without one the pattern keeps
// its chronology in $a-$d and $g instead of $i-$l and $m.
bool HasEnumeration(const TMARCTag& pattern);
// The first of $l, $k, $j, $i (or $d-$a) the pattern has: its code when its
// caption is a chronology word, else a blank; a blank when none is there.
char LowestChronologyCode(const TMARCTag& pattern);

// Days a level of that caption spans: month 30, season and quarter 92,
// year 365, week 7, anything else 1.
int DaysPerChronologyLevel(const std::string& caption);
// Days between issues of a frequency code; another text is a number of
// issues a year (365 / n, rounded down). A text that is no number, and a
// number of 0 or below, counts as one issue a year: 365 / 365 = 1.
int DaysPerFrequency(const std::string& code);
// Issues of that frequency come more often than the level's span.
bool IsFrequencyShorterThanLevel(const std::string& caption, const std::string& code);

// -1, 0 or 1: two issues held as field text (indicators, then subfields),
// compared by the numbers of $a to $m in turn (each cut before its first
// "/", else its first "-"; -1 for an empty or no number).
int CompareIssueTexts(const std::string& first, const std::string& second);

// The whole text as a decimal integer (an optional sign, then digits);
// false for anything else.
bool ReadSerialsInteger(const std::string& text, long long& value);
// Blanks and control characters off both ends.
std::string TrimSerialsText(const std::string& text);
// ERangeError with the text when level is outside 1 to last.
void CheckSerialsLevel(int level, int last, const char* text);

}  // namespace halvex
