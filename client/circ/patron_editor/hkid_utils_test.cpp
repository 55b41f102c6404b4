// The HKID check character, the card reader's line, the reader's setting,
// the title pairs and the server's district and nominator lists.

#include "client/circ/patron_editor/hkid_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/circ/patron_editor/zirp_info.h"
#include "client/parameters/parameter_test_util.h"
#include "client/app/windows/windows_support.h"
#include "platform/ui/strings.h"
#include "utilities/logger.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// The shape and the checksum are judged apart, so a number can be well formed and still not valid.
// M246810A sums to 613, which leaves 8 when divided by 11, and Z0000000 to 604, which leaves 10.
// AB9876543 needs no blank: 90 + 88 + 63 + 48 + 35 + 24 + 15 + 8 + 3 = 374 = 34 x 11.
TEST(HKIDUtils, ValidityOfNumbers)
{
    const struct {
        const char* Id;
        bool WellFormed;
        bool Valid;
    } cases[] = {
        {"Z0000001", true, true},     // blank 36 x 9 + 35 x 8 + 1 = 605 = 55 x 11
        {"A1234563", true, true},
        {"AB9876543", true, true},    // two letters: all nine characters weigh
        {"Z0000000", true, false},
        {"a1234563", false, false},   // capitals only
        {"A123456(3)", false, false}, // the check character in brackets
        {"A12345", false, false},
        {"A12B4563", false, false},
        {"M246810A", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(THKIDUtils::IsWellFormed(c.Id), c.WellFormed);
        EXPECT_EQ(THKIDUtils::IsValid(c.Id), c.Valid);
    }
    EXPECT_EQ(THKIDUtils::CharValue('A'), 10);
    EXPECT_EQ(THKIDUtils::CharValue('Z'), 35);
    EXPECT_EQ(THKIDUtils::CharValue('7'), 7);
    // The blank is what IsValid puts before a one-letter number, so its value enters every such
    // sum.
    EXPECT_EQ(THKIDUtils::CharValue(' '), 36);
}

TEST(HKIDUtils, CheckCharacterACountsTen)
{
    // The first eight places give 485, and 'A' adds 10 for 495 = 45 x 11.
    EXPECT_TRUE(THKIDUtils::IsValid("A123458A"));
    // Every prefix has exactly one check character among '0'-'9' and 'A'.
    for (const std::string prefix : {"A123458", "Z000000", "AB987654", "C668899"}) {
        int completions = 0;
        // The eleven candidates add 0 to 10, which covers each remainder of 11 once, so exactly
        // one of them can bring the sum to a multiple.
        for (char check : std::string("0123456789A"))
            if (THKIDUtils::IsValid(prefix + check)) ++completions;
        EXPECT_EQ(completions, 1) << prefix;
    }
}

// The results show the direction of reading. Of two Chinese names the rightmost is kept, and
// fields to the left of an HKID or ERR field are not read, while those to its right are. The
// number is returned as the reader sent it: A123456(3) keeps its brackets, although IsWellFormed
// refuses that form.
TEST(ZirpInfoHandler, ParsesTheReaderLineFromTheRight)
{
    const struct {
        const char* Name;
        std::string Input;
        bool Complete;
        std::string HKID, English, Chinese, Birth, Issue, Error;
    } cases[] = {
        {"three fields", "HKID-A123456(3)+ENG-CHAN, Tai Man+DOB-19800415+END", true, "A123456(3)", "CHAN, Tai Man",
         "", "19800415", "", ""},
        {"blanks around", "  HKID-A1234563+ENG-LEE+DOI-20200101+END  ", true, "A1234563", "LEE", "", "", "20200101",
         ""},
        {"another separator before END", "HKID-A1234563+DOB-19991231;END", true, "A1234563", "", "", "19991231", "",
         ""},
        {"not finished", "HKID-A1234563+ENG-LEE+DO", false, "", "", "", "", "", ""},
        {"END not at the end", "HKID-A1234563+END+ENG", false, "", "", "", "", "", ""},
        {"two Chinese names", "HKID-A1234563+CHI-陳大文+CHI-陳小明+END", true, "A1234563", "", "陳小明", "", "", ""},
        {"error stops", "HKID-A1234563+ERR-Card not read+ENG-LEE+END", true, "", "LEE", "", "", "", "Card not read"},
        {"no HKID field", "ENG-LEE+DOB-19800101+END", true, "", "LEE", "", "19800101", "", ""},
        {"HKID ends the parse", "ENG-LEFT+HKID-Z0000001+ENG-RIGHT+END", true, "Z0000001", "RIGHT", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        zirp::TZirpInfoHandler handler;
        // Parse tells whether the line is complete, not whether a card was read: the case with an
        // ERR field still returns true.
        EXPECT_EQ(handler.Parse(c.Input), c.Complete);
        // One string serves all the getters, so a getter that left it alone for a missing field
        // would show the previous field's text.
        std::string text;
        handler.GetHKID(text);
        EXPECT_EQ(text, c.HKID);
        handler.GetEnglishName(text);
        EXPECT_EQ(text, c.English);
        handler.GetChineseName(text);
        EXPECT_EQ(text, c.Chinese);
        handler.GetDateOfBirth(text);
        EXPECT_EQ(text, c.Birth);
        handler.GetDateOfIssue(text);
        EXPECT_EQ(text, c.Issue);
        handler.GetError(text);
        EXPECT_EQ(text, c.Error);
    }
}

TEST(ZirpInfoHandler, ServesTheDeskAsItsReader)
{
    zirp::TZirpInfoHandler handler;
    // The same object is used through the interface, so these calls check that the interface's
    // methods reach what the handler parsed.
    IZirpInfoHandler& desk = handler;
    ASSERT_TRUE(desk.ParseInput("HKID-A1234563+DOI-20190301+END"));
    EXPECT_EQ(desk.GetIdNumber(), "A1234563");
    EXPECT_EQ(desk.GetIssueDate(), "20190301");
    EXPECT_EQ(desk.GetError(), "");
}

// One handler reads several lines in turn. Fields the second card lacks must come back empty
// instead of showing the first card's name or birth date.
TEST(ZirpInfoHandler, ASecondCardKeepsNothingOfTheFirst)
{
    zirp::TZirpInfoHandler handler;
    ASSERT_TRUE(handler.Parse("HKID-A1234563+ENG-CHAN+CHI-陳大文+DOB-19800415+END"));
    ASSERT_TRUE(handler.Parse("HKID-B7654321+CHI-李小龍+END"));
    std::string text;
    handler.GetChineseName(text);
    EXPECT_EQ(text, "李小龍");
    handler.GetEnglishName(text);
    EXPECT_EQ(text, "");
    handler.GetDateOfBirth(text);
    EXPECT_EQ(text, "");
    // An unfinished line clears the fields too, so B7654321 from the card before is no longer
    // returned.
    EXPECT_FALSE(handler.Parse("HKID-C1"));
    handler.GetHKID(text);
    EXPECT_EQ(text, "");
}


TEST(ZirpReaderSetting, UnicodeToMultiBytesNoIsLoggedAndTheNameStaysUtf8)
{
    testing_support::TTemporaryUserFolders folders("zirp");
    ASSERT_TRUE(folders.Made());
    const std::string file = folders.Root() + "/config.ini";
    const struct {
        const char* Text;
        bool Asks;
    } cases[] = {
        {"Port=3\r\nUnicodeToMultiBytes=NO\r\n", true},
        {"UnicodeToMultiBytes=no\n", true},  // compared in capitals
        {"UnicodeToMultiBytes=YES\n", false},
        {"Other=NO\n", false},
        {"UnicodeToMultiBytes=YES\nUnicodeToMultiBytes=NO\n", false},  // the first such line counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the next line reads it. Opening it also discards the previous case's content.
        std::ofstream(file, std::ios::binary) << c.Text;
        EXPECT_EQ(zirp::ReaderAsksForMultiBytes(file), c.Asks);
    }
    // A file that does not exist counts as not asking.
    EXPECT_FALSE(zirp::ReaderAsksForMultiBytes(folders.Root() + "/missing.ini"));

    // The file is a per-user setting; the name stays as read.
    std::ofstream(file, std::ios::binary) << "UnicodeToMultiBytes=NO\n";
    zirp::SetZirpReaderConfigFile(file);
    EXPECT_EQ(zirp::ZirpReaderConfigFile(), file);
    auto logger = std::make_shared<TMemoryLogger>();
    // Installed before Parse, so that what is logged while the line is handled lands in the memory
    // logger.
    SetLogger(logger);
    zirp::TZirpInfoHandler handler;
    ASSERT_TRUE(handler.Parse("HKID-A1234563+CHI-陳大文+END"));
    std::string name;
    handler.GetChineseName(name);
    // The logger is taken out again before the checks, so it does not stay installed for later
    // tests. The local shared pointer keeps its text readable below.
    SetLogger(nullptr);
    EXPECT_EQ(name, "陳大文");
    EXPECT_NE(logger->GetText().find("UnicodeToMultiBytes"), std::string::npos);
}

TEST(DunqTitleTranslator, PairsAndOutsiders)
{
    EXPECT_EQ(TDunqTitleTranslator::GetEnglishTitleIndex("Miss"), 2);
    EXPECT_EQ(TDunqTitleTranslator::GetChineseTitleIndex("女士"), 3);
    EXPECT_EQ(TDunqTitleTranslator::GetEnglishTitleIndex("Dr."), -1);
    // Titles are compared exactly, so a difference in case alone makes the text an outsider.
    EXPECT_EQ(TDunqTitleTranslator::GetEnglishTitleIndex("mr."), -1);
    std::string title = "x";
    TDunqTitleTranslator::GetChineseTitle(1, title);
    EXPECT_EQ(title, "太太");
    // The string still holds "太太" here, so an index past the end has to empty it, not merely leave
    // it alone.
    TDunqTitleTranslator::GetEnglishTitle(4, title);
    EXPECT_EQ(title, "");
    TDunqTitleTranslator::GetEnglishTitle(-1, title);
    EXPECT_EQ(title, "");
}

TEST(DunqReferenceLists, DistrictsAndNominatorsFromTheServer)
{
    namespace tp = testing_parameters;
    // The connection serves both parameters, and each list must pick its own: 24 for the
    // nominators and 25 for the districts.
    windows_test::TCurrentDemoConnection connection(
        {tp::Nested(24, {tp::TItem{"SCH", "School"}, tp::TItem{"LIB", "Library"}}),
         tp::Nested(25, {tp::TItem{"CW", "Central and Western"}})});
    TNominatorList nominators(connection.Get());
    TDistrictList districts(connection.Get());
    ui::TStringList lines;
    nominators.FillStrings(lines);
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.Get(1), "LIB -- Library");
    // The line's object is the entry itself, which gives the code without taking the displayed
    // text apart.
    EXPECT_EQ(dynamic_cast<const TDunqCodedName*>(lines.GetObject(1))->Code, "LIB");
    EXPECT_EQ(nominators.IndexOfCode("LIB"), 1);
    // The strings still hold the two nominator lines. A count of one afterwards shows that
    // FillStrings replaces the content instead of adding to it.
    districts.FillStrings(lines);
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines.Get(0), "CW -- Central and Western");
    // Without a connection, or without the parameter: empty lists.
    EXPECT_EQ(TDistrictList(nullptr).GetCount(), 0);
    // This connection exists but supplies no parameters, unlike the null connection above.
    windows_test::TCurrentDemoConnection bare({});
    EXPECT_EQ(TNominatorList(bare.Get()).GetCount(), 0);
}

}  // namespace
}  // namespace halvex
