#pragma once
// The loopback fixture of the item windows' tests: a stand-in server on
// loopback made once per suite, the scripted responder, the silent search
// UI, alice (and bob where a test logs him in), and on a failure what the
// server, the searches, the Messages windows and the message boxes said.
// Also the readers of an item's stored tags.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/msg_disp_test_support.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/item_records.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {

// The id of the item with that barcode; -1 when there is none.
inline int64_t StoredItemId(server::TCatalogue& catalogue, const std::string& barcode)
{
    int64_t id = server::TItemCopy().Id;
    catalogue.WithDatabase([&](sqlite3* db) {
        server::TStatement find(db, "SELECT id FROM items WHERE barcode = ?");
        find.Bind(1, barcode);
        if (find.Step()) id = find.Int(0);
    });
    return id;
}

// The item's (4, tag) as the server keeps it; empty when absent.
inline std::string StoredItemTag(server::TCatalogue& catalogue, int64_t itemId, int tag)
{
    server::TItemCopy copy;
    copy.Id = itemId;
    catalogue.WithDatabase([&](sqlite3* db) { server::ReadItemDetails(db, copy); });
    if (!copy.Details) return "";
    for (const TBERValue& element : copy.Details->Elements) {
        const TBERValue& value = SlotOf(element, 1);
        if (SlotOf(element, 0).GetInt() != 4 || value.GetChoice() != 2 || value.GetAlternative().GetInt() != tag)
            continue;
        const TBERValue& content = SlotOf(element, 3);
        return content.GetChoice() == -2 ? std::to_string(content.GetAlternative().GetInt())
                                         : content.GetAlternative().GetText();
    }
    return "";
}

class TItemLoopbackTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { StartServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // For a suite's own SetUpTestSuite: the server with those options.
    static server::TCatalogue& StartServer(const server::TServerOptions& options = {})
    {
        server_ = new server::testing::TTestServer(options);
        return server_->Catalogue();
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        SetSearchUI(searchUI_);
    }
    void TearDown() override
    {
        if (HasFailure()) {
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
            for (const std::string& line : searchUI_->Errors) std::cerr << "search: " << line << "\n";
            for (const std::string& line : MessageLines()) std::cerr << "messages: " << line << "\n";
            for (const auto& message : Responder().Messages()) std::cerr << "box: " << message.text << "\n";
        }
        TUiTest::TearDown();
        alice_.reset();
        bob_.reset();
        SetSearchUI(nullptr);
    }

    static server::TCatalogue& Catalogue() { return server_->Catalogue(); }
    // A client logged in, with the parameter sets of those kinds read as the
    // program's login reads them.
    static std::unique_ptr<server::testing::TClient> Login(const std::string& user,
                                                           const std::string& password = "secret",
                                                           std::initializer_list<int> kinds = {pkGeneral,
                                                                                              pkCirculation})
    {
        auto client = std::make_unique<server::testing::TClient>(server_->Port(), user, password);
        for (int kind : kinds) client->Connection().RequestParameters(kind, {});
        return client;
    }
    TConnection* Connection() { return &alice_->Connection(); }
    // Every line of the open Messages windows.
    static std::vector<std::string> MessageLines() { return ::halvex::test::OpenMessageWindowLines(); }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    std::unique_ptr<server::testing::TClient> alice_;
    std::unique_ptr<server::testing::TClient> bob_;
};

}  // namespace halvex
