#pragma once
// A small HTTP/1.1 client for services beside the library system (the
// digital-object repository): one request per connection, basic
// authentication, fixed request headers, no redirects (a 3xx comes back as
// the answer it is), bodies sized by Content-Length, chunked or ended by the
// close, gzip and deflate through zlib, a read time-out, and https through
// the TLS layer (the chain and the host name are checked).
//
// The password and the Authorization header are never logged, and never
// part of an exception's text.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "utilities/exceptions.h"

namespace halvex {

// A failure of the HTTP layer: no connection, a time-out, a TLS failure, a
// malformed or too large answer, an address that is not http or https.
HALVEX_EXCEPTION(EHttpError, Exception);

struct THttpUrl {
    std::string Scheme;  // "http" or "https"
    std::string Host;    // without brackets for IPv6
    int Port = 0;
    std::string Target;  // path and query, at least "/"
};
// Parses an absolute http or https address; EHttpError for anything else
// (other schemes, user information, blanks or control characters).
THttpUrl ParseHttpUrl(const std::string& url);
// The host is a loopback address ("localhost", 127.x.x.x, ::1).
bool IsLoopbackHost(const std::string& host);

struct THttpResponse {
    int Status = 0;
    std::string Reason;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;  // decoded
    // The first header of the name (compared without case); "" when none.
    std::string Header(const std::string& name) const;
    bool IsSuccess() const { return Status >= 200 && Status < 300; }
};

class THttpClient {
public:
    static constexpr int kDefaultReadTimeoutMs = 5000;
    static constexpr std::size_t kDefaultMaxBody = 16 * 1024 * 1024;

    void SetBasicAuthentication(std::string user, std::string password);
    void SetReadTimeout(int milliseconds) { readTimeoutMs_ = milliseconds; }
    int GetReadTimeout() const { return readTimeoutMs_; }
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    // A PEM file of further trusted CA certificates; "" for the system store alone.
    void SetCAFile(std::string path) { caFile_ = std::move(path); }
    // The largest body read (after decoding); a larger one is an EHttpError.
    void SetMaxBodySize(std::size_t bytes) { maxBody_ = bytes; }
    // A header sent with every request (replacing one of the same name).
    // Content-Length is always the body's own.
    void SetHeader(const std::string& name, const std::string& value);

    // Sends the request and reads the whole answer, whatever its status.
    THttpResponse Send(const std::string& method, const std::string& url, const std::string& body = "");
    THttpResponse Get(const std::string& url) { return Send("GET", url); }
    THttpResponse Post(const std::string& url, const std::string& body) { return Send("POST", url, body); }
    THttpResponse Put(const std::string& url, const std::string& body) { return Send("PUT", url, body); }

private:
    std::string user_, password_;
    bool authenticate_ = false;
    int readTimeoutMs_ = kDefaultReadTimeoutMs;
    int connectTimeoutMs_ = 10000;
    std::string caFile_;
    std::size_t maxBody_ = kDefaultMaxBody;
    std::vector<std::pair<std::string, std::string>> headers_;
};

// Base64 of octets (RFC 4648, with padding).
std::string EncodeBase64(const std::string& octets);

}  // namespace halvex
