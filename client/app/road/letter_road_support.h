#pragma once
// What the registration office's letter roads share: the user's e-mail
// addresses in the settings store the client opens beside its HALVEX.INI
// (the road's config folder, HALVEX_CONFIG_DIR), and a soffice and lp of
// their own.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/registry/registry.h"

namespace halvex::road {

// The cataloguing settings' reply-to and from addresses.
inline void WriteLetterMailSettings(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    TRegistry store(folder + "/settings.db");
    ASSERT_TRUE(store.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging", true));
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"EmailReplyToAddress", "help@library.example"}, {"EmailFromAddress", "desk@library.example"}})
        store.WriteValue(name, TRegDataType::rdString, value + std::string(1, '\0'));
}

// soffice converting to the format asked for, keeping the document's text
// as "<format>.xml" in the log folder; lp logging what it printed.
inline std::string LetterOffice(const std::string& folder)
{
    const std::string bin = folder + "/bin", log = folder + "/log";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(log);
    const std::string office = bin + "/soffice";
    std::ofstream(office) << "#!/bin/sh\n"
                             "out=; to=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                             "[ \"$prev\" = --convert-to ] && to=$a; prev=$a; last=$a; done\n"
                             "name=$(basename \"$last\" .odt)\n"
                             "unzip -p \"$last\" content.xml > \""
                          << log
                          << "/$to.xml\"\n"
                             "printf '%s of %s' \"$to\" \"$name\" > \"$out/$name.$to\"\n";
    ::chmod(office.c_str(), 0755);
    const std::string lp = bin + "/lp";
    std::ofstream(lp) << "#!/bin/sh\necho \"$@\" > \"" << log << "/lp.args\"\n";
    ::chmod(lp.c_str(), 0755);
    return bin;
}

// Zun > Generate Batch Reminder Letters: the first two languages, the
// government publishers, from a month back to today (Tab goes through
// month, day and year), printed; waits until lp was given the letters.
inline void PrintBatchReminders(test_support::TRoad& road)
{
    MenuEntry(road, "z", "Generate Batch Reminder Letters");
    ASSERT_TRUE(WaitForFocus(road, "Batch Reminders", "LanguageFilterListBox")) << road.Why() << Shown(road);
    road.Keys("space Down space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Batch Reminders", "GovernmentCheckBox")) << Shown(road);
    road.Keys("space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Batch Reminders", "FromDatePicker")) << Shown(road);
    road.Keys("Down");
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Batch Reminders", "ToDatePicker")) << Shown(road);
    road.Keys("Tab Tab Tab Tab");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return std::filesystem::exists(road.Folder() + "/log/lp.args");
    })) << Shown(road);
}

}  // namespace halvex::road
