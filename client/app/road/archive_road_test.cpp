// The film archive's roads, on the real programs by keyboard as the archive
// user: "Use Kamsy Editor" ticked in the cataloguing options, a new
// accession from the Cataloging menu for a depositor, saved, found again by
// a keyword search, opened by Edit in its own window with its depositor
// fixed, changed and saved again; and a reel made from the demo accession
// in View Record with a title dragged onto it, linked to both both ways;
// holdings of a demo reel made in View Record, which move the reel number
// off the reel; a viewing copy of a demo title made in View Record, stored
// with its item and its end number.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownPlace;
using test_support::TShownWindow;

// One read-only query of the server's database with one bound text; the
// first column of each row.
std::vector<std::string> ServerColumn(TRoad& road, const char* sql, const std::string& value)
{
    std::vector<std::string> column;
    ServerQuery(
        road, sql,
        [&](sqlite3_stmt* statement) { sqlite3_bind_blob(statement, 1, value.data(), int(value.size()), SQLITE_TRANSIENT); },
        [&](sqlite3_stmt* statement) { column.push_back(ColumnBytes(statement, 0)); });
    return column;
}

class ArchiveRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogInAs(road_, "maud", "reels")) << road_.Why() << "\n" << Shown(road_);
    }

    // The stored accessions whose MARC holds the text, and the depositor the
    // server keeps for one.
    std::vector<std::string> RecordsHolding(const std::string& text)
    {
        return ServerColumn(road_, "SELECT CAST(id AS TEXT) FROM records WHERE instr(marc, ?) > 0", text);
    }
    std::string DepositorOf(const std::string& id)
    {
        const auto found = ServerColumn(
            road_, "SELECT CAST(depositor AS TEXT) FROM record_depositors WHERE record = CAST(? AS INTEGER)", id);
        return found.empty() ? std::string() : found.front();
    }
    // The holdings records stored under a title.
    std::vector<std::string> HoldingsMarcOf(const std::string& id)
    {
        return ServerColumn(road_, "SELECT marc FROM holdings WHERE record = CAST(? AS INTEGER)", id);
    }
    std::vector<std::string> ItemsUnder(const std::string& holdings)
    {
        return ServerColumn(road_, "SELECT CAST(id AS TEXT) FROM items WHERE holdings = CAST(? AS INTEGER)", holdings);
    }
    std::string MarcOf(const std::string& id)
    {
        const auto found = ServerColumn(road_, "SELECT marc FROM records WHERE id = CAST(? AS INTEGER)", id);
        return found.empty() ? std::string() : found.front();
    }

    // From the last page of the reel window: a keyword search from the main
    // window's Search menu, by the mouse, lists the title; the title is
    // dragged from the List of Titles onto a part of the Linked Titles grid
    // that the list leaves in sight, and a click there makes the reel window
    // the active one again.
    void DragTitleOntoTheReel(const std::string& word, const std::string& title)
    {
        road_.Keys("ctrl+Tab ctrl+Tab ctrl+Tab");
        std::optional<TShownPlace> menu;
        for (const auto& w : road_.Windows())
            if (const TShownPlace* p = w.PlaceOf("HalvexMainForm", "&Search")) menu = *p;
        ASSERT_TRUE(menu) << Shown(road_);
        road_.Click(*menu);
        STEP(RunOpenMenuEntry(road_, "&Keyword"));
        ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why() << Shown(road_);
        road_.Type(word);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("List of Titles", title)) << road_.Why() << Shown(road_);

        std::optional<TShownPlace> from, grid;
        std::vector<TShownPlace> above;  // the windows opened after the reel window
        for (const auto& w : road_.Windows()) {
            if (w.Caption.rfind("List of Titles", 0) == 0 && w.Shows(title)) {
                if (const TShownPlace* p = w.PlaceOf("", title)) from = *p;
                above.push_back(w.Frame);
            }
            if (w.Caption.rfind("Search", 0) == 0) above.push_back(w.Frame);
            if (w.Caption.rfind("Edit Reel Bib", 0) == 0)
                if (const TShownPlace* p = w.PlaceOf("LinkedTitlesGrid")) grid = *p;
        }
        ASSERT_TRUE(from && grid) << Shown(road_);
        std::optional<std::pair<int, int>> drop;
        for (int y = grid->Y + 10; y < grid->Y + grid->Height - 5 && !drop; y += 20)
            for (int x = grid->X + 10; x < grid->X + grid->Width - 5 && !drop; x += 20)
                if (std::none_of(above.begin(), above.end(), [&](const TShownPlace& p) { return p.Holds(x, y); }))
                    drop = std::pair{x, y};
        ASSERT_TRUE(drop) << "the list hides the whole grid\n" << Shown(road_);
        road_.Drag(*from, drop->first, drop->second);
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption.rfind("Edit Reel Bib", 0) == 0 && w.Shows(title)) return true;
            return false;
        })) << road_.Why() << Shown(road_);
        // A click on a caption of the reel window in sight (a click on the
        // grid would follow the link it shows).
        std::optional<TShownPlace> caption;
        for (const auto& w : road_.Windows())
            if (w.Caption.rfind("Edit Reel Bib", 0) == 0)
                for (const TShownPlace& p : w.Places)
                    if (!caption && p.Control.empty() && !p.Text.empty() &&
                        std::none_of(above.begin(), above.end(), [&](const TShownPlace& a) {
                            return a.Holds(p.X + p.Width / 2, p.Y + p.Height / 2);
                        }))
                        caption = p;
        ASSERT_TRUE(caption) << "the list hides every caption\n" << Shown(road_);
        road_.Click(*caption);
        ASSERT_TRUE(road_.WaitForShown("Edit Reel Bib")) << road_.Why() << Shown(road_);
    }

    // Cataloging > Cataloging Options, the "Other Options" tab, "Use Kamsy
    // Editor" ticked, OK.
    void UseKamsyEditor()
    {
        STEP(MenuEntry(road_, "g", "Catalo&ging Options..."));
        ASSERT_TRUE(road_.WaitForWindow("Cataloging Options")) << road_.Why() << Shown(road_);
        bool other = false;
        for (int i = 0; i < 10 && !other; ++i) {
            if (i) road_.Keys("Right");
            auto options = road_.ActiveWindow();
            ASSERT_TRUE(options);
            for (const auto& t : options->Texts)
                if (t.Kind == "current-tab" && t.Text.find("Other Options") != std::string::npos) other = true;
        }
        ASSERT_TRUE(other) << Shown(road_);
        STEP(FocusControl(road_, "UseKamsyEditorCheckBox"));
        road_.Keys("space");
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption.rfind("Cataloging Options", 0) == 0) return false;
            return true;
        })) << road_.Why() << Shown(road_);
    }

    TRoad road_{Programs()};
};

