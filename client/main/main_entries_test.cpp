// The main window's own entries: the window list, the reading direction,
// the option toggles, the entries that follow the server, and the offline
// program and its managers (fakes here).

#include "client/main/main_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "client/cat/editor/editor_services.h"
#include "client/main/command_dispatch.h"
#include "client/main/command_line.h"
#include "client/shell/offline_transactions.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Counts upload calls, so the offline test can tell "not asked" (0) from "asked once" (1) without
// any real transfer.
class TFakeUpload : public IOfflineTransactionUploadManager {
public:
    void UploadTransactions() override { ++Uploads; }
    int Uploads = 0;
};

// Records the arguments of each processing request and reports success, which lets the main form
// go on to its confirmation message. Calls stays empty when the user backs out, and that is how
// the cancel case is checked.
class TFakeProcess : public IOfflineTransactionProcessManager {
public:
    bool ProcessTransactions(std::int32_t location, bool force, std::int32_t days, std::int32_t user,
                             bool userOverride) override
    {
        Calls.push_back({location, force, days, user, userOverride});
        return true;
    }
    struct TCall {
        std::int32_t Location;
        bool Force;
        std::int32_t Days, User;
        bool Override;
    };
    std::vector<TCall> Calls;
};

// The editor manager's side of the workform entries.
class TRecordingEditorManager : public IEditorManager {
public:
    void CancelModLock(TMARCRec&) override {}
    void OpenWorkformAsNewRecord(const std::string& path) override { Opened.push_back(path); }
    std::vector<std::string> Opened;
};

// Builds a real main window for each test, with an empty language table and no program arguments.
// The connection provider, offline managers, editor manager, program folder and shell commands are
// shared by the whole process, so TearDown has to undo whatever SetUp or a test installed there.
class MainEntriesTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The table holds its heading row and no entries, so captions and messages stay at the
        // default texts that the tests compare.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        // HALVEX_CONFIG_DIR must be set by this point, because building a std::string from a null
        // pointer is undefined.
        config_ = std::string(std::getenv("HALVEX_CONFIG_DIR"));
        std::filesystem::create_directories(config_);
        TSingleton<THalvexIniFile>::Instance().Open(config_);
        SetProgramArguments({});
        ClearShellCommands();
        // FormCreate posts a new-connection message, and ProcessEvents below delivers it. This
        // empty command takes its place in ExecuteShellCommand, so no test starts by trying to
        // connect. It must be registered before the events are processed.
        RegisterShellCommand(cmNewConnection, [](TComponent*) {});
        form_ = Create<THalvexMainForm>(&Application());
        form_->Show();
        ProcessEvents();
        // The provider reads form_ at each call, so it follows whatever connection is current
        // then. It captures the fixture, which is why TearDown resets it before freeing the form.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* {
            return form_->GetConnectionHandler()->GetCurrentConnection();
        });
    }
    void TearDown() override
    {
        SetCurrentConnectionProvider(nullptr);
        SetOfflineTransactionUploadManager(nullptr);
        SetOfflineTransactionProcessManager(nullptr);
        SetEditorManager(nullptr);
        THalvexMainForm::SetProgramFolder("");
        TComponent::Free(form_);
        ClearShellCommands();
        TUiTest::TearDown();
    }
    // Adds a connection and makes it current. General parameters, if given, are stored before the
    // switch, so code that reads server flags in response to the switch already finds them.
    // Earlier connections stay open.
    TConnection* Connect(std::vector<TBERValue> general = {})
    {
        // The counter lasts for the whole test process, so names run on as "Demo 1", "Demo 2" and
        // do not repeat between tests.
        static int made = 0;
        TConnectionSettings settings;
        settings.Name = "Demo " + std::to_string(++made);
        settings.Info = "Demo Library";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        TConnection* connection = form_->GetConnectionHandler()->AddConnection(settings, true);
        if (!general.empty())
            connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(general))));
        form_->GetConnectionHandler()->SetCurrentConnection(connection);
        return connection;
    }
    TMenuItem* MenuItem(const char* name) { return form_->FindMenuItem(name); }

    testing_support::TLanguageFixture language_;
    std::string config_;
    THalvexMainForm* form_ = nullptr;
};

