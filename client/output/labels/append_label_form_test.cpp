// "Append Label" headless: the label file's line (quotes, commas, padding),
// the number of copies and its key filter, what each opener previews, pads
// and writes, and Print Immediately on a recording printer and into a PDF
// file read back with pdftotext.

#include "client/output/labels/append_label_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/cat/items/item_record.h"
#include "client/output/labels/label_test_support.h"
#include "client/output/output_test_support.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/font_manager.h"
#include "utilities/singleton.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using server::DataField;

// Gives each test a settings file, a labels folder and one item of its own, all under a temporary
// folder. Templates are written with Template, the expected window is registered with
// ExpectWindow, and then an opener is called and its file read.
class AppendLabelTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        // PrintLabel takes its font from this file, so it is opened in the temporary folder before
        // a window is made.
        TSingleton<THalvexIniFile>::Instance().Open(folders_.Root() + "/config/");
        std::filesystem::create_directories(Labels());
        item_->SetBarcode("39700001");
        // Copy number 2 shows up as 002 where the template asks for zero padding.
        item_->SetCopyNumber(2);
        item_->SetCallNumber("PZ7 .S5");
    }
    void TearDown() override
    {
        // The device is shared by the whole program. Without this the next test would print on
        // this test's recorder.
        TAppendLabelForm::SetPrintDevice(nullptr);
        connection_.reset();
        TUiTest::TearDown();
    }
    std::string Labels() const { return folders_.DataFolder() + "/labels"; }
    // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at
    // the end of the statement, so the template is complete before an opener reads it.
    void Template(const std::string& name, const std::string& text)
    {
        std::ofstream(Labels() + "/" + name, std::ios::binary) << text;
    }
    // The window an opener shows: its preview lines and pad flag, then the
    // button named is clicked.
    void ExpectWindow(std::vector<std::string>& preview, bool& pad, const std::string& copies = "1",
                      bool append = true)
    {
        // Must be registered before the opener is called, since the opener does not return until
        // the window closes. The handler runs after this method has returned: copies and append
        // are held by value, while preview and pad refer to the caller's variables.
        Responder().ExpectForm("TAppendLabelForm", [&preview, &pad, copies, append](ui::TForm& form) {
            auto& window = dynamic_cast<TAppendLabelForm&>(form);
            // Lines are added to what preview already holds, so a test that opens a second window
            // clears it first.
            for (int i = 0; i < window.PreviewMemo->GetLines().GetCount(); ++i)
                preview.push_back(window.PreviewMemo->GetLines().Get(i));
            pad = window.GetPadLines();
            EXPECT_EQ(window.GetActiveControl(), window.AppendLabelButton);
            // Set before the click, because the append reads the number of copies from the edit.
            window.NumOfCopiesEdit->SetText(copies);
            if (append)
                ui::testing::Click(window.AppendLabelButton);
            else
                window.SetModalResult(ui::mrCancel);
        });
    }

    // Declared first and so destroyed last, after the connection and the item.
    testing_support::TTemporaryUserFolders folders_{"append-label"};
    std::unique_ptr<label_test::TParameter141Connection> connection_;
    TPartialPtr<TItemRecord> item_ = MakePartial<TItemRecord>();
};

// Checks quoting and padding on the static method, without a window or a file.
TEST_F(AppendLabelTest, TheLabelFilesLine)
{
    const struct {
        std::vector<std::string> Lines;
        bool Pad;
        std::string Line;
    } cases[] = {
        {{"PZ7", ".S5", "002"}, false, "PZ7,.S5,002"},
        {{"Halvex City, HX"}, false, "\"Halvex City, HX\""},
        {{"The \"Old\" Mill"}, false, "\"The \"\"Old\"\" Mill\""},
        {{"a \"b\", c", ""}, false, "\"a \"\"b\"\", c\","},
        // Three lines: two commas of their own and 48 more.
        {{"QA", "76", ".73"}, true, "QA,76,.73" + std::string(48, ',')},
        {{"x"}, true, "x" + std::string(50, ',')},
    };
    // In the fourth case the empty second line still brings its comma, so a blank line keeps its
    // place as a field. The padded cases both come to 50 commas, 2 + 48 and 0 + 50.
    for (const auto& c : cases) EXPECT_EQ(TAppendLabelForm::LabelFileLine(c.Lines, c.Pad), c.Line) << c.Line;
}

