/*
 * Runs the vendor window from opening, creating or copying a record to saving or deleting it. The
 * record and its state are held by a record manager; after an action RefreshWindow reads that
 * state and either closes the window or reloads the pages, enabling, buttons and caption.
 * LoadPages carries the record into the controls and StorePages carries them back, so the two must
 * stay in step. A save checks the typed values first, then stores them, then saves through the
 * manager. Opening, creating and copying set the connection on the form and prepare the manager's
 * record before StartVendor, which depends on both.
 */
#include "client/acqz/vendor_edit_form.h"
#include "client/acqz/vendor_edit_form_internal.h"

#include <algorithm>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/cust_acct_fund_summary.h"
#include "client/acqz/customer_account_rules.h"
#include "client/acqz/edifact/configure_edifact_form.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_copy.h"
#include "client/acqz/vendor_types.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/whats_this.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/vendor_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

// Named, not anonymous: the window's rooms share these helpers.
namespace vendor_edit_form_detail {

// The static is built on first use, so setting the names works at any point of program start. It
// is returned by reference for SetVendorBindingNames to replace, and it is null until then, so
// readers must test it.
std::shared_ptr<IVendorBindingNames>& BindingNames()
{
    static std::shared_ptr<IVendorBindingNames> names;
    return names;
}

// Works like the names above and is filled separately, so one can be null while the other is set.
std::shared_ptr<IVendorBindingCodes>& BindingCodes()
{
    static std::shared_ptr<IVendorBindingCodes> codes;
    return codes;
}

constexpr int kNewVendorHelpContext = 3168;
// The position is the index in AgencyCombo: LoadPages looks the record's code up here and
// StorePages writes the code at the chosen index, so index 1 is stored as "31B". The combo's items
// must keep this order and number.
const char* const kAgencyCodes[4] = {"9", "31B", "91", "92"};

std::string Trim(const std::string& text) { return TStringWizard::TrimSpaces(text); }

TEdit* NewEdit(TComponent* owner, const char* name, int maxLength)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    // A length of 0 or less leaves the edit's own limit as it is.
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

// An up-down edit of 0 to max: a whole number typed, or stepped by Up and
// Down within the range.
TOvelNumericEdit* NewCountEdit(TComponent* owner, const char* name, int max)
{
    auto* edit = new TOvelNumericEdit(owner);
    edit->SetName(name);
    edit->SetDecimalDigits(0);
    // Two digits hold a maximum up to 99 and three hold one up to 999; a larger maximum needs a
    // higher precision here.
    edit->SetPrecision(max > 99 ? 3 : 2);
    edit->SetMaxValue(TDecimalAmount{max, 0});
    edit->SetValue(TDecimalAmount{0, 0});
    // The handler is kept by the same edit it captures, so the raw pointer does not outlive its
    // target.
    edit->OnKeyDown = [edit, max](TObject*, TKey& key, TShiftState shift) {
        // Other keys, keys with a shift state and keys in a read-only edit go on untouched to
        // their usual handling.
        if ((key != vk::Up && key != vk::Down) || shift || edit->GetReadOnly()) return;
        // Stays 0 when the text is not a whole number, so Up then gives 1 and Down gives 0.
        int64_t value = 0;
        try {
            value = edit->GetAsInteger();
        } catch (const std::exception&) {
        }
        // With a maximum of 99, Up at 99 makes 100 and is brought back to 99; Down at 0 stays at
        // 0. The 64-bit value keeps the step itself from overflowing.
        value = std::clamp<int64_t>(value + (key == vk::Up ? 1 : -1), 0, max);
        edit->SetValue(TDecimalAmount{value, 0});
        edit->SelectAll();
        // A key of 0 marks it as handled, so the arrow does not also move the caret.
        key = 0;
    };
    return edit;
}

// An absent (negative) count shows 0.
void ShowCount(TOvelNumericEdit* edit, int32_t value) { edit->SetValue(TDecimalAmount{std::max(value, 0), 0}); }

// Raises on a value beyond the whole numbers the record holds.
int32_t ReadCount(TOvelNumericEdit* edit) { return edit->GetAsInteger(); }

TOvelPercentEdit* NewPercentEdit(TComponent* owner, const char* name, int max, int decimals)
{
    auto* edit = new TOvelPercentEdit(owner);
    edit->SetName(name);
    edit->SetMaxValue(TDecimalAmount{max, 0});
    edit->SetPrecision(3);
    edit->SetDecimalDigits(decimals);
    return edit;
}

// The currency amount of a unit (ten-thousandths); 0 for none.
TCurrencyAmount TenThousandths(const TCurrencyUnit* amount)
{
    // An amount of 3.50 gives 35000. Null also gives 0, so the result cannot tell "no amount" from
    // an amount of zero.
    return amount ? amount->GetValue().Rescaled(CurrencyAmountScale).Digits : 0;
}

// The reverse of TenThousandths: 35000 becomes 3.5 in the given currency. A value of 0 still
// yields a unit, so a null amount does not come back as null after a round trip.
std::unique_ptr<TCurrencyUnit> UnitOf(TCurrencyAmount value, const std::string& code)
{
    auto unit = TCurrencyUnit::CreateFrom(nullptr);
    unit->SetValue(TDecimalAmount{value, CurrencyAmountScale}.Normalized());
    unit->SetCurrencyCode(code);
    return unit;
}

TCheckBox* NewCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

TComboBox* NewCombo(TComponent* owner, const char* name, const std::vector<std::string>& items)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    // Only listed items can be picked, which lets the window store the item index as the value.
    // The order of the items is therefore part of the record's meaning.
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const std::string& item : items) combo->GetItems().Add(item);
    return combo;
}

