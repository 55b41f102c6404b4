/*
 * Drives the main window through a test toolkit and checks what a user would see: menu layout,
 * command routing by tag, status bar texts, the questions on exit and on a lost connection, and
 * the start of external tools. The fixture opens the INI file and installs recording handlers
 * before a window is made; a case then creates the form, pumps the event queue and compares
 * recorded tags, panel texts or answered boxes. Shell commands, the OPAC and cataloging receivers
 * and the connection UI are process-wide, so the fixture clears them again afterwards. The cases
 * that really connect use a local yaz-ztest server and are skipped without it.
 */
#include "client/main/main_form.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "client/main/command_dispatch.h"
#include "client/main/command_line.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/cat/extended_services.h"
#include "utilities/logger.h"
#include "utilities/message_interface.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/process_runner.h"
#include "utilities/settings/language_registry.h"
#include "utilities/singleton.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using namespace ui;
using ui::testing::ChooseMenuItem;
using ui::testing::ProcessEvents;

// A minimal language table: a tab-separated header line, then one row per form, component and
// property. Its single row has the same caption in both columns, so these rows alone never change
// what the File menu reads; the language case loads a table with a third column instead.
const char* const kRows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\n"
    "HalvexMainForm\tFileMenu\tCaption\t1\t&File\t&File\n";

// A module window with its own commands and output.
class TRecordWindow : public THalvexForm {
public:
    explicit TRecordWindow(TComponent* owner) : THalvexForm(owner)
    {
        SetName("RecordWindow");
        SetCaption("Record");
    }
    // Records the tag instead of acting on it, so a case can tell which commands were routed to
    // this window and in what order.
    void HandleCommand(int tag) override { Commands.push_back(tag); }
    // Answers from a flag that starts out false: the window refuses print, save and email until a
    // case sets Output.
    bool CanOutput() override { return Output; }
    void DoOutput(int command) override { Outputs.push_back(command); }
    std::vector<int> Commands;
    std::vector<int> Outputs;
    bool Output = false;
};

// OPAC, Cataloging and NewConnections collect what the handlers installed in SetUp receive, in
// order of arrival. Those handlers capture this fixture, which is why they must be withdrawn
// before it goes away.
class MainFormTest : public ui::testing::TUiTest {
protected:
    // Everything here has to be in place before MakeMainForm, because the form posts New
    // Connection to itself at creation and the first pumping of the queue runs it.
    void SetUp() override
    {
        TUiTest::SetUp();
        language.Load(kRows);
        // HALVEX_CONFIG_DIR must be set by this point: getenv returns null for an absent variable,
        // and a std::string must not be built from null.
        config_ = std::string(std::getenv("HALVEX_CONFIG_DIR"));
        std::filesystem::create_directories(config_);
        TSingleton<THalvexIniFile>::Instance().Open(config_);
        // Drops arguments left by an earlier case, such as the -Lswedish of the language case,
        // which does not reset them itself.
        SetProgramArguments({});
        // Comes before the registration further down; the other way round it would remove the
        // counter for New Connection as well.
        ClearShellCommands();
        SetOPACCommandHandler([this](TComponent* sender) { OPAC.push_back(int(sender->GetTag())); });
        SetCatalogingCommandHandler([this](TComponent* sender) { Cataloging.push_back(int(sender->GetTag())); });
        // The posted New Connection would open the server choice: count it instead.
        RegisterShellCommand(cmNewConnection, [this](TComponent*) { ++NewConnections; });
    }
    // The handlers sit in process-wide slots that outlive the fixture object, and their lambdas
    // hold its address, so each slot is emptied here.
    void TearDown() override
    {
        TUiTest::TearDown();
        ClearShellCommands();
        SetOPACCommandHandler(nullptr);
        SetCatalogingCommandHandler(nullptr);
        SetConnectionUI(nullptr);
    }
    // Pumping the queue delivers the posted New Connection, so with the fixture's counter
    // registered NewConnections is already 1 when this returns. A case that needs the moment
    // before that creates the form directly.
    THalvexMainForm* MakeMainForm()
    {
        auto* form = Create<THalvexMainForm>(&Application());
        form->Show();
        ProcessEvents();
        return form;
    }
    // Info is derived from the name: "Main" becomes "Main Library", which together with the user
    // gives the panel text "Main Library - alice". No port is set, so cases that really connect
    // must fill it in. The default colour is the one the status bar case reads back as clBtnFace.
    static TConnectionSettings Entry(const std::string& name, std::uint32_t color = 0x8000000F)
    {
        TConnectionSettings server;
        server.Name = name;
        server.Info = name + " Library";
        server.Address = "127.0.0.1";
        server.UserID = "alice";
        server.Color = color;
        return server;
    }
    // Writes entries "Tool 0" to "Tool count-1"; the first runs the given command line, the rest
    // /bin/true. Opening the stream truncates the file, so a second call replaces the whole list
    // and any other section with it.
    void WriteTools(int count, const std::string& first)
    {
        std::ofstream ini(config_ + "/HALVEX.INI");
        ini << "[Tools]\n";
        for (int i = 0; i < count; ++i) ini << "Tool " << i << "=" << (i == 0 ? first : "/bin/true") << "\n";
        // Closed by hand so that the text is on disk before the INI object reads it; the stream's
        // destructor would run only after Open.
        ini.close();
        TSingleton<THalvexIniFile>::Instance().Open(config_);
    }

