// "Append Label" and "Label Printing Progress" on a real X server (run under
// xvfb-run), logged in to the stand-in server as alice: a screenshot of each
// beside the build output, and the main paths by real keys: Item
// Information's "Append/Print Spine Label" (Alt+I, A), Shift+Tab to the
// copies, 3, Tab, Space, three lines in the label file; and a saved list's
// batch cancelled with Space and its window closed with Space.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_window_links.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/output/labels/spine_label_print_manager.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/label_demo.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Item Information's label entries, as the program installs them.
class TLabelItemLinks : public TNoItemWindowLinks {
public:
    void ShowSpineLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib) override
    {
        TAppendLabelForm::ShowItemSpineLabel(connection, item, bib);
    }
};

// Splitting at LF leaves the CR at the end of each line. A file that cannot be opened gives no
// lines, so a script can poll before the first label is written.
std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class LabelsXvfb : public TItemXvfbTest {
protected:
    LabelsXvfb() : TItemXvfbTest("labelsxvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        // A skip in the base's SetUp returns from that function only, so it has to be tested here
        // before the server is started.
        if (IsSkipped()) return;
        server::testing::TClient::Register();
        InstallItemRecordClass();
        labels_ = server::AddDemoLabelItems(StartServer());
        LogIn({pkGeneral, pkCirculation});
        SetItemWindowLinks(std::make_shared<TLabelItemLinks>());
        // GetLabelFolder makes the folder, which the stream would not do. The file has the spine
        // label's default template name, so it is found without any setting.
        std::ofstream(TLabelFileHandler::GetLabelFolder() + "/LabInput.txt") << "LCCALLBREAKOUT\nc.COPY\n";
    }
    // Also run after a skipped SetUp, so each step has to bear having nothing to undo. The base
    // goes first, while the links and the record class are still installed.
    void TearDown() override
    {
        TItemXvfbTest::TearDown();
        SetItemWindowLinks(nullptr);
        UninstallItemRecordClass();
    }
    static TLabelPrintingProgressForm* Progress() { return Open<TLabelPrintingProgressForm>(); }

    server::TDemoLabelItems labels_;
};

using LabelsScreenshot = LabelsXvfb;
using LabelsKeyboard = LabelsXvfb;

TEST_F(LabelsScreenshot, AppendLabelAndTheProgressWindow)
{
    auto item = MakePartial<TItemRecord>();
    item->SetBarcode(labels_.LabelledBarcode);
    item->SetCopyNumber(12);
    item->SetCallNumber("QA76.73 .J38 1999");
    auto* append = ui::Create<TAppendLabelForm>(&ui::Application());
    append->SetGenerator(std::make_shared<TItemSpineLabelGenerator>(connection_, *item, nullptr));
    append->Preview();
    ASSERT_TRUE(ui::testing::ShowAndWait(*append));
    // Events are handled for a while so that the window is painted before the shot.
    ui::testing::PumpFor(300);
    Shoot(*append, "append_label");
    ui::TComponent::Free(append);

    auto* progress = ui::Create<TLabelPrintingProgressForm>(&ui::Application());
    progress->SetTotal(12);
    progress->SetCurrent(5);
    // The state during an entry: Close is off and only Cancel can be used.
    progress->SetCloseEnabled(false);
    ASSERT_TRUE(ui::testing::ShowAndWait(*progress));
    ui::testing::PumpFor(300);
    Shoot(*progress, "label_printing_progress");
    // The window was never closed, so its OnClose has not freed it.
    ui::TComponent::Free(progress);
}

TEST_F(LabelsKeyboard, ThreeCopiesOfASpineLabelFromItemInformation)
{
    TItemInformationForm* form =
        TItemInformationForm::ShowItem(std::to_string(labels_.Labelled), "128", connection_, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    const std::string file = TLabelFileHandler::GetLabelFolder() + "/SpineLab.txt";
    TKeyScript script;
    script.WaitForWindow("Item Information")
        .WaitFor("the item shown", [form] { return form->GetState() == 1; })
        .Keys("alt+i")
        .Keys("a")
        .WaitForWindow("Append Label")
        .ExpectFocus("AppendLabelButton")
        .Keys("shift+Tab")
        .ExpectFocus("NumOfCopiesEdit")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("AppendLabelButton")
        .Keys("space")
        .WaitFor("three labels in the file", [file] { return FileLines(file).size() == 3; })
        .WaitForWindow("Item Information");
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Six fields have 5 commas between them; the 45 added make 50, so 51 fields with the rest
    // empty. The CR is what FileLines leaves. As the three labels must be the whole file, this
    // also shows that no byte-order-mark line was written.
    const std::string line = "QA,76,.73,.J38,1999,c.12" + std::string(45, ',') + "\r";
    EXPECT_EQ(FileLines(file), (std::vector<std::string>{line, line, line}));
}

TEST_F(LabelsKeyboard, ASavedListsBatchIsCancelledAndItsWindowClosed)
{
    // Enough entries that the batch still runs when the key comes.
    const std::vector<std::pair<std::string, int>> entries(2000, {labels_.LabelledBarcode, 1});
    // An absolute template, so the output lies beside it: "batch.lab" gives "batch.OUT".
    const std::string path = TLabelFileHandler::GetLabelFolder() + "/batch.lab";
    std::ofstream(path) << "BARCODE\n";
    // Kept outside the form, which is gone by the time the test checks it.
    bool cancelled = false;
    TKeyScript script;
    script.WaitForWindow("Label Printing Progress")
        .ExpectFocus("CancelButton")
        .Keys("space")
        .WaitFor("the batch cancelled", [&cancelled] {
            // Copied only while the form is open; without one the last value stands.
            if (TLabelPrintingProgressForm* progress = Progress()) cancelled = progress->IsCancelled();
            return cancelled;
        })
        .ExpectFocus("CloseButton")
        .Keys("space")
        .WaitFor("the window closed", [] {
            TLabelPrintingProgressForm* progress = Progress();
            // A closed form may be released but not yet freed, so either state counts as closed.
            return !progress || progress->IsReleased();
        });
    // The script has to be under way before PrintLabels, since its first Space must arrive in the
    // middle of the batch.
    script.Start();
    TSpineLabelPrintManager(connection_).PrintLabels(entries, path);
    EXPECT_TRUE(script.Finish());
    EXPECT_TRUE(cancelled);
    // The template has one line and each entry asks for one copy, so a full run would write 2000
    // lines. More than none and fewer than 2000 shows that the batch had begun and was cut short.
    const size_t written = FileLines(TLabelFileHandler::GetLabelFolder() + "/batch.OUT").size();
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, entries.size());
}

}  // namespace
}  // namespace halvex
