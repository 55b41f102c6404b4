/*
 * Keeps the vendor and scheduler records of the acquisitions part in SQLite and answers searches,
 * presents and updates on them. A vendor lives twice, as columns of its row and as an encoded
 * GRS-1 record; a save writes both in one transaction, and a row without a record gets one built
 * from its columns when presented. An update checks the id, action and lock first, then works
 * inside WithDatabase, and gives up the session's lock after success. VendorRows is called before
 * the vendors table is touched, since it makes that table. The last part fills in demo records
 * where a vendor has none.
 */
#include "server/acquisitions/acq_vendor_records.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <set>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_secrets.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/circ_wire.h"
#include "server/acquisitions/edifact_tracker.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// Schema numbers, which NewRecord turns into the object identifier written at the head of a
// record.
constexpr int kVendorSchema = 8;
constexpr int kSchedulerSchema = 18;
// Codes of a refused update: 2 when another session holds the record, 224 for the other refusals
// here, such as a missing id or an unknown action.
constexpr int kDiagTemporary = 2;
constexpr int kDiagExecutionFailed = 224;
// Each customer account is a group 46 below the root; its number (112) and deletable flag (114)
// are children of that group, so they are looked up in the account and not in the root.
constexpr int32_t kAccountsTag = 46;
constexpr int32_t kAccountNumberTag = 112;
constexpr int32_t kDeletableTag = 114;

// The update actions both kinds of record accept. The value 4 is left out on purpose of the checks
// below, which answer it as not supported.
enum : int { kInsert = 1, kReplace = 2, kDelete = 3, kRelease = 5 };

// Records are kept as their GRS-1 EXTERNAL, so that a trace of the codec
// hides their secrets as it does on the wire.
const TTagEntry kRecordEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

// The cast to unsigned char matters: toupper is undefined for a negative char, which a byte above
// 127 can be.
std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The inverse of ListOf. Both must use kRecordEntry, or blobs already in the tables no longer
// decode.
std::string StoredForm(const TBERValue& list)
{
    return EncodeValue(TBERValue::ExternalValue(kGRS1Oid, list), kRecordEntry);
}

// Expects a blob made by StoredForm. An empty string means "no record" in this code, so callers
// test for it before they come here.
TBERValue ListOf(const std::string& stored) { return DecodeValue(stored, kRecordEntry).GetContent(); }

// A whole positive number, else -1.
int64_t IdOf(const std::string& text)
{
    // The whole text must be digits: "12" gives 12, while "", "12a", " 12", "0", "-3" and a number
    // too large for 64 bits all give -1. Callers can therefore test for a negative value alone.
    int64_t value = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value > 0 ? value : -1;
}

// Element access on the record trees (tag type 4).
int32_t Integer(const TXarTaggedElement* parent, int32_t tag, int32_t absent)
{
    return TGRS1TagAdapter::GetInteger(absent, 4, tag, -1, false, parent);
}
void Write(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    TGRS1TagAdapter::SetValue(value, 4, tag, -1, false, parent);
}
// Appends a new group on each call, so calling it twice with one tag gives two occurrences. The
// parent owns the element; the returned pointer is for filling it in.
TXarTaggedElement* AddGroup(TXarTaggedElement* parent, int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    TXarTaggedElement* added = parent->AddElement(std::move(element));
    // A first child makes the content a subtree, which stays.
    auto first = std::make_unique<TXarTaggedElement>();
    first->SetTagType(4);
    first->SetTagValue(ElementValue(0));
    added->RemoveElement(added->AddElement(std::move(first)));
    return added;
}

// Starts a record with its schema identifier as element (1, 1), ahead of the type 4 elements the
// callers add.
TPartialPtr<TXarGenericRecord> NewRecord(int schema)
{
    auto record = MakePartial<TXarGenericRecord>(kGRS1Oid);
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, record->GetRoot());
    return record;
}

// Wraps a list as the record alternative (choice 1) of a present answer. The present functions use
// choice 2 for a diagnostic instead.
TBERValue Presented(TBERValue list)
{
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(list));
    return TBERValue::Choice(1, std::move(record));
}

// Leaves Success unset, which is what keeps the update functions from unlocking or logging after a
// refusal.
TAcqRecordUpdate Failed(int condition, std::string addInfo)
{
    TAcqRecordUpdate result;
    result.Condition = condition;
    result.AddInfo = std::move(addInfo);
    return result;
}

// Returned stays empty here; a vendor save fills it in afterwards.
TAcqRecordUpdate Succeeded(int64_t id, std::string what)
{
    TAcqRecordUpdate result;
    result.Success = true;
    result.Id = id;
    result.What = std::move(what);
    return result;
}

// --- vendors -----------------------------------------------------------------

// The record a vendor row stands for when it has none of its own.
TBERValue RecordOfRow(const TVendorRow& row)
{
    // Elements use the same tags that UpdateVendorRecord reads back into the columns. The sort
    // name and the excluded mark have no element, so they exist in the row alone.
    const TPartialPtr<TXarGenericRecord> record = NewRecord(kVendorSchema);
    TXarTaggedElement* root = record->GetRoot();
    Write(root, 1, ElementValue(static_cast<int32_t>(row.Id)));
    Write(root, 2, ElementValue(row.Active));
    Write(root, 29, ElementValue(row.Name));
    Write(root, 104, ElementValue(static_cast<int32_t>(row.Institution)));
    Write(root, 124, ElementValue(row.Binder));
    Write(root, 131, ElementValue(row.Shipper));
    return *root->GetElementList();
}

