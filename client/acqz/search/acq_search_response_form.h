#pragma once
// "Acquisitions Search Results": one tab per record kind the search
// ran for (accounts, purchase requests, orders, receipts, invoices,
// payments), each a sortable list of the kind's hits that takes its records
// from the kind's search as rows are made, with paging buttons.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_searches_interface.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IMessageReporter;
class TAcqHitNames;
class TTitlesSearchManager;
class TXarRecAcqzAccount;
class TMessageString;
class TXarRecord;
namespace ui {
class TAction;
class TButton;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
class TVirtualNode;
}  // namespace ui

// The kinds in the order of the tabs (the kind number of the export).
enum class TAcqHitKind { Account = 0, PurchaseRequest = 1, PurchaseOrder = 2, Receipt = 3, Invoice = 4, Payment = 5 };
inline constexpr int kAcqHitKinds = 6;

class TAcqSearchResponseForm : public THalvexForm {
public:
    explicit TAcqSearchResponseForm(ui::TComponent* owner);
    ~TAcqSearchResponseForm() override;

    // The open results window, or a new one, runs the manager's searches.
    static TAcqSearchResponseForm* ShowResults(TConnection* connection, const IAcqSearchesManagerPtr& manager);

    void RunSearches();
    void FormShow();
    void PageDown(ui::TStringTree& tree);
    void PageUp(ui::TStringTree& tree);
    // The commands on the hits: shown for the active tab's kind (the
    // supplier's own search hides the vendor and order updates), enabled
    // for one chosen row.
    void UpdateCommands();
    // The order, receipts, invoice, voucher or vendor behind the first
    // chosen row.
    void OpenPurchaseOrder(int mode);
    void OpenReceipt(int mode);
    void OpenInvoice(bool update);
    void OpenVoucher();
    void OpenVendor();
    // The account of the first chosen row, fetched afresh (mode 6 view,
    // 4 update), in its own window.
    void OpenAccount(int mode);
    void OpenAccountSummary();
    // The purchase request of the first chosen row, fetched for update.
    void UpdatePurchaseRequest();
    // The catalogue record the first chosen row orders.
    void OpenBibliographicRecord();
    // Every chosen invoice in one job with the template the user picks.
    void PrintInvoices();
    // The answer to the account request.
    void HandleServerMessage(TXarPDU& pdu) override;
    // Cancel: every chosen line on order (status type 5) and open to
    // change; Merge: two lines or more. Neither for a supplier.
    void UpdateOrderButtons();
    // One cancel per chosen line, then "Canceled Orders Summary".
    void CancelSelectedOrders();
    // Only lines of one currency and order type merge.
    void MergeSelectedOrders();
    // The active tab's hits into a CSV file the user names.
    void SaveAsCSVActionExecute();

    ui::TStringTree* TreeOf(TAcqHitKind kind) const { return trees_[static_cast<size_t>(kind)]; }
    ui::TTabSheet* SheetOf(TAcqHitKind kind) const { return sheets_[static_cast<size_t>(kind)]; }
    TAPISearch* SearchOf(TAcqHitKind kind) const { return searches_[static_cast<size_t>(kind)].get(); }
    // The node's record of its tree's kind; nullptr for none (or a diagnostic).
    static TXarRecord* RecordOf(ui::TVirtualNode* node);
    // The active tab's records in the shown order, rows without one left out.
    std::vector<TXarRecord*> CollectActivePageRecords();
    TAcqHitKind ActiveKind() const;