TEST_F(ArchiveRoad, ANewAccessionIsSavedForItsDepositorFoundAgainAndEdited)
{
    STEP(UseKamsyEditor());

    // A new accession: the second depositor, two reels, the first format and
    // a title typed into a new row.
    STEP(MenuEntry(road_, "g", "Create Line Item/Accession Bib"));
    ASSERT_TRUE(road_.WaitForWindow("Edit Accession Bib")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Edit Accession Bib", "DepositorList")) << Shown(road_);
    road_.Keys("Down");
    ASSERT_TRUE(road_.WaitForShown("Edit Accession Bib", "Kestrel Bay Film Society")) << road_.Why();
    STEP(FocusControl(road_, "ReelCountEdit"));
    road_.Type("2");
    road_.Keys("ctrl+Tab");
    STEP(FocusControl(road_, "FormatList"));
    road_.Keys("ctrl+space");
    STEP(FocusControl(road_, "TitleAddButton"));
    road_.Keys("space");
    road_.Keys("ctrl+a");
    const std::string title = "Qqzroadreel harbour";
    road_.Type(title);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Edit Accession Bib", title)) << road_.Why();
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return !RecordsHolding(title).empty(); }))
        << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    const std::string id = RecordsHolding(title).front();
    EXPECT_EQ(DepositorOf(id), "301");
    EXPECT_NE(MarcOf(id).find("Accession level."), std::string::npos);

    // Found again by a keyword search.
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("qqzroadreel");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "Qqzroadreel")) << road_.Why() << Shown(road_);

    // Edit opens the accession window, its depositor fixed: another choice
    // in the list does not change it. A location is added and saved.
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForWindow("Edit Accession Bib")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("Edit Accession Bib", "Kestrel Bay Film Society")) << road_.Why();
    EXPECT_TRUE(road_.ActiveWindow()->Shows("301")) << Shown(road_);
    road_.Keys("Down");
    STEP(FocusControl(road_, "LocationEdit"));
    road_.Type("Qqzvault nine");
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return MarcOf(id).find("Qqzvault nine") != std::string::npos;
    })) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    EXPECT_EQ(DepositorOf(id), "301");
    EXPECT_EQ(RecordsHolding(title).size(), 1u);
}

