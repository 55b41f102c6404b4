/*
 * Takes one supplied patron record through checks, server-side stamping and secret replacement
 * into SQLite, and answers searches for the saves it refused. UpdatePatron settles permission,
 * record syntax, number and lock before it hands over to the step for the action. Insert and
 * replace follow the same path: CheckPatron sees the plain record, the server's own dates go in,
 * ReplaceSecrets swaps plain secrets for tokens, and only then is the record serialized and
 * written beside the desk's row. A record that breaks a rule goes to patron_states instead, where
 * SearchStateRecords and PresentStateRecord read it back.
 */
#include "server/circulation/patron_updates.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "server/circulation/circ_history.h"
#include "server/circulation/circulation.h"
#include "server/circulation/demo_patrons.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace {

enum : int { kInsert = 1, kReplace = 2, kDelete = 3, kSpecialUpdate = 5 };
enum : int {
    kDiagTemporary = 2,
    kDiagPermissionDenied = 223,
    kDiagExecutionFailed = 224,
    kDiagPinTooShort = 5395,
    kDiagPinTooLong = 5396,
    kDiagPinNotNumeric = 5397,
    kDiagBarcodeInUse = 5311,
    kDiagReadingIdNotUnique = 5400,
};
// Second word of the record keys and notes, as in "12 105". The use 7 search cuts it off after the
// blank, so the key's shape and that search must change together.
constexpr const char* kPatronType = "105";
constexpr const char* kEditPermission = "recordAccess.patron.edit";
constexpr const char* kDeletePermission = "recordAccess.patron.delete";

using TSubfields = std::vector<std::pair<char, std::string>>;

// Runs ahead of each body passed to WithTables. IF NOT EXISTS makes the repeats harmless, but also
// means that a changed column list here does not alter a table that already exists.
void EnsureTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS patron_records(id INTEGER PRIMARY KEY, marc BLOB NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS patron_secrets(token TEXT PRIMARY KEY, patron INTEGER NOT NULL,"
                   " hash TEXT NOT NULL)").Run();
    // id is the table's rowid, from which KeepState names a refused new patron. key carries no
    // uniqueness constraint, so KeepState itself deletes the patron's earlier row.
    TStatement(db, "CREATE TABLE IF NOT EXISTS patron_states(id INTEGER PRIMARY KEY, key TEXT NOT NULL,"
                   " state INTEGER NOT NULL, user TEXT NOT NULL, at TEXT NOT NULL, action INTEGER NOT NULL,"
                   " marc BLOB NOT NULL, condition INTEGER NOT NULL, info TEXT NOT NULL)").Run();
    // The CHECK allows a single row, so INSERT OR REPLACE with id 1 overwrites the setting.
    TStatement(db, "CREATE TABLE IF NOT EXISTS patron_rules(id INTEGER PRIMARY KEY CHECK (id = 1),"
                   " refusal INTEGER NOT NULL)").Run();
}

// Code that touches the patron_ tables created above goes through here and not through a bare
// WithDatabase: on a fresh database they do not exist yet. Results leave the body through its
// captured references.
template <typename F>
void WithTables(TCatalogue& catalogue, F&& body)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        body(db);
    });
}

// A data field's indicators and subfields.
struct TSplitField {
    std::string Indicators = "  ";
    TSubfields Subfields;
};

// Walks from one 0x1F delimiter to the next. For two blanks, 0x1F, "a12", 0x1F, "f2030" the first
// delimiter is at 2 and the next at 6, so code 'a' gets the 6 - 2 - 2 = 2 characters from position
// 4, "12".
TSplitField Split(const TIsoField& field)
{
    TSplitField split;
    split.Indicators = field.Data.substr(0, std::min<size_t>(2, field.Data.size()));
    split.Indicators.resize(2, ' ');
    size_t at = field.Data.find('\x1F', 2);
    // A delimiter that ends the data has no code after it and is ignored; npos from the last round
    // ends the loop.
    while (at != std::string::npos && at + 1 < field.Data.size()) {
        const size_t next = field.Data.find('\x1F', at + 1);
        const size_t end = next == std::string::npos ? field.Data.size() : next;
        split.Subfields.emplace_back(field.Data[at + 1], field.Data.substr(at + 2, end - at - 2));
        at = next;
    }
    return split;
}

