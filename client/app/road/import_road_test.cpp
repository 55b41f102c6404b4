// Roads of the record-file imports in the real program, by keys alone:
// Cataloging > Import Records... watching an export file configured in its
// Configure dialog, each record arriving in the catalogue and the report at
// Stop; Acquisitions > Purchase Requests > Import MARC Orders/Requests
// turning a vendor's file into an order.

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// One ISO 2709 title with its 245 $a.
std::string IsoTitle(const std::string& title)
{
    const std::string data = std::string("10\x1F" "a") + title + "\x1E";
    const std::string directory = "245" + std::string(4 - std::to_string(data.size()).size(), '0') +
                                  std::to_string(data.size()) + "00000";
    const size_t base = 24 + directory.size() + 1;
    const size_t length = base + data.size() + 1;
    auto digits = [](size_t value, size_t width) {
        std::string text = std::to_string(value);
        return std::string(width - text.size(), '0') + text;
    };
    return digits(length, 5) + "nam a22" + digits(base, 5) + " a 4500" + directory + "\x1E" + data + "\x1D";
}

// The vendor (-1 none) and workflow of each imported order row.
std::vector<std::pair<int64_t, int64_t>> ImportedOrders(TRoad& road)
{
    std::vector<std::pair<int64_t, int64_t>> rows;
    ServerQuery(road, "SELECT vendor, workflow FROM imported_orders ORDER BY id", nullptr, [&](sqlite3_stmt* statement) {
        rows.emplace_back(sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1));
    });
    return rows;
}

class ImportRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    bool MenuShows(const std::string& caption)
    {
        for (const auto& w : road_.Windows())
            for (const auto& t : w.Texts)
                if (t.Kind == "current-menu" && t.Text.rfind(caption, 0) == 0) return true;
        return false;
    }
    // Down in the open menu until the entry is highlighted.
    void DownTo(const std::string& caption)
    {
        for (int i = 0; i < 50 && !MenuShows(caption); ++i) road_.Keys("Down");
        ASSERT_TRUE(MenuShows(caption)) << "no menu entry " << caption << "\n" << Shown(road_);
    }

    TRoad road_{Programs()};
};

TEST_F(ImportRoad, CopiedRecordsArriveWhileTheImportWatches)
{
    const std::string file = road_.Folder() + "/road-export.dat";
    std::ofstream(file, std::ios::binary) << IsoTitle("Qqzexportroadone") << IsoTitle("Qqzexportroadtwo");
    STEP(StartImportOf(road_, file));
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return !TitlesHolding(road_, "Qqzexportroadone").empty() && !TitlesHolding(road_, "Qqzexportroadtwo").empty();
    })) << road_.Why() << Shown(road_);
    // The service's client copies one more while the window watches.
    std::ofstream(file, std::ios::binary | std::ios::app) << IsoTitle("Qqzexportroadthree");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return !TitlesHolding(road_, "Qqzexportroadthree").empty();
    })) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    // Stop: the report lies beside the file.
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Stop")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "StartBtn"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Import Records", "Start")) << road_.Why() << Shown(road_);
    std::string report;
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        std::ifstream in(road_.Folder() + "/road-export.log");
        report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return report.find("Number of Records Processed: 3") != std::string::npos;
    })) << report;
}

TEST_F(ImportRoad, AVendorsFileBecomesOrders)
{
    const std::string file = road_.Folder() + "/vendor-orders.mrc";
    std::ofstream(file, std::ios::binary) << IsoTitle("Qqzorderroadone");
    road_.Keys("alt+a");
    STEP(DownTo("&Purchase Requests"));
    road_.Keys("Right");
    STEP(DownTo("Import MARC Orders/Requests"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Import MARC Orders/Requests")) << road_.Why() << Shown(road_);
    // The file typed, Tab to the character set, M for MARC-8, Enter imports;
    // Esc declines another file.
    road_.Type(file);
    road_.Keys("Tab");
    road_.Type("M");
    ASSERT_TRUE(road_.WaitForShown("Import MARC Orders/Requests", "MARC-8")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Confirm", "another file")) << road_.Why() << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return !TitlesHolding(road_, "Qqzorderroadone").empty();
    })) << road_.Why() << Shown(road_);
    const auto orders = ImportedOrders(road_);
    ASSERT_EQ(orders.size(), 1u);
    // No vendor chosen, as MARC Orders.
    EXPECT_EQ(orders[0], (std::pair<int64_t, int64_t>{-1, 1}));
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
