/*
 * Builds the acquisitions search window and turns what staff choose in it into criteria for a
 * search manager. The constructor creates the controls and ties each filter's check box to its
 * value controls in filters_, a table that the layout, the enabling, the clearing and the list
 * filling read. Showing the window loads the lists, and from then on CheckBoxClick keeps the
 * enabled state in step with the boxes. A search checks the keyword terms, empties manager_,
 * passes it the kinds, filters and keywords, and hands it to the opener set from outside. With a
 * supplier id, part of the criteria is fixed, and that has to be applied again after anything that
 * resets the controls.
 */
#include "client/acqz/search/search_acqz_form.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/acqz/shared/acq_kw_search.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/singleton.h"

namespace halvex {

using namespace ui;

namespace {

// The room of one filter list in the window's grid of filters.
constexpr int kFilterListWidth = 132;
constexpr int kFilterListHeight = 64;

// A filter's cell: narrow margins, or the grid of 37 filters outgrows the
// screen.
void TightCell(TLayout& layout)
{
    layout.SetMargins(4, 3, 4, 3);
    layout.SetSpacing(2);
}

// The constructor indexes kRowNames by row, so that array needs at least this many names. The
// conjunction boxes are one fewer than the rows, because each stands between two rows.
constexpr int kSearchKeywordRows = 5;
// Ids of the two keyword types whose terms must be digits. SearchButtonClick compares them with
// the id stored in the chosen type's list entry, and ApplySupplierMode looks up the vendor entry
// by the second one.
constexpr int kUseBibId = 12101;
constexpr int kUseVendorId = 5057;
const char* const kRowNames[] = {"First", "Second", "Third", "Fourth", "Fifth"};
// The position in this array is what PassFilters hands to the manager as the comparison, so "<" is
// 0, "=" is 2 and ">" is 4. Reordering the entries would change the meaning of the numbers sent.
const char* const kComparisons[] = {"<", "<=", "=", ">=", ">"};
// The order carries meaning: PassFilters sends the row plus one, so "Books" goes out as 1 and
// "MixedMaterials" as 7. The list is left unsorted for that reason.
const char* const kMaterialListMessages[] = {"Books", "ComputerFiles", "Maps", "Music", "Serials", "VisualMaterials",
                                         "MixedMaterials"};

// The opener lives in a function-local static, which is built at the first call.
// SetAcqSearchResultsOpener can therefore be called during start-up without depending on the order
// in which other statics are built.
TAcqSearchResultsOpener& ResultsOpener()
{
    static TAcqSearchResultsOpener opener;
    return opener;
}

std::string FormNewMessage(const std::string& key)
{
    return GetDataModuleMessage(TSingleton<TNewMessages>::Instance(), key);
}

bool IsKeywordDigits(const std::string& text)
{
    // The test for empty text is needed because all_of is true for an empty range. "5057" passes,
    // while "50 57", "-5" and "12a" don't. The lambda takes an unsigned char because isdigit is
    // undefined for negative values, which a plain char can hold.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string SearchLower(std::string text)
{
    // The cast to unsigned char keeps characters above 127 from reaching tolower as negative
    // numbers, for which its result is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sorted by text without regard to case, each with its object.
void SortSearchItems(TStrings& items)
{
    // The texts and objects are copied out first, since the list is emptied before it is refilled.
    // Each object must travel with its text: PassFilters reads the id from the row's object, so
    // sorting the texts alone would attach ids to the wrong names.
    std::vector<std::pair<std::string, TObject*>> rows;
    for (int i = 0; i < items.GetCount(); ++i) rows.emplace_back(items.Get(i), items.GetObject(i));
    // The sort is stable, so entries that differ only in case keep the order in which they were
    // loaded.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return SearchLower(a.first) < SearchLower(b.first); });
    items.Clear();
    for (const auto& [text, object] : rows) items.AddObject(text, object);
}

// Returns the selected row numbers in ascending order, or an empty vector when nothing is
// selected. PassFilters builds its list values from these, and the list hints are built from them
// too.
std::vector<int> SelectedSearchRows(TListBox* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->GetItems().GetCount(); ++i)
        if (list->GetSelected(i)) rows.push_back(i);
    return rows;
}

// Going through an integer cuts off the fraction, which holds the time of day in a TDateTime:
// 45000.75 becomes 45000. FillLists sets the pickers from Now(), so a time could otherwise come
// along with the day.
TDateTime PickedDay(TDateTimePicker* picker) { return static_cast<TDateTime>(static_cast<int64_t>(picker->GetDate())); }

}  // namespace

// Replaces any opener set before. While none is set, SearchButtonClick still fills the manager but
// opens nothing.
void SetAcqSearchResultsOpener(TAcqSearchResultsOpener opener) { ResultsOpener() = std::move(opener); }

TSearchAcqzForm::TSearchAcqzForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("SearchAcqzForm");
    SetCaption("Search Acquisitions");
    SetHelpContext(3299);
    NumericSearchDataRequired = new TMessageString(this, "NumericSearchDataRequired",
                                                   "Numeric data is required for the selected keyword search type.");
    NoFilters = new TMessageString(this, "NoFilters", "Please select search terms.");
    // The manager is shared because SearchButtonClick hands it on to the results opener, which may
    // keep it after this window has closed.
    manager_ = std::make_shared<TAcqSearchFiltersManager>();
    manager_->SetConnection(GetConnection());

    // These small factories give each control its name, help context and handlers in one place.
    // The check boxes made here, for kinds and filters alike, share CheckBoxClick, which
    // recomputes the whole state instead of asking which box was clicked.
    const auto check = [this](const char* name, const char* caption, int help) {
        auto* box = new TCheckBox(this);
        box->SetName(name);
        box->SetCaption(caption);
        box->SetHelpContext(help);
        box->OnClick = [this](TObject*) { CheckBoxClick(); };
        return box;
    };
    const auto list = [this](const char* name, int help) {
        auto* box = new TListBox(this);
        box->SetName(name);
        box->SetMultiSelect(true);
        box->SetExtendedSelect(true);
        box->SetHelpContext(help);
        box->SetMinSize(100, 64);
        return box;
    };
    const auto edit = [this](const char* name, int help) {
        auto* box = new TEdit(this);
        box->SetName(name);
        box->SetHelpContext(help);
        return box;
    };
    // The decimals follow what is entered: 2 for the two prices, 0 for the line number and the
    // quantities.
    const auto numeric = [this](const char* name, int help, int decimals) {
        auto* box = new TOvelNumericEdit(this);
        box->SetName(name);
        box->SetHelpContext(help);
        box->SetDecimalDigits(decimals);
        return box;
    };
    // Makes a box with the five comparisons. Its text can be typed over, so leaving it runs
    // ComboExit, which ties the text back to an entry or clears the choice.
    const auto comparison = [this](const char* name) {
        auto* box = new TComboBox(this);
        box->SetName(name);
        box->SetHelpContext(3332);
        for (const char* item : kComparisons) box->GetItems().Add(item);
        box->OnExit = [this, box](TObject*) { ComboExit(box); };
        return box;
    };
    const auto picker = [this](const char* name, int help) {
        auto* box = new TDateTimePicker(this);
        box->SetName(name);
        box->SetHelpContext(help);
        box->SetKind(TDateTimeKind::dtkDate);
        return box;
    };

    // The keyword rows first: the tab order runs through them from the first type box.
    KeywordGroupBox = new TGroupBox(this);
    KeywordGroupBox->SetName("KeywordGroupBox");
    KeywordGroupBox->SetCaption("Keyword");
    // TypeCombos and TermCombos grow together, so the same index addresses both boxes of a row.
    // SearchButtonClick and ClearBtnClick rely on that.
    for (int i = 0; i < kSearchKeywordRows; ++i) {
        auto* type = new TOvelComboBox(this);
        type->SetName(std::string(kRowNames[i]) + "TypeCombo");
        type->SetAutoSizeDropDown(true);
        type->SetHelpContext(3306);
        type->OnExit = [this, type](TObject*) { ComboExit(type); };
        TypeCombos.push_back(type);
        auto* term = new TComboBox(this);
        term->SetName(std::string(kRowNames[i]) + "TermCombo");
        term->SetHelpContext(3307);
        TermCombos.push_back(term);
        // The conjunction box at index i joins row i to row i + 1, which is why the last row has
        // none and why SearchButtonClick reads index i - 1 for row i.
        if (i + 1 < kSearchKeywordRows) {
            auto* conjunction = new TComboBox(this);
            conjunction->SetName(std::string(kRowNames[i]) + "ConjunctionCombo");
            conjunction->SetHelpContext(3308);
            for (const char* item : {"AND", "OR", "AND NOT"}) conjunction->GetItems().Add(item);
            // The third and fourth conjunction boxes also get a blank entry at index 3, after
            // "AND" (0), "OR" (1) and "AND NOT" (2). The first two boxes have no blank entry.
            if (i >= 2) conjunction->GetItems().Add("");
            conjunction->SetItemIndex(-1);
            conjunction->OnExit = [this, conjunction](TObject*) { ComboExit(conjunction); };
            ConjunctionCombos.push_back(conjunction);
        }
    }

