#pragma once
// Common questions about a MARC holdings record: its location (852 $b), its
// language (008/23-25), the local codes 941 $a and 942 $a, whether this
// workstation may show it, and the order of its repeated captions and
// enumeration fields before it is sent. Missing fields give empty answers.

#include <string>

namespace halvex {

class IParameterConnection;
class TMARCRec;

class THoldingsMARCAdapter {
public:
    static std::string GetTag941a(const TMARCRec* record);
    static std::string GetLocation(const TMARCRec* record);
    // The language name of the code at 008 characters 23-25; empty without 008.
    static std::string GetHoldingsLanguage(const TMARCRec* record);
    static std::string GetTag942a(const TMARCRec* record);
    // Fields 853-855 and 863-868 that occur more than once are put back, one
    // after the other from the first, at the place the record's order gives them.
    static void SortEnumerationFields(TMARCRec* record);
    // True unless the OPAC setting "FilterHoldingsFlag" is on and the first
    // 852 has a location number: then only when that location belongs to the
    // institution of the workstation's location on the connection. A $b that
    // is no number counts as shown.
    static bool IsLocationShown(const TMARCRec* record, IParameterConnection* connection);
};

}  // namespace halvex
