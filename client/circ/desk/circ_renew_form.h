#pragma once
// "Renew": the desk's window for renewing loans by item barcode. Each
// scanned item is renewed for whoever has it, so one window serves a whole
// renewal session across patrons; the window shows the patron of the last
// or selected renewal, lists every renewal, and prints renew receipts after
// each item or once at the end.
//
// A renewal is one synchronous check-out exchange of a renewal type (6-9)
// on the window's own connection. The server may answer with messages,
// blocks, a request for the number of pieces or a group offer; the window
// then sends the renewal again with the operator's decision (the reply's
// confirmation value, or -1). An item that is renewed only with its group
// opens a second window of this class in group mode, modally, which
// collects the group's items for one patron and renews them as a set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/receipts/ckout_receipt_sorter.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TMultiColumnListBox;
class TReceiptBuffer;
class TViewGRS1CircCkOutCombiner;
class TXarCkOutRequest;
class TXarCkOutResponse;
class TXarRecCircCkOutPat;

namespace ui {
class TAction;
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TTabSheet;
}  // namespace ui

class TCircRenewForm : public THalvexForm {
public:
    using TResponsePtr = std::shared_ptr<TXarCkOutResponse>;

    explicit TCircRenewForm(ui::TComponent* owner);
    ~TCircRenewForm() override;

    // A new session window on the current connection, shown without waiting.
    static TCircRenewForm* ShowRenewWindow();
    // The same on a given connection.
    static TCircRenewForm* ShowRenewWindow(TConnection* connection);

    // Prepares a new window for group mode with the opener's patron.
    void StartGroupRenewal(const TMARCRec* patronMARC, const std::string& patronBarcode, const std::string& fines,
                           const std::string& requested, const std::string& overdue, const std::string& billed,
                           const std::string& category, const std::string& limit, int renewalType, TDateTime date,
                           TDateTime time);
    // The barcodes of the whole group, as the server sent them.
    void SetGroupItems(std::vector<std::string> items) { groupItems_ = std::move(items); }
    void ShowPatron(const TXarRecCircCkOutPat& record);

    // The renewal exchange.
    void RenewSessionItem();
    void ProcessGroupItem();
    // One attempt; an empty barcode takes the barcode box.
    bool RenewItem(const std::string& barcode = "");
    TResponsePtr SendRenewal(TXarCkOutRequest& request);
    void HandleRenewResponse(const TResponsePtr& reply);
    void AcceptRenewal(const TResponsePtr& reply);
    void ConfirmRenewal(const TResponsePtr& reply, bool& accepted, bool& messagesShown);
    bool AskPieces(const TXarCkOutResponse& reply);
    void AddRenewal(TCircRenewForm& target, const TResponsePtr& reply, bool writeRow);
    bool TakePatronRecord(TAPISearch& search, bool display);
    void RefreshPatronTotals();

    // Receipts.
    void PrintReceipts();
    // False when closing must wait (Cancel).
    bool AskReceipts();

    void LanguageChanged() override;

    // Event handlers.
    void FormShow(ui::TObject* sender);
    void FormCloseQuery(ui::TObject* sender, bool& canClose);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void ItemNumEditChange(ui::TObject* sender);
    void ItemNumEditKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void CkOutBtnClick(ui::TObject* sender);
    void RenewalTypeClick(int type);
    void DateTimeEditChange(ui::TObject* sender);
    void RememberCheckoutTypeCheckboxClick(ui::TObject* sender);
    void SkipRequestedCheckBoxClick(ui::TObject* sender);
    void PrintReceiptCheckBoxClick(ui::TObject* sender);
    void PerItemRadioClick(ui::TObject* sender);
    void AfterAllCheckoutsRadioClick(ui::TObject* sender);
    void SortReceiptItemRadioClick(ui::TObject* sender);
    void PrintReceiptsButtonClick(ui::TObject* sender);
    void QuitButtonClick(ui::TObject* sender);
    void PaySessionButtonClick(ui::TObject* sender);
    void ShowGroupButtonClick(ui::TObject* sender);
    void ItemsListViewSelectItem(ui::TObject* sender);
    void CkOutBookChange(ui::TObject* sender);
    void PageMenuPopup(ui::TObject* sender);
    // page: 1 record, 2 activity, 3 account.
    void PatronMenuItemClick(int page);
    void ItemRecordMenuItemClick(ui::TObject* sender);
    void ItemRequestMenuItemClick(ui::TObject* sender);
    void BibRecordMenuItemClick(ui::TObject* sender);

    // State the tests and the opener read.
    bool IsSessionMode() const { return sessionMode_; }
    bool IsGroupMode() const { return groupMode_; }
    int GetRenewalType() const { return renewalType_; }
    int GetTransactionNumber() const { return transactionNumber_; }
    const std::string& GetPatronBarcode() const { return patronBarcode_; }
    const std::vector<TResponsePtr>& GetResponses() const { return responses_; }
    const std::vector<std::string>& GetSessionPatrons() const { return sessionPatrons_; }
    const std::vector<std::string>& GetGroupItems() const { return groupItems_; }
    const std::vector<std::string>& GetGroupEntered() const { return groupEntered_; }
    const TReceiptBuffer* GetReceiptBuffer() const { return receiptBuffer_.get(); }
    const TReceiptBuffer* GetGroupReceiptBuffer() const { return groupReceiptBuffer_.get(); }
    const ICkOutReceiptSorter* GetReceiptSorter() const { return sorter_.get(); }
    // The view the items list was last built on.
    int GetItemsViewNumber() const { return itemsViewNumber_; }
    // Told each group window as it opens, before it is shown (tests answer it).
    static std::function<void(TCircRenewForm& group)>& OnGroupWindow();

