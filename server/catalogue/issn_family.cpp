/*
 * Ties together the records of one serial in several media through the control numbers in 776 $w,
 * and searches the abbreviated titles in 210. One lookup, the records naming a control number,
 * serves both the family search and the flag put on a title's elements. The demo records show the
 * pattern: the online and CD-ROM records name the print record, and it names neither of them.
 */
#include "server/catalogue/issn_family.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "server/catalogue/abbreviations.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {

// Named, not anonymous: the unity build joins files whose helpers share names.
namespace issn_family {

// Every 776 $w of the record.
std::vector<std::string> LinkedNumbers(const TIsoRecord& record)
{
    // A field may hold several $w. Each value runs to the next delimiter or to the end of the
    // field, and the search goes on behind the code just read.
    std::vector<std::string> numbers;
    for (const TIsoField& field : record.Fields) {
        if (field.Tag != "776") continue;
        for (size_t at = field.Data.find("\x1Fw"); at != std::string::npos; at = field.Data.find("\x1Fw", at + 2)) {
            const size_t end = field.Data.find('\x1F', at + 2);
            numbers.push_back(field.Data.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
        }
    }
    return numbers;
}

// The records whose 776 $w names the control number.
TRecordIds NamingRecords(TCatalogue& catalogue, const std::string& controlNumber)
{
    TRecordIds found;
    // An empty number would make the search text a bare $w code and select every record that has
    // one.
    if (controlNumber.empty()) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        // The database only narrows the choice. The text also occurs in longer numbers
        // ("hxissn00007" in "hxissn000071") and in the $w of other tags, so each candidate is
        // parsed and its 776 values compared whole.
        TStatement candidates(db, "SELECT id, marc FROM records WHERE instr(marc, ?) > 0 ORDER BY id");
        candidates.Bind(1, "\x1Fw" + controlNumber);
        while (candidates.Step()) {
            const std::optional<TIsoRecord> record = ParseIso(candidates.Text(1));
            if (!record) continue;
            const std::vector<std::string> numbers = LinkedNumbers(*record);
            if (std::find(numbers.begin(), numbers.end(), controlNumber) != numbers.end())
                found.push_back(candidates.Int(0));
        }
    });
    return found;
}

// The values come in the field's order, not in that of codes, each with a blank in front so that
// the words of neighbouring subfields do not run together.
std::string Subfields(const TIsoField& field, const char* codes)
{
    std::string text;
    for (size_t at = field.Data.find('\x1F'); at != std::string::npos && at + 1 < field.Data.size();
         at = field.Data.find('\x1F', at + 1)) {
        if (!std::strchr(codes, field.Data[at + 1])) continue;
        const size_t end = field.Data.find('\x1F', at + 1);
        text += " " + field.Data.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    }
    return text;
}

// The search term and the 210 text both pass through here. Words compare equal only because both
// sides are normalized alike.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream in(NormalizeAbbreviationText(text, false));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// An empty Varying means that the record gets no 246. Cancelled may hold any number of ISSNs, each
// a $m of its own in the 022.
struct TSerial {
    int Number;
    const char *Issn, *Medium, *Qualifier, *Abbreviated, *Varying;
    std::vector<const char*> Cancelled;
};

} // namespace issn_family

