#pragma once
// The reminders of the acquisitions and serials reminder windows.
//
// "DEFAULT-ACQREMINDER": acquisition reminders, GRS-1 records of schema
// .24.30 in the GRS-1 table of the claims (claim_store.h), whatever syntax
// is asked. Searches: 5052 type, 5053 location, 5054 ignore-until day
// ("yyyymmdd", relations 4 >= and 2 <=), 5055 order, 5056 order line,
// 5057 vendor, 5062 order type, 1016 "" all. Update on "DEFAULT-ACQREMINDER"
// or "ACQREMINDER" inserts, replaces and deletes. Presented, a reminder of
// an order shows the order's number and its claims' count.
//
// "DEFAULT-SERREMINDER": serial reminders, table
//   serial_reminders(id, holdings, issue, title, info, status, type, date,
//                    location, copy, remarks, claims, vendor, warning)
// presented as 1.2.840.10003.5.1000.24.18; searched by 12104 holdings alone,
// or by 5052, 5053, 5054, 5057 and 1016 "". The serials requests 8 (add a
// user reminder), 9 (ignore until) and 10 (delete) are answered with the
// acquisitions add response; an unknown reminder fails with a diagnostic,
// a reminder with a warning text succeeds with it as the diagnostic.
//
// Both sort on 4 title, 2005 vendor, 5052 type, 6202 claim count, 30 date
// and 8999 location, either way.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kAcqRemindersDatabase = "DEFAULT-ACQREMINDER";
inline constexpr const char* kSerialRemindersDatabase = "DEFAULT-SERREMINDER";

// "DEFAULT-ACQREMINDER" or "ACQREMINDER", in any case.
bool IsAcqReminderDatabase(const std::string& name);

TRecordIds SearchAcqReminders(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentAcqReminder(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);
TRecordIds SortAcqReminders(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending);
TAcqRecordUpdate UpdateAcqReminder(TCatalogue& catalogue, int action, const std::string& recordId,
                                   const TBERValue& list);

TRecordIds SearchSerialReminders(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentSerialReminder(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                const std::string& elementSetName);
TRecordIds SortSerialReminders(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending);

// The reply to serials requests 8-10 (the private PDU); absent for others.
TBERValue SerialReminderReply(TCatalogue& catalogue, const TBERValue& privatePdu);

struct TDemoAcqReminder {
    int32_t Type = 0;
    int64_t Order = -1;
    int32_t Line = -1;
    std::string Date;  // yyyymmdd
    int32_t Location = 10000;
    std::string Title, Vendor, Remarks, User;
    int32_t Quantity = -1;
    int32_t OrderType = 0;
    bool Renewal = false;
    int64_t VendorId = -1;
};
struct TDemoSerialReminder {
    int64_t Holdings = -1;
    int64_t Issue = -1;
    std::string Title, Info;
    int32_t Status = 0;
    int32_t Type = 0;
    std::string Date;  // yyyymmddhhnnss
    int32_t Location = 10000;
    std::string Copy, Remarks;
    int32_t Claims = 0;
    int64_t Vendor = -1;
    std::string Warning;
};
int64_t AddAcqReminder(TCatalogue& catalogue, const TDemoAcqReminder& reminder);
int64_t AddSerialReminder(TCatalogue& catalogue, const TDemoSerialReminder& reminder);
// The demo's reminders (docs/server.md); the serial ones are of the holdings
// record given.
void AddDemoReminders(TCatalogue& catalogue, int64_t serialHoldings);

// What the tables hold, for tests: id and date ("yyyymmdd...").
struct TReminderRow {
    int64_t Id = -1;
    std::string Date;
};
std::vector<TReminderRow> AcqReminderRows(TCatalogue& catalogue);
std::vector<TReminderRow> SerialReminderRows(TCatalogue& catalogue);

}  // namespace halvex::server
