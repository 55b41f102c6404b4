#pragma once
// The look-ups of the letters to vendors from the acquisitions managers,
// installed at program start; and the invoice letters for the invoice
// windows that print the invoices they hold.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halvex {

class TConnection;

void InstallAcqzLetterServices();
void RemoveAcqzLetterServices();

// The invoices (number and vendor id, -1 for any vendor) as the server
// keeps them, printed as letters in the template named (empty:
// "invoiceprint.utf") through the record printer: what an invoice window's
// print command calls.
void PrintInvoiceLetters(const std::vector<std::pair<std::string, int32_t>>& invoices, const std::string& templateName,
                         TConnection& connection);

}  // namespace halvex
