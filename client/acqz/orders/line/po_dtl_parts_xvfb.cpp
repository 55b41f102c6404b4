// The order line window's volume and location pages on a real X server
// (run under xvfb-run) over the stand-in's order desk: a screenshot of each
// page; by keyboard alone on the volume page from "Set" (where a
// multi-volume line opens): Space, Tab to the price and 90, Tab to From 3
// and To 5, Tab to Apply and Enter, three volumes at 30.00 each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The program's line window behind the recording links.
class TPartsLineWindowLinks : public order_test::TRecordingOrderWindowLinks {
public:
    // The call is recorded before the real window opens, so a test can still read it from the
    // recorder, while the result handed back is the form's own answer.
    bool OpenLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                  const TOrderLineWindowContext& context) override
    {
        TRecordingOrderWindowLinks::OpenLine(connection, line, order, context);
        return TAcqzPO_DtlForm::OpenForOrderWindow(connection, line, order, context);
    }
};

// Gives each test a server, a logged-in connection, the currency formats and the window links. The
// order in SetUp matters: the log-in needs the server's port, and the parameters and money formats
// are loaded once there is a connection. The handler, the currencies and the links are installed
// globally, two of them as plain pointers to members, so TearDown takes them out again before the
// fixture dies.
class AcqzPODtlPartsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script that loses the focus could wait for good. SIGALRM ends the process after
        // 180 seconds instead, and alarm(0) at the end of TearDown calls it off.
        alarm(180);
        folders_.emplace("po-dtl-parts-xvfb");
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        connection_->RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        // The program's money formats, from the server as program start loads them.
        bool loaded = false;
        TGeneralDataModule::LoadCurrencyFormats(currencies_, loaded);
        InstallSharedCurrencyController(&currencies_);
        links_ = std::make_shared<TPartsLineWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    void TearDown() override
    {
        // The windows go first because they still hold the connection. A line window that closed
        // itself has already set line_ to null through OnClosed, so it is not freed a second time.
        if (line_) ui::TComponent::Free(line_);
        if (header_) ui::TComponent::Free(header_);
        // Events still queued after the windows are freed run here, while the links, the
        // currencies and the connection are all in place.
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Opens the order's first line in the given mode, or gives nullptr when the order can't be
    // fetched or the form refuses. The form gets references into the order, so the order is kept
    // in order_ for as long as the window may be open. After a refusal line_ can still be set,
    // which leaves the form to TearDown.
    TAcqzPO_DtlForm* OpenLine(int64_t orderId, int mode)
    {
        order_ = po_hdr_test::FetchOrder(*connection_, orderId);
        EXPECT_NE(order_, nullptr);
        if (!order_) return nullptr;
        line_ = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
        line_->SetConnection(connection_);
        line_->OnClosed = [this] { line_ = nullptr; };
        if (!line_->OpenLine(order_->GetLines()->GetDetail(0), *order_, false, mode)) return nullptr;
        return line_;
    }
    // Events are pumped first so that the controls are painted before the snapshot. Both checks
    // are EXPECT, so a shot that counts as not drawn is still saved and can be looked at.
    void Shoot(ui::TForm& form, const std::string& name)
    {
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name)) << name;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TCurrencyController currencies_{nullptr};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TPartsLineWindowLinks> links_;
    TPartialPtr<TXarRecAcqzPO> order_;
    TAcqzPO_DtlForm* line_ = nullptr;
    TAcqzPO_HdrForm* header_ = nullptr;
};

using AcqzPODtlPartsScreenshot = AcqzPODtlPartsXvfb;
using AcqzPODtlPartsKeyboard = AcqzPODtlPartsXvfb;

TEST_F(AcqzPODtlPartsScreenshot, TheVolumeAndLocationPages)
{
    TAcqzPO_DtlForm* form = OpenLine(5241, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    Shoot(*form, "po_dtl_volumes.png");
    // The first window has to go before the next OpenLine, which replaces both line_ and the order
    // that this window refers to. TearDown would then free just the second one.
    ui::TComponent::Free(line_);
    line_ = nullptr;
    form = OpenLine(5242, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->LineItemPageControl->SetActivePage(form->LocationsSheet);
    // The change handler is called directly, so the shot does not depend on whether setting the
    // page from code runs it.
    form->LineItemPageControlChange();
    Shoot(*form, "po_dtl_locations.png");
}

TEST_F(AcqzPODtlPartsKeyboard, ThreeVolumesAtASetPriceFromSet)
{
    // The fixture's OpenLine is not used here, because the line's volumes have to be replaced
    // between fetching the order and opening the window.
    order_ = po_hdr_test::FetchOrder(*connection_, 5015);
    ASSERT_NE(order_, nullptr);
    auto empty = std::make_unique<TXarAcqzVolumePartList>();
    // The new list already holds one entry, which is reset to blank. The count of exactly 3 below
    // needs that entry to be filled by the first volume rather than left standing in front of the
    // new ones.
    empty->GetVolumePart(0).Reset();
    order_->GetLines()->GetDetail(0).SetVolumeParts(std::move(empty));
    line_ = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
    line_->SetConnection(connection_);
    line_->OnClosed = [this] { line_ = nullptr; };
    ASSERT_TRUE(line_->OpenLine(order_->GetLines()->GetDetail(0), *order_, false, TAcqzPO_DtlForm::kUpdate));
    // The lambdas below take this pointer by value; line_ itself is cleared when the window
    // closes.
    TAcqzPO_DtlForm* form = line_;
    TKeyScript script;
    // Each ExpectFocus pins one step of the tab order, so a control added or moved between these
    // fields fails the script at that step. From and To may already hold text, and ctrl+a selects
    // it so that the typed number replaces it instead of joining it.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("SetCheckBox")
        .Keys("space")
        .WaitFor("Set checked", [form] { return form->SetCheckBox->GetChecked(); })
        .Keys("Tab")
        .ExpectFocus("VolumeUnitPriceEdit")
        .Type("90")
        .Keys("Tab")
        .ExpectFocus("FromEdit")
        .Keys("ctrl+a")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("ToEdit")
        .Keys("ctrl+a")
        .Type("5")
        .Keys("Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("Return")
        .WaitFor("three volumes", [form] { return form->WorkingVolumes()->Count() == 3; });
    // The script is started before the window is shown and begins by waiting for its title. Finish
    // then tells whether every step went through.
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(form->WorkingVolumes()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(i).VolumeDesignation, std::to_string(3 + i));
        // The set price of 90 is divided by the three volumes: 90 / 3 = 30 each.
        EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(i).GetUnitPrice().GetValue(), TDecimalAmount::Parse("30"));
    }
    // The copies of the line follow the volumes: three volumes of one copy each.
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
}

}  // namespace
}  // namespace halvex