    testing_support::TLanguageFixture language;
    std::string config_;
    std::vector<int> OPAC;
    std::vector<int> Cataloging;
    int NewConnections = 0;
};

// "&Orders" keeps O in the Acquisitions menu: Alt+A, O opens the orders.
TEST_F(MainFormTest, OrdersAloneTakeOInTheAcquisitionsMenu)
{
    THalvexMainForm* form = MakeMainForm();
    std::vector<std::string> withO;
    for (int i = 0; i < form->AcquisitionsMenu->GetCount(); ++i) {
        const std::string caption = form->AcquisitionsMenu->GetItem(i)->GetCaption();
        const size_t mark = caption.find('&');
        // The letter after the ampersand is compared in lower case, so "&Orders" and an entry
        // marking a small o would both count. The length test keeps a caption that ends in an
        // ampersand from being read past its last letter.
        if (mark != std::string::npos && mark + 1 < caption.size() && std::tolower(caption[mark + 1]) == 'o')
            withO.push_back(caption);
    }
    EXPECT_EQ(withO, std::vector<std::string>{"&Orders"});
}

// No two entries of the Search menu read the same: the patron browse and
// the circulation's patron name search are told apart.
TEST_F(MainFormTest, NoTwoSearchEntriesReadTheSame)
{
    THalvexMainForm* form = MakeMainForm();
    std::map<std::string, int> seen;
    for (int i = 0; i < form->SearchMenu->GetCount(); ++i) {
        std::string caption = form->SearchMenu->GetItem(i)->GetCaption();
        // The ampersand only marks the access key, so "&Patron Name" and "Patron &Name" would look
        // like different strings but read the same to the user.
        std::erase(caption, '&');
        // Separators have the caption "-" and may repeat, so they are left out of the count.
        if (caption != "-") ++seen[caption];
    }
    for (const auto& [caption, count] : seen) EXPECT_EQ(count, 1) << caption;
    EXPECT_EQ(seen.count("Patron Name"), 1u);
}

