/*
 * Turns claim statuses, reasons and transmit methods from names into codes and back, and lists
 * their names for the user. Three fixed tables supply the rows, and a row's position is its code.
 * Each manager's constructor copies its table into a list of entries, and later lookups and
 * listings read that list, so the names stay as they were when the manager was built. Only the
 * listing of statuses depends on a connection, whose permissions decide which names appear.
 */
#include "client/acqz/claims/claim_codes.h"

#include <iterator>

#include "client/acqz/acqz_modules.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "platform/ui/strings.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Key finds the translated text, Text stands in when there is no module, and Permission is the
// last part of a status's permission name.
struct TCodeRow {
    const char* Key;
    const char* Text;
    const char* Permission;  // statuses only
};

// The order is the code: None is 0, Sent is 3, Deleted is 9. A row inserted in the middle would
// shift every code after it, and ClaimStatusPermission indexes the same rows, so a new status
// belongs at the end.
const TCodeRow kStatuses[] = {
    {"ClaimsStatusNone", "None", "none"},
    {"ClaimsStatusWaiting", "Waiting", "waiting"},
    {"ClaimsStatusCreated", "Created", "created"},
    {"ClaimsStatusSent", "Sent", "sent"},
    {"ClaimsStatusFilled", "Filled", "filled"},
    {"ClaimsStatusCanceled", "Canceled", "canceled"},
    {"ClaimsStatusCannotFill", "Unable to fulfill", "unableToFulfill"},
    {"ClaimsStatusSeekOther", "Seeking other alternatives", "seekingOtherAlternatives"},
    {"ClaimsStatusDraft", "Draft", "draft"},
    {"ClaimsStatusDeleted", "Deleted", "deleted"},
};

// Codes 0 to 4 by position, under the same rule as the statuses.
const TCodeRow kReasons[] = {
    {"ClaimsReasonNoCopies", "No copies received", ""},
    {"ClaimsReasonWrongItems", "Wrong items supplied", ""},
    {"ClaimsReasonImperfectItems", "Imperfect items supplied", ""},
    {"ClaimsReasonTooManyCopies", "Too many copies received", ""},
    {"ClaimsReasonInsufficientCopies", "Insufficient copies received", ""},
};

// Codes 0 to 3 by position.
const TCodeRow kMethods[] = {
    {"ClaimsTransmitMethodPrint", "Print", ""},
    {"ClaimsTransmitMethodEmail", "E-mail", ""},
    {"ClaimsTransmitMethodEdifact", "EDIFACT", ""},
    {"ClaimsTransmitMethodEdifactPrint", "EDIFACT & Print", ""},
};

// The module's text (translated when the language table has the key); the
// row's own text while program start has made no module.
std::string CodeName(const TCodeRow& row)
{
    // The choice is made once per entry: a manager built before the module exists keeps these
    // texts even after the module is made.
    if (!AcqModule) return row.Text;
    return GetDataModuleMessage(AcqModule, row.Key);
}

// The row count N is deduced from the array, so a longer table needs no change here. It runs
// inside the managers' constructors, where a call to CreateEntry cannot reach an override in a
// class derived from the manager.
template <class I, class Manager, size_t N>
void FillTable(Manager& manager, IListPtr& entries, const TCodeRow (&rows)[N])
{
    entries = TStdTypedListFactory::CreateList<I>();
    for (size_t code = 0; code < N; ++code) entries->Append(manager.CreateEntry(CodeName(rows[code]), int32_t(code)));
}

template <class I>
std::shared_ptr<I> FindEntry(const IListPtr& entries, IUnaryFunction& match)
{
    IStdIteratorPtr found = FindIf(entries->BeginIterator(), entries->EndIterator(), match);
    // The end iterator stands for no match and has to be ruled out before its value is read.
    if (found->IsEqual(entries->EndIterator())) return nullptr;
    return Supports<I>(found->GetValue());
}

// The name must be exactly equal, case included: with the untranslated texts "Sent" gives 3 and
// "sent" gives -1. No entry has the code -1, since codes start at 0.
template <class I>
int32_t CodeOf(const IListPtr& entries, const std::string& name)
{
    TClaimsNameMatch<I> match(name);
    auto entry = FindEntry<I>(entries, match);
    return entry && entry->GetName() == name ? entry->GetCode() : -1;
}

