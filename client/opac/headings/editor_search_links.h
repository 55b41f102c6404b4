#pragma once
// The MARC editor's field searches reach the OPAC's Search window, and its
// heading finder opens authority records through the OPAC's control-number
// search; the headings the OPAC's windows search for it come back through
// its heading replies.

namespace halvex {

void InstallEditorSearchLinks();

}  // namespace halvex
