#pragma once
// The ISSN register's title-word abbreviations, database "DEFAULT-ZAZIV":
// table `abbreviations` (id, word, abbreviation, languages as the ids of
// general parameter 8120 between commas, comment, created, modified as
// yyyy-mm-dd), made with its demo rows on first use. A record is GRS-1,
// schema 1.2.840.10003.13.1000.24.17: (4,1) id, (4,2) word, (4,3)
// abbreviation, (4,4) one per language, (4,5) comment, (4,6) created,
// (4,7) modified.
//
// Searches: 6052 word, 6053 abbreviation, 6055 comment (every word of the
// term a word of the field, right truncation a word's start; attribute
// type 11 value 2 keeps diacritics, otherwise they are folded), 6054 a
// language id, 1011 created and 1012 modified (yyyymmdd, relations 1-5),
// 6056 and 6057 the entries whose word or abbreviation another entry has
// too (by word), 6058 the entry of a key (its id). Scan 6052 and 6053: one
// entry a row, in word (abbreviation) order, the row's data in the term
// information (.24.2 key, .24.5 word, .24.6 abbreviation, .24.7 each
// language, .24.8 comment). Sort 6052, 6053, 6055. Update inserts (new id,
// both dates today), replaces (created kept) and deletes.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kAbbreviationDatabase = "DEFAULT-ZAZIV";

bool IsAbbreviationDatabase(const std::string& name);
// 6052 (words) and 6053 (abbreviations), scanned on any database.
inline bool IsAbbreviationScanUse(int use) { return use == 6052 || use == 6053; }

TRecordIds SearchAbbreviations(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentAbbreviation(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                              const std::string& elementSetName);
// ESearchError 207 for another use.
TRecordIds SortAbbreviations(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending);
// Fills a scan response as AnswerScan does.
void AnswerAbbreviationScan(TCatalogue& catalogue, const TBERValue& request, int maxTerms, TBERValue& response);
// action 1 insert, 2 replace, 3 delete.
TAcqRecordUpdate UpdateAbbreviation(TCatalogue& catalogue, int action, const std::string& recordId,
                                    const TBERValue& list);

// Lower case, punctuation to blanks, blanks collapsed; Latin letters with
// diacritics become their base letters unless exact.
std::string NormalizeAbbreviationText(const std::string& text, bool exact);

} // namespace halvex::server
