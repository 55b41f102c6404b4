#pragma once
// An invoice window opener that keeps what it was handed, installed for the
// life of the object.

#include <vector>

#include "client/acqz/invoices/invoice_window_opener.h"

namespace halvex::invoice_test {

class TRecordingInvoiceWindowOpener : public IInvoiceWindowOpener {
public:
    TRecordingInvoiceWindowOpener() { SetInvoiceWindowOpener(this); }
    ~TRecordingInvoiceWindowOpener() override { SetInvoiceWindowOpener(nullptr); }
    TRecordingInvoiceWindowOpener(const TRecordingInvoiceWindowOpener&) = delete;
    TRecordingInvoiceWindowOpener& operator=(const TRecordingInvoiceWindowOpener&) = delete;

    void OpenInvoiceWindow(TInvoiceWindowRequest request) override { Requests.push_back(std::move(request)); }

    std::vector<TInvoiceWindowRequest> Requests;
};

}  // namespace halvex::invoice_test
