#pragma once
// Reading what a printout put in a PDF file, as pdftotext -layout gives it.

#include <sstream>
#include <string>
#include <vector>

namespace halvex::tarvik::tarvik_testing {

// A line a visible line of `text`, the blanks and page breaks around it cut.
inline std::vector<std::string> VisibleLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

}  // namespace halvex::tarvik::tarvik_testing