TEST_F(MainFormTest, IsAStripWithElevenMenusFourToolBarsAndThreePanels)
{
    THalvexMainForm* form = MakeMainForm();
    const char* menus[] = {"FileMenu",       "SearchMenu", "CirculationMenu", "AcquisitionsMenu",
                           "CatalogingMenu", "ZunMenu",    "AddQelMenu",      "OptionsMenu",
                           "ToolsMenu",      "WindowMenuItem", "HelpMenu"};
    TMenuItem* root = form->MainMenu->GetItems();
    // An ASSERT rather than an EXPECT, since the loop below indexes eleven items and must not run
    // on a shorter menu.
    ASSERT_EQ(root->GetCount(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(root->GetItem(i)->GetName(), menus[i]);
    // The Tarvik menu hangs below Circulation, which is why it is not among the eleven entries of
    // the root.
    EXPECT_EQ(form->TarvikMenuItem->GetParent(), form->CirculationMenu);

    EXPECT_EQ(form->OPACToolBar->GetCaption(), "OPAC");
    EXPECT_EQ(form->CatToolBar->GetCaption(), "Cataloging");
    EXPECT_EQ(form->CircToolBar->GetCaption(), "Circulation");
    EXPECT_EQ(form->ACQZToolBar->GetCaption(), "Acquisitions");
    EXPECT_EQ(form->CircToolBar->GetButtonCount(), 8);
    EXPECT_EQ(form->ACQZToolBar->GetButtonCount(), 6);

    ASSERT_EQ(form->MainStatusBar->GetPanelCount(), 4);
    EXPECT_EQ(form->MainStatusBar->GetPanel(0).Style, TStatusPanelStyle::psText);
    EXPECT_EQ(form->MainStatusBar->GetPanel(1).Style, TStatusPanelStyle::psOwnerDraw);
    EXPECT_EQ(form->MainStatusBar->GetPanel(2).Width, 100);
    EXPECT_EQ(form->GetStatusText(0), "No Connection");
    EXPECT_EQ(form->GetStatusText(2), "0");
    EXPECT_EQ(form->GetStatusText(THalvexMainForm::kMessagePanel), "");

    EXPECT_EQ(form->GetLeft(), 0);
    EXPECT_EQ(form->GetTop(), 0);
    EXPECT_EQ(form->GetWidth(), Screen().GetWidth());
    // A strip: no client area, and its height cannot be changed.
    EXPECT_EQ(form->GetClientHeight(), form->MainControlBar->GetHeight());
    const int height = form->GetHeight();
    EXPECT_GT(height, 40);
    form->SetHeight(height + 200);
    ProcessEvents();
    EXPECT_EQ(form->GetHeight(), height);
    // Panels 0 and 1 share what the busy bar and the message panel leave.
    const int half = (form->MainStatusBar->GetWidth() - 100 - THalvexMainForm::kMessagePanelWidth) / 2;
    // With a bar 1024 wide each of the two panels gets (1024 - 100 - 300) / 2 = 312. On a bar
    // narrower than 400 the half turns negative, and 0 is expected instead.
    EXPECT_EQ(form->MainStatusBar->GetPanel(0).Width, std::max(0, half));
    // Without a Tools section the menu is disabled and empty.
    EXPECT_FALSE(form->ToolsMenu->GetEnabled());
    EXPECT_EQ(form->ToolsMenu->GetCount(), 0);
}

// A module window placed by default (XML Record Import) opens below the
// strip as the window system frames it, title bar and borders included, not
// over its tool bars and status bar.
TEST_F(MainFormTest, AWindowPlacedByDefaultOpensBelowTheStripsFrame)
{
    THalvexMainForm* form = MakeMainForm();
    // The cascade position is global, so it is saved here and put back right after the window is
    // created. Zeroing it in between makes the expected place exactly the lower left corner of the
    // strip's frame, with no offset from windows opened earlier.
    const ui::TPoint cascade = GetCascadePosition();
    SetCascadePosition({0, 0});
    class TPlacedWindow : public THalvexForm {
    public:
        explicit TPlacedWindow(TComponent* owner) : THalvexForm(owner) { SetPosition(TPosition::poDefaultPosOnly); }
    };
    auto* window = Create<TPlacedWindow>(&Application());
    SetCascadePosition(cascade);
    const TRect strip = form->GetFrameBounds();
    // Checks first that the frame reaches lower than the form's own bounds. Without such a border
    // the next comparison would pass even if the window were placed by the bounds instead of the
    // frame.
    EXPECT_GT(strip.Bottom, form->GetTop() + form->GetHeight()) << "no frame around the strip";
    EXPECT_EQ(window->GetTop(), strip.Bottom);
    EXPECT_EQ(window->GetLeft(), strip.Left);
}

// Creates the form directly, because MakeMainForm pumps the queue and would hide the difference
// between the constructor and the posted message. The later click on the menu item shows that both
// ways run the same command.
TEST_F(MainFormTest, NewConnectionRunsFromThePostedMessageNotTheConstructor)
{
    auto* form = Create<THalvexMainForm>(&Application());
    EXPECT_EQ(NewConnections, 0);
    ProcessEvents();
    EXPECT_EQ(NewConnections, 1);
    ChooseMenuItem(form->NewConnectionMenuItem);
    EXPECT_EQ(NewConnections, 2);
}

// The language the Language menu stored is the one the program starts in,
// over the command line's.
TEST_F(MainFormTest, StartsInTheStoredLanguage)
{
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tGerman\n"
                  "HalvexMainForm\tFileMenu\tCaption\t1\t&File\t&File\t&Datei\n");
    // The command line and the stored choice name different languages, so the outcome shows which
    // one won. Both must be set before the form is made.
    SetProgramArguments({"-Lswedish"});
    TLanguageRegistryInterface().SetLanguageName("German");
    THalvexMainForm* form = MakeMainForm();
    EXPECT_EQ(LanguageTable().LanguageName, "German");
    EXPECT_EQ(form->FileMenu->GetCaption(), "&Datei");
}

// One tag and how many calls each receiver should get from it. A row of zeros means that none of
// the four receivers takes the tag.
struct TRouteCase {
    long long tag;
    int opac, cataloging, window, shell;
};

// A tag is routed by its range: 100 to 199 goes to the OPAC handler, 300 to 399 to cataloging and
// 600 to 699 to the active window, while a registered low tag such as 99 runs as a shell command.
TEST_F(MainFormTest, CommandsReachTheReceiverOfTheirRange)
{
    THalvexMainForm* form = MakeMainForm();
    auto* window = Create<TRecordWindow>(&Application());
    window->Show();
    ProcessEvents();
    // The rows for 600 and 699 count on this: if the main window were the active one, it would
    // take those commands and the record window would see none.
    ASSERT_EQ(form->GetActiveForm(), window);
    int shell = 0;
    // A shell command is handed the main window, not the menu item that was clicked, whereas the
    // OPAC and cataloging handlers read the tag from the sender they are given.
    RegisterShellCommand(99, [&](TComponent* owner) {
        EXPECT_EQ(owner, form);
        ++shell;
    });

    // The rows probe both sides of each border: 199 still reaches OPAC and 200 nobody, 299 nobody
    // and 300 cataloging. The negative rows make sure that the sign is not dropped, so -600 does
    // not end up at the window like 600.
    const TRouteCase cases[] = {
        {1, 0, 0, 0, 0},   {99, 0, 0, 0, 1},  {100, 1, 0, 0, 0}, {163, 1, 0, 0, 0}, {199, 1, 0, 0, 0},
        {200, 0, 0, 0, 0}, {299, 0, 0, 0, 0}, {300, 0, 1, 0, 0}, {399, 0, 1, 0, 0}, {400, 0, 0, 0, 0},
        {599, 0, 0, 0, 0}, {600, 0, 0, 1, 0}, {699, 0, 0, 1, 0}, {700, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0},  {-600, 0, 0, 0, 0},
    };
    auto* item = new TMenuItem(form);
    for (const TRouteCase& c : cases) {
        SCOPED_TRACE(c.tag);
        OPAC.clear();
        Cataloging.clear();
        window->Commands.clear();
        shell = 0;
        item->SetTag(c.tag);
        form->CommandEventHandler(item);
        EXPECT_EQ(int(OPAC.size()), c.opac);
        EXPECT_EQ(int(Cataloging.size()), c.cataloging);
        EXPECT_EQ(int(window->Commands.size()), c.window);
        EXPECT_EQ(shell, c.shell);
    }
    // A sender that is no component is ignored.
    halvex::TObject plain;
    form->CommandEventHandler(&plain);

    // The menu items and tool buttons are bound to the same handler.
    OPAC.clear();
    Cataloging.clear();
    ChooseMenuItem(form->MainMenu->FindItemByName("TitleSearchMenuItem"));
    ui::testing::Click(form->OPACToolBar->GetButton(0));
    ChooseMenuItem(form->MainMenu->FindItemByName("SaveToDatabaseMenuItem"));
    ChooseMenuItem(form->MainMenu->FindItemByName("UNIMARCAuthHelpMenuItem"));
    // The vectors hold the tags in click order: 102 from the title search entry, then 100 from the
    // first OPAC button. Neither shows up in the cataloging list, and the reverse holds for 304
    // and 392.
    EXPECT_EQ(OPAC, (std::vector<int>{102, 100}));
    EXPECT_EQ(Cataloging, (std::vector<int>{304, 392}));

    // Without an active window the main window takes the 600 range.
    window->Hide();
    window->Commands.clear();
    item->SetTag(650);
    form->CommandEventHandler(item);
    EXPECT_EQ(form->GetActiveForm(), form);
    EXPECT_TRUE(window->Commands.empty());
}

TEST_F(MainFormTest, OutputCommandsGoToAnActiveWindowThatCanOutput)
{
    THalvexMainForm* form = MakeMainForm();
    auto* window = Create<TRecordWindow>(&Application());
    window->Show();
    ProcessEvents();
    ChooseMenuItem(form->PrintMenuItem);
    EXPECT_TRUE(window->Outputs.empty());
    EXPECT_FALSE(form->PrintMenuItem->GetEnabled());  // the File menu checked CanOutput

    window->Output = true;
    // No refresh is called between setting Output and this click: choosing the item opens the File
    // menu, which asks the active window again and enables the entry in time.
    ChooseMenuItem(form->PrintMenuItem);
    ChooseMenuItem(form->SaveMenuItem);
    ChooseMenuItem(form->EmailMenuItem);
    EXPECT_TRUE(form->PrintMenuItem->GetEnabled());
    // DoOutput receives the command's own number, so one method can tell print (30), save (31) and
    // email (32) apart.
    EXPECT_EQ(window->Outputs, (std::vector<int>{30, 31, 32}));
}

TEST_F(MainFormTest, UnregisteredShellCommandIsNotAvailable)
{
    THalvexMainForm* form = MakeMainForm();
    // The answer is queued before the click, since the box opens and is answered while
    // ChooseMenuItem is still running.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, kCommandNotAvailable);
    ChooseMenuItem(form->AboutMenuItem);
    int about = 0;
    // Registering after the menu was built is enough, because the command is looked up at the
    // click and not when the item is made.
    RegisterShellCommand(cmAbout, [&](TComponent*) { ++about; });
    ChooseMenuItem(form->AboutMenuItem);
    EXPECT_EQ(about, 1);
}

TEST_F(MainFormTest, ExitAsksOnlyWithAConnectionAndHonoursTheAnswer)
{
    THalvexMainForm* form = MakeMainForm();
    const std::string question =
        "Exiting will close all open connections.\nAre you sure you want to exit?";
    TConnectionHandler* handler = form->GetConnectionHandler();
    ASSERT_NE(handler, nullptr);
    handler->SetCurrentConnection(handler->AddConnection(Entry("Main"), true));

    // The same form is asked twice: No must leave it open and fully usable, so that the second
    // Exit can ask again and close it on Yes.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, question);
    ChooseMenuItem(form->ExitMenuItem);
    EXPECT_TRUE(form->GetVisible());

    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, question);
    ChooseMenuItem(form->ExitMenuItem);
    EXPECT_FALSE(form->GetVisible());
    // Two boxes for two attempts: neither answer leads to a further question.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(MainFormTest, ExitAsksEveryTopLevelWindowFirst)
{
    THalvexMainForm* form = MakeMainForm();
    // Module windows belong to the application, not to the main window.
    auto* window = Create<TRecordWindow>(&Application());
    bool mayClose = false;
    int asked = 0;
    // Reads mayClose at the time of the query, so the same window can refuse the first exit and
    // agree to the second. The counter shows that each attempt asks afresh and that an earlier
    // refusal is not remembered.
    window->OnCloseQuery = [&](halvex::TObject*, bool& canClose) {
        ++asked;
        canClose = mayClose;
    };
    window->Show();
    form->GetConnectionHandler()->SetCurrentConnection(
        form->GetConnectionHandler()->AddConnection(Entry("Main"), true));

    ChooseMenuItem(form->ExitMenuItem);  // refused: no exit question either
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->GetVisible());

    mayClose = true;
    Responder().ExpectMessage(mrYes, "");
    ChooseMenuItem(form->ExitMenuItem);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form->GetVisible());
}

