/*
 * Shows the claims of a set of issues in a modal grid, where they can be edited, saved, deleted,
 * transmitted and created. The grid keeps no texts of its own: a row is an index into claims_, so
 * drawing and editing both go to the record behind it. Edits stay in memory until Store sends a
 * single record to the server. A successful change normally ends in Refresh, which replaces
 * claims_, so a claim pointer must not be used after that and needed ids are copied beforehand.
 * While busy_ is not idle, the window refuses to close. A small separate dialog with OK and Cancel
 * follows at the end.
 */
#include "client/acqz/shipments/qel_claims_form.h"

#include <algorithm>
#include <charconv>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/cat/items/holdings_search.h"
#include "client/output/letters/claim_letters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "components/tree_edit_links.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr int kQelClaimsUseVendorId = 12, kQelClaimsUseHoldings = 12104;
constexpr const char* kQelClaimsSerialDatabase = "DEFAULT-SCLAIM";
constexpr const char* kQelClaimsScheduleDatabase = "DEFAULT-SCHEDULE";
constexpr const char* kQelClaimsVendorDatabase = "DEFAULT-VENDOR";
// Store compares with the first two only and treats any other value as a delete, so a new action
// needs its own branch there.
enum : int { kQelClaimInsert, kQelClaimReplace, kQelClaimDelete };

// -1 for a text that is no whole number.
int32_t QelClaimsNumber(const std::string& text)
{
    // Blanks at both ends are skipped, then the whole rest must be digits with an optional minus.
    // " 42 " gives 42, while "42a" stops early and gives -1, as do an empty text, a leading plus
    // and a number too large for 32 bits. A genuine "-1" cannot be told from a failure.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return -1;
    const size_t last = text.find_last_not_of(" \t");
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + last + 1, value);
    return error == std::errc() && end == text.data() + last + 1 ? value : -1;
}

// A date of 0 means that none is set, and it shows as an empty cell instead of the day on which
// the date count starts.
std::string QelClaimsDate(TDateTime value) { return value > 0 ? FormatDateTime("ddddd tt", value) : std::string(); }

}  // namespace

