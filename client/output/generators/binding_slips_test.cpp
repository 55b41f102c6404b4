// The customer binding slips through the shipped template: a page a slip,
// each field by its name, and fields without text left out.

#include <gtest/gtest.h>

#include "client/output/letters/acqz_export_ds.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/letters/voucher_letters.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// The slip is a TObject as well as an IQelBindingSlip because the data set takes over a vector of
// TObject pointers. The participant binding type, participant attributes and notes are empty to
// exercise the left-out fields.
class TFixtureSlip : public TObject, public IQelBindingSlip {
public:
    explicit TFixtureSlip(int line) : line_(line) {}
    std::string GetLineNumberText() const override { return std::to_string(line_); }
    std::string GetControlNumber() const override { return "LCCN-" + std::to_string(line_); }
    std::string GetCallNumber() const override { return "QA76." + std::to_string(line_); }
    std::string GetQelBindingType() const override { return "Buckram"; }
    std::string GetQelAttributes() const override { return "Gold lettering"; }
    std::string GetParticipantBindingType() const override { return ""; }
    std::string GetParticipantAttributes() const override { return ""; }
    std::string GetParticipantSummaryText() const override { return "2 participants"; }
    std::string GetNotes() const override { return ""; }
    std::string GetSpineLabel() const override { return "VOL " + std::to_string(line_); }

private:
    int line_;
};

class BindingSlipsTest : public ui::testing::TUiTest {};

TEST_F(BindingSlipsTest, ThreeSlipsPrintOnThreePages)
{
    std::vector<std::unique_ptr<TObject>> slips;
    // The line number goes into several texts, so "LCCN-1", "QA76.2" and "VOL 3" below each point
    // to a different slip.
    for (int line = 1; line <= 3; ++line) slips.push_back(std::make_unique<TFixtureSlip>(line));
    // The slips are moved into the data set, which owns them from here on; the local vector must
    // not be used afterwards.
    TExportQelBindingSlipRecord data(std::move(slips), nullptr);
    TQelBindingSlipGenerator generator;
    ASSERT_TRUE(generator.SupportsDataSet(data));
    const std::vector<std::string> lines = letter_test::Generate(generator, data);
    // Page breaks stand between slips, so three pages need two breaks.
    EXPECT_EQ(letter_test::Count(lines, letter_test::kPageBreak), 2) << ::testing::PrintToString(lines);
    for (const char* text : {"LCCN-1", "QA76.2", "VOL 3", "Buckram", "2 participants"})
        EXPECT_TRUE(letter_test::Contains(lines, text)) << text;
    // The label appears once for each slip since all three have a binding type, while the labels
    // checked next belong to empty fields and must vanish along with their text.
    EXPECT_EQ(letter_test::Count(lines, "Binding Type:"), 3);
    EXPECT_FALSE(letter_test::Contains(lines, "Notes:"));
    EXPECT_FALSE(letter_test::Contains(lines, "Participants' Binding:"));
}

}  // namespace
}  // namespace halvex
