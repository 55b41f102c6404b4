/*
 * Fills one purchase order window and sets what can be done in it for each mode: add, view,
 * update, delete, renew or cancel. OpenOrder takes over the order, adds lines from requests, from
 * another order or from a catalogue record, loads the choice lists and then calls SetMode. SetMode
 * selects the values, fills the combo boxes, applies the control rules and captions, and ends with
 * the totals, the grid and the alerts. The choice lists are members that pair texts with ids, so
 * they must be loaded before a mode is set. closing_ is raised while code fills the controls, and
 * AutoProcessChange does nothing during that time.
 */
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_internal.h"

#include <algorithm>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_payment_methods.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_line_cancel.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/cat/record_files.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;
namespace ph = po_header;

// Named, not anonymous: unity builds put this file beside others with
// helpers of the same names.
namespace po_hdr_form_detail {

// Fallback texts for UnitText, built once on the first call. Keys must match letter for letter:
// "Cancel Order" is written with a space, unlike "DeleteOrder", and LanguageChanged asks for it in
// that form.
const std::map<std::string, std::string>& UnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"AddOrder", "Add Order"},
        {"ViewOrder", "View Order"},
        {"UpdateOrder", "Update Order"},
        {"DeleteOrder", "Delete Order"},
        {"Cancel Order", "Cancel Order"},
        {"CancelLine", "Cancel Line"},
        {"Save", "&Save"},
        {"View", "&View"},
        {"Delete", "Delete"},
        {"Close", "Close"},
        {"WhenClosing", "When Closing..."},
        {"ConfirmSave", "Do you want to save your changes to this purchase order?"},
        {"ConfirmDeleteOrder", "Do you really want to delete this order?"},
        {"ConfirmCancelDeleteOrder", "Do you really want to cancel the deletion of this order?"},
        {"ConfirmCancelOrder", "Do you want to proceed with cancellation?"},
        {"InformDeleteOrder", "There are no line items in this order. The order will be deleted when saved.\r\n"
                              "Do you want to proceed with this change?"},
        {"ConfirmDeleteItem", "Do you really want to remove the line item from the order?"},
        {"NoChanges", "No changes were made to this purchase order."},
        {"NothingToAdd", "There is nothing to add."},
        {"NothingToCancel", "No line items are valid for cancellation."},
        {"AlreadyCancelled", "Line item already canceled."},
        {"InvalidLineItem", "The selected line item is invalid."},
        {"SelectLineItemToEdit", "You must first select a line item prior to editing."},
        {"SelectLineItemToCopy", "You must first select a line item prior to copying."},
        {"SelectLineItemToDelete", "You must first select a line item prior to deleting."},
        {"NoClaimsExist", "New or blank purchase orders cannot have claims."},
        {"NoNotes", "There are no notes for this purchase order."},
        {"NotesMessage", "Priority header notes attached."},
        {"OrdersNote", "Orders Note:  "},
        {"NoTitleInfo", "No title info is available."},
        {"NoAuthorInfo", "No author info is available."},
        {"NoIsbn", "No Isbn/Issn"},
        {"IncorrectStatus", "This status cannot be applied here."},
        {"InvalidDate", "Invalid order date was entered."},
        {"IncompletePO", "Please complete the purchase order header information."},
        {"NoOrderDescription", "An order description must be entered before the purchase order can be saved."},
        {"InvalidStatus", "A status must be entered for the purchase order."},
        {"NoLineItems", "There are no line items on this purchase order."},
        {"NoCopies", "The line item has zero quantity. "},
        {"SpecifySubLocation", "A sub-location must be specified for a serial order type."},
        {"NotApproved", "The order must be approved in order to transmit it."},
        {"CannotProceed", "Cannot proceed to receipts."},
        {"POAdded", "Purchase order added:"},
        {"POSaved", "Purchase order saved:"},
        {"PODeleted", "Purchase order deleted:"},
        {"PORenewed", "Purchase order renewed:"},
        {"POCancelled", "Purchase order canceled:"},
    };
    return texts;
}

// The drop-down list style lets the user pick an entry but not type one, so the text always comes
// from the list.
TComboBox* NewCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TRadioButton* NewRadio(TComponent* owner, const char* name, const std::string& caption)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetCaption(caption);
    return radio;
}

// Items are added in the order of Entries, so that Selected, an index into Entries, picks the
// matching item. A Selected of -1 leaves the box without a selection.
void Fill(TComboBox* combo, const THeaderChoices& choices)
{
    TStrings& items = combo->GetItems();
    items.Clear();
    for (const THeaderChoice& entry : choices.Entries) items.Add(entry.Text);
    combo->SetItemIndex(choices.Selected);
}

// The controller takes the bare digits of the amount, so the value must first be brought to
// CurrencyAmountScale or the decimal point would land in the wrong place. Without a controller the
// amount is shown with two decimals and no currency code.
std::string Money(const TDecimalAmount& value, const std::string& code)
{
    const TDecimalAmount fixed = value.Rescaled(CurrencyAmountScale);
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return controller->FormatAmount(code, fixed.Digits);
    return value.Rescaled(2).ToString();
}

// Gives -1, 1 or 0 using only the less-than operator: two amounts count as equal when neither is
// less than the other.
int CompareAmounts(const TDecimalAmount& a, const TDecimalAmount& b) { return a < b ? -1 : b < a ? 1 : 0; }

}  // namespace po_hdr_form_detail

using namespace po_hdr_form_detail;

// Looks in the message table first, then in UnitDefaults, and last gives back the key itself. A
// text missing from both therefore shows up in the window as its key instead of as a blank.
std::string TAcqzPO_HdrForm::UnitText(const std::string& key)
{
    const std::string text = GetUnitMessage(kUnit, key);
    // Without an entry the lookup answers its own key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(kUnit, key)) return text;
    const auto found = UnitDefaults().find(key);
    return found != UnitDefaults().end() ? found->second : key;
}

// Defined here because destroying the unique_ptr members, such as statuses_ and shippingMethods_,
// needs their complete types, which the includes above provide.
TAcqzPO_HdrForm::~TAcqzPO_HdrForm() = default;

