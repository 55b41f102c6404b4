#pragma once
// The stand-in's agency requests for the agency tests: the desk's demo and
// the agency demo on a fixed clock, sam (the stacks user, agency requests
// on) logged in, and what the tests look up there.

#include <memory>
#include <string>

#include "client/circ/agency/agency_records.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/agency_requests.h"
#include "server/catalogue/bib_merge.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"

namespace halvex::agency_testing {

// The demo requests and the expiry dates in the tests are measured against this moment, so results
// do not depend on the day of the run.
inline const TDateTime kAgencyNow = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);
inline constexpr int kMain = 10000, kBranch = 10001, kCounty = 20000;

class TAgencyDesk {
public:
    // parameters: lines added to the demo's before sam logs in.
    explicit TAgencyDesk(const std::string& parameters = "")
    {
        // The classes are registered before anything is sent, because replies can be turned into
        // typed records and responses only once their classes are known.
        server::testing::TClient::Register();
        RegisterCirculationClasses();
        RegisterAgencyRequestRecordClasses();
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        // Extra parameter lines have to be loaded before the login further down, so that the
        // session starts with them.
        if (!parameters.empty()) server_.Parameters().LoadText(parameters, "agency");
        server_.Catalogue().SetUser({"sam", server::test_passwords::kSam, false, "stacks"});
        server_.Catalogue().Circulation().SetClock(kAgencyNow);
        // The County's demo requests name these titles.
        server::AddDemoMergeTitles(server_.Catalogue());
        server_.Catalogue().Circulation().LoadDemo();
        server::AddDemoAgencyRequests(server_.Catalogue());
        sam_ = std::make_unique<server::testing::TLoggedInConnection>(server_.Port(), "sam", "shelves");
        // These parameters are fetched at once, so that code asking the connection for them finds
        // values. 137 is the agency-request switch.
        Connection().RequestParameters(pkGeneral, {2, 4, 137});
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &Connection(); });
    }
    ~TAgencyDesk()
    {
        // The provider hands out sam's connection through this desk, so it is cleared before the
        // connection goes. The server is a member and outlives this body, which lets sam
        // disconnect from a running one.
        SetCurrentConnectionProvider(nullptr);
        sam_.reset();
        SetSearchUI(nullptr);
        SetDiagnosticMessageFormatter(nullptr);
    }
    TConnection& Connection() { return sam_->Connection(); }
    server::testing::TTestServer& Server() { return server_; }

    bool Logged(const std::string& text)
    {
        // The text must close the line, so whatever precedes it does not matter, but a longer
        // query or a further value after it is no match.
        for (const std::string& line : server_.Log())
            if (line.ends_with(text)) return true;
        return false;
    }
    int Count(const std::string& prefix)
    {
        int n = 0;
        // The text may stand anywhere in the line, and a line counts once however often it occurs
        // there.
        for (const std::string& line : server_.Log()) n += line.find(prefix) != std::string::npos;
        return n;
    }
    int64_t Scalar(const std::string& sql, int64_t key = -1)
    {
        // A result of -1 means that no row was found, which a COUNT(*) query never gives: it
        // answers 0. A key of -1 means that there is nothing to bind, so the statement must then
        // have no placeholder.
        int64_t value = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement query(db, sql.c_str());
            if (key != -1) query.Bind(1, key);
            if (query.Step()) value = query.Int(0);
        });
        return value;
    }
    void Exec(const std::string& sql)
    {
        server_.Catalogue().WithDatabase([&](sqlite3* db) { server::TStatement(db, sql.c_str()).Run(); });
    }
    // A demo title by its 035.
    int Title(const std::string& key)
    {
        int64_t value = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            // The key is sought in the whole stored record, and the lowest id wins when several
            // contain it. Without a match the result is -1.
            server::TStatement query(db, "SELECT id FROM records WHERE instr(marc, ?) > 0 ORDER BY id LIMIT 1");
            query.Bind(1, key);
            if (query.Step()) value = query.Int(0);
        });
        return static_cast<int>(value);
    }
    // The request a location placed for a title; -1 when none.
    int RequestOf(int location, int title)
    {
        int64_t value = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement query(db, "SELECT id FROM agency_requests WHERE requesting = ? AND record = ?");
            query.Bind(1, static_cast<int64_t>(location)).Bind(2, static_cast<int64_t>(title));
            if (query.Step()) value = query.Int(0);
        });
        return static_cast<int>(value);
    }
    // The session's location, as the location change sets it.
    bool MoveTo(int location)
    {
        TXarESChangeLocationRequest request(&Connection());
        request.SetInteger(1, location);
        auto reply = Connection().SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        // The client's own state is touched only after the server has reported success, so a
        // refused move leaves both sides at the old location.
        if (!response || response->GetOperationStatus() != 1) return false;
        TCirculationParameters& circulation = Connection().GetCirculationParameters();
        circulation.SetLocation(location);
        // The parameters and locations held by the client belong to the old location and are
        // rebuilt after the new one is set. The comparison at the end shows whether the reload
        // kept it.
        circulation.Reload();
        circulation.RebuildLocations();
        Connection().RequestParameters(pkGeneral, {4});
        return circulation.GetLocation() == location;
    }
    // A check-in at the session's location.
    std::unique_ptr<TXarCkInResponse> CheckIn(const std::string& barcode)
    {
        TXarCkInRequest in(&Connection());
        in.SetText(1, barcode);
        auto reply = Connection().SendRequest(in);
        auto* typed = dynamic_cast<TXarCkInResponse*>(reply.get());
        if (!typed) return nullptr;
        // Ownership passes to the typed pointer only once the cast has succeeded. A reply of
        // another class stays with its first owner, is freed there, and gives null.
        reply.release();
        return std::unique_ptr<TXarCkInResponse>(typed);
    }

private:
    // Members are destroyed in reverse order, so the connection would go before the server, and
    // the server before the search UI.
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    server::testing::TTestServer server_;
    std::unique_ptr<server::testing::TLoggedInConnection> sam_;
};

}  // namespace halvex::agency_testing
