#pragma once
// The secrets of a patron record (the passwords and the PIN, plain and
// encrypted: 015, 016 and 017 $b $c, 019 $a $b) kept out of what leaves the
// patron windows. Read-only displays, print, mail and the clipboard show them
// masked; copies and files lose them; the protocol trace (-D) hides their
// octets. Records of other kinds are left alone (a bibliographic 015 is a
// national bibliography number).

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace halvex {

class TMARCRec;

class TPatronSecrets {
public:
    static constexpr const char* kMaskText = "*****";

    // A MARC record of the patron kind (leader/06 'P').
    static bool IsPatronRecord(const TMARCRec& record);
    // Whether a subfield of a tag holds a secret.
    static bool IsSecretSubfield(int tagNumber, char code);
    // Every non-empty secret subfield reads "*****".
    static void Mask(TMARCRec& record);
    // Every secret subfield is removed.
    static void Strip(TMARCRec& record);
    // The octet ranges of the secret subfields' data in an ISO 2709 patron
    // record; none for other records. A patron record whose directory does
    // not hold together is hidden whole.
    static std::vector<std::pair<size_t, size_t>> FindSecretRanges(std::string_view iso);
    // Makes the codec's trace hide them in the MARC records it shows
    // (syntax 1.2.840.10003.5.10); the connection handler calls it. Only
    // the first call installs.
    static void InstallTraceMask();
};

}  // namespace halvex
