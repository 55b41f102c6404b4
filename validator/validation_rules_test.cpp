/*
 * Tests the validator at two levels. Rules, records and findings are first checked by calling the
 * functions directly on text built in memory; then the program itself is run through the shell on
 * files in a temporary directory and its result lines are compared. BuildRecordForRules makes
 * well-formed records for both levels. The last test compares counts of findings with those of
 * marclint and is skipped where its needs are not met.
 */
#include "validator/validation_rules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace halvex::validator {
namespace {

// A file that cannot be opened gives an empty string, so Run then returns no lines.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One ISO 2709 record of the fields (tag, data; data fields with their
// indicators and 0x1F subfields).
std::string BuildRecordForRules(const std::string& leader, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string directory, body;
    for (const auto& [tag, data] : fields) {
        // The end mark is part of the field, so the directory length counts it, as ReadRecords
        // expects.
        const std::string field = data + "\x1E";
        char entry[16];
        // body.size() is the start of this field, so the entry must be written before the field is
        // appended. Tag 001 with data "1" gives 001000200000, and a 245 of six octets after it
        // gives 245000600002.
        std::snprintf(entry, sizeof entry, "%s%04zu%05zu", tag.c_str(), field.size(), body.size());
        directory += entry;
        body += field;
    }
    directory += "\x1E";
    // With those two fields the directory has 25 octets, base is 49 and the length is 49 + 8 + 1 =
    // 58, the last octet being the record's end mark.
    const std::size_t base = 24 + directory.size();
    const std::size_t length = base + body.size() + 1;
    char head[6], baseText[6];
    std::snprintf(head, sizeof head, "%05zu", length);
    std::snprintf(baseText, sizeof baseText, "%05zu", base);
    std::string fullLeader = leader;
    // Five characters replace five, so the other leader positions stay where the caller put them.
    fullLeader.replace(0, 5, head);
    fullLeader.replace(12, 5, baseText);
    return fullLeader + directory + body + "\x1D";
}

TEST(ValidationRules, RulesThatCannotBeReadNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"leader 30 a", "line 1"},
        {"# fine\nfield 24 0 0 a", "line 2"},
        {"control 245 length 3", "line 1"},
        {"control 008 width 40", "line 1"},
        {"mandatory", "line 1"},
        {"\n\nsometimes 245", "line 3"},
    };
    for (const auto& [text, where] : cases) {
        try {
            ParseRules(text);
            // Reached only when ParseRules accepted the text. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            // Looks for the line number alone, which leaves the wording of the messages free to
            // change.
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << text << ": " << e.what();
        }
    }
    EXPECT_TRUE(ParseRules("# only a comment\n\n").Fields.empty());
}

TEST(ValidationRules, FindingsOfEachKindOfRule) {
    const TRuleSet rules = ParseRules(
        "leader 06 at\n"
        "control 008 length 40\n"
        "control 008 position 6 bcs\n"
        "mandatory 245 100\n"
        "nonrepeatable 245\n"
        "field 245 01 0123456789 abc ab\n");
    // Filled in by hand, since Check does not look at the lengths and addresses that ReadRecords
    // needs.
    TRecord record;
    record.Leader = "00000cxm a2200000 a 4500";
    // The 39 blanks break both the length and position 6 of 008. The first 245 has two bad
    // indicators, a repeated "a" and an unlisted "z"; the second breaks nothing but the rule
    // against repeating the field.
    record.Fields = {{"008", std::string(39, ' ')},
                     {"245", "2 \x1F" "aTitle\x1F" "aAgain\x1Fzwrong"},
                     {"245", "10\x1F" "aSecond"}};
    // The vectors are compared whole, so the order of the findings is tested along with their
    // text.
    const std::vector<std::string> expected = {
        "LDR: Position 6 must be a or t but it's \"x\"",
        "100: Field is mandatory but missing.",
        "245: Field is not repeatable.",
        "008: Length must be 40 but it is 39",
        "008: Position 6 must be b, c or s but it's \" \"",
        "245: Indicator 1 must be 0 or 1 but it's \"2\"",
        "245: Indicator 2 must be 0, 1, 2, 3, 4, 5, 6, 7, 8 or 9 but it's \" \"",
        "245: Subfield _a is not repeatable.",
        "245: Subfield _z is not allowed.",
    };
    EXPECT_EQ(Check(rules, record), expected);
    // Fields without a rule and permissive sets pass.
    const TRuleSet loose = ParseRules("field 500 * * *\n");
    // The record has no 500, and its 008 and 245 have no rule here, so the same faults now pass.
    EXPECT_TRUE(Check(loose, record).empty());
}

