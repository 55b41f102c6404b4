#pragma once
// What saving, deleting and the local-file commands of cataloguing use of
// windows and modules that arrive later: the validation window, the titles
// search manager, the holdings view, "Records by State", library symbols,
// the digital-object repository, the patron checks, the "Select Record"
// window and the message window. The stand-in answers what a library without
// those parts would see: a search opens its first record in the editor, every
// check passes, and messages go to a message window.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui { class TForm; }
class ICatEditor;
class TConnection;
class TMARCRec;

class ICatalogueServices {
public:
    virtual ~ICatalogueServices() = default;

    // The record validation window: true when the record may be sent or
    // saved (the window closes itself when it has nothing to show).
    virtual bool ValidateRecord(TMARCRec& record);
    // A new titles search manager shows the search's result.
    virtual void ShowTitlesSearch(TAPISearchPtr search, bool showFlag, bool purchaseOrder);
    // The single holdings view runs the search and shows it.
    virtual void ShowHoldingsSearch(TAPISearchPtr search);
    // A window that shows the record of that id and type code ("101") on
    // the connection reloads it where it stands in its result set; true
    // when one did (the record is then not opened again by its key).
    // `sentAs`, when given, is the control number the record was sent with,
    // which a record whose 001 is not its number is shown under.
    virtual bool RefreshShownRecord(TConnection* /*connection*/, const std::string& /*id*/,
                                    const std::string& /*type*/, const std::string& /*sentAs*/) { return false; }
    // The first open "Records by State" window to the front, its list refreshed.
    virtual void RefreshRecordsByState() {}
    // The connection's general parameters allow editing library symbols.
    // (General parameter 8; the stand-in adds through the library symbol
    // window without showing it or its success message.)
    virtual bool IsSymbolEditingEnabled(TConnection* connection);
    virtual void AddLibrarySymbol(TConnection* connection, const std::string& key, const std::string& symbol);
    // The repository withdraws the object of a deleted record (the stand-in:
    // the object manager sets it inactive).
    virtual void WithdrawRepositoryObject(const std::string& pid);
    // Patron records: the barcode check, the fields rebuilt before sending,
    // and the new-patron duplicate check (true: go on and insert).
    virtual bool CheckPatronBarcodes(TMARCRec& /*record*/) { return true; }
    virtual void PreparePatronRecord(TMARCRec& /*record*/) {}
    virtual bool CheckNewPatron(ICatEditor& /*editor*/, TMARCRec& /*record*/) { return true; }
    // The main window's connection with a cataloguing request outstanding.
    virtual void SetCatalogingRequestConnection(TConnection* connection);
    // A new message window with the lines, shown when there are any.
    virtual void ShowMessages(const std::vector<std::string>& lines);
    // "Select Record": the user picks records of the file to delete.
    virtual void SelectRecordsToDelete(const std::string& /*fileName*/) {}
    // The editor manager opens a record as a new, unsaved record (the
    // stand-in: in the active or a new editor window).
    virtual void EditRecord(TPartialPtr<TMARCRec> record);
    // "Open SavedCopies.rec": the editor manager edits the file the copies
    // went to, or lets the user find it (the stand-in: the file in an editor
    // window, an error when there is none).
    virtual void OpenSavedCopies(const std::string& path);
    // The OPAC "Search" window shows the search command with the term put in.
    virtual void SearchHeading(int /*command*/, const std::string& /*term*/) {}

    // ---- The cataloguing menu's commands (cataloging_commands.h).
    // The record validation window, nullptr when there is none; its Copy.
    virtual ui::TForm* GetValidationWindow() { return nullptr; }
    virtual void CopyFromValidationWindow() {}
    // Validates the record in the validation window; true when the window
    // then shows findings (the stand-in: when the record may not be sent).
    virtual bool ShowValidation(TMARCRec& record) { return !ValidateRecord(record); }
    virtual void CloseValidationWindow() {}
    // The About box, made once and kept, shown modally.
    virtual void ShowAboutBox() {}
    // A help file's contents page through the application's help.
    virtual void ShowHelpFile(const std::string& fileName);

    // ---- Opening a record for the record views (record_files.h).
    // The editor manager opens the record, which stays the caller's (the
    // stand-in: a copy in the active or a new editor window).
    virtual void OpenRecordWithEditorManager(TMARCRec& record);
};

// nullptr puts the stand-in back.
void SetCatalogueServices(std::shared_ptr<ICatalogueServices> services);
ICatalogueServices& CatalogueServices();

}  // namespace halvex