TQelBulkClaimsForm::TQelBulkClaimsForm(ui::TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetConnection(connection);
    // The window is entered in a list of open claim windows. The destructor takes it out again, so
    // the list keeps no pointer to a freed form.
    AddOpenClaimWindow("TQelBulkClaimsForm", this);
    SetName("QelBulkClaimsForm");
    SetCaption("Claims - QEL");
    SetPosition(ui::TPosition::poScreenCenter);
    ClaimsTree = new ui::TStringTree(this);
    ClaimsTree->SetName("ClaimsTree");
    ClaimsTree->SetRowSelect(true);
    // Several rows can be marked, yet the commands work on one claim. SelectedClaim gives null for
    // two or more rows, and the user is then asked to pick exactly one.
    ClaimsTree->SetMultiSelect(true);
    // The order here has to agree with the kColumn constants, because CellText, MayEdit and Edited
    // compare the column index with them. A column put in the middle shifts all that follow.
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{{"Seq No.", 60},
                                                                              {"Vendor", 150},
                                                                              {"Order-Line No.", 100},
                                                                              {"Creation Date", 140},
                                                                              {"Status", 100},
                                                                              {"Transmit Date", 140},
                                                                              {"Issue", 140},
                                                                              {"No. of Copies", 80},
                                                                              {"Close Reason", 140}})
        ClaimsTree->AddColumn(header, width);
    CloseBtn = acq_controls::Button(this, "CloseBtn", "Close", [this] { Close(); });
    CloseBtn->SetDefault(true);
    TransmitBtn = acq_controls::Button(this, "TransmitBtn", "Transmit", [this] { TransmitBtnClick(); });
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "Delete", [this] { DeleteBtnClick(); });
    SaveBtn = acq_controls::Button(this, "SaveBtn", "Save", [this] { SaveBtnClick(); });
    NewClaimBtn = acq_controls::Button(this, "NewClaimBtn", "New Claim", [this] { NewClaimBtnClick(); });

    ConfirmDeleteClaim = new TMessageString(this, "ConfirmDeleteClaim", "Do you really want to delete the claim?");
    SelectClaim = new TMessageString(this, "SelectClaim", "Please select exactly one claim.");
    InvalidCustomerAccountIdInHoldings = new TMessageString(
        this, "InvalidCustomerAccountIdInHoldings", "The customer account ID in the holdings record is invalid.");
    NoVendorIdInHoldings = new TMessageString(this, "NoVendorIdInHoldings", "No vendor ID in the holdings record");
    MaxClaims = new TMessageString(this, "MaxClaims", "Maximum number of claims exceeded.");
    InvalidVendorIdInHoldings =
        new TMessageString(this, "InvalidVendorIdInHoldings", "Invalid vendor ID in the holdings record");
    ClaimPrinted =
        new TMessageString(this, "ClaimPrinted", "The claim letter was queued for printing. Did it print OK?");
    CheckPrinter =
        new TMessageString(this, "CheckPrinter", "Please check the status of your printer and try again.");
    ReasonNeeded = new TMessageString(this, "ReasonNeeded", "Please provide a close reason.");
    InvalidStatus = new TMessageString(this, "InvalidStatus", "This status cannot be applied.");
    ClaimAlreadyTransmitted =
        new TMessageString(this, "ClaimAlreadyTransmitted", "Claim has already been transmitted");
    InvalidStatusForTransmit = new TMessageString(this, "InvalidStatusForTransmit",
                                                  "Only claims with the status of Created can be transmitted.");

    auto& column = SetColumnLayout();
    column.Add(ClaimsTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(TransmitBtn);
    buttons.Add(DeleteBtn);
    buttons.Add(SaveBtn);
    buttons.Add(NewClaimBtn);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(1024, 320);

    statuses_ = std::make_unique<TClaimsStatusesManager>();
    search_ = std::make_unique<TBulkSerialsClaimSearchManager>(connection);
    // Vendor names are read once, when the window is built, and VendorName looks them up from then
    // on. Without a connection or a manager the list stays empty and the Vendor cells are blank.
    // The loop ends at a null iterator or a null value, and entries that are not vendors are
    // skipped.
    if (connection) {
        const IVendorManagerPtr manager = TVendorManagerFactory::GetManager(connection);
        if (const IListPtr list = manager ? manager->GetVendors() : nullptr)
            for (IStdIteratorPtr at = list->BeginIterator(); at && at->GetValue(); at = at->Next())
                if (const auto vendor = std::dynamic_pointer_cast<IVendor>(at->GetValue()))
                    vendors_.emplace_back(vendor->GetId(), vendor->GetName());
    }

    ClaimsTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = CellText(static_cast<int>(node->Index()), column);
    };
    ClaimsTree->OnEditing = [this](ui::TObject*, ui::TVirtualNode* node, int column, bool& allowed) {
        allowed = MayEdit(node, column);
    };
    // The status names are collected anew each time an edit starts. Only the Status column gets a
    // combo box here; Close Reason, the other column MayEdit allows, gets null.
    ClaimsTree->OnCreateEditLink = [this](ui::TObject*, ui::TVirtualNode*,
                                          int column) -> std::shared_ptr<ui::IStringTreeEditLink> {
        if (column != kColumnStatus) return nullptr;
        ui::TStringList names;
        statuses_->FillStrings(names, GetConnection());
        return std::make_shared<TComboEditLink>(names, false, false);
    };
    ClaimsTree->OnNewText = [this](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        Edited(node, column, text);
    };
    // Pressing a button moves the focus off the grid. Ending the edit at that point keeps an
    // editor from staying open over a row that the button's command may replace.
    ClaimsTree->OnExit = [this](ui::TObject*) {
        if (ClaimsTree->IsEditing()) ClaimsTree->EndEditNode();
    };
    SetActiveControl(ClaimsTree);
}

TQelBulkClaimsForm::~TQelBulkClaimsForm() { RemoveOpenClaimWindow(this); }