std::string Join(const TSplitField& split) { return DataField(split.Indicators, split.Subfields); }

// An absent subfield and an empty one both give an empty string, and the callers treat the two
// alike.
std::string First(const TSplitField& split, char code)
{
    for (const auto& [c, text] : split.Subfields)
        if (c == code) return text;
    return {};
}

// Overwrites only the first subfield with the code, in its place, so the order of the others
// survives.
void Put(TSplitField& split, char code, const std::string& text)
{
    for (auto& [c, value] : split.Subfields)
        if (c == code) {
            value = text;
            return;
        }
    split.Subfields.emplace_back(code, text);
}

// Removes every occurrence in the field, unlike Put, which changes one; a repeated plain secret
// leaves no copy behind in it.
void Drop(TSplitField& split, char code)
{
    std::erase_if(split.Subfields, [&](const auto& subfield) { return subfield.first == code; });
}

// "enc2:" and 32 hex digits, 37 characters in all. The token is random and not derived from the
// secret, so equal PINs get different tokens.
std::string RandomToken()
{
    unsigned char bytes[16];
    // A failing generator throws before the patron is written, as Insert and Replace both make
    // their tokens ahead of that.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw Exception("no random bytes for a patron secret");
    static const char digits[] = "0123456789abcdef";
    std::string token = "enc2:";
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

// The secret-bearing fields: tag, plain code, encrypted code, first only.
struct TSecretField {
    const char* Tag;
    char Plain;
    char Encrypted;
    // Left unset for 015, so each repeated 015 gets a token of its own.
    bool FirstOnly;
};
constexpr TSecretField kSecretFields[] = {
    {"015", 'b', 'c', false}, {"016", 'b', 'c', true}, {"017", 'b', 'c', true}, {"019", 'a', 'b', true}};

// A new secret: its hash and the token that stands for it in the record.
struct TNewSecret {
    std::string Token, Hash;
    bool Pin = false;
};

// Replaces every non-empty plain secret with a fresh token (hashing it into
// secrets unless hash is false, which only drops it); tokens alone stay.
void ReplaceSecrets(TIsoRecord& record, std::vector<TNewSecret>* secrets)
{
    // A null secrets is the drop-only mode that KeepState uses. With a vector, the caller has to
    // pass it on to StoreSecrets, or the record would hold tokens that no hash belongs to.
    for (const TSecretField& kind : kSecretFields) {
        bool seen = false;
        for (TIsoField& field : record.Fields) {
            if (field.Tag != kind.Tag || (kind.FirstOnly && seen)) continue;
            seen = true;
            TSplitField split = Split(field);
            const std::string plain = First(split, kind.Plain);
            // Dropped even when empty: a blank plain subfield disappears while the token beside it
            // stays.
            Drop(split, kind.Plain);
            if (!plain.empty()) {
                // The old token goes with the old secret; left in place, it would stand ahead of
                // the new one appended below.
                Drop(split, kind.Encrypted);
                if (secrets) {
                    TNewSecret secret{RandomToken(), HashPassword(plain), field.Tag == "019"};
                    split.Subfields.emplace_back(kind.Encrypted, secret.Token);
                    secrets->push_back(std::move(secret));
                }
            }
            field.Data = Join(split);
        }
    }
}

// Has to be asked before ReplaceSecrets removes the $a read here; afterwards a PIN would look
// absent and skip the checks.
std::string PlainPin(const TIsoRecord& record)
{
    const TIsoField* field = record.Find("019");
    return field ? First(Split(*field), 'a') : std::string();
}

struct TRefusal {
    int Condition = 0;
    std::string Text;
};

// Read anew for each check, so a change through SetPatronRefusal counts from the next save on.
// Without a row the result is 0, which CheckPatron takes as no refusal.
int ForcedRefusal(TCatalogue& catalogue)
{
    int condition = 0;
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement find(db, "SELECT refusal FROM patron_rules WHERE id = 1");
        if (find.Step()) condition = static_cast<int>(find.Int(0));
    });
    return condition;
}

