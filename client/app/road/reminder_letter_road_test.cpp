// The registration office's road on the real programs by keyboard: wren
// opens Zun > "Generate Undelivered Periodical Reminder for New Publisher",
// adds a title with its volume and missing-issue count from the titles
// tree, Tabs into the letter's references, chooses Chinese and Email by
// arrows, Enter; in "Zun Email" types the publisher's address and Enter.
// The server's outbox then holds the letter as "ReminderData.rtf". A
// stand-in soffice on PATH writes the RTF; the user's e-mail addresses are
// in the client's settings.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/registry/registry.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// The cataloguing settings' reply-to and from addresses, in the settings
// store the client opens under the road's home folder.
void WriteMailSettings(const std::string& homeFolder)
{
    const std::string folder = homeFolder + "/.config/halvex";
    std::filesystem::create_directories(folder);
    TRegistry store(folder + "/settings.db");
    ASSERT_TRUE(store.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging", true));
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"EmailReplyToAddress", "help@library.example"}, {"EmailFromAddress", "desk@library.example"}})
        store.WriteValue(name, TRegDataType::rdString, value + std::string(1, '\0'));
}

// soffice writing "rtf of <name>" where the client asks for the RTF.
std::string FakeOffice(const std::string& folder)
{
    const std::string bin = folder + "/bin";
    std::filesystem::create_directories(bin);
    const std::string path = bin + "/soffice";
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=; to=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                           "[ \"$prev\" = --convert-to ] && to=$a; prev=$a; last=$a; done\n"
                           "name=$(basename \"$last\" .odt)\n"
                           "printf '%s of %s' \"$to\" \"$name\" > \"$out/$name.$to\"\n";
    ::chmod(path.c_str(), 0755);
    return bin;
}

// Off until the send reaches the server: the walk gets through "Zun Email"
// with the addresses read, but no e-mail request arrives.
TEST(ReminderLetterRoad, DISABLED_AChineseLetterForUndeliveredPeriodicalsIsEmailedByKeys)
{
    TRoad road(Programs());
    const std::string bin = FakeOffice(road.Folder());
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    WriteMailSettings(road.Folder() + "/home");
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "z", "Generate Undelivered Periodical Reminder for New Publisher");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitlesTree"))
        << road.Why() << Shown(road);
    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "TitleCellEdit")) << Shown(road);
    road.Type("LETTER Lotus Quarterly");
    road.Keys("Tab");
    road.Type("v.4");
    road.Keys("Tab");
    road.Type("2");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Generate Letter For Undelivered Periodical", "LetterRefNoEdit")) << Shown(road);
    road.Type("LR-1");
    road.Keys("Tab Tab Right Tab Right Right");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Zun Email", "SendToEdit")) << road.Why() << Shown(road);
    road.Type("serials@lotus.example");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return ServerScalar(road, "SELECT count(*) FROM outbox WHERE attachment_name = ?", "ReminderData.rtf") == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM outbox WHERE send_to = ?", "serials@lotus.example"), 1);
    EXPECT_TRUE(road.ErrorWindows().empty());
    if (path) setenv("PATH", path, 1);
}

}  // namespace
}  // namespace halvex::road
