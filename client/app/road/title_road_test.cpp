// The film archive's title road, on the real programs by keyboard as the
// archive user: the demo reel found by a keyword and shown in View Record,
// "Create Title Bib" from its pop-up menu, a title, a format and a credit
// typed, a subject typed into its list and another taken from the
// authority file (the list's "Search Subject Authorities", the Browse
// window, "Add Authority to Editor"), a person added, saved; the title
// then links to the reel and the reel to the title.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool Showing(const std::vector<TShownWindow>& windows, const std::string& caption, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(caption, 0) == 0 && w.Shows(text)) return true;
    return false;
}

class TitleRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogInAs(road_, "maud", "reels")) << road_.Why() << "\n" << Shown(road_);
    }
    TRoad road_{Programs()};
};

TEST_F(TitleRoad, ATitleIsMadeFromTheReelWithItsCreditsSubjectsAndPeople)
{
    // The film reel: the only record with its shelf mark.
    const auto reels = TitlesHolding(road_, "POSN/35_/Vault A/1");
    ASSERT_EQ(reels.size(), 1u);
    const int64_t reel = reels.front();

    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("regatta");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles", "Kestrel Bay regatta")) << road_.Why() << Shown(road_);
    // The accession names the reel and comes first; the film reel follows.
    road_.Keys("Down Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "1 film reel")) << road_.Why() << Shown(road_);

    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Create Title Bib"));
    ASSERT_TRUE(WaitForFocus(road_, "Edit Title Bib", "OriginalTitleEdit")) << road_.Why() << Shown(road_);

    const std::string title = "Qqzroadtitle regatta day";
    road_.Type(title);
    STEP(FocusControl(road_, "OriginalFormatCombo"));
    road_.Keys("Down");
    road_.Keys("ctrl+Tab ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Edit Title Bib", "DirectorEdit")) << Shown(road_);
    road_.Type("Jack Howells");
    STEP(FocusControl(road_, "MusicEdit"));
    road_.Type("Grace Williams");
    road_.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Edit Title Bib", "PlaceTree")) << Shown(road_);

    // A subject typed, then one from the authority file.
    STEP(FocusControl(road_, "SubjectAddButton"));
    road_.Keys("space");
    road_.Type("Regattas");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Edit Title Bib", "Regattas")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Edit Title Bib", "SubjectTree")) << Shown(road_);
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Search Subject Authorities"));
    ASSERT_TRUE(road_.WaitForShown("Search", "Regattas")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Browse", "Wales")) << road_.Why() << Shown(road_);
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Add Authority to Editor"));
    ASSERT_TRUE(road_.WaitForShown("Edit Title Bib", "Regattas Wales")) << road_.Why() << Shown(road_);

    // Back in the title window: a person added and typed.
    ASSERT_TRUE(road_.WaitForWindow("Edit Title Bib")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "PeopleAddButton"));
    road_.Keys("space");
    road_.Type("Price, Tom");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Edit Title Bib", "Price, Tom")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");

    std::vector<int64_t> made;
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        made = TitlesHolding(road_, title);
        for (const int64_t id : made)
            if (id != reel) return StoredMarc(road_, reel).find("(XrOmVD)" + std::to_string(id)) != std::string::npos;
        return false;
    })) << road_.Why() << Shown(road_) << road_.ServerLog();
    int64_t id = -1;
    for (const int64_t one : made)
        if (one != reel) id = one;
    const std::string marc = StoredMarc(road_, id);
    EXPECT_NE(marc.find("Title level."), std::string::npos) << marc;
    EXPECT_NE(marc.find("Director: Jack Howells ; Music: Grace Williams."), std::string::npos) << marc;
    EXPECT_NE(marc.find("Regattas" "\x1e"), std::string::npos) << marc;
    EXPECT_NE(marc.find("Regattas" "\x1f" "xWales"), std::string::npos) << marc;
    EXPECT_NE(marc.find("Price, Tom"), std::string::npos) << marc;
    EXPECT_NE(marc.find("Reel" "\x1f" "tKestrel Bay regatta" "\x1f" "w(XrOmVD)" + std::to_string(reel)),
              std::string::npos)
        << marc;
    EXPECT_NE(StoredMarc(road_, reel).find("Title" "\x1f" "t" + title), std::string::npos);
    EXPECT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return Showing(windows, "View Bibliographic Record", "Qqzroadtitle");
    })) << road_.Why() << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