TEST_F(AppendLabelTest, NumberOfCopies)
{
    auto* form = ui::Create<TAppendLabelForm>(&ui::Application());
    // Both 0 and 1001 give 1, so a number out of range is replaced and not brought to the nearer
    // end. "2x" is refused as a whole although it begins with a digit.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"1000", 1000}, {"0", 1}, {"1001", 1},
                                                 {"", 1},  {"x", 1},       {"-2", 1}, {"2x", 1}};
    for (const auto& [text, copies] : cases) {
        // SetText does not go through the key filter, which is how "x" and "-2" get into the edit
        // at all.
        form->NumOfCopiesEdit->SetText(text);
        EXPECT_EQ(form->GetNumberOfCopies(), copies) << text;
    }
    // The key filter lets digits and backspace through.
    form->NumOfCopiesEdit->SetText("");
    // Typing does go through the filter: the letter, the minus and the point are dropped and 125
    // is left.
    ui::testing::Type(form->NumOfCopiesEdit, "1a2-.5");
    EXPECT_EQ(form->NumOfCopiesEdit->GetText(), "125");
    ui::testing::PressKey(form->NumOfCopiesEdit, ui::vk::Back);
    EXPECT_EQ(form->NumOfCopiesEdit->GetText(), "12");
    EXPECT_EQ(form->CopiesUpDown->GetMin(), 1);
    EXPECT_EQ(form->CopiesUpDown->GetMax(), 1000);
    ui::TComponent::Free(form);
}

// Opens the same item's label twice, once padded and once with the parameter at 1, and compares
// the bytes of the file.
TEST_F(AppendLabelTest, TheItemSpineLabelIsPaddedUnless141)
{
    // Two template lines make three label lines: the call number is split at its space into PZ7
    // and .S5, while copy number and barcode share a line.
    Template("LabInput.txt", "CALLBREAKOUT\nCOPYZEROPAD BARCODE\n");
    std::vector<std::string> preview;
    bool pad = false;
    ExpectWindow(preview, pad, "2");
    TAppendLabelForm::ShowItemSpineLabel(nullptr, *item_, nullptr);
    EXPECT_EQ(preview, (std::vector<std::string>{"PZ7", ".S5", "002 39700001"}));
    EXPECT_TRUE(pad);
    // The three fields have two commas between them, so 48 more fill the line up to 50.
    const std::string line = "PZ7,.S5,002 39700001" + std::string(48, ',') + "\r\n";
    // Two copies are two equal lines in the same file.
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/SpineLab.txt"), line + line);
    // General parameter 141 = 1: not padded, and a new file starts with the mark.
    connection_ = std::make_unique<label_test::TParameter141Connection>(1);
    // The mark is written only at the start of a new file, so the file from the first half has to
    // go.
    std::filesystem::remove(Labels() + "/SpineLab.txt");
    preview.clear();
    ExpectWindow(preview, pad);
    TAppendLabelForm::ShowItemSpineLabel(nullptr, *item_, nullptr);
    EXPECT_FALSE(pad);
    // The mark stands on a line of its own, and the label follows without padding.
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/SpineLab.txt"), "\xEF\xBB\xBF\r\nPZ7,.S5,002 39700001\r\n");
    // Nothing pending means that each window the test expected really was opened.
    EXPECT_EQ(Responder().Pending(), 0u);
}

