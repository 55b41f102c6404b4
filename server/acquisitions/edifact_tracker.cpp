/*
 * Answers the client's requests to delete tracker entries, runs the scheduled EDI jobs and fills
 * the tracker for a demo vendor. All three meet in the edi_tracker table, whose fields column
 * holds one "tag kind value" line per element, read back through StoredValue. A delete checks and
 * changes the tables in one transaction and leaves catalogue records, files and line cancellations
 * until that has committed. A job turns incoming files into entries, or entries into an outgoing
 * interchange, and its scheduler row is removed afterwards. The job folder kept in
 * edi_job_settings tells both the job runner and the file deletion where the files lie.
 */
#include "server/acquisitions/edifact_tracker.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/claim_demo.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/acquisitions/marc_order_load.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/edifact/edifact.h"

namespace halvex::server {

// Named, not anonymous: the unity build joins this file with others.
namespace editdel {

namespace bt = ber_tables;

constexpr const char* kPackagePrefix = "1.2.840.10003.9.1000.24.";
constexpr int kDiagNoEntry = 1001;
constexpr int kDiagInUse = 1002;
constexpr int kDiagOrderCharged = 1003;
constexpr int kDiagBibInUse = 15804;
// The mark of the demo's entry that a running job holds.
constexpr int kInUseTag = 90;

// The tail is compared as text, so a prefix followed by "13" gives 13, while "130" or "013" gives
// 0. Zero means that the OID is none of the five delete packages, and callers test for it.
int PackageOf(const std::string& oid)
{
    if (oid.rfind(kPackagePrefix, 0) != 0) return 0;
    const std::string tail = oid.substr(std::string(kPackagePrefix).size());
    return tail == "13" ? 13 : tail == "14" ? 14 : tail == "15" ? 15 : tail == "16" ? 16 : tail == "17" ? 17 : 0;
}

const TBERValue& Field(const TBERValue& fields, size_t slot) { return SlotOf(fields, slot); }

// An absent slot reads as 0, so callers treat an id of 0 as not given.
int64_t IntField(const TBERValue& fields, size_t slot)
{
    const TBERValue& v = Field(fields, slot);
    return v.IsPresent() ? v.GetInt() : 0;
}

bool BoolField(const TBERValue& fields, size_t slot)
{
    const TBERValue& v = Field(fields, slot);
    return v.IsPresent() && v.GetBool();
}

// The value of a tag in the stored "tag kind value" lines.
std::string StoredValue(const std::string& fields, int tag)
{
    std::istringstream in(fields);
    // The space after the tag keeps tag 3 from matching a line of tag 30. For "3 i 5500" the
    // prefix is two characters, the kind and its space two more, and the rest is "5500". The first
    // matching line wins, so a tag must not be left in twice when its value is replaced.
    const std::string prefix = std::to_string(tag) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0 && line.size() >= prefix.size() + 2) return line.substr(prefix.size() + 2);
    return "";
}

// A row of edi_tracker as read; Fields stays in its stored line form and is searched with
// StoredValue.
struct TStoredEntry {
    int64_t Id = 0;
    int64_t Vendor = 0;
    std::string Fields;
};

// Several tables used here may not exist yet in a given database, and preparing a statement on a
// missing table fails in SQLite, so callers ask this first.
bool HasTable(sqlite3* db, const char* name)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, std::string(name));
    return exists.Step();
}

// The schema must match as well as the id, so a request for one kind of entry cannot reach an
// entry of another kind.
std::optional<TStoredEntry> FindEntry(sqlite3* db, int64_t id, int schema)
{
    TStatement find(db, "SELECT vendor, fields FROM edi_tracker WHERE id = ? AND schema = ?");
    find.Bind(1, id).Bind(2, int64_t{schema});
    if (!find.Step()) return std::nullopt;
    return TStoredEntry{id, find.Int(0), find.Text(1)};
}

// The tracker schema whose entries a package deletes. The default stands for package 17; the
// caller has already turned away package 0.
int SchemaOfPackage(int package)
{
    switch (package) {
    case 13: return 19;
    case 14: return 20;
    case 15: return 27;
    case 16: return 28;
    default: return 38;
    }
}

// Result layout for the same five packages. A new package needs a case here, in SchemaOfPackage
// and in PackageOf, or it falls into the defaults.
const TTagTable& ResultTable(int package)
{
    switch (package) {
    case 13: return bt::T319;
    case 14: return bt::T323;
    case 15: return bt::T329;
    case 16: return bt::T326;
    default: return bt::T332;
    }
}

}  // namespace editdel

namespace editdel {

// Deletes the entries of a schema whose tag holds the id. The table is created first so that the
// SELECT also works in a database that has had no tracker yet.
void RemoveQueued(sqlite3* db, int schema, int tag, int64_t id)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS edi_tracker(id INTEGER PRIMARY KEY, schema INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL, fields TEXT NOT NULL)")
        .Run();
    // The matching ids are collected before the first DELETE, so the table does not change under
    // the SELECT that is still stepping through it.
    std::vector<int64_t> gone;
    TStatement all(db, "SELECT id, fields FROM edi_tracker WHERE schema = ?");
    all.Bind(1, int64_t{schema});
    while (all.Step())
        if (StoredValue(all.Text(1), tag) == std::to_string(id)) gone.push_back(all.Int(0));
    for (const int64_t entry : gone) TStatement(db, "DELETE FROM edi_tracker WHERE id = ?").Bind(1, entry).Run();
}

}  // namespace editdel

