/*
 * Seeds demo patrons with full MARC records and manages the names and rows of kept patron-state
 * packages. AddCustomerPatrons looks up each customer by the first card's number, adds those
 * missing through the circulation desk, then builds the record around the id received and stores
 * it in two places. Package names are a fixed prefix plus a row id of `patron_states`; that table
 * is not created here, so the functions that read it first check that it exists.
 */
#include "server/customer/customer_patrons.h"

#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace {

using TSubfields = std::vector<std::pair<char, std::string>>;

// KeptPackageName writes this prefix and DeleteKeptPackage tests for it, so both have to use the
// same constant.
constexpr const char* kPackagePrefix = "patron-state-";

// Drops subfields without a value, so callers can pass all of them unconditionally. The field
// itself is added even if none remain. Order and repeated codes are kept, which the two 'a'
// subfields of 270 rely on.
void Add(TIsoRecord& record, const std::string& tag, const std::string& indicators, const TSubfields& subfields)
{
    TSubfields kept;
    for (const auto& subfield : subfields)
        if (!subfield.second.empty()) kept.push_back(subfield);
    record.Fields.push_back({tag, DataField(indicators, kept)});
}

// Filled by position in Customers(), so a member moved here would shift values into the wrong
// subfields of 719 without a compile error.
struct TGuarantor {
    std::string Name, ChineseName, Title, HKID, Address, Phone, ChineseTitle;
};

struct TCard {
    std::string Number, Reason, DisabledDate;
};

// Cards must hold at least one card, since AddCustomerPatrons takes the first as the patron's
// barcode without a check.
struct TDemoCustomer {
    std::string LastName, ChineseName, Title, ChineseTitle, Phone, Street, HKID;
    std::vector<TCard> Cards;
    int OptInStatus;
    std::string OptInDate, DisabledDate, DisabledReason;
    std::vector<TGuarantor> Guarantors;
    std::string Category, Nominator, ProgramId, DateJoined, District;
};

// `id` has to be the one the desk gave the patron, as it becomes field 001. `entered` and `expiry`
// are yyyymmdd texts, and the expiry is repeated on each card.
std::string Record(const TDemoCustomer& c, int64_t id, const std::string& entered, const std::string& expiry)
{
    TIsoRecord r;
    r.Leader = "00000nP   2200000   4500";
    r.Fields.push_back({"001", std::to_string(id)});
    r.Fields.push_back({"007", std::string(25, '0')});
    r.Fields.push_back({"008", entered + "0a000000101000"});
    // One 015 for each card. A card in use has no reason or date, so its field keeps only the
    // number and the expiry.
    for (const TCard& card : c.Cards)
        Add(r, "015", "  ", {{'a', card.Number}, {'d', card.DisabledDate}, {'f', expiry}, {'x', card.Reason}});
    // The status is converted to text and so is never empty: the third customer, with status 0 and
    // no dates, still gets 'a' and 'o'.
    Add(r, "017", "  ",
        {{'a', c.HKID}, {'d', c.DisabledDate}, {'o', std::to_string(c.OptInStatus)}, {'p', c.OptInDate},
         {'x', c.DisabledReason}});
    Add(r, "030", "  ", {{'a', "H"}});
    Add(r, "036", "  ", {{'a', "1"}, {'b', "0"}});
    Add(r, "039", "  ", {{'y', entered}, {'z', "admin"}});
    Add(r, "042", "  ", {{'a', entered}, {'b', expiry}, {'e', entered + "0930"}});
    Add(r, "100", "  ", {{'a', c.LastName}, {'e', c.Title}, {'d', "19800415"}, {'l', "eng"}, {'o', "Employed"}});
    Add(r, "111", "  ", {{'a', c.ChineseName}, {'f', c.ChineseTitle}});
    Add(r, "247", "  ", {{'a', "Main Library"}, {'b', "10000"}});
    Add(r, "248", "  ", {{'a', "Main Library"}, {'b', "10000"}});
    Add(r, "250", "  ", {{'a', c.District}});
    Add(r, "270", "1 ", {{'a', c.Street}, {'a', "Flat 8"}, {'b', "Hong Kong"}, {'d', "HK"}, {'e', "999077"},
                         {'k', c.Phone}});
    // Tested here because Add would otherwise leave an empty 303 for customers without a program;
    // only the first customer has one.
    if (!c.ProgramId.empty())
        Add(r, "303", "  ", {{'a', c.Category}, {'b', c.Nominator}, {'c', c.ProgramId}, {'d', c.DateJoined}});
    for (const TGuarantor& g : c.Guarantors)
        Add(r, "719", "  ",
            {{'a', g.Name}, {'b', g.ChineseName}, {'c', g.Title}, {'d', g.HKID}, {'e', g.Address}, {'f', g.Phone},
             {'h', g.ChineseTitle}});
    return BuildIso(r);
}

