#pragma once
// Which of the View Record window's record-creation commands a record
// allows, as one rule for the window and its tests.

#include <cstdint>
#include <string>

namespace halvex {

class TMARCRec;

// The text, blanks around it dropped, as a number; -1 when it is none (a
// control number that is no number, say).
int64_t NumberOrNone(const std::string& text);

struct TRecordCreationStates {
    bool Holdings = false;       // "&Create Holdings Record", "Create Holdings from Workform"
    bool Expression = false;     // "Create &Expression Record" and from a workform: an FRBR work
    bool Manifestation = false;  // "Create &Manifestation Record" and from a workform: an FRBR expression
    bool Analytic = false;       // levels M, S, m, s in a format below 3
    bool Authority = false;      // a bibliographic record
};

// format: the record's MARC format (0 MARC 21 .. 5 UNIMARC).
TRecordCreationStates RecordCreationStates(const TMARCRec* record, int format);

// The archive's creation commands by the record's level; holdingsCount:
// the holdings records of the shown title.
enum class TArchiveCreation;
bool ArchiveCreationAllowed(TArchiveCreation kind, const TMARCRec* record, int holdingsCount);

}  // namespace halvex