TListView* NewList(TComponent* owner, const char* name, const std::vector<std::string>& columns)
{
    auto* list = new TListView(owner);
    list->SetName(name);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    for (const std::string& column : columns) list->AddColumn(column, columns.size() == 1 ? 200 : 90);
    return list;
}

TTabSheet* NewPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption)
{
    auto* page = new TTabSheet(owner);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(pages);
    return page;
}

TGroupBox* NewGroup(TComponent* owner, const char* caption)
{
    auto* group = new TGroupBox(owner);
    group->SetCaption(caption);
    return group;
}

// The percent edit's value, kept at its maximum.
TDecimalAmount ReadPercent(TOvelPercentEdit* edit)
{
    TDecimalAmount value = edit->GetValue();
    // A maximum of 0 counts as no limit. With a maximum of 100, a typed 250 reads as 100.
    if (edit->GetMaxValue().Digits != 0 && edit->GetMaxValue() < value) value = edit->GetMaxValue();
    return value;
}

// A blank code becomes the default currency. Without a shared controller it stays blank, so the
// result can still be empty.
std::string CurrencyCodeOr(const std::string& code)
{
    if (!code.empty()) return code;
    const TCurrencyController* controller = GetSharedCurrencyController();
    return controller ? controller->GetDefaultCurrency() : std::string();
}

void SetListRow(TListItem* item, const std::vector<std::string>& texts)
{
    item->SetCaption(texts.empty() ? std::string() : texts[0]);
    // Cleared first, so a row that is filled again does not keep its old columns in front of the
    // new ones.
    item->GetSubItems().Clear();
    for (size_t i = 1; i < texts.size(); ++i) item->GetSubItems().Add(texts[i]);
}

void FillList(TListView* list, const std::vector<std::vector<std::string>>& rows, int select)
{
    list->GetItems().Clear();
    for (const auto& row : rows) SetListRow(list->GetItems().Add(), row);
    // A selection past the end moves to the last row: with 3 rows, 5 becomes 2. With no rows it
    // becomes -1, which selects nothing.
    if (select >= static_cast<int>(rows.size())) select = static_cast<int>(rows.size()) - 1;
    list->SetItemIndex(select);
}

}  // namespace vendor_edit_form_detail

using namespace vendor_edit_form_detail;

void SetVendorBindingNames(std::shared_ptr<IVendorBindingNames> names) { BindingNames() = std::move(names); }

void SetVendorBindingCodes(std::shared_ptr<IVendorBindingCodes> codes) { BindingCodes() = std::move(codes); }

// --- opening -----------------------------------------------------------------

TVendorRecord* TVendorEditForm::GetVendor() const
{
    // Null without a manager and also when the manager's record is of another type, so callers
    // test the result before using it.
    return manager_ ? dynamic_cast<TVendorRecord*>(manager_->GetRecord()) : nullptr;
}

// A window without a manager counts as closed, and RefreshWindow would then close it.
int TVendorEditForm::GetRecordState() const { return manager_ ? manager_->GetState() : rsClosed; }

int32_t TVendorEditForm::ConnectionInstitution() const
{
    return Connection ? Connection->GetCirculationParameters().GetInstitution() : -1;
}

bool TVendorEditForm::OwnInstitution() const
{
    const TVendorRecord* vendor = GetVendor();
    return vendor && vendor->GetInstitutionId() == ConnectionInstitution();
}

namespace {

// Without a connection there is nothing to list or save.
bool ConnectionMissing(const TConnection* connection)
{
    // Shared by opening and creating, which both give up before a form is created, so no empty
    // window is left behind.
    if (connection) return false;
    MessageDlg("connection missing - cannot load shipping methods", TMsgDlgType::mtError, mbOK);
    return true;
}

}  // namespace

