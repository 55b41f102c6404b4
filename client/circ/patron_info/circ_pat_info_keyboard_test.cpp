// Patron Information by keyboard alone on a real display (real key
// events), against the stand-in's desk: from the page control on the card,
// Ctrl+Tab to the MARC record and on to the activity, Tab into the list,
// Down to the second summary line and Enter to its category, Ctrl+A, Enter
// for the item's information, Enter to close that, Esc to close the window.
// On the Checked Out page, Tab from the list runs through the buttons from
// left to right. Extract To File by keys: the dates (Down for a month
// earlier, Enter on to the end date, Enter for OK), the file's name typed
// in the save dialog and Enter, Enter on the count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "client/circ/circ_record_extraction_dialog.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "client/shell/msg_disp_form.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class PatInfoKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<patinfo_testing::TPatInfoDesk>();
        link_ = patinfo_testing::PatInfoLogIn(desk_->Port());
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        link_.reset();
    }
    static TCircInfoForm* Info()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* info = dynamic_cast<TCircInfoForm*>(form); info && info->GetVisible()) return info;
        return nullptr;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<patinfo_testing::TPatInfoDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

TEST_F(PatInfoKeyboard, CardToActivityToAnItemsInformation)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .ExpectFocus("PatronInfoPageControl")
        .Keys("ctrl+Tab")
        .WaitFor("the MARC page", [form] { return form->PatronInfoPageControl->GetActivePage() == form->MARCTabSheet; })
        .Keys("ctrl+Tab")
        .WaitFor("the activity summary",
                 [form] {
                     return form->PatronInfoPageControl->GetActivePage() == form->ActivityTabSheet &&
                            form->GetCurrentCategory() == 0 && form->ItemsListBox->GetItems().GetCount() > 1;
                 })
        .Keys("Tab")
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("the second line", [form] { return form->ItemsListBox->GetItemIndex() == 1; })
        .Keys("Return")
        .WaitFor("the overdue tab", [form] { return form->GetCurrentCategory() == 2; })
        .Keys("ctrl+a")
        .WaitFor("every row", [form] { return form->SelectedActivityItems().size() == 1; })
        .Keys("Return")
        .WaitForWindow("Information")
        .Do([] {
            ASSERT_NE(Info(), nullptr);
            EXPECT_EQ(Info()->GetItems().front()->Value, "Overdue");
        })
        .Keys("Return")
        .WaitFor("the information closed", [] { return Info() == nullptr; })
        // Without a window manager nothing gives the focus back.
        .Do([form] { form->PatronInfoPageControl->SetFocus(); })
        .WaitForWindow("Patron Information")
        .Keys("Escape")
        .WaitFor("the window closed", [] { return patinfo_testing::OpenPatInfoWindows().empty(); });
    script.Start();
    form->ShowPatronRecord("P0021");
    ASSERT_TRUE(script.Finish(120000));
}

// The Checked Out page's buttons are placed from the right; from the list
// Tab runs through them from left to right, Shift+Tab back.
TEST_F(PatInfoKeyboard, CheckedOutButtonsTabFromLeftToRight)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    std::vector<ui::TButton*> order;  // the page's buttons from left to right
    bool found = false;
    const auto focused = [&order](size_t i) { return [&order, i] { return order.size() > i && order[i]->Focused(); }; };
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .WaitFor("the activity", [form] { return form->ItemsTab->GetTabCount() > 1; })
        .Do([&] {
            for (int i = 0; i < form->ItemsTab->GetTabCount() && !found; ++i) {
                if (form->ItemsTab->GetTabCaption(i).rfind("Checked Out", 0) != 0) continue;
                form->ItemsTab->SetTabIndex(i);
                form->ShowActivityCategory(i);
                found = true;
            }
            form->ItemsListBox->GetList().SetFocus();
        })
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("a loan", [form] { return form->ItemsListBox->GetItemIndex() >= 0; })
        .Do([&] {
            for (ui::TButton* button : form->PlacedActivityButtons())
                if (button->GetVisible() && button->GetEnabled()) order.push_back(button);
            std::sort(order.begin(), order.end(),
                      [](ui::TButton* a, ui::TButton* b) { return a->GetLeft() < b->GetLeft(); });
        })
        .Keys("Tab")
        .WaitFor("the leftmost button", focused(0))
        .Keys("Tab")
        .WaitFor("the second from the left", focused(1))
        .Keys("Tab")
        .WaitFor("the third from the left", focused(2))
        .Keys("shift+Tab")
        .WaitFor("the second again", focused(1))
        .Keys("Escape")
        .WaitFor("the window closed", [] { return patinfo_testing::OpenPatInfoWindows().empty(); });
    script.Start();
    form->ShowPatronActivity("P0021");
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_TRUE(found);
    EXPECT_GE(order.size(), 3u);
}

