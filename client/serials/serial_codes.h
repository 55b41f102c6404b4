#pragma once
// The codes printed on serial issues: the SICI as text (ISSN, chronology in
// parentheses, enumeration, control segment) and the SISAC barcode, whose
// digits carry the same values in fixed fields chosen by format codes. Both
// give the ISSN, the chronology as year, part 2 and part 3, and the
// enumeration levels. A SICI joins two values of one part with "/", a SISAC
// barcode with "\". The control segment, check character and ISSN check
// digit are not read.

#include <string>
#include <vector>

namespace halvex {

struct TSerialCodeValues {
    std::string Issn;
    std::string Year;
    std::string Part2;
    std::string Part3;
    // Appended to: one entry per SICI level, four for a SISAC barcode with
    // an enumeration.
    std::vector<std::string> Enumeration;
    // Set when a field that must be a number is not; the parse stopped
    // there and the values keep what was filled before.
    std::string Error;
};

// False with Error set when a number field is no number.
bool ParseSICICode(const std::string& code, TSerialCodeValues& values);
bool ParseSICIChronology(const std::string& chronology, TSerialCodeValues& values);
// Pieces between ":" that are integers become their decimal text, others
// stay; an empty piece inside stays as an empty entry, an empty last piece
// goes.
void ParseSICIEnumeration(const std::string& enumeration, std::vector<std::string>& entries);
bool ParseSISACCode(const std::string& code, TSerialCodeValues& values);
// A code with "-" is a SICI, any other a SISAC barcode.
bool ParseSerialCode(const std::string& code, TSerialCodeValues& values);

// --- the SISAC layouts ---

// A field of the chronology digits; Start 0 for none.
struct TSisacField {
    int Start = 0;
    int Length = 0;
};

struct TSisacChronologyLayout {
    int Code = 0;
    TSisacField Year, YearEnd, Part2, Part2End, Part3, Part3End;
    int Length = 0;
};

// Level lengths of an enumeration layout; level 1's are symbols.
enum : int { kSisacNone = 0, kSisacX = -1, kSisacY = -2 };

struct TSisacEnumerationLayout {
    int First[4] = {0, 0, 0, 0};
    int Second[4] = {0, 0, 0, 0};
};

// The row of a format code 900-949; nullptr outside.
const TSisacChronologyLayout* SisacChronologyLayout(int code);
// Rows 1-765 (index 0 is row 1).
const std::vector<TSisacEnumerationLayout>& SisacEnumerationLayouts();

}  // namespace halvex