// Both functions work on the caller's connection and open no transaction of their own, so they can
// take part in one the caller has open. Print orders (schema 22) are matched by order id in tag 3,
// print claims (29) by claim id in tag 11.
void RemoveQueuedOrderEntries(sqlite3* db, int64_t orderId) { editdel::RemoveQueued(db, 22, 3, orderId); }
void RemoveQueuedClaimEntries(sqlite3* db, int64_t claimId) { editdel::RemoveQueued(db, 29, 11, claimId); }

// Lets a dispatcher ask whether a request belongs here before it calls EdifactTrackerDelete, which
// tests the same OID again.
bool IsEdifactTrackerDeleteOid(const std::string& oid) { return editdel::PackageOf(oid) != 0; }

namespace editdel {

// The received file an entry names (tag 24), as the job runner left it in
// its folder's edi/in/<vendor>/ (read or not); only a plain file name counts,
// so no entry reaches outside the vendor's folder. Without a job folder
// (--run-edi-jobs) the stand-in keeps no files.
void DeleteReceivedFile(TCatalogue& catalogue, int64_t vendor, const std::string& name)
{
    namespace fs = std::filesystem;
    // Stays empty when no job folder was ever set, and the function then returns without touching
    // the disk.
    std::string folder;
    catalogue.WithDatabase([&](sqlite3* db) {
        if (!HasTable(db, "edi_job_settings")) return;
        TStatement find(db, "SELECT folder FROM edi_job_settings WHERE id = 1");
        if (find.Step()) folder = find.Text(0);
    });
    // The lambda takes unsigned char so that bytes from 0x80 up, as in UTF-8 names, are not taken
    // for negative values below 0x20.
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos &&
                       std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (folder.empty() || !plain) return;
    const fs::path in = fs::path(folder) / "edi" / "in" / std::to_string(vendor);
    std::error_code error;
    // The file may still have its own name or the .read one that ReadIncoming gives it.
    // symlink_status does not follow links, so a link is left alone. Errors are ignored, because
    // the tracker entry is already gone by now.
    for (const fs::path& file : {in / name, in / (name + ".read")})
        if (fs::is_regular_file(fs::symlink_status(file, error))) fs::remove(file, error);
}

}  // namespace editdel

