#pragma once
// Demo orders added through the order desk's own requests (a number
// reserved, then the order added), as copies of a demo order of the desk
// with what makes them what they show: used by the receipt and claim demos.

#include <cstdint>
#include <string>
#include <vector>

#include "server/catalogue.h"

namespace halvex::server {

// A line of its own: a copy of the source's first line for that record.
struct TDemoDeskLine {
    int64_t Bib = -1;
    std::string Title;
    int64_t Copies = 1;
    int64_t Price = -1;  // hundredths; -1: the source's
    std::string Currency = "EUR";
};

struct TDemoDeskOrder {
    // Reserved as it stands without a prefix ("AB / 1200"); with a prefix
    // the part after it ("CL-5120" of "AB/CL-5120").
    std::string Number;
    int64_t Prefix = -1;
    // The order's id; -1 takes the desk's next.
    int64_t Id = -1;
    int64_t Source = 5002;  // the demo order copied
    int64_t Copies = 1;     // of each line
    // Renames the lines' volume parts, with that many copies of each.
    std::vector<std::string> Volumes;
    int64_t Vendor = -1;  // -1: the source's vendor
    std::string VendorName;
    int64_t Bib = -1;  // -1: the source's record
    std::string Title;  // empty: the source's title
    // Price 0: the order charges no account, so the demo accounts stay.
    bool Free = false;
    // The source's process states (sent, received ...) instead of those a
    // new order gets.
    bool SourceStates = false;
    // When given, the order's lines instead of the source's (copies of its
    // first line), numbered 1, 2, ...
    std::vector<TDemoDeskLine> Lines;
};

// The new order's id; -1 when the desk refused it (a number or an id
// already taken).
int64_t AddDemoDeskOrder(TCatalogue& catalogue, const TDemoDeskOrder& order);

}  // namespace halvex::server
