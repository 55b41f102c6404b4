// The holdings view's Print data set through the two holdings generators,
// over the stand-in server's demo serial and its views: the title's lines,
// the holdings record's own lines and the items of the holdings record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/opac/holdings/holdings_test_support.h"
#include "client/output/export/export_records.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/tree_generators.h"
#include "client/output/record_output_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::holdings_output_test {
namespace {

class HoldingsOutputLoopback : public holdings_test::THoldingsLoopbackTest {
protected:
    void SetUp() override
    {
        THoldingsLoopbackTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("holdingsoutput");
    }
    void TearDown() override
    {
        folders_.reset();
        THoldingsLoopbackTest::TearDown();
    }
    // What the window hands to Print on the page shown.
    std::shared_ptr<TExportDataSet> PrintData(TOPACHoldingsViewForm& form, ui::TTabSheet* page)
    {
        form.ViewHoldingsRecordPageControl->SetActivePage(page);
        output_test::TRecordOutputScope output;
        form.DoOutput(30);
        return output->Calls.size() == 1 ? output->Calls[0].Data : nullptr;
    }
    std::vector<std::string> Generate(TFormatGenerator& generator, TExportDataSet& dataSet)
    {
        const std::string path = folders_->Root() + "/holdings.txt";
        generator.SetDataSet(&dataSet);
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
        generator.Generate();
        return output_test::FileLines(path);
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

TEST_F(HoldingsOutputLoopback, FullAndItemsPrintTheTitleTheHoldingsAndItsItems)
{
    TOPACHoldingsViewForm* form = OpenHoldings(demo_.Main);
    ASSERT_NE(form, nullptr);

    const std::shared_ptr<TExportDataSet> items = PrintData(*form, form->ItemsTabSheet);
    ASSERT_NE(dynamic_cast<TExportHoldingsRecord*>(items.get()), nullptr);
    std::vector<std::string> barcodes;
    for (const server::TItemCopy& item : server_->Catalogue().GetCopies(demo_.Serial).Items)
        if (item.Holdings == demo_.Main) barcodes.push_back(item.Barcode);
    ASSERT_EQ(barcodes.size(), 3u);
    THoldingsItemGenerator itemGenerator;
    // At most five pairs of the title, then the holdings record's own items
    // under the item view's captions, each column from where the one before
    // ends.
    EXPECT_EQ(Generate(itemGenerator, *items),
              (std::vector<std::string>{
                  "Title:                      Holdings quarterly review.",
                  "",
                  "Call Number      Location                      CopyStatus           Item Number             Units",
                  "Z 671 .H65       10000                         1   Available        " + barcodes[0] + "            v. 1   2020",
                  "Z 671 .H65       10000                         2   Available        " + barcodes[1] + "            v. 2   2021",
                  "Z 671 .H65       10000                         3   Available        " + barcodes[2] + "            v. 5   2024",
              }));

    const std::shared_ptr<TExportDataSet> full = PrintData(*form, form->FullTabSheet);
    ASSERT_NE(dynamic_cast<TExportHoldingsRecord*>(full.get()), nullptr);
    THoldingsFullGenerator fullGenerator;
    // The title's lines, then the holdings record's, as the Full page shows
    // them.
    EXPECT_EQ(Generate(fullGenerator, *full),
              (std::vector<std::string>{
                  "Title:                      Holdings quarterly review.",
                  "Location:                   Main Library",
                  "Call Number:                Z 671.H65",
                  "Holdings:                   1 v.5-6 (2024-2025) (v.6 incomplete)",
                  "Supplements:                Special issue (2022)",
              }));
}

}  // namespace
}  // namespace halvex::holdings_output_test
