/*
 * Lists the claims of a serial holdings record or one of its issues, or of an order or one of its
 * lines, and lets the user add, edit, save, delete, print, e-mail or schedule them. ShowClaims
 * sets the kind and the keys; SearchClaims fills search_, whose records the tree shows and edits
 * in place. Claim changes reach the server only through SaveClaim, InsertClaim or the delete step,
 * and success repeats the search. UpdateButtons derives the buttons from the selected claim's
 * status. While busy_ is not idle the window refuses to close.
 */
#include "client/acqz/claims/claims_form.h"

#include <charconv>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/output/letters/claim_letters.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/cat/items/holdings_search.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/diag_rec.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "components/tree_edit_links.h"
#include "client/organisation/acq_statuses.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Set on the query in SearchClaims; the claim uses below are sent under it.
constexpr const char* kClaimAttributeSet = "1.2.840.10003.3.1000.24.1";
constexpr const char* kClaimsUnit = "TClaimsForm";
constexpr int kClaimsPresentCount = 10000;
// WM_USER starts the range Windows leaves to a window's own messages. The tree's OnChange posts
// this one and MessageHandler takes it.
constexpr unsigned kUpdateClaimButtons = ui::WM_USER + 42;
// Holdings have two uses: 5104 when searched alone, 12104 when an issue is searched with them.
// Orders and order lines follow the same pattern below.
constexpr int kUseClaimHoldings = 5104, kUseClaimHoldingsOfIssue = 12104, kUseClaimIssue = 5103;
constexpr int kUseClaimOrder = 5001, kUseClaimOrderOfLine = 5105, kUseClaimLine = 5106;
constexpr int kUseClaimVendorId = 12, kUseClaimOrderId = 5012, kUseClaimHoldingsRecord = 12104;
// Applies to serial claims whose holdings give no limit in field 941 subfield k.
constexpr int kClaimsDefaultMaximum = 100;
constexpr int32_t kClaimOrderStatusesParameter = 10002;
// The editable columns. The numbers count from 0 in the order the constructor adds the columns, so
// they must change together.
constexpr int kClaimColumnStatus = 2, kClaimColumnMethod = 3, kClaimColumnReason = 5;
constexpr const char* kClaimDateFormat = "ddddd tt";

// Created on first use, so it does not depend on the order in which static objects are set up.
// Empty until SetClaimWindowLinks is called.
std::shared_ptr<IClaimWindowLinks>& ClaimWindowLinksSlot()
{
    static std::shared_ptr<IClaimWindowLinks> links;
    return links;
}

std::string ClaimsTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A text of blanks only gives an empty string.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// -1 for a text that is no whole number.
int32_t ClaimKeyNumber(const std::string& text)
{
    // Blanks around the number are allowed, but the rest must be used up: " 42 " gives 42, "42x"
    // gives -1. A negative number is returned as it is, and one too large for 32 bits gives -1.
    int32_t value = -1;
    const std::string trimmed = ClaimsTrimmed(text);
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return -1;
    return value;
}

// The first subfield of the first field of the tag; empty when none.
std::string ClaimsHoldingsSubfield(const TMARCRec* record, int tag, char code, bool* hasField = nullptr)
{
    // Lets the caller tell a missing field from a field without the subfield, as both give an
    // empty text. Cleared first so that the early returns leave it right.
    if (hasField) *hasField = false;
    if (!record) return {};
    const TMARCTag* field = record->FindTag(tag, 0);
    if (!field) return {};
    if (hasField) *hasField = true;
    return field->GetSubfield(code, 0);
}

std::string ClaimDateText(TDateTime value) { return FormatDateTime(kClaimDateFormat, value); }

// The window's texts of the old-messages module, with their own English.
std::string ClaimsUnitText(const char* key)
{
    static const std::pair<const char*, const char*> kTexts[] = {
        {"ClaimAlreadyTransmitted", "This claim has already been transmitted."},
        {"ClaimPrinted", "The claim letter was queued for printing. Did it print OK?"},
        {"CheckPrinter", "Please check the status of your printer and try again.\nReport to the administrator in "
                         "case of a repeated failure."},
        {"ClaimsNote", "'Claims Note:  "},
        {"MaxClaimsDetail", "Maximum Number of Claims has been exceeded. Cancel Line Item?"},
        {"MaxClaimsHeader", "Maximum Number of Claims has been exceeded.  Cancel Order?"},
    };
    // An answer equal to the key or to the full message key counts as no translation, and the
    // English table is used instead.
    const std::string text = GetUnitMessage(kClaimsUnit, key);
    if (text != key && text != GetUnitMessageKey(kClaimsUnit, key)) return text;
    for (const auto& [name, english] : kTexts)
        if (std::string_view(name) == key) return english;
    return text;
}

}  // namespace

void SetClaimWindowLinks(std::shared_ptr<IClaimWindowLinks> links) { ClaimWindowLinksSlot() = std::move(links); }

IClaimWindowLinks& GetClaimWindowLinks()
{
    // Stands in until real links are set, so callers can use the result without testing it.
    static TNoClaimWindowLinks none;
    return ClaimWindowLinksSlot() ? *ClaimWindowLinksSlot() : none;
}

