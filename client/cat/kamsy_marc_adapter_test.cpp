// The archive record levels and the text routines the archive field
// builders share.

#include "client/cat/kamsy_marc_adapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec.h"

namespace halvex {
namespace {

// A bibliographic record with the leader and the 351 texts given (each a
// field of one $a).
TPartialPtr<TMARCRec> ArchiveRecord(const std::string& leader, const std::vector<std::string>& organisations)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(leader);
    const std::string d(1, record->GetSubfieldDelimiter());
    for (const std::string& text : organisations) record->AppendTag("351", "  ", d + "a " + text);
    return record;
}

TEST(KamsyMARCAdapter, LevelsAreReadFromTheFirst351AndTheLeader)
{
    struct TCase {
        const char* Name;
        std::string Leader;
        std::vector<std::string> Organisations;
        bool Accession, Reel, Title, Level1, Unknown;
    };
    const std::string bib = "00000ngm a2200000 a 4500";
    std::string level1 = bib, unknown = "00000nx  a22000001  4500";
    level1[17] = '1';
    unknown[17] = 'u';
    const TCase cases[] = {
        {"accession", bib, {"Accession level."}, true, false, false, false, false},
        {"both texts in the first", bib, {"Reel level. Accession level."}, true, true, false, false, false},
        {"title only in the second", bib, {"Archive.", "Title level."}, false, false, false, false, false},
        {"case matters", bib, {"reel level."}, false, false, false, false, false},
        {"no 351", bib, {}, false, false, false, false, false},
        {"title with leader 1", level1, {"Title level."}, false, false, true, true, false},
        {"viewing copy", unknown, {}, false, false, false, false, true},
        {"short leader", "00000nx  a2200", {}, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        auto record = ArchiveRecord(c.Leader, c.Organisations);
        EXPECT_EQ(TKamsyMARCAdapter::IsAccessionLevel(record.get()), c.Accession) << c.Name;
        EXPECT_EQ(TKamsyMARCAdapter::IsReelLevel(record.get()), c.Reel) << c.Name;
        EXPECT_EQ(TKamsyMARCAdapter::IsTitleLevel(record.get()), c.Title) << c.Name;
        EXPECT_EQ(TKamsyMARCAdapter::IsEncodingLevel1(record.get()), c.Level1) << c.Name;
        EXPECT_EQ(TKamsyMARCAdapter::IsEncodingLevelUnknown(record.get()), c.Unknown) << c.Name;
    }
    EXPECT_FALSE(TKamsyMARCAdapter::IsAccessionLevel(nullptr));
    EXPECT_FALSE(TKamsyMARCAdapter::IsEncodingLevel1(nullptr));
}

TEST(KamsyMARCAdapter, TextRoutines)
{
    using TRoutine = std::function<void(std::string&)>;
    const TRoutine addStop = TKamsyMARCAdapter::AddFullStop, removeStop = TKamsyMARCAdapter::RemoveFullStop,
                   addBrackets = TKamsyMARCAdapter::AddBrackets, removeBrackets = TKamsyMARCAdapter::RemoveBrackets;
    const TRoutine removeSemicolon = [](std::string& text) { TKamsyMARCAdapter::RemoveText(" ;", text); };
    struct TCase {
        const char* Name;
        const TRoutine& Routine;
        std::string In, Out;
    };
    const TCase cases[] = {
        {"stop after a question mark", addStop, "Why?", "Why?."},
        {"stop kept", addStop, "Done.", "Done."},
        {"no stop on empty", addStop, "", ""},
        {"one of two stops", removeStop, "Etc..", "Etc."},
        {"no stop to remove", removeStop, "Etc", "Etc"},
        {"closing bracket added", addBrackets, "[Cassette", "[Cassette]"},
        {"opening bracket added", addBrackets, "Cassette]", "[Cassette]"},
        {"both brackets", addBrackets, "Other", "[Other]"},
        {"no brackets on empty", addBrackets, "", ""},
        {"lone opening bracket", removeBrackets, "[", ""},
        {"bracket pair alone", removeBrackets, "[]", ""},
        {"brackets around", removeBrackets, "[Other]", "Other"},
        {"first pair only", removeSemicolon, "a ; b ; c", "a b ; c"},
        {"part absent", removeSemicolon, "a b", "a b"},
    };
    for (const TCase& c : cases) {
        std::string text = c.In;
        c.Routine(text);
        EXPECT_EQ(text, c.Out) << c.Name;
    }
}

TEST(KamsyMARCAdapter, NonfilingCountOfTheInitialArticle)
{
    const std::pair<const char*, int> cases[] = {
        {"The Reel", 4}, {"Yr Ysgol", 3}, {"An Island", 3}, {"A Film", 2}, {"Y Ddraig", 2},
        {"An", 0},       {"", 0},          {"the Reel", 0},  {"THE REEL", 0}, {"Then", 0},
    };
    for (const auto& [title, count] : cases) EXPECT_EQ(TKamsyMARCAdapter::GetNonfilingCount(title), count) << title;
}

TEST(KamsyMARCAdapter, ShelfMarkPiecesOfThe852)
{
    auto record = MakePartial<TMARCRec>();
    const std::string d(1, record->GetSubfieldDelimiter());
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart1(record.get()), "");
    EXPECT_EQ(TKamsyMARCAdapter::GetMaterialsSpecified(record.get()), "");

    record->AppendTag("852", "  ", d + "a XrOmVD" + d + "3 Part 2" + d + "j POSP / 35_ / Vault A");
    record->AppendTag("852", "  ", d + "j MG__/16_/Other/9");
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart1(record.get()), "POSP");
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart2(record.get()), "35_");
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart3(record.get()), " Vault A");
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart4(record.get()), "");
    EXPECT_EQ(TKamsyMARCAdapter::GetMaterialsSpecified(record.get()), "Part 2");

    record->DeleteTag(852, 0);
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart4(record.get()), "9");
    EXPECT_EQ(TKamsyMARCAdapter::GetMaterialsSpecified(record.get()), "");
    record->DeleteTag(852, 0);
    record->AppendTag("852", "  ", d + "a XrOmVD");
    EXPECT_EQ(TKamsyMARCAdapter::GetShelfMarkPart1(record.get()), "");
}

}  // namespace
}  // namespace halvex
