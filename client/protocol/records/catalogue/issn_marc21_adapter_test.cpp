/*
 * Tests the ISSN adapter and the category list it draws on. The protection test puts the same
 * fields into an ISSN record and a plain MARC 21 record, so that a difference can only come from
 * the record's format. The category tests cover the leader lookup and the filling of a list, with
 * a small stand-alone list type in place of a real control.
 */
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"

#include <gtest/gtest.h>

#include "client/protocol/records/catalogue/issn_categories.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

TEST(ISSNMARC21Adapter, ProtectsTheRegisterFieldsOfISSNRecordsOnly) {
    auto issn = MakePartial<TMARC21IssnRec>();
    auto marc21 = MakePartial<TMARCRec>();
    const struct {
        const char* Tag;
        bool Protected;
    } cases[] = {{"001", true},  {"003", true},  {"005", true},  {"035", true},  {"039", true},
                 {"699", true},  {"008", false}, {"022", false}, {"245", false}, {"698", false}};
    for (const auto& c : cases) {
        // Comparing as text works because the tags all have three digits. Fields below 010 get
        // neither indicators nor subfields, so they are inserted with bare data.
        const bool control = std::string(c.Tag) < "010";
        TMARCTag* inIssn = issn->InsertTag(c.Tag, control ? "" : "  ", control ? "x" : "\\a x");
        TMARCTag* inMarc21 = marc21->InsertTag(c.Tag, control ? "" : "  ", control ? "x" : "\\a x");
        EXPECT_EQ(TISSNMARC21Adapter::IsProtectedTag(inIssn), c.Protected) << c.Tag;
        EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(inMarc21)) << c.Tag;
        // The clone belongs to no record, so no format is known and even a 001 counts as
        // unprotected.
        auto loose = inIssn->Clone();
        EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(loose.get())) << c.Tag;
    }
    EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(nullptr));
    EXPECT_FALSE(issn->GetISSNRegisterControl());
}

TEST(ISSNMARC21Adapter, CategoryIsTheAbbreviationOfLeaderSevenOrTheCharacterItself) {
    const struct {
        // '7' is a digit without a category, 'x' and the blank are no digits; both routes end in
        // the character itself.
        char Code;
        const char* Category;
    } cases[] = {{'0', "fre"}, {'4', "reg"}, {'9', "cnd"}, {'7', "7"}, {'x', "x"}, {' ', " "}};
    for (const auto& c : cases) {
        auto record = MakePartial<TMARC21IssnRec>();
        record->SetLeader("00000nas a2200000 a 4500");
        // Character 8 in this count is leader[7], the one GetCategory reads.
        record->SetLeaderChar(8, c.Code);  // positions from 1
        EXPECT_EQ(TISSNMARC21Adapter::GetCategory(*record), c.Category) << c.Code;
    }
}

TEST(ISSNMARC21Adapter, NoConnectionIsNotTheISSNVariant) {
    EXPECT_FALSE(TISSNMARC21Adapter::IsISSNMARC21(nullptr));
}

// The two operations a string list offers the category list.
struct TPlainList {
    // The objects are held as plain pointers; whoever fills the list keeps them alive.
    std::vector<std::pair<std::string, TObject*>> Items;
    void Add(const std::string& text) { Items.emplace_back(text, nullptr); }
    void AddObject(const std::string& text, TObject* object) { Items.emplace_back(text, object); }
};

TEST(ISSNCategoryList, ListsCodedNamesAndNamesWithTheirCodes) {
    TPlainList coded;
    TISSNCategoryList::AddCodedNames(coded);
    ASSERT_EQ(coded.Items.size(), 9u);
    EXPECT_EQ(coded.Items[0].first, "(0) Free");
    EXPECT_EQ(coded.Items[6].first, "(6) Suppressed");
    // Code 7 does not exist, so from here on the code is one more than the index.
    EXPECT_EQ(coded.Items[7].first, "(8) Request");
    EXPECT_EQ(coded.Items[8].first, "(9) Candidate");

    TPlainList names;
    // Owns the code objects that the list points to, so it has to be alive when they are read
    // below.
    std::vector<std::unique_ptr<TCode>> codes;
    TISSNCategoryList::AddNames(names, codes);
    ASSERT_EQ(names.Items.size(), 9u);
    EXPECT_EQ(names.Items[7].first, "Request");
    // The cast back is valid because AddNames attaches TCode objects and nothing else.
    EXPECT_EQ(static_cast<TCode*>(names.Items[7].second)->GetCode(), "8");
    EXPECT_EQ(codes.size(), 9u);
}

}  // namespace
}  // namespace halvex
