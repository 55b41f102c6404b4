/*
 * Collects an order number and the choices that go with it, then gets a new, copied, renewed or
 * existing purchase order and hands it to the order window. RetrieveBtnClick checks the input and
 * either asks for a new number or searches; a found order goes through Decide, which picks the
 * question or path that follows. Replies arrive in HandleServerMessage, which tells what they
 * answer from mode_, copy_ and closing_, so these must be right before a request is sent. order_
 * carries the order between the steps until ShowInOrderWindow moves it out and closes the form.
 */
#include "client/acqz/orders/window/po_request_form.h"

#include <algorithm>
#include <map>
#include <utility>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/qel_assign_account.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

// Named, not anonymous: unity builds put this file beside others with
// helpers of the same names.
namespace po_request_form_detail {

constexpr const char* kRequestUnit = "TAcqzPORequestForm";
constexpr const char* kRequestOrdersDatabase = "DEFAULT-ORDERS";
// First entry of the prefix list, standing for no prefix.
constexpr const char* kRequestPlaceholder = "-------";
constexpr int32_t kRequestStatusesNumber = 10002;

// Built-in texts that UnitText falls back on. The keys must match those passed to UnitText,
// because a key found neither in the message lookup nor here is shown to the user as it stands.
const std::map<std::string, std::string>& RequestUnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"AddPORequest", "Add PO Request"},
        {"CopyPORequest", "Copy PO Request"},
        {"ViewPORequest", "View PO Request"},
        {"UpdatePORequest", "Update PO Request"},
        {"DeletePORequest", "Delete PO Request"},
        {"RenewPORequest", "Renew PO Request"},
        {"CancelPORequest", "Cancel PO Request"},
        {"SelectVendor", "You must first select a vendor."},
        {"EnterPONumber", "You must first enter a purchase order number."},
        {"SelectOrderType", "You must first select an order type."},
        {"SelectPaymentType", "You must first select a payment type."},
        {"NotSerialOrder", "Only Serial orders can be renewed"},
        {"CannotUpdate",
         "This order has been transmitted. You may add/update claims, notes, reminders or change a line item's due "
         "date, requestor barcode, unit price, copies, discount amount, surcharge amount or enumeration information. "
         "Do you want to continue?"},
        {"QEL_CannotUpdate",
         "This order has been transmitted. You may add/update claims, notes, reminders or change a line item's due "
         "date, barcode, unit price, copies, discount amount, surcharge amount, shipping method, treatment or "
         "enumeration information. Do you want to continue?"},
        {"UnknownData", "Unknown data type was returned by the server."},
    };
    return texts;
}

// The general message module's text, or the built-in one where the module
// has none.
std::string RequestGeneralText(const char* key, const char* fallback)
{
    // An answer equal to the key counts as no text, so a missing "InvalidID" shows the fallback
    // sentence and not the bare word.
    const std::string text = GetNewMessage(key);
    return text.empty() || text == key ? fallback : text;
}

// The csDropDownList style keeps the user to the listed entries, so the item index alone tells the
// choice. The vendor combo is not built here because it also takes typed text.
TComboBox* NewRequestList(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TEdit* NewRequestNumberEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    // "#" never becomes part of a number.
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        // A key set to 0 is swallowed before the edit takes it.
        if (key == U'#') key = 0;
    };
    return edit;
}

// Names by their letters, case folded (a to z only).
bool RequestFoldedLess(const std::string& a, const std::string& b)
{
    // Bytes are compared unsigned, so letters outside ASCII sort after A to Z and not before them.
    // "Main" and "MAIN" come out equal, neither less than the other, which leaves their order to
    // the caller's stable sort.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

// The switches of the window's own connection: order-number prefixes (139)
// and the customer database mode (156).
bool RequestUsesPrefixes(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 139); }
bool RequestCustomerDatabase(IParameterSource* connection) { return parameter_flags::ReadFlag(connection, 156); }

// Update (2), delete (3), renew (4) and cancel (6) fetch the order with a lock; view (1) and the
// copy (0) read without one. SearchOrder asks for the lock by this test and HandleRetrievedOrder
// notes the id to unlock by it, so both must go on using the same one.
bool RequestLocksOrder(uint8_t mode) { return mode == 2 || mode == 3 || mode == 4 || mode == 6; }

}  // namespace po_request_form_detail

using namespace po_request_form_detail;

namespace po_request {

// Status types 5, 6 and 7 count, both ends included, while 4 and 8 do not. A continuation order
// type answers false whatever its status.
bool IsTransmitted(int32_t orderType, int32_t statusType)
{
    return !TAcquisitionsParameters::IsContinuationOrderType(orderType) && statusType >= 5 && statusType <= 7;
}

// Works on the facts alone, with no dialog and no request, and gives one decision per order. The
// order of the tests is the priority: an update of a non-continuation order with status type 5 and
// restricted access matches two tests, but only the transmitted question is asked.
TDecision Decide(const TOrderFacts& facts)
{
    // This stands before the copy and renew tests because only order type 1 may be renewed; placed
    // after them it would never be reached.
    if (facts.Mode == 4 && facts.OrderType != 1) return TDecision::NotSerial;
    if (facts.Copy) return TDecision::Copy;
    if (facts.Mode == 4) return TDecision::Renew;
    if (facts.Mode == 2) {
        if (IsTransmitted(facts.OrderType, facts.StatusType)) return TDecision::AskTransmitted;
        if (facts.OthersDraft) return TDecision::AskDraft;
        if (facts.AccessRestricted) return TDecision::AskAccess;
    }
    // Delete goes by the status alone and does not use IsTransmitted. A continuation order with
    // status type 6 therefore gets the question here, while an update of the same order does not
    // ask about transmission.
    if (facts.Mode == 3 && facts.StatusType >= 5 && facts.StatusType <= 7) return TDecision::AskDelete;
    // For a cancel, status types 6 and 7 are already canceled and anything below 5 is not yet
    // ordered. So 4 gives AskNotOrdered, 5 falls through to Open, 6 gives AskCanceled and 8 falls
    // through to Open again.
    if (facts.Mode == 6 && (facts.StatusType == 6 || facts.StatusType == 7)) return TDecision::AskCanceled;
    if (facts.Mode == 6 && facts.StatusType < 5) return TDecision::AskNotOrdered;
    return TDecision::Open;
}

}  // namespace po_request

// Tries the message lookup, then the built-in texts, and last answers the key itself, so an
// unknown key shows up on the screen under its own name.
std::string TAcqzPORequestForm::UnitText(const std::string& key)
{
    const std::string text = GetUnitMessage(kRequestUnit, key);
    // Without an entry the lookup answers its own key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(kRequestUnit, key)) return text;
    const auto found = RequestUnitDefaults().find(key);
    return found != RequestUnitDefaults().end() ? found->second : key;
}

