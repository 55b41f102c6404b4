// The client layer against a real Z39.50 server: yaz-ztest answers the
// captured initRequest with an initResponse that accepts it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"
#include "platform/net/tcp_client.h"
#include "utilities/testing/process.h"
#include "utilities/testing/yaz_ztest.h"

using namespace halvex;

namespace {

using test_support::FindProgram;

// Length of the complete BER element at the start of bytes; 0 while
// incomplete. headerLength, when given, receives the tag and length octets' count.
std::size_t CompleteElementLength(const std::string& bytes, std::size_t* headerLength = nullptr) {
    std::size_t at = 0;
    auto octet = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) return 0;
    if ((octet(at++) & 0x1F) == 0x1F) {
        while (at < bytes.size() && (octet(at) & 0x80) != 0) ++at;
        if (at++ >= bytes.size()) return 0;
    }
    if (at >= bytes.size()) return 0;
    unsigned char first = octet(at++);
    std::size_t length = first;
    if (first == 0x80) return 0;  // indefinite: not what yaz-ztest sends here
    if (first > 0x80) {
        std::size_t count = first & 0x7F;
        if (count > 4 || at + count > bytes.size()) return 0;
        length = 0;
        for (std::size_t i = 0; i < count; ++i) length = (length << 8) | octet(at++);
    }
    if (headerLength != nullptr) *headerLength = at;
    return bytes.size() >= at + length ? at + length : 0;
}

// The contents of the first direct child with a one-octet tag, or nullopt.
std::optional<std::string> Child(const std::string& element, unsigned char tag) {
    std::size_t header = 0;
    std::size_t total = CompleteElementLength(element, &header);
    std::size_t at = header;
    while (at < total) {
        std::string rest = element.substr(at, total - at);
        std::size_t childHeader = 0;
        std::size_t childLength = CompleteElementLength(rest, &childHeader);
        if (childLength == 0) return std::nullopt;
        if (static_cast<unsigned char>(rest[0]) == tag) return rest.substr(childHeader, childLength - childHeader);
        at += childLength;
    }
    return std::nullopt;
}

using test_support::TYazZtest;

TEST(YazZtest, InitRequestGetsInitResponse) {
    std::string program = FindProgram("yaz-ztest");
    if (program.empty()) GTEST_SKIP() << "yaz-ztest is not installed";
    std::ifstream file(std::string(HALVEX_SHARED_DATA) + "/z3950/01-initRequest-idPass-alice-secret.ber",
                       std::ios::binary);
    ASSERT_TRUE(file) << "missing capture";
    std::string request((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(CompleteElementLength(request), request.size());

    TYazZtest server;
    ASSERT_TRUE(server.Start());  // returns once it listens

    TTcpClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(server.GetPort());
    client.SetConnectTimeout(2000);
    client.SetReadTimeout(250);
    client.Connect();
    client.Write(request);
    std::string reply;
    for (int i = 0; i < 40 && CompleteElementLength(reply) == 0; ++i) {
        client.ReadFromStack(true, 250);
        reply += client.ExtractInputBuffer();
    }
    ASSERT_NE(CompleteElementLength(reply), 0u) << "no complete reply";
    EXPECT_EQ(CompleteElementLength(reply), reply.size());
    // initResponse is [21] constructed (0xB5); its result [12] BOOLEAN says accepted.
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0xB5) << "not an initResponse";
    std::optional<std::string> result = Child(reply, 0x8C);
    ASSERT_TRUE(result.has_value()) << "initResponse without result";
    EXPECT_EQ(result->size(), 1u);
    EXPECT_NE(result->front(), '\0') << "init was rejected";
    client.Disconnect();
}

}  // namespace