// The vendor's alerts wait for the order window to be on screen.
constexpr unsigned kShowOrderAlerts = ui::WM_USER + 41;

// The window is not visible yet, so the grid is made the active control instead of being given the
// focus; SetMode uses SetFocus for a window already on screen. Waiting alerts are posted as a
// message, which is handled after the showing has gone on.
void TAcqzPO_HdrForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (LineItemsTree->GetEnabled() && LineItemsTree->GetVisible()) SetActiveControl(LineItemsTree);
    if (alertsWaiting_) PostMessage(kShowOrderAlerts);
}

// alertsWaiting_ is cleared before the call, not after it, because ShowOrderAlerts raises it again
// if the window is still not visible. A lost connection is handled next, and everything else goes
// to the base class.
void TAcqzPO_HdrForm::MessageHandler(ui::TMessage& message)
{
    if (message.Msg == kShowOrderAlerts) {
        alertsWaiting_ = false;
        ShowOrderAlerts();
        return;
    }
    if (HandleLostConnectionMessage(message)) return;
    THalvexForm::MessageHandler(message);
}

bool TAcqzPO_HdrForm::IsContinuation() const
{
    return order_ && TAcquisitionsParameters::IsContinuationOrderType(order_->OrderType);
}

// Answers -1 when there is no order or no status list yet. The range tests below count -1 as
// outside 5 to 7, so OpenOrder has to create statuses_ before anything asks for the type.
int32_t TAcqzPO_HdrForm::OrderStatusType() const
{
    return order_ && statuses_ ? statuses_->FindStatus(order_->StatusId).StatusType : -1;
}

// A continuation order is open to line changes only with a status type of 5, 6 or 7; type 4, type
// 8 or the -1 of an unknown status locks it. Orders of other types are not locked by their status.
bool TAcqzPO_HdrForm::LockedContinuation() const
{
    const int32_t type = OrderStatusType();
    return IsContinuation() && (type < 5 || type > 7);
}

// Stricter than LockedContinuation: a continuation order with status type 6 or 7 is not locked
// there, yet takes no dropped records here, because only type 5 does.
bool TAcqzPO_HdrForm::DropsAllowed() const
{
    const bool editable = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder;
    return editable && !(IsContinuation() && OrderStatusType() != 5);
}

