#pragma once
// Routines several acquisitions windows call: listing the fund failures of
// a reply, judging a search reply that should hold one record, taking the
// vendor record out of a search, starting a vendor search by id, finding
// print templates that differ by a prefix, the note chain of a request, and
// two small MARC field lookups. None keeps state; the ones that judge show
// their messages themselves (texts of the unit "AcqParam").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/search/api_search.h"
#include "utilities/partial_interface.h"

namespace halvex {

class THalvexForm;
class TXarRecord;
namespace ui {
class TButton;
class TForm;
class TStringTree;
}  // namespace ui
class TMARCRec;
class TMARCTag;
class TVendorRecord;
class TXarEncumberExpendRecList;
class TXarSearchResponse;

// The fund failures, one block per failure (its order lines, the account,
// the reason, the amount needed, an empty line), in a new acquisitions
// message window shown modally: its modal result (6 Yes, 1 Close, 2 No), or
// -1 without failures (nothing shown).
int ShowEncumbranceFailures(const TXarEncumberExpendRecList* failures, bool withYesNo);
// The lines ShowEncumbranceFailures lists.
std::vector<std::string> EncumbranceFailureLines(const TXarEncumberExpendRecList& failures);

// Whether a search reply holds exactly one full record; tells the user why
// not (an absent present status counts as a failure).
bool CheckAcqSearchResponse(const TXarSearchResponse& response);

// The vendor record at the first position of a finished search; the search
// keeps it and stays with the caller. nullptr (after an error box when
// report is set) when there is none or it is no vendor; the search is then
// freed.
TVendorRecord* GetVendorRecordFromSearch(TAPISearchPtr& search, bool report);
// For a search handed to a window's result handler: the same, always
// reporting, and the search always released (after the handler returns when
// it is running). The record is the caller's, taken out of the search.
TPartialPtr<TVendorRecord> TakeVendorRecordFromSearch(TAPISearch* search);
// A search of "DEFAULT-VENDOR" for the id (use 12) on the window's
// connection, its first record fetched, answered through the window's
// server-message dispatch (its HandleSearchResult, which takes the search
// over). False, and nothing sent, without a text, a window or a connection.
bool StartVendorSearch(const std::string& vendorIdText, THalvexForm* window);

// The template fileName (when it is in a data folder) and its variants:
// the files of the data folders ending in suffix whose names contain
// fileName (case ignored; "ENGprintvoucher.utf" for "printvoucher.utf"),
// as they are named on disk, the given name first and none twice.
std::vector<std::string> FindFilesLike(const std::string& fileName, const std::string& suffix);

// The first subfield code of the field; empty for nullptr or none.
std::string GetTagSubfield(const TMARCTag* tag, char code);
// Subfield a of the first field 950 to 959 whose second indicator, blanks
// trimmed, is indicator; an empty one is passed over.
std::string GetLocalFieldValue(const TMARCRec& record, const std::string& indicator);

// --- note chains -----------------------------------------------------------

// The notes attached to an order or a document as the request carries them:
// each note makes its own wire node (the order module's notes implement it).
class IAcqNoteList {
public:
    virtual ~IAcqNoteList() = default;
    virtual int GetCount() const = 0;
    // flag: whether the node carries the note's optional flag.
    virtual TBERValue BuildWireNote(int index, bool flag) const = 0;
};
class IAcqAttachedNotes {
public:
    virtual ~IAcqAttachedNotes() = default;
    // nullptr when the notes have no header list.
    virtual const IAcqNoteList* GetHeaderNotes() const = 0;
};

// The note chain of a request: the header notes' nodes in order, and a
// second chain that stays empty here.
struct TAcqNoteChain {
    std::vector<TBERValue> Notes;
    std::vector<TBERValue> Second;
};

// A chain of the header notes; none (chain freed) when there are none.
void BuildNoteLines(std::unique_ptr<TAcqNoteChain>& chain, const IAcqAttachedNotes* notes, bool flag);
void FreeNoteLines(std::unique_ptr<TAcqNoteChain>& chain);

// A chooser's OK (default) and Cancel under its tree, which fills the
// window; OK and a double click on the tree run `choose`.
struct TChooserButtons {
    ui::TButton* OK;
    ui::TButton* Cancel;
};
TChooserButtons LayOutChooser(ui::TForm& window, ui::TStringTree& tree, std::function<void()> choose);

// The record at a chooser's row (result position row + 1); when it is not
// fetched yet, `count` records from there are fetched while the window
// waits disabled. nullptr outside the results. `fetching` keeps a repaint
// during the fetch from starting another.
TXarRecord* FetchChooserRow(TAPISearch* search, int row, int count, ui::TForm& window, ui::TStringTree& tree,
                            bool& fetching);

}  // namespace halvex
