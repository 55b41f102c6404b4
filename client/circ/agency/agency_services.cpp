/*
 * Carries out the agency request traffic with the server: four searches that read data and the
 * extended service requests that place, modify, deny or delete. Each search builds a query,
 * executes it and keeps its result in TAgencyRequestManager, whose pull list and detail entries
 * point into a record that the manager must hold as well. Placing happens wholly in the
 * constructor of TNewAgencyRequest. The three changes share AgencySendChange and differ in how
 * they fill the request and whether diagnostics are shown. Each operation first resolves its
 * connection through AgencyConnection and gives up quietly when there is none.
 */
#include "client/circ/agency/agency_services.h"

#include <charconv>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace {

// Compared with the status of a task package; any other status, including one for work not yet
// finished, counts as accepted.
constexpr int kAgencyTaskAborted = 3;
// The first value serves two purposes: the pull list and management searches send a location under
// it, the detail search sends a request id. The database decides how the term is read.
constexpr int kAgencyUseLocation = 12, kAgencyUseTitle = 12101;
constexpr const char* kAgencyPrerequisiteDatabase = "DEFAULT-AR_PREREQ";
constexpr const char* kAgencyPullListDatabase = "DEFAULT-ARPULL";
constexpr const char* kAgencyManageDatabase = "DEFAULT-AGENCYREQUEST";
constexpr const char* kAgencyDetailDatabase = "DEFAULT-ARITEM";

// Lists the validator's lines in a new "Messages" window; whether the
// search was valid.
bool AgencyValidated(const TAPISearch& search)
{
    // Messages and verdict are separate: a search that is valid may still have lines to show, and
    // they appear before the caller looks at the result count.
    const TSearchValidator validator(&search);
    if (!validator.GetMessages().empty())
        ui::Create<TMsgDispForm>(&ui::Application())->ShowMessageList(validator.GetMessages());
    return validator.GetValid();
}

// Prepares a search without running it. The caller adds its terms and then calls Execute;
// positions count from 1, so the window starts there.
TAPISearchPtr AgencyGRS1Search(TConnection& connection, const char* database, uint32_t count)
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), database);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(count);
    return search;
}

void AgencyAddLeaf(TAPISearch& search, int op, int use, const std::string& term)
{
    TXarAttributesPlusTerm& leaf = search.GetSearchRequest().GetQuery().AddAttributesPlusTerm(op);
    // Attribute type 1 is the use attribute of Z39.50, which names the access point that the term
    // is matched against.
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf.GetTerm().SetText(term);
}

// The record at position 1 as T, taken out of the search; nullptr (and the
// record left there) for another class.
template <class T>
TPartialPtr<TXarRecord> AgencyExtractFirst(TAPISearch& search, T*& typed)
{
    // The typed pointer refers into the record that is returned, so it is good only while the
    // caller keeps that record. A missing record fails the cast just like one of another class.
    typed = dynamic_cast<T*>(search.FindRecord(1));
    if (!typed) return nullptr;
    return search.ExtractRecord(1);
}

// Accepts a text only when all of it is a number that fits an int: "120" passes, while "12a", "
// 12", "+12" and an overflowing value fail. A minus sign is accepted. After a failure value may
// already be changed: "12a" leaves 12 in it.
bool AgencyWholeNumber(const std::string& text, int& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Sends the request and hands over the reply when it has the expected class. In any other case, no
// reply included, it shows an error box and returns nullptr, so callers need no message of their
// own.
std::unique_ptr<TXarExtendedServicesResponse> AgencySendService(TConnection& connection, TXarPDU& request,
                                                          const char* what)
{
    std::unique_ptr<TXarMessage> reply = connection.SendRequest(request);
    if (auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get())) {
        // Ownership passes to the returned pointer only after the cast has succeeded; a reply of
        // another class is still freed by reply.
        reply.release();
        return std::unique_ptr<TXarExtendedServicesResponse>(response);
    }
    ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) + " instead of " + what,
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return nullptr;
}

// A message window, prepared empty; shown (not modal) when it holds a line,
// else freed.
struct AgencyTServiceMessages {
    // The window is created at once but shown only by the destructor, so lines collected during a
    // scope appear together when it ends, on an early return too.
    AgencyTServiceMessages() : form(ui::Create<TMsgDispForm>(&ui::Application())) { form->ClearMessages(); }
    ~AgencyTServiceMessages()
    {
        // A shown window outlives this object, because Show does not wait for it to close. That is
        // also why copying is ruled out: two destructors would each show or free the same form.
        if (form->GetMessageCount() > 0) form->Show();
        else ui::TComponent::Free(form);
    }
    AgencyTServiceMessages(const AgencyTServiceMessages&) = delete;
    AgencyTServiceMessages& operator=(const AgencyTServiceMessages&) = delete;
    void Add(const TXarDiagRec* diagnostic)
    {
        // A null diagnostic is skipped, so callers can pass on what GetDiagnostic returns without
        // a test.
        if (diagnostic) form->AddMessage(diagnostic->GetMessage());
    }
    TMsgDispForm* form;
};