    PurchaseOrderCheckBox = check("PurchaseOrderCheckBox", "Purchase Order", 3300);
    ReceiptsCheckBox = check("ReceiptsCheckBox", "Receipts", 3301);
    InvoicesCheckBox = check("InvoicesCheckBox", "Invoices", 3302);
    PaymentsCheckBox = check("PaymentsCheckBox", "Payments", 3303);
    AccountCheckBox = check("AccountCheckBox", "Account", 3304);
    PurchaseRequestCheckBox = check("PurchaseRequestCheckBox", "Purchase Request", 3305);
    // The kinds of record to search. CheckBoxClick allows a search when at least one of these is
    // checked, and ClearBtnClick unchecks them together.
    kindBoxes_ = {PurchaseOrderCheckBox, ReceiptsCheckBox, InvoicesCheckBox,
                  PaymentsCheckBox,      AccountCheckBox,  PurchaseRequestCheckBox};

    OrderTypeCheckBox = check("OrderTypeCheckBox", "Order Type", 3312);
    OrderTypeListBox = list("OrderTypeListBox", 3313);
    POCurrencyCheckBox = check("POCurrencyCheckBox", "Currency", 3314);
    // The two currency lists have their own type and get their entries through a currency
    // controller, set near the end of this constructor. FillLists leaves them alone for that
    // reason, and ClearBtnClick has to deselect their rows itself.
    POCurrencyListBox = new TOvelCurrencyListBox(this);
    POCurrencyListBox->SetName("POCurrencyListBox");
    POCurrencyListBox->SetMultiSelect(true);
    POCurrencyListBox->SetHelpContext(3314);
    POCurrencyListBox->SetMinSize(100, 64);
    PaymentTypeCheckBox = check("PaymentTypeCheckBox", "Payment Type", 3315);
    PaymentTypeListBox = list("PaymentTypeListBox", 3315);
    FiscalYearCheckBox = check("FiscalYearCheckBox", "Fiscal Year", 3316);
    FiscalYearListBox = list("FiscalYearListBox", 3316);
    SubjectCodeCheckBox = check("SubjectCodeCheckBox", "Subject Code", 3317);
    SubjectCodeListBox = list("SubjectCodeListBox", 3317);
    StateStatusCheckBox = check("StateStatusCheckBox", "Order State Status", 3318);
    StateStatusListBox = list("StateStatusListBox", 3318);
    OrderStatusCheckBox = check("OrderStatusCheckBox", "Order Status", 3319);
    OrderStatusListBox = list("OrderStatusListBox", 3319);
    ShipToLocationCheckBox = check("ShipToLocationCheckBox", "Ship To Location", 3320);
    ShipToLocationListBox = list("ShipToLocationListBox", 3320);
    MaterialTypeCheckBox = check("MaterialTypeCheckBox", "Material Type:", 3321);
    MaterialTypeListBox = list("MaterialTypeListBox", 3321);
    CollectionCodeCheckBox = check("CollectionCodeCheckBox", "Collection Code", 3322);
    CollectionCodeListBox = list("CollectionCodeListBox", 3322);
    OrderPrefixCheckBox = check("OrderPrefixCheckBox", "Order Prefix", 3323);
    OrderPrefixListBox = list("OrderPrefixListBox", 3323);
    // "All" is not a filter of its own: in filters_ it is a value of the order prefix filter, so
    // it is enabled and disabled with the prefix list. Clicking it makes CheckBoxClick reload that
    // list.
    OrderPrefixAllCheckBox = check("OrderPrefixAllCheckBox", "All", 3324);
    LineNumberCheckBox = check("LineNumberCheckBox", "Line Number", 3325);
    LineNumberEdit = numeric("LineNumberEdit", 3326, 0);
    EnumerationChronologyCheckBox = check("EnumerationChronologyCheckBox", "Enumeration/Chronology", 3327);
    EnumerationChronologyEdit = edit("EnumerationChronologyEdit", 3328);
    FrequencyCheckBox = check("FrequencyCheckBox", "Frequency", 3329);
    FrequencyEdit = edit("FrequencyEdit", 3330);
    PriceCheckBox = check("PriceCheckBox", "Price", 3331);
    PriceConjunctionCombo = comparison("PriceConjunctionCombo");
    OrderPriceEdit = numeric("OrderPriceEdit", 3333, 2);
    QuantityCheckBox = check("QuantityCheckBox", "Order Quantity", 3334);
    OrderConjunctionCombo = comparison("OrderConjunctionCombo");
    QuantityEdit = numeric("QuantityEdit", 3335, 0);
    UseLastModifiedDateCheckBox = check("UseLastModifiedDateCheckBox", "Last Modified Date", 3336);
    LastModifiedStartDateTimePicker = picker("LastModifiedStartDateTimePicker", 3341);
    LastModifiedStopDateTimePicker = picker("LastModifiedStopDateTimePicker", 3342);
    DueDateCheckBox = check("DueDateCheckBox", "Due Date", 3337);
    DueDateStartDateTimePicker = picker("DueDateStartDateTimePicker", 3341);
    DueDateStopDateTimePicker = picker("DueDateStopDateTimePicker", 3342);
    OrderDateCheckBox = check("OrderDateCheckBox", "Order Date", 3338);
    OrderDateStartDateTimePicker = picker("OrderDateStartDateTimePicker", 3341);
    OrderDateStopDateTimePicker = picker("OrderDateStopDateTimePicker", 3342);
    SubscriptionCheckBox = check("SubscriptionCheckBox", "Subscription", 3339);
    SubscriptionStartDateTimePicker = picker("SubscriptionStartDateTimePicker", 3341);
    SubscriptionStopDateTimePicker = picker("SubscriptionStopDateTimePicker", 3342);
    UseCancellationDateCheckBox = check("UseCancellationDateCheckBox", "Cancellation Date", 3340);
    CancellationDateStartDateTimePicker = picker("CancellationDateStartDateTimePicker", 3341);
    CancellationDateStopDateTimePicker = picker("CancellationDateStopDateTimePicker", 3342);
    AcctFiscalYearCheckBox = check("AcctFiscalYearCheckBox", "Fiscal Year", 3343);
    AcctFiscalYearListBox = list("AcctFiscalYearListBox", 3344);
    FundCodeCheckBox = check("FundCodeCheckBox", "Fund Code", 3345);
    FundCodeEdit = edit("FundCodeEdit", 3346);
    PurchaseRequestGroupCheckBox = check("PurchaseRequestGroupCheckBox", "Group", 3347);
    PurchaseRequestGroupListBox = list("PurchaseRequestGroupListBox", 3348);
    PRStatusCheckBox = check("PRStatusCheckBox", "Request Status", 3349);
    PRStatusListBox = list("PRStatusListBox", 3350);
    CategoryCheckBox = check("CategoryCheckBox", "Category", 3351);
    CategoryListBox = list("CategoryListBox", 3352);
    ConditionCheckBox = check("ConditionCheckBox", "Condition Code", 3353);
    ConditionListBox = list("ConditionListBox", 3354);
    ReceiptStatusCheckBox = check("ReceiptStatusCheckBox", "Receipt Status", 3355);
    ReceiptStatusListBox = list("ReceiptStatusListBox", 3356);
    ReceiptQuantityCheckBox = check("ReceiptQuantityCheckBox", "Receipt Quantity", 3357);
    ReceiptConjunctionCombo = comparison("ReceiptConjunctionCombo");
    ReceiptQtyEdit = numeric("ReceiptQtyEdit", 3358, 0);
    InvoiceStateCheckBox = check("InvoiceStateCheckBox", "Invoice State", 3359);
    InvoiceStateListBox = list("InvoiceStateListBox", 3360);
    InvoiceStatusCheckBox = check("InvoiceStatusCheckBox", "Invoice Status", 3361);
    InvoiceStatusListBox = list("InvoiceStatusListBox", 3362);
    CurrencyCheckBox = check("CurrencyCheckBox", "Currency", 3363);
    InvoiceCurrencyListBox = new TOvelCurrencyListBox(this);
    InvoiceCurrencyListBox->SetName("InvoiceCurrencyListBox");
    InvoiceCurrencyListBox->SetMultiSelect(true);
    InvoiceCurrencyListBox->SetHelpContext(3364);
    InvoiceCurrencyListBox->SetMinSize(100, 64);
    InvoicePriceCheckBox = check("InvoicePriceCheckBox", "Price", 3365);
    InvoicePriceConjunctionCombo = comparison("InvoicePriceConjunctionCombo");
    InvoicePriceEdit = numeric("InvoicePriceEdit", 3366, 2);
    InvoiceQtyCheckBox = check("InvoiceQtyCheckBox", "Quantity", 3367);
    InvoiceQtyConjunctionCombo = comparison("InvoiceQtyConjunctionCombo");
    InvoiceQtyEdit = numeric("InvoiceQtyEdit", 3368, 0);
    CreateDateCheckBox = check("CreateDateCheckBox", "Create Date", 3369);
    CreateDateStartDateTimePicker = picker("CreateDateStartDateTimePicker", 3341);
    CreateDateStopDateTimePicker = picker("CreateDateStopDateTimePicker", 3342);
    InvoiceFromVendorDateCheckBox = check("InvoiceFromVendorDateCheckBox", "Invoice from Vendor Date", 3370);
    InvoiceFromVendorStartDateTimePicker = picker("InvoiceFromVendorStartDateTimePicker", 3341);
    InvoiceFromVendorStopDateTimePicker = picker("InvoiceFromVendorStopDateTimePicker", 3342);
    ApprovalDateCheckBox = check("ApprovalDateCheckBox", "Approval Date", 3371);
    ApprovalDateStartDateTimePicker = picker("ApprovalDateStartDateTimePicker", 3341);
    ApprovalDateStopDateTimePicker = picker("ApprovalDateStopDateTimePicker", 3342);

    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->SetHelpContext(3309);
    SearchButton->OnClick = [this](TObject*) { SearchButtonClick(); };
    ClearBtn = new TButton(this);
    ClearBtn->SetName("ClearBtn");
    ClearBtn->SetCaption("Clear");
    ClearBtn->SetHelpContext(3310);
    ClearBtn->OnClick = [this](TObject*) { ClearBtnClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetHelpContext(3311);
    CancelButton->OnClick = [this](TObject*) { Close(); };

    // The order of this table is fixed by the layout below, which picks entries by number: 0 to 20
    // go to the purchase order tab, 21 and 22 to accounts, 23 to 25 to requests, 26 to 28 to
    // receipts and 29 to 36 to invoices. An entry added in the middle shifts the ones after it, so
    // the loops' bounds must change with it. Date filters list the start picker first, then the
    // stop picker.
    filters_ = {
        {OrderTypeCheckBox, {OrderTypeListBox}},
        {POCurrencyCheckBox, {POCurrencyListBox}},
        {PaymentTypeCheckBox, {PaymentTypeListBox}},
        {FiscalYearCheckBox, {FiscalYearListBox}},
        {SubjectCodeCheckBox, {SubjectCodeListBox}},
        {StateStatusCheckBox, {StateStatusListBox}},
        {OrderStatusCheckBox, {OrderStatusListBox}},
        {ShipToLocationCheckBox, {ShipToLocationListBox}},
        {MaterialTypeCheckBox, {MaterialTypeListBox}},
        {CollectionCodeCheckBox, {CollectionCodeListBox}},
        {OrderPrefixCheckBox, {OrderPrefixListBox, OrderPrefixAllCheckBox}},
        {LineNumberCheckBox, {LineNumberEdit}},
        {EnumerationChronologyCheckBox, {EnumerationChronologyEdit}},
        {FrequencyCheckBox, {FrequencyEdit}},
        {PriceCheckBox, {PriceConjunctionCombo, OrderPriceEdit}},
        {QuantityCheckBox, {OrderConjunctionCombo, QuantityEdit}},
        {UseLastModifiedDateCheckBox, {LastModifiedStartDateTimePicker, LastModifiedStopDateTimePicker}},
        {DueDateCheckBox, {DueDateStartDateTimePicker, DueDateStopDateTimePicker}},
        {OrderDateCheckBox, {OrderDateStartDateTimePicker, OrderDateStopDateTimePicker}},
        {SubscriptionCheckBox, {SubscriptionStartDateTimePicker, SubscriptionStopDateTimePicker}},
        {UseCancellationDateCheckBox, {CancellationDateStartDateTimePicker, CancellationDateStopDateTimePicker}},
        {AcctFiscalYearCheckBox, {AcctFiscalYearListBox}},
        {FundCodeCheckBox, {FundCodeEdit}},
        {PurchaseRequestGroupCheckBox, {PurchaseRequestGroupListBox}},
        {PRStatusCheckBox, {PRStatusListBox}},
        {CategoryCheckBox, {CategoryListBox}},
        {ConditionCheckBox, {ConditionListBox}},
        {ReceiptStatusCheckBox, {ReceiptStatusListBox}},
        {ReceiptQuantityCheckBox, {ReceiptConjunctionCombo, ReceiptQtyEdit}},
        {InvoiceStateCheckBox, {InvoiceStateListBox}},
        {InvoiceStatusCheckBox, {InvoiceStatusListBox}},
        {CurrencyCheckBox, {InvoiceCurrencyListBox}},
        {InvoicePriceCheckBox, {InvoicePriceConjunctionCombo, InvoicePriceEdit}},
        {InvoiceQtyCheckBox, {InvoiceQtyConjunctionCombo, InvoiceQtyEdit}},
        {CreateDateCheckBox, {CreateDateStartDateTimePicker, CreateDateStopDateTimePicker}},
        {InvoiceFromVendorDateCheckBox, {InvoiceFromVendorStartDateTimePicker, InvoiceFromVendorStopDateTimePicker}},
        {ApprovalDateCheckBox, {ApprovalDateStartDateTimePicker, ApprovalDateStopDateTimePicker}},
    };

    // Over a list, its hint names the chosen entries, one a line.
    for (const TFilterControls& filter : filters_)
        for (TControl* value : filter.Values)
            if (auto* list = dynamic_cast<TListBox*>(value)) {
                // A list's natural size is far larger than its cell: at it the
                // window outgrew the screen, its buttons off it.
                list->SetMaxSize(kFilterListWidth, kFilterListHeight);
                list->SetShowHint(true);
                // The hint is rebuilt on each mouse move, so it follows the current selection
                // without a selection handler. With rows "A" and "C" selected it reads "A", a line
                // break, "C"; with none selected it is empty.
                list->OnMouseMove = [list](TObject*, TShiftState, int, int) {
                    std::string hint;
                    for (const int row : SelectedSearchRows(list))
                        hint += (hint.empty() ? "" : "\r\n") + list->GetItems().Get(row);
                    list->SetHint(hint);
                };
            }

    // Layout: the kinds, the keyword rows, then the filters on two tabs.
    auto& column = SetColumnLayout();
    auto& kinds = column.AddRow();
    for (TCheckBox* box : kindBoxes_) kinds.Add(box);
    kinds.AddStretch();
    auto& keywords = KeywordGroupBox->SetColumnLayout();
    for (int i = 0; i < kSearchKeywordRows; ++i) {
        auto& row = keywords.AddRow();
        row.Add(TypeCombos[static_cast<size_t>(i)], 1);
        row.Add(TermCombos[static_cast<size_t>(i)], 2);
        // The fifth row has no conjunction box, so a stretch takes that place in the row.
        if (i + 1 < kSearchKeywordRows) row.Add(ConjunctionCombos[static_cast<size_t>(i)]);
        else row.AddStretch();
    }
    column.Add(KeywordGroupBox);
    FilterGroupBox = new TGroupBox(this);
    FilterGroupBox->SetName("FilterGroupBox");
    FilterGroupBox->SetCaption("Filters");
    FilterPageControl = new TPageControl(this);
    FilterPageControl->SetName("FilterPageControl");
    PurchaseOrderTabSheet = new TTabSheet(this);
    PurchaseOrderTabSheet->SetName("PurchaseOrderTabSheet");
    PurchaseOrderTabSheet->SetCaption("Purchase Order");
    PurchaseOrderTabSheet->SetPageControl(FilterPageControl);
    OtherTabSheet = new TTabSheet(this);
    OtherTabSheet->SetName("OtherTabSheet");
    OtherTabSheet->SetCaption("Other");
    OtherTabSheet->SetPageControl(FilterPageControl);
    FilterGroupBox->SetColumnLayout().Add(FilterPageControl, 1);
    column.Add(FilterGroupBox, 1);

    const auto group = [this](const char* name, const char* caption) {
        auto* box = new TGroupBox(this);
        box->SetName(name);
        box->SetCaption(caption);
        return box;
    };
    // Puts one filter into one grid cell: the check box on top, its value controls side by side
    // below. Each value gets the same stretch, so a comparison box and its number share the width
    // equally.
    const auto cell = [this](TGridLayout& grid, const TFilterControls& filter, int row, int column) {
        auto* panel = new TPanel(this);
        auto& box = panel->SetColumnLayout();
        TightCell(box);
        box.Add(filter.Box);
        auto& values = box.AddRow();
        for (TControl* value : filter.Values) values.Add(value, 1);
        grid.Add(panel, row, column);
    };
    // The same for a date filter, but with a labelled form. It reads exactly two values, the start
    // and the stop picker, so it must be called just for entries of filters_ that have both.
    const auto dates = [this](TGridLayout& grid, const TFilterControls& filter, int row, int column) {
        auto* panel = new TPanel(this);
        auto& box = panel->SetColumnLayout();
        TightCell(box);
        box.Add(filter.Box);
        auto& values = box.AddForm();
        auto* start = new TLabel(this);
        start->SetCaption("Start Date");
        start->SetFocusControl(filter.Values[0]);
        auto* stop = new TLabel(this);
        stop->SetCaption("Stop Date");
        stop->SetFocusControl(filter.Values[1]);
        values.AddRow(start, filter.Values[0]);
        values.AddRow(stop, filter.Values[1]);
        grid.Add(panel, row, column);
    };
    auto* orderGroup = group("PurchaseOrderGroupBox", "Purchase Order");
    PurchaseOrderTabSheet->SetColumnLayout().Add(orderGroup, 1);
    auto& orders = orderGroup->SetColumnLayout().AddGrid();
    // The first eleven filters fill two rows of up to six columns. Entry 5 lands in row 0, column
    // 5; entry 6 starts row 1 at column 0; entry 10 ends it at column 4.
    for (int i = 0; i < 11; ++i) cell(orders, filters_[static_cast<size_t>(i)], i / 6, i % 6);
    // Entries 11 to 15, the typed values, take the third row, and entries 16 to 20, the date
    // ranges, the fourth. Subtracting the first index makes the columns start at 0.
    for (int i = 11; i < 16; ++i) cell(orders, filters_[static_cast<size_t>(i)], 2, i - 11);
    for (int i = 16; i < 21; ++i) dates(orders, filters_[static_cast<size_t>(i)], 3, i - 16);

    auto& other = OtherTabSheet->SetColumnLayout();
    auto& upper = other.AddRow();
    auto* accountsGroup = group("AccountsGroupBox", "Accounts");
    auto& accounts = accountsGroup->SetColumnLayout().AddGrid();
    cell(accounts, filters_[21], 0, 0);
    cell(accounts, filters_[22], 1, 0);
    upper.Add(accountsGroup, 1);
    auto* requestGroup = group("PurchaseOrderRequestGroupBox", "Purchase Order Request");
    auto& requests = requestGroup->SetColumnLayout().AddGrid();
    for (int i = 23; i < 26; ++i) cell(requests, filters_[static_cast<size_t>(i)], 0, i - 23);
    upper.Add(requestGroup, 3);
    auto* receiptGroup = group("ReceiptGroupBox", "Receipt");
    auto& receipts = receiptGroup->SetColumnLayout().AddGrid();
    for (int i = 26; i < 29; ++i) cell(receipts, filters_[static_cast<size_t>(i)], 0, i - 26);
    upper.Add(receiptGroup, 3);
    auto* invoiceGroup = group("InvoiceGroupBox", "Invoice");
    auto& invoices = invoiceGroup->SetColumnLayout().AddGrid();
    // The five invoice filters 29 to 33 fill the first row, and the date ranges 34 to 36 the
    // second.
    for (int i = 29; i < 34; ++i) cell(invoices, filters_[static_cast<size_t>(i)], 0, i - 29);
    for (int i = 34; i < 37; ++i) dates(invoices, filters_[static_cast<size_t>(i)], 1, i - 34);
    other.Add(invoiceGroup, 1);

    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(ClearBtn);
    buttons.Add(CancelButton);

    OnShow = [this](TObject*) { FormShow(); };
    // Closing the window frees it, so a pointer returned by Open must not be used after that. The
    // next Open finds no window and builds a new one.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(892);
    SetHeight(668);
    SetMinSize(892, 668);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    TFont font = GetFont();
    font.Name = "Arial";
    font.Size = 0;
    font.Height = -11;
    SetFont(font);
    SetShowHint(true);

    // "What's This?" on the window and on every control with a help context.
    WhatsThisMenu = new TPopupMenu(this);
    WhatsThisMenu->SetName("GeneralWhatsThisMenu");
    auto* whatsThis = new TMenuItem(WhatsThisMenu);
    whatsThis->SetName("WhatsThisMenuItem");
    whatsThis->SetCaption("&What's This?");
    WhatsThisMenu->GetItems()->Add(whatsThis);
    whatsThis->OnClick = [this](TObject*) {
        auto* control = dynamic_cast<TControl*>(WhatsThisMenu->GetPopupComponent());
        // A control's own help context comes first and the window's is the fallback. With no popup
        // component, or one that isn't a control, the cast gives null and the window's context is
        // used.
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    SetPopupMenu(WhatsThisMenu);
    // This loop has to stay after the creation of the controls, because it goes through the
    // components the form owns at this moment. A control created later would need its popup menu
    // set by hand.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(GetComponent(i)); control && control->GetHelpContext() != 0)
            control->SetPopupMenu(WhatsThisMenu);

    // Creation: greyed currency lists, "<" in the comparisons, the supplier mode.
    for (TComboBox* box : {PriceConjunctionCombo, OrderConjunctionCombo, ReceiptConjunctionCombo,
                           InvoicePriceConjunctionCombo, InvoiceQtyConjunctionCombo})
        box->SetItemIndex(0);
    POCurrencyListBox->SetController(&Controller());
    InvoiceCurrencyListBox->SetController(&Controller());
    // TryGetSupplierId runs first and fills supplierId_, which the second test then reads.
    // Supplier mode needs both a successful call and a nonzero id. The flag is set once here and
    // decides how FillLists and ApplySupplierMode work for the life of the window.
    supplierMode_ = TQelSupplier::TryGetSupplierId(supplierId_) && supplierId_ != 0;
    // Brings the enabled states in line with the boxes, which greys the values of unchecked
    // filters. The prefix list isn't touched yet, because prefixes_ is still null until FillLists
    // creates it.
    CheckBoxClick();
}

TSearchAcqzForm::~TSearchAcqzForm() = default;

// Picks the controller for both currency lists: the shared one if there is one, otherwise one that
// this form owns. The owned one is created at the first need and kept in a member, so the returned
// reference stays valid as long as the form does.
TCurrencyController& TSearchAcqzForm::Controller()
{
    // The formats come from the current connection; without one the lists stay empty.
    if (TConnectionHandler* handler = GetConnectionHandler(); handler && handler->GetCurrentConnection())
        EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

// Shows the search window, keeping to one at a time. An open window is brought to the front as it
// stands, with the connection and the criteria it already has; the connection argument matters
// just for a new window.
TSearchAcqzForm* TSearchAcqzForm::Open(TConnection* connection)
{
    if (auto* open = dynamic_cast<TSearchAcqzForm*>(FindOpenWindow("TSearchAcqzForm"))) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* form = Create<TSearchAcqzForm>(&Application());
    // A null connection leaves the form with the one it got at creation.
    if (connection && connection != form->GetConnection()) form->SetConnection(connection);
    // The constructor gave the manager the connection the form had then. The line above may have
    // changed it, so the manager is told again before the window is shown.
    form->manager_->SetConnection(form->GetConnection());
    form->Show();
    return form;
}

void TSearchAcqzForm::RegisterWindow()
{
    // The owner passed to the factory is ignored, since Open creates the form under the
    // application. The name is the same one Open uses to look for a window that is already there.
    RegisterWindowFactory("TSearchAcqzForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return Open(request.Connection);
    });
}

void TSearchAcqzForm::FormShow()
{
    // The lists come first: ApplySupplierMode selects a row of the order status list and looks for
    // the vendor entry in the first type box, and would find neither if it ran before the filling.
    FillLists();
    const auto loader = TAcqKWSearchLoader::CreateAcquisitionsIndexes();
    for (TOvelComboBox* type : TypeCombos) {
        loader->FillStrings(type->GetItems());
        // Each box starts with no type chosen, which SearchButtonClick treats as an unused row.
        type->SetItemIndex(-1);
    }
    if (TypeCombos[0]->CanFocus()) TypeCombos[0]->SetFocus();
    ApplySupplierMode();
    FilterPageControl->SetActivePage(PurchaseOrderTabSheet);
    // ApplySupplierMode returns at once outside supplier mode, so this call is what brings the
    // controls up to date for other users.
    CheckBoxClick();
}

// Loads the filter lists and resets the date pickers. It runs when the window is shown and again
// from Clear, so it has to give the same lists however often it is called. How each list is filled
// decides how PassFilters may read it: by row number, by an id in the row's object, by the object
// itself or by its text.
void TSearchAcqzForm::FillLists()
{
    TConnection* connection = GetConnection();
    // -1 stands for an unknown institution. It remains when there is no connection or when reading
    // the parameter throws, so that a failed read doesn't keep the window from opening. The fiscal
    // years are then listed for every institution.
    institution_ = -1;
    try {
        if (connection) institution_ = TCirculationParameters(connection).GetInstitution();
    } catch (const std::exception&) {
    }
    // Emptying comes before the managers below are replaced. Some rows carry objects that
    // PassFilters casts and reads, and rows left from an earlier fill could refer to a manager
    // that is gone. Without this step a second fill would also list the entries twice.
    for (const TFilterControls& filter : filters_)
        for (TControl* value : filter.Values)
            if (auto* box = dynamic_cast<TListBox*>(value); box && !dynamic_cast<TOvelCurrencyListBox*>(value))
                box->GetItems().Clear();
    TAcquisitionsParameters acquisitions(connection);
    if (connection) {
        // Order types, payment types and categories keep the order in which the parameters list
        // them. PassFilters uses their row numbers, so sorting these lists would select other
        // values.
        for (const std::string& name : acquisitions.GetOrderTypeNames()) OrderTypeListBox->GetItems().Add(name);
        for (const std::string& name : acquisitions.GetPaymentTypeNames()) PaymentTypeListBox->GetItems().Add(name);
        if (const TParameterStrings* names = acquisitions.GetCategoryNames())
            for (int i = 0; i < names->GetCount(); ++i) CategoryListBox->GetItems().Add(names->Get(i));
    }
    fiscalYears_ = std::make_unique<TFiscalYearManager>(connection);
    for (int i = 0; i < fiscalYears_->GetCount(); ++i) {
        const TAcqzFiscalYear& year = fiscalYears_->GetItem(i);
        // With institution_ at 3, a year of institution 4 is skipped; with -1 the first test fails
        // and no year is.
        if (institution_ != -1 && year.Institution != institution_) continue;
        // The same years go to the order filter and the account filter. Each row carries its id in
        // the object slot, from which the ids helper in PassFilters reads it back, so skipped
        // years do no harm to the numbering.
        FiscalYearListBox->GetItems().AddObject(year.Name, IdObject(year.Id));
        AcctFiscalYearListBox->GetItems().AddObject(year.Name, IdObject(year.Id));
    }
    if (const IListPtr codes = TAcqSubjectCodeManagerFactory::GetManager(connection)->GetInstitutionSubjectCodes(institution_))
        ForEach(codes->BeginIterator(), codes->EndIterator(),
                std::make_shared<TAcqSubjectCodeLoader>(SubjectCodeListBox->GetItems()));
    // This list can be sorted because its values are read from the row objects. The same goes for
    // the locations and the condition codes below.
    SortSearchItems(SubjectCodeListBox->GetItems());
    // The row number is the state itself: row 0 is state 0 and row 12 is state 12. PassFilters
    // sends the rows unchanged, so the thirteen entries must stay complete and in this order.
    for (int state = 0; state <= 12; ++state)
        StateStatusListBox->GetItems().Add(FormNewMessage("POState" + std::to_string(state)));
    // The statuses are held in a member because the list rows refer to status objects, which
    // PassFilters reads when a search starts.
    orderStatuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, 10002);
    orderStatuses_->ListStatuses(OrderStatusListBox->GetItems(), supplierMode_);
    if (const IListPtr addresses = TAcqAddressManagerFactory::GetManager(connection)->GetInstitutionAddresses(institution_))
        ForEach(addresses->BeginIterator(), addresses->EndIterator(),
                std::make_shared<TAcqAddressLoader>(ShipToLocationListBox->GetItems()));
    SortSearchItems(ShipToLocationListBox->GetItems());
    for (const char* material : kMaterialListMessages) MaterialTypeListBox->GetItems().Add(FormNewMessage(material));
    if (connection) {
        collectionCodes_ = std::make_unique<TCollectionCodeList>(connection);
        TNamedEntries<const TCollectionCode*> names;
        collectionCodes_->GetNames(names);
        // The names are sorted in a local vector before they reach the list box. The pointers in
        // it are needed just for this loop, since each row stores the code's number.
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return SearchLower(a.first) < SearchLower(b.first); });
        for (const auto& [name, code] : names) CollectionCodeListBox->GetItems().AddObject(name, IdObject(code->Code));
    }
    prefixes_ = std::make_unique<TPOPrefixList>(connection);
    // The list was emptied above and prefixes_ is new, so the flag has to go back to false. Left
    // at true with "All" unchecked, it would make ListOrderPrefixes return early and leave the
    // list empty.
    allPrefixesListed_ = false;
    ListOrderPrefixes();
    groups_ = std::make_unique<TPurchaseRequestGroups>(connection);
    groups_->FillStrings(PurchaseRequestGroupListBox->GetItems());
    requestStatuses_ = std::make_unique<TPurchaseRequestStatuses>(connection);
    requestStatuses_->FillStrings(PRStatusListBox->GetItems());
    if (const IListPtr codes =
            TAcqConditionCodeManagerFactory::GetManager(connection)->GetInstitutionConditionCodes(institution_))
        ForEach(codes->BeginIterator(), codes->EndIterator(),
                std::make_shared<TAcqConditionCodeLoader>(ConditionListBox->GetItems()));
    SortSearchItems(ConditionListBox->GetItems());
    receiptStatuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, 10004);
    receiptStatuses_->ListStatuses(ReceiptStatusListBox->GetItems());
    invoiceStatuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, 10015);
    invoiceStatuses_->ListStatuses(InvoiceStatusListBox->GetItems());
    // As with the order states, the row number is the state, here 0 to 4.
    for (int state = 0; state <= 4; ++state)
        InvoiceStateListBox->GetItems().Add(FormNewMessage("InvoiceState" + std::to_string(state)));
    // Both ends of each date range start at the current moment, so a range that is switched on
    // without further choice covers today. Clear brings the pickers back to this as well.
    for (TDateTimePicker* picker :
         {LastModifiedStartDateTimePicker, LastModifiedStopDateTimePicker, DueDateStartDateTimePicker,
          DueDateStopDateTimePicker, OrderDateStartDateTimePicker, OrderDateStopDateTimePicker,
          SubscriptionStartDateTimePicker, SubscriptionStopDateTimePicker, CancellationDateStartDateTimePicker,
          CancellationDateStopDateTimePicker, CreateDateStartDateTimePicker, CreateDateStopDateTimePicker,
          InvoiceFromVendorStartDateTimePicker, InvoiceFromVendorStopDateTimePicker, ApprovalDateStartDateTimePicker,
          ApprovalDateStopDateTimePicker})
        picker->SetDateTime(Now());
}

