/*
 * Opens and closes a server session, passes requests through it and keeps what the login brought
 * back. Construction creates the session; OpenSession must follow, then an initialize exchange,
 * whose answer goes to SetInitializeResponse and fixes the server kind that RequestParameters
 * depends on. Parameter payloads come in through HandleParameterResponse, land in one cache and
 * are read back by the getters and by PermissionDenied. The destructor gives up the parameter
 * sets, the cache and the result sets before it closes the session they were filled from.
 */
#include "client/protocol/connection/connection.h"

#include <atomic>
#include <utility>

#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/permissions.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/result_set_manager.h"
#include "client/protocol/connection/session_base.h"
#include "client/protocol/xar_message.h"

namespace halvex {

namespace {

constexpr int kPermissionParameter = 9;

// Initialize response slots and the other-information parts of a payload.
constexpr size_t kUserInformationSlot = 9;
constexpr size_t kOtherInformationSlot = 10;
constexpr int32_t kExternalInformation = 4;
constexpr const char* kParametersOid = "1.2.840.10003.10.1000.24.1";
constexpr const char* kUserInfo1Oid = "1.2.840.10003.10.3";

// The response the session hands over has given its parameter payload to its
// parameter response (the parameters reach the cache on that road). A copy
// of its record would offer the emptied payload again, which no parameter
// response can be made of, so the copy leaves those units out.
void DropSpentParameterUnits(TBERValue& otherInformation)
{
    // Items() is taken by reference, so the units vanish from the caller's record itself. erase
    // returns the iterator after the removed unit, which is why the loop header does not advance;
    // with units A, spent, B the loop keeps A, removes the second and goes on at B.
    auto& units = otherInformation.Items();
    for (auto it = units.begin(); it != units.end();) {
        bool spent = false;
        // The count is tested before index 1 is touched, so a unit with fewer than two parts is
        // kept as it is.
        if (it->GetCount() >= 2 && (*it)[1].IsPresent() && (*it)[1].GetChoice() == kExternalInformation) {
            const TBERValue& external = (*it)[1].GetAlternative();
            // A unit goes only when all four signs agree: the parameter identifier, encoding 0,
            // content that is not raw, and content that is absent. A parameter unit that still has
            // its payload therefore stays in the copy.
            spent = external.GetDirectReference() == kParametersOid && external.GetEncoding() == 0 &&
                    !external.IsRawContent() && !external.GetContent().IsPresent();
        }
        it = spent ? units.erase(it) : it + 1;
    }
}

// Builds the record that the connection's own response is made from. The copy is taken first and
// the pruning works on that copy, so the caller's response stays whole. An absent record is
// returned at once, because it has no alternative to look into.
TBERValue KeptInitializeRecord(const TXarInitializeResponse& response)
{
    TBERValue record(response.GetPDURecord());
    if (!record.IsPresent()) return record;
    TBERValue& apdu = record.GetAlternative();
    // Slots are counted from zero, so slot 10 exists only from a count of 11 on. Both places that
    // can carry parameter units are pruned: the other information here and the user information
    // below.
    if (apdu.GetCount() > kOtherInformationSlot) DropSpentParameterUnits(apdu[kOtherInformationSlot]);
    if (apdu.GetCount() > kUserInformationSlot && apdu[kUserInformationSlot].GetCount() > 0) {
        TBERValue& userInformation = apdu[kUserInformationSlot][0];
        if (userInformation.IsPresent() && userInformation.GetDirectReference() == kUserInfo1Oid &&
            userInformation.GetEncoding() == 0 && !userInformation.IsRawContent())
            DropSpentParameterUnits(userInformation.GetContent());
    }
    return record;
}

}  // namespace

namespace {

// Serials start at 1 and rise by one for the whole run. The counter is atomic, so two threads
// asking at once still get different numbers.
std::uint64_t NextConnectionSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

// Copies the settings, so later changes to the caller's entry do not reach this connection. An
// empty sessionFile selects the socket session, any other value the replay of that file. The
// session is made in the body, after the settings members have their values, because it is handed
// this object.
TConnection::TConnection(TConnectionHandler* handler, const TConnectionSettings& server,
                         const std::string& sessionFile)
    : handler_(handler),
      name_(server.Name),
      info_(server.Info),
      serial_(NextConnectionSerial()),
      defaultDatabase_(server.DefaultDatabase),
      preferredRecordSyntax_(server.PreferredRecordSyntax),
      color_(server.Color),
      defaultCharacterSet_(server.DefaultCharacterSet),
      loginKind_(server.LoginKind),
      password_(server.Password),
      genericZ3950_(server.GenericZ3950),
      guest_(server.LoginKind == 1),
      userID_(server.UserID)
{
    HX_ASSERT(handler != nullptr, "TConnection must be created with an owner");
    session_ = sessionFile.empty() ? TSessionFactory::CreateSocketSession(this, server.Address, server.SSL, server.Port)
                                   : TSessionFactory::CreateXMLSession(this, sessionFile);
    searchFilters_ = CreateSearchFilter();
}

TConnection::~TConnection()
{
    // The notice goes out first, while the members are still in place for a receiver that looks at
    // the connection. Exceptions are caught here because one that left a destructor would end the
    // program.
    if (OnNotice) {
        try {
            OnNotice(this, std::make_unique<TXarDestroy>(this));
        } catch (const std::exception& e) {
            GetConnectionUI().ShowError(e.what());
        }
    }
    initializeResponse_.reset();
    circulationParameters_.reset();
    acquisitionsParameters_.reset();
    generalParameters_.reset();
    searchFilters_.reset();
    parameterCache_.reset();
    if (resultSetManager_ != nullptr) resultSetManager_->Release();
    resultSetManager_ = nullptr;
    // The session can outlive this object, since SendRequest and the poll hold their own pointer
    // to it. It is therefore detached from the connection before it is closed and let go.
    if (auto* session = dynamic_cast<TZ3950SessionBase*>(session_.get())) session->DetachConnection();
    if (session_) session_->Close();
    session_.reset();
}

std::unique_ptr<TXarMessage> TConnection::OpenSession()
{
    return session_->Open();
}

std::unique_ptr<TXarMessage> TConnection::SendRequest(TXarPDU& request)
{
    // The session outlives the exchange even when the connection is freed meanwhile.
    IZ3950SessionPtr session = session_;
    return session->SendAndReceive(request);
}

// Exceptions derived from std::exception end in an error box, so the caller gets no sign of a
// failed send. The handler is moved into the session and cannot be used again here.
void TConnection::SendWithCallback(TXarPDU& request, TResponseHandler handler)
{
    IZ3950SessionPtr session = session_;
    try {
        session->SendWithCallback(request, std::move(handler));
    } catch (const std::exception& e) {
        GetConnectionUI().ShowError(e.what());
    }
}

void TConnection::SendAsync(TXarPDU& request, TResponseHandler handler)
{
    // Any state but ssIdle is refused, a closed or absent session included. The throw stands
    // outside the try block of SendWithCallback, so it reaches the caller instead of an error box.
    if (GetSessionState() != ssIdle) throw EClientIsBusy(ClientIsBusyText());
    SendWithCallback(request, std::move(handler));
}

std::uint8_t TConnection::GetSessionState() const
{
    return session_ ? session_->GetState() : static_cast<std::uint8_t>(ssClosed);
}

bool TConnection::IsInitialized() const
{
    // The kept response stays after the session closes, so its presence alone does not prove a
    // live login; the state has to be asked too.
    return initializeResponse_ != nullptr && GetSessionState() != ssClosed;
}

bool TConnection::SupportsOption(int bit) const
{
    // Reads element 2 of the kept response, the same element in which the login request sets its
    // option bits. Before a response was kept the answer is false.
    return initializeResponse_ != nullptr && initializeResponse_->TestBit(bit, 2);
}

void TConnection::SetInitializeResponse(const TXarInitializeResponse& response)
{
    // The caller keeps the response it received; the connection keeps its own copy.
    initializeResponse_ = std::make_unique<TXarInitializeResponse>(this, KeptInitializeRecord(response));
    // A new login on the same connection gets a new serial here, so data kept under the earlier
    // number no longer matches.
    serial_ = NextConnectionSerial();
    const std::string id = response.GetString(1);
    // The name needs the trailing blank: "Halvex Server" matches, "Halvex" alone does not. An
    // entry marked as generic Z39.50 is never taken for the system's own server, whatever name it
    // sends; it falls through to the test of the protocol version bit, where bit 2, counted from
    // zero, stands for version 3.
    if (id.compare(0, 7, "Halvex ") == 0 && id.size() >= 7 && !genericZ3950_)
        serverKind_ = skHalvex;
    else if (response.TestBit(2, 1))
        serverKind_ = skZ3950Version3;
    else
        serverKind_ = skZ3950;
    implementationVersion_ = response.GetString(3);
}

void TConnection::StoreParameters(const TBERValue& payload)
{
    if (!parameterCache_) parameterCache_ = std::make_unique<TXarParamManager>();
    parameterCache_->StoreParameters(payload);
    // The filters are told after the store, so that they meet the new parameters and not the
    // former ones.
    if (searchFilters_) searchFilters_->SetConnection(this);
}

void TConnection::HandleParameterResponse(const TXarParameterResponse& response)
{
    // Storing comes before the notification, because the user interface may read the circulation
    // parameters back from the cache as soon as it is told.
    StoreParameters(response.GetOperationRecord());
    if (response.GetParameterKind() == pkCirculation) GetConnectionUI().CirculationParametersChanged(*this);
}

void TConnection::Notice(std::unique_ptr<TXarMessage> notice)
{
    if (OnNotice) OnNotice(this, std::move(notice));
}

std::unique_ptr<TConfigurationParameter> TConnection::GetConfigurationParameter(int kind, int32_t number)
{
    // This looks in the cache and sends nothing; nullptr before the first store. Whoever needs a
    // value from the server calls RequestParameters first.
    if (!parameterCache_) return nullptr;
    return parameterCache_->GetParameter(kind, number);
}

std::unique_ptr<TPermissionParameter> TConnection::GetPermissionParameter(int kind, int32_t number)
{
    if (!parameterCache_) return nullptr;
    return parameterCache_->GetPermissionParameter(kind, number);
}

std::unique_ptr<TRecordStatesParameter> TConnection::GetRecordStatesParameter(int kind, int32_t number)
{
    if (!parameterCache_) return nullptr;
    return parameterCache_->GetRecordStatesParameter(kind, number);
}

void TConnection::RequestParameters(int kind, const std::vector<int32_t>& numbers)
{
    // Another kind of server knows no parameter request of ours and closes
    // the connection on it: its parameters stay the defaults.
    if (serverKind_ != skHalvex) return;
    TXarParameterRequest request(this);
    request.SetAction(kind);
    request.SetFlag(0);
    for (int32_t number : UniqueParameterNumbers(numbers)) request.AddParameterNumber(number);
    std::unique_ptr<TXarMessage> reply;
    try {
        // Only the busy case is handled here; other exceptions from the exchange pass on to the
        // caller.
        reply = SendRequest(request);
    } catch (const EClientIsBusy& e) {
        GetConnectionUI().ShowError(e.Message());
        return;
    }
    // A parameter response was stored on its way through the session.
    if (dynamic_cast<TXarParameterResponse*>(reply.get()) != nullptr) return;
    // A missing reply passes both casts as nullptr and is reported under the class name "nil".
    if (auto* error = dynamic_cast<TXarError*>(reply.get()))
        GetConnectionUI().ShowError(error->GetText());
    else
        GetConnectionUI().ShowError(UnexpectedParameterResponseText(reply ? reply->ClassName() : "nil"));
}

TGeneralParameters& TConnection::GetGeneralParameters()
{
    // Made on first use and owned by the connection. The reference must not be kept beyond the
    // connection's life; the same holds for the other two sets.
    if (!generalParameters_) generalParameters_ = std::make_unique<TGeneralParameters>(this);
    return *generalParameters_;
}

TCirculationParameters& TConnection::GetCirculationParameters()
{
    if (!circulationParameters_) circulationParameters_ = std::make_unique<TCirculationParameters>(this);
    return *circulationParameters_;
}

TAcquisitionsParameters& TConnection::GetAcquisitionsParameters()
{
    if (!acquisitionsParameters_) acquisitionsParameters_ = std::make_unique<TAcquisitionsParameters>(this);
    return *acquisitionsParameters_;
}

TResultSetManager& TConnection::GetResultSetManager()
{
    // The manager is held by a raw pointer and given back with Release in the destructor, so
    // callers must not delete it.
    if (resultSetManager_ == nullptr) resultSetManager_ = TResultSetManager::Create();
    return *resultSetManager_;
}

// Looks the key up in the cached parameter and reads the value beside it. A row with 0 answers
// true; a row with 1, a missing row and a parameter that was never loaded answer false. Callers
// thus treat everything but an explicit 0 as permitted.
bool TConnection::PermissionDenied(const std::string& key)
{
    std::unique_ptr<TConfigurationParameter> permissions = GetConfigurationParameter(pkGeneral, kPermissionParameter);
    if (!permissions) return false;
    try {
        const int row = permissions->FindRow(0, TParameterValue(key));
        if (row < 0) return false;
        const TParameterValue value = permissions->GetValue({row, 1});
        return value.Equals(TParameterValue(int64_t{0}));
    } catch (const EVariantError& e) {
        // A value of the wrong type is shown to the user with the server's info text and then
        // counts as not denied.
        GetConnectionUI().ShowError(info_ + " returned an improperly formed permission " + "parameter (" +
                                    e.Message() + ")");
        return false;
    }
}

}  // namespace halvex