// Builds the window with an empty tree. The tree stores no texts: it asks the callbacks set below
// for rows, texts, editors and permissions, and they read the records in search_.
TClaimsForm::TClaimsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    // Claim letters whose data set names no window report to an open one.
    AddOpenClaimWindow("TClaimsForm", this);
    SetName("ClaimsForm");
    SetCaption("Claims");
    SetHelpContext(647);
    SetPosition(ui::TPosition::poScreenCenter);

    ClaimRecordTree = new ui::TStringTree(this);
    ClaimRecordTree->SetName("ClaimRecordTree");
    ClaimRecordTree->SetRowSelect(true);
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{{"Seq. No", 60},
                                                                              {"Creation Date", 165},
                                                                              {"Status", 110},
                                                                              {"Transmission Method", 170},
                                                                              {"Transmission Date", 165},
                                                                              {"Reason", 160}})
        ClaimRecordTree->AddColumn(header, width);
    NewClaimBtn = acq_controls::Button(this, "NewClaimBtn", "New Claim", [this] { NewClaimBtnClick(); });
    TransmitBtn = acq_controls::Button(this, "TransmitBtn", "&Transmit", [this] { TransmitBtnClick(); });
    // Off until UpdateButtons finds a selected claim whose status allows them.
    TransmitBtn->SetEnabled(false);
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "Delete", [this] { DeleteBtnClick(); });
    DeleteBtn->SetEnabled(false);
    CloseBtn = acq_controls::Button(this, "CloseBtn", "Close", [this] { Close(); });
    CloseBtn->SetDefault(true);
    RemindersBtn = acq_controls::Button(this, "RemindersBtn", "Reminders", [this] { RemindersBtnClick(); });
    RemindersBtn->SetEnabled(false);
    SaveBtn = acq_controls::Button(this, "SaveBtn", "Save", [this] { SaveBtnClick(); });
    ResendBtn = acq_controls::Button(this, "ResendBtn", "Resend", [this] { ResendBtnClick(); });
    EditCheckBox = new ui::TCheckBox(this);
    EditCheckBox->SetName("EditCheckBox");
    EditCheckBox->SetCaption("Edit");

    CheckEmail = new TMessageString(this, "CheckEmail", "Please check the status of your E-mail and try again.");
    ClaimEmailed =
        new TMessageString(this, "ClaimEmailed", "The claim letter was queued for E-mailing. Did it E-mail OK?");
    NoVendorIdInHoldings = new TMessageString(this, "NoVendorIdInHoldings", "No vendor ID in the holdings record");
    MaxClaims = new TMessageString(this, "MaxClaims", "Maximum number of claims exceeded.");
    MissingRecord = new TMessageString(this, "MissingRecord", "Missing Record");
    InvalidCustomerAccountIdInHoldings = new TMessageString(
        this, "InvalidCustomerAccountIdInHoldings", "The customer account ID in the holdings record is invalid.");
    ConfirmDeleteClaim = new TMessageString(this, "ConfirmDeleteClaim", "Do you really want to delete the claim?");
    InvalidVendorIdInHoldings = new TMessageString(this, "InvalidVendorIdInHoldings", "Invalid Vendor Id in Holdings");
    InvalidStatus = new TMessageString(this, "InvalidStatus", "This status cannot be applied here.");
    AdditionalCaption = new TMessageString(this, "AdditionalCaption", " - Claims");

    auto& column = SetColumnLayout();
    column.Add(ClaimRecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(NewClaimBtn);
    buttons.Add(TransmitBtn);
    buttons.Add(ResendBtn);
    buttons.Add(SaveBtn);
    buttons.Add(DeleteBtn);
    buttons.Add(RemindersBtn);
    buttons.Add(EditCheckBox);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(820, 320);

    // These translate between codes and names for the three editable columns; the callbacks below
    // use them, so they are made first.
    statuses_ = std::make_unique<TClaimsStatusesManager>();
    reasons_ = std::make_unique<TClaimsReasonsManager>();
    methods_ = std::make_unique<TClaimsTransmitMethodsManager>();

    ClaimRecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        FillNode(node, column, text);
    };
    // Records are fetched when the tree first sets up a row, not all at once after the search.
    ClaimRecordTree->OnInitNode = [this](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool&) {
        FetchNode(node->Index());
    };
    // The buttons follow the selection, which a click sets after the focus;
    // once the change is whole (a new selection clears the old one first).
    ClaimRecordTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { UpdateButtons(); };
    ClaimRecordTree->OnChange = [this](ui::TObject*, ui::TVirtualNode*) {
        // Several changes in a row lead to one posted message. MessageHandler clears the flag.
        if (buttonsPending_) return;
        buttonsPending_ = true;
        PostMessage(kUpdateClaimButtons);
    };
    ClaimRecordTree->OnEditing = [this](ui::TObject*, ui::TVirtualNode* node, int column, bool& allowed) {
        allowed = MayEdit(node, column);
    };
    // Gives the editable columns a drop-down list of names; NodeEdited turns the chosen name back
    // into a code.
    ClaimRecordTree->OnCreateEditLink = [this](ui::TObject*, ui::TVirtualNode*,
                                               int column) -> std::shared_ptr<ui::IStringTreeEditLink> {
        ui::TStringList names;
        if (column == kClaimColumnStatus)
            statuses_->FillStrings(names, GetConnection());
        else if (column == kClaimColumnMethod)
            methods_->FillStrings(names);
        else if (column == kClaimColumnReason)
            reasons_->FillStrings(names);
        else
            return nullptr;
        return std::make_shared<TComboEditLink>(names, false, false);
    };
    ClaimRecordTree->OnNewText = [this](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        NodeEdited(node, column, text);
    };
    // Ends an open edit when the focus goes to another control, such as a button that works on the
    // claim.
    ClaimRecordTree->OnExit = [this](ui::TObject*) {
        if (ClaimRecordTree->IsEditing()) ClaimRecordTree->EndEditNode();
    };
    OnShow = [this](ui::TObject*) { RefreshSelection(); };
    // Closed, the window is gone: a later Claims press gets a window of its
    // own for its issue or order.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

// The constructor put this window on the list of open claim windows. Left there, it would get
// letter reports after it is gone.
TClaimsForm::~TClaimsForm() { RemoveOpenClaimWindow(this); }

// At most one claims window is used at a time. One found open keeps its own connection; only a new
// one gets the connection passed in.
TClaimsForm* TClaimsForm::FindOrCreate(ui::TComponent* owner, TConnection* connection)
{
    if (auto* open = dynamic_cast<TClaimsForm*>(FindFormByClass("TClaimsForm"))) return open;
    auto* window = new TClaimsForm(owner);
    window->SetConnection(connection);
    return window;
}

std::string TClaimsForm::Message(const TMessageString* message) const { return GetFormMessage(this, message); }

