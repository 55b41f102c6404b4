// Bound copies' receipts on the real record printer with a recording print
// device, the template chosen in the real "Choose Template" window: only
// bound copies of the chosen titles print, a cancelled choice prints
// nothing, and after a save the copies the builder holds print from the
// saved list on the stand-in server, a copy marked twice once per mark.
#include "client/acqz/binding/binding_receipts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/file_chooser.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/output/record_commands.h"
#include "client/output/receipts/receipt_print_handler.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// One bound copy as a test row. Status decides whether the copy gets a receipt: in these tests 4
// prints, while 2 and 6 are left out. Location is a bare number, which prints as it stands when no
// name is known for it.
struct TReceiptCopy {
    const char* Barcode;
    int32_t Status;
    int32_t Location;
};

// The recording device takes the printer's place, so a test reads back what would have gone to
// paper. All titles of a test go into the one list_, which has to live as long as the title
// pointers taken from it.
class BindingReceiptsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        InstallRecordCommands();
        InstallReceiptPrintHandler();
        device_ = std::make_shared<testing_support::TRecordingPrintDevice>();
        // The fixture keeps its own pointer to the device, so Finished and the texts can be read
        // after the manager has printed.
        RecordPrinter()->SetPrintDevice(device_);
    }
    void TearDown() override
    {
        RemoveRecordCommands();
        TUiTest::TearDown();
    }
    // Queues the answer to the template window, so it has to be called before the manager asks for
    // a template. Pending() at 0 at the end of a test shows that the window did open and took the
    // answer.
    void ChooseTemplate(bool ok)
    {
        Responder().ExpectForm("TFileChooser", [ok](ui::TForm& form) {
            auto& chooser = dynamic_cast<TFileChooser&>(form);
            // The same template is proposed in both cases, so a cancelled choice differs from an
            // accepted one by the button alone.
            EXPECT_EQ(chooser.TemplateCombo->GetText(), "receiptQel.utf");
            (ok ? chooser.OKBtn : chooser.CancelBtn)->Click();
        });
    }
    // Appends a title with its copies to list_ and returns the list's current record. The first
    // test goes on using its first title after adding a second, so it counts on the pointer
    // outlasting a later Append.
    TQelBindingTitleRecord* AddReceiptTitle(const char* name, const std::vector<TReceiptCopy>& copies)
    {
        auto titles = list_.GetTitles();
        titles->Append();
        TQelBindingTitleRecord* title = titles->Current();
        title->SetTitle(name);
        title->SetBibId(41);
        auto bound = title->GetBoundCopies();
        for (const TReceiptCopy& c : copies) {
            bound->Append();
            bound->Current()->SetCopyStatus(c.Status);
            bound->Current()->SetLocation(c.Location);
            // The barcode is written straight into the copy's element under tag 48, while status
            // and location go through setters.
            acq_grs1::WriteText(bound->Current()->GetElement(), 48, c.Barcode);
        }
        return title;
    }
    // Looks for the text inside each printed piece, so "30000" is also found within a longer line.
    // A value split over two pieces would not be found.
    bool Printed(const std::string& text) const
    {
        const auto texts = device_->Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }

    testing_support::TTemporaryUserFolders folders_{"bindingreceipts"};
    std::shared_ptr<testing_support::TRecordingPrintDevice> device_;
    TQelBindingListRecord list_;
};

TEST_F(BindingReceiptsTest, OnlyTheBoundCopiesOfTheChosenTitlesPrint)
{
    ChooseTemplate(true);
    // The 1 makes this a serial list, whose receipts say "Continuation"; the saved-list test
    // passes 0 and reads "Monograph".
    TQelBindingReceiptManager manager(1);
    EXPECT_EQ(manager.GetTemplateName(), "receiptQel.utf");
    TQelBindingTitleRecord* first = AddReceiptTitle("Nature", {{"3920A1", 4, 30000}, {"3920A2", 2, 30000}});
    TQelBindingTitleRecord* second = AddReceiptTitle("Science", {{"3920B1", 4, 31000}, {"3920B2", 6, 31000}});
    manager.PrintTitleReceipts({first, second});
    // Two titles with a receipt each end in one finished print job, not one job per title.
    EXPECT_EQ(device_->Finished, 1);
    EXPECT_TRUE(Printed("3920A1"));
    EXPECT_TRUE(Printed("3920B1"));
    EXPECT_FALSE(Printed("3920A2"));
    EXPECT_FALSE(Printed("3920B2"));
    // Without a location name the number stands; a serial list's receipts are continuations.
    EXPECT_TRUE(Printed("30000"));
    EXPECT_TRUE(Printed("Continuation"));
    EXPECT_EQ(Responder().Pending(), 0u);

    // Titles without a bound copy: nothing prints, no window opens.
    TQelBindingTitleRecord* waiting = AddReceiptTitle("Flora", {{"3920C1", 2, 30000}});
    manager.PrintTitleReceipts({waiting});
    EXPECT_EQ(device_->Finished, 1);
}

// Both ways of printing are tried with an empty template name. The title has a copy of status 4,
// so only the missing template can hold its receipt back.
TEST_F(BindingReceiptsTest, ACancelledTemplateChoicePrintsNothing)
{
    ChooseTemplate(false);
    TQelBindingReceiptManager manager(0);
    EXPECT_EQ(manager.GetTemplateName(), "");
    TQelBindingTitleRecord* title = AddReceiptTitle("Atlas", {{"3920D1", 4, 10000}});
    manager.PrintTitleReceipts({title});
    TBoundCopyListBuilder builder;
    builder.AddCopy(5001);
    manager.PrintBoundCopyReceipts("BL-2026-0005", builder);
    EXPECT_EQ(device_->Finished, 0);
    // The mark is still there: a print that did not happen must not use up the builder's copies.
    EXPECT_TRUE(builder.HasCopies());
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(BindingReceiptsTest, TheSavedListsCopiesPrintOncePerMark)
{
    server::testing::TTestServer server;
    // The user has to be known to the server before the session below logs in.
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession session(server.Port(), "dora", "reasons");
    ASSERT_TRUE(session.IsInitialized());
    ChooseTemplate(true);
    // The manager holds a pointer to the session's connection. Being declared after the session,
    // it is destroyed first.
    TQelBindingReceiptManager manager(0, &session.Connection());
    TBoundCopyListBuilder builder;
    // Three marks for two copies. Printing takes out 5001 and one mark of 5003, so exactly one
    // 5003 is left for the check at the end.
    builder.AddCopy(5003);
    builder.AddCopy(5001);
    builder.AddCopy(5003);
    manager.PrintBoundCopyReceipts("BL-2026-0005", builder);
    EXPECT_EQ(device_->Finished, 1);
    EXPECT_TRUE(Printed("39200000005001"));
    EXPECT_TRUE(Printed("39200000005003"));
    EXPECT_FALSE(Printed("39200000005002"));
    EXPECT_TRUE(Printed("Monograph"));
    // The second mark of 5003 found no second copy: it stays.
    EXPECT_TRUE(builder.ExtractCopy(5003));
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(Responder().Pending(), 0u);
}

}  // namespace
}  // namespace halvex
