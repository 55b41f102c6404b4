#pragma once
// The FRBR entity marks of a record: its system field (999 "HALVEX...")
// names it a work (W), an expression (E) or a manifestation (M) by the first
// character after the marker, compared after upper-casing. A record without
// the field or code is no entity.

#include <string>

namespace halvex {

class TMARCRec;

class TFRBRMARCAdapter {
public:
    static bool IsWork(const TMARCRec* record);
    static bool IsExpression(const TMARCRec* record);
    static bool IsManifestation(const TMARCRec* record);
    // Any of the three.
    static bool IsFRBRRecord(const TMARCRec* record);

    // "Work", "Expression" or "Manifestation" (messages "MARCUnitWork" ...
    // of the program's message module, tested in that order); empty for
    // any other record.
    static std::string GetEntityName(const TMARCRec* record);
    // Replace every system 999 of the record by one 999 (blank indicators)
    // whose $a is "HALVEXE" / "HALVEXM". Nothing for nullptr.
    static void MakeExpression(TMARCRec* record);
    static void MakeManifestation(TMARCRec* record);
};

}  // namespace halvex
