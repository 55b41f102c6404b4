// The registration office's ISBN prefix road on the real programs by
// keyboard: wren finds Lotus Press in the publisher index of the browse
// window, views its authority, opens "Create ISBN Prefix" from the record's
// pop-up menu, picks the industry, the country and the range by Down and
// Tab, gets a prefix (Alt+G), prints the acknowledgement (Tab to Output
// Letter, Space) through a stand-in soffice into the user's PDF printer and
// adds the prefix to the authority (Alt+A). Then the publisher address
// labels: Zun > "Create Publisher Address Labels" with the cataloguing
// settings naming a file of numbers.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "server/catalogue/regoffice_demo.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

class ISBNPrefixRoad : public ::testing::Test {
protected:
    TRoad road{Programs()};
    // soffice stood in for on the client's PATH while the test runs.
    wordproc_testing::TFakePrograms fakes{road.Folder()};
};

TEST_F(ISBNPrefixRoad, APublisherGetsAPrefixInItsAuthorityAndTheAcknowledgementIsPrinted)
{
    const std::string pdf = road.Folder() + "/letters.pdf";
    fakes.Office();
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    STEP(BrowsePublisher(road, "Lotus Press"));
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "View Authority"));
    ASSERT_TRUE(road.WaitForShown("View Authority Record", "Lotus Press")) << road.Why() << Shown(road);
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "Create ISBN Prefix"));
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "IndustryCombo")) << road.Why() << Shown(road);

    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Create ISBN Prefix", "978 - Bookland")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "CountryCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Create ISBN Prefix", "962 - Hong Kong")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "RangeCombo")) << Shown(road);
    road.Keys("Down Down Down");
    ASSERT_TRUE(road.WaitForShown("Create ISBN Prefix", "10 - 49")) << Shown(road);
    road.Keys("alt+g");
    ASSERT_TRUE(road.WaitForShown("Create ISBN Prefix", "962-10")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "RangeCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "PrefixListBox")) << Shown(road);
    // The three choices of the letter, then Get Prefix and Add to Authority.
    road.Keys("Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "OutputLetterBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) { return wordproc_testing::Slurp(pdf).rfind("PDF of", 0) == 0; }))
        << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Create ISBN Prefix", "OutputLetterBtn")) << Shown(road);
    // Saved in the authority, which keeps its own number.
    road.Keys("alt+a");
    ASSERT_TRUE(road.WaitForShown("View Authority Record", "962-10")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("View Authority Record", server::kLotusEnglishNumber)) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// Two numbers, the second unknown: one label in the publisher label file,
// and the progress window counting 1 of 2.
TEST_F(ISBNPrefixRoad, PublisherAddressLabelsAreMadeFromAFileOfNumbers)
{
    const std::string numbers = road.Folder() + "/publishers.txt";
    std::ofstream(numbers) << server::kHarbourEnglishNumber << "\n779999\n";
    const std::string input = road.Folder() + "/PubInput.txt";
    std::ofstream(input) << "ENGLISH_PUBLISHER_NAME\nENGLISH_MAIN_CONTACT\n";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    {
        std::filesystem::create_directories(road.ConfigFolder());
        mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
        TCatalogingRegistryInterface settings;
        settings.SetPublisherAuthIDFile(numbers);
        settings.SetPublisherLabelTemplate(input);
        settings.SetUsePublisherAuthIDFile(true);
    }
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "z", "Create Publisher Address Labels");
    ASSERT_TRUE(road.WaitForShown("Label Printing Progress", "Completed Processing:")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Label Printing Progress", "2")) << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return wordproc_testing::Slurp(road.Folder() + "/PubInput.OUT").find("Harbour House,Ms Olsen") != std::string::npos;
    })) << Shown(road);
    EXPECT_EQ(wordproc_testing::Slurp(road.Folder() + "/PubInput.OUT").find("Lotus"), std::string::npos);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