// Takes ownership of the order and closes the window when it is null. The new lines are added
// before LoadChoiceLists runs, because that method replaces the order's currency with the vendor's
// as long as the order has no lines.
void TAcqzPO_HdrForm::OpenOrder(TPartialPtr<TXarRecAcqzPO> order, uint8_t mode, const TMARCRec* record,
                                const TXarRecAcqzPO* secondOrder, bool rush, int requestedMode,
                                const std::vector<TXarRecord*>& purchaseRequests)
{
    if (!order) {
        CloseNow();
        return;
    }
    // Raised so that values set by code are not taken for the user's changes. It is lowered again
    // just before SetMode, which raises it for its own part; when LoadChoiceLists has closed the
    // window, the early return leaves it raised.
    closing_ = true;
    awaitingReopen_ = false;
    order_ = std::move(order);
    mode_ = mode;
    requestedMode_ = requestedMode;
    RushOrderCheck->SetChecked(rush);

    TConnection* connection = GetConnection();
    location_ = order_->Location == -1 ? 10000 : order_->Location;
    institution_ = order_->GetOrderInstitution(connection);
    // The status list belongs to an institution, so institution_ must be known first.
    // OrderStatusType, used further down for the number field and the layout, depends on this
    // list.
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kOrderLineStatusesNumber);
    shippingMethods_ = std::make_unique<TShippingMethodManager>(connection);
    statusChoices_ = {};
    {
        TStringList names;
        statuses_->ListStatuses(names);
        // Names whose attached object is not a status are left out, so each entry in
        // statusChoices_ has a real id to store in the order.
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n)))
                statusChoices_.Entries.push_back({status->Name, status->Id});
    }
    notesChanged_ = false;
    lineChanged_ = false;

    for (TXarRecord* request : purchaseRequests) AddLineFromRecord(request);
    // Called once after all requested lines are in, not once per line; the same holds for the
    // lines copied from a second order below.
    if (!purchaseRequests.empty()) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    // The second order is only read: each of its lines is copied into this order, and AddedHere
    // marks the copy as new in this window.
    if (secondOrder)
        for (int i = 0; i < secondOrder->LineCount(); ++i) {
            TXarAcqzPODetail& copy =
                order_->AddLineCopy(&secondOrder->GetLines()->GetDetail(i), connection, institution_, location_);
            copy.AddedHere = true;
        }
    if (secondOrder) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    if (record) {
        // The record arrives as const, but AddLineFromRecord takes a plain pointer, hence the
        // cast.
        TXarAcqzPODetail& line = order_->AddLineFromRecord(const_cast<TMARCRec*>(record), connection,
                                                           order_->OrderType, institution_, location_);
        line.AddedHere = true;
        PrepareNewLine(line);
        // Order type 5 gets quantity 1 and an empty price, and no discount is worked out for it.
        // For the other types the vendor's discount is price times quantity times percent, divided
        // by Whole(). With a price of 20, a quantity of 3 and a percent that is a tenth of
        // Whole(), the line discount is 6. A vendor with a zero discount, or a line without a
        // price, gets none.
        if (order_->OrderType == 5) {
            line.Quantity = 1;
            if (line.GetUnitPrice()) line.GetUnitPrice()->SetValue({});
        } else if (TVendorRecord* vendor = order_->GetVendorRecord()) {
            const TDecimalAmount percent = vendor->GetPODiscount();
            if (!(percent == TDecimalAmount{}) && line.GetUnitPrice()) {
                auto discount = std::make_unique<TCurrencyUnit>();
                discount->SetCurrencyCode(Trimmed(order_->CurrencyCode));
                discount->SetValue(po_decimal::MulDiv(
                    po_decimal::Multiply(line.GetUnitPrice()->GetValue(), line.Quantity), percent, po_decimal::Whole()));
                line.SetDiscount(std::move(discount));
            }
        }
    }

    LoadChoiceLists();
    if (mode_ == pmClosing) return;  // no addresses: the window has closed

    // The number: a prefixed order shows its prefix apart.
    const std::string& number = order_->OrderNumber;
    // Only the first slash splits the number: with a prefix id set, "AB/SO-5403" shows "AB" in the
    // label and "SO-5403" in the edit box. With PrefixId -1 the whole number goes into the edit
    // box, even if it contains a slash.
    const auto slash = number.find('/');
    if (order_->PrefixId != -1 && slash != std::string::npos) {
        OrderIdPrefixLabel->SetCaption(number.substr(0, slash));
        OrderIdEdit->SetText(number.substr(slash + 1));
    } else {
        OrderIdPrefixLabel->SetCaption("");
        OrderIdEdit->SetText(number);
    }
    // The number can be edited only when all of these hold: the status type is 4 or less, the
    // permission is not denied, the mode is add or update, and the order type is not 1. Having no
    // connection does not count as a denied permission.
    const bool denied = connection && connection->PermissionDenied("acquisitions.allowEditPoid");
    OrderIdEdit->SetEnabled(!(OrderStatusType() > 4 || denied || (mode_ != pmAddOrder && mode_ != pmUpdateOrder) ||
                              order_->OrderType == 1));

    // Vendor, types and the ordered-by name.
    VendorLabel->SetCaption("");
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(connection);
    const IListPtr list = vendors->GetInstitutionVendors(institution_);
    TVendorMatch match(order_->VendorId);
    // The label was emptied first, so a vendor that is not in the institution's list leaves it
    // blank instead of showing the name from an earlier order.
    if (const IVendorPtr vendor = FirstMatch<IVendor>(list, match)) VendorLabel->SetCaption(vendor->GetName());
    TAcquisitionsParameters acquisitions(connection);
    OrderTypeLabel->SetCaption(acquisitions.GetOrderTypeName(order_->OrderType));
    PaymentTypeLabel->SetCaption(acquisitions.GetPaymentTypeName(order_->PaymentType));
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    OrderedByNameLabel->SetCaption(order_->OrderedBy);
    ExchangeOrderCheck->SetChecked(order_->ExchangeOrder);

    // Only a copied order gives this notice. The last two characters are cut from the list of
    // lines, so the text is expected to end in a two-character separator; the size check protects
    // a shorter text.
    if (copiedOrder_ && order_->HasDisabledAccounts()) {
        std::string lines = order_->GetDisabledAccountsText();
        if (lines.size() >= 2) lines.resize(lines.size() - 2);
        MessageDlg(GetFormMessage(this, DisabledAccounts) + lines, TMsgDlgType::mtInformation, mbOK);
        if (!IsContinuation()) ph::ApplyVendorDiscount(*order_, mode_, customerDatabase_);
    }

    // The position of an entry is the stored AutoProcessCode: 0 is None, 1 Receive, 2 Receive and
    // Invoice, 3 Receive, Invoice and Pay, 4 Invoice and Pay. Reordering the entries would change
    // the meaning of saved orders. Codes 3 and 4 have entries only when customerDatabase_ is set.
    TStrings& codes = AutoProcessCombo->GetItems();
    codes.Clear();
    for (const char* code : {"None", "Receive", "Receive and Invoice"}) codes.Add(code);
    if (customerDatabase_)
        for (const char* code : {"Receive, Invoice and Pay", "Invoice and Pay"}) codes.Add(code);
    AutoProcessCombo->SetItemIndex(order_->AutoProcessCode);
    // An order date of 0 means none: the label stays empty while the picker starts at the present
    // time. Both are filled here because ShowReadOnlyHeader later swaps the picker for the label.
    OrderDateLabel->SetCaption(order_->OrderDate != 0 ? FormatDateTime("ddddd", order_->OrderDate) : std::string());
    OrderDatePicker->SetDateTime(order_->OrderDate != 0 ? order_->OrderDate : Now());
    OrderDatePicker->SetVisible(true);
    OrderDateLabel->SetVisible(false);
    closing_ = false;
    SetMode(mode_);
}

