/*
 * Sends the waiting claims of the chosen location, type and vendor, then marks them sent once the
 * user confirms. FormCreate fills the lists and must run after the connection is set. A click on
 * Send leads to Run, which searches one claim database, and from there to ProcessHits, which sorts
 * the hits by transmit method and passes them to Send in batches. The export data reports its
 * letter count back to the window, and a count other than zero leads to ConfirmAndMarkSent. The
 * claim pointers kept between these steps belong to the current search, so they are usable only
 * until the next Run replaces it.
 */
#include "client/acqz/claims/claim_request_form.h"

#include <algorithm>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/output/letters/claim_letters.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/output/record_output.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// These kinds select the record class, the export class and the database to update, so the kind
// passed to Run has to match the database passed with it.
constexpr int kRequestKindAcq = 0, kRequestKindSerial = 1;
constexpr int kUseRequestStatus = 5102, kUseRequestLocation = 8999, kUseRequestVendor = 5057;
constexpr int kRequestPresentCount = 10000;

// Gives null when the record is missing or is of the other claim class; ProcessHits skips such a
// hit.
TClaimRecordBase* RequestClaimOfKind(TXarRecord* record, int kind)
{
    if (kind == kRequestKindAcq) return dynamic_cast<TAcqzClaimRecord*>(record);
    return dynamic_cast<TSerialClaimRecord*>(record);
}

}  // namespace

TClaimRequestForm::TClaimRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    // Claim letters whose data set names no window report to an open one.
    AddOpenClaimWindow("TClaimRequestForm", this);
    SetName("ClaimRequestForm");
    SetCaption("Claim Request");
    SetPosition(ui::TPosition::poScreenCenter);
    // The boxes accept only listed choices, so Run can take the location's text as one of the
    // names that FormCreate added.
    auto combo = [this](const char* name) {
        auto* made = new ui::TComboBox(this);
        made->SetName(name);
        made->SetStyle(ui::TComboBoxStyle::csDropDownList);
        return made;
    };
    LocationLabel = acq_controls::Label(this, "LocationLabel", "Select Location:");
    LocationCombo = combo("LocationCombo");
    TypeLabel = acq_controls::Label(this, "TypeLabel", "Select Type:");
    TypeCombo = combo("TypeCombo");
    // SendButtonClick goes by position: 0 runs both kinds, 1 the serial claims, and anything else
    // the order claims. A new or moved entry needs a change there too.
    for (const char* type : {"Any", "Serials", "Acquisitions"}) TypeCombo->GetItems().Add(type);
    VendorLabel = acq_controls::Label(this, "VendorLabel", "Select Vendor:");
    VendorCombo = combo("VendorCombo");
    SendButton = new ui::TButton(this);
    SendButton->SetName("SendButton");
    SendButton->SetCaption("Send");
    SendButton->OnClick = [this](ui::TObject*) { SendButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };

    All = new TMessageString(this, "All", "All");
    // This is the tail of a sentence. ConfirmAndMarkSent puts LettersTo and the letter count in
    // front of it.
    PrintOk = new TMessageString(this, "PrintOk", "vendors were queued for printing. Did all letters print/Email OK?");
    LettersTo = new TMessageString(this, "LettersTo", "Letters To");
    CheckPrinter = new TMessageString(this, "CheckPrinter",
                                      "Please check the status of your printer and try again. Report to the "
                                      "administrator in case of repeated failure. ");
    NoClaimsToTransmit = new TMessageString(this, "NoClaimsToTransmit", "There are no outstanding claims to transmit.");
    NoSearchData = new TMessageString(this, "NoSearchData",
                                      "Search complete: no records were found that meet your search criteria.");

    auto& column = SetColumnLayout();
    for (auto [caption, box] : {std::pair{LocationLabel, LocationCombo}, std::pair{TypeLabel, TypeCombo},
                                std::pair{VendorLabel, VendorCombo}}) {
        auto& row = column.AddRow();
        row.Add(caption);
        row.Add(box, 1);
    }
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SendButton);
    buttons.Add(CancelButton);
    SetMinSize(380, 150);
    // Closing the window destroys it, and the destructor then takes it off the list of open claim
    // windows.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    // The location list takes the keys when the window first comes up.
    OnActivate = [this](ui::TObject*) {
        // Activation happens again whenever the user comes back to the window. The flag keeps
        // later activations from pulling the focus away from the control in use.
        if (focusedOnce_ || !LocationCombo->GetEnabled()) return;
        focusedOnce_ = true;
        LocationCombo->SetFocus();
    };
}

