// A server killed in the middle of work and started again on the same data
// folder and port: the client says so, keeps what was typed, and the work
// done again after File > New Connection is done once (a check-out run, an
// offline upload, F11 in the MARC editor, an outside service ending).

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/road/lost_connection_steps.h"
#include "client/app/road/road_support.h"
#include "utilities/station_files.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kLost = "The server has closed the connection.";

// Free items for a check-out run, in id order, past the desk demo's own.
std::vector<std::string> FreeItems(TRoad& road, int count) {
    std::vector<std::string> items;
    ServerQuery(road,
                "SELECT barcode FROM items WHERE barcode LIKE '39000000%' AND flags = 'YNNNN'"
                " AND id NOT IN (SELECT item FROM loans WHERE returned_at IS NULL)"
                " AND id NOT IN (SELECT item FROM requests WHERE item IS NOT NULL)"
                " AND record NOT IN (SELECT record FROM requests WHERE record IS NOT NULL) ORDER BY id",
                nullptr, [&](sqlite3_stmt* statement) {
                    if (static_cast<int>(items.size()) < count) items.push_back(ColumnBytes(statement, 0));
                });
    return items;
}

long long OpenLoans(TRoad& road, const std::string& item) {
    return ServerScalar(road,
                        "SELECT COUNT(*) FROM loans l JOIN items i ON i.id = l.item"
                        " WHERE i.barcode = ? AND l.returned_at IS NULL",
                        item);
}


// A new workstation has no printer: the run's first receipt says so.
bool CloseTheNoPrinterNote(TRoad& road) {
    const std::string note = "The receipt could not be printed: no printer is installed.";
    if (!road.WaitForShown("Messages", note)) return false;
    road.Keys("Return");
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Shows(note)) return false;
        return true;
    });
}

// The item scanned once the box has the focus, and its row; the no-printer
// note, which the same key's handling opens after the row, closed when it comes.
bool LendOne(TRoad& road, const std::string& item) {
    const std::string note = "The receipt could not be printed: no printer is installed.";
    if (!WaitForFocus(road, "Check Out/Renew", "ItemNumEdit")) return false;
    road.Type(item);
    road.Keys("Return");
    bool noted = false;
    if (!road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            bool row = false;
            noted = false;
            for (const TShownWindow& w : windows) {
                if (w.Busy) return false;
                if (w.Shows(note)) noted = true;
                if (w.Caption.rfind("Check Out/Renew", 0) == 0)
                    for (const std::string& text : w.TextsOf("ItemsListView"))
                        if (text.find(item) != std::string::npos) row = true;
            }
            return row;
        }))
        return false;
    return !noted || CloseTheNoPrinterNote(road);
}


class LostConnectionRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    }
    void TearDown() override {
        EXPECT_TRUE(road_.ClientRunning()) << road_.ClientLog();
        EXPECT_EQ(road_.ClientLog().find("Sanitizer"), std::string::npos) << road_.ClientLog();
    }
    TRoad road_{Programs()};
};

