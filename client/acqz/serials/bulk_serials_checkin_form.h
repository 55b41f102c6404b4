#pragma once
// "Bulk Serials Check-in - QEL": the national-library customer's window for
// the serial issues of many order lines of one title at once. It shows the
// title's bulk serials view on the pages Expected (order lines, their
// expected issues and the copies to distribute), Received (received issues
// and their copies), Barcodes and Binding, keeps the user's ticks by id
// across refreshes and adds publication patterns to the title.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/serials/add_bulk_pattern.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui
class IBulkSerialsOrderRecord;
class IBulkSerialsRecord;
class IBulkSerialsClaimSearchManager;
class IBulkSerialsReceiptManager;
class TAcqBarcodesFrame;
class TClaimsStatusesManager;
class TXarRecord;
class TMARCTag;
class TMessageString;
class TPOLineTreatmentManager;
class TShippingMethodManager;
class TXarMessage;
class TXarPDU;

// What the distribution service reports back to the window: the copies it
// kept for the participants.
class IBulkSerialsDistributionDisplay {
public:
    virtual ~IBulkSerialsDistributionDisplay() = default;
    virtual void KeepDistributedCopies(const std::vector<int32_t>& copyIds) = 0;
};

class TBulkSerialsCheckinForm : public THalvexForm,
                                public IAddBulkPatternWindow,
                                public IBulkSerialsDistributionDisplay {
public:
    TBulkSerialsCheckinForm(ui::TComponent* owner, TConnection* connection);
    ~TBulkSerialsCheckinForm() override;

    // Opens the window for the title's control number on the connection
    // (not modal); the window frees itself when closed.
    static TBulkSerialsCheckinForm* ShowBulkSerialsCheckin(TConnection* connection, const std::string& key);

    // Loads the shown page's database again; forced rows are made anew even
    // when their number did not change.
    void RefreshPage(bool forced) override;
    TConnection* GetPatternConnection() override { return GetConnection(); }

    void SetKey(const std::string& key) { key_ = key; }
    const std::string& GetKey() const { return key_; }
    const std::shared_ptr<IBulkSerialsRecord>& GetRecord() const { return record_; }
    // The 853 display text of "Pattern:" for a linking number (0 or less:
    // the chosen one); nullptr when none. The caller owns it.
    std::unique_ptr<TMARCTag> GetPatternTag(int32_t linkingNumber) const;
    // 0x1F before each subfield becomes the delimiter with a blank after
    // the code: "\a v. \b no.".
    std::string FormatPatternText(const std::string& text) const;
    std::string GetCopyStatusText(int32_t status) const;
    std::string GetVendorName(int32_t vendorId) const;

    // The text a tree shows in a cell.
    static std::string CellText(ui::TStringTree* tree, int row, int column);
    void SelectAll(ui::TStringTree* tree);
    // A row whose order (or issue) is not ticked takes no tick.
    bool IsDisabled(ui::TStringTree* tree, ui::TVirtualNode* node) const;
    void SaveSelections();

    // Commands. Each change goes out as one request on the window's
    // connection; HandleReply refreshes the window after it.
    void SendRequest(TXarPDU& request);
    void HandleReply(TXarMessage* reply);
    // The ticked order lines in row order; onlyPredictable keeps those whose
    // issues remaining is above 0 and not their expected-issue count.
    std::vector<int32_t> CollectTickedOrderLineIds(bool onlyPredictable) const;
    void PredictForTickedOrders(bool silent);
    // -1 when no order is ticked or two ticked ones differ.
    int32_t GetInvoiceVendor() const;
    void CreateInvoice();
    void KeepDistributedCopies(const std::vector<int32_t>& copyIds) override;
    // "Next" and "Add Regular": no ticked order line without issues left.
    bool CanAddIssues() const;
    void UpdateActions();
    void NextActionExecute();
    void AddRegularIssueActionExecute();
    void AddSpecialPopUpMenuItemClick();
    void EditIssuePopupMenuItemClick();
    void DeletePopupMenuItemClick();
    void IssueNoteActionExecute();
    void CheckinButtonClick();
    void UncheckinButtonClick();
    void PrintButtonClick();
    void DistributeButtonClick();
    void ShippingDateButtonClick();
    void BindingSaveButtonClick();
    void UndoBindingReadyButtonClick();
    // The highlighted expected issues with their claims, in the customer's
    // bulk claims window.
    void ClaimButtonClick();
    // The title in its record view, found by the window's key.
    void BibRecordMenuItemClick();
    int32_t GetInvoiceVendorId() const { return invoiceVendor_; }
    const std::string& GetPurchaseOrderId() const { return purchaseOrderId_; }

    ui::TButton* NextButton;
    ui::TButton* CheckinButton;
    ui::TButton* DistributeButton;
    ui::TButton* ShippingDateButton;
    ui::TButton* UncheckinButton;
    ui::TButton* PrintButton;
    ui::TButton* UndoBindingButton;
    ui::TButton* BindingSaveButton;
    ui::TButton* ClaimsButton;
    ui::TPopupMenu* BulkSerialsCheckinPopup;
    ui::TMenuItem* BibRecordMenuItem;
    ui::TMenuItem* SerialsIssueMenuItem;
    ui::TMenuItem* AddRegularPopupMenuItem;
    ui::TMenuItem* AddSpecialPopUpMenuItem;
    ui::TMenuItem* EditIssuePopupMenuItem;
    ui::TMenuItem* DeletePopupMenuItem;
    ui::TMenuItem* IssueNoteMenuItem;
    TMessageString* SelectIssues;
    TMessageString* SelectOrder;
    TMessageString* SelectIssue;
    TMessageString* ValidBarcodeRange;
    TMessageString* DeleteExpectedIssuesMessage;
    TMessageString* DifferentVendorsSelected;
    TMessageString* LinkingNumMismatchError;
    TMessageString* OnePO;
    TMessageString* SelectPO;
    TMessageString* SelectReadyForBindingCopies;
    TMessageString* CopyHasInvalidStatus;

    // Header.
    ui::TLabel* TitleData;
    ui::TLabel* PublisherData;
    ui::TLabel* ISSNData;
    ui::TLabel* LCCNData;
    ui::TLabel* CallNumberData;
    ui::TLabel* FrequencyData;
    ui::TLabel* BinNumberData;
    ui::TLabel* LanguageData;

    ui::TPageControl* BulkCheckinPageControl;
    ui::TTabSheet* ExpectedPage;
    ui::TTabSheet* ReceivedPage;
    ui::TTabSheet* BarcodesPage;
    ui::TTabSheet* ClaimsSummaryPage;
    ui::TTabSheet* BindingPage;

    // Expected.
    ui::TComboBox* PatternComboBox;
    ui::TStringTree* OrdersTree;
    ui::TButton* AddPatternButton;
    ui::TPageControl* ExpectedInnerPageControl;
    ui::TTabSheet* SelectIssuesPage;
    ui::TTabSheet* DistributionPage;
    ui::TStringTree* ExpectedIssuesTree;
    ui::TButton* ExpectedCancelButton;
    ui::TButton* RefreshButton;
    ui::TLabel* TotalData;
    ui::TStringTree* DistributionTree;
    ui::TCheckBox* PrintSlipsCheckBox;
    ui::TCheckBox* CreateInvoicesCheckBox;
    ui::TButton* DistributionCancelButton;

    // Received.
    ui::TStringTree* ReceivedIssuesTree;
    ui::TStringTree* CopiesTree;
    ui::TButton* ReceivedCancelButton;

    // Barcodes.
    TAcqBarcodesFrame* AcqBarcodesFrame;

    // Claims Summary: the title's claims, a diagnostic as an empty row,
    // deleted claims left out.
    ui::TStringTree* ClaimsTree;
    void LoadClaimsSummary();

    // Binding.
    ui::TStringTree* BindingOrdersTree;
    ui::TPageControl* BindingInnerPageControl;
    ui::TTabSheet* BindingIssuesPage;
    ui::TTabSheet* BindingDistributionPage;
    ui::TStringTree* BindingIssuesTree;
    ui::TButton* BindingIssueCancelButton;
    ui::TButton* BindingRefreshButton;
    ui::TLabel* BindingTotalData;
    ui::TStringTree* BindingDistributionTree;
    ui::TButton* BindingCancelButton;

    const std::vector<IBulkSerialsExpectedIssuesPtr>& ExpectedIssues() const { return expectedIssues_; }
    const std::vector<IBulkSerialsExpectedCopiesPtr>& ExpectedCopies() const { return expectedCopies_; }
    const std::vector<IBulkSerialsReceivedIssuesPtr>& ReceivedIssues() const { return receivedIssues_; }
    const std::vector<IBulkSerialsReceivedCopiesPtr>& ReceivedCopies() const { return receivedCopies_; }
    const std::vector<IBulkSerialsBindingCopiesPtr>& BindingCopies() const { return bindingCopies_; }
    const std::string& GetBarcodesText() const { return barcodes_; }

private:
    void BuildLayout();
    void SetUpTrees();
    void PageChanged();
    void ShowHeader();
    void LoadPatterns();
    void RestoreSelections();
    void BuildExpectedIssues();
    void BuildExpectedCopies();
    void BuildReceivedIssues();
    void BuildReceivedCopies();
    void BuildBindingCopies();
    void UpdateTotals();
    // Row count set to 0 and then to count: the rows are made anew.
    // The rows are sorted again by the tree's sort column.
    void ResetTree(ui::TStringTree* tree, int count);
    void HeaderClicked(ui::TStringTree* tree, int column);
    int CompareRows(ui::TStringTree* tree, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) const;
    void OrderTicked(ui::TVirtualNode* node, bool binding);
    void IssueTicked(ui::TVirtualNode* node, bool binding);
    void ReceivedIssueTicked(ui::TVirtualNode* node);
    void CopyTicked(ui::TVirtualNode* node, bool binding);
    void Checked(ui::TStringTree* tree, ui::TVirtualNode* node);
    void GetText(ui::TStringTree* tree, ui::TVirtualNode* node, int column, std::string& text) const;
    std::string IssueText(const std::string& data, int32_t link, bool special) const;
    std::string DateText(TDateTime date) const;
    std::string LocationName(int32_t participant) const;
    void AddPatternButtonClick();
    void BuildCommands();
    void ShowMessage(TMessageString* message, ui::TMsgDlgType type);
    // The one highlighted expected issue (the Edit and note rule); nullptr
    // after saying so, or silently when the tree is empty.
    IBulkSerialsExpectedIssuesPtr OneHighlightedIssue();
    void AddIssue(bool special);
    // The receipt slips of the copies through the chosen pattern.
    void PrintCopies(const std::vector<IBulkSerialsReceivedCopiesPtr>& copies, bool printAll);

    std::string key_;
    std::shared_ptr<IBulkSerialsRecord> record_;
    // The records whose order views the two order trees show.
    std::shared_ptr<IBulkSerialsRecord> ordersRecord_, bindingOrdersRecord_;
    std::vector<std::string> patternTexts_, patternLinks_;
    std::vector<IBulkSerialsExpectedIssuesPtr> expectedIssues_;
    std::vector<IBulkSerialsExpectedCopiesPtr> expectedCopies_;
    std::vector<IBulkSerialsReceivedIssuesPtr> receivedIssues_;
    std::vector<IBulkSerialsReceivedCopiesPtr> receivedCopies_;
    std::vector<IBulkSerialsBindingCopiesPtr> bindingCopies_;
    std::vector<std::shared_ptr<IBulkSerialsSavedOrderSelections>> savedOrders_;
    std::vector<std::shared_ptr<IBulkSerialsSavedIssueSelections>> savedIssues_;
    std::vector<std::shared_ptr<IBulkSerialsSavedCopySelections>> savedCopies_;
    std::vector<std::pair<int32_t, std::string>> vendors_;
    std::unique_ptr<TShippingMethodManager> shippingMethods_;
    std::unique_ptr<TPOLineTreatmentManager> treatments_;
    char delimiter_ = '\\';
    std::string barcodes_;
    std::vector<TMessageString*> statusStrings_;
    bool ticking_ = false;
    int32_t invoiceVendor_ = -1;
    std::string purchaseOrderId_;
    int32_t purchaseOrderLine_ = -1;
    std::vector<int32_t> justReceived_;
    std::unique_ptr<IBulkSerialsClaimSearchManager> claimSearch_;
    std::unique_ptr<IBulkSerialsReceiptManager> receipts_;
    std::vector<std::shared_ptr<TXarRecord>> shownClaims_;
    std::unique_ptr<TClaimsStatusesManager> claimStatuses_;
    std::vector<std::pair<ui::TStringTree*, bool>> descending_;
    // Looked up once per loaded pattern list.
    mutable std::map<int32_t, std::unique_ptr<TMARCTag>> patternTags_;
    mutable std::map<int32_t, std::string> locationNames_;
    mutable std::map<std::string, std::string> issueTexts_;
    // The copy status words, translated once per loaded list, not once a row;
    // the dates and treatment names the copies share, likewise.
    mutable std::map<int32_t, std::string> statusTexts_;
    mutable std::map<TDateTime, std::string> dateTexts_;
    mutable std::map<int32_t, std::string> treatmentNames_;
};

}  // namespace halvex
