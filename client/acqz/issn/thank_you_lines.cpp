/*
 * Turns the gift fields of a MARC record into caret-separated lines and fills letter templates
 * from such lines. One builder makes a single line per record, the other one line per gift of an
 * ISSN record. Lines read from a file are sorted and freed of duplicates, then cut into groups
 * with the same first field, and one group yields one letter. Fields are found by position alone,
 * so the builders and the template code must agree on the numbering, and the issn flag must match
 * the builder that made the lines.
 */
#include "client/acqz/issn/thank_you_lines.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

// The caret separates the fields, so one inside a value would shift every field after it.
std::string NoCarets(std::string text)
{
    std::erase(text, '^');
    return text;
}

std::string TrimLeft(const std::string& text)
{
    // Text made of blanks alone finds no first character and gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// There is always at least one part: empty text gives one empty part, and "a,,b" gives "a", "" and
// "b". Callers rely on this when they take part 0 unchecked.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Carets stand only between fields, so eight fields give seven carets; empty fields keep their
// place.
std::string Join(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "^" : "") + NoCarets(fields[i]);
    return line;
}

// Fills the line up to the fixed number of carets, so short and long layouts have the same field
// count. A line that already has enough is left as it is.
std::string Pad(std::string line)
{
    const auto carets = std::count(line.begin(), line.end(), '^');
    if (carets < kThankYouCarets) line.append(static_cast<size_t>(kThankYouCarets - carets), '^');
    return line;
}

const TMARCTag* First(const TMARCRec& record, int tag) { return record.FindTag(tag, 0); }

// A missing field reads as empty text, which lets the builders chain lookups without testing each
// one.
std::string Sub(const TMARCTag* field, char code) { return field ? field->GetSubfield(code, 0) : std::string(); }

// Takes the first field from 100 to 199 in record order, not the one with the lowest number.
const TMARCTag* FirstMainEntry(const TMARCRec& record)
{
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (TMARCTag* tag = record.GetTag(i); tag && tag->GetTagNumber() >= 100 && tag->GetTagNumber() < 200)
            return tag;
    return nullptr;
}

const TMARCTag* FirstInHundreds(const TMARCRec& record, int hundreds)
{
    // Integer division picks the block: 700 to 799 all give 7.
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (TMARCTag* tag = record.GetTag(i); tag && tag->GetTagNumber() / 100 == hundreds) return tag;
    return nullptr;
}

// Subfields with a letter code, joined by single blanks.
std::string LetterSubfields(const TMARCTag* field, bool lettersOnly)
{
    std::string text;
    if (!field) return text;
    for (int i = 0; i < field->GetSubfieldCount(); ++i) {
        // With lettersOnly, a subfield coded "6" is skipped; without it every subfield counts. The
        // cast is needed because isalpha is undefined for negative char values.
        if (lettersOnly && !std::isalpha(static_cast<unsigned char>(field->GetSubfieldCodeAt(i)))) continue;
        if (!text.empty()) text += ' ';
        text += field->GetSubfieldAt(i);
    }
    return text;
}

const TMARCTag* Preferred(const TMARCRec& record, int tag)
{
    const TMARCTag* field = First(record, tag);
    // The null test comes first, so the adapter is asked for an alternate only when the field
    // exists.
    return field ? TMARCGeneralAdapter::PreferAlternateGraphic(&record, field) : nullptr;
}

// Fields 1 to 5 feed the name, address, method and date tokens of the letter, and 6 to 8 its gift
// lines. Changing the order here means changing the numbers in FillTokens and ExpandGifts.
std::vector<std::string> MARCFields(const TMARCRec& record)
{
    const TMARCTag* gift = Preferred(record, 541);
    const std::string address = Sub(gift, 'b');
    const size_t comma = address.find(',');
    // The address is cut at its first comma only: "1 High St, Leeds, UK" becomes "1 High St" and
    // "Leeds, UK". Without a comma the whole text is the first part and the second is empty.
    return {Sub(gift, 'a'),
            address.substr(0, comma),
            comma == std::string::npos ? std::string() : TStringWizard::TrimSpaces(address.substr(comma + 1)),
            Sub(gift, 'c'),
            Sub(gift, 'd'),
            Sub(Preferred(record, 245), 'a'),
            Sub(FirstMainEntry(record), 'a'),
            LetterSubfields(Preferred(record, 260), true)};
}

