/*
 * Serves one HTTP request per connection from sets of PIDs held in memory. Start hands connections
 * to Serve, which reads up to the blank line that ends the head, gives method, target and
 * credentials to Answer, and writes the result through Reply. Answer does all the routing and
 * needs no socket, so it can also be called directly. The mutex guards the PID sets and the
 * counter, which requests and the getters share.
 */
#include "server/repository_server.h"

#include <sstream>

#include "platform/net/http_client.h"
#include "platform/net/net_errors.h"
#include "platform/net/tcp_server.h"
#include "server/catalogue/saved_lists.h"

namespace halvex::server {
namespace {

// Tested before each read, so the buffer can pass it by one received part.
constexpr size_t kMaxRequest = 64 * 1024;
constexpr int kReadTimeoutMs = 10000;
constexpr const char* kObjectsPath = "/fedora/objects/";
constexpr const char* kAccessPath = "/fenra/access/manager/Repository/";

std::string Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    // FailWith accepts any number, so unlisted ones need a text too: 503 reads as a server error,
    // 418 as a bad request.
    default: return status >= 500 ? "Internal Server Error" : "Bad Request";
    }
}

std::string Reply(int status, const std::string& body, const std::string& type)
{
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    // HTTP requires a 401 to name the scheme the client should use.
    if (status == 401) reply += "WWW-Authenticate: Basic realm=\"fedora\"\r\n";
    // A 204 has no body, so it gets neither of these headers, and the last line drops any text
    // passed in.
    if (status != 204) reply += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return reply + "Connection: close\r\n\r\n" + (status == 204 ? "" : body);
}

std::string HtmlEscaped(const std::string& text)
{
    std::string out;
    // One pass over the input, so the '&' of an entity just written is not escaped again.
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// name must be given in lower case, because only the key of the line is lowered. The first
// matching line wins; a missing header and an empty one both give "". The value keeps its case,
// which Base64 credentials depend on.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key != name) continue;
        const size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? "" : line.substr(start);
    }
    return "";
}

}  // namespace

TRepositoryService::TRepositoryService(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password))
{
}

// The connection handler uses this object, so the server is stopped before the members are
// destroyed.
TRepositoryService::~TRepositoryService() { Stop(); }

std::pair<int, std::string> TRepositoryService::Answer(const std::string& method, const std::string& target,
                                                       const std::string& authorization)
{
    // Comes before the credentials check so that a forced status covers unauthorised requests as
    // well. The value is loaded once, so the status tested is the one returned.
    if (const int status = failWith_.load(); status != 0) return {status, "Internal repository error"};
    if (authorization != "Basic " + EncodeBase64(user_ + ":" + password_)) return {401, "Unauthorized"};
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    const std::string query = question == std::string::npos ? "" : target.substr(question + 1);
    std::lock_guard lock(mutex_);
    // Must come before the prefix test below, which "new" also matches; a POST would otherwise be
    // answered 405.
    if (path == std::string(kObjectsPath) + "new") {
        if (method != "POST") return {405, "POST only"};
        const std::string pid = "demo:" + std::to_string(next_++);
        made_.insert(pid);
        return {201, pid};
    }
    if (path.rfind(kObjectsPath, 0) == 0) {
        // A client may send the colon encoded, "demo%3A1", while made_ holds "demo:1".
        const std::string pid = UrlDecode(path.substr(std::string(kObjectsPath).size()));
        if (method != "PUT" || query != "state=I") return {405, "PUT with state=I only"};
        if (!made_.count(pid)) return {404, std::string(kUnknownPidText) + "[" + pid + "]"};
        // Repeating the PUT gives 204 again and changes nothing, as the PID is already in the set.
        inactive_.insert(pid);
        return {204, ""};
    }
    // Other methods on this path fall through to the 404 at the end, unlike the object paths,
    // which answer 405.
    if (path.rfind(kAccessPath, 0) == 0 && method == "GET") {
        const std::string pid = UrlDecode(path.substr(std::string(kAccessPath).size()));
        if (!made_.count(pid)) return {404, std::string(kUnknownPidText) + "[" + pid + "]"};
        return {200, "<!DOCTYPE html>\n<html><head><title>Repository object " + HtmlEscaped(pid) +
                         "</title></head><body><h1>Digital content " + HtmlEscaped(pid) + "</h1><p>" +
                         (inactive_.count(pid) ? "Inactive." : "Active.") + "</p></body></html>\n"};
    }
    return {404, "Not found"};
}

int TRepositoryService::GetCreatedCount()
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(made_.size());
}

std::set<std::string> TRepositoryService::GetInactive()
{
    std::lock_guard lock(mutex_);
    return inactive_;
}

void TRepositoryService::Serve(TTcpServerConnection& connection)
{
    std::string request;
    // An ETcpError while reading or writing ends this connection without a reply; other exceptions
    // go on to the caller.
    try {
        // The end mark may be split between two parts, so the whole text gathered so far is
        // searched each time.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (request.size() > kMaxRequest || connection.IsStopping()) return;
            const std::string part = connection.Receive(kMaxRequest, kReadTimeoutMs);
            if (part.empty()) return;
            request += part;
        }
        const std::string head = request.substr(0, request.find("\r\n\r\n"));
        std::istringstream first(head.substr(0, head.find("\r\n")));
        std::string method, target, version;
        first >> method >> target >> version;
        // A request line with fewer than three words leaves version empty and is refused here, as
        // is "HTTP/2"; 1.0 and 1.1 both pass.
        if (method.empty() || target.empty() || version.rfind("HTTP/1.", 0) != 0) {
            connection.Write(Reply(400, "Bad request", "text/plain"));
            return;
        }
        const auto [status, body] = Answer(method, target, HeaderValue(head, "authorization"));
        // Among the routes only the access page answers 200, and its body is the only HTML.
        const bool html = status == 200;
        connection.Write(Reply(status, body, html ? "text/html; charset=UTF-8" : "text/plain"));
    } catch (const ETcpError&) {
    }
}

void TRepositoryService::Start(const std::string& bindAddress, int port, const std::string& certificateFile,
                               const std::string& keyFile)
{
    tcp_ = std::make_unique<TTcpServer>();
    tcp_->SetBindAddress(bindAddress);
    tcp_->SetPort(port);
    if (!certificateFile.empty() || !keyFile.empty()) {
        tcp_->SetCertificateFile(certificateFile);
        tcp_->SetKeyFile(keyFile);
    }
    // Set before Start, so that the first connection already finds its handler.
    tcp_->OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
    tcp_->Start();
}

void TRepositoryService::Stop() noexcept
{
    // Does nothing when Start was never called, which the destructor relies on. tcp_ is kept, so
    // GetPort still asks it afterwards.
    if (tcp_) tcp_->Stop();
}

int TRepositoryService::GetPort() const { return tcp_ ? tcp_->GetPort() : 0; }

}  // namespace halvex::server
