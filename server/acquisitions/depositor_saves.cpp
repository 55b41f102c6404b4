/*
 * Carries the depositor or vendor named in an update's action qualifier through a save and back
 * out into the OPAC record. The qualifier is decoded into a struct, its vendor is checked before
 * the record is stored, and once the reply gives the record's id the depositor, any import row and
 * the masking are written. Later reads go by record id. The state is two tables in the catalogue's
 * database, which the functions using them make on demand, so no set-up call is needed.
 */
#include "server/acquisitions/depositor_saves.h"

#include <charconv>

#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/catalogue.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

constexpr const char* kQualifierOid = "1.2.840.10003.10.1000.24.2";

// The element (4, tag) of a GRS-1 element list; nullptr when absent.
const TBERValue* Element(const TBERValue& list, int tag)
{
    // The first match wins. The result points into the list and lives only as long as the caller's
    // value.
    for (const TBERValue& element : list.Items()) {
        const TBERValue& value = SlotOf(element, 1);
        if (SlotOf(element, 0).GetInt() == 4 && value.IsPresent() && value.GetChoice() == 2 &&
            value.GetAlternative().GetInt() == tag)
            return &element;
    }
    return nullptr;
}

// The content of (4, tag) when it is of the given choice.
const TBERValue* Content(const TBERValue& list, int tag, int choice)
{
    const TBERValue* element = Element(list, tag);
    if (!element) return nullptr;
    // A value of another choice counts as absent, so a mistyped depositor makes
    // ReadDepositorQualifier give nullopt instead of reading the wrong alternative.
    const TBERValue& content = SlotOf(*element, 3);
    return content.IsPresent() && content.GetChoice() == choice ? &content.GetAlternative() : nullptr;
}

void EnsureDepositorSavesTable(sqlite3* db)
{
    // The record is the key, so it has one depositor and a later save replaces it. The
    // imported_orders table has an id of its own and gains a row with each import, even of the
    // same record.
    TStatement(db, "CREATE TABLE IF NOT EXISTS record_depositors(record INTEGER PRIMARY KEY,"
                   " depositor INTEGER NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS imported_orders(id INTEGER PRIMARY KEY, record INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL, workflow INTEGER NOT NULL, masked INTEGER NOT NULL,"
                   " destination INTEGER NOT NULL, user TEXT NOT NULL, at TEXT NOT NULL)").Run();
}

}  // namespace

std::optional<TDepositorQualifier> ReadDepositorQualifier(const TBERValue& qualifier)
{
    // These checks come before GetContent because the element walk below needs decoded GRS-1
    // content.
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kQualifierOid || qualifier.GetEncoding() != 0 ||
        qualifier.IsRawContent())
        return std::nullopt;
    // (4, 21) holds a subtree: its content is the choice of an element list.
    const TBERValue* tree = Content(qualifier.GetContent(), 21, 6);
    if (!tree || !SlotOf(*tree, 0).IsPresent()) return std::nullopt;
    const TBERValue& inner = SlotOf(*tree, 0);
    // Only the depositor is required. With just (4, 22) = 235 and (4, 23) = 1 the result is
    // depositor 235, workflow 1, destination 0 and Masked unset, which KeepDepositor takes as
    // leaving the masking alone, unlike a false that was sent.
    const TBERValue* depositor = Content(inner, 22, -2);
    if (!depositor) return std::nullopt;
    TDepositorQualifier result;
    result.Depositor = depositor->GetInt();
    if (const TBERValue* masked = Content(inner, 24, -1)) result.Masked = masked->GetBool();
    if (const TBERValue* workflow = Content(inner, 23, -2)) result.Workflow = workflow->GetInt();
    if (const TBERValue* destination = Content(inner, 25, -2)) result.Destination = destination->GetInt();
    return result;
}

