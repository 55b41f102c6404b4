// "Participant Blocks - QEL" on a real X server (run under xvfb-run) over
// the stand-in as dora: a screenshot of both participants' blocks in a
// date range; and by keyboard alone from the window's first control: Tab
// to "Participants", Space; Tab into the list, Space on both entries; Tab
// to "Search", Space; Tab into the list of blocks, Down; Tab to "Create
// Order", Space: the blocked participant's order request opens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/blocks/participant_blocks_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own folders, server and logged-in connection. Google Test calls TearDown even
// when SetUp stops early, so the cleanup has to cope with members that were never filled.
class ParticipantBlocksXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A hung window or key script would block for ever; the alarm signal ends the process
        // after 120 seconds unless TearDown cancels it first.
        alarm(120);
        folders_.emplace("participant-blocks-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        // The handler is installed before the login, which goes through it.
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user has to be in the catalogue before LogIn can use the name and password.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        TParticipantBlocksForm::RegisterWindow();
    }
    void TearDown() override
    {
        // Windows go first, while the connection they were opened with still exists. The inner
        // loop asks again after each Free, so several open windows of one class are all closed.
        for (const char* name : {"TAcqzPORequestForm", "TParticipantBlocksForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        ui::testing::ProcessEvents();
        // Takes back the registration made at the end of SetUp, so it does not outlast the test.
        RegisterWindowFactory("TParticipantBlocksForm", nullptr);
        // The handler is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        SetConnectionHandler(nullptr);
        // The connection is freed while its server still runs; the server and then the folders
        // follow, the reverse of SetUp.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    ui::TForm* OpenModule(const char* className, char pattern, int mode)
    {
        TWindowRequest request;
        request.ClassName = className;
        request.Pattern = pattern;
        request.Mode = mode;
        request.Connection = connection_;
        return OpenModuleWindow(request);
    }
    // Looks the window up afresh on each call and gives null while none is open, which is why the
    // script's conditions test it before use.
    static TParticipantBlocksForm* Window()
    {
        return dynamic_cast<TParticipantBlocksForm*>(FindOpenWindow("TParticipantBlocksForm"));
    }

    // Optional, so that SetUp decides when these are built and TearDown when they are destroyed,
    // not the order of the members.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using ParticipantBlocksScreenshot = ParticipantBlocksXvfb;
using ParticipantBlocksKeyboard = ParticipantBlocksXvfb;

// Drives the form through its members instead of keys: each box is checked and its click handler
// then called directly. The participants box comes before the selections because the list has to
// offer its entries first.
TEST_F(ParticipantBlocksScreenshot, BothParticipantsInADateRange)
{
    TParticipantBlocksForm* form = TParticipantBlocksForm::OpenBlocks(connection_);
    ASSERT_NE(form, nullptr);
    form->ParticipantsCheckBox->SetChecked(true);
    form->ParticipantsCheckBoxClick();
    form->ParticipantsListBox->SetSelected(0, true);
    form->ParticipantsListBox->SetSelected(1, true);
    form->UseDateCheckBox->SetChecked(true);
    form->UseDateCheckBoxClick();
    form->StartDateTimePicker->SetDate(EncodeDate(2026, 11, 1));
    form->StopDateTimePicker->SetDate(EncodeDate(2026, 12, 31));
    form->SearchBtnClick();
    // An assertion that ends the test here, so no picture is saved of a wrong result.
    ASSERT_EQ(form->ParticipantBlocksTree->GetRootNodeCount(), 5);
    form->HeaderClick(5);
    // Focus is set after the header click, so it lands on whichever node is first by then.
    form->ParticipantBlocksTree->SetFocusedNode(form->ParticipantBlocksTree->GetFirst());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Lets pending events run so that the window has painted before the snapshot is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/participant_blocks.png"));
}

// Every control is reached by Tab and its focus checked before the next key, so a changed tab
// order fails at the step where it happens. The waits hold back further keys until the window
// shows the result of the last ones. No date is switched on here, yet the same five blocks are
// expected as in the date range above.
TEST_F(ParticipantBlocksKeyboard, BothParticipantsSearchedAndAnOrderStartedByKeys)
{
    ASSERT_NE(OpenModule("TParticipantBlocksForm", 'F', wmNone), nullptr);
    TKeyScript script;
    script.WaitForWindow("Participant Blocks - QEL")
        .ExpectFocus("UseDateCheckBox")
        .Keys("Tab")
        .ExpectFocus("ParticipantsCheckBox")
        .Keys("space")
        .WaitFor("the participants offered", [] { return Window() && Window()->ParticipantsListBox->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("ParticipantsListBox")
        .Keys("space Down space")
        .WaitFor("both participants chosen",
                 [] {
                     // The first Space takes entry 0, Down moves to entry 1 and the second Space
                     // takes that; both must be selected together, so the move must not drop the
                     // first.
                     return Window() && Window()->ParticipantsListBox->GetSelected(0) &&
                            Window()->ParticipantsListBox->GetSelected(1);
                 })
        .Keys("Tab")
        .ExpectFocus("SearchBtn")
        .Keys("space")
        .WaitFor("the blocks listed", [] { return Window() && Window()->ParticipantBlocksTree->GetRootNodeCount() == 5; })
        .Keys("Tab")
        .ExpectFocus("ParticipantBlocksTree")
        .Keys("Down")
        .WaitFor("a block chosen", [] { return Window() && Window()->SelectedBlock() != nullptr; })
        .Keys("Tab Tab")
        .ExpectFocus("CreateOrderBtn")
        .Keys("space")
        .WaitFor("the order request open", [] {
            // rfind with position 0 is a prefix test, so the caption may go on after these words.
            auto* request = dynamic_cast<TAcqzPORequestForm*>(FindOpenWindow("TAcqzPORequestForm"));
            return request && request->GetVisible() &&
                   request->GetCaption().rfind("Blocked Participant Request", 0) == 0;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Looked up again because the pointer in the last wait is local to it; null here ends the test
    // before the fields are read.
    auto* request = dynamic_cast<TAcqzPORequestForm*>(FindOpenWindow("TAcqzPORequestForm"));
    ASSERT_NE(request, nullptr);
    const IParticipantBlocksResponsePtr block = Window()->SelectedBlock();
    ASSERT_NE(block, nullptr);
    // Order number and participant are compared with the block still selected in the list, which
    // shows that the request was filled from the chosen row.
    EXPECT_EQ(request->OrderNumberEdit->GetText(), block->GetOrderNumber());
    EXPECT_EQ(request->GetParticipantLocation(), block->GetParticipantId());
}

}  // namespace
}  // namespace halvex