TVendorEditForm* TVendorEditForm::OpenVendor(TConnection* connection, const std::string& vendorIdText)
{
    if (ConnectionMissing(connection)) return nullptr;
    int32_t id = 0;
    try {
        size_t used = 0;
        id = std::stoi(vendorIdText, &used);
        // stoi stops at the first character that is not a digit, so "12abc" uses 2 of 5 characters
        // and is refused, while "12" uses both. Empty text or a number too large throws and ends
        // in the handler below.
        if (used != vendorIdText.size()) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    auto* form = ui::Create<TVendorEditForm>(&Application());
    // Set before Messages() and StartVendor are called, because both pass the connection on to
    // what they create.
    form->SetConnection(connection);
    form->CreateMultipleCheckBox->SetVisible(false);
    auto vendor = MakePartial<TVendorRecord>();
    // The id has to be in the record before OpenRecord, since it tells which vendor is wanted.
    vendor->SetVendorId(id);
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*connection), std::move(vendor),
                                                    form->Messages()->GetReporter());
    manager->OpenRecord();
    form->StartVendor(std::move(manager));
    // RefreshWindow has already called Close for such a record, so the caller gets null and not a
    // window on its way out. The state is read after that Close, so the form must still exist
    // here.
    if (form->GetRecordState() == rsClosed) return nullptr;
    form->SelectFirstAddressTab();
    // The button in front takes the keys: Edit, or Close for a vendor that
    // is only viewed.
    form->SetActiveControl(form->EditButton->GetEnabled() ? form->EditButton : form->CloseButton);
    return form;
}

TVendorEditForm* TVendorEditForm::NewVendor(TConnection* connection)
{
    if (ConnectionMissing(connection)) return nullptr;
    auto* form = ui::Create<TVendorEditForm>(&Application());
    form->SetConnection(connection);
    // Lets a save go on to the next new vendor. Opened and copied vendors leave it unset, so they
    // never start a series.
    form->newVendor_ = true;
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*connection), MakePartial<TVendorRecord>(),
                                                    form->Messages()->GetReporter());
    manager->NewRecord();
    // The defaults go in after NewRecord and before StartVendor, which loads the pages from this
    // record. They cover neither the active flag nor the institution, hence the two extra calls.
    if (auto* vendor = dynamic_cast<TVendorRecord*>(manager->GetRecord())) {
        const TCurrencyController* controller = GetSharedCurrencyController();
        ApplyNewVendorDefaults(*vendor, controller ? controller->GetDefaultCurrency() : std::string());
        vendor->SetActive(true);
        vendor->SetInstitutionId(form->ConnectionInstitution());
    }
    form->CreateMultipleCheckBox->SetChecked(TVendorRegistryInterface().GetCreateMultipleVendors());
    form->SetHelpContext(kNewVendorHelpContext);
    // Set on the pages as well as on the form, so that help asked for on a page leads to the same
    // topic.
    for (int i = 0; i < form->Pages->GetPageCount(); ++i) form->Pages->GetPage(i)->SetHelpContext(kNewVendorHelpContext);
    form->StartVendor(std::move(manager));
    form->SetActiveControl(form->PrimaryNameEdit);
    return form;
}

void TVendorEditForm::RegisterWindow()
{
    // The parent is ignored because NewVendor gives the form to the application. The result is
    // null when the request has no connection.
    RegisterWindowFactory("TVendorEditForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return NewVendor(request.Connection);
    });
}

void TVendorEditForm::StartVendor(std::unique_ptr<TRecordManager> manager)
{
    // Comes first because GetVendor and GetRecordState go through the manager. RefreshWindow comes
    // last: the fetcher list and the currency controllers must be in place before LoadPages
    // selects entries in them.
    manager_ = std::move(manager);
    if (Connection) shipping_ = std::make_unique<TShippingMethodManager>(Connection);
    if (TQelDatabaseFlag::IsSet()) {
        // "No Selection", then the connection's users by name.
        FetcherCombo->GetItems().Clear();
        const TUserParamList users(Connection);
        std::vector<std::pair<std::string, int32_t>> names;
        for (int i = 0; i < users.GetCount(); ++i)
            names.emplace_back(users.GetUser(i).GetDisplayName(), users.GetUser(i).UserNumber);
        // Sorts by name and, for equal names, by user number. The comparison is by character code,
        // so "Zoe" comes before "adam".
        std::sort(names.begin(), names.end());
        // Added after sorting so that it stays at index 0, where LoadPages falls back to it. Its
        // id of -1 is what StorePages then writes.
        FetcherCombo->GetItems().AddObject("No Selection", IdObject(-1));
        for (const auto& [name, id] : names) FetcherCombo->GetItems().AddObject(name, IdObject(id));
    }
    QelPage->SetTabVisible(TQelDatabaseFlag::IsSet());
    // A hidden box is still loaded and stored, so the record keeps its value while the user cannot
    // see it.
    ContractCheckBox->SetVisible(!TQelDatabaseFlag::IsSet());
    for (TControl* control : std::initializer_list<TControl*>{SourceCheckBox, BinderCheckBox, ShipperCheckBox,
                                                             FetcherLabel, FetcherCombo})
        control->SetVisible(TQelDatabaseFlag::IsSet());
    TCurrencyController* controller = GetSharedCurrencyController();
    for (TOvelCurrencyComboBox* combo : {OrderCurrencyCombo, InvoiceCurrencyCombo, PaymentCurrencyCombo})
        if (controller && combo->GetController() != controller) combo->SetController(controller);
    RefreshWindow();
}

void TVendorEditForm::SelectFirstAddressTab()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    // Walks the address types in number order, not the tabs in screen order, and kTabAddressType
    // translates the type found into its tab. A vendor without an address of these types leaves
    // the selected tab as it was.
    for (int32_t type = 1; type <= 6; ++type) {
        auto addresses = vendor->GetAddresses();
        if (!addresses->FindAddressType(type)) continue;
        for (int tab = 0; tab < 6; ++tab)
            if (kTabAddressType[tab] == type) {
                AddressTabs->SetTabIndex(tab);
                addressTab_ = tab;
                ShowAddress();
                return;
            }
    }
}

