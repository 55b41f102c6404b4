#pragma once
// The view records the client carries for servers that keep none, row by
// row, and the writer that makes an ISO 2709 view record of rows (for them
// and for anyone who builds a view record by hand, tests included).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvex {

// One field of a view record: tag code, two indicators, subfields in order
// (a control field, 001-009, is the texts of its subfields alone).
struct TViewRow {
    std::string Tag;
    std::string Indicators = "  ";
    std::vector<std::pair<char, std::string>> Subfields;
};

// An ISO 2709 record of the rows in order, leader "nzx" at 05-07.
std::string BuildViewRecordText(const std::vector<TViewRow>& rows);

// 20001-20009 and 20020.
bool IsListOfTitlesView(int viewNumber);
// The built-in rows of a view number; nullopt for a number without any.
std::optional<std::vector<TViewRow>> BuiltInViewRows(int viewNumber);

}  // namespace halvex
