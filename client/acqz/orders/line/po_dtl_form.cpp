/*
 * Opens, fills and tracks the window that edits one line of an order. OpenLine keeps pointers to
 * the order and the line, derives location, institution and currency, sets which controls may be
 * used, and loads the values through LoadLine or, for a renewal, through the lists and renewal
 * totals. BeforeShow then picks the first page and starts the search for the bibliographic record.
 * After that DetailWinControlChange turns user edits into changed flags. The two flags wired_ and
 * loading_ keep the form's own filling from counting as edits, so code that sets controls must
 * respect them.
 */
#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/line/po_dtl_form_internal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/line/distribution_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/opac/search/result_set_form.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;
namespace pm = po_line_money;
namespace pd = po_decimal;

// Named, not anonymous: unity builds put this file beside others with
// helpers of the same names.
namespace po_dtl_form_detail {

// Fallback wording for UnitText, used when the message lookup gives nothing usable. A key missing
// here is shown to the user as the bare key.
const std::map<std::string, std::string>& DtlUnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"NoCopiesCancelled", "No copies are selected for cancellation."},
        {"InvalidDate", "Invalid date was entered."},
        {"NoNotes", "There are no notes for this line item."},
        {"OK", "&OK"},
        {"InvalidStatus", "This status cannot be applied here."},
        {"NegativeValue", "The price of the item is a negative value."},
        {"NoCopies", "The line item has zero quantity."},
        {"SpecifySubLocation", "A sub-location must be specified for a serial order type."},
        {"InvalidAccount", "Invalid account entry."},
        {"InvalidFiscalYear", "Invalid fiscal year entry."},
        {"PercentNot100", "Percent must sum to 100%."},
        {"DupAccnt", "Cannot select duplicate accounts"},
    };
    return texts;
}

// The csDropDownList style lets the user pick only listed entries, so the item index is enough to
// tell the choice. Code here relies on that by keeping ids in vectors parallel to the items.
TComboBox* DtlCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

// A maxLength of 0 or less leaves the edit's own limit as it is.
TEdit* DtlEdit(TComponent* owner, const char* name, int maxLength)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

TOvelCurrencyEdit* DtlMoneyEdit(TComponent* owner, const char* name)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(GetSharedCurrencyController());
    return edit;
}

TTabSheet* DtlSheet(TComponent* owner, TPageControl* pages, const char* name, const std::string& caption)
{
    auto* sheet = new TTabSheet(owner);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
}

// With the checkbox a picker can express "no date" by being unchecked; SetUpOrderTypePages uses
// that for dates stored as 0.
TDateTimePicker* DtlPicker(TComponent* owner, const char* name, bool checkbox)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetShowCheckbox(checkbox);
    return picker;
}

// Items go in the same order as choices.Entries, so a combo index is also an index into Entries.
// Selected may be -1, which leaves the combo without a selection.
void FillChoices(TComboBox* combo, const THeaderChoices& choices)
{
    TStrings& items = combo->GetItems();
    items.Clear();
    for (const THeaderChoice& entry : choices.Entries) items.Add(entry.Text);
    combo->SetItemIndex(choices.Selected);
}

// Entries before from stay where they are, which keeps a leading "-------" on top. The comparison
// is by character code, so "Zoo" sorts before "apple". Selected is not adjusted, so sort first and
// select afterwards.
void SortChoices(THeaderChoices& choices, size_t from = 0)
{
    std::stable_sort(choices.Entries.begin() + static_cast<std::ptrdiff_t>(from), choices.Entries.end(),
                     [](const THeaderChoice& a, const THeaderChoice& b) { return a.Text < b.Text; });
}

// Compares without regard to case, one byte at a time. The size test comes first because
// std::equal reads as many characters from b as a has. The casts to unsigned char are needed since
// std::tolower is undefined for negative char values.
bool DtlSameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A line may have no unit price object at all; a null pointer then counts as a default amount, so
// callers need no check of their own.
TDecimalAmount UnitValue(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

// The order matters: the entry at index n belongs to material type n + 1. LoadLine depends on it
// when it turns the line's type into a combo index.
const char* const kMaterialKeys[] = {"Books", "Serials", "Maps", "Music", "ComputerFiles", "VisualMaterials",
                                     "MixedMaterials"};

}  // namespace po_dtl_form_detail

using namespace po_dtl_form_detail;

// The looked-up message is refused when it is empty, equals the key, or equals what
// GetUnitMessageKey gives, since each of these means no real text was found. Next comes the
// built-in text, and last the key itself, so the result is empty only for an empty key.
std::string TAcqzPO_DtlForm::UnitText(const std::string& key)
{
    const std::string text = GetUnitMessage(kDtlUnit, key);
    if (!text.empty() && text != key && text != GetUnitMessageKey(kDtlUnit, key)) return text;
    const auto found = DtlUnitDefaults().find(key);
    return found != DtlUnitDefaults().end() ? found->second : key;
}

