/*
 * Keeps one process-wide pointer to the installed opener, which is borrowed and never deleted
 * here, and falls back to a shared do-nothing opener while that pointer is null.
 */
#include "client/acqz/invoices/invoice_window_opener.h"

namespace halvex {

namespace {

class TNoInvoiceWindow : public IInvoiceWindowOpener {
public:
    void OpenInvoiceWindow(TInvoiceWindowRequest) override {}
};

IInvoiceWindowOpener*& InstalledInvoiceWindowOpener()
{
    static IInvoiceWindowOpener* opener = nullptr;
    return opener;
}

}  // namespace

IInvoiceWindowOpener& InvoiceWindowOpener()
{
    static TNoInvoiceWindow none;
    IInvoiceWindowOpener* opener = InstalledInvoiceWindowOpener();
    return opener ? *opener : none;
}

// An opener must be uninstalled before it is destroyed.
void SetInvoiceWindowOpener(IInvoiceWindowOpener* opener) { InstalledInvoiceWindowOpener() = opener; }

}  // namespace halvex
