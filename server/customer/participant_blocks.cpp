/*
 * Keeps blocked order lines in one SQLite table and answers searches, presents and deletions from
 * it. A search yields row ids, a present turns one id into a GRS-1 record, and that record carries
 * the id which a deletion request has to send back. The table is the only state they share, and
 * each path that opens the database calls EnsureParticipantBlocks first, so any of them may be the
 * first to run. Search and present open the database separately, so an id that was found can be
 * gone when it is presented.
 */
#include "server/customer/participant_blocks.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

struct TDemoBlock {
    int64_t Id;
    int64_t Participant;
    int64_t Day;  // yyyymmdd
    int64_t Quantity;
    const char* Title;
    int64_t Reason;
    int64_t Vendor;
    int64_t Price;  // hundredths; -1 none
    const char* Currency;
    const char* Order;
    // Lines separated by '\n', each of which becomes one diagnostic when the block is deleted; ""
    // means none. Not a null pointer, since a std::string is built from it.
    const char* Warnings;
};

// Main Library (10000) and Branch Library (10001) over November and
// December, on demo orders of Acme (101) and vendor 1; the atlas has no
// price, the second title is in EUR, and the last block leaves three
// warnings when it goes.
constexpr TDemoBlock kDemoBlocks[] = {
    {9001, 10000, 20261105, 2, "Kalevala", 0, 101, 2450, "USD", "AB/100", ""},
    {9002, 10001, 20261118, 3, "Seitseman veljesta", 1, 101, 1990, "EUR", "AB/D-03", ""},
    {9003, 10000, 20261124, 1, "Atlas of Finland", 1, 1, -1, "USD", "AB/D-06", ""},
    {9004, 10001, 20261203, 5, "Muumipeikko ja pyrstotahti", 0, 1, 1500, "USD", "AB/C-14", ""},
    {9005, 10001, 20261214, 1, "Sinuhe egyptilainen", 1, 101, 3200, "USD", "AB/100",
     "Order AB/100 keeps its other lines\nBranch Library has other blocked lines\n"
     "The held funds of Branch Library are released"},
};

// Accepts a term only when the whole of it is a decimal number that fits 64 bits. "20261105"
// passes; "", " 12", "+12" and "2026-11-05" (parsing stops after 2026) give nothing.
std::optional<int64_t> BlockNumber(const std::string& term)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(term.data(), term.data() + term.size(), value);
    if (term.empty() || error != std::errc() || end != term.data() + term.size()) return std::nullopt;
    return value;
}

// The schema element and the participant both pass 1 as the tag; only the schema element gives
// GrsElement a fourth argument, so it is built without this helper.
TBERValue BlockValue(int tag, TBERValue content) { return GrsElement(tag, 1, std::move(content)); }

}  // namespace

void EnsureParticipantBlocks(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'participant_blocks'");
    // The table's existence is the sole test, so deleted blocks do not return on the next call,
    // and a change to kDemoBlocks does not reach a database that already has the table.
    if (exists.Step()) return;
    // Table and rows are committed together: a table committed without its rows would pass the
    // test above and never be filled.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE participant_blocks(id INTEGER PRIMARY KEY, participant INTEGER NOT NULL,"
                   " day INTEGER NOT NULL, quantity INTEGER NOT NULL, title TEXT NOT NULL,"
                   " reason INTEGER NOT NULL, vendor INTEGER NOT NULL, price INTEGER, currency TEXT NOT NULL,"
                   " order_number TEXT NOT NULL, warnings TEXT NOT NULL)")
        .Run();
    for (const TDemoBlock& b : kDemoBlocks) {
        // VALUES names no columns, so the parameter numbers must follow the column order of CREATE
        // TABLE. A new statement for each row also keeps one block's price from staying bound for
        // the next.
        TStatement insert(db, "INSERT INTO participant_blocks VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, b.Id)
            .Bind(2, b.Participant)
            .Bind(3, b.Day)
            .Bind(4, b.Quantity)
            .Bind(5, std::string(b.Title))
            .Bind(6, b.Reason)
            .Bind(7, b.Vendor);
        // A parameter left unbound is NULL in SQLite, so -1 is stored as NULL, which price alone
        // among the data columns allows.
        if (b.Price >= 0) insert.Bind(8, b.Price);
        insert.Bind(9, std::string(b.Currency))
            .Bind(10, std::string(b.Order))
            .Bind(11, std::string(b.Warnings))
            .Run();
    }
    transaction.Commit();
}