// Defaulted here and not in the class, because destroying unique_ptr members such as statuses_ and
// accounts_ needs their complete types.
TAcqzPO_DtlForm::~TAcqzPO_DtlForm() = default;

// Defined by exclusion, so adding, updating and renewing all count as editing, and so would any
// new mode. A limited update is not included; code that allows it must test limitedUpdate_ as
// well.
bool TAcqzPO_DtlForm::IsEditMode() const { return mode_ != kView && mode_ != kDelete && mode_ != kCancel; }

// False until OpenLine has set order_.
bool TAcqzPO_DtlForm::IsContinuation() const
{
    return order_ && TAcquisitionsParameters::IsContinuationOrderType(order_->OrderType);
}

// Gives 0, meaning no distribution, unless the order is of type 0 and distribution has not been
// switched off for this line. Otherwise the parameter is read anew on each call.
int TAcqzPO_DtlForm::DistributionMode() const
{
    if (!order_ || order_->OrderType != 0 || distributionOff_) return 0;
    TAcquisitionsParameters acquisitions(GetConnection());
    return acquisitions.GetDistributionMode();
}

// Without a shared currency controller the amount is still shown, rounded or padded to digits_
// decimals but without the currency's own format.
std::string TAcqzPO_DtlForm::Money(pm::TTotal total) const
{
    if (TCurrencyController* controller = GetSharedCurrencyController()) return controller->FormatAmount(currency_, total);
    return pm::FromTotal(total).Rescaled(digits_).ToString();
}

// Text that is not a whole number counts as 0 copies, which makes Base 0 as well.
int64_t TAcqzPO_DtlForm::CopiesValue() const { return WholeNumber(CopiesEdit->GetText()).value_or(0); }
TDecimalAmount TAcqzPO_DtlForm::PriceValue() const { return EditAmount(UnitPriceEdit); }
TDecimalAmount TAcqzPO_DtlForm::DiscountValue() const { return EditAmount(DiscountEdit); }
TDecimalAmount TAcqzPO_DtlForm::SurchargeValue() const { return EditAmount(SurchargeEdit); }
// The label itself holds the total; there is no separate field, so whoever changes the total has
// to write it to TotalPriceLabel.
pm::TTotal TAcqzPO_DtlForm::TotalValue() const { return TotalPriceLabel->GetValue(); }
// Price times copies, before surcharge and discount: 12.50 with 3 copies gives 37.50.
TDecimalAmount TAcqzPO_DtlForm::Base() const { return pd::Multiply(PriceValue(), CopiesValue()); }

// --- opening -----------------------------------------------------------------------------

bool TAcqzPO_DtlForm::OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                         const TOrderLineWindowContext& context)
{
    if (!connection) return false;
    auto* window = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
    window->SetConnection(connection);
    // The limited update and copied order settings have to be in place before OpenLine, which
    // reads them for the control rules and the claims button. The callbacks are connected first
    // too, so they are set even if OpenLine closes the window.
    window->SetLimitedUpdate(context.LimitedUpdate);
    window->SetCopiedOrder(context.CopiedOrder);
    window->OnLineSaved = context.LineSaved;
    window->OnLineCancelRequested = context.LineCancelRequested;
    window->OnClosed = context.Closed;
    // On failure OpenLine has already closed the window, so there is nothing to undo here.
    if (!window->OpenLine(line, order, context.Renewal, context.Mode)) return false;
    window->SetUpdateRefused(context.UpdateRefused);
    return true;
}

