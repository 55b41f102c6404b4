/*
 * Asks for an invoice number with a vendor or an order ID, finds what belongs to them on the
 * server and hands the result to the invoice window. A request runs by order, by vendor and
 * number, or by number alone. Each successful one ends in OpenInvoiceWindow, which passes on the
 * vendor record with the invoice or a copy of the order, sets handedOn_ and closes the form; a
 * failed one shows a message and leaves the form for another try. The connection and Mode must be
 * set before PrepareLayout, which fills the lists and chooses the visible rows from them.
 */
#include "client/acqz/invoices/invoice_request_form.h"

#include <exception>
#include <initializer_list>
#include <utility>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/invoices/invoice_by_id_form.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kRequestUnit = "TAcqzInvoiceRequestForm";
constexpr const char* kInvoicesDatabase = "DEFAULT-INVOICES";
constexpr const char* kInvoiceResultSet = "ACQ-TMP-INVOICE";
// Numeric use attributes of the search terms. SearchInvoices sends the number each time and adds
// the other two only when their value is not -1.
constexpr int kUseInvoiceNumber = 5002, kUseInvoiceVendor = 5057, kUseInvoiceThirdKey = 5063;

// Cuts blanks and tabs at both ends and keeps those inside. Text of nothing but blanks returns
// early, as there is no first character to count from. For " 12 " the first is at 1 and the last
// at 2, so 2 - 1 + 1 = 2 characters are kept.
std::string InvReqTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Characters, not bytes.
size_t InvReqLength(const std::string& text)
{
    size_t count = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. They are skipped,
    // so an e with an acute accent, C3 A9, counts once.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void InvReqInformation(const std::string& text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); }
void InvReqError(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

}  // namespace

// Builds only what depends on neither the connection nor Mode, because callers set both after
// construction. The controls are owned by the form, and the members just point at them.
TAcqzInvoiceRequestForm::TAcqzInvoiceRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzInvoiceRequestForm");
    SetCaption("Add/View/Update");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    const auto edit = [this](const char* name) {
        auto* made = new TEdit(this);
        made->SetName(name);
        return made;
    };
    NextModeRadioGroup = new TRadioGroup(this);
    NextModeRadioGroup->SetName("NextModeRadioGroup");
    NextModeRadioGroup->GetItems().Add("&Add");
    NextModeRadioGroup->GetItems().Add("&Update");
    NextModeRadioGroup->SetColumns(2);
    // The indexes follow the order in which the two items were added. With nothing selected the
    // index is -1 and Mode stays as it was.
    NextModeRadioGroup->OnClick = [this](TObject*) {
        if (NextModeRadioGroup->GetItemIndex() == 0) Mode = kAdd;
        if (NextModeRadioGroup->GetItemIndex() == 1) Mode = kUpdate;
    };
    InvoiceLabel = acq_controls::Label(this, "InvoiceLabel", "Invoice:");
    InvoiceIDEdit = edit("InvoiceIDEdit");
    VendorLabel = acq_controls::Label(this, "VendorLabel", "Vendor:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    VendorCombo->SetStyle(TComboBoxStyle::csDropDown);
    VendorCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    VendorEdit = edit("VendorEdit");
    VendorEdit->SetReadOnly(true);
    LocationLabel = acq_controls::Label(this, "LocationLabel", "Invoice Location:");
    LocationCombo = new TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->OnChange = [this](TObject*) { LocationComboChange(); };
    POIdLabel = acq_controls::Label(this, "POIdLabel", "Purchase Order ID:");
    POIdEdit = edit("POIdEdit");
    RequestBtn = new TButton(this);
    RequestBtn->SetName("RequestBtn");
    RequestBtn->SetCaption("Request");
    RequestBtn->SetDefault(true);
    RequestBtn->OnClick = [this](TObject*) { RequestBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { Close(); };

    POIDTooLong = new TMessageString(this, "POIDTooLong", "Order ID must be less than 9 integers in length.");
    NoRecord = new TMessageString(this, "NoRecord", "No records were found");
    AddSupplementalInvoice = new TMessageString(this, "AddSupplementalInvoice", "Add Supplemental Invoice");
    AddIssueInvoice = new TMessageString(this, "AddIssueInvoice", "Add Invoice Issue");
    InvalidInvoiceType =
        new TMessageString(this, "InvalidInvoiceType", "Only serial orders can be invoiced by issue.");
    UnknownData = new TMessageString(this, "UnknownData", "Unknown data returned from the server.");
    AddFreightInvoice = new TMessageString(this, "AddFreightInvoice", "Add Freight Invoice");

    // Hidden rows take no room, so the controls below move up by themselves.
    auto& column = SetColumnLayout();
    column.Add(NextModeRadioGroup);
    const auto row = [&column](TLabel* caption, std::initializer_list<TControl*> boxes) {
        auto& line = column.AddRow();
        line.Add(caption);
        for (TControl* box : boxes) line.Add(box, 1);
    };
    row(InvoiceLabel, {InvoiceIDEdit});
    // Both vendor boxes share one row, and the code shows one at a time: the list while the vendor
    // can be chosen, the read-only box once an order has fixed it.
    row(VendorLabel, {VendorCombo, VendorEdit});
    row(LocationLabel, {LocationCombo});
    row(POIdLabel, {POIdEdit});
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    SetMinSize(360, 120);
    // The mode buttons and the vendor box appear once SetPOForInvoice has an order, the location
    // row only when PrepareLayout finds a super user.
    for (TControl* hidden : std::initializer_list<TControl*>{NextModeRadioGroup, VendorEdit, LocationLabel, LocationCombo})
        hidden->SetVisible(false);
    // Closing destroys the form instead of hiding it, so nothing typed or fetched carries over to
    // the next request.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzInvoiceRequestForm::~TAcqzInvoiceRequestForm() = default;

void TAcqzInvoiceRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TAcqzInvoiceRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        // An invoice by issue starts from a fresh form: one that is already open is closed first.
        // Other requests leave it alone.
        if (request.HasMark("issue"))
            if (TForm* open = FindOpenWindow("TAcqzInvoiceRequestForm")) open->Close();
        // The menus give no connection: the window takes the current one.
        auto* form = Create<TAcqzInvoiceRequestForm>(&Application());
        if (request.Connection) form->SetConnection(request.Connection);
        // Without a connection there is nothing to list or search, so the new form is freed again
        // and the caller gets null.
        if (!form->GetConnection()) {
            TComponent::Free(form);
            return nullptr;
        }
        form->Mode = request.Mode == wmNone ? kAdd : request.Mode;
        form->Supplemental = request.HasMark("supplemental");
        form->ByIssue = request.HasMark("issue");
        form->InvoiceType = request.HasMark("freight") ? 1 : 0;
        // Several marks can be set together, and the later caption then wins: freight over issue,
        // issue over supplemental.
        if (form->Supplemental) form->SetCaption(GetFormMessage(form, form->AddSupplementalInvoice));
        if (form->ByIssue) form->SetCaption(GetFormMessage(form, form->AddIssueInvoice));
        if (form->InvoiceType == 1) form->SetCaption(GetFormMessage(form, form->AddFreightInvoice));
        // Runs after the mode and marks are set and before Show. BeforeShow then finds the layout
        // prepared and does not load the lists a second time.
        form->PrepareLayout();
        form->Show();
        form->InvoiceIDEdit->SetFocus();
        return form;
    });
}

