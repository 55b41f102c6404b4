/*
 * Builds a complete patron record for each row of the desk's patrons table and searches those
 * records. DemoPatronRecord starts from the desk's own stored record, or returns a saved record
 * unchanged if there is one, and fills the remaining fields from values worked out from the id, so
 * repeated calls agree. The searches keep no index: FindDemoPatrons builds and parses every
 * patron's record and hands it to a predicate. SearchDemoPatrons picks the route by the query's
 * use: keyword match, duplicate search or direct lookup by id.
 */
#include "server/circulation/demo_patrons.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/circulation/patron_duplicates.h"
#include "server/circulation/patron_updates.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

using TSubfields = std::vector<std::pair<char, std::string>>;

// The demo's encrypted secrets: opaque tokens that stand where the real
// server keeps its encrypted values. They are not derived from any password
// (the desk keeps only the PIN's hash), so a token says nothing of a secret.
std::string Token(const std::string& barcode, const std::string& kind)
{
    // Each byte is xored in and the product wraps modulo 2^64, which unsigned arithmetic defines.
    // The same barcode and kind therefore give the same token on every call, and fields 015 and
    // 017, which both ask for the kind "password", carry equal tokens.
    uint64_t hash = 1469598103934665603ull;
    for (char c : barcode + "/" + kind) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // The text needs 5 characters for "enc1:", 16 hex digits and the terminating zero, 22 in all,
    // so 24 is enough. A longer prefix needs a larger buffer, or snprintf cuts the digits.
    char text[24];
    std::snprintf(text, sizeof text, "enc1:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

struct TStoredPatron {
    std::string Barcode, Alternate, Type;
    TIsoRecord Record;  // the desk's own record of the patron
};

// Gives nothing both when the id has no row and when its marc text does not parse, so callers
// cannot tell the two apart. A null alternate is read as an empty string, which DemoPatronRecord
// takes as having none.
std::optional<TStoredPatron> FindStoredPatron(TCatalogue& catalogue, int64_t id)
{
    std::optional<TStoredPatron> found;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT barcode, IFNULL(alternate, ''), type, marc FROM patrons WHERE id = ?");
        find.Bind(1, id);
        if (!find.Step()) return;
        auto record = ParseIso(find.Text(3));
        if (!record) return;
        found = TStoredPatron{find.Text(0), find.Text(1), find.Text(2), std::move(*record)};
    });
    return found;
}

void Add(TIsoRecord& record, const std::string& tag, const std::string& indicators, const TSubfields& subfields)
{
    // Empty subfields are dropped here, so callers can write a condition inline, such as {'m', odd
    // ? "Marie" : ""}, and the subfield vanishes for the other patrons. The field itself is added
    // even if no subfield is left.
    TSubfields kept;
    for (const auto& subfield : subfields)
        if (!subfield.second.empty()) kept.push_back(subfield);
    record.Fields.push_back({tag, DataField(indicators, kept)});
}

// Pads with zeros on the left but never shortens: Padded(7, 4) is "0007" and Padded(12345, 4)
// stays "12345".
std::string Padded(int64_t number, int width)
{
    std::string text = std::to_string(number);
    return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') + text;
}

}  // namespace

