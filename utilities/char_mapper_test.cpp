#include "utilities/char_mapper.h"

#include <gtest/gtest.h>

#include <random>

#include "utilities/char_mapper_test_util.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using testing::ScratchDataFolder;

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Collects what would go to the error box.
class ErrorBoxCapture {
public:
    ErrorBoxCapture() : saved_(TCharMapper::OnError) {
        TCharMapper::OnError = [this](const std::string& text) { texts.push_back(text); };
    }
    ~ErrorBoxCapture() { TCharMapper::OnError = saved_; }
    std::vector<std::string> texts;

private:
    std::function<void(const std::string&)> saved_;
};

// ---------------------------------------------------------------------------
// Reading rule lines

TEST(CharMappingRuleTest, ReadsTheFormsOfALine) {
    struct Case {
        const char* line;
        std::string source;
        int sourceWildcard;
        TCharMapAction action;
        std::string target;
        int targetWildcard;
        const char* altName;
    } cases[] = {
        {"65 -> PUT 97", "A", 0, TCharMapAction::Put, "a", 0, ""},
        {"\t $41  $42 -> PUT $61 # comment \r", "AB", 0, TCharMapAction::Put, "a", 0, ""},
        {"27 40 . -> ALT 10 2 .", B({27, 40}), 3, TCharMapAction::Alt, "", 0, "10 2 ."},
        {"13 -> SKIP", "\r", 0, TCharMapAction::Skip, "", 0, ""},
        {"195 . -> PUT 99 .", B({195}), 2, TCharMapAction::Put, "c", 2, ""},
        {"65 . . -> PUT 1", "A", 3, TCharMapAction::Put, B({1}), 0, ""},  // the last dot counts
        {"321 -> PUT -1", "A", 0, TCharMapAction::Put, B({255}), 0, ""},  // low bytes
        {"65 -> PUT  . 66", "A", 0, TCharMapAction::Put, "B", 2, ""},     // an empty field is a position
        {"65 -> 66 # PUT back", "A", 0, TCharMapAction::Put, "", 0, ""},  // PUT in the comment
        {"65 66", "AB", 0, TCharMapAction::Skip, "", 0, ""},              // no arrow: all source
        {"65 -> ALT sort2  intl # x", "A", 0, TCharMapAction::Alt, "", 0, "sort2  intl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto rule = TCharMappingRule::Create(c.line);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->GetSource(), c.source);
        EXPECT_EQ(rule->GetSourceWildcard(), c.sourceWildcard);
        EXPECT_EQ(rule->GetAction(), c.action);
        EXPECT_EQ(rule->GetTargetBytes(), c.target);
        EXPECT_EQ(rule->GetTargetWildcard(), c.targetWildcard);
        EXPECT_EQ(rule->GetAltOperand(), c.altName);
    }
}

TEST(CharMappingRuleTest, CommentsAndBadLines) {
    EXPECT_FALSE(TCharMappingRule::Create(""));
    EXPECT_FALSE(TCharMappingRule::Create("  \t\r"));
    EXPECT_FALSE(TCharMappingRule::Create("  # 65 -> PUT 97"));
    for (const char* line : {"65 -> PUT x", "65\t-> SKIP", "6x5 -> SKIP", "$ -> SKIP", "65 # PUT", "-> PUT 65",
                             "99999999999 -> SKIP"}) {
        SCOPED_TRACE(line);
        try {
            TCharMappingRule::Create(std::string(" ") + line + " \r");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Error in character mapping rule: ") + line);
        }
    }
}

TEST(CharMappingRuleTest, WildcardMatchAndTarget) {
    auto rule = TCharMappingRule::Create("65 . -> PUT 66 .");
    EXPECT_TRUE(rule->Matches("AZ"));
    EXPECT_FALSE(rule->Matches("BZ"));
    // The wildcard byte must be there.
    EXPECT_FALSE(rule->Matches("A"));
    EXPECT_EQ(rule->GetTarget("AZ"), "BZ");

    auto noSource = TCharMappingRule::Create("65 -> PUT 66 .");
    EXPECT_THROW(noSource->GetTarget("A"), Exception);
}

// ---------------------------------------------------------------------------
// Mapping

class CharMapperTest : public ::testing::Test {
protected:
    std::unique_ptr<TCharMapper> Load(const std::string& rules) {
        return TCharMapper::CreateFromFile(data.Write("test.map", rules));
    }
    ScratchDataFolder data;
    ErrorBoxCapture errors;
};

TEST_F(CharMapperTest, ChoosesTheRuleAsTheFileSays) {
    struct Case {
        const char* what;
        const char* rules;
        std::string input;
        std::string output;
    } cases[] = {
        {"longest match first", "65 66 -> PUT 1\n65 -> PUT 2\n", "ABA", B({1, 2})},
        {"no wildcard wins, wherever it stands", "65 . -> PUT 3\n65 66 -> PUT 4\n", "AB", B({4})},
        {"no wildcard wins, also when first", "65 66 -> PUT 4\n65 . -> PUT 3\n", "AB", B({4})},
        {"the later wildcard rule wins", "65 . -> PUT 5\n. 66 -> PUT 6\n", "AB", B({6})},
        {"wildcard put", "65 . -> PUT 66 .\n", "AZ", "BZ"},
        {"wildcard in front", ". 66 -> PUT . 67\n", "xB", "xC"},
        {"skip", "13 -> SKIP\n65 -> PUT 97\n", "A\rA", "aa"},
        {"empty operand", "65 -> PUT\n", "AA", ""},
        {"a comment holding PUT", "65 -> SKIP # PUT 66\n66 -> PUT 98\n", "AB", "b"},
        {"hexadecimal", "$41 -> PUT $62\n", "A", "b"},
        {"comparison ends at byte 0", "0 65 -> PUT 9\n", B({0, 66}), B({9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mapper = Load(c.rules);
        ASSERT_TRUE(mapper);
        EXPECT_EQ(mapper->Map(c.input), c.output);
    }
}

TEST_F(CharMapperTest, KeepsAndCountsBytesNoRuleCovers) {
    auto mapper = Load("65 -> PUT 97\n");
    TCharMapStats stats;
    EXPECT_EQ(mapper->Map("AxAy", &stats), "axay");
    EXPECT_EQ(stats.unmappedBytes, 2u);
    EXPECT_EQ(stats.firstUnmapped, 1u);

    auto empty = Load("# nothing but comments\n\n");
    EXPECT_EQ(empty->GetRuleCount(), 0u);
    EXPECT_EQ(empty->Map("abc", &stats), "abc");
    EXPECT_EQ(stats.unmappedBytes, 3u);

    EXPECT_EQ(mapper->Map("AA", &stats), "aa");
    EXPECT_EQ(stats.unmappedBytes, 0u);
    EXPECT_EQ(stats.firstUnmapped, std::string::npos);
}

TEST_F(CharMapperTest, RuleWithTargetWildcardOnlyFailsWhenApplied) {
    auto mapper = Load("65 -> PUT 66 .\n");
    ASSERT_TRUE(mapper);
    EXPECT_EQ(mapper->Map("B"), "B");
    try {
        mapper->Map("A");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Character mapping rule specified without matching wildcards (.)");
    }
}

TEST_F(CharMapperTest, ReversesDigitRunsOnlyInItsMapping) {
    const char* rules = "97 -> PUT 65\n98 -> PUT 66\n99 -> PUT 67\n49 -> PUT 120\n";
    data.Write("10-2-6.map", rules);
    data.Write("10-2-7.map", rules);
    auto reversing = TCharMapper::CreateByName("10 2 6", "10 2 0");
    ASSERT_TRUE(reversing);
    EXPECT_EQ(reversing->Map("ab123c"), "AB321C");
    EXPECT_EQ(reversing->Map("ab1"), "ABx");  // a last single digit goes through the rules
    auto plain = TCharMapper::CreateByName("10 2 7", "10 2 0");
    EXPECT_EQ(plain->Map("ab123c"), "ABx23C");
}

TEST_F(CharMapperTest, ReportsMissingFilesAndBadRules) {
    EXPECT_FALSE(TCharMapper::CreateFromFile(data.Root() + "/none.map"));
    EXPECT_FALSE(Load("65 -> PUT 97\n66 -> PUT zz\n"));
    EXPECT_FALSE(TCharMapper::CreateByName("no such", "10 2 0"));
    ASSERT_EQ(errors.texts.size(), 3u);
    EXPECT_EQ(errors.texts[0], "Exception Exception has been raised: Mapping file does not exist: " + data.Root() +
                                   "/none.map");
    EXPECT_EQ(errors.texts[1], "Exception Exception has been raised: Error in character mapping rule: 66 -> PUT zz");
    EXPECT_NE(errors.texts[2].find("Mapping file does not exist: "), std::string::npos);
    EXPECT_NE(errors.texts[2].find("no-such.map"), std::string::npos);
}

// Bytes whose one rule decides alone are looked up in a table, and runs that
// map to themselves are copied whole: a longer rule that starts inside such a
// run, a wildcard rule in front and a reversing mapping's digits still win.
TEST_F(CharMapperTest, LongerRulesWinInsideRunsThatMapToThemselves) {
    std::string letters;
    for (int c = 'a'; c <= 'z'; ++c)
        if (c != 'x' && c != 'y') letters += std::to_string(c) + " -> PUT " + std::to_string(c) + "\n";
    const std::string rules = letters + "98 99 -> PUT 66\n120 -> SKIP\n";
    auto mapper = Load(rules);
    ASSERT_TRUE(mapper);
    TCharMapStats stats;
    // "bc" inside and at the end of runs, a single "b" before a skipped byte,
    // an unmapped byte and a last "b" too short for the longer rule.
    EXPECT_EQ(mapper->Map("abcabxybcbb", &stats), "aBabyBbb");
    EXPECT_EQ(stats.unmappedBytes, 1u);
    EXPECT_EQ(stats.firstUnmapped, 6u);

    auto wildcardFirst = Load(rules + ". 122 -> PUT 33\n");
    EXPECT_EQ(wildcardFirst->Map("abzaz"), "a!!");

    std::string digits;
    for (int c = '0'; c <= '9'; ++c) digits += std::to_string(c) + " -> PUT " + std::to_string(c) + "\n";
    data.Write("10-2-6.map", letters + digits);
    auto reversing = TCharMapper::CreateByName("10 2 6", "10 2 0");
    ASSERT_TRUE(reversing);
    EXPECT_EQ(reversing->Map("ab123c45"), "ab321c54");
}

// The chosen rule must be the one that comparing every rule with the window
// gives; the index that finds it quickly is checked against that here.
TEST_F(CharMapperTest, IndexChoosesAsComparingEveryRule) {
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<int>(random() % 4) + 65; };  // A..D: many collisions
    for (int round = 0; round < 40; ++round) {
        std::string file;
        std::vector<std::unique_ptr<TCharMappingRule>> rules;
        for (int r = 0; r < 25; ++r) {
            std::string line;
            int length = 1 + static_cast<int>(random() % 4);
            int wildcard = (random() % 3 == 0) ? 1 + static_cast<int>(random() % length) : 0;
            for (int p = 1; p <= length; ++p) line += (p == wildcard ? std::string(".") : std::to_string(byte())) + " ";
            line += "-> PUT " + std::to_string(r + 1);
            rules.push_back(TCharMappingRule::Create(line));
            file += line + "\n";
        }
        auto mapper = Load(file);
        ASSERT_TRUE(mapper);
        std::string text;
        for (int i = 0; i < 60; ++i) text += static_cast<char>(random() % 5 == 0 ? 'E' : byte());

        size_t maxLen = 0;
        for (const auto& rule : rules) maxLen = std::max(maxLen, static_cast<size_t>(rule->RequiredLength()));
        std::string expected;
        for (size_t pos = 0; pos < text.size();) {
            std::string_view window = std::string_view(text).substr(pos, maxLen);
            const TCharMappingRule* chosen = nullptr;
            int best = 0;
            for (const auto& rule : rules)
                if (rule->Matches(window)) best = std::max(best, rule->SourceLength());
            for (const auto& rule : rules)
                if (rule->Matches(window) && rule->SourceLength() == best && !rule->HasWildcard()) {
                    chosen = rule.get();
                    break;
                }
            if (!chosen)
                for (const auto& rule : rules)
                    if (rule->Matches(window) && rule->SourceLength() == best) chosen = rule.get();
            if (!chosen) {
                expected += text[pos++];
                continue;
            }
            expected += chosen->GetTarget(window);
            pos += static_cast<size_t>(chosen->SourceLength());
        }
        ASSERT_EQ(mapper->Map(text), expected) << file << text;
    }
}

// ---------------------------------------------------------------------------
// ALT switching

class CharMapperAltTest : public CharMapperTest {
protected:
    void SetUp() override {
        // ESC "(" F switches to "x F"; "x B" and "x 0" are plain.
        const char* escapes = "27 40 . -> ALT x .\n";
        data.Write("x-1.map", std::string(escapes) + "97 -> PUT 65\n");
        data.Write("x-0.map", std::string(escapes) + "97 -> PUT 48\n");
        data.Write("x-2.map", std::string(escapes) + "97 -> PUT 50\n");
        data.Write("outside.map", "97 -> PUT 33\n");
    }
};

TEST_F(CharMapperAltTest, SwitchesWithinTheFamily) {
    auto mapper = TCharMapper::CreateByName("x 1", "x 0");
    ASSERT_TRUE(mapper);
    EXPECT_EQ(mapper->Map("a\x1b(2a\x1b(1a\x1b(2a"), "A2A2");
    // One member per mapping, made once.
    EXPECT_EQ(mapper->GetFamily().members.size(), 1u);
    EXPECT_TRUE(mapper->OwnsFamily());
    EXPECT_FALSE(mapper->GetFamily().members[0]->OwnsFamily());
    EXPECT_EQ(mapper->GetFamily().members[0]->GetBaseName(), "x 0");
}

TEST_F(CharMapperAltTest, FallsBackToTheBaseAndThenKeepsTheRest) {
    auto mapper = TCharMapper::CreateByName("x 1", "x 0");
    TCharMapStats stats;
    // "x 9" does not exist: the base mapping takes over.
    EXPECT_EQ(mapper->Map("a\x1b(9a", &stats), "A0");
    EXPECT_EQ(stats.failedSwitches, 0u);

    // Made from a path, the mapper has no base: the rest is kept as it is.
    data.Write("solo.map", "27 40 . -> ALT nowhere .\n97 -> PUT 65\n");
    auto solo = TCharMapper::CreateFromFile(data.Write("solo.map", "27 40 . -> ALT nowhere .\n97 -> PUT 65\n"));
    EXPECT_EQ(solo->Map("a\x1b(9aa", &stats), "Aaa");
    EXPECT_EQ(stats.failedSwitches, 1u);
    EXPECT_EQ(stats.unmappedBytes, 2u);
}

TEST_F(CharMapperAltTest, NamesFromRecordBytesStayInTheMappingsFolder) {
    // A name built from a record byte must not leave the folder.
    std::filesystem::create_directories(data.Root() + "/catalog/Mappings/x-");
    data.Write("x-/.map", "97 -> PUT 63\n");
    data.Write("../x-.map", "97 -> PUT 63\n");
    auto mapper = TCharMapper::CreateByName("x 1", "x 0");
    for (char c : {'/', '\\', '\0', '\n'}) {
        std::string text = std::string("\x1b(") + c + "a";
        EXPECT_EQ(mapper->Map(text), "0") << static_cast<int>(c);
    }
    EXPECT_EQ(TCharMapper::FindMappingFile("../x"), "");
    EXPECT_EQ(TCharMapper::FindMappingFile("x/"), "");
    EXPECT_NE(TCharMapper::FindMappingFile("X 1"), "");  // case does not matter
}

TEST_F(CharMapperAltTest, ManySwitchesDoNotExhaustTheStack) {
    auto mapper = TCharMapper::CreateByName("x 1", "x 0");
    std::string text;
    for (int i = 0; i < 200000; ++i) text += (i % 2) ? "\x1b(1a" : "\x1b(2a";
    std::string output = mapper->Map(text);
    ASSERT_EQ(output.size(), 200000u);
    EXPECT_EQ(output.substr(0, 4), "2A2A");
}

// ---------------------------------------------------------------------------
// Collapsing MARC-8 escapes

std::string Collapse(const std::string& text) {
    TMARC21CollapsedString collapsed;
    collapsed.SetText(text);
    return collapsed.GetText();
}

TEST(MARC21CollapsedStringTest, RemovesRedundantEscapes) {
    const std::string heb = "\x1b(2", lat = "\x1b(B";
    struct Case {
        const char* what;
        std::string input;
        std::string output;
    } cases[] = {
        {"empty", "", " "},
        {"no escapes", "abc \x1f" "ade", "abc \x1f" "ade"},
        {"only escapes", lat, lat},
        {"a run in one pair", heb + "x" + lat + heb + "y" + lat, heb + "xy" + lat},
        {"a blank stays in the run", heb + "x" + lat + " " + heb + "y" + lat, heb + "x y" + lat},
        {"return after the blank", heb + "x" + lat + " L", heb + "x " + lat + "L"},
        {"ESC s becomes ESC ( B", "\x1bgx\x1bsL", "\x1bgx" + lat + "L"},
        {"closed at the end", heb + "x", heb + "x" + lat},
        {"returned before a later delimiter", "\x1f" "a" + heb + "x\x1f" "b" + heb + "y",
         "\x1f" "a" + heb + "x" + lat + "\x1f" "b" + heb + "y" + lat},
        // G1 designations are kept as G1 designations.
        {"G1 kept apart", "\x1b)2\xe0" "a\x1b)E\xe1" "b", "\x1b)2\xe0" "a\x1b)E\xe1" "b"},
        {"G1 closed at the end", "\x1b)4\xe0", "\x1b)4\xe0\x1b)E"},
        {"G0 change leaves G1", "\x1b)2\xe0" + heb + "x" + lat + "\xe0", "\x1b)2\xe0" + heb + "x\xe0" + lat + "\x1b)E"},
        // A blank inside a run of another set does not end the run.
        {"blank inside a run", heb + "x y", heb + "x y" + lat},
        {"multibyte set", "\x1b$1!0!" + lat + "\x1b$1!0\"" + lat, "\x1b$1!0!!0\"" + lat},
        // Unknown: copied, and both registers are written again where needed.
        {"unknown escape kept", "\x1bZx" + heb + "y", "\x1bZ" + lat + "x" + heb + "y" + lat + "\x1b)E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Collapse(c.input), c.output);
    }
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST(CharMapperConvertTest, ConvertsSearchTermsForTheServer) {
    testing::ScopedDataFolder shipped(std::string(HALVEX_SOURCE_DIR) + "/data");
    ErrorBoxCapture errors;
    // Hebrew between Latin words: one escape pair for the run, the blank inside it.
    EXPECT_EQ(TCharMapper::ConvertFromUTF8("MARC-8", "caf\xc3\xa9 \xd7\x90\xd7\x91 \xd7\x92 x"),
              "caf\xe2" "e \x1b(2`a b \x1b(Bx");
    EXPECT_EQ(TCharMapper::ConvertFromUTF8("GB18030", "\xe4\xb8\x80"), "\xd2\xbb");
    EXPECT_EQ(TCharMapper::ConvertFromUTF8("Windows Latin 1", "\xc3\xa9"), "\xc3\xa9");  // not one of the four
    EXPECT_TRUE(errors.texts.empty());
    // No CCCII mapping here: the box, and the text as it was.
    EXPECT_EQ(TCharMapper::ConvertFromUTF8("CCCII", "\xe4\xb8\x80"), "\xe4\xb8\x80");
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find("UTF8ToCCCII.map"), std::string::npos);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The shipped MARC-8 family: escapes switch G0 and G1 apart, and a
// diacritic goes behind its letter without swallowing an escape.
TEST(ShippedMarc8Test, ReadsEscapesAndDiacritics) {
    testing::ScopedDataFolder shipped(std::string(HALVEX_SOURCE_DIR) + "/data");
    auto mapper = TCharMapper::CreateByName("10 2 1", "10 2 0");
    ASSERT_TRUE(mapper);
    struct Case {
        std::string input;
        std::string output;
    } cases[] = {
        {"caf\xe2" "e", "cafe\xcc\x81"},
        {"\xf2\xe3" "e", "e\xcc\xa3\xcc\x82"},                                    // two diacritics
        {"\xe2\x1b(2`\x1b(Ba", "\xcc\x81\xd7\x90" "a"},                            // the escape survives
        {"\x1b(2`a\x1b(B`", "\xd7\x90\xd7\x91`"},                                  // G0 Hebrew and back
        {"\x1b)2\xe0" "a\x1b)E\xe2" "a", "\xd7\x90" "aa\xcc\x81"},                 // G1 Hebrew, G0 stays Latin
        {"\x1b$1\x21\x30\x21 \x1b(Bx", "\xe4\xb8\x80 x"},                          // East Asian
        {"\x1b" "b1\x1bs1", "\xe2\x82\x81" "1"},                                   // subscript
        {"\xeb" "i\xec" "a", "i\xcd\xa1" "a"},                                     // the ligature
    };
    for (const Case& c : cases) {
        TCharMapStats stats;
        EXPECT_EQ(mapper->Map(c.input, &stats), c.output) << ::testing::PrintToString(c.input);
        EXPECT_EQ(stats.unmappedBytes, 0u);
    }
    // An escape to a set MARC-8 does not have stays in the text, counted.
    TCharMapStats stats;
    EXPECT_EQ(mapper->Map("\x1b(Zab", &stats), "\x1b(Zab");
    EXPECT_EQ(stats.unmappedBytes, 1u);
}

}  // namespace
}  // namespace halvex