void TAcqzInvoiceRequestForm::OpenFound(TConnection* connection, int mode, int32_t vendorId,
                                        const std::string& invoiceName, int32_t thirdKey, bool forChange)
{
    if (!connection) return;
    auto* form = Create<TAcqzInvoiceRequestForm>(&Application());
    form->SetConnection(connection);
    form->Mode = mode;
    form->PrepareLayout();
    // Filled in before the search, so that the user finds the number in place if the form has to
    // be shown after all.
    form->InvoiceIDEdit->SetText(invoiceName);
    form->OpenInvoice(vendorId, invoiceName, thirdKey, forChange);
    // The form comes up only when no invoice window was opened, for example after an empty search.
    if (!form->handedOn_) form->Show();
}

void TAcqzInvoiceRequestForm::OpenForOrder(TConnection* connection, const std::string& orderIdText)
{
    if (!connection) return;
    auto* form = Create<TAcqzInvoiceRequestForm>(&Application());
    form->SetConnection(connection);
    form->Mode = kAdd;
    form->PrepareLayout();
    // The order ID box is still empty here, so the order counts as not typed. ReceivePO then stops
    // after setting the order, and the form is shown for the user to enter the invoice number.
    form->RequestInvoicesForPO(orderIdText, -1);
    if (!form->handedOn_) {
        form->Show();
        form->InvoiceIDEdit->SetFocus();
    }
}