// Fills the order prefix list in its short or full form. CheckBoxClick calls this after a click on
// any check box, so it must do nothing when the right list is already there; a refill would lose
// the rows staff have selected.
void TSearchAcqzForm::ListOrderPrefixes()
{
    // "All" lists every prefix of the institution, hidden ones too, each once.
    const bool all = OrderPrefixAllCheckBox->GetChecked();
    // Nothing has changed and the list has entries, so it stays. An empty list is asked for again
    // each time.
    if (all == allPrefixesListed_ && OrderPrefixListBox->GetItems().GetCount() > 0) return;
    if (!all && allPrefixesListed_) return;  // the longer list stays until Clear
    OrderPrefixListBox->GetItems().Clear();
    if (all) prefixes_->ListAllInstitutionPrefixes(OrderPrefixListBox->GetItems(), institution_, "");
    else prefixes_->ListPrefixes(OrderPrefixListBox->GetItems(), institution_, "");
    // Records which form is shown. Checking "All" moves this from false to true and refills;
    // unchecking it later finds true here and keeps the full list; Clear resets it through
    // FillLists.
    allPrefixesListed_ = all;
}

// Fixes the criteria for a supplier: purchase orders only, the first status in the list, and the
// supplier's id as the first keyword. It needs filled lists, and it must be repeated after a
// reset, because ClearBtnClick wipes the same controls.
void TSearchAcqzForm::ApplySupplierMode()
{
    if (!supplierMode_) return;
    PurchaseOrderCheckBox->SetChecked(true);
    PurchaseOrderCheckBox->SetEnabled(false);
    // With no status listed there is no row to select, so the filter stays as it was and remains
    // open to the user.
    if (OrderStatusListBox->GetItems().GetCount() > 0) {
        OrderStatusCheckBox->SetChecked(true);
        OrderStatusCheckBox->SetEnabled(false);
        // The check box and the list are disabled, yet the choice still counts: PassFilters looks
        // at the checked state and the selection, not at whether a control is enabled.
        OrderStatusListBox->SetSelected(0, true);
    }
    TOvelComboBox* type = TypeCombos[0];
    // The entry is found by its stored id, not by its text or position. If the type list has no
    // such entry, the result is negative and the first keyword row is left free.
    const int vendor = type->GetItems().IndexOfObject(IdObject(kUseVendorId));
    if (vendor >= 0) {
        type->SetItemIndex(vendor);
        TermCombos[0]->SetText(std::to_string(supplierId_));
        type->SetEnabled(false);
        TermCombos[0]->SetEnabled(false);
    }
    // The other kinds are hidden, so the user can't check them. The purchase order box is checked
    // and disabled, which keeps the Search button enabled.
    for (TCheckBox* box : {ReceiptsCheckBox, PaymentsCheckBox, InvoicesCheckBox, AccountCheckBox, PurchaseRequestCheckBox})
        HideControl(box);
    CheckBoxClick();
}