void TVendorEditForm::RefreshWindow()
{
    const int state = GetRecordState();
    // Reached after a deletion or when a record could not be opened. Nothing below may run then,
    // as there is no record to show.
    if (state == rsClosed) {
        if (Connection) Connection->RequestParameters(pkAcquisitions, {10050});
        Close();
        return;
    }
    // The closed state is gone by now, so what is not merely open is new or locked and can be
    // edited. The flag is set before the calls below because enabling and caption read it, and the
    // pages are loaded before enabling because that depends on the chosen vendor type.
    editable_ = state != rsOpen;
    LoadPages();
    SetEditableMode();
    SetButtons();
    UpdateCaption();
    Show();
}

void TVendorEditForm::UpdateCaption()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    TVendorCaptions texts;
    texts.View = Message(ViewVendorCaption);
    texts.New = Message(NewVendorCaption);
    texts.Edit = Message(EditVendorCaption);
    // The symbol is that of the vendor's institution, which need not be the one of the connection.
    const std::string symbol = TInstitutions(Connection).FindInstitution(vendor->GetInstitutionId()).Symbol;
    const std::string connectionName = Connection ? Connection->GetName() : std::string();
    // The null pointer tells "no connection" apart from a connection with an empty name. The
    // address of the local string is only good during this call.
    SetCaption(VendorCaption(texts, editable_, vendor->GetVendorId(), symbol, Connection ? &connectionName : nullptr));
}

void TVendorEditForm::SetButtons()
{
    const int state = GetRecordState();
    // Ownership counts only while the record is just viewed. A copy made for another institution
    // is a new record there, and it would otherwise get the buttons of a foreign vendor in view
    // mode and could not be saved as a new one.
    if (state != rsOpen || OwnInstitution()) buttons_ = VendorButtons(static_cast<TRecordStateKind>(state), true);
    else buttons_ = VendorButtons(rsOpen, false);
    SaveButton->SetEnabled(buttons_.Save);
    EditButton->SetEnabled(buttons_.Edit);
    DeleteButton->SetEnabled(buttons_.Delete);
    // Enter presses Edit when it is in front. Save is never the default button, so Enter in a
    // field does not save half-typed data.
    EditButton->SetDefault(buttons_.EditInFront);
    SaveButton->SetDefault(false);
    const bool consortium = Connection && Connection->GetGeneralParameters().IsConsortium();
    CopyButton->SetVisible(IsCopyVisible(editable_, consortium, OwnInstitution()));
}

void TVendorEditForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    // Uses the member and not Messages(), which would create the message window just to hand it a
    // connection.
    if (messages_) messages_->SetConnection(Connection);
    UpdateCaption();
}

void TVendorEditForm::LanguageChanged()
{
    THalvexForm::LanguageChanged();
    // Bounded by the tab count as well, so captions go only to tabs that exist.
    for (int i = 0; i < 6 && i < AddressTabs->GetTabCount(); ++i)
        AddressTabs->SetTabCaption(i, Message(AddressStrings[static_cast<size_t>(i)]));
    UpdateCaption();
}

// --- loading and storing -----------------------------------------------------