// Deletes the entries a request names, with whatever else its flags ask for. It gives nullopt when
// the request is not one of these packages, and otherwise a result even when nothing was deleted.
// Inside the callback a plain return refuses the request: Commit is skipped and done stays false.
std::optional<TBERValue> EdifactTrackerDelete(TCatalogue& catalogue, const std::string& oid, const TBERValue& request,
                                              const TOrderDeskCaller& caller)
{
    using namespace editdel;
    const int package = PackageOf(oid);
    // The checks run from left to right: the external must be present before its reference is
    // read, and its content must be decoded before its choice is looked at.
    const TBERValue& external = SlotOf(request, 8);
    if (package == 0 || !external.IsPresent() || external.GetDirectReference() != oid || external.IsRawContent() ||
        external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& fields = external.GetContent().GetAlternative();
    const int schema = SchemaOfPackage(package);
    std::vector<TBERValue> diagnostics;
    bool done = false;
    // This and the next two variables note work that waits until the transaction has committed.
    // They must be filled while the entries are still at hand.
    int64_t bibToDelete = 0;
    std::pair<std::string, int64_t> lineToCancel;  // order number, line
    std::vector<std::pair<int64_t, std::string>> filesToDelete;  // vendor, file name
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "CREATE TABLE IF NOT EXISTS edi_tracker(id INTEGER PRIMARY KEY, schema INTEGER NOT NULL,"
                       " vendor INTEGER NOT NULL, fields TEXT NOT NULL)")
            .Run();
        TTransaction transaction(db);
        // The entries the request names: by entry id, or a claim's or order's entries by that id.
        std::vector<TStoredEntry> entries;
        // Slots count from 0 and the tags in brackets from 1, so slot 1 is [2]. For packages 14
        // and 16 a non-zero second id is an order's or a claim's and may match several entries;
        // otherwise either slot can hold the entry id, and the first wins.
        const int64_t first = IntField(fields, 0), second = IntField(fields, 1);
        const bool byClaim = package == 16 && second != 0;
        const bool byOrder = package == 14 && second != 0;
        if (byClaim || byOrder) {
            TStatement all(db, "SELECT id, vendor, fields FROM edi_tracker WHERE schema = ?");
            all.Bind(1, int64_t{schema});
            const int tag = byClaim ? 11 : 3;
            while (all.Step())
                if (StoredValue(all.Text(2), tag) == std::to_string(second))
                    entries.push_back({all.Int(0), all.Int(1), all.Text(2)});
            // An order with no entry under its own id falls back to the entry id, when the request
            // gave one.
            if (byOrder && first != 0 && entries.empty())
                if (auto entry = FindEntry(db, first, schema)) entries.push_back(*entry);
        } else {
            const int64_t id = first != 0 ? first : second;
            if (auto entry = FindEntry(db, id, schema)) entries.push_back(*entry);
        }
        // A claim without tracker entries is no error, since its claim record may still be deleted
        // below. For the other packages entries is not empty past this point, which the calls of
        // entries.front() rely on.
        if (entries.empty() && !byClaim) {
            diagnostics.push_back(circ_wire::DiagRec(kDiagNoEntry, "No tracker entry " + std::to_string(first != 0 ? first : second)));
            return;
        }
        // One held entry refuses the whole request, even when the others it names are free. The
        // check comes before the first DELETE.
        for (const TStoredEntry& e : entries)
            if (StoredValue(e.Fields, kInUseTag) == "1") {
                diagnostics.push_back(circ_wire::DiagRec(
                    kDiagInUse, "Tracker entry " + std::to_string(e.Id) + " is in use by a running EDI job"));
                return;
            }
        if (package == 15 && BoolField(fields, 4) && !BoolField(fields, 6)) {
            // The record goes only when no other order uses it, or when the user said so ([7]).
            const TStoredEntry& e = entries.front();
            const std::string bib = StoredValue(e.Fields, 14);
            // Entries without an order (tag 3 missing or "0") do not count as users of the record.
            // With the demo's two entries on record 7, deleting the one without an order is
            // questioned because order 5022 uses the record, while deleting the entry of order
            // 5022 is not.
            TStatement others(db, "SELECT id, fields FROM edi_tracker WHERE schema = 27 AND id <> ?");
            others.Bind(1, e.Id);
            while (!bib.empty() && others.Step()) {
                const std::string order = StoredValue(others.Text(1), 3);
                if (StoredValue(others.Text(1), 14) == bib && !order.empty() && order != "0" &&
                    order != StoredValue(e.Fields, 3)) {
                    diagnostics.push_back(circ_wire::DiagRec(
                        kDiagBibInUse, "Another order is associated with this bib. Do you still wish to delete it? "));
                    return;
                }
            }
        }
        // The order itself goes only when flag [3] is set; without it just the tracker entries are
        // removed. Lines are deleted before their order, in the same transaction, so no line is
        // left without one.
        if (byOrder && BoolField(fields, 2) && HasTable(db, "orders")) {
            TStatement charged(db, "SELECT COUNT(*) FROM order_encumbrances WHERE order_id = ?");
            charged.Bind(1, second);
            if (charged.Step() && charged.Int(0) > 0) {
                // Its encumbrances go back through the order window, not here.
                diagnostics.push_back(circ_wire::DiagRec(
                    kDiagOrderCharged, "Order " + std::to_string(second) + " has encumbrances and was not deleted"));
                return;
            }
            TStatement(db, "DELETE FROM order_lines WHERE order_id = ?").Bind(1, second).Run();
            TStatement(db, "DELETE FROM orders WHERE id = ?").Bind(1, second).Run();
        }
        if (package == 15 && BoolField(fields, 2) && HasTable(db, "orders")) {
            // The entry's order line ([3] tag 3 the order, tag 4 the line), unless its order charges money.
            const TStoredEntry& e = entries.front();
            // atoll turns a missing tag, read as empty text, into 0. The count of encumbrances is
            // then not looked at, as the test on order comes first.
            const int64_t order = std::atoll(StoredValue(e.Fields, 3).c_str());
            const int64_t line = std::atoll(StoredValue(e.Fields, 4).c_str());
            TStatement charged(db, "SELECT COUNT(*) FROM order_encumbrances WHERE order_id = ?");
            charged.Bind(1, order);
            if (order > 0 && charged.Step() && charged.Int(0) > 0) {
                diagnostics.push_back(circ_wire::DiagRec(kDiagOrderCharged, "Order " + std::to_string(order) +
                                                                                " has encumbrances; line " +
                                                                                std::to_string(line) + " was not deleted"));
                return;
            }
            // Only the line at this position goes; the order and its other lines stay.
            TStatement(db, "DELETE FROM order_lines WHERE order_id = ? AND position = ?").Bind(1, order).Bind(2, line).Run();
        }
        // Runs also when the claim had no tracker entry, as the claim id comes from the request.
        if (byClaim && BoolField(fields, 2) && HasTable(db, "grs1_records"))
            TStatement(db, "DELETE FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND id = ?").Bind(1, second).Run();
        // The invoice is looked up by the entry's vendor and its number in tag 2, not by an id
        // from the request. When none matches, the invoice tables stay as they are and the entry
        // is still deleted.
        if (package == 13 && second != 0 && BoolField(fields, 2) && HasTable(db, "invoices")) {
            const std::string number = StoredValue(entries.front().Fields, 2);
            TStatement find(db, "SELECT id FROM invoices WHERE vendor = ? AND number = ?");
            find.Bind(1, entries.front().Vendor).Bind(2, number);
            if (find.Step()) {
                const int64_t invoice = find.Int(0);
                TStatement(db, "DELETE FROM invoice_lines WHERE invoice_id = ?").Bind(1, invoice).Run();
                TStatement(db, "DELETE FROM invoices WHERE id = ?").Bind(1, invoice).Run();
            }
        }
        if (package == 15 && BoolField(fields, 3) && HasTable(db, "orders")) {
            // The line is cancelled through the order desk once the entry is gone.
            TStatement number(db, "SELECT number FROM orders WHERE id = ?");
            number.Bind(1, std::atoll(StoredValue(entries.front().Fields, 3).c_str()));
            if (number.Step()) {
                lineToCancel.first = number.Text(0);
                lineToCancel.second = std::atoll(StoredValue(entries.front().Fields, 4).c_str());
            }
        }
        if (package == 15 && BoolField(fields, 4)) bibToDelete = std::atoll(StoredValue(entries.front().Fields, 14).c_str());
        // The slot of the "delete the file too" flag differs by package; -1 marks packages 14 and
        // 16, which have none. The sign is tested before the cast to size_t, where -1 would become
        // a huge index.
        const int fileFlag = package == 13 ? 3 : package == 15 ? 5 : package == 17 ? 2 : -1;
        if (fileFlag >= 0 && BoolField(fields, static_cast<size_t>(fileFlag)))
            for (const TStoredEntry& e : entries) filesToDelete.emplace_back(e.Vendor, StoredValue(e.Fields, 24));
        for (const TStoredEntry& e : entries) TStatement(db, "DELETE FROM edi_tracker WHERE id = ?").Bind(1, e.Id).Run();
        transaction.Commit();
        done = true;
    });
    // The record goes through the catalogue, which also takes it out of the search index.
    if (done && bibToDelete > 0) catalogue.DeleteRecord(bibToDelete);
    // A removed file cannot be brought back by a rollback, so files wait until the entries are
    // known to be gone.
    if (done)
        for (const auto& [vendor, name] : filesToDelete) DeleteReceivedFile(catalogue, vendor, name);
    if (done && !lineToCancel.first.empty()) {
        const TOrderLineCancel cancelled = CancelOrderLine(catalogue, caller, lineToCancel.first, lineToCancel.second);
        // The entry is gone either way; a line the desk cannot cancel is said.
        if (!cancelled.Success)
            diagnostics.push_back(circ_wire::DiagRec(
                kDiagOrderCharged, "Line " + std::to_string(lineToCancel.second) + " of order " + lineToCancel.first +
                                       " was not cancelled (code " + std::to_string(cancelled.ErrorCode) + ")"));
    }
    // Slot 0 says whether the entries were deleted, slot 1 carries the diagnostics if there are
    // any. Both can be set together: true with a diagnostic means that the entries went but the
    // order line was not cancelled.
    TBERValue part = TBERValue::Sequence(ResultTable(package));
    part[0] = TBERValue::Boolean(done);
    if (!diagnostics.empty()) part[1] = TBERValue::SequenceOf(std::move(diagnostics));
    return TBERValue::Choice(2, std::move(part));
}

