#pragma once
// Helpers of the server's tests: temporary folders, outside programs with a
// time limit, a server on a free port over the shared demo records, and a
// small protocol client of our own codec.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "platform/net/tcp_client.h"
#include "server/canned_replies.h"
#include "server/catalogue.h"
#include "server/demo_data.h"
#include "server/halvex_server.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/test_passwords.h"

namespace halvex::server::testing {

namespace fs = std::filesystem;

// The tests wait for replies, closes and exits, never for a set time: on a
// small, busy machine a sanitizer build may take many seconds for a reply.
// This bound only turns a hang into a failure (inside ctest's 300 s limit).
inline constexpr int kHangGuardMs = 240000;

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct TProcessResult {
    int ExitCode = -1;  // -1: killed at the time limit
    std::string Output;
};

// Runs argv with stdout and stderr to a file and input from inputFile (or
// /dev/null); killed after timeoutMs.
TProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs,
                          const std::string& inputFile = "/dev/null",
                          const std::vector<std::string>& extraEnvironment = {});

// yaz-client over a command file; "open" is given the server's address.
TProcessResult RunYazClient(const std::string& commands, int timeoutMs = kHangGuardMs,
                            const std::vector<std::string>& extraEnvironment = {});

std::string SharedMarc(const std::string& name);

// A catalogue of the shared demo records with three users:
// alice/secret, carol/changeme (must change it).
void FillCatalogue(TCatalogue& catalogue);

// A server's demo catalogue (FillCatalogue, the generated titles first when
// asked for), indexed: a second of a sanitizer build for the shared records
// and several for the generated titles, in every test that starts a server.
// Each test program builds it once and keeps the file beside itself, named
// after the program's size and time, so that a rebuilt program builds it
// again. Empty when that fails: the caller then fills its catalogue itself.
fs::path DemoCatalogueFile(bool generated);

// A server on a free loopback port.
class TTestServer {
public:
    // generated: the synthetic titles too (kGeneratedRecordCount hits for kGeneratedKeyword).
    explicit TTestServer(TServerOptions options = {}, bool withParameters = true, bool generated = false);
    ~TTestServer();

    int Port() const { return server_->GetPort(); }
    TCatalogue& Catalogue() { return *catalogue_; }
    THalvexServer& Server() { return *server_; }
    // The parameters the server hands out; a test may add lines (LoadText) before it logs in.
    TParameterTable& Parameters() { return parameters_; }
    std::vector<std::string> Log();
    std::string OpenCommand(const std::string& scheme = "tcp") const;

private:
    TTempDir dir_;
    std::unique_ptr<TCatalogue> catalogue_;
    TParameterTable parameters_;
    TCannedReplies canned_;
    std::unique_ptr<THalvexServer> server_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// A protocol client of our own: whole PDUs over TTcpClient.
class TTestClient {
public:
    explicit TTestClient(int port, int timeoutMs = kHangGuardMs, std::shared_ptr<IIOHandler> handler = nullptr);
    void SendOctets(const std::string& octets) { tcp_.Write(octets); }
    void Send(const TBERValue& pdu) { tcp_.Write(EncodePDU(pdu)); }
    // The next whole PDU; raises on a time-out or a closed connection.
    TBERValue Receive();
    TBERValue Exchange(const TBERValue& pdu)
    {
        Send(pdu);
        return Receive();
    }
    // true when the server closes the connection (false only on a hang).
    bool WaitForClose();
    TTcpClient& Tcp() { return tcp_; }

private:
    TTcpClient tcp_;
    std::string buffer_;
};

}  // namespace halvex::server::testing
