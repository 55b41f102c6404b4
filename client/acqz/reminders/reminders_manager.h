#pragma once
// Which reminders a reminders window lists: the filter its opener fills,
// and the search terms the filter gives in each window. Reminder types:
// 0 expected, 1 claim expected, 2 user defined, 3 serial order renewal
// (acquisitions only).

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

// The date that means "no date range".
inline constexpr TDateTime kNoReminderDate = 4026531839.0;
inline constexpr const char* kReminderAttributeSet = "1.2.840.10003.3.1000.24.1";
inline constexpr const char* kAcqReminderDatabase = "DEFAULT-ACQREMINDER";
// Deletions name the database without its prefix, as the server expects.
inline constexpr const char* kAcqReminderDeleteDatabase = "ACQREMINDER";
inline constexpr const char* kSerialReminderDatabase = "DEFAULT-SERREMINDER";
inline constexpr const char* kAcqReminderSyntax = "1.2.840.10003.5.1000.24.24";
inline constexpr int kReminderPresentCount = 10000;

class TRemindersManager : public TObject {
public:
    // 0 serial reminders, 1 acquisition reminders; -1 applies no field.
    int32_t Module = -1;
    int32_t ReminderType = -1;
    // Serials only; honoured whatever the module.
    int32_t HoldingsId = -1;
    int32_t LocationId = -1;
    TDateTime FromDate = kNoReminderDate;
    TDateTime ToDate = kNoReminderDate;
    int32_t PurchaseOrderId = -1;
    int32_t OrderLineId = -1;
    int32_t VendorId = -1;
    int32_t OrderType = -1;
};

// One term of a reminder search; Relation 0 for none.
struct TReminderTerm {
    int Use = 0;
    int Relation = 0;
    std::string Text;
    bool operator==(const TReminderTerm&) const = default;
};

struct TReminderQuery {
    // Empty: every reminder (an empty term under 1016).
    std::vector<TReminderTerm> Terms;
    // The first term is a number: the private attribute set and the window's
    // record syntax go with the search.
    bool PrivateSet = false;
};

TReminderQuery AcquisitionReminderQuery(const TRemindersManager& filter);
TReminderQuery SerialReminderQuery(const TRemindersManager& filter);

// The search of the query, ANDing the later terms, with the result-set name
// given; syntax goes with PrivateSet.
TAPISearchPtr CreateReminderSearch(ISearchConnectionPtr connection, const char* database, const TReminderQuery& query,
                                   const char* syntax, const char* resultSetName);

}  // namespace halvex
