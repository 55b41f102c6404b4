// "Create Authority Record(s)" and "Choose Connection" on a real X server
// (run under xvfb-run): a screenshot of each beside the build output, and
// each worked by real keys from the control that has the focus.

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "client/cat/catalogue_services.h"
#include "client/cat/derive/authority_records.h"
#include "client/cat/derive/copy_to_connection_form.h"
#include "client/cat/derive/derive_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/records_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using derive_test::LogInLibrarian;
using derive_test::MakeRecord;
using ui::testing::TKeyScript;

// Searches the form list from its end, so of two visible forms of one class the one later in the
// list is taken. A form that exists but is hidden is passed over.
ui::TForm* VisibleForm(const std::string& className)
{
    const auto& forms = ui::Application().Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->ClassName() == className && (*it)->GetVisible()) return *it;
    return nullptr;
}

// Called from a key script while the dialog is still open, since the form must be visible to be
// found. ASSERT_NE leaves only this function: without the form no picture is taken and the test
// counts as failed, but its body is not ended.
void Shoot(const std::string& className, const std::string& file)
{
    ui::TForm* form = VisibleForm(className);
    ASSERT_NE(form, nullptr) << className;
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << file;
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file)) << file;
}

// Takes the place of the catalogue: a record handed over for editing is kept here, so a test can
// count the created records and read their fields.
class TOpenedRecords : public ICatalogueServices {
public:
    void EditRecord(TPartialPtr<TMARCRec> record) override { opened.push_back(std::move(record)); }
    std::vector<TPartialPtr<TMARCRec>> opened;
};

class DeriveXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal dialog that never gets its closing key would block the test for good; after 90
        // seconds the signal ends the process instead. TearDown cancels it.
        alarm(90);
        folders_.emplace("derivexvfb");
        scope_.emplace('\\', kFormatMARC21);
        opened_ = std::make_shared<TOpenedRecords>();
        SetCatalogueServices(opened_);
        SetConnectionHandler(&handler_);
        record_ = MakeRecord("00000nam a2200000 a 4500",
                             "001 12\n100 1  \\a Garcia Marquez, Gabriel, \\d 1927-\n245 10 \\a Cien anos de soledad\n"
                             "650  0 \\a Families \\z Colombia \\v Fiction.\n700 1  \\a Rabassa, Gregory.");
    }
    // GoogleTest calls this even when SetUp ended early, so each step has to cope with members
    // that were never filled. The handler is withdrawn first because it is a member of the fixture
    // and its address must not stay registered after the test.
    void TearDown() override
    {
        SetConnectionHandler(nullptr);
        SetCatalogueServices(nullptr);
        scope_.reset();
        folders_.reset();
        alarm(0);
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<test::TSettingsScope> scope_;
    std::shared_ptr<TOpenedRecords> opened_;
    TConnectionHandler handler_;
    TPartialPtr<TMARCRec> record_;
};

using DeriveScreenshot = DeriveXvfb;
using DeriveKeyboard = DeriveXvfb;

TEST_F(DeriveScreenshot, BothDialogs)
{
    TKeyScript script;
    script.WaitForWindow("Create Authority Record(s)")
        .Pause(300)
        .Do([] { Shoot("TCreateAuthChoicesDlg", "create_authority_records.png"); })
        .Keys("Escape");
    // Started before the call that opens the dialog, because that call returns only once the
    // dialog has closed; the script has to act in the meantime.
    script.Start();
    TAuthorityBuilder::CreateAuthoritiesFromRecord(record_.get());
    EXPECT_TRUE(script.Finish());
    // Escape leaves the dialog without creating a record, so nothing reached the catalogue.
    EXPECT_TRUE(opened_->opened.empty());

    server::testing::TTestServer first, second;
    TConnection* own = LogInLibrarian(handler_, first.Port(), "halvex");
    LogInLibrarian(handler_, first.Port(), "halvex");
    LogInLibrarian(handler_, second.Port(), "other");
    record_->SetOwner(own);
    TKeyScript choose;
    choose.WaitForWindow("Choose Connection")
        .Pause(300)
        .Do([] { Shoot("TCopyToConnectionForm", "choose_connection.png"); })
        .Keys("Escape");
    choose.Start();
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record_), nullptr);
    EXPECT_TRUE(choose.Finish());
}

TEST_F(DeriveKeyboard, SpaceTicksALineAndEnterCreatesItsRecord)
{
    // The list has the focus on its first line, the 100.
    TKeyScript script;
    // The 245 is not among the lines, so two Downs lead from the 100 over the 650 to the 700.
    // Space ticks that line, Tab moves on to OK and Return presses it.
    script.WaitForWindow("Create Authority Record(s)")
        .ExpectFocus("HeadingsCheckListBox")
        .Keys("Down Down space")
        .Keys("Tab")
        .ExpectFocus("OKButton")
        .Keys("Return");
    script.Start();
    TAuthorityBuilder::CreateAuthoritiesFromRecord(record_.get());
    EXPECT_TRUE(script.Finish());
    // Only the ticked line gives a record; the 100 and the 650 stayed unticked.
    ASSERT_EQ(opened_->opened.size(), 1u);
    // The third line: the 700, as a personal name heading.
    const TMARCTag* heading = opened_->opened[0]->FindTag(100, 0);
    ASSERT_NE(heading, nullptr);
    // The full stop that closes the 700 is not carried into the heading.
    EXPECT_EQ(heading->GetSubfield('a', 0), "Rabassa, Gregory");
}

TEST_F(DeriveKeyboard, DownAndEnterChooseTheSecondConnection)
{
    server::testing::TTestServer first, second;
    TConnection* own = LogInLibrarian(handler_, first.Port(), "halvex");
    LogInLibrarian(handler_, first.Port(), "halvex");
    TConnection* other = LogInLibrarian(handler_, second.Port(), "other");
    record_->SetOwner(own);
    TKeyScript script;
    script.WaitForWindow("Choose Connection").ExpectFocus("ConnectionComboBox").Keys("Down").Keys("Return");
    script.Start();
    // The result must be the login to the second server, although a further login to the first
    // server was made before it.
    EXPECT_EQ(TCopyToConnectionForm::ChooseDestination(*record_), other);
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