bool TAcqzPO_DtlForm::OpenLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode)
{
    TConnection* connection = GetConnection();
    // Only the addresses are kept. The caller's order and line must live as long as this window
    // uses them.
    order_ = &order;
    line_ = &line;
    mode_ = mode;
    // An order without a location works as location 10000. Since 10000 % 10000 is 0,
    // FillAddressesAndLocations treats it as a library and not as a single location.
    location_ = order.Location == -1 ? 10000 : order.Location;
    institution_ = order.GetOrderInstitution(connection);
    // An order that names no institution takes the one its location belongs to, so location_ must
    // be settled before this.
    if (institution_ == -1) {
        TCirculationParameters circulation(connection);
        institution_ = circulation.GetInstitutionOfLocation(location_);
    }
    currency_ = po_fields::Trimmed(order.CurrencyCode);
    // Two decimals apply unless the controller knows the currency and gives another number.
    digits_ = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(currency_)) digits_ = format->GetDecimalDigits();
    previousDiscount_ = {};
    previousSurcharge_ = {};
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kLineStatusesNumber);
    {
        TStringList names;
        statuses_->ListStatuses(names);
        TStrings& items = StatusCombo->GetItems();
        items.Clear();
        statusIds_.clear();
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n))) {
                // The name and the id are added together, so statusIds_[n] always belongs to item
                // n of StatusCombo. An object that is not a status is skipped in both.
                items.Add(status->Name);
                statusIds_.push_back(status->Id);
            }
    }
    // Claims only for orders that went out or continue, never for a line
    // copied in from another order.
    const int32_t orderStatusType = statuses_->FindStatus(order.StatusId).StatusType;
    // Order types 2 and above pass whatever their status; types 0 and 1 need a status type from 5
    // to 7. The window must also be viewing or updating.
    ClaimsBtn->SetEnabled((mode_ == kView || mode_ == kUpdate) &&
                          ((orderStatusType >= 5 && orderStatusType <= 7) || order.OrderType > 1) && !line.Copied &&
                          !copiedOrder_);
    // Account edits work on a copy, leaving the line's own list alone. A line without accounts
    // gets an empty list, so accounts_ is never null after this point.
    accounts_ = line.GetAccounts() ? TXarAcqzPOAccountList::CreateCopy(line.GetAccounts())
                                   : std::make_unique<TXarAcqzPOAccountList>();
    renewal_ = renewal;
    RenewalSheet->SetTabVisible(renewal_);
    // State left from an earlier line is dropped here. distributionOff_ has to be cleared before
    // ApplyControlRules, because DistributionMode answers 0 while it is set.
    pendingGroups_.reset();
    pendingGroupCount_ = -1;
    distributionChanged_ = false;
    distributionOff_ = false;
    SetUpDistributionButton();
    ApplyControlRules();
    // While this is set DetailWinControlChange ignores its calls, so filling the controls does not
    // mark the line as changed.
    loading_ = true;
    // A renewal skips LoadLine, so its lists are filled here; the comma expression drops
    // FillLists' result and only LoadFiscalYears decides. For other modes LoadLine does both steps
    // itself.
    const bool loaded = renewal_ ? (FillLists(), true) && LoadFiscalYears() : LoadLine();
    if (loaded) {
        if (renewal_) {
            RenewalTotals();
            RefreshAccountList();
        }
        SetUpOrderTypePages();
    }
    loading_ = false;
    if (!loaded) {
        Close();
        return false;
    }
    // Set only after a successful load; from here on control changes count as the user's edits.
    wired_ = true;
    // The form keeps its own copy of the title data. A dropped record replaces these copies and
    // leaves the line's fields as they are.
    standardNumber_ = line.StandardNumber;
    author_ = line.Author;
    title_ = line.Title;
    bibId_ = line.BibId;
    const bool request = line.PurchaseRequestId != -1;
    for (TControl* control : std::initializer_list<TControl*>{RequestIdCaption, RequestIdLabel, BranchReferenceCaption,
                                                              BranchReferenceLabel})
        control->SetVisible(request);
    RequestIdLabel->SetCaption(request ? std::to_string(line.PurchaseRequestId) : std::string());
    BranchReferenceLabel->SetCaption(line.BranchReferenceNumber);
    ShowNotesCaption();
    // Comes last because BeforeShow reads what was set above, among it currency_, renewal_ and
    // volumes_.
    Show();
    return true;
}