std::string DepositorRefusal(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                             const TDepositorQualifier& depositor)
{
    // Saves outside the two import workflows are not checked against the vendors at all.
    if (depositor.Workflow != kImportedOrderWorkflow && depositor.Workflow != kImportedRequestWorkflow) return "";
    if (depositor.Depositor <= 0) return "";
    const std::string refusal = "vendor " + std::to_string(depositor.Depositor) + " is not an active vendor";
    // The vendors the user was given: a profile's own line stands in for the
    // table (rows of [id, name, -, active, ...]).
    if (parameters && !profile.empty())
        for (const TParameterTable::TEntry& entry : parameters->GetEntries()) {
            // The first vendor line of this profile settles the matter: a vendor missing from it
            // is refused without a look at the vendors table.
            if (entry.Kind != 1 || entry.Number != kVendorsParameter || entry.Profile != profile) continue;
            for (const TBERValue& row : entry.Value.GetAlternative().Items()) {
                const TBERValue& items = row.GetAlternative();
                // The count is tested first because the active flag is the fourth item; a shorter
                // row is passed over and cannot approve its vendor.
                if (items.GetCount() > 3 && items[0].GetAlternative().GetInt() == depositor.Depositor &&
                    items[3].GetAlternative().GetInt() != 0)
                    return "";
            }
            return refusal;
        }
    // Reached when there are no parameters, no profile name or no vendor line for the profile.
    for (const TVendorRow& vendor : VendorRows(catalogue, true))
        if (vendor.Id == depositor.Depositor) return "";
    return refusal;
}

void KeepDepositor(TCatalogue& catalogue, const std::string& note, const TDepositorQualifier& depositor,
                   bool mayMask, const std::string& user)
{
    int64_t id = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), id);
    // The parse stops at the first character that is no digit, so "812 created" gives 812. A note
    // without a leading number, or with one that overflows or is not above 0, leaves nothing
    // written.
    if (error != std::errc() || end == note.data() || id <= 0) return;
    const bool order =
        depositor.Workflow == kImportedOrderWorkflow || depositor.Workflow == kImportedRequestWorkflow;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureDepositorSavesTable(db);
        // The depositor and the import row are committed together, so an import row cannot stand
        // without its depositor.
        TTransaction transaction(db);
        TStatement(db, "INSERT OR REPLACE INTO record_depositors(record, depositor) VALUES(?, ?)")
            .Bind(1, id)
            .Bind(2, depositor.Depositor)
            .Run();
        // The row keeps the masking as it was asked for, even when mayMask is false and the record
        // itself is left as it is; an unset one is kept as 0.
        if (order)
            TStatement(db, "INSERT INTO imported_orders(record, vendor, workflow, masked, destination, user, at)"
                           " VALUES(?, ?, ?, ?, ?, ?, ?)")
                .Bind(1, id)
                .Bind(2, depositor.Depositor)
                .Bind(3, depositor.Workflow)
                .Bind(4, int64_t{depositor.Masked.value_or(false)})
                .Bind(5, depositor.Destination)
                .Bind(6, user)
                .Bind(7, UtcTimestamp())
                .Run();
        transaction.Commit();
    });
    // Runs after the rows are committed and the database callback has ended.
    if (depositor.Masked && mayMask) catalogue.SetMasked(id, *depositor.Masked);
}

void SetDepositor(TCatalogue& catalogue, int64_t record, int64_t depositor)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureDepositorSavesTable(db);
        // The same replacing insert as in KeepDepositor, but with no import row and no masking.
        TStatement(db, "INSERT OR REPLACE INTO record_depositors(record, depositor) VALUES(?, ?)")
            .Bind(1, record)
            .Bind(2, depositor)
            .Run();
    });
}

void AppendDepositorStatus(TCatalogue& catalogue, int64_t record, TBERValue& elements)
{
    const std::optional<int64_t> depositor = DepositorOf(catalogue, record);
    if (!depositor) return;
    elements.Items().push_back(
        GrsElement(100, 1, GrsSubtree({GrsElement(101, 1, GrsSubtree({GrsElement(107, 1, GrsNumber(*depositor))}))})));
}

std::vector<TImportedOrder> ImportedOrders(TCatalogue& catalogue)
{
    std::vector<TImportedOrder> orders;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureDepositorSavesTable(db);
        TStatement all(db, "SELECT record, vendor, workflow, masked, destination, user FROM imported_orders ORDER BY id");
        // The braces fill TImportedOrder by position, so the selected columns must stay in the
        // order of its fields.
        while (all.Step())
            orders.push_back({all.Int(0), all.Int(1), all.Int(2), all.Int(3) != 0, all.Int(4), all.Text(5)});
    });
    return orders;
}

std::optional<int64_t> DepositorOf(TCatalogue& catalogue, int64_t record)
{
    std::optional<int64_t> result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureDepositorSavesTable(db);
        TStatement statement(db, "SELECT depositor FROM record_depositors WHERE record = ?");
        statement.Bind(1, record);
        // A stored 0 or -1 comes back like any other depositor; only a record without a row gives
        // nullopt.
        if (statement.Step()) result = statement.Int(0);
    });
    return result;
}

}  // namespace halvex::server
