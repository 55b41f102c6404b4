#pragma once
// "Order": the window in which a purchase order is added, viewed, changed,
// deleted, renewed or cancelled. It holds one order (and owns it), shows its
// header and a grid of its lines, and adds, copies, deletes and edits lines.
// The mode comes from the order request window; the controls each mode
// shows and enables follow from it (SetMode). The header's lists and
// defaults are in po_header_defaults.h.
//
// The grid shows the lines that are not deleted; a sort changes only what
// it shows, never the order of the lines (they are matched by position when
// the order is saved).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/orders/window/po_header_defaults.h"
#include "client/acqz/orders/po_window.h"
#include "client/acqz/orders/window/po_line_cancel.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TAcqzStatuses;
class TMARCRec;
class TMessageString;
class TShippingMethodManager;
class TTitlesSearchManager;
class TXarAcqzPODetail;
class TXarAddResponse;
class TXarRecAcqzPO;
class TXarMessage;
class TXarSendOrdersResponse;
class TXarRecord;
namespace ui {
class TButton;
class TCheckBox;
class TDragObject;
class TComboBox;
class TControl;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TPageControl;
class TRadioButton;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

class TAcqzPO_HdrForm : public THalvexForm, public IPurchaseOrderWindow {
public:
    // Grid columns in display order; the number is the line field shown.
    enum TGridField : int {
        gfNumber = 0,
        gfVendorTitleId = 1,
        gfStatus = 2,
        gfTitle = 3,
        gfVolume = 4,
        gfPrice = 5,
        gfQuantity = 6,
        gfTotal = 7,
        gfDiscount = 8,
        gfFee = 9,
        gfCredits = 10,
    };

    explicit TAcqzPO_HdrForm(ui::TComponent* owner);
    ~TAcqzPO_HdrForm() override;

    // Takes the order (nullptr closes the window) and shows it in the mode:
    // record becomes a new line, each line of secondOrder is copied in as a
    // new line, rush sets "Rush Order", requestedMode is the request
    // window's own, and each purchase request becomes a new line.
    void OpenOrder(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode, const TMARCRec* record = nullptr,
                   const TXarRecAcqzPO* secondOrder = nullptr, bool rush = false, int requestedMode = 0,
                   const std::vector<TXarRecord*>& purchaseRequests = {});
    void SetMode(uint8_t mode);
    uint8_t GetMode() const { return mode_; }

    // IPurchaseOrderWindow.
    std::string GetOrderNumber() const override;
    void AddRecord(const TMARCRec* record) override;

    // A new line from a catalogue record or a purchase request.
    void AddLineFromRecord(TXarRecord* record);
    void PrepareNewLine(TXarAcqzPODetail& line);
    // The line window saved: quantity -1 and date 0 when nothing was cancelled.
    void LineCanceled(int32_t quantity, TDateTime date);
    // "Cancel All": the outstanding copies of every ordered line.
    void CancelAllClick();

    TXarRecAcqzPO* GetOrder() const { return order_.get(); }
    // Hidden after a send until its order, fetched again, is shown in it.
    bool IsAwaitingReopen() const { return awaitingReopen_ && !IsReleased(); }
    // The line a grid row shows; nullptr for none.
    TXarAcqzPODetail* LineOfNode(ui::TVirtualNode* node) const;
    // The text of a cell as the grid shows it.
    std::string CellText(const TXarAcqzPODetail& line, int field) const;
    void RefreshGrid();
    // Sorts the shown rows by a column; a second sort of the same column
    // turns the direction.
    void SortByColumn(int column);

    void SetLimitedUpdate(bool value) { limitedUpdate_ = value; }
    void SetCopiedOrder(bool value) { copiedOrder_ = value; }
    void SetUpdateRefused(bool value) { updateRefused_ = value; }

    // A dragged title: on the grid a new line (only in the add, update and
    // renew modes, and for a continuation order only once it is ordered);
    // on the description the order's description record. False when not
    // taken.
    bool DropOnGrid(ui::TDragObject& object);
    bool DropOnDescription(ui::TDragObject& object);

    // The record "Bibliographic Record" shows: the description record while
    // the description has the focus, else the focused line's; -1 none.
    int32_t BibliographicRecordId() const;
    void ShowBibliographicRecord();

    // The window's own texts (unit messages of this class, with their
    // built-in defaults).
    static std::string UnitText(const std::string& key);

    // --- saving (po_hdr_save.cpp) ---
    // "&OK" and "&Cancel" by mode; Cancel is also what a refused close runs.
    void OKBtnClick();
    void CancelBtnClick();
    // Whether there is anything to save.
    bool HasOrderChanged() const;
    // The checks before saving; the first failure shows its message, its
    // page and its control and answers false.
    bool ValidateOrder();
    // The modify-order request for the mode, answered synchronously.
    void SendModifyRequest(bool override);
    // Frees the lock of an order fetched for change.
    void UnlockOrder();
    // The number the order number window handed back: stored, then saved.
    void ResendWithOrderNumber(const std::string& number);
    // The approved order sent to its vendor.
    void SendOrder();
    void HandleServerMessage(TXarPDU& pdu) override;
    // --- a lost connection (po_hdr_lost_connection.cpp) ---
    // The window's connection lost: an order with changes stays, unbound,
    // and says it was not saved (after the loss has gone round the windows);
    // one without closes without a question.
    void APIErrorHandler(TXarError& notice) override;
    // The posted not-saved notice; false for any other message.
    bool HandleLostConnectionMessage(ui::TMessage& message);
    // Whether a save met a lost connection and the order is still to be saved.
    bool IsSaveLost() const { return saveLost_; }
    // The line window asked for its line to be cancelled: OK saves in mode 6.
    void RequestLineCancel() { lineCancelRequested_ = true; }
    const std::string& GetDeletionReason() const { return deletionReason_; }