// Loads the lists into members and lays out the window by order type. The address and method lists
// get no selection here; SetMode does that and fills their boxes. The window may be closed on the
// way, so the caller has to check the mode before it goes on.
void TAcqzPO_HdrForm::LoadChoiceLists()
{
    TConnection* connection = GetConnection();
    TVendorRecord* vendor = order_->GetVendorRecord();
    ph::TAccountTexts texts{GetFormMessage(this, NoCustomerAcct), GetFormMessage(this, Disabled)};
    accounts_ = ph::ListCustomerAccounts(vendor, *order_, mode_, texts);
    Fill(CustomerAcctCombo, accounts_.Choices);
    CustomerAcctCombo->SetEnabled(accounts_.Enabled);

    // Addresses: a super user's of every institution, else the location's
    // (address mode 1) or the institution's.
    const bool superUser = TAcqSuperUserFlag::IsSet(connection);
    TAcquisitionsParameters acquisitions(connection);
    const IListPtr list =
        ph::ListOrderAddresses(connection, superUser, acquisitions.GetParameter10062(), location_, institution_);
    const TInstitutions institutions(connection);
    billTo_ = {};
    for (const auto& address : ListItems<IAcqAddress>(list)) {
        const std::string symbol = institutions.FindInstitution(address->GetInstitutionId()).Symbol;
        billTo_.Entries.push_back({ph::AddressText(address->GetName(), symbol, superUser), address->GetId()});
    }
    std::sort(billTo_.Entries.begin(), billTo_.Entries.end(),
              [](const THeaderChoice& a, const THeaderChoice& b) { return a.Text < b.Text; });
    // Copied after the sort, so both lists have the same order. Each copy has its own Selected, so
    // the two addresses are chosen independently.
    shipTo_ = billTo_;
    billMethods_ = {};
    for (const TCodedName& entry : acquisitions.GetValueList(2)) billMethods_.Entries.push_back({entry.Name, entry.Code});
    shipMethods_ = ph::ListShippingMethods(vendor, *shippingMethods_);
    if (billTo_.Entries.empty()) {
        MessageDlg(GetFormMessage(this, NoAddresses), TMsgDlgType::mtError, mbOK);
        // The lock of an order fetched for change goes with the window.
        if (mode_ == pmUpdateOrder || mode_ == pmDeleteOrder || mode_ == pmRenewOrder || mode_ == pmCancelOrder)
            UnlockOrder();
        CloseNow();
        return;
    }
    templates_ = ph::ListPrintTemplates(GetDataFolders(), order_->OrderType);

    // Currency.
    std::vector<std::string> currencies;
    if (TCurrencyController* controller = GetSharedCurrencyController()) controller->GetCurrencyCodes(currencies);
    // The order's own currency is kept once it has a line; before that the vendor's order currency
    // wins. An order in EUR without lines, for a vendor that uses USD, becomes USD, while with one
    // line it stays EUR. If the code is still empty, the controller's default is used.
    std::string code = Trimmed(order_->CurrencyCode);
    if (order_->LineCount() == 0 && vendor && !Trimmed(vendor->GetOrderCurrency()).empty())
        code = Trimmed(vendor->GetOrderCurrency());
    if (code.empty() && GetSharedCurrencyController()) code = GetSharedCurrencyController()->GetDefaultCurrency();
    // A code the controller does not list is added at the end; otherwise IndexOf would give -1 and
    // the box would show no currency for the order.
    if (std::find(currencies.begin(), currencies.end(), code) == currencies.end()) currencies.push_back(code);
    TStrings& items = CurrencyCombo->GetItems();
    items.Clear();
    for (const std::string& c : currencies) items.Add(c);
    CurrencyCombo->SetItemIndex(items.IndexOf(code));
    order_->CurrencyCode = code;
    CurrencyLabel->SetCaption(code);

    // Layout by order type: monographs, serials and multi-volume orders
    // have no description and no volume column.
    const bool continuation = IsContinuation();
    // A width of 0 is how the volume column is hidden. The column itself stays, so the column
    // numbers do not move.
    LineItemsTree->GetColumn(5).Width = continuation ? 60 : 0;
    LineItemsTree->UpdateColumns();
    DescriptionLabel->SetVisible(continuation);
    DescriptionMemo->SetVisible(continuation);
    TransmitRadio->SetVisible(continuation);
    StatusCombo->SetVisible(continuation);
    CancelDatePicker->SetVisible(continuation);
    CancelDateLabel->SetVisible(continuation);
    if (continuation) {
        // A cancel date of 0 means none: the picker then shows today but is left unchecked, which
        // tells it apart from a real cancel date of today.
        CancelDatePicker->SetDate(order_->CancelDate != 0 ? order_->CancelDate : Date());
        CancelDatePicker->SetChecked(order_->CancelDate != 0);
        // A linked catalogue record takes precedence over the free text. DropOnDescription keeps
        // to the same rule by clearing the text when it stores a record id.
        if (order_->DescriptionBibId > 0) {
            ShowDescriptionRecord();
        } else {
            DescriptionMemo->SetText(order_->Description);
        }
        const int32_t type = OrderStatusType();
        // Type 5 shows receipts and allows automatic processing, and types outside 5 to 7 switch
        // both off. Types 6 and 7 match neither branch and leave these controls as they are;
        // ApplyControlRules deals with them by mode.
        if (type == 5) {
            ReceiptsRadio->SetVisible(true);
            AutoProcessCombo->SetEnabled(true);
        } else if (type < 5 || type > 7) {
            ReceiptsRadio->SetVisible(false);
            AutoProcessCombo->SetEnabled(false);
            AutoProcessLabel->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        // When the order's status is not in the list, the box falls back to the first entry. Only
        // the selection changes here, not the status id in the order.
        statusChoices_.Selected = statusChoices_.IndexOfId(order_->StatusId);
        if (statusChoices_.Selected < 0 && !statusChoices_.Entries.empty()) statusChoices_.Selected = 0;
        Fill(StatusCombo, statusChoices_);
        // From type 5 to 7 the status is no longer chosen by hand and the account is fixed. The
        // read-only flag on the description also makes DropOnDescription refuse records.
        if (type >= 5 && type <= 7) {
            StatusCombo->SetVisible(false);
            DescriptionMemo->SetReadOnly(true);
            CustomerAcctCombo->SetEnabled(false);
        }
    }
    // Must be set before the next call, which reads it to decide whether payment codes are loaded,
    // and before SetMode, which uses it to enable their box.
    sapApplies_ = acquisitions.GetMappedValue10058(institution_) == 1;
    LoadVoucherInformation();
}

// The voucher page is shown only for process codes 3 and up, the ones that include paying, and
// only with customerDatabase_ set. It runs when an order is opened and again after each change of
// the process code, so it must be able to hide the page as well as show it.
void TAcqzPO_HdrForm::LoadVoucherInformation()
{
    if (order_->AutoProcessCode < 3 || !customerDatabase_) {
        VoucherSheet->SetTabVisible(false);
        if (order_->AutoProcessCode >= 3) {
            ReceiptsRadio->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        return;
    }
    ReceiptsRadio->SetEnabled(false);
    InvoicesRadio->SetEnabled(false);
    TConnection* connection = GetConnection();
    TStrings& codes = PaymentSAPCombo->GetItems();
    codes.Clear();
    if (sapApplies_) {
        const IListPtr list = TAcqSAPManagerFactory::GetManager(connection)->GetInstitutionSAPCodes(institution_);
        ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TAcqSAPLoader>(codes));
        // The code marked as default is preferred. If the search runs to the end of the list
        // without one, the first code is taken, and an empty list gives -1 and no selection.
        TAcqSAPDefault isDefault;
        const IStdIteratorPtr found = FindIf(list->BeginIterator(), list->EndIterator(), isDefault);
        const IAcqSAPPtr chosen = found->IsEqual(list->EndIterator()) ? nullptr : Supports<IAcqSAP>(found->GetValue());
        if (!chosen) {
            PaymentSAPCombo->SetItemIndex(codes.GetCount() > 0 ? 0 : -1);
            order_->PaymentSAPCodeId = codes.GetCount() > 0 ? ObjectId(codes.GetObject(0)) : -1;
        } else {
            order_->PaymentSAPCodeId = chosen->GetId();
            PaymentSAPCombo->SetItemIndex(codes.IndexOfObject(IdObject(chosen->GetId())));
        }
    } else {
        // Without payment codes for this institution the box and its label are switched off, but
        // the payment method below is still offered.
        PaymentSAPCombo->SetEnabled(false);
        PaymentSAPLabel->SetEnabled(false);
    }
    TStrings& methods = PaymentMethodCombo->GetItems();
    methods.Clear();
    const IListPtr list = TAcqPaymentMethodManagerFactory::GetManager(connection)->GetInstitutionPaymentMethods(
        institution_);
    ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TAcqPaymentMethodLoader>(methods));
    PaymentMethodCombo->SetItemIndex(methods.IndexOfObject(IdObject(order_->PaymentMethodId)));
    VoucherSheet->SetTabVisible(true);
}

