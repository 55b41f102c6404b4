// The program's serials displays against the stand-in server: the holdings
// view of the demo serial words its statements through their patterns, its
// ranges expanded unless general parameter 159 says otherwise, and Item
// Information shows an issue's units in the same words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/program_server_test_support.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/search/search_start.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/holdings_records.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

using connect_test::TStandInServer;

class SerialsDisplayServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        server_.Catalogue().SetUser({"selma", server::test_passwords::kSelma, false, "serials"});
        demo_ = server::AddDemoSerialIssues(server_.Catalogue());
        holdings_ = server::AddDemoHoldingsRecords(server_.Catalogue());
        port_ = server_.Start();
    }
    void TearDown() override
    {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TOPACHoldingsViewForm*>(component) || dynamic_cast<TItemInformationForm*>(component))
                ui::TComponent::Free(component);
        }
        app_test::TProgramServerTest::TearDown();
    }

    static void FreeHoldingsView()
    {
        if (TOPACHoldingsViewForm* form = TOPACHoldingsViewForm::Instance()) ui::TComponent::Free(form);
    }
    std::vector<std::string> StatementLines(TConnection& connection) { return StatementLines(connection, demo_.Holdings); }
    std::vector<std::string> StatementLines(TConnection& connection, int64_t holdings)
    {
        ShowHoldingsRecord(connection, std::to_string(holdings), false);
        std::vector<std::string> lines;
        TOPACHoldingsViewForm* form = TOPACHoldingsViewForm::Instance();
        if (!form || !form->GetHoldingsRecord()) return lines;
        ui::TStrings& items = form->FullTabListBox->GetItems();
        for (int i = 0; i < items.GetCount(); ++i) lines.push_back(items[i]);
        return lines;
    }

    TStandInServer server_;
    server::TDemoSerialIssues demo_;
    server::TDemoHoldings holdings_;
    int port_ = 0;
};

// Month names, ordinals, captions out of order, a field without a pattern,
// the type of unit of a supplement and an index's notes; general parameter
// 159 is absent for the librarian and 1 for the serials profile.
TEST_F(SerialsDisplayServerTest, TheHoldingsViewWordsTheStatementsThroughTheirPatterns)
{
    const struct {
        const char* User;
        const char* Password;
        const char* Range;
    } cases[] = {
        {"alice", "secret", "v. 12 no. 12-v. 13 no. 1   Dec. 2005-Jan. 2006"},
        {"selma", "issues", "v. 12-13 no. 12-1   Dec. 2005-Jan. 2006"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User);
        TConnection* connection = LogIn(port_, c.User, c.Password);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(StatementLines(*connection),
                  (std::vector<std::string>{"v. 12 no. 3   Mar. 2005", c.Range, "v. 14 no. 1/2   Jan./Feb. 2007",
                                            "2nd ed.   2006", "v. 20 2010 no. 4", "v.30 2015", " ", "Supplements",
                                            "no. 1   2005 Index", " ", "Indexes",
                                            "v. 12   2005  --Bound with v. 13 Lacks title page"}));
        EXPECT_TRUE(Responder().Messages().empty());
        FreeHoldingsView();
        Handler().FreeConnection(connection);
    }
}

// The holdings demo's serial carries bare numbers in its 863s, 864 and 865, so
// each caption shows once.
TEST_F(SerialsDisplayServerTest, TheHoldingsDemoSerialShowsEachCaptionOnce)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(StatementLines(*connection, holdings_.Main),
              (std::vector<std::string>{"v. 1-v. 4   2020-2023",
                                        "Halvex City Library\r\n      v.5-6 (2024-2025) -- v.6 incomplete", " ",
                                        "Supplements", "Special issue (2022)", "suppl. 1-suppl. 2", " ", "Indexes",
                                        "index 1   2020-2023"}));
}

TEST_F(SerialsDisplayServerTest, ItemInformationShowsTheIssuesUnitsInWords)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(demo_.Issue), "128", connection, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UnitsEdit->GetText(), "v. 12 no. 3   Mar. 2005");
}

}  // namespace
}  // namespace halvex
