// The load-option texts built from the user's "LoadOptions" settings.

#include "client/cat/load_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "utilities/charset_table.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {
namespace {

// Each test gets a settings directory of its own, so nothing one test stores reaches the next. A
// test writes settings through settings_ and reads the resulting texts through builder_; the two
// meet only in the store that HALVEX_CONFIG_DIR points at.
class LoadOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array and not a
        // pointer to a literal. If it fails, the ASSERT leaves SetUp at once with settings_ still
        // null, and gtest skips the test body.
        char pattern[] = "/tmp/halvex-loadopt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // This must come before settings_ is made, which then opens the store in the new
        // directory. The environment belongs to the whole process, so the 1 is needed to overwrite
        // the value set by an earlier test.
        setenv("HALVEX_CONFIG_DIR", dir_.c_str(), 1);
        settings_ = std::make_unique<TLoadOptionsRegistryInterface>();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
    // Made once the store is the test's own.
    std::unique_ptr<TLoadOptionsRegistryInterface> settings_;
    // Constructed with the fixture, before SetUp has set the directory: the tests work because the
    // builder looks for the store when options are asked for, not in its constructor.
    TLoadOptionsBuilder builder_;
};

TEST_F(LoadOptions, WithEverySettingOffOnlyTheLabelOptionIsWritten) {
    for (int kind : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(builder_.BuildCommonLoadOptions('$', kind, true), "") << kind;
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$L 0 ");
    EXPECT_EQ(builder_.BuildBibLoadOptions('\x1f', false), "\x1fL0 ");
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', false, 0), "");
    EXPECT_EQ(builder_.BuildHoldingsLoadOptions('$'), "");
    EXPECT_EQ(builder_.BuildPatronLoadOptions('$'), "");
}

TEST_F(LoadOptions, OptionsComeInTheirOrderWithTheirSeparator) {
    settings_->SetCharacterSetOverride(true);
    settings_->SetDateEnteredFlagOverride(true);
    settings_->SetDateEnteredFlag(3);
    settings_->SetRecordStateOverride(true);
    settings_->SetRecordState(2);
    settings_->SetLoadOptionsFileOverride(true);
    settings_->SetLoadOptionsFile("general.opt");
    // No index is stored, so the expected number is the one for index 2, which the builder falls
    // back to. Asking the converter for it keeps the number out of the test.
    const std::string charset = std::to_string(TCharSetConverter::GetLoadCharacterSetNumber(2));
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "$d " + charset + " $l 3 $@ general.opt $b 2 ");
    // The literals are split after \x1f where a hex digit follows: "\x1fd" would be read as the
    // single escape 0x1FD, while the l and the @ end the escape by themselves.
    EXPECT_EQ(builder_.BuildCommonLoadOptions('\x1f', 2, false),
              "\x1f" "d" + charset + " \x1fl3 \x1f@general.opt \x1f" "b2 ");
    // The kind's own options file takes the general one's place.
    settings_->SetBibLoadOptionsFileOverride(true);
    settings_->SetBibLoadOptionsFile("bib.opt");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "$d " + charset + " $l 3 $b 2 ");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 3, true), "");

    // Setting this flag makes the "$L 0" of the other tests disappear from the record's options,
    // and no "$L 1" takes its place. In a local options file's line the same setting gives "-L1".
    settings_->SetBibHalvex949LabelOverride(true);
    settings_->SetBibDbActionOverride(true);
    settings_->SetBibDbAction(7);
    settings_->SetBibFRBRSplittingOverride(true);
    settings_->SetBibMove880Data(true);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$c 7 $f 1 $@ bib.opt $8 1 ");
    // Authority options always take the blank; a given action replaces the setting.
    settings_->SetAuthorityDbActionOverride(true);
    settings_->SetAuthorityDbAction(5);
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', false, 0), "$c 5 ");
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', true, 9), "$c 9 ");
    // -1 suppresses the option outright and does not fall back to the 5 in the settings.
    EXPECT_EQ(builder_.BuildAuthLoadOptions('$', true, -1), "");
}

