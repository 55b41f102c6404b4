#pragma once
// Where an archive record goes: the level its record tells, tested in this
// order (the first that holds decides), and the window of that level.
//
//   accession            the first 351 contains "Accession level."
//   reel                 ... "Reel level."
//   title                ... "Title level."
//   reel holdings        leader/17 "1"
//   viewing reel holdings leader/17 "u"
//
// The registry holds each level's openers: the one that edits a stored
// record (the window takes the record over) and the one that starts a new
// record from the record view's "Create Reel Bib", "Create Title Bib",
// "Create Reel Holdings" and "Create Viewing Reel Holdings". A level whose
// window is not there sends its records to the MARC editor. The program
// installs the registry as the record view's archive service and joins it
// to the patron editors as the editor manager's record editors.

#include <functional>
#include <map>
#include <memory>

#include "client/cat/editor/editor_manager.h"
#include "client/opac/record_view/record_view_seams.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;

enum class TKamsyLevel { None, Accession, Reel, Title, ReelHoldings, ViewingReelHoldings };

TKamsyLevel GetKamsyLevel(const TMARCRec* record);

// Opens the level's window on a stored record, which the window takes over.
using TKamsyEditOpener = std::function<void(TPartialPtr<TMARCRec> record)>;
// Opens a window for a new record that starts from the one shown.
using TKamsyCreateOpener = std::function<void(TConnection* connection, const TMARCRec& record)>;

class TKamsyLevelRegistry : public IArchiveRecordService {
public:
    // nullptr takes an opener away.
    void SetEditOpener(TKamsyLevel level, TKamsyEditOpener opener);
    void SetCreateOpener(TArchiveCreation kind, TKamsyCreateOpener opener);
    bool HasEditOpener(TKamsyLevel level) const;
    bool HasCreateOpener(TArchiveCreation kind) const;

    // The window of the record's level takes it (record is then empty);
    // false for a record of no level or of a level without a window.
    bool EditRecord(TPartialPtr<TMARCRec>& record);
    // Nothing happens for a kind without a window.
    void Create(TArchiveCreation kind, TConnection* connection, const TMARCRec& record) override;

private:
    std::map<TKamsyLevel, TKamsyEditOpener> editors_;
    std::map<TArchiveCreation, TKamsyCreateOpener> creators_;
};
using TKamsyLevelRegistryPtr = std::shared_ptr<TKamsyLevelRegistry>;

// The registry with the windows of the levels built so far.
TKamsyLevelRegistryPtr MakeKamsyLevelRegistry();

// One record-editors object for the editor manager: archive records go to
// the levels' windows, everything else (the patron editor) to others.
std::shared_ptr<IRecordEditors> JoinArchiveRecordEditors(std::shared_ptr<IRecordEditors> others,
                                                         TKamsyLevelRegistryPtr levels);

}  // namespace halvex
