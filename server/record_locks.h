#pragma once
// Records opened for modification. A search with attribute type 7 value 1
// locks the record it names for the session that searched; until that
// session saves, deletes or releases it (Update action 2, 3, or 5 without a
// qualifier), or its connection ends, other sessions are refused its lock,
// its replace and its delete. Shared by all sessions; calls are serialised.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace halvex::server {

class TRecordLocks {
public:
    // Titles and authorities share the records table; holdings, items and
    // patrons have their own numbers, and so have the acquisitions vendors
    // and their job schedules, purchase orders, invoices and the fund accounts,
    // and the customer's boxes and shipments and binding lists.
    enum class TKind { Record, Holdings, Item, Patron, Vendor, Scheduler, Order, Invoice, Account, Voucher, Credit, Shipping,
                       BindingList };

    // True when the record is now held by owner (also when it already was);
    // false with the holder's user name when another session holds it.
    bool Lock(TKind kind, int64_t id, const void* owner, const std::string& user, std::string& holder);
    // The user name of a session other than owner that holds the record;
    // empty when it is free or owner's.
    std::string HeldByOther(TKind kind, int64_t id, const void* owner);
    // Nothing unless owner holds it.
    void Unlock(TKind kind, int64_t id, const void* owner);
    void ReleaseAll(const void* owner);
    bool IsLocked(TKind kind, int64_t id);

    // The refusal text of a record another user holds.
    static std::string LockedText(int64_t id, const std::string& holder);
    // The additional information of the lock diagnostic (1026) for a record
    // another session holds: the record as the user knows it, its record
    // type, the holder and since when ("yyyymmddhhnnss"), a line each.
    std::string LockInfo(TKind kind, int64_t id, const std::string& shown, int recordType);

private:
    struct THolder {
        const void* Owner;
        std::string User;
        double Since = 0;  // the day count when it was taken
    };
    std::mutex mutex_;
    std::map<std::pair<TKind, int64_t>, THolder> held_;
};

}  // namespace halvex::server
