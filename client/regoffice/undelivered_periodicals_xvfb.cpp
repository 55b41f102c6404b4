// The undelivered periodicals window on a real X server over the stand-in
// server: a screenshot with pending titles and a publisher, and by keyboard
// alone from the titles tree: Add, a title, Tab, the volume, Tab, the count,
// Tab into the frame, Chinese and Email by arrows, OK, a recipient typed in
// "Zun Email" and Enter; the letter then sits in the server's outbox.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/output/output_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "server/client_test_support.h"
#include "server/email_service.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Unlike the loopback tests, each test starts a server of its own. Server and folders are
// optionals, so they are made in a chosen order in SetUp and dropped in a chosen order in
// TearDown.
class PeriodicalsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a window or key script hangs, SIGALRM ends the process after 120 seconds; TearDown
        // calls the alarm off.
        alarm(120);
        folders_.emplace("periodicals-xvfb");
        output_test::UseTestMailSettings();
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The publisher records have to be in the catalogue before a test opens the form by a
        // publisher's number.
        server::AddDemoPublisherAuthorities(server_->Catalogue());
        server::SetEmailSettings(server_->Catalogue(), "", false);
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "bob", "builder");
        connection_->RequestParameters(pkGeneral, {});
        handler_.SetCurrentConnection(connection_);
        // The provider captures this fixture, so TearDown must remove it before the fixture goes.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // Repeats until no such window is found, as a test may leave one open. Each pass has to
        // free the form it found, or the loop would not end.
        while (ui::TForm* form = FindFormByClass("TUndeliveredPeriodicalsForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        // Events still waiting for the freed windows are handled while connection and server
        // exist.
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        // The pointer is still null when SetUp ended before the login. The connection is freed
        // before the server it talks to.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using PeriodicalsScreenshot = PeriodicalsXvfb;
using PeriodicalsKeyboard = PeriodicalsXvfb;

TEST_F(PeriodicalsScreenshot, TheWindowWithPendingTitlesAndAPublisher)
{
    // Both titles are added before the form is opened, since the pending list is read only on
    // creation.
    connection_->GetPendingPeriodicalTitles().Add(
        TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle("LETTER Cats Monthly", "v.12", 2));
    connection_->GetPendingPeriodicalTitles().Add(
        TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle("LETTER Birds Weekly", "v.3", 1));
    TUndeliveredPeriodicalsForm* form =
        TUndeliveredPeriodicalsForm::OpenForPublisher(connection_, std::stoll(server::kLotusEnglishNumber));
    // Only the number was passed in, so the name shows that the publisher's record was found
    // through the server.
    EXPECT_EQ(form->ZunRemindersFrame->PublisherNameEdit->GetText(), "Lotus Press");
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Gives the window time to paint before the picture is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/undelivered_periodicals.png"));
}

TEST_F(PeriodicalsKeyboard, AChineseLetterIsEmailedByKeys)
{
    // The converter is a fake that leaves the converted letter in its log folder, where the end of
    // the test reads it.
    wordproc_testing::TFakePrograms fakes(folders_->Root());
    fakes.Converter();
    // The outbox is compared with this number, so messages already there don't matter.
    const size_t before = server::OutboxMessages(server_->Catalogue()).size();
    TUndeliveredPeriodicalsForm::OpenForPublisher(connection_, std::stoll(server::kLotusEnglishNumber));
    // Looks the window up at each use instead of keeping a pointer. Should it be gone, the waiting
    // conditions are just false and nothing freed is read.
    const auto window = [] {
        return dynamic_cast<TUndeliveredPeriodicalsForm*>(FindFormByClass("TUndeliveredPeriodicalsForm"));
    };
    TKeyScript script;
    // The three cells share one editor, so the focus name is TitleCellEdit each time. Tab from the
    // count lands in the letter reference, two more pass the Zun reference and reach the
    // languages. Right moves from English to Chinese, and two Rights go from Print over Save to
    // Email. Return then presses OK, the default button.
    script.WaitForWindow("Generate Letter For Undelivered Periodical")
        .ExpectFocus("TitlesTree")
        .Keys("alt+a")
        .ExpectFocus("TitleCellEdit")
        .Type("LETTER Fish Quarterly")
        .Keys("Tab")
        .ExpectFocus("TitleCellEdit")
        .Type("v.7")
        .Keys("Tab")
        .ExpectFocus("TitleCellEdit")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("LetterRefNoEdit")
        .Keys("Tab Tab")
        .Keys("Right")
        .WaitFor("Chinese chosen",
                 [window] { return window() && window()->ZunRemindersFrame->LanguageRadioGroup->GetItemIndex() == 1; })
        .Keys("Tab")
        .Keys("Right Right")
        .WaitFor("Email chosen",
                 [window] { return window() && window()->ZunRemindersFrame->PSERadioGroup->GetItemIndex() == 2; })
        .Keys("Return")
        .WaitForWindow("Zun Email")
        .ExpectFocus("SendToEdit")
        .Keys("ctrl+a")
        .Type("office@lotus.example")
        .Keys("Return")
        .WaitFor("the letter in the outbox", [this, before] {
            return server::OutboxMessages(server_->Catalogue()).size() == before + 1;
        });
    // The chain above only lists the steps; they are carried out from here on, and Finish gives
    // the result.
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::vector<server::TOutboxMessage> outbox = server::OutboxMessages(server_->Catalogue());
    // An ASSERT, because back() on an empty outbox would be undefined.
    ASSERT_EQ(outbox.size(), before + 1);
    EXPECT_EQ(outbox.back().SendTo, "office@lotus.example");
    EXPECT_EQ(outbox.back().AttachmentName, "ReminderData.rtf");
    ASSERT_NE(window(), nullptr);
    // The window keeps its row after the letter was sent, so the typed values can still be checked
    // one by one.
    ASSERT_EQ(window()->GetTitles().size(), 1u);
    EXPECT_EQ(window()->GetTitles()[0]->GetTitle(), "LETTER Fish Quarterly");
    EXPECT_EQ(window()->GetTitles()[0]->GetVolume(), "v.7");
    EXPECT_EQ(window()->GetTitles()[0]->GetMissingIssueCount(), 3);
    TOdfTextDocument letter;
    ASSERT_TRUE(letter.Open(fakes.Log() + "/converted.odt"));
    // The form was opened with the number of the English record, so this name got into the letter
    // by choosing Chinese, which refilled the publisher's name.
    EXPECT_NE(letter.ContentXml().find("莲花出版社"), std::string::npos) << "the Chinese name from the parallel record";
}

}  // namespace
}  // namespace halvex
