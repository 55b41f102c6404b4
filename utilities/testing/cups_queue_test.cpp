// The private scheduler: the real lp prints to its default queue, a stopped
// queue refuses the job, and nothing of it is left once it is gone.

#include "utilities/testing/cups_queue.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/testing/process.h"
#include "utilities/testing/test_world.h"

namespace halvex::test_support {
namespace {

// A one-page PDF showing `text` (its offsets counted as it is written).
void WritePdf(const std::string& path, const std::string& text) {
    // The text goes between parentheses as it is, so it must hold no backslash or unpaired
    // parenthesis. The position is in points from the lower left corner: 720 of 792 is near the
    // top of the page.
    const std::string stream = "BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET";
    // An object's number is its place in this list plus one, and references such as "4 0 R" rely
    // on it, so the order must not change.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object's header is added, because the table must point at the first
        // byte of "1 0 obj".
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table also counts the free entry for object 0, so five objects make a size of 6.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Every entry must be exactly 20 bytes, the blank before the line break included, since
        // readers find an entry by multiplying.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << pdf;
}

TEST(CupsQueue, LpPrintsToTheDefaultQueueAndAStoppedQueueRefuses) {
    ASSERT_EQ(TCupsQueue::Missing(), "") << "scripts/setup-deps.sh installs CUPS and poppler-utils";
    // The process number keeps test programs running at the same time from sharing the file.
    const std::string pdf = std::filesystem::temp_directory_path() / ("cups-queue-test-" + std::to_string(::getpid()) + ".pdf");
    WritePdf(pdf, "Overdue notice 42");
    // Declared outside the block below, so that it can still be checked after the queue object is
    // gone.
    pid_t scheduler = -1;
    std::string socket;
    // A copy, as the queue replaces the variable while it lives.
    const std::string world = std::getenv("CUPS_SERVER") ? std::getenv("CUPS_SERVER") : "";
    {
        // The inner block ends the object's life before the last checks, which look at what its
        // destructor did.
        TCupsQueue cups;
        ASSERT_TRUE(cups.Start()) << cups.Why();
        scheduler = cups.SchedulerPid();
        socket = cups.Socket();
        ASSERT_STREQ(std::getenv("CUPS_SERVER"), socket.c_str());

        // No destination is named, so this also shows that the queue is the default one.
        const TProcessResult printed = RunProcess(FindProgram("lp"), {pdf});
        ASSERT_EQ(printed.ExitCode, 0) << printed.Errors << cups.Log();
        ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why();
        EXPECT_EQ(cups.JobText(0), std::vector<std::string>{"Overdue notice 42"}) << cups.Why();

        ASSERT_TRUE(cups.StopQueue()) << cups.Why();
        const TProcessResult refused = RunProcess(FindProgram("lp"), {pdf});
        EXPECT_NE(refused.ExitCode, 0);
        EXPECT_NE(refused.Errors.find("not accepting jobs"), std::string::npos) << refused.Errors;
        ASSERT_TRUE(cups.ResumeQueue()) << cups.Why();
        ASSERT_EQ(RunProcess(FindProgram("lp"), {pdf}).ExitCode, 0);
        // Two jobs in total, the first one included. The refused one never became a job, so the
        // count below must be exactly 2.
        ASSERT_TRUE(cups.WaitForJobs(2)) << cups.Why();
        EXPECT_EQ(cups.Jobs().size(), 2u);
    }
    std::filesystem::remove(pdf);
    // Signal 0 sends nothing and only asks whether the process exists. It would still be found if
    // it had ended without being reaped, so this covers the wait in the destructor too.
    EXPECT_NE(::kill(scheduler, 0), 0) << "the scheduler still runs";
    // The socket lies directly in the temporary folder, so its parent is the folder that must be
    // gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(socket).parent_path()));
    // The test world's address again: no printer.
    ASSERT_NE(std::getenv("CUPS_SERVER"), nullptr);
    EXPECT_EQ(std::getenv("CUPS_SERVER"), world);
    EXPECT_EQ(world, NoPrintServer());
}

// Whatever printers the machine has, lp from a test without a queue of its
// own reaches none of them.
TEST(TestWorld, LpFromATestWithoutAQueueOfItsOwnPrintsNowhere) {
    const std::string lp = FindProgram("lp");
    ASSERT_FALSE(lp.empty()) << "scripts/setup-deps.sh installs cups-bsd";
    const std::string pdf = std::filesystem::temp_directory_path() / ("test-world-" + std::to_string(::getpid()) + ".pdf");
    WritePdf(pdf, "Nobody's printer");
    const TProcessResult printed = RunProcess(lp, {pdf});
    // Removed before the checks, so that no failure leaves the file behind.
    std::filesystem::remove(pdf);
    EXPECT_NE(printed.ExitCode, 0) << printed.Output;
    // lp takes its default destination from these two variables, so either one could name a real
    // printer.
    EXPECT_EQ(std::getenv("PRINTER"), nullptr);
    EXPECT_EQ(std::getenv("LPDEST"), nullptr);
}

}  // namespace
}  // namespace halvex::test_support
