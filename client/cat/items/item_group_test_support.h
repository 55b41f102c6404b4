/*
 * Runs a server, a connection handler and a logged-in client in one process, so that tests can
 * change items through the client and check the result from either side. SetUp installs the global
 * hooks and demo data before the login, and TearDown takes the hooks out again. Title, Groups and
 * Statuses read through the client's connection, while IdOf and the lock checks ask the server's
 * catalogue directly. The client reads share connection_, and Title also keeps its latest search
 * in search_.
 */
#pragma once
// The fixture of the batch-run and group tests: the stand-in server with
// the demo circulation data and AddBatchItemDemo's titles, alice logged in
// and current, and what the tests read back through the client (a title's
// OPAC record, the groups and statuses of its items).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::test {

class TBatchItemDemoTest : public ui::testing::TUiTest {
protected:
    explicit TBatchItemDemoTest(const std::string& folder) : folders_(folder) {}
    void SetUp() override
    {
        TUiTest::SetUp();
        // A failed assertion leaves SetUp at once, so connection_ can still be null when TearDown
        // runs; TearDown therefore does not touch it.
        ASSERT_TRUE(folders_.Made());
        SetSearchUI(searchUI_);
        // Groups and Statuses cast what they read to TItemRecord, so the class is installed before
        // any item is fetched.
        InstallItemRecordClass();
        server::testing::TClient::Register();
        server_.Catalogue().Circulation().LoadDemo();
        demo_ = server::AddBatchItemDemo(server_.Catalogue());
        // The handler is made the global one before the login adds a connection to it, and the new
        // connection then becomes its current one.
        SetConnectionHandler(&handler_);
        connection_ = LogIn("alice");
        handler_.SetCurrentConnection(connection_);
    }
    void TearDown() override
    {
        // The search goes first, while the connection it was made on and the search UI are still
        // there.
        search_.reset();
        SetConnectionHandler(nullptr);
        UninstallItemRecordClass();
        SetSearchUI(nullptr);
        // The server's log is printed only for a failed test, where it helps to find the cause.
        if (HasFailure())
            for (const std::string& line : server_.Log()) std::cerr << "server: " << line << "\n";
        TUiTest::TearDown();
    }
    // A further connection of the fixture's handler, with its parameters.
    TConnection* LogIn(const std::string& user)
    {
        TConnection* connection = server::testing::LogIn(handler_, server_.Port(), user, "secret");
        connection->RequestParameters(pkGeneral, {});
        connection->RequestParameters(pkCirculation, {});
        return connection;
    }
    server::TCatalogue& Catalogue() { return server_.Catalogue(); }
    // The title's OPAC record with its items (an object offering IOPACRecord).
    TObject* Title(int64_t id)
    {
        // Each call runs a new search, so saves made since the last call are seen. Holding it in a
        // member keeps it alive after the return, but the next call replaces it; do not use a
        // record from an earlier call after that.
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 5, 12101, std::to_string(id));
        search_->Execute();
        // Null when the title is not found, which CreateGroups and Groups both accept.
        if (search_->GetResultCount() < 1) return nullptr;
        search_->Refresh(1, "F");
        return dynamic_cast<TObject*>(search_->FindRecord(1));
    }
    // Element 194 of each item of the title, by barcode.
    std::map<std::string, int32_t> Groups(int64_t title)
    {
        // Empty when the title has no OPAC record; of two items with the same barcode the later
        // one would stand.
        std::map<std::string, int32_t> groups;
        auto* opac = dynamic_cast<IOPACRecord*>(Title(title));
        if (!opac) return groups;
        auto items = opac->GetItemIterator();
        for (items->First(); !items->IsDone(); items->Next())
            if (auto* item = dynamic_cast<TItemRecord*>(items->CurrentItem()))
                groups[item->GetBarcode()] = item->GetGroupID();
        return groups;
    }
    int32_t IdOf(int64_t title, const std::string& barcode)
    {
        for (const server::TItemCopy& item : Catalogue().GetCopies(title).Items)
            if (item.Barcode == barcode) return static_cast<int32_t>(item.Id);
        // No item id matches -1, so a mistyped barcode shows up as a mismatch in the test's
        // comparison.
        return -1;
    }
    bool Locked(int64_t id) { return Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Item, id); }
    bool AnyLocked(int64_t title)
    {
        for (const server::TItemCopy& item : Catalogue().GetCopies(title).Items)
            if (Locked(item.Id)) return true;
        return false;
    }
    // The item as the server gives it now: its status codes, in order.
    std::vector<int> Statuses(int64_t id)
    {
        auto item = MakePartial<TItemRecord>();
        item->SetItemID(static_cast<int32_t>(id));
        // The messages go to a sink of their own, so this read adds no lines to messages_, which
        // tests check for being empty. The item is opened but never locked.
        TRecordManager reader(SearchConnectionOf(*connection_), std::move(item), std::make_shared<TMessageSink>());
        reader.OpenRecord();
        std::vector<int> codes;
        if (auto* read = dynamic_cast<TItemRecord*>(reader.GetRecord()))
            for (int i = 1; i <= read->GetStatusCount(); ++i) codes.push_back(read->GetStatus(i)->GetCode());
        return codes;
    }

    testing_support::TTemporaryUserFolders folders_;
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    TItemUpdateFakes fakes_;
    // Members are destroyed in reverse order, so the search and the handler with its connections
    // go before the server they talk to.
    server::testing::TTestServer server_;
    server::TBatchItemDemo demo_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TAPISearchPtr search_{nullptr, nullptr};
    std::shared_ptr<TMessageLines> messages_ = std::make_shared<TMessageLines>();
};

}  // namespace halvex::test