TEST_F(MainFormTest, StatusBarFollowsTheActiveWindowsConnection)
{
    THalvexMainForm* form = MakeMainForm();
    TConnectionHandler* handler = form->GetConnectionHandler();
    TConnection* main = handler->AddConnection(Entry("Main", clYellow), true);
    handler->SetCurrentConnection(main);
    EXPECT_EQ(form->GetConnection(), main);
    EXPECT_EQ(form->GetStatusText(0), "Default connection: Main Library - alice");
    EXPECT_EQ(form->GetStatusText(1), "Current connection: Main Library - alice");
    EXPECT_EQ(form->GetConnectionColor(), clYellow);
    EXPECT_TRUE(form->AcquisitionsMenu->GetEnabled());
    // Permissions applied for it: without FRBR the FRBR commands go.
    ProcessEvents();
    EXPECT_FALSE(form->SaveAsFRBRRecordBtn->IsShowing());
    EXPECT_FALSE(form->SaveAsCombinedBtn->IsShowing());
    EXPECT_FALSE(form->SaveAsFRBRRecordMenuItem->GetVisible());
    EXPECT_TRUE(form->SaveCopyToDatabaseBtn->IsShowing());

    // A window bound to another connection becomes the active one.
    TConnection* branch = handler->AddConnection(Entry("Branch", 0x8000000F), true);
    auto* window = Create<TRecordWindow>(&Application());
    // Bound before it is shown, so that the window already has its own connection when it becomes
    // active and the status bar looks it up.
    window->SetConnection(branch);
    window->Show();
    ProcessEvents();
    EXPECT_EQ(form->GetActiveConnection(), branch);
    EXPECT_EQ(form->GetStatusText(1), "Current connection: Branch Library - alice");
    EXPECT_EQ(form->GetConnectionColor(), clBtnFace);
    // Only panel 1 follows the active window; panel 0 stays with the main window's connection.
    EXPECT_EQ(form->GetStatusText(0), "Default connection: Main Library - alice");

    // Hidden, it is no longer active: the main window's connection is.
    window->Hide();
    EXPECT_EQ(form->GetActiveForm(), form);
    EXPECT_EQ(form->GetActiveConnection(), main);

    // Foreign servers lose the modules that need the system's own server.
    form->EnableModules(false);
    EXPECT_FALSE(form->AcquisitionsMenu->GetEnabled());
    EXPECT_FALSE(form->CirculationMenu->GetEnabled());
    EXPECT_FALSE(form->CatalogingMenu->GetEnabled());
    // Index 7 is the last of eight circulation buttons and index 5 the last of six for
    // acquisitions, so a loop that stopped one short would show here.
    EXPECT_FALSE(form->CircToolBar->GetButton(7)->GetEnabled());
    EXPECT_FALSE(form->ACQZToolBar->GetButton(5)->GetEnabled());
    EXPECT_TRUE(form->SearchMenu->GetEnabled());
}

