// The output road of a cataloguer, on the real programs by keyboard: a title
// found by a keyword search, saved from View Record through File > Save into
// a file of the user's folder, and the Print and E-mail windows reached from
// the same window (Ctrl+P, File > E-mail) and closed again; and the List of
// Titles printed into a PDF, appended to a file and handed to the desktop's
// mail program, each from the list's own focus.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The programs started, alice logged in, and a keyword search typed into
// Search (F12) and sent.
void LogInAndSearch(TRoad& road, const std::string& term)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type(term);
    road.Keys("Return");
}

// File > Save of the active window: the name typed into the dialog, Return,
// and the file written with the text.
void SaveThroughFileMenu(TRoad& road, const std::string& path, const std::string& text)
{
    MenuEntry(road, "f", "Sa&ve");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    road.Type(path);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return FileText(path).find(text) != std::string::npos;
    })) << road.Why() << Shown(road) << FileText(path);
}

TEST(OutputRoad, ATitleIsSavedFromViewRecordAndPrintAndEmailAreReached)
{
    TRoad road(Programs());
    LogInAndSearch(road, "spine labels in practice");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Spine labels in practice")) << road.Why() << Shown(road);

    SaveThroughFileMenu(road, road.Folder() + "/saved-title.txt", "Spine labels in practice");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);

    // Ctrl+P: the Print window with the formats of the page shown (on the
    // Items page only its list); Escape closes it unprinted.
    road.Keys("ctrl+p");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);

    MenuEntry(road, "f", "&E-mail");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("E-mail Records", "Send To:")) << road.Why() << Shown(road);
    road.Keys("Escape");
    EXPECT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

bool Contains(const std::vector<std::string>& all, const std::string& text)
{
    for (const std::string& one : all)
        if (one.find(text) != std::string::npos) return true;
    return false;
}

// The List of Titles of a two-title search, by keys alone from the focus the
// list opens with: Ctrl+P, Down to the second format, Tab, "2", Return into
// the user's PDF printer; File > Save into a file that exists, Tab to
// Append, Space; File > E-mail, an address, Tab, a subject, Return.
TEST(OutputRoad, TheListOfTitlesIsPrintedSavedAndEmailedByKeys)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/titles.pdf";
    const std::string mailed = road.Folder() + "/mailed";
    mail_test::WriteFakeXdgEmail(road.Folder() + "/bin");
    const char* path = std::getenv("PATH");
    mail_test::TEnvironment fakeMail("PATH", road.Folder() + "/bin:" + (path ? path : "/usr/bin:/bin"));
    mail_test::TEnvironment mailOut("HALVEX_FAKE_MAIL_OUT", mailed);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("use of passwords for controlled access");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("List of Titles", "passwords")) << road.Why() << Shown(road);
    const std::string listFocus = road.ActiveWindow() ? road.ActiveWindow()->Focus : "";
    ASSERT_FALSE(listFocus.empty()) << Shown(road);
    const auto backInTheList = [&] { return WaitForFocus(road, "List of Titles", listFocus); };

    road.Keys("ctrl+p");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    ASSERT_EQ(road.ActiveWindow()->Focus, "FormatCombo") << Shown(road);
    road.Keys("Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "", "NumberOfCopiesMask")) << Shown(road);
    road.Type("2");
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("passwords") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    // Down chose "Full", the card of each title, and the user's next Print
    // window starts on it.
    EXPECT_NE(text.find("Type of Record"), std::string::npos) << text;
    {
        mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
        EXPECT_EQ(TRegistryPrinterConfiguration().GetPrintingFormat(), "Full");
    }
    ASSERT_TRUE(backInTheList()) << Shown(road);

    const std::string saved = road.Folder() + "/titles.txt";
    std::ofstream(saved) << "kept\n";
    MenuEntry(road, "f", "Sa&ve");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    road.Type(saved);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Warning!", "already exists")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "", "AppendBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return FileText(saved).find("passwords") != std::string::npos;
    })) << road.Why() << Shown(road) << FileText(saved);
    EXPECT_EQ(FileText(saved).rfind("kept\n", 0), 0u) << FileText(saved);
    ASSERT_TRUE(backInTheList()) << Shown(road);

    MenuEntry(road, "f", "&E-mail");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("E-mail Records", "Send To:")) << road.Why() << Shown(road);
    // From the format past its check boxes to Send To.
    ASSERT_EQ(road.ActiveWindow()->Focus, "FormatCombo") << Shown(road);
    FocusControl(road, "SendToEdit");
    if (HasFatalFailure()) return;
    road.Type("reader@example.org");
    road.Keys("Tab");
    road.Type("Two titles");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Contains(mail_test::FakeXdgArguments(mailed), "reader@example.org");
    })) << road.Why() << Shown(road);
    const std::vector<std::string> arguments = mail_test::FakeXdgArguments(mailed);
    EXPECT_TRUE(Contains(arguments, "Two titles"));
    EXPECT_TRUE(Contains(arguments, "passwords"));
    EXPECT_TRUE(backInTheList()) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The requests list: a demo title's copy found by a keyword search, its
// requests opened from View Record (View Record > Item Requests), and the
// list saved through File > Save as the requests template lays it out.
TEST(RequestsRoad, ATitlesRequestsAreSavedFromViewRequests)
{
    TRoad road(Programs());
    LogInAndSearch(road, "use of passwords for controlled access");
    if (HasFatalFailure()) return;
    // The demo holds the title twice: the first of the List of Titles.
    ASSERT_TRUE(road.WaitForShown("List of Titles", "passwords")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "passwords")) << road.Why() << Shown(road);

    // View Record opens on its items: the selected copy's requests.
    MenuEntry(road, "v", "Item Requests");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Requests", "Wood, Helen M.")) << road.Why() << Shown(road);

    const std::string saved = road.Folder() + "/requests.txt";
    SaveThroughFileMenu(road, saved, "Requests:");
    if (HasFatalFailure()) return;
    const std::string text = FileText(saved);
    EXPECT_NE(text.find("Requests for:"), std::string::npos) << text;
    EXPECT_NE(text.find("Item: "), std::string::npos) << text;
    EXPECT_NE(text.find("Author:                   Wood, Helen M."), std::string::npos) << text;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
