// The connection as the parameter readers see it: a connection fed the
// initialize response of a login (the captured one, with the server's
// parameters in its other information) answers through IParameterConnection.

#include <gtest/gtest.h>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_test_util.h"
#include "client/parameters/permissions.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"

namespace halvex {
namespace {

using namespace connection_test;
namespace tp = testing_parameters;

class ConnectionParametersTest : public ::testing::Test {
protected:
    ConnectionParametersTest()
    {
        TConnectionSettings server;
        server.Name = "main";
        server.Info = "Main library (test)";
        server.Address = "127.0.0.1";
        server.Port = 210;
        server.LoginKind = 3;
        server.UserID = "alice";
        Connection = Handler.AddConnection(server, true);
    }
    ~ConnectionParametersTest() override { SetCurrentConnectionProvider(nullptr); }

    // The captured initialize response, its other information carrying a
    // general parameter payload, as the session would decode it.
    std::unique_ptr<TXarInitializeResponse> InitializeResponse(std::vector<TBERValue> entries)
    {
        TBERValue record = DecodePDU(Capture("02-initResponse-accept-v3.ber"));
        TBERValue unit = TBERValue::Sequence(2);
        unit[1] = TBERValue::Choice(
            4, TBERValue::ExternalValue("1.2.840.10003.10.1000.24.1", tp::Payload(pkGeneral, std::move(entries))));
        record.GetAlternative()[10] = TBERValue::SequenceOf({unit});
        return std::make_unique<TXarInitializeResponse>(Connection, DecodePDU(EncodePDU(record)));
    }

    // What the connection manager does with an accepted initialize response.
    void LogIn(std::vector<TBERValue> entries)
    {
        const auto response = InitializeResponse(std::move(entries));
        ASSERT_NE(response->Parameters(), nullptr);
        Connection->SetInitializeResponse(*response);
        Connection->HandleParameterResponse(*response->Parameters());
    }

    TConnectionHandler Handler;
    TConnection* Connection = nullptr;
};

TEST_F(ConnectionParametersTest, AnswersNothingBeforeTheLoginAndTheServersParametersAfterIt)
{
    IParameterConnection& readers = *Connection;
    EXPECT_EQ(readers.GetUserID(), "alice");
    EXPECT_EQ(readers.GetInfo(), "Main library (test)");
    // No cache yet: every view is absent.
    EXPECT_EQ(readers.GetConfigurationParameter(pkGeneral, 9), nullptr);
    EXPECT_EQ(readers.GetPermissionParameter(pkGeneral, 1), nullptr);
    EXPECT_EQ(readers.GetRecordStatesParameter(pkGeneral, 14), nullptr);

    LogIn({tp::Nested(1, {tp::TItem{"OPACForm", "RequestButton", 0}, tp::TItem{"OPACForm", "HoldButton", 1}}),
           tp::Nested(14, {tp::TItem{1, 0, "Active"}, tp::TItem{7, 0, "Deleted"}, tp::TItem{9, 1, "Review"}}),
           tp::Flat(100, 1)});

    const auto permissions = readers.GetPermissionParameter(pkGeneral, 1);
    ASSERT_NE(permissions, nullptr);
    EXPECT_EQ(permissions->GetPermission("OPACForm", "RequestButton"), 0);
    EXPECT_EQ(permissions->GetPermission("OPACForm", "HoldButton"), 1);
    EXPECT_EQ(permissions->GetPermission("OPACForm", "NotListed"), 1);

    const auto states = readers.GetRecordStatesParameter(pkGeneral, 14);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetStateNumber("Review"), 9);
    std::vector<std::string> names;
    states->GetStateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Active", "Review"}));

    // Absent numbers stay absent once the cache exists.
    EXPECT_EQ(readers.GetPermissionParameter(pkGeneral, 2), nullptr);
    EXPECT_EQ(readers.GetRecordStatesParameter(pkCirculation, 14), nullptr);
    EXPECT_NE(readers.GetCirculationParameterSet(), nullptr);
}

TEST_F(ConnectionParametersTest, TheSwitchReadersReadTheCurrentConnection)
{
    LogIn({tp::Flat(100, 5)});
    EXPECT_FALSE(TCanChangePasswordFlag::IsSet());  // no provider: no current connection
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return Handler.GetCurrentConnection(); });
    EXPECT_FALSE(TCanChangePasswordFlag::IsSet());
    Handler.SetCurrentConnection(Connection);
    EXPECT_TRUE(TCanChangePasswordFlag::IsSet());
}

}  // namespace
}  // namespace halvex