// The first rule the supplied patron breaks; Condition 0 when none.
TRefusal CheckPatron(TCatalogue& catalogue, const TIsoRecord& record, int64_t id)
{
    // Comes first, so a forced code hides whatever else is wrong with the record. For an insert id
    // is -1, no patron's number, and the comparisons below then exclude nobody.
    if (const int forced = ForcedRefusal(catalogue))
        return {forced, "The server refuses every patron save with " + std::to_string(forced)};
    // The PIN's text is never part of the answer.
    if (const std::string pin = PlainPin(record); !pin.empty()) {
        // Digits are tested before length, so "12a" is answered as not numeric and not as too
        // short. The unsigned char parameter keeps bytes above 127 in the range isdigit accepts.
        if (!std::all_of(pin.begin(), pin.end(), [](unsigned char c) { return std::isdigit(c); }))
            return {kDiagPinNotNumeric, "The PIN must be numeric"};
        if (pin.size() < 4) return {kDiagPinTooShort, "The PIN is too short"};
        if (pin.size() > 8) return {kDiagPinTooLong, "The PIN is too long"};
    }
    std::vector<std::string> barcodes;
    for (const TIsoField& field : record.Fields)
        if (field.Tag == "015" || field.Tag == "016")
            if (std::string barcode = First(Split(field), 'a'); !barcode.empty()) barcodes.push_back(barcode);
    for (const std::string& barcode : barcodes) {
        bool taken = false;
        catalogue.WithDatabase([&](sqlite3* db) {
            // Each barcode is compared with both columns, so one patron's main barcode cannot
            // become another's alternate. The id test lets a patron keep its own.
            TStatement find(db, "SELECT 1 FROM patrons WHERE (barcode = ? OR alternate = ?) AND id <> ?");
            find.Bind(1, barcode).Bind(2, barcode).Bind(3, id);
            taken = find.Step();
        });
        if (taken) return {kDiagBarcodeInUse, "Barcode " + barcode + " is already in use"};
    }
    // This id is compared inside the patrons' records. The patron itself is skipped by its 001; a
    // record without 001 counts as another's.
    if (const std::string reading = record.Subfield("303", 'c'); !reading.empty()) {
        const TRecordIds holders = FindDemoPatrons(catalogue, [&](const TIsoRecord& other) {
            const TIsoField* control = other.Find("001");
            return other.Subfield("303", 'c') == reading && (!control || control->Data != std::to_string(id));
        });
        if (!holders.empty()) return {kDiagReadingIdNotUnique, "Reading program ID " + reading + " is not unique"};
    }
    return {};
}