void TQelBulkClaimsForm::ShowBulkClaims(ui::TComponent* owner, TConnection* connection,
                                        const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues,
                                        const TBulkSerialsClaimList& claims)
{
    auto* window = new TQelBulkClaimsForm(owner, connection);
    // The issues are set before the window is shown, because both Refresh and New Claim on an
    // empty list work from them. The call returns only once the window has closed, and the window
    // is freed here.
    window->SetIssueHoldingsRecord(issues);
    window->SetClaims(claims);
    window->ShowModal();
    ui::TComponent::Free(window);
}

bool TQelBulkClaimsForm::CloseQuery()
{
    // Closing is refused during a refresh or a transmission, since the running method still uses
    // this form afterwards. Otherwise an open edit is ended first and the base class decides.
    if (busy_ != kIdle) return false;
    if (ClaimsTree->IsEditing()) ClaimsTree->EndEditNode();
    return THalvexForm::CloseQuery();
}

void TQelBulkClaimsForm::Error(const TMessageString* message)
{
    ui::MessageDlg(GetFormMessage(this, message), ui::TMsgDlgType::mtError, ui::mbOK);
}

void TQelBulkClaimsForm::SetClaims(const TBulkSerialsClaimList& claims)
{
    // The records are replaced before the tree is rebuilt, because ResetTree takes its row count
    // from claims_ and the cells read from it.
    claims_ = claims;
    ResetTree();
}

void TQelBulkClaimsForm::SetIssueHoldingsRecord(
    const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues)
{
    issues_ = issues;
}

void TQelBulkClaimsForm::ResetTree()
{
    // Going through zero drops the old nodes, so a new list of the same length does not inherit
    // their selection. The first row is then focused and selected, which gives the buttons a claim
    // to work on at once. An empty list selects nothing.
    ClaimsTree->SetRootNodeCount(0);
    ClaimsTree->SetRootNodeCount(static_cast<int>(claims_.size()));
    if (ui::TVirtualNode* first = ClaimsTree->GetFirst()) {
        ClaimsTree->SetFocusedNode(first);
        ClaimsTree->SetSelected(first, true);
    }
}

void TQelBulkClaimsForm::Refresh()
{
    busy_ = kRefreshing;
    // If the search fails, the old claims stay on show and pointers to them remain usable. If it
    // succeeds, the whole list is replaced, including changes that were typed but not saved.
    if (search_->SearchIssueClaims(issues_)) SetClaims(search_->GetClaims());
    busy_ = kIdle;
}

std::string TQelBulkClaimsForm::VendorName(int32_t id) const
{
    for (const auto& [vendor, name] : vendors_)
        if (vendor == id) return name;
    return {};
}

TSerialClaimRecord* TQelBulkClaimsForm::ClaimAt(ui::TVirtualNode* node) const
{
    // Null stands for no node, a row outside the list, or a row that holds something other than a
    // claim, such as a diagnostic. Callers need just one test for all three. The record still
    // belongs to claims_.
    if (!node || node->Index() < 0 || size_t(node->Index()) >= claims_.size()) return nullptr;
    return dynamic_cast<TSerialClaimRecord*>(claims_[node->Index()].get());
}

std::string TQelBulkClaimsForm::CellText(int row, int column)
{
    if (row < 0 || static_cast<size_t>(row) >= claims_.size()) return {};
    TXarRecord* entry = claims_[static_cast<size_t>(row)].get();
    // The server can return a diagnostic in place of a claim. Its message appears in the Vendor
    // column and its other cells stay blank.
    if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(entry))
        return column == kColumnVendor ? diagnostic->GetMessage() : std::string();
    auto* claim = dynamic_cast<TSerialClaimRecord*>(entry);
    if (!claim) return {};
    switch (column) {
        case kColumnSequence: return std::to_string(claim->GetSequenceNumber());
        case kColumnVendor: return VendorName(claim->GetVendorId());
        case kColumnLine: return claim->GetOrderLineNumber();
        case kColumnCreated: return QelClaimsDate(claim->GetCreationDate());
        case kColumnStatus: return statuses_->FindName(claim->GetStatus());
        case kColumnTransmitted:
            // The transmit date shows only while the status is csSent. A claim with a date but
            // another status has an empty cell here, although TransmitBtnClick still looks at that
            // date.
            return claim->GetStatus() == csSent ? QelClaimsDate(claim->GetTransmitDate()) : std::string();
        case kColumnIssue: return claim->GetIssue();
        case kColumnCopies: return std::to_string(claim->GetNumberOfCopies());
        case kColumnCloseReason: return claim->GetCloseReason();
        default: return {};
    }
}

