// The heading database of the stand-in over the shared demo records (with
// their name and subject authorities): matching, the heading records, the
// filters and the default database's heading uses.

#include "server/catalogue/heading_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// The (4, n) elements of a presented heading: numbers and texts as text,
// Booleans as "true"/"false"; several occurrences joined by "|".
std::map<int, std::string> HeadingElementsOf(TCatalogue& catalogue, int64_t key)
{
    // The check on the outer choice does not end the helper, so a diagnostic record is reported as
    // a failed expectation here before the element list is read.
    const TBERValue present = PresentHeading(catalogue, key, kGRS1Oid, "B");
    EXPECT_EQ(present.GetChoice(), 1);
    std::map<int, std::string> out;
    const TBERValue& list = present.GetAlternative()[0].GetContent();
    for (const TBERValue& element : list.Items()) {
        // Elements with any other first number are skipped, so the tag alone can serve as the
        // map's key.
        if (element[0].GetInt() != 4) continue;
        const int tag = static_cast<int>(element[1].GetAlternative().GetInt());
        const TBERValue& content = element[3];
        // A negative choice is a universal ASN.1 tag: -27 is GeneralString and -1 BOOLEAN.
        // Whatever else comes is read as an integer, so a heading element of a further kind needs
        // its own branch here.
        std::string text = content.GetChoice() == -27  ? content.GetAlternative().GetText()
                           : content.GetChoice() == -1 ? (content.GetAlternative().GetBool() ? "true" : "false")
                                                       : std::to_string(content.GetAlternative().GetInt());
        // The right side of an assignment is evaluated first, so count() looks at the map before
        // out[tag] inserts an empty entry. A first value "a" is therefore stored without a leading
        // "|", and a second value "b" makes it "a|b".
        out[tag] = out.count(tag) ? out[tag] + "|" + text : text;
    }
    return out;
}

// One in-memory catalogue serves all tests of the suite, filled once because loading the records
// is the costly step. The tests only search and present, so they can run in any order; a test that
// stores records should take a catalogue of its own, as the publisher tests do.
class HeadingService : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        catalogue_ = new TCatalogue(":memory:");
        testing::FillCatalogue(*catalogue_);
    }
    static void TearDownTestSuite()
    {
        delete catalogue_;
        catalogue_ = nullptr;
    }

    // Builds the query a client would send. Structure 1 makes the term a phrase and any other
    // value, such as the 6 used below, separate words. With the defaults the term must stand as a
    // phrase at the start of the heading, without truncation.
    static TRecordIds Find(int use, const std::string& term, int structure = 1, bool first = true,
                           bool truncated = false)
    {
        TTermQuery query;
        query.Use = use;
        query.Term = term;
        query.Phrase = structure == 1;
        query.FirstInField = first;
        query.RightTruncation = truncated;
        return SearchHeadings(*catalogue_, query);
    }
    // For terms that must name exactly one heading. When nothing is found the map comes back
    // empty, so a caller's at() throws and fails the test instead of an empty id list being
    // indexed.
    static std::map<int, std::string> One(int use, const std::string& term)
    {
        const TRecordIds found = Find(use, term);
        EXPECT_EQ(found.size(), 1u) << term;
        return found.empty() ? std::map<int, std::string>{} : HeadingElementsOf(*catalogue_, found[0]);
    }
    // Runs a heading use of the default database, which answers with the ids of authority or title
    // records, where Find answers with the keys of headings. The flags of the query keep their
    // defaults, as the term is a coded id.
    static TRecordIds Link(int use, const std::string& term)
    {
        TTermQuery query;
        query.Use = use;
        query.Term = term;
        return SearchHeadingLink(*catalogue_, query);
    }

    static inline TCatalogue* catalogue_ = nullptr;
};

