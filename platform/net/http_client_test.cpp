// The HTTP client against a scripted peer on loopback: answers of every
// kind (2xx, 401, a 3xx that is not followed, gzip, deflate, chunked, one
// ended by the close), the request it sends, a peer that stays silent, TLS
// with a throw-away CA and a wrong host name, and the addresses it refuses.

#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"
#include "platform/net/tcp_server.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using namespace net_test;

// One answer for every request; the requests are kept. Silent: never answers.
class THttpScriptPeer {
public:
    // Port 0 lets the system pick a free port, which Port() reports once Start has run. With cert
    // and key left empty the peer speaks plain HTTP, as the tests with http addresses need.
    THttpScriptPeer(std::string answer, const std::string& cert = "", const std::string& key = "", bool silent = false)
        : answer_(std::move(answer)), silent_(silent)
    {
        server_.SetBindAddress("127.0.0.1");
        server_.SetPort(0);
        server_.SetCertificateFile(cert);
        server_.SetKeyFile(key);
        server_.OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
        server_.Start();
    }
    // Must stop before the members go: server_ is declared first and so destroyed last, after
    // answer_, mutex_ and requests_, which Serve uses.
    ~THttpScriptPeer() { server_.Stop(); }
    int Port() const { return server_.GetPort(); }
    std::vector<std::string> Requests()
    {
        // A copy made under the lock, so no caller holds a reference into a vector that Serve may
        // be growing.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve(TTcpServerConnection& connection)
    {
        std::string request;
        try {
            // The head, then the body its Content-Length gives.
            while (request.find("\r\n\r\n") == std::string::npos && !connection.IsStopping())
                request += connection.Receive(4096, 250);
            const size_t head = request.find("\r\n\r\n") + 4;
            // The search is case-sensitive and 16 is the length of "Content-Length: ". For a PUT
            // of "<x/>" stoul reads 4 and stops at the CR, so the loop below waits for four octets
            // after the head. Without the header the body counts as empty.
            const size_t length = request.find("Content-Length: ");
            const size_t body = length == std::string::npos ? 0 : std::stoul(request.substr(length + 16));
            while (request.size() < head + body && !connection.IsStopping()) request += connection.Receive(4096, 250);
            {
                // Recorded before the answer is written: a test that has its response will find
                // the request in Requests().
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            // Keeps the connection open and reads on until the server stops. Returning at once
            // would show the client an end of stream instead of a time-out.
            if (silent_) {
                while (!connection.IsStopping()) connection.Receive(4096, 250);
                return;
            }
            connection.Write(answer_);
        } catch (const ETcpError&) {
        }
    }

    TTcpServer server_;
    std::string answer_;
    bool silent_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// The sign and size of windowBits choose the wrapping: 15 gives a zlib stream, 15 + 16 a gzip one,
// -15 bare deflate data with no header or checksum.
std::string Compressed(const std::string& text, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflate is called just once, with Z_FINISH, so the buffer has to hold the whole result; the
    // extra 64 octets leave room for the larger gzip wrapping.
    std::string out(compressBound(static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused zero octets, which Sized would otherwise count into Content-Length.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Each line in headers must bring its own CRLF; the one added after them makes the blank line that
// ends the head. Empty headers therefore still give a complete head.
std::string Answer(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body;
}

// The length is that of the body as sent, so for a compressed body it counts the compressed
// octets. "demo:42" gives Content-Length: 7.
std::string Sized(const std::string& status, const std::string& body, const std::string& more = "")
{
    return Answer(status, more + "Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

TEST(HttpClient, AnswersOfEveryKindAreReadWhole)
{
    const std::string pid = "demo:42";
    const std::string long_text(50000, 'x');
    // In the chunked row the extension ";x=y" is not part of the size: 4 octets "demo" and 3
    // octets ":42" join to "demo:42", and the trailer "A: b" after the zero chunk must not reach
    // the body. The two deflate rows differ in wrapping only, and both have to decode.
    const struct {
        const char* What;
        std::string Answer;
        int Status;
        std::string Body;
    } cases[] = {
        {"2xx", Sized("201 Created", pid), 201, pid},
        {"401", Sized("401 Unauthorized", "Unauthorized", "WWW-Authenticate: Basic realm=\"fedora\"\r\n"), 401,
         "Unauthorized"},
        {"3xx not followed", Sized("302 Found", "moved", "Location: http://127.0.0.1:1/elsewhere\r\n"), 302, "moved"},
        {"gzip", Sized("200 OK", Compressed(long_text, 15 + 16), "Content-Encoding: gzip\r\n"), 200, long_text},
        {"deflate", Sized("200 OK", Compressed(pid, 15), "Content-Encoding: deflate\r\n"), 200, pid},
        {"raw deflate", Sized("200 OK", Compressed(pid, -15), "Content-Encoding: deflate\r\n"), 200, pid},
        {"chunked", Answer("200 OK", "Transfer-Encoding: chunked\r\n", "4;x=y\r\ndemo\r\n3\r\n:42\r\n0\r\nA: b\r\n\r\n"),
         200, pid},
        {"to the close", Answer("200 OK", "", pid), 200, pid},
        {"interim first", "HTTP/1.1 100 Continue\r\n\r\n" + Sized("204 No Content", ""), 204, ""},
    };
    for (const auto& c : cases) {
        THttpScriptPeer peer(c.Answer);
        THttpClient client;
        const THttpResponse response = client.Post("http://127.0.0.1:" + std::to_string(peer.Port()) + "/x", "");
        EXPECT_EQ(response.Status, c.Status) << c.What;
        EXPECT_EQ(response.Body, c.Body) << c.What;
        EXPECT_EQ(response.IsSuccess(), c.Status / 100 == 2) << c.What;
        // One request per case shows that nothing is sent twice, not even after the 401. That the
        // redirect was not followed shows in the 302 itself, since its target is another port.
        EXPECT_EQ(peer.Requests().size(), 1u) << c.What;
    }
}

TEST(HttpClient, TheRequestCarriesItsHeadersAndAuthentication)
{
    THttpScriptPeer peer(Sized("204 No Content", ""));
    THttpClient client;
    client.SetBasicAuthentication("fenra", "s3cret:pass");
    client.SetHeader("Accept", "*/*");
    client.SetHeader("Content-Type", "text/xml");
    client.SetHeader("Content-Length", "0");
    client.SetHeader("Accept-Encoding", "gzip,deflate");
    // The escape %3A has to arrive unchanged, while the fragment "#top" must stay out of the
    // request line.
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/fedora/objects/demo%3A1?state=I#top";
    EXPECT_EQ(client.Put(url, "<x/>").Status, 204);
    // An ASSERT, because the next line indexes the first request.
    ASSERT_EQ(peer.Requests().size(), 1u);
    const std::string request = peer.Requests()[0];
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "PUT /fedora/objects/demo%3A1?state=I HTTP/1.1");
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(peer.Port()) + "\r\n"), std::string::npos);
    // The password has a colon of its own; user and password are joined by one more, and none of
    // them is escaped.
    EXPECT_NE(request.find("\r\nAuthorization: Basic " + EncodeBase64("fenra:s3cret:pass") + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Type: text/xml\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nAccept-Encoding: gzip,deflate\r\n"), std::string::npos);
    // The body's own length, once.
    EXPECT_NE(request.find("\r\nContent-Length: 4\r\n"), std::string::npos);
    EXPECT_EQ(request.find("Content-Length: 0"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 4), "<x/>");
    // 17 octets make five full groups of three and a rest of two, hence 24 characters with a
    // single "=".
    EXPECT_EQ(EncodeBase64("fenra:s3cret:pass"), "ZmVucmE6czNjcmV0OnBhc3M=");
    EXPECT_EQ(EncodeBase64("ab"), "YWI=");
    // A header that would end the line is refused.
    EXPECT_THROW(client.SetHeader("X-Evil", "a\r\nInjected: 1"), EHttpError);
}

TEST(HttpClient, ASilentPeerIsAReadTimeOut)
{
    THttpScriptPeer peer("", "", "", true);
    THttpClient client;
    // Far below the default of 5000 ms, to keep the test short. The peer's own reads wait 250 ms
    // at a time, so it also notices the stop soon afterwards.
    client.SetReadTimeout(300);
    EXPECT_THROW(client.Post("http://127.0.0.1:" + std::to_string(peer.Port()) + "/", ""), EHttpError);
}

TEST(HttpClient, BrokenAnswersAndRefusedAddressesAreErrors)
{
    // The second answer is 41 octets long and is cut to 40: the head takes 38, so "ab" arrives
    // where three octets were announced. "zz" is no hexadecimal chunk size.
    for (const std::string& answer : {std::string("SMTP ready\r\n\r\n"), Sized("200 OK", "abc").substr(0, 40),
                                      Answer("200 OK", "Transfer-Encoding: chunked\r\n", "zz\r\n"),
                                      Sized("200 OK", "not gzip", "Content-Encoding: gzip\r\n"),
                                      Sized("200 OK", std::string(2000, 'y'))}) {
        THttpScriptPeer peer(answer);
        THttpClient client;
        // Only the last answer, with 2000 octets, goes over this cap; the others have to fail for
        // their own reasons.
        client.SetMaxBodySize(1000);
        EXPECT_THROW(client.Get("http://127.0.0.1:" + std::to_string(peer.Port()) + "/"), EHttpError) << answer;
    }
    THttpClient client;
    // Besides the foreign schemes, these fail for user information, an empty host, a port above
    // 65535 and a blank in the path.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "http://user@127.0.0.1/",
                            "http:///x", "http://127.0.0.1:99999/", "http://127.0.0.1/a b"})
        EXPECT_THROW(client.Get(url), EHttpError) << url;
    EXPECT_EQ(ParseHttpUrl("https://[::1]:8443/p?q").Host, "::1");
    EXPECT_EQ(ParseHttpUrl("https://repo.example.org").Port, 443);
    // The scheme is matched without case, and a query straight after the host gets the "/" that a
    // request target needs.
    EXPECT_EQ(ParseHttpUrl("HTTP://repo.example.org?x").Target, "/?x");
}

TEST(HttpClient, PlainHttpOffLoopbackIsLoggedWithoutItsSecrets)
{
    auto logger = std::make_shared<TMemoryLogger>();
    // The logger is shared by the whole process, so it is taken out again below, before the text
    // is examined.
    SetLogger(logger);
    THttpClient client;
    client.SetBasicAuthentication("fenra", "topsecretpw");
    client.SetConnectTimeout(200);
    // A documentation address: nothing answers there.
    EXPECT_THROW(client.Post("http://192.0.2.1:9/fedora/objects/new", ""), EHttpError);
    THttpScriptPeer peer(Sized("200 OK", "ok"));
    EXPECT_EQ(client.Get("http://127.0.0.1:" + std::to_string(peer.Port()) + "/").Body, "ok");
    SetLogger(nullptr);
    const std::string log = logger->GetText();
    EXPECT_NE(log.find("unencrypted to 192.0.2.1"), std::string::npos) << log;
    // The second request also carries the password, but over loopback, which must not cause a
    // warning.
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
    EXPECT_EQ(log.find("topsecretpw"), std::string::npos);
    // Base64 can be turned back by anyone, so the encoded pair counts as a secret just like the
    // password.
    EXPECT_EQ(log.find(EncodeBase64("fenra:topsecretpw")), std::string::npos);
}

class HttpClientTls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory comes first because MakePki works in it, and it is deleted last. Both are
        // made once for the suite rather than for each test.
        dir_ = new TTempDir;
        pki_ = new TPki(MakePki(*dir_));
    }
    static void TearDownTestSuite()
    {
        delete pki_;
        delete dir_;
    }
    static TTempDir* dir_;
    static TPki* pki_;
};
TTempDir* HttpClientTls::dir_ = nullptr;
TPki* HttpClientTls::pki_ = nullptr;

TEST_F(HttpClientTls, TheChainAndTheHostNameAreChecked)
{
    {
        // The certificate is for "localhost", so the addresses below use that name and not
        // 127.0.0.1.
        THttpScriptPeer peer(Sized("201 Created", "demo:7"), pki_->localhostCert, pki_->localhostKey);
        THttpClient client;
        client.SetCAFile(pki_->caCert);
        EXPECT_EQ(client.Post("https://localhost:" + std::to_string(peer.Port()) + "/fedora/objects/new", "").Body,
                  "demo:7");
        // Without the throw-away CA the chain does not verify.
        THttpClient untrusting;
        EXPECT_THROW(untrusting.Post("https://localhost:" + std::to_string(peer.Port()) + "/", ""), EHttpError);
    }
    // A certificate for another name.
    THttpScriptPeer other(Sized("201 Created", "demo:8"), pki_->otherCert, pki_->otherKey);
    THttpClient client;
    client.SetCAFile(pki_->caCert);
    EXPECT_THROW(client.Post("https://localhost:" + std::to_string(other.Port()) + "/", ""), EHttpError);
    // Serve records a request as soon as it is complete, so an empty list shows that the client
    // gave up before sending one, headers included.
    EXPECT_TRUE(other.Requests().empty());
}

}  // namespace
}  // namespace halvex
