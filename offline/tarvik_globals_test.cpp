/*
 * Drives TTarvikGlobals against real settings files in the fixture's folder and checks both what
 * it answers and what it leaves on disk. Since the file is read at construction, a test writes the
 * INI text first, then builds the object and asks by index. Stored values are checked through a
 * fresh TIniFile or a second TTarvikGlobals, so a value held in memory cannot hide a write that
 * did not happen. Questions to the user are answered by Responder(), whose answers have to be
 * queued before the call that asks. folder_ ends in "/", so paths are made by plain concatenation.
 */
#include "offline/tarvik_globals.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/ini_file.h"
#include "offline/tarvik_test_support.h"

namespace halvex::tarvik {
namespace {

namespace fs = std::filesystem;

class TarvikGlobalsTest : public tarvik_testing::TTarvikFolderTest {};

TEST_F(TarvikGlobalsTest, TheSettingsFileAndItsDefaults) {
    // A null file means that no settings file is written; a null check marks the one case the loop
    // handles itself, because it writes the file under another name.
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file at all
        std::function<void(const TTarvikGlobals&)> check;
    } cases[] = {
        {"no file", nullptr,
         [&](const TTarvikGlobals& g) {
             EXPECT_EQ(g.GetText(tiStation), "");
             EXPECT_EQ(g.GetText(tiWorkFolder), folder_);
             EXPECT_EQ(g.GetDateTime(tiSelectedDateTime), 0);
             // Without locations a single "<Unknown>" entry with number -1 stands in and is
             // current at once, so the answer here is -1 and not kNoLocationYet.
             EXPECT_EQ(g.GetNumber(tiLocationNumber), -1);
             EXPECT_EQ(g.GetLocationNames(), std::vector<std::string>{"<Unknown>"});
             EXPECT_EQ(g.GetText(tiLocation), "<Unknown>");
             ASSERT_EQ(g.GetFeeCategories().size(), 1u);
             EXPECT_EQ(g.GetFeeCategories()[0].Name, "<Unknown>");
             EXPECT_EQ(g.GetFeeCategories()[0].Number, -1);
             ASSERT_EQ(g.GetPatronCategories().size(), 1u);
             EXPECT_EQ(g.GetPatronCategories()[0].Code, "**");
             EXPECT_EQ(g.GetCurrencies(), std::vector<std::string>{"USD"});
             EXPECT_FALSE(g.ReadCustomerMode());
             EXPECT_EQ(g.GetText(tiUserName), "");
         }},
        {"no station", "[MAIN]\nselectDateTime=20240105143000\n",
         [](const TTarvikGlobals& g) {
             EXPECT_EQ(g.GetText(tiStation), "");
             EXPECT_EQ(g.GetDateTime(tiSelectedDateTime), EncodeDateTime(2024, 1, 5, 14, 30, 0, 0));
         }},
        {"empty LOCATIONS", "[MAIN]\nstation=01\n[LOCATIONS]\n[FINES]\n3=Lost card\n",
         [](const TTarvikGlobals& g) {
             EXPECT_EQ(g.GetText(tiStation), "01");
             EXPECT_EQ(g.GetLocationNames(), std::vector<std::string>{"<Unknown>"});
             // A section header with nothing under it counts like an absent section. The sections
             // do not depend on each other: FINES is still read.
             EXPECT_EQ(g.GetNumber(tiLocationNumber), -1);
             ASSERT_EQ(g.GetFeeCategories().size(), 1u);
             EXPECT_EQ(g.GetFeeCategories()[0].Name, "Lost card");
             EXPECT_EQ(g.GetFeeCategories()[0].Number, 3);
         }},
        {"12=Main Desk", "[LOCATIONS]\n12=Main Desk\n7=Branch=East\n",
         [](const TTarvikGlobals& g) {
             // Only the first "=" separates key from name, so "7=Branch=East" keeps "Branch=East"
             // whole. The order is the file's, 12 before 7, not that of the numbers.
             EXPECT_EQ(g.GetLocationNames(), (std::vector<std::string>{"Main Desk", "Branch=East"}));
             // Real locations are not chosen by default: until SetText(tiLocation) the number
             // stays 10000 and the name is empty.
             EXPECT_EQ(g.GetNumber(tiLocationNumber), kNoLocationYet);
             EXPECT_EQ(g.GetText(tiLocation), "");
         }},
        {"x=Bad", "[LOCATIONS]\nx=Bad\n12=Main Desk\n",
         [](const TTarvikGlobals& g) {
             ASSERT_EQ(g.GetLocations().size(), 2u);
             EXPECT_EQ(g.GetLocations()[0].Name, "Bad");
             // A key that is not a number does not drop the entry; it stays in the list with
             // number -1.
             EXPECT_EQ(g.GetLocations()[0].Number, -1);
         }},
        {"empty PATRONS and CURRENCY", "[PATRONS]\n[CURRENCY]\n",
         [](const TTarvikGlobals& g) {
             EXPECT_EQ(g.GetPatronCategories()[0].Name, "<Unknown>");
             EXPECT_EQ(g.GetPatronCategories()[0].Code, "**");
             EXPECT_EQ(g.GetCurrencies(), std::vector<std::string>{"USD"});
         }},
        {"PATRONS and CURRENCY", "[PATRONS]\nAD=Adult\n[CURRENCY]\n1=EUR\n2=USD\n",
         [](const TTarvikGlobals& g) {
             EXPECT_EQ(g.GetPatronCategories()[0].Name, "Adult");
             EXPECT_EQ(g.GetPatronCategories()[0].Code, "AD");
             EXPECT_EQ(g.GetCurrencies(), (std::vector<std::string>{"EUR", "USD"}));
         }},
        {"Dunq 0", "[CUSTOMER]\nDunq=0\n", [](const TTarvikGlobals& g) { EXPECT_FALSE(g.ReadCustomerMode()); }},
        {"Dunq 2", "[CUSTOMER]\nDunq=2\n", [](const TTarvikGlobals& g) { EXPECT_TRUE(g.ReadCustomerMode()); }},
        {"Dunq not a number", "[CUSTOMER]\nDunq=yes\n",
         [](const TTarvikGlobals& g) { EXPECT_FALSE(g.ReadCustomerMode()); }},
        {"lower-case name", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both spellings are removed because the lookup ignores case: a file left by the previous
        // case would otherwise be read in this one.
        fs::remove(folder_ + "Tarvik.INI");
        fs::remove(folder_ + "tarvik.ini");
        if (!c.check) {
            // The file is found without regard to case.
            std::ofstream(folder_ + "tarvik.ini") << "[main]\nSTATION=07\n";
            // Section and key are matched without regard to case too: "[main]" and "STATION" serve
            // for "MAIN" and "station".
            TTarvikGlobals globals(folder_);
            EXPECT_EQ(globals.GetFileName(), folder_ + "tarvik.ini");
            EXPECT_EQ(globals.GetText(tiStation), "07");
            continue;
        }
        if (c.file) WriteSettings(c.file);
        TTarvikGlobals globals(folder_);
        // The name is given even when no file exists; it is where the first stored value will go.
        EXPECT_EQ(globals.GetFileName(), folder_ + "Tarvik.INI");
        c.check(globals);
    }
}

TEST_F(TarvikGlobalsTest, TheLocationIsChosenByItsName) {
    WriteSettings("[LOCATIONS]\n3=Branch\n12=Main Desk\n");
    TTarvikGlobals globals(folder_);
    globals.SetText(tiLocation, "Main Desk");
    globals.SetText(tiUserName, "alice");
    // Choosing by name sets the number as well: "Main Desk" is found in the list under 12.
    EXPECT_EQ(globals.GetNumber(tiLocationNumber), 12);
    EXPECT_EQ(globals.GetText(tiLocation), "Main Desk");
    EXPECT_EQ(globals.GetText(tiUserName), "alice");
    // Neither is stored.
    EXPECT_EQ(FileText(folder_ + "Tarvik.INI"), "[LOCATIONS]\n3=Branch\n12=Main Desk\n");
    EXPECT_EQ(globals.GetText(99), "");
    EXPECT_EQ(globals.GetNumber(2), -1);
}

TEST_F(TarvikGlobalsTest, TheWorkFolderIsStoredUnlessItIsTheProgramFolder) {
    const std::string other = folder_ + "work";
    fs::create_directory(other);
    WriteSettings("[MAIN]\nstation=01\n");
    {
        TTarvikGlobals globals(folder_);
        // Typed without a trailing "/": still that folder.
        globals.SetText(tiWorkFolder, other);
        EXPECT_EQ(globals.TransactionFilePath(), other + "/Trans01.DAT");
        EXPECT_EQ(globals.NewPatronFilePath(), other + "/NewPat01.DAT");
    }
    // The folder is stored as it was typed, without the "/" that the file paths add.
    EXPECT_EQ(TIniFile(folder_ + "Tarvik.INI").ReadString("MAIN", "workdir", ""), other);
    // The next start uses it.
    EXPECT_EQ(TTarvikGlobals(folder_).GetText(tiWorkFolder), other);

    // The program folder in three spellings: with its "/", without it, and empty. The other folder
    // is set first in each round so that there is a stored "workdir" to remove.
    for (const std::string& itself : {folder_, folder_.substr(0, folder_.size() - 1), std::string()}) {
        TTarvikGlobals globals(folder_);
        globals.SetText(tiWorkFolder, other);
        globals.SetText(tiWorkFolder, itself);
        EXPECT_FALSE(TIniFile(folder_ + "Tarvik.INI").ValueExists("MAIN", "workdir")) << itself;
        EXPECT_EQ(globals.TransactionFilePath(), folder_ + "Trans01.DAT") << itself;
    }
}

TEST_F(TarvikGlobalsTest, ANewStationAsksAboutBothOfItsFiles) {
    WriteSettings("[MAIN]\nstation=01\n");
    for (const char* name : {"Trans01.DAT", "NewPat01.DAT", "Trans02.DAT", "NewPat02.DAT"})
        std::ofstream(folder_ + name) << name << "\r\n";
    TTarvikGlobals globals(folder_);

    // The same station asks nothing.
    globals.SetText(tiStation, "01");
    EXPECT_TRUE(Responder().Messages().empty());

    // The questions concern the files of the new station 02, new patrons first. The answers
    // differ, so that one file stays and one is moved.
    Responder()
        .ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, "New Patron file already exists. Clear the file?")
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, "Transaction file already exists. Clear the file?");
    globals.SetText(tiStation, "02");
    EXPECT_EQ(TIniFile(folder_ + "Tarvik.INI").ReadString("MAIN", "station", ""), "02");
    // The cleared file is kept aside, where no upload looks.
    const std::vector<std::string> names = Files();
    // Six names: the four files, one of them renamed, the settings file, and a lock file that
    // stays beside the old transaction name.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "NewPat01.DAT");
    EXPECT_EQ(names[1], "NewPat02.DAT");
    EXPECT_EQ(names[2], "Tarvik.INI");
    EXPECT_EQ(names[3], "Trans01.DAT");
    EXPECT_EQ(names[4], "Trans02.DAT.lock");
    EXPECT_EQ(names[5].substr(0, 16), "Trans02_cleared_");
    // 16 characters of "Trans02_cleared_", 14 digits of time stamp and 4 of ".DAT".
    EXPECT_EQ(names[5].size(), 16u + 14u + 4u);
    EXPECT_EQ(FileText(folder_ + names[5]), "Trans02.DAT\r\n");
    EXPECT_FALSE(fs::exists(folder_ + "Trans02.DAT"));

