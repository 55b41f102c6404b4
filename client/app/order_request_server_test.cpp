// The program's ways into the order request window against the stand-in
// server: the acquisitions Orders actions, the acquisitions status frame's
// order, the item window's order, the catalogue's purchase request from a
// record, and the order window's "Copy" and its retrieval again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/app/program_server_test_support.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/protocol/records/marc_rec.h"
#include "client/shell/window_registry.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using connect_test::TStandInServer;

// Runs the windows against an in-process server. SetUp starts it and keeps its port, each test
// logs in on that port, and the two finders then look on the screen for whatever windows a call
// opened, since those calls hand back no window.
class OrderRequestServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        // The base installs the program's services and message table first, so they are in place
        // before a test logs in.
        app_test::TProgramServerTest::SetUp();
        port_ = server_.Start();
    }
    // Frees the order and request windows before the base removes the program's services, so no
    // window outlives what it was opened with. This also clears up after a failed ASSERT, which
    // leaves a test before its own Free.
    void TearDown() override
    {
        // Walks a copy of the list, because freeing a form can change the screen's own list during
        // the loop.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<TAcqzPORequestForm*>(form) || dynamic_cast<TAcqzPO_HdrForm*>(form))
                ui::TComponent::Free(form);
        app_test::TProgramServerTest::TearDown();
    }
    // Released windows are skipped: they can still be listed while they wait to be destroyed, and
    // would spoil the counts.
    static std::vector<TAcqzPO_HdrForm*> OrderWindows()
    {
        std::vector<TAcqzPO_HdrForm*> windows;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPO_HdrForm*>(form); window && !window->IsReleased())
                windows.push_back(window);
        return windows;
    }
    // Gives the first live request window or null, so a test must free one request window before
    // it looks for the next.
    static TAcqzPORequestForm* RequestWindow()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPORequestForm*>(form); window && !window->IsReleased()) return window;
        return nullptr;
    }

    TStandInServer server_;
    int port_ = 0;
};

TEST_F(OrderRequestServerTest, TheOrdersActionsOpenTheRequestWindowInTheirModes)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    struct Case {
        int mode;
        const char* mark;
        const char* caption;
    };
    // The first two cases share wmAdd, so only the mark "copy" can account for their different
    // captions.
    for (const Case& c : std::vector<Case>{{wmAdd, "", "Add PO Request"},
                                           {wmAdd, "copy", "Copy PO Request"},
                                           {wmView, "", "View PO Request"},
                                           {wmUpdate, "", "Update PO Request"},
                                           {wmDelete, "", "Delete PO Request"},
                                           {wmRenew, "", "Renew PO Request"},
                                           {wmCancel, "", "Cancel PO Request"}}) {
        TWindowRequest request;
        request.ClassName = "TAcqzPORequestForm";
        request.Pattern = 'M';
        request.Mode = c.mode;
        // An empty mark is not pushed, so Marks stays empty instead of holding one empty string.
        if (*c.mark) request.Marks.push_back(c.mark);
        request.Connection = connection;
        auto* form = dynamic_cast<TAcqzPORequestForm*>(OpenModuleWindow(request));
        ASSERT_NE(form, nullptr) << c.caption;
        // rfind with position 0 matches only at the start, so text may follow the expected
        // caption.
        EXPECT_EQ(form->GetCaption().rfind(c.caption, 0), 0u) << form->GetCaption();
        EXPECT_EQ(form->GetMode(), c.mode);
        ui::TComponent::Free(form);
    }
}

// One running sequence: each count builds on the windows left open by the steps before it.
TEST_F(OrderRequestServerTest, OtherAreasOpenOrdersThroughTheRequestWindow)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);

    // The status frame's "View PO": by number (context 5001).
    GetAcqStatusWindowService()->OpenPurchaseOrder(nullptr, connection, "AB/100", 1, 5001);
    // ASSERT and not EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(OrderWindows().size(), 1u);
    EXPECT_EQ(OrderWindows().front()->GetOrder()->OrderId, 5001);
    EXPECT_EQ(OrderWindows().front()->GetMode(), 1);
    // The order opens directly, with no live request window left beside it.
    EXPECT_EQ(RequestWindow(), nullptr);

    // The order window's retrieval again shows it in the same window.
    TAcqzPO_HdrForm* window = OrderWindows().front();
    GetOrderWindowLinks().RetrieveOrder(connection, "AB/100", 1);
    ASSERT_EQ(OrderWindows().size(), 1u);
    // The count alone would also hold if a new window had replaced the old one; the same pointer
    // shows that the window was reused.
    EXPECT_EQ(OrderWindows().front(), window);

    // The item window's order.
    GetItemAcquisitionsLookup().OpenPurchaseOrder(connection, "AB/D-03", 1, 5001);
    // The id is 5001 again but the number is AB/D-03, and a second window opens beside the first.
    ASSERT_EQ(OrderWindows().size(), 2u);

    // "Copy": the copy layout with the number it cannot change.
    GetOrderWindowLinks().OpenCopyRequest(connection, "AB/100");
    TAcqzPORequestForm* copy = RequestWindow();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetCopy());
    EXPECT_EQ(copy->OrderNumberEdit->GetText(), "AB/100");
    EXPECT_FALSE(copy->OrderNumberEdit->GetEnabled());
    // Without this, the next RequestWindow() could return the copy window instead of the
    // catalogue's.
    ui::TComponent::Free(copy);

    // The catalogue's purchase request: a new order with the record.
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", "4711");
    GetOPACWindows().OpenPurchaseRequest(connection, *record);
    TAcqzPORequestForm* fromRecord = RequestWindow();
    ASSERT_NE(fromRecord, nullptr);
    // Mode 0 and no copy flag tell this window from the copy layout, which also starts from an
    // existing source.
    EXPECT_EQ(fromRecord->GetMode(), 0);
    EXPECT_FALSE(fromRecord->GetCopy());
    EXPECT_EQ(fromRecord->GetCaption().rfind("Create From Bib Profile", 0), 0u) << fromRecord->GetCaption();
}

}  // namespace
}  // namespace halvex