TRecordIds SearchParticipantBlocks(TCatalogue& catalogue, const TTermQuery& query)
{
    // The statement is chosen before the term is read, so an unsupported use raises 114 whatever
    // the term holds. Days are yyyymmdd integers and compare in calendar order: on the demo rows
    // "20261124" finds 9003 to 9005 with relation 4, 9001 to 9003 with relation 2, and 9003 alone
    // with other relations.
    const char* sql = nullptr;
    if (query.Use == kUseAllBlocks)
        sql = "SELECT id FROM participant_blocks ORDER BY id";
    else if (query.Use == kUseBlockParticipant)
        sql = "SELECT id FROM participant_blocks WHERE participant = ? ORDER BY id";
    else if (query.Use == kUseBlockDate)
        sql = query.Relation == 4   ? "SELECT id FROM participant_blocks WHERE day >= ? ORDER BY id"
              : query.Relation == 2 ? "SELECT id FROM participant_blocks WHERE day <= ? ORDER BY id"
                                    : "SELECT id FROM participant_blocks WHERE day = ? ORDER BY id";
    else
        throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    const std::optional<int64_t> value = BlockNumber(query.Term);
    // A term that is no number finds nothing instead of raising an error. The search for all
    // blocks goes on without a value, which is why *value may be read below only for the other
    // uses.
    if (query.Use != kUseAllBlocks && !value) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureParticipantBlocks(db);
        TStatement find(db, sql);
        if (query.Use != kUseAllBlocks) find.Bind(1, *value);
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

// Returns choice 1 with the record or choice 2 with a diagnostic. An empty syntax is taken as
// GRS-1; another syntax is refused before the database is opened.
TBERValue PresentParticipantBlock(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    // Doubles as the found flag: an existing row adds at least the schema element, so an empty
    // list after the call means there was no row.
    std::vector<TBERValue> elements;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureParticipantBlocks(db);
        TStatement block(db, "SELECT participant, day, quantity, title, reason, vendor, price, currency, order_number"
                             " FROM participant_blocks WHERE id = ?");
        block.Bind(1, id);
        if (!block.Step()) return;
        elements.push_back(GrsElement(1, 1, GrsText(SchemaOid(58)), 1));
        elements.push_back(BlockValue(1, GrsNumber(block.Int(0))));
        elements.push_back(BlockValue(2, GrsDate(std::to_string(block.Int(1)))));
        elements.push_back(BlockValue(3, GrsNumber(block.Int(2))));
        elements.push_back(BlockValue(4, GrsText(block.Text(3))));
        elements.push_back(BlockValue(5, GrsNumber(block.Int(4))));
        elements.push_back(BlockValue(6, GrsNumber(block.Int(5))));
        // Amount and currency travel in one element, so a block without a price shows no currency
        // either, although its row has one (9003 holds "USD").
        if (!block.IsNull(6))
            elements.push_back(BlockValue(7, TBERValue::Choice(1, ProtocolMoney(block.Int(6), block.Text(7)))));
        elements.push_back(BlockValue(8, GrsText(block.Text(8))));
        elements.push_back(BlockValue(9, GrsNumber(id)));
    });
    if (elements.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "participant block " + std::to_string(id) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

std::optional<TParticipantBlockAnswer> ParticipantBlockDeletion(TCatalogue& catalogue, const TServiceUser& user,
                                                                const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    // The order of the tests matters: the OID is read only from a part that is present, and the
    // choice only from content that is not raw.
    if (!external.IsPresent() || external.GetDirectReference() != kParticipantBlockPackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& id = SlotOf(external.GetContent().GetAlternative(), 0);
    // A request without an id becomes -1, which is neither switch id, so it takes the ordinary
    // path and is answered as an unknown block unless a row has that id.
    const int64_t blockId = id.IsPresent() ? id.GetInt() : -1;
    TParticipantBlockAnswer answer;
    // Both switch ids return before the database is opened, so they delete and log nothing. T342
    // is the sequence that QelAssignAccountResult answers with.
    if (blockId == kBlockDeleteNoPartId) {
        TBERValue other = TBERValue::Sequence(bt::T342);
        other[0] = TBERValue::Boolean(false);
        answer.Result = TBERValue::Choice(2, std::move(other));
        answer.WithoutPart = true;
        return answer;
    }
    TBERValue part = TBERValue::Sequence(bt::T345);
    if (blockId == kBlockDeleteAbortedId) {
        part[0] = TBERValue::Boolean(false);
        part[1] = TBERValue::SequenceOf({circ_wire::DiagRec(kDiagUnknownBlock, "the deletion was aborted")});
        answer.Result = TBERValue::Choice(2, std::move(part));
        answer.Aborted = true;
        return answer;
    }
    bool deleted = false;
    std::string warnings;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureParticipantBlocks(db);
        TTransaction transaction(db);
        // The warnings live in the row itself, so they must be read before the DELETE; the shared
        // transaction ties them to the row that goes.
        TStatement find(db, "SELECT warnings FROM participant_blocks WHERE id = ?");
        find.Bind(1, blockId);
        if (!find.Step()) return;
        warnings = find.Text(0);
        TStatement(db, "DELETE FROM participant_blocks WHERE id = ?").Bind(1, blockId).Run();
        transaction.Commit();
        // Set only after the commit has returned, so success and the log line stand for a deletion
        // that is stored.
        deleted = true;
    });
    std::vector<TBERValue> diagnostics;
    if (!deleted) {
        diagnostics.push_back(circ_wire::DiagRec(kDiagUnknownBlock, "no participant block " + std::to_string(blockId)));
    } else {
        if (user.Log) user.Log(user.Name + " deleted participant block " + std::to_string(blockId));
        // Splits at '\n' and skips empty lines. For "a\nb" the first pass takes "a" and sets start
        // to 2; the second finds no newline, so min turns npos into the size 3, takes "b" and ends
        // the loop with start 4. Block 9005 gives three diagnostics, a block with "" none.
        for (size_t start = 0; start < warnings.size();) {
            const size_t end = std::min(warnings.find('\n', start), warnings.size());
            if (end > start) diagnostics.push_back(circ_wire::DiagRec(kDiagBlockWarning, warnings.substr(start, end - start)));
            start = end + 1;
        }
    }
    part[0] = TBERValue::Boolean(deleted);
    if (!diagnostics.empty()) part[1] = TBERValue::SequenceOf(std::move(diagnostics));
    answer.Result = TBERValue::Choice(2, std::move(part));
    return answer;
}

}  // namespace halvex::server
