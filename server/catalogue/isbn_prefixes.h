#pragma once
// The ISBN publisher prefix service of the stand-in
// (1.2.840.10003.9.1000.24.29: industry, country and range of the
// registration office's general parameter 173): the next free publisher
// element of the range. An element is free until a publisher authority's
// 920 $a carries it; the next free one is kept per range in the table
// isbn_prefix_ranges. Industry 978 answers the ISBN-10 form
// ("962-10"), others the ISBN-13 form ("979-10-10"). A range without a
// free element, or one the user's profile does not have, answers success
// false with a diagnostic.

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TParameterTable;
struct TServiceUser;

inline constexpr const char* kISBNPublisherPrefixPackageOid = "1.2.840.10003.9.1000.24.29";

TBERValue ISBNPublisherPrefixResult(TCatalogue& catalogue, const TParameterTable* parameters,
                                    const TServiceUser& user, const TBERValue& request);

}  // namespace halvex::server
