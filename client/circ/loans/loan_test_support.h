#pragma once
// What the loans tests share: a stand-in desk with the loans demo (lines of
// the Main and the County Library, agency requests and the auto-deny
// switch on), logged in as alice with the parameters the window reads, and
// reads of the server's tables.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex::loan_testing {

class TLoansDesk {
public:
    // moreParameters: further parameter lines for the desk's server.
    explicit TLoansDesk(const std::string& moreParameters = std::string())
    {
        RegisterCirculationClasses();
        server_.Parameters().LoadText("0 137 tree 1\n0 166 tree 1\n" + moreParameters, "loans");
        server_.Catalogue().Circulation().LoadDemo();
        connection_ = server::testing::LogIn(handler_, server_.Port(), "alice", "secret", "DEFAULT");
        connection_->RequestParameters(0, {2, 3, 4, 9, 17, 23, 137, 166, 179, 185});
    }
    TConnection* Connection() { return connection_; }
    int Port() { return server_.Port(); }
    // The desk's own handler, for tests that make it the program's.
    TConnectionHandler& Handler() { return handler_; }
    int64_t Number(const std::string& sql, const std::string& bound = std::string())
    {
        int64_t value = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            if (!bound.empty()) s.Bind(1, bound);
            if (s.Step()) value = s.Int(0);
        });
        return value;
    }
    std::vector<std::string> Texts(const std::string& sql)
    {
        std::vector<std::string> texts;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, sql.c_str());
            while (s.Step()) texts.push_back(s.Text(0));
        });
        return texts;
    }
    std::string AnItemBarcode()
    {
        const auto found = Texts("SELECT barcode FROM items ORDER BY barcode LIMIT 1");
        return found.empty() ? std::string() : found.front();
    }

private:
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::loan_testing