// Recomputes what depends on the check boxes: the values' enabled state, the prefix list, the
// currency colours and the Search button. It derives all of it from the current state, so calling
// it again is harmless, and code that checks boxes itself ends with a call to it.
void TSearchAcqzForm::CheckBoxClick()
{
    for (const TFilterControls& filter : filters_)
        for (TControl* value : filter.Values) value->SetEnabled(filter.Box->GetChecked());
    // The supplier's status stays as the supplier mode chose it.
    if (supplierMode_ && !OrderStatusCheckBox->GetEnabled()) OrderStatusListBox->SetEnabled(false);
    // Null until the first FillLists, as when the constructor calls this method.
    if (prefixes_) ListOrderPrefixes();
    // The currency lists' text is grey while their filter is off.
    for (auto [box, list] : {std::pair{POCurrencyCheckBox, POCurrencyListBox},
                             std::pair{CurrencyCheckBox, InvoiceCurrencyListBox}}) {
        // The font is taken as a copy, changed and set again, so the rest of the font stays as it
        // was.
        TFont font = list->GetFont();
        font.Color = box->GetChecked() ? clBlack : clGray;
        list->SetFont(font);
    }
    // Filters and keywords alone don't enable the button; one of the six kinds must be checked.
    SearchButton->SetEnabled(std::any_of(kindBoxes_.begin(), kindBoxes_.end(),
                                         [](TCheckBox* box) { return box->GetChecked(); }));
}