// An authority and its see-from form are two headings with the same element 1. Element 4 tells
// them apart: the authority has it even when the count is zero, the see-from form lacks it
// altogether.
TEST_F(HeadingService, ASubjectAuthorityCarriesItsCountsNotesAndSource)
{
    const std::map<int, std::string> colonization = One(kUseSubject, "Colonization");
    EXPECT_EQ(colonization.at(2), "Colonization");
    EXPECT_EQ(colonization.at(3), "s");
    EXPECT_EQ(colonization.at(4), "0");
    EXPECT_EQ(colonization.at(5), "false");
    EXPECT_EQ(colonization.at(6), "6");  // one 450 and five 550
    // rfind with position 0 can only match at the very start, so this is a test for the beginning
    // of the note and the rest of the long text need not be repeated.
    EXPECT_EQ(colonization.at(7).rfind("Here are entered works on the policy", 0), 0u) << colonization.at(7);
    EXPECT_EQ(colonization.at(8).rfind("subdivision Colonization under names", 0), 0u) << colonization.at(8);
    EXPECT_EQ(colonization.at(9), "DLC");
    EXPECT_EQ(colonization.count(10), 1u);

    // Its see-from form: no hit count, one reference, blind (no titles).
    const std::map<int, std::string> seeFrom = One(kUseSubject, "Colonisation");
    EXPECT_EQ(seeFrom.at(1), colonization.at(1));
    EXPECT_EQ(seeFrom.count(4), 0u);
    EXPECT_EQ(seeFrom.at(6), "1");
    EXPECT_EQ(seeFrom.at(5), "true");
    EXPECT_EQ(seeFrom.count(7), 0u);
}

