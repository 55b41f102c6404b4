#pragma once
// A search on the circulation databases: the term "use:term" (with
// ":ignoreRecalls" when asked) under the system's use attribute 12, one
// record presented, the connection's default database followed by a suffix
// such as ":PATINFO", and the record syntax of the list asked for on the
// search and its presents. It runs on the connection it is given.

#include <string>

#include "client/protocol/search/api_search.h"

namespace halvex {

// The suffixes of the circulation databases.
inline constexpr const char* kPatronInfoSuffix = ":PATINFO";
inline constexpr const char* kCheckOutSuffix = ":CKOUT";
inline constexpr const char* kRenewSuffix = ":RENEW";

// The term's use attribute for a patron by barcode.
inline constexpr int kCircUsePatronBarcode = 126;

// "127:42", "127:42:ignoreRecalls".
std::string CirculationSearchTerm(int useAttribute, const std::string& term, bool ignoreRecalls);

class TCirculationSearch : public TAPISearch {
public:
    TCirculationSearch(ISearchConnectionPtr connection, const std::string& databaseSuffix, const std::string& term,
                       int useAttribute, const std::string& recordSyntax, bool ignoreRecalls);

    // The same, owned by the caller and released as every search.
    static TAPISearchPtr Create(ISearchConnectionPtr connection, const std::string& databaseSuffix,
                                const std::string& term, int useAttribute, const std::string& recordSyntax,
                                bool ignoreRecalls = false);
};

}  // namespace halvex