namespace editjobs {

namespace fs = std::filesystem;

// Describes the stored job record as an EXTERNAL, which DecodeValue needs to take the blob in
// schedulers apart.
const TTagEntry kJobRecordEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

struct TJob {
    int64_t Id = 0;
    std::string Program;
    std::string Arguments;
    bool Timed = false;
};

// Reads the whole list before any job runs, because RunSchedulerJobs deletes rows of this table as
// it goes. Jobs come in id order, and a database without the table gives none.
std::vector<TJob> PendingJobs(TCatalogue& catalogue)
{
    std::vector<TJob> jobs;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schedulers'");
        if (!exists.Step()) return;
        TStatement all(db, "SELECT id, program, record FROM schedulers ORDER BY id");
        while (all.Step()) {
            TJob job{all.Int(0), all.Text(1), "", false};
            TXarGenericRecord record(kGRS1Oid, DecodeValue(all.Text(2), kJobRecordEntry).GetContent());
            // Element (4,15) holds the argument text and falls back to "". For (4,18) its presence
            // alone marks the job as timed; the value is not read.
            job.Arguments = TGRS1TagAdapter::GetString("", 4, 15, -1, false, record.GetRoot());
            job.Timed = TGRS1TagAdapter::FindElement(4, 18, 1, false, record.GetRoot()) != nullptr;
            jobs.push_back(std::move(job));
        }
    });
    return jobs;
}

// "-v N [-o a b c]": the vendor (-1 when not a number) and the ids.
int64_t VendorOf(const std::string& arguments, std::vector<int64_t>& ids)
{
    // "-v 111 -o 5660 5661" gives 111 and the ids 5660 and 5661. Ids count only after -o or -i,
    // and words that are not plain numbers are passed over.
    std::istringstream in(arguments);
    int64_t vendor = -1;
    bool listing = false;
    for (std::string word; in >> word;) {
        if (word == "-v") {
            std::string value;
            in >> value;
            // Digits alone rule out a sign, so -1 can mean "no vendor", and nine digits at most
            // keep stoll from overflowing. The number also becomes a folder name, so nothing else
            // may pass.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9)
                return -1;
            vendor = std::stoll(value);
        } else if (word == "-o" || word == "-i") {
            listing = true;
        } else if (listing && word.find_first_not_of("0123456789") == std::string::npos && word.size() <= 9) {
            ids.push_back(std::stoll(word));
        }
    }
    return vendor;
}

