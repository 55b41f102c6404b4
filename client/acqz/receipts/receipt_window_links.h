#pragma once
// What the receipt windows reach outside their room: the payment status of
// an invoice's voucher (payments come after receipts) and the acquisition
// reminders of an order. The program installs its links at start; before
// that, no voucher is found and no reminders window opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace halvex {

class TConnection;
class TXarAcqzReceiptVolumePartList;
namespace ui {
class TComponent;
}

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
