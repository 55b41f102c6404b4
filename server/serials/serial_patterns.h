#pragma once
// The stored publication patterns, database "DEFAULT-PATTERN": table
// `serial_patterns` (id, name, pattern, schema). A record is GRS-1, schema
// 1.2.840.10003.13.1000.24.9: (4,1) id, (4,2) name, (4,3) the pattern (two
// indicators, then the 853's subfields in 0x1F form). A row of another
// schema (the demo keeps one) is presented under its own schema with its id
// and name only.
//
// Search: use 1016 with an empty term (relation 103 asks for every record)
// lists every row in id order; a term finds the names holding each of its
// words. Update inserts (a new id) and deletes; a name of more than 200
// characters (code points) is refused with 224.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kSerialPatternDatabase = "DEFAULT-PATTERN";

bool IsSerialPatternDatabase(const std::string& name);
TRecordIds SearchSerialPatterns(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentSerialPattern(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                               const std::string& elementSetName);
// action 1 insert, 3 delete.
TAcqRecordUpdate UpdateSerialPattern(TCatalogue& catalogue, int action, const std::string& recordId,
                                     const TBERValue& list);

struct TSerialPatternRow {
    int64_t Id = 0;
    std::string Name, Pattern;
    int Schema = 9;
};
std::vector<TSerialPatternRow> SerialPatternRows(TCatalogue& catalogue);

// The holdings records the pattern windows are tried on, each of the title
// "Pattern monthly." at Main Library: "PATTERN 1" with 853s $8 1 and 2,
// "PATTERN 2" without an 853. Returns their ids.
struct TDemoPatternHoldings {
    int64_t TwoPatterns = -1, NoPattern = -1;
};
TDemoPatternHoldings AddDemoPatternHoldings(TCatalogue& catalogue);

}  // namespace halvex::server
