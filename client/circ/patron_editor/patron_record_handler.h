#pragma once
// What the patron editors share around saving a patron: the records-by-state
// search that finds the copy the server kept of a refused record, the
// institution stamp of a consortium, the removal of blocks, and the reading
// of the server's answer to a save.

#include <functional>
#include <memory>
#include <string>

#include "client/opac/state_records/search_by_state.h"
#include "client/protocol/search/api_search.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"

namespace halvex {

class IPatronFields;
class TConnection;
class TMARCRec;
class TXarPDU;

class TPatronTransformer {
public:
    // The connection's general parameters are in consortium mode.
    static bool IsEnabled(TConnection* connection);
    // 015, 016, 024, 042, 245, 247, 248, 500, 501, 502, 506, 515, 541, 551.
    static bool IsInstitutionTag(int tag);
    // In consortium mode: $5 with the name of the workstation's institution
    // on every such field that has none.
    static void AddInstitution(TMARCRec& record, TConnection* connection);
    // The same with the institution's name given.
    static void AddInstitutionName(TMARCRec& record, const std::string& institution);
};

// Adds each block's code to the fields' removed codes.
class TRemoveBlock : public IUnaryFunction {
public:
    explicit TRemoveBlock(std::shared_ptr<IPatronFields> fields) : fields_(std::move(fields)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::shared_ptr<IPatronFields> fields_;
};

// Results of a patron save.
enum TPatronSaveResult : int {
    psSaved = 0,              // the server kept the record under its key
    psDuplicateDeclined = 3,  // the duplicate check stopped the save; nothing sent
    psRefusedBeforeSending = 19,
    psCorrectPatron = 100,    // refused for a PIN, password, barcode or identity the user can mend
    psCorrectReading = 101,   // refused for a reading-programme value
    psNotSaved = 102,         // any other refusal, no task result or no record id, an error
};

class TPatronEditorMARCHandler {
public:
    // Builds (new) or updates (existing) the record from the fields, runs the
    // duplicate check of a new patron (3 when it stops the save), writes the
    // copy "Catalog/NewPatronRecord.rec" (secrets stripped), stamps the
    // institution, validates when the settings ask for it and sends the
    // record as new (action 1) or changed (2); the answer goes to onReply.
    // 19 when nothing was sent. customer: the customer variant's editor.
    static int SubmitRecord(bool customer, TConnection* connection, TMARCRec* record, bool isNew,
                            IPatronFields& fields, const std::function<void(TObject*, TObject&)>& onReply);
    // "Are you sure you want to delete this record from the database?"; Yes
    // deletes it on the server (action 3), the answer going to onReply.
    static void ConfirmDelete(TMARCRec* record, const std::function<void(TObject*, TObject&)>& onReply);
    // Gives up the record's modification lock (action 5 under its control
    // number) and lists the server's messages.
    static void ReleaseLock(TMARCRec& record);
    // The server's answer to a patron save. 100 and 101 also look for the
    // copy the server kept in record state 2 (its results go to onStateRecords);
    // success opens the saved record; the messages are listed. window is the
    // editor; without one the refusals of the two lists count as others.
    static int HandleSaveResponse(TXarPDU& response, TObject* window, const TSearchHandler& onStateRecords);
    // The diagnostics of the two lists.
    static bool IsPatronCorrection(int condition);
    static bool IsReadingCorrection(int condition);
};

}  // namespace halvex
