#pragma once
// The digital-object repository client: a record tied to an object holds an
// 856 (first indicator 1, blank second) with $i "FENRA" and $w the object's
// PID. The manager creates an object (POST "fedora/objects/new", the PID is
// the body of a 2xx answer), builds the address of its access page
// ("fenra/access/manager/Repository/" + PID) and opens it, checks the form
// of a PID, and sets an object inactive (PUT "fedora/objects/" + PID +
// "?state=I") when its record is deleted. The base address, user name and
// password are general parameters 174 to 176; every request carries basic
// authentication, Accept "*/*", Content-Type "text/xml", Accept-Encoding
// "gzip,deflate", follows no redirect and waits at most 5000 ms for data.
//
// A PID enters an address only when it passes the PID rules, and then
// percent-encoded; only http and https addresses are opened.

#include <string>

#include "platform/net/http_client.h"

namespace halvex {

class TFenraObjectManager {
public:
    static constexpr int kReadTimeoutMs = 5000;
    static constexpr std::size_t kMaxAnswer = 64 * 1024;

    // The repository of the current connection's parameters 174 to 176.
    explicit TFenraObjectManager(const std::string& pid = "");
    TFenraObjectManager(const std::string& pid, const std::string& baseURL, const std::string& user,
                        const std::string& password);

    // The PID; without one an object is created first (an answer that is no
    // 2xx, or a failure of the HTTP layer, leaves it empty).
    std::string GetPID();
    // base + "fenra/access/manager/Repository/" + the encoded PID; empty
    // without a valid PID.
    std::string GetAccessURL() const;
    // Opens the access page when the PID is there and usable.
    void ShowObject();
    // True only when the repository answered 2xx.
    bool DeactivateObject();
    // GetPID first when there is none; the result is also the usable flag.
    bool IsValidPID();

    // 3 to 256 characters; a ":" with only ASCII letters, digits and "-"
    // before the first one, and at least one character after it, all digits.
    static bool IsValidPIDText(const std::string& pid);
    // A "/" is added when the address does not end with one.
    static std::string NormalizeBaseURL(const std::string& url);
    // Every octet but the unreserved ones as %XX.
    static std::string EncodePID(const std::string& pid);

    const std::string& GetBaseURL() const { return base_; }
    bool IsUsable() const { return usable_; }
    // The client's settings (tests give it their CA file).
    THttpClient& HttpClient() { return http_; }

private:
    void Configure(const std::string& user, const std::string& password);

    std::string pid_;
    std::string base_;
    bool usable_;
    THttpClient http_;
};

}  // namespace halvex
