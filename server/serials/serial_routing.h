#pragma once
// Routing lists of serial holdings records.
//
// Tables routing_lists(holdings, bib, location, copy, title) and
// routing_entries(holdings, position, patron). In the catalogue's database
// use 5060 finds the list of a holdings id (presented as .24.19, each entry
// with the patron's name, address, type and phone from the desk's patrons),
// 5061 "issue id:issue text" the list of the issue's holdings (an unknown
// issue fails with diagnostic 224), and 5062 the
// lists of a patron id (presented as .24.20, one entry per list). Serials
// requests 12 (the list replaced in the order given), 13 (the patron off one
// list or, without a list id, off all) and 14 (the patron replaced in one
// list by the patron of a barcode) answer with the acquisitions add
// response, one transaction each; an unknown patron or barcode fails with
// diagnostic 224 and the reason.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kSerialRoutingRoute = "SERIAL-ROUTING";
enum : int { kUseRoutingList = 5060, kUseIssueRoutingList = 5061, kUsePatronRoutingLists = 5062 };

bool IsSerialRoutingUse(int use);
// 5060 and 5061 find holdings ids, 5062 the patron id.
TRecordIds SearchSerialRouting(TCatalogue& catalogue, const TTermQuery& query);
// .24.20 presents the patron's lists, anything else the holdings list.
TBERValue PresentSerialRouting(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                               const std::string& elementSetName);
// The reply to serials requests 12-14 (the private PDU); absent for others.
TBERValue SerialRoutingReply(TCatalogue& catalogue, const TBERValue& privatePdu);

// The patron ids of a holdings record's list in routing order.
std::vector<int64_t> RoutingPatrons(TCatalogue& catalogue, int64_t holdings);
// Replaces a list (a new row from the holdings record when there is none).
void SetRoutingList(TCatalogue& catalogue, int64_t holdings, const std::vector<int64_t>& patrons);

struct TDemoRoutingLists {
    int64_t Listed = -1;    // "ROUTING 1": three patrons, 95x notes 1 and 2
    int64_t Shared = -1;    // "ROUTING 2": two patrons, one also on Listed
    int64_t Unlisted = -1;  // "ROUTING 3": no list
    int64_t Issue = -1;     // an expected issue of Listed
    // Desk patrons: with a phone, without a 270 phone, with 270s "2" then "1";
    // Spare is on no list.
    int64_t WithPhone = -1, WithoutPhone = -1, TwoAddresses = -1, Spare = -1;
    std::string SpareBarcode, TwoAddressesBarcode;
};
// The demo serial "Routing monthly." with its holdings and patrons.
TDemoRoutingLists AddDemoSerialRouting(TCatalogue& catalogue);

}  // namespace halvex::server