// Creates the controls for every mode once; Layout then shows and places those the current mode
// needs. The lists stay empty until a connection is set and LoadLists runs, so Layout has to cope
// with having no connection.
TAcqzPORequestForm::TAcqzPORequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzPORequestForm");
    SetCaption("PO Request");
    OrderNumberLabel = acq_controls::Label(this, "OrderNumberLabel", "Order Number:");
    OrderNumberEdit = NewRequestNumberEdit(this, "OrderNumberEdit");
    OrderNumberLabel->SetFocusControl(OrderNumberEdit);
    NewOrderNumberLabel = acq_controls::Label(this, "NewOrderNumberLabel", "New Order Number: ");
    NewOrderNumberEdit = NewRequestNumberEdit(this, "NewOrderNumberEdit");
    NewOrderNumberLabel->SetFocusControl(NewOrderNumberEdit);
    OrderPrefixLabel = acq_controls::Label(this, "OrderPrefixLabel", "Order Prefix:");
    OrderPrefixCombo = NewRequestList(this, "OrderPrefixCombo");
    OrderPrefixLabel->SetFocusControl(OrderPrefixCombo);
    OrderTypeLabel = acq_controls::Label(this, "OrderTypeLabel", "Order Type:");
    OrderTypeCombo = NewRequestList(this, "OrderTypeCombo");
    OrderTypeLabel->SetFocusControl(OrderTypeCombo);
    PaymentTypeLabel = acq_controls::Label(this, "PaymentTypeLabel", "Payment Type:");
    PaymentTypeCombo = NewRequestList(this, "PaymentTypeCombo");
    PaymentTypeLabel->SetFocusControl(PaymentTypeCombo);
    VendorLabel = acq_controls::Label(this, "VendorLabel", "Vendor:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    VendorCombo->SetStyle(TComboBoxStyle::csDropDown);
    VendorCombo->SetMinSize(260, 0);
    // The vendor box accepts free text, so leaving it has to turn what was typed into a list
    // choice or into none.
    VendorCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    VendorLabel->SetFocusControl(VendorCombo);
    LocationLabel = acq_controls::Label(this, "LocationLabel", "Location:");
    LocationCombo = NewRequestList(this, "LocationCombo");
    LocationCombo->OnChange = [this](TObject*) { LocationComboChange(); };
    LocationLabel->SetFocusControl(LocationCombo);
    ExchangeOrderCheck = new TCheckBox(this);
    ExchangeOrderCheck->SetName("ExchangeOrderCheck");
    ExchangeOrderCheck->SetCaption("Exchange Order");
    RetrieveBtn = new TButton(this);
    RetrieveBtn->SetName("RetrieveBtn");
    RetrieveBtn->SetCaption("&Retrieve");
    RetrieveBtn->SetDefault(true);
    RetrieveBtn->OnClick = [this](TObject*) { RetrieveBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { CloseWindow(); };

    // These objects carry the built-in wording; the text shown is read through GetFormMessage at
    // the moment of use, not kept from here.
    CannotCancel = new TMessageString(this, "CannotCancel", "This order is already canceled.  Do you want to view it?");
    CannotDelete = new TMessageString(this, "CannotDelete",
                                      "You cannot delete the purchase order because it has already been transmitted. "
                                      "It can only be canceled.  Do you want to view the purchase order?");
    NotOrdered = new TMessageString(this, "NotOrdered",
                                    "This order is not yet transmitted and cannot be canceled.  Do you want to view it?");
    AccountAccessDenied = new TMessageString(
        this, "AccountAccessDenied",
        "Update Access Denied: User does not have access to account(s) or location(s). You may add/update claims, "
        "notes, and reminders or change a line item's due date. Do you want to continue?");
    NewPrefixLabel = new TMessageString(this, "NewPrefixLabel", "New Order Prefix:");
    OldOrderNumberLabel = new TMessageString(this, "OldOrderNumberLabel", "Old Order Number:");
    PrefixLocation = new TMessageString(this, "PrefixLocation", "Prefix and location must be from the same institution.");
    MergePORequest = new TMessageString(this, "MergePORequest", "Merge PO Request");
    CannotUpdateDraft = new TMessageString(this, "CannotUpdateDraft", "Cannot Update Draft: Do you want to continue?");
    CreateFromProfile = new TMessageString(this, "CreateFromProfile", "Create From Bib Profile");
    BlockedPORequest = new TMessageString(this, "BlockedPORequest", "Blocked Participant Request");
    ApprovalCopy = new TMessageString(this, "ApprovalCopy", "Approval Copy Received");
    NoDetailsToRenew =
        new TMessageString(this, "NoDetailsToRenew", "This order cannot be renewed because all lines are canceled.");
    NoAccessibleLocation = new TMessageString(this, "NoAccessibleLocation",
                                              "You have no accessible location to order for.");
    NoRecordsFound = new TMessageString(this, "NoRecordsFound", "No Records Found");

    // The first entry of the prefix combo points at this object, so the form keeps it as a member
    // that lasts as long as the list does.
    placeholder_ = std::make_unique<TPOPrefixesManager>();
    placeholder_->Id = -1;
    placeholder_->Prefix = kRequestPlaceholder;
    // The openers keep no pointer to the form, so closing it is what frees it.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    Layout();
}

// The controls go before the lists their entries point into.
TAcqzPORequestForm::~TAcqzPORequestForm() = default;

// Registers the form under its class name, so a window request can open it with a mode and a
// "copy" mark. A null answer means that no window came of the request.
void TAcqzPORequestForm::RegisterWindow()
{
    RegisterWindowFactory("TAcqzPORequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        TAcqzPORequestForm* form = Create(request.Connection);
        if (!form) return nullptr;
        // The copy mark goes in first because SetMode lays the form out and picks the caption from
        // it.
        form->SetCopy(request.HasMark("copy"));
        // A request without a mode (below 0) becomes 5, which SetMode stores without touching the
        // layout or the caption.
        form->SetMode(static_cast<uint8_t>(request.Mode < 0 ? 5 : request.Mode));
        return form;
    });
}

// Gives a form that has a connection and at least one accessible location, or null. Callers must
// test for null before they use the form.
TAcqzPORequestForm* TAcqzPORequestForm::Create(TConnection* connection)
{
    auto* form = ui::Create<TAcqzPORequestForm>(&Application());
    if (connection) form->SetConnection(connection);
    // The form's connection is tested, not the argument, so a null argument fails only where the
    // form has none of its own.
    if (!form->GetConnection()) {
        TComponent::Free(form);
        return nullptr;
    }
    if (!form->HasLocations()) {
        // This tells the user and closes the form, which then frees itself. The form is not freed
        // here as well, unlike in the case above.
        form->CloseWithoutLocation();
        return nullptr;
    }
    return form;
}

// Runs the search before the form is shown, so a number that leads straight to its order needs no
// visit to this form.
void TAcqzPORequestForm::OpenOrderWindow(TConnection* connection, const std::string& number, uint8_t mode,
                                         int useAttribute)
{
    TAcqzPORequestForm* form = Create(connection);
    if (!form) return;
    form->OpenPurchaseOrder(number, mode, useAttribute);
    // If the order window has already opened, or the user declined a question and the form closed,
    // closing_ is set and the form never appears. Otherwise it shows, for instance for another try
    // after no records were found.
    if (!form->closing_) form->Show();
}

// The number to copy from is given and must not change, so its edit is disabled. FocusFirst then
// starts at the prefix list, or at the new number where prefixes are off.
void TAcqzPORequestForm::OpenCopyWindow(TConnection* connection, const std::string& number)
{
    TAcqzPORequestForm* form = Create(connection);
    if (!form) return;
    // Set before SetMode, as mode 0 means a plain new order while copy_ is false.
    form->SetCopy(true);
    form->SetMode(0);
    form->OrderNumberEdit->SetText(number);
    form->OrderNumberEdit->SetEnabled(false);
    form->Show();
}

void TAcqzPORequestForm::OpenRecordWindow(TConnection* connection, const TMARCRec& record)
{
    if (TAcqzPORequestForm* form = Create(connection)) form->OpenFromBibProfile(record);
}

void TAcqzPORequestForm::ConnectionChanged() { LoadLists(); }

// The location combo is filled in every mode, even where it stays hidden, so its count tells
// whether the user has a location to order for.
bool TAcqzPORequestForm::HasLocations() const { return LocationCombo->GetItems().GetCount() > 0; }

// Answers true when it has closed the form, and the caller must then stop. With at least one
// location it does nothing and answers false.
bool TAcqzPORequestForm::CloseWithoutLocation()
{
    if (HasLocations()) return false;
    MessageDlg(GetFormMessage(this, NoAccessibleLocation), TMsgDlgType::mtError, mbOK);
    CloseWindow();
    return true;
}

