// The serials, binding and registration-office desks on the real programs
// by keyboard: wren records a new publisher from Zun > "Create New
// Publisher" in the MARC editor, saves it with F11 and finds it again in the
// publisher index; selma claims the unclaimed issue of "Claims monthly." from
// Serials Check-In, the claim stored as Created, and transmits it as a
// printed letter marked sent; dora saves a binding invoice beyond its fund's
// allowance, the question box in words, and answers Yes; iris saves the
// ISSN register's list of titles into a file through File > Save, in the
// register's own format, as MARC text and as an exchange (ISO 2709) file,
// and prints title-word abbreviations; dora packs a box of one euro-priced
// title and reads its price back from the packing list, and types a date
// as written, leading zeros and all, into Search Binding List's picker.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/binding_list_steps.h"
#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

TEST(SerialsBindingRegistryRoad, ANewPublisherIsSavedFromItsWorkformAndFoundAgain)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    STEP(MenuEntry(road, "z", "Create New Publisher"));
    ASSERT_TRUE(road.WaitForWindow("MARC Editor")) << road.Why() << Shown(road);
    // A new record, not the workform file itself.
    ASSERT_TRUE(road.WaitForShown("MARC Editor", "Untitled")) << road.Why() << Shown(road);
    EXPECT_FALSE(road.ActiveWindow()->Shows("ZunPublisher.wfm")) << Shown(road);

    // The publisher's name in its heading field, then F11.
    const std::string name = "Qqzroad Lantern Press";
    road.Keys("alt+e a");
    ASSERT_TRUE(road.WaitForWindow("Add Tag")) << road.Why() << Shown(road);
    road.Type("160");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForWindow("MARC Editor")) << road.Why() << Shown(road);
    road.Type(name);
    ASSERT_TRUE(road.WaitForShown("MARC Editor", name)) << road.Why();
    road.Keys("F11");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return !TitlesHolding(road, name).empty();
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    // Stored as an authority (leader/06 z) with its heading in 160.
    const std::string marc = StoredMarc(road, TitlesHolding(road, name).front());
    ASSERT_GT(marc.size(), 24u);
    EXPECT_EQ(marc[6], 'z');

    // Found again in the publisher index (F12 from the editor).
    STEP(BrowsePublisher(road, name));
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(SerialsBindingRegistryRoad, AClaimMadeAtCheckInIsStoredCreatedAndTransmitted)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, road.Folder() + "/claims.pdf");
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "selma", "issues")) << road.Why() << "\n" << Shown(road);
    const long long holdings =
        ServerScalar(road, "SELECT holdings FROM serial_issues WHERE special = 1 AND display = ?", "no. 42 (April 2026)");
    const long long issue =
        ServerScalar(road, "SELECT id FROM serial_issues WHERE special = 1 AND display = ?", "no. 42 (April 2026)");
    ASSERT_GT(holdings, 0);
    const std::string claims = "SELECT count(*) FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND issue = " +
                               std::to_string(issue);
    ASSERT_EQ(ServerScalar(road, claims), 0);

    STEP(OpenSerialsCheckIn(road, holdings));
    ASSERT_TRUE(road.WaitForShown("Serials Check-In", "no. 42 (April 2026)")) << Shown(road);

    // Down to the April issue, and its Claims.
    STEP(OpenClaimsOfIssue(road, "no. 42"));

    // New Claim: stored as Created, so it can be sent.
    STEP(FocusControl(road, "NewClaimBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return ServerScalar(road, claims) == 1; }))
        << Shown(road);
    EXPECT_EQ(ServerScalar(road, claims + " AND status = 2"), 1);
    ASSERT_TRUE(road.WaitForShown("Claims", "Created")) << Shown(road);

    // Transmit prints the letter; Yes to "did it print" marks it sent.
    STEP(FocusControl(road, "ClaimRecordTree"));
    road.Keys("Home");
    road.Keys("alt+t");
    if (road.WaitForShown("Print", "Number of copies:", 10000)) road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The claim letter was queued for printing. Did it print OK?"))
        << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, claims + " AND status = 3") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

const std::string kInvoiceRequest = "Add Binding Invoice Request";
const std::string kInvoice = "Binding Invoice - ";
const std::string kInvoiceLine = "Edit Binding Invoice Line - ";

TEST(SerialsBindingRegistryRoad, ABindingInvoiceBeyondItsAllowanceAsksInWordsAndYesSavesIt)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    QelSubmenuEntry(road, "Binding Invoice", "Add");
    ASSERT_TRUE(WaitForFocus(road, kInvoiceRequest, "InvoiceIdEdit")) << road.Why() << Shown(road);
    road.Type("RB-2026-91");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kInvoiceRequest, "BinderCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown(kInvoiceRequest, "Riverside Bindery")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kInvoiceRequest, "ListNumberEdit")) << Shown(road);
    road.Type("BL-2026-0004");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInvoice, "LineTree")) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(TabUntilFocus(road, "EditButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown(kInvoiceLine)) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "CorrectionChargeEdit")) << Shown(road);
    road.Type("5.00");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInvoice, "EditButton")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("space");

    // The fund box says why and asks, in words, not by its keys.
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    const auto box = road.ActiveWindow();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->Shows("Reason For Failure:The amount exceeds the account's allowance.")) << box->Dump();
    EXPECT_TRUE(box->Shows("Do you want to continue?")) << box->Dump();
    EXPECT_FALSE(box->Shows("Diagnostic18001")) << box->Dump();
    EXPECT_FALSE(box->Shows("DoYouWantToContinue")) << box->Dump();
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Messages", "YesBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Information", "Invoice was added successfully - RB-2026-91")) << Shown(road);
    road.Keys("Return");
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_invoices WHERE invoice_id = ?", "RB-2026-91"), 1);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SerialsBindingRegistryRoad, TheISSNListOfTitlesIsSavedIntoAFile)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("register");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 9 / 9")) << road.Why() << Shown(road);

    const std::string path = road.Folder() + "/issn-titles.txt";
    STEP(MenuEntry(road, "f", "Sa&ve"));
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    road.Type(path);
    road.Keys("Return");
    // Save starts on the register's own format: every ISSN of the list.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return FileText(path).find("Acta bibliothecaria nordica (CD-ROM)") != std::string::npos;
    })) << road.Why() << Shown(road) << FileText(path);
    const std::string saved = FileText(path);
    for (const char* issn : {"0345-0015", "1240-0025", "1050-0035", "1241-0045", "2000-0055", "1051-0065",
                             "2002-0075", "2002-0085", "2002-0095"})
        EXPECT_NE(saved.find(issn), std::string::npos) << issn << "\n" << saved;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

