// The search-type captions the search lists, their result lists and query
// texts show: by search kind and use attribute, with the language table first.

#include "client/protocol/search_types_module.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

// Puts the caption table and a translator fed from rows in place for each test. With rows empty,
// lookups fall back to the native captions.
class SearchTypesModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSearchTypesModule(&Module());
        // The translator captures this fixture, so TearDown must remove it: a later lookup would
        // otherwise call into a destroyed object. An empty answer means "no translation".
        SetMessageTranslator([this](const std::string& section, const std::string& key, const std::string&) {
            const auto it = rows.find({section, key});
            return it == rows.end() ? std::string() : it->second;
        });
    }
    void TearDown() override
    {
        SetMessageTranslator(nullptr);
        SetSearchTypesModule(nullptr);
    }
    // The instance is shared by all tests in the process, which is why tests vary rows and leave
    // the table alone.
    static const TSearchTypesMessages& Module() { return TSingleton<TSearchTypesMessages>::Instance(); }

    // Keyed by section and message name; filled by a test, read on each lookup.
    std::map<std::pair<std::string, std::string>, std::string> rows;
};

TEST_F(SearchTypesModuleTest, CaptionsByKindAndUseAttribute)
{
    // The lookup joins the kind's family name and the use attribute: kind 2 with "1003" asks for
    // "SearchAttributesControl1003". The same number can thus exist in one kind and be missing in
    // another. Captions are compared exactly, trailing blanks included.
    const struct {
        int kind;
        const char* use;
        const char* caption;
    } cases[] = {
        {0, "1003", "Author"},
        {0, "21", "Subject"},
        {0, "12209", "Subject - User-Defined 10"},
        {0, "12164", "Printer"},
        {1, "1016", "General"},
        {1, "1003", "Author"},
        {1, "4", "Title"},
        {1, "5", "Series Title"},
        {1, "1006", "Author-Name Conferenc"},
        {1, "1008", "Subject--LC Children'"},
        {1, "6000", "User Defined Search 1"},
        {1, "6049", "User Defined Search 50"},
        {1, "12166", "Record modify date"},
        {2, "12101", "Bib ID"},
        {2, "12136", "Other Standard Identifier "},
        {2, "12175", "Guarantor HKID"},
        {3, "1003", "Author"},
        {3, "12165", "Record create date"},
        {4, "3039", "Call Number Classification Part  (852/h)"},
        {4, "3051", "Notes from 866-868 Subfields x, z"},
        {5, "12126", "Barcode from 015 subfield a"},
        {5, "3053", "Reading program nominator code from 303 subfield b "},
        // Numbers a kind does not list answer their key; other kinds nothing.
        {2, "1003", "SearchAttributesControl1003"},
        {1, "57", "SearchAttributesKeyword57"},
        {6, "4", ""},
        {-1, "4", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSearchAttributeCaption(c.use, c.kind), c.caption) << c.kind << " " << c.use;
}

TEST_F(SearchTypesModuleTest, EveryFamilyHasItsTextsOnceAndEveryTextACaption)
{
    // The expected number of texts in each family; adding or removing a caption means changing
    // both the entry here and the total below.
    const std::pair<const char*, int> families[] = {
        {"SearchAttributesBrowse", 47},          {"SearchAttributesKeyword", 191},
        {"SearchAttributesControl", 32},         {"SearchAttributesHeading", 32},
        {"SearchAttributesHoldingsKeyword", 31}, {"SearchAttributesPatronKeyword", 16},
        {"SearchAttributesAcqKW", 30},
    };
    std::map<std::string, int> counted;
    std::set<std::string> names;
    for (int i = 0; i < Module().GetCount(); ++i) {
        const TMessageEntry& entry = Module().GetEntry(i);
        // insert reports false for a name already seen, which is how a duplicate shows.
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
        EXPECT_FALSE(entry.Caption.empty()) << entry.Name;
        // The longest prefix that the name starts with, followed by digits only.
        std::string family;
        // Only digits may follow the prefix, so at most one family can match a name, and the order
        // of the families does not matter.
        for (const auto& [prefix, count] : families) {
            const std::string p = prefix;
            if (entry.Name.rfind(p, 0) == 0 && entry.Name.size() > p.size() &&
                entry.Name.find_first_not_of("0123456789", p.size()) == std::string::npos)
                family = p;
        }
        // Names outside the families, such as the operator words, are left to the total below.
        if (!family.empty()) ++counted[family];
    }
    // A family with no texts at all is created here with 0 and fails the comparison.
    for (const auto& [prefix, count] : families) EXPECT_EQ(counted[prefix], count) << prefix;
    // The families add up to 379, and the three operator words make 382. A stray text of no family
    // would pass the loop above but break this total.
    EXPECT_EQ(Module().GetCount(), 47 + 191 + 32 + 32 + 31 + 16 + 30 + 3);
    // This name is also the section under which translations are looked up.
    EXPECT_EQ(Module().GetName(), "SearchTypesDataModule");
}

TEST_F(SearchTypesModuleTest, OperatorWordsAndAcquisitionsIndexesByName)
{
    // These texts are asked for by their full names, without a search kind.
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchOperatorAnd"), "and");
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchOperatorOr"), "or");
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchOperatorAndNot"), "and not");
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchAttributesAcqKW4"), "Title");
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchAttributesAcqKW5222"), "Purchase Request Id");
    // An unknown name comes back as itself, as it does for a known search kind.
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchAttributesAcqKW9"), "SearchAttributesAcqKW9");
}

TEST_F(SearchTypesModuleTest, TheLanguageTableReplacesACaptionWhereverItShows)
{
    // Rows added after SetUp still count, because the translator searches them at lookup time.
    rows[{"SearchTypesDataModule", "SearchAttributesAcqKW4"}] = "Titre";
    rows[{"SearchTypesDataModule", "SearchAttributesBrowse1003"}] = "Auteur";
    rows[{"SearchTypesDataModule", "SearchOperatorAndNot"}] = "sauf";
    // Another section's entry of the same key is not this module's.
    rows[{"NewMessages", "SearchAttributesKeyword4"}] = "Titre";
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchAttributesAcqKW4"), "Titre");
    EXPECT_EQ(GetSearchAttributeCaption("1003", 0), "Auteur");
    // Only the browse text of 1003 was translated, so the keyword kind keeps its own native
    // caption.
    EXPECT_EQ(GetSearchAttributeCaption("1003", 1), "Author");
    // Stays native because its row sits under another section.
    EXPECT_EQ(GetSearchAttributeCaption("4", 1), "Title");
    EXPECT_EQ(GetDataModuleMessage(GetSearchTypesModule(), "SearchOperatorAndNot"), "sauf");
}

}  // namespace
}  // namespace halvex