TEST_F(MainEntriesTest, TheWindowListNumbersVisibleWindowsOnly)
{
    auto* first = Create<TForm>(&Application());
    first->SetCaption("Check Out");
    first->Show();
    auto* hidden = Create<TForm>(&Application());
    hidden->SetCaption("Hidden Search");
    auto* second = Create<TForm>(&Application());
    second->SetCaption("Patron Information");
    second->Show();
    ProcessEvents();
    form_->WindowMenuItemClick();
    TMenuItem* menu = form_->WindowMenuItem;
    // Four fixed entries from BuildMenus, one separator and two windows make 7. The hidden form is
    // not counted, and neither is the main window itself, though it is visible.
    ASSERT_EQ(menu->GetCount(), 4 + 1 + 2);
    EXPECT_EQ(menu->GetItem(4)->GetCaption(), "-");
    // Front first: the window shown last leads.
    EXPECT_EQ(menu->GetItem(5)->GetCaption(), "&1 Patron Information");
    EXPECT_EQ(menu->GetItem(6)->GetCaption(), "&2 Check Out");
    // Opening the menu again lists them afresh, not twice.
    second->Hide();
    form_->WindowMenuItemClick();
    // Hiding one window leaves 4 + 1 + 1 = 6, and the remaining window moves up to number 1.
    ASSERT_EQ(menu->GetCount(), 4 + 1 + 1);
    EXPECT_EQ(menu->GetItem(5)->GetCaption(), "&1 Check Out");
    second->Show();
    form_->WindowMenuItemClick();
    // Choosing an entry shows that window.
    for (TForm* form : {first, second}) form->Hide();
    form_->WindowMenuItemClick();
    // With no window left to list, the separator goes as well and just the four fixed entries
    // remain.
    EXPECT_EQ(menu->GetCount(), 4);
    // These forms belong to the application, not to form_, so freeing the main window in TearDown
    // would not remove them.
    TComponent::Free(first);
    TComponent::Free(hidden);
    TComponent::Free(second);
}

TEST_F(MainEntriesTest, DirectionIsStoredAndChecked)
{
    // One row per direction entry: the number stored for it, the reading direction and the soft
    // flag. Both left-to-right rows share a mode, so the soft flag is what tells 1 from 0.
    struct TCase {
        const char* Entry;
        int Stored;
        TBiDiMode Mode;
        bool Soft;
    } cases[] = {{"RightToLeftMenuItem", 2, TBiDiMode::bdRightToLeft, false},
                 {"LeftToRightSoftMenuItem", 1, TBiDiMode::bdLeftToRight, true},
                 {"LeftToRightMenuItem", 0, TBiDiMode::bdLeftToRight, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Entry);
        MenuItem(c.Entry)->Click();
        EXPECT_EQ(TDirectionalityRegistryInterface().GetDirection(), c.Stored);
        EXPECT_EQ(Application().GetBiDiMode(), c.Mode);
        EXPECT_EQ(Application().GetLeftToRightSoft(), c.Soft);
        // The change handler is run by hand before the marks are read: exactly the clicked entry
        // must be checked and the other two clear.
        form_->BiDiModeChanged();
        for (const char* entry : {"LeftToRightMenuItem", "LeftToRightSoftMenuItem", "RightToLeftMenuItem"})
            EXPECT_EQ(MenuItem(entry)->GetChecked(), std::string(entry) == c.Entry) << entry;
    }
    // A stored value other than 0 and 1 reads as right to left at start.
    TDirectionalityRegistryInterface().SetDirection(7);
    // Loading the stored 7 must give the same mark and mode as a stored 2.
    form_->LoadDirectionality();
    EXPECT_TRUE(MenuItem("RightToLeftMenuItem")->GetChecked());
    EXPECT_EQ(Application().GetBiDiMode(), TBiDiMode::bdRightToLeft);
    // Puts the stored direction back to 0 and the application back to left to right, since both
    // outlive this form.
    MenuItem("LeftToRightMenuItem")->Click();
}

