// The Tarvik entries of the real program by keyboard alone on a real
// display, after a librarian's login: Alt+C and the arrow keys reach
// "Upload Transactions" (the station's file goes up, Return on the
// confirmation), "Process Transactions" > "All Locations" (Return on the
// reminder and on the confirmation), "View Failed Transactions" ("Tarvik
// Log Files" with the focus on its list: Down moves to the next entry and
// its messages, Alt+P opens "Print" for the log file, Escape cancels it,
// Window > Close All closes it),
// and "Process Configuration" (Space ticks Force, Tab to the days, 14,
// Return saves). No window manager runs under Xvfb: the program itself
// gives the main window the keyboard back as each box closes, and Alt+C
// reaches its menu from the log window.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/program_start.h"
#include "client/circ/offline/tarvik_errors_warnings_display.h"
#include "client/connect/connect_test_support.h"
#include "client/main/main_form.h"
#include "client/shell/data_modules.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "server/circulation/offline_transactions.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/station_files.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

const std::string kLoggedIn = " - Main Library - Library server on this computer";

void PutProgramIni(int port)
{
    std::ofstream(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/HALVEX.INI")
        << "[Servers]\nServer0=Local server\n[Server0]\nName=Local server\n"
           "Info=Library server on this computer\nAddress=127.0.0.1\nPort="
        << port << "\nDefaultDatabase=DEFAULT\nDisabledLogin=1\n";
}

bool LoggedInHere()
{
    const std::string now = HalvexMainForm ? HalvexMainForm->GetCaption() : std::string();
    return now.size() > kLoggedIn.size() && now.compare(now.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0;
}

ui::TMenuItem* TarvikEntry(const std::string& caption)
{
    ui::TMenuItem* tarvik = HalvexMainForm ? HalvexMainForm->TarvikMenuItem : nullptr;
    for (int i = 0; tarvik && i < tarvik->GetCount(); ++i)
        if (tarvik->GetItem(i)->GetCaption() == caption) return tarvik->GetItem(i);
    return nullptr;
}

// Arrow keys from the highlighted entry to the entry of that caption among
// the open menu's visible ones.
std::string ArrowsToEntry(ui::TMenuItem* menu, const std::string& caption)
{
    const std::string active = ui::testing::ActiveMenuItemCaption();
    int from = -1, to = -1, shown = 0;
    for (int i = 0; menu && i < menu->GetCount(); ++i) {
        ui::TMenuItem* entry = menu->GetItem(i);
        if (!entry->GetVisible() || entry->IsLine()) continue;
        if (entry->GetCaption() == active && from < 0) from = shown;
        if (entry->GetCaption() == caption) to = shown;
        ++shown;
    }
    std::string keys;
    for (int step = from; step < to; ++step) keys += " Down";
    for (int step = from; step > to && from >= 0; --step) keys += " Up";
    return keys.empty() ? std::string("Shift_L") : keys.substr(1);
}

// Alt+C, down to "Tarvik", Right, down to the entry (and Right and down to
// the sub-entry), Return.
void OpenTarvikEntry(TKeyScript& script, const std::string& entry, const std::string& subEntry = {})
{
    script.Keys("alt+c")
        .WaitFor("the Circulation menu", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("Tarvik", [] { return ArrowsToEntry(HalvexMainForm->CirculationMenu, "Tarvik"); })
        .WaitFor("Tarvik highlighted", [] { return ui::testing::ActiveMenuItemCaption() == "Tarvik"; })
        .Keys("Right")
        .WaitFor("the Tarvik menu", [] { return ui::testing::ActiveMenuItemCaption() == "Launch Tarvik Client"; })
        .Keys(entry, [entry] { return ArrowsToEntry(HalvexMainForm->TarvikMenuItem, entry); })
        .WaitFor(entry + " highlighted", [entry] { return ui::testing::ActiveMenuItemCaption() == entry; });
    if (!subEntry.empty())
        script.Keys("Right")
            .WaitFor("the submenu of " + entry, [entry] { return ui::testing::ActiveMenuItemCaption() != entry; })
            .Keys(subEntry, [entry, subEntry] { return ArrowsToEntry(TarvikEntry(entry), subEntry); })
            .WaitFor(subEntry + " highlighted",
                     [subEntry] { return ui::testing::ActiveMenuItemCaption() == subEntry; });
    script.Keys("Return");
}

TTarvikErrorsWarningsDisplay* LogFilesWindow()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TTarvikErrorsWarningsDisplay*>(form); window && window->GetVisible())
            return window;
    return nullptr;
}

class TarvikMenuKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(200);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        PutProgramIni(server_.Start());
        offline_ = std::string(std::getenv("HALVEX_DATA_DIR")) + "/offline-keys";
        setenv("HALVEX_OFFLINE_DIR", offline_.c_str(), 1);
        const std::string folder = OfflineFolder();
        ASSERT_FALSE(folder.empty());
        std::ofstream(StationFilePath(folder, "Tarvik.INI")) << "[MAIN]\r\nstation=K1\r\n";
        trans_ = StationFilePath(folder, TransactionFileName("K1"));
        // Two loans of items the library does not know: two failed transactions.
        ASSERT_TRUE(AppendStationLine(trans_, "2;20261217093000;10000;alice;P0001;39999999999991;1"));
        ASSERT_TRUE(AppendStationLine(trans_, "2;20261217093100;10000;alice;P0001;39999999999992;1"));
        TCIRCRegistryInterface circ;
        circ.SetTarvikForce(false);
        circ.SetTarvikDays(30);
        circ.SetTarvikUser(1);
    }
    void TearDown() override
    {
        alarm(0);
        unsetenv("HALVEX_OFFLINE_DIR");
    }

    testing_support::TLanguageFixture language_;
    connect_test::TStandInServer server_;
    std::string offline_, trans_;
};

