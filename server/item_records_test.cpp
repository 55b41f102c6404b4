// The item defaults and item searches as yaz-client sees them.

#include <gtest/gtest.h>

#include "server/item_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::TTestServer;

// One server and one set of demo titles serve the whole suite, so record ids in titles_ hold for
// every test. A test that changed those titles would be seen by the ones run after it.
class ItemRecordsYaz : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new TTestServer();
        titles_ = AddDemoItemRecords(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // The auth command comes before the open because yaz-client sends the credentials while it
    // opens the connection. Each call is a session of its own, so a format or base set in one does
    // not carry over to the next.
    static std::string Run(const std::string& commands)
    {
        return testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() + "\n" + commands).Output;
    }
    static TTestServer* server_;
    static TDemoItemTitles titles_;
};
TTestServer* ItemRecordsYaz::server_ = nullptr;
TDemoItemTitles ItemRecordsYaz::titles_;

TEST_F(ItemRecordsYaz, TheDefaultsOfANewItem)
{
    const std::string library = Run("base DEFAULT-ITEMDEFAULTS\nformat 1.2.840.10003.5.105\nfind @attr 1=0 0\nshow 1");
    EXPECT_NE(library.find("Number of hits: 1"), std::string::npos) << library;
    EXPECT_NE(library.find("YNNNN"), std::string::npos) << library;
    const std::string holdings = Run("base DEFAULT-ITEMDEFAULTS\nformat 1.2.840.10003.5.105\nfind @attr 1=12104 " +
                                     std::to_string(titles_.PatternHoldings) + "\nshow 1");
    EXPECT_NE(holdings.find("Number of hits: 1"), std::string::npos) << holdings;
    EXPECT_NE(holdings.find(std::to_string(titles_.PatternHoldings)), std::string::npos) << holdings;
    // An id that matches no holdings record must give zero hits; there is no show, as there is
    // nothing to present.
    const std::string none = Run("base DEFAULT-ITEMDEFAULTS\nfind @attr 1=12104 999999");
    EXPECT_NE(none.find("Number of hits: 0"), std::string::npos) << none;
}

TEST_F(ItemRecordsYaz, AnItemsTitleByItsBarcode)
{
    const std::vector<TItemCopy> items = server_->Catalogue().GetCopies(titles_.Patterned).Items;
    // Stops the test before items[0] is read from an empty list.
    ASSERT_EQ(items.size(), 1u);
    const std::string found = Run("format 1.2.840.10003.5.105\nfind @attr 1=12127 @attr 7=1 " + items[0].Barcode +
                                  "\nshow 1");
    EXPECT_NE(found.find("Number of hits: 1"), std::string::npos) << found;
    // The title's record with its item under its holdings record.
    EXPECT_NE(found.find("(4,25) " + items[0].Barcode), std::string::npos) << found;
    // Tag 32 carries the parent holdings record, which shows that the item hangs there and not
    // directly under the title.
    EXPECT_NE(found.find("(4,32) " + std::to_string(titles_.PatternHoldings)), std::string::npos) << found;
}

}  // namespace
}  // namespace halvex::server
