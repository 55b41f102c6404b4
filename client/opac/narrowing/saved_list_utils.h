#pragma once
// The answer of the discovery interface's saved-list service: a list of
// copies or patrons (barcodes with counts) or of titles (record ids), read
// from its XML without DTDs, entities or network access.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace halvex {

struct TSavedListInfo {
    std::string Name;
    std::string ListType;  // "copy", "patron" or "bib"
    std::string TypeId;
    std::string LocationId;
    std::string Timestamp;
    std::string Workflow;  // "withdrawal" ...
    std::string WithdrawalType;
    // Copy and patron lists: (barcode, count); bib lists: (record id, 0).
    std::vector<std::pair<std::string, int>> Items;
};

class TSavedListUtils {
public:
    // An empty "failure" element whose first attribute is "notFound".
    static bool IsNotFound(const std::string& xml);
    // What the answer holds; an answer that is no well-formed XML, or that
    // carries a document type, gives what was read before the fault.
    static std::unique_ptr<TSavedListInfo> Parse(const std::string& xml);
};

}  // namespace halvex
