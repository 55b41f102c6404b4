// The labels road of a cataloguer, on the real programs by keyboard: a
// title found by a keyword search, its copy opened from the Items tab, the
// copy's spine label appended from Item Information (Alt+I, A) twice, and
// the two lines found in the label file of the user's label folder, made
// from the template shipped with the program; and the same label printed
// at once, two copies, through a private CUPS queue that is the
// workstation's only printer, read back from the PDF the queue printed.

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/real_print_support.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The barcode of the demo's labelled copy, read from the server's catalogue.
std::string LabelledBarcode(TRoad& road)
{
    std::string barcode;
    ServerQuery(road, "SELECT barcode FROM items WHERE call_number = ?", BindText("QA76.73 .J38 1999"),
                [&](sqlite3_stmt* statement) {
                    if (barcode.empty()) barcode = ColumnBytes(statement, 0);
                });
    return barcode;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Item Information of the demo's labelled copy: its title found by
// keyword, Ctrl+Tab to the tabs, Items, the copy, View Item.
void OpenLabelledCopy(TRoad& road, const std::string& barcode)
{
    // The demo's label title: its only hit opens it.
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("spine labels in practice");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Spine labels in practice")) << road.Why() << Shown(road);

    // Ctrl+Tab to the tabs, on to Items, the labelled copy, View Item.
    PressAndWait(road, "ctrl+Tab");
    OpenItemsList(road);
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Home");
    PressUntil(road, "Down", 4,
               [&](const std::vector<test_support::TShownWindow>& windows) { return CurrentItemIn(windows, barcode); });
    FocusControl(road, "ViewItemBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Item Information", barcode)) << road.Why() << Shown(road);
}

// The programs started and alice logged in; the labelled copy's Item
// Information; Alt+I, A: "Append Label" with the label, its first control
// "Append Label to File"; Shift+Tab to the copies, two typed.
void AppendLabelForTwoOfTheLabelledCopy(TRoad& road)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const std::string barcode = LabelledBarcode(road);
    ASSERT_FALSE(barcode.empty());
    OpenLabelledCopy(road, barcode);
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("alt+i");
    road.Keys("a");
    ASSERT_TRUE(road.WaitForShown("Append Label", ".J38")) << road.Why() << Shown(road);
    auto append = road.ActiveWindow();
    ASSERT_TRUE(append);
    EXPECT_EQ(append->Focus, "AppendLabelButton") << append->Dump();
    road.Keys("shift+Tab");
    road.Type("2");
}

TEST(LabelRoad, AnItemsSpineLabelIsAppendedFromItemInformation)
{
    TRoad road(Programs());
    // "Append/Print Spine Label"; two copies appended by keys.
    AppendLabelForTwoOfTheLabelledCopy(road);
    if (HasFatalFailure()) return;
    road.Keys("Tab space");
    const std::string file = road.Folder() + "/home/.local/share/halvex/labels/SpineLab.txt";
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return FileLines(file).size() == 2; }))
        << road.Why() << Shown(road);
    const std::string line = "QA,76,.73,.J38,1999,c.12" + std::string(45, ',') + "\r";
    EXPECT_EQ(FileLines(file), (std::vector<std::string>{line, line}));
    EXPECT_TRUE(road.WaitForShown("Item Information")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

class PrintLabelRoad : public RealPrintRoad {
protected:
    TRoad road{Programs()};
};

TEST_F(PrintLabelRoad, ASpineLabelPrintedAtOnceComesOutOfTheQueueOnePageACopy)
{
    // Two copies; Tab to "Print Immediately", Space.
    AppendLabelForTwoOfTheLabelledCopy(road);
    if (HasFatalFailure()) return;
    FocusControl(road, "PrintLabelButton");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Information", "Your label has been sent to the printer.")) << road.Why()
                                                                                               << Shown(road);
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road) << cups.Log();
    // The label's lines as the preview shows them, once on each copy's page.
    const std::vector<std::string> page = cups.JobText(0);
    for (const char* line : {"QA", "76", ".73", ".J38", "1999", "c.12"}) {
        size_t count = 0;
        for (const std::string& printed : page) count += printed == line;
        EXPECT_EQ(count, 2u) << line << "\n" << Joined(page);
    }
    EXPECT_EQ(cups.Jobs().size(), 1u);
    // Nothing went to the label file.
    EXPECT_TRUE(FileLines(road.Folder() + "/home/.local/share/halvex/labels/SpineLab.txt").empty());
    road.Keys("Return");
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
