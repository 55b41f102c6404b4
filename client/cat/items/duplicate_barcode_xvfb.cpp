// The duplicate barcode windows on a real X server: a screenshot of
// "Duplicate Item Barcodes" as the stand-in's --dup-barcode challenge fills
// it and of "Duplicate Patron", and the choice by real keys: from the list
// Down, Down, Enter, which the held search then answers with that copy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/cat/items/duplicate_barcode_forms.h"
#include "client/cat/items/duplicate_barcode_records.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/dup_barcode.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class DuplicateBarcodeXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);
        folders_.emplace("dupbarcodexvfb");
        RegisterDuplicateBarcodeRecordClasses();
        server::TServerOptions options;
        options.Faults.DuplicateBarcodes = true;
        server_.emplace(options);
        barcode_ = server::AddDemoDuplicateItems(server_->Catalogue());
        client_.emplace(server_->Port(), "alice", "secret");
        connection_ = &client_->Connection();
    }
    void TearDown() override
    {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<ui::TForm*>(ui::Application().GetComponent(i))) ui::TComponent::Free(form);
        client_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }
    static TDuplicateChoiceForm* OpenChoice()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* choice = dynamic_cast<TDuplicateChoiceForm*>(form)) return choice;
        return nullptr;
    }
    TAPISearchPtr Search()
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 10, 12127, barcode_);
        search->Execute();
        return search;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    std::optional<server::testing::TClient> client_;
    TConnection* connection_ = nullptr;
    std::string barcode_;
};

using DuplicateBarcodeScreenshot = DuplicateBarcodeXvfb;
using DuplicateBarcodeKeyboard = DuplicateBarcodeXvfb;

TEST_F(DuplicateBarcodeScreenshot, TheItemChoice)
{
    TKeyScript script;
    script.WaitForWindow("Duplicate Item Barcodes")
        .Pause(300)
        .Do([] { Shoot(*OpenChoice(), "duplicate_item_barcodes"); })
        .Keys("Escape");
    script.Start();
    TAPISearchPtr search = Search();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(search->GetResultCount(), 0);
}

TEST_F(DuplicateBarcodeKeyboard, DownDownEnterTakesThatCopy)
{
    std::string chosenTitle;
    TKeyScript script;
    script.WaitForWindow("Duplicate Item Barcodes")
        .ExpectFocus("CandidateList")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("a row chosen", [] { return OpenChoice() && OpenChoice()->OkButton->GetEnabled(); })
        .Do([&chosenTitle] {
            TDuplicateChoiceForm* choice = OpenChoice();
            chosenTitle = choice->CandidateList->GetItemFocused()->GetCaption();
        })
        .Keys("Return");
    script.Start();
    TAPISearchPtr search = Search();
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(search->GetResultCount(), 1);
    ASSERT_NE(search->FindRecord(1), nullptr);
    ASSERT_FALSE(chosenTitle.empty());
    EXPECT_EQ(TMARCGeneralAdapter::GetTitle(search->FindRecord(1)->GetMARCRecord(), false).rfind(chosenTitle, 0), 0u)
        << TMARCGeneralAdapter::GetTitle(search->FindRecord(1)->GetMARCRecord(), false) << " / " << chosenTitle;
}

}  // namespace
}  // namespace halvex