const char* const kRegisterIssns[] = {"0345-0015", "1240-0025", "1050-0035", "1241-0045", "2000-0055",
                                      "1051-0065", "2002-0075", "2002-0085", "2002-0095"};

// Whether "Save Records" shows a combo whose text starts with `text`.
bool SaveDialogShows(TRoad& road, const std::string& text, int timeoutMs)
{
    return road.WaitUntil(
        [&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption == "Save Records")
                    for (const auto& t : w.Texts)
                        if (t.Kind == "combo" && t.Text.rfind(text, 0) == 0) return true;
            return false;
        },
        timeoutMs);
}

// "Save Records" for the list of titles: Tab on to the file type (Down
// changes it there), Down to `type`, Alt+N back to the file's name, the
// name, Enter; the dialog closes.
void SaveListAs(TRoad& road, const std::string& path, const std::string& type)
{
    MenuEntry(road, "f", "Sa&ve");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    const std::string first = "ISSN List of Titles (";
    ASSERT_TRUE(SaveDialogShows(road, first, test_support::kRoadWaitMs)) << Shown(road);
    bool onType = false;
    for (int tabs = 0; tabs < 10 && !onType; ++tabs) {
        road.Keys("Tab Down");
        onType = !SaveDialogShows(road, first, 1000);
        if (!onType) road.Keys("Up");
    }
    ASSERT_TRUE(onType) << Shown(road);
    bool chosen = false;
    for (int i = 0; i < 12 && !chosen; ++i) {
        chosen = SaveDialogShows(road, type, 1000);
        if (!chosen) road.Keys("Down");
    }
    ASSERT_TRUE(chosen) << type << "\n" << Shown(road);
    road.Keys("alt+n");
    road.Type(path);
    ASSERT_TRUE(road.WaitForShown("Save Records", path)) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption == "Save Records") return false;
        return true;
    })) << road.Why() << Shown(road);
}