std::string TAcqzInvoiceRequestForm::UnitText(const char* key, const char* english) const
{
    const std::string text = GetUnitMessage(kRequestUnit, key);
    // A lookup without a translation can give back nothing, the bare key or the full message key.
    // Each of these falls back to the English text.
    return text.empty() || text == key || text == GetUnitMessageKey(kRequestUnit, key) ? english : text;
}

void TAcqzInvoiceRequestForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (!layoutPrepared_) PrepareLayout();
    SetActiveControl(InvoiceIDEdit);
}

void TAcqzInvoiceRequestForm::PrepareLayout()
{
    layoutPrepared_ = true;
    TConnection* connection = GetConnection();
    const bool superUser = connection && TAcqSuperUserFlag::IsSet(connection);
    LocationLabel->SetVisible(superUser);
    LocationCombo->SetVisible(superUser);
    // An order ID is asked for only while adding, and no longer once an order has been set.
    POIdLabel->SetVisible(Mode == kAdd && !preselectedPO_);
    POIdEdit->SetVisible(Mode == kAdd && !preselectedPO_);
    LocationCombo->GetItems().Clear();
    ViewInstitution = -1;
    if (connection) {
        locations_ = std::make_unique<TLocationList>(connection, -1);
        // The list is filled for users who cannot see it too, since the location picked below
        // decides which vendors are offered.
        locations_->ListAccessibleLocations(LocationCombo->GetItems());
        const int32_t current = connection->GetCirculationParameters().GetLocation();
        // Starts on the first location, if there is one, and moves to the user's current location
        // when the list has it.
        int selected = LocationCombo->GetItems().GetCount() > 0 ? 0 : -1;
        for (int i = 0; i < LocationCombo->GetItems().GetCount(); ++i)
            if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(i));
                item && item->Id == current)
                selected = i;
        LocationCombo->SetItemIndex(selected);
        if (selected >= 0)
            if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(selected)))
                ViewInstitution = item->InstitutionId;
    }
    // ViewInstitution is still -1 when no location was found, which loads the vendors of all
    // institutions.
    LoadVendors(ViewInstitution);
}

void TAcqzInvoiceRequestForm::LoadVendors(int32_t institution)
{
    // Cleared before the connection is tested, so a form without one shows no vendors left over
    // from an earlier load.
    VendorCombo->GetItems().Clear();
    TConnection* connection = GetConnection();
    if (!connection) return;
    IVendorManagerPtr manager = TVendorManagerFactory::GetManager(connection);
    vendors_ = institution == -1 ? manager->GetVendors() : manager->GetInstitutionVendors(institution);
    // The manager gives them in row order; the list shows them by name.
    TVendorSortFormCompare compare;
    Sort(vendors_->BeginIterator(), vendors_->EndIterator(), compare);
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(vendors_, *VendorCombo, Mode != kAdd);
    TStrings& items = VendorCombo->GetItems();
    VendorCombo->SetItemIndex(items.GetCount() > 0 ? 0 : -1);
    // The first entry stays selected when the default vendor is not in this list.
    if (DefaultVendorId != -1)
        if (const int index = items.IndexOfObject(IdObject(DefaultVendorId)); index >= 0)
            VendorCombo->SetItemIndex(index);
    // Remembers the selection that loading made by itself. LocationComboChange compares with it to
    // tell whether the user has picked another vendor since.
    ListedVendorId = SelectedVendorId();
}

