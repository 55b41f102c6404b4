/*
 * Reads a binding list from its tagged elements and writes it over the stored one, or just
 * releases it. UpdateBindingList goes by action: 5 frees the session's lock, 2 needs that lock, 1
 * makes a new row. Actions 1 and 2 then share WriteSavedList, which deletes the titles and copies
 * under the row and inserts the sent ones within the caller's transaction. ReadSavedList,
 * ReadSavedTitle and ReadSavedCopy follow the nesting of the elements by way of the small Saved
 * readers, which the invoice saves use as well. A replaced list's lock is given up after the
 * commit, and not when the save was refused.
 */
#include "server/customer/binding.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/circulation/circ_search_support.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "server/customer/binding_internal.h"

namespace halvex::server {

namespace binding_detail {

// --- saves -------------------------------------------------------------------

struct TSavedCopy {
    // Id 0 means a copy that has no stored row yet. NoteSheets is counted from the note elements,
    // not sent as a number.
    int64_t Id = 0, Location = 0, Status = 0, NoteSheets = 0, NoteCost = 0, CopyKey = 0;
    // Optional, so that a correction of zero, which gets a row, differs from none sent, which gets
    // no row.
    std::optional<int64_t> Correction;
    std::string Volume, Issues, Barcode;
    std::vector<int64_t> IssueIds;
    std::vector<std::string> Notes;
};

struct TSavedTitle {
    int64_t BibId = 0, Status = 0, QelCopies = 0, QelType = 0, ParticipantCopies = 0, ParticipantType = 0, Size = 0,
            Colour = 0, EligibleKey = 0;
    std::string OrderLines, Title, Lccn, StandardNumber, MarcFormat, Country, Remarks;
    std::vector<int64_t> QelAttributes, ParticipantAttributes;
    std::vector<TSavedCopy> Copies;
};

// Sent and Due are kept as the text received and go to a table of their own, not to the list's
// row.
struct TSavedList {
    int64_t Id = 0, Type = 0, Binder = 0, Scope = 0, Status = 0;
    std::string ListId, Currency, Sent, Due;
    std::vector<TSavedTitle> Titles;
};

// An element of another tag type, or with a tag that is not numeric, gives -1. No case in the
// readers matches that, so such elements are passed over.
int SavedTag(const TBERValue& element)
{
    const TBERValue& tag = SlotOf(element, 1);
    if (SlotOf(element, 0).GetInt() != 4 || !tag.IsPresent() || tag.GetChoice() != 2) return -1;
    return static_cast<int>(tag.GetAlternative().GetInt());
}

// Missing content, a subtree and text that is not a number all give 0, so callers cannot tell them
// from a 0 that was sent. A number sent as text is accepted.
int64_t SavedInt(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    if (!content.IsPresent()) return 0;
    if (content.GetChoice() == -2) return content.GetAlternative().GetInt();
    if (content.GetChoice() == 6) return 0;
    return BindingNumber(content.GetAlternative().GetText()).value_or(0);
}

// An integer, a subtree or an amount with a unit gives an empty string, so a number meant as text
// has to arrive as text.
std::string SavedText(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    if (!content.IsPresent() || content.GetChoice() == -2 || content.GetChoice() == 6 || content.GetChoice() == 1)
        return "";
    return content.GetAlternative().GetText();
}

// Money is held in whole hundredths: 12.50 becomes 1250. The currency of the amount is dropped
// here, and content of another kind counts as 0.
int64_t SavedMoney(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    return content.IsPresent() && content.GetChoice() == 1 ? ProtocolHundredths(content.GetAlternative()) : 0;
}

// The pointer leads into the element's own tree, so it is good only while that element lives. It
// is nullptr when there is no subtree, which callers test first.
const TBERValue::TItems* SavedChildren(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    if (!content.IsPresent() || content.GetChoice() != 6) return nullptr;
    return &SlotOf(content.GetAlternative(), 0).Items();
}

// A repeated single value overwrites the earlier one, while issue ids (33) and notes (31) collect
// in the order sent.
TSavedCopy ReadSavedCopy(const TBERValue::TItems& elements)
{
    TSavedCopy copy;
    for (const TBERValue& e : elements) switch (SavedTag(e)) {
        case 26: copy.Location = SavedInt(e); break;
        case 27: copy.Volume = SavedText(e); break;
        case 28: copy.Issues = SavedText(e); break;
        case 29: copy.Status = SavedInt(e); break;
        case 33: copy.IssueIds.push_back(SavedInt(e)); break;
        case 30: copy.Correction = SavedMoney(e); break;
        case 31:
            ++copy.NoteSheets;
            copy.Notes.push_back(SavedText(e));
            break;
        case 32: copy.NoteCost = SavedMoney(e); break;
        case 38: copy.CopyKey = SavedInt(e); break;
        case 42: copy.Id = SavedInt(e); break;
        case 48: copy.Barcode = SavedText(e); break;
        default: break;
        }
    return copy;
}

// The save rewrites the whole title, so an element that was not sent is stored as zero or empty
// and not kept from before. A tag 25 without a subtree adds no copy.
TSavedTitle ReadSavedTitle(const TBERValue::TItems& elements)
{
    TSavedTitle t;
    for (const TBERValue& e : elements) switch (SavedTag(e)) {
        case 11: t.BibId = SavedInt(e); break;
        case 12: t.OrderLines = SavedText(e); break;
        case 13: t.Title = SavedText(e); break;
        case 14: t.Status = SavedInt(e); break;
        case 15: t.Remarks = SavedText(e); break;
        case 16: t.QelCopies = SavedInt(e); break;
        case 17: t.QelType = SavedInt(e); break;
        case 18: t.QelAttributes.push_back(SavedInt(e)); break;
        case 19: t.ParticipantCopies = SavedInt(e); break;
        case 20: t.ParticipantType = SavedInt(e); break;
        case 21: t.ParticipantAttributes.push_back(SavedInt(e)); break;
        case 22: t.Size = SavedInt(e); break;
        case 23: t.Colour = SavedInt(e); break;
        case 25:
            if (const auto* children = SavedChildren(e)) t.Copies.push_back(ReadSavedCopy(*children));
            break;
        case 41: t.EligibleKey = SavedInt(e); break;
        case 43: t.Country = SavedText(e); break;
        case 44: t.Lccn = SavedText(e); break;
        case 46: t.StandardNumber = SavedText(e); break;
        case 47: t.MarcFormat = SavedText(e); break;
        default: break;
        }
    return t;
}

// Goes down from the list to its titles (10) and their copies (25). The order sent is kept and
// decides the order of the new title rows.
TSavedList ReadSavedList(const TBERValue& list)
{
    TSavedList saved;
    for (const TBERValue& e : list.Items()) switch (SavedTag(e)) {
        case 1: saved.Id = SavedInt(e); break;
        case 2: saved.ListId = SavedText(e); break;
        case 3: saved.Type = SavedInt(e); break;
        case 4: saved.Binder = SavedInt(e); break;
        case 5: saved.Scope = SavedInt(e); break;
        case 6: saved.Currency = SavedText(e); break;
        case 7: saved.Status = SavedInt(e); break;
        case 8: saved.Sent = SavedText(e); break;
        case 9: saved.Due = SavedText(e); break;
        case 10:
            if (const auto* children = SavedChildren(e)) saved.Titles.push_back(ReadSavedTitle(*children));
            break;
        default: break;
        }
    return saved;
}

// Ids 3, 7 and 12 give "3,7,12"; no ids give an empty string.
std::string JoinIds(const std::vector<int64_t>& ids)
{
    std::string text;
    for (int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// One more than the highest id: rows 1, 2 and 5 give 6, an empty table gives 1. Insert the row
// before calling again, or the same id comes back. An SQL parameter cannot stand for a table name,
// so the name is joined into the text and callers pass a literal.
int64_t NextRow(sqlite3* db, const char* table)
{
    TStatement next(db, (std::string("SELECT coalesce(max(id), 0) + 1 FROM ") + table).c_str());
    return next.Step() ? next.Int(0) : 1;
}

// The titles and copies of row replaced by the saved ones; copies keep
// their ids (4,42), new ones take the next.
void WriteSavedList(sqlite3* db, const TSavedList& saved, int64_t row)
{
    // The row must exist already, as an UPDATE that matches nothing raises no error. List id, year
    // and creation date are not touched, so a replace keeps them.
    TStatement(db, "UPDATE binding_lists SET list_type = ?, binder = ?, scope = ?, status = ?, currency = ?"
                   " WHERE id = ?")
        .Bind(1, saved.Type)
        .Bind(2, saved.Binder)
        .Bind(3, saved.Scope)
        .Bind(4, saved.Status)
        .Bind(5, saved.Currency)
        .Bind(6, row)
        .Run();
    TStatement(db, "INSERT OR REPLACE INTO binding_list_dates VALUES(?, ?, ?)")
        .Bind(1, row)
        .Bind(2, saved.Sent)
        .Bind(3, saved.Due)
        .Run();
    // The deletes run from the leaves up. Charges, issues, notes and keys are found through
    // binding_bound_copies and binding_list_titles; emptying either of those first would leave
    // rows that belong to no copy.
    TStatement(db, "DELETE FROM binding_copy_charges WHERE copy IN (SELECT c.id FROM binding_bound_copies c"
                   " JOIN binding_list_titles t ON c.title = t.id WHERE t.list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_copy_issues WHERE copy IN (SELECT c.id FROM binding_bound_copies c"
                   " JOIN binding_list_titles t ON c.title = t.id WHERE t.list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_copy_notes WHERE copy IN (SELECT c.id FROM binding_bound_copies c"
                   " JOIN binding_list_titles t ON c.title = t.id WHERE t.list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_copy_keys WHERE copy IN (SELECT c.id FROM binding_bound_copies c"
                   " JOIN binding_list_titles t ON c.title = t.id WHERE t.list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_bound_copies WHERE title IN (SELECT id FROM binding_list_titles WHERE list = ?)")
        .Bind(1, row)
        .Run();
    // Remarks and order lines are found through the titles, so they too must go before
    // binding_list_titles is emptied.
    TStatement(db, "DELETE FROM binding_title_remarks WHERE title IN (SELECT id FROM binding_list_titles WHERE list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_title_order_lines WHERE title IN"
                   " (SELECT id FROM binding_list_titles WHERE list = ?)")
        .Bind(1, row)
        .Run();
    TStatement(db, "DELETE FROM binding_list_titles WHERE list = ?").Bind(1, row).Run();
    for (const TSavedTitle& t : saved.Titles) {
        // Titles get new row ids on each save, unlike copies, so a title's row id does not last
        // beyond the next replace.
        const int64_t titleRow = NextRow(db, "binding_list_titles");
        // The first reference, "5590 - 1" as the demo writes it or "5590-1"
        // as the client does, gives the title's order and line columns.
        const std::string first = t.OrderLines.substr(0, t.OrderLines.find(';'));
        size_t dash = first.find(" - "), width = 3;
        if (dash == std::string::npos) {
            dash = first.rfind('-');
            width = 1;
        }
        const std::string order = first.substr(0, dash);
        const int64_t line = dash == std::string::npos ? 0 : BindingNumber(first.substr(dash + width)).value_or(0);
        // Values go in by column position, so a change to the table needs the same change here and
        // in the binds.
        TStatement(db, "INSERT INTO binding_list_titles VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?)")
            .Bind(1, titleRow)
            .Bind(2, row)
            .Bind(3, t.BibId)
            .Bind(4, t.Title)
            .Bind(5, t.Status)
            .Bind(6, t.QelCopies)
            .Bind(7, t.QelType)
            .Bind(8, JoinIds(t.QelAttributes))
            .Bind(9, t.ParticipantCopies)
            .Bind(10, t.ParticipantType)
            .Bind(11, JoinIds(t.ParticipantAttributes))
            .Bind(12, t.Size)
            .Bind(13, t.Colour)
            .Bind(14, order)
            .Bind(15, line)
            .Bind(16, t.Lccn)
            .Bind(17, t.StandardNumber)
            .Bind(18, t.MarcFormat)
            .Bind(19, t.Country)
            .Bind(20, t.EligibleKey)
            .Run();
        if (!t.Remarks.empty())
            TStatement(db, "INSERT INTO binding_title_remarks VALUES(?, ?)").Bind(1, titleRow).Bind(2, t.Remarks).Run();
        // The invoice and the receipts go by order line: every reference is kept.
        if (t.OrderLines.find(';') != std::string::npos)
            TStatement(db, "INSERT INTO binding_title_order_lines VALUES(?, ?)")
                .Bind(1, titleRow)
                .Bind(2, t.OrderLines)
                .Run();
        for (const TSavedCopy& c : t.Copies) {
            int64_t copyRow = c.Id;
            // This list's old copies are already deleted, so an id found here belongs to a copy
            // written earlier in this pass or to another list, whose row is left alone. If copy 12
            // is sent twice, the first stays 12 and the second gets the highest id plus one.
            if (copyRow > 0) {
                TStatement taken(db, "SELECT 1 FROM binding_bound_copies WHERE id = ?");
                taken.Bind(1, copyRow);
                if (taken.Step()) copyRow = 0;  // a copy given twice keeps its first row
            }
            if (copyRow <= 0) copyRow = NextRow(db, "binding_bound_copies");
            TStatement(db, "INSERT INTO binding_bound_copies VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(1, copyRow)
                .Bind(2, titleRow)
                .Bind(3, c.Location)
                .Bind(4, c.Volume)
                .Bind(5, c.Issues)
                .Bind(6, c.Status)
                .Bind(7, c.Barcode)
                .Bind(8, c.NoteSheets)
                .Bind(9, c.NoteCost)
                .Run();
            // The ordered copy names the order line the binder bills the copy under.
            if (c.CopyKey > 0)
                TStatement(db, "INSERT INTO binding_copy_keys VALUES(?, ?)").Bind(1, copyRow).Bind(2, c.CopyKey).Run();
            if (c.Correction)
                TStatement(db, "INSERT INTO binding_copy_charges VALUES(?, ?)").Bind(1, copyRow).Bind(2, *c.Correction).Run();
            // The position keeps the order sent and starts at 0, unlike the attribute positions of
            // an invoice line, which start at 1.
            for (size_t i = 0; i < c.IssueIds.size(); ++i)
                TStatement(db, "INSERT INTO binding_copy_issues VALUES(?, ?, ?)")
                    .Bind(1, copyRow)
                    .Bind(2, static_cast<int64_t>(i))
                    .Bind(3, c.IssueIds[i])
                    .Run();
            for (size_t i = 0; i < c.Notes.size(); ++i)
                TStatement(db, "INSERT INTO binding_copy_notes VALUES(?, ?, ?)")
                    .Bind(1, copyRow)
                    .Bind(2, static_cast<int64_t>(i))
                    .Bind(3, c.Notes[i])
                    .Run();
        }
    }
}

// An absent qualifier or one of another kind gives no barcodes, and the save goes on without them.
std::vector<std::string> QualifierBarcodes(const TBERValue& qualifier)
{
    std::vector<std::string> barcodes;
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != "1.2.840.10003.10.1000.24.2" ||
        qualifier.GetEncoding() != 0 || qualifier.IsRawContent())
        return barcodes;
    for (const TBERValue& e : qualifier.GetContent().Items())
        if (SavedTag(e) == 36) barcodes.push_back(SavedText(e));
    return barcodes;
}

// The refusals of a list save are all made here with condition 1044, so the text alone tells them
// apart.
TAcqRecordUpdate BindingRefused(std::string why)
{
    TAcqRecordUpdate result;
    result.Condition = 1044;
    result.AddInfo = std::move(why);
    return result;
}

}  // namespace binding_detail

using namespace binding_detail;

bool IsBindingListDatabase(const std::string& name) { return IsDatabaseNamed(name, {kListsDatabase}); }

TAcqRecordUpdate UpdateBindingList(TCatalogue& catalogue, int action, const std::string& recordId,
                                   const TBERValue& list, const TBERValue& qualifier, const void* session,
                                   const std::string& user, const std::function<void(const std::string&)>& log)
{
    if (action != 1 && action != 2 && action != 5)
        return BindingRefused("action " + std::to_string(action) + " is not supported");
    const TSavedList saved = ReadSavedList(list);
    int64_t row = saved.Id;
    // A positive record id in the request wins over the id inside the list. For a new list NextRow
    // replaces both.
    if (const std::optional<int64_t> given = BindingNumber(recordId); given && *given > 0) row = *given;
    TRecordLocks& locks = catalogue.GetLocks();
    // A release does not open the database, so it answers with the id it was given, and a refusal
    // set by the test hook stays for the next real save.
    if (action == 5) {
        locks.Unlock(TRecordLocks::TKind::BindingList, row, session);
        TAcqRecordUpdate released;
        released.Success = true;
        released.Id = row;
        released.What = "Record released";
        if (log) log(user + " released binding list " + std::to_string(row));
        return released;
    }
    if (action == 2) {
        if (row <= 0) return BindingRefused("no record id to replace");
        // Asked first because it can name the holder. Once no other session has the list, a lock
        // found by IsLocked is this session's own.
        const std::string holder = locks.HeldByOther(TRecordLocks::TKind::BindingList, row, session);
        if (!holder.empty()) return BindingRefused(TRecordLocks::LockedText(row, holder));
        if (!locks.IsLocked(TRecordLocks::TKind::BindingList, row))
            return BindingRefused("record " + std::to_string(row) + " is not locked for update");
    }
    const std::vector<std::string> barcodes = QualifierBarcodes(qualifier);
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBindingTables(db);
        TTransaction transaction(db);
        // Deleting the row uses the refusal up. The delete has to be committed before the return,
        // or it would not last and the next save would be refused too.
        TStatement fault(db, "SELECT 1 FROM binding_save_fault");
        if (fault.Step()) {
            TStatement(db, "DELETE FROM binding_save_fault").Run();
            transaction.Commit();
            result = BindingRefused("the list save was refused (refused once by the test hook)");
            return;
        }
        if (action == 1) {
            if (saved.ListId.empty()) {
                result = BindingRefused("a new list needs its list id");
                return;
            }
            // Invoices and binding funds refer to a list by its list id and not by its row, so two
            // lists must not share one.
            TStatement taken(db, "SELECT 1 FROM binding_lists WHERE list_id = ?");
            taken.Bind(1, saved.ListId);
            if (taken.Step()) {
                result = BindingRefused("binding list " + saved.ListId + " exists");
                return;
            }
            int year = 0, month = 0, day = 0;
            DecodeDate(Now(), year, month, day);
            // Holds eight digits and the terminating zero: 5 March 2024 gives "20240305".
            char created[16];
            std::snprintf(created, sizeof created, "%04d%02d%02d", year, month, day);
            row = NextRow(db, "binding_lists");
            // Makes a bare row for WriteSavedList to update, which then sets type, binder, scope,
            // status and currency.
            TStatement(db, "INSERT INTO binding_lists VALUES(?, ?, 0, 0, 0, 0, '', ?, ?)")
                .Bind(1, row)
                .Bind(2, saved.ListId)
                .Bind(3, std::to_string(year))
                .Bind(4, std::string(created))
                .Run();
        } else {
            // Checked before writing, since WriteSavedList would otherwise insert titles under a
            // list that is not there.
            TStatement exists(db, "SELECT 1 FROM binding_lists WHERE id = ?");
            exists.Bind(1, row);
            if (!exists.Step()) {
                result = BindingRefused("record " + std::to_string(row) + " does not exist");
                return;
            }
        }
        WriteSavedList(db, saved, row);
        // Barcodes add to those of earlier saves, as WriteSavedList deletes none of them; one
        // already kept is passed over.
        for (const std::string& barcode : barcodes)
            TStatement(db, "INSERT OR IGNORE INTO binding_list_barcodes VALUES(?, ?)").Bind(1, row).Bind(2, barcode).Run();
        transaction.Commit();
        result.Success = true;
        result.Id = row;
        result.What = action == 1 ? "Record inserted" : "Record replaced";
        // Built from the tables after the commit, so the reply shows the list as stored and not as
        // sent.
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, ListRecord(db, row));
    });
    // A saved list is given free, as a released one.
    if (result.Success && action == 2) locks.Unlock(TRecordLocks::TKind::BindingList, row, session);
    // A refused save is not logged. A refused replace gets here with its lock still held, so the
    // session can send the list again.
    if (result.Success && log)
        log(user + (action == 1 ? " inserted" : " replaced") + " binding list " + saved.ListId + " at status " +
            std::to_string(saved.Status) + " with " + std::to_string(barcodes.size()) + " barcodes");
    return result;
}

void RefuseNextBindingListSave(TCatalogue& catalogue)
{
    // The refusal is a row in the database and waits there until an insert or replace uses it up.
    // Two calls before a save still refuse one save, since the save tests for a row and then
    // deletes all of them.
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBindingTables(db);
        TStatement(db, "INSERT OR REPLACE INTO binding_save_fault VALUES(1)").Run();
    });
}

}  // namespace halvex::server
