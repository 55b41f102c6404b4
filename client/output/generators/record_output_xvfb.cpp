// Print, "Warning!" and "E-mail Records" on a real X server (run under
// xvfb-run), with the program's generators: a screenshot of each window
// beside the build output, and each command's main path by real keys: the
// second format and two copies into a PDF, an existing file appended to,
// and a message handed to the desktop's mail program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "client/output/email_form.h"
#include "client/output/export/export_records.h"
#include "client/output/file_exists_form.h"
#include "client/output/export/generator_registry.h"
#include "client/output/generators/install_generators.h"
#include "client/output/print_form.h"
#include "client/output/record_commands.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/printer.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// "$a..." as field data.
std::string Field(const std::string& subfields)
{
    // Every '$' becomes the subfield mark and all else is kept, so the two indicators go in front
    // as they are: "10$aVoyage" has the indicators 1 and 0, then subfield a. A real dollar sign
    // cannot be written this way.
    std::string data;
    for (char c : subfields) data += c == '$' ? kSubfieldMark : c;
    return data;
}

std::vector<std::string> FileLines(const std::string& path)
{
    // Read as bytes, with one carriage return taken off the end of each line, so files with either
    // kind of line ending compare alike.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A small MARC 21 record of a printed book: the "am" in the leader marks a text published as a
// monograph. The words of its title are what the tests look for in the output.
TPartialPtr<TMARCRec> Book()
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("100", Field("1 $aVerne, Jules."));
    record->InsertTagFromFieldData("245", Field("10$aVoyage au centre de la terre /"));
    return record;
}

// The assertion leaves only this function, so with no window the failure is noted and the key
// script still goes on to close whatever is open.
void Shoot(ui::TForm* form, const std::string& name)
{
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
}

// Gives the active window only if its caption is the expected one; otherwise nullptr, which Shoot
// reports as a failure.
ui::TForm* Shown(const std::string& caption)
{
    ui::TForm* form = ui::Screen().GetActiveForm();
    return form && form->GetCaption() == caption ? form : nullptr;
}

class RecordOutputXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window that never gets its keys would wait for ever. The alarm ends the process
        // after 120 seconds, and TearDown cancels it.
        alarm(120);
        folders_.emplace("recordoutputxvfb");
        // The registry is emptied before the program's generators go in, so the order of the
        // formats, which a test steps through by key, does not depend on what was registered
        // before.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        InstallOutputGenerators();
        InstallRecordCommands();
        book_ = Book();
    }
    void TearDown() override
    {
        RemoveRecordCommands();
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        folders_.reset();
        alarm(0);
    }
    // The data set is given a plain pointer to the book, which the fixture keeps until after the
    // test body.
    std::shared_ptr<TExportSingleBibRecords> Records()
    {
        return std::make_shared<TExportSingleBibRecords>(book_.get(), nullptr);
    }
    std::string File(const std::string& name) const { return folders_->Root() + "/" + name; }

    // Optional so that the folders are made in SetUp, after the check for a display, and ended in
    // TearDown, not with the fixture object. File may be called only in between.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TPartialPtr<TMARCRec> book_;
};

using RecordOutputScreenshot = RecordOutputXvfb;
using RecordOutputKeyboard = RecordOutputXvfb;

// The two suite names are aliases of one fixture, so the screenshots and the keyboard runs can be
// chosen separately by a test filter.
TEST_F(RecordOutputScreenshot, TheThreeWindows)
{
    const std::string existing = File("titles.txt");
    // The unnamed stream closes at the end of the statement, so the file is complete before any
    // window looks at it.
    std::ofstream(existing) << "kept\n";
    TKeyScript print;
    print.WaitForWindow("Print").Pause(300).Do([] { Shoot(Shown("Print"), "print.png"); }).Keys("Escape");
    // The script is started before Export, because Export returns only when its window is closed,
    // and it is the script that closes it.
    print.Start();
    RecordPrinter()->Export(Records(), false);
    EXPECT_TRUE(print.Finish());
    EXPECT_TRUE(RecordPrinter()->GetCancelled());

    // This window is opened directly, without a save that runs into an existing file, so the test
    // sets its file name and frees it itself.
    auto* warning = ui::Create<TFileExistsForm>(&ui::Application());
    warning->FileName = existing;
    TKeyScript question;
    question.WaitForWindow("Warning!").Pause(300).Do([warning] { Shoot(warning, "file_exists.png"); }).Keys("Escape");
    question.Start();
    warning->ShowModal();
    EXPECT_TRUE(question.Finish());
    // Freed only after Finish, since the script holds the pointer for its screenshot.
    ui::TComponent::Free(warning);

    TKeyScript email;
    email.WaitForWindow("E-mail Records").Pause(300).Do([] { Shoot(Shown("E-mail Records"), "email_records.png"); }).Keys(
        "Escape");
    email.Start();
    RecordEmailer()->Export(Records(), false);
    EXPECT_TRUE(email.Finish());
    EXPECT_TRUE(RecordEmailer()->GetCancelled());
}