// Keeps a refused record in the kept state; its key.
std::string KeepState(TCatalogue& catalogue, const TServiceUser& user, int action, int64_t id, TIsoRecord record,
                      const TRefusal& refusal)
{
    // record is this function's own copy, so the caller's keeps its secrets. The call must precede
    // BuildIso, or the refused PIN would be stored as plain text.
    ReplaceSecrets(record, nullptr);
    const std::string marc = BuildIso(record);
    std::string key;
    WithTables(catalogue, [&](sqlite3* db) {
        // A patron has one kept copy: the last refused one.
        if (id >= 0) {
            // A numbered patron has a predictable key, "3 105" for patron 3; deleting by it first
            // leaves one row however often the save is refused.
            key = std::to_string(id) + " " + kPatronType;
            TStatement(db, "DELETE FROM patron_states WHERE key = ?").Bind(1, key).Run();
        }
        TStatement insert(db, "INSERT INTO patron_states(key, state, user, at, action, marc, condition, info)"
                              " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, key).Bind(2, kPatronKeptState).Bind(3, user.Name).Bind(4, UtcTimestamp()).Bind(5, action);
        insert.BindBlob(6, marc).Bind(7, refusal.Condition).Bind(8, refusal.Text).Run();
        // A new patron has no number, so the row's own id makes the key: row 7 becomes "S7 105".
        // That id exists only after the insert, and another insert on this connection in between
        // would change the value read here.
        if (id < 0) {
            const int64_t state = sqlite3_last_insert_rowid(db);
            key = "S" + std::to_string(state) + " " + kPatronType;
            TStatement(db, "UPDATE patron_states SET key = ? WHERE id = ?").Bind(1, key).Bind(2, state).Run();
        }
    });
    return key;
}

// Leaves Kept false. Id "3" gives the note "3 105 Update failed"; an empty id leaves the note
// empty.
TPatronUpdateResult Failed(int condition, const std::string& text, const std::string& id)
{
    TPatronUpdateResult result;
    result.Condition = condition;
    result.AddInfo = text;
    result.Note = id.empty() ? "" : id + " " + kPatronType + " Update failed";
    return result;
}

TPatronUpdateResult Saved(int64_t id, const std::string& what, std::string stored = {})
{
    TPatronUpdateResult result;
    result.Success = true;
    result.Note = std::to_string(id) + " " + kPatronType + " " + what;
    result.Stored = std::move(stored);
    return result;
}

// The id sent beside the record wins; 001 is asked only when that gives no number. A negative
// result means neither did, which UpdatePatron refuses.
int64_t IdOf(const std::string& recordId, const std::optional<TIsoRecord>& record)
{
    int64_t id = NumberOf(recordId);
    if (id < 0 && record)
        if (const TIsoField* control = record->Find("001")) id = NumberOf(control->Data);
    return id;
}

// The stored record's history, creation stamp and entry date over the supplied ones.
void KeepServerFields(TIsoRecord& record, const TIsoRecord& stored)
{
    // The client's 039 fields go even when the stored record has none, so a client can neither add
    // nor rewrite history.
    std::erase_if(record.Fields, [](const TIsoField& field) { return field.Tag == "039"; });
    for (const TIsoField& field : stored.Fields)
        if (field.Tag == "039") record.Set("039", field.Data);
    // Only the first eight characters are the server's: stored "20190305" over supplied
    // "19990101abc" gives "20190305abc". A stored 008 shorter than that leaves the supplied one
    // alone.
    if (const TIsoField* storedFixed = stored.Find("008"); storedFixed && storedFixed->Data.size() >= 8) {
        std::string fixed = record.Find("008") ? record.Find("008")->Data : std::string();
        if (fixed.size() < 8) fixed.resize(8, ' ');
        fixed.replace(0, 8, storedFixed->Data.substr(0, 8));
        record.Set("008", fixed);
    }
    const std::string stamp = stored.Subfield("042", 'e');
    for (TIsoField& field : record.Fields)
        if (field.Tag == "042") {
            // When the stored record has no stamp, the client's $e is removed, so it cannot invent
            // one. The return limits this to the first 042.
            TSplitField split = Split(field);
            if (stamp.empty()) Drop(split, 'e');
            else Put(split, 'e', stamp);
            field.Data = Join(split);
            return;
        }
    if (!stamp.empty()) record.Set("042", DataField("  ", {{'e', stamp}}));
}

// A new patron's dates: entered and created now, expiring in a year unless given.
void StampNewPatron(TIsoRecord& record, TDateTime now)
{
    // TDateTime counts days, so the expiry lies 365 days ahead: entered on 20240110, a patron
    // expires on 20250109, because 2024 has a 29 February.
    const std::string today = FormatDateTime("yyyymmdd", now);
    const std::string expiry = FormatDateTime("yyyymmdd", now + 365);
    std::string fixed = record.Find("008") ? record.Find("008")->Data : std::string();
    if (fixed.size() < 8) fixed.resize(8, ' ');
    record.Set("008", fixed.replace(0, 8, today));
    bool hasRegistration = false;
    for (TIsoField& field : record.Fields) {
        // Only the first 042 is stamped. Its $a and $b are filled just where the client left them
        // empty, while $e is overwritten whatever was sent.
        if (field.Tag == "042" && !hasRegistration) {
            hasRegistration = true;
            TSplitField split = Split(field);
            if (First(split, 'a').empty()) Put(split, 'a', today);
            if (First(split, 'b').empty()) Put(split, 'b', expiry);
            Put(split, 'e', FormatDateTime("yyyymmddhhnn", now));
            field.Data = Join(split);
        } else if (field.Tag == "015") {
            TSplitField split = Split(field);
            if (First(split, 'f').empty()) Put(split, 'f', expiry);
            field.Data = Join(split);
        }
    }
    if (!hasRegistration)
        record.Set("042", DataField("  ", {{'a', today}, {'b', expiry}, {'e', FormatDateTime("yyyymmddhhnn", now)}}));
}

// Needs the patrons row in place: without it the PIN's UPDATE matches no row and the desk would
// have no PIN.
void StoreSecrets(sqlite3* db, int64_t id, const std::vector<TNewSecret>& secrets)
{
    for (const TNewSecret& secret : secrets) {
        TStatement(db, "INSERT INTO patron_secrets(token, patron, hash) VALUES(?, ?, ?)")
            .Bind(1, secret.Token)
            .Bind(2, id)
            .Bind(3, secret.Hash)
            .Run();
        if (secret.Pin) TStatement(db, "UPDATE patrons SET pin_hash = ? WHERE id = ?").Bind(1, secret.Hash).Bind(2, id).Run();
    }
}

// The desk's columns of the patron as the record now says.
bool UpdateDeskRow(sqlite3* db, int64_t id, const TIsoRecord& record)
{
    // An empty value means different things by column: barcode, type, expiry and name keep what
    // the desk has, alternate becomes NULL, and street is written even when empty.
    const std::string barcode = record.Subfield("015", 'a');
    const std::string alternate = record.Subfield("016", 'a');
    std::string expiry = record.Subfield("015", 'f');
    // 042 $b stands in for a missing 015 $f; the cut to eight characters keeps just the yyyymmdd
    // part.
    if (expiry.empty()) expiry = record.Subfield("042", 'b').substr(0, 8);
    const std::string type = record.Subfield("030", 'a');
    std::string name = record.Subfield("100", 'h');
    name += (name.empty() ? "" : " ") + record.Subfield("100", 'a');
    // The desk shows the record as saved (Patron Information's card and MARC
    // pages, with the address), not the one it made when the patron came.
    TStatement update(db, "UPDATE patrons SET barcode = IFNULL(NULLIF(?, ''), barcode), alternate = NULLIF(?, ''),"
                          " type = IFNULL(NULLIF(?, ''), type), expiry = IFNULL(NULLIF(?, ''), expiry),"
                          " name = IFNULL(NULLIF(?, ''), name), street = ?, marc = ? WHERE id = ?");
    update.Bind(1, barcode).Bind(2, alternate).Bind(3, type).Bind(4, expiry).Bind(5, name);
    update.Bind(6, record.Subfield("270", 'a')).BindBlob(7, BuildIso(record)).Bind(8, id);
    return update.TryRun();
}

// Turns a broken rule into a partial answer. The record is kept first because its key opens the
// note, as in "3 105 Patron kept in state 2".
TPatronUpdateResult Refuse(TCatalogue& catalogue, const TServiceUser& user, int action, int64_t id,
                           const TIsoRecord& record, const TRefusal& refusal)
{
    const std::string key = KeepState(catalogue, user, action, id, record, refusal);
    TPatronUpdateResult result = Failed(refusal.Condition, refusal.Text, "");
    result.Kept = true;
    result.Note = key + " Patron kept in state " + std::to_string(kPatronKeptState);
    return result;
}

TPatronUpdateResult Insert(TCatalogue& catalogue, const TServiceUser& user, TIsoRecord record)
{
    // A missing barcode is refused outright and nothing is kept, unlike a rule broken in
    // CheckPatron.
    if (record.Subfield("015", 'a').empty()) return Failed(kDiagExecutionFailed, "A new patron needs a barcode", "");
    if (const TRefusal refusal = CheckPatron(catalogue, record, -1); refusal.Condition)
        return Refuse(catalogue, user, kInsert, -1, record, refusal);
    // The order matters from here: the check needed the plain PIN, and the stamps must be in
    // before desk.Expiry is read from 015 $f.
    StampNewPatron(record, catalogue.Circulation().Now());
    std::vector<TNewSecret> secrets;
    ReplaceSecrets(record, &secrets);
    TPatronData desk;
    desk.Barcode = record.Subfield("015", 'a');
    desk.Alternate = record.Subfield("016", 'a');
    desk.LastName = record.Subfield("100", 'a');
    desk.FirstName = record.Subfield("100", 'h');
    desk.Type = record.Subfield("030", 'a').empty() ? desk.Type : record.Subfield("030", 'a');
    // A record that names no type (the new-patron workform has no 030) is
    // lent to by the desk's own type: the record says so, and the card shows it.
    if (record.Subfield("030", 'a').empty()) record.Set("030", DataField("  ", {{'a', desk.Type}}));
    desk.Expiry = record.Subfield("015", 'f');
    // AddPatron gives the number, which has to be in 001 before the record is serialized, so that
    // record, desk row and answer agree on it.
    const int64_t id = catalogue.Circulation().AddPatron(desk);
    record.Set("001", std::to_string(id));
    const std::string stored = BuildIso(record);
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement(db, "INSERT OR REPLACE INTO patron_records(id, marc) VALUES(?, ?)").Bind(1, id).BindBlob(2, stored).Run();
        StoreSecrets(db, id, secrets);
        // The desk's name as the record gives it: a name in 100 $a alone
        // ("Reader, Ann") gets no blank in front.
        UpdateDeskRow(db, id, record);
    });
    return Saved(id, "Patron inserted", stored);
}

