#pragma once
// The demo of a start with --demo: the catalogue's records, copies and
// their cases on an empty catalogue, then the lending desk's patrons,
// rules, loans, fines and requests, then the customer patrons. The order
// is the program's own: tests call this to see what a real start loads.

#include <string>

namespace halvex::server {

class TCatalogue;

struct TDemoStart {
    int Records = 0;  // records loaded (0: the catalogue had records already)
    int Patrons = 0;  // desk patrons added (0: the desk's demo was there already)
};

// marcDirectory: the *.mrc and *.001 files loaded first.
TDemoStart LoadDemoStart(TCatalogue& catalogue, const std::string& marcDirectory);

}  // namespace halvex::server
