#pragma once
// "Invoice Line Item": one line of an invoice edited on a private copy, with
// its price, quantities, status, discounts, SAP codes, account and enriched
// data, and the tabs that spread it over volumes, locations or issues. The
// invoice window opens it modally and, after OK, takes the working line, the
// accepted price and the quantity; nothing is written into the invoice's own
// line here, so a Cancel leaves that line exactly as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/int_unit.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TEnrichedValuesFrame;
class TAcqzStatuses;
class TLocationList;
class TMessageString;
class TOvelCurrencyEdit;
class TVendorRecord;
class TXarAcqzInvoiceDetailIssueCopyList;
class TXarAcqzInvoiceDetailIssueList;
class TXarAcqzInvoiceDetailIssueRecord;
class TXarAcqzInvoiceLineItem;
class TXarAcqzPOLineForInvoiceRecord;
class TXarInvoiceVolumePartList;
class IAcqConsortiumFiscalYearManager;
class IAcqzAccountFiscalYearManager;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TStringTree;
class TStringList;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// What the line window asks of the window that opens it (the invoice
// window; a test host in the tests).
class IInvoiceLineOwner {
public:
    virtual ~IInvoiceLineOwner() = default;
    // The connection the invoice works on.
    virtual IParameterSource* GetInvoiceLineConnection() = 0;
    // The same connection as a session: the enriched data's title record
    // and types are read on it.
    virtual TConnection* GetInvoiceLineSession() = 0;
    // "Account Management": opens the account windows or brings them forward.
    virtual void ShowAccountManagement() = 0;
};

// How an issue reads in the issue trees. The serials display routines are
// not here yet: the plain display shows the issue data as it stands.
class IIssueDisplay {
public:
    virtual ~IIssueDisplay() = default;
    virtual std::string IssueText(const TXarAcqzInvoiceDetailIssueRecord& issue, const std::string& language) const = 0;
};

class TPlainIssueDisplay : public IIssueDisplay {
public:
    std::string IssueText(const TXarAcqzInvoiceDetailIssueRecord& issue, const std::string& language) const override;
};

class TAcqzInvoiceLineForm : public THalvexForm {
public:
    // nullptr after the error "Invalid calling window." when the owner is no
    // IInvoiceLineOwner.
    static TAcqzInvoiceLineForm* Create(ui::TComponent* owner);
    explicit TAcqzInvoiceLineForm(ui::TComponent* owner);
    ~TAcqzInvoiceLineForm() override;

    using THalvexForm::SetPosition;
    // At left + 350, top + 150.
    void SetPosition(int left, int top);

    // True when there is a fiscal year to choose from; only then is the
    // window shown.
    bool Load(TXarAcqzInvoiceLineItem& line, const TXarAcqzPOLineForInvoiceRecord* orderLine, TVendorRecord* vendor,
              int32_t requestOrigin, int32_t institution, int32_t paymentType, int32_t statusId);

    // What the opener reads after OK.
    TXarAcqzInvoiceLineItem& GetWorkingLine() const { return *working_; }
    const TCurrencyUnit& GetAcceptedPrice() const { return *heldPrice_; }
    // QuantityEdit as a whole number; -1 when it is none.
    int32_t GetQuantity() const;

    // Set by the opener before Load.
    std::unique_ptr<TCurrencyUnit> OrderPrice;
    int32_t InvoiceMode = 0;
    bool SupplementalInvoice = false;
    int32_t FreightInvoice = 0;
    bool InvoiceByIssue = false;
    int32_t InvoiceLocationId = -1;

    // Window state the tests read.
    int32_t GetNewAccountId() const { return newAccountId_; }
    bool IsEnrichedTabVisited() const { return enrichedTabVisited_; }
    bool IsEnrichedTabPresent() const { return enrichedTypesPresent_; }
    bool IsPriceTyped() const { return priceTyped_; }
    const TXarInvoiceVolumePartList* GetVolumeCopy() const { return volumeCopy_.get(); }
    const TXarAcqzInvoiceDetailIssueList* GetIssueCopy() const { return issueCopy_.get(); }
    const TXarAcqzInvoiceDetailIssueCopyList* GetShownCopies() const { return shownCopies_.get(); }
    int GetCheckedCopyCount() const { return checkedCopyCount_; }
    const ui::TStringList& GetAddressChoices() const { return *addressChoices_; }
    const ui::TStringList& GetLocationChoices() const { return *locationChoices_; }

    // The page control's change, as a tab click makes it.
    void PageChanged();
    // A key pressed in PriceEdit.
    void PriceKeyPressed();
    // The digit filter of the two quantity edits: digits and Backspace.
    static bool QuantityKeyAllowed(char32_t key);

    ui::TPageControl* EditLinePageControl;
    ui::TTabSheet* VolumeTab;
    ui::TTabSheet* IssuesTab;
    ui::TTabSheet* LineInfoTab;
    ui::TTabSheet* LocationsTab;
    ui::TTabSheet* EnrichedTab;
    ui::TTabSheet* BinderTab;
    ui::TTabSheet* ShipperTab;