std::vector<std::string> UNIMARCFields(const TMARCRec& record)
{
    const TMARCTag* gift = First(record, 345);
    // Donor and address share one subfield here. "Ada, 1 High St, Leeds, UK" gives "Ada" and "1
    // High St", and the loop joins the remaining parts again with their commas, to be trimmed to
    // "Leeds, UK".
    const std::vector<std::string> parts = Split(Sub(gift, 'a'), ',');
    std::string rest;
    for (size_t i = 2; i < parts.size(); ++i) rest += (i > 2 ? "," : "") + parts[i];
    const TMARCTag* author = FirstInHundreds(record, 7);
    std::string name = Sub(author, 'a'), forename = Sub(author, 'b');
    // Commas that come with the record are removed first, so the one put between name and forename
    // below is the only one.
    std::erase(name, ',');
    std::erase(forename, ',');
    return {gift ? parts[0] : std::string(),
            parts.size() > 1 ? TStringWizard::TrimSpaces(parts[1]) : std::string(),
            TStringWizard::TrimSpaces(rest),
            Sub(gift, 'e'),
            Sub(gift, 'f'),
            Sub(First(record, 200), 'a'),
            author ? name + ", " + forename : std::string(),
            LetterSubfields(First(record, 210), false)};
}

}  // namespace

std::string BuildThankYouLine(const TMARCRec& record)
{
    const int format = record.GetRecordFormat();
    // Both UNIMARC formats take the UNIMARC layout, whichever authority format goes with them; any
    // other format is read as MARC 21.
    const bool unimarc = format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
    return Pad(Join(unimarc ? UNIMARCFields(record) : MARCFields(record)));
}

std::vector<std::string> BuildISSNThankYouLines(const TMARCRec& record)
{
    const TMARCTag* key = First(record, 222);
    const TMARCTag* abbreviated = First(record, 210);
    // These eight values describe the serial and are the same for each gift, so they are collected
    // once. They become fields 13 to 20, the range that ExpandGifts reads for ISSN letters.
    const std::vector<std::string> titles = {
        Sub(First(record, 245), 'a'),
        Sub(First(record, 22), 'a'),
        Sub(key, 'a') + Sub(key, 'b'),
        Sub(abbreviated, 'a') + Sub(abbreviated, 'b'),
        Sub(First(record, 246), 'a'),
        Sub(First(record, 856), 'u'),
        Sub(FirstMainEntry(record), 'a'),
        LetterSubfields(Preferred(record, 260), true),
    };
    const std::string control = TMARCGeneralAdapter::GetControlNumber(&record);
    std::vector<std::string> lines;
    // k numbers all 541 fields, including those skipped for a first indicator of "1". If the first
    // is skipped, the line for the second still ends in 1, so the number leads back to the right
    // field.
    for (int k = 0; const TMARCTag* gift = record.FindTag(541, k); ++k) {
        if (gift->GetIndicator1() == "1") continue;
        std::vector<std::string> fields = {Sub(gift, 'a')};
        std::vector<std::string> address = Split(Sub(gift, 'b'), '~');
        // Exactly five address fields are kept: missing ones become empty and extra ones are
        // dropped. Without this, the fields from 7 onwards would move.
        address.resize(5);
        fields.insert(fields.end(), address.begin(), address.end());
        const std::vector<std::string> name = Split(Sub(gift, 'j'), ',');
        // The name is turned round at the comma, so "Reader,Ada" becomes "Ada Reader". It lands in
        // field 11, after subfields c, d, e and i in fields 7 to 10.
        fields.insert(fields.end(), {Sub(gift, 'c'), Sub(gift, 'd'), Sub(gift, 'e'), Sub(gift, 'i'),
                                     (name.size() > 1 ? name[1] : std::string()) + " " + name[0], Sub(gift, 'k')});
        fields.insert(fields.end(), titles.begin(), titles.end());
        // The first four characters are left out, so "ABCD123" gives "123"; four or fewer give an
        // empty field.
        fields.push_back(control.size() > 4 ? control.substr(4) : std::string());
        fields.push_back(std::to_string(k));
        lines.push_back(Pad(Join(fields)));
    }
    return lines;
}

// Fields count from 1. A number outside the line gives empty text and no error, the same as a
// field that is present but empty.
std::string ThankYouField(const std::string& line, int n)
{
    const std::vector<std::string> fields = Split(line, '^');
    return n >= 1 && n <= static_cast<int>(fields.size()) ? fields[static_cast<size_t>(n - 1)] : std::string();
}

std::vector<std::string> ReadThankYouKeys(const std::string& path)
{
    std::vector<std::string> keys;
    // A file that can't be opened yields no lines, so the result is empty. In binary mode a
    // carriage return can reach the code, and it is cut off below so that both kinds of line end
    // read alike.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) keys.push_back(line);
    }
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // unique removes only neighbours, so lines that differ only in case must be brought together
    // first. The stable sort keeps those in file order, which makes the earliest one the survivor.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [&](const std::string& a, const std::string& b) { return lower(a) == lower(b); }),
               keys.end());
    return keys;
}