// Fills the lists in order of need: the chosen location gives institution_, and the prefixes, the
// vendors and the saved defaults all follow from it. Without a location it stops early and leaves
// the rest unfilled; Create and RetrieveBtnClick close the form in that case.
void TAcqzPORequestForm::LoadLists()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    vendorIds_.clear();

    // Locations: the accessible ones by name, the workstation's chosen.
    OrderPrefixCombo->GetItems().Clear();
    LocationCombo->GetItems().Clear();
    // The entries of the combo point into the list held here, so the combo is emptied before the
    // old list goes.
    locations_ = std::make_unique<TLocationList>(connection, -1);
    TStringList accessible;
    locations_->ListAccessibleLocations(accessible);
    std::vector<std::pair<std::string, TObject*>> sorted;
    for (int i = 0; i < accessible.GetCount(); ++i) sorted.emplace_back(accessible.Get(i), accessible.GetObject(i));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return RequestFoldedLess(a.first, b.first); });
    for (const auto& [name, object] : sorted) LocationCombo->GetItems().AddObject(name, object);
    institution_ = -1;
    if (!HasLocations()) return;
    // The connection's own location is chosen when it is among the accessible ones; otherwise the
    // first entry by name stays chosen.
    const int32_t here = connection->GetCirculationParameters().GetLocation();
    int chosen = 0;
    for (int i = 0; i < LocationCombo->GetItems().GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(i));
            item && item->Id == here)
            chosen = i;
    LocationCombo->SetItemIndex(chosen);
    // Relies on every entry of the combo carrying a TLocationItem. HasLocations has made sure that
    // there is an entry at this index.
    institution_ = static_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(chosen))->InstitutionId;

    LoadPrefixes();

    // The saved defaults are kept by connection and location, so this has to wait until the
    // location is chosen.
    const TAcqzSaveOptions options(connection->GetName(), ChosenLocationId());
    LoadVendors(institution_, options.GetUserDefaultVendorId());

    TAcquisitionsParameters acquisitions(connection);
    // A type's code is its place in the list, which is why a saved code can serve as an index and
    // HandleNewId can store the index as the code. With 6 names, code 4 chooses index 4, codes 6
    // and -1 choose index 0, and an empty list gives -1.
    const auto fill = [](TComboBox* combo, const std::vector<std::string>& names, int32_t chosenCode) {
        combo->GetItems().Clear();
        for (const std::string& name : names) combo->GetItems().Add(name);
        const int count = combo->GetItems().GetCount();
        combo->SetItemIndex(count == 0 ? -1 : chosenCode >= 0 && chosenCode < count ? chosenCode : 0);
    };
    fill(OrderTypeCombo, acquisitions.GetOrderTypeNames(), options.GetUserDefaultOrderTypeId());
    fill(PaymentTypeCombo, acquisitions.GetPaymentTypeNames(), options.GetUserDefaultPaymentTypeId());

    if (IsPermissionDenied("acquisitions.allowExchangeOrder")) ExchangeOrderCheck->SetVisible(false);
    Layout();
}

// Which prefixes are offered depends on the user. Outside a consortium the visible ones are
// listed, a consortium's super user gets those of every institution with an accessible location,
// and others get only those of the chosen institution.
void TAcqzPORequestForm::LoadPrefixes()
{
    TConnection* connection = GetConnection();
    TStrings& items = OrderPrefixCombo->GetItems();
    // Emptied before prefixes_ is replaced, since the entries point into that list.
    items.Clear();
    prefixes_ = std::make_unique<TPOPrefixList>(connection);
    placeholder_->InstitutionId = institution_;
    if (!connection->GetGeneralParameters().IsConsortium()) {
        prefixes_->ListVisiblePrefixes(items);
    } else if (TAcqSuperUserFlag::IsSet(connection)) {
        // Every institution that owns an accessible location, once, by number.
        const IListPtr institutions = AccessibleLocationInstitutions(connection);
        // The super user's entries are led by the institution's symbol in parentheses, so that
        // equal prefixes of two institutions can be told apart.
        const TInstitutions names(connection);
        for (const auto& institution : ListItems<IInstitution>(institutions))
            prefixes_->ListPrefixes(items, institution->GetId(),
                                    "(" + names.FindInstitution(institution->GetId()).Symbol + ") ");
    } else {
        prefixes_->ListPrefixes(items, institution_, "");
    }
    // Inserted after the lists are filled, so that it takes index 0. ChosenPrefix treats that
    // index as no prefix.
    items.Insert(0, kRequestPlaceholder, placeholder_.get());
    OrderPrefixCombo->SetItemIndex(0);
}

// Replaces the vendor choices with an institution's active vendors and preselects the user's
// default. An unknown or excluded default falls back to the first entry, and an empty list leaves
// nothing chosen.
void TAcqzPORequestForm::LoadVendors(int32_t institution, int32_t defaultVendorId)
{
    TConnection* connection = GetConnection();
    VendorCombo->GetItems().Clear();
    VendorCombo->SetText("");
    const IListPtr list = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(institution);
    TVendorSortManager sorter;
    // A place in vendorIds_ is used below as an index into the combo, so the list walked next and
    // the combo filled here must stand in the same order.
    sorter.LoadVendorChooser(list, *VendorCombo, false);
    vendorIds_.clear();
    std::vector<bool> excluded;
    for (const auto& vendor : ListItems<IVendor>(list)) {
        vendorIds_.push_back(vendor->GetId());
        excluded.push_back(vendor->IsExcluded());
    }
    vendorInstitution_ = institution;
    const int count = VendorCombo->GetItems().GetCount();
    int chosen = count > 0 ? 0 : -1;
    if (defaultVendorId != -1)
        for (size_t i = 0; i < vendorIds_.size(); ++i) {
            // An excluded vendor is not taken as the default. With ids 7, 9, 12 and default 9
            // index 1 is chosen; if 9 is excluded, index 0 stays chosen.
            if (excluded[i]) continue;
            if (vendorIds_[i] == defaultVendorId) {
                // The index is checked against the combo's count, so a combo shorter than the list
                // gets its first entry or none, never an index past its end.
                chosen = static_cast<int>(i) < count ? static_cast<int>(i) : (count > 0 ? 0 : -1);
                break;
            }
        }
    VendorCombo->SetItemIndex(chosen);
    // Remembers which vendor was put there by the form. LocationComboChange compares with it to
    // tell the user's own pick from the preselected one.
    loadedVendorId_ = ChosenVendorId();
}

// The vendor's id is stored in the entry's object slot itself and read back with ObjectId. No
// choice gives -1, which is also the case when typed text matched no vendor.
int32_t TAcqzPORequestForm::ChosenVendorId() const
{
    const int index = VendorCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(VendorCombo->GetItems().GetObject(index));
}

// Gives null both for no choice (-1) and for the placeholder at 0, so callers can take any answer
// that is not null as a real prefix.
const TPOPrefixesManager* TAcqzPORequestForm::ChosenPrefix() const
{
    const int index = OrderPrefixCombo->GetItemIndex();
    if (index <= 0) return nullptr;
    return dynamic_cast<const TPOPrefixesManager*>(OrderPrefixCombo->GetItems().GetObject(index));
}

// Answers -1 when nothing is chosen. It also works while the combo is hidden, where it gives the
// location chosen by LoadLists.
int32_t TAcqzPORequestForm::ChosenLocationId() const
{
    const int index = LocationCombo->GetItemIndex();
    if (index < 0) return -1;
    const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(index));
    return item ? item->Id : -1;
}

// Brings the vendors in line with the new location, since the institution decides the list and the
// location decides the saved default.
void TAcqzPORequestForm::LocationComboChange()
{
    const int index = LocationCombo->GetItemIndex();
    if (index < 0) return;
    const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(index));
    if (!item) return;
    const int32_t vendor = ChosenVendorId();
    // A vendor the user picked stays while the institution does.
    if (vendor != -1 && vendor != loadedVendorId_ && item->InstitutionId == institution_) return;
    const TAcqzSaveOptions options(GetConnection()->GetName(), item->Id);
    LoadVendors(item->InstitutionId, options.GetUserDefaultVendorId());
    // Set only after the test above, which needs the previous institution to compare with.
    institution_ = item->InstitutionId;
}