TEST_F(MainFormTest, BusyBarGrowsInTenthsAndWraps)
{
    THalvexMainForm* form = MakeMainForm();
    TConnectionHandler* handler = form->GetConnectionHandler();
    ASSERT_TRUE(handler->OnBusy);
    // Each call adds ten and 100 wraps to 0: three calls give 30, seven more give 0 and the next
    // gives 10. A call with false goes back to 0 from any step.
    for (int i = 0; i < 3; ++i) handler->OnBusy(true);
    EXPECT_EQ(form->GetStatusText(2), "30");
    for (int i = 0; i < 7; ++i) handler->OnBusy(true);
    EXPECT_EQ(form->GetStatusText(2), "0");
    handler->OnBusy(true);
    EXPECT_EQ(form->GetStatusText(2), "10");
    handler->OnBusy(false);
    EXPECT_EQ(form->GetStatusText(2), "0");

    // Painted: the highlight over the first 30 % of the panel, inside a
    // one-pixel margin at top and bottom.
    for (int i = 0; i < 3; ++i) handler->OnBusy(true);
    // The bitmap is 100 pixels wide, so that a percentage equals a column: 30 % fills columns 0 to
    // 29.
    TBitmap bitmap(100, 20);
    bitmap.GetCanvas().SetBrushColor(clWhite);
    bitmap.GetCanvas().FillRect({0, 0, 100, 20});
    form->MainStatusBarDrawPanel(form->MainStatusBar, 2, bitmap.GetCanvas(), {0, 0, 100, 20});
    EXPECT_NE(bitmap.GetPixel(10, 10), clWhite);
    // Column 29 is the last one covered and row 1 the first below the margin, so this pixel fails
    // if either edge is off by one.
    EXPECT_NE(bitmap.GetPixel(29, 1), clWhite);
    EXPECT_EQ(bitmap.GetPixel(10, 0), clWhite);
    EXPECT_EQ(bitmap.GetPixel(31, 10), clWhite);
}

