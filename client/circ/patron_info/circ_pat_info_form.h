#pragma once
// "Patron Information": one patron on four pages: the card ("Card Format",
// the patron card view 20006), the MARC record ("MARC Format"; secrets
// masked), the circulation activity by category ("Activity") and the fee
// account ("Account", whose page and commands live behind
// IPatronAccountPage). The window fetches what it shows with circulation
// searches on its own connection, shows itself once the first reply is
// handled, and frees itself when closed. Loading a patron closes the older
// windows of the same patron on the same connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

class IPatronAlertManager;
class TActivCategInfo;
class TMultiColumnListBox;
class TMessageString;
class TXarPatActivItem;
class TXarPatronActivityRecord;
class TXarRecExt2709;
class TXarRecord;
class TXarPatAccountItem;
class TXarPatAccountRecord;
class TXarPatAcctRequest;
class TXarPatAcctResponse;
class TXarPatActivRequest;
class TXarPatActivResponse;
class TXarCkOutResponse;
class TXarCkInResponse;
class TXarCircResponse;
class TCircMessageDisplayForm;
class TReceiptBuffer;
class TExportDataSet;
struct TAccountInstitution;

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TListView;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabControl;
class TTabSheet;
class TAction;
}  // namespace ui

class TCircPatInfoForm;

// The account page (its tabs, totals and commands) and the window's other
// openers that come with later work: routing, address labels, request
// windows, the transaction log, item bookings. Nothing is installed until
// then: the page shows nothing and the openers do nothing.
class IPatronAccountPage : public virtual IInterface {
public:
    // The account record arrived (owned by the window); newest: open on the
    // newest fee.
    virtual void LoadAccountRecord(TCircPatInfoForm& form, TXarRecord& record, bool newest) = 0;
    virtual void Clear(TCircPatInfoForm& form) = 0;
};
void SetPatronAccountPage(std::shared_ptr<IPatronAccountPage> page);
std::shared_ptr<IPatronAccountPage> GetPatronAccountPage();

class IPatronInfoLinks : public virtual IInterface {
public:
    virtual void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) = 0;
    virtual void ShowHoldingsRequests(TConnection* connection, int holdingsId) = 0;
    virtual void ShowTransactionLog(TConnection* connection, const std::string& itemBarcode,
                                    const std::string& patronBarcode) = 0;
    virtual void ShowItemBookings(TConnection* connection, const std::string& itemBarcode) = 0;
    virtual void OpenPatronRouting(TConnection* connection, const TMARCRec& patron) = 0;
    virtual void PrintAddressLabel(const TMARCRec& patron) = 0;
    // The bibliographic record of a number, opened in a record view.
    virtual void ShowBibliographicRecord(TConnection* connection, int bibId) = 0;
    // The fines audit trail of an item (empty: every item) of a patron, searched at once.
    virtual void ShowAuditTrail(TConnection* connection, const std::string& itemBarcode,
                                const std::string& patronBarcode) = 0;
};
void SetPatronInfoLinks(std::shared_ptr<IPatronInfoLinks> links);
std::shared_ptr<IPatronInfoLinks> GetPatronInfoLinks();

// What the account page's dialogs give back: the payment method (-1 none),
// the amounts in cents and the scope the balances are shown for (0 the
// item, 1 the category, 2 the account).
struct TAccountPaymentResult {
    int Method = -1;
    int64_t TenderedCents = 0, ChangeCents = 0, NewBalanceCents = 0, BalanceDueCents = 0;
    int Scope = 2;
    // The fine adjustment wizard chose "Accept a payment".
    bool AcceptPayment = false;
    // A card payment (method 6): the terminal's device, receipt number, card
    // number and balance as it answered, and the card receipt's body.
    std::string CardDeviceId, CardReceiptNumber, CardNumber, CardBalance, CardAmount;
    std::vector<std::string> CardReceiptBody;
};
// The change-due summary after a payment (the account page and the session
// payment window show it alike), modal over owner.
void ShowPaymentSummary(ui::TComponent* owner, const TAccountPaymentResult& result);

