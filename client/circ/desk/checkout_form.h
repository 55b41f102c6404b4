#pragma once
// "Check Out/Renew": the desk where items are lent to one patron. The
// window finds the patron with a circulation search (":CKOUT"), shows the
// card, fines and counts, and validates the patron with a check-out request
// that carries no item; only when the server accepts it does the window
// show. Each scanned barcode is then one synchronous check-out exchange on
// the window's own connection: the server may answer with messages to
// accept, blocks to override, a request for the number of pieces or a group
// offer, and the window sends the same check-out again with the operator's
// decision (the reply's override code, or -1 to cancel).
//
// Receipts print after each item or once at the end; the "Patron Limits"
// page shows the patron's loans against the limits of the patron's type.
//
// The patron information, item, requests, group and renew-session windows
// are reached through ICkOutWindowLinks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/fca_utils.h"
#include "client/circ/receipts/ckout_receipt_sorter.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;
class TLocationList;
class TMARCRec;
class TMultiColumnListBox;
class TXarPDU;
class TReceiptBuffer;
class TViewGRS1CircCkOutCombiner;
class TXarCkOutRequest;
class TXarCkOutResponse;
class TXarRecCircCkOutPat;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListView;
class TMaskEdit;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TStringTree;
class TTabSheet;
class TTimer;
class TUpDown;
struct TVirtualNode;
}  // namespace ui

class TCircCkOutForm;

// The windows the check-out window opens but does not own. Nothing is
// installed until those windows exist; then every link does nothing.
class ICkOutWindowLinks : public virtual IInterface {
public:
    // page: 1 record, 2 activity, 3 account.
    virtual void ShowPatron(TConnection* connection, int page, const std::string& patronBarcode) = 0;
    virtual void ShowItem(TConnection* connection, const std::string& itemBarcode) = 0;
    virtual void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) = 0;
    // The group window for a reply, with the group's item barcodes.
    virtual void OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                                 const std::vector<std::string>& groupItems) = 0;
    // The renew session window for a reply ("Session" in "Messages").
    virtual void OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply) = 0;
};
void SetCkOutWindowLinks(std::shared_ptr<ICkOutWindowLinks> links);
std::shared_ptr<ICkOutWindowLinks> GetCkOutWindowLinks();

// "Patron Access" opens the check-out window from then on; its patron
// searches go on to the openers installed before.
void InstallCheckOutOpener();

// "Blocks": the blocks of a reply, overridden (1) or cancelled (2).
class TBlockDisplayForm : public THalvexForm {
public:
    explicit TBlockDisplayForm(ui::TComponent* owner);
    // Shows the lines modally; the modal result (1 Override, 2 Cancel).
    // With keptScans the scans over it answer nothing and are kept there.
    int ShowBlocks(const std::vector<std::string>& blocks, bool playSound,
                   std::vector<std::string>* keptScans = nullptr);
    void ConnectionLost();

    ui::TMemo* BlocksMemo = nullptr;
    ui::TButton* OverrideBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TPopupMenu* BlocksPopupMenu = nullptr;

private:
    TScanKeeper scanKeeper_;
};

// "Check Out: Number of Pieces".
class TPiecesCheckOutForm : public THalvexForm {
public:
    explicit TPiecesCheckOutForm(ui::TComponent* owner);
    // Up-down position and maximum from Pieces, the memo from Notes.
    void Prepare();
    void OKButtonClick(ui::TObject* sender);

    // In: the item's number of pieces; out: the number chosen.
    int Pieces = 1;
    std::string Notes;

    ui::TLabel* PiecesLabel = nullptr;
    ui::TMaskEdit* PiecesEdit = nullptr;
    ui::TUpDown* PiecesUpDown = nullptr;
    ui::TMemo* ItemNotesMemo = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;

    static constexpr const char* NumberExceeds = "Number of pieces being checked out exceeds number of pieces.";

private:
    int maximum_ = 1;
};

class TCircCkOutForm : public THalvexForm {
public:
    using TResponsePtr = std::shared_ptr<TXarCkOutResponse>;

