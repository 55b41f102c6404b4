#pragma once
// A holdings record of the demo serial with electronic locations (856), for
// the tests of the holdings view's link cells. Its 852 names the Main Library.

#include <cstdint>
#include <string>
#include <vector>

#include "server/catalogue.h"
#include "server/catalogue/holdings_records.h"
#include "server/iso_record.h"

namespace halvex::holdings_link_test {

inline int64_t AddHoldingsWithLinks(server::TCatalogue& catalogue, int64_t title,
                                    const std::vector<std::string>& addresses)
{
    server::TIsoRecord record;
    record.Leader = "00000ny  a2200000   4500";
    record.Fields = {{"001", "0"},
                     {"004", std::to_string(title)},
                     {"852", server::DataField("0 ", {{'b', "10000"}, {'h', "Z 671 .H65"}})}};
    for (const std::string& address : addresses)
        record.Fields.push_back({"856", server::DataField("40", {{'u', address}})});
    const int64_t id = catalogue.StoreHoldings(-1, server::BuildIso(record));
    server::SetHoldingsASN(catalogue, id, server::kDemoSerialASN);
    return id;
}

}  // namespace halvex::holdings_link_test