// Stores the chosen entry's position as the process code. It returns early while code is filling
// the controls, so opening an order does not mark it as changed.
void TAcqzPO_HdrForm::AutoProcessChange()
{
    if (!order_ || closing_) return;
    order_->AutoProcessCode = AutoProcessCombo->GetItemIndex();
    if (AutoProcessCombo->GetEnabled()) MarkModified();
    // Below 1 covers both None and the -1 of an empty selection: the user then goes on to receipts
    // or invoices by hand. With any other code those steps are automatic, so their radio buttons
    // are switched off.
    if (order_->AutoProcessCode < 1) {
        ReceiptsRadio->SetEnabled(true);
        InvoicesRadio->SetEnabled(!customerDatabase_);
    } else {
        // Moves the choice to Exit before the two buttons are disabled; otherwise a disabled
        // button would stay checked and still decide what happens on closing.
        if (ReceiptsRadio->GetChecked() || InvoicesRadio->GetChecked()) ExitRadio->SetChecked(true);
        ReceiptsRadio->SetEnabled(false);
        InvoicesRadio->SetEnabled(false);
    }
    LoadVoucherInformation();
}

// Looks up the linked record by its id and shows three labelled lines. Without a connection, or
// when the search fails or finds nothing, the labels appear with empty values and the link in the
// order is kept.
void TAcqzPO_HdrForm::ShowDescriptionRecord()
{
    std::string title, author, publication;
    if (TConnection* connection = GetConnection()) {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101,
                                                            std::to_string(order_->DescriptionBibId));
        search->Execute();
        if (!search->Failed() && search->GetResultCount() > 0)
            if (const auto* record = dynamic_cast<const TMARCRec*>(search->FindRecord(1))) {
                title = TMARCGeneralAdapter::GetTitle(record, true);
                author = TMARCGeneralAdapter::GetAuthor(record);
                publication = TMARCGeneralAdapter::GetPublication(record);
            }
    }
    DescriptionMemo->SetText("Title:  " + title + "\r\nAuthor:  " + author + "\r\nPublication:  " + publication);
}

// Goes through the fiscal years of the order's institution in list order and stops at the first
// one with an account for the chosen customer account, taking that year's first account. Gives
// nothing when the customer account is -1 or no year has a match.
std::optional<po_header::TFundAccount> TAcqzPO_HdrForm::FindFundAccount() const
{
    if (!order_ || order_->CustomerAccountId == -1) return std::nullopt;
    TConnection* connection = GetConnection();
    const TFiscalYearManager years(connection);
    for (int i = 0; i < years.GetCount(); ++i) {
        const TAcqzFiscalYear& year = years.GetItem(i);
        if (year.Institution != institution_) continue;
        TStringList accounts;
        TAcqConsortiumAccountManager::Create(connection, year.Id, location_)
            ->FillCustomerAccountAccounts(accounts, order_->CustomerAccountId);
        if (accounts.GetCount() > 0) return ph::TFundAccount{ObjectId(accounts.GetObject(0)), year.Id, accounts.Get(0)};
    }
    return std::nullopt;
}

// Returns false and changes nothing when the dragged object is not a catalogue record, carries
// none, or the order takes no drops in its present mode and status.
bool TAcqzPO_HdrForm::DropOnGrid(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    if (!carried || !carried->GetRecord() || !DropsAllowed()) return false;
    AddRecord(carried->GetRecord());
    return true;
}

bool TAcqzPO_HdrForm::DropOnDescription(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record || !order_ || DescriptionMemo->GetReadOnly() || !DescriptionMemo->GetEnabled()) return false;
    // The control number must be all digits and at most nine of them, so that stoi can neither
    // throw nor overflow: 999999999 still fits in 32 bits, while ten digits might not. A number
    // such as "ocm123" is refused and the order is left unchanged.
    const std::string number = TMARCGeneralAdapter::GetControlNumber(record);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    order_->DescriptionBibId = std::stoi(number);
    order_->Description.clear();
    // closing_ covers just the text set by code and is lowered before MarkModified, which records
    // the drop as a change by the user.
    closing_ = true;
    DescriptionMemo->SetText("Title:  " + TMARCGeneralAdapter::GetTitle(record, true) + "\r\nAuthor:  " +
                             TMARCGeneralAdapter::GetAuthor(record) + "\r\nPublication:  " +
                             TMARCGeneralAdapter::GetPublication(record));
    closing_ = false;
    MarkModified();
    BringToFront();
    return true;
}

// The description's record is used only while the description has the focus; otherwise the focused
// line decides. A line without a record, or no line at all, gives -1, which
// ShowBibliographicRecord takes as nothing to show.
int32_t TAcqzPO_HdrForm::BibliographicRecordId() const
{
    if (!order_) return -1;
    if (order_->DescriptionBibId > 0 && descriptionFocused_) return order_->DescriptionBibId;
    const TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    return line && line->BibId >= 0 ? line->BibId : -1;
}

