/*
 * Turns a patron's values into tagged fields and lays these out as one record, measuring
 * everything in bytes. NewPatronFields decides which fields exist and what they hold;
 * NewPatronRecord derives the directory and the leader's two numbers from the finished fields.
 * Neither checks its input, so NewPatronProblem has to be asked first: it runs the same two steps
 * and returns the first obstacle as text for the user.
 */
#include "offline/new_patron_record.h"

#include <cstdio>

namespace halvex::tarvik {

namespace {

// The zeros at 0-4 and 12-16 are placeholders that NewPatronRecord overwrites with exactly five
// digits each, so the leader stays 24 bytes long.
constexpr const char* kLeader = "00000nha    00000   4500";
constexpr size_t kLeaderLength = 24;
// Three digits of tag, four of length and five of position; it must agree with the format string
// in NewPatronRecord.
constexpr size_t kDirectoryEntryLength = 12;

// The delimiter is made a string first because adding two chars would add their numeric values.
std::string Subfield(char code, const std::string& value) { return std::string(1, kSubfieldDelimiter) + code + value; }

// A list holding only an empty line counts as an address, since the list is tested and not its
// text.
bool HasAddress(const TNewPatron& p) {
    return !p.AddressLines.empty() || !p.City.empty() || !p.State.empty() || !p.Zip.empty() || !p.Country.empty() ||
           !p.Phone.empty();
}

// Five digits with leading zeros.
std::string FiveDigits(size_t value) {
    // The precision is a minimum: 185 becomes "00185", but 100000 keeps six digits and would push
    // the leader out of shape.
    char text[16];
    std::snprintf(text, sizeof text, "%.5zu", value);
    return text;
}

// The window's name of the field a tag comes from.
const char* FieldName(const std::string& tag) {
    // Every tag NewPatronFields can produce needs an answer here; 008 is the one that falls
    // through to "date", and so would a newly added tag.
    if (tag == "015") return "Patron Number";
    if (tag == "016") return "Alternate ID";
    if (tag == "030" || tag == "245") return "Patron Type";
    if (tag == "100" || tag == "110") return "name";
    if (tag == "247") return "Home Library";
    if (tag == "270") return "Primary Address";
    return "date";
}

}  // namespace

std::vector<TPatronField> NewPatronFields(const TNewPatron& p, TDateTime today) {
    std::vector<TPatronField> fields;
    // 8 + 6 + 14 + 4 = 32 bytes. This field has neither the two indicator characters nor the
    // subfields that the others start with.
    fields.push_back({"008", FormatDateTime("yyyymmdd", today) + "ca0000" + std::string(14, ' ') + "0   "});
    fields.push_back({"015", "  " + Subfield('a', p.Number)});
    if (!p.AlternateId.empty()) fields.push_back({"016", "  " + Subfield('a', p.AlternateId)});
    fields.push_back({"030", "  " + Subfield('a', p.CategoryCode)});
    if (p.Corporate) {
        fields.push_back({"110", "20" + Subfield('a', p.CorporateName)});
    } else {
        std::string name = p.LastName + ", " + p.FirstName;
        if (!p.MiddleName.empty()) name += " " + p.MiddleName;
        fields.push_back({"100", "10" + Subfield('a', name)});
    }
    fields.push_back({"245", "  " + Subfield('a', p.CategoryName)});
    fields.push_back({"247", "1 " + Subfield('a', p.HomeLibrary)});
    if (HasAddress(p)) {
        std::string address = "1 ";
        // Empty lines are kept as empty subfields, so later lines keep their place; the parts
        // below are left out when empty.
        for (const std::string& line : p.AddressLines) address += Subfield('a', line);
        const std::pair<char, const std::string*> parts[] = {
            {'b', &p.City}, {'d', &p.State}, {'e', &p.Zip}, {'f', &p.Country}, {'k', &p.Phone}};
        for (const auto& [code, value] : parts)
            if (!value->empty()) address += Subfield(code, *value);
        fields.push_back({"270", address});
    }
    return fields;
}

std::string NewPatronRecord(const std::vector<TPatronField>& fields) {
    std::string directory;
    std::string data;
    for (const TPatronField& field : fields) {
        char entry[32];
        // Taken before the data is appended, data.size() is where this field starts: after an 008
        // of 33 bytes, 015 starts at 33. The precision restores the zeros std::stoi drops, 8
        // becoming "008".
        std::snprintf(entry, sizeof entry, "%.3d%.4zu%.5zu", std::stoi(field.Tag), field.Data.size() + 1, data.size());
        directory += entry;
        data += field.Data;
        data += kFieldTerminator;
    }
    std::string record = kLeader + directory + kFieldTerminator + data + kRecordTerminator;
    record.replace(0, 5, FiveDigits(record.size()));
    // The extra 1 is the terminator after the directory: six fields give 24 + 72 + 1 = 97.
    record.replace(12, 5, FiveDigits(kLeaderLength + kDirectoryEntryLength * fields.size() + 1));
    return record;
}

std::string NewPatronProblem(const TNewPatron& p, TDateTime today) {
    // Both kinds of name are checked, whichever of them Corporate selects for the record.
    const std::pair<const char*, const std::string*> values[] = {
        {"Patron Number", &p.Number},   {"Alternate ID", &p.AlternateId}, {"Patron Type", &p.CategoryCode},
        {"Patron Type", &p.CategoryName}, {"Last", &p.LastName},         {"First", &p.FirstName},
        {"Middle", &p.MiddleName},      {"Name", &p.CorporateName},       {"Home Library", &p.HomeLibrary},
        {"City", &p.City},              {"State", &p.State},              {"Zipcode", &p.Zip},
        {"Country", &p.Country},        {"Phone", &p.Phone}};
    const char* kEnders = "\x1d\x1e\x1f";
    for (const auto& [name, value] : values)
        if (value->find_first_of(kEnders) != std::string::npos)
            return std::string("The ") + name + " holds a character that cannot be written to the new-patron file.";
    for (const std::string& line : p.AddressLines)
        if (line.find_first_of(kEnders) != std::string::npos)
            return "The Primary Address holds a character that cannot be written to the new-patron file.";

    const std::vector<TPatronField> fields = NewPatronFields(p, today);
    // The directory's length includes the terminator, so the data itself may take 9998 bytes.
    for (const TPatronField& field : fields)
        if (field.Data.size() + 1 > kMaxFieldLength)
            return std::string("The ") + FieldName(field.Tag) + " is too long for the new-patron file: " +
                   std::to_string(field.Data.size() + 1) + " bytes in its field, at most " +
                   std::to_string(kMaxFieldLength) + ".";
    const size_t length = NewPatronRecord(fields).size();
    if (length > kMaxRecordLength)
        return "The new patron is too long for the new-patron file: " + std::to_string(length) + " bytes, at most " +
               std::to_string(kMaxRecordLength) + ".";
    return {};
}

}  // namespace halvex::tarvik