// The account page's dialogs: "Account Payment", "Fine Adjustment Wizard",
// the adjustment reason and the deposit account window. Each fills the
// request it is given; false means the operator cancelled. Without them
// installed the page's Payment and Adjust commands do nothing and no reason
// is asked.
class IPatronAccountDialogs : public virtual IInterface {
public:
    virtual bool TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord& record, const std::string& caption,
                             int64_t payableCents, TAccountPaymentResult& result) = 0;
    virtual bool AdjustFees(TXarPatAcctRequest& request, int64_t payableCents, bool restricted,
                            const std::string& caption, const std::string& categoryLabel,
                            TAccountPaymentResult& result) = 0;
    virtual bool AskReason(TXarPatAcctRequest& request) = 0;
    virtual void ShowDepositAccount(TConnection* connection, const std::string& patronName, int patronId,
                                    TCircPatInfoForm& display) = 0;
    // The deposit-account search window for the patron, searching at once.
    virtual void SearchDepositAccounts(TConnection* connection, const std::string& patronBarcode) = 0;
};
void SetPatronAccountDialogs(std::shared_ptr<IPatronAccountDialogs> dialogs);
std::shared_ptr<IPatronAccountDialogs> GetPatronAccountDialogs();

// The activity page's dialogs of other modules: the "Dispute/Waive/Reinstate
// Note" dialog, the stack-request windows ("Renew Stack Request", "Cancel
// Stack Request" and the reservation's cancel manager) and "Check Out Date
// Range", which the program installs: without them a required note counts
// as cancelled and the stack-request and extract commands are off.
class IPatronActivityDialogs : public virtual IInterface {
public:
    // False unless the operator pressed OK; note: what was typed.
    virtual bool AskActivityNote(int command, std::string& note) = 0;
    virtual void RenewStackRequest(TConnection* connection, int stackRequestId) = 0;
    virtual void CancelStackRequest(TConnection* connection, int stackRequestId, const std::string& title) = 0;
    virtual void CancelReservation(TConnection* connection, int stackRequestId) = 0;
    virtual void ExtractToFile(TConnection* connection, const std::vector<TXarPatActivItem*>& items,
                               const std::string& patronBarcode) = 0;
};
void SetPatronActivityDialogs(std::shared_ptr<IPatronActivityDialogs> dialogs);  // test hook
std::shared_ptr<IPatronActivityDialogs> GetPatronActivityDialogs();

// Pages.
enum : int { piCard = 0, piMARC = 1, piActivity = 2, piAccount = 3 };

class TCircPatInfoForm : public THalvexForm {
public:
    explicit TCircPatInfoForm(ui::TComponent* owner);
    ~TCircPatInfoForm() override;

    // A new hidden window on the connection; the openers show it.
    static TCircPatInfoForm* CreateFor(TConnection* connection);

    // The openers: each runs one exchange on the window's connection.
    void ShowPatronRecord(const std::string& barcode);
    void ShowPatronActivity(const std::string& barcode, const std::string& useAttribute = "");
    void ShowPatronAccount(const std::string& barcode, bool selectNewestFee, const std::string& useAttribute = "");
    // A plain search of use 12105 on "<default>:PATINFO".
    void ShowPatronByRecordNumber(const std::string& recordNumber);
    // 126 access mode 1; 125 mode 3 with the alternate barcode while general
    // parameter 143 is set, else 2.
    void SearchPatron(const std::string& term, const std::string& suffix, const std::string& recordSyntax,
                      const std::string& useAttribute);
    // A patron information record the caller holds (copied).
    void LoadPatronRecord(const TXarRecExt2709& record);
    // An activity record (the window keeps it): the tabs anew, the
    // remembered category shown.
    void LoadActivityRecord(TPartialPtr<TXarRecord> record);