// Gives nullopt for an unknown id and then leaves stored untouched. For a known vendor, stored
// becomes "" when the record column is NULL, which callers take as "build it from the row". Pass
// nullptr when the row is enough.
std::optional<TVendorRow> RowOf(sqlite3* db, int64_t id, std::string* stored)
{
    TStatement find(db, "SELECT institution, name, sort_name, active, excluded, binder, shipper, record"
                        " FROM vendors WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    // The values follow the field order of TVendorRow and the column order of the SELECT; a change
    // to one needs the same change in the others.
    TVendorRow row{id,          find.Int(0),      find.Text(1),      find.Text(2),
                   find.Int(3) != 0, find.Int(4) != 0, find.Int(5) != 0, find.Int(6) != 0};
    if (stored) *stored = find.IsNull(7) ? "" : find.Text(7);
    return row;
}

// (4, 112) -> (4, 114) of the stored record's customer accounts.
std::map<int32_t, bool> StoredAccounts(const std::string& stored)
{
    // The map is ordered by account number, which NumberAccounts relies on to find the highest. A
    // vendor with no stored record gives an empty map.
    std::map<int32_t, bool> accounts;
    if (stored.empty()) return accounts;
    TXarGenericRecord record(kGRS1Oid, ListOf(stored));
    const int count = TGRS1TagAdapter::CountElements(4, kAccountsTag, record.GetRoot());
    for (int n = 1; n <= count; ++n) {
        const TXarTaggedElement* account = TGRS1TagAdapter::FindElement(4, kAccountsTag, n, false, record.GetRoot());
        // An account without a number is filed under -1, and one without the flag counts as
        // deletable.
        accounts[Integer(account, kAccountNumberTag, -1)] =
            TGRS1TagAdapter::GetBoolean(true, 4, kDeletableTag, -1, false, account);
    }
    return accounts;
}

// Numbers the new accounts after the highest number the vendor has given,
// and sets whether each may be deleted.
void NumberAccounts(TXarTaggedElement* root, const std::map<int32_t, bool>& stored)
{
    // The last key is the highest stored number. The max with 0 covers the key -1 of an unnumbered
    // account, so numbering starts at 1 at the lowest.
    int32_t highest = stored.empty() ? 0 : std::max(0, stored.rbegin()->first);
    // A full pass over the incoming accounts comes before any number is given. With account 1
    // stored and the list [new, 5] sent, highest becomes 5 and the new one gets 6; numbering in a
    // single pass would not yet know of the 5.
    const int count = TGRS1TagAdapter::CountElements(4, kAccountsTag, root);
    for (int n = 1; n <= count; ++n)
        highest = std::max(highest, Integer(TGRS1TagAdapter::FindElement(4, kAccountsTag, n, false, root),
                                            kAccountNumberTag, 0));
    for (int n = 1; n <= count; ++n) {
        TXarTaggedElement* account = TGRS1TagAdapter::FindElement(4, kAccountsTag, n, false, root);
        int32_t number = Integer(account, kAccountNumberTag, -1);
        // A missing number reads as -1, and 0 or less counts as missing too. With 1 and 2 stored
        // and account 2 left out of the new list, a new account gets 3, because the stored numbers
        // count as well.
        if (number <= 0) {
            number = ++highest;
            Write(account, kAccountNumberTag, ElementValue(number));
        }
        // The flag comes from the stored record and not from the sender: a known account keeps its
        // value, so one marked false stays undeletable whatever the client sent, and an unknown
        // account becomes deletable.
        const auto known = stored.find(number);
        Write(account, kDeletableTag, ElementValue(known == stored.end() || known->second));
    }
}

// Needs the caller's transaction, so that columns and record change together.
void StoreVendor(sqlite3* db, const TVendorRow& row, const std::string& stored)
{
    // The row goes first: for a new vendor the UPDATE below would otherwise match nothing and the
    // record would be lost.
    WriteVendorRow(db, row);
    TStatement(db, "UPDATE vendors SET record = ? WHERE id = ?").BindBlob(1, stored).Bind(2, row.Id).Run();
}

// Writes elements as "tag=value" and groups as "tag{...}", separated by spaces, for example
// "29=Acme 46{47=Main 112=1}". It appends to out, so the recursion shares one string.
void AppendLogText(const TBERValue& list, const std::set<const TBERValue*>& secrets, std::string& out, int depth)
{
    // Bounds the recursion on a deeply nested list from a client; levels below 32 are left out of
    // the log.
    if (depth > 32) return;
    for (const TBERValue& element : list.Items()) {
        // A tagged element is read by position: 1 is the tag value and 3 the content.
        const TBERValue& tag = element[1];
        const TBERValue& content = element[3];
        // No space at the very start or right after an opening brace.
        if (!out.empty() && out.back() != '{') out += ' ';
        // Numeric tags are choice 2; a tag of another form is logged as "?".
        out += tag.IsPresent() && tag.GetChoice() == 2 ? std::to_string(tag.GetAlternative().GetInt()) : "?";
        if (!content.IsPresent()) continue;
        // Secrets are recognised by the address of their content, so this walk must run over the
        // same tree that was searched, not a copy. The test stands before the switch so that a
        // secret group is hidden whole and not walked.
        if (secrets.count(&content)) {
            out += "=*****";
            continue;
        }
        const TBERValue& value = content.GetAlternative();
        switch (content.GetChoice()) {
        case ckSubtree:
            // An empty group still prints its braces, as "46{}".
            out += '{';
            if (value.IsPresent() && value.GetCount() > 0) AppendLogText(value[0], secrets, out, depth + 1);
            out += '}';
            break;
        case ckNumeric: out += "=" + std::to_string(value.GetInt()); break;
        case ckBoolean: out += value.GetBool() ? "=true" : "=false"; break;
        case ckString:
        case ckDate: out += "=" + value.GetText(); break;
        // Contents of other kinds leave just their tag in the log.
        default: break;
        }
    }
}

// --- schedulers ----------------------------------------------------------------

void EnsureSchedulers(sqlite3* db)
{
    // Runs before each use of the table, as the scheduler functions may be the first to need it;
    // once the table exists it changes nothing.
    TStatement(db, "CREATE TABLE IF NOT EXISTS schedulers(id INTEGER PRIMARY KEY, vendor INTEGER NOT NULL,"
                   " program TEXT NOT NULL, record BLOB NOT NULL)")
        .Run();
}

// The vendor a command line names ("-v 12 -p 0" is 12); -1 when none.
int64_t VendorOfArguments(const std::string& arguments)
{
    // For "-v 12 -p 0" the mark is at 0, the digits run from 3 to 5 and "12" becomes 12. The first
    // "-v " counts.
    const size_t at = arguments.find("-v ");
    if (at == std::string::npos) return -1;
    size_t end = at + 3;
    while (end < arguments.size() && std::isdigit(static_cast<unsigned char>(arguments[end]))) ++end;
    // Without a digit right after the mark the text is empty, and IdOf turns that into -1.
    return IdOf(arguments.substr(at + 3, end - at - 3));
}

// The element list of a demo job of the vendor, Monday to Friday.
TBERValue DemoSchedule(int32_t id, const char* program, int32_t vendor, int32_t interval, int32_t unit,
                       TDateTime first)
{
    const TPartialPtr<TXarGenericRecord> record = NewRecord(kSchedulerSchema);
    TXarTaggedElement* root = record->GetRoot();
    Write(root, 1, ElementValue(id));
    Write(root, 14, ElementValue(program));
    // The same form VendorOfArguments parses, so a demo job saved again by a client keeps its
    // vendor.
    Write(root, 15, ElementValue("-v " + std::to_string(vendor)));
    TXarTaggedElement* timing = AddGroup(root, 18);
    Write(timing, 2, ElementValue::FromDateTime(first));
    Write(timing, 3, ElementValue(interval));
    Write(timing, 4, ElementValue(unit));
    // Units 0 and 1 also get a daily window from 8:00 to 18:00; a job of a larger unit carries no
    // elements 5 and 6. Of the two demo jobs, the second (unit 1) has the window.
    if (unit <= 1) {
        Write(timing, 5, ElementValue::FromDateTime(EncodeDateTime(2024, 1, 1, 8, 0, 0, 0)));
        Write(timing, 6, ElementValue::FromDateTime(EncodeDateTime(2024, 1, 1, 18, 0, 0, 0)));
    }
    // Elements 7 to 11 are the five working days. The weekend gets no element at all, not a false
    // one.
    for (int32_t day = 7; day <= 11; ++day) Write(timing, day, ElementValue(true));
    Write(timing, 16, ElementValue(3));
    Write(timing, 17, ElementValue("acquisitions@library.example"));
    return *root->GetElementList();
}

// --- demo vendors ----------------------------------------------------------------

TXarTaggedElement* AddAddress(TXarTaggedElement* root, int32_t type, const char* line, const char* city,
                              const char* code, const char* country)
{
    // Returned so that a caller can add more to the address, such as the e-mail text in element
    // 45.
    TXarTaggedElement* address = AddGroup(root, 32);
    Write(address, 33, ElementValue(type));
    Write(address, 34, ElementValue(line));
    Write(address, 37, ElementValue(city));
    Write(address, 40, ElementValue(code));
    Write(address, 41, ElementValue(country));
    return address;
}

// Sets no deletable flag; callers add 114 themselves where they want it stored.
TXarTaggedElement* AddAccount(TXarTaggedElement* root, const char* name, const char* id, int32_t number)
{
    TXarTaggedElement* account = AddGroup(root, kAccountsTag);
    Write(account, 47, ElementValue(name));
    Write(account, 48, ElementValue(id));
    Write(account, kAccountNumberTag, ElementValue(number));
    return account;
}

// Print and alert are separate marks on one note, so a type that needs an alert text and a printed
// text takes two notes, as vendor 5 does with type 5.
void AddNote(TXarTaggedElement* root, int32_t type, bool print, bool alert, const char* text)
{
    TXarTaggedElement* note = AddGroup(root, 49);
    Write(note, 50, ElementValue(type));
    Write(note, 51, ElementValue(print));
    Write(note, 52, ElementValue(alert));
    Write(note, 54, ElementValue(text));
}

// An amount in hundredths of the currency.
void AddAmount(TXarTaggedElement* group, int32_t tag, int64_t hundredths, const char* currency)
{
    TCurrencyUnit amount;
    // Two decimal places: 600 hundredths with "USD" is 6.00 USD.
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    // Built by hand because the content is a number with a unit, which goes in through
    // SetIntUnitContent and not through Write as a plain value.
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    element->SetIntUnitContent(amount.GetIntUnitRecord());
    group->AddElement(std::move(element));
}

// A binder's rate (130) in euros, in hundredths.
void AddRate(TXarTaggedElement* group, int64_t hundredths) { AddAmount(group, 130, hundredths, "EUR"); }

// Gives a vendor a record of its own: the elements of its row first, then whatever fill adds.
void DemoRecord(sqlite3* db, int64_t id, const std::function<void(TXarTaggedElement* root)>& fill)
{
    const std::optional<TVendorRow> row = RowOf(db, id, nullptr);
    // A vendor that is not in the table is passed over, so the demo list may name ids that a
    // catalogue does not have.
    if (!row) return;
    TXarGenericRecord record(kGRS1Oid, RecordOfRow(*row));
    fill(record.GetRoot());
    // The "record IS NULL" condition protects a record saved earlier; running the demo again
    // changes nothing for such a vendor.
    TStatement(db, "UPDATE vendors SET record = ? WHERE id = ? AND record IS NULL")
        .BindBlob(1, StoredForm(*record.GetRoot()->GetElementList()))
        .Bind(2, id)
        .Run();
}

}  // namespace

