#pragma once
// Publication patterns of titles for the bulk serials check-in.
//
// Table bulk_patterns(id, title, link, data_853): the 853 subfield text (0x1F
// form, no indicators) of a title's pattern under its linking number.
// The text comes as the client writes a field ("\\a v. \\b no."), in "$a"
// form or in 0x1F form.
// Serials request 23 adds a pattern to the title its target id names (a
// control number): the next linking number of the title goes in front as
// $8 unless the text brings its own. It answers with the acquisitions add
// response, one transaction; an unknown title or a text without subfields
// fails with diagnostic 224 and the reason.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

// The reply to the bulk serials requests (the private PDU); absent for others.
TBERValue BulkSerialsReply(TCatalogue& catalogue, const TBERValue& privatePdu);

struct TBulkPatternRow {
    int64_t Id = -1, Title = -1;
    int32_t Link = 0;
    std::string Data853;
};
// A title's patterns in linking-number order.
std::vector<TBulkPatternRow> BulkPatternRows(TCatalogue& catalogue, int64_t title);
int64_t AddBulkPattern(TCatalogue& catalogue, int64_t title, const std::string& data853);

struct TDemoBulkSerials {
    int64_t Title = -1;  // "BULK Gazette of the realm." with two patterns
    std::string ControlNumber;  // its 001, the record id
};
TDemoBulkSerials AddDemoBulkSerials(TCatalogue& catalogue);

}  // namespace halvex::server