// Three grades of access are applied: edit for the full editing modes, open for those plus a
// limited update, and cancelling for cancelling a line that is not a continuation. It runs before
// the values are loaded, and LoadLine and SetUpOrderTypePages narrow some of its results
// afterwards.
void TAcqzPO_DtlForm::ApplyControlRules()
{
    const bool edit = IsEditMode();
    const bool open = edit || limitedUpdate_;
    UnitPriceEdit->SetReadOnly(!edit && !limitedUpdate_);
    CopiesEdit->SetReadOnly(!edit && !limitedUpdate_);
    for (TControl* control :
         std::initializer_list<TControl*>{DueDateTimePicker, BarcodeEdit, DiscountEdit, SurchargeEdit})
        control->SetEnabled(open);
    for (TControl* control : std::initializer_list<TControl*>{StatusCombo, SubjectCombo, ShipToCombo, LocationCombo,
                                                              VendorTitleEdit, CollectionCombo, SourceCombo,
                                                              MaterialCombo})
        control->SetEnabled(edit);
    const bool cancelling = mode_ == kCancel && !IsContinuation();
    for (TControl* control :
         std::initializer_list<TControl*>{CancelQtyLabel, CancelQtyEdit, CancelQtyUpDown, ReceivedLabel, ReceivedEdit})
        control->SetVisible(cancelling);
    // With distribution mode 1 places and copies are not typed in here. This must follow the
    // general rules above, which would otherwise enable the two combos again.
    if (DistributionMode() == 1) {
        ShipToCombo->SetEnabled(false);
        LocationCombo->SetEnabled(false);
        CopiesEdit->SetEnabled(false);
    }
    // Accounts are open to full editing only; a limited update cannot touch them.
    for (TControl* control : std::initializer_list<TControl*>{AddAccountBtn, DeleteAccountBtn, FiscalCombo, AccountCombo})
        control->SetEnabled(edit);
    PercentEdit->SetReadOnly(!edit);
    AmountEdit->SetReadOnly(!edit);
    EnumerationMemo->SetEnabled(open);
    // A first setting only: SetUpOrderTypePages later hides the pickers for orders that are not of
    // type 1.
    for (TDateTimePicker* picker : {StartPicker, EndPicker}) picker->SetVisible(open);
    CancelPicker->SetVisible(open || mode_ == kCancel);
    // Notes: outside editing only when there are some to read.
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    const bool hasNotes = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetEnabled(edit || limitedUpdate_ || (mode_ == kCancel && !IsContinuation()) || hasNotes);
    // Save and Cancel.
    const bool spent = IsContinuation() && line_ && line_->ReceivedQuantity >= line_->Quantity && line_->Quantity > 0;
    // A continuation line received in full can no longer be saved, whatever the mode, so this case
    // is tested first. With quantity 2 and 2 received it applies; with quantity 0 and 0 received
    // it does not, thanks to the last condition in spent.
    if (spent) {
        DoneBtn->SetEnabled(false);
        AccountSheet->SetEnabled(false);
        CancelBtn->SetCaption(UnitText("OK"));
    } else if (edit || cancelling) {
        CancelBtn->SetCaption("&Cancel");
        DoneBtn->SetEnabled(true);
    } else {
        DoneBtn->SetEnabled(false);
        // A limited update keeps the caption it has, since the user may still make changes that
        // can be given up.
        if (!limitedUpdate_) CancelBtn->SetCaption(UnitText("OK"));
    }
}

// Fills the controls from the line for every mode but renewal. The lists must be filled before
// anything is selected in them, and false means the window cannot open.
bool TAcqzPO_DtlForm::LoadLine()
{
    TXarAcqzPODetail& line = *line_;
    // Unlike accounts_, credits_ stays null when the line has none, and the credits page is then
    // hidden.
    credits_ = line.GetCredits() ? TXarCreditList::CreateCopy(line.GetCredits()) : nullptr;
    CreditsSheet->SetTabVisible(credits_ != nullptr);
    ShowCredits();
    if (!FillLists() || !LoadFiscalYears()) return false;
    // Overrides ApplyControlRules, which has enabled the combo in the editing modes.
    if (IsContinuation()) StatusCombo->SetEnabled(false);
    // A due date of 0 means none is stored; the picker then starts at today.
    DueDateTimePicker->SetDate(line.DueDate != 0 ? line.DueDate : Date());
    UnitPriceEdit->SetCurrencyCode(line.GetUnitPrice() ? line.GetUnitPrice()->GetCurrencyCode() : currency_);
    SetEditAmount(UnitPriceEdit, UnitValue(line.GetUnitPrice()));
    previousPrice_ = UnitValue(line.GetUnitPrice());
    int64_t copies = line.Quantity;
    const TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    if (TAcqAllowMultipleLocationsFlag::IsSet(GetConnection()) && mode_ == kAdd && order_->OrderType != 5 && places &&
        places->Count() > 0) {
        // For a line being added with several locations, the copies are the sum over those
        // locations and not the line's quantity: 2 in one and 3 in another give 5.
        copies = 0;
        for (int i = 0; i < places->Count(); ++i) copies += places->GetLocation(i).Copies;
    }
    CopiesEdit->SetText(std::to_string(copies));
    previousCopies_ = copies;
    InitialDiscountAndSurcharge();
    MusicNumberEdit->SetText(line.MusicPublisherNumber);
    TitleLabel->SetCaption(line.Title);
    TotalPriceLabel->SetCurrencyCode(currency_);
    if (mode_ == kCancel && !IsContinuation()) {
        // When cancelling, the total shows what remains to be paid if everything open is
        // cancelled. With quantity 5 and 2 received, 3 are open and the total is the price times
        // 2. The max keeps open at 0 when more arrived than was ordered.
        const int64_t open = std::max<int64_t>(0, line.Quantity - line.ReceivedQuantity);
        TotalPriceLabel->SetValue(pm::ToTotal(pd::Multiply(PriceValue(), line.Quantity - open)));
    } else {
        // Surcharge is added and discount taken off only if the line has them: 3 copies at 10.00
        // with surcharge 2.00 and discount 1.50 give 30.50. InitialDiscountAndSurcharge has to run
        // before this, as the previous values are used.
        TDecimalAmount total = pd::Multiply(PriceValue(), line.Quantity);
        if (line.GetSurcharge()) total = pd::Add(total, previousSurcharge_);
        if (line.GetDiscount()) total = pd::Subtract(total, previousDiscount_);
        TotalPriceLabel->SetValue(pm::ToTotal(total));
    }
    // The lists' current values.
    subjects_.Selected = subjects_.IndexOfId(line.SubjectCodeId);
    // An unknown subject code falls back to the first in the list; an empty list leaves nothing
    // selected.
    if (subjects_.Selected < 0 && !subjects_.Entries.empty()) subjects_.Selected = 0;
    FillChoices(SubjectCombo, subjects_);
    SelectStatus();
    // A ship-to address the user may not choose: the first listed one,
    // which the line takes on Save.
    shipTo_.Selected = line.ShipToId == -1 ? -1 : shipTo_.IndexOfId(line.ShipToId);
    if (line.ShipToId != -1 && shipTo_.Selected < 0 && !shipTo_.Entries.empty()) shipTo_.Selected = 0;
    FillChoices(ShipToCombo, shipTo_);
    // No source selects the "-------" entry, which FillLists keeps at index 0.
    sourceChoices_.Selected = line.SourceOfSelectionId == -1 ? 0 : sourceChoices_.IndexOfId(line.SourceOfSelectionId);
    FillChoices(SourceCombo, sourceChoices_);
    collections_.Selected = collections_.IndexOfId(line.CollectionCodeId);
    if (collections_.Selected < 0) collections_.Selected = 0;
    FillChoices(CollectionCombo, collections_);
    // Types 1 to 7 map to indexes 0 to 6, so type 2 selects "Serials"; any other value selects the
    // "-------" at index 7.
    MaterialCombo->SetItemIndex(line.MaterialType >= 1 && line.MaterialType <= 7 ? line.MaterialType - 1 : 7);
    VendorTitleEdit->SetText(line.VendorTitleId);
    BarcodeEdit->SetText(line.RequestorBarcode);
    if (mode_ == kCancel && !IsContinuation()) {
        // For order type 1, or when nothing has arrived, the whole quantity can be cancelled and
        // received shows 0. Otherwise only the rest can: quantity 5 with 2 received gives a limit
        // and starting value of 3.
        const bool none = order_->OrderType == 1 || line.ReceivedQuantity == 0;
        const int open = none ? line.Quantity : std::max(0, line.Quantity - line.ReceivedQuantity);
        CancelQtyUpDown->SetMin(0);
        CancelQtyUpDown->SetMax(open);
        CancelQtyUpDown->SetPosition(open);
        CancelQtyEdit->SetText(std::to_string(open));
        ReceivedEdit->SetText(none ? "0" : std::to_string(line.ReceivedQuantity));
    }
    RefreshAccountList();
    return true;
}

