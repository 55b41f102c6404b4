/*
 * Declares the search window and the one hook that receives its outcome. Open gives the window;
 * ticking a box goes through CheckBoxClick, which enables the matching controls, and
 * SearchButtonClick checks the entries before a manager is handed over. The hook set by
 * SetAcqSearchResultsOpener decides what becomes of that manager, so it has to be set before a
 * search is run. Clear returns the same window to its starting state, which for a supplier
 * includes the locked vendor search.
 */
#pragma once
// "Search Acquisitions": the record kinds to search, up to five keyword
// rows joined by AND, OR or AND NOT, and the filters of orders, accounts,
// purchase requests, receipts and invoices. Search fills the window's
// filter manager and hands it to the results window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_searches_interface.h"
#include "client/shell/halvex_form.h"

namespace halvex {

// Forward declarations keep the control headers out of this one. Code that calls methods on these
// members has to include the component headers itself.
class TCurrencyController;
class TMessageString;
class TOvelComboBox;
class TOvelCurrencyListBox;
class TOvelNumericEdit;
class TAcqzStatuses;
class TCollectionCodeList;
class TFiscalYearManager;
class TPOPrefixList;
class TPurchaseRequestGroups;
class TPurchaseRequestStatuses;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TControl;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TListBox;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

// Shows the hits of a filled manager (the acquisitions results window).
using TAcqSearchResultsOpener = std::function<void(TConnection* connection, const IAcqSearchesManagerPtr& manager)>;
// The opener is set for the program, not for one window. A callback that captures an object must
// be replaced or set to nullptr before that object is destroyed.
void SetAcqSearchResultsOpener(TAcqSearchResultsOpener opener);

// The controls are public, so code can fill them directly. Code that changes a check box with
// SetChecked should call CheckBoxClick afterwards, so that the enabled state of the dependent
// controls and of Search follows.
class TSearchAcqzForm : public THalvexForm {
public:
    explicit TSearchAcqzForm(ui::TComponent* owner);
    // Has to be defined where the types held by the unique_ptr members are complete. Defaulting it
    // here would not compile, because deleting those objects needs their full definitions.
    ~TSearchAcqzForm() override;

    // Brings the open window to the front, or makes one.
    static TSearchAcqzForm* Open(TConnection* connection);
    // For the acquisitions "Search Acquisitions" action.
    static void RegisterWindow();

    void FormShow();
    // A term that is not a number under Bib Id or Vendor Id, such as "12a", gives a message, moves
    // the focus to that term and ends the search. If no complete keyword row and no filter with a
    // value remains, a second kind of message appears instead. In both cases the opener is not
    // called.
    void SearchButtonClick();
    // Also takes the prefix list back to the entries it had before "All" was ticked. In supplier
    // mode the order kind, the status and the vendor row are set and locked again, so Clear cannot
    // widen the supplier's search.
    void ClearBtnClick();
    // Each filter's values enabled as its box is ticked; Search with a kind ticked.
    void CheckBoxClick();
    // Leaving a type, conjunction or comparison box selects the item its text names.
    void ComboExit(ui::TComboBox* combo);

    // Returns a reference to the window's own pointer, valid no longer than the window. Copy the
    // pointer to keep the manager beyond that.
    const IAcqSearchesManagerPtr& GetManager() const { return manager_; }
    // True when the search is tied to one vendor: the order box is ticked and disabled, the other
    // kinds are hidden, and the first keyword row holds the vendor's id.
    bool IsSupplierMode() const { return supplierMode_; }