void TAcqzInvoiceRequestForm::LocationComboChange()
{
    const int32_t selected = SelectedVendorId();
    int32_t institution = -1;
    if (const int index = LocationCombo->GetItemIndex(); index >= 0)
        if (const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(index)))
            institution = item->InstitutionId;
    // Keeps a vendor the user picked as long as the institution is the same. If loading chose 101
    // and the user took 205, another location of that institution keeps 205, while one of a
    // different institution reloads the list and the choice is lost.
    if (selected != ListedVendorId && institution == ViewInstitution) return;
    ViewInstitution = institution;
    LoadVendors(institution);
}

// The list also accepts typed text, which does not by itself select an entry. Text equal to an
// entry selects it on leaving the box; other text leaves the index unchanged.
void TAcqzInvoiceRequestForm::VendorComboExit()
{
    const int index = VendorCombo->GetItems().IndexOf(VendorCombo->GetText());
    if (index >= 0) VendorCombo->SetItemIndex(index);
}

// The id is kept in the object attached to each entry. -1 means that nothing is selected.
int32_t TAcqzInvoiceRequestForm::SelectedVendorId() const
{
    const int index = VendorCombo->GetItemIndex();
    if (index < 0 || index >= VendorCombo->GetItems().GetCount()) return -1;
    return ObjectId(VendorCombo->GetItems().GetObject(index));
}

std::string TAcqzInvoiceRequestForm::SelectedVendorText() const
{
    if (VendorEdit->GetVisible()) return VendorEdit->GetText();
    const int index = VendorCombo->GetItemIndex();
    return index >= 0 ? VendorCombo->GetItems()[index] : std::string();
}

int32_t TAcqzInvoiceRequestForm::SelectedLocationId() const
{
    // A hidden list gives -1 although PrepareLayout selected an entry in it, so only a location
    // the user could see is passed on.
    if (!LocationCombo->GetVisible()) return -1;
    const int index = LocationCombo->GetItemIndex();
    if (index < 0) return -1;
    const auto* item = dynamic_cast<const TLocationItem*>(LocationCombo->GetItems().GetObject(index));
    return item ? item->Id : -1;
}

void TAcqzInvoiceRequestForm::RequestBtnClick()
{
    // Read before anything else, because RequestInvoicesForPO reloads the vendor list and may
    // change the selection. ReceivePO puts this vendor in place of the order's.
    if (InvoiceType == 1) FreightVendorId = SelectedVendorId();
    const std::string number = InvReqTrimmed(InvoiceIDEdit->GetText());
    if (number.empty()) {
        InvReqInformation(UnitText("NoInvoice", "Please enter an invoice number."));
        InvoiceIDEdit->SetFocus();
        return;
    }
    if (InvReqLength(number) > kLongestInvoiceName) {
        InvReqInformation(UnitText("InvoiceNameTooLong", "Invoice name must be less than 35 characters in length."));
        return;
    }
    if (VendorCombo->GetVisible() && VendorCombo->GetItemIndex() < 0) {
        InvReqInformation(UnitText("NoVendor", "Please select a vendor."));
        VendorCombo->SetFocus();
        return;
    }
    const std::string poId = POIdEdit->GetVisible() ? InvReqTrimmed(POIdEdit->GetText()) : std::string();
    if (InvReqLength(POIdEdit->GetText()) > kLongestPOId && POIdEdit->GetVisible()) {
        InvReqInformation(GetFormMessage(this, POIDTooLong));
        POIdEdit->SetFocus();
        return;
    }
    // With an order ID the order is fetched first, and ReceivePO comes back to FindVendorAndGoOn
    // once its vendor is known.
    if (!poId.empty()) {
        RequestInvoicesForPO(poId, -1);
        return;
    }
    FindVendorAndGoOn();
}

