#pragma once
// What the receipt windows reach outside their room: the payment status of
// an invoice's voucher (payments come after receipts) and the acquisition
// reminders of an order. The program installs its links at start; before
// that, no voucher is found and no reminders window opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The optional results below destroy these records inline.
#include "client/acqz/receipts/receipt_record.h"

namespace halvex {

class TConnection;
class TVendorRecord;
namespace ui {
class TComponent;
}

// What the receipts window gives the customer's line window.
struct TCustomerLineOpening {
    std::string POText;
    const TXarReceiptLineItemRec* Line = nullptr;
    TVendorRecord* Vendor = nullptr;
    int32_t LocationId = -1;
    bool VolumeMode = false;
    bool EnrichedDefaults = false;
    bool Editable = false;
    int32_t ReceiptStatusId = -1;  // the receipt's payment status, -1 none
};

class IReceiptWindowLinks {
public:
    virtual ~IReceiptWindowLinks() = default;
    // The payment status of the first voucher of the vendor that pays the
    // invoice number; none without one.
    virtual std::optional<int32_t> VoucherStatusOf(TConnection* connection, int32_t vendorId,
                                                   const std::string& invoiceNumber) = 0;
    // The order's acquisition reminders; of one line, or of all with -1.
    virtual void ShowReminders(ui::TComponent* owner, TConnection* connection, int32_t poId, int32_t lineNumber) = 0;
    // The parts of a multi-volume line to receive now, each with the copies
    // it receives (the program's "Volume/Parts"); an empty result when the
    // user chose none. Without a chooser (nullopt) every part still to come
    // is received in full.
    virtual std::optional<std::unique_ptr<TXarAcqzReceiptVolumePartList>>
    ChooseVolumeParts(ui::TComponent* owner, TConnection* connection, const TXarAcqzReceiptVolumePartList& unreceived,
                      int32_t lineId)
    {
        (void)owner, (void)connection, (void)unreceived, (void)lineId;
        return std::nullopt;
    }
    // The customer database mode's line window in place of the standard
    // one: the edited line after OK, nullptr after Cancel; nullopt without it.
    virtual std::optional<std::unique_ptr<TXarReceiptLineItemRec>>
    OpenCustomerLine(ui::TComponent* owner, TConnection* connection, const TCustomerLineOpening& opening)
    {
        (void)owner, (void)connection, (void)opening;
        return std::nullopt;
    }
};

class TNoReceiptWindowLinks : public IReceiptWindowLinks {
public:
    std::optional<int32_t> VoucherStatusOf(TConnection*, int32_t, const std::string&) override { return {}; }
    void ShowReminders(ui::TComponent*, TConnection*, int32_t, int32_t) override {}
};

// nullptr restores the links that find nothing.
void SetReceiptWindowLinks(std::shared_ptr<IReceiptWindowLinks> links);
IReceiptWindowLinks& GetReceiptWindowLinks();

}  // namespace halvex
