// "Add Pattern" over the real connection: the saved pattern lands under the
// title's next linking number and the bulk window reads its page again;
// a refusal is shown and the page stays.
#include "client/acqz/serials/add_bulk_pattern.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/bulk_serials_test_support.h"

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/halvex_grid.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// The bulk window as the manager sees it.
class TPatternPage : public IAddBulkPatternWindow {
public:
    // The connection is borrowed: the test passes the one its session owns, and the page must not
    // outlive it.
    explicit TPatternPage(TConnection* connection) : connection_(connection) {}
    TConnection* GetPatternConnection() override { return connection_; }
    // Keeps the forced flag of each call, so a test can check both how often the page was read and
    // how.
    void RefreshPage(bool forced) override { Refreshes.push_back(forced); }
    std::vector<bool> Refreshes;

private:
    TConnection* connection_;
};

class AddBulkPatternLoopback : public TBulkSerialsLoopbackTest {
protected:
    // Types the rows into the window the manager shows and saves them.
    void ExpectPattern(std::vector<std::pair<std::string, std::string>> rows)
    {
        // The handler runs later, while AddPattern is showing the window, so the rows are captured
        // by value and ExpectPattern has to be called before AddPattern.
        Responder().ExpectForm("TAddBulkPatternForm", [rows](ui::TForm& form) {
            auto& pattern = static_cast<TAddBulkPatternForm&>(form);
            for (size_t i = 0; i < rows.size(); ++i) {
                // A new form already has one empty row, so three pairs take two clicks on Add.
                if (i > 0) pattern.AddBtnClick();
                // Add leaves the grid editing the new row's code; the editor is closed before the
                // cells are written directly.
                pattern.PatternGrid->SetEditorMode(false);
                const int row = static_cast<int>(i) + 1;
                pattern.PatternGrid->OnSetEditData(pattern.PatternGrid, 0, row, TVariant(rows[i].first));
                pattern.PatternGrid->OnSetEditData(pattern.PatternGrid, 1, row, TVariant(rows[i].second));
            }
            pattern.SaveBtnClick();
        });
    }
};

TEST_F(AddBulkPatternLoopback, APatternSavedGoesUnderTheNextLinkAndTheWindowRefreshes)
{
    TPatternPage page(&session_->Connection());
    TAddBulkPatternManager manager;
    ExpectPattern({{"a", "v."}, {"b", "no."}, {"i", "(year)"}});
    manager.AddPattern(&page, demo_.ControlNumber);
    // Exactly one refresh, and not a forced one.
    EXPECT_EQ(page.Refreshes, std::vector<bool>{false});
    EXPECT_TRUE(Responder().Messages().empty());
    const std::vector<server::TBulkPatternRow> rows = server::BulkPatternRows(server_->Catalogue(), demo_.Title);
    ASSERT_EQ(rows.size(), 3u);
    // The title starts with two patterns, so the new one gets linking number 3.
    EXPECT_EQ(rows[2].Link, 3);
    // The server puts subfield 8 with the link in front of the typed subfields. The literal is
    // split because a hex escape would otherwise swallow the hex digits after it, such as 83 or a.
    EXPECT_EQ(rows[2].Data853, "\x1f" "83\x1f" "av.\x1f" "bno.\x1f" "i(year)");
}

TEST_F(AddBulkPatternLoopback, ARefusedPatternIsShownAndThePageStays)
{
    TPatternPage page(&session_->Connection());
    TAddBulkPatternManager manager;
    ExpectPattern({{"a", "v."}});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    // The manager takes the key as it is; the refusal comes back from the server.
    manager.AddPattern(&page, "999999");
    EXPECT_TRUE(page.Refreshes.empty());
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("There is no title 999999"), std::string::npos)
        << Responder().Messages()[0].text;
    EXPECT_EQ(server::BulkPatternRows(server_->Catalogue(), demo_.Title).size(), 2u);
}

}  // namespace
}  // namespace halvex