TEST_F(MainFormTest, TransportErrorFreesThatConnectionAndShowsTheText)
{
    THalvexMainForm* form = MakeMainForm();
    TConnectionHandler* handler = form->GetConnectionHandler();
    TConnection* main = handler->AddConnection(Entry("Main"), true);
    handler->SetCurrentConnection(main);
    TConnection* other = handler->AddConnection(Entry("Other"), true);
    auto* window = Create<TRecordWindow>(&Application());
    window->SetConnection(other);
    window->Show();
    ProcessEvents();
    ASSERT_EQ(form->GetStatusText(1), "Current connection: Other Library - alice");

    // Two are open: the words name the one that ended, and the status bar forgets it.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Other Library: The server has closed the connection.");
    // The text is prefixed with the library's name because two connections are open at this
    // moment. Handling the notice frees the connection, so the pointer must not be used after this
    // line.
    RouteAPINotice(other, std::make_unique<TXarCloseError>("The server has closed the connection.", other));
    EXPECT_EQ(handler->GetConnectionCount(), 1);
    EXPECT_EQ(form->GetConnection(), main);
    ProcessEvents();
    EXPECT_EQ(form->GetStatusText(0), "Default connection: Main Library - alice");
    EXPECT_EQ(form->GetStatusText(1), "Current connection: Main Library - alice");

    // Losing its own connection leaves the main window on none.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Socket Error # 10054");
    // With a single connection left there is nothing to tell apart, and the expected text carries
    // no library name.
    RouteAPINotice(main, std::make_unique<TXarError>("Socket Error # 10054", main));
    EXPECT_EQ(handler->GetConnectionCount(), 0);
    EXPECT_EQ(form->GetConnection(), nullptr);
    EXPECT_EQ(form->GetActiveConnection(), nullptr);
    EXPECT_EQ(form->GetStatusText(0), "No Connection");
    EXPECT_EQ(form->GetStatusText(1), "");

    // Another connection lost leaves the current one current.
    TConnection* first = handler->AddConnection(Entry("First"), true);
    TConnection* second = handler->AddConnection(Entry("Second"), true);
    TConnection* last = handler->AddConnection(Entry("Last"), true);
    // Three connections go in the order second, first, last. The first two losses are named, since
    // another connection is still open, and must not move the current one; the final loss is shown
    // without a name.
    handler->SetCurrentConnection(last);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Second Library: The server has closed the connection.");
    RouteAPINotice(second, std::make_unique<TXarCloseError>("The server has closed the connection.", second));
    EXPECT_EQ(handler->GetCurrentConnection(), last);
    EXPECT_EQ(form->GetConnection(), last);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "First Library: Socket Error # 10054");
    RouteAPINotice(first, std::make_unique<TXarError>("Socket Error # 10054", first));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Socket Error # 10054");
    RouteAPINotice(last, std::make_unique<TXarError>("Socket Error # 10054", last));
    ASSERT_EQ(handler->GetConnectionCount(), 0);

    // A notice a window emptied, having said it itself, frees the connection without a box.
    TConnection* third = handler->AddConnection(Entry("Third"), true);
    handler->SetCurrentConnection(third);
    RouteAPINotice(third, std::make_unique<TXarCloseError>("", third));
    EXPECT_EQ(handler->GetConnectionCount(), 0);
}

