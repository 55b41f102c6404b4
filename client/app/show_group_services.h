#pragma once
// "Show Group" of the desk's windows (check-out, renew, messages) through
// the item group windows' manager.

#include <string>

namespace halvex {

void InstallShowGroupServices();
void RemoveShowGroupServices();

// The "Show Group" window of the group of the item with this barcode
// (show_group_window.cpp: the desk's and the groups' interfaces share a
// name, so each lives in a file of its own).
void ShowItemGroupOfBarcode(const std::string& barcode);

}  // namespace halvex