void TVendorEditForm::LoadPages()
{
    // A control that StorePages reads must be loaded here too, or the next save writes a leftover
    // value over the record's.
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    PrimaryNameEdit->SetText(vendor->GetName());
    URLEdit->SetText(vendor->GetURL());
    ActiveCheckBox->SetChecked(vendor->IsActive());
    LoadNames();
    ShowAddress();

    ClaimTransmissionCombo->SetItemIndex(vendor->GetClaimTransmissionMethod());
    ShowCount(ClaimIntervalEdit, vendor->GetClaimInterval());
    ShowCount(ReclaimIntervalEdit, vendor->GetReclaimInterval());
    ShowCount(MaximumClaimsEdit, vendor->GetMaximumClaims());
    HistoricalClaimCountLabel->SetCaption("Historical Claim Count: " +
                                          std::to_string(vendor->GetHistoricalClaimCount()));
    ShowCount(LeadTimeEdit, vendor->GetOrderLeadTime());
    ShowCount(CancellationPeriodEdit, vendor->GetCancellationPeriod());
    OrderTransmissionCombo->SetItemIndex(vendor->GetOrderTransmissionMethod());
    CancelTransmitCombo->SetItemIndex(vendor->GetCancelTransmissionMethod());
    OrderCurrencyCombo->SetCurrencyCode(vendor->GetOrderCurrency());
    PODiscountEdit->SetValue(vendor->GetPODiscount());
    InvoiceDiscountEdit->SetValue(vendor->GetInvoiceDiscount());
    LanguageEdit->SetText(vendor->GetLanguage());
    InvoiceCurrencyCombo->SetCurrencyCode(vendor->GetInvoiceCurrency());
    PaymentCurrencyCombo->SetCurrencyCode(vendor->GetPaymentCurrency());
    ExchangeOrderCheckBox->SetChecked(vendor->IsExchangeOrder());
    ContractCheckBox->SetChecked(vendor->IsContract());
    SourceCheckBox->SetChecked(vendor->IsSource());
    BinderCheckBox->SetChecked(vendor->IsBinder());
    ShipperCheckBox->SetChecked(vendor->IsShipper());
    // Starts at "No Selection" and moves only when the id is found. A fetcher who is missing from
    // the list therefore shows as "No Selection", and an empty list selects nothing.
    FetcherCombo->SetItemIndex(FetcherCombo->GetItems().GetCount() ? 0 : -1);
    for (int i = 0; i < FetcherCombo->GetItems().GetCount(); ++i)
        if (ObjectId(FetcherCombo->GetItems().GetObject(i)) == vendor->GetFetcherId()) FetcherCombo->SetItemIndex(i);
    OtherIdEdit->SetText(vendor->GetOtherId());
    TooManyClaimsCheckBox->SetChecked(vendor->IsTooManyClaims());
    OrderingDeniedCheckBox->SetChecked(vendor->IsOrderingDenied());
    PoorPerformanceCheckBox->SetChecked(vendor->IsPoorPerformance());
    OtherBlockCheckBox->SetChecked(vendor->IsOtherBlock());
    FundsLimitCheckBox->SetChecked(vendor->IsFundsLimitReached());
    BackOrderCombo->SetItemIndex(vendor->GetBackOrderPolicy());
    ShowCount(MinimumItemsEdit, vendor->GetMinimumItemsPerOrder());

    VendorTypeCombo->SetItemIndex(vendor->GetEdifactVendorType());
    TransmitMethodCombo->SetItemIndex(vendor->GetEdifactTransmitMethod());
    FTPAddressEdit->SetText(vendor->GetFTPAddress());
    SANEdit->SetText(vendor->GetSAN());
    // Cleared first, because the agency is shown only along with a SAN and only for a code in the
    // table; otherwise the last vendor's choice would remain.
    AgencyCombo->SetItemIndex(-1);
    // The box has no field of its own in the record: it is derived from whether there is a SAN.
    SANCheckBox->SetChecked(!vendor->GetSAN().empty());
    if (!vendor->GetSAN().empty())
        for (int i = 0; i < 4; ++i)
            if (vendor->GetSANAgency() == kAgencyCodes[i]) AgencyCombo->SetItemIndex(i);
    const bool workFlow = vendor->GetEdifactVendorType() == 2;
    // The workflow matters only for vendor type 2. There a preference of 1 checks the requests
    // radio and any other value checks the orders radio.
    MARCOrdersRadio->SetChecked(workFlow && vendor->GetPreferredWorkflow() != 1);
    MARCRequestsRadio->SetChecked(workFlow && vendor->GetPreferredWorkflow() == 1);
    if (!workFlow) MARCOrdersRadio->SetChecked(false);
    LoadShipping();

    LoadNotes();
    // With no note selected the type combo starts at its first entry, so a new note has a type
    // from the start.
    if (NotesList->GetItemIndex() < 0) NoteTypeCombo->SetItemIndex(0);
    LoadFields();
    LoadAccounts(0);

    ShowCount(RenewalAlertEdit, vendor->GetRenewalAlertInterval());
    PriceIncreaseEdit->SetValue(vendor->GetPriceIncreasePercent());
    ShowCount(SubscriptionPeriodEdit, vendor->GetSubscriptionPeriod());
    SubscriptionUnitCombo->SetItemIndex(vendor->GetSubscriptionPeriodType());
    LoadQel();
}

