/*
 * Splits one title into a work, an expression and a manifestation, and puts such a set together
 * again. The three are joined by 004 fields that point upwards, from manifestation to expression
 * to work, and each is marked by a 999 $a of "HALVEX" and a letter. Storing goes from the top
 * down, because a child needs its parent's number; combining climbs the same links from the
 * bottom. The same field tests decide which record a field goes to and which fields are fetched
 * back.
 */
#include "server/catalogue/frbr_records.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::server {

namespace {

constexpr char kSubfield = 0x1F;

// Whatever stands before the first delimiter, normally the indicators, is skipped. With "10"
// followed by a delimiter and "aTitle" the result is the pair a and "Title". A delimiter at the
// very end has no code after it and ends the loop.
std::vector<std::pair<char, std::string>> SubfieldsOf(const std::string& data)
{
    std::vector<std::pair<char, std::string>> subfields;
    size_t at = data.find(kSubfield);
    while (at != std::string::npos && at + 1 < data.size()) {
        const size_t next = data.find(kSubfield, at + 1);
        subfields.emplace_back(data[at + 1], data.substr(at + 2, next == std::string::npos ? std::string::npos
                                                                                            : next - at - 2));
        at = next;
    }
    return subfields;
}

std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// A LOADOPT 999 is not a system mark and so is not dropped by the functions that skip these marks.
bool IsSystemMark(const TIsoField& field)
{
    if (field.Tag != "999") return false;
    for (const auto& [code, text] : SubfieldsOf(field.Data))
        if (code == 'a' && Trim(text).rfind("HALVEX", 0) == 0) return true;
    return false;
}

// The letter after the six characters of "HALVEX" names the entity, so "HALVEXM" gives M. A bare
// "HALVEX" has no seventh character and is passed over; a record without a letter gives a space.
char EntityOf(const TIsoRecord& record)
{
    for (const TIsoField& field : record.Fields) {
        if (field.Tag != "999") continue;
        for (const auto& [code, text] : SubfieldsOf(field.Data)) {
            const std::string a = Trim(text);
            if (code == 'a' && a.rfind("HALVEX", 0) == 0 && a.size() > 6) return a[6];
        }
    }
    return ' ';
}

bool IsWorkField(const std::string& tag) { return tag[0] == '1' || tag == "240" || tag == "245"; }
bool IsExpressionField(const std::string& tag) { return tag == "008" || tag == "041" || tag == "250"; }

// The sort is stable, so repeated fields with the same tag keep their order.
void SortFields(TIsoRecord& record)
{
    std::stable_sort(record.Fields.begin(), record.Fields.end(),
                     [](const TIsoField& a, const TIsoField& b) { return a.Tag < b.Tag; });
}

void Mark(TIsoRecord& record, const std::string& entity)
{
    record.Fields.push_back({"999", DataField("  ", {{'a', "HALVEX" + entity}})});
}

// The record a 004 names, when it is stored.
std::optional<TIsoRecord> ParentOf(TCatalogue& catalogue, const TIsoRecord& record)
{
    const TIsoField* link = record.Find("004");
    if (!link) return std::nullopt;
    // Takes the text up to the first space, so "17 x" gives "17"; without a space the whole text
    // is used.
    const std::string key = Trim(link->Data).substr(0, Trim(link->Data).find(' '));
    // Eighteen digits always fit in 64 bits, while nineteen may not and would make std::stoll
    // throw. The digit test keeps out signs and letters.
    if (key.empty() || !std::all_of(key.begin(), key.end(), ::isdigit) || key.size() > 18) return std::nullopt;
    const std::string iso = catalogue.GetRecord(std::stoll(key));
    return iso.empty() ? std::nullopt : ParseIso(iso);
}

}  // namespace

bool AsksForFRBRSplit(const std::string& iso)
{
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return false;
    for (const TIsoField& field : record->Fields) {
        if (field.Tag != "999") continue;
        // Declared inside the loop so that both subfields must stand in the same 999; an $f in
        // another 999 does not count.
        bool loadOptions = false, split = false;
        for (const auto& [code, text] : SubfieldsOf(field.Data)) {
            if (code == 'a' && Trim(text) == "LOADOPT") loadOptions = true;
            if (code == 'f' && Trim(text) == "1") split = true;
        }
        if (loadOptions && split) return true;
    }
    return false;
}

// Load options should be stripped before this call, or their 999 would end up among the
// manifestation's fields. Whether a split was asked for is not tested here.
int64_t StoreAsFRBREntities(TCatalogue& catalogue, int64_t id, const std::string& iso)
{
    std::optional<TIsoRecord> source = ParseIso(iso);
    if (!source) return -1;
    TIsoRecord work, expression, manifestation;
    work.Leader = expression.Leader = manifestation.Leader = source->Leader;
    for (const TIsoField& field : source->Fields) {
        // The old number, link and marks belong to the source record, and the new records get
        // their own links and marks.
        if (field.Tag == "001" || field.Tag == "004" || IsSystemMark(field)) continue;
        if (IsWorkField(field.Tag)) work.Fields.push_back(field);
        else if (IsExpressionField(field.Tag)) expression.Fields.push_back(field);
        else manifestation.Fields.push_back(field);
    }
    // The manifestation keeps its title so that it can be found and shown.
    for (const TIsoField& field : work.Fields)
        if (field.Tag == "245") manifestation.Fields.push_back(field);
    Mark(work, "W");
    const int64_t workId = catalogue.StoreRecord(-1, BuildIso(work));
    // The work has to be stored first, because its number is known only then; the expression's
    // number is passed on in the same way below.
    expression.Set("004", std::to_string(workId));
    Mark(expression, "E");
    SortFields(expression);
    const int64_t expressionId = catalogue.StoreRecord(-1, BuildIso(expression));
    manifestation.Set("004", std::to_string(expressionId));
    Mark(manifestation, "M");
    SortFields(manifestation);
    // The id applies to the manifestation alone: the work and the expression are new records even
    // when an existing title is replaced.
    return catalogue.StoreRecord(id, BuildIso(manifestation));
}

std::string CombinedRecord(TCatalogue& catalogue, const std::string& iso)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    // Text that cannot be parsed and records that are no manifestation go back exactly as they
    // came.
    if (!record || EntityOf(*record) != 'M') return iso;
    std::optional<TIsoRecord> expression = ParentOf(catalogue, *record);
    std::optional<TIsoRecord> work = expression ? ParentOf(catalogue, *expression) : std::nullopt;
    // Must come after the climb above, which starts from this record's own 004.
    std::erase_if(record->Fields, [](const TIsoField& field) { return field.Tag == "004" || IsSystemMark(field); });
    for (const std::optional<TIsoRecord>* parent : {&work, &expression}) {
        if (!*parent) continue;
        for (const TIsoField& field : (*parent)->Fields) {
            if (field.Tag == "001" || field.Tag == "004" || IsSystemMark(field)) continue;
            const bool wanted = parent == &work ? IsWorkField(field.Tag) : IsExpressionField(field.Tag);
            // A field the manifestation already has stands: its own 245, kept at the split, is not
            // doubled by the work's.
            if (wanted && !record->Find(field.Tag)) record->Fields.push_back(field);
        }
    }
    SortFields(*record);
    return BuildIso(*record);
}

std::string UnFRBRizedRecord(TCatalogue& catalogue, int64_t id)
{
    const std::string iso = catalogue.GetRecord(id);
    return iso.empty() ? iso : CombinedRecord(catalogue, iso);
}

}  // namespace halvex::server