    ui::TCheckBox* PurchaseOrderCheckBox;
    ui::TCheckBox* ReceiptsCheckBox;
    ui::TCheckBox* InvoicesCheckBox;
    ui::TCheckBox* PaymentsCheckBox;
    ui::TCheckBox* AccountCheckBox;
    ui::TCheckBox* PurchaseRequestCheckBox;
    ui::TGroupBox* KeywordGroupBox;
    // Rows match by index: TypeCombos[i] says what TermCombos[i] is searched as. Rows count from
    // the first up to the first incomplete one, so an empty row cuts off those below it.
    std::vector<TOvelComboBox*> TypeCombos;          // FirstTypeCombo .. FifthTypeCombo
    std::vector<ui::TComboBox*> TermCombos;          // FirstTermCombo .. FifthTermCombo
    // Four conjunctions serve five rows: ConjunctionCombos[i] joins row i to row i + 1. With
    // nothing chosen the two rows are joined by OR.
    std::vector<ui::TComboBox*> ConjunctionCombos;   // FirstConjunctionCombo .. FourthConjunctionCombo
    ui::TGroupBox* FilterGroupBox;
    ui::TPageControl* FilterPageControl;
    ui::TTabSheet* PurchaseOrderTabSheet;
    ui::TTabSheet* OtherTabSheet;

