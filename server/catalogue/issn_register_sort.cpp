/*
 * Orders a result list by a text key taken from the records. SortRegisterRecords reads and parses
 * the records first and then sorts on the stored keys, so comparing touches no record. KeyOf and
 * IsRegisterSortUse have to name the same uses, since a use unknown to KeyOf gives empty keys and
 * leaves the order as it was.
 */
#include "server/catalogue/issn_register_sort.h"

#include <algorithm>
#include <map>

#include "server/catalogue/abbreviations.h"
#include "server/iso_record.h"

namespace halvex::server {
namespace issn_sort {

std::string KeyOf(const TIsoRecord& record, int use)
{
    switch (use) {
    case 1021: return record.Leader.size() > 7 ? record.Leader.substr(7, 1) : "";
    case 8: return record.Subfield("022", 'a');
    case 12130: return record.Subfield("022", 'l');
    case 8700: return record.Subfield("022", '2');
    case 59: return record.Subfield("044", 'c');
    case 6050: {
        const TIsoField* field = record.Find("007");
        return field ? field->Data.substr(0, 2) : "";
    }
    // The blank is added only when there is a qualifier, so the text to normalize never ends in a
    // stray one.
    case 33: {
        const std::string b = record.Subfield("222", 'b');
        return NormalizeAbbreviationText(record.Subfield("222", 'a') + (b.empty() ? "" : " " + b), false);
    }
    default: return "";
    }
}

} // namespace issn_sort

bool IsRegisterSortUse(int use)
{
    return use == 1021 || use == 8 || use == 12130 || use == 8700 || use == 59 || use == 6050 || use == 33;
}

TRecordIds SortRegisterRecords(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    std::map<int64_t, std::string> keys;
    for (int64_t id : ids) {
        const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(id));
        keys[id] = record ? issn_sort::KeyOf(*record, use) : "";
    }
    TRecordIds sorted = ids;
    // Descending swaps the operands rather than reversing the result, so equal keys keep their
    // order both ways and empty keys come last.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int64_t a, int64_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    return sorted;
}

} // namespace halvex::server
