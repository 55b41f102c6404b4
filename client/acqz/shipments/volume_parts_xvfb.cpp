// "Volume/Parts" on a real X server (run under xvfb-run) over the stand-in:
// a screenshot with one volume chosen of three; and by keyboard alone from
// the list of volumes not received: Shift+Down takes the first two, Tab to
// the add button, Space, Tab to Apply, Enter: the window closes with both
// volumes to receive, each with what is still to come.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shipments/volume_parts_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Volume "1" has one of its two copies in and the others have none, so the copies still to come
// differ, 1 against 2, and a mix-up of the two numbers would show.
std::unique_ptr<TXarAcqzReceiptVolumePartList> ThreeVolumes()
{
    auto list = std::make_unique<TXarAcqzReceiptVolumePartList>();
    list->RemovePart(&list->GetPart(0));
    for (const char* volume : {"1", "2", "3"}) {
        TXarAcqzReceiptVolumeRecord& part = list->AddPart();
        part.Designation = volume;
        part.QuantityOrdered = 2;
        part.QuantityReceived = volume[0] == '1' ? 1 : 0;
    }
    return list;
}

// Logs in through a connection handler and shows the three volumes before a test starts. TearDown
// also runs when SetUp stopped early, which is why it checks the form and the connection before
// freeing them.
class VolumePartsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Ends the process if a test hangs, for instance in a modal window waiting for a key that
        // does not come; TearDown calls the alarm off.
        alarm(120);
        folders_.emplace("volume-parts-xvfb");
        RegisterExtendedServicesClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The server has to be running by now, as its port is asked for here.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        form_ = ui::Create<TVolumePartsForm>(&ui::Application());
        form_->SetConnection(connection_);
        ASSERT_TRUE(form_->ShowParts(ThreeVolumes(), 5015001));
    }
    void TearDown() override
    {
        if (form_) {
            form_->SetVisible(false);
            ui::TComponent::Free(form_);
        }
        // Pending events are worked off while the connection and the server still exist.
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    // Optional, so that SetUp decides when they start and TearDown in which order they end, the
    // server before the folders.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TVolumePartsForm* form_ = nullptr;
};

using VolumePartsScreenshot = VolumePartsXvfb;
using VolumePartsKeyboard = VolumePartsXvfb;

TEST_F(VolumePartsScreenshot, OneVolumeChosenOfThree)
{
    form_->AvailableVolumesTree->SetSelected(form_->AvailableVolumesTree->GetFirst(), true);
    form_->AddVolumeBtnClick();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    // Keeps events running for a while so that the window can be painted before the picture is
    // taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form_->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/volume_parts.png"));
}

TEST_F(VolumePartsKeyboard, TwoVolumesChosenAndAppliedByKeys)
{
    TVolumePartsForm* form = form_;
    TKeyScript script;
    // The waits hold back the next key until the last one has taken effect; otherwise Tab could
    // leave the list before both rows are selected. Three Tabs lead from the add button over the
    // remove button and the right-hand list to Apply, so a change in the order of creation breaks
    // this script.
    script.WaitForWindow("Volume/Parts")
        .ExpectFocus("AvailableVolumesTree")
        .Keys("shift+Down")
        .WaitFor("two volumes selected",
                 [form] { return form->AvailableVolumesTree->GetSelectedNodes().size() == 2; })
        .Keys("Tab")
        .ExpectFocus("AddVolumeBtn")
        .Keys("space")
        .WaitFor("both volumes to receive",
                 [form] { return form->GetToReceive() && form->GetToReceive()->GetCount() == 2; })
        .Keys("Tab Tab Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("Return");
    // Started before ShowModal, which does not return until the script's last key has closed the
    // window.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(form->GetToReceive(), nullptr);
    ASSERT_EQ(form->GetToReceive()->GetCount(), 2);
    EXPECT_EQ(form->GetToReceive()->GetPart(0).Designation, "1");
    // 2 ordered less 1 in leaves 1; for the second volume nothing is in, so 2 remain.
    EXPECT_EQ(form->GetToReceive()->GetPart(0).QuantityReceived, 1);
    EXPECT_EQ(form->GetToReceive()->GetPart(1).Designation, "2");
    EXPECT_EQ(form->GetToReceive()->GetPart(1).QuantityReceived, 2);
}

}  // namespace
}  // namespace halvex
