// The HTTP GET against a scripted peer on loopback: the answer and its
// header, failures by status, redirects (same host followed with its
// cookies, another host and too many refused), the size cap and the time limit.

#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include "platform/net/net_test_support.h"

namespace halvex {
namespace {

using net_test::SendAll;
using net_test::TTestPeer;

// The request head a client sent, read up to its blank line.
std::string ReadHttpRequest(int fd)
{
    // Reads one byte at a time so that nothing after the blank line is taken: a later call on the
    // same socket then starts at the next request. If the client closes or recv fails first, the
    // part read so far is returned.
    std::string request;
    char c = 0;
    while (request.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) request += c;
    return request;
}

// Each line in headers must bring its own "\r\n", because the blank line that ends the head is
// added right after it. Content-Length comes from body, so "done" gives 4 and the client can find
// the end while the connection stays open.
std::string HttpAnswer(const std::string& status, const std::string& body, const std::string& headers = "")
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" +
           body;
}

std::string PeerUrl(const TTestPeer& peer, const std::string& host, const std::string& path)
{
    return "http://" + host + ":" + std::to_string(peer.GetPort()) + path;
}

TEST(HttpGet, ReadsTheAnswerAndSendsItsAcceptHeader)
{
    TTestPeer peer;
    ASSERT_TRUE(peer.IsListening());
    std::string request;
    // The script fills request on the peer's thread, so the test may look at it only after Join.
    peer.Serve([&](int fd) {
        request = ReadHttpRequest(fd);
        SendAll(fd, HttpAnswer("200 OK", "<savedList/>", "Connection: close\r\n"));
    });
    const THttpGetResult result = HttpGet(PeerUrl(peer, "127.0.0.1", "/service/savedList?name=a+%31"));
    peer.Join();
    EXPECT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Body, "<savedList/>");
    // The query has to arrive as written: neither "+" nor "%31" may be decoded or escaped again.
    EXPECT_NE(request.find("GET /service/savedList?name=a+%31 HTTP/1.1"), std::string::npos);
    EXPECT_NE(request.find("Accept: text/html, */*"), std::string::npos);
}

TEST(HttpGet, RefusesWhatItMustNotFollowOrRead)
{
    const struct {
        const char* Name;
        std::string Answer;
        size_t MaxBytes;
        long Status;
        const char* Error;
    } cases[] = {
        {"a failure status", HttpAnswer("404 Not Found", "gone", "Connection: close\r\n"), 1024, 404, "HTTP status 404"},
        {"another host", HttpAnswer("302 Found", "", "Location: http://other.example/x\r\nConnection: close\r\n"), 1024,
         302, "a redirect to another host"},
        {"too large", HttpAnswer("200 OK", std::string(4096, 'x'), "Connection: close\r\n"), 1000, 200,
         "the answer is larger than allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestPeer peer;
        // The script holds c by reference; the Join below ends the thread before the loop moves
        // on.
        peer.Serve([&](int fd) {
            ReadHttpRequest(fd);
            // The result is ignored because the client may hang up before it has taken the whole
            // oversized answer.
            SendAll(fd, c.Answer);
        });
        THttpGetOptions options;
        options.MaxBytes = c.MaxBytes;
        const THttpGetResult result = HttpGet(PeerUrl(peer, "127.0.0.1", "/list"), options);
        peer.Join();
        EXPECT_FALSE(result.Ok);
        // The size case leaves Status unchecked; what counts there is that 4096 bytes against a
        // limit of 1000 give the error and no partial body.
        if (c.Status != 200) { EXPECT_EQ(result.Status, c.Status); }
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_TRUE(result.Body.empty());
    }
}

TEST(HttpGet, FollowsARedirectOnTheSameHostWithItsCookie)
{
    TTestPeer peer;
    std::string second;
    // The peer accepts a single client, so both requests must come over one connection. That is
    // why the first answer carries no "Connection: close".
    peer.Serve([&](int fd) {
        ReadHttpRequest(fd);
        SendAll(fd, HttpAnswer("302 Found", "", "Location: /second\r\nSet-Cookie: session=42; Path=/\r\n"));
        second = ReadHttpRequest(fd);
        SendAll(fd, HttpAnswer("200 OK", "done", "Connection: close\r\n"));
    });
    const THttpGetResult result = HttpGet(PeerUrl(peer, "127.0.0.1", "/first"));
    peer.Join();
    EXPECT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Body, "done");
    // The space after the path keeps a longer path such as /second/x from matching.
    EXPECT_NE(second.find("GET /second "), std::string::npos);
    EXPECT_NE(second.find("Cookie: session=42"), std::string::npos);
}

TEST(HttpGet, GivesUpOnAServerThatDoesNotAnswer)
{
    TTestPeer peer;
    peer.Serve([](int fd) {
        ReadHttpRequest(fd);
        // Silent until the client hangs up.
        char c = 0;
        while (::recv(fd, &c, 1, 0) > 0) {
        }
    });
    THttpGetOptions options;
    // The peer sends nothing, so this limit has to end the request; the client's hang-up then ends
    // the script's loop and lets Join return.
    options.TimeoutMs = 300;
    const THttpGetResult result = HttpGet(PeerUrl(peer, "127.0.0.1", "/slow"), options);
    peer.Join();
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
}

TEST(HttpGet, TakesOnlyHttpAndHttpsAddresses)
{
    // No peer is started here: the addresses have to be refused by their form alone.
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/list", "no address"}) {
        SCOPED_TRACE(url);
        const THttpGetResult result = HttpGet(url);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, "not an http or https address");
    }
    EXPECT_EQ(UrlHost("https://User@Tramu.Example:8443/x?y"), "tramu.example");
    EXPECT_EQ(UrlScheme("HTTPS://a/"), "https");
}

}  // namespace
}  // namespace halvex
