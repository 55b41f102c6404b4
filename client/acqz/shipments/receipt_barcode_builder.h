#pragma once
// Barcode lists of the customer's receipts and bound copies: a range of
// numbers as list items, and the list as one text with "," between items.

#include <cstdint>
#include <string>

namespace halvex {

namespace ui {
class TStrings;
}

class TReceiptBarcodeBuilder {
public:
    TReceiptBarcodeBuilder() = delete;
    // first to last in decimal, ascending; nothing when last < first.
    static void AddBarcodeRange(int64_t first, int64_t last, ui::TStrings& strings);
    // The items joined by ","; leading empty items disappear.
    static void JoinBarcodes(const ui::TStrings& strings, std::string& text);
    // Every piece between commas, empty ones too (an empty text: one item).
    static void SplitBarcodes(const std::string& text, ui::TStrings& strings);
};

}  // namespace halvex
