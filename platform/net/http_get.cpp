/*
 * Fetches one http or https address with libcurl and returns the outcome in a result object,
 * reporting failures as text in Error instead of throwing. HttpGet sets up a single handle and
 * reuses it for each redirect hop, so cookies set by one answer go along to the next. WriteBody
 * collects the answer in a TBody under a size cap. libcurl's own redirect handling is off; the
 * loop compares each target with the first address through UrlHost and UrlScheme before it goes
 * on.
 */
#include "platform/net/http_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace halvex {
namespace {

struct TBody {
    std::string Text;
    std::size_t Max = 0;
    bool TooBig = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<TBody*>(user);
    const size_t bytes = size * count;
    // An answer of exactly Max octets still passes. The check comes before the append, so Text
    // never grows beyond the cap, and TooBig lets HttpGet tell this abort from other write errors.
    if (body->Text.size() + bytes > body->Max) {
        body->TooBig = true;
        return 0;  // aborts the transfer
    }
    body->Text.append(data, bytes);
    return bytes;
}

void GlobalInit()
{
    static std::once_flag once;
    // curl_global_init has to run before any handle is made; call_once keeps concurrent first
    // calls from running it twice.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string UrlScheme(const std::string& url)
{
    const size_t colon = url.find("://");
    return colon == std::string::npos ? "" : Lower(url.substr(0, colon));
}

std::string UrlHost(const std::string& url)
{
    const size_t start = url.find("://");
    if (start == std::string::npos) return "";
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) rest = rest.substr(at + 1);
    // An IPv6 host keeps its brackets: "[::1]:8443" gives "[::1]". If the closing one is missing,
    // npos + 1 wraps to 0 and the host is empty.
    if (!rest.empty() && rest[0] == '[') return Lower(rest.substr(0, rest.find(']') + 1));
    return Lower(rest.substr(0, rest.find(':')));
}

THttpGetResult HttpGet(const std::string& url, const THttpGetOptions& options)
{
    THttpGetResult result;
    const std::string scheme = UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        result.Error = "not an http or https address";
        return result;
    }
    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.Error = "no HTTP handle";
        return result;
    }
    CURL* h = curl.get();
    // libcurl keeps only the pointer to this list, so it must live until the last transfer is
    // done.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, ("Accept: " + options.Accept).c_str()), curl_slist_free_all);
    TBody body;
    body.Max = options.MaxBytes;
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The limit holds for one transfer, so each redirect hop starts it anew.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.TimeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.TimeoutMs);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options.CAFile.empty()) {
        // The file in addition to the system's store.
        curl_easy_setopt(h, CURLOPT_CAINFO, options.CAFile.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    // Cookies in memory only: the engine on, no file read or written.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    // Redirects are checked here, one by one.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);

    const std::string host = UrlHost(url);
    std::string current = url;
    for (int hop = 0;; ++hop) {
        // Drops the page that came with a redirect, so that only the final answer's text counts
        // towards the cap.
        body.Text.clear();
        curl_easy_setopt(h, CURLOPT_URL, current.c_str());
        const CURLcode code = curl_easy_perform(h);
        if (code != CURLE_OK) {
            result.Error = body.TooBig ? "the answer is larger than allowed" : curl_easy_strerror(code);
            return result;
        }
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.Status);
        if (result.Status >= 300 && result.Status < 400) {
            char* next = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
            if (!next) {
                result.Error = "a redirect without a target";
                return result;
            }
            // The string belongs to the handle and may change with the next transfer, hence the
            // copy. libcurl has already resolved a relative Location against the current address.
            const std::string target = next;
            if (UrlHost(target) != host) {
                result.Error = "a redirect to another host";
                return result;
            }
            if (UrlScheme(current) == "https" && UrlScheme(target) != "https") {
                result.Error = "a redirect from https to http";
                return result;
            }
            // With MaxRedirects at 5, hops 0 to 4 may redirect and the sixth redirect, at hop 5,
            // is refused; at most six requests go out.
            if (hop >= options.MaxRedirects) {
                result.Error = "too many redirects";
                return result;
            }
            current = target;
            continue;
        }
        break;
    }
    result.Ok = result.Status >= 200 && result.Status < 300;
    // A failure's page is no answer.
    if (!result.Ok) result.Error = "HTTP status " + std::to_string(result.Status);
    else result.Body = std::move(body.Text);
    return result;
}

}  // namespace halvex