// Only the given name is folded, so the constants compared with here and below must be upper case.
bool IsVendorDatabase(const std::string& name) { return Upper(name) == kVendorDatabase; }
bool IsSchedulerDatabase(const std::string& name) { return Upper(name) == kSchedulerDatabase; }

// Text for the log with the secret contents starred out. An absent list gives an empty string.
std::string VendorLogText(const TBERValue& list)
{
    // The pointers lead into list itself, so list must stay unchanged until the text is built.
    const std::vector<const TBERValue*> found = TGRS1Secrets::FindSecretContents(list);
    const std::set<const TBERValue*> secrets(found.begin(), found.end());
    std::string out;
    if (list.IsPresent()) AppendLogText(list, secrets, out, 0);
    return out;
}

// Finds a vendor by its number and nothing else. A term that is no positive number is an empty
// result, not an error.
TRecordIds SearchVendorRecords(TCatalogue& catalogue, const TTermQuery& query)
{
    // 114 is the Bib-1 diagnostic for an unsupported use attribute; the use goes along as its
    // detail.
    if (query.Use != kUseLocalNumber) throw ESearchError(114, std::to_string(query.Use));
    const int64_t id = IdOf(query.Term);
    TRecordIds found;
    if (id < 0) return found;
    for (const TVendorRow& row : VendorRows(catalogue))
        if (row.Id == id) found.push_back(id);
    return found;
}

