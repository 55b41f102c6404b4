#pragma once
// The texts of the data module "SerialsValueStrings": ordinal suffixes,
// month and season names and the four chronology words, in English. The
// module's name is the language-table section of every key.

#include <string>
#include <string_view>

#include "utilities/message_lookup.h"

namespace halvex {

const TMessageTable& SerialsValueStringsMessages();

// A module text as the module's data-module lookup reads it: the language
// table's text (in language, switched for this lookup, when it is not
// empty), else the module's caption (names compared without regard to case,
// so "Serialsyear" finds "SerialsYear"), else the key.
std::string SerialsValueStringsMessage(std::string_view key, const std::string& language = std::string());

// The language table's text of a key in a display language (the table's
// current language while language is empty), switched for this lookup only.
// A key the table has no row for gives the module's English caption
// (captions stand in for the table's native column); a row the table holds
// decides even when its text is empty.
std::string SerialsValueText(const std::string& key, const std::string& language);

// The same without the caption fallback: empty when the table has no text.
// A failing lookup gives empty too; the table's language is restored in
// every case.
std::string SerialsValueTranslation(const std::string& key, const std::string& language);

}  // namespace halvex
