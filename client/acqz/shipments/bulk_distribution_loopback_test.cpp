// The customer's distribution from bulk serials check-in over the real
// connection: the copies the server keeps stay ticked, its diagnostics are
// listed, and an answer without ids or an aborted one leaves the rows.
#include "client/acqz/shipments/bulk_distribution.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "client/acqz/serials/bulk_serials_distribute_form.h"
#include "client/acqz/serials/bulk_serials_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/bulk_serials.h"
#include "server/sql_statement.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

class BulkDistributionLoopback : public TBulkSerialsLoopbackTest {
protected:
    void TearDown() override
    {
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
        TBulkSerialsLoopbackTest::TearDown();
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }
    // Only order line 5550 ticked and only its first issue: three copies.
    TBulkSerialsCheckinForm& OpenFirstIssue()
    {
        TBulkSerialsCheckinForm& window = Open();
        for (int row = 0; row < window.OrdersTree->GetRootNodeCount(); ++row)
            Tick(window.OrdersTree, row, TBulkSerialsCheckinForm::CellText(window.OrdersTree, row, 1) == "5550-1");
        for (int row = 0; row < window.ExpectedIssuesTree->GetRootNodeCount(); ++row)
            if (TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, row, 4) == "BULK supplement")
                Tick(window.ExpectedIssuesTree, row, false);
        return window;
    }
    // refusal: the error box expected after the quantity; none when empty.
    void Distribute(TBulkSerialsCheckinForm& window, const std::string& quantity, const std::string& refusal = {})
    {
        Responder().ExpectForm("TBulkSerialsDistributeForm", [quantity](ui::TForm& form) {
            auto& asked = static_cast<TBulkSerialsDistributeForm&>(form);
            asked.QuantityEdit->SetText(quantity);
            asked.DistributeBtnClick();
        });
        if (!refusal.empty()) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
        window.DistributeButtonClick();
    }
};

TEST_F(BulkDistributionLoopback, TheKeptCopiesStayAndTheServersDiagnosticsAreListed)
{
    TBulkSerialsCheckinForm& window = OpenFirstIssue();
    ASSERT_EQ(window.TotalData->GetCaption(), "3");
    // Five asked of an issue with two expected copies: both kept, and why
    // not more is said.
    Distribute(window, "5");
    EXPECT_EQ(window.TotalData->GetCaption(), "2");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("has 2 expected copies"), std::string::npos) << Messages()[0];
}

TEST_F(BulkDistributionLoopback, NoIdsOrAnAbortedAnswerLeaveTheRows)
{
    TBulkSerialsCheckinForm& window = OpenFirstIssue();
    // An issue without expected copies left: success, no ids.
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement(db, "UPDATE bulk_copies SET status = 1 WHERE issue = ?").Bind(1, demo_.ExpectedIssue).Run();
    });
    Distribute(window, "2");
    EXPECT_EQ(window.TotalData->GetCaption(), "3");
    EXPECT_EQ(Messages().size(), 1u);
    while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);

    // Aborted: the failure box alone, not the diagnostics it also carries.
    server::SetBulkDistributionAborted(server_->Catalogue());
    Distribute(window, "2", "A failure response was received without diagnostics.");
    EXPECT_EQ(window.TotalData->GetCaption(), "3");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace halvex