TEST_F(HeadingService, TermsMatchByWordsPhraseStartAndTruncation)
{
    // Turns keys into heading texts in the order of the result, so the comparisons below check the
    // order as well as the matches.
    const auto headings = [](const TRecordIds& ids) {
        std::vector<std::string> out;
        for (int64_t id : ids) out.push_back(HeadingElementsOf(*catalogue_, id).at(2));
        return out;
    };
    const std::vector<std::string> buddhism{"Buddhism--Sacred books--Preservation"};
    // As separate words the order does not count, so "preservation books" matches although the
    // heading has the two words the other way round. The next line finds "sacred books" as a
    // phrase inside the heading, and the one after finds nothing, because at the start of the
    // field stands "Buddhism".
    EXPECT_EQ(headings(Find(kUseSubject, "preservation books", 6, false)), buddhism);
    EXPECT_EQ(headings(Find(kUseSubject, "sacred books", 1, false)), buddhism);
    EXPECT_TRUE(Find(kUseSubject, "sacred books", 1, true).empty());
    EXPECT_EQ(headings(Find(kUseSubject, "er hu", 1, true)),
              (std::vector<std::string>{"Er hu", "Er hu and yang qin music", "Er hu music"}));
    // Only right truncation lets "coloni" match, since it is no whole word of either heading; "er
    // hu" above needs none, as its words are complete in all three.
    EXPECT_EQ(headings(Find(kUseSubject, "coloni", 1, true, true)),
              (std::vector<std::string>{"Colonisation", "Colonization"}));

    // The placeholder finds every heading of the type, in order; the types
    // without an index none.
    const TRecordIds all = Find(kUseSubject, "bztzq", 6, false);
    // The lower bound keeps the order check from passing on an empty or tiny list. Ascending order
    // is relied on further down, where results go to set_intersection and binary_search.
    EXPECT_GT(all.size(), 40u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_TRUE(Find(2009, "bztzq", 6, false).empty());
    EXPECT_TRUE(Find(12164, "bztzq", 6, false).empty());
}

TEST_F(HeadingService, UseTwelveFindsAHeadingByItsPaddedOrPlainId)
{
    const std::map<int, std::string> kite = One(kUseSubject, "Black-shouldered kite");
    char padded[16];
    // An id of 42 would be tried as "42" and as "000000042". The buffer has room for nine digits
    // and the terminator, and still for an int that needs more.
    std::snprintf(padded, sizeof padded, "%09d", std::stoi(kite.at(1)));
    for (const std::string& term : {kite.at(1), std::string(padded)}) {
        const TRecordIds found = Find(12, term);
        ASSERT_EQ(found.size(), 1u) << term;
        EXPECT_EQ(HeadingElementsOf(*catalogue_, found[0]).at(2), "Black-shouldered kite");
    }
    EXPECT_TRUE(Find(12, "999999999").empty());
}

// 12172 "1" keeps the headings with an authority record of their own: no
// see-only form and no heading without authority; "0" is the rest.
TEST_F(HeadingService, UseTwelveOneSevenTwoSeparatesHeadingsWithAnAuthority)
{
    // The two answers must divide the headings between them. The loop checks the members of the
    // first, the empty intersection shows that no heading is in both, and the sum of the sizes
    // shows that none is left out.
    const TRecordIds with = Find(12172, "1");
    const TRecordIds without = Find(12172, "0");
    // Without these two checks the loop and the intersection would pass on empty results.
    ASSERT_FALSE(with.empty());
    ASSERT_FALSE(without.empty());
    for (int64_t id : with) {
        const std::map<int, std::string> heading = HeadingElementsOf(*catalogue_, id);
        // Element 3 is "n" for a heading without an authority, and a see-only form has no element
        // 4, so the two expectations cover the two kinds that "1" must leave out.
        EXPECT_NE(heading.at(3), "n") << heading.at(2);
        EXPECT_EQ(heading.count(4), 1u) << heading.at(2) << " is a see-only form";
    }
    std::vector<int64_t> both;
    // set_intersection needs both ranges in ascending order, which the searches give.
    std::set_intersection(with.begin(), with.end(), without.begin(), without.end(), std::back_inserter(both));
    EXPECT_TRUE(both.empty());
    // The placeholder term lists one type at a time, so the total is added up over subjects,
    // authors, titles and publishers (12163). A new heading type with an index would have to be
    // added to this sum.
    EXPECT_EQ(with.size() + without.size(), Find(kUseSubject, "bztzq", 6, false).size() +
                                                Find(kUseAuthor, "bztzq", 6, false).size() +
                                                Find(kUseTitle, "bztzq", 6, false).size() +
                                                Find(12163, "bztzq", 6, false).size());
    // A term other than "1" or "0" selects nothing; it does not count as either answer.
    EXPECT_TRUE(Find(12172, "yes").empty());
}

TEST_F(HeadingService, FilterLeavesKeepTheHeadingsOfTitlesThatPassThem)
{
    // An author heading in use and a location where some of its titles stand.
    const TRecordIds authors = Find(kUseAuthor, "bztzq", 6, false);
    int64_t key = -1;
    std::string term;
    // Takes the first author heading with titles. A see-from form has no element 4, so count()
    // must come before at(), which would throw for it.
    for (int64_t id : authors) {
        const std::map<int, std::string> heading = HeadingElementsOf(*catalogue_, id);
        if (heading.count(4) && heading.at(4) != "0") {
            key = id;
            term = heading.at(1);
            break;
        }
    }
    // The key is still -1 if no author heading has titles, and then the rest would have nothing to
    // test.
    ASSERT_GE(key, 0);
    // The coded term is the byte 1 followed by the heading's id; it leads from the heading to its
    // titles.
    const TRecordIds titles = Link(kUseHeadingTitles, std::string("\x01") + term);
    ASSERT_FALSE(titles.empty());
    // The location is taken from a copy of one of these titles, so at least one title of the
    // heading is known to pass the filter.
    const TTitleCopies copies = catalogue_->GetCopies(titles[0]);
    ASSERT_FALSE(copies.Items.empty());
    TTermQuery location;
    location.Use = kUseLocation;
    location.Term = std::to_string(copies.Items[0].Location);
    // A location is no property of a heading, yet the answer is a list of heading keys: those with
    // a title that has a copy there.
    const TRecordIds kept = SearchHeadings(*catalogue_, location);
    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), key));
    // No copy stands at this location, so an empty result shows that the filter is applied and not
    // passed over.
    location.Term = "987654";
    EXPECT_TRUE(SearchHeadings(*catalogue_, location).empty());
}

