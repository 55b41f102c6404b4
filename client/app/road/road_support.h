#pragma once
// The programs a road test starts: this build's halvex-server and halvex,
// with the checkout's data and the shared demo catalogue.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/mail/desktop_mail_test_support.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/road.h"

// One step of a road: the test stops at a skip or a fatal failure inside it.
#define STEP(call)                                    \
    do {                                              \
        call;                                         \
        if (IsSkipped() || HasFatalFailure()) return; \
    } while (0)

namespace halvex::road {

// Hidden windows the program keeps alive on purpose without marking them
// kept: none so far (data modules are no windows and are not listed).
inline const std::vector<std::string>& WindowsKeptAlive() {
    static const std::vector<std::string> classes;
    return classes;
}

// The windows a client may have when its road ends: the main window, those
// open and shown, those kept hidden on purpose and the classes above. Any
// other window alive is one a closed run or a closed window left behind.
inline std::vector<std::string> StrayHiddenWindows(const std::vector<test_support::TLiveForm>& forms) {
    std::vector<std::string> stray;
    for (const test_support::TLiveForm& form : forms) {
        if (form.Main || form.Visible || form.Kept) continue;
        const auto& kept = WindowsKeptAlive();
        if (std::find(kept.begin(), kept.end(), form.Class) != kept.end()) continue;
        stray.push_back(form.Class + " \"" + form.Caption + "\"" + (form.Closed ? ", closed" : ", never shown") +
                        (form.OwnedByApplication ? "" : ", owned by another window"));
    }
    return stray;
}

// Run after every road, while its client still runs.
inline const bool kStrayWindowsCheck = [] {
    test_support::TRoad::SetEndCheck([](test_support::TRoad& road) {
        for (const std::string& window : StrayHiddenWindows(road.LiveForms()))
            ADD_FAILURE() << "a window still lives, hidden: " << window;
    });
    return true;
}();

// Runs one read-only query of the server's database: `bind` sets the
// statement's parameters, `row` sees each result row. False when the query
// could not run.
inline bool ServerQuery(test_support::TRoad& road, const char* sql, const std::function<void(sqlite3_stmt*)>& bind,
                        const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3* db = nullptr;
    bool ran = false;
    if (sqlite3_open_v2(road.ServerDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            if (bind) bind(statement);
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
            ran = step == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return ran;
}

// A column's bytes, text or blob ("" for NULL).
inline std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), size_t(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// Binds one text to the statement's first "?".
inline std::function<void(sqlite3_stmt*)> BindText(const std::string& text) {
    return [text](sqlite3_stmt* statement) { sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT); };
}

// The MARC of the stored record, read from the server's catalogue ("" when none).
inline std::string StoredMarc(test_support::TRoad& road, int64_t id) {
    std::string marc;
    ServerQuery(
        road, "SELECT marc FROM records WHERE id = ?",
        [&](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 1, id); },
        [&](sqlite3_stmt* statement) { marc = ColumnBytes(statement, 0); });
    return marc;
}

// One number the server's catalogue answers, read-only; -1 when it cannot.
// The parameter goes to the statement's "?" when it has one.
inline long long ServerScalar(test_support::TRoad& road, const std::string& sql, const std::string& parameter = "") {
    long long value = -1;
    bool first = true;
    ServerQuery(
        road, sql.c_str(),
        [&](sqlite3_stmt* statement) {
            if (sqlite3_bind_parameter_count(statement) > 0) BindText(parameter)(statement);
        },
        [&](sqlite3_stmt* statement) {
            if (first) value = sqlite3_column_int64(statement, 0);
            first = false;
        });
    return value;
}

// Who has the item out ("" when nobody).
inline std::string Borrower(test_support::TRoad& road, const std::string& item) {
    std::string patron;
    ServerQuery(road,
                "SELECT p.barcode FROM loans l JOIN items i ON i.id = l.item JOIN patrons p ON p.id = l.patron"
                " WHERE i.barcode = ? AND l.returned_at IS NULL",
                BindText(item), [&](sqlite3_stmt* statement) {
                    if (patron.empty()) patron = ColumnBytes(statement, 0);
                });
    return patron;
}

// The active window's caption starts with `caption` and its focus is on
// `control`.
inline bool WaitForFocus(test_support::TRoad& road, const std::string& caption, const std::string& control) {
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const test_support::TShownWindow& w : windows)
            if (w.Active && w.Caption.rfind(caption, 0) == 0 && w.Focus == control) return true;
        return false;
    });
}