// A reel of the demo accession: the accession found by a keyword of its own
// and shown in View Record, "Create Reel Bib" from its pop-up menu, a title
// and the running time computed from footage and frame rate, a title record
// dragged onto it from the List of Titles, saved; the accession and the
// title then link to the reel, the reel to both, and the saved reel is on
// display.
TEST_F(ArchiveRoad, AReelIsMadeFromTheAccessionInViewRecordAndLinkedBack)
{
    const auto accessions = RecordsHolding("Kestrel Bay Film Society donation.");
    ASSERT_EQ(accessions.size(), 1u);
    const std::string accession = accessions.front();

    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("donation");
    road_.Keys("Return");
    // The accession heads the list (its reels name it too); Return opens it.
    ASSERT_TRUE(road_.WaitForShown("List of Titles", "Kestrel Bay Film Society donation.")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "Kestrel Bay Film Society donation"))
        << road_.Why() << Shown(road_);

    // The pop-up menu of the record view, walked down to the entry.
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Create Reel Bib"));
    ASSERT_TRUE(road_.WaitForWindow("Edit Reel Bib")) << road_.Why() << Shown(road_);
    // Shown before it is made active on a busy machine: wait for its focus.
    ASSERT_TRUE(WaitForFocus(road_, "Edit Reel Bib", "TitleEdit")) << Shown(road_);

    const std::string title = "Qqzroadreel regatta by night";
    road_.Type(title);
    STEP(FocusControl(road_, "FootageEdit"));
    road_.Type("1200");
    road_.Keys("ctrl+Tab");
    STEP(FocusControl(road_, "FrameRateEdit"));
    road_.Type("24");
    road_.Keys("ctrl+shift+Tab");
    STEP(FocusControl(road_, "CalculateRunTimeButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Edit Reel Bib", 0) == 0 && w.TextsOf("MinutesEdit") == std::vector<std::string>{"33"})
                return true;
        return false;
    })) << road_.Why() << Shown(road_);

    STEP(DragTitleOntoTheReel("opening", "Kestrel Bay pier opening."));
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");

    // The accession's link names the reel too: the reel is the other record.
    std::string reel;
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        for (const auto& id : RecordsHolding(title))
            if (id != accession) reel = id;
        return !reel.empty();
    })) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return MarcOf(accession).find("(XrOmVD)" + reel) != std::string::npos;
    })) << road_.Why() << Shown(road_) << road_.ServerLog() << road_.ClientLog();
    const auto piers = RecordsHolding("The mayor opens the new pier.");
    ASSERT_EQ(piers.size(), 1u);
    EXPECT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return MarcOf(piers.front()).find("Reel" "\x1f" "t" + title) != std::string::npos &&
               MarcOf(piers.front()).find("(XrOmVD)" + reel) != std::string::npos;
    })) << road_.Why() << MarcOf(piers.front());
    const std::string marc = MarcOf(reel);
    EXPECT_NE(marc.find("(XrOmVD)" + accession), std::string::npos);
    EXPECT_NE(marc.find("Title" "\x1f" "tKestrel Bay pier opening." "\x1f" "w(XrOmVD)" + piers.front()), std::string::npos)
        << marc;
    EXPECT_NE(marc.find("003320"), std::string::npos);
    EXPECT_NE(marc.find("Running time derived from footage."), std::string::npos);
    EXPECT_NE(marc.find("Reel level."), std::string::npos);
    // The saved reel on display, under the loader's warnings about its
    // empty fields; Space on Close puts the warnings away.
    EXPECT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("View Bibliographic Record", 0) == 0 && w.Shows("Qqzroadreel")) return true;
        return false;
    })) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("Messages", "empty")) << road_.Why() << Shown(road_);
    road_.Keys("space");
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "Qqzroadreel")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// The demo reel without holdings found by a keyword of its own and shown
// in View Record; "Create Reel Holdings" from its pop-up menu opens on the
// reel's number; another archive status picked, two laboratories, a track,
// the reinspection date ticked and typed, the reason for the copy, saved.
// The holdings are then stored under the reel, and the reel has lost its
// 852.
TEST_F(ArchiveRoad, ReelHoldingsAreMadeFromTheReelInViewRecord)
{
    const auto reels = RecordsHolding("Kestrel Bay regatta (Fenwick print)");
    ASSERT_EQ(reels.size(), 1u);
    const std::string reel = reels.front();
    ASSERT_NE(MarcOf(reel).find("MSOP/16_/Vault B/2"), std::string::npos);
    ASSERT_TRUE(HoldingsMarcOf(reel).empty());

    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("fenwick");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "Fenwick print")) << road_.Why() << Shown(road_);

    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Create Reel Holdings"));
    ASSERT_TRUE(road_.WaitForWindow("Edit Reel Holdings")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Edit Reel Holdings", 0) == 0) return w.Focus == "ArchiveStatusCombo";
        return false;
    })) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("Edit Reel Holdings", "Master sound optical")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Part 1")) << Shown(road_);

    // "Master" follows "Master sound optical" in the list.
    road_.Keys("Down");
    STEP(FocusControl(road_, "LabsUsedListBox"));
    road_.Keys("space Down Down space");
    road_.Keys("ctrl+Tab");
    ASSERT_EQ(road_.ActiveWindow()->Focus, "Track1Combo") << Shown(road_);
    road_.Keys("Down");
    STEP(FocusControl(road_, "ReinspectionDateTimePicker"));
    road_.Keys("space");
    road_.Type("11032025");
    road_.Keys("ctrl+Tab");
    STEP(FocusControl(road_, "ReasonforArchiveDuplicationMemo"));
    road_.Type("Qqzroadcopy shrinkage");
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");

    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return !HoldingsMarcOf(reel).empty(); }))
        << road_.Why() << Shown(road_) << road_.ServerLog();
    const std::string holdings = HoldingsMarcOf(reel).front();
    for (const std::string& text :
         {"ovel" + reel, std::string("M___/16_/Vault B/2"), std::string("Rank Film Laboratories"),
          std::string("Kays Laboratories"), std::string("Optical mono."), std::string("Re-inspected: 20251103"),
          std::string("zdc||||202511"), std::string("Qqzroadcopy shrinkage.")})
        EXPECT_NE(holdings.find(text), std::string::npos) << text << "\n" << holdings;
    // The reel number moved off the reel.
    EXPECT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return MarcOf(reel).find("MSOP/16_/Vault B/2") == std::string::npos;
    })) << MarcOf(reel);
    EXPECT_NE(MarcOf(reel).find("Fenwick print"), std::string::npos);
    EXPECT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Edit Reel Holdings", 0) == 0) return false;
        return true;
    })) << road_.Why() << Shown(road_);
}