TEST(ValidationRules, ReadsRecordsAndStopsAtABrokenOne) {
    const std::string good = BuildRecordForRules("00000nam a2200000 a 4500", {{"001", "1"}, {"245", "10\x1F" "aA"}});
    std::string error;
    // The line end between the two records must be skipped and not taken for the start of the
    // second.
    std::vector<TRecord> records = ReadRecords(good + "\r\n" + good, error);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(records[1].Fields[1].Tag, "245");
    EXPECT_EQ(records[1].Fields[1].Data, "10\x1F" "aA");
    // The second record gets a length with a letter in it. The first must still be returned, and
    // the message must name record 2.
    records = ReadRecords(good + "12x45" + good.substr(5), error);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_NE(error.find("record 2"), std::string::npos) << error;
}

class ValidatorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/halvex-validator-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Runs the program; its result lines.
    std::vector<std::string> Run(const std::string& recordFile, const std::string& rules) {
        const std::string result = dir_ + "/result.txt";
        // All runs of a test share this file name; a result left by an earlier run could otherwise
        // pass for the new one.
        std::filesystem::remove(result);
        // The quotes keep a path with blanks together as one argument.
        const std::string command = std::string(HALVEX_VALIDATOR_EXE) + " '" + recordFile + "' '" + rules + "' '" +
                                    result + "'";
        const int status = std::system(command.c_str());
        // Status 0 is expected even when there are findings, as it means that the result was
        // written. EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<std::string> lines;
        std::istringstream in(ReadText(result));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program is started on it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string dir_;
};

TEST_F(ValidatorProgramTest, AValidRecordGivesNoErrorsAndABadOneItsFindings) {
    const std::string rules = std::string(HALVEX_SOURCE_DIR) + "/data/catalog/validate/OVELBIB.VAL";
    const std::string good = Write(
        "good.rec", BuildRecordForRules("00000nam a2200000 a 4500",
                                        {{"008", "061215s2006    xx            000 0 eng d"},
                                         {"245", "10\x1F" "aDUMMY DATA\x1F" "cDUMMY DATA"}}));
    EXPECT_EQ(Run(good, rules), std::vector<std::string>{"No errors"});
    const std::string bad =
        Write("bad.rec", BuildRecordForRules("00000nam a2200000 a 4500", {{"245", "30\x1F" "aDUMMY DATA"}}));
    const std::vector<std::string> lines = Run(bad, rules);
    // A file with a single record gets no "Record 1: " before its findings.
    EXPECT_EQ(lines, (std::vector<std::string>{"008: Field is mandatory but missing.",
                                               "245: Indicator 1 must be 0 or 1 but it's \"3\""}));
    // A permissive file passes anything; a missing one is reported.
    EXPECT_EQ(Run(bad, std::string(HALVEX_SOURCE_DIR) + "/data/catalog/validate/OVELNOTE.VAL"),
              std::vector<std::string>{"No errors"});
    // at(0) throws if there are no lines, which fails the test cleanly. rfind from position 0
    // tests the beginning of the line, so the path after it does not matter.
    EXPECT_EQ(Run(bad, dir_ + "/none.VAL").at(0).rfind("The rule file cannot be read", 0), 0u);
}

// The MARC 21 rules find what marclint (MARC::Lint) finds about indicators
// and subfields in the shared test records.
TEST_F(ValidatorProgramTest, AgreesWithMarclintOnIndicatorsAndSubfields) {
    const std::string records = std::string(HALVEX_SHARED_DATA_DIR) + "/marc/specials.001";
    if (!std::filesystem::exists(records) || ::access("/usr/bin/marclint", X_OK) != 0)
        GTEST_SKIP() << "needs marclint and the shared records";
    // "<tag>: Indicator <n>", "<tag>: Subfield _<c> is not allowed." and
    // "... is not repeatable." with their counts.
    const std::regex finding(R"(^(?:Record \d+: )?(\d{3}): (Indicator [12]|Subfield _. is not (?:allowed|repeatable)))");
    // "Record 2: 245: Indicator 1 must be ..." is counted under "245: Indicator 1". Other lines
    // are dropped, so findings such as missing fields do not enter the comparison.
    auto collect = [&](const std::string& text) {
        std::map<std::string, int> counts;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, finding)) ++counts[match[1].str() + ": " + match[2].str()];
        }
        return counts;
    };
    std::string ours;
    for (const std::string& line : Run(records, std::string(HALVEX_SOURCE_DIR) + "/data/catalog/validate/OVELBIB.VAL"))
        ours += line + "\n";
    const std::string lintOut = dir_ + "/lint.txt";
    // Only a failure to start the shell stops the test here; marclint's own exit status is not
    // judged. Both its output streams go to the file.
    ASSERT_EQ(std::system(("/usr/bin/marclint '" + records + "' > '" + lintOut + "' 2>&1").c_str()) == -1, false);
    const std::map<std::string, int> lint = collect(ReadText(lintOut));
    // Two empty maps would be equal, so without this the comparison could pass with nothing
    // compared.
    ASSERT_FALSE(lint.empty());
    EXPECT_EQ(collect(ours), lint);
}

}  // namespace
}  // namespace halvex::validator
