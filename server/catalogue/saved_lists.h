#pragma once
// The stand-in for the discovery interface's saved-list service: plain HTTP
// (TLS when given a certificate) on a port of its own, answering
//   GET /service/savedList?name=<URL-encoded name>
// with the list's XML from a demo file, or <failure reason="notFound"/>.
//
// The demo file holds the lists one after the other, each introduced by a
// line "== <name>" and followed by its XML, as sent.

#include <map>
#include <memory>
#include <string>

namespace halvex {
class TTcpServer;
class TTcpServerConnection;
}  // namespace halvex

namespace halvex::server {

class TSavedListService {
public:
    TSavedListService();
    ~TSavedListService();
    TSavedListService(const TSavedListService&) = delete;
    TSavedListService& operator=(const TSavedListService&) = delete;

    // Raises std::runtime_error when the file cannot be read.
    void LoadFile(const std::string& path);
    void AddList(const std::string& name, const std::string& xml) { lists_[name] = xml; }

    // The answer to a request target ("/service/savedList?name=..."): the
    // status and the body.
    std::pair<int, std::string> Answer(const std::string& target) const;

    // Both empty: plain HTTP.
    void Start(const std::string& bindAddress, int port, const std::string& certificateFile = "",
               const std::string& keyFile = "");
    void Stop() noexcept;
    int GetPort() const;

    static constexpr const char* kNotFound = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<failure reason=\"notFound\"/>\n";

private:
    void Serve(TTcpServerConnection& connection) const;

    std::map<std::string, std::string> lists_;
    std::unique_ptr<TTcpServer> tcp_;
};

// "+" as a blank and "%hh" as its byte; malformed escapes stay as they are.
std::string UrlDecode(const std::string& text);

}  // namespace halvex::server