TEST_F(LostConnectionRoad, ACheckOutRunSaysWhatWasLentAndWhatWasNotAndIsDoneOnceAfterReconnecting) {
    const std::vector<std::string> items = FreeItems(road_, 5);
    ASSERT_EQ(items.size(), 5u);
    ASSERT_TRUE(OpenCheckOut(road_, "P0007"));
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Gus")) << Shown(road_);
    ASSERT_TRUE(LendOne(road_, items[0])) << Shown(road_);
    ASSERT_TRUE(LendOne(road_, items[1])) << Shown(road_);

    ASSERT_TRUE(road_.KillServer()) << road_.Why();
    // Three more in a scanner's rhythm, without waiting.
    for (size_t i = 2; i < 5; ++i) {
        road_.Type(items[i]);
        road_.Keys("Return");
    }
    // The window stays and names the loss; no box takes the scans meanwhile.
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active && w.Caption.rfind("Check Out/Renew", 0) == 0 && w.Caption.find(kLost) != std::string::npos &&
                !w.Busy)
                return true;
        return false;
    })) << Shown(road_);
    // Window > Close All: closing says what was lent and what was not.
    MenuEntry(road_, "w", "Close &All");
    ASSERT_TRUE(road_.WaitForShown("", "Not checked out:")) << Shown(road_);
    const auto report = road_.ActiveWindow();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->Shows(kLost)) << report->Dump();
    EXPECT_TRUE(report->Shows("Checked out: " + items[0] + ", " + items[1])) << report->Dump();
    EXPECT_TRUE(report->Shows("Not checked out: " + items[2] + ", " + items[3] + ", " + items[4])) << report->Dump();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForClosed(road_, "Check Out/Renew")) << Shown(road_);
    EXPECT_EQ(OpenLoans(road_, items[0]), 1);
    EXPECT_EQ(OpenLoans(road_, items[1]), 1);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(OpenLoans(road_, items[i]), 0) << items[i];

    // The status bar no longer names the connection.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Shows("Current connection: Library server on this computer")) return false;
        return true;
    })) << Shown(road_);

    // The server again; File > New Connection; the rest of the run, once.
    ASSERT_TRUE(road_.RestartServer()) << road_.Why();
    ASSERT_TRUE(road_.WaitForShown("Halvex")) << Shown(road_);
    MenuEntry(road_, "f", "&New Connection...");
    ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    ASSERT_TRUE(OpenCheckOut(road_, "P0007"));
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Gus")) << Shown(road_);
    for (size_t i = 2; i < 5; ++i) ASSERT_TRUE(LendOne(road_, items[i])) << items[i] << Shown(road_);
    for (const std::string& item : items) {
        EXPECT_EQ(OpenLoans(road_, item), 1) << item;
        EXPECT_EQ(Borrower(road_, item), "P0007") << item;
    }
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// The offline folder of the road, with station R1 and its day's file.
class LostConnectionRoadUpload : public LostConnectionRoad {
protected:
    void SetUp() override {
        setenv("HALVEX_OFFLINE_DIR", (road_.Folder() + "/offline").c_str(), 1);
        const std::string offline = OfflineFolder();
        ASSERT_FALSE(offline.empty());
        std::ofstream(StationFilePath(offline, "Tarvik.INI")) << "[MAIN]\r\nstation=R1\r\n";
        std::ofstream(StationFilePath(offline, TransactionFileName("R1")), std::ios::binary)
            << "0;20261228090000;10000;alice\r\n2;20261228091000;10000;alice;P0001;39500001006;1\r\n";
        // Every reply waits: the upload is surely under way when the server is killed.
        road_.ServerOptions = {"--delay", "1000"};
        LostConnectionRoad::SetUp();
    }
    void TearDown() override {
        LostConnectionRoad::TearDown();
        unsetenv("HALVEX_OFFLINE_DIR");
    }
    void UploadEntry() {
        MenuEntry(road_, "c", "Tarvik");
        RunOpenMenuEntry(road_, "Upload Transactions");
    }
};

TEST_F(LostConnectionRoadUpload, AnUploadWhoseServerIsKilledMeanwhileEndsTheConnectionAndGoesUpOnceAfterReconnecting) {
    UploadEntry();
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Busy) return true;
        return false;
    })) << Shown(road_);
    ASSERT_TRUE(road_.KillServer()) << road_.Why();
    // The upload's two boxes and the connection's own, in whatever order
    // they come; each closed by Return.
    STEP(CloseEachBox(road_, {"Receieved TXarCloseError instead of an Offline Transaction Service response",
                              "There was a problem attempting to upload offline transactions.  Please check your "
                              "data and try again.",
                              kLost}));
    // The caption no longer names the connection as live.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Modal || w.Caption.find("Library server on this computer") != std::string::npos) return false;
        return !windows.empty();
    })) << Shown(road_);

    road_.ServerOptions.clear();
    ASSERT_TRUE(road_.RestartServer()) << road_.Why();
    MenuEntry(road_, "f", "&New Connection...");
    ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    UploadEntry();
    ASSERT_TRUE(road_.WaitForShown("Confirm", "Offline transactions were uploaded successfully.")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(WaitForClosed(road_, "Confirm")) << Shown(road_);
    // Kept once, whether the killed server had stored it before it died or not.
    EXPECT_EQ(ServerScalar(road_, "SELECT COUNT(*) FROM offline_uploads"), 1);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// The log-in of File > New Connection, after which the window that was in
// front before has the focus again, the login's own exchanges done.
bool LogInBackTo(TRoad& road, const std::string& caption) {
    if (!road.WaitForShown("Connect to Server", "Library server on this computer")) return false;
    road.Keys("Return");
    if (!road.WaitForShown("Halvex Access")) return false;
    road.Type("alice");
    road.Keys("Tab");
    road.Type("secret");
    road.Keys("Return");
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        bool loggedIn = false, back = false;
        for (const TShownWindow& w : windows) {
            if (w.Busy || w.Modal) return false;
            if (w.Caption.find(kLoggedIn) != std::string::npos) loggedIn = true;
            if (w.Active && w.Caption.rfind(caption, 0) == 0) back = road.FocusedTitle().rfind(w.Caption, 0) == 0;
        }
        return loggedIn && back;
    });
}

// Every reply waits: the save is surely under way when the server is killed.
class LostConnectionRoadEditor : public LostConnectionRoad {
protected:
    void SetUp() override {
        road_.ServerOptions = {"--delay", "1000"};
        LostConnectionRoad::SetUp();
    }
};