bool TClaimsForm::CloseQuery()
{
    // A search or print run goes on using this window after its inner calls return, and closing
    // frees it, so closing is refused meanwhile.
    if (busy_ != kIdle) return false;
    if (ClaimRecordTree->IsEditing()) ClaimRecordTree->EndEditNode();
    return THalvexForm::CloseQuery();
}

void TClaimsForm::ShowExceptionBox(const std::exception& e)
{
    // Only the program's own exceptions know their class name; others are shown as plain
    // "Exception".
    const auto* own = dynamic_cast<const Exception*>(&e);
    ui::MessageDlg(std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what(),
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

// Kind and edit permission are taken from the first call only. Later calls on the same window
// change the keys and search again.
void TClaimsForm::ShowClaims(const std::string& key, const std::string& secondKey, int kind, bool editAllowed)
{
    try {
        if (kind_ == kKindNone) {
            // A kind other than acquisitions is treated as serial.
            kind_ = kind == kKindAcquisitions ? kKindAcquisitions : kKindSerial;
            editAllowed_ = editAllowed;
            // Tells SearchClaims that the window is opening: it then looks after the order and its
            // vendor's notes, and may show the window modally.
            firstShow_ = true;
            if (kind_ == kKindSerial)
                HideControl(RemindersBtn);
            else
                RemindersBtn->SetEnabled(true);
        }
        // A window reused for another holdings, issue, order or line works on
        // that one from now on: new claims, their count and their sequence
        // numbers belong to the key the window lists.
        searchKey_ = key;
        // The keys are kept twice: as the search keys and under the kind's own names. New claims
        // and repeated searches use the latter.
        secondKey_ = secondKey;
        if (kind_ == kKindSerial) {
            holdingsKey_ = key;
            issueKey_ = secondKey;
        } else {
            orderKey_ = key;
            lineKey_ = secondKey;
        }
        SetEnabled(false);
        if (kind_ == kKindSerial) {
            // New claims take vendor, account, location and limit from the holdings record, so it
            // is fetched for the new key before the list appears.
            FetchHoldings();
            SetEnabled(true);
            // With an issue the holdings are searched under 12104 and the issue is joined to them;
            // without one, 5104 alone is used.
            SearchClaims(key, secondKey, secondKey.empty() ? kUseClaimHoldings : kUseClaimHoldingsOfIssue,
                         kUseClaimIssue);
        } else {
            SetEnabled(true);
            SearchClaims(key, secondKey, secondKey.empty() ? kUseClaimOrder : kUseClaimOrderOfLine, kUseClaimLine);
        }
    } catch (const std::exception& e) {
        // The exception may have left the window disabled and busy. Without this it could be
        // neither used nor closed.
        SetEnabled(true);
        busy_ = kIdle;
        ShowExceptionBox(e);
    }
}

void TClaimsForm::FetchHoldings()
{
    // Emptied first, so a fetch that finds nothing cannot leave the record of the previous
    // holdings behind.
    holdingsRecord_.reset();
    TConnection* connection = GetConnection();
    if (!connection) return;
    holdingsRecord_ = TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*connection), holdingsKey_, 1,
                                                      kUseClaimHoldingsRecord);
}

void TClaimsForm::SearchClaims(const std::string& key, const std::string& secondKey, int use, int secondUse)
{
    // The rows read their texts from search_, which is replaced below, so they are removed first.
    ClaimRecordTree->Clear();
    busy_ = kSearching;
    TConnection* connection = GetConnection();
    if (!connection) {
        busy_ = kIdle;
        return;
    }
    const char* database = kind_ == kKindSerial ? kSerialClaimDatabase : kAcqzClaimDatabase;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), database, kClaimsPresentCount, use, key);
    TXarSearchRequest& request = search->GetSearchRequest();
    request.GetQuery().SetAttributeSet(kClaimAttributeSet);
    // Syntax and element set go on both requests, since records may come with the search answer or
    // through a present.
    request.SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetWindowStart(1);
    request.SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    if (!secondKey.empty()) {
        // Both terms must match: the holdings and the issue, or the order and the line.
        TXarAttributesPlusTerm& leaf = request.GetQuery().AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, secondUse));
        leaf.GetTerm().SetText(secondKey);
    }
    // Taken after the second term was added, so the text covers the whole query.
    search->SetQueryText(request.GetQuery().GetText());
    // Disabling the window takes the focus from its control, so the control is noted and gets the
    // focus back afterwards.
    ui::TControl* focused = GetActiveControl();
    SetEnabled(false);
    search->Execute();
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
    // The old result goes in either case. After a failed search there is none, GetClaimCount gives
    // 0 and the tree stays empty.
    search_.reset();
    if (!search->Failed()) {
        search_ = std::move(search);
        // Only the number of rows is set here; records and texts follow when the tree asks for
        // them.
        ClaimRecordTree->SetRootNodeCount(search_->GetResultCount());
    }
    UpdateButtons();
    busy_ = kIdle;

    // An order the window already has leads to the vendor's claim notes, and showing them clears
    // firstShow_, so the window then opens with Show. An order that had to be fetched leaves
    // firstShow_ set, so it opens with ShowModal and without Reminders.
    if (firstShow_ && kind_ == kKindAcquisitions) {
        if (order_) {
            TAPISearchPtr keep{nullptr, &ReleaseSearch};
            TVendorRecord* vendor = order_->GetVendorRecord();
            // The search is a member, so a vendor record found here stays valid after this block.
            if (!vendor) vendor = LookUpVendor(order_->VendorId, orderVendorSearch_);
            ShowVendorClaimNotes(vendor);
        } else {
            FetchOrder();
            // Without the order the window is not shown.
            if (!order_) return;
            RemindersBtn->SetEnabled(false);
        }
    }
    if (!GetVisible()) {
        if (firstShow_)
            ShowModal();
        else
            Show();
    }
}