TEST_F(HeadingService, TheDefaultDatabaseLeadsFromAHeadingToItsRecords)
{
    const std::map<int, std::string> music = One(kUseSubject, "Embellishment (Music)");
    const std::map<int, std::string> vocal = One(kUseSubject, "Embellishment (Vocal music)");
    const std::string id = std::string("\x01") + music.at(1);
    // Cross references: the authority, then the one whose 550 points at it.
    EXPECT_EQ(CrossReferenceOrder(*catalogue_, id),
              (TRecordIds{std::stoll(music.at(1)), std::stoll(vocal.at(1))}));
    // The number alone is enough behind the byte 1; the heading text that a scan line adds is
    // optional.
    EXPECT_EQ(Link(kUseHeadingAuthority, id), TRecordIds{std::stoll(music.at(1))});
    // The coded term of a scan line: nine digits, then the heading.
    char line[64];
    // For an id of 42 this gives the byte 1, "000000042" and "embellishment music". The
    // hexadecimal escape ends at the percent sign, so the digits printed after it are not part of
    // it.
    std::snprintf(line, sizeof line, "\x01%09lldembellishment music", std::stoll(music.at(1)));
    EXPECT_EQ(Link(kUseHeadingAuthority, line), TRecordIds{std::stoll(music.at(1))});
    // Starting one byte later drops the byte 1, and use 12 still finds the heading by the nine
    // digits in front of the text.
    EXPECT_EQ(Find(12, line + 1).size(), 1u);
    // The literal is split because a hexadecimal escape takes in all hexadecimal digits that
    // follow, and would swallow the nines.
    EXPECT_TRUE(Link(kUseHeadingAuthority, "\x01" "999999").empty());
    // No title uses this heading, which agrees with the zero count in the 999 field below.
    EXPECT_TRUE(Link(kUseHeadingTitles, id).empty());

    // The authority as MARC: its id in 001, its level and title count in the 999.
    const int64_t authority = std::stoll(music.at(1));
    const std::optional<TIsoRecord> presented =
        ParseIso(PresentedAuthority(*catalogue_, authority, catalogue_->GetRecord(authority)));
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->Find("001")->Data, music.at(1));
    // The count is padded to nine digits and the whole text has a fixed layout, so the blanks in
    // it matter.
    EXPECT_EQ(presented->Subfield("999", 'a'), "HALVEX           d   BIBCOUNT000000000");
    // A record that already has its system field (one saved back) keeps one.
    const std::optional<TIsoRecord> again = ParseIso(
        PresentedAuthority(*catalogue_, authority, PresentedAuthority(*catalogue_, authority, catalogue_->GetRecord(authority))));
    ASSERT_TRUE(again);
    // Counting the fields shows a doubled 999, which reading one subfield would not.
    EXPECT_EQ(std::count_if(again->Fields.begin(), again->Fields.end(), [](const TIsoField& f) { return f.Tag == "999"; }),
              1);
    EXPECT_EQ(again->Subfield("999", 'a'), "HALVEX           d   BIBCOUNT000000000");
    // 2008 by that control number.
    EXPECT_TRUE(Link(kUseAuthorityTitles, music.at(1)).empty());
}

TEST(HeadingServiceYaz, YazClientReadsHeadingRecords)
{
    testing::TTestServer server;
    // The order of the commands matters: the login is sent when the connection opens, so auth
    // precedes open, and base, format and elements must be set before the search and show that use
    // them. Attribute 5=101 makes "#" the truncation sign, so "conc#" asks for headings that begin
    // with "conc".
    const auto shown = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                             "\nbase DEFAULT-HEADINGS\nformat grs-1\nelements B\n"
                                             "find @attr 1=21 @attr 4=1 @attr 3=1 @attr 5=101 conc#\nshow 1\nclose\n");
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    EXPECT_NE(shown.Output.find("Number of hits: "), std::string::npos) << shown.Output;
    // The schema identifier in the output shows that a heading record came back, not a
    // bibliographic one.
    EXPECT_NE(shown.Output.find(kHeadingSchemaOid), std::string::npos) << shown.Output;
    EXPECT_NE(shown.Output.find("Concert programs"), std::string::npos) << shown.Output;
}

