// The binding list printed through the real soffice and a real CUPS queue,
// as dora (the customer profile): Qel > Search Binding List, Riverside
// Bindery's list back from the binder opened and "Print List" pressed. The
// PDF the queue printed holds the binder's list; with the queue stopped the
// user is told the queue did not take it and where the PDF is kept; with a
// library's own template that soffice cannot read (its package manifest
// broken), that soffice made no PDF and where the document is kept.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/real_print_support.h"
#include "client/app/road/binding_list_steps.h"
#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kSearch = "Binding Lists -";
const std::string kList = "Binding List - ";

// Qel > Search Binding List (the Qel menu has no letter: from Acquisitions,
// Right to it), Riverside Bindery's lists, the one back from the binder
// opened, and its "Print List" pressed.
::testing::AssertionResult PrintTheListBackFromTheBinder(TRoad& road)
{
    QelEntry(road, "Search Binding List");
    if (!TabStepTo(road, kSearch, "BinderCheckBox")) return ::testing::AssertionFailure() << "no Binder check box";
    road.Keys("space Tab");
    if (!WaitForFocus(road, kSearch, "BinderListBox")) return ::testing::AssertionFailure() << "no binder list";
    // The active binders: Baltic Book Distributors, then Riverside Bindery.
    road.Keys("Down Down space Return");
    if (!road.WaitForShown(kSearch, "BL-2024-0008") || !WaitForFocus(road, kSearch, "ResultTree"))
        return ::testing::AssertionFailure() << "Riverside Bindery's lists not found";
    // Its fourth list (by record): BL-2024-0008, back from the binder.
    road.Keys("Down Down Down Return");
    if (!WaitForFocus(road, kList, "TitleTree")) return ::testing::AssertionFailure() << "the list did not open";
    if (!TabStepTo(road, kList, "PrintListButton")) return ::testing::AssertionFailure() << "no Print List button";
    road.Keys("space");
    return ::testing::AssertionSuccess();
}

class PrintBindingListRoad : public RealPrintRoad {
protected:
    TRoad road{Programs()};
};

TEST_F(PrintBindingListRoad, TheBindersListComesOutOfTheQueue)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    ASSERT_TRUE(PrintTheListBackFromTheBinder(road)) << road.Why() << Shown(road);
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << road.ClientLog() << Shown(road);
    const std::vector<std::string> page = cups.JobText(0);
    ASSERT_FALSE(page.empty()) << cups.Why();
    // The list's head, its two volumes of one title, and the binder's totals.
    for (const char* line : {"Binding List - Monographs", "List number: BL-2024-0008", "Binder: Riverside Bindery",
                             "Titles: 2", "Pieces: 3"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    // A date the list does not have is left empty, not day 0.
    EXPECT_TRUE(LinesWith(page, "1899").empty()) << Joined(page);
    const std::vector<std::string> volumes = LinesWith(page, "5620 - 1");
    ASSERT_EQ(volumes.size(), 2u) << Joined(page);
    EXPECT_NE(volumes[0].find("v.1"), std::string::npos) << volumes[0];
    EXPECT_NE(volumes[1].find("v.2"), std::string::npos) << volumes[1];
    EXPECT_EQ(LinesWith(page, "Collected").size(), 2u) << Joined(page);
    const std::vector<std::string> buckram = LinesWith(page, "Library Buckram");
    ASSERT_FALSE(buckram.empty()) << Joined(page);
    EXPECT_NE(buckram.back().find("Up to 25 cm"), std::string::npos) << buckram.back();
    EXPECT_TRUE(road.WaitForShown(kList, "At Binder")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST_F(PrintBindingListRoad, AStoppedQueueIsNamedAndThePdfKept)
{
    ASSERT_TRUE(cups.StopQueue()) << cups.Why();
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    ASSERT_TRUE(PrintTheListBackFromTheBinder(road)) << road.Why() << Shown(road);
    const std::string kept = road.Folder() + "/home/.local/share/halvex/Unprinted/binding-list.pdf";
    ASSERT_TRUE(road.WaitForShown("", "did not take the document")) << road.Why() << Shown(road);
    const auto shown = road.ActiveWindow();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Shows("Sorry, there was a problem printing the binding list.")) << shown->Dump();
    EXPECT_TRUE(shown->Shows("The default print queue did not take the document. It is kept as \"" + kept + "\"."))
        << shown->Dump();
    // The message is the one window: the PDF is whole and nothing printed.
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(test_support::PdfTextLines(test_support::FindProgram("pdftotext"), kept, lines, text)) << kept;
    EXPECT_FALSE(LinesWith(lines, "BL-2024-0008").empty()) << text;
    EXPECT_TRUE(cups.Jobs().empty());
    road.Keys("Return");
    EXPECT_TRUE(road.WaitForShown(kList, "At Binder")) << Shown(road);
}

TEST_F(PrintBindingListRoad, ATemplateSofficeCannotReadIsNamedAndTheDocumentKept)
{
    // The library's own monograph template in the user's data folder, where
    // the program looks before its shipped one: the shipped one with a
    // manifest soffice refuses; its text is whole.
    const std::string data = road.Folder() + "/home/.local/share/halvex";
    std::filesystem::create_directories(data);
    // The shipped template is a folder of its parts, mimetype first in the package.
    const std::string shipped = std::string(HALVEX_SOURCE_DIR) + "/data/Qel_Binding_List_Monograph.odt";
    std::vector<std::pair<std::string, std::string>> parts = {
        {"mimetype", wordproc_testing::Slurp(shipped + "/mimetype")}, {"META-INF/manifest.xml", "<manifest/>"}};
    for (const char* part : {"content.xml", "styles.xml"})
        parts.emplace_back(part, wordproc_testing::Slurp(shipped + "/" + part));
    ASSERT_NE(parts[2].second.find("TITLE_TABLE_START_MONO_ONE"), std::string::npos);
    ASSERT_TRUE(wordproc_testing::WriteOdt(data + "/Qel_Binding_List_Monograph.odt", parts));

    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    ASSERT_TRUE(PrintTheListBackFromTheBinder(road)) << road.Why() << Shown(road);
    const std::string kept = data + "/Unprinted/binding-list.odt";
    ASSERT_TRUE(road.WaitForShown("", "soffice could not make a PDF")) << road.Why() << Shown(road);
    const auto shown = road.ActiveWindow();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Shows("Sorry, there was a problem printing the binding list.")) << shown->Dump();
    EXPECT_TRUE(shown->Shows("soffice could not make a PDF of the document. It is kept as \"" + kept + "\"."))
        << shown->Dump();
    // The kept document is the filled list.
    bool filled = false;
    for (const auto& entry : wordproc_testing::ReadZip(kept))
        if (entry.Name == "content.xml") filled = entry.Data.find("BL-2024-0008") != std::string::npos;
    EXPECT_TRUE(filled) << kept;
    EXPECT_TRUE(cups.Jobs().empty());
    road.Keys("Return");
    EXPECT_TRUE(road.WaitForShown(kList, "At Binder")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
