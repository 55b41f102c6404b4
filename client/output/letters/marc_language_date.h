#pragma once
// A date in the language of a letter: the vendor's or the order's language
// code picks the locale whose month and day names the date is written in.

#include <string>

#include "utilities/date_time.h"

namespace halvex {

class TMARCLanguageDateInterpreter {
public:
    // Formats at once. date 0 is today. The picture's letters: d dd ddd
    // dddd, M MM MMM MMMM, yy yyyy, 'quoted text'; an empty picture gives
    // an empty text.
    TMARCLanguageDateInterpreter(const std::string& languageCode, TDateTime date, const std::string& picture);

    // UTF-8.
    std::string DateText;
    std::string LocaleName;

    // The locale of a language code ("fre" fr_FR); en_US for a code the
    // table lacks. Without regard to case.
    static std::string LocaleOf(const std::string& languageCode);
};

}  // namespace halvex
