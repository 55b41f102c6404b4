/*
 * Merges one authority heading into another by deleting the copied record from the catalogue and
 * then noting the pair of ids in the heading_merges table. MergeHeadings answers a refusal with a
 * reason in words, and HeadingMerges reads the noted pairs back. A further function seeds demo
 * authorities and passes over those already present.
 */
#include "server/catalogue/heading_merge.h"

#include <algorithm>
#include <cctype>

#include <sqlite3.h>

#include "server/catalogue/authority_store.h"
#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// Both the writer and the reader of the table call this first, so the merges can be listed before
// one has been done; an existing table is left as it is.
void EnsureMergeTable(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS heading_merges(id INTEGER PRIMARY KEY, copied INTEGER NOT NULL,"
                   " current INTEGER NOT NULL)").Run();
}

// Ids of zero or less are turned down without a lookup.
bool IsAuthority(TCatalogue& catalogue, int64_t id)
{
    const std::string iso = id > 0 ? catalogue.GetRecord(id) : std::string();
    return !iso.empty() && IsAuthorityRecord(iso);
}

}  // namespace

bool IsHeadingMerge(const std::string& databaseName, int64_t kind)
{
    std::string upper = databaseName;
    // The parameter is unsigned char because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "DEFAULT-A" && kind == 0;
}

std::string MergeHeadings(TCatalogue& catalogue, int64_t copiedId, int64_t currentId)
{
    if (copiedId == currentId) return "heading " + std::to_string(copiedId) + " cannot be merged with itself";
    for (int64_t id : {copiedId, currentId})
        if (!IsAuthority(catalogue, id)) return "heading " + std::to_string(id) + " has no authority record";
    // Deleting comes before the insert, so a deletion that fails leaves no merge noted.
    if (!catalogue.DeleteRecord(copiedId)) return "heading " + std::to_string(copiedId) + " could not be merged";
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureMergeTable(db);
        TStatement(db, "INSERT INTO heading_merges(copied, current) VALUES(?, ?)").Bind(1, copiedId).Bind(2, currentId).Run();
    });
    return std::string();
}

std::vector<std::pair<int64_t, int64_t>> HeadingMerges(TCatalogue& catalogue)
{
    std::vector<std::pair<int64_t, int64_t>> merges;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureMergeTable(db);
        TStatement rows(db, "SELECT copied, current FROM heading_merges ORDER BY id");
        while (rows.Step()) merges.emplace_back(rows.Int(0), rows.Int(1));
    });
    return merges;
}

void AddDemoHeadingAuthorities(TCatalogue& catalogue)
{
    struct TDemo {
        char System;
        const char* Source;
        const char* Tag;
        const char* Heading;
    } const demos[] = {{'a', "", "150", "Lighthouse keepers"},
                       {'s', "sears", "150", "Lighthouses"},
                       {'z', "rvm", "150", "Phares"},
                       {'n', "", "160", "Halvex Harbour Press"}};
    const auto existing = AuthorityRecords(catalogue);
    for (const TDemo& demo : demos) {
        // A heading counts as present when its text occurs anywhere in the raw data of an existing
        // authority.
        const bool there = std::any_of(existing.begin(), existing.end(), [&](const auto& record) {
            return record.second.find(demo.Heading) != std::string::npos;
        });
        if (there) continue;
        TIsoRecord record;
        record.Leader = "00000nz  a2200000n  4500";
        record.Leader[7] = 'x';
        std::string fixed(40, '|');
        // ReadAuthority takes its subject code from this position; 'a' without a 040 $f becomes
        // "lcsh" there.
        fixed[11] = demo.System;
        record.Set("008", fixed);
        if (*demo.Source) record.Fields.push_back({"040", DataField("  ", {{'a', "HCL"}, {'f', demo.Source}})});
        record.Fields.push_back({demo.Tag, DataField(" 0", {{'a', demo.Heading}})});
        catalogue.StoreRecord(-1, BuildIso(record));
    }
}

}  // namespace halvex::server
