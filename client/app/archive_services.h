#pragma once
// The film archive's windows in the program: archive records the editor
// manager opens, and the record view's "Create Reel Bib", "Create Title
// Bib", "Create Reel Holdings" and "Create Viewing Reel Holdings", go to
// the window of their level (the MARC editor for a level without one); the
// patron editors installed before keep the patron records. The main
// window's "Create Line Item/Accession Bib" opens a new accession.

namespace halvex {

// After the patron editors are installed.
void InstallArchiveServices();
void RemoveArchiveServices();

}  // namespace halvex
