#pragma once
// Collecting the items of a group that is lent or renewed only as a set:
// the group window of the check-out window and the Renew window's take
// each scan the same way.

#include <algorithm>
#include <string>
#include <vector>

namespace halvex {

enum class TGroupScan {
    NotInGroup,      // not one of the group's items
    AlreadyEntered,  // scanned before
    Entered,         // taken; items are still missing
    Complete,        // taken; the group is whole
};

// Adds item to a sorted list unless it is there (or empty).
inline void InsertSortedOnce(std::vector<std::string>& list, const std::string& item)
{
    const auto at = std::lower_bound(list.begin(), list.end(), item);
    if (!item.empty() && (at == list.end() || *at != item)) list.insert(at, item);
}

// Enters a scanned barcode into the sorted entered list.
inline TGroupScan EnterGroupItem(const std::vector<std::string>& groupItems, std::vector<std::string>& entered,
                                 const std::string& barcode)
{
    if (std::find(groupItems.begin(), groupItems.end(), barcode) == groupItems.end()) return TGroupScan::NotInGroup;
    if (std::binary_search(entered.begin(), entered.end(), barcode)) return TGroupScan::AlreadyEntered;
    InsertSortedOnce(entered, barcode);
    return entered.size() < groupItems.size() ? TGroupScan::Entered : TGroupScan::Complete;
}

}  // namespace halvex
