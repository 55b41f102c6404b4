// The order desk's shared pieces: the rooms of orders.cpp (changing,
// sending, the demo, searching) use them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "server/acquisitions/orders.h"

namespace halvex::server::order_desk {

namespace bt = ber_tables;

constexpr int kAcquisitions = 4;
constexpr int kAddResponse = 1;
constexpr int kModifyOrder = 2;
constexpr int kSendOrders = 12;
constexpr int kSendOrdersResponse = 14;
constexpr int kSetOrdered = 16;

enum : int { kAdd = 0, kUpdate = 1, kDelete = 2, kUnlock = 4, kCancel = 5, kRenew = 6, kLimitedUpdate = 7 };
enum : int { kLineNew = 0, kLineModified = 1, kLineDeleted = 2, kLineUnchanged = 3, kLineRenewed = 6, kLineDates = 7 };

// Process states of an order.
enum : int {
    kOrdered = 0,
    kPartiallyCanceled = 4,
    kCanceled = 5,
    kToBeCanceled = 6,
    kNeedsApproval = 7,
    kApproved = 11,
};

// Status types of order lines.
enum : int { kTypeApproved = 4, kTypeOrdered = 5, kTypeCancelled = 6, kTypeClosed = 7 };

// Diagnostics.
constexpr int kDiagLocked = 2;
constexpr int kDiagNoOrder = 14;
constexpr int kDiagRefused = 224;
constexpr int kDiagNumberTaken = 3101;
constexpr int kDiagAlreadySent = 3207;
constexpr int kDiagNotApproved = 3208;  // the stand-in's own: an order asked for by number that is not approved
constexpr int kDiagTooLittle = 3209;
constexpr int kDiagAccountDisabled = 3216;
constexpr int kDiagNothingToCancel = 3236;
constexpr int kDiagNoCancellations = 3238;
constexpr int kDiagLowFunds = 17003;
constexpr int kDiagConfirm = 18001;

// Failure kinds of an encumbrance record.
enum : int { kFailDisabled = 0, kFailTooLittle = 1, kFailLow = 2, kFailConfirm = 3 };

// An account is low when a save leaves it less free balance than this part
// of its allocation (percent).
constexpr int64_t kLowPercent = 10;
constexpr int64_t kWholePercent = 1000000;  // 100 % as the lines carry it
constexpr int64_t kMainLocation = 10000;

const TTagEntry kHeaderEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T273, nullptr, 0, 0};
const TTagEntry kLineEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T276, nullptr, 0, 0};

struct TOrderStatus {
    int64_t Id = -1;
    int64_t Type = -1;
    int64_t Institution = -1;
    bool Default = false;
};

struct TOrder {
    int64_t Id = -1;
    std::string Number;
    std::string CreatedBy;
    std::set<int> States;
    TBERValue Header;
    std::vector<TBERValue> Lines;
};

struct TFundAccount {
    std::string Number;
    std::string Name;
    int64_t Status = 0;
    int64_t Allocation = 0;
    int64_t Free = 0;
    int64_t OverPercent = 0;
};

struct TEncumbranceCheck {
    int Condition = 0;  // 0: the save may go on
    std::vector<TBERValue> Failures;
    std::vector<TBERValue> Low;  // accounts the save leaves low
};

TBERValue AddBody(int64_t id, const std::string& text);
void AddDemoOrders(sqlite3* db);
int64_t DayOf(const TBERValue& value);
std::map<int64_t, int64_t> EncumbranceOf(const std::vector<TBERValue>& lines, const std::vector<TOrderStatus>& statuses,
                                         const TParameterTable* parameters);
void EnsureOrders(sqlite3* db);
TBERValue FailureRecord(int64_t orderId, const std::vector<TBERValue>& lines, int64_t accountId,
                        const std::optional<TFundAccount>& account, int kind, int64_t needed);
int64_t FirstStatusOfType(const std::vector<TOrderStatus>& statuses, int64_t institution, int64_t type);
std::optional<TFundAccount> FundAccount(sqlite3* db, int64_t id);
const TBERValue& Get(const TBERValue& seq, const TTagTable& table, int tag);
int64_t InstitutionOfLocation(const TParameterTable* parameters, int64_t location);
int64_t IntOf(const TBERValue& seq, const TTagTable& table, int tag, int64_t absent);
bool IsDigits(const std::string& text);
bool LineEncumbers(const TBERValue& line, const std::vector<TOrderStatus>& statuses);
int64_t LineTotal(const TBERValue& line);
std::optional<TOrder> LoadOrder(sqlite3* db, int64_t id);
std::set<int64_t> LocationsOfProfile(const TParameterTable* parameters, const std::string& profile);
TBERValue Modify(sqlite3* db, TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& request);
bool NumberMatches(const std::string& number, const std::string& term);
std::vector<int64_t> OrderIds(sqlite3* db);
std::vector<TOrderStatus> OrderStatuses(const TParameterTable* parameters);
TBERValue& Put(TBERValue& seq, const TTagTable& table, int tag);
TBERValue Reply(const TBERValue& privatePdu, int operation, TBERValue body);
TBERValue SendOrders(sqlite3* db, const TOrderDeskCaller& caller, const TBERValue& request);
void SetBool(TBERValue& seq, const TTagTable& table, int tag, bool value);
void SetInt(TBERValue& seq, const TTagTable& table, int tag, int64_t value);
TBERValue SetOrdered(sqlite3* db, const TOrderDeskCaller& caller, const TBERValue& request);
void SetText(TBERValue& seq, const TTagTable& table, int tag, const std::string& text);
void StoreOrder(sqlite3* db, const TOrder& order);
std::map<int64_t, int64_t> StoredEncumbrance(sqlite3* db, int64_t id);
std::string TextOf(const TBERValue& seq, const TTagTable& table, int tag);
int64_t TypeOfStatus(const std::vector<TOrderStatus>& statuses, int64_t id);
TEncumbranceCheck CheckEncumbrance(sqlite3* db, int64_t orderId, const std::vector<TBERValue>& lines,
                                   const std::map<int64_t, int64_t>& now, bool confirmed);
TBERValue Save(sqlite3* db, const TOrder& order, const std::vector<TOrderStatus>& statuses,
               const TParameterTable* parameters, bool confirmed, int64_t operatorNumber);
TOrderLineCancel CancelOrderLineImpl(TCatalogue& catalogue, const TOrderDeskCaller& caller, const std::string& number,
                                     int64_t lineNumber);
TOrderAccountCheck CheckFundChargesImpl(sqlite3* db, const std::map<int64_t, int64_t>& added, bool confirmed);
TOrderAccountCheck CheckOrderAccountsImpl(TCatalogue& catalogue, int64_t orderId, const TParameterTable* parameters);
TRecordIds FinishMergeLinesImpl(const TRecordIds& ids);
TBERValue OrderDeskReplyImpl(TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& privatePdu);
TOrderSummary OrderSummaryImpl(TCatalogue& catalogue, int64_t id);
TBERValue PresentMergedOrderImpl(TCatalogue& catalogue, int64_t key, const std::string& syntax);
TBERValue PresentOrderImpl(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&,
                       const TParameterTable* parameters, const std::string& profile);
TRecordIds SearchMergeLinesImpl(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchOrdersByHeader(TCatalogue& catalogue, const TTermQuery& query,
                                const std::vector<TOrderStatus>& statuses);
TRecordIds SearchOrdersImpl(TCatalogue& catalogue, const TTermQuery& query);
bool SentByJob(sqlite3* db, int64_t id, const TParameterTable* parameters, bool approvedOnly = true);

}  // namespace halvex::server::order_desk