    ui::TPageControl* ResultsPageControl;
    ui::TTabSheet* AccountSheet;
    ui::TTabSheet* PurchaseRequestsSheet;
    ui::TTabSheet* PurchaseOrdersSheet;
    ui::TTabSheet* ReceiptsSheet;
    ui::TTabSheet* InvoiceSheet;
    ui::TTabSheet* PaymentSheet;
    ui::TStringTree* AccountTree;
    ui::TStringTree* PurchaseRequestTree;
    ui::TStringTree* PurchaseOrderTree;
    ui::TStringTree* ReceiptTree;
    ui::TStringTree* InvoiceTree;
    ui::TStringTree* PaymentTree;
    std::array<ui::TButton*, kAcqHitKinds> PageUpButtons{};
    std::array<ui::TButton*, kAcqHitKinds> PageDownButtons{};
    ui::TButton* CancelBtn;
    ui::TButton* MergeBtn;
    ui::TButton* CloseButton;
    ui::TMemo* SearchTermMemo;
    ui::TPopupMenu* SearchResultsMenu;
    ui::TMenuItem* WhatsThisMenuItem;
    ui::TAction* BibliographicRecordAction;
    ui::TAction* AccountSummaryAction;
    ui::TAction* UpdateAccountAction;
    ui::TAction* ViewAccountAction;
    ui::TAction* PrintInvoiceAction;
    ui::TAction* UpdatePurchaseRequestAction;
    ui::TAction* UpdateInvoiceAction;
    ui::TAction* ViewInvoiceAction;
    ui::TAction* UpdatePurchaseOrderAction;
    ui::TAction* ViewPurchaseOrderAction;
    ui::TAction* UpdateReceiptAction;
    ui::TAction* ViewReceiptAction;
    ui::TAction* ViewVoucherAction;
    ui::TAction* VendorAction;
    ui::TAction* POCancelAction;
    ui::TAction* POMergeAction;
    ui::TAction* SaveAsCSVAction;
    ui::TMenuItem* SaveAsCSVMenuItem;
    // The separator after each group of commands, named by its group.
    ui::TMenuItem* BibMenuItemSeparator;
    ui::TMenuItem* AccountMenuItemSeparator;
    ui::TMenuItem* InvoiceMenuItemSeparator;
    ui::TMenuItem* PRMenuItemSeparator;
    ui::TMenuItem* POMenuItemSeparator;
    ui::TMenuItem* ReceiptMenuItemSeparator;
    ui::TMenuItem* VoucherMenuItemSeparator;
    ui::TMenuItem* VendorMenuItemSeparator;
    TMessageString* NoResults;
    TMessageString* InvalidResponse;
    TMessageString* DifferentCurrency;
    TMessageString* NoGroup;
    TMessageString* DeletedBib;

    // Cell texts and the comparison of two rows of a kind (for the trees,
    // the export and the tests).
    std::string CellText(TAcqHitKind kind, TXarRecord* record, int column) const;
    int CompareRecords(TAcqHitKind kind, TXarRecord* a, TXarRecord* b, int column) const;

protected:
    void ConnectionChanged() override { LoadReferenceData(); }
    void BeforeDestruction() override;

private:
    TXarRecord* FirstSelectedRecord() const;
    void PageBy(ui::TStringTree& tree, bool forward);
    void LoadReferenceData();
    void InitResponseNode(TAcqHitKind kind, ui::TVirtualNode* node);
    // The records of the rows in view that the search does not hold yet.
    void FetchShownRecords(TAcqHitKind kind);
    void HeaderClick(ui::TStringTree& tree, int column);
    std::string FormatHitDate(double date, bool withTime) const;

    IAcqSearchesManagerPtr manager_;
    std::array<ui::TStringTree*, kAcqHitKinds> trees_{};
    std::array<ui::TTabSheet*, kAcqHitKinds> sheets_{};
    std::vector<TAPISearchPtr> searches_;  // one a kind, none until searched
    std::shared_ptr<IMessageReporter> messages_;
    std::unique_ptr<TAcqHitNames> names_;
    bool supplierMode_ = false;
    bool filling_ = false;  // nodes are being made: none fetches its record
    std::map<ui::TStringTree*, bool> sortDescending_;
    // The account of the last account request (cleared before each).
    std::unique_ptr<TXarRecAcqzAccount> account_;
    bool accountAnswered_ = false;  // the last answer passed its checks
    std::vector<std::unique_ptr<TXarRecAcqzAccount>> accounts_;  // of the open account windows
    std::shared_ptr<TTitlesSearchManager> bibManager_;
};

}  // namespace halvex