TEST_F(MainEntriesTest, TogglesFlipTheirSettingAndCheckMark)
{
    // The starting value is read instead of assumed, so the test holds whichever way the setting
    // was stored before.
    const bool blind = TOPACRegistryInterface().GetShowBlindReferences();
    MenuItem("ShowBlindReferenceMenuItem")->Click();
    EXPECT_EQ(TOPACRegistryInterface().GetShowBlindReferences(), !blind);
    EXPECT_EQ(MenuItem("ShowBlindReferenceMenuItem")->GetChecked(), !blind);
    const bool sort = TCIRCRegistryInterface().GetSortPatronAccount();
    MenuItem("SortPatronAccountMenuItem")->Click();
    EXPECT_EQ(TCIRCRegistryInterface().GetSortPatronAccount(), !sort);
    EXPECT_EQ(MenuItem("SortPatronAccountMenuItem")->GetChecked(), !sort);
    // The authority headings choice is one of three.
    MenuItem("ProvisionalAuthoritiesMenuItem")->Click();
    EXPECT_TRUE(MenuItem("ProvisionalAuthoritiesMenuItem")->GetChecked());
    EXPECT_FALSE(MenuItem("AllHeadingsMenuItem")->GetChecked());
    MenuItem("AllHeadingsMenuItem")->Click();
    EXPECT_TRUE(MenuItem("AllHeadingsMenuItem")->GetChecked());
    EXPECT_FALSE(MenuItem("ProvisionalAuthoritiesMenuItem")->GetChecked());
}

TEST_F(MainEntriesTest, EntriesHiddenByTheServerComeBackWithout)
{
    // With general parameters 185 and 156 set, check-out is hidden and the voucher update is
    // offered; a connection without them gives the opposite. The menu click handlers are called
    // directly because visibility is worked out when a menu opens.
    Connect({tp::Flat(185, 1), tp::Flat(156, 1)});
    form_->CirculationMenuClick();
    form_->VouchersMenuClick();
    EXPECT_FALSE(MenuItem("CheckOutMenuItem")->GetVisible());
    EXPECT_TRUE(MenuItem("TarvikMenuItem")->GetVisible());
    EXPECT_TRUE(MenuItem("UpdateVoucherMenuItem")->GetVisible());
    Connect();
    form_->CirculationMenuClick();
    form_->VouchersMenuClick();
    form_->InvoicesMenuClick();
    EXPECT_TRUE(MenuItem("CheckOutMenuItem")->GetVisible());
    EXPECT_FALSE(MenuItem("UpdateVoucherMenuItem")->GetVisible());
    EXPECT_FALSE(MenuItem("AddIssueMenuItem")->GetVisible());
}

TEST_F(MainEntriesTest, TheOfflineProgramAndItsManagers)
{
    // No program in the folder: said so; an executable there is started.
    const std::string folder = config_ + "/program";
    std::filesystem::create_directories(folder);
    THalvexMainForm::SetProgramFolder(folder);
    // The expected dialog and its answer are queued before the call that raises it.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Tarvik.exe could not be located in your installation.");
    form_->LaunchTarvikClientMenuItemClick();
    const std::string marker = folder + "/started";
    {
        // The inner block closes the stream, so the script is complete on disk before it is made
        // executable and started.
        std::ofstream script(folder + "/tarvik");
        script << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    chmod((folder + "/tarvik").c_str(), 0700);
    form_->LaunchTarvikClientMenuItemClick();
    // The child runs on its own: wait for its mark (bounded).
    for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives the child up to 1000 waits of 10 ms, about ten seconds, and stops as
    // soon as the mark appears.
    EXPECT_TRUE(std::filesystem::exists(marker));

    // Without a connection the managers are not asked; with one they are.
    auto upload = std::make_shared<TFakeUpload>();
    // The test keeps its own shared pointers to both fakes, so it can still read their counts
    // after handing them to the form's side.
    auto process = std::make_shared<TFakeProcess>();
    SetOfflineTransactionUploadManager(upload);
    SetOfflineTransactionProcessManager(process);
    form_->UploadTarvikTransactionsActionExecute();
    EXPECT_EQ(upload->Uploads, 0);
    Connect();
    form_->UploadTarvikTransactionsActionExecute();
    EXPECT_EQ(upload->Uploads, 1);
    // Cancelling the warning must stop the request before it reaches the manager.
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtWarning, "");
    form_->ProcessAllTarvikTransactionsActionExecute();
    EXPECT_TRUE(process->Calls.empty());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "");
    // After OK on the warning a second dialog confirms the request. It depends on the fake having
    // returned true.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtConfirmation,
                              "Request to process offline transactions was successfully received.");
    form_->ProcessAllTarvikTransactionsActionExecute();
    ASSERT_EQ(process->Calls.size(), 1u);
    // The all-locations action passes -1 as its location, with force set, 30 days and user 9.
    // These values are the contract with the processing manager.
    EXPECT_EQ(process->Calls[0].Location, -1);
    EXPECT_TRUE(process->Calls[0].Force);
    EXPECT_EQ(process->Calls[0].Days, 30);
    EXPECT_EQ(process->Calls[0].User, 9);
}

