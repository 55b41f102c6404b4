#pragma once
// Orders handed to the order letters: the letters' data set owns plain
// objects, so each fetched order goes in a holder that reads as the order.
// Shared by the send summary and the send window's printed copy.

#include <memory>
#include <string>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TVendorRecord;
class TXarRecAcqzPO;

// The e-mail of the vendor's order address (type 1), else of its default
// address (type 6).
std::string SummaryVendorEmail(TVendorRecord& vendor);

// The orders as one data set of order letters (print kind, language folder
// of the cancellation letters) to the record printer, or to the record
// e-mailer with the address. True when the user cancelled its window.
bool SendOrderLetters(std::vector<TPartialPtr<TXarRecAcqzPO>> orders, TConnection* connection, int printKind,
                      const std::string& languageFolder, bool email, const std::string& address);

}  // namespace halvex