TEST_F(TarvikMenuKeyboard, UploadProcessReviewAndConfigure)
{
    TKeyScript script;
    script.WaitForWindow("Connect to Server")
        .Keys("Return")
        .WaitForWindow("Halvex Access")
        .Type("alice")
        .Keys("Tab")
        .Type("secret")
        .Keys("Return")
        .WaitFor("the caption to name the location and server", LoggedInHere)
        .WaitForWindow("Halvex");

    OpenTarvikEntry(script, "Upload Transactions");
    script.WaitForWindow("Confirm")
        .Do([this] { EXPECT_FALSE(std::filesystem::exists(trans_)); })
        .Keys("Return")
        .WaitForWindow("Halvex");

    // Processing runs without Force, as configured: the lines are new.
    OpenTarvikEntry(script, "Process Transactions", "All Locations");
    script.WaitForWindow("Warning")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitForWindow("Halvex");

    OpenTarvikEntry(script, "View Failed Transactions");
    script.WaitForWindow("Tarvik Log Files")
        .WaitFor("two entries, the first focused with its messages", [] {
            TTarvikErrorsWarningsDisplay* window = LogFilesWindow();
            return window && window->PrintTree->GetTotalCount() == 2 &&
                   window->PrintTree->GetFocusedNode() == window->PrintTree->GetFirst() &&
                   window->DiagnosticsView->GetItems().GetCount() > 0;
        })
        .ExpectFocus("PrintTree")
        .Keys("Down")
        .WaitFor("the second entry and its messages", [] {
            TTarvikErrorsWarningsDisplay* window = LogFilesWindow();
            if (!window || window->PrintTree->GetFocusedNode() == window->PrintTree->GetFirst()) return false;
            const auto entry = TTarvikErrorsWarningsDisplay::EntryOf(window->PrintTree->GetFocusedNode());
            if (!entry) return false;
            for (int i = 0; i < window->DiagnosticsView->GetItems().GetCount(); ++i)
                if (window->DiagnosticsView->GetItems().GetItem(i)->GetSubItems()[0].find(entry->GetItemBarcode()) !=
                    std::string::npos)
                    return true;
            return false;
        })
        .Keys("alt+p")
        .WaitForWindow("Print")
        .Keys("Escape")
        .WaitForWindow("Tarvik Log Files")
        // Window > Close All: the main window is left, with the keyboard.
        .Keys("alt+w a")
        .WaitFor("the log window closed", [] { return LogFilesWindow() == nullptr; })
        .WaitForWindow("Halvex");

    OpenTarvikEntry(script, "Process Configuration");
    script.WaitForWindow("Tarvik Process Configuration")
        .ExpectFocus("ForceCheckBox")
        .Keys("space")
        .Keys("Tab")
        .ExpectFocus("DaysEdit")
        .Type("14")
        .Keys("Return")
        .WaitForWindow("Halvex")
        .Do([] {
            const TCIRCRegistryInterface circ;
            EXPECT_TRUE(circ.GetTarvikForce());
            EXPECT_EQ(circ.GetTarvikDays(), 14);
            EXPECT_EQ(circ.GetTarvikUser(), 1);
        });

    script.Keys("alt+x").WaitForWindow("Confirm").Keys("Return");
    script.Start();
    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(RunProgram(1, argv), 0);
    EXPECT_TRUE(script.Finish(180000));
    // What went up was processed: the server kept both lines as errors.
    EXPECT_EQ(server::OfflineLinesApplied(server_.Catalogue()), 2);
}

}  // namespace
}  // namespace halvex
