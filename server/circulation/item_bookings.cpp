/*
 * Stores item bookings in one table, finds them by item, presents each as a GRS-1 record and
 * applies inserts, replacements and deletions. UpdateItemBooking reads the fields out of the
 * element list, checks them and writes the row within one database callback. Once that has
 * succeeded, KeepItemCurrent rewrites the booking elements in the item's own details. All times
 * are text of the form yyyymmddhhnnss, so plain string comparison, in C++ and in SQL alike, is
 * comparison in time. Search, present and update each create the table first, so none of them
 * depends on another having run before.
 */
#include "server/circulation/item_bookings.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/circ_wire.h"
#include "server/circulation/circulation.h"
#include "server/database_names.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr const char* kBookingSchema = "1.2.840.10003.13.1000.24.25";
constexpr int kUseItemNumber = 12;

// Harmless to repeat. The item column holds items.id while patron holds a barcode as text. As an
// INTEGER PRIMARY KEY, id is SQLite's rowid, which is why the insert can read the new booking's id
// from sqlite3_last_insert_rowid.
void EnsureBookingTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS item_bookings(id INTEGER PRIMARY KEY, item INTEGER NOT NULL,"
                   " patron TEXT NOT NULL, prep TEXT NOT NULL, start TEXT NOT NULL, finish TEXT NOT NULL,"
                   " inspect TEXT NOT NULL, pickup INTEGER NOT NULL, notes TEXT NOT NULL)")
        .Run();
}

// PresentItemBooking fills this by position, so the order of the members matters: Notes stands
// before Pickup here, although the query there selects pickup before notes.
struct TBooking {
    int64_t Id = -1;
    std::string Patron, ItemBarcode, Prep, Start, End, Inspect, Notes;
    int64_t Pickup = 0;
};

// (4, tag) of an element list as text: a string, a number or a date.
std::optional<std::string> FieldText(const TBERValue& list, int tag)
{
    // The first element with the tag decides. If its content is missing or of another kind, the
    // answer is nullopt and later elements with the same tag are not tried.
    for (const TBERValue& element : list.Items()) {
        if (SlotOf(element, 0).GetInt() != 4) continue;
        const TBERValue& tagValue = SlotOf(element, 1);
        if (!tagValue.IsPresent() || tagValue.GetChoice() != 2 || tagValue.GetAlternative().GetInt() != tag) continue;
        const TBERValue& content = SlotOf(element, 3);
        if (!content.IsPresent()) return std::nullopt;
        const int kind = content.GetChoice();
        // Numbers come back as text so that one function serves every field; the pickup location
        // 10001 becomes "10001" and UpdateItemBooking parses it again.
        if (kind == -2) return std::to_string(content.GetAlternative().GetInt());
        if (kind == -27 || kind == -24) return content.GetAlternative().GetText();
        return std::nullopt;
    }
    return std::nullopt;
}

int64_t ItemOfBarcode(sqlite3* db, const std::string& barcode)
{
    // If several items share a barcode, the one with the lowest id is taken. Callers test for a
    // negative result.
    TStatement find(db, "SELECT id FROM items WHERE barcode = ? ORDER BY id LIMIT 1");
    find.Bind(1, barcode);
    return find.Step() ? find.Int(0) : -1;
}

// The other booking of the item whose period meets [prep, inspect); empty when none.
std::string Overlap(sqlite3* db, int64_t item, int64_t self, const std::string& prep, const std::string& inspect)
{
    // Two periods meet when each begins before the other ends. With 08:00 to 12:00 booked, a new
    // period from 12:00 to 15:00 passes, because 12:00 < 12:00 is false; one from 11:00 is
    // refused. Note the binding order: the new inspect goes with the stored prep, and the new prep
    // with the stored inspect. Excluding self lets a replacement overlap its own old row.
    TStatement find(db, "SELECT id, prep, inspect FROM item_bookings WHERE item = ? AND id <> ?"
                        " AND prep < ? AND ? < inspect ORDER BY prep LIMIT 1");
    find.Bind(1, item).Bind(2, self).Bind(3, inspect).Bind(4, prep);
    if (!find.Step()) return "";
    return "the item is booked from " + find.Text(1) + " to " + find.Text(2) + " (booking " +
           std::to_string(find.Int(0)) + ")";
}

