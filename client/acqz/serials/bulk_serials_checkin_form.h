#pragma once
// "Bulk Serials Check-in - QEL": the national-library customer's window for
// the serial issues of many order lines of one title at once. It shows the
// title's bulk serials view on the pages Expected (order lines, their
// expected issues and the copies to distribute), Received (received issues
// and their copies), Barcodes and Binding, keeps the user's ticks by id
// across refreshes and adds publication patterns to the title.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/serials/add_bulk_pattern.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TPageControl;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui
class IBulkSerialsOrderRecord;
class IBulkSerialsRecord;
class TAcqBarcodesFrame;
class TMARCTag;
class TMessageString;
class TPOLineTreatmentManager;
class TShippingMethodManager;

class TBulkSerialsCheckinForm : public THalvexForm, public IAddBulkPatternWindow {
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
    static void ResetTree(ui::TStringTree* tree, int count);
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

    std::string key_;
    std::shared_ptr<IBulkSerialsRecord> record_;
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
};

}  // namespace halvex