TEST_F(MainFormTest, ChangePasswordNeedsAConnectionAndThePermission)
{
    THalvexMainForm* form = MakeMainForm();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "You need to be logged in before attempting to change password.");
    form->ExecuteShellCommand(cmChangePassword);
    form->GetConnectionHandler()->SetCurrentConnection(
        form->GetConnectionHandler()->AddConnection(Entry("Main"), true));
    // This connection was made from settings alone and no parameters were stored in it, so the
    // permission is missing. The case with a real server stores a set first and gets past this
    // box.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You do not have permission to change your password.");
    form->ExecuteShellCommand(cmChangePassword);
}

// Waits for a tool that runs as its own process: up to 200 tries 25 ms apart, about five seconds,
// then an empty string. The word "end" marks a complete file and is searched for anywhere in the
// text, so it must not occur in what is written earlier.
std::string ReadWhenWritten(const std::string& path)
{
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("end") != std::string::npos) return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
}

TEST_F(MainFormTest, ToolsMenuShowsTenEntriesAndStartsThemWithoutAShell)
{
    const std::string script = config_ + "/tool.sh";
    {
        std::ofstream out(script);
        // The script takes its first argument as the output file and shifts it away, then writes
        // every remaining argument in brackets on a line of its own. The brackets show where one
        // argument stops, and "end" comes last so that the reader knows the file is complete.
        out << "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$out\"\necho end >> \"$out\"\n";
    }
    ::chmod(script.c_str(), 0700);
    const std::string output = config_ + "/tool.out";
    // Twelve entries are written although the menu shows ten. The first command line has a quoted
    // pair of words and text that a shell would expand and split at the semicolon. It must be
    // written before the form is made, as the menu is filled then.
    WriteTools(12, script + " " + output + " \"two words\" $HOME;touch " + config_ + "/pwned");

    THalvexMainForm* form = MakeMainForm();
    EXPECT_TRUE(form->ToolsMenu->GetEnabled());
    ASSERT_EQ(form->ToolsMenu->GetCount(), 10);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(form->ToolsMenu->GetItem(n)->GetName(), "Tool" + std::to_string(n));
        // Entry n carries tag 50 + n, so the ten entries take 50 to 59.
        EXPECT_EQ(form->ToolsMenu->GetItem(n)->GetTag(), 50 + n);
    }
    EXPECT_EQ(form->ToolsMenu->GetItem(0)->GetCaption(), "Tool 0");

    ChooseMenuItem(form->ToolsMenu->GetItem(0));
    // The quotes keep "two words" as one argument, while "$HOME;touch" arrives letter for letter
    // and the path after it is just a third argument. Run through a shell, the line would have
    // created the file checked next.
    EXPECT_EQ(ReadWhenWritten(output), "[two words]\n[$HOME;touch]\n[" + config_ + "/pwned]\nend\n");
    EXPECT_FALSE(std::filesystem::exists(config_ + "/pwned"));

    // The list is read afresh: a tool that cannot be started raises the system's text.
    WriteTools(1, config_ + "/no-such-program --flag");
    // The failure leaves the call as an exception instead of being swallowed, so the caller has to
    // be ready for EOSError.
    EXPECT_THROW(form->RunToolMenuEntry(0), EOSError);
}

// Connection UI for the busy test: answers the server choice with yaz-ztest
// and, while the login is open, clicks a command.
class TClickDuringLoginUI : public TSilentConnectionUI {
public:
    std::function<void()> DuringLogin;
    TConnectionSettings Server;
    int Logins = 0;
    bool ChooseServer(TConnectionSettings& server) override
    {
        server = Server;
        return true;
    }
    // Runs DuringLogin while the connection is still being opened, which is the moment the case
    // needs. It then returns false and leaves the answer untouched, so the login is not completed.
    bool ShowLogin(std::uint8_t, const std::string&, TLoginAnswer&) override
    {
        ++Logins;
        if (DuringLogin) DuringLogin();
        return false;
    }
};

