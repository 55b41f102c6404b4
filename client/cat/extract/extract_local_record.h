#pragma once
// Cataloging > "Extract Local Record...": the class name the main window's
// entry opens, run as the MARC editor manager's extract command (the file
// choice, then each file's record into the editor, or the record selection
// for a file of several). It makes no window of its own.

namespace halvex {

inline constexpr const char* kExtractLocalRecordClass = "TExtractLocalRecordForm";

// on: the entry reaches the editor manager; off: it is not available.
void RegisterExtractLocalRecord(bool on);

}  // namespace halvex
