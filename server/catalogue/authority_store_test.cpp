// Authority records beside the titles: kept under the store's record
// numbers but out of every title index and the demo copies, with an index
// of their own that follows each save and deletion, and a database indexed
// by an older version (authorities among the titles) indexed again.

#include "server/catalogue/authority_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "server/catalogue/heading_service.h"
#include "server/iso_record.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

class AuthorityStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue_ = std::make_unique<TCatalogue>(":memory:");
        testing::FillCatalogue(*catalogue_);
    }

    // The first authority whose heading is the tag's, and its heading's $a.
    std::pair<int64_t, std::string> FirstAuthority(const char* tag)
    {
        for (const auto& [id, iso] : AuthorityRecords(*catalogue_)) {
            const std::optional<TIsoRecord> record = ParseIso(iso);
            if (record && record->Find(tag)) return {id, record->Subfield(tag, 'a')};
        }
        return {-1, ""};
    }
    TRecordIds Find(int use, const std::string& term, int relation = 3)
    {
        TTermQuery query;
        query.Use = use;
        query.Term = term;
        query.Relation = relation;
        return catalogue_->Search(query);
    }
    TRecordIds FindAuthorities(int use, const std::string& term, int relation = 3)
    {
        TTermQuery query;
        query.Use = use;
        query.Term = term;
        query.Relation = relation;
        return SearchAuthorities(*catalogue_, query);
    }
    static bool Has(const TRecordIds& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    std::unique_ptr<TCatalogue> catalogue_;
};

TEST_F(AuthorityStore, AuthoritiesAreFoundByTheirNumberAndOwnIndexButByNoTitleSearch)
{
    const auto authorities = AuthorityRecords(*catalogue_);
    ASSERT_EQ(authorities.size(), 40u);
    const TRecordIds titles = catalogue_->AllRecords();
    EXPECT_EQ(static_cast<int64_t>(titles.size() + authorities.size()), catalogue_->GetRecordCount());
    for (const auto& [id, iso] : authorities) {
        EXPECT_FALSE(std::binary_search(titles.begin(), titles.end(), id));
        EXPECT_TRUE(catalogue_->GetCopies(id).Items.empty()) << id;
        EXPECT_FALSE(Has(Find(kUseTypeOfRecord, "z"), id));
    }
    const auto [name, heading] = FirstAuthority("100");
    ASSERT_GE(name, 0);
    EXPECT_FALSE(Has(Find(kUseAny, heading), name)) << heading;
    EXPECT_FALSE(Has(Find(kUseAuthor, heading), name)) << heading;
    EXPECT_EQ(Find(kUseAuthId, std::to_string(name)), TRecordIds{name});
    EXPECT_FALSE(catalogue_->GetRecord(name).empty());
    EXPECT_TRUE(Has(FindAuthorities(kUseAuthor, heading), name)) << heading;
    // A see-from form is in the authority's index under its heading's kind.
    EXPECT_TRUE(Has(FindAuthorities(kUseSubject, "Colonisation"), FindAuthorities(kUseSubject, "Colonization").at(0)));
    EXPECT_TRUE(FindAuthorities(kUseLocation, "10000").empty());
}

TEST_F(AuthorityStore, ASavedOrDeletedAuthorityChangesItsIndexAndTheHeadings)
{
    const auto [id, heading] = FirstAuthority("150");
    ASSERT_GE(id, 0);
    const int64_t stamp = AuthorityStamp(*catalogue_);
    std::optional<TIsoRecord> record = ParseIso(catalogue_->GetRecord(id));
    ASSERT_TRUE(record);
    record->Set("150", DataField(" 0", {{'a', "Zymurgy of the stand-in"}}));
    ASSERT_EQ(catalogue_->StoreRecord(id, BuildIso(*record)), id);
    EXPECT_NE(AuthorityStamp(*catalogue_), stamp);
    EXPECT_EQ(FindAuthorities(kUseSubject, "zymurgy of the stand in"), TRecordIds{id});
    EXPECT_FALSE(Has(FindAuthorities(kUseSubject, heading), id));
    EXPECT_TRUE(Find(kUseSubject, "zymurgy").empty());
    // The heading search reads the saved heading (the record count is the same).
    TTermQuery query;
    query.Use = kUseSubject;
    query.Term = "zymurgy";
    EXPECT_EQ(SearchHeadings(*catalogue_, query).size(), 1u);

    // Saved as a title, it leaves the authorities and joins the titles.
    record->Leader[6] = 'a';
    record->Set("245", DataField("00", {{'a', "Zymurgy for beginners"}}));
    ASSERT_EQ(catalogue_->StoreRecord(id, BuildIso(*record)), id);
    EXPECT_TRUE(FindAuthorities(kUseSubject, "zymurgy of the stand in").empty());
    EXPECT_EQ(Find(kUseTitle, "zymurgy"), TRecordIds{id});

    const auto [other, otherHeading] = FirstAuthority("100");
    ASSERT_TRUE(catalogue_->DeleteRecord(other));
    EXPECT_TRUE(FindAuthorities(kUseAuthor, otherHeading).empty());
    EXPECT_EQ(AuthorityRecords(*catalogue_).size(), 38u);
}

