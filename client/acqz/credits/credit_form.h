#pragma once
// "Credit": one vendor credit added, viewed, updated or deleted. One window
// serves its openers (the request dialog, the credit search, the
// catalogue's acquisitions status frame) one credit at a time: a credit
// held for update or delete is given back (the cancel request) before the
// next one is fetched, so nothing stays locked.
//
// The rows shown follow the credit's type; an Internal Order credit is the
// sum of its order-line pairs. A refused save keeps the window open and
// enabled with the user's entries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/credits/credit_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqzStatuses;
class TAPISearch;
class TOvelComboBox;
class TOvelCurrencyEdit;
class TXarAddResponse;
class TXarPDU;
namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
}  // namespace ui

// The acquisitions module's name of a credit type ("CreditType0" ..
// "CreditType3"); any other value reads as Internal Order when
// otherAsInternalOrder, else as empty.
std::string CreditTypeName(int32_t type, bool otherAsInternalOrder = true);

class TAcqzCreditForm : public THalvexForm {
public:
    enum : int { kAdd = 0, kView = 1, kUpdate = 2, kDelete = 3, kNone = 4 };

    explicit TAcqzCreditForm(ui::TComponent* owner);
    ~TAcqzCreditForm() override;

    // The open Credit window, else a new one bound to the connection.
    static TAcqzCreditForm* FindOrCreate(TConnection* connection);
    // The only way in: the window's current credit (if any) goes through
    // Cancel first, and the pending request follows once it is given back.
    void OpenCredit(const std::string& creditNumber, int mode, int creditType);

    void LoadCredit();
    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearch(TAPISearch& search);
    void ShowCredit(const TXarRecAcqzCredit& found);
    void ShowForMode();
    void NewCredit();
    void OKBtnClick();
    // sender: the Cancel button (true) or an opener (false).
    void CancelBtnClick(bool fromButton);
    void CancelCredit();
    bool ValidateEntry();
    int32_t LookUpOrderVendor(const std::string& orderNumber);
    void HandleSaveReply(TXarAddResponse& reply);
    void FetchVendorNotes();
    void ShowVendorAlerts();
    void NotesBtnClick();

    // Fields and lists.
    void InitializeWindow();
    void SetTypeLayout(int32_t type);
    void LockFrozenFields();
    void HideSAPCode();
    void BindChangeHandlers(bool on);
    void ShowEditControls();
    void HideEditControls();
    void DisableForDelete();
    void FillEditControls();
    void ResetNewCredit();
    void ShowValues();
    void FillFiscalYears();
    void SelectDefaultFiscalYear();
    void SelectDefaultSAPCode();
    void FillAccounts(int32_t fiscalYearId);
    bool HasChoiceLists() const;
    void RefreshPairTree();
    static bool IsStatusChangeAllowed(int32_t currentType, int32_t newType);

    // Change handlers.
    void AmountEditChange();
    void CurrencyComboChange();
    void FiscalYearComboChange();
    void AccountComboChange();
    void StatusComboChange();
    void RescindApprovalButtonClick();
    void CreateDatePickerChange();
    void ExpireDatePickerChange();
    void POIdEditChange();
    void LineNumberEditChange();
    void VendorComboExit();
    void CreditSAPComboChange();
    void AddButtonClick();
    void RemoveButtonClick();
    void ViewPurchaseOrderClick();
    void ViewBibRecordClick();
    void ShowOrderBibRecord(const std::string& id, int32_t line, int useAttribute);
    void ShowBibRecord(int32_t id);
    std::string PairCellText(int row, int column) const;

