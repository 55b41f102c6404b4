#pragma once
// Dates written in another language than the user's: a letter to a vendor
// carries the vendor's month and day names.

#include <string>

namespace halvex::ui {

// The date in the locale ("fr_FR", "de_DE"; an unknown name gives the
// default C locale's English) by a picture of date letters: d dd (day),
// ddd dddd (day name), M MM (month), MMM MMMM (month name), yy yyyy (year),
// 'quoted text'; every other character as written. UTF-8.
std::string FormatLocaleDate(const std::string& localeName, const std::string& picture, int year, int month,
                             int day);

}  // namespace halvex::ui