// The two unnamed arguments are ignored: the answer is GRS-1 whatever syntax or element set was
// asked for.
TBERValue PresentVendorRecord(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::optional<TVendorRow> row;
    std::string stored;
    VendorRows(catalogue);  // the table, made on first use
    catalogue.WithDatabase([&](sqlite3* db) { row = RowOf(db, id, &stored); });
    // A result set can outlive the vendor it points to, so a missing row answers with a diagnostic
    // in the record's place.
    if (!row) return TBERValue::Choice(2, circ_wire::DiagRec(14, "vendor " + std::to_string(id) + " was deleted"));
    return Presented(stored.empty() ? RecordOfRow(*row) : ListOf(stored));
}

// Reads the stored record and not the columns. An unknown vendor, a vendor without a record of its
// own and an absent element all give "", so even the name (29) is empty for a vendor that has just
// its row.
std::string VendorText(TCatalogue& catalogue, int64_t id, int32_t tag)
{
    std::optional<TVendorRow> row;
    std::string stored;
    VendorRows(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) { row = RowOf(db, id, &stored); });
    if (!row || stored.empty()) return "";
    TXarGenericRecord record(kGRS1Oid, ListOf(stored));
    return TGRS1TagAdapter::GetString("", 4, tag, -1, false, record.GetRoot());
}

// For demo vendor 2 this gives "7312345".
std::string VendorSAN(TCatalogue& catalogue, int64_t id) { return VendorText(catalogue, id, 11); }

// Reads how MARC files of a vendor are loaded, for orders or, with requests set, for purchase
// requests. Without a stored record or the matching group the defaults come back, with Configured
// not set.
TVendorMARCLoad VendorMARCLoad(TCatalogue& catalogue, int64_t id, bool requests)
{
    TVendorMARCLoad load;
    std::optional<TVendorRow> row;
    std::string stored;
    VendorRows(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) { row = RowOf(db, id, &stored); });
    if (!row || stored.empty()) return load;
    TXarGenericRecord record(kGRS1Oid, ListOf(stored));
    // Orders are configured in group 82 and requests in group 97; the first occurrence is used.
    const TXarTaggedElement* config = TGRS1TagAdapter::FindElement(4, requests ? 97 : 82, 1, false, record.GetRoot());
    if (!config) return load;
    load.Configured = true;
    load.SeparateOrders = TGRS1TagAdapter::GetBoolean(false, 4, 83, -1, false, config);
    load.Options = TGRS1TagAdapter::GetString("", 4, 85, -1, false, config);
    // Each group has one switch of its own: 98 in the request group, 84 in the order group. The
    // other field keeps its default.
    if (requests) load.OrderImmediately = TGRS1TagAdapter::GetBoolean(false, 4, 98, -1, false, config);
    else load.AutoReceive = TGRS1TagAdapter::GetBoolean(false, 4, 84, -1, false, config);
    // Up to eleven mappings, keyed by their element tag; absent ones get no entry. For demo vendor
    // 111, mapping 86 becomes {981, "a"}, and a mapping without a field number would hold -1.
    for (int32_t tag = 86; tag <= 96; ++tag)
        if (const TXarTaggedElement* mapping = TGRS1TagAdapter::FindElement(4, tag, 1, false, config))
            load.Mappings[tag] = {Integer(mapping, 99, -1), TGRS1TagAdapter::GetString("", 4, 100, -1, false, mapping)};
    return load;
}