// Selects the line's stored status, also to put it back after a refused choice. When cancelling,
// the status of type 6 is taken instead. An id that is not listed falls back to the default
// status, and if that is missing too, nothing is selected.
void TAcqzPO_DtlForm::SelectStatus()
{
    int32_t id = line_->StatusId;
    if (mode_ == kCancel) id = statuses_->FindStatusByType(6).Id;
    auto found = std::find(statusIds_.begin(), statusIds_.end(), id);
    if (found == statusIds_.end())
        found = std::find(statusIds_.begin(), statusIds_.end(), statuses_->GetDefaultStatus().Id);
    StatusCombo->SetItemIndex(found == statusIds_.end() ? -1 : static_cast<int>(found - statusIds_.begin()));
}

// Fills both combos' choices from the order's location and institution, the user's rights and the
// address mode. Only the location is selected here; LoadLine selects the ship-to address.
void TAcqzPO_DtlForm::FillAddressesAndLocations()
{
    TConnection* connection = GetConnection();
    const bool superUser = TAcqSuperUserFlag::IsSet(connection);
    TAcquisitionsParameters acquisitions(connection);
    const int32_t addressMode = acquisitions.GetParameter10062();
    const IListPtr list = po_header::ListOrderAddresses(connection, superUser, addressMode, location_, institution_);
    const TInstitutions institutions(connection);
    shipTo_ = {};
    for (const auto& address : ListItems<IAcqAddress>(list)) {
        const std::string symbol = institutions.FindInstitution(address->GetInstitutionId()).Symbol;
        shipTo_.Entries.push_back({po_header::AddressText(address->GetName(), symbol, superUser), address->GetId()});
    }
    SortChoices(shipTo_);

    TLocationList all(connection, -1);
    TStringList names;
    // Address mode 1 ties an ordinary user to the order's own location or library; everyone else
    // gets all accessible locations.
    if (!superUser && addressMode == 1) {
        // A remainder means a single location: 20003 leaves 3 and offers just that one, while
        // 20000 leaves 0 and lists the library's locations.
        if (location_ % 10000 != 0) {
            if (const TLocationItem* item = all.FindLocation(location_))
                names.AddObject(item->Name, const_cast<TLocationItem*>(item));
        } else {
            all.ListLocationsOfLibrary(location_, names);
        }
    } else {
        all.ListAccessibleLocations(names);
    }
    locations_ = {};
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(names.GetObject(i)))
            locations_.Entries.push_back({item->Name, item->Id});
    // Only the list of accessible locations is sorted; under address mode 1 an ordinary user's
    // list keeps the order it came in.
    if (superUser || addressMode != 1) SortChoices(locations_);
    // Orders of type 1 get no "-------" entry, as they need a real location. It is inserted after
    // sorting so that it stays first.
    if (order_->OrderType != 1) locations_.Entries.insert(locations_.Entries.begin(), {"-------", -1});
    SelectLocation();
}

