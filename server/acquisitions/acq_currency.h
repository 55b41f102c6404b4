#pragma once
// Amounts in the home currency: the funds keep their figures in it, so an
// order, invoice or credit in another currency books its converted amount.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TParameterTable;

// Hundredths of the home currency for hundredths of that currency, by the
// conversion values of general parameter 5 (what one unit is worth in the
// home currency), half to even. A currency the table lacks, or no table,
// converts one to one.
int64_t HomeHundredths(const TParameterTable* parameters, int64_t hundredths, const std::string& currency);

// The same for an amount on the wire (IntUnit); 0 when absent.
int64_t HomeHundredths(const TParameterTable* parameters, const TBERValue& money);

}  // namespace halvex::server
