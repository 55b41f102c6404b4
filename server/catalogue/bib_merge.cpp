/*
 * Folds one bibliographic record into another, and seeds demo titles to try that on. A merge tests
 * both records before it writes, then relinks the merged record's holdings, moves its items and
 * deletes it last. The demo titles share a barcode counter passed by reference, so their items are
 * numbered on from one title to the next.
 */
#include "server/catalogue/bib_merge.h"

#include <algorithm>
#include <cctype>

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"

namespace halvex::server {

bool IsBibMerge(const std::string& databaseName, int64_t kind)
{
    // The comparison ignores case, so "Default" matches as well. The lambda takes unsigned char
    // because toupper is undefined for negative char values.
    std::string upper = databaseName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "DEFAULT" && kind == 1;
}

std::string MergeBibRecords(TCatalogue& catalogue, int64_t keptId, int64_t mergedId)
{
    // Without this test the run would end by deleting the record that was to be kept.
    if (keptId == mergedId) return "a record cannot be merged into itself";
    for (int64_t id : {keptId, mergedId}) {
        const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(id));
        // Both records are tested before the first write, so a refusal leaves the catalogue as it
        // was. The size test comes first because Leader[6] needs seven characters.
        if (!record || record->Leader.size() < 7 || record->Leader[6] == 'z')
            return "record " + std::to_string(id) + " is no bibliographic record";
    }
    // Holdings follow their 004; their items go with them.
    const TTitleCopies copies = catalogue.GetCopies(mergedId);
    for (const THoldingsCopy& holdings : copies.Holdings) {
        std::optional<TIsoRecord> marc = ParseIso(holdings.Marc);
        if (!marc) continue;
        // The 004 holds the title's number as decimal text: a merge into record 12 writes "12".
        marc->Set("004", std::to_string(keptId));
        catalogue.StoreHoldings(holdings.Id, BuildIso(*marc));
    }
    catalogue.WithDatabase([&](sqlite3* db) {
        // The items are found by the merged record's number, so this runs before that record is
        // deleted.
        TStatement move(db, "UPDATE items SET record = ? WHERE record = ?");
        move.Bind(1, keptId).Bind(2, mergedId).Run();
    });
    catalogue.DeleteRecord(mergedId);
    return {};
}

namespace {

// barcode: the last barcode given; the items take the next ones.
int64_t DemoTitle(TCatalogue& catalogue, const char* id, const char* title, int holdings, int64_t& barcode,
                  int itemsPerHoldings)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"008", "061215s2026    xx            000 0 eng d"});
    record.Fields.push_back({"035", DataField("  ", {{'a', id}})});
    record.Fields.push_back({"245", DataField("10", {{'a', title}})});
    const int64_t number = catalogue.StoreRecord(-1, BuildIso(record));
    // A negative number means the store failed. It is returned before holdings are built that
    // would have no title to name.
    if (number < 0) return number;
    for (int h = 0; h < holdings; ++h) {
        TIsoRecord marc;
        marc.Leader = "00000nx  a2200000un 4500";
        marc.Set("004", std::to_string(number));
        marc.Set("008", "0612150u    8   4001uueng0000000");
        marc.Fields.push_back({"852", DataField("0 ", {{'a', "1"}, {'b', "10000"}, {'h', "QA 76 .M47 2026"}})});
        const int64_t holdingsId = catalogue.StoreHoldings(-1, BuildIso(marc));
        for (int n = 0; n < itemsPerHoldings; ++n) {
            TItemCopy item;
            item.Holdings = holdingsId;
            item.Copy = n + 1;
            item.Barcode = std::to_string(++barcode);
            item.Location = item.ShelfLocation = 10000;
            item.CallNumber = "QA 76 .M47 2026";
            item.ItemClass = 1;
            item.LoanPeriod = 28;
            catalogue.StoreItem(-1, number, item);
        }
    }
    return number;
}

}  // namespace

TDemoMergeTitles AddDemoMergeTitles(TCatalogue& catalogue)
{
    // The counter runs through three calls: 2 + 2 + 3 items leave it at 39450007.
    int64_t barcode = 39450000;
    TDemoMergeTitles titles;
    titles.First = DemoTitle(catalogue, "hxb50001", "Merging catalogue records", 1, barcode, 2);
    titles.Duplicate = DemoTitle(catalogue, "hxb50002", "Merging catalogue records (duplicate)", 1, barcode, 2);
    titles.ThreeHoldings = DemoTitle(catalogue, "hxb50003", "Relinking holdings records", 3, barcode, 1);
    barcode = 39530000;
    titles.Agency = DemoTitle(catalogue, "hxb50004", "Requesting from another library", 1, barcode, 2);
    return titles;
}

}  // namespace halvex::server
