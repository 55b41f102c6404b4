#pragma once
// The MARC editor's field searches reach the OPAC's Search window, and its
// heading finder opens authority records through the OPAC's control-number
// search; the headings the OPAC's windows search for it come back through
// its heading replies.

#include <functional>
#include <string>

namespace halvex {

void InstallEditorSearchLinks();
// What the editor's title-word look-up opens (the ISSN register's
// abbreviations, above the OPAC); nullptr: nothing.
void SetTitleWordLookUp(std::function<void(const std::string& word)> lookUp);

}  // namespace halvex