TEST_F(RecordOutputKeyboard, DownTabTwoAndEnterPrintTwoCopiesOfTheSecondFormat)
{
    // Looked for first, so that without the tool the test is skipped before it changes the printer
    // settings.
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    const std::string pdf = File("titles.pdf");
    // With the path of a PDF as main printer, the job goes into that file, which is read back
    // below.
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    TKeyScript script;
    // The focus checks pin the tab order: one step down in the format list, then a single Tab to
    // the number of copies. Return then prints from within that field.
    script.WaitForWindow("Print")
        .ExpectFocus("FormatCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("NumberOfCopiesMask")
        .Type("2")
        .Keys("Return");
    script.Start();
    RecordPrinter()->Export(Records(), false);
    EXPECT_TRUE(script.Finish());
    // The printer's job took the two copies typed.
    EXPECT_EQ(ui::Printer().GetCopies(), 2);
    // The printer object is shared by the whole process, so the file and the copies are put back,
    // after the copies have been checked and before an assertion can leave the test early.
    ui::Printer().SetOutputFile("");
    ui::Printer().SetCopies(1);
    EXPECT_FALSE(RecordPrinter()->GetCancelled());
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text));
    // "Full" is the second format of bibliographic records; it is kept for
    // the user's next Print window.
    EXPECT_NE(text.find("Bibliographic Records from Single Record"), std::string::npos) << text;
    EXPECT_NE(text.find("Voyage au centre de la terre"), std::string::npos) << text;
    EXPECT_EQ(TRegistryPrinterConfiguration().GetPrintingFormat(), "Full");
}

TEST_F(RecordOutputKeyboard, ANameAndEnterThenTabToAppendAndSpaceAppendToTheFile)
{
    const std::string existing = File("titles.txt");
    std::ofstream(existing) << "kept\n";
    TKeyScript script;
    // Return in the save window leads to the question because the file exists. The focus starts on
    // overwriting, so the Tab is what saves the old content; a key press without it would lose the
    // "kept" line checked below.
    script.WaitForWindow("Save Records")
        .Pause(300)
        .Type(existing)
        .Keys("Return")
        .WaitForWindow("Warning!")
        .ExpectFocus("OverwriteBtn")
        .Keys("Tab")
        .ExpectFocus("AppendBtn")
        .Keys("space");
    script.Start();
    RecordFileSaver()->Export(Records(), false);
    EXPECT_TRUE(script.Finish());
    const std::vector<std::string> lines = FileLines(existing);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "kept");
    // The title may stand on any line after the old content, so the layout of the chosen format
    // does not matter here.
    bool title = false;
    for (const std::string& line : lines) title = title || line.find("Voyage au centre de la terre") != std::string::npos;
    EXPECT_TRUE(title);
}

TEST_F(RecordOutputKeyboard, TheAddressTabASubjectAndEnterHandTheMessageToTheMailProgram)
{
    testing_support::TTemporaryUserFolders& folders = *folders_;
    const std::string bin = folders.Root() + "/bin";
    mail_test::WriteFakeXdgEmail(bin);
    // The runtime folder has to exist before the variable names it, and it is open to its owner
    // alone, as desktops expect.
    std::filesystem::create_directories(folders.Root() + "/run");
    ::chmod((folders.Root() + "/run").c_str(), 0700);
    mail_test::TEnvironment path("PATH", bin + ":" + std::getenv("PATH"));
    mail_test::TEnvironment runtime("XDG_RUNTIME_DIR", folders.Root() + "/run");
    mail_test::TEnvironment out("HALVEX_FAKE_MAIL_OUT", File("argv"));
    TKeyScript script;
    script.WaitForWindow("E-mail Records").ExpectFocus("FormatCombo");
    // Past the format's three check boxes to Send To.
    for (int i = 0; i < 4; ++i) script.Keys("Tab");
    script.ExpectFocus("SendToEdit")
        .Type("reader@library.example")
        .Keys("Tab")
        .ExpectFocus("SubjectEdit")
        .Type("Two titles")
        .Keys("Return");
    script.Start();
    RecordEmailer()->Export(Records(), false);
    EXPECT_TRUE(script.Finish());
    EXPECT_FALSE(RecordEmailer()->GetCancelled());
    const std::vector<std::string> args = mail_test::FakeXdgArguments(File("argv"));
    // All arguments are joined, one to a line, so the checks do not depend on which argument
    // carries the address, the subject or the text, and a failure shows them all.
    const std::string all = [&] {
        std::string joined;
        for (const std::string& arg : args) joined += arg + "\n";
        return joined;
    }();
    EXPECT_NE(all.find("reader@library.example"), std::string::npos) << all;
    EXPECT_NE(all.find("Two titles"), std::string::npos) << all;
    EXPECT_NE(all.find("Voyage au centre de la terre"), std::string::npos) << all;
}

}  // namespace
}  // namespace halvex
