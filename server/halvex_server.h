#pragma once
// The stand-in library server: the protocol sessions over TCP (or TLS), one
// thread per client, on one catalogue database.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <string>

#include "server/session.h"

namespace halvex {
class TTcpServer;
class TTcpServerConnection;
}  // namespace halvex

namespace halvex::server {

class TCannedReplies;
class TCatalogue;
class TParameterTable;

struct TServerOptions {
    std::string BindAddress = "127.0.0.1";
    int Port = 2100;  // 0: any free port
    std::string CertificateFile;
    std::string KeyFile;
    size_t MaxPduSize = 4 * 1024 * 1024;  // larger incoming PDUs close the connection
    int IdleTimeoutMs = 30 * 60 * 1000;
    int MaxConnections = 128;
    TServerIdentity Identity;
    TFaultOptions Faults;
};

class THalvexServer {
public:
    // canned: the replies of the private services (none: those are refused).
    THalvexServer(TCatalogue& catalogue, const TParameterTable* parameters, TServerOptions options,
                  const TCannedReplies* canned = nullptr);
    ~THalvexServer();
    THalvexServer(const THalvexServer&) = delete;
    THalvexServer& operator=(const THalvexServer&) = delete;

    void Start();
    void Stop() noexcept;
    int GetPort() const;

    // One line per event (connections, refused PDUs); stderr when unset.
    std::function<void(const std::string& line)> OnLog;
    int GetRefusedPduCount() const { return refusedPdus_.load(); }

    // For tests of a client's time-out: while held, every reply waits
    // unsent; releasing sends the waiting ones. Stop releases them too.
    void HoldReplies();
    void ReleaseReplies();
    // Replies waiting now.
    int GetHeldReplyCount() const;
    // The client connections being served now.
    int GetSessionCount() const { return sessions_.load(); }

private:
    void Serve(TTcpServerConnection& connection);
    void Write(TTcpServerConnection& connection, const std::string& octets, int replyNumber);
    void Log(const std::string& line);

    TCatalogue& catalogue_;
    const TParameterTable* parameters_;
    const TCannedReplies* canned_;
    TServerOptions options_;
    std::unique_ptr<TTcpServer> tcp_;
    std::atomic<int> refusedPdus_{0};
    std::atomic<int> sessions_{0};
    mutable std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool holding_ = false;
    int held_ = 0;
};

}  // namespace halvex::server