// The user's printer (Printer Setup) is `file`: written to the settings the
// client opens from the road's config folder, before the client starts.
inline void PrintToFile(test_support::TRoad& road, const std::string& file) {
    std::filesystem::create_directories(road.ConfigFolder());
    mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
    TRegistryPrinterConfiguration().SetMainPrinter(file);
}

inline test_support::TRoadPrograms Programs() {
    test_support::TRoadPrograms programs;
    programs.Server = HALVEX_SERVER_PROGRAM;
    programs.Client = HALVEX_CLIENT_PROGRAM;
    programs.Source = HALVEX_SOURCE_DIR;
    programs.SharedData = HALVEX_SHARED_DATA;
    return programs;
}

// The caption of the main window once logged in ends with the location and
// the server's entry.
inline const std::string kLoggedIn = " - Main Library - Library server on this computer";

// "Connect to Server" with the first entry, "Halvex Access" as that user.
inline bool LogInAs(test_support::TRoad& road, const std::string& user, const std::string& password) {
    if (!road.WaitForWindow("Connect to Server")) return false;
    if (!road.WaitForShown("Connect to Server", "Library server on this computer")) return false;
    road.Keys("Return");
    if (!road.WaitForShown("Halvex Access")) return false;
    road.Type(user);
    road.Keys("Tab");
    road.Type(password);
    road.Keys("Return");
    const auto loggedIn = [](const std::string& caption) {
        return caption.size() > kLoggedIn.size() &&
               caption.compare(caption.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0;
    };
    // The client may call the main window active before the X server has
    // moved the input focus off the closed log-in box: a key sent then is
    // lost, so wait for both (the X title adds the program's name). The
    // caption shows the location while the login still loads its settings
    // from the server, and a command key handled inside those exchanges is
    // dropped: wait until the client answers outside of them.
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && loggedIn(w.Caption) && !w.Busy) return road.FocusedTitle().rfind(w.Caption, 0) == 0;
        return false;
    });
}

// No window with a caption starting with `caption` is shown, and the window
// now active has the X input focus too: a key sent before the X server has
// moved the focus off the closed window goes to that window and is lost.
inline bool WaitForClosed(test_support::TRoad& road, const std::string& caption) {
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        for (const auto& w : windows)
            if (w.Active) return road.FocusedTitle().rfind(w.Caption, 0) == 0;
        return false;
    });
}

// "Halvex Access" as alice.
inline bool LogIn(test_support::TRoad& road) { return LogInAs(road, "alice", "secret"); }

// Every window shown, for a failure message.
inline std::string Shown(test_support::TRoad& road) {
    std::string out;
    for (const auto& w : road.Windows()) out += w.Dump();
    return out;
}

// The highlighted entries of the open menus.
inline std::vector<std::string> CurrentMenuEntries(const std::vector<test_support::TShownWindow>& windows) {
    std::vector<std::string> entries;
    for (const auto& w : windows)
        for (const auto& t : w.Texts)
            if (t.Kind == "current-menu") entries.push_back(t.Text);
    return entries;
}

// Runs the entry of the open menu that starts with that caption, walking
// down to it ("Up": from the end). Each step waits for the highlight to move,
// so that a slow menu is not walked past the entry.
inline void RunOpenMenuEntry(test_support::TRoad& road, const std::string& caption, const char* step = "Down") {
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> current = CurrentMenuEntries(road.Windows());
        for (const std::string& entry : current)
            if (entry.rfind(caption, 0) == 0) {
                road.Keys("Return");
                return;
            }
        road.Keys(step);
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) {
                return CurrentMenuEntries(windows) != current;
            },
            2000);
    }
    ADD_FAILURE() << "no menu entry " << caption << "\n" << Shown(road);
}