TEST_F(MainFormTest, ClicksDuringALoginAreDropped)
{
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    THalvexMainForm* form = MakeMainForm();
    auto* window = Create<TRecordWindow>(&Application());
    window->Show();
    ProcessEvents();

    auto ui = std::make_shared<TClickDuringLoginUI>();
    ui->Server = Entry("Ztest");
    // The port has to come from the running test server; Entry leaves it unset.
    ui->Server.Port = ztest.GetPort();
    auto* item = new TMenuItem(form);
    item->SetTag(601);
    // One click would go to the active window (601) and the other to the OPAC handler, so both
    // routes are tried while the login is open.
    ui->DuringLogin = [&] {
        form->CommandEventHandler(item);
        form->CommandEventHandler(form->MainMenu->FindItemByName("TitleSearchMenuItem"));
    };
    SetConnectionUI(ui);
    UnregisterShellCommand(cmNewConnection);  // the main window's own: the connection manager
    // The command goes through the same handler as the clicks, so they arrive nested inside a call
    // of CommandEventHandler that has not returned yet.
    form->CommandEventHandler(form->NewConnectionMenuItem);
    // Proves that the callback ran; without it the two empty lists below would say nothing about
    // dropped clicks.
    EXPECT_EQ(ui->Logins, 1);
    EXPECT_TRUE(window->Commands.empty());
    EXPECT_TRUE(OPAC.empty());

    // Once the login is over, clicks count again.
    form->CommandEventHandler(item);
    // Exactly one 601: the click made during the login was dropped for good, not kept and
    // delivered later.
    EXPECT_EQ(window->Commands, (std::vector<int>{601}));
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Answers only the choice of server, with settings the case prepared; everything else is left to
// the silent base class.
class TGuestUI : public TSilentConnectionUI {
public:
    TConnectionSettings Server;
    bool ChooseServer(TConnectionSettings& server) override
    {
        server = Server;
        return true;
    }
};

class TCapturedMessages : public IMessageReporter {
public:
    void AddMessage(const std::string& text) override { Lines.push_back(text); }
    void AddMessages(const std::vector<std::string>& lines) override { Lines.insert(Lines.end(), lines.begin(), lines.end()); }
    void ClearMessages() override { Lines.clear(); }
    // Counts a showing only when there are lines, so Shown stays 0 for a window that was asked to
    // appear with nothing to say.
    void ShowIfNotEmpty() override { Shown += Lines.empty() ? 0 : 1; }
    void KeepOnClose() override {}
    std::vector<std::string> Lines;
    int Shown = 0;
};

TEST_F(MainFormTest, ChangePasswordAsksTheActiveConnectionsServer)
{
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    THalvexMainForm* form = MakeMainForm();
    auto ui = std::make_shared<TGuestUI>();
    ui->Server = Entry("Ztest");
    ui->Server.Port = ztest.GetPort();
    ui->Server.LoginKind = 1;
    SetConnectionUI(ui);
    UnregisterShellCommand(cmNewConnection);
    form->ExecuteShellCommand(cmNewConnection);
    TConnection* connection = form->GetConnection();
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(connection->IsInitialized());
    // A foreign server: the modules of the system's own server are off.
    EXPECT_FALSE(form->CatalogingMenu->GetEnabled());
    EXPECT_EQ(form->GetStatusText(0), "Default connection: Ztest Library - alice");

    RegisterExtendedServicesClasses();
    // Looks the connection up at each call instead of capturing it, so the provider keeps
    // following the handler's current connection.
    SetCurrentConnectionProvider([form]() -> IParameterConnection* {
        return form->GetConnectionHandler()->GetCurrentConnection();
    });
    // A guard object, because an ASSERT leaves the function early: the provider holds the form's
    // address and must be withdrawn on every way out.
    struct Restore {
        ~Restore() { SetCurrentConnectionProvider(nullptr); }
    } restore;
    // Has to come before the command, which otherwise ends at the permission box and sends
    // nothing.
    connection->StoreParameters(testing_parameters::OverTheWire(
        testing_parameters::Payload(pkGeneral, {testing_parameters::Flat(100, 1)})));
    auto messages = std::make_shared<TCapturedMessages>();
    // Hands out the same object at each call, so the case can still read its lines after the
    // factory has been taken away.
    SetMessageWindowFactory([messages] { return messages; });
    auto trace = std::make_shared<TMemoryLogger>();
    // Installed just around the command, so the trace holds none of the traffic from opening the
    // connection and the two searches below can only match this request.
    SetLogger(trace);
    form->ExecuteShellCommand(cmChangePassword);
    SetLogger(nullptr);
    SetMessageWindowFactory(nullptr);
    // The password-change package went out; yaz-ztest answers "done" with
    // nothing to report, so the message window stays hidden and no box shows.
    const std::string log = trace->GetText();
    EXPECT_NE(log.find("TTbPOID = 1.2.840.10003.9.1000.24.11"), std::string::npos) << log;
    EXPECT_NE(log.find("TTbChoice = 47"), std::string::npos) << log;
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_TRUE(messages->Lines.empty());
    EXPECT_EQ(messages->Shown, 0);
}

}  // namespace
}  // namespace halvex