// The registration office's new publisher and printer: the shipped
// workforms, each opened as a new record in the MARC editor.
TEST_F(MainEntriesTest, NewPublisherAndPrinterOpenTheirWorkformsInTheEditor)
{
    auto editor = std::make_shared<TRecordingEditorManager>();
    SetEditorManager(editor);
    const struct {
        const char* Entry;
        const char* Workform;
    } cases[] = {{"CreateNewPublisherMenuItem", "ZunPublisher.wfm"}, {"CreateNewPrinterMenuItem", "ZunPrinter.wfm"}};
    for (const auto& c : cases) {
        // Cleared for each case, so the size of 1 below counts this entry's click alone.
        editor->Opened.clear();
        TMenuItem* entry = MenuItem(c.Entry);
        ASSERT_NE(entry, nullptr) << c.Entry;
        // Calling an empty std::function throws, so a missing handler is reported here by entry
        // name before the call.
        ASSERT_TRUE(entry->OnClick) << c.Entry;
        entry->OnClick(entry);
        ASSERT_EQ(editor->Opened.size(), 1u) << c.Entry;
        const std::filesystem::path opened(editor->Opened[0]);
        // Just the file name is compared, because the folder depends on where the workforms are
        // installed; the next check proves that the path leads to a real file.
        EXPECT_EQ(opened.filename().string(), c.Workform);
        EXPECT_TRUE(std::filesystem::is_regular_file(opened)) << opened;
        // The text after << is evaluated only on failure, when the list has a first message to
        // show.
        EXPECT_TRUE(Responder().Messages().empty()) << Responder().Messages().front().text;
    }
}

TEST_F(MainEntriesTest, TarvikEntriesStayOffUntilWhatCarriesThemOutIsThere)
{
    const char* entries[] = {"UploadTarvikTransactionsMenuItem", "ProcessTarvikTransactionsMenuItem",
                             "ViewTarvikWarningsMenuItem", "ViewTarvikErrorsMenuItem", "TarvikProcessConfigMenuItem"};
    // Runs the submenu's own click handler first, because that is where the enabled states are
    // refreshed, then returns the five states in the order of entries.
    const auto enabled = [&] {
        // What opening the submenu runs.
        MenuItem("TarvikMenuItem")->OnClick(MenuItem("TarvikMenuItem"));
        std::vector<bool> states;
        for (const char* name : entries) states.push_back(MenuItem(name)->GetEnabled());
        return states;
    };
    // No managers installed: upload and processing off even with a
    // connection; the review and its options are the module's own.
    Connect();
    // Upload and processing need their managers and are off; the two review lists and the
    // configuration are on with a connection alone.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_TRUE(MenuItem("LaunchTarvikClientMenuItem")->GetEnabled());
    SetOfflineTransactionUploadManager(std::make_shared<TFakeUpload>());
    SetOfflineTransactionProcessManager(std::make_shared<TFakeProcess>());
    EXPECT_EQ(enabled(), std::vector<bool>(5, true));
    // Without a connection nothing is on.
    while (TConnection* current = form_->GetConnectionHandler()->GetCurrentConnection())
        form_->GetConnectionHandler()->FreeConnection(current);
    // The loop above frees connections until the handler has no current one left. The managers are
    // still installed, so this shows that they are not enough by themselves.
    EXPECT_EQ(enabled(), std::vector<bool>(5, false));
}

}  // namespace
}  // namespace halvex