    explicit TCircCkOutForm(ui::TComponent* owner);
    ~TCircCkOutForm() override;

    // Opens the window for a patron: access 1 primary barcode, 2 or 3
    // alternate, anything else either. The window shows only when the
    // server accepts the patron; the answer is the window, or nullptr when
    // it was freed unseen. patronFound, when given, tells whether the
    // server found the patron at all.
    static TCircCkOutForm* CheckOutForPatron(TConnection* connection, const std::string& patronId, int access,
                                             const std::string& itemBarcode, bool* patronFound = nullptr);
    // Opens the window for the borrower of an item (a renewal).
    static TCircCkOutForm* RenewByItem(TConnection* connection, const std::string& itemBarcode);

    // The patron stage, or (while the limits search runs) the limits page.
    bool HandlePatronSearch(TAPISearch& search, int limitRowsExtra);

    // One check-out attempt; an empty barcode takes the item field's text.
    bool CheckOutItem(const std::string& itemBarcode = "");
    TResponsePtr SendCheckOut(TXarCkOutRequest& request);
    void HandleCheckOutResponse(const TResponsePtr& response);
    bool AskPieces(const TXarCkOutResponse& response);
    void HandleSuccess(const TResponsePtr& response);
    // completed: the reply stands as it is.
    bool ConfirmMessagesAndBlocks(const TResponsePtr& response, bool& messagesShown);
    void AddCheckedOutItem(TCircCkOutForm& target, const TResponsePtr& response, bool writeRow);
    void ShowCategoryLimit(const TXarCkOutResponse& response);

    // The limit pages the connection's general parameters 114-118 show.
    void SetUpLimitTabs();

    // Receipts.
    void LoadReceiptOptions();
    void AddReceipt();
    void PrintReceipts();
    // False when closing must wait (Cancel).
    bool AskPrintReceipts();

    void HandleServerMessage(TXarPDU& pdu) override;
    void LanguageChanged() override;
    // A window with a run of check-outs stays open, unbound, when its
    // connection is lost: what was lent and what was not stays in sight, later
    // scans join what was not lent, and closing says both.
    void APIErrorHandler(TXarError& notice) override;

    // Event handlers.
    void FormShow(ui::TObject* sender);
    void FormCloseQuery(ui::TObject* sender, bool& canClose);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void FormKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void ItemNumEditChange(ui::TObject* sender);
    void ItemNumEditKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void CkOutBtnClick(ui::TObject* sender);
    void CheckOutTypeClick(int type);
    void DateTimeEditChange(ui::TObject* sender);
    void RememberCheckoutTypeCheckboxClick(ui::TObject* sender);
    void SkipRequestedActivityCheckboxClick(ui::TObject* sender);
    void CkOutBookChange(ui::TObject* sender);
    void NextPageClick(ui::TObject* sender);
    void PreviousPageClick(ui::TObject* sender);
    void PageMenuPopup(ui::TObject* sender);
    void PatronMenuItemClick(int page);
    void ItemRecordMenuItemClick(ui::TObject* sender);
    void ItemRequestMenuItemClick(ui::TObject* sender);
    void BibRecordMenuItemClick(ui::TObject* sender);
    void PrintReceiptCheckBoxClick(ui::TObject* sender);
    void PerItemRadioClick(ui::TObject* sender);
    void AfterAllCheckoutsRadioClick(ui::TObject* sender);
    void SortReceiptItemRadioClick(ui::TObject* sender);
    void PrintReceiptsButtonClick(ui::TObject* sender);
    void LimitsPageControlChange(ui::TObject* sender);
    void ShowPatronLimitsClick(ui::TObject* sender);
    void ShowPatronItemLimitsClick(ui::TObject* sender);