TEST(SerialsBindingRegistryRoad, TheISSNListOfTitlesIsSavedAsMARCTextAndAsAnExchangeFile)
{
    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed; the exchange file is not read back";
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("register");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 9 / 9")) << road.Why() << Shown(road);

    // MARC text: each record's fields as tagged lines.
    const std::string text = road.Folder() + "/issn-marc.txt";
    STEP(SaveListAs(road, text, "MARC (*"));
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return FileText(text).find("0345-0015") != std::string::npos;
    })) << road.Why() << Shown(road) << FileText(text);
    {
        const std::string saved = FileText(text);
        for (const char* issn : kRegisterIssns) EXPECT_NE(saved.find(issn), std::string::npos) << issn << "\n" << saved;
        EXPECT_NE(saved.find("022   0       \\a 0345-0015"), std::string::npos) << saved;
        EXPECT_NE(saved.find("Nordisk tidskrift för bibliotekarier."), std::string::npos) << saved;
    }

    // The exchange file, read back by yaz-marcdump: nine records.
    const std::string exchange = road.Folder() + "/issn.mrc";
    STEP(SaveListAs(road, exchange, "MARC (Binary)"));
    std::string dump;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        dump.clear();
        return std::filesystem::exists(exchange) && test_support::RunProgram(marcdump, {"-p", exchange}, dump) &&
               dump.find("0345-0015") != std::string::npos && dump.find("2002-0095") != std::string::npos;
    })) << road.Why() << Shown(road) << dump;
    size_t records = 0;
    for (size_t at = dump.find("<!-- Record "); at != std::string::npos; at = dump.find("<!-- Record ", at + 1))
        ++records;
    EXPECT_EQ(records, 9u) << dump;
    for (const char* issn : kRegisterIssns) EXPECT_NE(dump.find(issn), std::string::npos) << issn << "\n" << dump;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The title-word abbreviations of "journal", both selected, printed from
// the list's pop-up menu to the user's printer, a PDF file.
TEST(SerialsBindingRegistryRoad, TitleWordAbbreviationsArePrinted)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/abbreviations.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);

    STEP(MenuEntry(road, "s", "Serial Abbreviation"));
    ASSERT_TRUE(road.WaitForShown("ISSN Search Serials Title Word Abbreviations")) << road.Why() << Shown(road);
    road.Type("journal");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN Search Serials Title Word Abbreviations", "Journ.")) << road.Why()
                                                                                             << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "RecordTree")) << Shown(road);
    road.Keys("Down shift+Up");
    road.Keys("Menu");
    ASSERT_TRUE(road.WaitForShown("", "Print")) << road.Why() << Shown(road);
    road.Keys("p");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string printed;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, printed) &&
               printed.find("Journ.") != std::string::npos;
    })) << road.Why() << Shown(road) << printed;
    EXPECT_NE(printed.find("journal"), std::string::npos) << printed;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// Qel > Box > Add for the Main Library (after Branch, County and East), one
// scan of "Saaristo" (EUR 24.50), Space on "Print Packing List", Save and
// the file's name: the packing list gives the price in dollars, whole.
TEST(SerialsBindingRegistryRoad, APackingListGivesItsTitlesPriceInDollars)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    const std::string box = "Add/Update Box - QEL";
    STEP(QelSubmenuEntry(road, "Box", "Add"));
    ASSERT_TRUE(WaitForFocus(road, box, "ParticipantCombo")) << road.Why() << Shown(road);
    road.Keys("Down Down Down Down");
    ASSERT_TRUE(TabUntilFocus(road, "BarcodeEdit")) << Shown(road);
    road.Type("39100000000661");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown(box, "Saaristo")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "PrintPackingListCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabUntilFocus(road, "SaveBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    const std::string packing = road.Folder() + "/packing.csv";
    road.Type(packing);
    road.Keys("Return");
    std::string list;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        list = FileText(packing);
        return list.find("Total number of pieces:") != std::string::npos;
    })) << road.Why() << Shown(road) << list;
    EXPECT_NE(list.find("Saaristo,,,2026000661,Monograph,fin,Finland,WSOY,$24.50,1,2024\r\n"), std::string::npos)
        << list;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// Qel > Search Binding List, Space on "Create Date", Tab to the start date:
// "01/15/2027" typed as the user's format writes it, leading zeros and all,
// gives that date; so does "1/20/2027" in the stop date, and no message.
TEST(SerialsBindingRegistryRoad, ADateTypedAsWrittenIsTakenByThePicker)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    const std::string search = "Binding Lists -";
    QelEntry(road, "Search Binding List");
    ASSERT_TRUE(TabStepTo(road, search, "CreateDateCheckBox")) << road.Why() << Shown(road);
    road.Keys("space Tab");
    ASSERT_TRUE(WaitForFocus(road, search, "StartDatePicker")) << road.Why() << Shown(road);
    road.Type("01/15/2027");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(search, 0) == 0)
                for (const std::string& text : w.TextsOf("StartDatePicker"))
                    if (text == "1/15/2027") return true;
        return false;
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    ASSERT_TRUE(TabStepTo(road, search, "StopDatePicker")) << road.Why() << Shown(road);
    road.Type("1/20/2027");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(search, 0) == 0)
                for (const std::string& text : w.TextsOf("StopDatePicker"))
                    if (text == "1/20/2027") return true;
        return false;
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
