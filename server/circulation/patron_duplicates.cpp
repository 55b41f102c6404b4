/*
 * Answers patron duplicate searches by testing patron records against one query. The query's use
 * picks the field: names and addresses are compared word by word, 020 and 021 as exact strings.
 * SearchPatronDuplicates passes Matches to FindDemoPatrons as its filter. IsPatronDuplicateUse and
 * Matches name the same four uses, so a new use belongs in both.
 */
#include "server/circulation/patron_duplicates.h"

#include <cctype>
#include <string>
#include <vector>

#include "server/circulation/demo_patrons.h"
#include "server/iso_record.h"

namespace halvex::server {

namespace {

constexpr int kUseDuplicateName = 2004;
constexpr int kUseDuplicateAddress = 3032;
constexpr int kUseIdentity020 = 3034;
constexpr int kUseIdentity021 = 3036;

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The loop runs one step past the end and reads a space there, which flushes the last word.
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        // Bytes from 0x80 up count as letters, so UTF-8 characters don't split a word; "O'Neil"
        // gives "o" and "neil".
        if (std::isalnum(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Every word of the term starts (right truncation) or is a word of the texts.
bool WordsMatch(const std::vector<std::string>& texts, const TTermQuery& query)
{
    std::vector<std::string> have;
    for (const std::string& text : texts)
        for (std::string& w : Words(text)) have.push_back(std::move(w));
    const std::vector<std::string> wanted = Words(query.Term);
    // A term without words, such as "--", would otherwise match every patron.
    if (wanted.empty()) return false;
    for (const std::string& w : wanted) {
        bool found = false;
        for (const std::string& h : have)
            if (query.RightTruncation ? h.compare(0, w.size(), w) == 0 : h == w) found = true;
        if (!found) return false;
    }
    return true;
}

bool Matches(const TIsoRecord& record, const TTermQuery& query)
{
    switch (query.Use) {
    case kUseDuplicateName:
        // Words of $a and $h are pooled, so the order of surname and given name in the term
        // doesn't matter.
        return WordsMatch({record.Subfield("100", 'a'), record.Subfield("100", 'h')}, query);
    case kUseDuplicateAddress:
        return WordsMatch({record.Subfield("270", 'a')}, query);
    case kUseIdentity020:
        return !query.Term.empty() && record.Subfield("020", 'a') == query.Term;
    case kUseIdentity021:
        return !query.Term.empty() && record.Subfield("021", 'a') == query.Term;
    }
    return false;
}

}  // namespace

bool IsPatronDuplicateUse(int use)
{
    return use == kUseDuplicateName || use == kUseDuplicateAddress || use == kUseIdentity020 ||
           use == kUseIdentity021;
}

TRecordIds SearchPatronDuplicates(TCatalogue& catalogue, const TTermQuery& query)
{
    return FindDemoPatrons(catalogue, [&](const TIsoRecord& record) { return Matches(record, query); });
}

}  // namespace halvex::server
