#pragma once
// The copy of a record that the cataloguing editor writes to a local file,
// and the clean-ups the editor may run on it first (by its cataloguing
// settings): ISSN-profile records to plain MARC 21, hyphenated LC control
// numbers, stray digital-content links.

#include <string>

#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

// A new record owned by the caller: the record's clone with an OVELFF field,
// without empty fields (unless a workform), sort, system and load-option
// fields, and with 001/003 made from the record's 035 fields. The record is
// unchanged. The editor then converts its character set and writes it.
TPartialPtr<TMARCRec> MakeExportCopy(const TMARCRec& record);

// Format-1 records only: the bibliographic level moves from leader/08 to its
// MARC 21 place and the ISSN profile's own data goes.
void ConvertISSNToMARC21(TMARCRec& record);

// Formats 0 and 1 only: 010 subfield a of the form "85-12345" or
// "sn2001-1234" becomes the normalised LC control number.
void Normalize010(TMARCRec& record);
// The normalised form of one control number with a hyphen (as Normalize010
// stores it); the text unchanged when it has none.
std::string Normalize010Text(const std::string& number);

// Deletes every repository link 856 (indicators "1 ", subfield i "FENRA")
// that is not the record's TFenraDigitalContentTag.
void RemoveStrayDigitalContentFields(TMARCRec& record);

}  // namespace halvex