void TAcqzInvoiceRequestForm::FindVendorAndGoOn()
{
    int32_t vendor = -1;
    // The sources are tried from the most to the least certain: the order's vendor, a vendor id
    // found earlier, the selected entry, and last the name shown in the vendor box. The entry for
    // no selection counts as no vendor.
    if (preselectedPO_) {
        vendor = preselectedPO_->VendorId;
    } else if (VendorId != -1) {
        vendor = VendorId;
    } else if (VendorCombo->GetVisible() && VendorCombo->GetItemIndex() >= 0) {
        vendor = SelectedVendorId();
        if (vendor == kNoSelectionVendorId) vendor = -1;
    } else if (VendorEdit->GetVisible() && vendors_) {
        TVendorNameMatch match(InvReqTrimmed(VendorEdit->GetText()));
        if (const IVendorPtr found = FirstMatch<IVendor>(vendors_, match)) vendor = found->GetId();
    }
    if (vendor == -1) {
        SearchByNumberAlone();
        return;
    }
    if (!FetchVendorRecord(vendor)) return;
    // Adding needs no search for the number: the window opens with a null invoice and gets the
    // typed number instead.
    if (Mode == kAdd) {
        OpenInvoiceWindow(nullptr);
        return;
    }
    // Update and delete ask the server for the invoice with its lock, viewing does not.
    if (!Found) OpenInvoice(vendor, InvReqTrimmed(InvoiceIDEdit->GetText()), -1, Mode == kUpdate || Mode == kDelete);
}

bool TAcqzInvoiceRequestForm::FetchVendorRecord(int32_t vendorId)
{
    // A repeated request for the same vendor reuses the record already held and spares a search.
    if (vendorRecord_ && vendorRecord_->GetVendorId() == vendorId) return true;
    // Dropped before the search, so a failed fetch leaves no record rather than that of another
    // vendor.
    vendorRecord_.reset();
    TConnection* connection = GetConnection();
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                        kUseLocalNumber, std::to_string(vendorId));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    if (!GetVendorRecordFromSearch(search, true)) return false;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    // Ownership passes from the extracted pointer to vendorRecord_, so the record outlives the
    // search that brought it.
    vendorRecord_.reset(static_cast<TVendorRecord*>(record.release()));
    return true;
}

// Runs the search at once and returns it with its hits. Both ids may be -1 to leave their term
// out: number "A1", vendor 101 and third key -1 search for A1 and vendor 101. The caller must have
// a connection, since it is dereferenced here.
TAPISearchPtr TAcqzInvoiceRequestForm::SearchInvoices(const std::string& number, int32_t vendorId, int32_t thirdKey,
                                                      bool forChange, int count)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kInvoicesDatabase,
                                                        count, kUseInvoiceNumber, number);
    TXarSearchRequest& request = search->GetSearchRequest();
    // The server hands the invoice out for a change; the invoice window gives it back.
    if (forChange) request.GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    request.SetString(1, kInvoiceResultSet);
    // The syntax is set for the search and for the present request, because records can come back
    // with either answer.
    request.SetString(5, kInvoiceSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
    const auto andTerm = [&request](int use, int32_t value) {
        TXarAttributesPlusTerm& leaf = request.GetQuery().AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        leaf.GetTerm().SetText(std::to_string(value));
    };
    if (vendorId != -1) andTerm(kUseInvoiceVendor, vendorId);
    if (thirdKey != -1) andTerm(kUseInvoiceThirdKey, thirdKey);
    search->Execute();
    return search;
}

// True tells the caller to stop. It has to be asked before the hits are counted, or a search the
// server rejected would be reported as one without results. Only the first diagnostic is shown.
bool TAcqzInvoiceRequestForm::ShowSearchDiagnostic(TAPISearch& search)
{
    if (search.GetDiagnosticCount() == 0) return false;
    auto* messages = Create<TMsgDispForm>(&Application());
    messages->SetConnection(GetConnection());
    messages->AddMessage(search.GetDiagnostic(0)->GetMessage());
    messages->ShowIfNotEmpty();
    return true;
}