// Fetches the order under searchKey_ and sets order_ only when a real order record came back;
// callers must test it afterwards.
void TClaimsForm::FetchOrder()
{
    TConnection* connection = GetConnection();
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ORDERS", 1,
                                                        kUseClaimOrderId, searchKey_);
    // In the order record's own syntax: the desk has the order in no other.
    search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search->Execute();
    if (search->GetResultCount() >= 1) {
        // The server can answer with a diagnostic in place of the order. Its message is shown and
        // the window closes.
        if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(search->FindRecord(1))) {
            auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
            messages->AddMessage(diagnostic->GetMessage());
            messages->ShowIfNotEmpty();
            Close();
            return;
        }
    }
    if (search->Failed() || search->GetResultCount() < 1) return;
    auto record = search->ExtractRecord(1);
    auto* order = dynamic_cast<TXarRecAcqzPO*>(record.get());
    if (!order) return;
    // The record keeps its owner until the type has been checked, so one of another type is freed
    // on return. After release() fetchedOrder_ owns it, and order_ only points to it.
    fetchedOrder_ = TPartialPtr<TXarRecAcqzPO>(static_cast<TXarRecAcqzPO*>(record.release()));
    order_ = fetchedOrder_.get();
    TAPISearchPtr vendorSearch{nullptr, &ReleaseSearch};
    if (LookUpVendor(order_->VendorId, vendorSearch)) {
        // Taken out of the local search and given to the order, because the search ends with this
        // function. ConfirmTransmission later reads the vendor from the order.
        auto vendorRecord = vendorSearch->ExtractRecord(1);
        order_->SetVendorRecord(TPartialPtr<TVendorRecord>(static_cast<TVendorRecord*>(vendorRecord.release())));
    }
}

void TClaimsForm::ShowVendorClaimNotes(TVendorRecord* vendor)
{
    // Cleared before the vendor is tested, so the notes are offered once even when there is no
    // vendor.
    firstShow_ = false;
    if (!vendor) return;
    std::string text;
    if (auto notes = vendor->GetNotes())
        for (notes->First(); !notes->IsDone(); notes->Next()) {
            TVendorNotes* note = notes->GetCurrentNote();
            // Only notes of type 2 that are marked as alerts are shown, one to a line.
            if (note->GetNoteType() == 2 && note->IsAlert()) text += note->GetText() + "\n";
        }
    // Removes the last line break, and lets notes of blanks only count as none.
    text = ClaimsTrimmed(text);
    if (text.empty()) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->AddMessage(ClaimsUnitText("ClaimsNote") + text);
    messages->ShowIfNotEmpty();
}

// Returns null when there is no connection or no vendor is found. The record stays in the search
// handed back through keep, so keep must live as long as the pointer is used.
TVendorRecord* TClaimsForm::LookUpVendor(int32_t vendorId, TAPISearchPtr& keep)
{
    TConnection* connection = GetConnection();
    if (!connection) return nullptr;
    keep = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1, kUseClaimVendorId,
                                        std::to_string(vendorId));
    keep->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    keep->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    keep->Execute();
    return GetVendorRecordFromSearch(keep, true);
}

void TClaimsForm::SearchSerialClaims()
{
    // Uses the remembered keys with the same choice of uses as ShowClaims, so a repeated search
    // lists the same claims plus any change.
    SearchClaims(holdingsKey_, issueKey_, issueKey_.empty() ? kUseClaimHoldings : kUseClaimHoldingsOfIssue,
                 kUseClaimIssue);
}

void TClaimsForm::SearchAcqClaims()
{
    SearchClaims(orderKey_, lineKey_, lineKey_.empty() ? kUseClaimOrder : kUseClaimOrderOfLine, kUseClaimLine);
}

// Replaces search_ and with it the listed records. A claim pointer taken before this call must not
// be used after it.
void TClaimsForm::SearchAgain()
{
    if (kind_ == kKindSerial)
        SearchSerialClaims();
    else
        SearchAcqClaims();
}

// --- the tree -----------------------------------------------------------------

int TClaimsForm::GetClaimCount() const { return search_ ? search_->GetResultCount() : 0; }

TXarRecord* TClaimsForm::RecordAt(int row) const
{
    // Tree rows count from 0 and records from 1, so row 0 is record 1. Null also means that the
    // record has not been fetched yet.
    return search_ ? search_->FindRecord(static_cast<uint32_t>(row + 1)) : nullptr;
}

void TClaimsForm::FetchNode(int row)
{
    // Asks the server only when the record is missing and the row lies within the result.
    if (search_ && !RecordAt(row) && row < search_->GetResultCount()) {
        SetEnabled(false);
        ClaimRecordTree->BeginUpdate();
        search_->SetWindowStart(1);
        // The window runs from record 1 to this row: row 24 asks for 25 records, so the rows above
        // it are covered as well.
        search_->SetWindowCount(static_cast<uint32_t>(row + 1));
        search_->Update();
        ClaimRecordTree->EndUpdate();
        SetEnabled(true);
    }
    busy_ = kIdle;
}

// Fetches the record if needed. The result is null for a row outside the list and for a record
// that is no claim, such as a diagnostic, so callers must test it.
TClaimRecordBase* TClaimsForm::GetClaim(int row)
{
    if (!search_ || row < 0 || row >= search_->GetResultCount()) return nullptr;
    if (!RecordAt(row)) FetchNode(row);
    return dynamic_cast<TClaimRecordBase*>(RecordAt(row));
}

TClaimRecordBase* TClaimsForm::SelectedClaim()
{
    ui::TVirtualNode* node = ClaimRecordTree->GetFocusedNode();
    // The focus can stay on a row after the selection is cleared, so both are required.
    if (!node || !ClaimRecordTree->GetSelected(node)) return nullptr;
    return GetClaim(static_cast<int>(node->Index()));
}