// Runs when the user leaves a type, conjunction or comparison box. It matters because a search
// reads the item index, not the text, so typed text has to be matched to an entry first.
void TSearchAcqzForm::ComboExit(TComboBox* combo)
{
    // The match is exact, case included: "AND" gives 0, while "and" gives -1 and drops the choice.
    // Empty text gives 3 in the third and fourth conjunction boxes, which have a blank entry
    // there, and -1 in a box without one. Among equal entries the first is taken.
    const std::string text = combo->GetText();
    int found = -1;
    for (int i = 0; i < combo->GetItems().GetCount(); ++i)
        if (combo->GetItems().Get(i) == text) {
            found = i;
            break;
        }
    combo->SetItemIndex(found);
}

// Puts the window back to its state after opening. The order counts: the controls are reset, the
// lists are loaded again, the supplier's fixed choices are restored, and the last call brings the
// enabled states in line.
void TSearchAcqzForm::ClearBtnClick()
{
    for (const TFilterControls& filter : filters_) {
        filter.Box->SetChecked(false);
        for (TControl* value : filter.Values) {
            // The numeric edit must be tested before TEdit. It is a TEdit too, as its use in
            // PassFilters shows, so the other order would give it an empty text instead of 0.
            if (auto* numeric = dynamic_cast<TOvelNumericEdit*>(value)) numeric->SetAsInteger(0);
            else if (auto* text = dynamic_cast<TEdit*>(value)) text->SetText("");
            else if (auto* currencies = dynamic_cast<TOvelCurrencyListBox*>(value))
                for (int i = 0; i < currencies->GetItems().GetCount(); ++i) currencies->SetSelected(i, false);
        }
    }
    // None of the casts above matches this check box, so it is reset here. It has to happen before
    // FillLists, which reads it to choose between the short and the full prefix list.
    OrderPrefixAllCheckBox->SetChecked(false);
    for (TCheckBox* box : kindBoxes_) box->SetChecked(false);
    for (size_t i = 0; i < TypeCombos.size(); ++i) {
        TypeCombos[i]->SetItemIndex(-1);
        TermCombos[i]->SetText("");
    }
    for (TComboBox* conjunction : ConjunctionCombos) conjunction->SetItemIndex(-1);
    // Besides loading the entries again, this drops the selections in the ordinary lists and sets
    // the dates back to now, neither of which the loop above does.
    FillLists();
    ApplySupplierMode();
    manager_->Clear();
    CheckBoxClick();
}

