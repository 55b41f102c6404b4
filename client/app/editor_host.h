#pragma once
// The MARC editor's link to the main window, and its window factory.

namespace halvex {

void InstallEditorServices();
void RemoveEditorServices();

}  // namespace halvex