// (4, 167) the number of the item's bookings, (4, 199) the next booked start.
void KeepItemCurrent(TCatalogue& catalogue, int64_t item)
{
    TItemCopy copy;
    copy.Id = item;
    int64_t count = 0;
    std::string next;
    catalogue.WithDatabase([&](sqlite3* db) {
        ReadItemDetails(db, copy);
        TStatement all(db, "SELECT start FROM item_bookings WHERE item = ? ORDER BY start");
        all.Bind(1, item);
        const std::string now = FormatDateTime("yyyymmddhhnnss", Now());
        while (all.Step()) {
            ++count;
            // Rows come in order of start, so the first one not before now is the next booking and
            // later ones only add to the count.
            if (next.empty() && all.Text(0) >= now) next = all.Text(0);
        }
    });
    std::vector<TBERValue> elements;
    // The item's other elements are carried over in their order, while the old 167 and 199 are
    // left out. They are added afresh below, so repeated changes do not pile up duplicates. An
    // item without details starts from an empty list.
    if (copy.Details)
        for (const TBERValue& element : copy.Details->Elements) {
            const TBERValue& tag = SlotOf(element, 1);
            // A tag that is not numeric becomes -1, matches neither number and is therefore kept.
            const int64_t number = tag.IsPresent() && tag.GetChoice() == 2 ? tag.GetAlternative().GetInt() : -1;
            if (SlotOf(element, 0).GetInt() == 4 && (number == 167 || number == 199)) continue;
            elements.push_back(element);
        }
    // The two elements are independent: an item whose only booking has already started gets a
    // count of 1 and no next start.
    if (count > 0) elements.push_back(GrsElement(167, 1, GrsNumber(count)));
    if (!next.empty()) elements.push_back(GrsElement(199, 1, TBERValue::Choice(-24, TBERValue::Text(next))));
    SetItemDetails(catalogue, item, elements);
}

}  // namespace

bool IsItemBookingDatabase(const std::string& name) { return IsDatabaseNamed(name, {kItemBookingDatabase}); }

TRecordIds SearchItemBookings(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseItemNumber) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBookingTables(db);
        TStatement find(db, "SELECT id FROM item_bookings WHERE item = ? ORDER BY prep, id");
        // A term that does not begin with a number is read as 0.
        find.Bind(1, std::atoll(query.Term.c_str()));
        while (find.Step()) ids.push_back(find.Int(0));
    });
    // The result set keeps the server's order; the ids only name the rows.
    return ids;
}

TBERValue PresentItemBooking(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::optional<TBooking> booking;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBookingTables(db);
        // Because of the join, a booking whose item row no longer exists is answered like a
        // deleted booking, with diagnostic 14 below.
        TStatement find(db, "SELECT b.patron, i.barcode, b.prep, b.start, b.finish, b.inspect, b.pickup, b.notes"
                            " FROM item_bookings b JOIN items i ON i.id = b.item WHERE b.id = ?");
        find.Bind(1, id);
        if (!find.Step()) return;
        booking = TBooking{id,          find.Text(0), find.Text(1), find.Text(2), find.Text(3),
                           find.Text(4), find.Text(5), find.Text(7), find.Int(6)};
    });
    if (!booking) return TBERValue::Choice(2, circ_wire::DiagRec(14, "booking " + std::to_string(id) + " is gone"));
    const auto date = [](const std::string& stamp) { return TBERValue::Choice(-24, TBERValue::Text(stamp)); };
    std::vector<TBERValue> elements;
    // The trailing 1 puts the schema under tag type 1, which keeps it apart from the booking's id,
    // also tag 1, on the next line.
    elements.push_back(GrsElement(1, 1, GrsText(kBookingSchema), 1));
    elements.push_back(GrsElement(1, 1, GrsNumber(booking->Id)));
    elements.push_back(GrsElement(2, 1, GrsText(booking->Patron)));
    elements.push_back(GrsElement(3, 1, GrsText(booking->ItemBarcode)));
    elements.push_back(GrsElement(4, 1, date(booking->Prep)));
    elements.push_back(GrsElement(5, 1, date(booking->Start)));
    elements.push_back(GrsElement(6, 1, date(booking->End)));
    elements.push_back(GrsElement(7, 1, date(booking->Inspect)));
    elements.push_back(GrsElement(8, 1, GrsNumber(booking->Pickup)));
    // Empty notes are left out; FieldText then finds nothing and an update reads them as empty
    // again.
    if (!booking->Notes.empty()) elements.push_back(GrsElement(9, 1, GrsText(booking->Notes)));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

