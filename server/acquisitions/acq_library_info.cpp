/*
 * Answers library-information requests for an order by reading the bill-to and ship-to address
 * numbers from the order's stored header and filling in postal lines from a fixed table of demo
 * libraries. Search and present both go through AddressesOfOrder, so the same rule decides whether
 * there is a hit and whether there is a record. Nothing is kept between the two calls: the order
 * id is the record id, and the present reads the header again. An order that has since lost its
 * row or both addresses is then answered with a diagnostic.
 */
#include "server/acquisitions/acq_library_info.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <optional>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

const TTagEntry kLibraryOrderHeader{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T273, nullptr, 0, 0};
constexpr int kHeaderShipTo = 2, kHeaderBillTo = 4;

// The postal lines of the acquisitions addresses (10052): fields 2 name,
// 4 department, 5 and 6 street, 8 city, 9 state, 10 postal code, 11
// telephone, 12 country.
struct TDemoLibrary {
    int64_t Address;
    // The index here is the slot in the record part, so the order of the texts matters. An empty
    // text leaves its slot absent. Slot 13, the address number, is not in the array.
    std::array<const char*, 13> Fields;
};

const TDemoLibrary kDemoLibraries[] = {
    {1, {"MAIN", "1", "Main Library", "", "Acquisitions", "100 Library Square", "", "", "Springfield", "IL", "62701",
         "217-555-0100", "USA"}},
    {2, {"COUNTY", "2", "County Library", "", "Acquisitions", "12 Court Street", "", "", "Shelbyville", "IL", "62565",
         "217-555-0200", "USA"}},
    {3, {"OLDBR", "3", "Old Branch Library", "", "Acquisitions", "7 Mill Road", "", "", "Springfield", "IL", "62702",
         "", "USA"}},
    {4, {"BINDERY", "4", "County Library", "", "Bindery Desk", "12 Court Street", "Basement", "", "Shelbyville", "IL",
         "62565", "", "USA"}},
};

struct TOrderAddresses {
    int64_t BillTo = -1;
    int64_t ShipTo = -1;
};

std::optional<TOrderAddresses> AddressesOfOrder(TCatalogue& catalogue, int64_t orderId)
{
    // The order desk makes its tables on its first search.
    TTermQuery byId;
    byId.Use = kUseOrderId;
    byId.Term = std::to_string(orderId);
    // This also ends the lookup for an id the desk does not find, before the table is read
    // directly.
    if (SearchOrders(catalogue, byId).empty()) return std::nullopt;
    std::optional<TOrderAddresses> found;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT header FROM orders WHERE id = ?");
        find.Bind(1, orderId);
        if (!find.Step()) return;
        const TBERValue header = DecodeValue(find.Text(0), kLibraryOrderHeader);
        found = TOrderAddresses{circ_wire::Int(header, bt::T273, kHeaderBillTo, -1),
                                circ_wire::Int(header, bt::T273, kHeaderShipTo, -1)};
    });
    // One address is enough: bill-to 2 with ship-to -1 still counts as found.
    if (found && found->BillTo == -1 && found->ShipTo == -1) return std::nullopt;
    return found;
}

// An address the desk does not know gives an empty part.
TBERValue LibraryPart(int64_t address)
{
    TBERValue part = TBERValue::Sequence(bt::T251);
    for (const TDemoLibrary& library : kDemoLibraries) {
        if (library.Address != address) continue;
        for (size_t i = 0; i < library.Fields.size(); ++i)
            if (*library.Fields[i]) part[i] = TBERValue::Text(library.Fields[i]);
    }
    // Set even when no library matched, so a missing ship-to address gives a part holding just -1
    // in slot 13.
    part[13] = TBERValue::Integer(address);
    return part;
}

}  // namespace

TRecordIds SearchLibraryInfo(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseOrderNumber) throw ESearchError(114, std::to_string(query.Use));
    int64_t orderId = -1;
    const auto [end, error] = std::from_chars(query.Term.data(), query.Term.data() + query.Term.size(), orderId);
    // The whole term has to be a number: an empty term or "5500x" gives no hits, not a diagnostic.
    if (error != std::errc() || end != query.Term.data() + query.Term.size()) return {};
    return AddressesOfOrder(catalogue, orderId) ? TRecordIds{orderId} : TRecordIds{};
}

TBERValue PresentLibraryInfo(TCatalogue& catalogue, int64_t orderId, const std::string& syntax, const std::string&)
{
    // An empty syntax is taken as the library one. Choice 2 carries a diagnostic and choice 1 the
    // record.
    if (!syntax.empty() && syntax != kLibraryInfoOid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    const std::optional<TOrderAddresses> addresses = AddressesOfOrder(catalogue, orderId);
    if (!addresses)
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "order " + std::to_string(orderId) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T252);
    record[0] = LibraryPart(addresses->BillTo);
    record[1] = LibraryPart(addresses->ShipTo);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kLibraryInfoOid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

}  // namespace halvex::server