// Opens a menu of the main window with its Alt key and runs the entry with
// that caption, walking down to it.
inline void MenuEntry(test_support::TRoad& road, const std::string& altKey, const std::string& caption) {
    road.Keys("alt+" + altKey);
    RunOpenMenuEntry(road, caption);
}

inline const std::string kServerEntry = " - Library server on this computer";

// The main window's caption names the location (the main window need not be
// the active one: its menus also answer the windows above it).
inline bool AtLocation(test_support::TRoad& road, const std::string& location)
{
    const std::string tail = " - " + location + kServerEntry;
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Halvex - ", 0) == 0 && w.Caption.size() > tail.size() &&
                w.Caption.compare(w.Caption.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    });
}

// Escape closes the windows above View Record (which answers the main
// window's menu keys) or the main window; false when one stays.
inline bool CloseDownToTheMenus(test_support::TRoad& road)
{
    const auto atMenus = [&] {
        return road.WaitUntil(
            [](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active && (w.Caption.rfind("View Bibliographic Record", 0) == 0 ||
                                     w.Caption.rfind("Halvex - ", 0) == 0))
                        return true;
                return false;
            },
            1500);
    };
    for (int i = 0; i < 6 && !atMenus(); ++i) {
        // The desk's messages open on their Close button, without Escape.
        const auto active = road.ActiveWindow();
        const bool close = active && (active->Focus == "CloseButton" || active->Focus == "CloseBtn");
        road.Keys(close ? "space" : "Escape");
    }
    return atMenus();
}

// A menu of the main window by its Alt key, then the entry.
inline void MainMenuEntry(test_support::TRoad& road, const std::string& altKey, const std::string& entry)
{
    ASSERT_TRUE(CloseDownToTheMenus(road)) << Shown(road);
    MenuEntry(road, altKey, entry);
}

// Qel > submenu > entry. The Qel menu has no Alt key of its own: from
// Cataloging to the right until its entries show.
inline void QelSubmenuEntry(test_support::TRoad& road, const std::string& submenu, const std::string& entry)
{
    ASSERT_TRUE(CloseDownToTheMenus(road)) << Shown(road);
    road.Keys("alt+g");
    const auto shows = [&](const std::string& start, int ms) {
        return road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) {
                for (const std::string& e : CurrentMenuEntries(windows))
                    if (e.rfind(start, 0) == 0) return true;
                return false;
            },
            ms);
    };
    bool qel = false;
    for (int i = 0; i < 4 && !qel; ++i) {
        road.Keys("Right");
        qel = shows("Binding List", 2000);
    }
    ASSERT_TRUE(qel) << Shown(road);
    // The submenu is open when a menu more has a highlighted entry.
    const size_t depth = CurrentMenuEntries(road.Windows()).size();
    RunOpenMenuEntry(road, submenu);
    ASSERT_TRUE(road.WaitUntil(
        [&](const std::vector<test_support::TShownWindow>& windows) {
            return CurrentMenuEntries(windows).size() > depth;
        },
        3000))
        << Shown(road);
    RunOpenMenuEntry(road, entry);
}

// Search > Change Location..., Home and Down to the location in the chooser, OK.
inline void ChangeLocation(test_support::TRoad& road, const std::string& from, const std::string& to)
{
    ASSERT_TRUE(AtLocation(road, from)) << Shown(road);
    MainMenuEntry(road, "s", "&Change Location...");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Choose Location", "LocationComboBox")) << road.Why() << Shown(road);
    const auto chosen = [&] {
        const auto chooser = road.ActiveWindow();
        if (!chooser) return false;
        for (const auto& t : chooser->TextsOf("LocationComboBox", "combo"))
            if (t == to) return true;
        return false;
    };
    road.Keys("Home");
    for (int i = 0; i < 8 && !road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) { return chosen(); }, 1000); ++i)
        road.Keys("Down");
    ASSERT_TRUE(chosen()) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(AtLocation(road, to)) << road.Why() << Shown(road);
}

// The ids of the stored titles whose MARC holds the text.
inline std::vector<int64_t> TitlesHolding(test_support::TRoad& road, const std::string& text)
{
    std::vector<int64_t> ids;
    ServerQuery(
        road, "SELECT id FROM records WHERE instr(marc, ?) > 0",
        [&](sqlite3_stmt* statement) { sqlite3_bind_blob(statement, 1, text.data(), int(text.size()), SQLITE_TRANSIENT); },
        [&](sqlite3_stmt* statement) { ids.push_back(sqlite3_column_int64(statement, 0)); });
    return ids;
}