    // An empty station is removed from the file.
    globals.SetText(tiStation, "");
    EXPECT_FALSE(TIniFile(folder_ + "Tarvik.INI").ValueExists("MAIN", "station"));
}

TEST_F(TarvikGlobalsTest, TwoClearsInOneSecondKeepBothFiles) {
    WriteSettings("[MAIN]\nstation=01\n");
    TTarvikGlobals globals(folder_);
    for (int i = 0; i < 2; ++i) {
        std::ofstream(folder_ + "Trans01.DAT") << "line " << i << "\r\n";
        Responder().ExpectMessage(ui::mrYes, "Transaction file already exists. Clear the file?");
        globals.ClearStationFiles();
    }
    // Counted by prefix, so the test does not depend on how the second name is made unique, nor on
    // whether the clock moved on between the two clears.
    int kept = 0;
    for (const std::string& name : Files())
        if (name.rfind("Trans01_cleared_", 0) == 0) ++kept;
    // Both are kept: a second clear in the same second takes a name of its own.
    EXPECT_EQ(kept, 2);
}

TEST_F(TarvikGlobalsTest, ThePresetTimeIsWrittenCompactAndReadInEitherForm) {
    TTarvikGlobals globals(folder_);
    globals.SetDateTime(tiSelectedDateTime, EncodeDateTime(2024, 1, 5, 14, 30, 15, 0));
    EXPECT_EQ(TIniFile(folder_ + "Tarvik.INI").ReadString("MAIN", "selectDateTime", ""), "20240105143015");
    EXPECT_EQ(TTarvikGlobals(folder_).GetDateTime(tiSelectedDateTime), EncodeDateTime(2024, 1, 5, 14, 30, 15, 0));
    globals.SetDateTime(tiSelectedDateTime, 0);
    EXPECT_FALSE(TIniFile(folder_ + "Tarvik.INI").ValueExists("MAIN", "selectDateTime"));

    // The slash forms are read month first: "1/5/2024" is January 5, "12:05:00 AM" is five past
    // midnight and the year "24" is 2024. Refused are a month 13 in either form, hour 13 with PM,
    // and dots in place of slashes.
    struct Case {
        const char* text;
        TDateTime value;  // 0: unreadable
    } cases[] = {
        {"20240105143015", EncodeDateTime(2024, 1, 5, 14, 30, 15, 0)},
        {"1/5/2024 2:30:15 PM", EncodeDateTime(2024, 1, 5, 14, 30, 15, 0)},
        {"12/31/2023 12:05:00 AM", EncodeDateTime(2023, 12, 31, 0, 5, 0, 0)},
        {"1/5/2024", EncodeDate(2024, 1, 5)},
        {"1/5/24 14:30", EncodeDateTime(2024, 1, 5, 14, 30, 0, 0)},
        {"20241305143015", 0},
        {"13/5/2024 2:30:15 PM", 0},
        {"1/5/2024 13:30:15 PM", 0},
        {"yesterday", 0},
        {"05.01.2024 14:30:15", 0},
    };
    for (const Case& c : cases) {
        // -1 matches no expected value, so a true result that left the value unset would be
        // noticed.
        TDateTime value = -1;
        EXPECT_EQ(ReadSelectDateTime(c.text, value), c.value != 0) << c.text;
        if (c.value != 0) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
        WriteSettings(std::string("[MAIN]\nselectDateTime=") + c.text + "\n");
        // The same text by way of the file: what cannot be read counts as no preset time, 0.
        EXPECT_DOUBLE_EQ(TTarvikGlobals(folder_).GetDateTime(tiSelectedDateTime), c.value) << c.text;
    }
}

TEST(TransactionTimeTest, FourteenDigits) {
    // Milliseconds are cut, not rounded: 7.999 seconds give "07". Single digits are padded with a
    // zero, which keeps the length at 14.
    EXPECT_EQ(FormatTransactionTime(EncodeDateTime(2024, 1, 5, 9, 3, 7, 999)), "20240105090307");
    EXPECT_EQ(FormatTransactionTime(EncodeDateTime(1999, 12, 31, 23, 59, 59, 0)), "19991231235959");
}

}  // namespace
}  // namespace halvex::tarvik
