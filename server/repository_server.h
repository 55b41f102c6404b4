#pragma once
// The stand-in for the digital-object repository (`halvex-server
// repository`): HTTP, or HTTPS when given a certificate, with basic
// authentication, answering
//   POST /fedora/objects/new                  201, a new PID "demo:N" as the body
//   PUT  /fedora/objects/<PID>?state=I        204 for a PID it made; 404 with
//                                             "no path in db registry for [<PID>]"
//                                             for any other
//   GET  /fenra/access/manager/Repository/<PID>  200, a small HTML access page
// Wrong or missing credentials give 401; other paths 404. A test can make
// every answer an error status (FailWith).

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace halvex {
class TTcpServer;
class TTcpServerConnection;
}  // namespace halvex

namespace halvex::server {

class TRepositoryService {
public:
    TRepositoryService(std::string user, std::string password);
    ~TRepositoryService();
    TRepositoryService(const TRepositoryService&) = delete;
    TRepositoryService& operator=(const TRepositoryService&) = delete;

    // The answer to one request: status and body. authorization is the
    // request's Authorization header ("" when none).
    std::pair<int, std::string> Answer(const std::string& method, const std::string& target,
                                       const std::string& authorization);

    // Both empty: plain HTTP.
    void Start(const std::string& bindAddress, int port, const std::string& certificateFile = "",
               const std::string& keyFile = "");
    void Stop() noexcept;
    int GetPort() const;

    // 0: the rules above; otherwise every answer is this status with the
    // body "Internal repository error".
    void FailWith(int status) { failWith_ = status; }
    // PIDs made and PIDs set inactive, in order of the requests.
    int GetCreatedCount();
    std::set<std::string> GetInactive();

    static constexpr const char* kUnknownPidText = "no path in db registry for ";

private:
    void Serve(TTcpServerConnection& connection);

    std::string user_, password_;
    std::atomic<int> failWith_{0};
    std::mutex mutex_;
    int next_ = 1;
    std::set<std::string> made_, inactive_;
    std::unique_ptr<TTcpServer> tcp_;
};

}  // namespace halvex::server
