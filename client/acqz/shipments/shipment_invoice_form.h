#pragma once
// "Shipment Invoice - ": a shipper's invoice for one or more shipments. The
// total staff enter is spread over the shipments by their pieces, to the
// cent, the last line taking what rounding leaves; the invoice is stored in
// "DEFAULT-QEL_SHIPMENT_INVOICE". Modes: 0 add, 1 view, 2 update.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/int_unit.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IQelShipmentInvoiceSearchManager;
class TAcqzStatuses;
class TLocationList;
class TMessageString;
class TOvelCurrencyComboBox;
class TOvelCurrencyEdit;
class TQelShipmentInvoiceRecord;
class TVendorRecord;
class TXarAddResponse;
namespace ui {
class TButton;
class TCheckBox;
class TComponent;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TStringTree;
}  // namespace ui

// The line amounts of a total spread by pieces: the price per piece kept to
// four decimals, each line rounded half to even to the currency's
// decimals, the last line what is left of the total. No pieces at all: the
// last line takes the whole total.
struct TShipmentInvoiceSpread {
    TDecimalAmount PricePerPiece;
    std::vector<TDecimalAmount> Amounts;
};
TShipmentInvoiceSpread SpreadShipmentInvoiceTotal(const TDecimalAmount& total, const std::vector<int32_t>& pieces,
                                                  int32_t decimals);

class TQelShipmentInvoiceForm : public THalvexForm {
public:
    enum : int { kAddMode = 0, kViewMode = 1, kUpdateMode = 2 };
    // Whole-number digits a total may have.
    static constexpr size_t kLongestTotal = 14;

    explicit TQelShipmentInvoiceForm(ui::TComponent* owner);
    ~TQelShipmentInvoiceForm() override;

    // Closes an open request window; the window owns vendor and record.
    static TQelShipmentInvoiceForm* OpenInvoice(TConnection* connection, int mode, TPartialPtr<TVendorRecord> vendor,
                                                TPartialPtr<TQelShipmentInvoiceRecord> record);
    // The window recomputes and shows the lines of its record.
    static void SetInvoice(TQelShipmentInvoiceForm* window, TQelShipmentInvoiceRecord* record);

    void PrepareMode();
    void FormShow();
    void FillHeader();
    void TotalChanged();
    void TakeTotal();
    void DistributeTotal();
    void AdjustLastLine();
    void RefreshTree();
    void ApplyCurrency();
    void ConvertTotal();
    void StatusComboChange();
    void InsertButtonClick();
    void ViewDetailsButtonClick();
    void DeleteButtonClick();
    void SaveButtonClick();
    void SaveInvoice(bool withOverride);

    int GetMode() const { return mode_; }
    TQelShipmentInvoiceRecord* GetInvoice() const { return record_.get(); }
    // The "Total Cost" text of line i.
    std::string TotalCostText(int index);

    ui::TGroupBox* InvoiceGroupBox;
    ui::TLabel* InvoiceCaption;
    ui::TLabel* InvoiceLabel;
    ui::TLabel* ShipperCaption;
    ui::TLabel* ShipperDataLabel;
    ui::TLabel* StatusCaption;
    ui::TComboBox* StatusCombo;
    ui::TLabel* CurrencyCaption;
    TOvelCurrencyComboBox* CurrencyCombo;
    ui::TLabel* DateCaption;
    ui::TDateTimePicker* InvoiceDatePicker;
    ui::TLabel* TotalCaption;
    TOvelCurrencyEdit* InvoiceTotalCurrencyEdit;
    ui::TGroupBox* LinesGroupBox;
    ui::TStringTree* InvoiceRecordTree;
    ui::TButton* InsertButton;
    ui::TButton* ViewDetailsButton;
    ui::TButton* DeleteButton;
    ui::TCheckBox* AutoPaymentCheckBox;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* Add;
    TMessageString* Update;
    TMessageString* View;
    TMessageString* EmptyInvoice;
    TMessageString* InvoiceAdded;
    TMessageString* InvoiceUpdated;
    TMessageString* SelectShipment;
    TMessageString* NoShipmentLeft;
    TMessageString* TotalTooLong;

protected:
    void HandleServerMessage(TXarPDU& pdu) override;

private:
    void HandleAddResponse(TXarAddResponse& response);
    void UpdateAutoPayment();
    std::string Cell(int index, int column);
    std::string CurrencyCode() const;
    int32_t CurrencyDecimals() const;
    TDecimalAmount EditTotal() const;

    int mode_ = kAddMode;
    TPartialPtr<TQelShipmentInvoiceRecord> record_;
    std::shared_ptr<IQelShipmentInvoiceSearchManager> search_;
    int32_t totalPieces_ = 0;
    TDecimalAmount invoiceTotal_;
    TDecimalAmount pricePerPiece_;
    TPartialPtr<TVendorRecord> vendor_;
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::unique_ptr<TLocationList> locations_;
    // The total before the edit's last change, for a refused one.
    std::int64_t lastTotal_ = 0;
    bool takingTotal_ = false;
};

}  // namespace halvex
