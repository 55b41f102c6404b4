/*
 * Keeps the process-wide transport settings and turns a message from the server into what the
 * caller of an exchange receives. A derived session's Exchange reads a reply and may pass it to
 * HandleIncoming, which calls Exchange again to send the answer to a challenge, so the two can
 * recurse through several challenges. state_ and challengeDepth_ together decide which requests
 * may run meanwhile.
 */
#include "client/protocol/connection/session_base.h"

#include <mutex>
#include <utility>

#include "client/protocol/access_control.h"
#include "client/protocol/close_message.h"
#include "client/protocol/connection/access_control_mediator.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "platform/net/ssl_io_handler.h"

namespace halvex {

namespace {

constexpr int kAccessControlResponsePDU = 29;

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::function<void()>& Pump()
{
    static std::function<void()> pump;
    return pump;
}
int replyTimeout = kDefaultReplyTimeout;
std::shared_ptr<TIOHandlerSSL>& TLSHandler()
{
    static std::shared_ptr<TIOHandlerSSL> handler;
    return handler;
}

}  // namespace

void SetMessagePump(std::function<void()> pump)
{
    Pump() = std::move(pump);
}

void PumpMessages()
{
    if (Pump()) Pump()();
}

int GetReplyTimeout()
{
    std::lock_guard lock(SettingsMutex());
    return replyTimeout;
}

void SetReplyTimeout(int milliseconds)
{
    std::lock_guard lock(SettingsMutex());
    replyTimeout = milliseconds;
}

std::shared_ptr<TIOHandlerSSL> GetSharedTLSHandler()
{
    std::lock_guard lock(SettingsMutex());
    // Made under the lock, so two sessions opening at once share one handler; after a null was
    // set, the next call makes a new one.
    if (!TLSHandler()) TLSHandler() = std::make_shared<TIOHandlerSSL>();
    return TLSHandler();
}

void SetSharedTLSHandler(std::shared_ptr<TIOHandlerSSL> handler)
{
    std::lock_guard lock(SettingsMutex());
    TLSHandler() = std::move(handler);
}

// ---------------------------------------------------------------------------

TZ3950SessionBase::TZ3950SessionBase(ISessionConnection* connection, std::string className)
    : connection_(connection),
      connectionObject_(connection != nullptr ? connection->GetConnectionObject() : nullptr),
      className_(std::move(className))
{
}

TObject* TZ3950SessionBase::GetConnectionObject() const
{
    return connectionObject_;
}

// During a challenge the state reads idle, so a busy test alone would let any request through;
// this one passes just the access-control response.
void TZ3950SessionBase::CheckChallengeRequest(const TXarPDU& request) const
{
    if (InChallenge() && request.GetDiscriminant() != kAccessControlResponsePDU)
        throw EClientIsBusy(ClientIsBusyText());
}

std::unique_ptr<TXarMessage> TZ3950SessionBase::AnswerClose(TXarMessage& close)
{
    auto* received = dynamic_cast<TXarClose*>(&close);
    HX_ASSERT(received != nullptr, className_ + ": message must be close request");
    std::unique_ptr<TXarClose> answer = TXarClose::CreateRequest(GetConnectionObject());
    // Written without Exchange, because no reply to this Close is awaited.
    WritePDU(*answer);
    return std::make_unique<TXarCloseError>(received->GetDiagnosticInformation(), GetConnectionObject());
}

std::unique_ptr<TXarMessage> TZ3950SessionBase::HandleIncoming(std::unique_ptr<TXarMessage> message)
{
    if (dynamic_cast<TXarClose*>(message.get()) != nullptr) return AnswerClose(*message);

    if (dynamic_cast<TXarAccessControlRequest*>(message.get()) != nullptr) {
        // After DetachConnection there is nobody to ask, so the challenge itself goes back to the
        // caller.
        if (connection_ == nullptr) return message;
        TAccessControlMediator mediator;
        const std::uint8_t saved = state_;
        // Idle, so that the answering code may run its own exchange.
        if (state_ == ssBusy) state_ = ssIdle;
        // A counter rather than a flag: the answering code's own exchange may bring a further
        // challenge, and its end must not lift the outer restriction.
        ++challengeDepth_;
        std::unique_ptr<TXarMessage> answer;
        try {
            answer = mediator.AnswerChallenge(*connection_, *message);
        } catch (...) {
            --challengeDepth_;
            if (state_ == ssIdle) state_ = saved;
            throw;
        }
        --challengeDepth_;
        // Restored only if still idle. If a nested exchange failed and closed the session, state_
        // went from busy (2) to idle (1) to closed (0), and writing 2 back would make a closed
        // session look busy.
        if (state_ == ssIdle) state_ = saved;

        if (auto* response = dynamic_cast<TXarAccessControlResponse*>(answer.get())) {
            message.reset();
            // Sent through Exchange directly, since a public send would refuse the busy state just
            // restored.
            return Exchange(*response);
        }
        // The server's reply to an answer the answering code sent itself,
        // or the failure of that exchange.
        const bool isReply = answer && dynamic_cast<TXarAccessControlRequest*>(answer.get()) == nullptr &&
                             (dynamic_cast<TXarPDU*>(answer.get()) != nullptr ||
                              dynamic_cast<TXarError*>(answer.get()) != nullptr);
        if (isReply) return answer;
        // No usable answer came, for example a null one: the caller gets the original challenge
        // and can see that it was not met.
        return message;
    }

    if (auto* init = dynamic_cast<TXarInitializeResponse*>(message.get())) {
        if (connection_ != nullptr) connection_->SetInitializeResponse(*init);
        return message;
    }
    if (auto* parameters = dynamic_cast<TXarParameterResponse*>(message.get())) {
        if (connection_ != nullptr) connection_->HandleParameterResponse(*parameters);
        return message;
    }
    return message;
}

}  // namespace halvex