// Chooses the entry whose text is exactly what stands in the box, letter case included. Where none
// matches, the index becomes -1 and RetrieveBtnClick will ask for a vendor.
void TAcqzPORequestForm::VendorComboExit()
{
    const std::string text = VendorCombo->GetText();
    const TStrings& items = VendorCombo->GetItems();
    int found = -1;
    for (int i = 0; i < items.GetCount() && found < 0; ++i)
        if (items.Get(i) == text) found = i;
    VendorCombo->SetItemIndex(found);
    // The typed text is put back after the index was cleared, so the user can correct it and need
    // not type it again.
    if (found < 0) VendorCombo->SetText(text);
}

// Sets the mode for everything that follows: the layout, the caption, the lock on the search and
// the reading of the server's replies. Openers with a caption of their own must set it after this
// call, which would otherwise replace it.
void TAcqzPORequestForm::SetMode(uint8_t mode)
{
    mode_ = mode;
    if (mode == 5) return;
    Layout();
    SetCaptionByMode();
}

// Mode 0 has two captions, told apart by copy_. A mode without a caption, such as 5, leaves the
// present one alone.
void TAcqzPORequestForm::SetCaptionByMode()
{
    static const std::map<int, const char*> keys{{1, "ViewPORequest"},   {2, "UpdatePORequest"},
                                                 {3, "DeletePORequest"}, {4, "RenewPORequest"},
                                                 {6, "CancelPORequest"}};
    std::string key;
    if (mode_ == 0) key = copy_ ? "CopyPORequest" : "AddPORequest";
    else if (const auto found = keys.find(mode_); found != keys.end()) key = found->second;
    if (key.empty()) return;
    SetCaption(UnitText(key));
    UpdateCaption();
}

void TAcqzPORequestForm::LanguageChanged() { SetCaptionByMode(); }

// Works out from the mode, the copy flag and the connection what is visible, then builds the rows
// and the tab order to match. It builds everything anew on each call, so it can be run again
// whenever one of these changes.
void TAcqzPORequestForm::Layout()
{
    TConnection* connection = GetConnection();
    const bool prefixes = connection && RequestUsesPrefixes(connection);
    const bool superUser = connection && TAcqSuperUserFlag::IsSet(connection);
    const bool customer = connection && RequestCustomerDatabase(GetConnection());
    // Without a connection no permission can be asked for, so the exchange box counts as allowed
    // until there is one.
    const bool exchangeAllowed = !connection || !IsPermissionDenied("acquisitions.allowExchangeOrder");
    const bool add = mode_ == 0 && !copy_;
    const bool copy = mode_ == 0 && copy_;

    const bool showPrefix = (add || copy) && prefixes;
    const bool showType = add;
    // A copy takes the payment type of the old order unless the connection is in customer database
    // mode, where the user may choose another. MakeCopy looks at the control's visibility to know
    // which applies.
    const bool showPayment = add || (copy && customer);
    const bool showVendor = add || copy;
    // The last row of a new order holds either the location or the exchange box. They depend on
    // opposite values of superUser, so both never show together.
    const bool showLocation = add && superUser;
    const bool showExchange = add && !superUser && exchangeAllowed;
    const auto show = [](TLabel* label, TControl* control, bool visible) {
        if (label) label->SetVisible(visible);
        control->SetVisible(visible);
    };
    show(OrderPrefixLabel, OrderPrefixCombo, showPrefix);
    show(NewOrderNumberLabel, NewOrderNumberEdit, copy);
    show(OrderTypeLabel, OrderTypeCombo, showType);
    show(PaymentTypeLabel, PaymentTypeCombo, showPayment);
    show(VendorLabel, VendorCombo, showVendor);
    show(LocationLabel, LocationCombo, showLocation);
    show(nullptr, ExchangeOrderCheck, showExchange);
    ExchangeOrderCheck->SetCaption(customer ? GetFormMessage(this, ApprovalCopy) : "Exchange Order");
    OrderPrefixLabel->SetCaption(copy ? GetFormMessage(this, NewPrefixLabel) : "Order Prefix:");
    // A copy with prefixes shows two number edits, and this caption marks the first as the one to
    // copy from.
    OrderNumberLabel->SetCaption(copy && prefixes ? GetFormMessage(this, OldOrderNumberLabel) : "Order Number:");

    auto& column = SetColumnLayout();
    auto& form = column.AddForm();
    // Filled alongside the rows, so the tab order follows the screen from top to bottom and leaves
    // out hidden controls. A new row needs its entry here too.
    std::vector<TControl*> order;
    if (copy) {
        form.AddRow(OrderNumberLabel, OrderNumberEdit);
        order.push_back(OrderNumberEdit);
        if (showPrefix) {
            form.AddRow(OrderPrefixLabel, OrderPrefixCombo);
            order.push_back(OrderPrefixCombo);
        }
        form.AddRow(NewOrderNumberLabel, NewOrderNumberEdit);
        order.push_back(NewOrderNumberEdit);
        // The payment type and the vendor stand apart below the new number.
        auto& below = column.AddForm();
        column.AddSpacing(0);
        below.SetSpacing(ScaleValue(8));
        below.SetMargins(0, ScaleValue(8), 0, 0);
        if (showPayment) {
            below.AddRow(PaymentTypeLabel, PaymentTypeCombo);
            order.push_back(PaymentTypeCombo);
        }
        below.AddRow(VendorLabel, VendorCombo);
        order.push_back(VendorCombo);
    } else if (add) {
        if (showPrefix) {
            form.AddRow(OrderPrefixLabel, OrderPrefixCombo);
            order.push_back(OrderPrefixCombo);
        }
        form.AddRow(OrderNumberLabel, OrderNumberEdit);
        order.push_back(OrderNumberEdit);
        form.AddRow(OrderTypeLabel, OrderTypeCombo);
        form.AddRow(PaymentTypeLabel, PaymentTypeCombo);
        form.AddRow(VendorLabel, VendorCombo);
        // The casts give the braced list a single element type; the combos have different classes,
        // and the loop would not compile without them.
        for (TControl* control : {static_cast<TControl*>(OrderTypeCombo), static_cast<TControl*>(PaymentTypeCombo),
                                  static_cast<TControl*>(VendorCombo)})
            order.push_back(control);
        if (showLocation) {
            form.AddRow(LocationLabel, LocationCombo);
            order.push_back(LocationCombo);
        } else if (showExchange) {
            form.AddRow(ExchangeOrderCheck);
            order.push_back(ExchangeOrderCheck);
        }
    } else {
        // In the other modes the order already exists, so its number is all that is asked for.
        form.AddRow(OrderNumberLabel, OrderNumberEdit);
        order.push_back(OrderNumberEdit);
    }
    column.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RetrieveBtn);
    buttons.Add(CancelBtn);
    order.push_back(RetrieveBtn);
    order.push_back(CancelBtn);
    SetTabOrder(order);
    // A window already shown shrinks or grows to what it shows now.
    if (GetVisible()) {
        // The minimum size is read after the new rows are in place; the left and top edges stay
        // where they are.
        const TSize size = GetMinimumShowSize();
        SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
    }
}

void TAcqzPORequestForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    FocusFirst();
}

// Picks the first control the user can work in: the prefix list, then the order number, then the
// new number. The last case is the copy window, whose old number is disabled, on a connection
// without prefixes.
void TAcqzPORequestForm::FocusFirst()
{
    if (OrderPrefixCombo->GetVisible() && OrderPrefixCombo->GetEnabled()) SetActiveControl(OrderPrefixCombo);
    else if (OrderNumberEdit->GetEnabled()) SetActiveControl(OrderNumberEdit);
    else if (NewOrderNumberEdit->GetVisible()) SetActiveControl(NewOrderNumberEdit);
}

// Returns nothing, so a check can report and leave in one statement with "return Inform(...)".
void TAcqzPORequestForm::Inform(const std::string& text, TControl* focus)
{
    MessageDlg(text, TMsgDlgType::mtInformation, mbOK);
    // OpenPurchaseOrder runs the checks before the form is shown, so the focus moves only when
    // both the form and the control can take it.
    if (focus && focus->GetVisible() && focus->GetEnabled() && GetVisible()) SetActiveControl(focus);
}

