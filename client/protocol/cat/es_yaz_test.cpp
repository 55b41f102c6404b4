// The Update service against a real server: yaz-ztest on a loopback port,
// the request built by our classes, sent through our TCP client and the
// codec, the answer read by our factory and validator.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/init_messages.h"
#include "platform/net/tcp_client.h"
#include "utilities/testing/process.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using test_support::FindProgram;
using TYazServer = test_support::TYazZtest;

// The exchange the connection layer will do: one request out, read until
// the BER element is complete, decode, make the response object.
class TDirectExchange : public TObject {
public:
    // The server process may not be listening yet, so a failed attempt is repeated after 50 ms.
    // After 100 failures, at least 5 s of pauses, the method gives up with false instead of
    // letting the exception out.
    bool Connect(int port)
    {
        client_.SetHost("127.0.0.1");
        client_.SetPort(port);
        client_.SetReadTimeout(5000);
        for (int attempt = 0; attempt < 100; ++attempt) {
            try {
                client_.Connect(2000);
                return true;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }
    // Sends one encoded request and collects bytes until they form a whole BER element, since TCP
    // may deliver an answer in several pieces. The 5000 limit applies to each read, so an answer
    // arriving in pieces can take longer in total. Passing this to the factory makes the exchange
    // object the connection that the response reports.
    std::unique_ptr<TXarPDU> Exchange(const TXarPDU& request)
    {
        client_.Write(request.Encode());
        std::string reply;
        int64_t total = -1;
        while (!BERElementComplete(reply, total)) {
            if (client_.ReadFromStack(true, 5000) == 0) return nullptr;  // nothing within 5 s
            reply += client_.ExtractInputBuffer();
        }
        return TXarPDU::CreateFromData(this, DecodePDU(reply));
    }

private:
    TTcpClient client_;
};

// Each test runs with its own server and a connection on which Init has already succeeded, so a
// test body can send its Extended Services request at once.
class ESUpdateYaz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks up the response class that the dynamic_casts in the tests expect, so it comes
        // before any answer is read.
        RegisterExtendedServicesClasses();
        const std::string program = FindProgram("yaz-ztest");
        // A skip in SetUp also keeps the test body from running, so a machine without the program
        // reports a skip and not a failure.
        if (program.empty()) GTEST_SKIP() << "yaz-ztest is not installed";
        ASSERT_TRUE(server_.Start());
        const int port = server_.GetPort();
        ASSERT_TRUE(connection_.Connect(port));
        TXarInitializeRequest init(&connection_);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        init.SetBit(10, 2, true);  // extended services
        auto reply = connection_.Exchange(init);
        auto* response = dynamic_cast<TXarInitializeResponse*>(reply.get());
        ASSERT_NE(response, nullptr);
        ASSERT_TRUE(response->GetResult());
    }

    // Members are destroyed in reverse order, so the connection goes away before the server it
    // talks to.
    TYazServer server_;
    TDirectExchange connection_;
};

// No action is set here, so the insert relies on the default of the request class. The response,
// package and update views all belong to reply, which has to stay alive until the last check.
TEST_F(ESUpdateYaz, InsertIsDoneWithTaskPackage)
{
    TXarESUpdateRequest request(&connection_, "Default");
    request.SetString(3, "Record insert operation");
    request.AddSuppliedText("", "1.2.840.10003.5.109.10", "<record><title>halvex</title></record>");
    auto reply = connection_.Exchange(request);
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    ASSERT_NE(response, nullptr) << (reply ? DumpValue(reply->GetPDURecord(), PDUEntry()) : "no answer");
    EXPECT_EQ(response->GetOperationStatus(), 1);
    EXPECT_EQ(response->GetConnection(), &connection_);
    TXarTaskPackageRecord* package = response->GetTaskPackage();
    ASSERT_NE(package, nullptr) << DumpValue(response->GetPDURecord(), PDUEntry());
    EXPECT_EQ(package->GetPackageType(), kUpdatePackageOid);
    const TXarUpdateTaskPackage& update = package->AsUpdate();
    EXPECT_EQ(update.GetUpdateStatus(), 1);
    // Fatal on purpose: the next line reads record 0, which needs a count of 1.
    ASSERT_EQ(update.GetRecordCount(), 1);
    EXPECT_EQ(update.GetRecord(0).GetRecordStatus(), 1);
    TExtendedServicesValidator validator(response);
    EXPECT_TRUE(validator.GetSuccess());
    EXPECT_TRUE(validator.GetRecordProcessed());
    EXPECT_TRUE(validator.GetMessages().empty());
}

// The validator turns a failure into a general message, code 000000, followed by the server's
// diagnostic padded to six digits, so 109 appears as 000109.
TEST_F(ESUpdateYaz, RefusedUpdateBecomesMessages)
{
    // yaz-ztest refuses an update of database "fault" with a diagnostic
    TXarESUpdateRequest request(&connection_, "fault");
    request.SetAction(TXarESUpdateRequest::uaDelete);
    request.AddSuppliedText("", "1.2.840.10003.5.109.10", "<record/>");
    auto reply = connection_.Exchange(request);
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    ASSERT_NE(response, nullptr);
    TExtendedServicesValidator validator(response);
    EXPECT_FALSE(validator.GetSuccess()) << DumpValue(response->GetPDURecord(), PDUEntry());
    // operation status 3 with diagnostic 109 (database unavailable)
    EXPECT_EQ(response->GetOperationStatus(), 3);
    EXPECT_EQ(validator.GetMessageCodes(), (std::vector<std::string>{"000000", "000109"}));
    EXPECT_EQ(validator.GetMessages()[0], "Extended Services Request failed");
    EXPECT_TRUE(validator.HasDiagnostic(109));
}

}  // namespace
}  // namespace halvex
