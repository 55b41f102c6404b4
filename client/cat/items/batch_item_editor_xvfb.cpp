// The Batch Item Editor on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of each page beside the build output, and
// its main path by real keys from "Item Barcode:": three barcodes each with
// Enter, Ctrl+Tab to the Statuses page, a status and a location, Add to
// Queue, Alt+S; the progress label and the run's Messages window appear.

#include <gtest/gtest.h>

#include "client/cat/items/batch_item_editor.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/std_ctrls.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The base fixture supplies connection_ and the demo data in demo_. This class adds the clean-up
// of an editor that a test leaves open.
class BatchEditorXvfb : public TBatchDemoXvfbTest {
protected:
    BatchEditorXvfb() : TBatchDemoXvfbTest("batchxvfb", {pkGeneral, pkCirculation}) {}
    void TearDown() override
    {
        // A failed ASSERT returns from the test body before its form->Close(), so the editor may
        // still be open here. It is deleted before the base class tears down, because it was
        // opened on connection_.
        if (TBatchItemEditorForm* open = TBatchItemEditorForm::FindOpen()) delete open;
        TBatchDemoXvfbTest::TearDown();
    }
};

TEST_F(BatchEditorXvfb, ScreenshotsOfThePages)
{
    TBatchItemEditorForm* form = TBatchItemEditorForm::Open(connection_);
    ASSERT_NE(form, nullptr);
    // The list is filled directly rather than by keys: this test is about the look of the pages,
    // and the first shot should show rows.
    for (const std::string& barcode : demo_.BookItems) form->ItemIdsListBox->GetItems().Add(barcode);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const char* const names[] = {"batch_item_editor_elements.png", "batch_item_editor_statuses.png",
                                 "batch_item_editor_notes.png"};
    // The page index also picks the file name, so names must follow the order of the tabs and hold
    // one entry for each page visited.
    for (int page = 0; page < 3; ++page) {
        form->PageControl->SetActivePageIndex(page);
        // The page change has to be handled and painted before the snapshot, or the picture could
        // still show the page before it.
        ui::testing::ProcessEvents();
        const ui::TBitmap shot = form->Snapshot();
        ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + names[page]));
        EXPECT_GT(shot.GetWidth(), 600);
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
    }
    form->Close();
}

TEST_F(BatchEditorXvfb, KeysQueueAStatusAndSaveThreeItems)
{
    TBatchItemEditorForm* form = TBatchItemEditorForm::Open(connection_);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Two items and a barcode the server does not know, which the run's Messages window names.
    const std::vector<std::string> three{demo_.BookItems[6], demo_.BookItems[7], "NO-SUCH-ITEM"};
    TKeyScript script;
    script.WaitForWindow("Batch Item Editor").ExpectFocus("ItemIdEdit");
    for (const std::string& barcode : three) script.Type(barcode).Keys("Return");
    // The list takes the unknown barcode unchecked, so the count to wait for is 3, not 2. Each
    // WaitFor holds back the keys after it until the form shows the effect of the earlier ones;
    // without it a key could reach the wrong page or control. The refused item also counts as
    // processed, hence "3 of 3" further down.
    script.WaitFor("three barcodes listed", [form] { return form->ItemIdsListBox->GetItems().GetCount() == 3; })
        .Keys("ctrl+Tab")
        .WaitFor("the Statuses page", [form] { return form->PageControl->GetActivePage() == form->StatusesSheet; })
        .ExpectFocus("AddStatusCombo")
        .Type("M")
        .WaitFor("Missing chosen", [form] { return form->AddStatusCombo->GetText() == "Missing"; })
        .Keys("Tab")
        .ExpectFocus("AddLocationCombo")
        .Type("B")
        .WaitFor("Branch chosen", [form] { return form->AddLocationCombo->GetText() == "Branch Library"; })
        .Keys("Tab")
        .ExpectFocus("AddStatusButton")
        .Keys("space")
        .WaitFor("the command queued", [form] { return form->GetQueue().size() == 1; })
        .Keys("alt+s")
        .WaitFor("the progress label", [form] { return form->ProgressLabel->GetCaption() == "3 of 3 records processed"; })
        .WaitFor("the run's messages", [form] {
            return form->GetRunMessages() && form->GetRunMessages()->GetVisible();
        });
    script.Start();
    script.Finish();
    // The script's last wait has seen this window visible, so the messages are read only after
    // Finish.
    const std::vector<std::string> lines = form->GetRunMessages()->GetMessages();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_NE(all.find("There is a problem with item barcode: NO-SUCH-ITEM."), std::string::npos) << all;
    // Only the first two barcodes name real items; three[2] is the one the server refuses. Each
    // item is read back through a new record manager, so the check rests on what was saved and not
    // on what the editor holds.
    for (int i = 0; i < 2; ++i) {
        auto item = MakePartial<TItemRecord>();
        item->SetBarcode(three[i]);
        TRecordManager reader(SearchConnectionOf(*connection_), std::move(item), std::make_shared<TMessageSink>());
        reader.OpenRecord();
        auto* saved = dynamic_cast<TItemRecord*>(reader.GetRecord());
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->HasStatus(5701)) << three[i];
    }
    // The messages window is reached through the form, so it is closed while the form is still
    // there.
    form->GetRunMessages()->Close();
    form->Close();
}

}  // namespace
}  // namespace halvex
