// The binding desk's shared pieces: its databases, the invoice line and
// the helpers its rooms (records, list saves, invoice saves) use.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/customer/binding.h"
#include "server/sql_statement.h"

namespace halvex::server::binding_detail {

constexpr const char* kListsDatabase = "DEFAULT-QEL_BINDING_LIST";
constexpr const char* kCandidatesDatabase = "DEFAULT-QEL_INSERT_BINDING_TITLE";
constexpr const char* kEligibleDatabase = "DEFAULT-QEL_BINDING_TITLE_ELIGIBLE_COPY";
constexpr const char* kAddInvoiceDatabase = "DEFAULT-QEL_ADD_BINDING_INVOICE";
constexpr const char* kInvoiceDatabase = "DEFAULT-QEL_BINDING_INVOICE";
constexpr int kMaxBindingDepth = 64;
// The customer's own location: its copies are the customer's, all others
// the participants'.
constexpr int64_t kCustomerLocation = 10000;

using TIds = std::set<int64_t>;

struct TInvoiceLine {
    std::string OrderId;
    int64_t LineNumber = 0;
    std::string Title;
    int64_t Location = 0, Type = 0, Size = 0, Colour = 0, Sheets = 0, SheetPrice = 0, Charge = 0, Correction = 0;
    std::string Country;
    std::vector<std::pair<int64_t, int64_t>> Attributes;  // id, hundredths
};

std::optional<int64_t> BindingNumber(const std::string& term);
int64_t LineTotal(const TInvoiceLine& line);
TBERValue ListRecord(sqlite3* db, int64_t id);
int64_t NextRow(sqlite3* db, const char* table);
const TBERValue::TItems* SavedChildren(const TBERValue& element);
int64_t SavedInt(const TBERValue& element);
int64_t SavedMoney(const TBERValue& element);
int SavedTag(const TBERValue& element);
std::string SavedText(const TBERValue& element);

}  // namespace halvex::server::binding_detail