// Tab until the control has the focus. Each Tab waits for the focus to move,
// so a slow window is not tabbed past the control.
inline void FocusControl(test_support::TRoad& road, const std::string& name) {
    for (int i = 0; i < 40; ++i) {
        auto active = road.ActiveWindow();
        if (active && active->Focus == name) return;
        const std::string before = active ? active->Focus : std::string();
        road.Keys("Tab");
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& window : windows)
                    if (window.Active) return window.Focus != before;
                return false;
            },
            2000);
    }
    auto active = road.ActiveWindow();
    ASSERT_TRUE(active && active->Focus == name) << "Tab never reached " << name << "\n" << Shown(road);
}

// Everything the windows show, to tell that a key has been acted on.
inline std::string ShownState(const std::vector<test_support::TShownWindow>& windows) {
    std::string state;
    for (const auto& w : windows) state += w.Dump();
    return state;
}

// Presses the key and waits until what the windows show has changed, so
// that the next look sees the key's effect: an answer can come before the
// client has acted on a key. False when nothing changed in `quietMs` (the
// end of a list, a page control at its last page). `windows` is the last
// look.
inline bool PressAndWait(test_support::TRoad& road, const std::string& key,
                         std::vector<test_support::TShownWindow>& windows, int quietMs = 5000) {
    if (windows.empty()) windows = road.Windows();
    const std::string before = ShownState(windows);
    road.Keys(key);
    return road.WaitUntil(
        [&](const std::vector<test_support::TShownWindow>& now) {
            if (now.empty()) return false;
            windows = now;
            return ShownState(now) != before;
        },
        quietMs);
}

inline bool PressAndWait(test_support::TRoad& road, const std::string& key, int quietMs = 5000) {
    std::vector<test_support::TShownWindow> windows;
    return PressAndWait(road, key, windows, quietMs);
}

// Presses the key until `reached` holds, at most `times` times, each key
// acted on before the next look (so a walk never presses once too often);
// a key that changes nothing ends the walk.
inline bool PressUntil(test_support::TRoad& road, const std::string& key, int times,
                       const std::function<bool(const std::vector<test_support::TShownWindow>&)>& reached) {
    std::vector<test_support::TShownWindow> windows = road.Windows();
    for (int i = 0; i < times && !reached(windows); ++i)
        if (!PressAndWait(road, key, windows)) break;
    return reached(windows);
}

// The active window's current item (the focused row of a list) shows `text`.
inline bool CurrentItemIn(const std::vector<test_support::TShownWindow>& windows, const std::string& text) {
    for (const auto& w : windows)
        if (w.Active)
            for (const auto& t : w.Texts)
                if (t.Kind == "current-item" && t.Text.find(text) != std::string::npos) return true;
    return false;
}

// The active window's control shows exactly `text` as its combo text.
inline bool ComboIn(const std::vector<test_support::TShownWindow>& windows, const std::string& control,
                    const std::string& text) {
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& shown : w.TextsOf(control, "combo"))
                if (shown == text) return true;
    return false;
}

// From the main window: the search window's "Holdings ID" control-number
// search opens the holdings record in "View Holdings Record".
inline void OpenHoldingsById(test_support::TRoad& road, long long holdings) {
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTypeCombo")) << Shown(road);
    // "H" walks the types that start with it.
    bool holdingsType = false;
    for (int i = 0; i < 6 && !holdingsType; ++i) {
        road.Type("H");
        holdingsType = road.WaitUntil(
            [](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active)
                        for (const std::string& shown : w.TextsOf("CtlNumTypeCombo"))
                            if (shown.rfind("Holdings ID", 0) == 0) return true;
                return false;
            },
            3000);
    }
    ASSERT_TRUE(holdingsType) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Type(std::to_string(holdings));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForWindow("View Holdings Record")) << road.Why() << Shown(road);
}

