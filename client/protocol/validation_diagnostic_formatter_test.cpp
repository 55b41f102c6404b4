/*
 * Checks the wording of validation diagnostics, from the rule number through the table to the
 * finished line. Most tests go through Line, which formats one diagnostic with a fresh formatter;
 * the last reads the rule table directly and checks its counts and regular runs. The message
 * translator is state shared beyond a single test, so the fixture resets it after each one.
 */
#include "client/protocol/validation_diagnostic_formatter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/protocol/diag_rec.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

class ValidationFormatterTest : public ::testing::Test {
protected:
    // Without this reset the French wording installed by one test would reach the English
    // expectations of tests that run later.
    void TearDown() override { SetMessageTranslator(nullptr); }
    std::string Line(const char* set, int rule, const std::string& addInfo = "245")
    {
        return TValidationDiagnosticFormatter().Format(TXarDiagRec(set, rule, addInfo));
    }
};

TEST_F(ValidationFormatterTest, FirstAndLastRuleOfEachBlockAndTheOddOnes)
{
    // Texts are given without the prefix and additional information. Many end in a blank of their
    // own, which has to stay: rule 100012 with "x" gives "Error: Not a valid ISBN:  x", with two
    // blanks. Rules just outside a block or in a gap expect the fallback text with their number.
    const struct {
        int rule;
        const char* text;
    } cases[] = {
        {100000, "Invalid category change to ISSN record LDR/7: '0' to LDR/"},
        {100012, "Not a valid ISBN: "},
        // Between two runs of 15748.
        {100013, "Not a valid ISBN. The check digit is incorrect."},
        {100014, "Not a valid ISBN: "},
        {100064, "Not a valid ISBN: "},
        {100118, "Validation rule: 100118"},
        {100489, "Non-880 tag contains characters outside the Latin-1 ranges:"},
        {100505, "New bib record put into error state because of matching 035 tag in existing bib record."},
        {150000, "One, and only one, 1XX tag must exist in the authority record: "},
        {150005, "Authority record: canceled LCCN has no 010 \\a match "},
        {150008, "Authority heading duplicated in 1xx and 4xx tags "},
        {200000, "Record missing required tag: "},
        {210001, "Record missing required subfield: "},
        {220000, "Not a valid ISSN.  The length is incorrect."},
        {220099, "Not a valid ISSN.  The check digit is incorrect."},
        {220166, "Attempt to make illegal modifications to 022 tag blocked."},
        // The number after 220166 has no row.
        {220167, "Validation rule: 220167"},
        {220188, "Submitted ISSN-L is not part of the computed \"776 family\" : "},
        {220189, "Linked 776 record with different Centre code : "},
        {230000, "Not a valid ISSN.  The length is incorrect."},
        {230167, "044 $c does not match existing record"},
        {230199, "Linked 776 record with different Centre code : "},
        {240000, "Record missing required tag: "},
        {240004, "Canceled ISSN still has the following pointing to it: "},
        {250002, "Suppressed ISSN still has the following pointing to it: "},
        {260008, "Record missing required tag: "},
        {270005, "Record missing required tag: "},
        {290000, "Record missing required tag: "},
        {290007, "Validation rule: 290007"},
        {290364, "Tag 210 must have subfield $b"},
        {290381, "Subfield data does not match:"},
        {290429, "ISSN not canceled suppressed: "},
        {290430, "Record contains forbidden tag: "},
        {290431, "Validation rule: 290431"},
        {99999, "Validation rule: 99999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(kValidationErrorSet, c.rule, "x"), std::string("Error: ") + c.text + " x") << c.rule;
}

TEST_F(ValidationFormatterTest, PrefixBlankAndAdditionalInformation)
{
    // Two blanks before the tag: the message's own and the one after it.
    EXPECT_EQ(Line(kValidationErrorSet, 290000), "Error: Record missing required tag:  245");
    // The warning set changes only the prefix; the rule lookup is the same for both sets.
    EXPECT_EQ(Line(kValidationWarningSet, 290018), "Warning: Record missing required subfield:  245");
    // An empty additional information still leaves the blank.
    EXPECT_EQ(Line(kValidationWarningSet, 220167, ""), "Warning: Validation rule: 220167 ");
}

TEST_F(ValidationFormatterTest, OnlyTheTwoValidationSetsAreTaken)
{
    const TValidationDiagnosticFormatter formatter;
    EXPECT_TRUE(formatter.CanFormat(TXarDiagRec(kValidationErrorSet, 290000, "")));
    EXPECT_TRUE(formatter.CanFormat(TXarDiagRec(kValidationWarningSet, 290000, "")));
    // The set ending in .24.10 begins with the whole text of the .24.1 set, so a comparison by
    // prefix would wrongly accept it. The empty set must be refused too.
    for (const char* set : {"1.2.840.10003.4.1000.24.3", "1.2.840.10003.4.1", "1.2.840.10003.4.1000.24.10", ""})
        EXPECT_FALSE(formatter.CanFormat(TXarDiagRec(set, 290000, ""))) << set;
}

TEST_F(ValidationFormatterTest, TheLanguageTableWordsTheMessageAndThePrefix)
{
    // The translator answers for three keys and returns an empty string for the others, which
    // stands for no translation.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) -> std::string {
        if (section != "DiagnosticMessageModule") return "";
        if (key == "Diagnostic7001") return "ISSN invalide : longueur.";
        if (key == "Error") return "Erreur : ";
        // A translation that names no text of its own.
        if (key == "Diagnostic15701") return "Diagnostic15701";
        return "";
    });
    // Rule 220000 maps to message 7001, so both the prefix and the message come from the
    // translator, followed by the blank and the tag.
    EXPECT_EQ(Line(kValidationErrorSet, 220000, "022"), "Erreur : ISSN invalide : longueur. 022");
    // The translator returns the key itself for this rule's message. That counts as having no
    // text, so the line falls back to the rule number, while the prefix is still translated.
    EXPECT_EQ(Line(kValidationErrorSet, 290000, "245"), "Erreur : Validation rule: 290000 245");
}