// Inserts, replaces, deletes or releases a vendor. Refusals come back as a result with a condition
// and text, and a refused call leaves the table and the session's lock as they were.
TAcqRecordUpdate UpdateVendorRecord(TCatalogue& catalogue, int action, const std::string& recordId,
                                    const TBERValue& list, const void* session, const std::string& user,
                                    const std::function<void(const std::string&)>& log)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    // The id given with the request wins; element (4, 1) is read when it is no usable number. An
    // insert ignores both and takes the next free id later.
    int64_t id = IdOf(recordId);
    if (id < 0 && action != kInsert) id = Integer(root, 1, -1);
    if (action != kInsert && id < 0) return Failed(kDiagExecutionFailed, "no vendor id");
    if (action != kInsert && action != kReplace && action != kDelete && action != kRelease)
        return Failed(kDiagExecutionFailed, "action " + std::to_string(action) + " is not supported");
    TRecordLocks& locks = catalogue.GetLocks();
    // A new vendor has no row to lock, and a release writes nothing, so just these two actions ask
    // who holds the lock. The session's own lock does not stop it.
    if (action == kReplace || action == kDelete)
        if (const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Vendor, id, session); !holder.empty())
            return Failed(kDiagTemporary, TRecordLocks::LockedText(id, holder));

    VendorRows(catalogue);  // the table, made on first use
    TAcqRecordUpdate result;
    std::string logged;
    catalogue.WithDatabase([&](sqlite3* db) {
        // The checks that return early come before any write, so they can leave without a Commit.
        TTransaction transaction(db);
        std::string stored;
        // For an insert, stored stays empty, and the accounts of the new vendor are numbered from
        // 1 or after the highest number sent.
        const std::optional<TVendorRow> existing = action == kInsert ? std::nullopt : RowOf(db, id, &stored);
        if (action != kInsert && !existing) {
            result = Failed(kDiagExecutionFailed, "vendor " + std::to_string(id) + " does not exist");
            return;
        }
        // The sent list is not saved here; the action serves to reach the Unlock after the
        // database work.
        if (action == kRelease) {
            result = Succeeded(id, "Record updated");
            return;
        }
        if (action == kDelete) {
            TStatement(db, "DELETE FROM vendors WHERE id = ?").Bind(1, id).Run();
            transaction.Commit();
            result = Succeeded(id, "Record deleted");
            return;
        }
        if (action == kInsert) {
            // COALESCE makes the first id 1 in an empty table; with 264 as the highest id the next
            // is 265. Reading it inside the transaction keeps it together with the write that uses
            // it.
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM vendors");
            next.Step();
            id = next.Int(0);
        }
        // Puts the final id into the record, so that the stored element (4, 1) and the row's id
        // agree even when the client sent another number or none.
        Write(root, 1, ElementValue(static_cast<int32_t>(id)));
        // Has to happen before the record is encoded below, and compares with the record as it was
        // before this save.
        NumberAccounts(root, StoredAccounts(stored));
        // Starts from the existing row so that columns with no element in the record, such as the
        // excluded mark, survive a replace.
        TVendorRow row = existing.value_or(TVendorRow{});
        row.Id = id;
        row.Name = TGRS1TagAdapter::GetString("", 4, 29, -1, false, root);
        // A changed name also becomes the sort name; with the name unchanged, a sort name that
        // differs from it is kept.
        if (!existing || existing->Name != row.Name) row.SortName = row.Name;
        // A replace takes the list as the whole record: an absent flag counts as false, so leaving
        // out element 2 makes the vendor inactive. The institution below differs and keeps its old
        // value when absent.
        row.Active = TGRS1TagAdapter::GetBoolean(false, 4, 2, -1, false, root);
        row.Institution = Integer(root, 104, static_cast<int32_t>(row.Institution));
        row.Binder = TGRS1TagAdapter::GetBoolean(false, 4, 124, -1, false, root);
        row.Shipper = TGRS1TagAdapter::GetBoolean(false, 4, 131, -1, false, root);
        StoreVendor(db, row, StoredForm(*root->GetElementList()));
        transaction.Commit();
        result = Succeeded(id, action == kInsert ? "Record inserted" : "Record replaced");
        // Sends the record back as saved, so that the client learns the id and the account numbers
        // given above.
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
        // Built from the final tree while it is at hand, and handed to log after the database work
        // is done.
        logged = VendorLogText(*root->GetElementList());
    });
    // A refused save keeps the lock, so the user can correct the record and try again. An insert
    // had no lock to give up.
    if (result.Success && action != kInsert) locks.Unlock(TRecordLocks::TKind::Vendor, id, session);
    // Deletes and releases leave the text empty and so write no log line; the log function itself
    // may be empty too.
    if (result.Success && log && !logged.empty())
        log((user.empty() ? std::string("(no user)") : user) + " saved vendor " + std::to_string(id) + ": " + logged);
    return result;
}

// Follows the same rules as the vendor search, but asks the table for the one id instead of going
// through the rows.
TRecordIds SearchSchedulerRecords(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseLocalNumber) throw ESearchError(114, std::to_string(query.Use));
    const int64_t id = IdOf(query.Term);
    TRecordIds found;
    if (id < 0) return found;
    VendorRows(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSchedulers(db);
        TStatement find(db, "SELECT id FROM schedulers WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) found.push_back(id);
    });
    return found;
}

TBERValue PresentSchedulerRecord(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    // The record column is NOT NULL, so an empty string after the query means that the schedule is
    // gone.
    std::string stored;
    VendorRows(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSchedulers(db);
        TStatement find(db, "SELECT record FROM schedulers WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) stored = find.Text(0);
    });
    if (stored.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "schedule " + std::to_string(id) + " was deleted"));
    return Presented(ListOf(stored));
}

