/*
 * Completes the shelf mark of a holdings record that asks for an end number, by parsing the stored
 * holdings one after another and comparing the first three parts of their shelf marks. Nothing is
 * reserved: the number counts as taken only once the caller has stored the returned record, so
 * that has to happen before the next number is asked for.
 */
#include "server/serials/archive_end_numbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "server/iso_record.h"

namespace halvex::server {

namespace {

// The subfield texts of a data field, code by code.
std::vector<std::pair<char, std::string>> Subfields(const std::string& data)
{
    std::vector<std::pair<char, std::string>> subfields;
    size_t at = data.find('\x1f');
    while (at != std::string::npos && at + 1 < data.size()) {
        const size_t next = data.find('\x1f', at + 1);
        subfields.emplace_back(data[at + 1], data.substr(at + 2, next == std::string::npos ? std::string::npos
                                                                                           : next - at - 2));
        at = next;
    }
    return subfields;
}

// "a/b/c" of "a/b/c[/d]", and d as a number (0 when none or no number).
std::string FirstThree(const std::string& shelfMark, long long& number)
{
    number = 0;
    size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        at = shelfMark.find('/', at);
        if (at == std::string::npos) return part == 2 ? shelfMark : std::string();
        ++at;
    }
    const std::string rest = shelfMark.substr(at);
    // At most 11 digits, so std::stoll cannot overflow.
    if (!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        rest.size() < 12)
        number = std::stoll(rest);
    return shelfMark.substr(0, at - 1);
}

}  // namespace

std::string AssignArchiveEndNumber(TCatalogue& catalogue, const std::string& iso)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return iso;
    const auto request = std::find_if(record->Fields.begin(), record->Fields.end(), [](const TIsoField& field) {
        // The literal is split because "\x1fa" would be read as a single hex escape, a being a hex
        // digit.
        return field.Tag == "999" && field.Data.find(std::string("\x1f" "a") + kEndNumberNeeded) != std::string::npos;
    });
    if (request == record->Fields.end()) return iso;
    record->Fields.erase(request);
    // Looked up only after the erase, which can invalidate iterators into Fields.
    const auto location = std::find_if(record->Fields.begin(), record->Fields.end(),
                                       [](const TIsoField& field) { return field.Tag == "852"; });
    if (location == record->Fields.end()) return BuildIso(*record);
    long long unused = 0;
    const std::string prefix = FirstThree(record->Subfield("852", 'j'), unused);
    long long highest = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT marc FROM holdings", -1, &statement, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string marc(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                   size_t(sqlite3_column_bytes(statement, 0)));
            const std::optional<TIsoRecord> stored = ParseIso(marc);
            if (!stored) continue;
            long long number = 0;
            if (FirstThree(stored->Subfield("852", 'j'), number) == prefix) highest = std::max(highest, number);
        }
        sqlite3_finalize(statement);
    });
    // The 852 again with its reel number completed.
    std::vector<std::pair<char, std::string>> subfields = Subfields(location->Data);
    for (auto& [code, text] : subfields)
        if (code == 'j') text = prefix + "/" + std::to_string(highest + 1);
    // The first two characters are the indicators, which DataField takes apart from the subfields.
    location->Data = DataField(location->Data.substr(0, 2), subfields);
    return BuildIso(*record);
}

}  // namespace halvex::server
