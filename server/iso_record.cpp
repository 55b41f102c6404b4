/*
 * Converts records between ISO 2709 octets and a list of tagged fields. ParseIso reads the leader,
 * then follows the directory to each field's data; BuildIso works out lengths and offsets afresh
 * and writes the same layout. In memory a field's data carries no field terminator: ParseIso drops
 * it and BuildIso adds it.
 */
#include "server/iso_record.h"

#include <algorithm>
#include <cstdio>

namespace halvex::server {
namespace {

constexpr char kFieldEnd = '\x1E';
constexpr char kRecordEnd = '\x1D';
constexpr char kSubfield = '\x1F';

bool Digits(const std::string& text, size_t from, size_t count, size_t& value)
{
    if (from + count > text.size()) return false;
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<size_t>(text[i] - '0');
    }
    return true;
}

std::string Padded(size_t value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
    return buffer;
}

}  // namespace

// Returns the first of repeated fields. The pointer goes into Fields, so an insert by Set can
// invalidate it.
const TIsoField* TIsoRecord::Find(const std::string& tag) const
{
    for (const TIsoField& field : Fields)
        if (field.Tag == tag) return &field;
    return nullptr;
}

void TIsoRecord::Set(const std::string& tag, const std::string& data)
{
    for (TIsoField& field : Fields)
        if (field.Tag == tag) {
            field.Data = data;
            return;
        }
    // Keeps an ordered list in tag order: 008 goes between 001 and 100, and a tag larger than all
    // others goes last.
    auto at = std::find_if(Fields.begin(), Fields.end(), [&](const TIsoField& f) { return f.Tag > tag; });
    Fields.insert(at, TIsoField{tag, data});
}

std::string TIsoRecord::Subfield(const std::string& tag, char code) const
{
    const TIsoField* field = Find(tag);
    if (!field) return "";
    const std::string& data = field->Data;
    for (size_t at = data.find(kSubfield); at != std::string::npos && at + 1 < data.size();
         at = data.find(kSubfield, at + 1)) {
        if (data[at + 1] != code) continue;
        const size_t end = data.find(kSubfield, at + 2);
        // For indicators 10, then subfield a with Title and subfield c, the separators are at 2
        // and 9, so code a gives 9 - 2 - 2 = 5 characters from position 4.
        return data.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    }
    return "";
}

std::optional<TIsoRecord> ParseIso(const std::string& octets)
{
    size_t length = 0, base = 0;
    if (octets.size() < 25 || !Digits(octets, 0, 5, length) || !Digits(octets, 12, 5, base)) return std::nullopt;
    if (length != octets.size() || base < 25 || base > octets.size()) return std::nullopt;
    TIsoRecord record;
    record.Leader = octets.substr(0, 24);
    // The octet before base is the directory's terminator. With base 49 the entries start at 24
    // and 36.
    for (size_t entry = 24; entry + 12 <= base - 1; entry += 12) {
        size_t fieldLength = 0, start = 0;
        if (!Digits(octets, entry + 3, 4, fieldLength) || !Digits(octets, entry + 7, 5, start)) return std::nullopt;
        // A zero length must stop here, since data.back() needs at least one character.
        if (fieldLength == 0 || base + start + fieldLength > octets.size()) return std::nullopt;
        std::string data = octets.substr(base + start, fieldLength);
        if (data.back() == kFieldEnd) data.pop_back();
        record.Fields.push_back({octets.substr(entry, 3), std::move(data)});
    }
    return record;
}

std::string BuildIso(const TIsoRecord& record)
{
    std::string directory, body;
    for (const TIsoField& field : record.Fields) {
        const std::string data = field.Data + kFieldEnd;
        // The start is the body's size before this field is added, and the length counts the
        // terminator: data of 5 and 9 characters gives 0006 at 00000 and 0010 at 00006.
        directory += (field.Tag + "   ").substr(0, 3) + Padded(data.size(), 4) + Padded(body.size(), 5);
        body += data;
    }
    directory += kFieldEnd;
    std::string leader = (record.Leader + std::string(24, ' ')).substr(0, 24);
    const size_t base = 24 + directory.size();
    const size_t total = base + body.size() + 1;
    leader.replace(0, 5, Padded(total, 5));
    leader.replace(10, 2, "22");
    leader.replace(12, 5, Padded(base, 5));
    // States the entry layout used above: 4 digits of length, then 5 of start.
    leader.replace(20, 4, "4500");
    return leader + directory + body + kRecordEnd;
}

std::string DataField(const std::string& indicators, const std::vector<std::pair<char, std::string>>& subfields)
{
    std::string data = (indicators + "  ").substr(0, 2);
    for (const auto& [code, text] : subfields) data += std::string(1, kSubfield) + code + text;
    return data;
}

}  // namespace halvex::server
