// The deposit-account search by keyboard alone on a real display (real key
// events), from the patron barcode field it opens with: the saver's barcode,
// Enter searches, Down walks the rows and each row's details follow.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/deposit_account_search_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives the test a logged-in desk and a fresh set of windows. The helpers are static so that the
// script's lambdas can call them without capturing the fixture.
class DepositSearchKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        // Just the heading line of a language table, with no entries under it.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        alarm(0);
        // The windows go before the desk, because they hold the connection that came from it.
        ui::Application().FreeComponents();
        desk_.reset();
    }
    // Looks the window up anew on each call instead of keeping a pointer, since the form frees
    // itself on Escape; nullptr then tells the script that it has closed.
    static TDepositAccountSearchForm* Window()
    {
        for (int i = 0; i < ui::Screen().GetFormCount(); ++i)
            if (auto* form = dynamic_cast<TDepositAccountSearchForm*>(ui::Screen().GetForm(i))) return form;
        return nullptr;
    }
    // The details' last row: the reference number of the focused row.
    static std::string ShownReference()
    {
        TDepositAccountSearchForm* form = Window();
        // No window or no details yet gives an empty string, so a waiting step simply tries again.
        if (!form || form->DetailsView->GetItems().GetCount() == 0) return "";
        const int last = form->DetailsView->GetItems().GetCount() - 1;
        return form->DetailsView->GetItems().GetItem(last)->GetSubItems().Get(1);
    }
    // Reference number of the selected record, or empty without a window or a selection. Comparing
    // it with ShownReference shows whether the details have caught up with the selection.
    static std::string FocusedReference()
    {
        const IDepositAccountSearchRecord* record = Window() ? Window()->Focused() : nullptr;
        return record ? std::to_string(record->GetTransactionRefNum()) : "";
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(DepositSearchKeyboard, BarcodeEnterAndDownThroughTheRows)
{
    // Filled by the script's lambdas through a reference, so it has to outlive the script.
    std::vector<std::string> seen;
    TKeyScript script;
    script.WaitForWindow("Deposit Account")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0097")
        .Keys("Return")
        .WaitFor("the rows", [] { return Window() && Window()->ResultTree->GetItems().GetCount() == 3; })
        .ExpectFocus("ResultTree")
        .Keys("Down")
        .WaitFor("a row's details", [] { return !FocusedReference().empty() && ShownReference() == FocusedReference(); })
        .Do([&seen] { seen.push_back(FocusedReference()); })
        .Keys("Down")
        .WaitFor("the next row's details",
                 [&seen] { return FocusedReference() != seen.back() && ShownReference() == FocusedReference(); })
        .Do([&seen] { seen.push_back(FocusedReference()); })
        .Keys("Escape")
        .WaitFor("the window closed", [] { return Window() == nullptr; });
    // The script is started before the window exists; its first step waits for the window to
    // appear.
    script.Start();
    TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, false, "", -1);
    ASSERT_TRUE(script.Finish(150000));
    // Stops the test here if a row was not recorded, as the next line indexes both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
}

}  // namespace
}  // namespace halvex
