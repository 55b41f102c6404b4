#pragma once
// The customer's binding on the stand-in: binding lists
// ("DEFAULT-QEL_BINDING_LIST", schema .24.61) with their titles and bound
// copies, the titles that may join a list ("DEFAULT-QEL_INSERT_BINDING_TITLE",
// .24.62), the eligible copies of listed titles
// ("DEFAULT-QEL_BINDING_TITLE_ELIGIBLE_COPY", .24.68), the invoice proposed
// from a list's bound copies ("DEFAULT-QEL_ADD_BINDING_INVOICE") and the
// stored invoices ("DEFAULT-QEL_BINDING_INVOICE", .24.63), whose element
// set "LBI<a>-<b>" gives lines a to b. Tables and demo rows are made in one
// transaction on first use; queries are terms of each database's uses
// joined by AND and OR.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

bool IsBindingDatabase(const std::string& name);

// One term as the session reads it.
using TBindingTermReader = std::function<TTermQuery(const TBERValue& attributesPlusTerm)>;

// The records the query finds, as named records of the database.
// elementSetName picks an invoice's lines; log gets what was read. A
// search of the lists that finds one list calls lockOne with its record id
// (the session locks it when the query asked for the lock, attribute 7).
std::vector<TBERValue> BindingRecords(TCatalogue& catalogue, const std::string& database, const TBERValue& structure,
                                      const TBindingTermReader& read, const std::string& elementSetName,
                                      const std::string& user, const std::function<void(const std::string&)>& log,
                                      const std::function<void(int64_t)>& lockOne = {});

bool IsBindingListDatabase(const std::string& name);

// A binding list saved ("DEFAULT-QEL_BINDING_LIST"): action 1 stores a new
// list (its list id unused) with its titles and copies; 2 replaces a list
// the session holds locked, with the (4,36) barcodes of the qualifier kept
// beside it, and gives the lock free; 5 releases the lock and changes
// nothing. One transaction a save.
TAcqRecordUpdate UpdateBindingList(TCatalogue& catalogue, int action, const std::string& recordId,
                                   const TBERValue& list, const TBERValue& qualifier, const void* session,
                                   const std::string& user, const std::function<void(const std::string&)>& log);

// Test hook: the next insert or replace of a list
// is refused once (a release is never refused).
void RefuseNextBindingListSave(TCatalogue& catalogue);

void EnsureBindingTables(sqlite3* db);

inline constexpr const char* kNextBindingIdPackageOid = "1.2.840.10003.9.1000.24.32";
struct TServiceUser;
// The taskPackage alternative of the next binding-list id: "BL-<year>-<nnnn>",
// numbered on from the year's highest list id, one transaction a number.
TBERValue NextBindingIdResult(TCatalogue& catalogue, const TServiceUser& user);

}  // namespace halvex::server

namespace halvex::server {

bool IsBindingInvoiceDatabase(const std::string& name);

// A binding invoice saved ("DEFAULT-QEL_BINDING_INVOICE"): action 1 stores
// a new invoice, 2 replaces the stored one with the lines sent; either sets
// its list to status 5 (Invoiced). The invoice's binding fund decides first:
// a disabled fund refuses it (3216), a total beyond the fund's allowance asks
// (18001) until sent again with (4,35) in the qualifier. The reply is the
// acquisitions add response PDU. One transaction a save.
TBERValue SaveBindingInvoice(TCatalogue& catalogue, int action, const std::string& recordId, const TBERValue& invoice,
                             const TBERValue& qualifier, const std::string& user,
                             const std::function<void(const std::string&)>& log);

// While set, a binding invoice save is answered by an extended-services
// failure with this condition and text instead of being stored: the client's
// answer to a condition it keeps no text for (test hook).
struct TBindingInvoiceSaveFailure {
    int Condition = 0;
    std::string AddInfo;
};
void SetBindingInvoiceSaveFailure(std::optional<TBindingInvoiceSaveFailure> failure);
std::optional<TBindingInvoiceSaveFailure> BindingInvoiceSaveFailure();

}  // namespace halvex::server
