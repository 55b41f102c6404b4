#pragma once
// What the Check In window's tests share: the stand-in server with the
// demo desk (its clock fixed at 15 December 2026 10:00, the check-in cases
// answering "CIN-" barcodes), a connection to it logged in as the given
// user and made the current one, and the window loop turning while a reply
// is awaited, as the program has it. The server's watcher sees each request
// before the session answers it (on the server's thread).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/connect/connect_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/session.h"
#include "platform/ui/forms.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "utilities/singleton.h"

namespace halvex::checkin_testing {

inline const TDateTime kDeskNow = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

class TCheckInDesk {
public:
    using TWatcher = std::function<void(const TBERValue& pdu)>;

    explicit TCheckInDesk(TWatcher watcher = nullptr) : watcher_(std::move(watcher))
    {
        RegisterCirculationClasses();
        server::testing::FillCatalogue(stand_.Catalogue());
        server::TCirculation& desk = stand_.Catalogue().Circulation();
        desk.SetClock(kDeskNow);
        desk.LoadDemo();
        port_ = stand_.StartScripted([this](const TBERValue& pdu, server::TServerSession&, std::vector<TBERValue>&) {
            if (watcher_) watcher_(pdu);
            return false;
        });
        SetMessagePump(ui::pumpMessages);
    }
    ~TCheckInDesk()
    {
        if (connection_) handler_.FreeConnection(connection_);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetMessagePump(nullptr);
    }
    TCheckInDesk(const TCheckInDesk&) = delete;
    TCheckInDesk& operator=(const TCheckInDesk&) = delete;

    // False when the server refused the login.
    bool LogIn(const std::string& user, const std::string& password)
    {
        SetConnectionHandler(&handler_);
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Info = "Halvex demo server";
        entry.Address = "127.0.0.1";
        entry.Port = port_;
        entry.DefaultDatabase = "Default";
        connection_ = handler_.AddConnection(entry, true);
        connection_->OpenSession();
        if (!TSingleton<TConnectionManager>::Instance().Initialize(user, password, *connection_)) return false;
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        return true;
    }
    server::TCirculation& Desk() { return stand_.Catalogue().Circulation(); }
    TConnection* Connection() const { return connection_; }

private:
    TWatcher watcher_;
    connect_test::TStandInServer stand_;
    int port_ = 0;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::checkin_testing
