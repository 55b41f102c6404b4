#pragma once
// The customer's titles waiting to be boxed ("DEFAULT-QEL_INSERT_BOX_TITLE",
// GRS-1 schema .24.66) and the next box id of a participant (private
// package 1.2.840.10003.9.1000.24.33).
//
// `box_titles` holds a title's values for one participant and box type,
// `box_title_copies` its copies (item id, barcode, and the box that holds
// it once a saved box does: such a copy leaves the answers). Searches: box
// type (13013) and participant (13012) find the participant's waiting
// titles; an item id (12128) or barcode (12127) finds that one copy's
// title with only that copy. An item of another participant than the
// query's gives condition 3296, another box type 3297, an unknown or boxed
// item 3298. `box_id_sequences` numbers each participant's boxes: "B" +
// participant + "-" + four digits.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;
struct TServiceUser;

inline constexpr const char* kBoxTitlesDatabase = "DEFAULT-QEL_INSERT_BOX_TITLE";
inline constexpr const char* kNextBoxIdPackageOid = "1.2.840.10003.9.1000.24.33";
inline constexpr int kUseBoxTypeTerm = 13013;
inline constexpr int kUseBoxParticipantTerm = 13012;
inline constexpr int kUseBoxItemIdTerm = 12128;
inline constexpr int kUseBoxBarcodeTerm = 12127;
inline constexpr int kDiagItemNotForParticipant = 3296;
inline constexpr int kDiagItemOtherBoxType = 3297;
inline constexpr int kDiagBoxItemNotFound = 3298;

// Creates the tables with the demo rows, in one transaction, when missing.
void EnsureBoxTitles(sqlite3* db);

TRecordIds SearchBoxTitles(TCatalogue& catalogue, const TTermQuery& query);
// Titles win over single copies once the terms are joined.
TRecordIds FinishBoxTitles(const TRecordIds& ids);
TBERValue PresentBoxTitle(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&);

// The taskPackage alternative of the reply: success and the new id, or
// success false with a diagnostic for a participant the user's location
// list does not know.
TBERValue NextBoxIdResult(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                          const TBERValue& request);

}  // namespace halvex::server