// Turns the .edi files of a vendor's folder into tracker entries. A folder that does not exist
// sets error and gives an empty listing, so the job ends with nothing read.
void ReadIncoming(TCatalogue& catalogue, const fs::path& folder, int64_t vendor)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder, error))
        if (f.is_regular_file() && f.path().extension() == ".edi") files.push_back(f.path());
    // Directory order is unspecified; sorting by path makes files, and so their entries, come in
    // the same order on every system.
    std::sort(files.begin(), files.end());
    // Each lookup opens its own WithDatabase call and answers false while there is no orders
    // table, so order responses can be read in a database without orders.
    const auto orderExists = [&catalogue](int64_t order) {
        bool found = false;
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'orders'");
            if (!exists.Step()) return;
            TStatement probe(db, "SELECT 1 FROM orders WHERE id = ?");
            probe.Bind(1, order);
            found = probe.Step();
        });
        return found;
    };
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const TTrackerEntry& e : ReadVendorEdiFile(path.filename().string(), text, vendor, orderExists))
            AddTrackerEntry(catalogue, e);
        // The new name ends in .read and no longer passes the extension test, so a later run skips
        // the file. It comes after the entries are stored: a run that breaks off in between reads
        // the file again and does not lose it.
        fs::rename(path, path.string() + ".read", error);
    }
}

// The stored fields with the status (10), its code (5) and text (6) replaced.
std::string FailedFields(const std::string& fields, int code, const std::string& why)
{
    // The old lines must go, because StoredValue takes the first match and the new ones are added
    // at the end. The tests hold the space and the line start, so "5 " drops neither tag 15 nor
    // tag 50. The reason must be a single line, or its rest would be read as a field.
    std::istringstream in(fields);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("10 ", 0) != 0 && line.rfind("5 ", 0) != 0 && line.rfind("6 ", 0) != 0) kept += line + "\n";
    return kept + "10 i 2\n5 i " + std::to_string(code) + "\n6 t " + why + "\n";
}

// Written under a temporary name and renamed, readable by the owner only;
// false when it could not be stored.
bool StoreInterchange(const fs::path& folder, const std::string& name, const edifact::TInterchange& interchange)
{
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path target = folder / (name + ".edi");
    // The leading dot and the .tmp ending keep a half-written file from looking like a finished
    // .edi one.
    const fs::path temporary = folder / ("." + name + ".tmp");
    {
        // The inner block closes the stream before the rename. A folder that could not be created
        // shows up here as well, since the open and then the flush fail.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << edifact::WriteInterchange(interchange);
        if (!out.flush()) return false;
    }
    // Permissions are set before the rename, so the file does not appear under its final name with
    // wider ones. If setting them fails, the rename is skipped and the caller keeps its entries.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    if (!error) fs::rename(temporary, target, error);
    return !error;
}

edifact::TInterchange NewInterchange(int64_t vendor, const std::string& reference)
{
    edifact::TInterchange interchange;
    // Vendor 111 and job 7 give a header such as UNB+UNOC:3+HALVEX+111+240101:1200+7. The
    // reference is the job id, which also names the file.
    interchange.header = {{"UNOC", "3"}, {"HALVEX"}, {std::to_string(vendor)},
                          {FormatDateTime("yymmdd", halvex::Now()), FormatDateTime("hhnn", halvex::Now())}, {reference}};
    return interchange;
}

// The vendor's tracker entries of a schema in a status whose tag (3 an
// order, 11 a claim) is among the ids (all when none).
std::vector<std::pair<int64_t, std::string>> EntriesToSend(TCatalogue& catalogue, int schema, int64_t vendor,
                                                           const std::string& status, int tag,
                                                           const std::vector<int64_t>& ids)
{
    std::vector<std::pair<int64_t, std::string>> found;  // entry id, fields
    catalogue.WithDatabase([&](sqlite3* db) {
        // Ordering by id fixes the order of the messages, which the writers number 1, 2, 3 as they
        // go.
        TStatement all(db, "SELECT id, fields FROM edi_tracker WHERE schema = ? AND vendor = ? ORDER BY id");
        all.Bind(1, int64_t{schema}).Bind(2, vendor);
        while (all.Step()) {
            const std::string fields = all.Text(1);
            if (editdel::StoredValue(fields, 10) != status) continue;
            const std::string id = editdel::StoredValue(fields, tag);
            // With no ids, each entry in the wanted status is taken. With ids, one whose tag is
            // missing reads as 0 and is left out unless 0 was asked for.
            if (!ids.empty() && std::find(ids.begin(), ids.end(), std::atoll(id.c_str())) == ids.end()) continue;
            found.emplace_back(all.Int(0), fields);
        }
    });
    return found;
}

