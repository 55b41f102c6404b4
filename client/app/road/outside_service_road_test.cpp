// An outside Z39.50 service beside the library's own server, on the real
// programs by keyboard: a copy of a demo item found by its barcode (F3); a
// second connection to a yaz-ztest the test starts (its entry marked
// GenericZ3950) leaves the default connection as it was and offers its
// search; a keyword search there lists its hits and opens one, and its
// record is copied to the library's own server; with a duplicate test of
// Load Options on its LCCN the same record saved again adds nothing. The
// outside service is a generic one: it knows only the standard element sets
// ("F", "B") and refuses any other with a diagnostic, as such servers do.

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

class OutsideServiceRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
        const std::string config = ::testing::TempDir() + "/generic-z3950-" + std::to_string(::getpid()) + ".xml";
        std::ofstream(config) << "<yazgfs><server id=\"generic\"><retrievalinfo>"
                                 "<retrieval syntax=\"usmarc\" name=\"F\"/><retrieval syntax=\"usmarc\" name=\"B\"/>"
                                 "</retrievalinfo></server></yazgfs>\n";
        ASSERT_TRUE(outside_.StartListening("", {"-f", config})) << "yaz-ztest did not start";
        road_.ExtraServerEntries = {"Name=Outside\nInfo=Outside service\nAddress=127.0.0.1\nPort=" +
                                    std::to_string(outside_.GetPort()) +
                                    "\nSSL=0\nDefaultDatabase=Default\nPreferredRecordSyntax=\nColor=-2147483633\n"
                                    "DefaultCharacterSet=UTF8\nDisabledLogin=1\nGuestLogin=0\nUserNameLogin=0\n"
                                    "UserAndPassLogin=0\nUserID=\nPassword=\nGenericZ3950=1\n"};
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }

    // A search of the outside service that finds one record (yaz-ztest finds
    // as many records as a numeric term says): its record opens at once.
    void OpenTheOneHit()
    {
        STEP(ConnectToOutsideService(road_));
        ASSERT_TRUE(road_.WaitForShown("Search - Outside service")) << road_.Why() << Shown(road_);
        road_.Type("1");
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "How to program a computer"))
            << road_.Why() << Shown(road_);
    }

    test_support::TYazZtest outside_;
    TRoad road_{Programs()};
};

TEST_F(OutsideServiceRoad, ItemBarcodeThenASecondConnectionSearchedForItsHits)
{
    // F3: the item of a demo barcode, with its title.
    road_.Keys("F3");
    ASSERT_TRUE(road_.WaitForShown("Search", "Item Barcode")) << road_.Why() << Shown(road_);
    road_.Type("39500001002");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Item Information", "39500001002")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Item Information", 0) == 0) return false;
        return true;
    })) << Shown(road_);

    // The Search window closed, File > New Connection...: the outside
    // service, any login.
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why() << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("Halvex")) << road_.Why() << Shown(road_);
    STEP(ConnectToOutsideService(road_));

    // Its search comes up; the default stays the library's own server.
    ASSERT_TRUE(road_.WaitForShown("Search - Outside service")) << road_.Why() << Shown(road_);
    bool ownDefault = false;
    for (const auto& w : road_.Windows())
        if (w.Shows("Default connection: Library server on this computer")) ownDefault = true;
    EXPECT_TRUE(ownDefault) << Shown(road_);
    road_.Type("computer");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);

    // Copy cataloguing: Cataloging > Save Copy To Database puts the found
    // record on the library's own server, the one other connection.
    const auto records = [this] {
        long long count = -1;
        ServerQuery(road_, "SELECT COUNT(*) FROM records", nullptr,
                    [&count](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); });
        return count;
    };
    const long long before = records();
    ASSERT_GT(before, 0);
    MenuEntry(road_, "g", "Save C&opy To Database");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return records() > before; }))
        << Shown(road_) << road_.ServerLog();
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    const long long copied = records();

    // Cataloging > Load Options...: on the bibliographic page a duplicate
    // test on the LCCN (010) that leaves the database as it is.
    MenuEntry(road_, "g", "Load &Options...");
    ASSERT_TRUE(WaitForFocus(road_, "Load Options", "LoadOptionsPageControl")) << road_.Why() << Shown(road_);
    road_.Keys("ctrl+Tab");
    ASSERT_TRUE(TabUntilFocus(road_, "BibDuplicateTestsCheckBox")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(TabUntilFocus(road_, "BibDuplicateTestsAddBtn")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForFocus(road_, "Add Duplicate Test", "AddComboBox")) << road_.Why() << Shown(road_);
    road_.Keys("Down");
    ASSERT_TRUE(ActiveControlShows(road_, "AddComboBox", "010")) << Shown(road_);
    ASSERT_TRUE(TabUntilFocus(road_, "AddButton")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(TabUntilFocus(road_, "ActionComboBox")) << Shown(road_);
    road_.Keys("Up");
    ASSERT_TRUE(ActiveControlShows(road_, "ActionComboBox", "Ignore record and leave database unchanged"))
        << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Load Options", "010")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Load Options", 0) == 0) return false;
        return true;
    })) << road_.Why() << Shown(road_);

    // The same record saved again is the copy's duplicate: the server is
    // sent the test, names the copy and adds nothing.
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);
    MenuEntry(road_, "g", "Save C&opy To Database");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Shows("Duplicate match to existing bib record")) return true;
        return false;
    })) << road_.Why() << Shown(road_) << road_.ServerLog();
    const std::string log = road_.ServerLog();
    const size_t sent = log.rfind("sent load options:");
    ASSERT_NE(sent, std::string::npos) << log;
    EXPECT_NE(log.find("010{0}", sent), std::string::npos) << log;
    EXPECT_EQ(records(), copied);
}

