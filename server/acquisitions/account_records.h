#pragma once
// The account record (syntax 1.2.840.10003.5.1000.24.8) of the `accounts`
// table of acq_funds.h, for the account search: use 5009 in the catalogue's
// database (result set "ACQ-TMP-ACCOUNT" as the client names it) finds the
// account of that id, with "<id> <fiscal year>" the account of that id in
// that year ("0 <year>" the year's root: account 0, whose children are the
// year's top-level accounts), or with a term that is no number the account
// of that number (case ignored). The record carries the table's fields, amounts in
// EUR, the children with their own child counts, free balance (allocation
// less encumbrance and expenditure), available balance (allocation less
// expenditure) and the depletions as percent times 10000. With the type-7
// attribute 1 the search locks the one account it found for the session
// (account_desk.h).

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kAccountRecordsRoute = "ACQ-ACCOUNT-RECORDS";
inline constexpr int kUseAccountRecord = 5009;

TRecordIds SearchAccountRecords(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentAccountRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                               const std::string& elementSetName);

}  // namespace halvex::server