std::string IssnFamilyRecords()
{
    using issn_family::TSerial;
    const TSerial serials[] = {
        {7, "2002-0075", "ta", "(Print)", "Acta bibl. nord.", "ABN", {"2002-0990", "2002-1997"}},
        {8, "2002-0085", "cr", "(Online)", "Acta bibl. nord.", "ABN online", {}},
        {9, "2002-0095", "co", "(CD-ROM)", "Acta bibl. nord.", "", {}},
    };
    std::string out;
    for (const TSerial& serial : serials) {
        char number[16];
        // Number 7 becomes "hxissn00007". The 776 $w further down spells out that number, so the
        // two have to change together.
        std::snprintf(number, sizeof number, "hxissn%05d", serial.Number);
        TIsoRecord record;
        record.Leader = "00000na4 a2200000 a 4500";
        record.Fields.push_back({"001", number});
        // A medium beginning with t has a 007 of just its two characters. The others are filled up
        // with a blank and eleven bars to fourteen.
        record.Fields.push_back(
            {"007", std::string(serial.Medium) + (serial.Medium[0] == 't' ? "" : " " + std::string(11, '|'))});
        record.Fields.push_back({"008", "061215c20029999sw qr p       0    0swe d"});
        // $a is the ISSN of this medium, while $l is the same in all three records and equals the
        // $a of the print one.
        std::vector<std::pair<char, std::string>> issn = {{'a', serial.Issn}, {'l', "2002-0075"}};
        for (const char* cancelled : serial.Cancelled)
            issn.emplace_back('m', cancelled);
        issn.emplace_back('2', "SE");
        record.Fields.push_back({"022", DataField("0 ", issn)});
        record.Fields.push_back({"044", DataField("  ", {{'c', "SE"}})});
        record.Fields.push_back({"210", DataField("0 ", {{'a', serial.Abbreviated}, {'b', serial.Qualifier}})});
        record.Fields.push_back(
            {"222", DataField(" 0", {{'a', "Acta bibliothecaria nordica"}, {'b', serial.Qualifier}})});
        record.Fields.push_back({"245", DataField("00", {{'a', "Acta bibliothecaria nordica."}})});
        if (*serial.Varying) record.Fields.push_back({"246", DataField("1 ", {{'a', serial.Varying}})});
        record.Fields.push_back({"260", DataField("  ", {{'b', "Nordic Library Society"}, {'c', "2002-"}})});
        record.Fields.push_back({"500", DataField("  ", {{'a', "ISSN register demo record."}})});
        // The print record is the target of the links and has none itself.
        if (serial.Number != 7)
            record.Fields.push_back(
                {"776",
                 DataField("08", {{'t', "Acta bibliothecaria nordica"}, {'x', "2002-0075"}, {'w', "hxissn00007"}})});
        out += BuildIso(record);
    }
    return out;
}

TRecordIds SearchISSNFamily(TCatalogue& catalogue, const std::string& controlNumber)
{
    TRecordIds found = issn_family::NamingRecords(catalogue, controlNumber);
    // A negative id means that no title has this control number; the records naming it are still
    // answered. The title is added because its own 776 need not name it. In the demo,
    // "hxissn00007" finds all three records and "hxissn00008" only its own.
    if (const int64_t title = catalogue.RecordOfControlNumber(controlNumber); title >= 0) found.push_back(title);
    std::sort(found.begin(), found.end());
    // A record that names its own control number is in the list twice by now. unique drops only
    // neighbours, so the sort has to come first.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

TRecordIds SearchAbbreviatedTitles(TCatalogue& catalogue, const TTermQuery& query)
{
    const std::vector<std::string> wanted = issn_family::Words(query.Term);
    TRecordIds found;
    // Without this return, all_of over no words would be true and every readable record would be a
    // hit.
    if (wanted.empty()) return found;
    for (const int64_t id : catalogue.AllRecords()) {
        const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(id));
        if (!record) continue;
        // The words of all 210 fields are pooled, so the wanted words may stand in any order and
        // even in different fields, but each of them has to be found.
        std::vector<std::string> have;
        for (const TIsoField& field : record->Fields)
            if (field.Tag == "210")
                for (std::string& word : issn_family::Words(issn_family::Subfields(field, "ab")))
                    have.push_back(std::move(word));
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& word) {
            return std::any_of(have.begin(), have.end(), [&](const std::string& w) {
                // With right truncation the wanted word need only begin a word of the title, so
                // "bib" finds "bibl"; otherwise the whole word has to agree.
                return query.RightTruncation ? w.rfind(word, 0) == 0 : w == word;
            });
        });
        if (all) found.push_back(id);
    }
    return found;
}

void MarkISSNFamily(TCatalogue& catalogue, int64_t id, TBERValue& elements)
{
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(id));
    // Only the register's titles (a category digit in leader/07) ask.
    if (!record || record->Leader.size() < 8 || !std::isdigit(static_cast<unsigned char>(record->Leader[7]))) return;
    const TIsoField* control = record->Find("001");
    if (!control) return;
    const TRecordIds naming = issn_family::NamingRecords(catalogue, control->Data);
    // A record naming itself is no family, so the flag needs at least one other. It goes to the
    // title that is named: in the demo the print record gets it, the two that point to it do not.
    if (std::any_of(naming.begin(), naming.end(), [&](int64_t other) { return other != id; }))
        elements.Items().push_back(GrsElement(kFamilyFlagTag, 1, GrsFlag(true)));
}

} // namespace halvex::server