// Hands the checked filters to the manager. It expects a manager that was just cleared: many
// filters are only ever switched on here, so one left on from an earlier search would stay on. A
// list filter whose box is checked but which has no selected row is passed over.
void TSearchAcqzForm::PassFilters()
{
    IAcqSearchesManager& m = *manager_;
    // For lists whose rows hold an id in the object slot through IdObject. The result doesn't
    // depend on the order of the rows.
    const auto ids = [](TListBox* list) {
        std::vector<int32_t> values;
        for (const int row : SelectedSearchRows(list)) values.push_back(ObjectId(list->GetItems().GetObject(row)));
        return values;
    };
    // For lists where the row number is the value. The offset covers values that start at 1: rows
    // 0 and 2 with offset 1 give 1 and 3.
    const auto positions = [](TListBox* list, int offset) {
        std::vector<int32_t> values;
        for (const int row : SelectedSearchRows(list)) values.push_back(row + offset);
        return values;
    };
    // Gives either the row numbers as text or the entries' own text. Rows 0 and 2 of the order
    // types become "0" and "2", while a currency goes out as the text in its row.
    const auto texts = [](TListBox* list, bool asPositions) {
        std::vector<std::string> values;
        for (const int row : SelectedSearchRows(list)) values.push_back(asPositions ? std::to_string(row) : list->GetItems().Get(row));
        return values;
    };
    // For lists whose rows refer to a status object. The cast gives null for a row with another
    // object or none, and that row is left out.
    const auto statusIds = [](TListBox* list) {
        std::vector<int32_t> values;
        for (const int row : SelectedSearchRows(list))
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(list->GetItems().GetObject(row)))
                values.push_back(status->Id);
        return values;
    };
    // Doesn't ask whether the controls are enabled, so the status that supplier mode has fixed is
    // passed like any other.
    const auto listed = [](TCheckBox* box, TListBox* list) { return box->GetChecked() && list->GetSelCount() > 0; };
    // Sets the flag either way, on or off, but passes the value only when the box is checked and
    // the text isn't empty.
    const auto text = [](TCheckBox* box, TEdit* edit, const std::function<void(bool)>& flag,
                         const std::function<void(const std::string&)>& set) {
        const bool on = box->GetChecked() && !edit->GetText().empty();
        flag(on);
        if (on) set(edit->GetText());
    };
    // Unlike the text helper, this leaves the manager untouched when the filter is off or empty,
    // and so relies on the earlier Clear. The comparison goes out as its index, so ">=" is 3, and
    // as -1 when ComboExit found no match.
    const auto amount = [](TCheckBox* box, TEdit* edit, TComboBox* comparison, const std::function<void(bool)>& flag,
                           const std::function<void(const std::string&, int)>& set) {
        if (!box->GetChecked() || edit->GetText().empty()) return;
        flag(true);
        set(edit->GetText(), comparison->GetItemIndex());
    };
    const auto range = [](TCheckBox* box, TDateTimePicker* start, TDateTimePicker* stop,
                          const std::function<void(bool)>& flag, const std::function<void(TDateTime)>& from,
                          const std::function<void(TDateTime)>& to) {
        // A date range needs just the check box, as a picker always holds a day. When the filter
        // is off, both ends are set to 0 along with the flag.
        flag(box->GetChecked());
        from(box->GetChecked() ? PickedDay(start) : 0);
        to(box->GetChecked() ? PickedDay(stop) : 0);
    };

    if (listed(OrderTypeCheckBox, OrderTypeListBox)) {
        m.SetFilterOrderType(true);
        m.SetOrderTypes(texts(OrderTypeListBox, true));
    }
    if (listed(POCurrencyCheckBox, POCurrencyListBox)) {
        m.SetFilterPOCurrency(true);
        m.SetPOCurrencies(texts(POCurrencyListBox, false));
    }
    if (listed(PaymentTypeCheckBox, PaymentTypeListBox)) {
        m.SetFilterPaymentType(true);
        m.SetPaymentTypes(texts(PaymentTypeListBox, true));
    }
    if (listed(FiscalYearCheckBox, FiscalYearListBox)) {
        m.SetFilterPOFiscalYear(true);
        m.SetPOFiscalYears(ids(FiscalYearListBox));
    }
    if (listed(SubjectCodeCheckBox, SubjectCodeListBox)) {
        m.SetFilterSubjectCode(true);
        m.SetSubjectCodes(ids(SubjectCodeListBox));
    }
    if (listed(StateStatusCheckBox, StateStatusListBox)) {
        m.SetFilterOrderState(true);
        m.SetOrderStates(positions(StateStatusListBox, 0));
    }
    if (listed(OrderStatusCheckBox, OrderStatusListBox)) {
        m.SetFilterOrderStatus(true);
        m.SetOrderStatuses(statusIds(OrderStatusListBox));
    }
    if (listed(ShipToLocationCheckBox, ShipToLocationListBox)) {
        m.SetFilterShipToLocation(true);
        m.SetShipToLocations(ids(ShipToLocationListBox));
    }
    if (listed(MaterialTypeCheckBox, MaterialTypeListBox)) {
        m.SetFilterMaterialType(true);
        // The material types are numbered from 1, hence the offset; the order and invoice states
        // start at 0 and go without one.
        m.SetMaterialTypes(positions(MaterialTypeListBox, 1));
    }
    if (listed(CollectionCodeCheckBox, CollectionCodeListBox)) {
        m.SetFilterCollectionCode(true);
        m.SetCollectionCodes(ids(CollectionCodeListBox));
    }
    // Passed on its own, so "All" counts even when no row of the prefix list is selected. Selected
    // prefixes are passed as well by the block below.
    m.SetFilterAllOrderPrefixes(OrderPrefixCheckBox->GetChecked() && OrderPrefixAllCheckBox->GetChecked());
    if (listed(OrderPrefixCheckBox, OrderPrefixListBox)) {
        m.SetFilterOrderPrefix(true);
        std::vector<int32_t> values;
        for (const int row : SelectedSearchRows(OrderPrefixListBox))
            if (const auto* prefix = dynamic_cast<const TPOPrefixesManager*>(OrderPrefixListBox->GetItems().GetObject(row)))
                values.push_back(prefix->Id);
        m.SetOrderPrefixes(values);
    }
    // The line number is passed as text, like the enumeration and the frequency, though it is
    // typed in a numeric edit.
    text(LineNumberCheckBox, LineNumberEdit, [&](bool on) { m.SetFilterLineNumber(on); },
         [&](const std::string& t) { m.SetLineNumber(t); });
    text(EnumerationChronologyCheckBox, EnumerationChronologyEdit, [&](bool on) { m.SetFilterEnumerationChronology(on); },
         [&](const std::string& t) { m.SetEnumerationChronology(t); });
    text(FrequencyCheckBox, FrequencyEdit, [&](bool on) { m.SetFilterFrequency(on); },
         [&](const std::string& t) { m.SetFrequency(t); });
    amount(PriceCheckBox, OrderPriceEdit, PriceConjunctionCombo, [&](bool on) { m.SetFilterPOPrice(on); },
           [&](const std::string& t, int c) { m.SetPOPrice(t, c); });
    amount(QuantityCheckBox, QuantityEdit, OrderConjunctionCombo, [&](bool on) { m.SetFilterPOQuantity(on); },
           [&](const std::string& t, int c) { m.SetPOQuantity(t, c); });
    range(UseLastModifiedDateCheckBox, LastModifiedStartDateTimePicker, LastModifiedStopDateTimePicker,
          [&](bool on) { m.SetFilterLastModifiedDate(on); }, [&](TDateTime d) { m.SetLastModifiedFrom(d); },
          [&](TDateTime d) { m.SetLastModifiedTo(d); });
    range(DueDateCheckBox, DueDateStartDateTimePicker, DueDateStopDateTimePicker, [&](bool on) { m.SetFilterDueDate(on); },
          [&](TDateTime d) { m.SetDueDateFrom(d); }, [&](TDateTime d) { m.SetDueDateTo(d); });
    range(OrderDateCheckBox, OrderDateStartDateTimePicker, OrderDateStopDateTimePicker,
          [&](bool on) { m.SetFilterOrderDate(on); }, [&](TDateTime d) { m.SetOrderDateFrom(d); },
          [&](TDateTime d) { m.SetOrderDateTo(d); });
    range(SubscriptionCheckBox, SubscriptionStartDateTimePicker, SubscriptionStopDateTimePicker,
          [&](bool on) { m.SetFilterSubscriptionDate(on); }, [&](TDateTime d) { m.SetSubscriptionDateFrom(d); },
          [&](TDateTime d) { m.SetSubscriptionDateTo(d); });
    range(UseCancellationDateCheckBox, CancellationDateStartDateTimePicker, CancellationDateStopDateTimePicker,
          [&](bool on) { m.SetFilterCancellationDate(on); }, [&](TDateTime d) { m.SetCancellationDateFrom(d); },
          [&](TDateTime d) { m.SetCancellationDateTo(d); });
    if (listed(AcctFiscalYearCheckBox, AcctFiscalYearListBox)) {
        m.SetFilterAccountFiscalYear(true);
        m.SetAccountFiscalYears(ids(AcctFiscalYearListBox));
    }
    text(FundCodeCheckBox, FundCodeEdit, [&](bool on) { m.SetFilterFundCode(on); },
         [&](const std::string& t) { m.SetFundCode(t); });
    // Pairs each selected row's id with its text, for filters where the manager takes a name as
    // well. How the id is found differs by list, so the caller supplies that part.
    const auto named = [](TListBox* list, auto idOf) {
        std::vector<TAcqSearchNamedId> values;
        for (const int row : SelectedSearchRows(list)) values.push_back({idOf(list->GetItems().GetObject(row)), list->GetItems().Get(row)});
        return values;
    };
    if (listed(PurchaseRequestGroupCheckBox, PurchaseRequestGroupListBox)) {
        m.SetFilterPRGroup(true);
        m.SetPRGroups(named(PurchaseRequestGroupListBox, [](TObject* o) {
            const auto* g = dynamic_cast<const TPurchaseRequestGroup*>(o);
            // A row whose object isn't a group gives -1 instead of being left out, so the result
            // has as many entries as there are selected rows. The statuses below work the same
            // way.
            return g ? g->Id : -1;
        }));
    }
    if (listed(PRStatusCheckBox, PRStatusListBox)) {
        m.SetFilterPRStatus(true);
        m.SetPRStatuses(named(PRStatusListBox, [](TObject* o) {
            const auto* s = dynamic_cast<const TPurchaseRequestStatus*>(o);
            return s ? s->Id : -1;
        }));
    }
    if (listed(CategoryCheckBox, CategoryListBox)) {
        // The list holds names alone, so the codes are looked up by row number in the same
        // parameters that filled it. A row without a code gives -1 and is dropped.
        TAcquisitionsParameters acquisitions(GetConnection());
        std::vector<int32_t> codes;
        for (const int row : SelectedSearchRows(CategoryListBox))
            if (const int32_t code = acquisitions.GetCategoryCode(row); code != -1) codes.push_back(code);
        m.SetFilterPRCategory(true);
        m.SetPRCategories(codes);
    }
    if (listed(ConditionCheckBox, ConditionListBox)) {
        m.SetFilterConditionCode(true);
        m.SetConditionCodes(ids(ConditionListBox));
    }
    if (listed(ReceiptStatusCheckBox, ReceiptStatusListBox)) {
        m.SetFilterReceiptStatus(true);
        m.SetReceiptStatuses(statusIds(ReceiptStatusListBox));
    }
    amount(ReceiptQuantityCheckBox, ReceiptQtyEdit, ReceiptConjunctionCombo,
           [&](bool on) { m.SetFilterReceiptQuantity(on); }, [&](const std::string& t, int c) { m.SetReceiptQuantity(t, c); });
    if (listed(InvoiceStateCheckBox, InvoiceStateListBox)) {
        m.SetFilterInvoiceState(true);
        m.SetInvoiceStates(positions(InvoiceStateListBox, 0));
    }
    if (listed(InvoiceStatusCheckBox, InvoiceStatusListBox)) {
        m.SetFilterInvoiceStatus(true);
        m.SetInvoiceStatuses(statusIds(InvoiceStatusListBox));
    }
    if (listed(CurrencyCheckBox, InvoiceCurrencyListBox)) {
        m.SetFilterInvoiceCurrency(true);
        m.SetInvoiceCurrencies(texts(InvoiceCurrencyListBox, false));
    }
    amount(InvoicePriceCheckBox, InvoicePriceEdit, InvoicePriceConjunctionCombo,
           [&](bool on) { m.SetFilterInvoicePrice(on); }, [&](const std::string& t, int c) { m.SetInvoicePrice(t, c); });
    amount(InvoiceQtyCheckBox, InvoiceQtyEdit, InvoiceQtyConjunctionCombo,
           [&](bool on) { m.SetFilterInvoiceQuantity(on); }, [&](const std::string& t, int c) { m.SetInvoiceQuantity(t, c); });
    range(CreateDateCheckBox, CreateDateStartDateTimePicker, CreateDateStopDateTimePicker,
          [&](bool on) { m.SetFilterInvoiceCreateDate(on); }, [&](TDateTime d) { m.SetInvoiceCreateFrom(d); },
          [&](TDateTime d) { m.SetInvoiceCreateTo(d); });
    range(InvoiceFromVendorDateCheckBox, InvoiceFromVendorStartDateTimePicker, InvoiceFromVendorStopDateTimePicker,
          [&](bool on) { m.SetFilterInvoiceFromVendorDate(on); }, [&](TDateTime d) { m.SetInvoiceFromVendorFrom(d); },
          [&](TDateTime d) { m.SetInvoiceFromVendorTo(d); });
    range(ApprovalDateCheckBox, ApprovalDateStartDateTimePicker, ApprovalDateStopDateTimePicker,
          [&](bool on) { m.SetFilterInvoiceApprovalDate(on); }, [&](TDateTime d) { m.SetInvoiceApprovalFrom(d); },
          [&](TDateTime d) { m.SetInvoiceApprovalTo(d); });
}