void TClaimsForm::FillNode(ui::TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    TXarRecord* record = RecordAt(static_cast<int>(node->Index()));
    // A record that could not be fetched still keeps its row, with the notice in the creation date
    // column.
    if (!record) {
        if (column == 1) text = Message(MissingRecord);
        return;
    }
    // A diagnostic in place of a claim shows the server's message in the Status column and leaves
    // the others empty.
    if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(record)) {
        if (column == kClaimColumnStatus) text = diagnostic->GetMessage();
        return;
    }
    auto* claim = dynamic_cast<TClaimRecordBase*>(record);
    if (!claim) return;
    switch (column) {
        case 0: text = std::to_string(claim->GetSequenceNumber()); break;
        case 1: text = ClaimDateText(claim->GetCreationDate()); break;
        case kClaimColumnStatus: text = statuses_->FindName(claim->GetStatus()); break;
        case kClaimColumnMethod: text = methods_->FindName(claim->GetTransmitMethod()); break;
        case 4:
            // A date alone is not enough: a claim whose status has been changed away from sent
            // shows none.
            if (claim->GetTransmitDate() != 0 && claim->GetStatus() == csSent)
                text = ClaimDateText(claim->GetTransmitDate());
            break;
        case kClaimColumnReason: {
            // Each claim class has its own reason, so it is read through the class; -1 is looked
            // up if neither applies.
            int32_t reason = -1;
            if (auto* serial = dynamic_cast<TSerialClaimRecord*>(claim)) reason = serial->GetReason();
            if (auto* acq = dynamic_cast<TAcqzClaimRecord*>(claim)) reason = acq->GetReason();
            text = reasons_->FindName(reason);
            break;
        }
        default: break;
    }
}

// The texts of one row as the tree shows them; an unknown row gives an empty list.
std::vector<std::string> TClaimsForm::RowTexts(int row)
{
    std::vector<std::string> texts;
    ui::TVirtualNode* node = ClaimRecordTree->GetRoot(row);
    if (!node) return texts;
    for (int column = 0; column < ClaimRecordTree->GetColumnCount(); ++column)
        texts.push_back(ClaimRecordTree->GetText(node, column));
    return texts;
}

bool TClaimsForm::MayEdit(ui::TVirtualNode* node, int column)
{
    // Nothing can be edited until the user ticks Edit, and then only status, method and reason.
    if (!EditCheckBox->GetChecked()) return false;
    if (column != kClaimColumnStatus && column != kClaimColumnMethod && column != kClaimColumnReason) return false;
    auto* claim = GetClaim(static_cast<int>(node->Index()));
    if (!claim) return false;
    // With the flag set, a user who is denied editing drafts may change the status of an order
    // claim in draft only if they created it. Method and reason are not held back by this.
    if (column == kClaimColumnStatus && kind_ == kKindAcquisitions && TQelDatabaseFlag::IsSet() &&
        claim->GetStatus() == csDraft && GetConnection() &&
        GetConnection()->PermissionDenied("acquisitions.drafts.edit"))
        return claim->GetCreatedBy() == GetConnection()->GetUserID();
    return true;
}