TPartialPtr<TXarRecAcqzInvoice> TAcqzInvoiceRequestForm::FetchForChange(const TXarRecAcqzInvoice& invoice,
                                                                        int32_t thirdKey)
{
    // Searches again with the number and vendor of the hit and a count of 1, so the lock is asked
    // for just that invoice and not for the others sharing its number.
    TAPISearchPtr search = SearchInvoices(invoice.InvoiceNumber, invoice.VendorId, thirdKey, true, 1);
    if (ShowSearchDiagnostic(*search)) return nullptr;
    if (search->GetResultCount() < 1) {
        InvReqInformation(GetFormMessage(this, NoRecord));
        return nullptr;
    }
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* found = dynamic_cast<TXarRecAcqzInvoice*>(record.get());
    if (!found) {
        InvReqError(GetFormMessage(this, UnknownData));
        return nullptr;
    }
    // Released only after the cast has succeeded. Until then record owns the object and frees it
    // on the early return; afterwards the returned pointer is the sole owner.
    record.release();
    return TPartialPtr<TXarRecAcqzInvoice>(found);
}

void TAcqzInvoiceRequestForm::SearchByNumberAlone()
{
    const std::string number = InvReqTrimmed(InvoiceIDEdit->GetText());
    // Never locked: of several hits only the one opened is fetched with the lock.
    TAPISearchPtr search = SearchInvoices(number, -1, -1, false, kSearchCount);
    if (ShowSearchDiagnostic(*search)) return;
    const int count = search->GetResultCount();
    if (count < 1) {
        InvReqInformation(GetFormMessage(this, NoRecord));
        return;
    }
    TXarRecAcqzInvoice* chosen = nullptr;
    if (count == 1) {
        // The hit still belongs to the search here, so chosen is valid only as long as search is.
        chosen = dynamic_cast<TXarRecAcqzInvoice*>(search->FindRecord(1));
        if (!chosen) {
            InvReqError(GetFormMessage(this, UnknownData));
            return;
        }
    } else {
        auto* chooser = Create<TInvoiceByIDForm>(this);
        chooser->SetConnection(GetConnection());
        chooser->InvoiceNumber = number;
        // The chooser borrows the search and returns a pointer to one of its records. That is why
        // chosen can still be used after the chooser is freed, but has to be read from it before.
        chooser->Search = search.get();
        chooser->InstitutionId = ViewInstitution;
        const bool ok = chooser->ShowModal() == mrOk && chooser->Chosen;
        chosen = ok ? chooser->Chosen : nullptr;
        TComponent::Free(chooser);
        if (!chosen) return;
    }
    if (!FetchVendorRecord(chosen->VendorId)) return;
    TPartialPtr<TXarRecAcqzInvoice> invoice;
    // For viewing, the record already received is enough. Its position is found by comparing
    // pointers, then it is extracted so that the window owns it and not the search. For a change
    // it is fetched once more with the lock.
    if (Mode == kView) {
        for (int position = 1; position <= count; ++position)
            if (search->FindRecord(static_cast<std::uint32_t>(position)) == chosen) {
                TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<std::uint32_t>(position));
                record.release();
                invoice.reset(chosen);
                break;
            }
    } else {
        invoice = FetchForChange(*chosen, -1);
    }
    if (invoice) OpenInvoiceWindow(std::move(invoice));
}

void TAcqzInvoiceRequestForm::OpenInvoice(int32_t vendorId, const std::string& invoiceName, int32_t thirdKey,
                                          bool forChange)
{
    if (OpenContext == 3) OpenContext = 2;
    if (!GetConnection()) return;
    // By the number alone the lock waits for the invoice that is opened.
    const bool numberAlone = vendorId == -1 || vendorId == kNoSelectionVendorId;
    const int32_t vendor = numberAlone ? -1 : vendorId;
    // A search by number alone can hit several vendors' invoices, so it runs without the lock, and
    // FetchForChange then asks for it. With a vendor given, this search can lock directly.
    TAPISearchPtr search = SearchInvoices(invoiceName, vendor, thirdKey, forChange && !numberAlone, kSearchCount);
    if (ShowSearchDiagnostic(*search)) return;
    if (search->GetResultCount() < 1) {
        InvReqInformation(GetFormMessage(this, NoRecord));
        return;
    }
    auto* first = dynamic_cast<TXarRecAcqzInvoice*>(search->FindRecord(1));
    if (!first) {
        InvReqError(GetFormMessage(this, UnknownData));
        return;
    }
    Found = true;
    // True when the call comes from OpenFound, which has no vendor record yet: the vendor is then
    // taken from the first hit. FindVendorAndGoOn has fetched it before calling.
    if (!vendorRecord_) {
        InvoiceName = first->InvoiceNumber;
        VendorId = first->VendorId;
        if (!FetchVendorRecord(VendorId)) return;
    }
    TPartialPtr<TXarRecAcqzInvoice> invoice;
    if (forChange && numberAlone) {
        invoice = FetchForChange(*first, thirdKey);
    } else {
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // Extracting takes the record out of the search, and first points to that same object.
        // Releasing here lets invoice become its single owner.
        record.release();
        invoice.reset(first);
    }
    if (invoice) OpenInvoiceWindow(std::move(invoice));
}