TSerialClaimRecord* TQelBulkClaimsForm::SelectedClaim()
{
    const std::vector<ui::TVirtualNode*> selected = ClaimsTree->GetSelectedNodes();
    return selected.size() == 1 ? ClaimAt(selected[0]) : nullptr;
}

// --- editing ---------------------------------------------------------------------

bool TQelBulkClaimsForm::MayEdit(ui::TVirtualNode* node, int column)
{
    TSerialClaimRecord* claim = ClaimAt(node);
    if (!claim || (column != kColumnStatus && column != kColumnCloseReason)) return false;
    // A user who is denied the editing of drafts may still change the status of a draft of their
    // own making. The rule applies to the Status column of drafts only; Close Reason and claims in
    // any other status are not touched by it.
    if (column == kColumnStatus && claim->GetStatus() == csDraft && GetConnection() &&
        GetConnection()->PermissionDenied("acquisitions.drafts.edit"))
        return claim->GetCreatedBy() == GetConnection()->GetUserID();
    return true;
}

void TQelBulkClaimsForm::Edited(ui::TVirtualNode* node, int column, const std::string& text)
{
    TSerialClaimRecord* claim = ClaimAt(node);
    if (!claim) return;
    if (column == kColumnCloseReason) {
        // This changes the record in memory. The server sees it when the claim is saved, and a
        // refresh before that discards it.
        claim->SetCloseReason(text);
        return;
    }
    if (column != kColumnStatus || text.empty()) return;
    const int32_t code = statuses_->FindCode(text);
    // A text that matches no status name gives a negative code and is ignored, so the claim keeps
    // the status it had.
    if (code < 0) return;
    // Deletion cannot be chosen as a status. It goes through the Delete button, which also asks
    // for the reason that is sent along.
    if (code == csDeleted) {
        Error(InvalidStatus);
        return;
    }
    claim->SetStatus(code);
}

// --- New Claim ---------------------------------------------------------------------

void TQelBulkClaimsForm::NewClaimBtnClick()
{
    // With claims on show, the selected one supplies holdings and issue for the next claim. An
    // empty grid instead makes one claim for each issue the window was opened with.
    if (ClaimsTree->GetRootNodeCount() > 0) {
        TSerialClaimRecord* claim = SelectedClaim();
        if (!claim) {
            Error(SelectClaim);
            return;
        }
        // Both ids are copied out because CreateClaim ends in Refresh, which may free the claim
        // they came from.
        const int32_t holdings = claim->GetHoldingsId(), issue = claim->GetIssueId();
        CreateClaim(holdings, issue);
    } else {
        // Each issue is claimed on its own: one refused stops no other.
        const auto issues = issues_;
        // The loop runs over a local copy of the list, so nothing that CreateClaim does to the
        // form can disturb it. Null entries are passed over.
        for (const auto& pair : issues)
            if (pair) CreateClaim(pair->GetHoldingsId(), pair->GetIssueId());
    }
    busy_ = kIdle;
}

TVendorRecord* TQelBulkClaimsForm::LookUpVendor(int32_t vendorId, TAPISearchPtr& keep)
{
    TConnection* connection = GetConnection();
    if (!connection) return nullptr;
    // The search is handed back through keep, and the vendor record is taken from it. The caller
    // has to hold keep for as long as it uses the returned pointer.
    keep = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kQelClaimsVendorDatabase, 1,
                                        kQelClaimsUseVendorId, std::to_string(vendorId));
    keep->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    keep->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    keep->Execute();
    return GetVendorRecordFromSearch(keep, true);
}

int32_t TQelBulkClaimsForm::NextSequenceNumber(int32_t issueId) const
{
    // Numbers count per issue and over the loaded claims only. If the issue has claims 1 and 2,
    // the result is 3; with none it is 1. Rows that are not claims and claims of other issues are
    // left out.
    int32_t highest = 0;
    for (const auto& entry : claims_)
        if (const auto* claim = dynamic_cast<const TSerialClaimRecord*>(entry.get()); claim && claim->GetIssueId() == issueId)
            highest = std::max(highest, claim->GetSequenceNumber());
    return highest + 1;
}