TPatronUpdateResult Replace(TCatalogue& catalogue, const TServiceUser& user, int64_t id, TIsoRecord record)
{
    const std::optional<TIsoRecord> stored = ParseIso(DemoPatronRecord(catalogue, id));
    if (!stored) return Failed(kDiagExecutionFailed, "Patron " + std::to_string(id) + " does not exist", "");
    if (const TRefusal refusal = CheckPatron(catalogue, record, id); refusal.Condition)
        return Refuse(catalogue, user, kReplace, id, record, refusal);
    KeepServerFields(record, *stored);
    record.Set("001", std::to_string(id));
    std::vector<TNewSecret> secrets;
    ReplaceSecrets(record, &secrets);
    const std::string marc = BuildIso(record);
    bool stored_ok = false;
    const TDateTime now = catalogue.Circulation().Now();
    WithTables(catalogue, [&](sqlite3* db) {
        // The desk row goes first, as its failure is the one handled here; record, secrets and
        // notes are written only once it is in.
        TStatement(db, "SAVEPOINT patron_replace").Run();
        stored_ok = UpdateDeskRow(db, id, record);
        if (stored_ok) {
            TStatement(db, "INSERT OR REPLACE INTO patron_records(id, marc) VALUES(?, ?)").Bind(1, id).BindBlob(2, marc).Run();
            StoreSecrets(db, id, secrets);
            NotePatronNoteChanges(db, id, user.Name, *stored, record, now);
            // A good save outdates the refused copy, so a search for the patron's key finds none
            // afterwards.
            TStatement(db, "DELETE FROM patron_states WHERE key = ?").Bind(1, std::to_string(id) + " " + kPatronType).Run();
            TStatement(db, "RELEASE patron_replace").Run();
        } else {
            // In SQLite, ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE ends
            // it.
            TStatement(db, "ROLLBACK TO patron_replace").Run();
            TStatement(db, "RELEASE patron_replace").Run();
        }
    });
    if (!stored_ok)
        return Refuse(catalogue, user, kReplace, id, record, {kDiagBarcodeInUse, "A barcode of the patron is already in use"});
    // Reached only after a successful save. A refused one has returned above with the lock still
    // held, so the client can correct the record and send it again.
    catalogue.GetLocks().Unlock(TRecordLocks::TKind::Patron, id, user.Session);
    return Saved(id, "Patron replaced", marc);
}

