#pragma once
// The remembered gifts of the thank-you letters: one line per gift in
// "ThankYou.dat", fields separated by "^" and padded to 50 of them, and the
// letters built from a template's lines. Every "^" is taken out of the
// values, so that a donor's address never shifts the fields after it.

#include <string>
#include <vector>

namespace halvex {

class TMARCRec;

inline constexpr int kThankYouCarets = 50;

// The line of a plain record (UNIMARC for record formats 4 and 5).
std::string BuildThankYouLine(const TMARCRec& record);
// The ISSN register's lines: one per 541 whose first indicator is not "1".
std::vector<std::string> BuildISSNThankYouLines(const TMARCRec& record);
// Field n (from 1) of a line; empty past its end.
std::string ThankYouField(const std::string& line, int n);

// The distinct lines (without regard to case), sorted; empty when the file
// is missing.
std::vector<std::string> ReadThankYouKeys(const std::string& path);
// Group n (from 1): the consecutive keys with the same field 1; empty when
// there are fewer groups.
std::vector<std::string> GetThankYouGroup(const std::vector<std::string>& keys, int n);

// The letter of one recipient: every template line with "[GIFT]" becomes the
// gift block, the others have their tokens filled from the group's first
// line. today: "mmmm d, yyyy".
std::vector<std::string> BuildThankYouLetter(const std::vector<std::string>& group,
                                             const std::vector<std::string>& letterTemplate, bool issn,
                                             const std::string& today);
// Today as "December 17, 2026".
std::string ThankYouDate();

}  // namespace halvex