    // Controls.
    ui::TPageControl* CkOutBook = nullptr;
    ui::TTabSheet* PatronCheckOutTab = nullptr;
    ui::TLabel* ItemNumLabel = nullptr;
    ui::TMaskEdit* ItemNumEdit = nullptr;
    ui::TButton* CkOutBtn = nullptr;
    ui::TGroupBox* CkOutTypeGroup = nullptr;
    ui::TRadioButton* RegularRadio = nullptr;
    ui::TRadioButton* InHouseRadio = nullptr;
    ui::TRadioButton* FixedRadio = nullptr;
    ui::TRadioButton* SelRadio = nullptr;
    ui::TLabel* SelDateLabel = nullptr;
    ui::TDateTimePicker* DateEdit = nullptr;
    ui::TDateTimePicker* TimeEdit = nullptr;
    ui::TGroupBox* InfoGroup = nullptr;
    ui::TLabel* FinesData = nullptr;
    ui::TLabel* RequestedData = nullptr;
    ui::TLabel* BilledData = nullptr;
    ui::TLabel* OverdueData = nullptr;
    ui::TLabel* CategoryData = nullptr;
    ui::TLabel* LimitData = nullptr;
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
    ui::TCheckBox* SkipRequestedCheckBox = nullptr;
    ui::TButton* QuitButton = nullptr;
    ui::TButton* PaySessionButton = nullptr;
    ui::TButton* ShowGroupButton = nullptr;
    ui::TPopupMenu* PageMenu = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* ThirdSeparatorMenuItem = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestMenuItem = nullptr;
    ui::TMenuItem* FourthSeparatorMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;

    // The window's texts.
    // The texts it shares with the check-out window.
    static constexpr const char* MakePatronSelection = TCircCkOutForm::MakePatronSelection;
    static constexpr const char* GroupCheckoutRenewCaption = TCircCkOutForm::GroupCheckoutRenewCaption;
    static constexpr const char* NonGroupedItemMessage = TCircCkOutForm::NonGroupedItemMessage;
    static constexpr const char* GroupedItemAlreadyEnteredMessage = TCircCkOutForm::GroupedItemAlreadyEnteredMessage;
    static constexpr const char* GroupCheckoutCloseConfirm = TCircCkOutForm::GroupCheckoutCloseConfirm;
    static constexpr const char* RequestedActivityInfoSkipped = "skipped";
    static constexpr const char* AskReceiptsText = "There are receipts remaining to print.  Do you want to print them?";
    static constexpr const char* NoReceipts = "There are no receipts to print.";
    static constexpr const char* UnsuccessfulRenewal = "Unsuccessful renewal response!";
    static constexpr const char* SelectItemFirst = "Please select an item before accessing the pop-up menu.";

private:
    void BuildControls();
    void SetRenewalType(int type);
    void StoreSelectedTime();
    TDateTime SelectedDateTime() const;
    void UpdatePatronCaption();
    void ShowPatronCard();
    void BuildItemsList();
    void AddReceipt(const TResponsePtr& reply);
    void EnableReceiptRadios(bool enabled);
    void OpenGroupWindow(const TResponsePtr& reply, const std::vector<std::string>& groupItems);
    TResponsePtr SelectedResponse() const;
    void FocusBarcode();
    void OpenDeskWindow(const char* className, int kind, std::vector<std::string> marks);
    std::string Text(const char* key, const char* fallback) const;

    bool sessionMode_ = false;
    bool groupMode_ = false;
    int renewalType_ = 6;
    std::string patronBarcode_;
    TPartialPtr<TMARCRec> patronMARC_;
    std::string lastItemBarcode_;
    std::vector<TResponsePtr> responses_;
    std::vector<std::string> sessionPatrons_;
    std::vector<std::string> groupItems_;
    std::vector<std::string> groupEntered_;  // sorted
    std::unique_ptr<TReceiptBuffer> receiptBuffer_;
    std::unique_ptr<TReceiptBuffer> groupReceiptBuffer_;
    std::shared_ptr<ICkOutReceiptSorter> sorter_;
    std::shared_ptr<TViewGRS1CircCkOutCombiner> combiner_;
    int itemsViewNumber_ = 0;
    bool payButtonDesigned_ = true;
    bool showGroupButtonDesigned_ = true;

    // The exchange.
    int transactionNumber_ = -1;
    int piecesCount_ = -1;
    std::string piecesText_;
    bool piecesHandled_ = false;
    bool viewPatronChosen_ = false;
    bool viewItemChosen_ = false;
    bool payFlag_ = false;
    bool sessionFlag_ = false;
    bool groupFlag_ = false;
    bool groupPromptPending_ = false;
    bool groupCancelled_ = false;
    bool loadingOptions_ = false;
    // A renewal run again after the number of pieces was given.
    bool piecesRerunSucceeded_ = false;
    bool lastRenewResult_ = false;
};

// "&Renew..." (F6): a new Renew window on the current connection.
ui::TAction* NewRenewAction(ui::TComponent* owner);

}  // namespace halvex