// The builder keeps its store open between records: it must still read the
// user's store of the moment, also when that is another file or made anew.
TEST_F(LoadOptions, TheOptionsFollowTheStoreWhenItIsAnotherFileOrMadeAnew) {
    settings_->SetBibDbActionOverride(true);
    settings_->SetBibDbAction(7);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$c 7 $L 0 ");
    // The builder has already read 7 from this store; the next line expects 6, so a value may not
    // be cached between calls.
    settings_->SetBibDbAction(6);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$c 6 $L 0 ");

    setenv("HALVEX_CONFIG_DIR", (dir_ + "/other").c_str(), 1);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$L 0 ");

    setenv("HALVEX_CONFIG_DIR", dir_.c_str(), 1);
    // Lets go of the old store before its files are deleted. The -wal and -shm files are SQLite's
    // write-ahead log and its index and go with the database, so that the new store starts empty;
    // remove just returns false for one that is not there.
    settings_.reset();
    for (const char* name : {"/settings.db", "/settings.db-wal", "/settings.db-shm"})
        std::filesystem::remove(dir_ + name);
    settings_ = std::make_unique<TLoadOptionsRegistryInterface>();
    settings_->SetBibDbActionOverride(true);
    settings_->SetBibDbAction(3);
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$c 3 $L 0 ");
}

TEST_F(LoadOptions, AListSettingBecomesOneOptionPerValue) {
    std::string options;
    // Of the two "}" only the first opens another option, as the second is the last character. The
    // function appends to the string, hence the clear() before the next call.
    AppendListOption("{1}{2}", 'x', '$', options, true);
    EXPECT_EQ(options, "$x {1} $x {2} ");
    options.clear();
    AppendListOption("{1}{2}", 'r', '\x1f', options, false);
    EXPECT_EQ(options, "\x1fr{1} \x1fr{2} ");
    settings_->SetPatronDuplicateTestsOverride(true);
    settings_->SetPatronDuplicateTests("{a}{b}{c}");
    EXPECT_EQ(builder_.BuildPatronLoadOptions('$'), "$x {a} $x {b} $x {c} ");
}

TEST_F(LoadOptions, ALocalOptionsFileIsTheWholeText) {
    const std::string file = dir_ + "/bib-local.opt";
    settings_->SetBibLocalOptionsFileOverride(true);
    settings_->SetBibLocalOptionsFile(file);
    // With the flag on but no file to read, the result is wholly empty: even "$L 0" is not
    // written, because the local file stands for the whole text.
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "");  // no such file
    std::ofstream(file, std::ios::binary) << "c 7\nx {1}\r\n";
    // The lone LF and the CR LF both count as line ends: the first comes out as CR LF, the last is
    // dropped. Breaks between a file's lines are thus kept, though a single value with one is
    // refused.
    EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$# c 7\r\nx {1}");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 0, true), "");
    EXPECT_EQ(builder_.BuildCommonLoadOptions('$', 5, true), "");
    // A file as the window writes it: its one line, without the line break.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "-d10 -l1 -c10 -L0 -x020{1}\n";
    EXPECT_EQ(builder_.BuildBibLoadOptions('\x1f', false), "\x1f# -d10 -l1 -c10 -L0 -x020{1}");
}

// A value that would end the field or add options never goes out: not in
// the record's options, not in a local options file's line.
TEST_F(LoadOptions, AValueHoldingADelimiterOrALineBreakIsLeftOut) {
    // Each value holds a character that is refused when the delimiter is $. The settings stay in
    // the store between passes, each pass overwriting them.
    for (const std::string bad : {"Main\x1fxStacks", "Main\x1dStacks", "Main\x1e", "Main\nStacks", "Main\r", "Main$B"}) {
        SCOPED_TRACE(bad);
        settings_->SetBibShelfLocationOverride(true);
        settings_->SetBibShelfLocation(bad);
        settings_->SetBibItemClassOverride(true);
        settings_->SetBibItemClass("REF");
        EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$L 0 $D REF ");
        settings_->SetPatronLoadOptionsFileOverride(true);
        settings_->SetPatronLoadOptionsFile(bad);
        EXPECT_EQ(builder_.BuildPatronLoadOptions('$'), "");
        settings_->SetBibMergesOverride(true);
        // A refused character inside a list drops the whole list, so no $r option appears.
        settings_->SetBibMerges("A{" + bad + "}");
        EXPECT_EQ(builder_.BuildBibLoadOptions('$', true), "$L 0 $D REF ");
        // Switched off again so that the next pass checks the shelf location without a merge list
        // in force.
        settings_->SetBibMergesOverride(false);
        EXPECT_FALSE(IsLoadOptionTextAllowed(bad, '$'));
    }
    EXPECT_TRUE(IsLoadOptionTextAllowed("Main $B", '\x1f'));
    TLoadOptionValues values;
    values.SetText("BibShelfLocation", "Main\x1fStacks");
    values.SetText("BibItemClass", "REF");
    EXPECT_EQ(BuildLocalOptionsFileLine(values, TLoadOptionGroup::Bibliographic), "-L0 -DREF");
    // The same in a local options file leaves the file out, as if missing.
    const std::string file = dir_ + "/holdings.opt";
    std::ofstream(file, std::ios::binary) << "-c11 -L0\x1e";
    settings_->SetHoldingsLocalOptionsFileOverride(true);
    settings_->SetHoldingsLocalOptionsFile(file);
    EXPECT_EQ(builder_.BuildHoldingsLoadOptions('$'), "");
}

