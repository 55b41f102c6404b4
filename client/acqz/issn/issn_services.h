#pragma once
// What the ISSN register gives the rest of the program at start: the record
// categories behind the editor's level list, the title-word abbreviation
// record class, the generators of the list of titles and the
// abbreviations, the secretaries of the thank-you letters, and the list of
// titles that the OPAC's title searches open.

namespace halvex {

void InstallISSNServices();

}  // namespace halvex
