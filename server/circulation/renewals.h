#pragma once
// Renewals from the Renew window: check-out requests of types 6 to 9 that
// name the item and, until the operator confirms, no patron. The desk
// takes the item's borrower; a reached renewal limit is a block the
// operator may override, another patron's request a message, and an item
// of a group is offered as a group (14045) or refused without its group
// (4156) as at lending. docs/server.md "Renewals at the desk" has the
// demo patrons and items.

#include <string>
#include <vector>

namespace halvex::server {

class TCatalogue;

inline constexpr int kRenewalTypeFirst = 6;
inline constexpr int kRenewalTypeLast = 9;
inline bool IsRenewalType(int type) { return type >= kRenewalTypeFirst && type <= kRenewalTypeLast; }

// Block of a renewal whose loan has used up its renewals.
inline constexpr int kBlockRenewalLimit = 14011;
// Note on a renewal carried out for a loan that was overdue.
inline constexpr int kNoteRenewedOverdue = 24013;

// The demo of the Renew window: patrons and loans of items made for it.
struct TRenewalDemo {
    std::string Renewer = "P0041";  // Rolf Renewer: every case below
    std::string Owing = "P0042";    // Sara Settle: owes 4.00 (14002)
    std::string Plain;              // renews at once
    std::string Overdue;            // due yesterday: renewed with note 24013 (Close only)
    std::string Requested;          // another patron (P0008) waits for it: 14021
    std::string AtLimit;            // renewed twice already: block 14011
    std::string Pieces;             // two pieces: 4104
    std::vector<std::string> Group;       // a loose group of three: 14045
    std::vector<std::string> BoxedSet;    // a set lent only together: 4156
    std::string OwingItem;          // Sara's loan
};

// Adds the demo when its patrons are not there yet; the barcodes either way.
TRenewalDemo AddRenewalDemo(TCatalogue& catalogue);

}  // namespace halvex::server
