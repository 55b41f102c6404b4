#pragma once
// Test support of the receipts: settings and data folders of the test's own
// (through the language fixture), the recording printer installed as the
// receipt printer, failures caught instead of shown; and a connection to the
// stand-in server over loopback, logged in as alice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/connect/connect_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"

namespace halvex::receipts_test {

class TReceiptTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        language = std::make_unique<testing_support::TLanguageFixture>();
        printer = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer);
        SetReceiptFailureReporter([this](const std::string& text) { failures.push_back(text); });
    }
    void TearDown() override
    {
        SetReceiptFailureReporter(nullptr);
        SetReceiptPrinter(nullptr);
        TUiTest::TearDown();
        language.reset();
    }

    std::unique_ptr<testing_support::TLanguageFixture> language;
    std::shared_ptr<TRecordingReceiptPrinter> printer;
    std::vector<std::string> failures;
};

// A connection of the handler to a stand-in server on the port, logged in
// as alice the way the connection manager logs in: the parameters arrive
// with the server's answer. The handler's current connection.
inline TConnection* LogInAsAlice(TConnectionHandler& handler, int port)
{
    TConnectionSettings entry;
    entry.Name = "halvex";
    entry.Info = "Halvex demo server";
    entry.Address = "127.0.0.1";
    entry.Port = port;
    entry.DefaultDatabase = "Default";
    TConnection* connection = handler.AddConnection(entry, true);
    connection->OpenSession();
    if (!TSingleton<TConnectionManager>::Instance().Initialize("alice", "secret", *connection))
        ADD_FAILURE() << "no login at the stand-in server";
    return connection;
}

// The stand-in server with the demo parameters and a client connection to
// it, logged in; the connection is the handler's current one.
class TDemoConnection {
public:
    TDemoConnection() { connection_ = LogInAsAlice(handler_, server_.Start()); }
    TConnection& Connection() { return *connection_; }

private:
    connect_test::TStandInServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::receipts_test