// The line's own location comes first, then the order's location for type 1, else the "-------"
// entry.
void TAcqzPO_DtlForm::SelectLocation()
{
    int selected = -1;
    if (line_->LocationId != -1)
        selected = locations_.IndexOfId(line_->LocationId);
    else if (order_->OrderType == 1)
        selected = locations_.IndexOfId(location_);
    else
        selected = mode_ == kAdd ? 0 : locations_.IndexOfId(-1);
    if (selected < 0) {
        // A viewed line whose location is not listed must not seem to have the first real one, so
        // "-------" is put in front and selected. In other modes the first entry is taken as it
        // stands.
        if (mode_ == kView && locations_.IndexOfId(-1) < 0)
            locations_.Entries.insert(locations_.Entries.begin(), {"-------", -1});
        selected = locations_.Entries.empty() ? -1 : 0;
    }
    locations_.Selected = selected;
    FillChoices(LocationCombo, locations_);
}

bool TAcqzPO_DtlForm::FillLists()
{
    TConnection* connection = GetConnection();
    FillAddressesAndLocations();
    // Must exist before LoadFiscalYears, which both callers run after this method.
    fiscalYears_ = std::make_unique<TFiscalYearManager>(connection);

    subjects_ = {};
    // Without a manager or codes the list stays empty, and LoadLine then selects no subject.
    if (const IAcqSubjectCodeManagerPtr manager = TAcqSubjectCodeManagerFactory::GetManager(connection))
        if (const IListPtr codes = manager->GetInstitutionSubjectCodes(institution_))
            for (const auto& code : ListItems<IAcqSubjectCode>(codes))
                subjects_.Entries.push_back({code->GetName(), code->GetId()});
    SortChoices(subjects_);

    collections_ = {};
    {
        TCollectionCodeList codes(connection);
        TNamedEntries<const TCollectionCode*> named;
        codes.GetNames(named);
        for (const auto& [name, code] : named)
            if (code) collections_.Entries.push_back({name, code->Code});
        // Sorted first, then the "-------" entry goes in front; LoadLine falls back on it at index
        // 0.
        SortChoices(collections_);
        collections_.Entries.insert(collections_.Entries.begin(), {"-------", -1});
    }

    // Sources of selection: the super user's of every institution with its
    // name in front, else the current institution's; deleted ones only
    // when the line is read or updated.
    sources_ = std::make_unique<TSourceOfSelectionList>(connection);
    sourceChoices_ = {};
    sourceChoices_.Entries.push_back({"-------", -1});
    TStringList names;
    const bool withDeleted = mode_ == kView || mode_ == kUpdate;
    if (TAcqSuperUserFlag::IsSet(connection)) {
        const TInstitutions institutions(connection);
        for (int i = 0; i < institutions.GetCount(); ++i) {
            const TInstitutionItem& item = institutions.GetItem(i);
            // With the institution's name leading the text, the later sort also groups the sources
            // by institution.
            const std::string prefix = "(" + item.Name + ") ";
            if (withDeleted)
                sources_->AddWithPrefix(names, item.Id, prefix);
            else
                sources_->AddActiveWithPrefix(names, item.Id, prefix);
        }
    } else {
        TCirculationParameters circulation(connection);
        if (withDeleted)
            sources_->ListForInstitution(names, circulation.GetInstitution());
        else
            sources_->ListActiveForInstitution(names, circulation.GetInstitution());
    }
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* source = dynamic_cast<const TSourceOfSelection*>(names.GetObject(i)))
            sourceChoices_.Entries.push_back({names.Get(i), source->Id});
    // Starts at 1 so that "-------" keeps index 0.
    SortChoices(sourceChoices_, 1);

    TStrings& materials = MaterialCombo->GetItems();
    materials.Clear();
    for (const char* key : kMaterialKeys) materials.Add(GetNewMessage(key));
    materials.Add("-------");
    // A renewal does not run LoadLine, so the combo needs a valid selection from here.
    MaterialCombo->SetItemIndex(7);
    return true;
}