// --- the openers ----------------------------------------------------------------------------------

void TAcqzPORequestForm::OpenPurchaseOrder(const std::string& number, uint8_t mode, int useAttribute)
{
    OrderNumberEdit->SetText(number);
    // Kept in the form so that a later click on Retrieve searches by the same attribute as this
    // first search.
    useAttribute_ = useAttribute;
    SetMode(mode);
    // Acts as if the user had pressed Retrieve, with the same checks and messages. The mode and
    // number must be in place by now.
    RetrieveBtnClick();
    requestedMode_ = mode;
}

// Opens a new order that will take over purchase requests. They are kept here as the form's own
// copies until ShowInOrderWindow passes them on.
void TAcqzPORequestForm::OpenWithPurchaseRequests(const std::vector<TXarRecord*>& requests, int32_t vendorId,
                                                  bool rush)
{
    purchaseRequests_.clear();
    TPurchaseRequestPriceRule rule;
    rule.CustomerDatabaseMode = GetConnection() && RequestCustomerDatabase(GetConnection());
    if (TCurrencyController* controller = GetSharedCurrencyController())
        rule.DefaultCurrency = controller->GetDefaultCurrency();
    // Records of another type, and null entries, fail the cast and are left out without a message.
    for (TXarRecord* request : requests)
        if (const auto* typed = dynamic_cast<const TPurchaseRequestRecord*>(request))
            purchaseRequests_.push_back(TPurchaseRequestCopier::Copy(*typed, rule));
    rush_ = rush;
    const int index = VendorCombo->GetItems().IndexOfObject(IdObject(vendorId));
    // A vendor that is not in the list gives -1 just as a missing one does; the user then has to
    // choose before Retrieve goes on.
    VendorCombo->SetItemIndex(vendorId == -1 ? -1 : index);
    Show();
}

// Prepares the form for a request of a participant. The location and the copy count are only
// stored here; AssignParticipantAccounts writes them into the lines once the order has been
// fetched and copied.
void TAcqzPORequestForm::OpenBlockedParticipantRequest(const std::string& number, int32_t vendorId,
                                                       int32_t participantLocation, int32_t copyCount)
{
    SetCaption(GetFormMessage(this, BlockedPORequest));
    UpdateCaption();
    VendorCombo->SetItemIndex(VendorCombo->GetItems().IndexOfObject(IdObject(vendorId)));
    OrderNumberEdit->SetText(number);
    participantLocation_ = participantLocation;
    copyCount_ = copyCount;
    OrderTypeCombo->SetEnabled(false);
    Show();
}

// Opens the form for merging into a new order of the same type as the given one. The order is
// borrowed, not copied, and must live until ShowInOrderWindow has passed it on.
void TAcqzPORequestForm::OpenMergeRequest(const TXarRecAcqzPO* order)
{
    SetCaption(GetFormMessage(this, MergePORequest));
    UpdateCaption();
    mergeOrder_ = order;
    // The order type serves as an index, so it is checked against the list first. With 6 entries,
    // type 6 changes nothing and the present choice stays, though the list is disabled either way.
    if (order && order->OrderType >= 0 && order->OrderType < OrderTypeCombo->GetItems().GetCount())
        OrderTypeCombo->SetItemIndex(order->OrderType);
    OrderTypeCombo->SetEnabled(false);
    Show();
}

void TAcqzPORequestForm::OpenFromBibProfile(const TMARCRec& record)
{
    // Comes before the caption below, because SetMode writes the caption for a plain new order.
    SetMode(0);
    SetCaption(GetFormMessage(this, CreateFromProfile));
    UpdateCaption();
    // The form keeps its own copy, so the caller's record need not outlive this call.
    bibRecord_ = record.Clone();
    Show();
}

// --- Retrieve ---------------------------------------------------------------------------------------

void TAcqzPORequestForm::RetrieveBtnClick()
{
    // HandleUnlock and HandleSearchResult take a filled order_ as work in progress, so one left
    // over from an earlier try has to go first.
    order_.reset();
    if (!GetConnection() || CloseWithoutLocation()) return;
    if (mode_ == 0) {
        // The vendor is needed for an add and a copy alike. In the other modes it comes from the
        // order that is fetched.
        if (VendorCombo->GetItemIndex() < 0) return Inform(UnitText("SelectVendor"), VendorCombo);
        if (copy_) {
            if (OrderNumberEdit->GetText().empty()) return Inform(UnitText("EnterPONumber"), OrderNumberEdit);
            // The new number must fit before the old order is fetched.
            const TPOPrefixesManager* prefix = ChosenPrefix();
            if (!OrderNumberFits(prefix ? prefix->Prefix : "", NewOrderNumberEdit->GetText()))
                return Inform(prefix ? RequestGeneralText("InvalidIDWithPrefix", "Total length of Prefix and Order Number "
                                                                           "must be limited to 75 bytes, please correct.")
                                     : RequestGeneralText("InvalidID",
                                                   "Order Number length must be limited to 75 bytes, please correct."),
                              NewOrderNumberEdit);
        } else {
            if (OrderTypeCombo->GetItemIndex() < 0) return Inform(UnitText("SelectOrderType"), OrderTypeCombo);
            if (PaymentTypeCombo->GetItemIndex() < 0) return Inform(UnitText("SelectPaymentType"), PaymentTypeCombo);
            TConnection* connection = GetConnection();
            // LoadPrefixes lists the prefixes of several institutions for these users, so the
            // chosen prefix can disagree with the location's institution.
            if (connection->GetGeneralParameters().IsConsortium() && TAcqSuperUserFlag::IsSet(connection) &&
                RequestUsesPrefixes(connection)) {
                const int index = OrderPrefixCombo->GetItemIndex();
                const auto* prefix =
                    index < 0 ? nullptr
                              : dynamic_cast<const TPOPrefixesManager*>(OrderPrefixCombo->GetItems().GetObject(index));
                if (prefix && prefix->InstitutionId != institution_)
                    return Inform(GetFormMessage(this, PrefixLocation), OrderPrefixCombo);
            }
        }
    } else if (OrderNumberEdit->GetText().empty()) {
        return Inform(UnitText("EnterPONumber"), OrderNumberEdit);
    }
    // Only a plain new order goes straight to the number request; a copy has to fetch the old
    // order first. The checks above let a new order through with an empty number, while a copy's
    // old number and the number in the other modes must be filled in.
    if (mode_ == 0 && !copy_) RequestNewId(OrderNumberEdit->GetText());
    else SearchOrder(OrderNumberEdit->GetText(), useAttribute_);
}

// Asks the server for an order id and number. HandleNewId takes the answer, for an add directly
// from RetrieveBtnClick and for a copy after the old order and its vendor were read.
void TAcqzPORequestForm::RequestNewId(const std::string& number)
{
    // The form stays disabled while the request runs, so a second click cannot ask for another id.
    // Each way out must enable it again; with a reply HandleServerMessage does so.
    SetEnabled(false);
    const TPOPrefixesManager* prefix = ChosenPrefix();
    TControl* edit = copy_ ? NewOrderNumberEdit : OrderNumberEdit;
    // For a new order this is the only length check. For a copy it repeats the one in
    // RetrieveBtnClick, which came before the old order was fetched.
    if (!OrderNumberFits(prefix ? prefix->Prefix : "", number)) {
        SetEnabled(true);
        Inform(prefix ? RequestGeneralText("InvalidIDWithPrefix",
                                    "Total length of Prefix and Order Number must be limited to 75 bytes, please "
                                    "correct.")
                      : RequestGeneralText("InvalidID", "Order Number length must be limited to 75 bytes, please correct."),
               edit);
        return;
    }
    std::unique_ptr<TXarMessage> reply;
    {
        TXarAcqzPOIdRequest request(GetConnection(), prefix ? prefix->Id : -1, number);
        reply = GetConnection()->SendRequest(request);
    }
    // Without a reply HandleServerMessage does not run, so the form is enabled here.
    if (reply) DispatchAPIMessage(this, *reply);
    else SetEnabled(true);
}

