// Printing a document through soffice and lp, with stand-ins for both on
// PATH that record their argument vectors: the run's own profile and
// folder, the PDF to the main printer or to the PDF file it names, a
// soffice that hangs ended at the limit, and no soffice or no lp at all.

#include "platform/wordproc/document_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

class DocumentPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin_ = folders_.Root() + "/bin";
        log_ = folders_.Root() + "/log";
        fs::create_directories(bin_);
        fs::create_directories(log_);
        if (const char* path = std::getenv("PATH")) path_ = path;
        setenv("PATH", (bin_ + ":/usr/bin:/bin").c_str(), 1);
        setenv("HALVEX_FAKE_LOG", log_.c_str(), 1);
        document_ = folders_.Root() + "/wrapper.odt";
        std::ofstream(document_) << "odt";
    }
    void TearDown() override
    {
        setenv("PATH", path_.c_str(), 1);
        unsetenv("HALVEX_FAKE_LOG");
    }
    void Program(const std::string& name, const std::string& body)
    {
        const std::string path = bin_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }
    // soffice: its arguments, and the PDF in the folder after --outdir.
    void FakeOffice()
    {
        Program("soffice",
                "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/soffice.args\"\n"
                "out=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
                "name=$(basename \"$last\" .odt)\n"
                "printf 'PDF of %s' \"$name\" > \"$out/$name.pdf\"\n");
    }
    void FakeLp()
    {
        Program("lp", "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/lp.args\"\n"
                      "for a in \"$@\"; do last=$a; done\ncat \"$last\" > \"$HALVEX_FAKE_LOG/printed\"\n");
    }

    testing_support::TTemporaryUserFolders folders_{"docprint"};
    std::string bin_, log_, path_, document_;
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
    // lp is looked for on PATH only; /usr/bin may have one.
    if (fs::exists("/usr/bin/lp") || fs::exists("/bin/lp")) GTEST_SKIP() << "this machine has lp";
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

}  // namespace
}  // namespace halvex