// Decides which pages and date controls the order type gets. It runs after loading and after
// ApplyControlRules, whose picker visibility it overrides.
void TAcqzPO_DtlForm::SetUpOrderTypePages()
{
    const int32_t type = order_->OrderType;
    EnumerationSheet->SetTabVisible(type != 0 && type != 5);
    EnumerationMemo->SetText(line_->Enumeration);
    const bool serial = type == 1;
    for (TControl* control : std::initializer_list<TControl*>{StartPicker, EndPicker, CancelPicker, StartDateLabel,
                                                              EndDateLabel, CancelDateLabel})
        if (!serial) control->SetVisible(false);
    if (serial) {
        const bool open = IsEditMode() || limitedUpdate_;
        // Shows either the picker or the label for a date, never both. A date of 0 unchecks the
        // picker and empties the label; the picker's date is set only when there is one.
        const auto show = [open](TDateTimePicker* picker, TLabel* label, TDateTime date, bool pickerShown) {
            picker->SetVisible(pickerShown);
            label->SetVisible(!pickerShown);
            if (pickerShown) {
                picker->SetChecked(date != 0);
                if (date != 0) picker->SetDate(date);
            }
            label->SetCaption(date != 0 ? FormatDateTime("ddddd", date) : std::string());
            (void)open;
        };
        show(StartPicker, StartDateLabel, line_->SubscriptionStart, open);
        show(EndPicker, EndDateLabel, line_->SubscriptionEnd, open);
        // The cancel date can also be entered while cancelling, when the other two dates are only
        // shown.
        show(CancelPicker, CancelDateLabel, line_->SubscriptionCancelDate, open || mode_ == kCancel);
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    const IListPtr types = enriched ? enriched->GetTypes(institution_) : nullptr;
    EnrichedSheet->SetTabVisible(types && types->Count() > 0);
    VolumeSheet->SetTabVisible(false);
    LocationsSheet->SetTabVisible(false);
    // BeforeShow takes a non-null volumes_ as the sign of a multi-volume line, so it must be empty
    // unless SetUpVolumePage fills it again.
    volumes_.reset();
    places_.reset();
    // Type 5 gets volumes, but neither page when renewed. Other types get the locations page only
    // if the flag allows several locations.
    if (type == 5 && !renewal_)
        SetUpVolumePage();
    else if (type != 5 && TAcqAllowMultipleLocationsFlag::IsSet(GetConnection()))
        SetUpLocationsPage();
}

// Starts the record search, then chooses the opening page and the first control. Focus is set only
// in the editing modes.
void TAcqzPO_DtlForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SearchBibRecord();
    OuterPages->SetActivePage(OrderInfoSheet);
    // Setting the currency code may report a change of the price edit; loading_ keeps that from
    // marking the line as changed.
    loading_ = true;
    UnitPriceEdit->SetCurrencyCode(currency_);
    loading_ = false;
    if (renewal_) {
        LineItemPageControl->SetActivePage(RenewalSheet);
        HeaderSheet->SetTabVisible(false);
        if (IsEditMode()) SetActiveControl(RenewalPriceEdit);
    } else if (volumes_) {
        // A multi-volume line opens on its volumes, "Set" first.
        LineItemPageControl->SetActivePage(VolumeSheet);
        VolumeUnitPriceEdit->SetCurrencyCode(currency_);
        if (IsEditMode()) SetActiveControl(SetCheckBox);
    } else {
        LineItemPageControl->SetActivePage(HeaderSheet);
        if (IsEditMode()) SetActiveControl(UnitPriceEdit);
    }
}

// --- the bibliographic record ------------------------------------------------------------

void TAcqzPO_DtlForm::SearchBibRecord()
{
    // After a relink the new record is searched, not the one the line still names. Ids of 0 or
    // less start no search.
    const int32_t id = bibRelinked_ ? bibId_ : line_->BibId;
    if (id <= 0 || !GetConnection()) return;
    // The callback holds a bare pointer to this form, so it may run only while the form exists.
    bibSearch_ = po_line_editor::SearchLineRecord(*GetConnection(), id,
                                                  [this](const TMARCRec& record) { ShowBibRecord(record); }, this);
}

void TAcqzPO_DtlForm::ShowBibRecord(const TMARCRec& record)
{
    ShowRecordInView(GetConnection(), kLineRecordView, record, *BibInfoListBox);
}

