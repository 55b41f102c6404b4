// The history windows on a real X server, one PNG each beside the build
// output, on their Results page against the stand-in's demo desk: the demo
// patron's transaction log and an owing patron's audit trail, and the
// transaction log's search criteria. Runs under xvfb-run; skips without a
// display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

class HistoryWindowsScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn();
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        circ_screenshot::TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(HistoryWindowsScreenshot, BothWindowsOnTheirResultsPage)
{
    TCircTransLogForm* log = TCircTransLogForm::ShowTransactionLog("", "P0023", connection_, true);
    ASSERT_EQ(log->TransactionList->GetItems().GetCount(), 5);
    log->SetBounds(log->GetLeft(), log->GetTop(), 760, 520);
    Shoot(*log, "transaction_log", 540, 360, false);
    EXPECT_EQ(log->TransLogPageControl->GetActivePage(), log->ResultsTabSheet);

    TCircAuditForm* audit = TCircAuditForm::ShowAuditTrail("", "P0006", connection_, true);
    ASSERT_GE(audit->AuditList->GetItems().GetCount(), 1);
    audit->SetBounds(audit->GetLeft(), audit->GetTop(), 900, 520);
    Shoot(*audit, "audit_trail", 540, 360, false);

    // The search criteria with the filters of the transaction log.
    TCircTransLogForm* criteria = TCircTransLogForm::ShowTransactionLog("", "", connection_, false);
    criteria->SetBounds(criteria->GetLeft(), criteria->GetTop(), 760, 560);
    Shoot(*criteria, "transaction_log_criteria", 540, 360, false);
    const TCircSearchParametersFrame& f = *criteria->SearchParametersFrame;
    ExpectTextsWhole({f.ItemBarcodeLabel, f.PatronBarcodeLabel, f.TransRefNumberLabel, f.SearchBtn, f.CloseBtn,
                      f.UseDateTimeCheckbox, f.LocationCheckBox, f.DeniedCheckBox, f.PatronInitiatedCheckBox});
}

}  // namespace
}  // namespace halvex
