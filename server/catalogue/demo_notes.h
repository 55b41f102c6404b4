#pragma once
// The demo's note records: MARC records whose 035 $a is the note key of an
// item ("OVELNOTEI") or a holdings record ("OVELNOTEH") and its id with nine
// digits, found by a search for the key under use 12.

#include <string>

namespace halvex::server {

class TCatalogue;

// The ISO 2709 text of a note for a key, with its text in 500 $a.
std::string NoteRecord(const std::string& key, const std::string& title, const std::string& text);
// A note for the first demo item and one for the first holdings record;
// the number of records added.
int AddDemoNotes(TCatalogue& catalogue);

}  // namespace halvex::server