// Relinks the line to a dropped MARC record. True is returned only when the relink took place;
// other objects are refused without a message.
bool TAcqzPO_DtlForm::BibInfoListBoxDragDrop(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record) return false;
    // A limited update may relink although its mode is viewing; all other viewing, cancelling and
    // renewing is refused.
    if (!(mode_ == kAdd || mode_ == kUpdate || (mode_ == kView && limitedUpdate_))) {
        MessageDlg(GetFormMessage(this, CannotReLinkBib), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    const std::optional<po_line_editor::TRelinkedTitle> relinked = po_line_editor::RelinkedTitle(
        *record, !line_->StandardNumber.empty(),
        {GetFormMessage(this, NoTitleInfo), GetFormMessage(this, NoAuthorInfo), GetFormMessage(this, NoIsbn)});
    if (!relinked) return false;
    // Everything has been checked by now, so the four values change together or not at all.
    bibId_ = relinked->BibId;
    title_ = relinked->Title;
    author_ = relinked->Author;
    standardNumber_ = relinked->StandardNumber;
    ShowBibRecord(*record);
    BringToFront();
    lineChanged_ = true;
    // Makes SearchBibRecord use bibId_ from now on.
    bibRelinked_ = true;
    DoneBtn->SetEnabled(true);
    CancelBtn->SetCaption("&Cancel");
    return true;
}

// --- tracking changes --------------------------------------------------------------------

void TAcqzPO_DtlForm::MarkChanged()
{
    lineChanged_ = true;
    DoneBtn->SetEnabled(true);
}

// Shared change handler: the control passed in decides which flags are set. The flags record which
// single fields changed where the line as a whole is not open to editing.
void TAcqzPO_DtlForm::DetailWinControlChange(TObject* control)
{
    if (!wired_ || loading_ || !line_) return;
    lineChanged_ = true;
    // Copies, price, discount and surcharge are tracked one by one when viewing, where a limited
    // update can change them, and when updating a continuation. In an ordinary update lineChanged_
    // alone is set.
    const bool quantityMode = mode_ == kView || (mode_ == kUpdate && IsContinuation());
    if (control == StatusCombo && StatusCombo->GetItemIndex() >= 0 && (mode_ == kAdd || mode_ == kUpdate)) {
        // Status types 5, 6, 7 and 10 cannot be chosen by hand; after the message the line's
        // stored status is selected again.
        const int32_t type = statuses_->FindStatus(statusIds_[StatusCombo->GetItemIndex()]).StatusType;
        if (type == 5 || type == 6 || type == 7 || type == 10) {
            MessageDlg(UnitText("InvalidStatus"), TMsgDlgType::mtError, mbOK);
            SelectStatus();
        }
    }
    if (control == DueDateTimePicker && mode_ == kView) {
        dueDateChanged_ = true;
        MarkChanged();
    }
    if (control == BarcodeEdit && BarcodeEdit->GetText() != line_->RequestorBarcode) {
        barcodeChanged_ = true;
        if (mode_ == kView) MarkChanged();
    }
    if (control == CopiesEdit && quantityMode) {
        copiesChanged_ = true;
        MarkChanged();
    }
    if (control == UnitPriceEdit && quantityMode) {
        priceChanged_ = true;
        MarkChanged();
    }
    if ((control == DiscountEdit || control == SurchargeEdit) && quantityMode) {
        if (control == DiscountEdit) {
            // Remembers the new value, as LoadLine's total and later steps work from the previous
            // discount and surcharge.
            previousDiscount_ = DiscountValue();
            discountChanged_ = true;
        } else {
            previousSurcharge_ = SurchargeValue();
            surchargeChanged_ = true;
        }
        MarkChanged();
    }
    if (control == EnumerationMemo && mode_ == kView) {
        enumerationChanged_ = true;
        MarkChanged();
    }
    if (mode_ == kView) {
        if (control == StartPicker) startChanged_ = true;
        if (control == EndPicker) endChanged_ = true;
        if (control == CancelPicker) cancelChanged_ = true;
        if (control == StartPicker || control == EndPicker || control == CancelPicker) MarkChanged();
    }
    // Renewal copies are passed on to CopiesEdit only when they read as a whole number, so an
    // emptied or half-typed edit leaves the totals alone. copiesChanged_ is set by hand because
    // quantityMode is false in this mode.
    if (control == RenewalCopiesEdit && mode_ == kRenew && WholeNumber(RenewalCopiesEdit->GetText())) {
        CopiesEdit->SetText(RenewalCopiesEdit->GetText());
        copiesChanged_ = true;
        MarkChanged();
        RenewalTotals();
    }
    // The renewal price goes the same way into UnitPriceEdit, and the totals are worked out only
    // after both the value and its flag are set.
    if (control == RenewalPriceEdit && mode_ == kRenew) {
        SetEditAmount(UnitPriceEdit, EditAmount(RenewalPriceEdit));
        priceChanged_ = true;
        MarkChanged();
        RenewalTotals();
    }
}

}  // namespace halvex
