/*
 * Reads the text typed by a card reader in two steps: a completeness test on the trimmed text,
 * then a scan that cuts entries off the end and files each value by its prefix. An error or card
 * number entry stops the scan, and the uncut front stays in Remaining.
 */
#include "utilities/patron_ids/card_line.h"

namespace halvex::patron_ids {

namespace {

std::string TrimCardText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Searching back from position 0 can match only at the start of the text.
bool HasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool IsCardLineComplete(const std::string& text) {
    const std::string line = TrimCardText(text);
    // Four characters are the least: "END" alone has no separator in front.
    return line.size() >= 4 && line.compare(line.size() - 3, 3, "END") == 0;
}

std::optional<TCardLine> ParseCardLine(const std::string& text) {
    if (!IsCardLineComplete(text)) return std::nullopt;
    const std::string line = TrimCardText(text);
    TCardLine card;
    // The character in front of "END" is the last separator, whatever it is.
    card.Remaining = line.substr(0, line.size() - 4);
    bool stopped = false;
    while (card.Remaining.size() >= 2 && !stopped) {
        const size_t plus = card.Remaining.rfind('+');
        std::string entry;
        if (plus == std::string::npos) {
            entry = card.Remaining;
            // Without a "+" the whole rest is the last entry; emptying it ends the loop.
            card.Remaining.clear();
        } else {
            entry = card.Remaining.substr(plus + 1);
            card.Remaining.erase(plus);
        }
        if (HasPrefix(entry, "ERR-")) {
            card.Error = entry.substr(4);
            stopped = true;
        } else if (HasPrefix(entry, "DOB-")) {
            card.DateOfBirth = entry.substr(4);
        } else if (HasPrefix(entry, "ENG-")) {
            card.EnglishName = entry.substr(4);
        } else if (HasPrefix(entry, "CHI-")) {
            // The scan runs backwards, so the first value found is the one nearest the end and is
            // kept. The other fields take the value read last.
            if (card.ChineseName.empty()) card.ChineseName = entry.substr(4);
        } else if (HasPrefix(entry, "DOI-")) {
            card.DateOfIssue = entry.substr(4);
        } else if (HasPrefix(entry, "HKID-")) {
            card.CardNumber = entry.substr(5);
            stopped = true;
        }
    }
    return card;
}

}  // namespace halvex::patron_ids
