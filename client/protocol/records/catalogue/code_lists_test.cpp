/*
 * Checks how language and country codes turn into names, and country names back into codes,
 * through the shared Default() modules. The message translator and the patron editor parameter are
 * process-wide settings, so the fixture clears both after each test. That lets the tests that
 * install neither rely on the built-in captions.
 */
#include "client/protocol/records/catalogue/code_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace halvex {
namespace {

class CodeListsTest : public ::testing::Test {
protected:
    // Default() hands the same module to each test, so a translator left installed would rename
    // entries in whichever test runs next.
    void TearDown() override {
        SetMessageTranslator(nullptr);
        TMARCLanguageNamesModule::SetPatronEditorParameterSource(nullptr);
    }
};

TEST_F(CodeListsTest, LanguageNames) {
    const auto& module = TMARCLanguageNamesModule::Default();
    struct Case {
        std::string code;
        std::string name;
    } cases[] = {
        {"fre", "French (France)"}, {"und", "Undetermined"}, {"zxx", "No linguistic content"},
        {"qqq", "English"},         {"|||", "English"},      {"   ", "English"},
        {"", "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(module.GetLanguageName(c.code), c.name) << c.code;
    // Pins the size of the language table: adding or dropping a component means changing this
    // number too.
    EXPECT_EQ(module.GetCount(), 488);
    EXPECT_NE(module.Find("Code_eng"), nullptr);
    EXPECT_EQ(TMARCLanguageNamesModule::GetCodeFromName("Code_eng"), "eng");
}

TEST_F(CodeListsTest, LanguageTableSuppliesNamesAndChineseVariant) {
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) -> std::string {
        if (section != "TMARCLanguageNamesModule") return "";
        if (key == "Code_chi") return "Chinese";
        // The table says plain "French", yet the cases below expect "French (France)", so that
        // rewriting is applied to translated names as well.
        if (key == "Code_fre") return "French";
        return "";
    });
    const auto& module = TMARCLanguageNamesModule::Default();
    EXPECT_EQ(module.GetLanguageName("chi"), "Chinese");
    // The same module object answers differently from here on: the parameter is read at lookup,
    // not when the module is made.
    TMARCLanguageNamesModule::SetPatronEditorParameterSource([] { return 1; });
    EXPECT_EQ(module.GetLanguageName("chi"), "ChineseTrad");
    struct Case {
        std::string text;
        std::string name;
    } cases[] = {
        {"fre", "French (France)"}, {"French", "French (France)"}, {"Klingon", "Klingon"},
        {"qqq", "Code_qqq"},        {"", "English"},              {"|||", "English"},
    };
    // "qqq" is short enough to count as a code and comes back as its component name, where
    // GetLanguageName gives "English".
    for (const Case& c : cases) EXPECT_EQ(module.ResolveLanguageName(c.text), c.name) << c.text;
}

TEST_F(CodeListsTest, CountryNamesAndCodes) {
    const auto& module = TMARC21CountriesModule::Default();
    EXPECT_EQ(module.GetCountryName("xxu"), "United States");
    EXPECT_EQ(module.GetCountryName("ch"), "China (Republic: 1949-  )");
    EXPECT_EQ(module.GetCountryName("zz"), "zz");
    // Every code of the list has its place's name.
    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"ci", "Croatia"}, {"gw", "Germany"}, {"enk", "England"}, {"quc", "Québec (Province)"},
             {"iv", "Côte d'Ivoire"}, {"xxk", "United Kingdom"}, {"za", "Zambia"}})
        EXPECT_EQ(module.GetCountryName(code), name) << code;
    // An empty caption would make GetCountryName hand back the bare code, so no entry may lack
    // one.
    for (int i = 0; i < module.GetCount(); ++i)
        EXPECT_FALSE(module.GetEntry(i).Caption.empty()) << module.GetEntry(i).Name;
    EXPECT_EQ(module.LookupCountryName(" cc "), "China");
    EXPECT_EQ(module.GetCountryCode("Various places"), "vp");
    EXPECT_EQ(module.GetCountryCode("Atlantis"), "Atlantis");
    // The leftover item shows that GetCountryNames replaces the contents: appending would make the
    // size one more than the entry count.
    std::vector<std::string> names{"stale"};
    module.GetCountryNames(names);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(module.GetCount()));
    EXPECT_NE(std::find(names.begin(), names.end(), "No place, unknown, or undetermined"), names.end());
}

}  // namespace
}  // namespace halvex