    // Top.
    ui::TLabel* OrderNumberLabel;
    ui::TLabel* OrderIdPrefixLabel;
    ui::TEdit* OrderIdEdit;
    ui::TLabel* VendorCaptionLabel;
    ui::TLabel* VendorLabel;
    ui::TLabel* OrderTypeCaptionLabel;
    ui::TLabel* OrderTypeLabel;
    ui::TLabel* PaymentTypeCaptionLabel;
    ui::TLabel* PaymentTypeLabel;
    ui::TLabel* OrderedByLabel;
    ui::TLabel* OrderedByNameLabel;
    ui::TCheckBox* ExchangeOrderCheck;
    ui::TLabel* DescriptionLabel;
    ui::TMemo* DescriptionMemo;
    // Pages.
    ui::TPageControl* OrderViewPage;
    ui::TTabSheet* HeaderSheet;
    ui::TTabSheet* BillingSheet;
    ui::TTabSheet* VoucherSheet;
    ui::TLabel* StatusLabel;
    ui::TComboBox* StatusCombo;
    ui::TLabel* OrderDateLabel;
    ui::TDateTimePicker* OrderDatePicker;
    ui::TLabel* CancelDateLabel;
    ui::TDateTimePicker* CancelDatePicker;
    ui::TLabel* TotalCurrencyLabel;
    ui::TLabel* CurrencyLabel;
    ui::TComboBox* CurrencyCombo;
    ui::TLabel* PrintFileLabel;
    ui::TComboBox* PrintFileComboBox;
    ui::TLabel* TotalQuantityLabelData;
    ui::TLabel* BillToLabel;
    ui::TComboBox* BillToCombo;
    ui::TLabel* BillMethodLabel;
    ui::TComboBox* BillMethodCombo;
    ui::TLabel* TransMethodLabel;
    ui::TComboBox* TransMethCombo;
    ui::TLabel* ShipToLabel;
    ui::TComboBox* ShipToCombo;
    ui::TLabel* ShipMethodLabel;
    ui::TComboBox* ShipMethodCombo;
    ui::TLabel* CustomerAcctTextLabel;
    ui::TComboBox* CustomerAcctCombo;
    ui::TEdit* AccessionNumberEdit;
    ui::TLabel* PaymentSAPLabel;
    ui::TComboBox* PaymentSAPCombo;
    ui::TComboBox* PaymentMethodCombo;
    // Lines.
    ui::TGroupBox* LineItemsGroup;
    ui::TStringTree* LineItemsTree;
    ui::TButton* EditItemBtn;
    ui::TButton* InsertItemBtn;
    ui::TButton* DeleteItemBtn;
    ui::TButton* CopyItemBtn;
    ui::TButton* CancelAllBtn;
    ui::TButton* ItemReminderBtn;
    ui::TButton* CreateBriefBibBtn;
    // Bottom.
    ui::TButton* ClaimsBtn;
    ui::TButton* NotesBtn;
    ui::TButton* RemindersBtn;
    ui::TButton* CopyOrderBtn;
    ui::TCheckBox* RushOrderCheck;
    ui::TLabel* AutoProcessLabel;
    ui::TComboBox* AutoProcessCombo;
    ui::TGroupBox* SavingRadioGroup;
    ui::TRadioButton* ExitRadio;
    ui::TRadioButton* RepeatRadio;
    ui::TRadioButton* ReceiptsRadio;
    ui::TRadioButton* InvoicesRadio;
    ui::TRadioButton* TransmitRadio;
    ui::TRadioButton* ContinueRadio;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TPopupMenu* OrderPopupMenu;
    ui::TMenuItem* BibRecordMenuItem;
    // The main menu's "Order", merged into the main window's menu while
    // this window is active.
    ui::TMainMenu* OrderMainMenu;
    ui::TMenuItem* OrderMainMenuItem;
    ui::TMenuItem* BibRecordMainMenuItem;
    // The window's own message strings.
    TMessageString* CannotDeleteLineItem;
    TMessageString* NoCustomerAcct;
    TMessageString* BibDeleted;
    TMessageString* Disabled;
    TMessageString* NoAddresses;
    TMessageString* SelectCustomerAccount;
    TMessageString* CannotUseBibWarning;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;
    TMessageString* LineItemCannotBeCanceled;
    TMessageString* DisabledAccounts;
    TMessageString* AddGroupNow;
    TMessageString* InformNoGroup;
    TMessageString* CanceledLine;
    TMessageString* EnrichedData;
    TMessageString* VolumesMissing;
    TMessageString* NeedCustomerAccount;
    TMessageString* POHasBeenRequested;
    TMessageString* MLDataMissing;
    TMessageString* AccessionNumberMsg;
    TMessageString* SelectPaymentSAP;
    TMessageString* MissingQelData;
    TMessageString* PrintReceipt;
    TMessageString* SelectPaymentMethod;
    TMessageString* CustomerAccountNeedsFundAccount;

protected:
    void BeforeShow() override;
    void MessageHandler(ui::TMessage& message) override;
    void LanguageChanged() override;

private:
    bool IsContinuation() const;
    po_cancel::TCancelSetting CancelSetting() const;
    // The lines' status types from their status ids.
    void RefreshLineStatusTypes();
    int32_t OrderStatusType() const;
    bool LockedContinuation() const;
    bool DropsAllowed() const;
    void LoadChoiceLists();
    void ShowReadOnlyHeader();
    void ApplyControlRules();
    void ApplyNewOrderDefaults();
    void ShowOrderValues();
    void ListTransmissionMethods();
    // A continuation order's description record: its title, author and
    // publication in the description.
    void ShowDescriptionRecord();
    // The vendor's alerts and the order's priority notes, once.
    void ShowOrderAlerts();
    // The voucher page: shown for the codes that pay (3 and 4) in the
    // customer database mode, with its SAP codes and payment methods.
    void LoadVoucherInformation();
    void AutoProcessChange();
    // The fund account the order's customer account is linked to: the first
    // account of the first fiscal year of the order's institution that has one.
    std::optional<po_header::TFundAccount> FindFundAccount() const;
    void ShowTotals();
    void UpdateLineButtons();
    void Renumber(int countBefore);
    void FocusLine(int lineIndex);
    void MarkModified();
    void CloseNow();
    void ModifyReply(TXarAddResponse& reply);
    void SendReply(TXarSendOrdersResponse& reply);
    void ShowDiagnostic(TXarAddResponse& reply);
    // What follows a save by the "When Saving..." choice.
    void FollowUp();
    void OpenReceipts();
    void OpenInvoices();
    // After the send summary (or without it, condition 3207).
    void AfterSend();
    void RememberSaveDefaults();
    bool AskDeletion();
    // The voucher of the order's payments, customer database mode.
    bool SearchOrderPayments(int32_t orderId);
    bool CheckVoucherInformation();
    bool CheckLines();
    void FailOn(ui::TTabSheet* page, ui::TControl* control);
    void RestoreSaveChoice();
    // A save's reply that is a failed exchange: said with the prefix, the
    // order kept. False for any other reply.
    bool SaveFailed(TXarMessage* reply, const std::string& prefix);
    // Before a save after a lost one: bound again to the current connection;
    // false when there is none.
    bool RebindAfterLoss();
    // A new order whose lost save the server had stored before the loss.
    bool StoredBeforeLoss();