// Searches until one order is found, nothing is found or the user gives up. The number is taken by
// value because the chooser may replace it for the next round. If "12" finds three orders and the
// user settles on one number, the search runs again with that number.
void TAcqzPORequestForm::SearchOrder(std::string number, int useAttribute)
{
    TConnection* connection = GetConnection();
    for (;;) {
        auto* messages = ui::Create<TMsgDispForm>(&Application());
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kRequestOrdersDatabase,
                                                            OrderPrefixCombo->GetItems().GetCount() + 1, useAttribute,
                                                            number);
        search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
        // Puts the lock attribute on the search term itself, so the order is fetched and locked in
        // one step and nobody can change it in between.
        if (RequestLocksOrder(mode_))
            if (auto* leaf = dynamic_cast<TXarAttrTermQueryNode*>(search->GetSearchRequest().GetQuery().GetRoot()))
                leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
        search->Execute();
        const int hits = search->GetResultCount();
        // A diagnostic is shown before the hit count is looked at, so a failed search is not
        // reported as no records found.
        if (hits < 2) {
            if (search->GetDiagnosticCount() > 0) {
                messages->AddMessage(search->GetDiagnostic(0)->GetMessage());
                messages->ShowIfNotEmpty();
            } else if (hits == 0) {
                messages->AddMessage(GetFormMessage(this, NoRecordsFound));
                messages->ShowIfNotEmpty();
            } else {
                TComponent::Free(messages);
                if (!search->ShowErrors()) {
                    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
                    auto* order = dynamic_cast<TXarRecAcqzPO*>(record.get());
                    // Ownership passes on only when the record is a purchase order. A record of
                    // another type stays with the first pointer and is freed there, and
                    // HandleRetrievedOrder gets null and returns.
                    if (order) record.release();
                    search.reset();
                    HandleRetrievedOrder(TPartialPtr<TXarRecAcqzPO>(order));
                }
            }
            return;
        }
        TComponent::Free(messages);
        auto* chooser = ui::Create<TPOByIdForm>(&Application());
        chooser->SetConnection(connection);
        chooser->SetNumberText(number);
        // The chooser only borrows the search, which belongs to this round of the loop, so the
        // chooser is freed before the round ends.
        chooser->SetSearch(search.get());
        chooser->SetLocation(ChosenLocationId());
        const bool chosen = chooser->ShowModal() == mrOk;
        number = chooser->GetNumberText();
        useAttribute = chooser->GetUseAttribute();
        TComponent::Free(chooser);
        if (!chosen) return;
    }
}

// --- the retrieved order ------------------------------------------------------------------------------