    // State the tests and the openers read.
    const std::string& GetPatronBarcode() const { return patronBarcode_; }
    const std::string& GetRequestedPatronId() const { return requestedPatronId_; }
    int GetPatronIdKind() const { return patronIdKind_; }
    int GetCheckOutType() const { return checkOutType_; }
    int GetTransactionRef() const { return transactionRef_; }
    const std::vector<TResponsePtr>& GetItems() const { return items_; }
    TMARCRec* GetPatronRecord() const { return patronRecord_.get(); }
    const TReceiptBuffer* GetReceiptBuffer() const { return receipts_.get(); }
    const ICkOutReceiptSorter* GetReceiptSorter() const { return sorter_.get(); }
    bool IsGroupWindow() const { return groupWindow_; }
    bool IsRenewSession() const { return renewSession_; }
    // Empty while the connection lives; else why it ended.
    const std::string& GetLostConnectionText() const { return lostText_; }
    // The items this window lent, and those it could not for the lost connection.
    const std::vector<std::string>& GetLentItems() const { return lentItems_; }
    const std::vector<std::string>& GetUnlentItems() const { return unlentItems_; }
    // The words closing a window of a lost connection shows.
    std::string LostConnectionReport() const;

    // Controls.
    ui::TPageControl* CkOutBook = nullptr;
    ui::TTabSheet* PatronCheckOutTab = nullptr;
    ui::TTabSheet* PatronLimitsTab = nullptr;
    ui::TLabel* ItemNumLabel = nullptr;
    ui::TMaskEdit* ItemNumEdit = nullptr;
    ui::TButton* CkOutBtn = nullptr;
    ui::TGroupBox* CkOutTypeGroup = nullptr;
    ui::TRadioButton* RegularRadio = nullptr;
    ui::TRadioButton* InHouseRadio = nullptr;
    ui::TRadioButton* FixedRadio = nullptr;
    ui::TRadioButton* SelRadio = nullptr;
    ui::TDateTimePicker* DateEdit = nullptr;
    ui::TDateTimePicker* TimeEdit = nullptr;
    ui::TGroupBox* InfoGroup = nullptr;
    ui::TLabel* FinesData = nullptr;
    ui::TLabel* RequestedData = nullptr;
    ui::TLabel* BilledData = nullptr;
    ui::TLabel* CategoryData = nullptr;
    ui::TLabel* LimitData = nullptr;
    ui::TLabel* OverdueData = nullptr;
    TMultiColumnListBox* PatronInformationHeader = nullptr;
    ui::TListView* ItemsListView = nullptr;
    ui::TCheckBox* PrintReceiptCheckBox = nullptr;
    ui::TGroupBox* ReceiptsGroupBox = nullptr;
    ui::TRadioButton* PerItemRadio = nullptr;
    ui::TRadioButton* AfterAllCheckoutsRadio = nullptr;
    ui::TGroupBox* ReceiptItemSortOptions = nullptr;
    ui::TRadioButton* ByDueDateReceiptItemRadio = nullptr;
    ui::TRadioButton* ByPatronReceiptItemRadio = nullptr;
    ui::TButton* PrintReceiptsButton = nullptr;
    ui::TCheckBox* RememberCheckoutTypeCheckbox = nullptr;
    ui::TCheckBox* SkipRequestedActivityCheckbox = nullptr;
    ui::TButton* QuitButton = nullptr;
    ui::TButton* PaySessionButton = nullptr;
    ui::TButton* ShowGroupButton = nullptr;
    ui::TPopupMenu* PageMenu = nullptr;
    ui::TMenuItem* NextPageMenuItem = nullptr;
    ui::TMenuItem* PreviousPageMenuItem = nullptr;
    ui::TMenuItem* ItemSeparatorMenuItem = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestMenuItem = nullptr;
    ui::TMenuItem* BibSeparatorMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;

    // The limits page.
    ui::TPageControl* LimitsPageControl = nullptr;
    ui::TTabSheet* PatronTabSheet = nullptr;
    ui::TTabSheet* PatronItemTabSheet = nullptr;
    ui::TTabSheet* PatronLocationTabSheet = nullptr;
    ui::TTabSheet* PatronItemLocationTabSheet = nullptr;
    ui::TTabSheet* PatronItemGroupTabSheet = nullptr;
    ui::TComboBox* PatronLocations = nullptr;
    ui::TComboBox* PatronItemLocations = nullptr;
    ui::TComboBox* ItemClassGroups = nullptr;
    ui::TLabel* PatronTypeData = nullptr;
    ui::TLabel* PatronTypeItemData = nullptr;
    ui::TLabel* PatronTypeLocationData = nullptr;
    ui::TLabel* PatronTypeItemLocationData = nullptr;
    ui::TLabel* PatronTypeItemGroupData = nullptr;
    ui::TStringTree* LimitTree = nullptr;