void TAcqzInvoiceRequestForm::RequestInvoicesForPO(const std::string& poIdText, int32_t poIdForInvoice)
{
    // Whether the user typed the ID decides how far this goes: a typed one continues to the
    // invoice window, one passed in from outside only prepares the form.
    const bool typed = !InvReqTrimmed(POIdEdit->GetText()).empty() && POIdEdit->GetVisible();
    OpenContext = typed ? 2 : 0;
    POIdForInvoice = poIdForInvoice;
    // Loads the vendors of all institutions, since ReceivePO looks the order's vendor up in this
    // list and it need not belong to the chosen location.
    LoadVendors(-1);
    TConnection* connection = GetConnection();
    if (!connection) return;
    // Errors while asking for the order or taking it in become a message, so the form stays open
    // for another ID.
    try {
        TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(*connection), -1, poIdText);
        AddFreightTerm(*search, InvoiceType == 1);
        search->GetSearchRequest().SetString(5, kPOForInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPOForInvoiceSyntax);
        search->Execute();
        ReceivePO(*search, typed);
    } catch (const Exception& e) {
        InvReqError("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
}

void TAcqzInvoiceRequestForm::ReceivePO(TAPISearch& search, bool poIdTyped)
{
    if (search.GetDiagnosticCount() > 0 && search.ShowErrors()) return;
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        const std::string text = GetUnitMessage(kRequestUnit, "NoRecord");
        // A missing translation shows the message key itself, unlike UnitText, which has an
        // English text to fall back on.
        InvReqError(text.empty() || text == "NoRecord" ? GetUnitMessageKey(kRequestUnit, "NoRecord") : text);
        return;
    }
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    const auto* po = dynamic_cast<const TXarAcqzPOForInvoice*>(record.get());
    if (!po) {
        InvReqError("TAcqzInvoiceRequestForm: Unknown Data");
        return;
    }
    // Works on its own copy, so the vendor and the line quantities can be changed without touching
    // the record received.
    std::unique_ptr<TXarAcqzPOForInvoice> copy = TXarAcqzPOForInvoice::CreateCopy(po);
    // A freight invoice goes to the vendor chosen in the list, not the order's.
    if (InvoiceType == 1 && FreightVendorId != -1) copy->VendorId = FreightVendorId;
    std::string name;
    if (vendors_) {
        TVendorMatch match(copy->VendorId);
        if (const IVendorPtr vendor = FirstMatch<IVendor>(vendors_, match)) name = vendor->GetName();
    }
    SetPOForInvoice(name, std::move(copy));
    // The order must be set first, because FindVendorAndGoOn takes the vendor from preselectedPO_.
    if (poIdTyped) FindVendorAndGoOn();
}

