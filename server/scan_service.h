#pragma once
// The stand-in's answer to a scan: the terms of one index around a start
// term, at any preferred position (before the first term or after the last
// one the list moves by whole terms), from the top (" ") or the bottom
// ("~"). The Browse window's filtered start term is read: its filters
// narrow the counts to the titles that pass them, and attribute type 10
// keeps the headings of permanent or of provisional authorities. Author and subject entries
// backed by an authority record (leader/06 z) carry the term "\x01", the
// 9-digit authority id and the sort form, the heading as display term, and
// the see-from forms of the authority (4XX) are see-only entries, marked
// blind when the heading has no titles (that pass the filters). An
// authority heading without titles is listed with no hits. A coded start
// term whose authority is gone is refused with diagnostic 228. A start term
// the index does not hold that reads as a term's heading as a title shows
// it (a person's name with its fuller form and dates) starts at that term.

#include <string>
#include <utility>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

// Fills the scan response's status, entry count, position and entries from
// the request; ESearchError for what cannot be scanned.
void AnswerScan(TCatalogue& catalogue, const TBERValue& request, int defaultUse, int maxTerms, TBERValue& response);
// The text of a plain term (general, character string, numeric, null);
// diagnostic 229 for another kind.
std::string StartTermText(const TBERValue& term);
// The entries [first, last) of a list of total terms that shows count of
// them, the start term (before terms precede it) at the preferred position;
// bottom: the last count terms.
std::pair<int, int> ScanPageWindow(int total, int before, int count, int preferred, bool bottom);
// Status, entry count, position of the start term and the entries.
void FinishScanResponse(TBERValue& response, TBERValue list, int first, int last, int before);

}  // namespace halvex::server
