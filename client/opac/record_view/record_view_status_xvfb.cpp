// The Statuses tab of View Record on a real X server over the stand-in
// server: a screenshot of the demonstration title's second order line, and
// from the tabs by keyboard alone: Tab to the order lines, Down to the
// second line, Tab to the invoices' ">" and Space pages to the next invoice.
// And the window's popup menu by keyboard: the menu key on the Full tab's
// grid, the arrows to "Bib Requests" and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/shell/data_modules.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/record_view/record_view_status_frame.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/search_test_support.h"
#include "components/currency_controller.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/server_test_support.h"
#include "client/opac/record_view/record_view_xvfb_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealStatusTabTest : public opac_test::TRealRecordViewTest {
protected:
    TRealStatusTabTest() : TRealRecordViewTest(false) {}
    void SetUp() override
    {
        TRealRecordViewTest::SetUp();
        // Amounts in dollars, as the server's currency formats give them.
        controller_.LoadFormats({{std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        InstallSharedCurrencyController(&controller_);
        title_ = server::AddDemoRecordViewTitles(server_.Catalogue());
    }
    void TearDown() override
    {
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        InstallSharedCurrencyController(nullptr);
        TRealRecordViewTest::TearDown();
    }
    // The demonstration title shown on a tab (the Statuses tab unless told).
    TOPACRecordViewForm* ShowStatuses(int tab = rvpStatuses)
    {
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "DEFAULT", 1, 12101,
                                                   std::to_string(title_));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        manager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
        manager_->GetMARCRecord(1);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        form->SetSearch(manager_, 1, false);
        // Shown, the window goes to its start tab; the tab wanted comes after.
        EXPECT_TRUE(ui::testing::ShowAndWait(*form));
        form->RecordViewPage->SetActivePageIndex(tab);
        ui::testing::ProcessEvents();
        return form;
    }

    TCurrencyController controller_;
    std::shared_ptr<ISearchManager> manager_;
    int64_t title_ = 0;
};

class RecordViewStatusScreenshot : public TRealStatusTabTest {};

TEST_F(RecordViewStatusScreenshot, TheSecondOrderLineWithItsReceiptsInvoicesPaymentAndCredit)
{
    TOPACRecordViewForm* form = ShowStatuses();
    TOPACAcqStatusFrame* frame = form->StatusFrame;
    frame->NextPOBtnClick();
    frame->NextInvoiceBtnClick();
    ASSERT_EQ(frame->InvoiceIDLabel->GetCaption(), "INV-7002");
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpStatuses);
    ui::testing::PumpFor(200);
    const ui::TBitmap shot = form->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/record_view_statuses.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
}

class RecordViewStatusKeyboard : public TRealStatusTabTest {};

TEST_F(RecordViewStatusKeyboard, TabToTheOrderLinesDownTabToTheInvoicesNextAndSpace)
{
    TOPACRecordViewForm* form = ShowStatuses();
    TOPACAcqStatusFrame* frame = form->StatusFrame;
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpStatuses);
    // How many Tab presses lead from the order lines to the invoices' ">"
    // while the second line is shown; then back to the first line.
    frame->NextPOBtnClick();
    frame->OrderComboBox->SetFocus();
    for (int i = 0; i < 200 && ui::testing::FocusedControl() != frame->OrderComboBox; ++i)
        ui::testing::ProcessEvents();
    ASSERT_EQ(ui::testing::FocusedControl(), frame->OrderComboBox);
    std::string tabs;
    for (int i = 0; i < 30 && ui::testing::FocusedControl() != frame->NextInvoiceBtn; ++i) {
        form->SelectNext(ui::testing::FocusedControl(), true);
        ui::testing::ProcessEvents();
        tabs += tabs.empty() ? "Tab" : " Tab";
    }
    ASSERT_EQ(ui::testing::FocusedControl(), frame->NextInvoiceBtn);
    frame->PreviousPOBtnClick();
    ASSERT_EQ(frame->OrderComboBox->GetItemIndex(), 0);
    // The walk starts on the tabs, the Statuses tab active.
    form->RecordViewPage->SetFocus();
    for (int i = 0; i < 200 && ui::testing::FocusedControl() != form->RecordViewPage; ++i)
        ui::testing::ProcessEvents();
    TKeyScript script;
    script.WaitForWindow("View Bibliographic Record")
        .ExpectFocus("RecordViewPage")
        .Keys("Tab")
        .ExpectFocus("OrderComboBox")
        .Keys("Down")
        .WaitFor("the second order line", [frame] { return frame->OrderIDLabel->GetCaption() == "PO-5001"; })
        .Keys(tabs)
        .ExpectFocus("NextInvoiceBtn")
        .Keys("space")
        .WaitFor("the second invoice", [frame] { return frame->InvoiceIDLabel->GetCaption() == "INV-7002"; });
    script.Start();
    script.Finish();
    EXPECT_EQ(frame->GetInvoiceIndex(), 1);
    EXPECT_TRUE(frame->PreviousInvoiceBtn->GetEnabled());
}

