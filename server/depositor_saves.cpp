/*
 * Keeps track of which depositor a catalogue record came from, in a table of the catalogue's
 * database. ReadDepositorQualifier takes the depositor and an optional masking flag out of nested
 * GRS-1 elements. KeepDepositor gets the record id from a note's text, stores the pair and applies
 * the flag, and DepositorOf looks the depositor up again by record id.
 */
#include "server/depositor_saves.h"

#include <charconv>

#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

constexpr const char* kQualifierOid = "1.2.840.10003.10.1000.24.2";

// The element (4, tag) of a GRS-1 element list; nullptr when absent.
const TBERValue* Element(const TBERValue& list, int tag)
{
    for (const TBERValue& element : list.Items()) {
        // A tag value is either a string or a number; choice 2 is the number, so a string tag
        // never matches.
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
    const TBERValue& content = SlotOf(*element, 3);
    return content.IsPresent() && content.GetChoice() == choice ? &content.GetAlternative() : nullptr;
}

// Called before each read and write here, so a lookup before the first save finds an empty table
// instead of failing on a missing one.
void EnsureTable(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS record_depositors(record INTEGER PRIMARY KEY,"
                   " depositor INTEGER NOT NULL)").Run();
}

}  // namespace

std::optional<TDepositorQualifier> ReadDepositorQualifier(const TBERValue& qualifier)
{
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kQualifierOid || qualifier.GetEncoding() != 0 ||
        qualifier.IsRawContent())
        return std::nullopt;
    // (4, 21) holds a subtree: its content is the choice of an element list.
    const TBERValue* tree = Content(qualifier.GetContent(), 21, 6);
    if (!tree || !SlotOf(*tree, 0).IsPresent()) return std::nullopt;
    const TBERValue& inner = SlotOf(*tree, 0);
    const TBERValue* depositor = Content(inner, 22, -2);
    if (!depositor) return std::nullopt;
    TDepositorQualifier result;
    result.Depositor = depositor->GetInt();
    // Element 24 is optional, while a missing 22 rejects the whole qualifier.
    if (const TBERValue* masked = Content(inner, 24, -1)) result.Masked = masked->GetBool();
    return result;
}

void KeepDepositor(TCatalogue& catalogue, const std::string& note, const TDepositorQualifier& depositor)
{
    int64_t id = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), id);
    // Leading digits are enough, but blanks are not skipped: "123 saved" gives 123, while " 123",
    // "abc", "0" or a number too large for 64 bits stores nothing.
    if (error != std::errc() || end == note.data() || id <= 0) return;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        // The record is the primary key, so a later save replaces the earlier depositor.
        TStatement(db, "INSERT OR REPLACE INTO record_depositors(record, depositor) VALUES(?, ?)")
            .Bind(1, id)
            .Bind(2, depositor.Depositor)
            .Run();
    });
    // A flag of false is applied as well; only an absent one leaves the masking as it was.
    if (depositor.Masked) catalogue.SetMasked(id, *depositor.Masked);
}

std::optional<int64_t> DepositorOf(TCatalogue& catalogue, int64_t record)
{
    std::optional<int64_t> result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        TStatement statement(db, "SELECT depositor FROM record_depositors WHERE record = ?");
        statement.Bind(1, record);
        if (statement.Step()) result = statement.Int(0);
    });
    return result;
}

}  // namespace halvex::server