// Changes only the record in memory. The server learns of it when SaveClaim sends the whole claim.
void TClaimsForm::NodeEdited(ui::TVirtualNode* node, int column, const std::string& text)
{
    auto* claim = GetClaim(static_cast<int>(node->Index()));
    if (!claim) return;
    if (column == kClaimColumnStatus) {
        const int32_t code = statuses_->FindCode(text);
        if (code < 0) return;
        // A claim is deleted with the Delete button, which asks for a reason and updates the
        // server, so the status cannot be picked here.
        if (code == csDeleted) {
            ui::MessageDlg(Message(InvalidStatus), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        claim->SetStatus(code);
    } else if (column == kClaimColumnMethod) {
        const int32_t code = methods_->FindCode(text);
        if (code >= 0) claim->SetTransmitMethod(code);
    } else if (column == kClaimColumnReason) {
        const int32_t code = reasons_->FindCode(text);
        // Unlike the two columns above, -1 is let through here; it is also the value FillNode
        // starts from for a claim without a reason.
        if (code < -1 || text.empty()) return;
        if (auto* serial = dynamic_cast<TSerialClaimRecord*>(claim)) serial->SetReason(code);
        if (auto* acq = dynamic_cast<TAcqzClaimRecord*>(claim)) acq->SetReason(code);
    }
    // A new status can switch the buttons at once, before the claim is saved.
    UpdateButtons();
}

void TClaimsForm::MessageHandler(ui::TMessage& message)
{
    if (message.Msg == kUpdateClaimButtons) {
        // Cleared before the update, so that a change made during it can post the message again.
        buttonsPending_ = false;
        UpdateButtons();
        return;
    }
    THalvexForm::MessageHandler(message);
}

// Called after each change of selection, status or list. The buttons depend on the selected
// claim's status and on editAllowed_, called e below.
void TClaimsForm::UpdateButtons()
{
    CloseBtn->SetEnabled(true);
    TClaimRecordBase* claim = SelectedClaim();
    const bool e = editAllowed_;
    // With no claim selected only New Claim can be on. For an order, its status must also be of
    // type 5.
    if (!claim) {
        bool mayClaim = e;
        if (order_ && GetConnection()) {
            // A location of -1 is replaced by 10000 before the institution is looked up.
            orderLocation_ = order_->Location == -1 ? 10000 : order_->Location;
            TCirculationParameters circulation(GetConnection());
            const TAcqzStatuses orderStatuses(GetConnection(), circulation.GetInstitutionOfLocation(orderLocation_),
                                              kClaimOrderStatusesParameter);
            if (orderStatuses.FindStatus(order_->StatusId).StatusType != 5) mayClaim = false;
        }
        NewClaimBtn->SetEnabled(mayClaim);
        for (ui::TButton* off : {TransmitBtn, DeleteBtn, SaveBtn, ResendBtn}) off->SetEnabled(false);
        return;
    }
    // Save has three states because a status not listed below leaves that button as it is, while
    // the others go off.
    struct TClaimButtons {
        bool New, Transmit, Delete, Resend;
        int Save;  // 0 off, 1 E, 2 unchanged
    } state{false, false, false, false, 0};
    // For a created claim in a window that allows editing, Transmit, Delete and Save are on and
    // New Claim and Resend are off. Resend is on for a sent claim whether or not editing is
    // allowed.
    switch (claim->GetStatus()) {
        case csCreated: state = {false, e, e, false, e ? 1 : 0}; break;
        case csSent: state = {e, false, e, true, 0}; break;
        case csCannotFill:
        case csSeekOther:
        case csDraft: state = {false, false, e, false, e ? 1 : 0}; break;
        case csDeleted: state = {e, false, false, false, 0}; break;
        default: state = {false, false, false, false, 2}; break;
    }
    NewClaimBtn->SetEnabled(state.New);
    TransmitBtn->SetEnabled(state.Transmit);
    DeleteBtn->SetEnabled(state.Delete);
    ResendBtn->SetEnabled(state.Resend);
    if (state.Save != 2) SaveBtn->SetEnabled(state.Save == 1);
}

// Goes to the first row, not to the one selected before; SaveClaim uses SelectClaimOfId to stay on
// its claim. With an empty list nothing is selected.
void TClaimsForm::RefreshSelection()
{
    ClaimRecordTree->ClearSelection();
    if (ui::TVirtualNode* first = ClaimRecordTree->GetFirst()) {
        ClaimRecordTree->SetFocusedNode(first);
        ClaimRecordTree->SetSelected(first, true);
    }
    UpdateButtons();
}

void TClaimsForm::ResetTree()
{
    // Builds the rows again from the search already held, without asking the server.
    ClaimRecordTree->Clear();
    ClaimRecordTree->SetRootNodeCount(GetClaimCount());
    if (GetWindowState() != ui::TWindowState::wsNormal) SetWindowState(ui::TWindowState::wsNormal);
}

// --- New Claim ------------------------------------------------------------------

int32_t TClaimsForm::NextSequenceNumber() const
{
    // The highest listed + 1: the first listed is not always the highest.
    int32_t highest = 0;
    // Tells an empty list from one whose highest number is 0: the first gives 1, and so does 0 +
    // 1. Listed numbers 3, 1 and 2 give 4.
    bool any = false;
    for (int row = 0; row < GetClaimCount(); ++row) {
        // GetClaim may have to fetch the row, which changes the window, hence the cast in this
        // const method.
        auto* claim = dynamic_cast<TClaimRecordBase*>(const_cast<TClaimsForm*>(this)->GetClaim(row));
        if (!claim) continue;
        highest = any ? std::max(highest, claim->GetSequenceNumber()) : claim->GetSequenceNumber();
        any = true;
    }
    return any ? highest + 1 : 1;
}

void TClaimsForm::NewClaimBtnClick()
{
    // The window is open by now, so the search after the insert must not run the opening steps
    // again.
    firstShow_ = false;
    if (kind_ == kKindSerial)
        NewSerialClaim();
    else if (kind_ == kKindAcquisitions)
        NewAcqClaim();
    RefreshSelection();
}

// Returns null when no claim can be made. reported_ then tells the caller whether to stay quiet
// (true) or to show the message about an invalid vendor (false).
std::unique_ptr<TClaimRecordBase> TClaimsForm::BuildSerialClaim(TAPISearchPtr& vendorSearch)
{
    const std::string vendorText = THoldingsMARCAdapter::GetTag941a(holdingsRecord_.get());
    // A vendor text that is no number is looked up as -1.
    TVendorRecord* vendor = LookUpVendor(ClaimKeyNumber(vendorText), vendorSearch);
    if (!vendor) {
        reported_ = true;
        return nullptr;
    }
    TCirculationParameters circulation(GetConnection());
    const int32_t location = ClaimKeyNumber(THoldingsMARCAdapter::GetLocation(holdingsRecord_.get()));
    // The vendor must belong to the institution of the holdings' location. reported_ stays false
    // here, so NewSerialClaim shows the message.
    if (circulation.GetInstitutionOfLocation(location) != vendor->GetInstitutionId()) return nullptr;
    std::string account;
    // The account is read only for vendors with an EDIFACT type. If the holdings name one, it must
    // be among the vendor's own accounts; an empty one is accepted.
    if (vendor->GetEdifactVendorType() > 0) account = THoldingsMARCAdapter::GetTag942a(holdingsRecord_.get());
    if (!account.empty()) {
        bool known = false;
        if (auto accounts = vendor->GetCustomerAccounts())
            for (accounts->First(); !accounts->IsDone(); accounts->Next())
                if (accounts->GetCurrentAccount()->GetAccountId() == account) known = true;
        if (!known) {
            ui::MessageDlg(Message(InvalidCustomerAccountIdInHoldings), ui::TMsgDlgType::mtError, ui::mbOK);
            reported_ = true;
            return nullptr;
        }
    }
    auto claim = std::make_unique<TSerialClaimRecord>();
    claim->SetHoldingsId(ClaimKeyNumber(holdingsKey_));
    claim->SetCreationDate(Now());
    if (!account.empty()) claim->SetCustomerAccountId(account);
    claim->SetVendorId(ClaimKeyNumber(vendorText));
    // For vendors that take uploaded claims the claim's method is the vendor's EDIFACT method plus
    // 2, so 1 becomes 3. Others use the vendor's claim method directly.
    claim->SetTransmitMethod(vendor->IsUploadClaims() ? vendor->GetEdifactTransmitMethod() + 2
                                                      : vendor->GetClaimTransmissionMethod());
    if (!issueKey_.empty()) {
        claim->SetIssueClaim(true);
        claim->SetIssueId(ClaimKeyNumber(issueKey_));
    }
    // Counted over the claims now listed, so a window opened for an issue numbers that issue's
    // claims on their own.
    claim->SetSequenceNumber(NextSequenceNumber());
    return claim;
}

void TClaimsForm::NewSerialClaim()
{
    // Covers a holdings record that could not be fetched as well as one without a vendor;
    // BuildSerialClaim relies on both being present.
    if (!holdingsRecord_ || THoldingsMARCAdapter::GetTag941a(holdingsRecord_.get()).empty()) {
        ui::MessageDlg(Message(NoVendorIdInHoldings), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    reported_ = false;
    TAPISearchPtr vendorSearch{nullptr, &ReleaseSearch};
    std::unique_ptr<TClaimRecordBase> claim = BuildSerialClaim(vendorSearch);
    if (!claim) {
        if (!reported_) ui::MessageDlg(Message(InvalidVendorIdInHoldings), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // With the flag set, a user who is not denied draft claims starts with a draft. Otherwise the
    // status stays as the new record has it.
    if (TQelDatabaseFlag::IsSet() && !GetConnection()->PermissionDenied("acquisitions.statuses.claims.draft"))
        claim->SetStatus(csDraft);
    int32_t maximum = kClaimsDefaultMaximum;
    bool has941 = false;
    const std::string limit = ClaimsHoldingsSubfield(holdingsRecord_.get(), 941, 'k', &has941);
    // Without field 941, or with an empty subfield k, the default of 100 stays.
    if (has941 && !limit.empty()) {
        maximum = ClaimKeyNumber(limit);
        // ClaimKeyNumber gives -1 for a text such as "12x", which is reported instead of being
        // taken as a limit.
        if (maximum < 0) {
            ui::MessageDlg("'" + limit + "' is not a valid integer value", ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
    }
    // The sequence number serves as the count. With a limit of 3 the claim numbered 3 is still
    // made and the one numbered 4 refused.
    if (maximum < claim->GetSequenceNumber()) {
        ui::MessageDlg(Message(MaxClaims), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The list is read again only after a successful insert; otherwise it stays as it was beside
    // the server's messages.
    if (InsertClaim(*claim, kSerialClaimDatabase)) SearchSerialClaims();
}

void TClaimsForm::NewAcqClaim()
{
    // Without the order there is no vendor to claim from.
    if (!order_) return;
    TAPISearchPtr vendorSearch{nullptr, &ReleaseSearch};
    TVendorRecord* vendor = LookUpVendor(order_->VendorId, vendorSearch);
    if (!vendor) return;
    auto claim = std::make_unique<TAcqzClaimRecord>();
    claim->SetOrderId(ClaimKeyNumber(orderKey_));
    claim->SetCreationDate(Now());
    claim->SetTransmitMethod(vendor->GetClaimTransmissionMethod());
    // The letters look the vendor up by the claim's own vendor id.
    acq_grs1::WriteInteger(claim->GetRoot(), 11, order_->VendorId);
    // For a window opened on one line the claim names that line; otherwise it has no entries and
    // stands for the order.
    if (!lineKey_.empty()) {
        claim->SetLineClaim(true);
        auto entries = claim->GetClaimInformation();
        entries->Append();
        entries->GetCurrent()->SetOrderLineNumber(ClaimKeyNumber(lineKey_));
    }
    if (TQelDatabaseFlag::IsSet() && !GetConnection()->PermissionDenied("acquisitions.statuses.claims.draft"))
        claim->SetStatus(csDraft);
    // The first claim of an order keeps the number its record starts with and is not held against
    // the vendor's maximum.
    if (GetClaimCount() > 0) claim->SetSequenceNumber(NextSequenceNumber());
    // With a maximum of 2 and claims 1 and 2 listed, the new number is 3 and the question appears.
    if (GetClaimCount() > 0 && vendor->GetMaximumClaims() < claim->GetSequenceNumber()) {
        const std::string question = ClaimsUnitText(lineKey_.empty() ? "MaxClaimsHeader" : "MaxClaimsDetail");
        // Yes calls the cancel callback if one is set. With either answer no claim is stored.
        if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes && cancelCallback_)
            cancelCallback_(this);
        return;
    }
    if (InsertClaim(*claim, kAcqzClaimDatabase)) SearchAcqClaims();
}

// The message form belongs to the application, so an empty one that is never shown has to be freed
// here.
void TClaimsForm::ShowMessages(TMsgDispForm* messages)
{
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
}

// The message form is made before the manager, which reports into it during the insert. The claim
// stays the caller's; the list shows it only after a new search.
bool TClaimsForm::InsertClaim(TClaimRecordBase& claim, const char* database)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), database, messages->GetReporter());
    const bool inserted = manager.InsertRecord(&claim);
    ShowMessages(messages);
    return inserted;
}

// --- Save, Delete ---------------------------------------------------------------

void TClaimsForm::SaveBtnClick()
{
    firstShow_ = false;
    SaveClaim(false);
}

// Sends the selected claim to the server. With markSent, status and transmission date go in the
// same update.
void TClaimsForm::SaveClaim(bool markSent)
{
    TClaimRecordBase* claim = SelectedClaim();
    if (!claim) return;
    // An editor still open holds a value that is not yet in the claim.
    if (ClaimRecordTree->IsEditing()) ClaimRecordTree->EndEditNode();
    if (markSent) {
        claim->SetStatus(csSent);
        claim->SetTransmitDate(Now());
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()),
                                 kind_ == kKindSerial ? kSerialClaimDatabase : kAcqzClaimDatabase,
                                 messages->GetReporter());
    if (kind_ == kKindAcquisitions) SetEnabled(false);
    // Read before the search below, which replaces the records and with them this claim.
    const int32_t id = claim->GetClaimId();
    const bool saved = manager.UpdateRecord(claim);
    if (saved) {
        SearchAgain();
        // The claim may stand on another row after the search, so it is found again by its id.
        SelectClaimOfId(id);
    }
    SetEnabled(true);
    ShowMessages(messages);
}

// If the id is no longer listed, the selection stays as it is and only the buttons are brought up
// to date.
void TClaimsForm::SelectClaimOfId(int32_t id)
{
    for (int row = 0; row < GetClaimCount(); ++row) {
        TClaimRecordBase* listed = GetClaim(row);
        ui::TVirtualNode* node = ClaimRecordTree->GetRoot(row);
        if (!listed || !node || listed->GetClaimId() != id) continue;
        ClaimRecordTree->ClearSelection();
        ClaimRecordTree->SetFocusedNode(node);
        ClaimRecordTree->SetSelected(node, true);
        break;
    }
    UpdateButtons();
}

void TClaimsForm::DeleteBtnClick()
{
    firstShow_ = false;
    TClaimRecordBase* claim = SelectedClaim();
    if (!claim) return;
    if (ui::MessageDlg(Message(ConfirmDeleteClaim), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    std::string reason;
    // Giving no reason stops the delete, just as answering No does.
    if (!TDeletionReasonHandler::AskDeletionReason(2, reason)) return;
    claim->SetDeletionReason(reason);
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()),
                                 kind_ == kKindSerial ? kSerialClaimDatabase : kAcqzClaimDatabase,
                                 messages->GetReporter());
    // The reason set above travels with the claim in the delete request.
    const bool deleted = manager.DeleteRecord(claim);
    ShowMessages(messages);
    if (deleted) {
        SearchAgain();
        // The serials check-in window shows claims too, so it is told once one is gone.
        if (kind_ == kKindSerial) GetClaimWindowLinks().RefreshSerialsCheckIn();
    }
    RefreshSelection();
}

// --- Transmit and Resend --------------------------------------------------------

void TClaimsForm::TransmitBtnClick() { Transmit(false); }
void TClaimsForm::ResendBtnClick() { Transmit(true); }

void TClaimsForm::Transmit(bool resend)
{
    firstShow_ = false;
    TClaimRecordBase* claim = SelectedClaim();
    if (!claim) return;
    if (ClaimRecordTree->IsEditing()) ClaimRecordTree->EndEditNode();
    // Serial claims with an EDIFACT method are handed to a job on the server. All other claims,
    // including those of orders, become letters here.
    if (kind_ == kKindSerial && claim->GetTransmitMethod() >= ctmEdifact) {
        ScheduleEdiClaim(*claim);
        return;
    }
    PrintOrEmail(*claim, resend);
}

void TClaimsForm::PrintOrEmail(TClaimRecordBase& claim, bool resend)
{
    // A transmission date shows that the claim went out before. Only Resend goes past this check.
    if (claim.GetTransmitDate() != 0 && !resend) {
        ui::MessageDlg(ClaimsUnitText("ClaimAlreadyTransmitted"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    busy_ = kSending;
    SetEnabled(false);
    // The letters report their number back to this window while they are made. Reset first, so
    // that an earlier run cannot answer for this one.
    lettersGenerated_ = 0;
    try {
        // The data set owns its claims: it gets a copy of the listed one.
        std::vector<std::unique_ptr<TObject>> claims;
        // The copy is built again from the claim's elements, so the data set can free it without
        // touching the record in search_.
        const TBERValue list = *claim.GetRoot()->GetElementList();
        if (kind_ == kKindSerial)
            claims.push_back(std::make_unique<TSerialClaimRecord>(GRS1RecordSyntax, list, nullptr));
        else
            claims.push_back(std::make_unique<TAcqzClaimRecord>(GRS1RecordSyntax, list, nullptr));
        std::shared_ptr<TExportClaimRecords> data;
        if (kind_ == kKindSerial)
            data = std::make_shared<TExportSerialClaimRecords>(std::move(claims), GetConnection());
        else
            data = std::make_shared<TExportAcqClaimRecords>(std::move(claims), GetConnection());
        SendClaimLetters(data, claim.GetVendorId(), claim.GetTransmitMethod(), this);
    } catch (...) {
        // Restores the window before the exception goes on; otherwise it would stay disabled and
        // refuse to close.
        SetEnabled(true);
        busy_ = kIdle;
        throw;
    }
    SetEnabled(true);
    busy_ = kIdle;
    // One claim makes one letter. With another count nothing is asked and the claim is not marked
    // as sent.
    if (lettersGenerated_ == 1) {
        ConfirmTransmission();
        if (kind_ == kKindSerial) GetClaimWindowLinks().RefreshSerialsCheckIn();
    } else {
        ResetTree();
        RefreshSelection();
        lettersGenerated_ = 0;
    }
}

void TClaimsForm::ScheduleEdiClaim(TClaimRecordBase& claim)
{
    // Both ids are read first, because SaveClaim may search again and the claim passed in would be
    // gone.
    const int32_t vendorId = claim.GetVendorId();
    const int32_t claimId = claim.GetClaimId();
    // Saved before the job is stored, so that the server works on the method and status shown
    // here.
    SaveClaim(false);
    TSchedulerRecord job;
    job.SetProgramName("Quorl.exe");
    // Vendor 12 and claim 345 give "-v 12 -i345", with a blank after -v and none after -i, which
    // is the form the schedule store accepts.
    job.SetArguments("-v " + std::to_string(vendorId) + " -i" + std::to_string(claimId));
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), "DEFAULT-SCHEDULE", messages->GetReporter());
    const bool stored = manager.InsertRecord(&job);
    ShowMessages(messages);
    // A refused job leaves the list alone; its messages have been shown above.
    if (stored) SearchSerialClaims();
}

void TClaimsForm::ConfirmTransmission()
{
    lettersGenerated_ = 0;
    // The wording follows the vendor of the order, where method 1 means e-mail. Without an order
    // or its vendor the texts about printing are used.
    const bool email = order_ && order_->GetVendorRecord() && order_->GetVendorRecord()->GetClaimTransmissionMethod() == 1;
    const std::string question =
        email ? Message(ClaimEmailed) : ClaimsUnitText("ClaimPrinted");
    const std::string warning = email ? Message(CheckEmail) : ClaimsUnitText("CheckPrinter");
    // Anything but Yes shows the warning and leaves the claim unsent, so it can be transmitted
    // again.
    if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
        ui::MessageDlg(warning, ui::TMsgDlgType::mtWarning, ui::mbOK);
        ResetTree();
    } else if (search_) {
        // Works on the selected claim, so the selection must not move before this.
        // RefreshSelection comes after it for that reason.
        SaveClaim(true);
    }
    RefreshSelection();
}

// --- Reminders ------------------------------------------------------------------

void TClaimsForm::RemindersBtnClick()
{
    SetEnabled(false);
    firstShow_ = false;
    // An empty line key is passed on as -1, meaning that the window was opened for the order and
    // not for one line.
    GetClaimWindowLinks().ShowAcqReminders(GetConnection(), ClaimKeyNumber(orderKey_), ClaimKeyNumber(lineKey_),
                                           Message(AdditionalCaption));
    SetEnabled(true);
}

}  // namespace halvex