    // State the pages and the tests read.
    const std::string& GetPatronBarcode() const { return barcode_; }
    int GetAccessMode() const { return accessMode_; }
    const std::string& GetAlternateBarcode() const { return alternateBarcode_; }
    TMARCRec* GetMARCRecord() const { return marc_.get(); }
    TXarPatronActivityRecord* GetActivityRecord() const;
    int GetRecordState() const { return state_; }
    bool IsStatePending() const { return statePending_; }
    int GetCurrentCategory() const;
    // The items of the selected rows, in row order.
    std::vector<TXarPatActivItem*> SelectedActivityItems() const;
    ui::TButton* GetCommandButton(int command) const;
    const std::vector<ui::TButton*>& PlacedActivityButtons() const { return placedActivity_; }

    // The account page.
    TXarPatAccountRecord* GetAccountRecord() const;
    int GetAccountCategory() const;
    int64_t GetAccountTotalCents() const { return accountTotal_; }
    int64_t GetPayableTotalCents() const { return accountPayable_; }
    ui::TButton* GetAccountButton(int command) const;
    const std::vector<ui::TButton*>& PlacedAccountButtons() const { return placedAccount_; }
    void FinesTabClick(int tabIndex);
    // The account buttons of a tab, placed in the page as it now is.
    void PlaceAccountButtons(int tabIndex);
    void AccountItemsClick();
    void AccountItemsDblClick();
    void AccountCommandButtonClick(ui::TButton* button);

    // Commands.
    void RefreshButtonClick(ui::TObject* sender);
    void UpdateButtonClick(ui::TObject* sender);
    void CARDEditBtnClick(ui::TObject* sender);
    void CopyActionExecute(ui::TObject* sender);
    void ShowActivityCategory(int tabIndex);
    void ItemsListBoxClick(ui::TObject* sender);
    void ItemsListBoxDblClick(ui::TObject* sender);
    void ActivityCommandButtonClick(ui::TButton* button);
    void RenewAllButtonClick(ui::TObject* sender);
    // The activity commands. Every request goes over the window's own
    // connection and its reply is handled before the next one is sent; the
    // batch ends with a Refresh.
    void SendActivityCommand(const std::vector<TXarPatActivItem*>& items, int command, int location = -1,
                             TDateTime suspensionEnd = 0, TDateTime suspensionStart = 0, TDateTime newDate = 0,
                             const std::string& note = std::string());
    void RenewItems(const std::vector<TXarPatActivItem*>& items);
    void CheckInItems(const std::vector<TXarPatActivItem*>& items);
    // The Renew All run (-1 none) and whether "View Patron" stopped a batch.
    int GetRenewAllCounter() const { return renewAllCounter_; }
    void PatInfoMenuPopup(ui::TObject* sender);
    void SortByColumn(int column);

    void LanguageChanged() override;
    void ConnectionChanged() override;
    bool CanOutput() override { return true; }
    // Print, Save and E-mail of the current page's data set; nothing on a
    // page without one.
    void DoOutput(int command) override;
    // The card or MARC page: the patron's record with its secrets masked;
    // Activity and Account: one data set per tab; nullptr otherwise.
    std::shared_ptr<TExportDataSet> CreateExportData();
    void DepositAccountSearchActionExecute();
    void Broadcast(TConnection* connection, const std::string& notice, bool flag) override;