// Whether the killed server had stored the first save or not, the second
// F11 replaces the same title: a replace keeps the title's 001, by which the
// editor names it again.
TEST_F(LostConnectionRoadEditor, F11OnAnEditedRecordWhoseServerIsKilledKeepsItAndStoresItOnceAfterReconnecting) {
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why() << Shown(road_);
    road_.Type("vineyard");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);
    // The second title, as the catalogue road edits it.
    road_.Keys("Next");
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "2 / 2")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "EditButton"));
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("MARC Editor")) << road_.Why() << Shown(road_);
    road_.Keys("alt+e a");
    ASSERT_TRUE(road_.WaitForWindow("Add Tag")) << road_.Why() << Shown(road_);
    road_.Type("500");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForWindow("MARC Editor")) << road_.Why() << Shown(road_);
    const std::string note = "Qqzlostlinenote kept by the editor";
    road_.Type(note);
    ASSERT_TRUE(road_.WaitForShown("MARC Editor", note)) << road_.Why() << Shown(road_);
    const long long records = ServerScalar(road_, "SELECT COUNT(*) FROM records");
    ASSERT_GT(records, 0);

    road_.Keys("F11");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Busy) return true;
        return false;
    })) << Shown(road_);
    ASSERT_TRUE(road_.KillServer()) << road_.Why();
    STEP(CloseEachBox(road_, {"The record was not saved: the connection to the server closed. Its changes are kept; "
                              "save it again after connecting.",
                              kLost}));
    // The editor keeps the record with its change.
    ASSERT_TRUE(road_.WaitForShown("MARC Editor", note)) << Shown(road_);

    road_.ServerOptions.clear();
    ASSERT_TRUE(road_.RestartServer()) << road_.Why();
    MenuEntry(road_, "f", "&New Connection...");
    ASSERT_TRUE(LogInBackTo(road_, "MARC Editor")) << road_.Why() << "\n" << Shown(road_);
    road_.Keys("F11");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        bool saved = false;
        for (const TShownWindow& w : windows) {
            if (w.Busy || w.Modal) return false;
            if (w.Shows("Record has been successfully saved")) saved = true;
        }
        return saved;
    })) << road_.Why() << Shown(road_);
    // Stored once, in place of the original, whether the killed server had
    // stored the first save before it died or not.
    const std::vector<int64_t> holding = TitlesHolding(road_, note);
    EXPECT_EQ(holding.size(), 1u) << [&] {
        std::string out;
        for (int64_t id : holding) out += std::to_string(id) + ": " + StoredMarc(road_, id).substr(0, 120) + "\n";
        return out;
    }();
    EXPECT_EQ(ServerScalar(road_, "SELECT COUNT(*) FROM records"), records);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// An outside service (a yaz-ztest of the road's own, one process) beside the library's server.
class LostConnectionRoadOutside : public LostConnectionRoad {
protected:
    void SetUp() override {
        outside_ = std::make_unique<test_support::TYazZtest>();
        if (!outside_->StartListening("", {"-S"})) GTEST_SKIP() << "yaz-ztest is not available";
        road_.ExtraServerEntries = {"Name=Outside\nInfo=Outside service\nAddress=127.0.0.1\nPort=" +
                                    std::to_string(outside_->GetPort()) +
                                    "\nSSL=0\nDefaultDatabase=Default\nPreferredRecordSyntax=\nColor=-2147483633\n"
                                    "DefaultCharacterSet=UTF8\nDisabledLogin=1\nGuestLogin=0\nUserNameLogin=0\n"
                                    "UserAndPassLogin=0\nUserID=\nPassword=\nGenericZ3950=1\n"};
        LostConnectionRoad::SetUp();
    }
    std::unique_ptr<test_support::TYazZtest> outside_;
};

TEST_F(LostConnectionRoadOutside, TheOutsideServiceEndingIsNamedAndTheLibrarysWindowClosesAfterwards) {
    STEP(ConnectToOutsideService(road_));
    ASSERT_TRUE(road_.WaitForShown("Search - Outside service")) << road_.Why() << Shown(road_);
    road_.Type("computer");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("List of Titles")) << road_.Why() << Shown(road_);

    // A window of the library's own connection on top.
    ASSERT_TRUE(OpenCheckOut(road_, "P0001"));
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Ada")) << Shown(road_);

    // The outside service ends its session: the box names it.
    outside_.reset();
    ASSERT_TRUE(road_.WaitForShown("Error", "Outside service: " + kLost)) << Shown(road_);
    road_.Keys("Return");
    // Its windows are gone, the status bar no longer names it, the library's window stays.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        bool checkOut = false;
        for (const TShownWindow& w : windows) {
            if (w.Modal || w.Caption.rfind("List of Titles", 0) == 0 || w.Caption.rfind("Search - Outside", 0) == 0 ||
                w.Shows("Current connection: Outside service"))
                return false;
            if (w.Caption.rfind("Check Out/Renew", 0) == 0) checkOut = true;
        }
        return checkOut;
    })) << Shown(road_);
    // Then the library's window closed.
    MenuEntry(road_, "w", "Close &All");
    ASSERT_TRUE(WaitForClosed(road_, "Check Out/Renew")) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
