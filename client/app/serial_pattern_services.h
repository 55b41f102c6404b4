#pragma once
// The MARC editor's pattern commands in the program: the pattern editor
// through the pattern field manager, and the pattern store's Save, Load
// and Delete windows.

namespace halvex {

void InstallSerialPatternServices();
void RemoveSerialPatternServices();

}  // namespace halvex