// The holdings record, then Serials Check-In from its Full grid's menu: the
// focus on Check In.
inline void OpenSerialsCheckIn(test_support::TRoad& road, long long holdings) {
    OpenHoldingsById(road, holdings);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "View Holdings Record", "ViewHoldingsRecordPageControl")) << Shown(road);
    FocusControl(road, "FullGrid");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Menu");
    RunOpenMenuEntry(road, "&Serials Check-In");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Serials Check-In", "CheckInBtn")) << road.Why() << Shown(road);
}

// Cataloging > Import Records...: Configure with the export file typed over
// the default (Enter for OK), then Start.
inline void StartImportOf(test_support::TRoad& road, const std::string& file) {
    MenuEntry(road, "g", "&Import Records...");
    ASSERT_TRUE(road.WaitForShown("Import Records")) << road.Why() << Shown(road);
    FocusControl(road, "ConfigureBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Import Configuration")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type(file);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Import Records")) << road.Why() << Shown(road);
    FocusControl(road, "StartBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
}

// F12 and a keyword search: the List of Titles, or the title itself when
// it is the only hit (`shows`).
inline void KeywordSearch(test_support::TRoad& road, const std::string& term,
                          const std::string& shows = "List of Titles") {
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type(term);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown(shows)) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// From Serials Check-In's buttons: the expected issue whose line shows
// `issue` selected, then its Claims window.
inline void OpenClaimsOfIssue(test_support::TRoad& road, const std::string& issue) {
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Serials Check-In", "ExpectedIssueTree")) << Shown(road);
    road.Keys("Home");
    ASSERT_TRUE(PressUntil(road, "Down", 4,
                           [&](const std::vector<test_support::TShownWindow>& windows) {
                               return CurrentItemIn(windows, issue);
                           }))
        << Shown(road);
    FocusControl(road, "ClaimsBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForWindow("Claims")) << road.Why() << Shown(road);
}

// File > New Connection to the list's last entry, the road's outside
// service, logged in as anyone (it asks no password of its own).
inline void ConnectToOutsideService(test_support::TRoad& road) {
    MenuEntry(road, "f", "&New Connection...");
    ASSERT_TRUE(road.WaitForShown("Connect to Server", "Outside service")) << road.Why() << Shown(road);
    road.Keys("End");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Halvex Access")) << road.Why() << Shown(road);
    road.Type("anyone");
    road.Keys("Tab");
    road.Type("anything");
    road.Keys("Return");
}

// F5, the patron by the primary barcode: the check-out window for the patron
// (after what the caller does with the questions of the patron-only check-out).
inline bool OpenCheckOut(test_support::TRoad& road, const std::string& patron) {
    road.Keys("F5");
    if (!road.WaitForShown("Patron Access")) return false;
    road.Type(patron);
    // Tab reaches the first of the access kinds, "Primary"; the arrows check
    // as they move (a new workstation starts on "Alternate").
    road.Keys("Tab Right Left");
    road.Keys("Return");
    return true;
}

// "View Holdings Record" from its page control: the Full page's grid keeps
// Tab to itself, so Right walks the pages to Items, whose list Tab leaves
// for the buttons.
inline void WalkToHoldingsItems(test_support::TRoad& road) {
    ASSERT_TRUE(WaitForFocus(road, "View Holdings Record", "ViewHoldingsRecordPageControl")) << Shown(road);
    const bool items = PressUntil(road, "Right", 6, [](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text == "Items") return true;
        return false;
    });
    ASSERT_TRUE(items) << Shown(road);
}

// Acquisitions > Orders > "Update..." on the order, and Space on its first
// line opens "Order Line Editor" with the focus on `focus`.
inline void OpenFirstOrderLine(test_support::TRoad& road, const std::string& number, const std::string& focus) {
    MenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&Update...");
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type(number);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Update Order", "LineItemsTree")) << road.Why() << Shown(road);
    road.Keys("Home");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", focus)) << road.Why() << Shown(road);
}

// OK of the order window until it saves: an incomplete header ("Please
// complete the purchase order header information.") is answered with Enter,
// and Down in the list that then has the focus picks an entry.
inline void SaveOrderCompletingTheHeader(test_support::TRoad& road, const std::string& caption) {
    for (int i = 0; i < 6; ++i) {
        FocusControl(road, "OKBtn");
        if (::testing::Test::HasFatalFailure()) return;
        road.Keys("Return");
        bool incomplete = false;
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
            for (const auto& w : windows) {
                if (!w.Active) continue;
                if (w.Shows("Please complete the purchase order header information.")) incomplete = true;
                if (w.Caption.rfind(caption, 0) != 0) return true;
            }
            return false;
        })) << Shown(road);
        if (!incomplete) return;
        road.Keys("Return");
        ASSERT_TRUE(road.WaitForShown(caption)) << road.Why() << Shown(road);
        const auto window = road.ActiveWindow();
        ASSERT_TRUE(window);
        const std::string list = window->Focus;
        const auto chosen = [&](const std::vector<test_support::TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active)
                    for (const std::string& text : w.TextsOf(list, "combo"))
                        if (!text.empty()) return true;
            return false;
        };
        road.Keys("Down");
        ASSERT_TRUE(road.WaitUntil(chosen)) << list << "\n" << Shown(road);
    }
    ADD_FAILURE() << "the header is still incomplete\n" << Shown(road);
}

