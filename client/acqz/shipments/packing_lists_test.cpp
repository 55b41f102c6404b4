// The box's packing list when staff press Abort while it is written.

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include "client/acqz/shipments/packing_lists.h"
#include "client/output/formatters/formatter_factory.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Presses the progress window's Abort as the generation describes its
// document, so that it takes effect at the body's first progress update.
class TAbortedPackingList : public TQelPackingListData {
public:
    explicit TAbortedPackingList(IFormatGenerator& generator) : TQelPackingListData(nullptr, nullptr), generator_(generator) {}
    std::string GetTitle() const override
    {
        if (ui::TForm* progress = generator_.GetProgressForm())
            if (auto* abort = dynamic_cast<ui::TButton*>(progress->FindComponent("Abort"))) abort->Click();
        return TQelPackingListData::GetTitle();
    }

private:
    IFormatGenerator& generator_;
};

class PackingListAbortTest : public ui::testing::TUiTest {};

TEST_F(PackingListAbortTest, AbortStopsTheListWithoutAnError)
{
    server::testing::TTempDir folder;
    const std::string file = (folder.Path() / "packing.csv").string();
    TQelPackingListCSVGenerator generator;
    TAbortedPackingList list(generator);
    generator.SetDataSet(&list);
    const IPSEFormatterPtr formatter = TFormatterFactory::CreateFileFormatter(file, TWriteMode::wmOverwrite, false);
    generator.SetFormatter(formatter);
    // Writing on after the abort raised "Cannot write line until output begins."
    EXPECT_NO_THROW(generator.Generate());
    EXPECT_FALSE(formatter->IsActive());
    EXPECT_EQ(generator.GetProgressForm(), nullptr);
}

}  // namespace
}  // namespace halvex