bool TQelBulkClaimsForm::CreateClaim(int32_t holdingsId, int32_t issueId)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    // The holdings record of an earlier call is dropped first, so a failed fetch cannot leave the
    // previous one in use. Every check below comes before Store, which means a refused claim
    // leaves nothing on the server.
    holdings_.reset();
    holdingsSearch_.reset();
    holdings_ = TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*connection), std::to_string(holdingsId), 1,
                                                kQelClaimsUseHoldings);
    const TMARCRec* holdings = holdings_.get();
    const std::string vendorText = THoldingsMARCAdapter::GetTag941a(holdings);
    // A holdings record that was not found and one without a vendor in 941 $a end in the same
    // message.
    if (!holdings || vendorText.empty()) {
        Error(NoVendorIdInHoldings);
        return false;
    }
    // Declared in this scope so that the vendor record taken from the search stays valid until the
    // method ends.
    TAPISearchPtr vendorSearch{nullptr, &ReleaseSearch};
    TVendorRecord* vendor = LookUpVendor(QelClaimsNumber(vendorText), vendorSearch);
    if (!vendor) return false;
    TCirculationParameters circulation(connection);
    // The vendor must belong to the same institution as the location of the holdings. A location
    // that is no number goes into the lookup as -1.
    if (vendor->GetInstitutionId() !=
        circulation.GetInstitutionOfLocation(QelClaimsNumber(THoldingsMARCAdapter::GetLocation(holdings)))) {
        Error(InvalidVendorIdInHoldings);
        return false;
    }
    std::string account;
    // The customer account is read only for vendors with an EDIFACT type above 0. For the others
    // it stays empty, so both the check below and the setting of the account are skipped.
    if (vendor->GetEdifactVendorType() > 0) account = THoldingsMARCAdapter::GetTag942a(holdings);
    if (!account.empty()) {
        bool known = false;
        // A vendor without an account list counts as not knowing the account, so the claim is
        // refused in that case too.
        if (auto accounts = vendor->GetCustomerAccounts())
            for (accounts->First(); !accounts->IsDone(); accounts->Next())
                if (accounts->GetCurrentAccount()->GetAccountId() == account) known = true;
        if (!known) {
            Error(InvalidCustomerAccountIdInHoldings);
            return false;
        }
    }
    TSerialClaimRecord claim;
    claim.SetHoldingsId(QelClaimsNumber(TMARCGeneralAdapter::GetControlNumber(holdings)));
    claim.SetCreationDate(Now());
    if (!account.empty()) claim.SetCustomerAccountId(account);
    claim.SetVendorId(QelClaimsNumber(vendorText));
    // For vendors that take uploaded claims, the EDIFACT method is stored two higher, so a vendor
    // value of 1 becomes 3. That keeps letter and EDIFACT methods in one field, which
    // TransmitBtnClick splits again at ctmEdifact.
    claim.SetTransmitMethod(vendor->IsUploadClaims() ? vendor->GetEdifactTransmitMethod() + 2
                                                     : vendor->GetClaimTransmissionMethod());
    // An issue id of 0 means a claim not tied to an issue, and such a claim gets neither the flag
    // nor the id.
    if (issueId != 0) {
        claim.SetIssueClaim(true);
        claim.SetIssueId(issueId);
    }
    claim.SetSequenceNumber(NextSequenceNumber(issueId));
    // A user with the right to drafts gets the claim as a draft. Otherwise the status is left as a
    // new record has it.
    if (!connection->PermissionDenied("acquisitions.statuses.claims.draft")) claim.SetStatus(csDraft);
    // Without a usable maximum no claim may be made.
    int32_t maximum = -1;
    // The maximum comes from subfield k of the first 941 field. If that is 2 and the new claim
    // would be number 3, then 2 < 3 refuses it, while a maximum of 3 lets it through. A missing or
    // unreadable value stays -1 and lies below every sequence number.
    if (const TMARCTag* field = holdings->FindTag(941, 0)) maximum = QelClaimsNumber(field->GetSubfield('k', 0));
    if (maximum < claim.GetSequenceNumber()) {
        Error(MaxClaims);
        return false;
    }
    // The local record is not added to claims_. The new claim appears because Refresh searches
    // again after the insert.
    if (!Store(kQelClaimsSerialDatabase, kQelClaimInsert, claim)) return false;
    Refresh();
    return true;
}

