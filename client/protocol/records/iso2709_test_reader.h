#pragma once
// Test support only: a minimal ISO 2709 reader that splits a file into
// leaders and (tag, field content) pairs, and builds records from them through
// the tag factory. The program's own reader lives elsewhere.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"

namespace halvex::test {

struct TRawField {
    std::string tag;
    std::string content;  // without the field terminator
};

struct TRawRecord {
    std::string leader;
    std::vector<TRawField> fields;
};

inline bool ReadDigits(const std::string& text, std::size_t pos, std::size_t count, std::size_t& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return true;
}

// The records of the file up to the first one that cannot be split.
inline std::vector<TRawRecord> ReadIso2709File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<TRawRecord> records;
    std::size_t pos = 0;
    while (pos + 24 <= bytes.size()) {
        std::size_t length = 0, base = 0;
        if (!ReadDigits(bytes, pos, 5, length) || length < 25 || pos + length > bytes.size()) break;
        const std::string record = bytes.substr(pos, length);
        if (!ReadDigits(record, 12, 5, base) || base > record.size()) break;
        TRawRecord raw{record.substr(0, 24), {}};
        for (std::size_t entry = 24; entry + 12 <= base && record[entry] != '\x1E'; entry += 12) {
            std::size_t fieldLength = 0, start = 0;
            if (!ReadDigits(record, entry + 3, 4, fieldLength) || !ReadDigits(record, entry + 7, 5, start)) break;
            if (base + start + fieldLength > record.size()) break;
            std::string content = record.substr(base + start, fieldLength);
            if (!content.empty() && content.back() == '\x1E') content.pop_back();
            raw.fields.push_back({record.substr(entry, 3), content});
        }
        records.push_back(std::move(raw));
        pos += length;
    }
    return records;
}

// A record with the leader and one tag per field, made by the tag factory.
inline TPartialPtr<TMARCRec> BuildRecord(const TRawRecord& raw, char delimiter) {
    auto record = MakePartial<TMARCRec>();
    record->SetSubfieldDelimiter(delimiter);
    record->SetLeader(raw.leader);
    for (const TRawField& field : raw.fields)
        record->AppendTagObject(TMARCTagFactory::CreateTagFromText(record.get(), ParseTagNumber(field.tag), field.content));
    return record;
}

}  // namespace halvex::test
