#pragma once
// The GRS-1 OPAC records the server sends for record syntax
// 1.2.840.10003.5.105: a title of schema 1.2.840.10003.13.1000.24.1 with
// its MARC record, counts, flags, holdings and items, as much of it as the
// element-set name asks for:
//
//   B                brief: the MARC record, the counts and flags
//   F, FA, HI (none) full: also every item and every holdings record
//   I<n>[-<m>]       the title's items n to m (the count with them)
//   H<n>[-<m>]       holdings n to m, each with its MARC record and items
//   H<h> HI<n>[-<m>] items n to m of holdings h
//
// Numbers past the counts give nothing; the client merges what comes into
// the record it holds.

#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kGRS1Oid = "1.2.840.10003.5.105";
inline constexpr const char* kOPACSchemaOid = "1.2.840.10003.13.1000.24.1";

struct TElementSetName {
    enum TKind { Brief, Full, Items, Holdings, HoldingsItems };
    TKind Kind = Full;
    int First = 0;  // items or holdings: from, to (inclusive)
    int Last = 0;
    int HoldingsNumber = 0;  // HoldingsItems
};

// The demo ASN (use 5107) of a holdings record: 1000 + its number / 2, so
// that most ASNs name two holdings records (1000 names only number 1).
int64_t ASNOfHoldings(int64_t holdingsId);
// The holdings records of an ASN, in number order.
TRecordIds HoldingsOfASN(TCatalogue& catalogue, int64_t asn);
// The catalogue's own database: "DEFAULT" in any case, or none.
bool IsCatalogueDatabase(const std::string& name);

// nullopt for a name the server does not know.
std::optional<TElementSetName> ParseElementSetName(const std::string& name);

// GRS-1 building blocks for the other records the server makes: a tagged
// element (tag type 4 unless given), numeric and text content, a subtree.
TBERValue GrsElement(int tag, int occurrence, TBERValue content, int tagType = 4);
TBERValue GrsNumber(int64_t value);
TBERValue GrsText(const std::string& text);
// A date ("yyyymmdd[hhnnss]") and a flag as an element's content.
TBERValue GrsDate(const std::string& stamp);
TBERValue GrsFlag(bool value);
TBERValue GrsSubtree(std::vector<TBERValue> children);
// An item as the title records carry it: the subtree of its (4, n) elements.
TBERValue GrsItemContent(const TItemCopy& item);

// The record's element list: the content of its GRS-1 EXTERNAL.
TBERValue OPACRecord(const std::string& marc, const TTitleCopies& copies, const TElementSetName& set);

}  // namespace halvex::server