void TAcqzPORequestForm::HandleRetrievedOrder(TPartialPtr<TXarRecAcqzPO> order)
{
    // Null arrives here when the record found was not a purchase order.
    if (!order) return;
    TConnection* connection = GetConnection();
    // Kept apart from order_ because a renewal gives that order a new id. If order 501 is locked
    // and renewed as 740, the lock to release is still the one on 501.
    lockedOrderId_ = RequestLocksOrder(mode_) ? order->OrderId : -1;
    const TAcqzStatuses statuses(connection, connection->GetCirculationParameters().GetInstitution(),
                                 kRequestStatusesNumber);
    po_request::TOrderFacts facts;
    facts.Mode = mode_;
    facts.Copy = copy_;
    facts.OrderType = order->OrderType;
    facts.StatusType = statuses.FindStatus(order->StatusId).StatusType;
    facts.AccessRestricted = order->AccessRestricted;
    // A draft counts as another user's only in customer database mode, when the user lacks the
    // permission to edit drafts, the status type is 8 and somebody else placed the order. With the
    // permission the question does not come up.
    facts.OthersDraft = RequestCustomerDatabase(GetConnection()) && connection->PermissionDenied("acquisitions.drafts.edit") &&
                        facts.StatusType == 8 && order->OrderedBy != connection->GetUserID();
    // The facts were read before this move, which leaves the parameter empty; from here on only
    // order_ holds the order.
    order_ = std::move(order);

    using po_request::TDecision;
    const TDecision decision = po_request::Decide(facts);
    switch (decision) {
    case TDecision::NotSerial: {
        MessageDlg(UnitText("NotSerialOrder"), TMsgDlgType::mtError, mbOK);
        // The order was locked for the renewal: it goes free again, and the
        // window stays for another number.
        const int before = mode_;
        std::unique_ptr<TXarMessage> reply;
        try {
            TXarAcqzModifyPORequest unlock(connection);
            unlock.SetOrderId(lockedOrderId_);
            unlock.SetAction(kModifyOrderUnlock);
            // The reply is dealt with on the spot and not dispatched. In mode 4
            // HandleServerMessage would take it for the answer to a number request and treat it as
            // the new order.
            reply = connection->SendRequest(unlock);
        } catch (const std::exception& e) {
            MessageDlg("Unlock Order: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        }
        if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get()); added && !added->Succeeded())
            MessageDlg(added->GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
        mode_ = static_cast<uint8_t>(before);
        lockedOrderId_ = -1;
        order_.reset();
        return;
    }
    case TDecision::Copy:
        MakeCopy();
        return;
    case TDecision::Renew:
        MakeRenewal();
        return;
    case TDecision::AskTransmitted:
    case TDecision::AskDraft:
    case TDecision::AskAccess: {
        std::string text;
        if (decision == TDecision::AskTransmitted)
            text = UnitText(RequestCustomerDatabase(GetConnection()) ? "QEL_CannotUpdate" : "CannotUpdate");
        else if (decision == TDecision::AskDraft)
            text = GetFormMessage(this, CannotUpdateDraft);
        else
            text = GetFormMessage(this, AccountAccessDenied);
        if (MessageDlg(text, TMsgDlgType::mtInformation, mbYes | mbNo) == mrYes) {
            // The order is opened as a view (mode 1), but the order window is told that an update
            // was asked for. No unlock is sent on this path, unlike with the delete and cancel
            // questions below.
            requestedMode_ = 2;
            SetMode(1);
            order_->ChangeState = kPOActionUnchanged;
            updateRefused_ = true;
            // The transmitted and the access questions promise a few changes that remain possible;
            // the draft question names none, so it leaves this false.
            limitedUpdate_ = decision != TDecision::AskDraft;
            OpenOrder();
        } else {
            // mode_ is still 2 here, so HandleUnlock closes the form when the answer arrives.
            UnlockOrder();
        }
        return;
    }
    case TDecision::AskDelete:
    case TDecision::AskCanceled:
    case TDecision::AskNotOrdered: {
        TMessageString* question = decision == TDecision::AskDelete     ? CannotDelete
                                   : decision == TDecision::AskCanceled ? CannotCancel
                                                                        : NotOrdered;
        if (MessageDlg(GetFormMessage(this, question), TMsgDlgType::mtError, mbYes | mbNo) == mrYes) {
            // This mode decides what the unlock's answer does: with 1 HandleUnlock opens the
            // order, and after a no mode_ is still 3 or 6 and it closes the form.
            SetMode(1);
            order_->ChangeState = kPOActionUnchanged;
        }
        // Viewing needs no lock; the unlock's answer opens the view.
        UnlockOrder();
        return;
    }
    case TDecision::Open:
        order_->ChangeState = kPOActionUnchanged;
        OpenOrder();
        return;
    }
}

// Releases the lock and leaves the next step to HandleUnlock, so mode_ and closing_ must say
// beforehand whether the form is to open the order or close.
void TAcqzPORequestForm::UnlockOrder()
{
    TConnection* connection = GetConnection();
    std::unique_ptr<TXarMessage> reply;
    try {
        TXarAcqzModifyPORequest unlock(connection);
        // The id of the order that was locked, whatever the order became.
        unlock.SetOrderId(lockedOrderId_ != -1 ? lockedOrderId_ : order_ ? order_->OrderId : -1);
        unlock.SetAction(kModifyOrderUnlock);
        reply = connection->SendRequest(unlock);
    } catch (const std::exception& e) {
        // After a failure the locked id is kept and no answer is dispatched, so the form neither
        // opens the order nor closes.
        MessageDlg("Unlock Order: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Cleared before the reply is dispatched, because handling it may already open the order or
    // close the form.
    lockedOrderId_ = -1;
    if (reply) DispatchAPIMessage(this, *reply);
}

// Turns the fetched order into a new one and puts the form's choices over its values. It still
// carries the old id and number when this ends; HandleNewId replaces both.
void TAcqzPORequestForm::MakeCopy()
{
    TConnection* connection = GetConnection();
    order_->PrepareCopy(connection);
    order_->ComputeOrderStatus(connection);
    order_->ChangeState = kPOActionNew;
    order_->OrderDate = Now();
    order_->CustomerAccountId = -1;
    // Visible only in customer database mode. Elsewhere the copy keeps the payment type of the old
    // order, whatever the hidden list has chosen.
    if (PaymentTypeCombo->GetVisible() && PaymentTypeCombo->GetItemIndex() >= 0)
        order_->PaymentType = PaymentTypeCombo->GetItemIndex();
    const int32_t vendor = ChosenVendorId();
    // An unchanged vendor leaves the name as the order has it. With a new vendor the id and the
    // name must change together.
    if (vendor != -1 && vendor != order_->VendorId) {
        order_->VendorId = vendor;
        order_->VendorName = VendorCombo->GetText();
        order_->CustomerAccountId = -1;
    }
    const TPOPrefixesManager* prefix = ChosenPrefix();
    order_->PrefixId = prefix ? prefix->Id : -1;
    // The vendor's record gives the lines their due dates; the new number
    // follows (HandleSearchResult).
    copyNumbered_ = false;
    OpenOrder();
}

// Gives each line of the copy its due date and, for a participant's request, cuts the line down to
// one account and one location entry for that participant. Needs the vendor's record in order_ by
// now.
void TAcqzPORequestForm::AssignParticipantAccounts()
{
    TConnection* connection = GetConnection();
    const TVendorRecord* vendor = order_->GetVendorRecord();
    for (int i = 0; i < order_->LineCount(); ++i) {
        TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        // The due date is now plus the vendor's lead time, or simply now where the vendor's record
        // did not arrive.
        line.DueDate = vendor ? Now() + vendor->GetOrderLeadTime() : Now();
        // An ordinary copy has no participant location and ends here for each line, keeping its
        // quantities, accounts and locations.
        if (participantLocation_ == -1) continue;
        line.Quantity = copyCount_;
        TXarAcqzPOAccount* first = nullptr;
        if (TXarAcqzPOAccountList* accounts = line.GetAccounts(); accounts && accounts->Count() > 0) {
            while (accounts->Count() > 1) accounts->Remove(&accounts->GetAccount(accounts->Count() - 1));
            // The one account left is blanked and carries the whole 100 percent. It stays without
            // an account unless the assignment below finds one.
            first = &accounts->GetAccount(0);
            first->SetAccountId(-1);
            first->SetPercent(TDecimalAmount{100, 0});
            first->SetFiscalYearId(-1);
            first->SetAccountName("");
            TCurrencyUnit& amount = first->EnsureAmount();
            if (const TCurrencyUnit* price = line.GetUnitPrice()) {
                amount.SetCurrencyCode(price->GetCurrencyCode());
                amount.SetValue(price->GetValue());
            }
        }
        // These point into whichever entry the order type uses, so that the assignment below is
        // written once for both. They stay good only as long as that entry is not removed from its
        // list.
        int32_t* entryAccount = nullptr;
        int32_t* entryTreatment = nullptr;
        int32_t* entryShipMethod = nullptr;
        // Order type 5 keeps its locations in volume parts, the other types in the multiple
        // location list. A line without any entry there is skipped, as there is nothing to assign
        // an account to.
        if (order_->OrderType == 5) {
            TXarAcqzVolumePartList* parts = line.GetVolumeParts();
            if (!parts || parts->Count() == 0) continue;
            while (parts->Count() > 1) parts->Remove(&parts->GetVolumePart(parts->Count() - 1));
            TXarAcqzVolumeRecord& part = parts->GetVolumePart(0);
            part.Reset();
            part.LocationId = participantLocation_;
            part.Quantity = copyCount_;
            part.VolumeDesignation = "1";
            part.AccountId = -1;
            entryAccount = &part.AccountId;
            entryTreatment = &part.Treatment;
            entryShipMethod = &part.ShipMethodId;
        } else {
            TXarAcqzMultipleLocationList* entries = line.GetMultipleLocations();
            if (!entries || entries->Count() == 0) continue;
            while (entries->Count() > 1) entries->Remove(&entries->GetLocation(entries->Count() - 1));
            TXarAcqzMultipleLocationRecord& entry = entries->GetLocation(0);
            entry.ShipToId = -1;
            entry.ReceivedCopies = 0;
            entry.CancelledCopies = 0;
            entry.Treatment = -1;
            entry.ShipMethodId = 0;
            entry.Notes.clear();
            entry.DirectShipment = false;
            entry.LocationId = participantLocation_;
            entry.Copies = copyCount_;
            entryAccount = &entry.AccountId;
            entryTreatment = &entry.Treatment;
            entryShipMethod = &entry.ShipMethodId;
        }
        // Asks for the account, treatment and shipping method that belong to this title at the
        // participant's location. Without an answer the line keeps the values set above.
        const TQelAssignAccount assignment(connection, line.BibId, participantLocation_);
        if (!assignment.Answered()) continue;
        *entryAccount = assignment.GetAccountId();
        *entryTreatment = assignment.GetTreatment();
        *entryShipMethod = assignment.GetShipMethodId();
        // An answer may hold a treatment and a shipping method but no account (-1). The entry has
        // taken these over already, and the line's account stays blank.
        if (assignment.GetAccountId() == -1 || !first) continue;
        const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
        // The year has to be found first, since the account and its name are looked up by year and
        // id together.
        const int32_t year = manager->GetFiscalYearOfAccount(assignment.GetAccountId(), connection);
        first->SetAccountId(assignment.GetAccountId());
        first->SetFiscalYearId(year);
        if (const IAccountPtr account = manager->FindAccount(year, assignment.GetAccountId(), connection))
            first->SetAccountName(account->GetName());
    }
}

// Prepares the fetched order for renewal and asks for its new id and number. It is still locked
// under its old id, so every way out that fails has to release that lock.
void TAcqzPORequestForm::MakeRenewal()
{
    TConnection* connection = GetConnection();
    order_->PrepareRenewal(connection);
    // Counted after PrepareRenewal, which can leave the order without lines; such an order is not
    // renewed.
    if (order_->LineCount() > 0) {
        order_->ComputeOrderStatus(connection);
        order_->ChangeState = kPOActionRenewed;
        order_->OrderDate = Now();
        SetEnabled(false);
        std::unique_ptr<TXarMessage> reply;
        {
            TXarAcqzSerialPOIdRequest request(connection);
            // The old number goes out with the request, and HandleNewId puts the new one in its
            // place.
            request.SetOrderNumber(order_->OrderNumber);
            reply = connection->SendRequest(request);
        }
        if (reply) DispatchAPIMessage(this, *reply);
        else SetEnabled(true);
        return;
    }
    MessageDlg(GetFormMessage(this, NoDetailsToRenew), TMsgDlgType::mtInformation, mbOK);
    // Must come before the unlock. In mode 4 it is closing_ that sends the answer to HandleUnlock,
    // which then closes the form; otherwise HandleNewId would get it.
    closing_ = true;
    UnlockOrder();
}

// --- opening the order --------------------------------------------------------------------------------

void TAcqzPORequestForm::OpenOrder()
{
    // Fetches the vendor's record first. If the search starts, HandleSearchResult carries on when
    // it ends; if it does not, the window opens at once without the record.
    if (!order_) return;
    if (!StartVendorSearch(std::to_string(order_->VendorId), this)) {
        ShowInOrderWindow();
    }
}

void TAcqzPORequestForm::HandleSearchResult(TAPISearch& search)
{
    if (!order_) {
        search.Release();
        return;
    }
    // Must come before AssignParticipantAccounts, which reads the lead time from this record.
    // Without a record the order still goes on.
    if (TPartialPtr<TVendorRecord> vendor = TakeVendorRecordFromSearch(&search)) order_->SetVendorRecord(std::move(vendor));
    // First pass of a copy: the lines are set up and the number is requested, and HandleNewId
    // opens the window afterwards.
    if (copy_ && !copyNumbered_) {
        AssignParticipantAccounts();
        RequestNewId(NewOrderNumberEdit->GetText());
        return;
    }
    ShowInOrderWindow();
}

// Last step of each successful path: finds or creates the order's window, hands over the order and
// what the user chose, and closes this form.
void TAcqzPORequestForm::ShowInOrderWindow()
{
    if (!order_) return;
    // The open order window of this order, or the one hidden after a send
    // that waits for it again; never a closed one.
    TAcqzPO_HdrForm* window = nullptr;
    for (TForm* form : Application().Forms()) {
        auto* open = dynamic_cast<TAcqzPO_HdrForm*>(form);
        if (!open || !(open->IsOpen() || open->IsAwaitingReopen()) || open->IsReleased()) continue;
        // Compared by id. A copied or renewed order has its new id by now, so it does not land in
        // the window of the order it came from.
        if (open->GetOrder() && open->GetOrder()->OrderId == order_->OrderId) {
            window = open;
            break;
        }
    }
    if (!window) {
        window = ui::Create<TAcqzPO_HdrForm>(&Application());
        window->SetConnection(GetConnection());
    }
    // A window kept from an earlier opening takes this opening's state too.
    window->SetLimitedUpdate(limitedUpdate_);
    // A copy may have gone to another vendor, so the language and the way of sending are taken
    // from the vendor's record again. An empty language leaves the order's own.
    if (copy_) {
        window->SetCopiedOrder(true);
        if (const TVendorRecord* vendor = order_->GetVendorRecord()) {
            if (!vendor->GetLanguage().empty()) order_->LanguageCode = vendor->GetLanguage();
            // For a vendor with uploaded orders the EDIFACT method is moved up by 2, so method 1
            // becomes 3. Otherwise the vendor's own method is used as it is, and a result of 0 or
            // 1 clears the customer account.
            order_->TransmissionMethod = vendor->IsUploadOrders() ? vendor->GetEdifactTransmitMethod() + 2
                                                                  : vendor->GetOrderTransmissionMethod();
            if (order_->TransmissionMethod == 0 || order_->TransmissionMethod == 1) order_->CustomerAccountId = -1;
        }
    }
    if (updateRefused_) window->SetUpdateRefused(true);
    // The box is hidden in a copy, which therefore never becomes an exchange order through an old
    // tick. The other modes keep the order's own flag.
    if (mode_ == 0) order_->ExchangeOrder = ExchangeOrderCheck->GetVisible() && ExchangeOrderCheck->GetChecked();
    // Plain pointers to the copies that this form owns; the window does not become their owner,
    // and they last only as long as the form does.
    std::vector<TXarRecord*> requests;
    for (const auto& request : purchaseRequests_) requests.push_back(request.get());
    // order_ is empty after this call, so nothing below may use it.
    window->OpenOrder(std::move(order_), mode_, bibRecord_.get(), mergeOrder_, rush_, requestedMode_, requests);
    // The window can end up closing while it opens the order, and then it is not shown. This form
    // closes in either case.
    if (window->GetMode() != pmClosing) {
        window->Show();
        window->BringToFront();
    }
    CloseWindow();
}

// --- the answers --------------------------------------------------------------------------------------

void TAcqzPORequestForm::HandleServerMessage(TXarPDU& pdu)
{
    // Undoes the disabling done before a request, and comes first so that the form can be used
    // again after any message shown below.
    SetEnabled(true);
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        // Unlock and number requests are both answered with a TXarAddResponse, so the state of the
        // form has to tell them apart. A number is awaited in mode 0 and, unless closing_ is set,
        // in mode 4; modes 1, 2, 3 and 6 only ever send unlocks.
        if (closing_ || mode_ == 1 || mode_ == 2 || mode_ == 3 || mode_ == 6) HandleUnlock(*added);
        else HandleNewId(*added);
        return;
    }
    MessageDlg(UnitText("UnknownData"), TMsgDlgType::mtError, mbOK);
}

// A failed unlock is reported but does not stop the user: a view still opens, and in the other
// cases the form still closes.
void TAcqzPORequestForm::HandleUnlock(TXarAddResponse& response)
{
    if (!response.Succeeded()) MessageDlg(response.GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
    if (mode_ == 1 && !closing_ && order_) OpenOrder();
    else CloseWindow();
}

// Finishes an add, a copy or a renewal once the server has answered the number request. A copy or
// renewal fills in the order it holds; an add builds its order only now, from the form.
void TAcqzPORequestForm::HandleNewId(TXarAddResponse& response)
{
    if (!response.Succeeded()) {
        MessageDlg(response.GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
        if (copy_) {
            // A copy's order was read without a lock: nothing to give free.
            order_.reset();
            CloseWindow();
        } else if (mode_ == 4) {
            // Set first so that the unlock's answer is not taken for a second number answer, which
            // would lead back here.
            closing_ = true;
            UnlockOrder();
        }
        // A new order: the window stays as it was for a correction.
        return;
    }
    if (copy_ || mode_ == 4) {
        if (!order_) return;
        order_->OrderId = response.GetNewId();
        // A renewal takes the number just as the server sends it. Only a copy, like an add, may
        // have to get the chosen prefix put in front.
        order_->OrderNumber = copy_ ? NumberWithPrefix(response.GetText()) : response.GetText();
        if (copy_) {
            copyNumbered_ = true;
            // The vendor's record was read before the number was requested, so a copy goes
            // straight to the window. An add or a renewal still has to fetch it through OpenOrder.
            ShowInOrderWindow();
            return;
        }
    } else {
        TConnection* connection = GetConnection();
        order_ = TXarRecAcqzPO::CreateNew();
        order_->OrderId = response.GetNewId();
        order_->OrderNumber = NumberWithPrefix(response.GetText());
        order_->VendorId = ChosenVendorId();
        order_->VendorName = VendorCombo->GetText();
        // The item indexes are the codes themselves, so the order of the two type lists must stay
        // as the parameters give it.
        order_->OrderType = OrderTypeCombo->GetItemIndex();
        order_->PaymentType = PaymentTypeCombo->GetItemIndex();
        order_->OrderDate = Now();
        order_->CancelDate = 0;
        // The location is hidden for users who are not super users; they get the one LoadLists
        // chose.
        order_->Location = ChosenLocationId();
        const TPOPrefixesManager* prefix = ChosenPrefix();
        order_->PrefixId = prefix ? prefix->Id : -1;
        order_->ComputeOrderStatus(connection);
    }
    OpenOrder();
}

std::string TAcqzPORequestForm::NumberWithPrefix(const std::string& number) const
{
    // The number request answers the number after the prefix; the order
    // keeps it as the server writes it, prefix "/" number.
    const TPOPrefixesManager* prefix = ChosenPrefix();
    // With prefix "AB" the answer "17" becomes "AB/17", while "AB/17" is returned unchanged and
    // does not get the prefix twice. Without a chosen prefix the number stays as it is.
    if (!prefix || number.rfind(prefix->Prefix + "/", 0) == 0) return number;
    return JoinOrderNumber(prefix->Prefix, number);
}

// closing_ is set before Close so that OpenOrderWindow does not show the form again and a reply
// still to come is treated as an unlock, not as a new number.
void TAcqzPORequestForm::CloseWindow()
{
    closing_ = true;
    Close();
}

}  // namespace halvex
