// The publisher lookup over the real connection to the stand-in server's
// publisher authorities: the parallel record searched once and kept, a
// publisher with only a Chinese record, the periodical fallbacks to 931 and
// 941, and the address language from the subfield it came from.

#include "client/regoffice/auth_search_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// Each test gets two fresh handlers and two logins, while the server and its demo catalogue are
// shared by the suite. A test that changes the catalogue must therefore put it back before it
// ends.
class PublisherLookupTest : public ui::testing::TUiTest {
protected:
    // Runs once before the first test, so the publisher authorities are loaded a single time and
    // every test reads the same records.
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server::AddDemoPublisherAuthorities(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        server::testing::TClient::Register();
        // Two handlers keep the logins apart: handler_ becomes the program's, while windowHandler_
        // is never installed and only holds the connection the tests pass in.
        handler_ = std::make_unique<TConnectionHandler>();
        windowHandler_ = std::make_unique<TConnectionHandler>();
        connection_ = server::testing::LogIn(*windowHandler_, server_->Port(), "alice", "secret");
        // Another connection is the program's current one: the lookup must
        // use the window's.
        other_ = server::testing::LogIn(*handler_, server_->Port(), "bob", "builder");
        handler_->SetCurrentConnection(other_);
        SetConnectionHandler(handler_.get());
    }
    void TearDown() override
    {
        // The server's log is printed only for a failed test, while the server still holds the
        // lines that belong to it.
        if (HasFailure())
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
        // The program's pointer is cleared before handler_ is destroyed. The other way round it
        // would point at a deleted handler.
        SetConnectionHandler(nullptr);
        handler_.reset();
        windowHandler_.reset();
        TUiTest::TearDown();
        // Made right after the base SetUp and released last, so the language data outlives
        // everything the test used.
        language_.reset();
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
    std::unique_ptr<TConnectionHandler> windowHandler_;
    TConnection* connection_ = nullptr;
    TConnection* other_ = nullptr;
};

TEST_F(PublisherLookupTest, TheParallelRecordIsSearchedOnce)
{
    auto lotus = TDunqZunAuthSearchManager::CreateFromNumber(connection_, std::stoll(server::kLotusEnglishNumber));
    // 9 is neither of the expected values 0 and 1, so the checks below pass only if the call
    // really wrote the language.
    std::uint8_t addressLanguage = 9;
    ASSERT_NE(lotus->GetAuthorityRecord(0, false), nullptr);
    EXPECT_EQ(lotus->GetPublisherName(0), "Lotus Press");
    EXPECT_EQ(lotus->GetPeriodicalContact(0), "Mr Chen Bo, serials");
    EXPECT_EQ(lotus->GetPeriodicalAddress(0, addressLanguage), "Serials Department, 5 Lotus Road, Beijing 100081");
    EXPECT_EQ(addressLanguage, 0);
    EXPECT_EQ(lotus->GetPeriodicalEmail(0), "serials@lotus.example");
    // From here the same manager is asked for language 1, which needs the parallel record; the
    // checks above read the English one.
    EXPECT_EQ(lotus->GetPublisherName(1), "莲花出版社");
    EXPECT_EQ(lotus->GetPeriodicalContact(1), "陈波");
    EXPECT_EQ(lotus->GetPeriodicalAddress(1, addressLanguage), "北京市 海淀区 莲花路5号 期刊部 100081");
    EXPECT_EQ(addressLanguage, 1);
    EXPECT_EQ(lotus->GetPeriodicalEmail(1), "qikan@lotus.example");
    // The parallel record stays with the manager: gone from the server, it
    // is still read.
    const int64_t chinese = server::PublisherRecord(server_->Catalogue(), server::kLotusChineseNumber);
    ASSERT_GE(chinese, 0);
    ASSERT_TRUE(server_->Catalogue().DeleteRecord(chinese));
    // The book e-mail was not asked for earlier, so this answer cannot be a kept string: it is
    // read from the record the manager still holds.
    EXPECT_EQ(lotus->GetBookEmail(1), "tushu@lotus.example");
    // A new manager has nothing kept and must search after the deletion, so it shows what language
    // 1 gives when only the English record is left.
    auto again = TDunqZunAuthSearchManager::CreateFromNumber(connection_, std::stoll(server::kLotusEnglishNumber));
    EXPECT_EQ(again->GetPublisherName(1), "莲花出版社") << "560 of the English record";
    EXPECT_EQ(again->GetPeriodicalContact(1), "Mr Chen Bo, serials") << "932 $a: no parallel record now";
    // Restores the deleted record, since the server outlives this test and whatever runs next
    // expects the demo set.
    server::AddDemoPublisherAuthorities(server_->Catalogue());
}

TEST_F(PublisherLookupTest, ChineseOnlyAndTheFallbacks)
{
    auto bamboo = TDunqZunAuthSearchManager::CreateFromNumber(connection_, std::stoll(server::kBambooChineseNumber));
    std::uint8_t addressLanguage = 9;
    // Asked in English, the Chinese record's English subfields, else its Chinese ones.
    EXPECT_EQ(bamboo->GetPublisherName(0), "Bamboo Books");
    EXPECT_EQ(bamboo->GetBookContact(0), "Mr Li");
    // Language 0 was asked for but the text is Chinese, so addressLanguage must report 1: the
    // caller learns the language of the address, not of the request.
    EXPECT_EQ(bamboo->GetPeriodicalAddress(0, addressLanguage), "上海市 徐汇区 竹林路8号 期刊组");
    EXPECT_EQ(addressLanguage, 1) << "an address from $b is split at blanks";

    auto harbour = TDunqZunAuthSearchManager::CreateFromNumber(connection_, std::stoll(server::kHarbourEnglishNumber));
    EXPECT_EQ(harbour->GetPeriodicalContact(0), "Ms Olsen");
    EXPECT_EQ(harbour->GetPeriodicalAddress(0, addressLanguage), "1 Quay Street, Harbourside, Bergen");
    // The variable still held 1 from the publisher above, so 0 shows that each call sets it anew.
    EXPECT_EQ(addressLanguage, 0);

    // A number without a record still yields a usable manager, whose getters answer with empty
    // strings. Callers can read from it without testing for a hit first.
    auto none = TDunqZunAuthSearchManager::CreateFromNumber(connection_, 4242424242);
    EXPECT_EQ(none->GetPublisherName(0), "");
    EXPECT_EQ(none->GetPeriodicalAddress(1, addressLanguage), "");
}

}  // namespace
}  // namespace halvex