TPatronUpdateResult Delete(TCatalogue& catalogue, const TServiceUser& user, int64_t id)
{
    bool exists = false, onLoan = false;
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement find(db, "SELECT 1 FROM patrons WHERE id = ?");
        find.Bind(1, id);
        exists = find.Step();
        // returned_at IS NULL marks a loan still out; returned loans do not stop the delete.
        TStatement loans(db, "SELECT 1 FROM loans WHERE patron = ? AND returned_at IS NULL");
        loans.Bind(1, id);
        onLoan = loans.Step();
        if (!exists || onLoan) return;
        for (const char* sql : {"DELETE FROM patron_records WHERE id = ?", "DELETE FROM patron_secrets WHERE patron = ?",
                                "DELETE FROM patrons WHERE id = ?"})
            TStatement(db, sql).Bind(1, id).Run();
    });
    const std::string number = std::to_string(id);
    if (!exists) return Failed(kDiagExecutionFailed, "Patron " + number + " does not exist", number);
    if (onLoan) return Failed(kDiagExecutionFailed, "Patron " + number + " has items on loan", number);
    catalogue.GetLocks().Unlock(TRecordLocks::TKind::Patron, id, user.Session);
    return Saved(id, "Patron deleted");
}

}  // namespace

bool IsPatronRecord(const std::string& iso) { return iso.size() > 6 && iso[6] == 'P'; }