    // Controls.
    ui::TPageControl* PatronInfoPageControl = nullptr;
    ui::TTabSheet* CardTabSheet = nullptr;
    ui::TTabSheet* MARCTabSheet = nullptr;
    ui::TTabSheet* ActivityTabSheet = nullptr;
    ui::TTabSheet* AccountTabSheet = nullptr;
    ui::TListView* CardDisplay = nullptr;
    ui::TLabel* CardStateLabel = nullptr;
    ui::TButton* CARDEditBtn = nullptr;
    ui::TListView* MARCTree = nullptr;
    ui::TLabel* MARCStateLabel = nullptr;
    ui::TButton* MARCEditBtn = nullptr;
    ui::TTabControl* ItemsTab = nullptr;
    TMultiColumnListBox* ItemsListBox = nullptr;
    ui::TLabel* ItemsTotalLabel = nullptr;
    ui::TLabel* ActivityStateLabel = nullptr;
    ui::TLabel* AccountStateLabel = nullptr;
    ui::TLabel* DepositAccountBalanceLabel = nullptr;
    ui::TTabControl* FinesTab = nullptr;
    TMultiColumnListBox* AccountItems = nullptr;
    ui::TLabel* FinesTotalLabel = nullptr;
    ui::TLabel* PayableFinesLabel = nullptr;
    ui::TButton* RefreshButton = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TCheckBox* PrintReceiptCheckBox = nullptr;
    ui::TButton* RenewAllButton = nullptr;
    ui::TButton* UpdateButton = nullptr;
    ui::TPopupMenu* PatInfoMenu = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestsMenuItem = nullptr;
    ui::TMenuItem* HoldingsRequestsMenuItem = nullptr;
    ui::TMenuItem* TransactionLogMenuItem = nullptr;
    ui::TMenuItem* AuditTrailMenuItem = nullptr;
    ui::TMenuItem* BibliographicRecordMenuItem = nullptr;
    ui::TMenuItem* ItemBookingsMenuItem = nullptr;
    ui::TMenuItem* LostDamagedNoteMenuItem = nullptr;
    ui::TMenuItem* ItemSeparator = nullptr;
    ui::TMenuItem* DepositAccountSearchMenuItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;
    ui::TMenuItem* CopyMenuItem = nullptr;
    ui::TAction* CopyAction = nullptr;

private:
    struct TActivityRow;
    void BuildControls();
    void BuildMenus();
    // Runs a circulation search (or the plain record-number search) and
    // hands its first record on; false when nothing came.
    bool RunCirculationSearch(const std::string& suffix, const std::string& syntax, int use,
                              const std::string& term);
    bool RunSearch(TAPISearchPtr search);
    void HandleRecord(TPartialPtr<TXarRecord> record);
    void ShowRecord(TPartialPtr<TXarRecord> record);
    void LoadPatronInfo(TPartialPtr<TXarRecord> record);
    void LoadAccountRecord(TPartialPtr<TXarRecord> record);
    void FetchStateIfPending();
    void SetRecordState(int state);
    void UpdateCaption();
    void UpdateEditButtons();
    bool SelfCheckPasses();
    void FillCard();
    void FillMARC();
    void CloseOlderWindows();
    void PageChanged();
    void ShowItself();
    void RebuildActivityTabs();
    void ShowInfo();
    int CompareCells(int column, const std::string& a, const std::string& b) const;
    void BuildAccountControls();
    void ShowAccountRecord(bool newest);
    TXarPatAccountItem* CurrentAccountItem() const;
    TAccountInstitution Institution() const;
    bool DepositAccountsEnabled() const;
    // Raises ERangeError for an amount beyond the wire's whole cents.
    std::unique_ptr<TXarPatAcctRequest> BuildAccountRequest(int command);
    // Sends on the window's connection and handles the reply; true when the
    // server applied it.
    bool SendAccountRequest(TXarPatAcctRequest& request);
    void PrintFeeReceipt(const TXarPatAcctResponse& response);
    void TakePayment(TXarPatAcctRequest& request);
    void AdjustFees(TXarPatAcctRequest& request, const std::string& categoryName);
    void ShowAccountInfo();
    std::string PatronCardRowData(int row) const;
    // Activity commands (circ_pat_info_commands.cpp).
    void AccountMenuPopup();
    void ActivityMenuPopup();
    void ShowLostDamagedNote();
    // Output (circ_pat_info_output.cpp).
    std::shared_ptr<TExportDataSet> CreateActivityExportData();
    std::shared_ptr<TExportDataSet> CreateAccountExportData();
    void StartBatch();
    void HandleActivityResponse(TXarPatActivResponse& response);
    void HandleCheckOutResponse(TXarCkOutResponse& response);
    void HandleCheckInResponse(TXarCkInResponse& response);
    void CollectItemMessages(const std::string& itemNumber, const TXarCircResponse& response);
    void AddToBatchWindow(bool failures, const std::string& heading, const std::vector<std::string>& lines);
    void ItemReplyCounted();
    void ShowBatchWindows();
    void PrintBatchReceipt(bool checkIn);
    void SendRenewal(const std::string& itemBarcode);
    void SendCheckIn(const std::string& itemBarcode, int pieces, const std::string& piecesText);
    void SendActivityRequest(TXarPatActivRequest& request);
    void ChangeDate(int command);
    void CancelStackRequest();
    void Deactivate();
    void ChangePickupLocation();

