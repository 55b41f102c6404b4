/*
 * Checks the display order on small records, with the settings kept in a temporary directory so
 * that the options a test writes stay out of the user's own. A test adds fields, sets a sort text
 * where it needs one, and compares the resulting order as number/occurrence names. The dictionary
 * test at the end needs neither record nor settings.
 */
#include "client/protocol/records/catalogue/sort_order.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

// A settings store of the test's own.
class SortOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this array, so it must be writable.
        char pattern[] = "/tmp/halvex-sort-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const char* old = std::getenv("HALVEX_CONFIG_DIR");
        // Copied before setenv, which may invalidate what getenv returned; the flag tells an unset
        // variable from an empty one.
        if (old) oldConfig_ = old;
        hadConfig_ = old != nullptr;
        setenv("HALVEX_CONFIG_DIR", dir_.c_str(), 1);
        RegisterTypedTagClasses();
        record_ = MakePartial<TMARCRec>();
        // The test data marks its subfields with a backslash, so this is set before a field is
        // added.
        record_->SetSubfieldDelimiter('\\');
    }
    void TearDown() override {
        if (hadConfig_) setenv("HALVEX_CONFIG_DIR", oldConfig_.c_str(), 1);
        else unsetenv("HALVEX_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
    }

    void Add(const std::string& code, const std::string& data) { record_->AppendTag(code, "  ", data); }
    void SetSortText(const std::string& text) { AddSortTag(*record_)->SetSortOrder(text); }

    // The listed tags as "245/0" (number/occurrence), "999" for system tags.
    std::vector<std::string> Order(std::vector<TMARCTag*> list = {}) {
        // The list came in by value, so a test can pass tags that count as already listed.
        TOvelSortAdapter::GetTagsInSortOrder(*record_, list);
        return NamesOf(list);
    }
    std::vector<std::string> NamesOf(const std::vector<TMARCTag*>& list) {
        std::vector<std::string> names;
        for (const TMARCTag* tag : list)
            names.push_back(tag->GetTagNumber() == 999 ? "999"
                                                        : tag->GetTagCode() + "/" +
                                                              std::to_string(record_->GetTagOccurrence(tag)));
        return names;
    }

    TPartialPtr<TMARCRec> record_;
    std::string dir_;
    std::string oldConfig_;
    bool hadConfig_ = false;
};

using Names = std::vector<std::string>;

TEST_F(SortOrderTest, FixedAndSeparatedSortTexts) {
    struct Case {
        std::string text;
        Names order;
    } cases[] = {
        // Ten digits without "*": two fixed entries.
        {"6500024500", {"100/0", "100/1", "650/0", "245/0", "999"}},
        // The unnamed 100/0 goes before 245, the first listed tag numbered higher.
        {"2450*1001*6500", {"100/0", "245/0", "100/1", "650/0", "999"}},
        // The last entry has no occurrence and is skipped.
        {"2450*1001*650", {"100/0", "245/0", "100/1", "650/0", "999"}},
        // A tag number that is not a number stops the reading.
        {"2450*abc0*1000", {"100/0", "100/1", "245/0", "650/0", "999"}},
    };
    // Two 100s, so that a text can name the second and leave the first over.
    Add("100", "\\a First");
    Add("100", "\\a Second");
    Add("245", "\\a Title");
    Add("650", "\\a Subject");
    for (const Case& c : cases) {
        // The same record takes one text after another; each expected order has a single 999,
        // which no text names and which goes last by its number.
        SetSortText(c.text);
        EXPECT_EQ(Order(), c.order) << c.text;
    }
}

TEST_F(SortOrderTest, UnnamedTagsGoBeforeTheFirstHigherListedTag) {
    Add("100", "\\a Author");
    Add("245", "\\a Title");
    Add("500", "\\a Note");
    Add("650", "\\a Subject");
    // Neither 100 nor 500 is named: 245 is the first listed number above 100, and 650 the first
    // above 500.
    SetSortText("2450*6500");
    EXPECT_EQ(Order(), (Names{"100/0", "245/0", "500/0", "650/0", "999"}));
}

TEST_F(SortOrderTest, MalformedSortTextsRaise) {
    Add("245", "\\a Title");
    // 245* has a star where the occurrence belongs; in 2450*10 two characters are left at the end,
    // too few for a tag number.
    for (const std::string text : {"245*", "2450*10"}) {
        SetSortText(text);
        try {
            Order();
            ADD_FAILURE() << text << " did not raise";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), kSortTagMalformedText) << text;
        }
    }
    // Five characters without a star make a fixed entry, and its occurrence ab fails as a number,
    // with another exception than above.
    SetSortText("245ab");
    EXPECT_THROW(Order(), EConvertError);
}

TEST_F(SortOrderTest, RecordOrderWithLinked880sWhenAsked) {
    Add("245", "\\6 880-01 \\a Title");
    Add("500", "\\a Note");
    Add("880", "\\6 245-01/$1 \\a Vernacular");
    EXPECT_EQ(Order(), (Names{"245/0", "500/0", "880/0"}));
    TCatalogingRegistryInterface().SetDisplay880TagOption(true);
    // The 245 now brings its 880 along, and the pass adds nothing when it reaches that 880 itself.
    EXPECT_EQ(Order(), (Names{"245/0", "880/0", "500/0"}));
    // Tags already listed are not added again.
    EXPECT_EQ(Order({record_->FindTag(500, 0)}), (Names{"500/0", "245/0", "880/0"}));
}

TEST_F(SortOrderTest, IgnoreSettingKeepsRecordOrder) {
    // 245 is added before 100, so that record order and number order differ.
    Add("245", "\\a Title");
    Add("100", "\\a Author");
    SetSortText("1000*2450");
    EXPECT_EQ(Order(), (Names{"100/0", "245/0", "999"}));
    TCatalogingRegistryInterface().SetIgnoreOvelSORTTag(true);
    EXPECT_EQ(Order(), (Names{"245/0", "100/0", "999"}));
}

TEST(Dictionary, FindsTheFirstEqualKey) {
    TDictionary dictionary;
    EXPECT_EQ(dictionary.Find("a"), nullptr);
    auto first = std::make_unique<TDictionary::TValueList>(2);
    auto* firstRaw = first.get();
    dictionary.Add("a", std::move(first));
    dictionary.Add("a", std::make_unique<TDictionary::TValueList>());
    // The second list under the same key does not replace the first.
    EXPECT_EQ(dictionary.Find("a"), firstRaw);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Find("a"), nullptr);
    EXPECT_TRUE(dictionary.GetKeys().empty());
}

}  // namespace
}  // namespace halvex