// Groups count from 1 and start wherever the first field differs from the line before. With first
// fields A, A, B, group 2 is the third line alone. A number past the last group gives an empty
// list, which tells a caller that there are no more.
std::vector<std::string> GetThankYouGroup(const std::vector<std::string>& keys, int n)
{
    int group = 0;
    std::vector<std::string> lines;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 0 || ThankYouField(keys[i], 1) != ThankYouField(keys[i - 1], 1)) ++group;
        if (group == n) lines.push_back(keys[i]);
        if (group > n) break;
    }
    return lines;
}

namespace {

void ReplaceAll(std::string& text, const std::string& token, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that contains the token itself
    // can't loop for ever.
    for (size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += value.size())
        text.replace(at, token.size(), value);
}

std::string FillTokens(const std::string& first, std::string line, bool issn, const std::string& today)
{
    ReplaceAll(line, "[CURRENT_DATE]", today);
    if (issn) {
        ReplaceAll(line, "[COMPANY_NAME]", ThankYouField(first, 1));
        for (int i = 1; i <= 5; ++i)
            ReplaceAll(line, "[ADDRESS_LINE_" + std::to_string(i) + "]", TrimLeft(ThankYouField(first, i + 1)));
        // The dot belongs to the token and is replaced with it, so "[TITLE]. Reader" with the
        // value "Dr." gives "Dr. Reader".
        ReplaceAll(line, "[TITLE].", ThankYouField(first, 10));
        ReplaceAll(line, "[NAME]", ThankYouField(first, 11));
        ReplaceAll(line, "[METHOD]", ThankYouField(first, 7));
        ReplaceAll(line, "[RECEIVE_DATE]", ThankYouField(first, 8));
        return line;
    }
    ReplaceAll(line, "[NAME]", ThankYouField(first, 1));
    ReplaceAll(line, "[ADDRESS_LINE_1]", ThankYouField(first, 2));
    ReplaceAll(line, "[ADDRESS_LINE_2]", ThankYouField(first, 3));
    ReplaceAll(line, "[METHOD]", ThankYouField(first, 4));
    ReplaceAll(line, "[RECEIVE_DATE]", ThankYouField(first, 5));
    // An empty line becomes a single blank in this layout, while the ISSN branch has already
    // returned its line unchanged.
    return line.empty() ? " " : line;
}

void ExpandGifts(const std::vector<std::string>& group, const std::string& line, bool issn,
                 std::vector<std::string>& letter)
{
    // The caller passes only lines that contain the token, so the position is always valid; the 6
    // below is the token's length.
    const size_t at = line.find("[GIFT]");
    const std::string prefix = line.substr(0, at);
    // The text behind the token is a list of labels by position: "[GIFT]Title: ,Author: " puts
    // "Title: " before the first value and "Author: " before the second.
    const std::vector<std::string> labels = Split(line.substr(at + 6), ',');
    const int firstField = issn ? 13 : 6, count = issn ? 8 : 3;
    for (size_t g = 0; g < group.size(); ++g) {
        // A blank line separates two gifts, with none before the first.
        if (g > 0) letter.push_back(" ");
        for (int i = 0; i < count; ++i) {
            const std::string value = ThankYouField(group[g], firstField + i);
            const std::string label = i < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(i)] : "";
            // An empty value drops its whole line, label included, and the later labels stay
            // matched because they are picked by index. A value without a label is still printed
            // after the prefix.
            if (!value.empty()) letter.push_back(prefix + label + value);
        }
    }
}

}  // namespace

std::vector<std::string> BuildThankYouLetter(const std::vector<std::string>& group,
                                             const std::vector<std::string>& letterTemplate, bool issn,
                                             const std::string& today)
{
    std::vector<std::string> letter;
    // No group means no letter, and this also guards the front() call below.
    if (group.empty()) return letter;
    for (const std::string& line : letterTemplate) {
        if (line.find("[GIFT]") != std::string::npos)
            ExpandGifts(group, line, issn, letter);
        else
            letter.push_back(FillTokens(group.front(), line, issn, today));
    }
    return letter;
}

std::string ThankYouDate()
{
    // The month names are fixed in English and don't follow the locale. tm_mon counts from 0 and
    // so indexes the table directly, while tm_year counts from 1900: month 2, day 5, year 124
    // gives "March 5, 2024".
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::string(months[local.tm_mon]) + " " + std::to_string(local.tm_mday) + ", " +
           std::to_string(local.tm_year + 1900);
}

}  // namespace halvex