// With the untranslated texts, 4 gives "Filled"; a code outside the table, such as 10 for a
// status, gives an empty string.
template <class I>
std::string NameOf(const IListPtr& entries, int32_t code)
{
    TClaimsCodeMatch<I> match(code);
    auto entry = FindEntry<I>(entries, match);
    return entry && entry->GetCode() == code ? entry->GetName() : std::string();
}

// Rejected entries leave no gap, so a position in the strings is not always a code: if None is
// held back, Waiting stands at 0 although its code is 1. Go from a chosen name to its code with
// FindCode.
template <class I, class Keep>
void ListNames(const IListPtr& entries, ui::TStrings& strings, Keep keep)
{
    strings.Clear();
    for (int i = 0; i < entries->Count(); ++i)
        if (auto entry = Supports<I>(entries->GetItem(i)); entry && keep(*entry)) strings.Add(entry->GetName());
}

}  // namespace

// Status 3 gives "acquisitions.statuses.claims.sent"; -1 or 10 gives an empty string, as the range
// is checked before the table is indexed.
std::string ClaimStatusPermission(int32_t status)
{
    if (status < 0 || status >= int32_t(std::size(kStatuses))) return {};
    return std::string("acquisitions.statuses.claims.") + kStatuses[status].Permission;
}

// --- statuses ---

TClaimsStatusesManager::TClaimsStatusesManager() { FillTable<IClaimsStatus>(*this, entries_, kStatuses); }

std::shared_ptr<IClaimsStatus> TClaimsStatusesManager::CreateEntry(const std::string& name, int32_t code)
{
    return std::make_shared<TClaimsStatus>(name, code);
}

// Cleared before the connection is tested, so without a connection the list ends up empty and
// keeps no earlier names.
void TClaimsStatusesManager::FillStrings(ui::TStrings& strings, TConnection* connection)
{
    strings.Clear();
    if (!connection) return;
    ListNames<IClaimsStatus>(entries_, strings, [connection](const IClaimsStatus& status) {
        return !connection->PermissionDenied(ClaimStatusPermission(status.GetCode()));
    });
}

int32_t TClaimsStatusesManager::FindCode(const std::string& name) { return CodeOf<IClaimsStatus>(entries_, name); }

std::string TClaimsStatusesManager::FindName(int32_t code) { return NameOf<IClaimsStatus>(entries_, code); }

// --- reasons ---

TClaimsReasonsManager::TClaimsReasonsManager() { FillTable<IClaimsReason>(*this, entries_, kReasons); }

std::shared_ptr<IClaimsReason> TClaimsReasonsManager::CreateEntry(const std::string& name, int32_t code)
{
    return std::make_shared<TClaimsReason>(name, code);
}

// Reasons carry no permission, so all are listed, in code order.
void TClaimsReasonsManager::FillStrings(ui::TStrings& strings)
{
    ListNames<IClaimsReason>(entries_, strings, [](const IClaimsReason&) { return true; });
}

int32_t TClaimsReasonsManager::FindCode(const std::string& name) { return CodeOf<IClaimsReason>(entries_, name); }

std::string TClaimsReasonsManager::FindName(int32_t code) { return NameOf<IClaimsReason>(entries_, code); }

// --- transmit methods ---

TClaimsTransmitMethodsManager::TClaimsTransmitMethodsManager()
{
    FillTable<IClaimsTransmitMethod>(*this, entries_, kMethods);
}

std::shared_ptr<IClaimsTransmitMethod> TClaimsTransmitMethodsManager::CreateEntry(const std::string& name,
                                                                                  int32_t code)
{
    return std::make_shared<TClaimsTransmitMethod>(name, code);
}

// Unfiltered like the reasons, so no connection is needed.
void TClaimsTransmitMethodsManager::FillStrings(ui::TStrings& strings)
{
    ListNames<IClaimsTransmitMethod>(entries_, strings, [](const IClaimsTransmitMethod&) { return true; });
}

int32_t TClaimsTransmitMethodsManager::FindCode(const std::string& name)
{
    return CodeOf<IClaimsTransmitMethod>(entries_, name);
}

// An unknown code gives an empty string, whereas FindCode answers an unknown name with -1.
std::string TClaimsTransmitMethodsManager::FindName(int32_t code)
{
    return NameOf<IClaimsTransmitMethod>(entries_, code);
}

}  // namespace halvex
