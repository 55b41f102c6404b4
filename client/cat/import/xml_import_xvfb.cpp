// "XML Record Import" on a real X server (run under xvfb-run): a screenshot
// beside the build output, and a run by real keys from the file name edit:
// the path typed, Tab to the element list, "M" for MARCXML, Enter for OK,
// Enter again for the closing message. The record reaches the stand-in
// server and the report lies beside the file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "client/cat/import/xml_import_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture for a real display with its own user folders, server and connection. If SetUp stops
// early, the optional members are empty and connection_ is null, and TearDown allows for both.
class XMLImportXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Key tests can hang while waiting for a window. After 120 seconds the signal ends the
        // process, unless TearDown has called alarm(0) before that.
        alarm(120);
        folders_.emplace("xmlimportxvfb");
        folder_ = folders_->MakeDataFolder("import");
        RegisterExtendedServicesClasses();
        RegisterValidationDiagnosticFormatter();
        SetDiagnosticMessageFormatter([](const IDiagnostic& d) { return FormatDiagnostic(d); });
        SetConnectionHandler(&handler_);
        // The server has to exist before the login, which asks it for its port.
        server_.emplace();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
    }
    void TearDown() override
    {
        SetDiagnosticMessageFormatter(nullptr);
        SetConnectionHandler(nullptr);
        // The connection is freed while the server still runs. The folders go last, after
        // everything that may use files in them.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::string folder_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using XMLImportScreenshot = XMLImportXvfb;
using XMLImportKeyboard = XMLImportXvfb;

TEST_F(XMLImportScreenshot, TheWindow)
{
    // records.xml is never written; the setting only fills the file name box with its folder for
    // the picture.
    TCatalogingRegistryInterface().SetXMLImportFile(folder_ + "/records.xml");
    TCatalogingRegistryInterface().SetXMLImportRecordElement("MARCXML");
    auto* form = ui::Create<TXMLImportForm>(&ui::Application());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Gives the window time to finish drawing before the snapshot is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/xml_import.png"));
    ui::TComponent::Free(form);
}

TEST_F(XMLImportKeyboard, TheTypedFileIsImported)
{
    const std::string path = folder_ + "/keyed.xml";
    std::ofstream(path) << "<collection xmlns=\"http://www.loc.gov/MARC21/slim\"><record>"
                           "<leader>00000nam a2200000 a 4500</leader><datafield tag=\"245\" ind1=\"0\" ind2=\"0\">"
                           "<subfield code=\"a\">Qqkeyedimport</subfield></datafield></record></collection>";
    // Counted before the run, so the check does not depend on how many records the server starts
    // with.
    const size_t before = server_->Catalogue().AllRecords().size();
    auto* form = ui::Create<TXMLImportForm>(&ui::Application());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    TKeyScript script;
    // Both list entries begin with "M", so the script waits until MARCXML is the one chosen before
    // it presses Return. That Return reaches OK as the default button, and the second one answers
    // the message.
    script.WaitForWindow("XML Record Import")
        .ExpectFocus("FileNameEdit")
        .Type(path)
        .Keys("Tab")
        .ExpectFocus("RecordElementComboBox")
        .Type("M")
        .WaitFor("MARCXML chosen", [form] { return form->RecordElementComboBox->GetText() == "MARCXML"; })
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the run ended", [form] { return !form->IsRunning(); });
    script.Start();
    // The steps hold a bare pointer to the form, so it may be freed only after the script has
    // finished.
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "1");
    EXPECT_EQ(server_->Catalogue().AllRecords().size(), before + 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/keyed.log"));
    // The box names the file imported, ready for the next run.
    EXPECT_EQ(form->FileNameEdit->GetText(), path);
    // The test never stores this setting itself, so it shows that a choice made by key is kept
    // like any other.
    EXPECT_EQ(TCatalogingRegistryInterface().GetXMLImportRecordElement(), "MARCXML");
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