    // The window's texts.
    static constexpr const char* Total = "Total";
    static constexpr const char* RequestedActivityInfoSkipped = "skipped";
    static constexpr const char* MakePatronSelection =
        "Please make a selection before attempting to access patron information.";

    // ---- Group and renew session windows, and the circulation assistant.
    // Turns a new window into a renew session or a group window.
    void MakeRenewSession();
    void MakeGroupWindow(const TMARCRec* patronRecord, const std::string& patronBarcode, TDateTime selectedTime,
                         TDateTime selectedDate, int checkOutType, const std::string& limit,
                         const std::string& category, const std::string& billed, const std::string& overdue,
                         const std::string& requested, const std::string& fines);
    // The Check Out command in those windows.
    void SessionCheckOutItem();
    void GroupCheckOutItem();
    void PaySessionButtonClick(ui::TObject* sender);
    void ShowGroupButtonClick(ui::TObject* sender);
    // A modal renew session or group window for a reply of this window.
    void OpenRenewSessionWindow(const TResponsePtr& reply);
    void OpenGroupWindow(const TResponsePtr& reply, const std::vector<std::string>& groupItems);
    // The reply in hand at that address (the window links get a reference).
    TResponsePtr SharedReply(const TXarCkOutResponse& reply) const;
    // Activation reads "ZavoDavizezidIntegration"; the tick takes markers.
    void FormActivate(ui::TObject* sender);
    void ZavoDavizezidTimerTimer(ui::TObject* sender);
    const TFCAQueuePtr& GetFCAQueue() const { return fcaQueue_; }
    bool IsAssistantActive() const { return fcaActive_; }
    const std::vector<std::string>& GetGroupItems() const { return groupItems_; }
    const std::vector<std::string>& GetGroupEntered() const { return groupEntered_; }
    const std::vector<std::string>& GetSessionPatrons() const { return sessionPatrons_; }
    const TReceiptBuffer* GetGroupReceiptBuffer() const { return groupReceipts_.get(); }
    // Told each session or group window before it is shown (tests answer it).
    static std::function<void(TCircCkOutForm& child)>& OnChildWindow();

    ui::TTimer* ZavoDavizezidTimer = nullptr;
    static constexpr const char* RenewSessionCaption = "Renew Session";
    static constexpr const char* GroupCheckoutRenewCaption = "Group Checkout/Renew";
    static constexpr const char* CancelCaption = "Cancel";
    static constexpr const char* NonGroupedItemMessage =
        "This item is not required for this transaction. Please process separately.";
    static constexpr const char* GroupedItemAlreadyEnteredMessage =
        "This item has already been entered for checkout, please enter the remaining items for the group.";
    static constexpr const char* GroupCheckoutCloseConfirm =
        "Not all group items are present. Are you sure you want to cancel this group checkout?";

private:
    struct TLimitRow {
        std::string Label;
        int Current = -1;
        int Max = -1;
    };

    void BuildControls();
    void BuildLimitsPage();
    void Bind(TConnection* connection);
    void LoadPatron(const TXarRecCircCkOutPat& record);
    void UpdateFormCaption();
    void ShowPatronCard();
    void BindItemList();
    void RefreshFines();
    void SetCheckOutType(int type);
    void StoreSelectedTime();
    void ReleaseOtherCheckOutWindows();
    std::unique_ptr<TXarCkOutRequest> NewRequest();
    std::string PatronToSend() const;
    void SendKeptScans();
    TResponsePtr SelectedResponse() const;
    void EnableReceiptRadios(bool enabled);
    void RunLimitsSearch();
    void FillLimitRow(ui::TVirtualNode* node);
    int CurrentInstitution() const;
    ui::TControl* ActiveControl() const;

