/*
 * Builds, sends and judges one service request for each action on a stack request. An action first
 * resolves its connection, then fills a request with the id and one action setter, passes it
 * through Send and goes on only if the reply holds the package of this service. Cancel, renew and
 * retain judge by the task status, re-route and change item by the success value of the service
 * part. Except for retain, which returns its result, the outcome stays in the manager until its
 * next call, so it has to be read before that.
 */
#include "client/circ/asr/asr_services.h"

#include "client/circ/asr/asr_message_display.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace {

// Cancel, renew and retain count every other status as success, so a reply can carry diagnostics
// and still succeed.
constexpr int kStackTaskAborted = 3;

// The conditions that make Override available: 8004 and 8047 for a renewal, 8041, 8042 and 8046
// for a re-route. Diagnostics with other conditions are shown without it.
enum : int {
    kMaximumRenewals = 8004,
    kRouteLimit = 8041,
    kRoomRequestLimit = 8042,
    kReadingRoomFull = 8046,
    kReservationExists = 8047,
};

// The task package of this service, nullptr for any other reply.
const TXarTaskPackageRecord* StackServicePackage(const TXarExtendedServicesResponse* response)
{
    // Null is accepted so that the actions can pass on the result of Send unchecked. The returned
    // package belongs to the response, which must outlive it.
    if (!response) return nullptr;
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    return package && package->GetPackageType() == PrivatePackageOid(8) ? package : nullptr;
}

const TXarASRServicesResponse* StackServicePart(const TXarTaskPackageRecord& package)
{
    // Gives nullptr both for a package without a result and for a result of another type, so
    // callers must check.
    return dynamic_cast<const TXarASRServicesResponse*>(package.GetResult());
}

// The window the diagnostics go to, on the manager's connection.
struct TStackMessageWindow {
    // Ties the form to a scope: the actions return early in several places, and the destructor
    // frees it on each of those paths.
    explicit TStackMessageWindow(TConnection* connection) : form(ui::Create<TASRMessageDisplayForm>(&ui::Application()))
    {
        if (connection) form->SetConnection(connection);
    }
    ~TStackMessageWindow() { ui::TComponent::Free(form); }
    // A copy would free the same form a second time.
    TStackMessageWindow(const TStackMessageWindow&) = delete;
    TStackMessageWindow& operator=(const TStackMessageWindow&) = delete;
    // Shows it when it holds a line; whether Override was pressed.
    bool ShowIfAny()
    {
        // With no line nothing opens and the answer is false, so Override can only be reported by
        // an operator who saw the window.
        if (form->GetMessageCount() == 0) return false;
        form->ShowModal();
        return form->OverrideChosen;
    }
    TASRMessageDisplayForm* form;
};

}  // namespace

TConnection* StackConnection(TConnection* connection)
{
    // Resolved anew at each call: a manager made without a connection follows the handler when its
    // current one changes. The result may be null, and the actions then end unsuccessfully.
    if (connection) return connection;
    return GetConnectionHandler() ? GetConnectionHandler()->GetCurrentConnection() : nullptr;
}

std::unique_ptr<TXarExtendedServicesResponse> TStackRequestServiceManager::Send(
    TXarESASRServicesRequest& request) const
{
    // Relies on the caller having found a connection; each action checks that before it comes
    // here.
    std::unique_ptr<TXarMessage> reply = Connection()->SendRequest(request);
    if (auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get())) {
        // Ownership moves from the general pointer to the typed one. Without the release both
        // would delete the same reply.
        reply.release();
        return std::unique_ptr<TXarExtendedServicesResponse>(response);
    }
    // Also covers a null reply, named "nothing". The loopback tests compare this wording letter by
    // letter, spelling included.
    ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                       " instead of a ASR Service response",
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return nullptr;
}

void TStackRequestServiceManager::AddDiagnostics(const TXarExtendedServicesResponse& response,
                                                 TASRMessageDisplayForm& window)
{
    const TXarTaskPackageRecord* package = StackServicePackage(&response);
    const TXarASRServicesResponse* service = package ? StackServicePart(*package) : nullptr;
    if (!service) return;
    for (int i = 0; i < service->GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = service->GetDiagnostic(i)) window.AddMessage(diagnostic->GetMessage());
}

bool TStackRequestServiceManager::HasCondition(const TXarExtendedServicesResponse& response,
                                               std::initializer_list<int> conditions)
{
    const TXarTaskPackageRecord* package = StackServicePackage(&response);
    const TXarASRServicesResponse* service = package ? StackServicePart(*package) : nullptr;
    if (!service) return false;
    for (int i = 0; i < service->GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = service->GetDiagnostic(i))
            for (int condition : conditions)
                if (diagnostic->GetCondition() == condition) return true;
    return false;
}