// The order of the checks decides the answer: a user without the permission gets 223 even for an
// unreadable record or a patron locked by another session.
TPatronUpdateResult UpdatePatron(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                                 int action, const std::string& recordId, const std::string& iso, bool validateOnly)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    // An insert ignores any number sent, as the desk assigns one; -1 also leaves number empty.
    const int64_t id = action == kInsert ? -1 : IdOf(recordId, record);
    const std::string number = id < 0 ? std::string() : std::to_string(id);
    const char* permission = action == kDelete ? kDeletePermission : kEditPermission;
    if (parameters && parameters->IsPermissionDenied(permission, user.Profile))
        return Failed(kDiagPermissionDenied, std::string(permission) + " is not granted", number);
    // Delete and special update work from the number alone and go on without a record. The moves
    // out of *record below rely on this return.
    if (!record && action != kDelete && action != kSpecialUpdate)
        return Failed(kDiagExecutionFailed, "the supplied record is no ISO 2709 record", number);
    if (action != kInsert && id < 0) return Failed(kDiagExecutionFailed, "no patron number", "");
    if (action == kReplace || action == kDelete) {
        const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Patron, id, user.Session);
        if (!holder.empty()) return Failed(kDiagTemporary, TRecordLocks::LockedText(id, holder), number);
    }
    switch (action) {
    case kInsert:
        return Insert(catalogue, user, std::move(*record));
    case kReplace:
        return Replace(catalogue, user, id, std::move(*record));
    case kDelete:
        return Delete(catalogue, user, id);
    case kSpecialUpdate:
        if (DemoPatronRecord(catalogue, id).empty())
            return Failed(kDiagExecutionFailed, "Patron " + number + " does not exist", number);
        // Validation ends after the existence test and leaves the lock as it is.
        if (validateOnly) return Saved(id, "Patron validated");
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Patron, id, user.Session);
        return Saved(id, "Patron released");
    default:
        return Failed(kDiagExecutionFailed, "action " + std::to_string(action) + " is not supported", "");
    }
}

// The code lies in the database, so it lasts until overwritten; 0 is stored like any other and
// switches the refusal off.
void SetPatronRefusal(TCatalogue& catalogue, int condition)
{
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement(db, "INSERT OR REPLACE INTO patron_rules(id, refusal) VALUES(1, ?)").Bind(1, int64_t{condition}).Run();
    });
}

