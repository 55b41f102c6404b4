// "View Archive Records" and its "Warning" on a real X server (run under
// xvfb-run): a screenshot of each beside the build output, and the restore
// of the second version by real keys: from the first version (selected when
// the window opens) Down, Tab to Restore, Enter; in "Warning" Tab to the
// check box, Space, Tab to Yes, Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/cat/cat_test_support.h"
#include "client/cat/editor/archive_records_form.h"
#include "client/cat/editor/archive_test_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Runs the window on a real display, with the keys queued in a TKeyScript that plays them while
// the window, and the modal warning on top of it, are open. SetUp starts a server, logs in and
// gives one title two versions, the second with XML; a fake editor keeps the record it is given,
// so a test can tell whether a restore went through. TearDown undoes this in the order of use:
// window, editor, connection, server. The two test suites are aliases of this one fixture.
class ArchiveXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a window waits for a key that never comes, SIGALRM ends the process after 120
        // seconds. TearDown cancels the alarm.
        alarm(120);
        folders_.emplace("archivexvfb");
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        // Hands out the address of a member, so TearDown must set it back to nullptr before the
        // fixture is destroyed.
        SetConnectionHandler(&handler_);
        server_.emplace();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        connection_->RequestParameters(pkGeneral, {});
        handler_.SetCurrentConnection(connection_);
        id_ = archive_test::StoreArchiveTitle(server_->Catalogue(), "First version");
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(archive_test::ReplaceArchiveTitleXml(connection_, id_,
                                                         archive_test::ArchiveMarcXml(id_, "Second version")));
        ASSERT_TRUE(archive_test::ReplaceArchiveTitle(connection_, id_, "Third version"));
        editor_.emplace();
    }
    void TearDown() override
    {
        // SetUp or the test may have stopped early, so window and connection are freed only if
        // they exist. The window goes first because it works over the connection.
        if (form_) ui::TComponent::Free(form_);
        editor_.reset();
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        SetMARCRecordFactory(nullptr);
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    std::optional<cat_test::TFakeCatEditor> editor_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TOPACViewArchiveRecordsForm* form_ = nullptr;
    int64_t id_ = 0;
};

using ArchiveScreenshot = ArchiveXvfb;
using ArchiveKeyboard = ArchiveXvfb;

void SaveShot(ui::TForm* form, const std::string& name)
{
    // A fatal failure leaves this helper only, not the test that called it.
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
}

TEST_F(ArchiveScreenshot, TheWindowAndItsWarning)
{
    form_ = TOPACViewArchiveRecordsForm::ShowArchive(std::to_string(id_), connection_);
    ASSERT_NE(form_, nullptr);
    form_->SetBounds(40, 40, 900, 460);
    TKeyScript script;
    // Down has to reach the second version before Enter, because the first has no XML and would be
    // restored without a warning. The XML tab becoming visible is the sign that the move is
    // complete.
    script.WaitForWindow("View Archive Records")
        .Keys("Down")
        .WaitFor("the second version", [this] { return form_->XMLSheet->GetTabVisible(); })
        .Pause(300)
        .Do([this] { SaveShot(form_, "archive_records.png"); })
        .Keys("Tab Return")
        .WaitForWindow("Warning")
        .Pause(300)
        .Do([] { SaveShot(ui::Screen().GetActiveForm(), "archive_records_warning.png"); })
        .Keys("Escape")
        .WaitForWindow("View Archive Records");
    // The steps are queued before they start: the warning is modal, so code placed after the Enter
    // that opens it couldn't press the keys that close it.
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Esc in the warning is No: nothing opened.
    EXPECT_EQ(editor_->record, nullptr);
}

TEST_F(ArchiveKeyboard, TheSecondVersionIsRestoredPastTheWarning)
{
    form_ = TOPACViewArchiveRecordsForm::ShowArchive(std::to_string(id_), connection_);
    ASSERT_NE(form_, nullptr);
    TKeyScript script;
    // The warning opens with the focus on No, so a hasty Enter refuses. From there one Tab leads
    // to the check box and a second one to Yes.
    script.WaitForWindow("View Archive Records")
        .ExpectFocus("ViewArchiveRecordTree")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("RestoreButton")
        .Keys("Return")
        .WaitForWindow("Warning")
        .ExpectFocus("NoButton")
        .Keys("Tab")
        .ExpectFocus("DontShowCheckBox")
        .Keys("space")
        .Keys("Tab")
        .ExpectFocus("YesButton")
        .Keys("Return")
        .WaitFor("the restored record", [this] { return editor_->record != nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Stops here if the script gave up before a record arrived, since the next line uses the
    // pointer.
    ASSERT_NE(editor_->record, nullptr);
    // The title is the version's, while the server still holds "Third version".
    EXPECT_EQ(editor_->record->FindTag(245, 0)->GetSubfield('a', 0), "Second version");
    EXPECT_TRUE(TCatalogingRegistryInterface().GetSkipMARCEditWithXMLWarning());
    EXPECT_TRUE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id_));
}

}  // namespace
}  // namespace halvex
