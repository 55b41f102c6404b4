#pragma once
// A merge of the load options ("-r"): how the record held in the database
// and an incoming duplicate of it become one record. The rules text is that
// of the options string, "T245/I/T600-699_f1-2/bIE/E": range rules (a tag
// range, optionally "_f" and "_s" indicator ranges, "/" and a code), each
// followed by "/", then the default code for every other field. A field
// follows the first rule it meets. Codes: I (the incoming record's fields),
// E (the held record's), 1IE and 1EI (one record's, and the other's that it
// does not hold with the same data), bIE and bEI (both, the first named
// record's first), D (neither), and S, SE, SI, W, WE, WI (the record with
// the stronger or weaker cataloguing level, leader/17; on a tie the held
// record, or for SI and WI the incoming one). An unknown code reads as E.

#include <string>

#include "server/iso_record.h"

namespace halvex::server {

// The merged record: the held record's leader, the fields in tag order.
TIsoRecord MergeRecords(const TIsoRecord& held, const TIsoRecord& incoming, const std::string& rules);

}  // namespace halvex::server