// Extract To File as the program has it: "Check Out Date Range".
class TExtractDialogs : public IPatronActivityDialogs {
public:
    bool AskActivityNote(int, std::string&) override { return false; }
    void RenewStackRequest(TConnection*, int) override {}
    void CancelStackRequest(TConnection*, int, const std::string&) override {}
    void CancelReservation(TConnection*, int) override {}
    void ExtractToFile(TConnection* connection, const std::vector<TXarPatActivItem*>& items,
                       const std::string& patron) override
    {
        ShowCircRecordExtraction(connection, items, patron);
    }
};

TCircRecordExtractionDialog* DateRangeDialog()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* dialog = dynamic_cast<TCircRecordExtractionDialog*>(form); dialog && dialog->GetVisible())
            return dialog;
    return nullptr;
}

TEST_F(PatInfoKeyboard, ExtractToFileOfAMonthOfLoans)
{
    testing_support::TTemporaryUserFolders folders{"patinfo-keyboard-extract"};
    // Titles come as OPAC records, as the program reads them.
    RegisterOPACRecordClass();
    SetPatronActivityDialogs(std::make_shared<TExtractDialogs>());
    const std::string file = folders.Root() + "/month.REC";
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    std::vector<ui::TButton*> order;
    size_t extract = 0;
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .WaitFor("the activity", [form] { return form->ItemsTab->GetTabCount() > 1; })
        .Do([form] {
            for (int i = 0; i < form->ItemsTab->GetTabCount(); ++i) {
                if (form->ItemsTab->GetTabCaption(i).rfind("Checked Out", 0) != 0) continue;
                form->ItemsTab->SetTabIndex(i);
                form->ShowActivityCategory(i);
                break;
            }
            form->ItemsListBox->GetList().SetFocus();
        })
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("a loan", [form] { return form->ItemsListBox->GetItemIndex() >= 0; })
        .Do([&] {
            for (ui::TButton* button : form->PlacedActivityButtons())
                if (button->GetVisible() && button->GetEnabled()) order.push_back(button);
            std::sort(order.begin(), order.end(),
                      [](ui::TButton* a, ui::TButton* b) { return a->GetLeft() < b->GetLeft(); });
            const auto at = std::find(order.begin(), order.end(), form->GetCommandButton(acExtractToFile));
            ASSERT_NE(at, order.end());
            extract = static_cast<size_t>(at - order.begin());
        })
        .Keys("Tab to Extract To File",
              [&] {
                  std::string keys = "Tab";
                  for (size_t i = 0; i < extract; ++i) keys += " Tab";
                  return keys;
              })
        .WaitFor("Extract To File", [form] { return form->GetCommandButton(acExtractToFile)->Focused(); })
        .Keys("space")
        .WaitForWindow("Check Out Date Range")
        .ExpectFocus("StartDate")
        // The desk's today, the fixed clock of the stand-in.
        .Do([] {
            DateRangeDialog()->StartDate->SetDate(patinfo_testing::kPatInfoClock);
            DateRangeDialog()->EndDate->SetDate(patinfo_testing::kPatInfoClock);
        })
        .Keys("Down")
        .WaitFor("a month earlier", [] {
            return std::floor(DateRangeDialog()->StartDate->GetDate()) == EncodeDate(2026, 11, 15);
        })
        .Keys("Return")
        .ExpectFocus("EndDate")
        .Keys("Return")
        .WaitForWindow("Save Record File")
        .Type(file)
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the dialog closed", [] { return DateRangeDialog() == nullptr; })
        .Do([form] { form->Close(); })
        .WaitFor("the window closed", [] { return patinfo_testing::OpenPatInfoWindows().empty(); });
    script.Start();
    form->ShowPatronActivity("P0022");
    ASSERT_TRUE(script.Finish(120000));
    SetPatronActivityDialogs(nullptr);
    // Loans of 20 November, 5 and 13 December: three titles.
    std::string dump;
    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    ASSERT_TRUE(std::filesystem::exists(file));
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    ASSERT_TRUE(test_support::RunProgram(marcdump, {file}, dump));
    size_t records = 0;
    for (size_t at = dump.find("876    $p"); at != std::string::npos; at = dump.find("876    $p", at + 1)) ++records;
    EXPECT_EQ(records, 3u) << dump;
}

}  // namespace
}  // namespace halvex
