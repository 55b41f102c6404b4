#pragma once
// Masking a title and its XML version on the stand-in:
// - a masking change (action 5 with the masking qualifier) is refused while
//   another session holds the title's modification lock;
// - an XML delete (action 3 "Cataloging system XML operation" whose
//   load-options element is there and empty) drops only the title's XML;
//   the title stays;
// - a title's stored XML travels in its brief and full OPAC records as
//   (4, 211).
// Demo: a masked title with an XML version (035 $a "hxmask0001").

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

inline constexpr const char* kMaskedDemoTitle = "hxmask0001";

// Empty when the session may change the title's masking, else why not.
std::string TitleMaskingRefusal(TCatalogue& catalogue, int64_t id, const void* session);
// False when the title had no XML.
bool DeleteRecordXml(TCatalogue& catalogue, int64_t id);
// Puts the stored XML of the title into an OPAC record's element list, in
// place of an XML element already there.
void AppendStoredRecordXml(TCatalogue& catalogue, int64_t id, TBERValue& elements);
// Adds the demo title once; answers its number.
int64_t AddDemoMaskedTitle(TCatalogue& catalogue);

}  // namespace halvex::server
