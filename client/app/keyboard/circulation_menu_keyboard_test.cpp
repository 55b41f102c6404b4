// Every circulation entry of the real program's main window by keyboard
// alone on a real display: after the login, Alt+C (or Alt+O for the slip
// setups and the stack-request entries) and the arrow keys reach each entry
// of "&Circulation", its submenus and Options > Circulation, and Return
// opens it. The dialogs ("Patron Access", "Requests Access", "Loan/Page
// Access") open and Escape closes them; the Check In, Renew and editor
// windows open with the focus; "Reprint Fine Receipt" says that nothing is
// stored; the entries of modules not built here reach their interface with
// the current connection. Between entries the test hands the focus back to
// the main window by a call (no window manager runs under Xvfb), and frees
// the windows that stay open.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/program_start.h"
#include "client/cat/editor_list.h"
#include "client/circ/circ_actions.h"
#include "client/circ/circ_modules.h"
#include "client/circ/circ_windows_test_support.h"
#include "client/connect/connect_test_support.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

const std::string kLoggedIn = " - Main Library - Library server on this computer";

void PutIni(int port)
{
    std::ofstream(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/HALVEX.INI")
        << "[Servers]\nServer0=Local server\n[Server0]\nName=Local server\n"
           "Info=Library server on this computer\nAddress=127.0.0.1\nPort="
        << port << "\nDefaultDatabase=DEFAULT\nDisabledLogin=1\n";
}

// A one-record workform below the data folder, under a name of other case
// than the program asks for.
void PutWorkform(const std::string& name, const std::string& title)
{
    const std::string folder = std::string(std::getenv("HALVEX_DATA_DIR")) + "/catalog";
    std::filesystem::create_directories(folder);
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("245", "10", "\\a " + title);
    std::ofstream(folder + "/" + name, std::ios::binary) << BuildRecordText(*record, false);
}

bool LoggedIn()
{
    const std::string now = HalvexMainForm ? HalvexMainForm->GetCaption() : std::string();
    return now.size() > kLoggedIn.size() && now.compare(now.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0;
}

// The entry of the main menu that a path of captions names.
ui::TMenuItem* MenuEntry(const std::vector<std::string>& path, size_t depth)
{
    if (!HalvexMainForm) return nullptr;
    ui::TMenuItem* item = HalvexMainForm->MainMenu->GetItems();
    for (size_t level = 0; level <= depth && item; ++level) {
        ui::TMenuItem* found = nullptr;
        for (int i = 0; i < item->GetCount() && !found; ++i)
            if (item->GetItem(i)->GetCaption() == path[level]) found = item->GetItem(i);
        item = found;
    }
    return item;
}

// The arrow keys from the highlighted entry of the open menu to the entry
// at depth of path (its siblings that the menu shows), and Right to open it
// when it is a submenu.
std::string ArrowsTo(const std::vector<std::string>& path, size_t depth)
{
    ui::TMenuItem* target = MenuEntry(path, depth);
    if (!target || !target->GetParent()) return {};
    ui::TMenuItem* menu = target->GetParent();
    const std::string active = ui::testing::ActiveMenuItemCaption();
    int from = -1, to = -1, shown = 0;
    for (int i = 0; i < menu->GetCount(); ++i) {
        ui::TMenuItem* sibling = menu->GetItem(i);
        if (!sibling->GetVisible() || sibling->IsLine()) continue;
        if (sibling->GetCaption() == active && from < 0) from = shown;
        if (sibling == target) to = shown;
        ++shown;
    }
    if (to < 0) return {};
    std::string keys;
    for (int step = from; step < to; ++step) keys += " Down";
    for (int step = from; step > to && from >= 0; --step) keys += " Up";
    if (depth + 1 < path.size()) keys += " Right";
    // Nothing to move: the entry is highlighted already (Shift alone does
    // nothing in a menu).
    return keys.empty() ? std::string("Shift_L") : keys.substr(1);
}

ui::TForm* VisibleForm(const std::string& className)
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (form->GetVisible() && form->ClassName() == className) return form;
    return nullptr;
}

bool HasFocus(const std::string& className)
{
    ui::TForm* form = VisibleForm(className);
    if (!form) return false;
    const std::string title = ui::testing::FocusedWindowTitle();
    return !form->GetCaption().empty() && title.rfind(form->GetCaption(), 0) == 0;
}

class CirculationMenuKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(200);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        PutIni(server_.Start());
        PutWorkform("CIRCFLY.WFM", "Circ on the fly");
        PutWorkform("patron.WFM", "New patron");
    }
    void TearDown() override
    {
        alarm(0);
        SetCircModuleWindows(nullptr);
    }

    testing_support::TLanguageFixture language_;
    // Stack requests on: Options shows "&ASR Options".
    connect_test::TStandInServer server_{"0 74 tree 1\n"};
};

