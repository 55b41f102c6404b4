#pragma once
// What the GRS-1 records' display texts need of the connection: location
// and code names from its parameters, letter types, amounts in the shared
// currency formats.

namespace halvex {

void InstallGRS1DisplayServices();
void RemoveGRS1DisplayServices();

}  // namespace halvex