// The line of a local options file, from the options as the window holds them.
TEST_F(LoadOptions, TheLocalOptionsFileLineOfEachPage) {
    using G = TLoadOptionGroup;
    auto bib = [] {
        TLoadOptionValues v;
        // The index is not what goes into the line: 5 becomes the load number 10 in "-d10", and
        // index 20 below becomes 26.
        v.SetNumber("CharacterSetByIndex", 5);
        v.SetNumber("DateEnteredFlag", 1);
        v.SetNumber("BibDbAction", 10);
        v.SetText("BibDuplicateTests", "020{1}");
        return v;
    };
    struct TCase {
        const char* What;
        std::function<TLoadOptionValues()> Values;
        G Group;
        const char* Line;
    } cases[] = {
        {"nothing set", [] { return TLoadOptionValues(); }, G::Bibliographic, "-L0"},
        {"nothing set", [] { return TLoadOptionValues(); }, G::Authority, ""},
        {"nothing set", [] { return TLoadOptionValues(); }, G::Holdings, ""},
        {"nothing set", [] { return TLoadOptionValues(); }, G::Patron, ""},
        {"the 949 label alone", [] { TLoadOptionValues v; v.SetOn("BibHalvex949Label", true); return v; },
         G::Bibliographic, "-L1"},
        {"MARC-8, keep the date, one test", bib, G::Bibliographic, "-d10 -l1 -c10 -L0 -x020{1}"},
        {"UTF-8 with its diacritics mapped out goes as 26",
         [] { TLoadOptionValues v; v.SetNumber("CharacterSetByIndex", 20); return v; }, G::Authority, "-d26"},
        {"the record state alone", [] { TLoadOptionValues v; v.SetNumber("RecordState", 1); return v; },
         G::Authority, "-b1"},
        {"every bibliographic option, in the line's order",
         [] {
             // The order of these calls does not matter, as the values are kept in a map by name:
             // the shelf location is set fourth and comes out last. The duplicate tests stay
             // together in one -x, where AppendListOption would make two options.
             TLoadOptionValues v;
             v.SetNumber("RecordState", 2);
             v.SetNumber("BibCreateItems", 1);
             v.SetNumber("BibDbAction", 12);
             v.SetText("BibShelfLocation", "MAIN STACKS");
             v.SetText("BibItemClass", "REF");
             v.SetText("BibDuplicateTests", "020&022{1}035{BOOKS}");
             v.SetText("BibMerges", "BOOKS{T245/I/E}");
             v.SetNumber("BibNonDuplAction", 2);
             v.SetOn("BibFRBRSplitting", true);
             v.SetNumber("BibValidateOnly", 1);
             v.SetOn("BibMove880Data", true);
             v.SetText("BibLoadOptionsFile", "bib.opt");
             v.SetText("BibLocalOptionsFile", "/tmp/local.opt");
             return v;
         },
         G::Bibliographic,
         "-b2 -c12 -k1 -L0 -DREF -x020&022{1}035{BOOKS} -rBOOKS{T245/I/E} -s2 -f1 -v1 -81 -BMAIN STACKS"},
        {"the check date's second entry is 2",
         [] {
             // 0 is a real value here: being set is what counts, so "-o0" and "-s0" are written.
             TLoadOptionValues v;
             v.SetNumber("DatePattern", 0);
             v.SetNumber("CheckDate", 2);
             v.SetText("ExpirationDate", "202612311530");
             v.SetText("DeleteDate", "20270101");
             v.SetNumber("PatronNonDuplAction", 0);
             return v;
         },
         G::Patron, "-o0 -I2 -J202612311530 -K20270101 -s0"},
        {"holdings",
         [] {
             TLoadOptionValues v;
             v.SetNumber("HoldingsDbAction", 23);
             v.SetNumber("HoldingsCreateItems", 2);
             v.SetNumber("HoldingsHalvex949Label", 1);
             v.SetNumber("HoldMigration", 1);
             v.SetText("HoldingsItemClass", "SER");
             // An action of the bibliographic group, which the holdings line must leave out.
             v.SetNumber("BibDbAction", 12);
             return v;
         },
         G::Holdings, "-c23 -k2 -L1 -M1 -DSER"},
        {"authority",
         [] {
             TLoadOptionValues v;
             v.SetNumber("AuthorityDbAction", 6);
             v.SetNumber("BlindReferences", 1);
             v.SetNumber("HeadingType", 1);
             v.SetText("AuthDuplicateTests", "010{0}");
             v.SetText("AuthMerges", "N{/E}");
             v.SetNumber("AuthNonDuplAction", 1);
             return v;
         },
         G::Authority, "-c6 -G1 -H1 -x010{0} -rN{/E} -s1"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BuildLocalOptionsFileLine(c.Values(), c.Group), c.Line) << c.What;
}

TEST_F(LoadOptions, StoredListsAsTheWindowsLinesAndBack) {
    // {1} is an action code and is shown as its text; BOOKS is no code, so it is shown unchanged,
    // as a merge's name.
    const std::string tests = "020&022{1}035{BOOKS}";
    const std::vector<std::string> testLines = {"020 and 022 - Replace old record", "035 - BOOKS"};
    EXPECT_EQ(DuplicateTestsToLines(tests, " and "), testLines);
    EXPECT_EQ(DuplicateTestLinesToStored(testLines, " and "), tests);
    // The merge action's text and the cataloguing levels' go back as codes.
    EXPECT_EQ(DuplicateTestLinesToStored({"001 - Merge duplicate record in database with incoming record",
                                          "020 - Keep the record with the weaker cataloging level"},
                                         " and "),
              "001{4}020{5}");
    // An entry without its "}" is dropped.
    EXPECT_EQ(DuplicateTestsToLines("020{1}035{BOO", " and "), std::vector<std::string>{"020 - Replace old record"});
    EXPECT_TRUE(DuplicateTestsToLines("", " and ").empty());

    const std::string merges = "BOOKS{T245/I/T600-699_f1-2/bIE/E}SERIALS{/E}";
    const std::vector<std::string> mergeLines = {"BOOKS - T245/I/T600-699_f1-2/bIE/E", "SERIALS - /E"};
    EXPECT_EQ(MergesToLines(merges), mergeLines);
    EXPECT_EQ(MergeLinesToStored(mergeLines), merges);
    EXPECT_EQ(MergesToLines("A{/E}B{/I"), std::vector<std::string>{"A - /E"});
    // A rule's indicator range from a blank to a blank keeps its " - ".
    EXPECT_EQ(MergeLinesToStored({"M - T100_f - /I/E"}), "M{T100_f - /I/E}");
    // The line now holds " - " twice. The first one divides it, which works because a merge's name
    // cannot contain a blank.
    EXPECT_EQ(MergesToLines("M{T100_f - /I/E}"), std::vector<std::string>{"M - T100_f - /I/E"});
}

TEST_F(LoadOptions, ReadingTakesTheValuesOfTheFlagsThatAreSet) {
    settings_->SetCharacterSetOverride(true);
    settings_->SetCharacterSetByIndex(20);
    // Stored without its flag, so the 23 is not read: below, the value is off and shows the
    // default, 10.
    settings_->SetHoldingsDbAction(23);  // its flag is off
    settings_->SetBibHalvex949LabelOverride(true);
    const TLoadOptionValues values = ReadLoadOptions();
    EXPECT_TRUE(values.Get("CharacterSetByIndex").On);
    EXPECT_EQ(values.Get("CharacterSetByIndex").Number, 20);
    EXPECT_FALSE(values.Get("HoldingsDbAction").On);
    EXPECT_EQ(values.Get("HoldingsDbAction").Number, 10);
    EXPECT_TRUE(values.Get("BibHalvex949Label").On);
    // The values keep the index 20; it becomes the load number 26 only when the line is built. The
    // label, a flag without a value, gives 1.
    EXPECT_EQ(BuildLocalOptionsFileLine(values, TLoadOptionGroup::Bibliographic), "-d26 -L1");
}

}  // namespace
}  // namespace halvex