// --- Save, Delete ------------------------------------------------------------------

bool TQelBulkClaimsForm::Store(const char* database, int action, TXarRecord& record)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    // The message window belongs to the application and not to this form, so what it shows can
    // outlast this call. It has to exist before the manager, which reports into it.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*connection), database, messages->GetReporter());
    bool done = false;
    if (action == kQelClaimInsert)
        done = manager.InsertRecord(&record);
    else if (action == kQelClaimReplace)
        done = manager.UpdateRecord(&record);
    else
        done = manager.DeleteRecord(&record);
    // With messages the window is shown and not freed here, even if the operation succeeded.
    // Without any it would never appear, so it is freed at once.
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
    return done;
}

void TQelBulkClaimsForm::SaveBtnClick()
{
    // An edit still open is ended first, so the text typed last is in the record before it is
    // checked and sent.
    if (ClaimsTree->IsEditing()) ClaimsTree->EndEditNode();
    TSerialClaimRecord* claim = SelectedClaim();
    if (!claim) {
        Error(SelectClaim);
        return;
    }
    SaveClaim(*claim, false);
}

bool TQelBulkClaimsForm::SaveClaim(TSerialClaimRecord& claim, bool asSent)
{
    // These two statuses need a close reason. The check comes before the form is disabled, so the
    // early return leaves it usable.
    if ((claim.GetStatus() == csCannotFill || claim.GetStatus() == csSeekOther) && claim.GetCloseReason().empty()) {
        Error(ReasonNeeded);
        return false;
    }
    // The form is disabled while the record is on its way, so a second command cannot start on the
    // same claim.
    SetEnabled(false);
    // Status and date are set before the store, so both travel in the same replace as the user's
    // other changes.
    if (asSent) {
        claim.SetStatus(csSent);
        claim.SetTransmitDate(Now());
    }
    const bool saved = Store(kQelClaimsSerialDatabase, kQelClaimReplace, claim);
    SetEnabled(true);
    // The claim may go with the list: nothing of it is read after this.
    if (saved) Refresh();
    return saved;
}