// The editor's suggestion query: the heading term ANDed with 12172 "1"
// leaves the authority heading and drops its see-from form.
TEST(HeadingServiceYaz, TheAuthorityLeafKeepsOnlyAuthorityHeadings)
{
    testing::TTestServer server;
    const auto shown = testing::RunYazClient(
        "auth alice/secret\n" + server.OpenCommand() +
        "\nbase DEFAULT-HEADINGS\nformat grs-1\nelements B\n"
        "find @attr 1=21 @attr 4=1 @attr 3=1 @attr 5=101 coloni#\n"
        "find @and @attr 1=21 @attr 4=1 @attr 3=1 @attr 5=101 coloni# @attr 1=12172 1\nshow 1\nclose\n");
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    std::vector<int> hits;
    // Collects the hit counts in the order of the searches. The label is 16 characters long, so
    // the number starts at at + 16, and stoi stops at the first character that is no digit.
    for (size_t at = shown.Output.find("Number of hits: "); at != std::string::npos;
         at = shown.Output.find("Number of hits: ", at + 1))
        hits.push_back(std::stoi(shown.Output.substr(at + 16)));
    // The term alone finds "Colonisation" and "Colonization"; with the authority leaf only the
    // second remains.
    EXPECT_EQ(hits, (std::vector<int>{2, 1})) << shown.Output;
    EXPECT_NE(shown.Output.find("Colonization"), std::string::npos) << shown.Output;
}

// Proximity between two heading terms is counted in the heading's words,
// among the headings (not the titles with the same result numbers).
TEST(HeadingServiceYaz, ProximityBetweenHeadingTermsCountsTheHeadingsWords)
{
    testing::TTestServer server;
    // The numbers after @prox are exclusion, distance, ordered, relation, "k" and unit, with unit
    // 2 for words. Distance counts the words between, so adjacent words have 0, while "buddhism"
    // and "preservation" have 2 ("sacred", "books"). Relation 2 is at most, 3 equal and 1 less
    // than: 2 words fail "at most 1", meet "equal 2" and fail "less than 2". With ordered 0,
    // "books" may follow "sacred".
    struct TCase {
        const char* Query;
        int Hits;
    };
    // "Buddhism--Sacred books--Preservation": buddhism sacred books preservation.
    const TCase cases[] = {
        {"@prox 0 0 1 2 k 2 @attr 1=21 sacred @attr 1=21 books", 1},
        {"@prox 0 0 1 2 k 2 @attr 1=21 books @attr 1=21 sacred", 0},
        {"@prox 0 0 0 2 k 2 @attr 1=21 books @attr 1=21 sacred", 1},
        {"@prox 0 1 1 2 k 2 @attr 1=21 buddhism @attr 1=21 preservation", 0},
        {"@prox 0 2 1 3 k 2 @attr 1=21 buddhism @attr 1=21 preservation", 1},
        {"@prox 0 2 1 1 k 2 @attr 1=21 buddhism @attr 1=21 preservation", 0},
    };
    std::string commands = "auth alice/secret\n" + server.OpenCommand() + "\nbase DEFAULT-HEADINGS\n";
    for (const TCase& c : cases) commands += std::string("find ") + c.Query + "\n";
    // A subject term (21) and an author term (1003) belong to different headings, so no word
    // distance exists between them.
    commands += "find @prox 0 1 1 2 k 2 @attr 1=21 sacred @attr 1=1003 books\nclose\n";
    const auto shown = testing::RunYazClient(commands);
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    std::vector<int> hits;
    for (size_t at = shown.Output.find("Number of hits: "); at != std::string::npos;
         at = shown.Output.find("Number of hits: ", at + 1))
        hits.push_back(std::stoi(shown.Output.substr(at + 16)));
    // One more count than cases is expected, because the client prints a hit count for the failing
    // search too. This must hold before hits is indexed.
    ASSERT_EQ(hits.size(), std::size(cases) + 1) << shown.Output;
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(hits[i], cases[i].Hits) << cases[i].Query;
    // Two heading types cannot be near each other: the last search fails, alone.
    const size_t failed = shown.Output.find("Search was a bloomin' failure.");
    // The first failure is compared with the last success: standing after it, it shows that no
    // search failed before one that succeeded.
    ASSERT_NE(failed, std::string::npos) << shown.Output;
    EXPECT_GT(failed, shown.Output.rfind("Search was a success."));
}

