// The road of a large export file through Cataloging > Import Records in
// the real program, by keys alone: a file of a few thousand titles the road
// writes, one cut short in the middle and one at the end, some refused
// for want of a title. While the run goes on the keyboard stays in
// Import Records, whatever windows the run opens; Stop works by Space in the
// middle of the run; the counters, the run's messages, the report and the
// catalogue agree record for record.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

std::string Digits(size_t value, size_t width)
{
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// One ISO 2709 title with its 001: a 245, or only a note where the record
// is to be refused (the server wants a 245).
std::string IsoTitle(int number, bool refused)
{
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"001", "hxl" + Digits(static_cast<size_t>(number), 7) + "\x1E"},
        {refused ? "500" : "245", std::string(refused ? " " : "1") + "0\x1F" "aQqzlarge" +
                                      Digits(static_cast<size_t>(number), 5) + "\x1E"},
    };
    std::string directory, data;
    for (const auto& [tag, field] : fields) {
        directory += tag + Digits(field.size(), 4) + Digits(data.size(), 5);
        data += field;
    }
    const size_t base = 24 + directory.size() + 1;
    const size_t length = base + data.size() + 1;
    return Digits(length, 5) + "nam a22" + Digits(base, 5) + " a 4500" + directory + "\x1E" + data + "\x1D";
}

constexpr int kRecords = 2000;
constexpr int kCutInTheMiddle = 1000;  // counted from 1
constexpr int kRefusedEvery = 250;     // without a 245

// The number a counter of Import Records shows; -1 when it is not shown.
long Counter(const std::vector<TShownWindow>& windows, const std::string& control)
{
    for (const auto& window : windows)
        if (window.Caption.rfind("Import Records", 0) == 0)
            for (const auto& text : window.Texts)
                if (text.Control == control && !text.Text.empty()) return std::stol(text.Text);
    return -1;
}

class LargeImportRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    // Every look until done holds: the keyboard is in Import Records, on
    // its Start/Stop button.
    bool KeyboardStaysWhileWaiting(const std::function<bool(const std::vector<TShownWindow>&)>& done,
                                   int timeoutMs)
    {
        return road_.WaitUntil(
            [&](const std::vector<TShownWindow>& windows) {
                if (windows.empty()) return false;
                for (const auto& window : windows)
                    if (window.Active && (window.Caption.rfind("Import Records", 0) != 0 || window.Focus != "StartBtn"))
                        focusLeft_ = window.Caption + " / " + window.Focus;
                return !focusLeft_.empty() || done(windows);
            },
            timeoutMs) &&
               focusLeft_.empty();
    }
    std::string Report()
    {
        std::ifstream in(road_.Folder() + "/large-export.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TRoad road_{Programs()};
    std::string focusLeft_;
};

TEST_F(LargeImportRoad, CountsMessagesReportAndCatalogueAgreeAndTheKeyboardStays)
{
    const std::string file = road_.Folder() + "/large-export.dat";
    int refused = 0;
    {
        std::ofstream out(file, std::ios::binary);
        for (int n = 1; n <= kRecords; ++n) {
            const bool refuse = n % kRefusedEvery == 0 && n != kCutInTheMiddle && n != kRecords;
            refused += refuse;
            const std::string record = IsoTitle(n, refuse);
            if (n == kCutInTheMiddle)
                out << record.substr(0, record.size() / 2);
            else if (n == kRecords)
                out << record.substr(0, record.size() / 2) << '\x1D';
            else
                out << record;
        }
    }
    STEP(StartImportOf(road_, file));
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Stop")) << road_.Why() << Shown(road_);

    // Stop by Space a good way into the run, past the first damaged record.
    ASSERT_TRUE(KeyboardStaysWhileWaiting(
        [](const std::vector<TShownWindow>& windows) { return Counter(windows, "TotalLabel") > kCutInTheMiddle; },
        240000))
        << "the keyboard went to " << focusLeft_ << "\n" << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Start")) << road_.Why() << Shown(road_);
    std::vector<TShownWindow> windows = road_.Windows();
    const long stoppedAt = Counter(windows, "TotalLabel");
    ASSERT_GT(stoppedAt, kCutInTheMiddle);
    ASSERT_LT(stoppedAt, kRecords);
    EXPECT_NE(Report().find("Number of Records Processed: " + std::to_string(stoppedAt) + "\r\n"), std::string::npos)
        << Report();

    // Start again: the rest of the file.
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Stop")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(KeyboardStaysWhileWaiting(
        [](const std::vector<TShownWindow>& now) { return Counter(now, "TotalLabel") == kRecords; }, 240000))
        << "the keyboard went to " << focusLeft_ << "\n" << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Start")) << road_.Why() << Shown(road_);
    windows = road_.Windows();
    const long failed = Counter(windows, "FailedLabel"), errors = Counter(windows, "ErrorsLabel"),
               stored = Counter(windows, "SuccessLabel");
    // The two damaged records were read and passed over; every other one is
    // counted once, and each stored one is in the catalogue.
    EXPECT_EQ(failed + errors + stored, kRecords - 2) << Shown(road_);
    EXPECT_EQ(static_cast<long>(TitlesHolding(road_, "Qqzlarge").size()), stored);
    EXPECT_TRUE(TitlesHolding(road_, "Qqzlarge" + Digits(kCutInTheMiddle + 1, 5)).size() == 1u)
        << "the record after the damaged one";
    // Those refused are counted as refused, and are not stored.
    EXPECT_EQ(failed + errors, refused) << Shown(road_);
    EXPECT_EQ(stored, kRecords - 2 - refused) << Shown(road_);
    const std::string report = Report();
    EXPECT_NE(report.find("Number of Records Processed: " + std::to_string(kRecords) + "\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Number of Records Successfully Saved to/Validated in DB: " + std::to_string(stored) + "\r\n"),
              std::string::npos)
        << report;
    // The run's messages name both damaged records by their numbers.
    bool middle = false, end = false;
    for (const auto& window : windows)
        for (const auto& text : window.Texts) {
            middle |= text.Text.find("Record Number: " + std::to_string(kCutInTheMiddle) + ": The record is damaged") !=
                      std::string::npos;
            end |= text.Text.find("Record Number: " + std::to_string(kRecords) + ": The record is damaged") !=
                   std::string::npos;
        }
    EXPECT_TRUE(middle && end) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