// Checks the keywords, collects the criteria and opens the results. The keyword check comes first,
// while the form is still enabled and the manager still holds the previous criteria, so a wrong
// term changes nothing and the cursor can be put into its box.
void TSearchAcqzForm::SearchButtonClick()
{
    for (size_t i = 0; i < TypeCombos.size(); ++i) {
        TOvelComboBox* type = TypeCombos[i];
        const std::string term = TermCombos[i]->GetText();
        // A row without a chosen type or without a term is skipped here, but the rows after it are
        // still checked.
        if (type->GetItemIndex() < 0 || term.empty()) continue;
        const int use = ObjectId(type->GetItems().GetObject(type->GetItemIndex()));
        // For the two id types "12a" is refused and "12" accepted. The first wrong row ends the
        // search, so one message is shown at a time.
        if ((use == kUseBibId || use == kUseVendorId) && !IsKeywordDigits(term)) {
            MessageDlg(GetFormMessage(this, NumericSearchDataRequired), TMsgDlgType::mtError, mbOK);
            if (TermCombos[i]->CanFocus()) TermCombos[i]->SetFocus();
            return;
        }
    }
    // Disabled for the rest of the method, so that a second click can't start another search while
    // this one is being prepared.
    SetEnabled(false);
    // The destructor enables the form again on each way out: the normal end, the return when there
    // are no criteria, and an exception from the manager or the opener.
    struct TEnableAgain {
        TSearchAcqzForm* Form;
        ~TEnableAgain() { Form->SetEnabled(true); }
    } enableAgain{this};
    IAcqSearchesManager& m = *manager_;
    // Needed before PassFilters, which doesn't switch off each unchecked filter. Without it, an
    // order type chosen for the last search would still limit this one.
    m.Clear();
    m.SetSearchPurchaseOrders(PurchaseOrderCheckBox->GetChecked());
    m.SetSearchReceipts(ReceiptsCheckBox->GetChecked());
    m.SetSearchInvoices(InvoicesCheckBox->GetChecked());
    m.SetSearchPayments(PaymentsCheckBox->GetChecked());
    m.SetSearchAccounts(AccountCheckBox->GetChecked());
    m.SetSearchPurchaseRequests(PurchaseRequestCheckBox->GetChecked());
    PassFilters();
    for (size_t i = 0; i < TypeCombos.size(); ++i) {
        TOvelComboBox* type = TypeCombos[i];
        const std::string term = TermCombos[i]->GetText();
        // Keywords are taken from the top down to the first incomplete row. Each term after the
        // first is joined to the one before it, so a gap would leave a conjunction without its
        // left side.
        if (term.empty() || type->GetItemIndex() < 0) break;
        // The first row has no conjunction and sends -1. For the others the box of the row above
        // is read: with "OR" in the first conjunction box, the second term goes out with 1. A box
        // with no choice gives -1 too.
        m.AddKeywordTerm(ObjectId(type->GetItems().GetObject(type->GetItemIndex())), term,
                         i == 0 ? -1 : ConjunctionCombos[i - 1]->GetItemIndex());
    }
    // Asked after the kinds, filters and keywords have been passed, since the manager decides from
    // what it has received whether there is enough to search for.
    if (!m.HasSearchCriteria()) {
        MessageDlg(GetFormMessage(this, NoFilters), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The opener gets this form's own manager, not a copy. The next search or Clear empties that
    // same object.
    if (ResultsOpener()) ResultsOpener()(GetConnection(), manager_);
}

}  // namespace halvex
