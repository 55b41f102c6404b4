/*
 * Plays back recorded server messages as the answers to a client's requests. The constructor
 * queues the element trees of the file, and each read takes the front one, decodes it and builds a
 * message from it, so a reply depends on its place in the file and not on the request.
 * SendWithCallback goes through SendAndReceive, which checks the challenge and then calls
 * Exchange. Exchange passes what it read to HandleIncoming, while Receive hands it over as read.
 */
#include "client/protocol/connection/xml_session.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "utilities/logger.h"

namespace halvex {

TZ3950XMLSession::TZ3950XMLSession(ISessionConnection* connection, const std::string& fileName)
    : TZ3950SessionBase(connection, "TZ3950XMLSession")
{
    state_ = ssIdle;
    for (IBERWrapperPtr& tree : TBERXMLHandlerFactory::CreateHandler()->ReadFile(fileName))
        pending_.push_back(std::move(tree));
}

TZ3950XMLSession::~TZ3950XMLSession() = default;

std::unique_ptr<TXarMessage> TZ3950XMLSession::Open()
{
    return std::make_unique<TXarConnect>();
}

void TZ3950XMLSession::WritePDU(TXarPDU& request)
{
    const std::string octets = request.Encode();
    GetLogger().Log("Transmitting %d bytes.\r\n", static_cast<int>(octets.size()));
}

std::unique_ptr<TXarMessage> TZ3950XMLSession::ReadPDU()
{
    if (pending_.empty()) return std::make_unique<TXarError>("No more data", GetConnectionObject());
    IBERWrapperPtr tree = std::move(pending_.front());
    // Taken off the queue before decoding, so a tree that fails to decode is used up and the next
    // read goes on to the one after it.
    pending_.pop_front();
    TBERValue record = DecodePDUTree(tree->GetTag());
    return TXarPDU::CreateFromData(GetConnectionObject(), std::move(record));
}

std::unique_ptr<TXarMessage> TZ3950XMLSession::Exchange(TXarPDU& request)
{
    try {
        WritePDU(request);
        std::unique_ptr<TXarMessage> message = ReadPDU();
        // An error message, such as that of an empty queue, skips HandleIncoming.
        if (dynamic_cast<TXarError*>(message.get()) != nullptr) return message;
        return HandleIncoming(std::move(message));
    } catch (const EAssertionFailed&) {
        // Rethrown so that the general handler below does not turn it into a reply.
        throw;
    } catch (const EClientIsBusy&) {
        throw;
    } catch (const Exception& e) {
        return std::make_unique<TXarError>(e.Message(), GetConnectionObject());
    }
}

std::unique_ptr<TXarMessage> TZ3950XMLSession::Receive()
{
    try {
        return ReadPDU();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        return std::make_unique<TXarError>(e.Message(), GetConnectionObject());
    }
}

std::unique_ptr<TXarMessage> TZ3950XMLSession::SendAndReceive(TXarPDU& request)
{
    CheckChallengeRequest(request);
    return Exchange(request);
}

void TZ3950XMLSession::SendWithCallback(TXarPDU& request, TResponseHandler handler)
{
    // The reply is complete before this returns, so the handler runs inside the call; with a null
    // handler the reply is dropped.
    std::unique_ptr<TXarMessage> response = SendAndReceive(request);
    if (handler) handler(GetConnectionObject(), std::move(response));
}

IZ3950SessionPtr TZ3950XMLSessionFactory::CreateSession(ISessionConnection* connection, const std::string& fileName)
{
    return std::make_shared<TZ3950XMLSession>(connection, fileName);
}

}  // namespace halvex
