#pragma once
// "Edit Vendor": one vendor record shown, created, edited, copied and
// deleted through the record state machine. Seven pages: contact info with
// the six addresses, acquisitions terms, EDIFACT with the shipping methods,
// notes and additional fields, the customer accounts, the serial renewal
// reminders and, on the customer database only, the binding rates.
// Nothing reaches the server before Save; the record manager's messages go
// to the window's own message window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/vendor_edit_rules.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TConnection;
class TMessageString;
class TCurrencyController;
class TCurrencyEditLink;
class TCurrencyUnit;
class TMsgDispForm;
class TOvelCurrencyComboBox;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class TOvelNumericEdit;
class TOvelPercentEdit;
class TRecordManager;
class TFiscalYearManager;
class TShippingMethodManager;
class IVendorBindingAttributeRateRecord;
class IVendorBindingRateRecord;
class IVendorBindingCodes;
class TVendorCustomerAccount;
class TVendorRecord;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TListView;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TStringTree;
class TTabControl;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// The names the binding-rate page shows for the customer's binding types,
// sizes and attributes; the binding module gives them. Without one the
// ids stand.
class IVendorBindingNames {
public:
    virtual ~IVendorBindingNames() = default;
    virtual std::string BindingTypeName(int32_t id) const = 0;
    virtual std::string BindingSizeName(int32_t id) const = 0;
    virtual std::string BindingAttributeName(int32_t id) const = 0;
};
// nullptr: ids only.
void SetVendorBindingNames(std::shared_ptr<IVendorBindingNames> names);
// The customer's binding ids, of which a binder without rates gets its zero
// rates when the page first reads them; nullptr: no rates are built.
void SetVendorBindingCodes(std::shared_ptr<IVendorBindingCodes> codes);

class TVendorEditForm : public THalvexForm {
public:
    explicit TVendorEditForm(ui::TComponent* owner);
    ~TVendorEditForm() override;

    // The vendor of that id in view mode; nullptr for an id that is no
    // whole number.
    static TVendorEditForm* OpenVendor(TConnection* connection, const std::string& vendorIdText);
    // A new vendor of the connection's institution, editable.
    static TVendorEditForm* NewVendor(TConnection* connection);
    // Registers the window for the acquisitions "New Vendor..." action.
    static void RegisterWindow();

    // nullptr before a vendor is opened or started.
    TVendorRecord* GetVendor() const;
    int GetRecordState() const;
    bool IsEditable() const { return editable_; }
    TMsgDispForm* GetMessageWindow() const { return messages_; }

    void ConnectionChanged() override;
    void LanguageChanged() override;

    // Below the pages.
    ui::TPageControl* Pages;
    ui::TCheckBox* ActiveCheckBox;
    ui::TCheckBox* CreateMultipleCheckBox;
    ui::TButton* EditButton;
    ui::TButton* SaveButton;
    ui::TButton* DeleteButton;
    ui::TButton* CopyButton;
    ui::TButton* CloseButton;
    ui::TPopupMenu* PopupMenu;
    ui::TMenuItem* AccountManagementMenuItem;

    // "Contact Info".
    ui::TTabSheet* ContactInfoPage;
    ui::TEdit* PrimaryNameEdit;
    ui::TListView* AlternatesList;
    ui::TEdit* AlternateEdit;
    ui::TButton* NameNewButton;
    ui::TButton* NameDeleteButton;
    ui::TButton* NameSaveButton;
    ui::TEdit* URLEdit;
    ui::TTabControl* AddressTabs;
    // Contact, email, three address lines, city, county, state, postal
    // code, country, telephone, fax.
    std::vector<ui::TEdit*> AddressEdits;

    // "Acquisitions Info".
    ui::TTabSheet* AcquisitionsInfoPage;
    ui::TComboBox* ClaimTransmissionCombo;
    // The up-down edits: whole numbers typed, or stepped by Up and Down,
    // within their range.
    TOvelNumericEdit* ClaimIntervalEdit;
    TOvelNumericEdit* ReclaimIntervalEdit;
    TOvelNumericEdit* MaximumClaimsEdit;
    ui::TLabel* HistoricalClaimCountLabel;
    TOvelNumericEdit* LeadTimeEdit;
    TOvelNumericEdit* CancellationPeriodEdit;
    ui::TComboBox* OrderTransmissionCombo;
    ui::TComboBox* CancelTransmitCombo;
    TOvelCurrencyComboBox* OrderCurrencyCombo;
    TOvelPercentEdit* PODiscountEdit;
    TOvelPercentEdit* InvoiceDiscountEdit;
    ui::TEdit* LanguageEdit;
    TOvelCurrencyComboBox* InvoiceCurrencyCombo;
    TOvelCurrencyComboBox* PaymentCurrencyCombo;
    ui::TCheckBox* ExchangeOrderCheckBox;
    ui::TCheckBox* ContractCheckBox;
    ui::TCheckBox* SourceCheckBox;
    ui::TCheckBox* BinderCheckBox;
    ui::TCheckBox* ShipperCheckBox;
    ui::TLabel* FetcherLabel;
    ui::TComboBox* FetcherCombo;
    ui::TEdit* OtherIdEdit;
    ui::TCheckBox* TooManyClaimsCheckBox;
    ui::TCheckBox* OrderingDeniedCheckBox;
    ui::TCheckBox* PoorPerformanceCheckBox;
    ui::TCheckBox* OtherBlockCheckBox;
    ui::TCheckBox* FundsLimitCheckBox;
    ui::TComboBox* BackOrderCombo;
    TOvelNumericEdit* MinimumItemsEdit;

