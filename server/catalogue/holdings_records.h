#pragma once
// Holdings records beyond the copies of a title: ASNs that name several
// holdings records, holdings records kept in a record state (sent in the
// OPAC record as an Update task package carrying the state), the refusal of
// a masking change while another client holds the record's lock, and the
// record-number search (use 12104) in the catalogue's own database, which
// answers the title with only that holdings record. Demo: a serial with
// three holdings records and their summary holdings statements.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

// The ASN the demo serial's holdings records share.
inline constexpr int64_t kDemoSerialASN = 7700000;

// A holdings record also answers an ASN search for asn.
void SetHoldingsASN(TCatalogue& catalogue, int64_t holdings, int64_t asn);
// Adds the holdings records given an ASN this way (ids stay ascending and
// unique).
void AddKeptASNHoldings(TCatalogue& catalogue, int64_t asn, TRecordIds& ids);

// A holdings record in a record state (0 takes it out of the state).
void SetHoldingsRecordState(TCatalogue& catalogue, int64_t holdings, int state);
// The record states of the copies (catalogue.cpp reads them with the copies).
void ReadHoldingsStates(sqlite3* db, std::vector<THoldingsCopy>& holdings);
// The content of a holdings element's record (4, 70): the MARC record, or
// for a record in a state the kept Update task package.
TBERValue HoldingsRecordContent(const THoldingsCopy& holdings);

// The catalogue's database answers a holdings record's number as "DEFAULT-H" does.
bool AnswersAsHoldings(const TTermQuery& query);
// A masking change of a holdings record another session holds locked:
// the text of the refusal; empty when the change may go ahead.
std::string HoldingsMaskingRefusal(TCatalogue& catalogue, int64_t holdings, const void* session);

struct TDemoHoldings {
    int64_t Serial = -1;
    int64_t Main = -1;     // Main Library: 853/863 with compressible 863s, 854/864/867, 855/865, 008 "eng"
    int64_t Branch = -1;   // Branch Library: an 866 with link 0 standing for the whole basic unit
    int64_t Closed = -1;   // County Library (closed stack, request kind 2)
    int64_t Stated = -1;   // an 852 $b that names no location, in record state 1
};
// The serial's holdings share kDemoSerialASN; each has items.
TDemoHoldings AddDemoHoldingsRecords(TCatalogue& catalogue);
// A serial worded through its patterns: 853 $8 1 (v., no., (year),
// (month)) with an issue, a range over the turn of a year and a combined
// issue; 853 $8 2 "+ed." (an ordinal edition); 853 $8 3 with its captions
// out of order; an 864 whose type of unit is "Index"; an 865 with two
// public notes; an 863 without a pattern. Items under the holdings record:
// one with the values v.12 no.3, 2005 March, one without values.
struct TDemoSerialIssues {
    int64_t Title = -1;
    int64_t Holdings = -1;
    int64_t Issue = -1;   // 12, 3 / 2005, 03
    int64_t Blank = -1;   // pattern link 1, no values yet
};
TDemoSerialIssues AddDemoSerialIssues(TCatalogue& catalogue);

// count holdings records of a title under an ASN of their own, at the Main
// and the Branch Library in turn, each with an 866 "copy <n>"; their ids.
std::vector<int64_t> AddHoldingsUnderASN(TCatalogue& catalogue, int64_t title, int64_t asn, int count);

}  // namespace halvex::server