// Undoes the registration made in the constructor, so that no letter count is reported to a
// destroyed window.
TClaimRequestForm::~TClaimRequestForm() { RemoveOpenClaimWindow(this); }

std::string TClaimRequestForm::Message(const TMessageString* message) const { return GetFormMessage(this, message); }

void TClaimRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TClaimRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // Without a connection there is nothing to list or search, so no window is made.
        if (!request.Connection) return nullptr;
        auto* form = new TClaimRequestForm(&ui::Application());
        // The connection has to be set before FormCreate, which reads the locations and vendors
        // from it.
        form->SetConnection(request.Connection);
        form->FormCreate();
        form->Show();
        return form;
    });
}

void TClaimRequestForm::FormCreate()
{
    TConnection* connection = GetConnection();
    LocationCombo->GetItems().Clear();
    if (connection) {
        TCirculationParameters circulation(connection);
        TAcquisitionsParameters acquisitions(connection);
        std::vector<std::string> names;
        const int32_t mode = acquisitions.GetParameter10062();
        // Super users and mode 0 get all enabled locations, and mode 1 narrows the list to the
        // user's own. Any other mode leaves the list empty, which disables sending below.
        if (TAcqSuperUserFlag::IsSet(connection) || mode == 0) {
            for (const TCodedName& location : circulation.GetEnabledLocationNames()) names.push_back(location.Name);
        } else if (mode == 1) {
            const int32_t own = circulation.GetLocation();
            // A code with a remainder stands for a single location: 120003 offers just that one. A
            // code such as 120000 has none, and offers the enabled locations whose code divided by
            // 10000 is also 12.
            if (own % 10000 != 0)
                names.push_back(circulation.GetLocationName(own));
            else
                for (const TCodedName& location : circulation.GetEnabledLocationNames())
                    if (location.Code / 10000 == own / 10000) names.push_back(location.Name);
        }
        // "All" is added only beside a real location, so that an empty list still signals failure
        // to the check below.
        if (!names.empty()) {
            names.push_back(Message(All));
            // "All" is sorted in among the names and may end up anywhere, which is why it is
            // looked up by text when it is selected below.
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) LocationCombo->GetItems().Add(name);
        }
    }
    // No connection, no permitted location and no enabled location all end here. The box changes
    // style so that it can show a text that is not one of its items.
    if (LocationCombo->GetItems().GetCount() == 0) {
        LocationCombo->SetStyle(ui::TComboBoxStyle::csDropDown);
        LocationCombo->SetText("ERROR - Unable to retrieve locations");
        LocationCombo->SetEnabled(false);
        SendButton->SetEnabled(false);
    } else {
        LocationCombo->SetItemIndex(LocationCombo->GetItems().IndexOf(Message(All)));
        LocationCombo->SetEnabled(true);
        SendButton->SetEnabled(true);
        SetActiveControl(LocationCombo);
    }
    TypeCombo->SetItemIndex(0);

    VendorCombo->GetItems().Clear();
    vendorIds_.clear();
    VendorCombo->GetItems().Add(NoSelectionVendorText());
    // vendorIds_ runs parallel to the items of VendorCombo. Index 0 is the entry for no selection,
    // and its -1 means that the search is not limited by vendor.
    vendorIds_.push_back(-1);
    if (connection) {
        std::vector<std::shared_ptr<IInterface>> vendors;
        TCirculationParameters circulation(connection);
        if (IListPtr list = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(circulation.GetInstitution()))
            for (int i = 0; i < list->Count(); ++i)
                if (Supports<IVendor>(list->GetItem(i))) vendors.push_back(list->GetItem(i));
        TVendorSortFormCompare order;
        // The sort is stable, so vendors that compare equal keep the order in which the manager
        // listed them.
        std::stable_sort(vendors.begin(), vendors.end(),
                         [&order](const auto& a, const auto& b) { return order.Compare(a, b); });
        for (const auto& item : vendors) {
            const auto vendor = Supports<IVendor>(item);
            // Name and id are added in the same pass, after sorting, so that an item's index finds
            // its id in Run.
            VendorCombo->GetItems().Add(vendor->GetName());
            vendorIds_.push_back(vendor->GetId());
        }
    }
    VendorCombo->SetItemIndex(0);
}

