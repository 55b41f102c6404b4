#pragma once
// "Shipment Invoice Request - QEL": the shipper's invoice id, the shipper
// and optionally one shipment; Request fetches the shipper's vendor record
// and the shipments not invoiced yet (a new invoice) or the stored invoice.
#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IQelShipmentInvoiceSearchManager;
class TMessageString;
class TVendorRecord;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TRadioGroup;
}  // namespace ui

class TQelShipmentInvRequestForm : public THalvexForm {
public:
    explicit TQelShipmentInvRequestForm(ui::TComponent* owner);
    ~TQelShipmentInvRequestForm() override;

    // The window factory of the acquisitions "Shipment Invoice".
    static void RegisterWindow();
    // For a saved shipment: its id and shipper fixed, the invoice id to type.
    static TQelShipmentInvRequestForm* OpenForShipment(TConnection* connection, const std::string& shipmentId,
                                                       int32_t shipperId);
    static void CloseOpenRequest();

    void FormCreate();
    void UpdateRequestButton();
    void ModeGroupClick();
    void RequestButtonClick();

    int GetMode() const { return mode_; }
    bool IsOpenedForShipment() const { return forShipment_; }

    ui::TLabel* InvoiceIDLabel;
    ui::TEdit* InvoiceIDEdit;
    ui::TLabel* ShipperLabel;
    ui::TComboBox* ShipperCombo;
    ui::TLabel* ShipmentIDLabel;
    ui::TEdit* ShipmentIDEdit;
    ui::TRadioGroup* ModeRadioGroup;
    ui::TButton* RequestButton;
    ui::TButton* CancelButton;
    TMessageString* AddShippingInvoiceRequest;
    TMessageString* VendorRecordNotReturned;
    TMessageString* IncorrectVendorFormat;

private:
    // The shipper's vendor record into vendor_; false when none came.
    bool FetchVendor(int32_t shipperId);

    int mode_ = 0;
    TPartialPtr<TVendorRecord> vendor_;
    std::shared_ptr<IQelShipmentInvoiceSearchManager> search_;
    bool forShipment_ = false;
};

}  // namespace halvex