std::string DemoPatronRecord(TCatalogue& catalogue, int64_t id)
{
    // The desk lookup comes before the saved record, so an id without a readable desk patron gives
    // an empty string even if a record was saved for it.
    const auto stored = FindStoredPatron(catalogue, id);
    if (!stored) return {};
    // A saved record replaces the generated one as a whole; nothing below is merged into it.
    if (auto saved = SavedPatronRecord(catalogue, id)) return *saved;
    const TIsoRecord& desk = stored->Record;
    const std::string& barcode = stored->Barcode;
    // The first patron carries what a converter must not lose: flags 05 and
    // 17 with a block of code 30, a malformed expiry and block date, a note
    // indicator without caption and three previous changes.
    const bool odd = id == 1;
    // Patron type "C" marks a minor, which changes the codes in 008 and the birth date, title and
    // occupation in 100, and adds the 711 and 719 fields.
    const bool minor = stored->Type == "C";
    const std::string n = Padded(id, 4);

    TIsoRecord r;
    r.Leader = desk.Leader;
    // The control number is the patron's id, which opens the patron elsewhere.
    r.Fields.push_back({"001", std::to_string(id)});
    std::string flags = desk.Find("007") ? desk.Find("007")->Data : std::string(25, '0');
    // The flags are counted from 1, so 05 and 17 are the indexes 4 and 16.
    if (odd) flags[4] = flags[16] = '1';
    r.Fields.push_back({"007", flags});
    // The first eight characters of 008 are the entry date and fill positions 00 to 07, so the
    // codes appended below begin at position 08.
    const std::string entered = desk.Find("008") ? desk.Find("008")->Data.substr(0, 8) : "20240101";
    // 08 permission, 09 non-library use, 10 communication, 11 minor, 12 valid
    // name ("0"), 13 recall, 14 proxy, 15 history, 16 duplicates, 17 name
    // displayed ("1"), 18 e-resources, 19 phone.
    std::string codes = "0a";
    // The order of these appends is the layout, one character for each position. A minor with id 6
    // gets "0a" "2" "1" "00010" "1" "01", so with the default date the field is
    // "202401010a2100010101".
    codes += static_cast<char>('0' + id % 4);
    codes += minor ? "1" : "0";
    codes += "00010" "1" "01";
    r.Fields.push_back({"008", entered + codes});
    const std::string expiry = desk.Subfield("015", 'f');
    Add(r, "015", "  ", {{'a', barcode}, {'c', Token(barcode, "password")}, {'f', expiry}});
    // Only the first patron has this second 015, which makes it a repeated field: the barcode with
    // an X added, marked as lost.
    if (odd) Add(r, "015", "  ", {{'a', barcode + "X"}, {'d', "20230101"}, {'x', "Lost"}});
    if (!stored->Alternate.empty())
        Add(r, "016", "  ", {{'a', stored->Alternate}, {'c', Token(barcode, "alternate")}});
    // For id 1 the first subfield is "A001007(3)": 1 * 1000 + 7, padded to six digits.
    Add(r, "017", "  ",
        {{'a', "A" + Padded(id * 1000 + 7, 6) + "(3)"}, {'c', Token(barcode, "password")}, {'f', "20301231"},
         {'o', std::to_string(id % 3)}, {'p', "20240115"}});
    Add(r, "019", "  ", {{'b', Token(barcode, "pin")}});
    Add(r, "022", "  ", {{'a', "K" + n}, {'b', "20300101"}, {'c', "Estonia"}, {'d', "V" + n}, {'e', "20260101"}});
    Add(r, "025", "  ", {{'a', "BC-" + n}, {'b', "Halvex City"}});
    Add(r, "029", "  ", {{'a', "ID-" + n}, {'b', "Population register"}});
    Add(r, "030", "  ", {{'a', stored->Type}});
    Add(r, "036", "  ", {{'a', "0"}, {'b', id == 6 ? "1" : "0"}});
    // The order of the subfields carries meaning: the latest change in a and b, then one c and d
    // pair for each previous change, then creation in y and z. The first patron's two extra pairs
    // must therefore go in before y and z are appended.
    TSubfields history = {{'a', "20240301"}, {'b', "alice"}, {'c', "20240201"}, {'d', "bob"}};
    if (odd) history.insert(history.end(), {{'c', "20240115"}, {'d', "carol"}, {'c', "20231201"}, {'d', "alice"}});
    history.insert(history.end(), {{'y', "20200101"}, {'z', "admin"}});
    Add(r, "039", "  ", history);
    // The first patron's b subfield has the letter O where zeros belong, so it looks like a date
    // but does not parse as one. The others keep the desk's value, or lose the subfield if the
    // desk has none.
    Add(r, "042", "  ",
        {{'a', desk.Subfield("042", 'a')}, {'b', odd ? "2O3O1231" : desk.Subfield("042", 'b')}, {'e', "202001010930"}});
    if (odd) Add(r, "043", "  ", {{'a', "30"}, {'b', "Library card confiscated"}, {'d', "2024-13-45"}});
    // The birth year is 2014 for a minor and 1960 plus the id for the rest, so an adult with id 7
    // gets "19670415". That is the exact text a birthdate search has to give.
    Add(r, "100", "  ",
        {{'a', desk.Subfield("100", 'a')}, {'h', desk.Subfield("100", 'h')}, {'m', odd ? "Marie" : ""},
         {'e', minor ? "" : "Ms"}, {'d', std::to_string(minor ? 2014 : 1960 + id) + "0415"}, {'l', "eng"},
         {'o', minor ? "Pupil" : "Teacher"}, {'s', id % 2 ? "F" : "M"}});
    if (id == 7) Add(r, "110", "  ", {{'a', "Halvex Council"}});
    if (odd) Add(r, "111", "  ", {{'a', "艾達"}, {'f', "女士"}});
    Add(r, "247", "  ", {{'a', "Main"}, {'b', "10000"}, {'5', "Halvex City Library"}});
    Add(r, "247", "  ", {{'a', "County"}, {'b', "20000"}, {'5', "Halvex County Library"}});
    Add(r, "248", "  ", {{'a', "Branch"}, {'b', "10001"}, {'5', "Halvex City Library"}});
    Add(r, "248", "  ", {{'a', "County"}, {'b', "20000"}, {'5', "Halvex County Library"}});
    Add(r, "250", "  ", {{'a', id % 2 ? "North" : "South"}});
    const std::string street = desk.Subfield("270", 'a');
    // Desk values win and the generated street is only a fallback. With n "0007" the postcode is
    // "10007" and the phone "555-0207", so patrons differ in both.
    Add(r, "270", "1 ",
        {{'a', street.empty() ? std::to_string(id) + " Reading Road" : street}, {'a', odd ? "Flat 2" : ""},
         {'b', desk.Subfield("270", 'b')}, {'c', "Halvex County"}, {'d', "HX"}, {'e', "10" + n.substr(1)},
         {'f', "Estonia"}, {'k', desk.Subfield("270", 'k')}, {'j', "555-02" + n.substr(2)}, {'q', "Ring twice"}});
    Add(r, "270", "2 ", {{'a', "PO Box " + std::to_string(id)}, {'b', "Halvex City"}, {'e', "10199"}});
    const std::string email = desk.Subfield("271", 'a');
    Add(r, "271", "1 ", {{'a', email.empty() ? "patron" + n + "@example.org" : email}, {'m', "0"}});
    Add(r, "271", "2 ", {{'a', "other" + n + "@example.org"}, {'m', id % 2 ? "1" : "0"}});
    Add(r, "301", "  ",
        {{'a', "Student"}, {'b', "Halvex University"}, {'c', "College of Arts"}, {'d', "History"}, {'e', "2026"},
         {'f', "History"}, {'g', "Music"}, {'h', "20270601"}, {'i', "BA"}, {'j', "Medieval Europe"},
         {'q', "Exchange"}});
    Add(r, "302", "  ", {{'c', "ART"}, {'d', "HIS"}, {'j', "MED"}});
    Add(r, "303", "  ", {{'a', "SUM"}, {'b', "LIB"}, {'c', "RP-" + n}, {'d', "20240701"}});
    Add(r, "500", "10", {{'a', "Prefers large print"}});
    Add(r, "501", odd ? "04" : "01", {{'a', "Borrowing privilege under review"}});
    Add(r, "515", "03", {{'a', "Invoice to school"}, {'t', "250"}});
    if (minor) {
        Add(r, "711", "1 ", {{'a', "Young"}, {'h', "Carl"}, {'e', "Mr"}});
        Add(r, "719", "  ",
            {{'a', "Carl Young"}, {'c', "Mr"}, {'d', "B765432(1)"}, {'e', "3 Story Road"}, {'f', "555-0199"}});
        Add(r, "719", "  ", {{'a', "Cora Young"}, {'f', "555-0198"}});
    }
    if (id == 7) Add(r, "716", "  ", {{'a', "Halvex Council"}});
    return BuildIso(r);
}