// Follows the steps of the vendor update with the scheduler's own lock kind. It sends no record
// back and writes no log line.
TAcqRecordUpdate UpdateSchedulerRecord(TCatalogue& catalogue, int action, const std::string& recordId,
                                       const TBERValue& list, const void* session)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    int64_t id = IdOf(recordId);
    if (id < 0 && action != kInsert) id = Integer(root, 1, -1);
    if (action != kInsert && id < 0) return Failed(kDiagExecutionFailed, "no schedule id");
    if (action != kInsert && action != kReplace && action != kDelete && action != kRelease)
        return Failed(kDiagExecutionFailed, "action " + std::to_string(action) + " is not supported");
    // Read ahead of the lock and the table, so a schedule without a program is refused before
    // anything else is touched. Delete and release need no program.
    const std::string program = TGRS1TagAdapter::GetString("", 4, 14, -1, false, root);
    if ((action == kInsert || action == kReplace) && program.empty())
        return Failed(kDiagExecutionFailed, "the schedule names no program");
    TRecordLocks& locks = catalogue.GetLocks();
    if (action == kReplace || action == kDelete)
        if (const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Scheduler, id, session);
            !holder.empty())
            return Failed(kDiagTemporary, TRecordLocks::LockedText(id, holder));

    VendorRows(catalogue);
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        // The table is made before the transaction starts, so an early return does not affect it.
        EnsureSchedulers(db);
        TTransaction transaction(db);
        if (action != kInsert) {
            TStatement find(db, "SELECT 1 FROM schedulers WHERE id = ?");
            find.Bind(1, id);
            if (!find.Step()) {
                result = Failed(kDiagExecutionFailed, "schedule " + std::to_string(id) + " does not exist");
                return;
            }
        }
        if (action == kRelease) {
            result = Succeeded(id, "Record updated");
            return;
        }
        if (action == kDelete) {
            TStatement(db, "DELETE FROM schedulers WHERE id = ?").Bind(1, id).Run();
            transaction.Commit();
            result = Succeeded(id, "Record deleted");
            return;
        }
        if (action == kInsert) {
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM schedulers");
            next.Step();
            id = next.Int(0);
        }
        Write(root, 1, ElementValue(static_cast<int32_t>(id)));
        // One statement serves both actions: a new id adds a row, and an existing id, being the
        // primary key, has its row replaced.
        TStatement(db, "INSERT OR REPLACE INTO schedulers(id, vendor, program, record) VALUES(?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, VendorOfArguments(TGRS1TagAdapter::GetString("", 4, 15, -1, false, root)))
            .Bind(3, program)
            .BindBlob(4, StoredForm(*root->GetElementList()))
            .Run();
        // Committed here, so a new schedule is in the table before RunEdiJobsIfSet is called after
        // the lambda.
        transaction.Commit();
        result = Succeeded(id, action == kInsert ? "Record inserted" : "Record replaced");
    });
    if (result.Success && action != kInsert) locks.Unlock(TRecordLocks::TKind::Scheduler, id, session);
    // With --run-edi-jobs the stand-in runs a one-off job as soon as it is asked for.
    if (result.Success && action == kInsert) RunEdiJobsIfSet(catalogue);
    return result;
}