    // "EDIFACT".
    ui::TTabSheet* EdifactPage;
    ui::TComboBox* VendorTypeCombo;
    ui::TCheckBox* SANCheckBox;
    ui::TEdit* SANEdit;
    ui::TLabel* AgencyLabel;
    ui::TComboBox* AgencyCombo;
    ui::TComboBox* TransmitMethodCombo;
    ui::TEdit* FTPAddressEdit;
    ui::TGroupBox* WorkFlowGroup;
    ui::TRadioButton* MARCOrdersRadio;
    ui::TRadioButton* MARCRequestsRadio;
    ui::TListView* UsedShippingList;
    ui::TListView* AvailableShippingList;
    ui::TButton* ShippingAddButton;
    ui::TButton* ShippingRemoveButton;
    ui::TButton* ShippingUpButton;
    ui::TButton* ShippingDownButton;
    ui::TButton* ConfigureButton;

    // "Notes".
    ui::TTabSheet* NotesPage;
    ui::TListView* NotesList;
    ui::TComboBox* NoteTypeCombo;
    ui::TEdit* NoteEdit;
    ui::TCheckBox* PrintNoteCheckBox;
    ui::TCheckBox* AlertCheckBox;
    ui::TCheckBox* PublicCheckBox;
    ui::TButton* NoteNewButton;
    ui::TButton* NoteDeleteButton;
    ui::TButton* NoteSaveButton;
    ui::TListView* FieldsList;
    ui::TEdit* FieldLabelEdit;
    ui::TEdit* FieldValueEdit;
    ui::TButton* FieldNewButton;
    ui::TButton* FieldDeleteButton;
    ui::TButton* FieldSaveButton;

    // "Customer Account".
    ui::TTabSheet* CustomerAccountPage;
    ui::TGroupBox* AccountSetupGroup;
    ui::TListView* CustomerAccountsTree;
    ui::TEdit* AccountNameEdit;
    ui::TEdit* AccountIdEdit;
    ui::TButton* AccountDeleteButton;
    ui::TButton* AccountNewButton;
    ui::TButton* SaveCustAcctButton;
    ui::TButton* AccountEnableButton;
    ui::TButton* AccountDisableButton;
    ui::TPageControl* AccountPages;
    ui::TTabSheet* ContractPage;
    ui::TEdit* ContractNumberEdit;
    ui::TCheckBox* SurchargePercentCheckBox;
    TOvelPercentEdit* SurchargePercentEdit;
    ui::TCheckBox* SurchargeAmountCheckBox;
    TOvelCurrencyEdit* SurchargeAmountEdit;
    ui::TCheckBox* DiscountPercentCheckBox;
    TOvelPercentEdit* DiscountPercentEdit;
    ui::TCheckBox* DiscountAmountCheckBox;
    TOvelCurrencyEdit* DiscountAmountEdit;
    ui::TButton* ApplyContractButton;
    ui::TTabSheet* AccountEdifactPage;
    ui::TEdit* FTPUserIdEdit;
    ui::TEdit* PasswordEdit;
    ui::TEdit* ConfirmPasswordEdit;
    ui::TComboBox* BillingCombo;
    ui::TComboBox* ShippingCombo;
    ui::TButton* ApplyEdifactButton;
    ui::TTabSheet* AccountSummaryPage;
    ui::TListBox* FiscalYearListBox;
    TOvelCurrencyLabel* TotalAllocationLabel;
    TOvelCurrencyLabel* TotalEncumbranceLabel;
    TOvelCurrencyLabel* TotalExpenditureLabel;
    TOvelCurrencyLabel* AccountBalanceLabel;
    ui::TButton* ApplyAcctSumButton;

    // "Serial Order Renewal Reminders".
    ui::TTabSheet* RenewalPage;
    TOvelNumericEdit* RenewalAlertEdit;
    TOvelPercentEdit* PriceIncreaseEdit;
    TOvelNumericEdit* SubscriptionPeriodEdit;
    ui::TComboBox* SubscriptionUnitCombo;