// Sends a change and judges it; modify shows the reply's diagnostics.
bool AgencySendChange(TConnection* given, const std::function<void(TXarESAgencyRequestServicesRequest&)>& fill,
                bool showDiagnostics)
{
    // The caller's function fills in the request id and the operation before anything is sent.
    // Diagnostics are for display and do not influence the result.
    TConnection* connection = AgencyConnection(given);
    if (!connection) return false;
    TXarESAgencyRequestServicesRequest request(connection);
    fill(request);
    std::unique_ptr<TXarExtendedServicesResponse> response =
        AgencySendService(*connection, request, "an Agency Request Service response");
    if (!response) return false;
    if (showDiagnostics) {
        // Ends with this block, so the diagnostics are on screen even if the reply turns out to
        // hold no task package.
        AgencyTServiceMessages messages;
        for (int i = 0; i < response->GetDiagnosticCount(); ++i) messages.Add(response->GetDiagnostic(i));
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    // Success needs all three: a package is present, it is of the agency service type, and its
    // task was not aborted.
    return package && package->GetPackageType() == PrivatePackageOid(18) && package->GetTaskStatus() != kAgencyTaskAborted;
}

}  // namespace

TConnection* AgencyConnection(TConnection* connection)
{
    // A given connection wins over the current one. The result can be null, so callers test it
    // before use.
    if (connection) return connection;
    return GetConnectionHandler() ? GetConnectionHandler()->GetCurrentConnection() : nullptr;
}

// --- the searches -----------------------------------------------------------------------

TAgencyRequestManager::~TAgencyRequestManager()
{
    // The entries read from the records: gone before them.
    pullList_.clear();
    // Clearing by hand makes the order independent of how the members are declared in the class.
    detail_.clear();
}

bool TAgencyRequestManager::CheckPrerequisites(const std::string& bibId)
{
    TConnection* connection = AgencyConnection(connection_);
    if (!connection) return false;
    // Comes before Execute so that the records of the reply can be built as the agency classes on
    // which the casts below depend.
    RegisterAgencyRequestRecordClasses();
    TAPISearchPtr search = AgencyGRS1Search(*connection, kAgencyPrerequisiteDatabase, 1);
    AgencyAddLeaf(*search, kOperatorAnd, kAgencyUseTitle, bibId);
    search->Execute();
    // Validation is evaluated first, so its messages are shown even when nothing was found.
    const bool valid = AgencyValidated(*search) && search->GetResultCount() > 0;
    if (!valid) return false;
    // The fields change only for a record of the expected class; the return value rests on the
    // valid search and its hit alone.
    if (const auto* record = dynamic_cast<const TAgencyRequestPrerequisiteRecord*>(search->FindRecord(1))) {
        itemCount_ = record->GetItemCount();
        alreadyRequested_ = record->IsAlreadyRequested();
        isbn_ = record->GetISBN();
    }
    return true;
}

bool TAgencyRequestManager::LoadPullList(TConnection* given, const std::string& location)
{
    // Order of choice: the argument, then the manager's own connection, then the current one.
    TConnection* connection = AgencyConnection(given ? given : connection_);
    if (!connection) return false;
    RegisterAgencyRequestRecordClasses();
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kAgencyPullListDatabase, 1, kAgencyUseLocation, location);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->Execute();
    // From here on a failure leaves the previously loaded pull list and its record in place.
    if (search->GetResultCount() <= 0) return false;
    TAgencyRequestPullListRecord* typed = nullptr;
    TPartialPtr<TXarRecord> record = AgencyExtractFirst(*search, typed);
    if (!record) return false;
    // The entries are replaced before the record: the old ones read from the old record, which is
    // released by the assignment that follows. The other order would leave them pointing at freed
    // data for a moment.
    pullList_ = typed->GetEntries();
    pullListRecord_ = std::move(record);
    return true;
}