// Returns false without a vendor or when a count cannot be read. In the second case the fields
// before the bad one are already in the record, but SaveButtonClick stops before SaveRecord, so
// nothing is sent.
bool TVendorEditForm::StorePages()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return false;
    try {
        vendor->SetName(Trim(PrimaryNameEdit->GetText()));
        vendor->SetURL(URLEdit->GetText());
        vendor->SetActive(ActiveCheckBox->GetChecked());
        // An index of -1 means that nothing is chosen and is stored as 0. The other method combos
        // are treated the same way.
        vendor->SetClaimTransmissionMethod(std::max(0, ClaimTransmissionCombo->GetItemIndex()));
        vendor->SetClaimInterval(ReadCount(ClaimIntervalEdit));
        vendor->SetReclaimInterval(ReadCount(ReclaimIntervalEdit));
        vendor->SetMaximumClaims(ReadCount(MaximumClaimsEdit));
        vendor->SetOrderLeadTime(ReadCount(LeadTimeEdit));
        vendor->SetCancellationPeriod(ReadCount(CancellationPeriodEdit));
        vendor->SetOrderTransmissionMethod(std::max(0, OrderTransmissionCombo->GetItemIndex()));
        vendor->SetCancelTransmissionMethod(std::max(0, CancelTransmitCombo->GetItemIndex()));
        vendor->SetOrderCurrency(CurrencyCodeOr(OrderCurrencyCombo->GetCurrencyCode()));
        vendor->SetPODiscount(ReadPercent(PODiscountEdit));
        vendor->SetInvoiceDiscount(ReadPercent(InvoiceDiscountEdit));
        vendor->SetLanguage(LanguageEdit->GetText());
        vendor->SetInvoiceCurrency(CurrencyCodeOr(InvoiceCurrencyCombo->GetCurrencyCode()));
        vendor->SetPaymentCurrency(CurrencyCodeOr(PaymentCurrencyCombo->GetCurrencyCode()));
        vendor->SetExchangeOrder(ExchangeOrderCheckBox->GetChecked());
        vendor->SetContract(ContractCheckBox->GetChecked());
        vendor->SetSource(SourceCheckBox->GetChecked());
        vendor->SetBinder(BinderCheckBox->GetChecked());
        vendor->SetShipper(ShipperCheckBox->GetChecked());
        const int fetcher = FetcherCombo->GetItemIndex();
        // Outside a Qel database the fetcher is written as -1 whatever the combo holds, as its
        // list is not filled there.
        vendor->SetFetcherId(TQelDatabaseFlag::IsSet() && fetcher >= 0
                                 ? ObjectId(FetcherCombo->GetItems().GetObject(fetcher))
                                 : -1);
        vendor->SetOtherId(OtherIdEdit->GetText());
        vendor->SetTooManyClaims(TooManyClaimsCheckBox->GetChecked());
        vendor->SetOrderingDenied(OrderingDeniedCheckBox->GetChecked());
        vendor->SetPoorPerformance(PoorPerformanceCheckBox->GetChecked());
        vendor->SetOtherBlock(OtherBlockCheckBox->GetChecked());
        vendor->SetFundsLimitReached(FundsLimitCheckBox->GetChecked());
        vendor->SetBackOrderPolicy(std::max(0, BackOrderCombo->GetItemIndex()));
        vendor->SetMinimumItemsPerOrder(ReadCount(MinimumItemsEdit));
        vendor->SetRenewalAlertInterval(ReadCount(RenewalAlertEdit));
        vendor->SetPriceIncreasePercent(ReadPercent(PriceIncreaseEdit));
        vendor->SetSubscriptionPeriod(ReadCount(SubscriptionPeriodEdit));
        // Unlike the other combos, no selection leaves the unit in the record as it was.
        if (SubscriptionUnitCombo->GetItemIndex() >= 0)
            vendor->SetSubscriptionPeriodType(SubscriptionUnitCombo->GetItemIndex());
    } catch (const std::exception&) {
        MessageDlg("Save aborted: invalid integer detected", TMsgDlgType::mtError, mbOK);
        return false;
    }
    StoreAddress();
    const int type = std::max(0, VendorTypeCombo->GetItemIndex());
    vendor->SetEdifactVendorType(type);
    // A vendor of type 0 must not keep the two transfer switches from an earlier type.
    if (type == 0) {
        vendor->SetUploadOrders(false);
        vendor->SetDownloadInvoices(false);
    }
    vendor->SetEdifactTransmitMethod(std::max(0, TransmitMethodCombo->GetItemIndex()));
    vendor->SetFTPAddress(FTPAddressEdit->GetText());
    vendor->SetSAN(SANEdit->GetText());
    const int agency = AgencyCombo->GetItemIndex();
    // With no agency chosen, the branch below removes a field from the record and does not store
    // an empty code.
    if (agency >= 0) vendor->SetSANAgency(kAgencyCodes[agency]);
    else acq_grs1::RemoveChildren(vendor->GetRoot(), 12);
    // 1 stands for requests, 0 for orders and -1 for a type without a workflow, matching what
    // LoadPages reads back.
    vendor->SetPreferredWorkflow(type == 2 ? (MARCRequestsRadio->GetChecked() ? 1 : 0) : -1);
    return true;
}

void TVendorEditForm::SetEditableMode()
{
    const bool on = editable_;
    // These controls depend on edit mode alone. A new input control belongs in this list, or it
    // stays open to typing while the vendor is only viewed.
    for (TControl* control : std::initializer_list<TControl*>{
             PrimaryNameEdit, AlternateEdit, NameNewButton, NameDeleteButton, NameSaveButton, URLEdit,
             ClaimTransmissionCombo, ClaimIntervalEdit, ReclaimIntervalEdit, MaximumClaimsEdit, LeadTimeEdit,
             CancellationPeriodEdit, OrderTransmissionCombo, CancelTransmitCombo, OrderCurrencyCombo, PODiscountEdit,
             InvoiceDiscountEdit, LanguageEdit, InvoiceCurrencyCombo, PaymentCurrencyCombo, ExchangeOrderCheckBox,
             ContractCheckBox, SourceCheckBox, BinderCheckBox, ShipperCheckBox, FetcherCombo, OtherIdEdit,
             TooManyClaimsCheckBox, OrderingDeniedCheckBox, PoorPerformanceCheckBox, OtherBlockCheckBox,
             FundsLimitCheckBox, BackOrderCombo, MinimumItemsEdit, VendorTypeCombo, NoteTypeCombo, NoteEdit,
             PrintNoteCheckBox, AlertCheckBox, PublicCheckBox, NoteNewButton, NoteDeleteButton, NoteSaveButton,
             FieldLabelEdit, FieldValueEdit, FieldNewButton, FieldDeleteButton, FieldSaveButton, RenewalAlertEdit,
             PriceIncreaseEdit, SubscriptionPeriodEdit, SubscriptionUnitCombo, ActiveCheckBox, AccountNameEdit,
             AccountIdEdit, AccountNewButton, SaveCustAcctButton})
        control->SetEnabled(on);
    for (TEdit* edit : AddressEdits) edit->SetEnabled(on);
    // Both calls come after the loops, since they narrow the enabling further by vendor type,
    // selection and account.
    UpdateEdifactEnabling();
    UpdateAccountEnabling();
}