void TQelBulkClaimsForm::DeleteBtnClick()
{
    if (ui::MessageDlg(GetFormMessage(this, ConfirmDeleteClaim), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    TSerialClaimRecord* claim = SelectedClaim();
    if (!claim) {
        Error(SelectClaim);
        return;
    }
    std::string reason;
    // Giving no reason ends the deletion with the claim unchanged. A reason that is given goes
    // onto the record, because that record is what the delete command carries.
    if (!TDeletionReasonHandler::AskDeletionReason(2, reason)) return;
    claim->SetDeletionReason(reason);
    if (Store(kBulkClaimDatabase, kQelClaimDelete, *claim)) Refresh();
}

// --- Transmit ----------------------------------------------------------------------

void TQelBulkClaimsForm::TransmitBtnClick()
{
    if (ClaimsTree->IsEditing()) ClaimsTree->EndEditNode();
    TSerialClaimRecord* claim = SelectedClaim();
    if (!claim) {
        Error(SelectClaim);
        return;
    }
    // Status is tested first, so drafts, closed claims and sent ones all stop here whatever their
    // transmit method.
    if (claim->GetStatus() != csCreated) {
        Error(InvalidStatusForTransmit);
        return;
    }
    // EDIFACT claims branch off before the date test and may therefore be scheduled again. For
    // letters, a transmit date already set ends the command with a notice.
    if (claim->GetTransmitMethod() >= ctmEdifact) {
        ScheduleEdifact(*claim);
        return;
    }
    if (claim->GetTransmitDate() != 0) {
        ui::MessageDlg(GetFormMessage(this, ClaimAlreadyTransmitted), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    SendLetter(*claim);
}

void TQelBulkClaimsForm::ScheduleEdifact(TSerialClaimRecord& claim)
{
    // Saved unchanged first; the server's scheduler sends it (a Created
    // claim stays Created, so another Transmit schedules it again).
    const int32_t vendorId = claim.GetVendorId(), claimId = claim.GetClaimId();
    if (!SaveClaim(claim, false)) return;
    TSchedulerRecord job;
    job.SetProgramName("Quorl.exe");
    // For vendor 12 and claim 345 the arguments read "-v 12 -i345", with a space after the first
    // switch and none after the second.
    job.SetArguments("-v " + std::to_string(vendorId) + " -i" + std::to_string(claimId));
    if (Store(kQelClaimsScheduleDatabase, kQelClaimInsert, job)) Refresh();
}

void TQelBulkClaimsForm::SendLetter(TSerialClaimRecord& claim)
{
    busy_ = kTransmitting;
    SetEnabled(false);
    // Cleared before the call, so a count of 1 afterwards can only come from this transmission.
    lettersGenerated_ = 0;
    try {
        std::vector<std::unique_ptr<TObject>> one;
        // The export gets a record of its own, built from the claim's elements, because it takes
        // ownership of what is in the vector. The claim in the grid stays with claims_.
        one.push_back(std::make_unique<TSerialClaimRecord>(GRS1RecordSyntax, *claim.GetRoot()->GetElementList(), nullptr));
        auto data = std::make_shared<TExportSerialClaimRecords>(std::move(one), GetConnection());
        SendClaimLetters(data, claim.GetVendorId(), claim.GetTransmitMethod(), this);
    } catch (...) {
        // Both states are undone before the exception goes on. Otherwise the window would stay
        // disabled and CloseQuery would keep refusing to close it.
        SetEnabled(true);
        busy_ = kIdle;
        throw;
    }
    SetEnabled(true);
    busy_ = kIdle;
    // Only when exactly one letter came out is the user asked whether it printed. Yes saves the
    // claim as sent with the current time; No leaves status and date alone, so the claim can be
    // transmitted again.
    if (lettersGenerated_ == 1) {
        lettersGenerated_ = 0;
        if (ui::MessageDlg(GetFormMessage(this, ClaimPrinted), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) ==
            ui::mrYes)
            SaveClaim(claim, true);
        else
            ui::MessageDlg(GetFormMessage(this, CheckPrinter), ui::TMsgDlgType::mtWarning, ui::mbOK);
    } else {
        // With any other count nothing is marked as sent here, and the list is read again to show
        // what the server holds.
        Refresh();
        lettersGenerated_ = 0;
    }
}

// --- Choose Shipping Date ------------------------------------------------------------

TChooseShippingDateForm::TChooseShippingDateForm(ui::TComponent* owner) : ui::TForm(owner)
{
    SetName("ChooseShippingDateForm");
    SetCaption("Choose Shipping Date");
    SetPosition(ui::TPosition::poScreenCenter);
    ChooseShippingDateLabel = new ui::TLabel(this);
    ChooseShippingDateLabel->SetName("ChooseShippingDateLabel");
    ChooseShippingDateLabel->SetCaption("Choose Shipping Date:");
    ChooseShippingDateCombo = new ui::TComboBox(this);
    ChooseShippingDateCombo->SetName("ChooseShippingDateCombo");
    ChooseShippingDateLabel->SetFocusControl(ChooseShippingDateCombo);
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // The two buttons carry modal results, so they need no click handlers: pressing one ends
    // ShowModal with mrOk or mrCancel.
    OKBtn->SetModalResult(ui::mrOk);
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(ChooseShippingDateLabel);
    column.Add(ChooseShippingDateCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(ChooseShippingDateCombo);
}

ui::TModalResult TChooseShippingDateForm::ShowChooseShippingDate(ui::TComponent* owner)
{
    auto* window = new TChooseShippingDateForm(owner);
    // The result is kept in a local because the window is freed before the method returns.
    const ui::TModalResult result = window->ShowModal();
    ui::TComponent::Free(window);
    return result;
}

}  // namespace halvex
