#pragma once
// A new patron as Tarvik writes it to the station's new-patron file for
// loading on the server: one record in the ISO 2709 exchange layout (a
// 24-character leader, a directory of 12-character entries, the fields,
// each ended by character 30, and character 29 at the end), the records one
// after another without line breaks. Text is UTF-8; every length and
// position counts bytes.

#include <string>
#include <vector>

#include "utilities/date_time.h"

namespace halvex::tarvik {

struct TNewPatron {
    std::string Number;
    std::string AlternateId;
    std::string CategoryCode;
    std::string CategoryName;
    bool Corporate = false;
    std::string LastName, FirstName, MiddleName;
    std::string CorporateName;
    std::string HomeLibrary;
    std::vector<std::string> AddressLines;
    std::string City, State, Zip, Country, Phone;
};

struct TPatronField {
    std::string Tag;
    std::string Data;  // without its terminator
};

inline constexpr char kFieldTerminator = '\x1e';
inline constexpr char kRecordTerminator = '\x1d';
inline constexpr char kSubfieldDelimiter = '\x1f';
// The directory's digits: a field of at most 9999 bytes with its
// terminator, a record of at most 99999.
inline constexpr size_t kMaxFieldLength = 9999;
inline constexpr size_t kMaxRecordLength = 99999;

// 008 (the date and the fixed codes), 015 the number, 016 the alternate ID
// when given, 030 the category code, 100 (last ", " first [" " middle]) or
// 110, 245 the category name, 247 the home library, and 270 the address
// when anything of it is given.
std::vector<TPatronField> NewPatronFields(const TNewPatron& patron, TDateTime today);

// The record of the fields: leader "00000nha    00000   4500" with the
// record length at 0-4 and the base address (24 + 12 per field + 1) at
// 12-16, the directory, the fields.
std::string NewPatronRecord(const std::vector<TPatronField>& fields);

// Why the patron cannot be written, naming the window's field: a value
// with a character that ends a subfield, a field or the record, or a field
// or record too long for the directory's digits. Empty when it can.
std::string NewPatronProblem(const TNewPatron& patron, TDateTime today);

}  // namespace halvex::tarvik