    std::string patronBarcode_;
    std::string requestedPatronId_;
    int patronIdKind_ = 0;
    std::string renewItem_;
    TPartialPtr<TMARCRec> patronRecord_;
    std::string lastItemBarcode_;
    int checkOutType_ = 0;
    std::vector<TResponsePtr> items_;
    int transactionRef_ = -1;
    // Barcodes scanned while a question of the patron or of an item's
    // check-out was up, sent in turn once it is answered.
    std::vector<std::string> scansKept_;
    // Sends those kept at the patron's question once Patron Access is gone.
    ui::TTimer* keptScansTimer_ = nullptr;
    // Those kept at the patron's question when no window opens for him.
    void RefuseKeptScans();
    int piecesToSend_ = -1;
    std::string itemNotesToSend_;
    bool piecesHandled_ = false;
    std::unique_ptr<TLocationList> locations_;
    std::shared_ptr<TViewGRS1CircCkOutCombiner> combiner_;
    std::unique_ptr<TReceiptBuffer> receipts_;
    std::unique_ptr<TReceiptBuffer> groupReceipts_;
    std::shared_ptr<ICkOutReceiptSorter> sorter_;
    bool suppressSortStore_ = false;
    bool renewSession_ = false;
    bool groupWindow_ = false;
    bool limitsSearchRunning_ = false;
    bool stopGroupBatch_ = false;
    bool groupOffer_ = false;
    // The answers of the last "Messages" window.
    bool viewPatronChosen_ = false;
    bool viewItemChosen_ = false;
    bool waiveChosen_ = false;
    bool payChosen_ = false;
    bool sessionChosen_ = false;
    bool showGroupChosen_ = false;
    bool popupOverItems_ = false;
    TAPISearchPtr limitsSearch_{nullptr, ReleaseSearch};
    int limitRowsExtra_ = 0;
    int limitKind_ = 0;
    int sumCurrent_ = 0;
    int sumMax_ = 0;
    int limitResults_ = 0;
    std::vector<int32_t> groupNumbers_;
    std::vector<std::string> sessionPatrons_;
    // "Both": the kind waits for the patron's record.
    bool patronKindPending_ = false;
    // The server refused the patron while the window was hidden.
    bool closedUnseen_ = false;
    bool closing_ = false;
    // The lost connection.
    void KeepUnlent(const std::string& itemBarcode);
    // Keeps why, prints the receipts still waiting, names the loss in the caption.
    void KeepLostRun(const std::string& text);
    std::string lostText_;
    std::vector<std::string> lentItems_;
    std::vector<std::string> unlentItems_;
    // Group and renew session windows, and the assistant.
    void WriteMarker(const std::string& itemId, int replyType, bool success);
    void DropUnansweredMarker(const std::string& itemId, bool renewal);
    std::vector<std::string> groupItems_;
    std::vector<std::string> groupEntered_;  // sorted
    int enteredCount_ = 0;
    TResponsePtr linkReplyPtr_;
    TFCAQueuePtr fcaQueue_;
    std::string fcaFolder_;
    bool fcaIntegration_ = false;
    bool fcaActive_ = false;
    bool payDesigned_ = true;
    bool quitDesigned_ = true;
    bool showGroupDesigned_ = true;
};

// The group and renew session windows the check-out window opens itself;
// the patron, item and requests windows go on to the links given (none: nothing).
class TCkOutDeskLinks : public ICkOutWindowLinks {
public:
    explicit TCkOutDeskLinks(std::shared_ptr<ICkOutWindowLinks> others = nullptr) : others_(std::move(others)) {}
    void ShowPatron(TConnection* connection, int page, const std::string& patronBarcode) override;
    void ShowItem(TConnection* connection, const std::string& itemBarcode) override;
    void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) override;
    void OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                         const std::vector<std::string>& groupItems) override;
    void OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply) override;

private:
    std::shared_ptr<ICkOutWindowLinks> others_;
};

}  // namespace halvex
