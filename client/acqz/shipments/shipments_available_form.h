#pragma once
// "Available Shipments for Shipper - ": the shipper's shipments no invoice
// bills yet, of which staff choose those a shipment invoice is to cover.
// Shown modally for a new invoice (from the request window) or to add
// shipments to the invoice being edited.
#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMessageString;
class TQelShipmentInvoiceForm;
class TQelShipmentInvoiceRecord;
class TVendorRecord;
namespace ui {
class TButton;
class TStringTree;
}  // namespace ui

class IQelShipmentInvoiceLine;

// The name of the connection's shipper vendor with this id; empty when none.
std::string ShipperVendorName(TConnection* connection, int32_t shipperId);
// A shipment line's column text: shipment id, tracking number, shipment date
// and time, pieces; empty for any other column.
std::string ShipmentLineText(IQelShipmentInvoiceLine& line, int column);

class TQelShipmentsAvailableForm : public THalvexForm {
public:
    explicit TQelShipmentsAvailableForm(ui::TComponent* owner);
    ~TQelShipmentsAvailableForm() override;

    // OK opens the invoice window in mode with the vendor record and a new
    // invoice holding the chosen lines.
    static void ShowForNewInvoice(TConnection* connection, int mode, TPartialPtr<TVendorRecord> vendor,
                                  TPartialPtr<TQelShipmentInvoiceRecord> candidates);
    // OK moves the chosen lines into target and lets the invoice window
    // recompute them.
    static void ShowForInvoice(TConnection* connection, int mode, TQelShipmentInvoiceForm* invoiceWindow,
                               TQelShipmentInvoiceRecord* target, TPartialPtr<TQelShipmentInvoiceRecord> candidates);

    void FormShow();
    void OKButtonClick();

    TQelShipmentInvoiceRecord* GetCandidates() const { return candidates_.get(); }

    ui::TStringTree* InvoiceSearchRecordTree;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* NonSelected;
    TMessageString* FormCaption;

private:
    static void ShowWith(TQelShipmentsAvailableForm* form);
    std::string Cell(int index, int column);

    TPartialPtr<TQelShipmentInvoiceRecord> candidates_;
    // Owned only while no invoice window holds it.
    TPartialPtr<TQelShipmentInvoiceRecord> newTarget_;
    TQelShipmentInvoiceRecord* target_ = nullptr;
    TPartialPtr<TVendorRecord> vendor_;
    TQelShipmentInvoiceForm* invoiceWindow_ = nullptr;
    int mode_ = 0;
    int selectedCount_ = 0;
};

}  // namespace halvex
