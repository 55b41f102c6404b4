/*
 * Gathers the barcodes of secondary items and works out from a staff note which primary an item
 * belongs to.
 */
#include "client/cat/items/primary_item.h"

#include <cctype>

namespace halvex {

void TPrimaryItem::AddBarcode(const std::string& barcode, const std::string& accessionNumber)
{
    barcodes_.push_back(barcode);
    if (!accessionNumber.empty()) accessionNumber_ = accessionNumber;
}

std::optional<std::string> BookGroupPrimaryBarcode(const std::string& staffNote)
{
    size_t end = staffNote.find('\n');
    if (end == std::string::npos) end = staffNote.size();
    // Drops the carriage return of a CRLF line end.
    if (end > 0 && staffNote[end - 1] == '\r') --end;
    const std::string firstLine = staffNote.substr(0, end);
    // "BK" wins wherever it stands: "ML 5 BK 7" gives 7.
    size_t code = firstLine.find("BK");
    if (code == std::string::npos) code = firstLine.find("ML");
    if (code == std::string::npos) return std::nullopt;
    size_t start = code + 2;
    // One separator may stand between code and barcode; a digit is the barcode's own.
    if (start < firstLine.size() && !std::isdigit(static_cast<unsigned char>(firstLine[start]))) ++start;
    // If the line ends with the code, start equals its size and the result is an empty barcode,
    // not nullopt.
    std::string barcode = firstLine.substr(start);
    while (!barcode.empty() && std::isspace(static_cast<unsigned char>(barcode.back()))) barcode.pop_back();
    return barcode;
}

}  // namespace halvex