void TClaimRequestForm::SendButtonClick()
{
    // The window is disabled during the run so that a second click cannot start another search
    // while this one's claims are still in use.
    SetEnabled(false);
    try {
        if (TypeCombo->GetItemIndex() == 0) {
            anyMode_ = true;
            // The order claims run first and note here whether they found nothing; the serial run
            // reads the note to decide whether to tell the user.
            acqEmpty_ = false;
            Run(kAcqzClaimDatabase, kRequestKindAcq);
            Run(kSerialClaimDatabase, kRequestKindSerial);
        } else {
            anyMode_ = false;
            if (TypeCombo->GetItemIndex() == 1)
                Run(kSerialClaimDatabase, kRequestKindSerial);
            else
                Run(kAcqzClaimDatabase, kRequestKindAcq);
        }
    } catch (...) {
        // The window must be usable again even after a failure; the exception then carries on to
        // the caller.
        SetEnabled(true);
        throw;
    }
    SetEnabled(true);
}

void TClaimRequestForm::Run(const char* database, int kind)
{
    // Dropping the old search also ends the use of the claims in sent_, which point into its
    // results. ProcessHits clears that list before it is filled again.
    search_.reset();
    TConnection* connection = GetConnection();
    if (!connection) return;
    // The location's number is read on this window's own connection.
    TCirculationParameters circulation(connection);
    const std::string locationName = LocationCombo->GetText();
    // -1 stands for all locations. The comparison uses the same message text that FormCreate put
    // in the list, so the two must stay the same.
    const int32_t location = locationName == Message(All) ? -1 : circulation.GetLocationNumber(locationName);
    const int vendorIndex = VendorCombo->GetItemIndex();
    const int32_t vendor = vendorIndex > 0 ? vendorIds_.at(static_cast<size_t>(vendorIndex)) : -1;

    // The status term is the base of the query, so the search finds only claims that are still
    // waiting.
    search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), database, kRequestPresentCount,
                                           kUseRequestStatus, std::to_string(csCreated));
    TXarSearchRequest& request = search_->GetSearchRequest();
    request.GetQuery().SetAttributeSet("1.2.840.10003.3.1000.24.1");
    for (const auto& [use, value] : {std::pair{kUseRequestLocation, location}, std::pair{kUseRequestVendor, vendor}}) {
        // A negative value adds no term. With location 120003 and no vendor chosen, the query asks
        // for status Created and location 120003 only.
        if (value < 0) continue;
        TXarAttributesPlusTerm& leaf = request.GetQuery().AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        leaf.GetTerm().SetText(std::to_string(value));
    }
    request.SetString(5, GRS1RecordSyntax);
    // Both requests ask for GRS-1, the syntax Send names when it copies the claims.
    search_->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    // The text is taken after the last term has been added, so that it covers location and vendor
    // too.
    search_->SetQueryText(request.GetQuery().GetText());
    search_->Execute();
    // When both kinds run, an order search without hits stays quiet and only sets acqEmpty_. The
    // message appears once, after the serial search, and only if that one had no hits either.
    if (anyMode_) {
        if (!search_->Failed() && search_->GetResultCount() > 0)
            ProcessHits(kind);
        else if (kind == kRequestKindAcq)
            acqEmpty_ = true;
        else if (acqEmpty_)
            ui::MessageDlg(Message(NoSearchData), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // With a single kind, errors are shown to the user and the hits are processed only if there
    // were none.
    if (!search_->ShowErrors()) ProcessHits(kind);
}

void TClaimRequestForm::ProcessHits(int kind)
{
    // The count of this run only: a run that prints nothing must not read
    // the count an earlier run left.
    lettersGenerated_ = 0;
    sent_.clear();
    std::vector<TClaimRecordBase*> printList, emailGroup;
    // Result positions start at 1, so the last one equals the count.
    for (int position = 1; position <= search_->GetResultCount(); ++position) {
        TClaimRecordBase* claim = RequestClaimOfKind(search_->FindRecord(static_cast<uint32_t>(position)), kind);
        if (!claim) continue;
        // Print claims are collected into one batch for the whole run. Claims with a method other
        // than Print or E-mail join neither list and keep their status.
        if (claim->GetTransmitMethod() == ctmPrint) {
            printList.push_back(claim);
        } else if (claim->GetTransmitMethod() == ctmEmail) {
            // A change of vendor closes the group: e-mail claims of vendors 7, 7, 9 go out as one
            // message for 7 and one for 9. A Print claim between two claims of the same vendor
            // does not split their group.
            if (!emailGroup.empty() && emailGroup.back()->GetVendorId() != claim->GetVendorId()) {
                Send(emailGroup, kind, true);
                emailGroup.clear();
            }
            emailGroup.push_back(claim);
        }
    }
    // The loop sends a group only when the next vendor turns up, so the last group is still
    // waiting here.
    if (!emailGroup.empty()) Send(emailGroup, kind, true);
    if (!printList.empty()) Send(printList, kind, false);
    // Send had the export data report to this window, so zero means that no letter was produced
    // and no claim may be marked.
    if (lettersGenerated_ != 0)
        ConfirmAndMarkSent(kind);
    else
        ui::MessageDlg(Message(NoClaimsToTransmit), ui::TMsgDlgType::mtInformation, ui::mbOK);
}

// Hands one batch to the record output. The batch must not be empty, since an e-mail takes its
// vendor from the first claim; ProcessHits checks this before each call.
void TClaimRequestForm::Send(std::vector<TClaimRecordBase*> claims, int kind, bool email)
{
    // The data set owns what it is given: copies of the search's claims.
    std::vector<std::unique_ptr<TObject>> copies;
    for (TClaimRecordBase* claim : claims) {
        // Each copy is built from the claim's element list, in the class that matches the kind, so
        // the search keeps its own records.
        const TBERValue list = *claim->GetRoot()->GetElementList();
        if (kind == kRequestKindAcq)
            copies.push_back(std::make_unique<TAcqzClaimRecord>(GRS1RecordSyntax, list, nullptr));
        else
            copies.push_back(std::make_unique<TSerialClaimRecord>(GRS1RecordSyntax, list, nullptr));
    }
    std::shared_ptr<TExportClaimRecords> data;
    if (kind == kRequestKindAcq)
        data = std::make_shared<TExportAcqClaimRecords>(std::move(copies), GetConnection());
    else
        data = std::make_shared<TExportSerialClaimRecords>(std::move(copies), GetConnection());
    // The data set reports its letter count to this window. The link is cut again below, because
    // the output shares ownership of the data and could keep it longer than the window lives.
    data->SetLetterCountTarget(this);
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (email) {
        data->IsComplete();
        const std::string address = ClaimLetterAddress(*data, claims.front()->GetVendorId());
        if (output) output->EmailTo(data, address);
    } else if (output) {
        output->Print(data, false);
    }
    data->SetLetterCountTarget(nullptr);
    // The search's own claims are remembered here, not the copies, because ConfirmAndMarkSent
    // changes and saves them.
    sent_.insert(sent_.end(), claims.begin(), claims.end());
}

void TClaimRequestForm::ConfirmAndMarkSent(int kind)
{
    // With three letters the question reads "Letters To 3 vendors were queued for printing. Did
    // all letters print/Email OK?"
    const std::string question =
        Message(LettersTo) + " " + std::to_string(lettersGenerated_) + " " + Message(PrintOk);
    // Any answer but Yes leaves the claims untouched, so they keep the status Created and the next
    // run finds them again.
    if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
        ui::MessageDlg(Message(CheckPrinter), ui::TMsgDlgType::mtWarning, ui::mbOK);
        return;
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()),
                                 kind == kRequestKindAcq ? kAcqzClaimDatabase : kSerialClaimDatabase,
                                 messages->GetReporter());
    // Only what this run printed or e-mailed: EDIFACT claims wait for the
    // server's job.
    for (TClaimRecordBase* claim : sent_) {
        // The new status takes the claim out of later runs, which search for Created only. The
        // record is changed in memory first and then written by UpdateRecord.
        claim->SetStatus(csSent);
        claim->SetTransmitDate(Now());
        // Only serial claims carry this mark; for an order claim the cast gives null and the step
        // is skipped.
        if (auto* serial = dynamic_cast<TSerialClaimRecord*>(claim)) serial->SetSentByRequest(true);
        manager.UpdateRecord(claim);
    }
    // The message window was made before the updates so that it could collect what they report. It
    // is shown if there is something to read and freed here if not.
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
}

}  // namespace halvex
