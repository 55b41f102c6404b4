// A search through the real connection against yaz-ztest, a server that is
// not the system's own: its request settings, presents and records.

#include <gtest/gtest.h>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

TEST(SearchYaz, ForeignServerSearchAndPresents)
{
    connection_test::TYazZtest server;
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    {
        TConnectionHandler handler;
        TConnectionSettings entry;
        entry.Name = "ztest";
        entry.Address = "127.0.0.1";
        entry.Port = server.GetPort();
        entry.DefaultDatabase = "Default";
        TConnection* connection = handler.AddConnection(entry, true);
        ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
        TXarInitializeRequest init(connection);
        init.SetString(1, "Halvex-Client");
        auto initReply = connection->SendRequest(init);
        ASSERT_NE(connection->GetInitializeResponse(), nullptr) << initReply->ClassName();
        EXPECT_NE(connection->GetServerKind(), skHalvex);

        auto link = SearchConnectionOf(*connection);
        auto search = TAPISearch::CreateTermSearch(link, "", 20, 4, "computer");
        EXPECT_EQ(search->GetSearchRequest().GetInteger(1), 0);
        EXPECT_EQ(search->GetSearchRequest().GetInteger(2), 1);
        EXPECT_EQ(search->GetSearchRequest().GetString(5), "1.2.840.10003.5.10");
        search->Execute();
        ASSERT_EQ(search->GetState(), ssReady) << (ui->Errors.empty() ? "" : ui->Errors[0]);
        const int hits = search->GetResultCount();
        ASSERT_GT(hits, 0);
        EXPECT_FALSE(search->Failed());
        const auto last = static_cast<std::uint32_t>(std::min(hits, 21));
        for (std::uint32_t p = 1; p <= last; ++p) {
            TXarRecord* record = search->FindRecord(p);
            ASSERT_NE(record, nullptr) << p;
            EXPECT_EQ(record->GetResultSetPosition(), p);
            EXPECT_NE(record->GetMARCRecord(), nullptr) << record->ClassName();
        }
        EXPECT_FALSE(search->HasMissingRecords());
        // A record fetched again in the full element set.
        search->Refresh(2, "F");
        EXPECT_TRUE(search->FindRecord(2)->GetFullRecord());
        EXPECT_EQ(search->GetState(), ssReady);
        EXPECT_TRUE(ui->Errors.empty());
        // The result-set name was taken on the connection and is given back.
        EXPECT_EQ(connection->GetResultSetManager().GetCount(), 1);
        search.reset();
        EXPECT_EQ(connection->GetResultSetManager().GetCount(), 0);
    }
    SetMARCRecordFactory(nullptr);
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex
