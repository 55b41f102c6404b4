// Spine labels against the stand-in server: an item's tokens filled from the
// item, its title and the library's parameters; a serial issue's units
// worded through its holdings record's pattern; and a saved list's batch,
// with an unknown barcode and with Cancel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/cat/items/item_loopback_test_support.h"
#include "client/cat/items/item_record.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/output/labels/spine_label_print_manager.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/holdings_records.h"
#include "server/catalogue/label_demo.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Clicks Cancel of the progress window at the first message pump that finds
// one: the batch's first server exchange.
class TCancelClicker : public ui::TForm {
public:
    // The one message this form answers itself; the test posts it once before the batch starts.
    static constexpr unsigned kClick = 0x8000 + 71;
    explicit TCancelClicker(ui::TComponent* owner) : ui::TForm(owner) {}
    void MessageHandler(ui::TMessage& message) override
    {
        // All other messages keep the base form's handling.
        if (message.Msg != kClick) return ui::TForm::MessageHandler(message);
        // PrintLabels creates its progress window with the application as owner, so the window is
        // among these components once the batch has begun.
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* progress = dynamic_cast<TLabelPrintingProgressForm*>(ui::Application().GetComponent(i))) {
                // Returning without posting again means Cancel is clicked once.
                ui::testing::Click(progress->CancelButton);
                return;
            }
        // No progress window yet: the message is posted again, so the search is repeated at a
        // later pump until the window exists.
        PostMessage(kClick);
    }
};

// Runs PrintLabels against one server shared by the suite and reads back the label file it wrote.
// The demo records are added once and kept in static members, while each test has its own
// temporary folder and its own login. A test writes its template with Template("x", ...) and gets
// the rows with OutputLines("x"), so tests that use different names do not mix their output.
class SpineLabelLoopbackTest : public TItemLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        server::TCatalogue& catalogue = StartServer();
        labels_ = server::AddDemoLabelItems(catalogue);
        issues_ = server::AddDemoSerialIssues(catalogue);
        // The collection codes with a prefix.
        server_->Parameters().LoadText("0 23 tree [3 \"LOC\" \"Local history\" \"LH\"]", "label test");
    }
    void SetUp() override
    {
        // The base fixture comes first; the folder must exist before the settings below are opened
        // inside it.
        TItemLoopbackTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        // The settings object is a singleton that outlives a test, so each test points it at its
        // own folder again.
        TSingleton<THalvexIniFile>::Instance().Open(folders_.Root() + "/config/");
        alice_ = Login("alice");
    }
    void TearDown() override
    {
        // Walks from the end, because a freed component leaves the application's list and the
        // indices still to be visited must stay valid. The windows belong to the application and
        // not to the test, so without this a later test's Progress() could find an old one.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TLabelPrintingProgressForm*>(component) || dynamic_cast<TMsgDispForm*>(component) ||
                dynamic_cast<TCancelClicker*>(component))
                ui::TComponent::Free(component);
        }
        TItemLoopbackTest::TearDown();
    }

    // A template beside the test's files; its labels go to "<name>.OUT".
    std::string Template(const std::string& name, const std::string& text)
    {
        const std::string path = folders_.Root() + "/" + name + ".lab";
        // Binary mode keeps the line breaks as the test gives them. The unnamed stream closes at
        // the end of the statement, so the template is complete on disk before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> OutputLines(const std::string& name)
    {
        // A label file that was never written gives an empty list, not an error.
        std::ifstream file(folders_.Root() + "/" + name + ".OUT", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            // getline removes the LF only; dropping the CR as well lets the expected rows be
            // written without line ends.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static TLabelPrintingProgressForm* Progress()
    {
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TLabelPrintingProgressForm*>(ui::Application().GetComponent(i)))
                if (!form->IsReleased()) return form;
        return nullptr;
    }
    static std::string IssueBarcode(int number)
    {
        char barcode[32];
        // Fixed prefix, holdings number padded to six digits, issue number padded to two: holdings
        // 42 and issue 1 give "396200004201". The cast makes the argument match %lld whatever the
        // width of the number's type.
        std::snprintf(barcode, sizeof barcode, "3962%06lld%02d", static_cast<long long>(issues_.Holdings), number);
        return barcode;
    }

    // Made anew for each test, unlike the two static members below, which SetUpTestSuite fills
    // once.
    testing_support::TTemporaryUserFolders folders_{"spine-labels"};
    static inline server::TDemoLabelItems labels_;
    static inline server::TDemoSerialIssues issues_;
};

TEST_F(SpineLabelLoopbackTest, TheItemsTokensComeFromTheItemTheTitleAndTheParameters)
{
    // Each token with the value it must give. The order matters, as the template and the expected
    // fields are both built from this list.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CALL", "QA76.73 .J38 1999"},
        {"COPYZEROPAD", "012"},
        {"LOC", "Main Library"},
        {"ABBREVLOC", "MAIN"},
        {"CODE", "Book"},
        {"COLLECTIONCODE", "Local history"},
        {"PREFIXCOLLECTIONCODE", "LH"},
        {"NON-PARAMETERIZED", "Oversize shelf"},
        {"ITEMCALL", "LBL 42 .A1"},
        {"ACCESSION", "ACC-2020-0012"},
        {"AV-ACCESSION", "AV 77"},
        // The server numbers its records in their 001.
        {"BIB-ID", std::to_string(labels_.Title)},
        {"AUTHOR", "Lindqvist"},
        {"FULL-AUTHOR", "Lindqvist, Maja,"},
        {"TITLE", "Spine labels in practice. Maja Lindqvist."},
        {"VERBOSE-TITLE", "Spine labels in practice. Part 2, Call numbers /"},
        {"UNIFORM-TITLE", "Spine labels."},
        {"PHYSICAL-DESCRIPTION-EXTENT", "xii, 240 p. 1 folded map"},
        {"NOTECONTENTS", "Shelving -- Label printers"},
        {"NOTESTMT", "Maja Lindqvist"},
        {"NOTEURI", "https://labels.example.org/505"},
        // A lower-case word is no token.
        {"call", "call"},
    };
    std::string text;
    std::vector<std::string> values;
    for (const auto& [token, value] : cases) {
        // One token to a template line, so each value becomes a field of its own in the label's
        // row.
        text += token + "\n";
        values.push_back(value);
    }
    TSpineLabelPrintManager(Connection()).PrintLabels({{labels_.LabelledBarcode, 1}}, Template("tokens", text));
    const std::vector<std::string> lines = OutputLines("tokens");
    // Stops here when the row is missing, since lines[0] is read next; the batch's messages are
    // printed to show why.
    ASSERT_EQ(lines.size(), 1u) << "messages: " << ::testing::PrintToString(MessageLines());
    // The expected row is joined by LabelFileLine, so this compares the values without spelling
    // out how fields are joined.
    EXPECT_EQ(lines[0], TAppendLabelForm::LabelFileLine(values, false));
    // A copy without a call number takes its title's 099.
    TSpineLabelPrintManager(Connection()).PrintLabels({{labels_.UncalledBarcode, 1}}, Template("uncalled", "LCCALLBREAKOUT\n"));
    // The call number "QA76.9 .L33 2020" breaks into five label lines, which become five
    // comma-separated fields of one row.
    EXPECT_EQ(OutputLines("uncalled"), (std::vector<std::string>{"QA,76,.9,.L33,2020"}));
}

TEST_F(SpineLabelLoopbackTest, ASerialIssueIsWordedThroughItsHoldingsPattern)
{
    // Three template lines give three fields. The last keeps only its "|" because the tokens on
    // both sides of it are empty.
    const std::string path = Template("issue", "CALL\nENUMCHRONBREAKOUT\nTITLE|BIB-ID\n");
    // Two entries of one label each give two rows, in the order of the list.
    TSpineLabelPrintManager(Connection()).PrintLabels({{IssueBarcode(1), 1}, {IssueBarcode(2), 1}}, path);
    // The second issue has no values yet: its pattern gives only the blanks.
    // An item under a holdings record has no title data.
    EXPECT_EQ(OutputLines("issue"),
              (std::vector<std::string>{"Z 692 .S5,v. 12 no. 3  Mar. 2005,|", "Z 692 .S5,  ,|"}));
}

TEST_F(SpineLabelLoopbackTest, ABatchCountsItsLabelsAndListsTheBarcodesNotFound)
{
    // The lower-case "c." is plain text and stays in front of the copy number, as in "c.12".
    const std::string path = Template("batch", "CALL\nc.COPY\n");
    TSpineLabelPrintManager(Connection())
        .PrintLabels({{labels_.LabelledBarcode, 2}, {"39799999999", 1}, {labels_.UncalledBarcode, 3}}, path);
    // The barcode in the middle adds no row, and the entry after it is still printed.
    EXPECT_EQ(OutputLines("batch"),
              (std::vector<std::string>{"QA76.73 .J38 1999,c.12", "QA76.73 .J38 1999,c.12", "QA76.9 .L33 2020,c.1",
                                        "QA76.9 .L33 2020,c.1", "QA76.9 .L33 2020,c.1"}));
    TLabelPrintingProgressForm* progress = Progress();
    ASSERT_NE(progress, nullptr);
    // Labels appended, 2 + 3 = 5, against labels asked for, 2 + 1 + 3 = 6: the total is summed
    // before any barcode is looked up.
    EXPECT_EQ(progress->CurrentCountLabel->GetCaption(), "5");
    EXPECT_EQ(progress->TotalCountLabel->GetCaption(), "6");
    EXPECT_EQ(progress->ProcessingLabel->GetCaption(), "Completed Processing:");
    // Once the last entry is done there is nothing left to cancel, and only Close remains usable.
    EXPECT_FALSE(progress->CancelButton->GetEnabled());
    EXPECT_TRUE(progress->CloseButton->GetEnabled());
    EXPECT_EQ(progress->GetActiveControl(), progress->CloseButton);
    // One Messages window for the batch, naming what went wrong.
    EXPECT_EQ(MessageLines(), (std::vector<std::string>{GetUnitMessage("TAPISearch", "TASNoHits")}));
    // Close frees the window.
    ui::testing::Click(progress->CloseButton);
    ui::Application().Idle();
    EXPECT_EQ(Progress(), nullptr);
}

TEST_F(SpineLabelLoopbackTest, CancelSkipsTheEntriesNotYetStarted)
{
    const std::string path = Template("cancelled", "BARCODE\n");
    // Owned by the application, so TearDown finds and frees it.
    auto* clicker = ui::Create<TCancelClicker>(&ui::Application());
    // Posted before the progress window exists; it is handled when the batch pumps messages.
    clicker->PostMessage(TCancelClicker::kClick);
    TSpineLabelPrintManager(Connection())
        .PrintLabels({{labels_.LabelledBarcode, 2}, {labels_.UncalledBarcode, 1}}, path);
    // The entry under way when Cancel came is finished.
    EXPECT_EQ(OutputLines("cancelled"),
              (std::vector<std::string>{labels_.LabelledBarcode, labels_.LabelledBarcode}));
    TLabelPrintingProgressForm* progress = Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->ProcessingLabel->GetCaption(), "Cancelled Processing:");
    // Two of the three labels asked for; the count stays where the batch stopped.
    EXPECT_EQ(progress->CurrentCountLabel->GetCaption(), "2");
    EXPECT_EQ(progress->GetActiveControl(), progress->CloseButton);
    // Nothing went wrong: no Messages window stays.
    EXPECT_TRUE(MessageLines().empty());
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The issn profile's general parameter 141 is 1: a new label file starts
// with the byte order mark's line, and so does a cleared one.
TEST_F(SpineLabelLoopbackTest, TheIssnProfilesFilesStartWithTheByteOrderMark)
{
    // A second login beside the fixture's alice, held to the end of the test because the raw
    // pointer below refers to its connection.
    auto iris = Login("iris", "register");
    TConnection* connection = &iris->Connection();
    // Parameters are now looked up over this user's connection, so that the profile's own setting
    // applies.
    SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    const std::string path = Template("issn", "BARCODE\n");
    TSpineLabelPrintManager(connection).PrintLabels({{labels_.LabelledBarcode, 1}}, path);
    // The mark has a row to itself, ahead of the first label.
    EXPECT_EQ(OutputLines("issn"), (std::vector<std::string>{"\xEF\xBB\xBF", labels_.LabelledBarcode}));
    TLabelFileHandler::EmptyLabelFile(folders_.Root() + "/issn.OUT");
    // Clearing removes the label but leaves the mark's row in place.
    EXPECT_EQ(OutputLines("issn"), (std::vector<std::string>{"\xEF\xBB\xBF"}));
    // The provider captured a pointer into iris, which is destroyed when the test ends, so it must
    // be withdrawn first.
    SetCurrentConnectionProvider(nullptr);
}

}  // namespace
}  // namespace halvex
