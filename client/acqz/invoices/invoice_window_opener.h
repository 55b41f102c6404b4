#pragma once
// What the invoice request window hands to the invoice window once it has
// found an invoice or is to make a new one: the mode, the invoice or the
// values of a new one, the vendor by its id and its record, the order for
// invoicing. The invoice window plugs in behind IInvoiceWindowOpener at
// program start; without one nothing opens.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
namespace ui {
class TComponent;
}

struct TInvoiceWindowRequest {
    // 0 add, 1 view, 2 update, 3 update in delete mode.
    int Mode = 0;
    // 3 at start; 1 an order was set; 2 opened by number or a typed order
    // id; 0 a caller asked for an order by id.
    int OpenContext = 3;
    TConnection* Connection = nullptr;
    ui::TComponent* Owner = nullptr;
    // The vendor by id (-1 none), its name as shown, and its record.
    int32_t VendorId = -1;
    std::string VendorLabel;
    TPartialPtr<TVendorRecord> VendorRecord;
    // The selected location when the list is shown, else -1.
    int32_t LocationId = -1;
    bool ByIssue = false;
    // A new invoice (mode 0).
    std::string InvoiceNumber;
    int32_t InvoiceType = 0;
    bool Supplemental = false;
    std::string CurrencyCode;
    std::unique_ptr<TXarAcqzPOForInvoice> PO;
    int32_t POIdForInvoice = -1;
    // An invoice found (modes 1 to 3), taken out of its search.
    TPartialPtr<TXarRecAcqzInvoice> Invoice;
    int32_t TrailerValue = -1;
};

class IInvoiceWindowOpener {
public:
    virtual ~IInvoiceWindowOpener() = default;
    virtual void OpenInvoiceWindow(TInvoiceWindowRequest request) = 0;
};

// Never null: the installed opener, else one that opens nothing.
IInvoiceWindowOpener& InvoiceWindowOpener();
// nullptr puts the do-nothing opener back.
void SetInvoiceWindowOpener(IInvoiceWindowOpener* opener);

}  // namespace halvex
