#include "server/catalogue/saved_lists.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/net/net_errors.h"
#include "platform/net/tcp_server.h"

namespace halvex::server {
namespace {

constexpr size_t kMaxRequest = 16 * 1024;
constexpr int kReadTimeoutMs = 10000;

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string QueryValue(const std::string& query, const std::string& key)
{
    size_t at = 0;
    while (at <= query.size()) {
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == key) return UrlDecode(pair.substr(equals + 1));
        at = end + 1;
    }
    return "";
}

std::string Reply(int status, const std::string& body)
{
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/xml; charset=UTF-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

std::string UrlDecode(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

TSavedListService::TSavedListService() = default;
TSavedListService::~TSavedListService() { Stop(); }

void TSavedListService::LoadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the saved lists " + path);
    std::string line, name, xml;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            if (inList) lists_[name] = xml;
            name = line.substr(3);
            xml.clear();
            inList = true;
        } else if (inList) {
            xml += line + "\n";
        }
    }
    if (inList) lists_[name] = xml;
}

std::pair<int, std::string> TSavedListService::Answer(const std::string& target) const
{
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    if (path != "/service/savedList") return {404, ""};
    const std::string name = question == std::string::npos ? "" : QueryValue(target.substr(question + 1), "name");
    const auto found = lists_.find(name);
    // The service answers a missing list with its failure document.
    if (found == lists_.end()) return {200, kNotFound};
    return {200, found->second};
}

void TSavedListService::Serve(TTcpServerConnection& connection) const
{
    std::string request;
    try {
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (request.size() > kMaxRequest || connection.IsStopping()) return;
            const std::string part = connection.Receive(kMaxRequest, kReadTimeoutMs);
            if (part.empty()) return;
            request += part;
        }
    } catch (const EConnClosedGracefully&) {
        return;
    }
    std::istringstream head(request.substr(0, request.find("\r\n")));
    std::string method, target, version;
    head >> method >> target >> version;
    if (method != "GET" || target.empty()) {
        connection.Write(Reply(400, ""));
        return;
    }
    const auto [status, body] = Answer(target);
    connection.Write(Reply(status, body));
}

void TSavedListService::Start(const std::string& bindAddress, int port, const std::string& certificateFile,
                              const std::string& keyFile)
{
    tcp_ = std::make_unique<TTcpServer>();
    tcp_->SetBindAddress(bindAddress);
    tcp_->SetPort(port);
    if (!certificateFile.empty() || !keyFile.empty()) {
        tcp_->SetCertificateFile(certificateFile);
        tcp_->SetKeyFile(keyFile);
    }
    tcp_->OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
    tcp_->Start();
}

void TSavedListService::Stop() noexcept
{
    if (tcp_) tcp_->Stop();
}

int TSavedListService::GetPort() const { return tcp_ ? tcp_->GetPort() : 0; }

}  // namespace halvex::server