void TAcqzPO_HdrForm::ShowBibliographicRecord()
{
    const int32_t id = BibliographicRecordId();
    if (id < 0 || !GetConnection()) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 1, 12101, std::to_string(id));
    search->SetSearchKind(3);
    // The manager is kept in a member because the result window has to go on working after this
    // method returns. Showing another record replaces the earlier manager.
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, 0);
    bibManager_->ShowResults(true);
}

// Methods are numbered from 0, so a list of three holds the codes 0, 1 and 2. A stored code of 3
// no longer fits and a new one is chosen, as it is for -1 and for a copied order. The result is
// written to the order before the selection is looked up.
void TAcqzPO_HdrForm::ListTransmissionMethods()
{
    const int count = ph::CountTransmissionMethods(order_->GetVendorRecord(), order_->OrderType);
    TAcquisitionsParameters acquisitions(GetConnection());
    transMethods_ = {};
    for (int code = 0; code < count; ++code)
        transMethods_.Entries.push_back({acquisitions.GetTransmissionMethodName(code), code});
    const bool choose = order_->TransmissionMethod == -1 || copiedOrder_;
    if (choose || order_->TransmissionMethod >= count)
        order_->TransmissionMethod = ph::ChooseTransmissionMethod(order_->GetVendorRecord(), *order_, copiedOrder_, count);
    transMethods_.Selected = transMethods_.IndexOfId(order_->TransmissionMethod);
    Fill(TransMethCombo, transMethods_);
    // An EDIFACT order allows neither automatic processing nor going straight on to receipts or
    // invoices, so these are switched off and closing is set to Exit.
    if (ph::IsEdifactTransmission(order_->TransmissionMethod)) {
        AutoProcessCombo->SetEnabled(false);
        AutoProcessLabel->SetEnabled(false);
        InvoicesRadio->SetEnabled(false);
        ReceiptsRadio->SetEnabled(false);
        ExitRadio->SetChecked(true);
    }
}

// Used only for a new order that is not a copy. It starts from the user's saved defaults, which
// are kept by connection name and location, where ShowOrderValues starts from what the order
// already holds.
void TAcqzPO_HdrForm::ApplyNewOrderDefaults()
{
    const TAcqzSaveOptions options(GetConnection() ? GetConnection()->GetName() : std::string(), location_);
    const ph::TUserHeaderDefaults defaults = ph::ReadUserHeaderDefaults(options);
    ph::SelectNewOrderAddress(billTo_, defaults.BillToId, order_->BillToId);
    ph::SelectNewOrderBillMethod(billMethods_, defaults.BillMethod, order_->BillMethod);
    ph::SelectNewOrderAddress(shipTo_, defaults.ShipToId, order_->ShipToId);
    ph::SelectNewOrderShipMethod(shipMethods_, defaults.ShipMethodId, *shippingMethods_, order_->ShipMethodId);
    ListTransmissionMethods();
    const ph::TTemplateChoice choice =
        ph::ChooseNewOrderTemplate(templates_, order_->GetVendorRecord(), *order_, mode_);
    order_->LanguageCode = choice.Language;
    TStrings& names = PrintFileComboBox->GetItems();
    names.Clear();
    for (const std::string& name : templates_) names.Add(name);
    PrintFileComboBox->SetItemIndex(choice.Selected);
    RushOrderCheck->SetChecked(order_->RushOrder);
}

// Selects the entries that match the ids in the order. An id that is no longer in its list gives
// no selection, and the order keeps the id. Copied orders come here even in add mode, so their
// values are not replaced by the user's defaults.
void TAcqzPO_HdrForm::ShowOrderValues()
{
    RushOrderCheck->SetChecked(order_->RushOrder);
    ph::SelectOrderAccount(accounts_, order_->GetVendorRecord(), *order_);
    CustomerAcctCombo->SetItemIndex(accounts_.Choices.Selected);
    shipTo_.Selected = shipTo_.IndexOfId(order_->ShipToId);
    ph::SelectOrderShipMethod(shipMethods_, *shippingMethods_, order_->ShipMethodId);
    billTo_.Selected = billTo_.IndexOfId(order_->BillToId);
    ph::SelectOrderBillMethod(billMethods_, order_->BillMethod);
    ListTransmissionMethods();
    const ph::TTemplateChoice choice = ph::ChooseOrderTemplate(templates_, *order_, mode_);
    // The template choice also settles the language, so the order's language code follows the
    // template and has to be stored with it.
    order_->LanguageCode = choice.Language;
    TStrings& names = PrintFileComboBox->GetItems();
    names.Clear();
    for (const std::string& name : templates_) names.Add(name);
    PrintFileComboBox->SetItemIndex(choice.Selected);
    AccessionNumberEdit->SetText(order_->AccessionNumber);
    // These two lists are filled by LoadVoucherInformation, which OpenOrder reaches through
    // LoadChoiceLists, so it has already run by now.
    PaymentSAPCombo->SetItemIndex(PaymentSAPCombo->GetItems().IndexOfObject(IdObject(order_->PaymentSAPCodeId)));
    PaymentMethodCombo->SetItemIndex(
        PaymentMethodCombo->GetItems().IndexOfObject(IdObject(order_->PaymentMethodId)));
}

void TAcqzPO_HdrForm::ShowTotals()
{
    const std::string code = Trimmed(order_->CurrencyCode);
    TotalCurrencyLabel->SetCaption(Money(ph::OrderTotal(*order_), code));
    TotalQuantityLabelData->SetCaption(std::to_string(ph::TotalQuantity(*order_)));
}

