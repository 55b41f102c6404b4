#include "utilities/message_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "utilities/exceptions.h"

namespace halvex {
namespace {

// A language table of (section, key) -> text that records what was asked.
class MessageLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageTranslator([this](const std::string& section, const std::string& key, const std::string& property) {
            asked.emplace_back(section, key, property);
            const auto it = rows.find({section, key});
            return it == rows.end() ? std::string() : it->second;
        });
    }
    void TearDown() override
    {
        SetMessageTranslator(nullptr);
        SetOldMessagesModule(nullptr);
        SetSearchTypesModule(nullptr);
    }

    std::map<std::pair<std::string, std::string>, std::string> rows;
    std::vector<std::tuple<std::string, std::string, std::string>> asked;
};

TEST_F(MessageLookupTest, DataModuleMessageFallsBackToCaptionThenName)
{
    const TMessageTable module("NewMessages", {{"YesString", "Yes"}, {"Empty", ""}});
    rows[{"NewMessages", "Translated"}] = "Übersetzt";
    rows[{"NewMessages", "YesString"}] = "";

    EXPECT_EQ(GetDataModuleMessage(module, "YesString"), "Yes");
    EXPECT_EQ(GetDataModuleMessage(module, "Translated"), "Übersetzt");
    EXPECT_EQ(GetDataModuleMessage(module, "RecordSearchFailed"), "RecordSearchFailed");
    // A component with an empty caption gives its caption, not its name.
    EXPECT_EQ(GetDataModuleMessage(module, "Empty"), "");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::get<0>(asked[0]), "NewMessages");
    EXPECT_EQ(std::get<1>(asked[0]), "YesString");
    EXPECT_EQ(std::get<2>(asked[0]), "Caption");

    rows[{"NewMessages", "YesString"}] = "Ja";
    EXPECT_EQ(GetDataModuleMessage(module, "YesString"), "Ja");
    EXPECT_EQ(GetDataModuleMessageString(module, module.Find("YesString")), "Ja");
    EXPECT_EQ(GetDataModuleMessageString(module, nullptr), "");
}

TEST_F(MessageLookupTest, WithoutTranslatorTheCaptionStands)
{
    SetMessageTranslator(nullptr);
    const TMessageTable module("NewMessages", {{"NoString", "No"}});
    EXPECT_EQ(GetDataModuleMessage(module, "NoString"), "No");
    EXPECT_EQ(TranslateMessage("NewMessages", "NoString"), "");
}

TEST_F(MessageLookupTest, FormAndFrameSections)
{
    const TMessageTable form("PatronEditor_2", {{"Title", "Patron"}});
    rows[{"PatronEditor", "Title"}] = "Lecteur";
    EXPECT_EQ(GetFormMessage(form, form.Find("Title")), "Lecteur");
    EXPECT_EQ(GetFormMessage(form, nullptr), "");
    EXPECT_EQ(GetComponentMessage(form, "Title"), "Lecteur");
    EXPECT_EQ(GetComponentMessage(form, "Missing"), "Missing");
    const TMessageTable numbered("Form12", {{"Title", "Form"}});
    rows[{"Form12", "Title"}] = "Formulaire";
    EXPECT_EQ(GetFormMessage(numbered, numbered.Find("Title")), "Formulaire");

    const TMessageTable frame("BibFrame1", {{"Caption1", "Bib"}});
    rows[{"BibFrame", "Caption1"}] = "Notice";
    EXPECT_EQ(GetFrameMessage("TBibFrame", frame, "Caption1"), "Notice");
    EXPECT_EQ(GetFrameMessageString("TBibFrame", frame.Find("Caption1")), "Notice");
    EXPECT_EQ(GetFrameMessage("TOther", frame, "Caption1"), "Bib");
}

TEST(ComponentBaseNameTest, CutsOnlyUnderscoreAndDigits)
{
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"PatronEditor_2", "PatronEditor"}, {"PatronEditor_12", "PatronEditor"}, {"Form12", "Form12"},
        {"A", "A"}, {"Form_", "Form"}, {"A_", "A"}, {"A_1", "A"}, {"My_Form", "My_Form"}, {"", ""},
        // Never an empty section.
        {"_", "_"}, {"_12", "_12"}, {"__1", "_"},
        // Only the last "_" with its digits goes.
        {"Form_1_2", "Form_1"}, {"Form_1a", "Form_1a"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetComponentBaseName(c.name), c.base) << c.name;
}

TEST_F(MessageLookupTest, UnitMessageKeysAndCuts)
{
    const TMessageTable old("OldMessagesModule",
                            {{"TCircObjNoPatron", "CircObjNo patron"}, {"XPatInfoCircObjBoth", "aCircObjbPatInfoc"}});
    SetOldMessagesModule(&old);
    const struct {
        const char* unit;
        const char* key;
        const char* lookedUp;
        const char* text;
    } cases[] = {
        {"CircObj", "NoItem", "CircObjNoItem", "NoItem"},
        {"My Unit", "A/B", "My_UnitA_B", "My_UnitA_B"},
        {"U", "$&()*/;\\ x", "U_________x", "U_________x"},
        {"TCircObj", "NoPatron", "TCircObjNoPatron", "No patron"},
        // "CircObj" is cut first, then "PatInfo" in what remains.
        {"XPatInfo", "CircObjBoth", "XPatInfoCircObjBoth", "c"},
        {"ZPatInfo", "Key", "ZPatInfoKey", "Key"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetUnitMessageKey(c.unit, c.key), c.lookedUp);
        EXPECT_EQ(GetUnitMessage(c.unit, c.key), c.text) << c.unit << c.key;
    }
    rows[{"OldMessagesModule", "CircObjNoItem"}] = "Kein Exemplar";
    EXPECT_EQ(GetUnitMessage("CircObj", "NoItem"), "Kein Exemplar");
    // Nothing to look up and nothing found: the key itself.
    EXPECT_EQ(GetUnitMessage("", ""), "");
}

TEST_F(MessageLookupTest, SearchAttributeCaptions)
{
    const TMessageTable types("SearchTypesDataModule", {{"SearchAttributesKeyword1003", "Author"}});
    SetSearchTypesModule(&types);
    rows[{"SearchTypesDataModule", "SearchAttributesHeading4"}] = "Titre";
    EXPECT_EQ(GetSearchAttributeCaption("1003", 1), "Author");
    EXPECT_EQ(GetSearchAttributeCaption("4", 3), "Titre");
    EXPECT_EQ(GetSearchAttributeCaption("21", 0), "SearchAttributesBrowse21");
    EXPECT_EQ(GetSearchAttributeCaption("21", 2), "SearchAttributesControl21");
    EXPECT_EQ(GetSearchAttributeCaption("21", 4), "SearchAttributesHoldingsKeyword21");
    EXPECT_EQ(GetSearchAttributeCaption("21", 5), "SearchAttributesPatronKeyword21");
    EXPECT_EQ(GetSearchAttributeCaption("21", 6), "");
    EXPECT_EQ(GetSearchAttributeCaption("21", -1), "");
}

TEST(MessageTableTest, EntriesByIndexAreChecked)
{
    const TMessageTable module("M", {{"A", "a"}, {"A", "second"}});
    EXPECT_EQ(module.GetCount(), 2);
    EXPECT_EQ(module.Find("A")->Caption, "a");
    EXPECT_EQ(module.Find("a"), nullptr);
    EXPECT_EQ(module.GetEntry(1).Caption, "second");
    EXPECT_THROW(module.GetEntry(2), ERangeError);
    EXPECT_THROW(module.GetEntry(-1), ERangeError);
}

}  // namespace
}  // namespace halvex
