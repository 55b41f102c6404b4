/*
 * Runs the protocol for each client connection that TTcpServer hands over. Serve collects received
 * octets in a buffer, lets the scanner find the end of a PDU, decodes it, passes it to that
 * connection's own session and sends the replies through Write. Write is also where held replies
 * wait and where the delay, cut and segment switches act. The connections share the catalogue, the
 * counters and the hold state, which holdMutex_ guards.
 */
#include "server/halvex_server.h"

#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_secrets.h"
#include "platform/net/net_errors.h"
#include "platform/net/tcp_server.h"
#include "server/catalogue.h"

namespace halvex::server {
namespace {

constexpr int kReceiveStepMs = 500;
constexpr size_t kReceiveChunk = 65536;

// Thrown by the fault switch that closes a connection in the middle of a reply.
struct TCutConnection {};

}  // namespace

THalvexServer::THalvexServer(TCatalogue& catalogue, const TParameterTable* parameters, TServerOptions options,
                             const TCannedReplies* canned)
    : catalogue_(catalogue), parameters_(parameters), canned_(canned), options_(std::move(options)),
      tcp_(std::make_unique<TTcpServer>())
{
    // A codec trace of this process hides the vendors' FTP passwords.
    TGRS1Secrets::InstallTraceMask();
}

// Stopping here matters: holdMutex_ and holdChanged_ are declared after tcp_, so they are
// destroyed before it, while Serve threads could still be using them.
THalvexServer::~THalvexServer() { Stop(); }

void THalvexServer::Start()
{
    tcp_->SetBindAddress(options_.BindAddress);
    tcp_->SetPort(options_.Port);
    tcp_->SetMaxConnections(options_.MaxConnections);
    if (!options_.CertificateFile.empty() || !options_.KeyFile.empty()) {
        tcp_->SetCertificateFile(options_.CertificateFile);
        tcp_->SetKeyFile(options_.KeyFile);
    }
    tcp_->OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
    tcp_->Start();
}

void THalvexServer::Stop() noexcept
{
    // A reply held in Write waits without a time limit and does not look at IsStopping, so it must
    // be let go before the TCP server stops.
    ReleaseReplies();
    if (tcp_) tcp_->Stop();
}

void THalvexServer::HoldReplies()
{
    std::lock_guard lock(holdMutex_);
    holding_ = true;
}

void THalvexServer::ReleaseReplies()
{
    {
        std::lock_guard lock(holdMutex_);
        holding_ = false;
    }
    holdChanged_.notify_all();
}

// Without a hold this reads 0, because Write then raises and lowers held_ under one lock. After a
// release, replies still count until their threads wake.
int THalvexServer::GetHeldReplyCount() const
{
    std::lock_guard lock(holdMutex_);
    return held_;
}

int THalvexServer::GetPort() const { return tcp_->GetPort(); }

void THalvexServer::Log(const std::string& line)
{
    // One mutex for all servers in the process keeps lines whole. OnLog runs under it, so a
    // handler must not call back into Log.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (OnLog) OnLog(line);
    else std::cerr << "halvex-server: " << line << std::endl;
}

void THalvexServer::Write(TTcpServerConnection& connection, const std::string& octets, int replyNumber)
{
    const TFaultOptions& faults = options_.Faults;
    {
        std::unique_lock lock(holdMutex_);
        ++held_;
        holdChanged_.wait(lock, [this] { return !holding_; });
        --held_;
    }
    if (faults.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults.DelayMs));
    // Reply numbers start at 1, so 0 turns this off and the -1 passed with the fault Close never
    // matches. A reply of 101 octets stops after 50; the exception then ends Serve.
    if (faults.CloseMidPduAt > 0 && faults.CloseMidPduAt == replyNumber) {
        connection.Write(std::string_view(octets).substr(0, octets.size() / 2));
        throw TCutConnection{};
    }
    if (faults.SegmentSize > 0) {
        for (size_t pos = 0; pos < octets.size(); pos += static_cast<size_t>(faults.SegmentSize)) {
            connection.Write(std::string_view(octets).substr(pos, static_cast<size_t>(faults.SegmentSize)));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return;
    }
    connection.Write(octets);
}

void THalvexServer::Serve(TTcpServerConnection& connection)
{
    const std::string peer = connection.GetPeerAddress();
    Log("connection from " + peer);
    // Counts the session down again on every way out of Serve, by return or by exception.
    struct TServed {
        std::atomic<int>& Count;
        explicit TServed(std::atomic<int>& count) : Count(count) { ++Count; }
        ~TServed() { --Count; }
    } served(sessions_);
    TServerSession session(catalogue_, parameters_, options_.Identity, options_.Faults, canned_);
    session.OnLog = [this, peer](const std::string& line) { Log(peer + ": " + line); };
    TBERScanner scanner;
    std::string buffer;
    int replies = 0;
    auto idleSince = std::chrono::steady_clock::now();
    try {
        while (!connection.IsStopping()) {
            std::string chunk = connection.Receive(kReceiveChunk, kReceiveStepMs);
            // An empty chunk means nothing arrived within the step, which lets the loop notice a
            // stop or the idle limit. Any octets restart the idle time, even part of a PDU.
            if (chunk.empty()) {
                if (std::chrono::steady_clock::now() - idleSince > std::chrono::milliseconds(options_.IdleTimeoutMs)) {
                    Log(peer + ": idle too long, closed");
                    return;
                }
                continue;
            }
            idleSince = std::chrono::steady_clock::now();
            buffer += chunk;
            // One receive can bring several PDUs or end inside one. With one and a half in the
            // buffer, the first is answered and the rest waits for the next receive.
            while (!buffer.empty()) {
                bool complete = false;
                try {
                    complete = scanner.Scan(buffer);
                } catch (const Exception& e) {
                    ++refusedPdus_;
                    Log(peer + ": malformed PDU (" + std::string(e.what()) + "), connection closed");
                    return;
                }
                const int64_t total = scanner.GetTotalLength();
                // A total length known early refuses a large PDU before it has all arrived; until
                // a PDU is complete, the buffered octets are measured too. A PDU of exactly
                // MaxPduSize passes.
                if ((total > 0 && static_cast<size_t>(total) > options_.MaxPduSize) ||
                    (!complete && buffer.size() > options_.MaxPduSize)) {
                    ++refusedPdus_;
                    Log(peer + ": PDU over " + std::to_string(options_.MaxPduSize) + " octets, connection closed");
                    return;
                }
                if (!complete) break;
                const std::string octets = buffer.substr(0, static_cast<size_t>(total));
                buffer.erase(0, static_cast<size_t>(total));
                // The next scan starts at the front of the shortened buffer, so the scanner must
                // forget the PDU just removed.
                scanner.Reset();
                TBERValue pdu;
                try {
                    pdu = DecodePDU(octets);
                } catch (const Exception& e) {
                    ++refusedPdus_;
                    Log(peer + ": undecodable PDU (" + std::string(e.what()) + "), connection closed");
                    // A whole element of a kind not served: the client is told why (protocol error).
                    TBERValue close = TBERValue::Choice(48, TBERValue::Sequence(ber_tables::T141));
                    close.GetAlternative()[1] = TBERValue::Integer(6);  // protocol error
                    close.GetAlternative()[2] = TBERValue::Text("Unsupported or malformed request");
                    // Goes straight to the connection, so it neither waits for a hold nor counts
                    // as a reply for the fault switches.
                    connection.Write(EncodePDU(close));
                    return;
                }
                TSessionReply reply;
                try {
                    reply = session.Handle(pdu);
                } catch (const Exception& e) {
                    Log(peer + ": request failed (" + std::string(e.what()) + "), connection closed");
                    return;
                }
                for (const TBERValue& out : reply.Pdus) {
                    ++replies;
                    // The count runs over the whole connection, not per request. With SendCloseAt
                    // 3 the third reply is replaced by a Close; as this is tested first, it wins
                    // over a cut at the same number.
                    if (options_.Faults.SendCloseAt == replies) {
                        TBERValue close = TBERValue::Choice(48, TBERValue::Sequence(ber_tables::T141));
                        close.GetAlternative()[1] = TBERValue::Integer(9);  // unspecified
                        close.GetAlternative()[2] = TBERValue::Text("Closed by the server's fault switch");
                        Write(connection, EncodePDU(close), -1);
                        Log(peer + ": Close sent by the fault switch");
                        return;
                    }
                    Write(connection, EncodePDU(out), replies);
                }
                if (reply.CloseConnection) {
                    Log(peer + ": session closed");
                    return;
                }
            }
        }
    } catch (const TCutConnection&) {
        Log(peer + ": reply cut short by the fault switch");
    } catch (const EConnClosedGracefully&) {
        Log(peer + ": client closed the connection");
    } catch (const Exception& e) {
        Log(peer + ": connection lost (" + std::string(e.what()) + ")");
    }
}

}  // namespace halvex::server
