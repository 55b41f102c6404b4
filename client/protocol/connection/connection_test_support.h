#pragma once
// Test helpers of the connection layer: a session owner that records what
// the session hands it, yaz-ztest started on a free port in a folder of its
// own, a small scripted server, and the captured PDUs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"
#include "platform/net/tcp_server.h"
#include "utilities/testing/yaz_ztest.h"

extern char** environ;

namespace halvex::connection_test {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::string Capture(const std::string& name)
{
    std::string octets = ReadFile(std::string(HALVEX_SHARED_DATA) + "/z3950/" + name);
    if (octets.empty()) throw std::runtime_error("missing capture " + name);
    return octets;
}

// Records what a session hands its connection.
class TFakeSessionConnection : public TObject, public ISessionConnection {
public:
    TObject* GetConnectionObject() override { return this; }
    void SetInitializeResponse(const TXarInitializeResponse& response) override
    {
        ++InitializeResponses;
        ImplementationId = response.GetString(1);
    }
    void HandleParameterResponse(const TXarParameterResponse&) override { ++ParameterResponses; }
    void Notice(std::unique_ptr<TXarMessage> notice) override { Notices.push_back(std::move(notice)); }
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override { return Session->SendAndReceive(request); }

    IZ3950Session* Session = nullptr;
    int InitializeResponses = 0;
    int ParameterResponses = 0;
    std::string ImplementationId;
    std::vector<std::unique_ptr<TXarMessage>> Notices;
};

inline std::string FindProgram(const std::string& name)
{
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        std::string candidate = std::string(folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// yaz-ztest on 127.0.0.1 and a free port (one it surely listens on itself),
// in a temporary working folder holding the word list its scan reads.
class TYazZtest {
public:
    // listenerKind "tcp" or "ssl" (then certificateFile holds certificate and key).
    bool Start(const std::string& listenerKind = "tcp", const std::string& certificateFile = "")
    {
        const std::string words = folder_.File("dummy-words");
        std::ofstream(words) << "computer\ncomputers\ncomputing\ndata\nlibrary\nsystems\n";
        std::vector<std::string> options;
        if (!certificateFile.empty()) options = {"-C", certificateFile};
        return server_.StartListening(words, options, listenerKind);
    }
    int GetPort() const { return server_.GetPort(); }
    const net_test::TTempDir& GetFolder() const { return folder_; }

private:
    net_test::TTempDir folder_;
    test_support::TYazZtest server_;
};

// Reads one complete BER element from a server connection (at most 5 s);
// empty when none came.
inline std::string ReceiveElement(TTcpServerConnection& connection, std::string& buffer)
{
    for (int i = 0; i < 50; ++i) {
        int64_t total = -1;
        if (!buffer.empty() && BERElementComplete(buffer, total)) {
            std::string element = buffer.substr(0, static_cast<size_t>(total));
            buffer.erase(0, static_cast<size_t>(total));
            return element;
        }
        try {
            buffer += connection.Receive(65536, 100);
        } catch (const EConnClosedGracefully&) {
            return {};
        }
    }
    return {};
}

// A server that runs one script per client.
class TScriptedServer {
public:
    explicit TScriptedServer(std::function<void(TTcpServerConnection&)> script)
    {
        server_.OnExecute = std::move(script);
        server_.Start();
    }
    int GetPort() const { return server_.GetPort(); }

private:
    TTcpServer server_;
};

}  // namespace halvex::connection_test