// Hides the boxes and shows the same values as text. In cancel mode it does more than display: for
// a continuation order it also changes the status in the order.
void TAcqzPO_HdrForm::ShowReadOnlyHeader()
{
    for (TControl* combo : std::initializer_list<TControl*>{BillToCombo, ShipToCombo, BillMethodCombo, ShipMethodCombo,
                                                           TransMethCombo, CustomerAcctCombo, StatusCombo,
                                                           CurrencyCombo, PrintFileComboBox})
        combo->SetVisible(false);
    // An id that is missing from the list gives an empty label rather than an index out of range.
    const auto textOf = [](const THeaderChoices& choices, int32_t id) {
        const int index = choices.IndexOfId(id);
        return index < 0 ? std::string() : choices.Entries[index].Text;
    };
    BillToLabel->SetCaption(textOf(billTo_, order_->BillToId));
    ShipToLabel->SetCaption(textOf(shipTo_, order_->ShipToId));
    BillMethodLabel->SetCaption(textOf(billMethods_, order_->BillMethod));
    ShipMethodLabel->SetCaption(shippingMethods_->GetShippingMethodName(order_->ShipMethodId));
    TransMethodLabel->SetCaption(TAcquisitionsParameters(GetConnection()).GetTransmissionMethodName(
        order_->TransmissionMethod));
    RushOrderCheck->SetEnabled(false);
    AutoProcessCombo->SetEnabled(false);
    AutoProcessLabel->SetEnabled(false);
    OrderDatePicker->SetVisible(false);
    OrderDateLabel->SetVisible(true);
    if (IsContinuation()) {
        CancelDatePicker->SetVisible(false);
        CancelDateLabel->SetCaption(order_->CancelDate != 0 ? FormatDateTime("ddddd", order_->CancelDate) : "");
    }
    ph::TAccountTexts texts{GetFormMessage(this, NoCustomerAcct), GetFormMessage(this, Disabled)};
    CustomerAcctTextLabel->SetCaption(ph::CustomerAccountText(order_->GetVendorRecord(), *order_, texts));
    if (mode_ == pmCancelOrder && IsContinuation()) {
        // Cancelling a continuation order means giving the whole order the status of type 6, so
        // the new status id goes into the order here. OrderStatusType answers by that new status
        // from this point on.
        const TAcqzStatus& cancel = statuses_->FindStatusByType(6);
        order_->StatusId = cancel.Id;
        StatusLabel->SetCaption(cancel.Name);
    } else {
        StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    }
    // The currency box is hidden by now but still holds its selection, so its text can be read for
    // the label.
    CurrencyLabel->SetCaption(CurrencyCombo->GetText());
    PrintFileLabel->SetCaption(ph::OrderTemplateName(*order_, mode_));
}

// The numbered steps build on one another and later ones override earlier ones: step 1 hides the
// cancel-all button, and step 3 shows it again for an order whose lines can be cancelled. Changing
// their order changes the result.
void TAcqzPO_HdrForm::ApplyControlRules()
{
    const bool continuation = IsContinuation();
    // Read before step 3, which may change the order's status in cancel mode. Step 2 therefore
    // works with the status the order came with.
    const int32_t type = OrderStatusType();
    // 1.
    CancelAllBtn->SetVisible(false);
    // 2.
    if (mode_ == pmDeleteOrder || mode_ == pmCancelOrder ||
        (mode_ == pmUpdateOrder && continuation && (type == 6 || type == 7))) {
        // The choice is moved to Exit first, so that the receipts button is not left checked once
        // it is disabled.
        if (ReceiptsRadio->GetChecked()) ExitRadio->SetChecked(true);
        ReceiptsRadio->SetEnabled(false);
        TransmitRadio->SetEnabled(false);
    } else if (mode_ == pmUpdateOrder && continuation && type == 5) {
        ReceiptsRadio->SetEnabled(true);
        AutoProcessCombo->SetEnabled(true);
        AutoProcessLabel->SetEnabled(true);
        TransmitRadio->SetEnabled(false);
        InvoicesRadio->SetEnabled(!customerDatabase_);
    }
    // 3.
    if (mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing || mode_ == pmCancelOrder) {
        ShowReadOnlyHeader();
        DescriptionMemo->SetEnabled(false);
        // OK stays off for view and cancel at this point. SetMode turns it on again afterwards for
        // a limited update and for a cancelled continuation order.
        OKBtn->SetEnabled(mode_ == pmDeleteOrder);
        if (mode_ != pmViewOrder) {
            ReceiptsRadio->SetEnabled(false);
            InvoicesRadio->SetEnabled(false);
        }
        // Orders that are not continuations are cancelled by line, so the buttons that add, copy
        // or delete lines give way to the one that cancels them all, if the user has the
        // permission for it.
        if (mode_ == pmCancelOrder && !continuation) {
            CopyItemBtn->SetVisible(false);
            InsertItemBtn->SetVisible(false);
            DeleteItemBtn->SetVisible(false);
            ShowControlIfPermitted(CancelAllBtn);
        }
        if (mode_ == pmViewOrder && TQelSupplier::IsSupplierConfigured()) {
            for (TControl* control :
                 std::initializer_list<TControl*>{NotesBtn, ItemReminderBtn, RemindersBtn, CopyOrderBtn, ClaimsBtn, OKBtn})
                control->SetVisible(false);
            SavingRadioGroup->SetEnabled(false);
            RepeatRadio->SetEnabled(false);
            ReceiptsRadio->SetEnabled(false);
        }
    }
    // 4.
    if (mode_ == pmRenewOrder) {
        // A renewal can lose lines but gets no new ones through these buttons. Step 5 still
        // enables them, so hiding is what keeps them out of reach.
        CopyItemBtn->SetVisible(false);
        InsertItemBtn->SetVisible(false);
        ShowControlIfPermitted(DeleteItemBtn);
        CancelAllBtn->SetVisible(false);
    }
    // 5.
    const bool editable = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder;
    // Asks for the status again instead of using the type read at the top. A continuation order
    // being cancelled that came with type 3 has type 6 by now, so it no longer counts as locked
    // and its lines can be opened.
    const bool locked = LockedContinuation();
    InsertItemBtn->SetEnabled(editable && !locked);
    DeleteItemBtn->SetEnabled(editable && !locked);
    CopyItemBtn->SetEnabled(editable && !locked);
    CreateBriefBibBtn->SetEnabled(editable);
    // Depends on the lock alone and not on the mode, because in view and delete mode the same
    // button opens a line for viewing.
    EditItemBtn->SetEnabled(!locked);
}