// Sends a vendor's approved orders (schema 20, status 1) as one ORDERS interchange. The file is
// stored first and the database changed after, so an order is not marked as sent without a file.
void WriteOrders(TCatalogue& catalogue, const fs::path& folder, int64_t vendor, const std::vector<int64_t>& ids,
                 int64_t jobId)
{
    const std::vector<std::pair<int64_t, std::string>> approved = EntriesToSend(catalogue, 20, vendor, "1", 3, ids);
    if (approved.empty()) return;
    const std::string san = VendorSAN(catalogue, vendor);
    if (san.empty()) {
        // A vendor without a SAN cannot be addressed: the orders stay, failed with code 8.
        catalogue.WithDatabase([&](sqlite3* db) {
            TTransaction transaction(db);
            // Only status, code and text change. The entries leave status 1, so a later order job
            // does not pick them up while they stand as failed.
            for (const auto& [entry, fields] : approved)
                TStatement(db, "UPDATE edi_tracker SET fields = ? WHERE id = ?")
                    .Bind(1, FailedFields(fields, 8, "Vendor " + std::to_string(vendor) + " has no SAN"))
                    .Bind(2, entry)
                    .Run();
            transaction.Commit();
        });
        return;
    }
    const std::string reference = std::to_string(jobId);
    edifact::TInterchange interchange = NewInterchange(vendor, reference);
    int number = 0;
    for (const auto& [entry, fields] : approved) {
        edifact::TMessage message;
        message.reference = std::to_string(++number);
        message.identifier = {"ORDERS", "D", "96A", "UN", "EAN008"};
        // BGM carries the order number from tag 30, RFF the order id from tag 3, and NAD addresses
        // the vendor by its SAN.
        message.segments = {{"BGM", {{"220"}, {editdel::StoredValue(fields, 30)}, {"9"}}},
                            {"DTM", {{"137", FormatDateTime("yyyymmdd", halvex::Now()), "102"}}},
                            {"RFF", {{"ON", editdel::StoredValue(fields, 3)}}},
                            {"NAD", {{"SU"}, {san, "", "31B"}}},
                            {"UNS", {{"S"}}}};
        interchange.messages.push_back(std::move(message));
    }
    // When the file could not be stored, the entries stay approved and can go out with another
    // job.
    if (!StoreInterchange(folder, "orders-" + reference, interchange)) return;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        for (const auto& [entry, fields] : approved) {
            TStatement(db, "DELETE FROM edi_tracker WHERE id = ?").Bind(1, entry).Run();
            // The entry goes and the order is marked as sent in the same transaction, so neither
            // happens without the other.
            if (editdel::HasTable(db, "orders")) SetOrderSentByJob(db, std::atoll(editdel::StoredValue(fields, 3).c_str()), nullptr);
        }
        transaction.Commit();
    });
}

// "Quorl.exe -v N [-i ids]": the vendor's claims not yet sent (status 0), or
// those claim ids, as one OSTENQ interchange; the claims sent leave the list.
void WriteClaims(TCatalogue& catalogue, const fs::path& folder, int64_t vendor, const std::vector<int64_t>& ids,
                 int64_t jobId)
{
    // Works as WriteOrders does, but for status 0, with tag 11 as the claim id and with no SAN
    // needed: NAD names the vendor by its number.
    const std::vector<std::pair<int64_t, std::string>> claims = EntriesToSend(catalogue, 28, vendor, "0", 11, ids);
    if (claims.empty()) return;
    const std::string reference = std::to_string(jobId);
    edifact::TInterchange interchange = NewInterchange(vendor, reference);
    int number = 0;
    for (const auto& [entry, fields] : claims) {
        edifact::TMessage message;
        message.reference = std::to_string(++number);
        message.identifier = {"OSTENQ", "D", "96A", "UN", "EAN003"};
        // Elements count by position, so the empty {} groups in IMD and FTX must stay, or the
        // title (tag 9) and the issue text (tag 13) would move to another element.
        message.segments = {{"BGM", {{"22E"}, {editdel::StoredValue(fields, 11)}, {"9"}}},
                            {"DTM", {{"137", FormatDateTime("yyyymmdd", halvex::Now()), "102"}}},
                            {"NAD", {{"SU"}, {std::to_string(vendor), "", "91"}}},
                            {"IMD", {{"F"}, {}, {"", "", "", editdel::StoredValue(fields, 9)}}},
                            {"FTX", {{"AAI"}, {}, {}, {editdel::StoredValue(fields, 13)}}}};
        interchange.messages.push_back(std::move(message));
    }
    if (!StoreInterchange(folder, "claims-" + reference, interchange)) return;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Only the tracker entries are deleted; the claim records themselves are not touched here.
        for (const auto& [entry, fields] : claims) TStatement(db, "DELETE FROM edi_tracker WHERE id = ?").Bind(1, entry).Run();
        transaction.Commit();
    });
}