// Takes the other openers in turn and checks where each one writes and whether it pads.
TEST_F(AppendLabelTest, HoldingsPropertyAndBatchLabels)
{
    TCatalogingRegistryInterface settings;
    server::TIsoRecord iso;
    iso.Leader = "00000ny  a2200000   4500";
    iso.Fields.push_back({"852", DataField("0 ", {{'h', "Z 671"}, {'i', ".H65"}})});
    // The record is built as ISO bytes and then parsed by the factory, so it comes about as a
    // received one would.
    TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(iso), "1.2.840.10003.5.10");
    // Only a borrowed pointer: parsed owns the record and has to stay in scope while the label is
    // made.
    auto* holdings = dynamic_cast<TMARCRec*>(parsed.get());
    ASSERT_NE(holdings, nullptr);
    Template("HoldLabInput.txt", "CALLBREAKOUT\n");
    std::vector<std::string> preview;
    bool pad = false;
    ExpectWindow(preview, pad);
    TAppendLabelForm::ShowHoldingsSpineLabel(nullptr, *holdings, nullptr);
    EXPECT_TRUE(pad);
    // The call number is broken into Z and 671.H65. One comma lies between them and 49 are added,
    // again 50 in all.
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/HoldSpineLab.txt"), "Z,671.H65" + std::string(49, ',') + "\r\n");
    // The property label: not padded, and never appended to its template.
    Template("PropLab.txt", "Property of the Library\nBARCODE\n");
    preview.clear();
    ExpectWindow(preview, pad, "1");
    TAppendLabelForm::ShowItemPropertyLabel(nullptr, *item_, nullptr);
    EXPECT_FALSE(pad);
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PropLab.OUT"), "Property of the Library,39700001\r\n");
    // The output has the template's name with another ending, so the template must still read as
    // it was written.
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PropLab.txt"), "Property of the Library\nBARCODE\n");
    // A window closed without appending writes nothing.
    preview.clear();
    // This window is cancelled and not appended from, so the file must still hold the single line
    // from before.
    ExpectWindow(preview, pad, "1", false);
    TAppendLabelForm::ShowItemPropertyLabel(nullptr, *item_, nullptr);
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PropLab.OUT"), "Property of the Library,39700001\r\n");
    // A batch's label goes at once, unpadded, to its template's output file.
    const std::string batch = folders_.Root() + "/cd.lab";
    // This template lies outside the labels folder, and its output is expected beside it: cd.lab
    // gives cd.OUT.
    std::ofstream(batch) << "BARCODE\n";
    // No window is registered here, because this opener appends without showing one.
    TAppendLabelForm::AppendItemSpineLabel(nullptr, *item_, batch, nullptr);
    EXPECT_EQ(label_test::ReadLabelFile(folders_.Root() + "/cd.OUT"), "39700001\r\n");
    // A missing template: its message, and nothing appended.
    Responder().ExpectMessage(ui::mrOk, "Could not find spine label template file: " + folders_.Root() + "/gone.lab");
    TAppendLabelForm::AppendItemSpineLabel(nullptr, *item_, folders_.Root() + "/gone.lab", nullptr);
    // Not even an empty output file may appear, as AppendLabel returns before it reaches the file
    // when there are no lines.
    EXPECT_FALSE(std::filesystem::exists(folders_.Root() + "/gone.OUT"));
    EXPECT_EQ(Responder().Pending(), 0u);
}

// The registration office's publisher label goes at once, unpadded, with
// the address's comma quoted.
TEST_F(AppendLabelTest, APublisherLabelIsAppendedAtOnce)
{
    server::TIsoRecord iso;
    iso.Leader = "00000nz  a2200000n  4500";
    iso.Fields.push_back({"040", DataField("  ", {{'b', "eng"}})});
    iso.Fields.push_back({"160", DataField("  ", {{'a', "Halvex Press, Ltd"}})});
    iso.Fields.push_back({"931", DataField("  ", {{'a', "Ada Contact"}})});
    TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(iso), "1.2.840.10003.5.10");
    // The authority is borrowed from parsed, which has to outlive both calls below.
    auto* authority = dynamic_cast<TMARCRec*>(parsed.get());
    ASSERT_NE(authority, nullptr);
    Template("PubInput.txt", "ENGLISH_PUBLISHER_NAME\nENGLISH_MAIN_CONTACT\n");
    // The opener takes no template name, so the setting has to be stored before the first call.
    TCatalogingRegistryInterface().SetPublisherLabelTemplate("PubInput.txt");
    TAppendLabelForm::ShowPublisherLabel(nullptr, *authority);
    // The second call must add to the first one's file and not replace it.
    TAppendLabelForm::ShowPublisherLabel(nullptr, *authority);
    // The comma in the publisher's name would otherwise split it into two fields, so that field is
    // quoted. The contact has neither comma nor quote and stays bare.
    const std::string line = "\"Halvex Press, Ltd\",Ada Contact\r\n";
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PubInput.OUT"), line + line);
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(AppendLabelTest, PrintImmediatelyDrawsAPagePerCopy)
{
    // The test keeps its own share of the device, so it can read what was drawn after the window
    // has used it.
    auto device = std::make_shared<testing_support::TRecordingPrintDevice>();
    TAppendLabelForm::SetPrintDevice(device);
    // The fonts are stored in the same settings file PrintLabel reads, and the values differ for
    // name and size so that both can be checked.
    TIniFileFontManager fonts(TSingleton<THalvexIniFile>::Instance().GetIniFile());
    fonts.SetFontName("DejaVu Serif");
    fonts.SetFontSize(11);
    auto* form = ui::Create<TAppendLabelForm>(&ui::Application());
    // The memo is filled directly and no generator is set. Printing works from the memo alone,
    // whereas AppendLabel would do nothing here.
    for (const char* line : {"QA", "76", ".73"}) form->PreviewMemo->GetLines().Add(line);
    form->NumOfCopiesEdit->SetText("2");
    // Registered before the click, because the message comes up while the click is still being
    // handled.
    Responder().ExpectMessage(ui::mrOk, "Your label has been sent to the printer.");
    ui::testing::Click(form->PrintLabelButton);
    EXPECT_EQ(device->Title, "Halvex Spine Label");
    EXPECT_EQ(device->Jobs, 1);
    EXPECT_EQ(device->Finished, 1);
    // Two copies of three lines make six draws. The loop below relies on that count.
    ASSERT_EQ(device->Draws.size(), 6u);
    for (size_t i = 0; i < device->Draws.size(); ++i) {
        const auto& draw = device->Draws[i];
        EXPECT_EQ(draw.Page, static_cast<int>(i / 3) + 1);
        EXPECT_EQ(draw.Text, (std::vector<std::string>{"QA", "76", ".73"})[i % 3]);
        EXPECT_EQ(draw.Rect.Left, 0);
        // Line k at k times the line height (twice 11 points on this printer).
        EXPECT_EQ(draw.Rect.Top, static_cast<int>(i % 3) * 22);
        EXPECT_EQ(draw.Font.Name, "DejaVu Serif");
        EXPECT_EQ(draw.Font.Size, 11);
    }
    EXPECT_EQ(Responder().Pending(), 0u);
    // The window stays open after printing.
    EXPECT_FALSE(form->IsReleased());
    // The test made this window itself, without an opener, so it has to free it as well.
    ui::TComponent::Free(form);
}

// Prints on the real device into a file and reads the text back, which covers the drawing that the
// recorder only notes down.
TEST_F(AppendLabelTest, PrintImmediatelyIntoAPdfFile)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    // The reading tool is a separate program, so a machine without it skips the test and does not
    // fail it.
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = folders_.Root() + "/label.pdf";
    auto device = std::make_shared<TUIPrintDevice>();
    // A path chosen as the printer sends the job to that file.
    ASSERT_TRUE(device->SelectPrinter(pdf));
    TAppendLabelForm::SetPrintDevice(device);
    auto* form = ui::Create<TAppendLabelForm>(&ui::Application());
    for (const char* line : {"QA", "76", ".73", "c.2"}) form->PreviewMemo->GetLines().Add(line);
    Responder().ExpectMessage(ui::mrOk, "Your label has been sent to the printer.");
    ui::testing::Click(form->PrintLabelButton);
    ui::TComponent::Free(form);
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text)) << text;
    // The number of copies is left at its initial 1, so each line appears once, from top to
    // bottom.
    EXPECT_EQ(lines, (std::vector<std::string>{"QA", "76", ".73", "c.2"})) << text;
}

}  // namespace
}  // namespace halvex
