#pragma once
// The binding list windows on the acquisitions menu ("Binding List",
// "Search Binding List"), and the windows the list window opens.

namespace halvex {

void InstallBindingWindowServices();

}  // namespace halvex
