// Printing a document through soffice and lp, with stand-ins for both alone
// on PATH that record their argument vectors: the run's own profile and
// folder, the PDF to the main printer or to the PDF file it names, a
// soffice that hangs ended at the limit, and no soffice or no lp at all.

#include "platform/wordproc/document_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/wordproc/odf_test_support.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using wordproc_testing::Lines;
using wordproc_testing::Slurp;

class DocumentPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document_ = folders_.Root() + "/wrapper.odt";
        std::ofstream(document_) << "odt";
    }
    void Program(const std::string& name, const std::string& body) { fakes_.Program(name, body); }
    void FakeOffice() { fakes_.Office(); }
    void FakeLp() { fakes_.Lp(); }

    testing_support::TTemporaryUserFolders folders_{"docprint"};
    wordproc_testing::TFakePrograms fakes_{folders_.Root()};
    const std::string log_ = fakes_.Log();
    std::string document_;
};

TEST_F(DocumentPrinterTest, ThePdfGoesToTheMainPrinter)
{
    FakeOffice();
    FakeLp();
    TRegistryPrinterConfiguration().SetMainPrinter("Front Desk");
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::Printed);
    const std::vector<std::string> office = Lines(Slurp(log_ + "/soffice.args"));
    ASSERT_EQ(office.size(), 7u);
    EXPECT_EQ(office[0].rfind("-env:UserInstallation=file:///", 0), 0u) << office[0];
    EXPECT_EQ(office[1], "--headless");
    EXPECT_EQ(office[2], "--convert-to");
    EXPECT_EQ(office[3], "pdf");
    EXPECT_EQ(office[4], "--outdir");
    EXPECT_EQ(office[0], "-env:UserInstallation=file://" + office[5] + "/profile");
    EXPECT_EQ(office[6], document_);
    const std::vector<std::string> lp = Lines(Slurp(log_ + "/lp.args"));
    EXPECT_EQ(lp, (std::vector<std::string>{"-d", "Front Desk", office[5] + "/wrapper.pdf"}));
    EXPECT_EQ(Slurp(log_ + "/printed"), "PDF of wrapper");
    // The run's folder is gone with its PDF and profile.
    EXPECT_FALSE(fs::exists(office[5]));

    // No printer set: the default one.
    TRegistryPrinterConfiguration().SetMainPrinter("");
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::Printed);
    EXPECT_EQ(Lines(Slurp(log_ + "/lp.args")).size(), 1u);
}

TEST_F(DocumentPrinterTest, APdfFilePrinterTakesThePdf)
{
    FakeOffice();
    const std::string target = folders_.Root() + "/out/wrapper-copy.pdf";
    fs::create_directories(folders_.Root() + "/out");
    TRegistryPrinterConfiguration().SetMainPrinter(target);
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::Printed);
    EXPECT_EQ(Slurp(target), "PDF of wrapper");
}

TEST_F(DocumentPrinterTest, MissingProgramsAndFailures)
{
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::SoftwareMissing);
    FakeOffice();
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::SoftwareMissing);
    FakeLp();
    Program("soffice", "exit 3\n");
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::Failed);
    Program("soffice", "exit 0\n");  // no PDF
    EXPECT_EQ(TDocumentPrinter::Print(document_), TDocumentPrintResult::Failed);
    Program("soffice", "exec sleep 30\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TDocumentPrinter::Print(document_, 300), TDocumentPrintResult::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(fs::exists(log_ + "/lp.args"));
}

// A failed print names what failed and keeps what the user would have had:
// the document when soffice made no PDF, the PDF when the queue did not
// take it; a second failure of the same document keeps a second copy.
TEST_F(DocumentPrinterTest, AFailureNamesWhatFailedAndKeepsTheDocument)
{
    const std::string unprinted = folders_.DataFolder() + "/Unprinted/";
    struct Case {
        std::string office, lp, printer;
        TDocumentPrintResult result;
        std::string failure, kept, keptText;
    };
    const std::vector<Case> cases = {
        {"exit 3\n", "exit 0\n", "", TDocumentPrintResult::Failed,
         "soffice could not make a PDF of the document.", "wrapper.odt", "odt"},
        {"exit 0\n", "exit 0\n", "", TDocumentPrintResult::Failed,
         "soffice could not make a PDF of the document.", "wrapper (2).odt", "odt"},
        {"office", "echo 'lp: Destination \"Front Desk\" is not accepting jobs.' >&2; exit 1\n", "Front Desk",
         TDocumentPrintResult::Failed, "The print queue \"Front Desk\" did not take the document.", "wrapper.pdf",
         "PDF of wrapper"},
        {"office", "exit 1\n", "", TDocumentPrintResult::Failed,
         "The default print queue did not take the document.", "wrapper (2).pdf", "PDF of wrapper"},
        {"", "", "", TDocumentPrintResult::SoftwareMissing, "soffice (LibreOffice) is not installed.",
         "wrapper (3).odt", "odt"},
        {"office", "", "", TDocumentPrintResult::SoftwareMissing, "lp (CUPS) is not installed.", "wrapper (4).odt",
         "odt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure + " " + c.kept);
        fs::remove_all(folders_.Root() + "/bin");
        fs::create_directories(folders_.Root() + "/bin");
        if (c.office == "office") FakeOffice();
        else if (!c.office.empty()) Program("soffice", c.office);
        if (!c.lp.empty()) Program("lp", c.lp);
        TRegistryPrinterConfiguration().SetMainPrinter(c.printer);
        std::string failure = "from before";
        EXPECT_EQ(TDocumentPrinter::Print(document_, 120000, &failure), c.result);
        EXPECT_EQ(failure, c.failure + " It is kept as \"" + unprinted + c.kept + "\".");
        EXPECT_EQ(Slurp(unprinted + c.kept), c.keptText);
    }
    FakeOffice();
    FakeLp();
    std::string failure = "from before";
    EXPECT_EQ(TDocumentPrinter::Print(document_, 120000, &failure), TDocumentPrintResult::Printed);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(TDocumentPrinter::WithFailure("Sorry.", "Why."), "Sorry.\n\nWhy.");
    EXPECT_EQ(TDocumentPrinter::WithFailure("Sorry.", ""), "Sorry.");
}

// RTF goes the same road: the run's own profile and folder, the file moved
// to where the caller wants it; no soffice, no file.
TEST_F(DocumentPrinterTest, RtfThroughTheSameOffice)
{
    const std::string rtf = folders_.Root() + "/letter.rtf";
    EXPECT_EQ(TDocumentPrinter::ConvertToRtf(document_, rtf), TDocumentPrintResult::SoftwareMissing);
    EXPECT_FALSE(fs::exists(rtf));
    fakes_.Converter();
    EXPECT_EQ(TDocumentPrinter::ConvertToRtf(document_, rtf), TDocumentPrintResult::Printed);
    EXPECT_EQ(Slurp(rtf), "rtf of wrapper");
    const std::vector<std::string> office = Lines(Slurp(log_ + "/soffice.args"));
    ASSERT_EQ(office.size(), 7u);
    EXPECT_EQ(office[3], "rtf");
    EXPECT_EQ(office[0], "-env:UserInstallation=file://" + office[5] + "/profile");
    EXPECT_FALSE(fs::exists(office[5])) << "the run's folder stays behind";
    Program("soffice", "exit 0\n");
    fs::remove(rtf);
    EXPECT_EQ(TDocumentPrinter::ConvertToRtf(document_, rtf), TDocumentPrintResult::Failed);
    EXPECT_FALSE(fs::exists(rtf));
}

}  // namespace
}  // namespace halvex