namespace {

// The patron keyword indexes of the search window's patron page.
constexpr int kUsePatronName = 1;
constexpr int kUsePatronPhone = 3033;
constexpr int kUsePatronBirthdate = 3038;

// The lowercased words of the subfield texts of every field with a tag.
void AddWords(const TIsoRecord& record, const std::string& tag, std::vector<std::string>& words)
{
    // A field may repeat, and the words of all its occurrences go into one list, so the words of a
    // query can be found in different occurrences.
    for (const TIsoField& field : record.Fields) {
        if (field.Tag != tag) continue;
        // The loop runs one step past the end and reads a space there, which closes the last word.
        // A subfield delimiter also counts as a space and its code is skipped, so neighbouring
        // subfields never join into one word. Bytes from 0x80 up count as letters, which keeps
        // UTF-8 text such as Chinese names together.
        std::string word;
        // After the indicators each subfield starts with its delimiter and code.
        for (size_t i = std::min<size_t>(2, field.Data.size()); i <= field.Data.size(); ++i) {
            char c = i < field.Data.size() ? field.Data[i] : ' ';
            if (c == '\x1F') {
                ++i;
                c = ' ';
            }
            if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
}

std::string Digits(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// Every word of the term among the words; a trailing mask or right
// truncation matches the start of a word.
bool HasWords(const std::vector<std::string>& words, const TTermQuery& query)
{
    // The term is split at spaces only, and as in AddWords the extra step past its end closes the
    // last word.
    std::vector<std::string> wanted;
    std::string word;
    for (size_t i = 0; i <= query.Term.size(); ++i) {
        const char c = i < query.Term.size() ? query.Term[i] : ' ';
        if (c == ' ') {
            if (!word.empty()) wanted.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // A term without words finds nothing; without this test the loop below would pass and every
    // patron would match.
    if (wanted.empty()) return false;
    // Each word is checked by itself, so order does not matter. "smi# ann" needs a word starting
    // with "smi" and the exact word "ann", while right truncation turns every word into a prefix.
    for (std::string w : wanted) {
        bool prefix = query.RightTruncation;
        while (!w.empty() && (w.back() == '#' || w.back() == '?')) {
            w.pop_back();
            prefix = true;
        }
        const bool found = std::any_of(words.begin(), words.end(), [&](const std::string& candidate) {
            return prefix ? candidate.compare(0, w.size(), w) == 0 : candidate == w;
        });
        if (!found) return false;
    }
    return true;
}

bool PatronMatches(const TIsoRecord& record, const TTermQuery& query)
{
    switch (query.Use) {
    // Both sides are reduced to their digits, so "555 0207" finds "555-0207", and part of a number
    // is enough. A term without digits finds nothing.
    case kUsePatronPhone: {
        const std::string wanted = Digits(query.Term);
        for (const TIsoField& field : record.Fields)
            if (field.Tag == "270" && !wanted.empty() && Digits(field.Data).find(wanted) != std::string::npos)
                return true;
        return false;
    }
    case kUsePatronBirthdate:
        return record.Subfield("100", 'd') == query.Term;
    // A name search looks at field 100 alone. The any-use search adds the words of four more tags
    // to the same list, so one word may come from the name and another from the address.
    default: {
        std::vector<std::string> words;
        AddWords(record, "100", words);
        if (query.Use == kUseAny)
            for (const char* tag : {"015", "270", "271", "301"}) AddWords(record, tag, words);
        return HasWords(words, query);
    }
    }
}

// The patrons whose record the keyword query finds, in id order.
TRecordIds SearchPatronKeywords(TCatalogue& catalogue, const TTermQuery& query)
{
    return FindDemoPatrons(catalogue, [&](const TIsoRecord& record) { return PatronMatches(record, query); });
}

}  // namespace

TRecordIds FindDemoPatrons(TCatalogue& catalogue, const std::function<bool(const TIsoRecord&)>& matches)
{
    // The ids are read first and the records built after this database call has returned, because
    // DemoPatronRecord makes database calls of its own for each patron.
    std::vector<int64_t> ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement all(db, "SELECT id FROM patrons ORDER BY id");
        while (all.Step()) ids.push_back(all.Int(0));
    });
    TRecordIds found;
    for (int64_t id : ids) {
        // The record is built and parsed again, so the predicate sees just what a client would be
        // sent, saved changes included. A record that does not parse is passed over.
        const auto record = ParseIso(DemoPatronRecord(catalogue, id));
        if (record && matches(*record)) found.push_back(id);
    }
    return found;
}

TRecordIds SearchDemoPatrons(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use == kUseAny || query.Use == kUsePatronName || query.Use == kUsePatronPhone ||
        query.Use == kUsePatronBirthdate)
        return SearchPatronKeywords(catalogue, query);
    if (IsPatronDuplicateUse(query.Use)) return SearchPatronDuplicates(catalogue, query);
    if (query.Use != kUseLocalNumber) throw ESearchError(114, std::to_string(query.Use));
    // Accepts "105:" followed by 1 to 18 digits, so "105:7" looks up id 7. Any 18-digit number
    // fits in int64_t, which keeps std::stoll from throwing on overflow, and the digit check keeps
    // out signs and letters.
    const std::string prefix = "105:";
    const std::string& term = query.Term;
    if (term.compare(0, prefix.size(), prefix) != 0 || term.size() == prefix.size() || term.size() > prefix.size() + 18)
        return {};
    for (size_t i = prefix.size(); i < term.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(term[i]))) return {};
    const int64_t id = std::stoll(term.substr(prefix.size()));
    // The id is returned only if a record can be built for it, so a well-formed number without a
    // patron gives an empty result, not an error.
    if (DemoPatronRecord(catalogue, id).empty()) return {};
    return {id};
}

}  // namespace halvex::server