// From the tabs of a record view (after Ctrl+Tab) on to its "Items" page and
// into the item list. The page the view opens on depends on the record:
// Left, then Right.
inline void OpenItemsList(test_support::TRoad& road) {
    const auto onItems = [](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text.find("Items") != std::string::npos) return true;
        return false;
    };
    bool items = false;
    for (const char* key : {"Left", "Right"})
        if (!items) items = PressUntil(road, key, 9, onItems);
    ASSERT_TRUE(items) << Shown(road);
    FocusControl(road, "ItemsListView");
}

// From the main window by keys: the search window's browse of the publisher
// index (F12, back to the browse type, "Publisher", Tab, the name, Enter),
// until the browse window stands on the name.
inline void BrowsePublisher(test_support::TRoad& road, const std::string& name) {
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Keys("ctrl+shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "BrowseTermCombo")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "BrowseTypeCombo")) << Shown(road);
    road.Type("Publisher");
    ASSERT_TRUE(road.WaitForShown("Search", "Publisher")) << Shown(road);
    road.Keys("Tab");
    road.Type(name);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Browse", 0) == 0)
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-item" && t.Text.find(name) != std::string::npos) return true;
        return false;
    })) << Shown(road);
}

// The active window's texts of one control contain `part`.
inline bool ActiveControlShows(test_support::TRoad& road, const std::string& control, const std::string& part,
                               int timeoutMs = test_support::kRoadWaitMs) {
    return road.WaitUntil(
        [&](const std::vector<test_support::TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active)
                    for (const std::string& text : w.TextsOf(control))
                        if (text.find(part) != std::string::npos) return true;
            return false;
        },
        timeoutMs);
}

// Tab (or the key given) until the control has the focus; false when it
// never does.
inline bool TabUntilFocus(test_support::TRoad& road, const std::string& control, const char* key = "Tab") {
    for (int i = 0; i < 40; ++i) {
        const auto active = road.ActiveWindow();
        if (active && active->Focus == control) return true;
        const std::string before = active ? active->Focus : std::string();
        road.Keys(key);
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>&) {
                const auto now = road.ActiveWindow();
                return now && now->Focus != before;
            },
            2000);
    }
    const auto active = road.ActiveWindow();
    return active && active->Focus == control;
}

// From the main window: the search window's "Vendor ID" control-number
// search opens the vendor in "View Vendor - ID <id>" with Edit in front.
inline void OpenVendorFromSearch(test_support::TRoad& road, const std::string& id) {
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTypeCombo")) << Shown(road);
    road.Type("V");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Type(id);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID " + id, "EditButton")) << road.Why() << Shown(road);
}

// The "EDIFACT Request" chooser walked down by arrows to the vendor's name;
// whether it got there.
inline bool ChooseEdifactVendor(test_support::TRoad& road, const std::string& name) {
    return PressUntil(road, "Down", 40, [&name](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("EDIFACT Request", 0) == 0)
                for (const auto& t : w.Texts)
                    if (t.Kind == "combo" && t.Text == name) return true;
        return false;
    });
}

}  // namespace halvex::road
