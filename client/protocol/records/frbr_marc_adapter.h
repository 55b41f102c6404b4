#pragma once
// The FRBR entity marks of a record: its system field (999 "HALVEX...")
// names it a work (W), an expression (E) or a manifestation (M) by the first
// character after the marker, compared after upper-casing. A record without
// the field or code is no entity.

namespace halvex {

class TMARCRec;

class TFRBRMARCAdapter {
public:
    static bool IsWork(const TMARCRec* record);
    static bool IsExpression(const TMARCRec* record);
    static bool IsManifestation(const TMARCRec* record);
    // Any of the three.
    static bool IsFRBRRecord(const TMARCRec* record);
};

}  // namespace halvex
