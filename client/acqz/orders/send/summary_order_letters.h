#pragma once
// Orders handed to the order letters: the letters' data set owns plain
// objects, so each fetched order goes in a holder that reads as the order.
// Shared by the send summary and the send window's printed copy.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TComponent;
class TStringTree;
}  // namespace ui
class TConnection;
class TVendorRecord;
class TXarOrdersSentData;
class TXarRecAcqzPO;

// What the summaries show of a sent order: its number, else its id; the
// name of its vendor among the institution's ("" when none).
std::string SentOrderNumberText(const TXarOrdersSentData& entry);
std::string SentOrderVendorName(TConnection* connection, int32_t vendorId);

// A unit message of the send windows, else its English text from the
// table, else the key.
std::string SendOrdersUnitText(std::string_view unit, const char* key,
                               std::initializer_list<std::pair<const char*, const char*>> english);

// The summaries' list of sent orders ("RecordTree"): rows selected whole,
// the columns, the acquisitions images; a header click or Space flips the
// focused row's check.
ui::TStringTree* MakeSentOrdersTree(ui::TComponent* owner,
                                    std::initializer_list<std::pair<const char*, int>> columns,
                                    std::function<void()> toggle);

// The e-mail of the vendor's order address (type 1), else of its default
// address (type 6).
std::string SummaryVendorEmail(TVendorRecord& vendor);

// The orders as one data set of order letters (print kind, language folder
// of the cancellation letters) to the record printer, or to the record
// e-mailer with the address. True when the user cancelled its window.
bool SendOrderLetters(std::vector<TPartialPtr<TXarRecAcqzPO>> orders, TConnection* connection, int printKind,
                      const std::string& languageFolder, bool email, const std::string& address);

}  // namespace halvex
