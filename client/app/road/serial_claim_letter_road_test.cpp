// A serial claim's letter on the real programs by keyboard: selma claims the
// unclaimed April issue of "Claims monthly." from Serials Check-In and
// transmits the claim by print; the letter, read back from the user's PDF,
// names the title and the issue it claims.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The issue's display text is bound as the SQL parameter and also searched for in the Check-In
// window and in the printed letter, so this one spelling has to match in all three places.
const std::string kIssue = "no. 42 (April 2026)";

TEST(SerialsBindingRegistryRoadClaims, ASerialClaimLetterNamesTheTitleAndTheIssue)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/claim.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "selma", "issues")) << road.Why() << "\n" << Shown(road);
    const long long holdings =
        ServerScalar(road, "SELECT holdings FROM serial_issues WHERE special = 1 AND display = ?", kIssue);
    const long long issue = ServerScalar(road, "SELECT id FROM serial_issues WHERE special = 1 AND display = ?", kIssue);
    ASSERT_GT(holdings, 0);
    // Ends inside its WHERE clause, so a later step can narrow the same count by appending " AND
    // status = 3".
    const std::string claims = "SELECT count(*) FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND issue = " +
                               std::to_string(issue);

    STEP(OpenSerialsCheckIn(road, holdings));
    ASSERT_TRUE(road.WaitForShown("Serials Check-In", kIssue)) << Shown(road);
    STEP(OpenClaimsOfIssue(road, "no. 42"));
    STEP(FocusControl(road, "NewClaimBtn"));
    road.Keys("space");
    // Waits on the stored row, not on the window; the count has to be exactly 1, so a second claim
    // for the issue would fail here too.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return ServerScalar(road, claims) == 1; }))
        << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Claims", "Created")) << Shown(road);

    // Sent by print: the letter names what is missing.
    STEP(FocusControl(road, "ClaimRecordTree"));
    road.Keys("Home");
    road.Keys("alt+t");
    // The Print window is optional here: Return is sent only if it appears within the wait,
    // otherwise the key would go to another window.
    if (road.WaitForShown("Print", "Number of copies:", 10000)) road.Keys("Return");
    std::vector<std::string> lines;
    std::string letter;
    // The PDF can exist before its text is complete, so it is read again until the phrase turns
    // up. The result is not asserted: after a timeout the checks below fail and print the last
    // text read.
    road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, letter) &&
               letter.find("have not reached us") != std::string::npos;
    });
    EXPECT_NE(letter.find("have not reached us"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Claims monthly."), std::string::npos) << letter;
    EXPECT_NE(letter.find(kIssue), std::string::npos) << letter;
    ASSERT_TRUE(road.WaitForShown("", "The claim letter was queued for printing. Did it print OK?"))
        << road.Why() << Shown(road);
    road.Keys("Return");
    // Only one claim was counted for this issue, so a count of 1 with status 3 means that same
    // claim has moved on from Created to sent.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, claims + " AND status = 3") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
