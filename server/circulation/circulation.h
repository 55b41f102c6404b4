#pragma once
// The lending desk of the stand-in server: patrons, loan rules, loans,
// requests, fines and the transaction log in the catalogue's database, the
// check-out and check-in operations of the circulation family (private PDU
// 200, subsystem 5, operations 3 and 5) with the desk's confirmation
// protocol, and the circulation databases (":PATINFO", ":CKOUT", ":RENEW")
// that searches reach by database name. Codes and rules: docs/server.md.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

class TCatalogue;

// Who is calling: the session (the key of its pending intents), the user
// and the session's location (0: the main desk).
struct TCircCaller {
    const void* Session = nullptr;
    std::string User;
    int Location = 0;
    // General parameter 133 of the caller's profile is set.
    bool AdjustReasonRequired = false;
};

struct TPatronData {
    std::string Barcode;
    std::string Alternate;  // empty: none
    std::string LastName, FirstName;
    std::string Type = "A";
    std::string Expiry;       // yyyymmdd
    std::string BlockCode;    // "01".."25" or empty
    std::string BlockText;
    std::string Phone, Street, City, Email;
    std::string Pin;          // stored hashed only
    std::string PinHash;      // the stored form of Pin, when it is hashed already
    int State = 0;
};

// One loan rule: patron type x item class.
struct TLoanRule {
    std::string PatronType;
    int ItemClass = 0;
    int Days = 28;
    int Limit = 10;
    int Renewals = 2;
    int64_t FinePerDay = 20;   // hundredths
    int64_t FineCeiling = 500;
};

class TCirculation {
public:
    // The main desk's location: check-ins of a session that has not changed
    // its location happen there.
    static constexpr int kMainDesk = 10000;

    explicit TCirculation(TCatalogue& catalogue);
    ~TCirculation();

    // The desk's clock: fixed at a time, or the wall clock (0). The hook
    // moves it on (a fixed clock, or an offset to the wall clock).
    void SetClock(TDateTime now);
    void AdvanceClock(double days);
    TDateTime Now() const;

    // The demo patrons, rules, item statuses, loans, requests and group,
    // unless the demo's patron P0001 is there. Returns the patrons added.
    int LoadDemo();
    int64_t AddPatron(const TPatronData& patron);
    void SetRule(const TLoanRule& rule);
    // Item statuses: pieces (1 for one piece), group (0 none; lent only as
    // a group when groupOnly).
    void SetItemPieces(const std::string& barcode, int pieces, const std::string& text);
    void SetItemGroup(const std::string& barcode, int group, bool groupOnly);
    // A pending hold request of a patron on an item, picked up at pickup.
    int64_t AddRequest(const std::string& patronBarcode, const std::string& itemBarcode, int pickupLocation);
    // The first items of the catalogue by id (the demo's loans and
    // statuses use them).
    std::vector<std::string> ItemBarcodes(int count);

    // Counts for tests and the tester: open loans of a patron, open loans
    // of an item, fines owed by a patron (hundredths, unpaid), log rows.
    int OpenLoans(const std::string& patronBarcode);
    std::string Borrower(const std::string& itemBarcode);
    int64_t FinesOwed(const std::string& patronBarcode);
    int64_t LogCount();

    // The reply to a private PDU of subsystem 5 for operations 3 and 5;
    // absent for other operations.
    TBERValue Handle(const TBERValue& privatePdu, const TCircCaller& caller);
    // A session ended: its pending intents go.
    void EndSession(const void* session);
    size_t PendingIntents();
    // Told each check-out request as it arrives, for tests that follow the
    // desk's re-sends: "patron=P item=I type=[4] confirm=[6] pieces=[8]
    // waive=0|1 ref=[11] access=[13]" (-1 for an absent number). Set it
    // before the first session starts.
    std::function<void(const std::string& line)> OnCheckOutRequest;

    // Database names "<default>:PATINFO", ":CKOUT", ":RENEW" (any case).
    static bool IsCirculationDatabase(const std::string& name);
    // The records (NamePlusRecord values) of a search on such a database
    // for a use attribute and term; raises ESearchError.
    std::vector<TBERValue> Search(const std::string& database, int use, const std::string& term);
    // Use 12127 on the default database: the titles of an item barcode.
    std::vector<int64_t> TitlesOfItem(const std::string& itemBarcode);

private:
    struct TIntent;
    // pdu: the private PDU's record (for its reference id); request: the operation's body.
    TBERValue CheckOut(const TBERValue& pdu, const TBERValue& request, const TCircCaller& caller);
    TBERValue CheckIn(const TBERValue& pdu, const TBERValue& request, const TCircCaller& caller);

    TCatalogue& catalogue_;
    mutable std::mutex mutex_;
    TDateTime fixedClock_ = 0;
    double offset_ = 0;
    std::map<const void*, std::vector<TIntent>> intents_;
    // The patron blocks the operator overrode, by session: (transaction
    // reference, patron). The later check-outs of that transaction do not
    // ask again.
    std::map<const void*, std::vector<std::pair<int, int64_t>>> overridden_;
    int nextCode_ = 1000;
};

// One transaction the offline program recorded, applied to the desk's
// tables by the lending rules, inside the caller's transaction: what the
// processing of an upload keeps as an error (nothing changed) or as a
// warning (applied, but worth a look).
struct TOfflineTransaction {
    int Type = 0;  // 1 check-in, 2 check-out, 3 renewal, 4 add fee, 5 payment
    TDateTime At = 0;
    int Location = 0;
    std::string User;
    std::vector<std::string> Data;  // the fields after the user
};
struct TOfflineOutcome {
    std::vector<std::string> Errors, Warnings;
    std::string Patron, Item;
    int64_t Paid = -1;  // hundredths; -1 when the line pays nothing
};
TOfflineOutcome ApplyOfflineTransaction(sqlite3* db, const TOfflineTransaction& line);

}  // namespace halvex::server