    // "Qel".
    ui::TTabSheet* QelPage;
    // Only the rate column is edited in place (F2 or a click on the cell),
    // in the vendor's invoice currency, and only in editable mode.
    ui::TStringTree* BindingRateTree;
    ui::TStringTree* AttributeRateTree;

    // The handlers, as the buttons run them.
    void EditButtonClick();
    void SaveButtonClick();
    void DeleteButtonClick();
    void CopyButtonClick();
    void AddressTabChange();
    void NameNewClick();
    void NameSaveClick();
    void NameDeleteClick();
    void NoteNewClick();
    void NoteSaveClick();
    void NoteDeleteClick();
    void FieldNewClick();
    void FieldSaveClick();
    void FieldDeleteClick();
    void ShippingAddClick();
    void ShippingRemoveClick();
    void ShippingMoveClick(bool up);
    void VendorTypeChange();
    void CustomerAccountsTreeClick();
    void AccountNewBtnClick();
    void SaveCustAcctBtnClick();
    void AccountDeleteBtnClick();
    void AccountEnableBtnClick(bool enable);
    void ApplyContractBtnClick();
    void ApplyEdifactBtnClick();
    void ApplyAcctSumBtnClick();

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    // The window's own Messages window; a new one when the last was freed
    // (Window > Close All Messages frees every Messages window).
    TMsgDispForm* Messages();
    // The first control of the page in front gets the focus.
    void FocusPage();
    void BuildContactPage();
    void BuildAcquisitionsPage();
    void BuildEdifactPage();
    void BuildNotesPage();
    void BuildAccountPage();
    void BuildRenewalPage();
    void BuildQelPage();
    void StartVendor(std::unique_ptr<TRecordManager> manager);
    void RefreshWindow();
    void LoadPages();
    // False after a conversion error (told).
    bool StorePages();
    void SetEditableMode();
    void SetButtons();
    void UpdateCaption();
    void ShowAddress();
    void StoreAddress();
    void LoadNames();
    void LoadNotes();
    void LoadFields();
    void LoadShipping();
    void LoadAccounts(int select);
    void ShowAccount();
    void UpdateAccountEnabling();
    void UpdateEdifactEnabling();
    void LoadQel();
    void BuildRateTree(ui::TStringTree* tree);
    // The rate record of a row of either tree; nullptr for none.
    std::unique_ptr<TCurrencyUnit> RateOf(const ui::TStringTree* tree, const ui::TVirtualNode* node) const;
    void WriteRate(const ui::TStringTree* tree, const ui::TVirtualNode* node, int64_t tenThousandths);
    // The shared currency controller (the window's own without one).
    TCurrencyController& Controller();
    void SelectFirstAddressTab();
    void ShowCheck(const TVendorSaveCheck& check);
    int SelectedAccount() const;
    TVendorCustomerAccount* AccountAt(int index) const;
    int32_t ConnectionInstitution() const;
    bool OwnInstitution() const;
    std::string Message(TMessageString* text) const;

    std::unique_ptr<TRecordManager> manager_;
    std::unique_ptr<TShippingMethodManager> shipping_;
    // Owns the fiscal years the summary's list holds.
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
    std::unique_ptr<TCurrencyController> ownController_;
    // The vendor's rate records, one a row.
    std::vector<std::shared_ptr<IVendorBindingRateRecord>> bindingRates_;
    std::vector<std::shared_ptr<IVendorBindingAttributeRateRecord>> attributeRates_;
    // The running rate edit's link: its amount is written back.
    std::shared_ptr<TCurrencyEditLink> rateLink_;
    TMsgDispForm* messages_ = nullptr;
    bool editable_ = false;
    bool newVendor_ = false;
    bool namesChanged_ = false;
    bool accountChanged_ = false;
    int addressTab_ = 0;
    TVendorButtons buttons_;
    std::vector<std::string> vendorTypes_;

    TMessageString* ViewVendorCaption;
    TMessageString* NewVendorCaption;
    TMessageString* EditVendorCaption;
    TMessageString* CloseQueryMessage;
    std::vector<TMessageString*> AddressStrings;
    TMessageString* ConfirmDeleteVendor;
    TMessageString* VendorNameNeeded;
    TMessageString* EDIFACTVendor;
    TMessageString* NoCustomerAccounts;
    TMessageString* EDIFACTNoAccounts;
    TMessageString* InvalidAccountID;
    TMessageString* InvalidAccountName;
    TMessageString* SaveAccount;
    TMessageString* NotUnique;
    TMessageString* NoSummaryData;
    TMessageString* PasswordConfirmation;
};

}  // namespace halvex