TEST_F(AuthorityStore, TheHeadingDatesAreSearchedByRelation)
{
    // Every demo authority was entered in the last century or this one.
    const TRecordIds all = FindAuthorities(kUseCreateDate, "000000000000", 5);
    EXPECT_EQ(all.size(), 40u);
    EXPECT_TRUE(FindAuthorities(kUseCreateDate, "999912312359", 5).empty());
    const TRecordIds before = FindAuthorities(kUseCreateDate, "200001010000", 1);
    const TRecordIds after = FindAuthorities(kUseCreateDate, "200001010000", 4);
    EXPECT_EQ(before.size() + after.size(), all.size());
    // A heading filter on the date keeps the headings of those authorities.
    TTermQuery filter;
    filter.Use = kUseCreateDate;
    filter.Term = "000000000000";
    filter.Relation = 5;
    EXPECT_GE(SearchHeadings(*catalogue_, filter).size(), 40u);
}

TEST(AuthorityStoreUpgrade, ADatabaseOfTheOlderIndexIsIndexedAgain)
{
    testing::TTempDir dir;
    const std::string path = (dir.Path() / "old.db").string();
    int64_t authority = -1;
    {
        TCatalogue catalogue(path);
        catalogue.LoadFile(testing::SharedMarc("sample-utf8-142.mrc"));
        authority = AuthorityRecords(catalogue).at(0).first;
        // As the older version left it: the authority among the title terms.
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement(db, "INSERT INTO terms(use, term, record) VALUES(1016, 'old', ?)").Bind(1, authority).Run();
            TStatement(db, "DELETE FROM authorities").Run();
            TStatement(db, "PRAGMA user_version = 3").Run();
        });
    }
    TCatalogue reopened(path);
    EXPECT_EQ(AuthorityRecords(reopened).size(), 40u);
    int64_t terms = -1;
    reopened.WithDatabase([&](sqlite3* db) {
        TStatement count(db, "SELECT COUNT(*) FROM terms WHERE record = ?");
        count.Bind(1, authority);
        if (count.Step()) terms = count.Int(0);
    });
    EXPECT_EQ(terms, 0);
}

}  // namespace
}  // namespace halvex::server

namespace halvex::server {
namespace {

// A publisher authority's own number in 001 (not the store's): replaced, it
// stays found by that number, as any replaced record keeps its 001.
TEST_F(AuthorityStore, AReplacedAuthorityMayKeepItsOwnNumber)
{
    AddDemoPublisherAuthorities(*catalogue_);
    const int64_t id = PublisherRecord(*catalogue_, kHarbourEnglishNumber);
    ASSERT_GE(id, 0);
    ASSERT_NE(std::to_string(id), kHarbourEnglishNumber);
    std::optional<TIsoRecord> record = ParseIso(catalogue_->GetRecord(id));
    ASSERT_TRUE(record);
    record->Fields.push_back({"920", DataField("  ", {{'a', "962-10"}})});
    ASSERT_EQ(catalogue_->StoreRecord(id, BuildIso(*record), true), id);
    EXPECT_EQ(PublisherRecord(*catalogue_, kHarbourEnglishNumber), id);
    const std::optional<TIsoRecord> kept = ParseIso(catalogue_->GetRecord(id));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Subfield("920", 'a'), "962-10");

    record->Set("001", std::to_string(id));
    ASSERT_EQ(catalogue_->StoreRecord(id, BuildIso(*record)), id);
    EXPECT_EQ(PublisherRecord(*catalogue_, kHarbourEnglishNumber), id);
}

}  // namespace
}  // namespace halvex::server
