#pragma once
// A small ISO 2709 reader and writer for the server's own needs: setting
// the control number of an inserted record, reading the link of a holdings
// record and writing the records the server makes itself (demo holdings,
// generated titles). Field data is kept as it travels: a data field is its
// two indicators and its subfields (0x1F, code, text), a control field its
// text.

#include <optional>
#include <string>
#include <vector>

namespace halvex::server {

struct TIsoField {
    std::string Tag;   // three characters
    std::string Data;  // without the field terminator
};

struct TIsoRecord {
    std::string Leader;  // 24 characters
    std::vector<TIsoField> Fields;

    // The first field with the tag, nullptr when none.
    const TIsoField* Find(const std::string& tag) const;
    // Replaces the first field with the tag, or inserts it in tag order.
    void Set(const std::string& tag, const std::string& data);
    // The first subfield of a data field, empty when none.
    std::string Subfield(const std::string& tag, char code) const;
};

// nullopt for octets that are no well-formed record.
std::optional<TIsoRecord> ParseIso(const std::string& octets);
// Lengths, base address and directory are computed; the leader's other
// positions are kept (a short leader is padded with blanks).
std::string BuildIso(const TIsoRecord& record);

// A data field: the indicators, then ("a", "text") pairs as subfields.
std::string DataField(const std::string& indicators, const std::vector<std::pair<char, std::string>>& subfields);

}  // namespace halvex::server
