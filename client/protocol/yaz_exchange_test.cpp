// The messages against a real server: a session with yaz-ztest over TCP,
// every request built by our classes, every answer read by our factory.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/close_message.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/sort_messages.h"
#include "utilities/testing/process.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using test_support::FindProgram;

// Its scan reads our word list "dummy-words".
class TYazServer : public test_support::TYazZtest {
public:
    bool Start()
    {
        return StartListening(std::string(HALVEX_SOURCE_DIR) + "/client/protocol/testdata/dummy-words");
    }
};

class TConnection : public TObject {
public:
    ~TConnection() override
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Connect(int port)
    {
        // The server may not be listening yet, so up to 100 attempts are made with pauses of 50
        // ms, about five seconds in all. Each attempt takes a new socket, since one whose connect
        // failed cannot be relied on for another try.
        for (int attempt = 0; attempt < 100; ++attempt) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                // A server that stays silent for five seconds makes recv fail, so Exchange returns
                // nullptr and the test does not hang.
                timeval timeout{5, 0};
                ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
                return true;
            }
            ::close(fd_);
            // Marks the socket as closed, so the destructor does not close the same number again
            // after the last failed attempt.
            fd_ = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Sends the request and returns the response object for the answer.
    std::unique_ptr<TXarPDU> Exchange(const TXarPDU& request)
    {
        const std::string octets = request.Encode();
        // MSG_NOSIGNAL turns a connection closed by the server into an error return where SIGPIPE
        // would end the test program. A partial send counts as a failure too.
        if (::send(fd_, octets.data(), octets.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(octets.size())) return nullptr;
        std::string reply;
        int64_t total = -1;
        char chunk[4096];
        // TCP keeps no message boundaries, so octets are gathered until they form one whole BER
        // element; a reply of 10000 octets takes at least three reads of 4096.
        while (!BERElementComplete(reply, total)) {
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            // Zero means that the server closed the connection, a negative value an error or the
            // timeout; either way the element stays incomplete.
            if (got <= 0) return nullptr;
            reply.append(chunk, static_cast<size_t>(got));
        }
        return TXarPDU::CreateFromData(this, DecodePDU(reply));
    }

private:
    int fd_ = -1;
};

// Gives nullptr for a failed exchange as well as for an answer of another class, so one check
// covers both. The pointer is borrowed: the reply variable must stay alive while it is used.
template <class T>
T* As(const std::unique_ptr<TXarPDU>& pdu)
{
    return dynamic_cast<T*>(pdu.get());
}

// The steps form one session and build on each other: present and sort use the result set the
// search names "1", and the range check needs its hit count.
TEST(YazExchange, SessionWithEveryStandardMessage)
{
    const std::string program = FindProgram("yaz-ztest");
    if (program.empty()) GTEST_SKIP() << "yaz-ztest is not installed";
    TYazServer server;
    ASSERT_TRUE(server.Start());
    const int port = server.GetPort();
    TConnection connection;
    ASSERT_TRUE(connection.Connect(port));

    TXarInitializeRequest init(&connection);
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    init.SetBit(8, 2, true);
    init.SetBit(10, 2, true);
    auto initReply = connection.Exchange(init);
    auto* initResponse = As<TXarInitializeResponse>(initReply);
    ASSERT_NE(initResponse, nullptr);
    EXPECT_TRUE(initResponse->GetResult());
    EXPECT_TRUE(initResponse->TestBit(0, 2));  // search
    EXPECT_TRUE(initResponse->TestBit(1, 2));  // present
    EXPECT_EQ(initResponse->GetConnection(), &connection);

    TXarSearchRequest search(&connection);
    search.SetString(1, "1");
    search.SetString(2, "Default");
    TXarAttributesPlusTerm& term = search.GetSimpleTerm();
    term.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
    term.GetTerm().SetText("computer");
    auto searchReply = connection.Exchange(search);
    auto* searchResponse = As<TXarSearchResponse>(searchReply);
    ASSERT_NE(searchResponse, nullptr);
    EXPECT_TRUE(searchResponse->GetSearchStatus());
    const int hits = searchResponse->GetInteger(1);
    // More than two hits are needed because the present below takes records 1 and 2 and expects 3
    // as the next position.
    EXPECT_GT(hits, 2);

    TXarPresentRequest present(&connection);
    present.SetResultSetId("1");
    present.SetInteger(1, 1);
    present.SetInteger(2, 2);
    present.SetPreferredRecordSyntax("1.2.840.10003.5.10");
    auto presentReply = connection.Exchange(present);
    auto* presentResponse = As<TXarPresentResponse>(presentReply);
    ASSERT_NE(presentResponse, nullptr);
    EXPECT_EQ(presentResponse->GetInteger(1), 2);
    EXPECT_EQ(presentResponse->GetInteger(2), 3);
    auto record = presentResponse->GetRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetRecordSyntax(), "1.2.840.10003.5.10");
    // The record is bound to the connection and not to the response that delivered it.
    EXPECT_EQ(record->GetOwner(), &connection);

    // The same request object is used again, keeping its result set and record syntax. With 20
    // hits it would ask for one record from position 70, past the end of the set.
    present.SetInteger(1, hits + 50);
    present.SetInteger(2, 1);
    auto outOfRange = connection.Exchange(present);
    auto* refused = As<TXarPresentResponse>(outOfRange);
    ASSERT_NE(refused, nullptr);
    // The refusal still arrives as a present response, with one diagnostic in place of records.
    ASSERT_EQ(refused->GetInteger(4), 1);
    EXPECT_EQ(refused->GetDiagnostic(0)->GetCondition(), 13);

    TXarScanRequest scan(&connection);
    scan.SetString(1, "Default");
    scan.GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
    scan.GetTerm().GetTerm().SetText("computer");
    scan.SetInteger(2, 5);
    scan.SetInteger(3, 1);
    auto scanReply = connection.Exchange(scan);
    // Checked by itself first, because the failure message of the next assertion dereferences the
    // reply.
    ASSERT_NE(scanReply, nullptr);
    auto* scanResponse = As<TXarScanResponse>(scanReply);
    ASSERT_NE(scanResponse, nullptr) << scanReply->ClassName() << "\n" << DumpValue(scanReply->GetPDURecord(), PDUEntry());
    EXPECT_EQ(scanResponse->GetScanStatus(), 0);
    ASSERT_EQ(scanResponse->GetEntryCount(), 5);
    // testdata/dummy-words: the server's word list with its hit counts
    EXPECT_EQ(scanResponse->GetEntry(0)->GetText(), "COMPUTER");
    EXPECT_EQ(scanResponse->GetEntry(0)->GetGlobalOccurrences(), 15);
    EXPECT_EQ(scanResponse->GetEntry(4)->GetText(), "DINOSAURS");

    TXarSortRequest sort(&connection);
    // Sorting reads set "1" and names its result "2", so the set of the search is not the target.
    sort.AddInputResultSet("1");
    sort.SetSortedResultSetName("2");
    sort.AddSortKey("1.2.840.10003.3.1", 4, true);
    auto sortReply = connection.Exchange(sort);
    auto* sortResponse = As<TXarSortResponse>(sortReply);
    ASSERT_NE(sortResponse, nullptr);
    EXPECT_EQ(sortResponse->GetSortStatus(), 0);

    auto close = TXarClose::CreateRequest(&connection);
    // The answer to a close is a close as well, so the same class is used for both directions.
    auto closeReply = connection.Exchange(*close);
    auto* closeResponse = As<TXarClose>(closeReply);
    ASSERT_NE(closeResponse, nullptr);
}

}  // namespace
}  // namespace halvex
