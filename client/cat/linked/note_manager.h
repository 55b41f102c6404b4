#pragma once
// Whether a note record of an item or holdings record may be edited: the
// note names its record in its first 035 $a ("OVELNOTEI" or "OVELNOTEH"
// and the number), and the user may edit it when the current connection
// allows editing the note and the consortium accepts the record's
// locations.
//
// The record view asks on every enabling pass, so the answer is kept per
// note record (until its 035 changes) and nothing is shown meanwhile: what
// went wrong is kept in GetReports for whoever wants to show it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;

// The locations of an item as the item record gives them.
struct TNoteItemLocations {
    int Location = 0;
    int ShelfLocation = 0;
};

// What the test needs of the consortium's location manager and of the item
// records; the defaults suit a library without a consortium and without the
// item module: every location is the library's own, and an item cannot be
// opened (so its notes stay read-only).
struct TNoteAccess {
    std::function<bool(TConnection& connection, const TMARCRec& holdings)> IsRecordAccessible;
    std::function<std::optional<TNoteItemLocations>(TConnection& connection, int64_t itemId)> OpenItem;
    std::function<bool(TConnection& connection, int location, int shelfLocation)> AreLocationsAccessible;
};
// An empty function keeps the default.
void SetNoteAccess(TNoteAccess access);

class TNoteManager : public TObject {
public:
    // The note is not owned.
    explicit TNoteManager(const TMARCRec* note);
    bool CanEditNote();
    // The messages of the last check that could not fetch or open its record.
    static const std::vector<std::string>& GetReports();
    // Forgets the kept answers (a new login, tests).
    static void ClearCache();

private:
    bool Check();
    const TMARCRec* note_;
};

}  // namespace halvex
