#pragma once
// "Item Information" as the program's item window: the item lists, the
// OPAC's searches and the other modules open items through it, and item
// saves ask their questions in the shell's message boxes.

namespace halvex {

void InstallItemInformationWindows();
void RemoveItemInformationWindows();

}  // namespace halvex