// The registration office's publishers: each authority is the heading of its
// name in the publisher index, joined with the titles that name it, and the
// heading's 2007 term finds the authority.
TEST(HeadingServicePublishers, APublisherHeadingLeadsToItsAuthority)
{
    // The test loads records of its own, so that the counts below depend on nothing but these
    // authorities and this one title.
    TCatalogue catalogue(":memory:");
    AddDemoPublisherAuthorities(catalogue);
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"245", DataField("00", {{'a', "LETTER Lotus Quarterly."}})});
    // The name ends in a comma here, as is usual before the date, and must still be counted for
    // the heading "Lotus Press".
    title.Fields.push_back({"260", DataField("  ", {{'a', "Beijing :"}, {'b', "Lotus Press,"}, {'c', "2020-"}})});
    catalogue.LoadRecords(BuildIso(title));

    const auto find = [&](const std::string& term) {
        TTermQuery query;
        query.Use = kUsePublisherOwn;
        query.Term = term;
        query.Phrase = true;
        query.FirstInField = true;
        return SearchHeadings(catalogue, query);
    };
    struct TCase {
        const char* Term;
        const char* Number;
        const char* Hits;
    };
    // Only "Lotus Press" has a title. The Chinese names are headings of their own, so the title's
    // English form adds nothing to them.
    for (const TCase& c : {TCase{"Lotus Press", kLotusEnglishNumber, "1"}, TCase{"莲花出版社", kLotusChineseNumber, "0"},
                           TCase{"竹林书局", kBambooChineseNumber, "0"}, TCase{"Harbour House", kHarbourEnglishNumber, "0"}}) {
        SCOPED_TRACE(c.Term);
        const TRecordIds found = find(c.Term);
        ASSERT_EQ(found.size(), 1u);
        const std::map<int, std::string> heading = HeadingElementsOf(catalogue, found[0]);
        // The number is turned into the record's id in this catalogue, which the heading must
        // carry in element 1 and the link must lead back to.
        const int64_t authority = PublisherRecord(catalogue, c.Number);
        EXPECT_EQ(heading.at(1), std::to_string(authority));
        EXPECT_EQ(heading.at(4), c.Hits);
        TTermQuery link;
        link.Use = kUseHeadingAuthority;
        link.Term = "\x01" + heading.at(1);
        EXPECT_EQ(SearchHeadingLink(catalogue, link), TRecordIds{authority});
    }
}


// The publisher index's scan lists the publisher authorities, without titles
// of their own, beside the titles' publishers.
TEST(HeadingServicePublishers, TheScanListsThePublisherAuthorities)
{
    testing::TTestServer server;
    // The authorities go into the server's own catalogue before the client connects. No base is
    // chosen in the session, so the scan runs in the default database.
    AddDemoPublisherAuthorities(server.Catalogue());
    const auto shown = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                             "\nscan @attr 1=12163 \"harbour house\"\nclose\n");
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    // The number in brackets is the title count. "Lotus Press" has none here, since the title of
    // the test above is not in this catalogue.
    for (const char* heading : {"Harbour House (0)", "Lotus Press (0)"})
        EXPECT_NE(shown.Output.find(heading), std::string::npos) << heading << "\n" << shown.Output;
}
}  // namespace
}  // namespace halvex::server