void TVendorEditForm::UpdateEdifactEnabling()
{
    const bool edifact = editable_ && VendorTypeCombo->GetItemIndex() > 0;
    for (TControl* control :
         std::initializer_list<TControl*>{ConfigureButton, TransmitMethodCombo, SANCheckBox, FTPAddressEdit})
        control->SetEnabled(edifact);
    // Each step needs the one before it: edit mode, a type above 0, then the ticked box. With type
    // 1 and the box ticked the SAN can be typed, but the workflow radios stay off because they
    // need type 2.
    const bool san = edifact && SANCheckBox->GetChecked();
    SANEdit->SetEnabled(san);
    AgencyLabel->SetEnabled(san);
    AgencyCombo->SetEnabled(san);
    const bool workFlow = editable_ && VendorTypeCombo->GetItemIndex() == 2;
    WorkFlowGroup->SetEnabled(workFlow);
    MARCOrdersRadio->SetEnabled(workFlow);
    MARCRequestsRadio->SetEnabled(workFlow);
    const int used = UsedShippingList->GetItemIndex();
    const int count = UsedShippingList->GetItems().GetCount();
    // With three methods in use, the first can only move down and the last only up. With none
    // selected the index is -1, and Remove, Up and Down are all off.
    ShippingRemoveButton->SetEnabled(editable_ && used >= 0);
    ShippingUpButton->SetEnabled(editable_ && used > 0);
    ShippingDownButton->SetEnabled(editable_ && used >= 0 && used < count - 1);
    ShippingAddButton->SetEnabled(editable_ && AvailableShippingList->GetItemIndex() >= 0);
}

void TVendorEditForm::VendorTypeChange()
{
    TVendorRecord* vendor = GetVendor();
    // Written to the record at once, whereas the other two transfer switches are cleared in
    // StorePages.
    if (vendor && VendorTypeCombo->GetItemIndex() <= 0) vendor->SetUploadClaims(false);
    const bool workFlow = VendorTypeCombo->GetItemIndex() == 2;
    // Changing to type 2 picks the orders radio unless requests is already checked, so one of the
    // two is always chosen there.
    MARCOrdersRadio->SetChecked(workFlow && !MARCRequestsRadio->GetChecked());
    if (!workFlow) {
        MARCOrdersRadio->SetChecked(false);
        MARCRequestsRadio->SetChecked(false);
    }
    UpdateEdifactEnabling();
}

// --- the window's buttons ----------------------------------------------------

void TVendorEditForm::EditButtonClick()
{
    // The flag is tested as well as the manager, so a call that does not come from an enabled
    // button has no effect.
    if (!manager_ || !buttons_.Edit) return;
    // Emptied first, so that what is shown at the end comes from this lock alone.
    Messages()->ClearMessages();
    manager_->LockRecord();
    // The outcome of the lock is read from the record state: if the record is still only open, the
    // window stays in view mode. The pages are reloaded as well, so they show the record as it is
    // after the lock.
    RefreshWindow();
    // Locked: the page's first control takes the typing (Edit is off now).
    if (editable_) FocusPage();
    Messages()->ShowIfNotEmpty();
}

void TVendorEditForm::ShowCheck(const TVendorSaveCheck& check)
{
    // The check carries only a message name, which is matched against these four to find the
    // translated text. A new check message must be added here or it is not shown.
    TMessageString* texts[] = {VendorNameNeeded, EDIFACTVendor, EDIFACTNoAccounts, NoCustomerAccounts};
    for (TMessageString* text : texts)
        if (text->GetName() == check.Message) MessageDlg(Message(text), TMsgDlgType::mtInformation, mbOK);
    switch (check.Page) {
    case TVendorPage::ContactInfo:
        Pages->SetActivePage(ContactInfoPage);
        if (PrimaryNameEdit->CanFocus()) PrimaryNameEdit->SetFocus();
        break;
    case TVendorPage::EDIFACT: Pages->SetActivePage(EdifactPage); break;
    case TVendorPage::CustomerAccount:
        Pages->SetActivePage(CustomerAccountPage);
        // A negative account means that the failure concerns no single account, so just the page
        // is opened. Otherwise that account is selected and its EDIFACT page is brought up.
        if (check.Account >= 0) {
            LoadAccounts(check.Account);
            AccountPages->SetActivePage(AccountEdifactPage);
        }
        break;
    default: break;
    }
}

