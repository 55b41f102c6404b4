// The duplicate barcode windows on a real X server: a screenshot of
// "Duplicate Item Barcodes" as the stand-in's --dup-barcode challenge fills
// it and of "Duplicate Patron", and the choice by real keys: from the list
// Down, Down, Enter, which the held search then answers with that copy.

#include <gtest/gtest.h>

#include "client/cat/items/duplicate_barcode_forms.h"
#include "client/cat/items/duplicate_barcode_records.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/dup_barcode.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class DuplicateBarcodeXvfb : public TItemXvfbTest {
protected:
    DuplicateBarcodeXvfb() : TItemXvfbTest("dupbarcodexvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so without this check the
        // server and login would still start.
        if (IsSkipped()) return;
        RegisterDuplicateBarcodeRecordClasses();
        server::testing::TClient::Register();
        server::TServerOptions options;
        options.Faults.DuplicateBarcodes = true;
        barcode_ = server::AddDemoDuplicateItems(StartServer(options));
        // Login comes last: the record classes are registered and the server is running with its
        // duplicate items by then.
        LogIn({});
    }
    void TearDown() override
    {
        TItemXvfbTest::TearDown();
        // The factory is process-wide, so it is cleared once the base has finished, and the next
        // test does not inherit it.
        SetMARCRecordFactory(nullptr);
    }
    // Looks the window up by the base class of the choice windows. It can give null while none is
    // open, which is why the wait below tests it first.
    static TDuplicateChoiceForm* OpenChoice() { return Open<TDuplicateChoiceForm>(); }
    TAPISearchPtr Search()
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 10, 12127, barcode_);
        search->Execute();
        return search;
    }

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
    // The script starts before the search, because the search does not return until the choice
    // window is closed. Escape declines the challenge, hence no results.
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
            // The title is read before Return is pressed, since the window is gone by the time the
            // search comes back.
            TDuplicateChoiceForm* choice = OpenChoice();
            chosenTitle = choice->CandidateList->GetItemFocused()->GetCaption();
        })
        .Keys("Return");
    script.Start();
    TAPISearchPtr search = Search();
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(search->GetResultCount(), 1);
    ASSERT_NE(search->FindRecord(1), nullptr);
    // An empty title would make the prefix test below succeed for any record, so it is ruled out
    // first.
    ASSERT_FALSE(chosenTitle.empty());
    // The row's caption has to be the start of the title of the record found; both are printed on
    // failure.
    EXPECT_EQ(TMARCGeneralAdapter::GetTitle(search->FindRecord(1)->GetMARCRecord(), false).rfind(chosenTitle, 0), 0u)
        << TMARCGeneralAdapter::GetTitle(search->FindRecord(1)->GetMARCRecord(), false) << " / " << chosenTitle;
}

}  // namespace
}  // namespace halvex
