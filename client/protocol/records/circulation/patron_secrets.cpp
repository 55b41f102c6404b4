/*
 * Finds the secret subfields of patron records in two forms: in a parsed record, where they are
 * masked or removed, and in encoded octets, where their byte ranges are handed to the codec's
 * trace. The same rule on tag and code serves both, and leader position 6 tells a patron record.
 * Octets marked as a patron record whose directory cannot be followed are reported as one whole
 * range.
 */
#include "client/protocol/records/circulation/patron_secrets.h"

#include <cctype>
#include <mutex>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {

// The same numbers stand in IsSecretSubfield and in the directory loop of FindSecretRanges, so a
// change has to be made in all three.
constexpr int kSecretTags[] = {15, 16, 17, 19};
constexpr size_t kLeaderLength = 24;
constexpr size_t kDirectoryEntry = 12;

// A decimal number of digits only; false for anything else.
bool ReadNumber(std::string_view text, size_t& value)
{
    // The callers pass at most five characters, so the value cannot overflow; after a false result
    // it may hold part of a number.
    value = 0;
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

// The secret subfields' data ranges of one field's data starting at start.
void FieldSecrets(int tag, std::string_view data, size_t start, std::vector<std::pair<size_t, size_t>>& ranges)
{
    size_t p = data.find(kSubfieldMark);
    while (p != std::string_view::npos && p + 1 < data.size()) {
        const char code = data[p + 1];
        // The data starts two past the mark, behind the code. With start 100 and the mark at 2,
        // four characters of $b give the range 104 to 108, the end not included.
        size_t end = data.find_first_of(std::string_view("\x1F\x1E", 2), p + 2);
        if (end == std::string_view::npos) end = data.size();
        if (TPatronSecrets::IsSecretSubfield(tag, code) && end > p + 2) ranges.emplace_back(start + p + 2, start + end);
        p = end < data.size() && data[end] == kSubfieldMark ? end : std::string_view::npos;
    }
}

}  // namespace

bool TPatronSecrets::IsPatronRecord(const TMARCRec& record) { return record.GetLeader()[6] == 'P'; }

bool TPatronSecrets::IsSecretSubfield(int tagNumber, char code)
{
    if (tagNumber == 15 || tagNumber == 16 || tagNumber == 17) return code == 'b' || code == 'c';
    if (tagNumber == 19) return code == 'a' || code == 'b';
    return false;
}

void TPatronSecrets::Mask(TMARCRec& record)
{
    if (!IsPatronRecord(record)) return;
    for (int number : kSecretTags)
        for (int i = 0, n = record.CountTags(number); i < n; ++i) {
            TMARCTag* tag = record.FindTag(number, i);
            if (dynamic_cast<TRawTag*>(tag)) continue;
            // The mask replaces existing text only, so an empty subfield still shows as empty.
            for (int s = 0; s < tag->GetSubfieldCount(); ++s)
                if (IsSecretSubfield(number, tag->GetSubfieldCodeAt(s)) && tag->SubfieldHasTextAt(s))
                    tag->SetSubfieldAt(s, kMaskText);
        }
}

void TPatronSecrets::Strip(TMARCRec& record)
{
    if (!IsPatronRecord(record)) return;
    for (int number : kSecretTags)
        for (int i = 0, n = record.CountTags(number); i < n; ++i) {
            TMARCTag* tag = record.FindTag(number, i);
            if (dynamic_cast<TRawTag*>(tag)) continue;
            // Backwards, because a deletion shifts the later subfields down. The field itself
            // stays, even with no subfield left.
            for (int s = tag->GetSubfieldCount() - 1; s >= 0; --s)
                if (IsSecretSubfield(number, tag->GetSubfieldCodeAt(s))) tag->DeleteSubfieldAt(s);
        }
}

std::vector<std::pair<size_t, size_t>> TPatronSecrets::FindSecretRanges(std::string_view iso)
{
    std::vector<std::pair<size_t, size_t>> ranges;
    if (iso.size() < kLeaderLength || iso[6] != 'P') return ranges;
    // When the structure does not hold, too much is hidden rather than too little.
    const auto whole = [&] { return std::vector<std::pair<size_t, size_t>>{{0, iso.size()}}; };
    size_t base = 0;
    // The data begins right behind the directory's terminator, so 25 is the least. Two entries
    // give 24 + 2 * 12 + 1 = 49, with the terminator at 48.
    if (!ReadNumber(iso.substr(12, 5), base) || base > iso.size() || base < kLeaderLength + 1) return whole();
    const size_t directoryEnd = base - 1;  // the field terminator before the data
    if (iso[directoryEnd] != kFieldTerminator || (directoryEnd - kLeaderLength) % kDirectoryEntry != 0) return whole();
    for (size_t entry = kLeaderLength; entry < directoryEnd; entry += kDirectoryEntry) {
        size_t tag = 0, length = 0, start = 0;
        // Read before the tag is looked at, so a broken entry of any field hides the whole record.
        if (!ReadNumber(iso.substr(entry + 3, 4), length) || !ReadNumber(iso.substr(entry + 7, 5), start))
            return whole();
        // The start is tested first, since the unsigned subtraction in the second test would
        // otherwise wrap round.
        if (base + start > iso.size() || length > iso.size() - base - start) return whole();
        if (!ReadNumber(iso.substr(entry, 3), tag)) continue;  // a letter tag holds no secret
        if (tag != 15 && tag != 16 && tag != 17 && tag != 19) continue;
        FieldSecrets(static_cast<int>(tag), iso.substr(base + start, length), base + start, ranges);
    }
    return ranges;
}

void TPatronSecrets::InstallTraceMask()
{
    // Once: a codec tracing on another thread (a test's server) reads it.
    static std::once_flag installed;
    std::call_once(installed, [] {
        // Octets of another record syntax yield no ranges, as the offsets are worked out for this
        // one alone.
        SetExternalSecretFinder([](std::string_view oid, std::string_view octets) {
            return oid == kMARC21RecordSyntax ? FindSecretRanges(octets) : std::vector<std::pair<size_t, size_t>>{};
        });
    });
}

}  // namespace halvex