bool TAgencyRequestManager::LoadManageList(const std::vector<std::string>& locations)
{
    TConnection* connection = AgencyConnection(connection_);
    // Without a location the query would have no term, so an empty list is refused before a search
    // is built.
    if (!connection || locations.empty()) return false;
    RegisterAgencyRequestRecordClasses();
    // The window asks for up to 10000 requests in one go.
    TAPISearchPtr search = AgencyGRS1Search(*connection, kAgencyManageDatabase, 10000);
    // The terms are joined by or: locations 3 and 7 bring the requests of either one.
    for (const std::string& location : locations) AgencyAddLeaf(*search, kOperatorOr, kAgencyUseLocation, location);
    search->Execute();
    if (!AgencyValidated(*search) || search->GetResultCount() <= 0) return false;
    // The class is tested first because TAgencyRequestManageRecordManager raises EXarInvalidData
    // for a record of another class. The rows are detached copies, so the search may end with this
    // method.
    if (dynamic_cast<const TAgencyRequestManageRecord*>(search->FindRecord(1)))
        manageList_ = TAgencyRequestManageRecordManager(*search).GetRows();
    return true;
}

bool TAgencyRequestManager::LoadDetail(TConnection* given, int requestId)
{
    TConnection* connection = AgencyConnection(given ? given : connection_);
    if (!connection) return false;
    RegisterAgencyRequestRecordClasses();
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kAgencyDetailDatabase, 1,
                                                        kAgencyUseLocation, std::to_string(requestId));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->Execute();
    if (search->GetResultCount() <= 0) return false;
    TAgencyRequestDetailRecord* typed = nullptr;
    TPartialPtr<TXarRecord> record = AgencyExtractFirst(*search, typed);
    if (!record) return false;
    // Same order as for the pull list: new entries first, then the record they read from, which
    // also releases the old one.
    detail_ = typed->GetEntries();
    detailRecord_ = std::move(record);
    return true;
}

// --- placing -------------------------------------------------------------------------------

TNewAgencyRequest::TNewAgencyRequest(const std::string& bibId, int copies, TDateTime expirationDate,
                                     TConnection* given)
{
    // A text that is no number would ask for title 0: nothing is sent.
    if (!AgencyWholeNumber(bibId, bibId_)) {
        // Reset because the parser may have stored the leading digits of a text such as "12a".
        bibId_ = 0;
        return;
    }
    TConnection* connection = AgencyConnection(given);
    if (!connection) return;
    TXarESAgencyRequest request(connection);
    request.SetField1(bibId_);
    request.SetField2(copies);
    request.SetDateTime(expirationDate);
    std::unique_ptr<TXarExtendedServicesResponse> response =
        AgencySendService(*connection, request, "an agency request response");
    if (!response) return;
    // Declared before the package is tested, so that diagnostics are shown even when no package
    // came. The window appears as this constructor ends, before the caller asks Succeeded.
    AgencyTServiceMessages window;
    for (int i = 0; i < response->GetDiagnosticCount(); ++i) window.Add(response->GetDiagnostic(i));
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    if (!package) return;
    succeeded_ = package->GetTaskStatus() != kAgencyTaskAborted;
    for (int i = 0; i < package->GetDiagnosticCount(); ++i) window.Add(package->GetDiagnostic(i));
    // The agency part decides last.
    const TXarAgencyRequestResponse& part = package->AsAgencyRequest();
    // Replaces the verdict drawn from the task status: a task that was not aborted still counts as
    // failed when this part reports no success. Its diagnostics go to messages_ for the caller to
    // list, not into the window above.
    succeeded_ = part.GetSuccess();
    for (int i = 0; i < part.GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = part.GetDiagnostic(i)) messages_.push_back(diagnostic->GetMessage());
}

// --- changing --------------------------------------------------------------------------------

bool TModifyAgencyRequestManager::Modify(int requestId, int copies, TDateTime expirationDate)
{
    // Capturing by reference works here because AgencySendChange calls the function before it
    // returns. Passing true makes this the one change that shows the reply's diagnostics.
    return AgencySendChange(
        connection_,
        [&](TXarESAgencyRequestServicesRequest& request) {
            request.SetAgencyRequestId(requestId);
            request.Modify(copies, expirationDate);
        },
        true);
}

bool TDenyAgencyRequestManager::Deny(int requestId, int location)
{
    // Diagnostics of the reply are not shown, so a refusal reaches the caller as false and nothing
    // more.
    return AgencySendChange(
        connection_,
        [&](TXarESAgencyRequestServicesRequest& request) {
            request.SetAgencyRequestId(requestId);
            request.Deny(location);
        },
        false);
}

bool TDeleteAgencyRequestManager::Delete(int requestId)
{
    // Needs the request id alone; the result is judged just as for the other changes.
    return AgencySendChange(
        connection_,
        [&](TXarESAgencyRequestServicesRequest& request) {
            request.SetAgencyRequestId(requestId);
            request.Delete();
        },
        false);
}

}  // namespace halvex