    ui::TLabel* PriceLabel;
    TOvelCurrencyEdit* PriceEdit;
    ui::TLabel* QuantityLabel;
    ui::TEdit* QuantityEdit;
    ui::TLabel* ReceiveQtyLabel;
    ui::TEdit* ReceiveQtyEdit;
    ui::TLabel* StatusLabel;
    ui::TComboBox* StatusCombo;
    ui::TLabel* LineSAPLabel;
    ui::TComboBox* LineSAPCombo;
    ui::TCheckBox* DiscountPercentCheckBox;
    ui::TEdit* PercentEdit;
    ui::TCheckBox* DiscountAmountCheckBox;
    TOvelCurrencyEdit* DiscountAmountEdit;
    ui::TLabel* DiscountLineSAPLabel;
    ui::TComboBox* DiscountLineSAPCombo;
    ui::TStringTree* CurrentAccountListBox;
    ui::TLabel* FiscalYearLabel;
    ui::TComboBox* FiscalYearCombo;
    ui::TLabel* AccountLabel;
    ui::TComboBox* AccountCombo;
    ui::TCheckBox* ApplyAccountCheckBox;
    ui::TStringTree* TaxListBox;
    ui::TLabel* PurchaseRequestCaption;
    ui::TLabel* PurchaseRequestLabel;
    ui::TLabel* BranchReferenceCaption;
    ui::TLabel* BranchReferenceLabel;
    ui::TMenuItem* AccountManagementItem;

    ui::TStringTree* VolumeTree;
    ui::TButton* ApplyBtn;
    ui::TButton* DeleteBtn;
    ui::TStringTree* LineLocationTree;
    ui::TStringTree* SelectIssuesTree;
    ui::TStringTree* IssueCopyTree;
    ui::TButton* ApplyIssueButton;
    TEnrichedValuesFrame* AcqEnrichedValuesFrame;

    ui::TButton* PostBtn;
    ui::TButton* CancelBtn;

    TMessageString* InvalidPercent;
    TMessageString* InvalidDiscount;
    TMessageString* InvalidAccount;
    TMessageString* InvoicedExceedsOrdered;
    TMessageString* ReceivedExceedsOrdered;
    TMessageString* EnrichedData;
    TMessageString* DisabledFYInUse;
    TMessageString* DisabledAccount;
    TMessageString* NoVolumes;
    TMessageString* InvalidStatus;
    TMessageString* NoValidFYs;
    TMessageString* NoSAPCode;
    TMessageString* LineInformation;

    // Cell edits as the trees' editors hand them over (also the tests').
    void VolumeCellEdited(int row, int column, const std::string& text);
    void LocationCellEdited(int row, int column, const std::string& text);
    void IssuePriceEdited(int row, const std::string& text);
    void IssueChecked(int row, bool checked);
    void CopyChecked(int row, bool checked);
    // The shown quantity of a part (the column "Invoice Qty").
    int32_t ShownInvoiceQuantity(int part) const;

private:
    void BuildLineInformation();
    void BuildDistributionTabs();
    void FormShow();
    void Focus(ui::TTabSheet* tab, ui::TControl* control);
    void FocusQuantity();

    void BuildChoices();
    void LoadSAPCombo(ui::TComboBox* combo, int32_t& code, const IListPtr& codes);
    void LoadAccounts();
    void FillAccountCombo(bool forLoad);
    void FiscalYearChange(bool forLoad);
    void AccountChange();
    void AccountClearingRule();
    void ShowCurrentAccounts();
    int32_t SelectedFiscalYear() const;
    void StatusChange();
    void PercentBoxClick();
    void AmountBoxClick();
    void EnrichedTabShown();
    void PostClick();

    // The volume tab.
    void RebuildVolumeTree();
    void VolumeTotals();
    void SpreadTypedPrice();
    void ApplyVolumes();
    void DeleteVolume();
    void WriteBackVolumes();
    std::string AddressName(int32_t id) const;
    std::string LocationName(int32_t id) const;
    int32_t LocationIdByName(const std::string& name) const;
    int32_t AddressIdByName(const std::string& name) const;
    // The locations tab.
    void RebuildLocationTree();
    // The issues tab.
    void RebuildIssueTree();
    void RebuildCopies(bool propagate);
    void ApplyIssues();
    void CustomerAmounts();

    void ShowPrice(const TDecimalAmount& value, const std::string& currency);
    TDecimalAmount PriceValue() const;
    std::string PriceCurrency() const;

    IParameterSource* connection_ = nullptr;
    TConnection* session_ = nullptr;
    std::unique_ptr<TXarAcqzInvoiceLineItem> working_;
    std::unique_ptr<TCurrencyUnit> heldPrice_;
    TVendorRecord* vendor_ = nullptr;
    int32_t requestOrigin_ = 0;
    int32_t institution_ = -1;
    int32_t paymentType_ = 0;
    bool contractVendor_ = false;
    bool qelDatabase_ = false;
    int32_t orderLineQuantity_ = 0;
    TDecimalAmount unitDiscount_;
    TDecimalAmount unitFee_;
    int32_t currentLocation_ = -1;
    int32_t newAccountId_ = -1;
    std::string newAccountName_;
    bool enrichedTypesPresent_ = false;
    bool enrichedTabVisited_ = false;
    int32_t shownStatusId_ = -1;
    bool superUser_ = false;
    bool multipleLocations_ = false;
    bool sapEnabled_ = false;

    std::unique_ptr<TAcqzStatuses> statuses_;
    std::shared_ptr<IAcqzAccountFiscalYearManager> accountYears_;
    std::shared_ptr<IAcqConsortiumFiscalYearManager> consortiumYears_;
    std::unique_ptr<TLocationList> locations_;
    std::unique_ptr<ui::TStringList> addressChoices_;
    std::unique_ptr<ui::TStringList> locationChoices_;
    std::vector<std::pair<std::string, std::string>> accountRows_;
    std::vector<std::pair<std::string, std::string>> taxRows_;

    std::unique_ptr<TXarInvoiceVolumePartList> volumeCopy_;
    bool priceTyped_ = false;
    bool volumesApplied_ = false;
    std::unique_ptr<TXarAcqzInvoiceDetailIssueList> issueCopy_;
    std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyList> shownCopies_;
    int checkedCopyCount_ = 0;
    std::unique_ptr<IIssueDisplay> issueDisplay_;
    ui::TTabSheet* lastPage_ = nullptr;
};

}  // namespace halvex