// The demo title "Kestrel Bay lifeboat day." found by words of its summary and
// shown in View Record; "Create Viewing Reel Holdings" from its pop-up
// menu; the format, the footage and the running time, notes on the third
// page, saved. The copy is stored under the title, numbered by the server,
// with an item of its own.
TEST_F(ArchiveRoad, AViewingCopyIsMadeFromTheTitleInViewRecordWithItsItem)
{
    // The deposit names the title too; the title is the one at its level.
    std::vector<std::string> titles;
    for (const std::string& id : RecordsHolding("Kestrel Bay lifeboat day."))
        if (MarcOf(id).find("Title level.") != std::string::npos) titles.push_back(id);
    ASSERT_EQ(titles.size(), 1u);
    const std::string title = titles.front();
    ASSERT_TRUE(HoldingsMarcOf(title).empty());

    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("lifeboat crew");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "Kestrel Bay lifeboat day")) << road_.Why() << Shown(road_);

    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("Menu");
    STEP(RunOpenMenuEntry(road_, "Create Viewing Reel Holdings"));
    ASSERT_TRUE(road_.WaitForWindow("Edit Viewing Reel Holdings")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Edit Viewing Reel Holdings", 0) == 0) return w.Focus == "ArchiveStatusCombo";
        return false;
    })) << road_.Why() << Shown(road_);
    road_.Keys("Tab");
    road_.Keys("Down");
    STEP(FocusControl(road_, "FootageEdit"));
    road_.Type("600");
    STEP(FocusControl(road_, "MinEdit"));
    road_.Type("10");
    road_.Keys("ctrl+Tab ctrl+Tab");
    STEP(FocusControl(road_, "NotesMemo"));
    road_.Type("Qqzroadviewing print");
    STEP(FocusControl(road_, "SaveButton"));
    road_.Keys("space");

    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return !HoldingsMarcOf(title).empty(); }))
        << road_.Why() << Shown(road_) << road_.ServerLog();
    const std::string copy = HoldingsMarcOf(title).front();
    for (const std::string& text : {"ovel" + title, std::string("V___/35_/Viewing room/1"),
                                    std::string("Footage: 600"), std::string("Note: Qqzroadviewing print")})
        EXPECT_NE(copy.find(text), std::string::npos) << text << "\n" << copy;
    EXPECT_EQ(copy.find("HALVEXENDNUMBERNEEDED"), std::string::npos);
    const auto ids = ServerColumn(road_, "SELECT CAST(id AS TEXT) FROM holdings WHERE record = CAST(? AS INTEGER)", title);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return ItemsUnder(ids.front()).size() == 1; }))
        << road_.Why() << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