namespace {

// The first column of the row the one-parameter query finds.
template <typename TKey>
std::optional<std::string> FindText(TCatalogue& catalogue, const char* sql, const TKey& key)
{
    // Stays nullopt when no row is found, which keeps that apart from a row with empty text.
    std::optional<std::string> text;
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement find(db, sql);
        find.Bind(1, key);
        if (find.Step()) text = find.Text(0);
    });
    return text;
}

}  // namespace

std::optional<std::string> SavedPatronRecord(TCatalogue& catalogue, int64_t id)
{
    return FindText(catalogue, "SELECT marc FROM patron_records WHERE id = ?", id);
}

std::optional<std::string> PatronSecretHash(TCatalogue& catalogue, const std::string& token)
{
    return FindText(catalogue, "SELECT hash FROM patron_secrets WHERE token = ?", token);
}

// Needs at least one character after the colon: "105:5" passes, "105:" does not.
bool IsPatronKeyQuery(const TTermQuery& query)
{
    return query.Use == kUseLocalNumber && query.Term.size() > 4 && query.Term.compare(0, 4, "105:") == 0;
}

TRecordIds SearchStateRecords(TCatalogue& catalogue, const TTermQuery& query)
{
    std::string sql = "SELECT id FROM patron_states WHERE ";
    const std::string& term = query.Term;
    bool bound = true;
    switch (query.Use) {
    // In the key "3 105" instr finds the blank at 2, and substr from 3 gives "105". The term "105"
    // therefore finds the kept records of all patrons, "3 105" only that patron's.
    case 7:
        // A whole key, or the type code after its blank.
        sql += term.find(' ') == std::string::npos ? "substr(key, instr(key, ' ') + 1) = ?" : "key = ?";
        break;
    case 1:
        sql += "user = ?";
        break;
    case 2001:
        sql += "state = CAST(? AS INTEGER)";
        break;
    case 2003: {
        // Record types by name or code; a patron's state records are of one type.
        std::string lower;
        for (char c : term) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("patron") == std::string::npos && lower.find(kPatronType) == std::string::npos) return {};
        // The condition has no placeholder, so there is no term to bind; WHERE 1 takes every row.
        sql += "1";
        bound = false;
        break;
    }
    case 3: {
        static const char* relations[] = {"", "<", "<=", "=", ">=", ">"};
        // at begins with yyyymmdd, which sorts as text in date order. Relation 4 gives ">=";
        // values outside 1 to 5 are clamped, so 0 becomes "<" and the index stays inside the
        // table.
        sql += std::string("substr(at, 1, 8) ") + relations[std::clamp(query.Relation, 1, 5)] + " ?";
        break;
    }
    case 2002:
    case 2004:
    case 2005:
        return {};  // bibliographic levels, import files and validation rules: none for patrons
    default:
        throw ESearchError(114, std::to_string(query.Use));
    }
    sql += " ORDER BY id";
    TRecordIds ids;
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement find(db, sql.c_str());
        if (bound) find.Bind(1, term);
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

TBERValue PresentStateRecord(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::optional<TKeptUpdate> kept;
    WithTables(catalogue, [&](sqlite3* db) {
        TStatement find(db, "SELECT key, state, user, at, action, marc, condition, info FROM patron_states WHERE id = ?");
        find.Bind(1, id);
        if (!find.Step()) return;
        // The note has the same form as the one Refuse answered with, so a record found here can
        // be matched to that refusal.
        kept = TKeptUpdate{static_cast<int>(find.Int(4)), find.Text(2), std::to_string(find.Int(1)), find.Text(3),
                           find.Text(0) + " Patron kept in state " + std::to_string(find.Int(1)), find.Text(5),
                           static_cast<int>(find.Int(6)), find.Text(7)};
    });
    // A row that is gone by now leaves kept empty, and KeptUpdateRecord is given a null pointer
    // with the id.
    return KeptUpdateRecord(kept ? &*kept : nullptr, id);
}

}  // namespace halvex::server