const std::vector<TDemoCustomer>& Customers()
{
    // Built once, on the first call, and then shared by reference. The order here is also the
    // order of AddCustomerPatrons' result.
    static const std::vector<TDemoCustomer> customers{
        {"Chan Tai Man", "陳大文", "Mr.", "先生", "(852) 234-5671", "1 Harbour Road", "A1234563",
         {{"29001000000013", "", ""}}, 5, "20240115", "20240601", "Lost",
         {{"Chan Siu Ming", "陳小明", "Mr.", "C6688991", "1 Harbour Road", "2345-6700", "先生"}},
         "I", "SCH", "AB-12345", "20240301", "CW"},
        {"Wong Mei Ling", "黃美玲", "Ms.", "女士", "(852) 234-5672", "2 Nathan Road", "K1234560",
         {{"29001000000021", "Lost", "20240201"}, {"29001000000039", "", ""}}, 2, "20240110", "", "",
         {{"Wong Ka Fai", "黃家輝", "Mr.", "D3355773", "2 Nathan Road", "2345-6703", "先生"},
          {"Lam Yuk Ying", "林玉英", "Mrs.", "B4567892", "9 Queen's Road", "2345-6704", "太太"}},
         "", "", "", "", "YT"},
        {"Lee Siu Fong", "李小芳", "Miss", "小姐", "(852) 234-5675", "3 Temple Street", "G1122338",
         {{"29001000000047", "", ""}}, 0, "", "", "", {}, "", "", "", "", "CW"},
    };
    return customers;
}

}  // namespace

std::vector<TCustomerPatron> AddCustomerPatrons(TCatalogue& catalogue)
{
    std::vector<TCustomerPatron> added;
    TCirculation& desk = catalogue.Circulation();
    const std::string entered = FormatDateTime("yyyymmdd", Now());
    const std::string expiry = FormatDateTime("yyyymmdd", Now() + 730);
    for (const TDemoCustomer& c : Customers()) {
        // The first card identifies the customer on later runs. Putting another card first would
        // make an existing patron look new and add it again.
        const std::string barcode = c.Cards.front().Number;
        int64_t id = -1;
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement find(db, "SELECT id FROM patrons WHERE barcode = ?");
            find.Bind(1, barcode);
            if (find.Step()) id = find.Int(0);
        });
        // A patron already present is left as it is, record and expiry included, so changes to the
        // demo data reach only databases that do not have the patron yet.
        if (id < 0) {
            TPatronData data;
            data.Barcode = barcode;
            data.LastName = c.LastName;
            data.Type = "H";
            data.Expiry = expiry;
            data.Phone = c.Phone;
            data.Street = c.Street;
            data.City = "Hong Kong";
            // The patron has to be added before the record is built, because only now is the id
            // for field 001 known.
            id = desk.AddPatron(data);
            const std::string marc = Record(c, id, entered, expiry);
            catalogue.WithDatabase([&](sqlite3* db) {
                TStatement(db, "CREATE TABLE IF NOT EXISTS patron_records(id INTEGER PRIMARY KEY, marc BLOB NOT NULL)")
                    .Run();
                // Replaces a record that an earlier patron with the same id may have left.
                TStatement(db, "INSERT OR REPLACE INTO patron_records(id, marc) VALUES(?, ?)")
                    .Bind(1, id)
                    .BindBlob(2, marc)
                    .Run();
                // The desk's copy too, which ":PATINFO" answers with.
                TStatement(db, "UPDATE patrons SET marc = ? WHERE id = ?").BindBlob(1, marc).Bind(2, id).Run();
            });
        }
        // Existing patrons are reported as well, so the result has an entry for each demo
        // customer.
        added.push_back({barcode, id});
    }
    return added;
}

std::string KeptPackageName(int64_t stateId) { return kPackagePrefix + std::to_string(stateId); }

// Undoes KeptPackageName: "patron-state-12" deletes row 12. The result is true only if a row was
// really deleted; a foreign name, a missing table or an unknown id gives false.
bool DeleteKeptPackage(TCatalogue& catalogue, const std::string& packageName)
{
    const std::string prefix = kPackagePrefix;
    // Also covers names shorter than the prefix, since compare cuts the length to what is there,
    // so the substr below starts within the name.
    if (packageName.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = packageName.substr(prefix.size());
    // std::stoll would accept a sign, leading blanks or trailing text, so only plain digits are
    // let through.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    bool deleted = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement exists(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'patron_states'");
        if (!exists.Step()) return;
        TStatement(db, "DELETE FROM patron_states WHERE id = ?").Bind(1, std::stoll(digits)).Run();
        // Has to follow the delete directly, in the same callback, as SQLite reports the rows of
        // the connection's latest change.
        deleted = sqlite3_changes(db) > 0;
    });
    return deleted;
}

int KeptPackageCount(TCatalogue& catalogue)
{
    int count = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement exists(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'patron_states'");
        // Before the table exists nothing has been kept, so the count stays 0; selecting from it
        // would be an SQL error.
        if (!exists.Step()) return;
        TStatement rows(db, "SELECT COUNT(*) FROM patron_states");
        if (rows.Step()) count = static_cast<int>(rows.Int(0));
    });
    return count;
}

}  // namespace halvex::server
