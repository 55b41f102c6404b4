/*
 * Proposes the next unused publisher element of a range and answers it as a prefix. Industry,
 * country and range id from the request pick a row of parameter 173, the elements that authorities
 * already carry are collected, and a counter stored per range is moved past them. The counter is
 * left on the proposed element, not behind it, so asking again gives the same prefix until an
 * authority takes it. It does not move back: an element below it that becomes free later is not
 * proposed again.
 */
#include "server/catalogue/isbn_prefixes.h"

#include <sqlite3.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue/authority_store.h"
#include "server/circ_wire.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

namespace bt = ber_tables;

constexpr int kPrefixDiagExecutionFailed = 224;
constexpr int kRangeParameter = 173;

// The members stand in the order of the parameter row's first five cells, and FindRange fills them
// by position, so the two orders have to change together.
struct TPrefixRange {
    int64_t Id = 0;
    int64_t Start = 0;
    int64_t End = 0;
    int64_t Industry = 0;
    int64_t Country = 0;
};

// Only choice 1 is read as a number. Any other kind of cell gives no value, which makes FindRange
// pass over the row instead of taking the cell for 0.
std::optional<int64_t> RangeCellOf(const TBERValue& value)
{
    if (value.GetChoice() != 1) return std::nullopt;
    return value.GetAlternative().GetInt();
}

std::optional<TPrefixRange> FindRange(const TParameterTable* parameters, const std::string& profile, int64_t industry,
                                      int64_t country, int64_t id)
{
    const TBERValue* rows = parameters ? parameters->Find(0, kRangeParameter, profile) : nullptr;
    if (!rows || rows->GetChoice() != 7) return std::nullopt;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 5) continue;
        std::optional<int64_t> cells[5];
        for (size_t i = 0; i < 5; ++i) cells[i] = RangeCellOf(row.GetAlternative()[i]);
        if (!cells[0] || !cells[1] || !cells[2] || !cells[3] || !cells[4]) continue;
        // The id alone is not enough: the row has to agree with the requested industry and country
        // too.
        if (*cells[0] == id && *cells[3] == industry && *cells[4] == country)
            return TPrefixRange{*cells[0], *cells[1], *cells[2], *cells[3], *cells[4]};
    }
    return std::nullopt;
}

// The part of the prefix before the publisher element: industry 978 with country 962 gives "962",
// industry 979 with country 10 gives "979-10".
std::string PrefixStem(const TPrefixRange& range)
{
    return range.Industry == 978 ? std::to_string(range.Country)
                                 : std::to_string(range.Industry) + "-" + std::to_string(range.Country);
}

// "979-10-10" gives three fields. A hyphen at the end adds no empty field, so "962-" gives just
// "962".
std::vector<std::string> PrefixFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, '-');) fields.push_back(field);
    return fields;
}

// The publisher elements of the range's form that authorities' 920 $a hold.
std::set<int64_t> TakenElements(TCatalogue& catalogue, const TPrefixRange& range)
{
    const std::vector<std::string> stem = PrefixFields(PrefixStem(range));
    std::set<int64_t> taken;
    for (const auto& [id, iso] : AuthorityRecords(catalogue)) {
        const std::optional<TIsoRecord> record = ParseIso(iso);
        if (!record) continue;
        for (const TIsoField& field : record->Fields) {
            if (field.Tag != "920") continue;
            std::istringstream subfields(field.Data);
            for (std::string part; std::getline(subfields, part, '\x1f');) {
                if (part.empty() || part[0] != 'a') continue;
                std::string prefix = part.substr(1);
                while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
                std::vector<std::string> fields = PrefixFields(prefix);
                // A prefix counts when it is the stem and exactly one field more. For the stem
                // "962", "962-10" counts, while "979-10-10" and "962-10-5" do not. The size test
                // comes first and keeps std::equal within fields.
                if (fields.size() != stem.size() + 1 || !std::equal(stem.begin(), stem.end(), fields.begin())) continue;
                const std::string& element = fields.back();
                // At most nine digits and nothing else, so stoll can neither throw nor overflow.
                // Leading zeros are lost: "010" takes element 10.
                if (!element.empty() && element.size() < 10 &&
                    element.find_first_not_of("0123456789") == std::string::npos)
                    taken.insert(std::stoll(element));
            }
        }
    }
    return taken;
}

// Refusals have the same outer form as a success, choice 2 around the same sequence, with false,
// one diagnostic and an empty prefix.
TBERValue PrefixRefused(const std::string& why)
{
    TBERValue result = TBERValue::Sequence(bt::T351);
    result[0] = TBERValue::Boolean(false);
    result[1] = TBERValue::SequenceOf({circ_wire::DiagRec(kPrefixDiagExecutionFailed, why)});
    result[2] = TBERValue::Text("");
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace

TBERValue ISBNPublisherPrefixResult(TCatalogue& catalogue, const TParameterTable* parameters,
                                    const TServiceUser& user, const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    // Industry, country and range id, in this order. A slot that is absent stays 0, and so do all
    // three when the package is of another kind; the lookup below then decides.
    int64_t values[3] = {0, 0, 0};
    if (external.IsPresent() && external.GetDirectReference() == kISBNPublisherPrefixPackageOid &&
        !external.IsRawContent() && external.GetContent().GetChoice() == 1)
        for (int i = 0; i < 3; ++i)
            if (const TBERValue& slot = SlotOf(external.GetContent().GetAlternative(), i); slot.IsPresent())
                values[i] = slot.GetInt();
    const std::optional<TPrefixRange> range = FindRange(parameters, user.Profile, values[0], values[1], values[2]);
    if (!range) return PrefixRefused("range " + std::to_string(values[2]) + " is not known");
    const std::set<int64_t> taken = TakenElements(catalogue, *range);
    int64_t next = range->Start;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "CREATE TABLE IF NOT EXISTS isbn_prefix_ranges(range_id INTEGER PRIMARY KEY,"
                       " next_element INTEGER NOT NULL)")
            .Run();
        TTransaction transaction(db);
        TStatement read(db, "SELECT next_element FROM isbn_prefix_ranges WHERE range_id = ?");
        read.Bind(1, range->Id);
        // The larger of the two wins, so a range whose start was raised after the counter was
        // stored begins at its new start. With start 10, nothing stored and 10 and 11 taken, the
        // loop below stops at 12.
        if (read.Step()) next = std::max(next, read.Int(0));
        while (next <= range->End && taken.count(next)) ++next;
        // Reading and writing the counter share one transaction. For a range that is used up, the
        // value stored is End + 1, and the check after the commit turns it into a refusal.
        TStatement(db, "INSERT INTO isbn_prefix_ranges(range_id, next_element) VALUES(?1, ?2)"
                       " ON CONFLICT(range_id) DO UPDATE SET next_element = ?2")
            .Bind(1, range->Id)
            .Bind(2, next)
            .Run();
        transaction.Commit();
    });
    if (next > range->End)
        return PrefixRefused("range " + std::to_string(range->Start) + " - " + std::to_string(range->End) +
                       " has no free publisher element");
    TBERValue result = TBERValue::Sequence(bt::T351);
    result[0] = TBERValue::Boolean(true);
    result[2] = TBERValue::Text(PrefixStem(*range) + "-" + std::to_string(next));
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace halvex::server