void TVendorEditForm::SaveButtonClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !editable_) return;
    // The check gets the typed EDIFACT values and name because the record does not hold them yet.
    // A failed check thus leaves the record untouched.
    TTypedEdifact edifact;
    edifact.VendorType = std::max(0, VendorTypeCombo->GetItemIndex());
    edifact.SAN = SANEdit->GetText();
    edifact.FTPAddress = FTPAddressEdit->GetText();
    edifact.TransmitMethod = TransmitMethodCombo->GetItemIndex();
    edifact.Agency = AgencyCombo->GetItemIndex();
    const TVendorSaveCheck check = CheckVendorSave(*vendor, PrimaryNameEdit->GetText(), edifact);
    if (!check.Passed()) {
        ShowCheck(check);
        return;
    }
    SetEnabled(false);
    const bool stored = StorePages();
    // Enabled again before the result is looked at, so a failed store does not leave a window that
    // takes no input.
    SetEnabled(true);
    if (!stored) return;
    Messages()->ClearMessages();
    manager_->SaveRecord();
    // Written before NewVendor runs below, which reads this setting to tick the box in the next
    // window.
    TVendorRegistryInterface().SetCreateMultipleVendors(CreateMultipleCheckBox->GetChecked());
    Messages()->ShowIfNotEmpty();
    // Being merely open after the save means that it went through; a failed one leaves the record
    // in another state, and the window then stays for correction.
    if (CreateMultipleCheckBox->GetChecked() && newVendor_ && GetRecordState() == rsOpen) {
        editable_ = false;
        // Taken before Close, so that nothing after it has to read a member of the closing window.
        TConnection* connection = Connection;
        Close();
        NewVendor(connection);
        return;
    }
    RefreshWindow();
    // Saved into view mode: the keys go to the button in front, as on opening.
    if (!editable_ && EditButton->CanFocus()) EditButton->SetFocus();
}

void TVendorEditForm::DeleteButtonClick()
{
    if (!manager_ || !buttons_.Delete) return;
    if (MessageDlg(Message(ConfirmDeleteVendor), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    Messages()->ClearMessages();
    editable_ = false;
    manager_->DeleteRecord();
    // Shown before RefreshWindow, which closes this window once the record is deleted, and the
    // message window goes with it.
    Messages()->ShowIfNotEmpty();
    RefreshWindow();
}

void TVendorEditForm::CopyButtonClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || !Connection) return;
    const bool consortium = Connection->GetGeneralParameters().IsConsortium();
    // Outside a consortium the institution stays the vendor's own, which makes it a copy with
    // terms and accounts.
    int32_t institution = vendor->GetInstitutionId();
    if (consortium) {
        institution = TSelectInstitutionForm::ChooseInstitution(Connection, vendor->GetName(),
                                                                vendor->GetInstitutionId(), ConnectionInstitution());
        // A negative institution means that none was chosen, so it ends before a form is created.
        if (institution < 0) return;
    }
    auto* form = ui::Create<TVendorEditForm>(&Application());
    form->SetConnection(Connection);
    form->CreateMultipleCheckBox->SetVisible(false);
    // The reporter is that of the new form, so messages about the copy appear with the copy and
    // not in this window.
    auto manager = std::make_unique<TRecordManager>(SearchConnectionOf(*Connection), MakePartial<TVendorRecord>(),
                                                    form->Messages()->GetReporter());
    manager->NewRecord();
    if (auto* copy = dynamic_cast<TVendorRecord*>(manager->GetRecord())) {
        const TCurrencyController* controller = GetSharedCurrencyController();
        // Compared with the vendor's institution, not the connection's: a vendor of institution 2
        // copied to 2 takes its terms and accounts, copied to 1 only its names and addresses with
        // the defaults.
        if (institution == vendor->GetInstitutionId()) CopyVendorWithinInstitution(*vendor, *copy);
        else
            CopyVendorToInstitution(*vendor, *copy, institution,
                                    controller ? controller->GetDefaultCurrency() : std::string());
    }
    form->StartVendor(std::move(manager));
    // Must follow StartVendor, because the search for an address goes through the manager set
    // there.
    form->SelectFirstAddressTab();
    form->SetActiveControl(form->PrimaryNameEdit);
}

}  // namespace halvex

namespace halvex {

TMsgDispForm* TVendorEditForm::Messages()
{
    // Hidden until a save or an open has something to say; closing it hides
    // it again, and it goes with the window.
    if (!messages_) {
        messages_ = ui::Create<TMsgDispForm>(this);
        messages_->KeepOnClose();
        if (Connection) messages_->SetConnection(Connection);
    }
    return messages_;
}

void TVendorEditForm::Notification(ui::TComponent* component, ui::TOperation operation)
{
    THalvexForm::Notification(component, operation);
    // Forgets a message window that is being destroyed, so the next Messages() call creates a new
    // one and does not use a dangling pointer.
    if (operation == ui::TOperation::opRemove && component == messages_) messages_ = nullptr;
}

}  // namespace halvex
