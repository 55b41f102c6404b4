// The program's label entries against the stand-in server: Item
// Information's and the holdings view's labels open "Append Label" with the
// templates shipped in data/, the saved lists' spine labels run a batch, the
// registration office empties its publisher file, and the patron labels
// count in "Label Printing Progress".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/app/program_server_test_support.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_window_links.h"
#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/shell/window_registry.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/catalogue/label_demo.h"

namespace halvex {
namespace {

using connect_test::TStandInServer;

// Binary mode keeps the \r\n line ends as written, so they can be compared. A file that does not
// exist also reads as an empty string.
std::string ReadLabels(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class LabelServicesServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        labels_ = server::AddDemoLabelItems(server_.Catalogue());
        port_ = server_.Start();
    }
    void TearDown() override
    {
        // Progress windows belong to the application and outlive the run that opened them, so they
        // are freed here. The loop counts down because freeing a component takes it out of the
        // list and would shift the ones after it.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TLabelPrintingProgressForm*>(component)) ui::TComponent::Free(component);
        }
        app_test::TProgramServerTest::TearDown();
    }
    // The test's own data folder holds it (the language fixture's).
    static std::string Labels() { return TLabelFileHandler::GetLabelFolder(); }
    // Queues an answer for the next "Append Label" window: copy its preview lines, then click the
    // append button. It must be called before the code that opens the window. The lines are added
    // to what preview already holds, and preview must live until the window has been answered.
    void ExpectAppend(std::vector<std::string>& preview)
    {
        Responder().ExpectForm("TAppendLabelForm", [&preview](ui::TForm& form) {
            auto& window = dynamic_cast<TAppendLabelForm&>(form);
            for (int i = 0; i < window.PreviewMemo->GetLines().GetCount(); ++i)
                preview.push_back(window.PreviewMemo->GetLines().Get(i));
            ui::testing::Click(window.AppendLabelButton);
        });
    }

    TStandInServer server_;
    server::TDemoLabelItems labels_;
    int port_ = 0;
};