TEST_F(CirculationMenuKeyboard, EveryEntryOpensFromTheMainWindow)
{
    auto windows = std::make_shared<circ_testing::TRecordingCircWindows>();
    enum TKind { kDialog, kWindow, kEditor, kMessage, kSeam };
    struct Entry {
        std::vector<std::string> Path;
        TKind Kind;
        // The dialog's or window's class, the workform's title, the message
        // box's title, or the recorded call.
        std::string What;
        // The call carries the current connection.
        bool OnConnection = false;
    };
    const std::string circ = "&Circulation", options = "&Options";
    const std::vector<Entry> entries = {
        {{circ, "&Circ Desk", "Check &Out..."}, kDialog, "TPatronAccessForm"},
        {{circ, "&Circ Desk", "Check &In..."}, kWindow, "TCircCkInForm"},
        {{circ, "&Circ Desk", "&Renew..."}, kWindow, "TCircRenewForm"},
        {{circ, "&Patron", "&New..."}, kEditor, "New patron"},
        {{circ, "&Patron", "&Record..."}, kDialog, "TPatronAccessForm"},
        {{circ, "&Patron", "&Activity..."}, kDialog, "TPatronAccessForm"},
        {{circ, "&Patron", "A&ccount..."}, kDialog, "TPatronAccessForm"},
        {{circ, "&Transactions", "&Requests..."}, kDialog, "TRequestsAccessForm"},
        {{circ, "&Transactions", "&Loans/Pages..."}, kDialog, "TLoanPageAccessForm"},
        {{circ, "&Transactions", "&Audit Trail..."}, kSeam, "audit trail", true},
        {{circ, "&Transactions", "&Transaction Log..."}, kSeam, "transaction log", true},
        {{circ, "&Transactions", "&Circ on the fly..."}, kEditor, "Circ on the fly"},
        {{circ, "&Transactions", "Reprint Fine Receipt"}, kMessage, "Information"},
        {{circ, "&Reserves", "&Create..."}, kSeam, "create reserves", true},
        {{circ, "&Reserves", "&View..."}, kSeam, "reserves access"},
        {{circ, "&Reserves", "&Active Items..."}, kSeam, "reserve items 1"},
        {{circ, "&Reserves", "&Scheduled Items..."}, kSeam, "reserve items 2"},
        {{circ, "&Reserves", "&Reserves Due..."}, kSeam, "reserves due"},
        {{circ, "A&gency Requests", "Manage"}, kSeam, "agency manage", true},
        {{circ, "A&gency Requests", "Pull List"}, kSeam, "pull list", true},
        {{options, "&ASR Options", "Scan"}, kSeam, "stack scan"},
        {{options, "&ASR Options", "View Requests"}, kSeam, "stack browse"},
        {{options, "&Circulation", "Check-out/Renew Receipt Setup..."}, kSeam, "setup CheckoutRenewReceiptSetupAction"},
        {{options, "&Circulation", "Check-in Receipt Setup..."}, kSeam, "setup CheckInReceiptSetupAction"},
        {{options, "&Circulation", "Fine Receipt Setup..."}, kSeam, "setup FineReceiptSetupAction"},
        {{options, "&Circulation", "In Transit Slip Setup..."}, kSeam, "setup InTransitSlipSetupAction"},
        {{options, "&Circulation", "Billed Material Slip Setup..."}, kSeam, "setup BilledMaterialSlipSetupAction"},
        {{options, "&Circulation", "Requested In Transit Slip Setup..."}, kSeam,
         "setup RequestedInTransitSlipSetupAction"},
        {{options, "&Circulation", "Requested Slip Setup..."}, kSeam, "setup RequestedSlipSetupAction"},
        {{options, "&Circulation", "Agency Requested Slip Setup..."}, kSeam, "setup AgencyRequestedSlipSetupAction"},
        {{options, "&Circulation", "Patron Address Label Setup..."}, kSeam, "setup PatronAddressLabelSetupAction"},
        {{options, "&Circulation", "Loans/Pages Setup..."}, kSeam, "setup LoansPagesSetupAction"},
    };
    // The 29 menu entries of the module's actions (Check Out, Check In and
    // Renew of the desk have the main window's own) and those three; the
    // deposit account receipt setup shows only under general 179, which
    // alice's profile lacks (the deposit road opens it as the cashier).
    ASSERT_EQ(entries.size() + 1, CircActionPlaces().size());

    TKeyScript script;
    script.WaitForWindow("Connect to Server")
        .Keys("Return")
        .WaitForWindow("Halvex Access")
        .Type("alice")
        .Keys("Tab")
        .Type("secret")
        .Keys("Return")
        .WaitFor("the caption to name the location and server", LoggedIn)
        .WaitForWindow("Halvex")
        .Do([windows] { SetCircModuleWindows(windows); })
        .WaitFor("the circulation entries enabled",
                 [] { return CircModule && CircModule->FindAction("NewPatronAction")->GetEnabled(); });
    size_t calls = 0;
    for (const Entry& entry : entries) {
        const std::string name = entry.Path.back();
        script.Keys(entry.Path[0] == circ ? "alt+c" : "alt+o")
            .WaitFor("the menu of " + name, [] { return ui::testing::PopupMenuOpen(); });
        for (size_t depth = 1; depth < entry.Path.size(); ++depth) {
            const std::string step = entry.Path[depth];
            script.Keys(step, [path = entry.Path, depth] { return ArrowsTo(path, depth); });
            if (depth + 1 < entry.Path.size())
                script.WaitFor("the submenu " + step + " open", [path = entry.Path, depth] {
                    ui::TMenuItem* first = MenuEntry(path, depth + 1);
                    return first && !ui::testing::ActiveMenuItemCaption().empty() &&
                           ui::testing::ActiveMenuItemCaption() != path[depth];
                });
        }
        script.WaitFor(name + " highlighted", [name] { return ui::testing::ActiveMenuItemCaption() == name; })
            .Keys("Return");
        switch (entry.Kind) {
        case kDialog:
            script.WaitFor(entry.What + " from " + name + " with the focus", [what = entry.What] { return HasFocus(what); })
                .Keys("Escape")
                .WaitFor(entry.What + " closed", [what = entry.What] { return VisibleForm(what) == nullptr; });
            break;
        case kWindow:
        case kEditor: {
            const std::string window = entry.Kind == kWindow ? entry.What : std::string("TEditorWindow");
            script.WaitFor(window + " from " + name + " with the focus", [window] { return HasFocus(window); });
            if (entry.Kind == kEditor)
                script.WaitFor("the workform \"" + entry.What + "\" in the editor", [title = entry.What] {
                    auto* editor = dynamic_cast<ICatEditor*>(VisibleForm("TEditorWindow"));
                    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
                    TMARCTag* tag = record ? record->FindTag(245, 0) : nullptr;
                    return tag && tag->GetSubfield('a', 0).find(title) != std::string::npos;
                });
            script.Do([window] {
                if (ui::TForm* form = VisibleForm(window)) form->Release();
                HalvexMainForm->BringToFront();
                HalvexMainForm->SetFocus();
            });
            break;
        }
        case kMessage:
            script.WaitForWindow(entry.What).Keys("Return").Do([] {
                HalvexMainForm->BringToFront();
                HalvexMainForm->SetFocus();
            });
            break;
        case kSeam:
            ++calls;
            script.WaitFor("the call \"" + entry.What + "\"", [windows, calls, what = entry.What] {
                return windows->Calls.size() == calls && windows->Calls.back() == what;
            });
            if (entry.OnConnection)
                script.WaitFor("on the current connection", [windows] {
                    return windows->Connections.back() && windows->Connections.back() == HalvexMainForm->GetConnection();
                });
            break;
        }
        script.WaitForWindow("Halvex");
    }
    script.Keys("alt+x").WaitForWindow("Confirm").Keys("Return");
    script.Start();
    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(RunProgram(1, argv), 0);
    EXPECT_TRUE(script.Finish(180000));
}

}  // namespace
}  // namespace halvex
