#pragma once
// Writing the record of the active MARC editor or record view to a server in
// another form: Save Copy To Database (a copy for a connection the user
// chooses, or for the local file of saved copies when none is chosen), Save
// as FRBR Record (the server splits it into work, expression and
// manifestation) and Save as Combined (a manifestation back as one record).

#include <string>

#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;
namespace ui { class TForm; }

// Tags 357, 358 and 359 on the main window's active cataloguing window.
void SaveCopyToDatabase();
void SaveAsFRBRRecord();
void SaveAsCombinedRecord();
// The same on a given window (a MARC editor or a record view).
void SaveAsFRBRRecord(TMARCRec* record, ui::TForm* form);
void SaveAsCombinedRecord(TMARCRec* record, ui::TForm* form);

// The record of a MARC editor's current display, or of a record view (which
// then asks for its record's modification lock, unless an editor holds the
// same record: "FRBRizeConflict"); nullptr for other windows.
TMARCRec* GetRecordOfForm(ui::TForm* form);

void CopyRecordToDatabase(TMARCRec& record, ui::TForm* form);
// For an FRBR manifestation on a connection: the combined record the server
// gives under element set "UF"; otherwise (or when that fails, after
// "UnFRBRizeFailed") a clone of the record. shownOn: the connection of the
// window showing a record that names none itself.
TPartialPtr<TMARCRec> GetUnFRBRizedClone(TMARCRec& record, TConnection* shownOn = nullptr);
// A copy whose 003 is listed in "CopyCat003Values" loses its 001 and 003.
void RemoveCopyCatIds(TMARCRec& copy);
// "SavedCopies.rec" in the folder of "SavedCopiesRec" when that exists,
// else in the user's data folder + "Catalog/".
std::string SavedCopiesFileName();

// Registers tags 357-359 and 361 (open the saved-copies file) with the cataloguing command handler (nullptr
// removes them).
void InstallSaveCopyCommands(bool install = true);

}  // namespace halvex
