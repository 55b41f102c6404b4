#pragma once
// Demo items for changing many items at once: a title whose items name
// their primary item in their staff notes (book groups), an audio-visual
// set told by its accession numbers and check-in alerts, the last
// serviceable copy of a title, and two long-overdue copies that the saved
// list "Long overdue December" withdraws.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex::server {

class TCatalogue;

struct TBatchItemDemo {
    int64_t BookTitle = -1;
    int64_t AVTitle = -1;
    int64_t LastCopyTitle = -1;
    int64_t OverdueTitle = -1;
    // Barcodes, in the order the items were stored.
    std::vector<std::string> BookItems;     // 8: two primaries, four secondaries, two without notes
    std::vector<std::string> AVItems;       // A100, A100a, A100b
    std::string LastCopy;
    std::vector<std::string> OverdueItems;  // the saved list's barcodes
};

TBatchItemDemo AddBatchItemDemo(TCatalogue& catalogue);

}  // namespace halvex::server