// Control characters as "?", so that the text stays one line.
std::string Shown(std::string text)
{
    // Where char is signed, a byte from 0x80 up would compare as below 0x20 without the cast, and
    // accented letters would turn into "?".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

// The vendor's sub-directory of the job's exchange when it could leave the
// vendor's folder ("..", a leading "/", a backslash, a control character);
// empty when it is safe or not set.
std::string UnsafeSubdirectory(TCatalogue& catalogue, const std::string& program, const std::string& arguments,
                               int64_t vendor)
{
    // Each program has its own vendor field for the sub-directory. The last two serve Fendle.exe,
    // the one other program RunSchedulerJobs lets through, and "-p 1" chooses between them.
    const int32_t tag = program == "Murbel.exe"   ? 62
                        : program == "Plavo.exe"  ? 64
                        : program == "Quorl.exe"  ? 102
                        : program == "Sotrak.exe" ? 108
                        : arguments.find("-p 1") != std::string::npos ? 78
                                                                      : 76;
    const std::string folder = VendorText(catalogue, vendor, tag);
    // "in/daily" passes, "/in" and "../in" do not. As ".." is searched for anywhere, a name like
    // "a..b" is refused too.
    const bool unsafe = folder.find("..") != std::string::npos || (!folder.empty() && folder.front() == '/') ||
                        folder.find('\\') != std::string::npos ||
                        std::any_of(folder.begin(), folder.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return unsafe ? folder : "";
}

}  // namespace editjobs

// Runs the jobs that are due and gives their number, counting those that ended in a failure entry.
// Each goes through the same steps: vendor number, sub-directory check, the work itself, then
// removal of its row.
int RunSchedulerJobs(TCatalogue& catalogue, const std::string& dataDir)
{
    namespace fs = std::filesystem;
    int run = 0;
    for (const editjobs::TJob& job : editjobs::PendingJobs(catalogue)) {
        // Timed jobs and, just below, programs not known here are passed over with their rows left
        // in schedulers, and they do not count as run.
        if (job.Timed) continue;
        const bool incoming = job.Program == "Murbel.exe" || job.Program == "Sotrak.exe";
        const bool marcOrders = job.Program == "Fendle.exe";
        if (!incoming && !marcOrders && job.Program != "Plavo.exe" && job.Program != "Quorl.exe") continue;
        std::vector<int64_t> ids;
        const int64_t vendor = editjobs::VendorOf(job.Arguments, ids);
        // Needed for the failure entries below, so that the error appears in the database where
        // the job's own results would be looked for.
        const int schema = job.Program == "Plavo.exe"    ? 20
                           : job.Program == "Quorl.exe"  ? 28
                           : job.Program == "Murbel.exe" ? 19
                           : marcOrders                  ? 27
                                                         : 38;
        // VendorOf gives -1 here, so the failure is filed under vendor 0, with status 2 and the
        // argument text to tell which job it was.
        if (vendor < 0) {
            // Only a vendor number names a folder.
            AddTrackerEntry(catalogue, {schema, 0, {{10, 'i', "2"}, {5, 'i', "2"},
                                                    {6, 't', "No vendor number in \"" + job.Arguments + "\""}}});
        } else if (const std::string folder = editjobs::UnsafeSubdirectory(catalogue, job.Program, job.Arguments, vendor);
                   !folder.empty()) {
            // The vendor's folder on the FTP server must stay inside it.
            AddTrackerEntry(catalogue, {schema, vendor, {{10, 'i', "2"}, {5, 'i', "2"},
                                                         {6, 't', "Sub-directory \"" + editjobs::Shown(folder) + "\" is not allowed"}}});
        } else if (marcOrders) {
            // "-p 1" asks for the MARC requests, kept apart from the order files.
            const fs::path in = fs::path(dataDir) / "edi" / "in" / std::to_string(vendor);
            // The last argument and the requests folder belong together: both are used for "-p 1"
            // and neither without it.
            if (job.Arguments.find("-p 1") == std::string::npos) LoadMARCOrderFiles(catalogue, in, vendor);
            else LoadMARCOrderFiles(catalogue, in / "requests", vendor, true);
        } else if (incoming) {
            editjobs::ReadIncoming(catalogue, fs::path(dataDir) / "edi" / "in" / std::to_string(vendor), vendor);
        } else if (job.Program == "Quorl.exe") {
            editjobs::WriteClaims(catalogue, fs::path(dataDir) / "edi" / "out" / std::to_string(vendor), vendor, ids,
                                  job.Id);
        } else {
            editjobs::WriteOrders(catalogue, fs::path(dataDir) / "edi" / "out" / std::to_string(vendor), vendor, ids,
                                  job.Id);
        }
        // The row goes after the work and also when the job failed, so a job with bad arguments
        // does not add the same failure entry on the next run.
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement(db, "DELETE FROM schedulers WHERE id = ?").Bind(1, job.Id).Run();
        });
        ++run;
    }
    return run;
}

// The table holds a single row with id 1, so setting the folder again replaces the earlier one.
void SetEdiJobFolder(TCatalogue& catalogue, const std::string& dataDir)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "CREATE TABLE IF NOT EXISTS edi_job_settings(id INTEGER PRIMARY KEY, folder TEXT NOT NULL)").Run();
        TStatement(db, "INSERT OR REPLACE INTO edi_job_settings(id, folder) VALUES(1, ?)").Bind(1, dataDir).Run();
    });
}

// Gives 0 both when no folder is set and when no job was due.
int RunEdiJobsIfSet(TCatalogue& catalogue)
{
    std::string folder;
    // The folder is copied out and the callback left before the jobs start, since they make
    // WithDatabase calls of their own.
    catalogue.WithDatabase([&](sqlite3* db) {
        if (!editdel::HasTable(db, "edi_job_settings")) return;
        TStatement find(db, "SELECT folder FROM edi_job_settings WHERE id = 1");
        if (find.Step()) folder = find.Text(0);
    });
    return folder.empty() ? 0 : RunSchedulerJobs(catalogue, folder);
}