    std::string barcode_, name_, alternateBarcode_, openingTerm_;
    int accessMode_ = 1;
    int patronId_ = -1;
    TPartialPtr<TMARCRec> marc_;
    // What the last Print, Save or E-mail of the card or MARC page refers to.
    TPartialPtr<TMARCRec> outputRecord_;
    TPartialPtr<TXarRecord> patronInfo_;
    TPartialPtr<TXarRecord> activity_;
    TPartialPtr<TXarRecord> account_;
    bool activityLoaded_ = false, accountLoaded_ = false;
    bool selectNewestFee_ = false;
    int rememberedPage_ = -1;
    int rememberedCategory_ = -1;
    int state_ = 0;
    bool statePending_ = true;
    bool patronRecordNeeded_ = false;
    bool routingPending_ = false, labelPending_ = false;
    bool loadingState_ = false;
    std::vector<std::unique_ptr<TActivCategInfo>> activityTabs_;
    std::vector<std::unique_ptr<TAcctCategInfo>> accountTabs_;
    std::vector<ui::TButton*> accountButtons_, placedAccount_;
    std::vector<int> accountColumnElements_;
    int accountLocationColumn_ = -1;
    int64_t accountTotal_ = 0, accountPayable_ = 0;
    int rememberedAccountCategory_ = -1;
    bool receiptWanted_ = false;
    int paymentMethod_ = -1;
    // The card receipt's body of the payment being sent.
    std::vector<std::string> cardReceipt_;
    std::vector<ui::TButton*> activityButtons_;
    std::vector<ui::TButton*> placedActivity_;
    std::vector<int> columnElements_;
    std::vector<std::string> marcRowData_;
    int currentView_ = 0;
    std::shared_ptr<IPatronAlertManager> alerts_;
    bool alertsSuppressed_ = false;
    // One activity command's batch.
    int replyCounter_ = 0, renewAllCounter_ = -1, selectedRows_ = 0, batchCommand_ = -1;
    size_t renewalCount_ = 0;
    bool viewPatron_ = false;
    int transactionRef_ = -1;
    TDateTime newDueDate_ = 0;
    std::string processedTitle_;
    TCircMessageDisplayForm* warnings_ = nullptr;
    TCircMessageDisplayForm* failures_ = nullptr;
    std::unique_ptr<TReceiptBuffer> batchReceipt_;
    int designWidth_ = 0, designHeight_ = 0;
    bool allowResize_ = false;
};

// What the other windows open: patron records in Patron Information. The
// program's OPAC windows derive from it, so that installing this window
// keeps the program's own.
class TPatInfoOPACWindows : public TPatronOPACWindows {
public:
    void ShowPatronRecord(TConnection* connection, TXarRecord& record) override;
    void ShowPatronByRecordNumber(TConnection* connection, const std::string& number) override;
};

// Installs the window behind the openers of the other windows: the OPAC's
// patron windows, "Patron Access", the check-out window's links, the item
// list's activity search, the "TCircPatInfoForm" window factory and, unless
// another is installed, "Account Payment" behind the account page's dialogs.
void InstallPatronInformationWindow();
void RemovePatronInformationWindow();

}  // namespace halvex
