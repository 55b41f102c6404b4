/*
 * Converts between the record-load options string and its parts. Reading splits the text at
 * whitespace and sorts each word by its first two letters; building writes the parts back in a
 * fixed order, so options may change places while their meaning stays.
 */
#include "utilities/record_load_options.h"

#include <charconv>
#include <sstream>

namespace halvex {

namespace {

// "020{1}035&245{M}" or "A{a/b}B{c}": each name with its text in braces;
// text after the last "}" is dropped.
template <class T>
void ReadBraced(const std::string& text, std::vector<T>& read)
{
    size_t start = 0;
    for (size_t open = text.find('{', start); open != std::string::npos; open = text.find('{', start)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) return;
        // In "020{1}035&245{M}" the first round reads "020" with "1" and moves start to 6, so the
        // next name is "035&245".
        read.push_back({text.substr(start, open - start), text.substr(open + 1, close - open - 1)});
        start = close + 1;
    }
}

bool ReadLoadNumber(const std::string& text, int& number)
{
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "13x" stops early, "-5" is negative and an overflow sets
    // error, so each is refused.
    return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

}  // namespace

TRecordLoadOptions ReadRecordLoadOptions(const std::string& text)
{
    TRecordLoadOptions options;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        int number = 0;
        if (word.rfind("-x", 0) == 0) {
            ReadBraced(word.substr(2), options.Tests);
        } else if (word.rfind("-r", 0) == 0) {
            ReadBraced(word.substr(2), options.Merges);
        } else if (word.rfind("-d", 0) == 0 && ReadLoadNumber(word.substr(2), number)) {
            options.CharacterSet = number;
        } else {
            // A "-d" word whose number was refused lands here too.
            options.Other += (options.Other.empty() ? "" : " ") + word;
        }
    }
    return options;
}

std::string BuildRecordLoadOptions(const TRecordLoadOptions& options)
{
    // The blank is written even when Other is empty, so empty options build " ".
    std::string built = options.Other + " ";
    if (!options.Tests.empty()) {
        built += "-x";
        for (const TRecordLoadTest& test : options.Tests) built += test.Tags + "{" + test.Action + "}";
    }
    if (!options.Merges.empty()) {
        built += " -r";
        for (const TRecordLoadMerge& merge : options.Merges) built += merge.Name + "{" + merge.Rules + "}";
    }
    // 0 is a real number and is written; only a negative value means none.
    if (options.CharacterSet >= 0) built += " -d" + std::to_string(options.CharacterSet);
    return built;
}

}  // namespace halvex
