/*
 * Talks to the object repository over HTTP for one PID, either given or created on demand. Both
 * constructors normalise the base address and share Configure, so all requests carry the same
 * settings. GetPID fills pid_, IsValidPID tests it and sets usable_, and ShowObject needs both.
 * After creating an object call IsValidPID before ShowObject, since GetPID alone leaves usable_
 * unchanged. HTTP errors are logged and end as an empty PID or false.
 */
#include "client/cat/fenra_object_manager.h"

#include <cctype>

#include "client/parameters/parameter_flags.h"
#include "utilities/language/utility_routines.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

// Blank text gives an empty string. With one space before "demo:1" and a line feed after it, first
// is 1 and the last kept index 6, so 6 - 1 + 1 = 6 characters remain.
std::string TrimmedAnswer(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

TFenraObjectManager::TFenraObjectManager(const std::string& pid)
    : pid_(pid), base_(NormalizeBaseURL(TFenraParams::GetURL())), usable_(!pid.empty())
{
    Configure(TFenraParams::GetUserName(), TFenraParams::GetPassword());
}

TFenraObjectManager::TFenraObjectManager(const std::string& pid, const std::string& baseURL, const std::string& user,
                                         const std::string& password)
    : pid_(pid), base_(NormalizeBaseURL(baseURL)), usable_(!pid.empty())
{
    Configure(user, password);
}

void TFenraObjectManager::Configure(const std::string& user, const std::string& password)
{
    http_.SetBasicAuthentication(user, password);
    http_.SetReadTimeout(kReadTimeoutMs);
    http_.SetMaxBodySize(kMaxAnswer);
    http_.SetHeader("Accept", "*/*");
    http_.SetHeader("Content-Type", "text/xml");
    http_.SetHeader("Accept-Encoding", "gzip,deflate");
}

std::string TFenraObjectManager::NormalizeBaseURL(const std::string& url)
{
    // Paths are appended directly to the base, so the slash must be there. An empty address stays
    // empty, which GetAccessURL tests for.
    if (url.empty() || url.back() == '/') return url;
    return url + "/";
}

std::string TFenraObjectManager::EncodePID(const std::string& pid)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : pid) {
        // A plain char may be negative, which std::isalnum does not accept and which would spoil
        // the table index below.
        const unsigned char octet = static_cast<unsigned char>(c);
        if (std::isalnum(octet) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // The high four bits come first: ":" is 0x3A, so 3 and 10 pick "3" and "A".
            out += kHex[octet >> 4];
            out += kHex[octet & 15];
        }
    }
    return out;
}

bool TFenraObjectManager::IsValidPIDText(const std::string& pid)
{
    if (pid.size() < 3 || pid.size() > 256) return false;
    const size_t colon = pid.find(':');
    // Rejects "demo:", where colon is 4 and the size 5. A colon at 0 passes, so ":12" is valid.
    if (colon == std::string::npos || colon + 1 >= pid.size()) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(pid[i]);
        if (c >= 0x80 || !(std::isalnum(c) || c == '-')) return false;
    }
    for (size_t i = colon + 1; i < pid.size(); ++i)
        if (pid[i] < '0' || pid[i] > '9') return false;
    return true;
}

std::string TFenraObjectManager::GetPID()
{
    // A failed creation leaves pid_ empty, so the next call posts again.
    if (!pid_.empty()) return pid_;
    try {
        const THttpResponse answer = http_.Post(base_ + "fedora/objects/new", "");
        // An error text is no PID.
        if (answer.IsSuccess()) pid_ = TrimmedAnswer(answer.Body);
        else GetLogger().Log("Repository: creating an object was answered %d\n", answer.Status);
    } catch (const EHttpError& e) {
        GetLogger().Log("Repository: creating an object failed: %s\n", e.what());
    }
    return pid_;
}

std::string TFenraObjectManager::GetAccessURL() const
{
    if (!IsValidPIDText(pid_) || base_.empty()) return {};
    return base_ + "fenra/access/manager/Repository/" + EncodePID(pid_);
}

void TFenraObjectManager::ShowObject()
{
    if (pid_.empty() || !usable_) return;
    const std::string url = GetAccessURL();
    if (url.empty()) return;
    try {
        // Called only for its exception: an address that does not parse is reported to the user
        // and never reaches ShellOpen.
        ParseHttpUrl(url);
    } catch (const EHttpError&) {
        return ShowCannotPerformOperation();
    }
    ShellOpen(url);
}

bool TFenraObjectManager::DeactivateObject()
{
    if (!IsValidPIDText(pid_)) return false;
    try {
        const THttpResponse answer = http_.Put(base_ + "fedora/objects/" + EncodePID(pid_) + "?state=I", "");
        if (!answer.IsSuccess())
            GetLogger().Log("Repository: setting %s inactive was answered %d\n", pid_.c_str(), answer.Status);
        return answer.IsSuccess();
    } catch (const EHttpError& e) {
        GetLogger().Log("Repository: setting %s inactive failed: %s\n", pid_.c_str(), e.what());
        return false;
    }
}

bool TFenraObjectManager::IsValidPID()
{
    if (pid_.empty()) GetPID();
    // Replaces the constructor's first value, which only said that the PID was not empty.
    usable_ = IsValidPIDText(pid_);
    return usable_;
}

}  // namespace halvex