    ui::TCheckBox* OrderTypeCheckBox;
    // A ticked list filter counts when at least one entry is selected; ticking the box alone adds
    // nothing to the search.
    ui::TListBox* OrderTypeListBox;
    ui::TCheckBox* POCurrencyCheckBox;
    TOvelCurrencyListBox* POCurrencyListBox;
    ui::TCheckBox* PaymentTypeCheckBox;
    ui::TListBox* PaymentTypeListBox;
    ui::TCheckBox* FiscalYearCheckBox;
    ui::TListBox* FiscalYearListBox;
    ui::TCheckBox* SubjectCodeCheckBox;
    ui::TListBox* SubjectCodeListBox;
    ui::TCheckBox* StateStatusCheckBox;
    // The order state is sent by the entry's position, unlike OrderStatusListBox, which sends
    // status ids. Reordering these entries would therefore change what is searched.
    ui::TListBox* StateStatusListBox;
    ui::TCheckBox* OrderStatusCheckBox;
    ui::TListBox* OrderStatusListBox;
    ui::TCheckBox* ShipToLocationCheckBox;
    ui::TListBox* ShipToLocationListBox;
    ui::TCheckBox* MaterialTypeCheckBox;
    ui::TListBox* MaterialTypeListBox;
    ui::TCheckBox* CollectionCodeCheckBox;
    ui::TListBox* CollectionCodeListBox;
    ui::TCheckBox* OrderPrefixCheckBox;
    ui::TListBox* OrderPrefixListBox;
    // Can be ticked while OrderPrefixCheckBox is ticked, and is disabled otherwise.
    ui::TCheckBox* OrderPrefixAllCheckBox;
    ui::TCheckBox* LineNumberCheckBox;
    TOvelNumericEdit* LineNumberEdit;
    ui::TCheckBox* EnumerationChronologyCheckBox;
    ui::TEdit* EnumerationChronologyEdit;
    ui::TCheckBox* FrequencyCheckBox;
    ui::TEdit* FrequencyEdit;
    ui::TCheckBox* PriceCheckBox;
    TOvelNumericEdit* OrderPriceEdit;
    // Holds a comparison, despite its name: item 1 is "<=", so with 25.00 in the edit the filter
    // reads "PO Price: <= 25.00".
    ui::TComboBox* PriceConjunctionCombo;
    ui::TCheckBox* QuantityCheckBox;
    TOvelNumericEdit* QuantityEdit;
    ui::TComboBox* OrderConjunctionCombo;
    ui::TCheckBox* UseLastModifiedDateCheckBox;
    ui::TDateTimePicker* LastModifiedStartDateTimePicker;
    ui::TDateTimePicker* LastModifiedStopDateTimePicker;
    ui::TCheckBox* DueDateCheckBox;
    ui::TDateTimePicker* DueDateStartDateTimePicker;
    ui::TDateTimePicker* DueDateStopDateTimePicker;
    ui::TCheckBox* OrderDateCheckBox;
    ui::TDateTimePicker* OrderDateStartDateTimePicker;
    ui::TDateTimePicker* OrderDateStopDateTimePicker;
    ui::TCheckBox* SubscriptionCheckBox;
    ui::TDateTimePicker* SubscriptionStartDateTimePicker;
    ui::TDateTimePicker* SubscriptionStopDateTimePicker;
    ui::TCheckBox* UseCancellationDateCheckBox;
    ui::TDateTimePicker* CancellationDateStartDateTimePicker;
    ui::TDateTimePicker* CancellationDateStopDateTimePicker;
    ui::TCheckBox* AcctFiscalYearCheckBox;
    ui::TListBox* AcctFiscalYearListBox;
    ui::TCheckBox* FundCodeCheckBox;
    ui::TEdit* FundCodeEdit;
    ui::TCheckBox* PurchaseRequestGroupCheckBox;
    ui::TListBox* PurchaseRequestGroupListBox;
    ui::TCheckBox* PRStatusCheckBox;
    ui::TListBox* PRStatusListBox;
    ui::TCheckBox* CategoryCheckBox;
    ui::TListBox* CategoryListBox;
    ui::TCheckBox* ConditionCheckBox;
    ui::TListBox* ConditionListBox;
    ui::TCheckBox* ReceiptStatusCheckBox;
    ui::TListBox* ReceiptStatusListBox;
    ui::TCheckBox* ReceiptQuantityCheckBox;
    TOvelNumericEdit* ReceiptQtyEdit;
    ui::TComboBox* ReceiptConjunctionCombo;
    ui::TCheckBox* InvoiceStateCheckBox;
    ui::TListBox* InvoiceStateListBox;
    ui::TCheckBox* InvoiceStatusCheckBox;
    ui::TListBox* InvoiceStatusListBox;
    ui::TCheckBox* CurrencyCheckBox;
    TOvelCurrencyListBox* InvoiceCurrencyListBox;
    ui::TCheckBox* InvoicePriceCheckBox;
    TOvelNumericEdit* InvoicePriceEdit;
    ui::TComboBox* InvoicePriceConjunctionCombo;
    ui::TCheckBox* InvoiceQtyCheckBox;
    TOvelNumericEdit* InvoiceQtyEdit;
    ui::TComboBox* InvoiceQtyConjunctionCombo;
    ui::TCheckBox* CreateDateCheckBox;
    ui::TDateTimePicker* CreateDateStartDateTimePicker;
    ui::TDateTimePicker* CreateDateStopDateTimePicker;
    ui::TCheckBox* InvoiceFromVendorDateCheckBox;
    ui::TDateTimePicker* InvoiceFromVendorStartDateTimePicker;
    ui::TDateTimePicker* InvoiceFromVendorStopDateTimePicker;
    ui::TCheckBox* ApprovalDateCheckBox;
    ui::TDateTimePicker* ApprovalDateStartDateTimePicker;
    ui::TDateTimePicker* ApprovalDateStopDateTimePicker;
    ui::TButton* SearchButton;
    ui::TButton* ClearBtn;
    ui::TButton* CancelButton;
    TMessageString* NumericSearchDataRequired;
    TMessageString* NoFilters;
    ui::TPopupMenu* WhatsThisMenu;

private:
    // Pairs a check box with the controls it switches. One box may have several: a date filter has
    // a start and a stop picker, a price filter an edit and a comparison box.
    struct TFilterControls {
        ui::TCheckBox* Box;
        std::vector<ui::TControl*> Values;
    };
    void FillLists();
    void ApplySupplierMode();
    void ListOrderPrefixes();
    void PassFilters();
    TCurrencyController& Controller();

    std::vector<TFilterControls> filters_;
    std::vector<ui::TCheckBox*> kindBoxes_;
    IAcqSearchesManagerPtr manager_;
    int32_t institution_ = -1;
    bool supplierMode_ = false;
    int32_t supplierId_ = 0;
    // CheckBoxClick also runs for other boxes while "All" stays ticked, so the full list must not
    // be appended a second time.
    bool allPrefixesListed_ = false;
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
    std::unique_ptr<TAcqzStatuses> orderStatuses_;
    std::unique_ptr<TAcqzStatuses> receiptStatuses_;
    std::unique_ptr<TAcqzStatuses> invoiceStatuses_;
    std::unique_ptr<TCollectionCodeList> collectionCodes_;
    std::unique_ptr<TPOPrefixList> prefixes_;
    std::unique_ptr<TPurchaseRequestGroups> groups_;
    std::unique_ptr<TPurchaseRequestStatuses> requestStatuses_;
    std::unique_ptr<TCurrencyController> ownController_;
};

}  // namespace halvex