// --- the five actions -----------------------------------------------------------------

void TCancelStackRequestManager::Cancel(int32_t reason, const std::string& note, bool showDetail, int32_t requestId)
{
    // Reset before the first return, so that no early exit leaves the result of the previous call
    // standing.
    succeeded_ = false;
    TConnection* connection = Connection();
    if (!connection) return;
    TStackMessageWindow window(connection);
    window.form->RequestId = requestId;
    window.form->ShowViewDetail = showDetail;
    TXarESASRServicesRequest request(connection);
    request.SetRequestID(requestId);
    request.SetCancel(reason, note);
    const auto response = Send(request);
    const TXarTaskPackageRecord* package = StackServicePackage(response.get());
    if (!package) return;
    // Settled before the window opens, so how the operator closes it has no influence on success.
    succeeded_ = package->GetTaskStatus() != kStackTaskAborted;
    AddDiagnostics(*response, *window.form);
    window.ShowIfAny();
}

void TRenewStackRequestManager::Renew(bool override, int32_t requestId, bool commit, TDateTime lapseDate)
{
    succeeded_ = false;
    lapseDate_ = 0;
    overridden_ = false;
    TConnection* connection = Connection();
    if (!connection) return;
    TStackMessageWindow window(connection);
    window.form->RequestId = requestId;
    TXarESASRServicesRequest request(connection);
    request.SetRequestID(requestId);
    request.SetRenew(override, commit, lapseDate);
    const auto response = Send(request);
    const TXarTaskPackageRecord* package = StackServicePackage(response.get());
    if (!package) return;
    succeeded_ = package->GetTaskStatus() != kStackTaskAborted;
    // The date is taken whatever the task status, because a refused renewal may still be
    // overridden and then needs it.
    if (const TXarASRServicesResponse* service = StackServicePart(*package)) lapseDate_ = service->GetDateTime();
    const bool overridable = HasCondition(*response, {kMaximumRenewals, kReservationExists});
    // Has to be set before ShowIfAny, which blocks until the window is closed.
    window.form->ShowOverride = overridable;
    AddDiagnostics(*response, *window.form);
    overridden_ = window.ShowIfAny();
    // Override only records the operator's choice; nothing is sent again here. With 8004 and Close
    // the date becomes 0, with Override it stays, and the caller repeats the call with override
    // true.
    if (overridable && !overridden_) lapseDate_ = 0;
}

void TReRouteStackRequestManager::ReRoute(int32_t requestId, int32_t readingRoom, int32_t seat, bool override)
{
    succeeded_ = false;
    overridden_ = false;
    TConnection* connection = Connection();
    if (!connection) return;
    TStackMessageWindow window(connection);
    TXarESASRServicesRequest request(connection);
    request.SetRequestID(requestId);
    request.SetReRoute(readingRoom, seat, override);
    const auto response = Send(request);
    const TXarTaskPackageRecord* package = StackServicePackage(response.get());
    if (!package) return;
    const TXarASRServicesResponse* service = StackServicePart(*package);
    // A package without a service part counts as failure here, whatever its task status says.
    succeeded_ = service && service->GetSuccess();
    window.form->ShowOverride = HasCondition(*response, {kReadingRoomFull, kRouteLimit, kRoomRequestLimit});
    AddDiagnostics(*response, *window.form);
    overridden_ = window.ShowIfAny();
}

bool TRetainStackRequestManager::Retain(int32_t requestId)
{
    TConnection* connection = Connection();
    if (!connection) return false;
    TXarESASRServicesRequest request(connection);
    request.SetRequestID(requestId);
    request.SetRetain();
    const auto response = Send(request);
    const TXarTaskPackageRecord* package = StackServicePackage(response.get());
    return package && package->GetTaskStatus() != kStackTaskAborted;
}

void TChangeItemRequestManager::ChangeItem(int32_t requestId, const std::string& newItemBarcode)
{
    succeeded_ = false;
    TConnection* connection = Connection();
    if (!connection) return;
    TStackMessageWindow window(connection);
    TXarESASRServicesRequest request(connection);
    request.SetRequestID(requestId);
    request.SetChangeItem(newItemBarcode);
    const auto response = Send(request);
    const TXarTaskPackageRecord* package = StackServicePackage(response.get());
    if (!package) return;
    const TXarASRServicesResponse* service = StackServicePart(*package);
    succeeded_ = service && service->GetSuccess();
    AddDiagnostics(*response, *window.form);
    // The result is dropped: a change of item never offers Override.
    window.ShowIfAny();
}

}  // namespace halvex