TEST_F(LabelServicesServerTest, TheItemAndHoldingsLabelEntriesAppendWithTheShippedTemplates)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    // The label is made from this record in memory: the call number "PZ7 .S5" splits into PZ, 7
    // and .S5, and copy number 2 becomes the last line, c.2.
    auto item = MakePartial<TItemRecord>();
    item->SetBarcode("39700001");
    item->SetCopyNumber(2);
    item->SetCallNumber("PZ7 .S5");
    std::vector<std::string> preview;
    ExpectAppend(preview);
    GetItemWindowLinks().ShowSpineLabel(connection, *item, nullptr);
    EXPECT_EQ(preview, (std::vector<std::string>{"PZ", "7", ".S5", "c.2"}));
    // The row is padded to a fixed width: four values have 3 commas between them, and 47 more make
    // 50, which is 51 columns with the unused ones empty.
    EXPECT_EQ(ReadLabels(Labels() + "/SpineLab.txt"), "PZ,7,.S5,c.2" + std::string(47, ',') + "\r\n");
    GetItemWindowLinks().ClearSpineLabelFile();
    EXPECT_EQ(ReadLabels(Labels() + "/SpineLab.txt"), "");

    // The holdings view offers its labels now.
    EXPECT_TRUE(GetHoldingsViewServices().OffersLabels());
    server::TIsoRecord iso;
    // In MARC 21 the y in leader position 6 marks a holdings record.
    iso.Leader = "00000ny  a2200000   4500";
    // Subfields h and i hold the two parts of the call number. "QA76.73" splits into QA, 76 and
    // .73, and ".J38" stays whole, which gives the four preview lines expected below.
    iso.Fields.push_back({"852", server::DataField("0 ", {{'h', "QA76.73"}, {'i', ".J38"}})});
    // parsed keeps the record alive; holdings is a plain pointer to the same object and is valid
    // only as long as parsed is.
    TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(iso), "1.2.840.10003.5.10");
    auto* holdings = dynamic_cast<TMARCRec*>(parsed.get());
    ASSERT_NE(holdings, nullptr);
    // Emptied because the next answer appends to it; the first label's four lines would otherwise
    // still be in front.
    preview.clear();
    ExpectAppend(preview);
    GetHoldingsViewServices().AppendSpineLabel(connection, *holdings, nullptr);
    EXPECT_EQ(preview, (std::vector<std::string>{"QA", "76", ".73", ".J38"}));
    // Holdings labels go to a file of their own, in the same 51-column layout as the item labels.
    EXPECT_EQ(ReadLabels(Labels() + "/HoldSpineLab.txt"), "QA,76,.73,.J38" + std::string(47, ',') + "\r\n");

    // The registration office's publisher file is the label module's.
    GetRegistrationOfficeService()->ClearPublisherLabels();
    // Existence is checked directly, because ReadLabels gives the same result for an empty file
    // and an absent one.
    EXPECT_TRUE(std::filesystem::exists(Labels() + "/PubLab.txt"));
    // No queued answer is left over, so both "Append Label" windows really opened.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(LabelServicesServerTest, TheSavedListsLabelsRunOnTheCurrentConnection)
{
    ASSERT_NE(LogIn(port_), nullptr);
    const std::string spine = Labels() + "/saved.lab";
    // A template with a single field, so each label printed is one line holding the barcode.
    std::ofstream(spine) << "BARCODE\n";
    ASSERT_NE(GetSavedListActions(), nullptr);
    // The count of 2 prints the barcode twice. The output lands beside the template under the same
    // name, with the extension OUT.
    GetSavedListActions()->PrintItemLabels(spine, {{labels_.LabelledBarcode, 2}});
    EXPECT_EQ(ReadLabels(Labels() + "/saved.OUT"),
              labels_.LabelledBarcode + "\r\n" + labels_.LabelledBarcode + "\r\n");

    // The patron labels count in the output module's progress window.
    const std::string patrons = Labels() + "/patrons.lab";
    std::ofstream(patrons) << "<NAME>\r\n";
    // Queued before the call, since the message comes up while PrintPatronLabels is running.
    Responder().ExpectMessage(ui::mrOk, "No patron was found for these barcodes:\r\nP-NOBODY");
    GetSavedListActions()->PrintPatronLabels(patrons, {{"P-NOBODY", 1}});
    TLabelPrintingProgressForm* progress = nullptr;
    // Searches the application's components because the print call does not return its window. The
    // total "1" stands for the one barcode in the list.
    for (int i = 0; i < ui::Application().GetComponentCount() && !progress; ++i)
        if (auto* form = dynamic_cast<TLabelPrintingProgressForm*>(ui::Application().GetComponent(i)))
            if (form->TotalCountLabel->GetCaption() == "1") progress = form;
    ASSERT_NE(progress, nullptr);
    // The barcode counts as processed even though no patron was found for it, so the run ends at 1
    // of 1.
    EXPECT_EQ(progress->CurrentCountLabel->GetCaption(), "1");
    EXPECT_EQ(progress->ProcessingLabel->GetCaption(), "Completed Processing:");
    EXPECT_EQ(Responder().Pending(), 0u);
}

// File > Labels' three entries open "Search for Saved List" for their kind
// on the current connection; the program's end takes the window back.
TEST_F(LabelServicesServerTest, TheLabelEntriesOpenTheSavedListWindowOfTheirKind)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        TWindowRequest request;
        request.ClassName = "TSavedListSearchForm";
        request.Kind = kind;
        auto* form = dynamic_cast<TSavedListSearchForm*>(OpenModuleWindow(request));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->GetVisible());
        EXPECT_EQ(form->GetListKind(), kind);
        EXPECT_EQ(form->GetConnection(), connection);
        // Freed before the next round, so that each kind gets a fresh window.
        ui::TComponent::Free(form);
    }
    EXPECT_EQ(Responder().Pending(), 0u);
    // Removes all the program's services to see the window's registration go, then installs them
    // again so that the test ends as it began.
    RemoveProgramServices();
    EXPECT_FALSE(IsWindowRegistered("TSavedListSearchForm"));
    InstallProgramServices();
}

}  // namespace
}  // namespace halvex