// A search that finds one record opens it at once: the outside service is
// asked for an element set it knows, and the record is shown, not an empty
// view.
TEST_F(OutsideServiceRoad, OneHitOnTheOutsideServiceShowsItsRecord)
{
    STEP(OpenTheOneHit());
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// Item Information's Item menu: each entry that opens another module's
// window opens it (F3 by an item barcode, then the menu by its Alt key).
TEST_F(OutsideServiceRoad, ItemInformationsEntriesOpenTheirWindows)
{
    const auto isOpen = [this](const std::string& prefix) {
        return road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption.rfind(prefix, 0) == 0) return true;
            return false;
        });
    };
    const auto activeIsItem = [](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return w.Caption.rfind("Item Information", 0) == 0;
        return false;
    };
    // A box goes with Return, a window by its Close button (a record view
    // keeps Escape for its pages); Item Information comes back to the front.
    const auto closeUntilItem = [&] {
        auto active = road_.ActiveWindow();
        if (active && active->Modal) {
            road_.Keys("Return");
        } else {
            STEP(FocusControl(road_, "CloseButton"));
            road_.Keys("space");
        }
        ASSERT_TRUE(road_.WaitUntil(activeIsItem)) << Shown(road_);
    };
    // The record entries end the Item menu: walked to from its end.
    const auto itemEntry = [&](const char* entry) {
        road_.Keys("alt+i");
        RunOpenMenuEntry(road_, entry, "Up");
    };
    road_.Keys("F3");
    ASSERT_TRUE(road_.WaitForShown("Search", "Item Barcode")) << road_.Why() << Shown(road_);
    road_.Type("39600200000001");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Item Information", "39600200000001")) << road_.Why() << Shown(road_);

    for (const char* entry : {"Bibliographic Record", "Parent Record"}) {
        STEP(itemEntry(entry));
        ASSERT_TRUE(isOpen("View Bibliographic Record") || isOpen("View Holdings Record")) << entry << Shown(road_);
        EXPECT_TRUE(road_.ErrorWindows().empty()) << entry << Shown(road_);
        closeUntilItem();
    }
    // Notes: the item's, or a box that says it has none.
    STEP(itemEntry("More Notes"));
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) { return !activeIsItem(windows); }))
        << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    closeUntilItem();
    MenuEntry(road_, "i", "Check Out...");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << road_.Why() << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(WaitForClosed(road_, "Patron Access")) << Shown(road_);
}

// Save Copy To Database from the MARC editor opens the saved copy, as the
// same command from the record view does.
TEST_F(OutsideServiceRoad, SaveCopyFromTheEditorOpensTheCopy)
{
    STEP(OpenTheOneHit());
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("space");
    // The outside service takes no records back; the editor says so and opens.
    ASSERT_TRUE(road_.WaitForShown("Warning", "will not allow saving records of this format")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    const auto records = [this] { return ServerScalar(road_, "SELECT COUNT(*) FROM records"); };
    const long long before = records();
    MenuEntry(road_, "g", "Save C&opy To Database");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return records() > before; }))
        << Shown(road_) << road_.ServerLog();
    // The copy comes up on the library's own server.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("View Bibliographic Record", 0) == 0 && w.Shows("Library server")) return true;
        return false;
    })) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