void TAcqzInvoiceRequestForm::SetPOForInvoice(const std::string& vendorName, std::unique_ptr<TXarAcqzPOForInvoice> po)
{
    preselectedPO_ = std::move(po);
    if (OpenContext == 3) OpenContext = 1;
    if (Mode == kAdd) {
        if (preselectedPO_ && preselectedPO_->Lines)
            for (int i = 0; i < preselectedPO_->Lines->GetCount(); ++i) {
                TXarAcqzPOLineForInvoiceRecord& line = preselectedPO_->Lines->GetLine(i);
                if (Supplemental) {
                    line.Include = true;
                } else {
                    // Proposes what is still to be invoiced: 10 ordered and 4 invoiced give 6,
                    // while 3 ordered and 5 invoiced give 0 instead of -2. Supplemental invoices
                    // include each line whatever its quantities.
                    const int32_t open = line.OrderedQuantity - line.InvoicedQuantity;
                    line.QuantityToInvoice = open < 1 ? 0 : open;
                }
            }
        NextModeRadioGroup->SetItemIndex(0);
        // From here the user can still switch to Update, which changes Mode through the click
        // handler before the request is sent.
        NextModeRadioGroup->SetVisible(true);
        VendorEdit->SetText(vendorName);
        VendorEdit->SetVisible(true);
        for (TControl* hidden : std::initializer_list<TControl*>{VendorCombo, POIdLabel, POIdEdit, LocationLabel,
                                                                 LocationCombo})
            hidden->SetVisible(false);
        SetCaption(UnitText("AddUpdateInvoice", "Add/Update Invoice"));
    } else if (Mode == kView) {
        VendorEdit->SetText(vendorName);
        VendorEdit->SetVisible(true);
        VendorCombo->SetVisible(false);
        SetCaption(UnitText("View", "View Invoice"));
    }
}

// A null invoice means a new one: the window then gets the typed number, type and currency and a
// copy of the order. Otherwise it takes over the invoice, and whether that is by issue is read
// from its first line.
void TAcqzInvoiceRequestForm::OpenInvoiceWindow(TPartialPtr<TXarRecAcqzInvoice> invoice)
{
    TInvoiceWindowRequest request;
    request.Mode = Mode;
    request.OpenContext = OpenContext;
    request.Connection = GetConnection();
    request.Owner = GetOwner();
    if (!invoice) {
        request.VendorLabel = SelectedVendorText();
        request.InvoiceNumber = InvReqTrimmed(InvoiceIDEdit->GetText());
        request.InvoiceType = InvoiceType;
        request.Supplemental = Supplemental;
        // The currency comes from the order, then from the vendor, then from the shared default. A
        // freight invoice skips the order, as it may go to another vendor.
        if (preselectedPO_ && InvoiceType != 1) request.CurrencyCode = preselectedPO_->GetCurrencyCode();
        if (request.CurrencyCode.empty() && vendorRecord_) request.CurrencyCode = vendorRecord_->GetInvoiceCurrency();
        if (request.CurrencyCode.empty())
            if (TCurrencyController* controller = GetSharedCurrencyController())
                request.CurrencyCode = controller->GetDefaultCurrency();
    }
    // Tested before the vendor record is moved away, so the form still holds it if the order type
    // is refused.
    if (ByIssue && preselectedPO_ && preselectedPO_->OrderType != kSerialOrder) {
        InvReqError(GetFormMessage(this, InvalidInvoiceType));
        return;
    }
    // The id has to be read before the next line moves the record out and leaves vendorRecord_
    // empty.
    request.VendorId = vendorRecord_ ? vendorRecord_->GetVendorId() : -1;
    request.VendorRecord = std::move(vendorRecord_);
    request.LocationId = SelectedLocationId();
    if (invoice) {
        request.ByIssue = invoice->LineItems && invoice->LineItems->GetCount() > 0 &&
                          invoice->LineItems->GetLine(0).Issues &&
                          invoice->LineItems->GetLine(0).Issues->GetCount() > 0;
        request.TrailerValue = invoice->TrailerValue;
        if (request.VendorLabel.empty()) request.VendorLabel = SelectedVendorText();
        request.Invoice = std::move(invoice);
    } else {
        request.ByIssue = ByIssue;
        if (preselectedPO_) request.PO = TXarAcqzPOForInvoice::CreateCopy(preselectedPO_.get());
    }
    if (Mode != kView) request.POIdForInvoice = POIdForInvoice;
    // Tells OpenFound and OpenForOrder not to show the form, since the invoice window takes over.
    handedOn_ = true;
    InvoiceWindowOpener().OpenInvoiceWindow(std::move(request));
    Close();
}

}  // namespace halvex
