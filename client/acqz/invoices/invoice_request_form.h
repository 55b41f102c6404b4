#pragma once
// The invoice request window: an invoice number with a vendor, or a
// purchase-order id, is looked up on the server and handed to the invoice
// window (through InvoiceWindowOpener) to add, view, update or delete.
//
// A search by the number alone never asks for the lock: several invoices
// may answer it, and only the one opened is fetched again, by its number
// and vendor, with the lock when it is opened for a change. The vendor goes
// on by its id (two vendors may share a name).

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TLocationList;
class TMessageString;
class TOvelComboBox;
struct TWindowRequest;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TRadioGroup;
}  // namespace ui

class TAcqzInvoiceRequestForm : public THalvexForm {
public:
    enum : int { kAdd = 0, kView = 1, kUpdate = 2, kDelete = 3 };
    static constexpr size_t kLongestInvoiceName = 35;
    static constexpr size_t kLongestPOId = 8;
    static constexpr int kSearchCount = 100;

    explicit TAcqzInvoiceRequestForm(ui::TComponent* owner);
    ~TAcqzInvoiceRequestForm() override;

    // The module's invoice actions: mode, caption and marks of the request.
    static void RegisterWindow();
    // The windows of other modules: an invoice found by number and vendor
    // (modes 1 to 3), or the invoices of an order (add mode). The request
    // window shows itself only when it did not hand an invoice on.
    static void OpenFound(TConnection* connection, int mode, int32_t vendorId, const std::string& invoiceName,
                          int32_t thirdKey, bool forChange);
    static void OpenForOrder(TConnection* connection, const std::string& orderIdText);

    void PrepareLayout();
    void OpenInvoice(int32_t vendorId, const std::string& invoiceName, int32_t thirdKey, bool forChange);
    void RequestInvoicesForPO(const std::string& poIdText, int32_t poIdForInvoice);
    void SetPOForInvoice(const std::string& vendorName, std::unique_ptr<TXarAcqzPOForInvoice> po);
    void SetDefaultVendor(int32_t vendorId) { DefaultVendorId = vendorId; }

    int Mode = kAdd;
    bool Supplemental = false;
    bool ByIssue = false;
    int32_t InvoiceType = 0;
    int OpenContext = 3;
    int32_t POIdForInvoice = -1;
    std::string InvoiceName;
    int32_t VendorId = -1;
    int32_t DefaultVendorId = -1;
    int32_t FreightVendorId = -1;
    int32_t ViewInstitution = -1;
    int32_t ListedVendorId = -1;
    bool Found = false;
    const TXarAcqzPOForInvoice* GetPreselectedPO() const { return preselectedPO_.get(); }

    ui::TRadioGroup* NextModeRadioGroup;
    ui::TLabel* InvoiceLabel;
    ui::TEdit* InvoiceIDEdit;
    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorCombo;
    ui::TEdit* VendorEdit;
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TLabel* POIdLabel;
    ui::TEdit* POIdEdit;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;
    TMessageString* POIDTooLong;
    TMessageString* NoRecord;
    TMessageString* AddSupplementalInvoice;
    TMessageString* AddIssueInvoice;
    TMessageString* InvalidInvoiceType;
    TMessageString* UnknownData;
    TMessageString* AddFreightInvoice;

    void RequestBtnClick();

protected:
    void BeforeShow() override;

private:
    std::string UnitText(const char* key, const char* english) const;
    void LoadVendors(int32_t institution);
    void LocationComboChange();
    void VendorComboExit();
    int32_t SelectedVendorId() const;
    std::string SelectedVendorText() const;
    int32_t SelectedLocationId() const;
    void FindVendorAndGoOn();
    bool FetchVendorRecord(int32_t vendorId);
    TAPISearchPtr SearchInvoices(const std::string& number, int32_t vendorId, int32_t thirdKey, bool forChange,
                                 int count);
    bool ShowSearchDiagnostic(TAPISearch& search);
    void SearchByNumberAlone();
    TPartialPtr<TXarRecAcqzInvoice> FetchForChange(const TXarRecAcqzInvoice& invoice, int32_t thirdKey);
    void ReceivePO(TAPISearch& search, bool poIdTyped);
    void OpenInvoiceWindow(TPartialPtr<TXarRecAcqzInvoice> invoice);

    std::unique_ptr<TXarAcqzPOForInvoice> preselectedPO_;
    TPartialPtr<TVendorRecord> vendorRecord_;
    std::unique_ptr<TLocationList> locations_;
    IListPtr vendors_;
    bool layoutPrepared_ = false;
    bool handedOn_ = false;
};

}  // namespace halvex