TEST_F(ValidationFormatterTest, TheTableHoldsEachRuleOnceWithTheBlocksCounts)
{
    const std::vector<TIdPair> pairs = TValidationDiagnosticFormatter::GetPairs();
    // The total equals the sum of the block counts below, so a row added to the table changes both
    // expectations.
    EXPECT_EQ(pairs.size(), 1320u);
    std::set<int> rules;
    std::map<int, int> perBlock;
    for (const TIdPair& pair : pairs) {
        // insert reports false for a number already in the set, which catches a rule listed twice.
        EXPECT_TRUE(rules.insert(pair.RuleId).second) << pair.RuleId;
        // Integer division gives the block: 290430 / 10000 is 29.
        ++perBlock[pair.RuleId / 10000];
        EXPECT_EQ(TValidationDiagnosticFormatter::FindDiagnosticId(pair.RuleId), pair.DiagnosticId);
    }
    // Comparing whole maps also fails when a rule lands in a block that is not listed here.
    EXPECT_EQ(perBlock, (std::map<int, int>{{10, 473}, {15, 9}, {20, 2}, {21, 2}, {22, 189}, {23, 200}, {24, 5},
                                            {25, 3}, {26, 9}, {27, 6}, {29, 422}}));
    // Each of the four ISSN checks runs over 33 places in blocks 22, 23 and 29.
    const int checks[] = {7001, 7002, 7004, 7003};
    // Four runs of 33 rules follow each start. From 220000 they are 220000 to 220032 for 7001,
    // 220033 to 220065 for 7002, 220066 to 220098 for 7004 and 220099 to 220131 for 7003. Message
    // 7004 comes before 7003, so the numbers do not rise with the rules. The first and last rule
    // of each run are looked up.
    for (int start : {220000, 230000, 290187})
        for (int check = 0; check < 4; ++check) {
            const int expected = checks[check];
            EXPECT_EQ(TValidationDiagnosticFormatter::FindDiagnosticId(start + 33 * check), expected) << start;
            EXPECT_EQ(TValidationDiagnosticFormatter::FindDiagnosticId(start + 33 * check + 32), expected) << start;
        }
}

}  // namespace
}  // namespace halvex
