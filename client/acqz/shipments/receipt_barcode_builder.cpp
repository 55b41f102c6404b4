/*
 * Works on barcode lists in both directions: a number range becomes list items, and a list becomes
 * one comma text or is cut out of it; the range and the split add to the list they are given,
 * while the join starts its text afresh.
 */
#include "client/acqz/shipments/receipt_barcode_builder.h"

#include "platform/ui/strings.h"

namespace halvex {

void TReceiptBarcodeBuilder::AddBarcodeRange(int64_t first, int64_t last, ui::TStrings& strings)
{
    for (int64_t n = first; n <= last; ++n) {
        strings.Add(std::to_string(n));
        // Leaving here keeps ++n from overflowing when last is the largest int64_t value.
        if (n == last) break;  // last may be the largest value
    }
}

void TReceiptBarcodeBuilder::JoinBarcodes(const ui::TStrings& strings, std::string& text)
{
    text.clear();
    for (int i = 0; i < strings.GetCount(); ++i) {
        // The test is on the text, not on the index: "", "a" gives "a", but "a", "" gives "a,".
        if (!text.empty()) text += ',';
        text += strings.Get(i);
    }
}

void TReceiptBarcodeBuilder::SplitBarcodes(const std::string& text, ui::TStrings& strings)
{
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        // The rest after the last comma is an item even when empty, so "a," gives "a" and "".
        if (comma == std::string::npos) {
            strings.Add(text.substr(start));
            return;
        }
        strings.Add(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace halvex