// May be called again on an open window, so it sets controls that an earlier mode may have
// changed. Without an order it just stores the mode. Values are selected before the boxes are
// filled, and the exceptions for limited updates come after the general rules, which would
// otherwise undo them.
void TAcqzPO_HdrForm::SetMode(uint8_t mode)
{
    mode_ = mode;
    if (!order_) return;
    closing_ = true;
    if (mode_ == pmAddOrder && !copiedOrder_)
        ApplyNewOrderDefaults();
    else
        ShowOrderValues();
    Fill(BillToCombo, billTo_);
    Fill(ShipToCombo, shipTo_);
    Fill(BillMethodCombo, billMethods_);
    Fill(ShipMethodCombo, shipMethods_);
    ApplyControlRules();
    RestoreSaveChoice();
    LanguageChanged();

    OrderedByLabel->SetVisible(mode_ != pmAddOrder);
    OrderedByNameLabel->SetVisible(mode_ != pmAddOrder);
    if (mode_ == pmAddOrder || mode_ == pmDeleteOrder || mode_ == pmRenewOrder || mode_ == pmCancelOrder) {
        CopyOrderBtn->SetVisible(false);
        RemindersBtn->SetVisible(false);
        ItemReminderBtn->SetVisible(false);
    }
    // Set both ways: a window opened again keeps what an earlier mode set.
    const bool newOrder = mode_ == pmAddOrder || mode_ == pmRenewOrder;
    ClaimsBtn->SetEnabled(!newOrder);
    RemindersBtn->SetEnabled(!newOrder);
    if (newOrder) ItemReminderBtn->SetEnabled(false);
    AccessionNumberEdit->SetEnabled(!limitedUpdate_ && mode_ != pmViewOrder);
    // Follows the accession number field, so a limited update or view mode switches it off too,
    // and it also needs an institution that uses payment codes.
    PaymentSAPCombo->SetEnabled(AccessionNumberEdit->GetEnabled() && sapApplies_);
    PaymentMethodCombo->SetEnabled(AccessionNumberEdit->GetEnabled());
    const bool hasNotes = order_->GetNotes() != nullptr;
    // In these modes notes can only be read, so the button is of use only when there are some. The
    // limited update below turns it on again in any case, because notes may still be changed
    // there.
    if (mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing) NotesBtn->SetEnabled(hasNotes);
    if (limitedUpdate_) {
        NotesBtn->SetEnabled(true);
        OKBtn->SetEnabled(true);
    }
    // The control rules left OK off for cancelling. A continuation order is cancelled as a whole
    // by its new status, so there is no line to pick first and it can be saved at once.
    if (mode_ == pmCancelOrder && IsContinuation()) OKBtn->SetEnabled(true);
    NotesBtn->SetCaption(GetFormMessage(this, hasNotes ? NotesAttached : NoNotesAttached));
    ShowTotals();
    RefreshGrid();
    closing_ = false;
    // A window that is not visible cannot take the focus; BeforeShow chooses the grid in that
    // case.
    if (LineItemsTree->GetEnabled() && LineItemsTree->GetVisible() && GetVisible()) LineItemsTree->SetFocus();
    ShowOrderAlerts();
}

// Shows the vendor and note alerts once, however often the mode is set. While the window is hidden
// it only notes that they are waiting, and BeforeShow then posts the message that leads back here.
void TAcqzPO_HdrForm::ShowOrderAlerts()
{
    if (alertsShown_) return;
    // Shown before the order window, the alert would go behind it.
    if (!GetVisible()) {
        alertsWaiting_ = true;
        return;
    }
    // Set before the text is looked at, so an order without alerts is also done with and is not
    // checked again at the next mode change.
    alertsShown_ = true;
    const std::string text =
        ph::OrderAlertText(order_->GetVendorRecord(), *order_, UnitText("NotesMessage"), UnitText("OrdersNote"));
    if (text.empty()) return;
    // Owned by the application and not by this window, so the alert can stay open after the order
    // window has closed.
    auto* display = ui::Create<TMsgDispForm>(&Application());
    display->SetConnection(GetConnection());
    display->AddMessage(text);
    display->ShowIfNotEmpty();
}

// The captions depend on the mode as well as the language, so SetMode calls this too. The base
// class goes first, because it would otherwise overwrite the texts chosen here. Modes without a
// case keep the captions they have after the base call.
void TAcqzPO_HdrForm::LanguageChanged()
{
    THalvexForm::LanguageChanged();
    const bool continuationType = IsContinuation();
    switch (mode_) {
    case pmAddOrder:
        SetCaption(UnitText("AddOrder"));
        OKBtn->SetCaption(UnitText("Save"));
        break;
    case pmViewOrder:
        SetCaption(UnitText("ViewOrder"));
        OKBtn->SetCaption("&OK");
        EditItemBtn->SetCaption(UnitText("View"));
        EditItemBtn->SetHelpContext(3472);
        SavingRadioGroup->SetCaption(UnitText("WhenClosing"));
        CancelBtn->SetCaption(UnitText("Close"));
        break;
    case pmUpdateOrder:
        SetCaption(UnitText("UpdateOrder"));
        OKBtn->SetCaption(UnitText("Save"));
        EditItemBtn->SetHelpContext(2654);
        break;
    case pmDeleteOrder:
        SetCaption(UnitText("DeleteOrder"));
        OKBtn->SetCaption(UnitText("Delete"));
        OKBtn->SetHelpContext(3473);
        EditItemBtn->SetCaption(UnitText("View"));
        break;
    case pmCancelOrder:
        SetCaption(UnitText("Cancel Order"));
        OKBtn->SetCaption(UnitText("Save"));
        // When cancelling, the same button opens a continuation order's line for viewing but
        // cancels a line of any other order, so caption and help topic change together.
        EditItemBtn->SetCaption(UnitText(continuationType ? "View" : "CancelLine"));
        EditItemBtn->SetHelpContext(continuationType ? 3472 : 3466);
        break;
    default:
        break;
    }
}

}  // namespace halvex