    // Window state.
    int Mode = kNone;
    int PendingMode = kNone;
    std::string PendingNumber;
    int32_t PendingType = -1;
    int32_t ShownType = -1;
    TPartialPtr<TXarRecAcqzCredit> Credit;
    std::unique_ptr<TXarPOOrderLinePairsList> EditedPairs;
    TPartialPtr<TVendorRecord> VendorRecord;
    bool DraftView = false;
    bool CloseAfterReply = true;
    bool CustomerMode = false;
    int32_t OrderVendorId = -1;
    int32_t LocationId = -1;
    int32_t InstitutionId = -1;
    int32_t AccountListMode = 0;
    int32_t SAPMode = 0;
    std::unique_ptr<TAcqzStatuses> Statuses;
    std::unique_ptr<TFiscalYearManager> FiscalYears;
    IAcqzAccountFiscalYearManagerPtr AccountManager;
    IListPtr FiscalYearEntries;
    IAccountFiscalYearPtr SelectedYearEntry;
    IListPtr Vendors;
    IListPtr SAPCodes;
    // The statuses' current one, to return to after a refused change.
    int32_t ShownStatusId = -1;

    ui::TPageControl* CreditPage;
    ui::TTabSheet* InfoSheet;
    ui::TTabSheet* OrderSheet;
    ui::TLabel* CreditLabel;
    ui::TLabel* TypeLabel;
    ui::TComboBox* CurrencyCombo;
    ui::TLabel* CurrencyLabel;
    TOvelCurrencyEdit* AmountEdit;
    ui::TLabel* AmountLabel;
    ui::TComboBox* FiscalYearCombo;
    ui::TLabel* FiscalYearLabel;
    ui::TComboBox* AccountCombo;
    ui::TLabel* AccountLabel;
    ui::TComboBox* StatusCombo;
    ui::TLabel* StatusLabel;
    ui::TDateTimePicker* CreateDatePicker;
    ui::TLabel* CreateDateLabel;
    ui::TDateTimePicker* ModifyDatePicker;
    ui::TLabel* ModifyDateLabel;
    ui::TDateTimePicker* ExpireDatePicker;
    ui::TLabel* ExpireDateLabel;
    TOvelComboBox* VendorCombo;
    ui::TLabel* VendorLabel;
    ui::TEdit* POIdEdit;
    ui::TLabel* POIDLabel;
    ui::TEdit* LineNumberEdit;
    ui::TLabel* LineNumberLabel;
    ui::TComboBox* CreditSAPCombo;
    ui::TLabel* CreditSAPLabel;
    ui::TEdit* OrderIDEdit;
    ui::TEdit* OrderLineNumericEdit;
    TOvelCurrencyEdit* POLineAmountCurrencyEdit;
    ui::TButton* AddButton;
    ui::TButton* RemoveButton;
    ui::TStringTree* OrderPairTree;
    ui::TButton* RescindApprovalButton;
    ui::TButton* NotesBtn;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TPopupMenu* CreditPopupMenu;
    ui::TMenuItem* ViewPurchaseOrderItem;
    ui::TMenuItem* ViewBibRecordItem;

    // The caption labels of the rows, by row (the type layouts hide them
    // with their row).
    struct TRow {
        ui::TLabel* Caption = nullptr;
        ui::TLabel* Value = nullptr;
        ui::TControl* Editor = nullptr;
    };
    enum TRowId : int {
        rwCredit, rwType, rwCurrency, rwAmount, rwFiscalYear, rwAccount, rwStatus, rwCreateDate, rwModifyDate,
        rwExpireDate, rwVendor, rwOrderNumber, rwLine, rwSAP, rwCount
    };
    TRow Rows[rwCount];

private:
    void BuildControls();
    void ShowRow(TRowId row, bool show, bool editorToo);
    void SetAmountShown(const TCurrencyUnit& amount);
    std::unique_ptr<TCurrencyUnit> EditorAmount(TOvelCurrencyEdit* edit) const;
    const TXarPOOrderLinePairsRecord* SelectedPair() const;
    void ApplyModeLayout();
    void SetNotesCaption();
    void CloseWindow();
    void SendRequest(TXarAcqzAddOrModifyCreditRequest& request, const char* errorPrefix);
    int SelectedVendorId() const;

    bool handlersBound_ = false;
    bool closing_ = false;
    bool disabledYearShown_ = false;
};

}  // namespace halvex
