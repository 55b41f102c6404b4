// The main window's menu keys from the program's other windows, by keyboard
// alone on a real display: after the login, Circulation > Transactions >
// "Circ on the fly" opens its workform in the MARC editor with the focus;
// there F12 (the main menu's keyword search; the editor has none of its
// own) opens the Search window, and from the Search window Alt+G opens the
// main window's "Catalo&ging" menu. No window manager runs under Xvfb: the
// windows hand the focus on themselves.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "client/app/program_start.h"
#include "client/cat/editor_list.h"
#include "client/circ/circ_modules.h"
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
const std::string kTitle = "Brief record at the desk";

void PutIni(int port)
{
    std::ofstream(std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/HALVEX.INI")
        << "[Servers]\nServer0=Local server\n[Server0]\nName=Local server\n"
           "Info=Library server on this computer\nAddress=127.0.0.1\nPort="
        << port << "\nDefaultDatabase=DEFAULT\nDisabledLogin=1\n";
}

// The circulation desk's brief-record workform, one record.
void PutCircFlyWorkform()
{
    const std::string folder = std::string(std::getenv("HALVEX_DATA_DIR")) + "/catalog";
    std::filesystem::create_directories(folder);
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("008", "", "261217s2026    xx            000 0 eng d");
    record->AppendTag("245", "10", "\\a " + kTitle);
    std::ofstream(folder + "/CIRCFLY.WFM", std::ios::binary) << BuildRecordText(*record, false);
}

bool LoggedIn()
{
    const std::string now = HalvexMainForm ? HalvexMainForm->GetCaption() : std::string();
    return now.size() > kLoggedIn.size() && now.compare(now.size() - kLoggedIn.size(), kLoggedIn.size(), kLoggedIn) == 0;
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

TMARCRec* EditorRecord()
{
    auto* editor = dynamic_cast<ICatEditor*>(VisibleForm("TEditorWindow"));
    return editor ? editor->GetCurrentRecord() : nullptr;
}

class MainMenuKeysKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        PutIni(server_.Start());
        PutCircFlyWorkform();
    }
    void TearDown() override { alarm(0); }

    testing_support::TLanguageFixture language_;
    connect_test::TStandInServer server_;
};

TEST_F(MainMenuKeysKeyboard, TheEditorAndTheSearchWindowPassTheMainMenusKeysOn)
{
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
        .WaitFor("the circulation entries enabled",
                 [] { return CircModule && CircModule->FindAction("CircOnTheFlyAction")->GetEnabled(); })
        // Circulation > Transactions > Circ on the fly, by their letters.
        .Keys("alt+c")
        .WaitFor("the circulation menu", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("t")
        .WaitFor("the transactions submenu",
                 [] { return ui::testing::ActiveMenuItemCaption() == "&Requests..."; })
        .Keys("c")
        .WaitFor("the editor with the focus", [] { return HasFocus("TEditorWindow"); })
        .WaitFor("the workform's record in the editor",
                 [] {
                     TMARCRec* record = EditorRecord();
                     TMARCTag* tag = record ? record->FindTag(245, 0) : nullptr;
                     return tag && tag->GetSubfield('a', 0).find(kTitle) != std::string::npos;
                 })
        // F12 is the main menu's keyword search.
        .Keys("F12")
        .WaitFor("the Search window with the focus", [] { return HasFocus("TOPACSearchForm"); })
        // Alt+G opens the main window's "Catalo&ging" menu from there.
        .Keys("alt+g")
        .WaitFor("a menu open", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("Down")
        .WaitFor("the cataloguing menu's first entries highlighted",
                 [] {
                     const std::string active = ui::testing::ActiveMenuItemCaption();
                     return active == "&Edit Workform..." || active == "&Create Record...";
                 })
        .Keys("Escape")
        .Do([] {
            for (ui::TForm* form : ui::Screen().GetForms())
                if (form != HalvexMainForm && form->GetVisible()) form->Release();
            HalvexMainForm->BringToFront();
            HalvexMainForm->SetFocus();
        })
        .WaitForWindow("Halvex")
        .Keys("alt+x")
        .WaitForWindow("Confirm")
        .Keys("Return");
    script.Start();
    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(RunProgram(1, argv), 0);
    EXPECT_TRUE(script.Finish(120000));
}

}  // namespace
}  // namespace halvex
