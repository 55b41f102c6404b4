// "Import Records", "Import Configuration", "Import MARC Orders/Requests"
// and "Import To Purchase Requests" on a real X server (run under xvfb-run): a screenshot of each beside the
// build output, and each one's main path by real keys from the focus it
// opens with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/import/edi_marc_import_form.h"
#include "client/cat/import/oclc_import_configuration_form.h"
#include "client/cat/import/oclc_import_form.h"
#include "client/cat/import/selection_list_import.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Builds one complete record with a leader and a single 245 field whose subfield a holds the
// title. The results can be joined end to end, so a file of two records is simply KeyedTitle(a) +
// KeyedTitle(b).
std::string KeyedTitle(const std::string& title)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"245", server::DataField("10", {{'a', title}})});
    return server::BuildIso(record);
}

// Gives each test its own server, data folder and logged-in connection, and installs the
// process-wide hooks the windows depend on: connection handler, connection provider and diagnostic
// formatter. The hooks point back into the fixture, so TearDown has to clear them before the
// object goes away.
class RecordImportXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window that never closes would hang the whole run. After 180 seconds the default
        // action of SIGALRM ends the process instead; alarm(0) in TearDown cancels it, so each
        // test starts with a fresh limit.
        alarm(180);
        folders_.emplace("recordimportxvfb");
        folder_ = folders_->MakeDataFolder("import");
        RegisterExtendedServicesClasses();
        RegisterValidationDiagnosticFormatter();
        editor_test::RegisterLoopbackRecordClasses();
        SetDiagnosticMessageFormatter([](const IDiagnostic& d) { return FormatDiagnostic(d); });
        SetConnectionHandler(&handler_);
        server_.emplace();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        // The program loads these at login: the institution and its vendors.
        for (int kind : {pkGeneral, pkCirculation, pkAcquisitions}) connection_->RequestParameters(kind, {});
        handler_.SetCurrentConnection(connection_);
        // The lambda reads connection_ through this at each call, so it is valid only while the
        // fixture lives.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // The records of KeyedTitle have nothing but a 245 field. With validation off they go
        // straight to the server and the outcome doesn't depend on validation rules.
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    }
    void TearDown() override
    {
        // An import left running is stopped before its window is freed, and both happen while the
        // connection and the server still exist. A test may therefore leave the window of
        // ShowOCLCImport open.
        if (TOCLCImportForm* form = TOCLCImportForm::GetInstance()) {
            if (!form->IsStopped()) form->StopBtnClick();
            ui::TComponent::Free(form);
        }
        SetDiagnosticMessageFormatter(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        // googletest runs TearDown even when SetUp ended early, so connection_ may still be null
        // here. The connection is given back to its handler before the server it talks to is
        // dropped.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Writes a file into the test's import folder and returns its path. The stream is a temporary,
    // destroyed at the end of its statement, so the content is flushed and closed before a window
    // opens the file. Binary mode keeps the record separators unchanged.
    std::string File(const std::string& name, const std::string& octets)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << octets;
        return path;
    }
    static void Snap(ui::TForm& form, const std::string& name)
    {
        // Gives the window 300 ms of event handling to paint itself before the picture is taken.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        // EXPECT rather than ASSERT, so a picture that fails the check is still saved and can be
        // looked at.
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }
    // Counts the server log lines that carry an import file name. The comparison adds 0 or 1 per
    // line, so a line counts once however often the phrase occurs in it.
    size_t Sent()
    {
        size_t count = 0;
        for (const std::string& line : server_->Log()) count += line.find(" with import file ") != std::string::npos;
        return count;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::string folder_;
    // Optional, so that the server starts in SetUp and can be ended in TearDown at a chosen point,
    // after the connection is gone.
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using RecordImportScreenshot = RecordImportXvfb;
using RecordImportKeyboard = RecordImportXvfb;

// RecordImportScreenshot and RecordImportKeyboard are aliases of one fixture class; they only give
// the tests two suite names to filter by.
TEST_F(RecordImportScreenshot, TheThreeWindows)
{
    TCatalogingRegistryInterface settings;
    // Stored before the window is created, so the picture can show counters other than zero: 12
    // records, 11 successes and 1 database error.
    settings.SetOCLCImportRecordCount(12);
    settings.SetOCLCImportSuccessCount(11);
    settings.SetOCLCImportDatabaseErrorsCount(1);
    TOCLCImportForm* import = TOCLCImportForm::ShowOCLCImport();
    ASSERT_TRUE(ui::testing::ShowAndWait(*import));
    Snap(*import, "oclc_import.png");

    auto* configuration = ui::Create<TOCLCImportConfigurationForm>(import);
    ASSERT_TRUE(ui::testing::ShowAndWait(*configuration));
    Snap(*configuration, "oclc_import_configuration.png");
    ui::TComponent::Free(configuration);

    auto* orders = ui::Create<TEDIMARCImportForm>(&ui::Application(), connection_);
    ASSERT_TRUE(ui::testing::ShowAndWait(*orders));
    Snap(*orders, "edi_marc_import.png");
    ui::TComponent::Free(orders);
}

TEST_F(RecordImportKeyboard, SpaceOnStartStartsTheRunAndStopsIt)
{
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportExportFile(File("export.dat", KeyedTitle("Qqkeyedone") + KeyedTitle("Qqkeyedtwo")));
    settings.SetAddImportFilenameToRecord(true);
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    TKeyScript script;
    // The same key on the same button first starts and then stops the run. The wait asks for both
    // records sent and the run still on, so the second space is sure to find something to stop.
    script.WaitForWindow("Import Records")
        .ExpectFocus("StartBtn")
        .Keys("space")
        .WaitFor("both records sent", [&] { return Sent() == 2 && !form->IsStopped(); })
        .WaitForWindow("Import Records")
        .ExpectFocus("StartBtn")
        .Keys("space")
        .WaitFor("the run stopped", [form] { return form->IsStopped(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "2");
    EXPECT_EQ(form->StartBtn->GetCaption(), "Start");
    // The count must reach the stored settings as well as the label.
    EXPECT_EQ(TCatalogingRegistryInterface().GetOCLCImportRecordCount(), 2);
}

TEST_F(RecordImportKeyboard, TheConfigurationIsTypedAndChosenByLetters)
{
    // This file is never created: the window is expected to accept a name whose file doesn't exist
    // yet.
    const std::string name = folder_ + "/copied-UNIM-1.dat";
    auto* form = ui::Create<TOCLCImportConfigurationForm>(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Import Configuration")
        .ExpectFocus("FileNameEdit")
        .Keys("ctrl+a")
        .Type(name)
        .Keys("Tab")
        .ExpectFocus("CharacterSetComboBox")
        .Type("M")
        .WaitFor("MARC-8 chosen", [form] { return form->CharacterSetComboBox->GetText() == "MARC-8"; })
        .Keys("Tab")
        .ExpectFocus("FormatComboBox")
        .Type("I")
        .WaitFor("ISSN MARC chosen", [form] { return form->FormatComboBox->GetText() == "ISSN MARC"; })
        .Keys("Return");
    // ShowModal doesn't return until the window closes, so the script has to be started before it.
    // The last key, Return, is what ends the modal loop with mrOk.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    const TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.GetOCLCImportExportFile(), name);
    // The character set is kept as the text "5", not as the name "MARC-8" shown in the list.
    EXPECT_EQ(settings.GetOCLCImportCharacterSetByIndex(), "5");
    EXPECT_EQ(settings.GetImportRecordFormat(), 0);
    ui::TComponent::Free(form);
}

TEST_F(RecordImportKeyboard, TheOrderFileIsTypedAndImportedWithEnter)
{
    const std::string path = File("vendor.mrc", KeyedTitle("Qqkeyedorder"));
    TKeyScript script;
    script.WaitForWindow("Import MARC Orders/Requests")
        .ExpectFocus("FileNameEdit")
        .Type(path)
        .Keys("Tab")
        .ExpectFocus("CharacterSetComboBox")
        .Type("M")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Escape");
    // Started before the window opens, because the script is what types into it and closes it.
    script.Start();
    TEDIMARCImportForm::ShowEDIMARCImport(connection_);
    EXPECT_TRUE(script.Finish());
    const std::vector<server::TImportedOrder> orders = server::ImportedOrders(server_->Catalogue());
    // ASSERT, because the lines below index the first element. The script sets only the file and
    // the character set, so Workflow and Destination are the values the window sends when nobody
    // touches them.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].Workflow, 1);
    EXPECT_EQ(orders[0].Destination, 1);
}

TEST_F(RecordImportScreenshot, TheSelectionListImport)
{
    auto* selection = ui::Create<TPurchaseRequestImportForm>(&ui::Application(), connection_);
    ASSERT_TRUE(ui::testing::ShowAndWait(*selection));
    Snap(*selection, "selection_list_import.png");
    ui::TComponent::Free(selection);
}

TEST_F(RecordImportKeyboard, TheSelectionListIsImportedFromTheVendorListWithEnter)
{
    const std::string path = std::string(HALVEX_SOURCE_DIR) + "/server/demo/selection-list.mrc";
    TKeyScript script;
    // "A" picks the vendor by its first letter, and the category stays as the window set it. From
    // IsNewCheckBox six Tabs pass three more cases, the mask box and the character set to reach
    // the file name; a change to SetTabOrder changes that count. Return presses the default Import
    // button, and Escape at the question about another file lets the window close.
    script.WaitForWindow("Import To Purchase Requests")
        .ExpectFocus("VendorComboBox")
        .Type("A")
        .Keys("Tab")
        .ExpectFocus("CategoryComboBox")
        .Keys("Tab")
        .ExpectFocus("IsNewCheckBox")
        .Keys("space")
        .Keys("Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("FileNameEdit")
        .Type(path)
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Escape");
    script.Start();
    TPurchaseRequestImportForm::Execute(connection_);
    EXPECT_TRUE(script.Finish());
    // The one new title of the list asked for a request of the vendor typed.
    size_t requested = 0;
    for (const std::string& line : server_->Log()) requested += line.find(" to purchase request ") != std::string::npos;
    EXPECT_EQ(requested, 1u);
    // Read after Execute has returned and the window is gone, so these values come from what the
    // import stored.
    const TPurchaseRequestImportRegistry kept;
    EXPECT_EQ(kept.ReadVendor(), "Acme Library Supply");
    EXPECT_TRUE(kept.ReadIsNew());
    EXPECT_FALSE(kept.ReadIsDiscarded());
}

// Editors that come up as the program's do: a window shown and the
// keyboard asked for its record's text. The second waits until all of the
// word has been typed, so that every key arrives while the run goes on.
class TKeyedEditors : public IEditorManager {
public:
    explicit TKeyedEditors(std::function<bool()> typed) : typed_(std::move(typed)) {}
    ~TKeyedEditors() override
    {
        // The windows belong to this object as well as being shown. By the time it is destroyed
        // the test has already freed the search window, so typed_, which reads that window's edit,
        // must not be called here.
        for (ui::TForm* window : Windows) ui::TComponent::Free(window);
    }
    void CancelModLock(TMARCRec&) override {}
    void EditRecord(TPartialPtr<TMARCRec>, TConnection*, bool) override
    {
        auto* window = ui::Create<ui::TForm>(&ui::Application());
        window->SetCaption("MARC Editor");
        auto* text = new ui::TEdit(window);
        text->SetName("RecordEdit");
        window->SetColumnLayout().Add(text);
        window->Show();
        // Asks for the keyboard on purpose: this is the focus request that must not draw keys away
        // from the window being typed in.
        text->SetFocus();
        Windows.push_back(window);
        Texts.push_back(text);
        // The window is already in the list, so 2 means this is the second call. The first call
        // returns at once, which lets the script see an open editor and type the rest.
        if (Windows.size() == 2) ui::testing::WaitUntil(typed_);
    }
    // Windows and Texts run in parallel: Texts[i] is the edit inside Windows[i] and is freed with
    // it.
    std::vector<ui::TForm*> Windows;
    std::vector<ui::TEdit*> Texts;

private:
    std::function<bool()> typed_;
};

// The librarian types in another window while the run opens editors and
// its message window: every key stays in the window it was typed in.
TEST_F(RecordImportKeyboard, KeysTypedElsewhereStayThereWhileTheRunOpensWindows)
{
    auto* search = ui::Create<ui::TForm>(&ui::Application());
    search->SetCaption("Search");
    auto* term = new ui::TEdit(search);
    term->SetName("TermEdit");
    search->SetColumnLayout().Add(term);
    const std::string word = "qqtypedword";
    auto editors = std::make_shared<TKeyedEditors>([&] { return term->GetText().size() >= word.size(); });
    SetEditorManager(editors);
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportSaveRecordsToDatabase(false);
    settings.SetOCLCImportOpenRecordsInMARCEditor(true);
    settings.SetOCLCImportCharacterSetByIndex("6");
    const std::string cut = KeyedTitle("Qqcut short");
    // Half a record is placed between the second and the third. Four whole records remain, which
    // is why four editors are expected below, and the run must also have something to show in its
    // message window.
    settings.SetOCLCImportExportFile(File("export.dat", KeyedTitle("Qqone") + KeyedTitle("Qqtwo") +
                                                          cut.substr(0, cut.size() / 2) + KeyedTitle("Qqthree") +
                                                          KeyedTitle("Qqfour")));
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Shown after the import window, so that the keyboard is in TermEdit when the script begins.
    ASSERT_TRUE(ui::testing::ShowAndWait(*search));
    TKeyScript script;
    script.WaitForWindow("Search")
        .ExpectFocus("TermEdit")
        .Type(word.substr(0, 4))
        .WaitFor("the first editor open", [&] { return !editors->Windows.empty(); })
        .Type(word.substr(4));
    script.Start();
    // The first four letters, "qqty", must be in before the run starts. The run is then started by
    // a direct call, since clicking or pressing the button would move the focus out of the search
    // window.
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return term->GetText().size() >= 4; }));
    form->StartBtnClick();
    EXPECT_TRUE(script.Finish());
    // Leaves time for late keys or focus changes to arrive before the texts and the active window
    // are compared.
    ui::testing::PumpFor(200);
    EXPECT_EQ(term->GetText(), word);
    ASSERT_EQ(editors->Texts.size(), 4u);
    for (ui::TEdit* text : editors->Texts) EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(ui::Screen().GetActiveForm(), search);
    ASSERT_NE(form->GetRunMessages(), nullptr);
    EXPECT_TRUE(form->GetRunMessages()->GetVisible());
    // The run is stopped first, so no further record can reach the editor manager while it is
    // being taken away.
    form->StopBtnClick();
    SetEditorManager(nullptr);
    ui::TComponent::Free(search);
}

}  // namespace
}  // namespace halvex
