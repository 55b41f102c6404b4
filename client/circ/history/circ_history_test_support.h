#pragma once
// What the history windows' tests share: the stand-in with the demo desk on
// a fixed clock (its parameters with lines of the test's own), a connection
// to it logged in and made the current one, the window loop turning while a
// reply is awaited; and hand-made transaction-log and audit lines. Header
// only: for the tests.

#include <functional>
#include <memory>
#include <string>

#include "client/connect/connect_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/translog_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/diagnostic_formatter.h"
#include "platform/ui/forms.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/singleton.h"

namespace halvex::history_testing {

// The moment the desk's clock stands at. AuditEntry's fixed stamp, 1 December 2026 at 14:30, lies
// before it.
inline const TDateTime kHistoryNow = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

class THistoryDesk {
public:
    explicit THistoryDesk(const std::string& parameters = "") : stand_(parameters)
    {
        RegisterCirculationClasses();
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
        server::testing::FillCatalogue(stand_.Catalogue());
        // The clock is set before the demo data is loaded, so whatever the loading dates by the
        // desk's clock counts from kHistoryNow and not from the day the test runs.
        stand_.Catalogue().Circulation().SetClock(kHistoryNow);
        stand_.Catalogue().Circulation().LoadDemo();
        port_ = stand_.StartScripted([](const TBERValue&, server::TServerSession&, std::vector<TBERValue>&) { return false; });
        SetMessagePump(ui::pumpMessages);
    }
    // Connections are freed while the handler and the server still exist. The hooks are then
    // emptied, because they would otherwise outlive this object and still refer to its handler and
    // connections.
    ~THistoryDesk()
    {
        for (TConnection* connection : connections_) handler_.FreeConnection(connection);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetMessagePump(nullptr);
        SetDiagnosticMessageFormatter(nullptr);
    }
    // Not copyable: the global hook holds the address of this object's handler_, and a copy would
    // free the same connections a second time.
    THistoryDesk(const THistoryDesk&) = delete;
    THistoryDesk& operator=(const THistoryDesk&) = delete;

    // A new connection of the user, made the current one; nullptr when the
    // server refused the login. port: another server's (0: this one's).
    TConnection* LogIn(const std::string& user = "alice", const std::string& password = "secret",
                       int port = 0)
    {
        SetConnectionHandler(&handler_);
        TConnectionSettings entry;
        // The name is numbered by the logins that have succeeded so far: halvex0 for the first,
        // halvex1 for the second.
        entry.Name = "halvex" + std::to_string(connections_.size());
        entry.Info = "Halvex demo server";
        entry.Address = "127.0.0.1";
        entry.Port = port ? port : port_;
        entry.DefaultDatabase = "Default";
        TConnection* connection = handler_.AddConnection(entry, false);
        connection->OpenSession();
        if (!TSingleton<TConnectionManager>::Instance().Initialize(user, password, *connection)) return nullptr;
        // From here on the destructor frees the connection, so the caller must not. The parameters
        // are requested last, when the connection is already the current one.
        connections_.push_back(connection);
        MakeCurrent(connection);
        connection->RequestParameters(pkGeneral, {});
        return connection;
    }
    // Switches between connections from LogIn. The provider keeps the bare pointer, so the
    // connection has to live until another one is made current or the desk ends.
    void MakeCurrent(TConnection* connection)
    {
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection);
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }
    server::TCirculation& Desk() { return stand_.Catalogue().Circulation(); }
    server::TCatalogue& Catalogue() { return stand_.Catalogue(); }
    int Port() const { return port_; }

private:
    // Declared first and so destroyed last: the server outlives the handler and its connections.
    connect_test::TStandInServer stand_;
    int port_ = 0;
    TConnectionHandler handler_;
    std::vector<TConnection*> connections_;
};

namespace bt = ber_tables;

// Returns a reference into seq, so assigning to the result sets the field. Fields are addressed by
// tag, not by their position in the sequence.
inline TBERValue& Field(TBERValue& seq, const TTagTable& table, int tag) { return CircFieldForWrite(seq, table, tag); }

// Writes the date as fourteen digits, in which nn stands for minutes because mm is the month:
// kHistoryNow becomes 20261215100000. Fractions of a second are lost.
inline TBERValue Stamp(TDateTime value)
{
    return TBERValue::Text(FormatDateTime("yyyymmddhhnnss", value), TTagKind::TTbString);
}

// Here the members are set by position: the identifier of the Bib-1 diagnostic set, the condition,
// then the additional text.
inline TBERValue Diagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

// A transaction line of the type at the date; fill adds fields.
inline std::unique_ptr<TXarTransLogData> LogEntry(int type, TDateTime at,
                                                  const std::function<void(TBERValue&)>& fill = nullptr,
                                                  TObject* connection = nullptr)
{
    TBERValue line = TBERValue::Sequence(bt::T183);
    Field(line, bt::T183, 1) = TBERValue::Integer(type);
    Field(line, bt::T183, 2) = TBERValue::Integer(0);
    Field(line, bt::T183, 3) = Stamp(at);
    Field(line, bt::T183, 4) = TBERValue::Integer(10000);
    Field(line, bt::T183, 6) = TBERValue::Integer(0);
    for (int tag : {16, 17, 18, 24, 36, 40}) Field(line, bt::T183, tag) = TBERValue::Integer(0);
    // Runs after the defaults, so a test can replace any of them as well as add fields: writing
    // tag 4 here overrides the 10000.
    if (fill) fill(line);
    return std::make_unique<TXarTransLogData>(connection, line);
}

// An audit line: type, fine code, amounts in cents; fill adds fields.
inline std::unique_ptr<TXarAuditData> AuditEntry(int type, int fineCode, int64_t fee, int64_t amount, int64_t balance,
                                                 const std::function<void(TBERValue&)>& fill = nullptr)
{
    TBERValue line = TBERValue::Sequence(bt::T197);
    Field(line, bt::T197, 2) = TBERValue::Integer(fineCode);
    Field(line, bt::T197, 3) = CircAmountValue(fee);
    // The date is no argument; a test that needs another one sets tag 4 again in fill, for
    // instance with Stamp.
    Field(line, bt::T197, 4) = Stamp(EncodeDateTime(2026, 12, 1, 14, 30, 0, 0));
    Field(line, bt::T197, 5) = CircAmountValue(amount);
    Field(line, bt::T197, 6) = CircAmountValue(balance);
    Field(line, bt::T197, 10) = TBERValue::Integer(type);
    Field(line, bt::T197, 11) = TBERValue::Text("P0006", TTagKind::TTbPChar);
    Field(line, bt::T197, 13) = TBERValue::Integer(10000);
    Field(line, bt::T197, 15) = TBERValue::Integer(0);
    Field(line, bt::T197, 24) = TBERValue::Integer(7);
    if (fill) fill(line);
    return std::make_unique<TXarAuditData>(line);
}

// A short form for string fields in the fill functions, of the same kind as the value of tag 11
// above.
inline TBERValue Text(const std::string& text) { return TBERValue::Text(text, TTagKind::TTbPChar); }

}  // namespace halvex::history_testing