TBookingUpdateResult UpdateItemBooking(TCatalogue& catalogue, int action, const std::string& recordId,
                                       const TBERValue& list)
{
    // The result starts as a refusal. The returns inside the callback leave only the callback, so
    // a refusal just sets AddInfo and falls through to the Success test at the end.
    TBookingUpdateResult result;
    // An insert has no row of its own to exclude, so -1 is passed on to Overlap.
    const int64_t id = action == 1 ? -1 : std::atoll(recordId.c_str());
    int64_t item = -1;
    const std::string now = FormatDateTime("yyyymmddhhnnss", catalogue.Circulation().Now());
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBookingTables(db);
        if (action == 3) {
            TStatement owner(db, "SELECT item FROM item_bookings WHERE id = ?");
            owner.Bind(1, id);
            if (!owner.Step()) {
                result.AddInfo = "booking " + recordId + " is not known";
                return;
            }
            // The item must be read before the row goes, since KeepItemCurrent needs it
            // afterwards. A deletion does not look at the element list.
            item = owner.Int(0);
            TStatement remove(db, "DELETE FROM item_bookings WHERE id = ?");
            remove.Bind(1, id).Run();
            result = {true, id, ""};
            return;
        }
        // The list is the whole new booking, for a replacement too: a field it lacks becomes empty
        // or 0 and does not keep its stored value.
        TBooking b;
        b.Patron = FieldText(list, 2).value_or("");
        b.ItemBarcode = FieldText(list, 3).value_or("");
        b.Prep = FieldText(list, 4).value_or("");
        b.Start = FieldText(list, 5).value_or("");
        b.End = FieldText(list, 6).value_or("");
        b.Inspect = FieldText(list, 7).value_or("");
        b.Pickup = std::atoll(FieldText(list, 8).value_or("0").c_str());
        b.Notes = FieldText(list, 9).value_or("");
        item = ItemOfBarcode(db, b.ItemBarcode);
        if (item < 0) {
            result.AddInfo = "item " + b.ItemBarcode + " is not known";
            return;
        }
        // Start and end need no test for emptiness, because an empty string sorts before any time
        // and breaks the chain. The last comparison refuses a period of no length, where all four
        // times are equal.
        if (b.Patron.empty() || b.Prep.empty() || b.Inspect.empty() || !(b.Prep <= b.Start && b.Start <= b.End &&
                                                                         b.End <= b.Inspect && b.Prep < b.Inspect)) {
            result.AddInfo = "the booking needs a patron and its times in order";
            return;
        }
        // Stays empty for an insert, so the preparation time always differs from it and the test
        // against now applies. A replacement skips that test only if its preparation time is
        // unchanged.
        std::string storedPrep;
        if (action == 2) {
            TStatement exists(db, "SELECT prep FROM item_bookings WHERE id = ?");
            exists.Bind(1, id);
            if (!exists.Step()) {
                result.AddInfo = "booking " + recordId + " is not known";
                return;
            }
            storedPrep = exists.Text(0);
        }
        // A booking under way keeps its start; none starts in the past.
        if (b.Prep != storedPrep && b.Prep < now) {
            result.AddInfo = "the booking's preparation cannot start before now (" + now + ")";
            return;
        }
        if (const std::string overlap = Overlap(db, item, id, b.Prep, b.Inspect); !overlap.empty()) {
            result.AddInfo = overlap;
            return;
        }
        if (action == 1) {
            TStatement insert(db, "INSERT INTO item_bookings(item, patron, prep, start, finish, inspect, pickup, notes)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            insert.Bind(1, item).Bind(2, b.Patron).Bind(3, b.Prep).Bind(4, b.Start).Bind(5, b.End);
            insert.Bind(6, b.Inspect).Bind(7, b.Pickup).Bind(8, b.Notes).Run();
            result = {true, sqlite3_last_insert_rowid(db), ""};
        } else {
            TStatement replace(db, "UPDATE item_bookings SET item = ?, patron = ?, prep = ?, start = ?, finish = ?,"
                                   " inspect = ?, pickup = ?, notes = ? WHERE id = ?");
            replace.Bind(1, item).Bind(2, b.Patron).Bind(3, b.Prep).Bind(4, b.Start).Bind(5, b.End);
            replace.Bind(6, b.Inspect).Bind(7, b.Pickup).Bind(8, b.Notes).Bind(9, id).Run();
            result = {true, id, ""};
        }
    });
    if (result.Success) KeepItemCurrent(catalogue, item);
    return result;
}

int64_t AddDemoBooking(TCatalogue& catalogue, const std::string& itemBarcode, const std::string& patronBarcode,
                       const std::string& prep, const std::string& start, const std::string& end,
                       const std::string& inspect, int pickup)
{
    const auto text = [](int tag, const std::string& value) {
        return GrsElement(tag, 1, TBERValue::Choice(-27, TBERValue::Text(value)));
    };
    // Builds the same element list that an update carries, so a demo booking passes all the usual
    // checks. If it is refused, for example because prep lies before now, the result is -1.
    TBERValue list = TBERValue::SequenceOf({text(2, patronBarcode), text(3, itemBarcode), text(4, prep),
                                            text(5, start), text(6, end), text(7, inspect),
                                            GrsElement(8, 1, GrsNumber(pickup))});
    return UpdateItemBooking(catalogue, 1, "", list).Id;
}

}  // namespace halvex::server