    void EditItemClick();
    void CopyItemClick();
    void DeleteItemClick();
    void InsertItemClick();
    void NotesClick();
    void ClaimsClick();
    void OrderIdExit();
    void CurrencyChange();
    void StatusChange();
    void GridKeyDown(ui::TKey& key, ui::TShiftState shift);

    TPartialPtr<TXarRecAcqzPO> order_;
    uint8_t mode_ = 0;
    int requestedMode_ = 0;
    int32_t location_ = 10000;
    int32_t institution_ = -1;
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::unique_ptr<TShippingMethodManager> shippingMethods_;
    bool customerDatabase_ = false;
    bool limitedUpdate_ = false;
    bool copiedOrder_ = false;
    bool updateRefused_ = false;
    bool notesChanged_ = false;
    bool lineChanged_ = false;
    bool closing_ = false;
    bool awaitingReopen_ = false;
    bool alertsShown_ = false;
    bool alertsWaiting_ = false;  // until the window shows
    bool sapApplies_ = false;
    bool descriptionFocused_ = false;
    std::shared_ptr<TTitlesSearchManager> bibManager_;
    // Rows shown: the positions of the lines that are not deleted.
    std::vector<int> rows_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    THeaderChoices billTo_, shipTo_, billMethods_, shipMethods_, transMethods_, statusChoices_;
    po_header::TCustomerAccountList accounts_;
    std::vector<std::string> templates_;
    std::string descriptionTitle_, descriptionAuthor_;
    // Saving.
    bool unlocking_ = false;
    bool proceedToInvoices_ = false;
    bool closeWithoutQuestion_ = false;
    bool linesRemainActive_ = false;
    bool lineCancelRequested_ = false;
    // The line the line window edits and its quantity when it opened.
    const TXarAcqzPODetail* editedLine_ = nullptr;
    int32_t openedQuantity_ = 0;
    // Set by the customer line window for a serial cancelled by its issues.
    bool partialCancelMode_ = false;
    std::string deletionReason_;
    // A save met a lost connection: the server may or may not have it.
    bool saveLost_ = false;
};

}  // namespace halvex
