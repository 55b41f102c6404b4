#pragma once
// What the roads that print through the real office suite and the real
// print queue share: a private CUPS scheduler whose PDF queue is the
// client's default printer (the client reaches it through CUPS_SERVER, as a
// user's lp would), the real soffice and lp on PATH, and the printed PDF
// read back with pdftotext. Nothing is stood in for: when soffice or CUPS is
// missing the road fails and says what to install.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/testing/cups_queue.h"
#include "utilities/testing/process.h"

namespace halvex::road {

// soffice, lp and the scheduler are there, or what is not.
inline std::string MissingPrintPrograms()
{
    std::string missing = test_support::TCupsQueue::Missing();
    if (test_support::FindProgram("soffice").empty()) missing += std::string(missing.empty() ? "" : ", ") + "soffice";
    return missing;
}

// The texts of the printed page lines that contain `part`.
inline std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

// All the lines, one after another (for failure messages).
inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// A road's fixture: the queue started before the road's programs.
class RealPrintRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = MissingPrintPrograms();
        ASSERT_EQ(missing, "") << "not installed: " << missing
                               << " (scripts/setup-deps.sh installs libreoffice-writer-nogui, cups, cups-bsd and "
                                  "poppler-utils)";
        ASSERT_TRUE(cups.Start()) << cups.Why();
    }

    test_support::TCupsQueue cups;
};

}  // namespace halvex::road
