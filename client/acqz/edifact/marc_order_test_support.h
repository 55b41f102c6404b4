#pragma once
// For the MARC order file tests: the record the stand-in's catalogue holds
// with an ISBN, so that a file's duplicate test has something to meet.

#include <cstdint>
#include <string>

#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::marc_order_test {

// The first record with the ISBN; one with that ISBN and title is stored
// first when the catalogue has none. -1 when it cannot be stored.
inline int64_t HeldRecordOfIsbn(server::TCatalogue& catalogue, const std::string& isbn, const std::string& title)
{
    server::TTermQuery query;
    query.Use = server::kUseIsbn;
    query.Term = isbn;
    if (catalogue.Search(query).empty()) {
        const server::TIsoRecord held{"00000nam a2200000 a 4500",
                                      {{"020", server::DataField("  ", {{'a', isbn}})},
                                       {"245", server::DataField("10", {{'a', title}})}}};
        if (catalogue.StoreRecord(-1, server::BuildIso(held)) < 0) return -1;
    }
    return catalogue.Search(query).front();
}

}  // namespace halvex::marc_order_test
