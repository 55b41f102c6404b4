#pragma once
// The browse lists that are no index of the titles: patron names (2004),
// vendors (2005 the active ones, 2010 all), and course reserves by course id
// (2013), course title (2014) and instructor (2015). Each row's term is laid
// out as the Browse window reads it: a patron name padded to 726 characters
// and then the patron's 9-digit number; "V", the vendor's 9-digit number and
// its name; an instructor row carries the course's reserve number.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex::server {

class TCatalogue;

struct TScanTableRow {
    std::string Key;      // the order of the list, as a start term is compared
    std::string Term;
    std::string Display;
    int64_t Count = 1;
    int ReserveNumber = 0;  // 0: none
};

bool IsScanTable(int use);
// The rows in key order.
std::vector<TScanTableRow> ScanTableRows(TCatalogue& catalogue, int use);
// The key a start term of the list has: a term of a row gives that row's key.
std::string ScanTableKey(int use, const std::string& term);

}  // namespace halvex::server
