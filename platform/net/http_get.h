#pragma once
// A small HTTP GET for services beside the library system (the discovery
// interface's saved lists). Over https the server's chain and host name are
// checked (the system's trust store plus an optional CA file); redirects are
// followed only to the same host and never from https to http; the answer
// is cut off by a time limit and a size cap; cookies live in memory for the
// one request and its redirects only.

#include <cstddef>
#include <string>

namespace halvex {

struct THttpGetOptions {
    // A PEM file of further trusted CA certificates; "" for the system store alone.
    std::string CAFile;
    long TimeoutMs = 20000;
    std::size_t MaxBytes = 8 * 1024 * 1024;
    int MaxRedirects = 5;
    std::string Accept = "text/html, */*";
};

struct THttpGetResult {
    // A 2xx answer read in full.
    bool Ok = false;
    long Status = 0;
    std::string Body;
    // Why it failed, for the log (never shown with secrets: no URL query).
    std::string Error;
};

THttpGetResult HttpGet(const std::string& url, const THttpGetOptions& options = {});

// The scheme and host of an absolute URL, lower-cased ("" when none).
std::string UrlScheme(const std::string& url);
std::string UrlHost(const std::string& url);

}  // namespace halvex
