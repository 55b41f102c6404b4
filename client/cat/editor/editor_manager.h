#pragma once
// The one way records and workforms reach the MARC editor: records of the
// system's own server are fetched again with a lock search (attribute type 7
// value 1) so that they open locked, others open as a copy; new records come
// from workforms; local record files open directly or through "Select
// Record"; saving from the patron and archive forms and giving up a lock go
// through the Update request. The manager keeps no state: callers make one,
// use it and let it go.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor/editor_services.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

class ICatEditor;
class TConnection;
class TMARCRec;
class TXarMessage;

// What the manager hands to editors and windows that live elsewhere: the
// patron editor, the archive cataloguing forms, the save with a depositor.
// The defaults: no patron editor or archive forms, nothing saved.
class IRecordEditors {
public:
    virtual ~IRecordEditors() = default;
    // The patron editor on the record (mode 0 a stored record, 1 a new one;
    // nullptr for a new record without a workform).
    virtual void ShowPatronEditor(TPartialPtr<TMARCRec> record, int mode);
    // The archive form of the record's level took it (record is then
    // empty); false: the MARC editor opens it.
    virtual bool EditArchiveRecord(TPartialPtr<TMARCRec>& /*record*/) { return false; }
    // The patron's workstation institution goes into the record.
    virtual void AddInstitution(TMARCRec& /*record*/) {}
};
void SetRecordEditors(std::shared_ptr<IRecordEditors> editors);
IRecordEditors& RecordEditors();
// The installed editors themselves (nullptr when none), for a program part
// that joins its own to them.
std::shared_ptr<IRecordEditors> GetRecordEditors();

// The dialogs the manager's file commands use, so that tests can answer
// them: the chosen files, empty when cancelled.
struct TFileChoice {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;
    bool MultiSelect = false;
};
using TFileChooser = std::function<std::vector<std::string>(const TFileChoice& choice)>;
// nullptr puts the open dialog back.
void SetFileChooser(TFileChooser chooser);
// The installed chooser's answer, else the open dialog's.
std::vector<std::string> ChooseFiles(const TFileChoice& choice);

// The "Select Record" dialog for a file (Edit and Extract); true unless it
// was cancelled. Installed by the dialog's unit; without one nothing opens.
using TRecordSelection = std::function<bool(const std::string& path)>;
void SetRecordSelection(TRecordSelection selection);

// True when the search gave a MARC record; otherwise reports "RecordMissing"
// or "RecordClassNotSupported" and gives false.
bool CheckEditorSearchResult(TAPISearch& search);

class TEditorManager : public IEditorManager {
public:
    void CancelModLock(TMARCRec& record) override;
    void ReplaceRecordInEditor(TMARCRec& record) override;
    void OpenRecord(TMARCRec& record) override;
    void EditRecord(TPartialPtr<TMARCRec> record, TConnection* connection, bool imported) override;
    void ExtractLocalRecords() override;
    void CreateSiblingRecord(TMARCRec& source) override;
    void CreateChildRecord(TMARCRec& source, int level) override;
    void CreateItemNoteRecord(TMARCRec& source, std::int64_t itemNumber) override;
    void CreateHoldingsNoteRecord(TMARCRec& source, std::int64_t holdingsNumber) override;
    void DuplicateRecordInNewWindow() override;
    void EditWorkform() override;
    void EditLocalRecord() override;
    void OpenSavedCopies() override;
    TEditorWindow* NewEditorWindow(TConnection* connection) override;
    bool SaveRecord(TMARCRec& record, ui::TForm* form, int depositor, bool masked) override;
    void CreatePatronRecord() override;
    std::vector<std::string> OpenRecordFiles(const std::vector<std::string>& files) override;
    bool OpenLocalRecordFile(const std::string& file) override;
    void OpenWorkformAsNewRecord(const std::string& path) override;

    // The lock search of a record: its key term and use attribute, one
    // record presented into result set "CATALOG1" in the syntax of its
    // format, attribute (7, 1) added. Exception "Cannot modlock record of
    // unsupported type." for kinds without a key.
    static TAPISearchPtr CreateRecordSearch(const TMARCRec& record, const std::string& recordId,
                                            TConnection* connection);
    // The Update request of an action for the record, sent and waited for;
    // nullptr when none came back (the caller owns the reply).
    static std::unique_ptr<TXarMessage> SendESUpdate(int action, TMARCRec& record);

    // Open-by-search: the lock search's result into the active window.
    static void OpenSearchResult(TEditorWindow& window, TAPISearch& search);

private:
    ICatEditor* EnsureWindow();
    void OpenInEditor(TMARCRec& record, bool fetch);
    void OpenByLockSearch(TMARCRec& record, bool archive);
    bool CreateNoteRecord();
    void OpenLocalRecordFiles(const std::vector<std::string>& files);
    void CreateFromWorkform(TMARCRec& source, const std::string& workform, bool sibling, int level);
};

// The cataloguing services of the editor: validation in the validation
// window, "Select Record", and records opened through the editor manager
// (which locks a database record for modification). InstallEditorManager
// installs them; a program that adds services of other modules derives
// from this class.
class TEditorCatalogueServices : public ICatalogueServices {
public:
    bool ValidateRecord(TMARCRec& record) override;
    void SelectRecordsToDelete(const std::string& fileName) override;
    void EditRecord(TPartialPtr<TMARCRec> record) override;
    void OpenRecordWithEditorManager(TMARCRec& record) override;
    void OpenSavedCopies(const std::string& path) override;
};

// The manager the application uses (SetEditorManager), and the reply
// handlers of the editor windows it opens: saves, validations and deletes
// go back to the record each request was sent for.
void InstallEditorManager();
void RemoveEditorManager();

}  // namespace halvex