std::string ShowInterchange(const std::string& text)
{
    edifact::TServiceCharacters characters;
    // The service characters found while reading are used again for writing, so a text with
    // separators of its own is shown with those and its released characters are released again.
    const std::vector<edifact::TSegment> segments = edifact::ReadSegments(text, &characters);
    std::string shown;
    for (const edifact::TSegment& segment : segments) shown += edifact::WriteSegment(segment, characters) + "\n";
    return shown;
}

int LoadDemoEdifactTracker(TCatalogue& catalogue)
{
    constexpr int64_t kVendor = 111;
    bool empty = true;
    // Only this vendor's entries are counted: those LoadDemoEdiTracker stored for other vendors do
    // not stop the filling, while a second call finds its own and returns 0.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "CREATE TABLE IF NOT EXISTS edi_tracker(id INTEGER PRIMARY KEY, schema INTEGER NOT NULL,"
                       " vendor INTEGER NOT NULL, fields TEXT NOT NULL)")
            .Run();
        TStatement count(db, "SELECT COUNT(*) FROM edi_tracker WHERE vendor = ?");
        count.Bind(1, kVendor);
        empty = count.Step() && count.Int(0) == 0;
    });
    if (!empty) return 0;
    // Fourteen digits, the form of a 'd' field: on 1 March 2024 this is 20240301093000. The
    // entries share it, so only the day varies between runs.
    const std::string day = FormatDateTime("yyyymmdd", halvex::Date()) + "093000";
    const auto i = [](int tag, int64_t v) { return TTrackerField{tag, 'i', std::to_string(v)}; };
    const auto t = [](int tag, std::string v) { return TTrackerField{tag, 't', std::move(v)}; };
    const auto d = [&day](int tag) { return TTrackerField{tag, 'd', day}; };
    const std::vector<TTrackerEntry> entries = {
        // Invoices created, created with errors, failed; the last one a job holds.
        {19, kVendor, {t(2, "INV-7520"), t(7, "20240301"), i(10, 0), t(24, "invoic-111-a.edi")}},
        {19, kVendor, {t(2, "INV-7521"), t(7, "20240302"), i(10, 1), i(5, 3), t(6, "ZEN-9"), t(24, "invoic-111-a.edi")}},
        {19, kVendor, {t(2, ""), i(10, 2), i(5, 1), t(6, "55001"), t(24, "invoic-111-b.edi")}},
        {19, kVendor, {t(2, "INV-7522"), t(7, "20240304"), i(10, 0), t(24, "invoic-111-c.edi"), i(90, 1)}},
        // Orders: two approved, one needing approval, one that failed to go out.
        {20, kVendor, {i(3, 5660), t(30, "5660"), i(10, 1), d(8)}},
        {20, kVendor, {i(3, 5661), t(30, "5661"), i(10, 1), d(8)}},
        {20, kVendor, {i(3, 5662), t(30, "5662"), i(10, 0), d(8)}},
        {20, kVendor, {i(3, 5663), t(30, "5663"), i(10, 2), i(5, 8), t(6, "vendor 111"), d(8)}},
        // Claims: not transmitted, error sending, and one without a claim.
        {28, kVendor, {i(11, 9101), t(9, "Zenith Quarterly"), t(13, "v.4 no.1"), i(10, 0), d(12)}},
        {28, kVendor, {i(11, 9102), t(9, "Zenith Quarterly"), t(13, "v.4 no.2"), i(10, 1), i(5, 7), d(12)}},
        {28, kVendor, {t(9, "Zenith Review"), t(13, "no.7"), i(10, 1), d(12)}},
        // The print queues: order 5022 and one whose order is gone; claims of two vendors' titles.
        {22, kVendor, {i(3, 5022), t(30, "ED-5022"), d(8)}},
        {22, kVendor, {i(3, 5669), t(30, "5669"), d(8)}},
        {29, kVendor, {i(11, 9103), t(9, "Zenith Quarterly"), t(13, "v.4 no.3"), d(12)}},
        // MARC orders: one ordered, and one without an order sharing its record (15804 on a Bib delete).
        {27, kVendor, {i(3, 5022), i(4, 1), t(30, "ED-5022"), t(9, "Zenith Atlas"), i(10, 2), i(14, 7),
                       t(24, "marc-111.mrc"), d(8)}},
        {27, kVendor, {i(3, 0), i(4, 0), t(9, "Zenith Atlas"), i(10, 0), i(14, 7), t(24, "marc-111.mrc"), d(8)}},
        // An order response: accepted, nothing dispatched yet (0 is shown), two ordered, a note.
        {38, kVendor, {i(3, 5022), i(4, 1), t(30, "ED-5022"), t(9, "Zenith Atlas"), i(10, 3), i(17, 0), i(26, 2),
                       t(21, "Ships in May"), t(24, "ordrsp-111.edi"), d(25)}},
    };
    // The entries go in as listed, each in a transaction of its own within AddTrackerEntry.
    for (const TTrackerEntry& e : entries) AddTrackerEntry(catalogue, e);
    AddDemoEdifactClaims(catalogue);
    // Counts the tracker entries of the list above, not what AddDemoEdifactClaims puts in.
    return static_cast<int>(entries.size());
}

}  // namespace halvex::server