// Can run on every start: existing schedules are ignored by the insert, and DemoRecord leaves a
// vendor that already has a record alone.
void AddDemoVendorRecords(sqlite3* db)
{
    EnsureSchedulers(db);
    // Vendor 2's invoice and order jobs.
    const TDateTime first = EncodeDateTime(2024, 1, 1, 6, 0, 0, 0);
    // Interval and Unit go into the timing group as they stand; Unit also decides whether
    // DemoSchedule adds the daily window.
    const struct {
        int32_t Id;
        const char* Program;
        int32_t Interval;
        int32_t Unit;
    } jobs[] = {{1, "Murbel.exe", 1, 2}, {2, "Plavo.exe", 2, 1}};
    for (const auto& job : jobs)
        TStatement(db, "INSERT OR IGNORE INTO schedulers(id, vendor, program, record) VALUES(?, 2, ?, ?)")
            .Bind(1, int64_t{job.Id})
            .Bind(2, std::string(job.Program))
            .BindBlob(3, StoredForm(DemoSchedule(job.Id, job.Program, 2, job.Interval, job.Unit, first)))
            .Run();

    // One account that orders hold in place and one closed account that may go. With numbers 1 and
    // 2 taken, the next account added gets 3.
    DemoRecord(db, 1, [](TXarTaggedElement* root) {
        Write(root, 65, ElementValue(true));
        Write(root, 7, ElementValue(21));
        Write(root, 14, ElementValue("USD"));
        AddAddress(root, 1, "Orders Department, 12 Supply Road", "Springfield", "62701", "USA");
        AddAddress(root, 6, "12 Supply Road", "Springfield", "62701", "USA");
        TXarTaggedElement* main = AddAccount(root, "Main account", "ACME-001", 1);
        Write(main, 66, ElementValue("C-2024-17"));
        Write(main, kDeletableTag, ElementValue(false));  // orders use it
        TXarTaggedElement* old = AddAccount(root, "Old account", "ACME-OLD", 2);
        Write(old, 113, ElementValue(true));
        Write(old, kDeletableTag, ElementValue(true));
        AddNote(root, 1, true, false, "Quote the account number on every order.");
        AddNote(root, 8, false, true, "Prices rise on the first of July.");
    });
    // The vendor of both jobs above, with its invoice and order folders each switched on by the
    // flag written before the folder name.
    DemoRecord(db, 2, [](TXarTaggedElement* root) {
        Write(root, 17, ElementValue(1));
        Write(root, 11, ElementValue("7312345"));
        Write(root, 12, ElementValue("31B"));
        Write(root, 74, ElementValue("ftp.nordic-subscriptions.example"));
        Write(root, 61, ElementValue(true));
        Write(root, 62, ElementValue("invoices"));
        Write(root, 63, ElementValue(true));
        Write(root, 64, ElementValue("orders"));
        Write(root, 72, ElementValue(1));
        Write(root, 70, ElementValue(2));
        AddAddress(root, 6, "Box 118", "Uppsala", "751 04", "Sweden");
        TXarTaggedElement* account = AddAccount(root, "Subscriptions", "NSA-77", 1);
        Write(account, 60, ElementValue("library77"));
        // A demo text that opens nothing.
        Write(account, 59, ElementValue("demo-not-a-password"));
        Write(account, kDeletableTag, ElementValue(true));
    });
    DemoRecord(db, 4, [](TXarTaggedElement* root) {
        AddAddress(root, 6, "3 Bindery Lane", "Old Town", "10115", "USA");
        AddNote(root, 8, false, false, "Collects on Tuesdays.");
        Write(root, 15, ElementValue("EUR"));
        // Binding rates: [binding type 128, size 127, rate]; attribute rates:
        // [attribute 129, rate].
        const int32_t rates[][3] = {{1, 1, 1250}, {1, 2, 1600}, {2, 1, 900}};
        // One group 125 for each rate: {1, 2, 1600} is type 1 in size 2 at 16.00 EUR. A pair that
        // is not in the table gets no rate.
        for (const auto& r : rates) {
            TXarTaggedElement* rate = AddGroup(root, 125);
            Write(rate, 128, ElementValue(r[0]));
            Write(rate, 127, ElementValue(r[1]));
            AddRate(rate, r[2]);
        }
        // Attribute rates sit in groups of their own (126) and carry no type or size: attribute 3
        // costs 2.50 EUR.
        TXarTaggedElement* attribute = AddGroup(root, 126);
        Write(attribute, 129, ElementValue(3));
        AddRate(attribute, 250);
    });
    // A vendor whose only customer account is closed: the account editor
    // offers none of it. The customer's shipper too: a payment address for
    // its voucher letters, an alert the customer pay list shows and a
    // payment note it prints.
    DemoRecord(db, 5, [](TXarTaggedElement* root) {
        TXarTaggedElement* closed = AddAccount(root, "Freight account", "HFF-9", 1);
        Write(closed, 113, ElementValue(true));
        Write(closed, kDeletableTag, ElementValue(true));
        AddAddress(root, 4, "Accounts, 5 Harbour Road", "Harbourside", "50500", "USA");
        // Two notes of one type: the first is an alert that is not printed, the second is printed
        // and raises no alert.
        AddNote(root, 5, false, true, "Shipments are billed in euros.");
        AddNote(root, 5, true, false, "Pay by bank transfer only.");
    });
    // Vendor 101's customer account takes 6.00 off each order line (shared
    // by the copies invoiced) and adds a 2 % surcharge as a line fee.
    DemoRecord(db, 101, [](TXarTaggedElement* root) {
        AddAddress(root, 2, "Returns, Unit 4 Dock Street", "Harbourside", "90210", "USA");
        TXarTaggedElement* account = AddAccount(root, "Library account", "DEMO-1", 101);
        AddAmount(account, 67, 600, "USD");
        // The percentage is kept in ten-thousandths: 20000 is the 2 % surcharge. The discount of
        // vendor 110 uses the same scale, 100000 for 10 percent.
        Write(account, 68, ElementValue(20000));
        Write(account, kDeletableTag, ElementValue(true));
    });
    // A contract vendor: 10 percent off orders, lead time 14 days, an alert.
    DemoRecord(db, 110, [](TXarTaggedElement* root) {
        Write(root, 65, ElementValue(true));
        Write(root, 7, ElementValue(14));
        Write(root, 119, ElementValue(100000));
        Write(root, 14, ElementValue("EUR"));
        AddAddress(root, 1, "Contracts Desk, 7 West Bay", "Westbay", "40210", "USA");
        TXarTaggedElement* account = AddAccount(root, "Contract account", "WCB-110", 1);
        Write(account, 66, ElementValue("C-2026-110"));
        Write(account, kDeletableTag, ElementValue(false));
        AddNote(root, 8, false, true, "Contract prices until the end of the year.");
    });
    // The binder of the USD binding lists: a new list takes its invoice
    // currency; no rates, so the vendor window builds its zero grid.
    DemoRecord(db, 120, [](TXarTaggedElement* root) { Write(root, 15, ElementValue("USD")); });
    // The receiving windows' vendor: a receipt alert, a receipt note for the
    // printed receipts and an alert for returns.
    DemoRecord(db, 220, [](TXarTaggedElement* root) {
        AddAddress(root, 2, "Returns, 9 Riverside Quay", "Riverside", "30110", "USA");
        AddNote(root, 6, false, true, "Check the spines for water damage.");
        AddNote(root, 6, true, false, "Delivered by Riverside Receiving Books.");
        AddNote(root, 3, false, true, "Returns need a reference from the vendor.");
    });
    // The payment windows' vendor: a language code of two letters (no
    // voucher template is named so) and a payment note for its vouchers.
    DemoRecord(db, 250, [](TXarTaggedElement* root) {
        Write(root, 18, ElementValue("SV"));
        AddNote(root, 5, true, false, "Quote the voucher id on the remittance.");
    });
    // The send-orders vendors: orders e-mailed to the order address (type
    // 1), else to the default one (type 6); an EDIFACT vendor whose
    // cancellations go on paper (106 = 0).
    DemoRecord(db, 260, [](TXarTaggedElement* root) {
        // Here and below, 45 is written into the address that AddAddress returns, so the e-mail
        // belongs to that address and not to the vendor.
        Write(AddAddress(root, 1, "Orders, 1 Quay Street", "Quayside", "11100", "USA"), 45,
              ElementValue("orders@quayside-mail.example"));
        Write(AddAddress(root, 6, "1 Quay Street", "Quayside", "11100", "USA"), 45,
              ElementValue("office@quayside-mail.example"));
    });
    // Has the default address alone, for the fallback from type 1 to type 6.
    DemoRecord(db, 261, [](TXarTaggedElement* root) {
        Write(AddAddress(root, 6, "2 Lake Road", "Lakeside", "22200", "USA"), 45,
              ElementValue("books@lakeside-mail.example"));
    });
    // This vendor and 264 have an order address but no e-mail text in it.
    DemoRecord(db, 262, [](TXarTaggedElement* root) {
        AddAddress(root, 1, "Orders, 3 Paper Lane", "Millbrook", "33300", "USA");
    });
    DemoRecord(db, 264, [](TXarTaggedElement* root) {
        AddAddress(root, 1, "Orders, 5 Meadow Row", "Millbrook", "33300", "USA");
    });
    DemoRecord(db, 263, [](TXarTaggedElement* root) {
        Write(root, 17, ElementValue(1));
        // The 0 is written out, so that the choice of paper is stored and does not depend on a
        // default.
        Write(root, 106, ElementValue(0));
        AddAddress(root, 6, "4 Tide Row", "Tidewater", "44400", "USA");
    });
    // The purchase-request window takes the country of the first order
    // address (type 1), not of the default address before it.
    DemoRecord(db, 240, [](TXarTaggedElement* root) {
        Write(root, 14, ElementValue("USD"));
        // The three addresses name three different countries and the default one stands first, so
        // the window shows at once which address it took. Their order must stay.
        AddAddress(root, 6, "88 Canal Street", "Shanghai", "200001", "China");
        AddAddress(root, 1, "Requests Desk, 4 Harbor Road", "Boston", "02110", "United States");
        AddAddress(root, 1, "Second Desk, 9 Pier Road", "Boston", "02110", "Various places");
    });
    // An EDIFACT vendor ready to save (SAN, agency, FTP address, an account
    // with its login and addresses) with no exchange switched on.
    DemoRecord(db, 241, [](TXarTaggedElement* root) {
        Write(root, 17, ElementValue(1));
        // Element 10 is the order method, 0 here; vendor 111 has 1 for uploaded orders.
        Write(root, 10, ElementValue(0));
        Write(root, 11, ElementValue("7314241"));
        Write(root, 12, ElementValue("9"));
        Write(root, 74, ElementValue("ftp.kestrel-edi.example"));
        Write(root, 14, ElementValue("EUR"));
        AddAddress(root, 6, "Kestrel Yard", "Malmo", "211 41", "Sweden");
        TXarTaggedElement* account = AddAccount(root, "EDI account", "KES-241", 1);
        Write(account, 60, ElementValue("kestrel241"));
        // A demo text that opens nothing.
        Write(account, 59, ElementValue("demo-not-a-password"));
        Write(account, 80, ElementValue(1));
        Write(account, 81, ElementValue(1));
        Write(account, kDeletableTag, ElementValue(true));
    });
    // The bulk check-in's second vendor: its serial claims go by EDIFACT
    // (the server's job), for the customer account of the holdings' 942.
    DemoRecord(db, 141, [](TXarTaggedElement* root) {
        Write(root, 17, ElementValue(1));
        Write(root, 10, ElementValue(0));
        // The flag for serial claims. No order or invoice exchange is switched on here.
        Write(root, 101, ElementValue(true));
        Write(root, 11, ElementValue("7314141"));
        AddAddress(root, 6, "Vista House", "Aarhus", "8000", "Denmark");
        TXarTaggedElement* account = AddAccount(root, "Serials", "VP-942", 1);
        Write(account, kDeletableTag, ElementValue(true));
    });
    // An EDIFACT vendor that takes its orders uploaded (method 1).
    DemoRecord(db, 111, [](TXarTaggedElement* root) {
        Write(root, 17, ElementValue(1));
        Write(root, 11, ElementValue("7319999"));
        Write(root, 63, ElementValue(true));
        Write(root, 64, ElementValue("orders"));
        Write(root, 10, ElementValue(1));
        Write(root, 14, ElementValue("EUR"));
        AddAddress(root, 6, "Zenith House", "Lund", "222 22", "Sweden");
        TXarTaggedElement* account = AddAccount(root, "EDI orders", "ZEN-111", 1);
        Write(account, kDeletableTag, ElementValue(true));
        // Its MARC order files carry the order number in 981 $a; a record
        // already held (same 020) is kept and the new one ignored.
        TXarTaggedElement* marc = AddGroup(root, 82);
        // VendorMARCLoad returns this text as Options without change.
        Write(marc, 85, ElementValue(" -x020{0}"));
        // The element column runs over 86 to 96, the same range VendorMARCLoad reads, so this
        // vendor fills all eleven mappings.
        const struct {
            int32_t element, tag;
            const char* subfield;
        } mappings[] = {{86, 981, "a"}, {87, 961, "m"}, {88, 960, "q"}, {89, 960, "z"}, {90, 960, "t"}, {91, 961, "i"},
                        {92, 960, "o"}, {93, 960, "s"}, {94, 960, "u"}, {95, 961, "h"}, {96, 961, "d"}};
        // Each mapping is a group inside 82 with the field in 99 and the subfield in 100. As there
        // is no group 97, the vendor counts as configured for orders but not for purchase
        // requests.
        for (const auto& m : mappings) {
            TXarTaggedElement* mapping = AddGroup(marc, m.element);
            Write(mapping, 99, ElementValue(m.tag));
            Write(mapping, 100, ElementValue(m.subfield));
        }
    });
}

}  // namespace halvex::server