// The title's requests, as the circulation module would open them.
class TKeyRequests : public IRecordRequestService {
public:
    bool CheckPlaceResponse(TXarHRLPResponse&, const std::string&) override { return true; }
    void ShowItemRequests(TConnection*, const std::string& barcode) override { Calls.push_back("item " + barcode); }
    void ShowBibRequests(TConnection*, int32_t id) override { Calls.push_back("bib " + std::to_string(id)); }
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection*, const std::string&) override { return {}; }
    void ShowAgencyRequest(ui::TComponent*, TConnection*, const TAgencyRequestStart&) override {}
    void ShowStackRequestSearch(TConnection*, const std::string&) override {}
    void ShowItemBookings(TConnection*, const std::string&) override {}
    std::vector<std::string> Calls;
};

class RecordViewCommandsKeyboard : public TRealStatusTabTest {};

TEST_F(RecordViewCommandsKeyboard, TheMenuKeyOpensThePopupAndTheArrowsAndEnterReachRequests)
{
    auto requests = std::make_shared<TKeyRequests>();
    SetRecordRequestService(requests);
    TOPACRecordViewForm* form = ShowStatuses(rvpFull);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpFull);
    form->UpdateCommandActions();
    ASSERT_TRUE(form->RequestsAction->GetEnabled());
    ASSERT_EQ(form->RequestsAction->GetCaption(), "Bib Requests");
    // The arrows pass the enabled, visible entries above "&Requests".
    ui::TMenuItem* items = form->RecordViewPopup->GetItems();
    std::string downs;
    for (int i = 0; i < items->GetCount(); ++i) {
        ui::TMenuItem* item = items->GetItem(i);
        if (ui::TBasicAction* action = item->GetAction()) action->Update();
        if (item->IsLine() || !item->GetVisible() || !item->GetEnabled()) continue;
        downs += downs.empty() ? "Down" : " Down";
        if (item->GetAction() == form->RequestsAction) break;
    }
    form->FullGrid->SetFocus();
    for (int i = 0; i < 200 && ui::testing::FocusedControl() != form->FullGrid; ++i) ui::testing::ProcessEvents();
    TKeyScript script;
    script.WaitForWindow("View Bibliographic Record")
        .ExpectFocus("FullGrid")
        .Keys("Menu")
        .WaitFor("the popup open", [] { return ui::testing::PopupMenuOpen(); })
        .Keys(downs)
        .Keys("Return")
        .WaitFor("the title's requests", [requests] { return !requests->Calls.empty(); });
    script.Start();
    script.Finish();
    SetRecordRequestService(nullptr);
    EXPECT_EQ(requests->Calls, std::vector<std::string>{"bib " + std::to_string(title_)});
}

}  // namespace
}  // namespace halvex
