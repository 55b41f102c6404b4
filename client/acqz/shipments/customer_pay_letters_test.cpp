// The customer voucher letters from the shipped templates: how invoices and
// their credits fall on the first page (7 rows) and the continuation pages
// (16), what each page's bookmarks get, a letter without its vendor, and
// the print through a stand-in soffice (or none) with the run's folder gone
// afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/acqz/shipments/customer_pay_letters.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
namespace wt = wordproc_testing;
using ui::mrOk;
using ui::TMsgDlgType;

// The letter's voucher: invoices INV-1.. each with that many credits.
TQelLetterVoucher LetterOf(const std::vector<int>& creditsPerInvoice, bool vendor = true)
{
    TQelLetterVoucher letter;
    // The euro is the voucher's currency, its total's and each row's, so the bookmark tests can
    // look for "EUR" wherever a currency is shown.
    letter.CurrencyCode = "EUR";
    letter.VoucherId = "V-1";
    letter.VoucherDate = 46000;
    letter.AccountClass = "19X1234";
    // Amounts are in ten-thousandths: 10000000 is 1000.00, the 1000000 of each invoice below is
    // 100.00 and the 10000 of each credit is 1.00. The total is fixed and does not follow the
    // number of invoices.
    letter.TotalAmount = 10000000;
    letter.TotalCurrency = "EUR";
    for (size_t i = 0; i < creditsPerInvoice.size(); ++i) {
        TQelLetterInvoice invoice;
        invoice.InvoiceId = "INV-" + std::to_string(i + 1);
        invoice.Date = 46000;
        invoice.Quantity = 1;
        invoice.Payment = 1000000;
        invoice.Currency = "EUR";
        for (int c = 0; c < creditsPerInvoice[i]; ++c)
            invoice.Credits.push_back({"CR-" + std::to_string(c + 1), 10000, "EUR"});
        letter.Invoices.push_back(invoice);
    }
    // Without a vendor, both flags keep their false defaults and the name and address stay empty,
    // which is the state of a voucher whose vendor was not found.
    if (vendor) {
        letter.HasVendor = true;
        letter.VendorName = "Harbour Freight Forwarding";
        letter.HasVendorAddress = true;
        // The place in the list decides the bookmark: the two blanks in the middle keep the city
        // line fourth, where the test of the first page looks for it as VendorAddress4.
        letter.VendorAddress = {"Accounts, 5 Harbour Road", "", "", "Harbourside, MA  50500"};
    }
    return letter;
}

std::string ContentOf(const std::string& path)
{
    // An ODF document is a zip whose text is in content.xml. A package without that entry gives an
    // empty string, in which BookmarkText then finds no bookmark.
    for (const wt::TZipEntry& entry : wt::ReadZip(path))
        if (entry.Name == "content.xml") return entry.Data;
    return "";
}

// The text a point bookmark was given (up to the next element).
std::string BookmarkText(const std::string& content, const std::string& name)
{
    // The closing "/> is part of the search, so "ItemNumber1" does not match "ItemNumber16".
    const std::string mark = "text:name=\"" + name + "\"/>";
    const size_t at = content.find(mark);
    if (at == std::string::npos) return "<none>";
    const size_t from = at + mark.size();
    return content.substr(from, content.find('<', from) - from);
}

// The temporary user folders belong to the fixture, so each test starts with its own root and its
// own data folder.
class CustomerPayLettersTest : public ui::testing::TUiTest {
protected:
    testing_support::TTemporaryUserFolders folders_{"qelletters"};
};

TEST_F(CustomerPayLettersTest, RowsFallOnSevenThenSixteenToAPage)
{
    // Seven invoices fill the first page exactly, so the one credit of the last invoice is the
    // eighth row and has to open a second page.
    std::vector<int> sevenAndOne(7, 0);
    sevenAndOne.back() = 1;
    std::vector<int> sevenAndSixteen(7, 0);
    sevenAndSixteen.back() = 16;
    struct TCase {
        const char* Name;
        std::vector<int> Credits;
        int Pages;
        // page (from 0), bookmark, text
        std::vector<std::tuple<int, std::string, std::string>> Expected;
    };
    // A credit row repeats its invoice's ID and leaves the item number blank, while invoices go on
    // counting across pages. With 24 invoices, row 16 of the second page is item 7 + 16 = 23, and
    // item 24 stands alone on a third page.
    const TCase cases[] = {
        {"three invoices", {0, 0, 0}, 1,
         {{0, "ItemNumber3", "3"}, {0, "ArticlesOrService1", "Invoice ID      INV-1      Dated      "},
          {0, "Quantity2", "1"}, {0, "Page", "Page 1 of 1"}, {0, "ItemNumber4", ""}}},
        {"seven and a credit", sevenAndOne, 2,
         {{0, "ItemNumber7", "7"},
          {1, "ArticlesOrService1", "Invoice ID      INV-7      CreditID      CR-1"},
          {1, "ItemNumber1", ""},
          {1, "PageNumber", "2 of 2"},
          {1, "ItemNumber2", ""}}},
        {"seven and sixteen credits", sevenAndSixteen, 2,
         {{1, "ArticlesOrService16", "Invoice ID      INV-7      CreditID      CR-16"}, {1, "PageNumber", "2 of 2"}}},
        {"twenty-four invoices", std::vector<int>(24, 0), 3,
         {{1, "ItemNumber16", "23"}, {2, "ItemNumber1", "24"}, {2, "ItemNumber2", ""}, {2, "PageNumber", "3 of 3"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case's index names its folder. Sharing one folder would let page files of an earlier
        // case pass for pages of this one.
        const std::string folder = folders_.Root() + "/" + std::to_string(&c - cases);
        fs::create_directories(folder);
        TQelVoucherLetterManager letters;
        ASSERT_NE(letters.BuildLetter(LetterOf(c.Credits), folder), nullptr);
        // Four page numbers are tried although no case needs more than three, so a surplus page
        // fails the test as a missing one does.
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(fs::exists(folder + "/" + std::to_string(page) + ".odt"), page < c.Pages) << page;
        for (const auto& [page, name, text] : c.Expected) {
            const std::string content = ContentOf(folder + "/" + std::to_string(page) + ".odt");
            const std::string shown = BookmarkText(content, name);
            // Only the beginning is compared, since an invoice row goes on with a formatted date
            // that the table leaves open.
            EXPECT_EQ(shown.substr(0, text.size()), text) << name << " on page " << page + 1;
            // An empty text is the beginning of anything, so a bookmark that has to stay empty
            // needs this exact comparison as well.
            if (text.empty()) { EXPECT_EQ(shown, "") << name; }
        }
    }
    // These are the edges of the page sizes: 7 rows fit the first page, 23 = 7 + 16 fill one
    // continuation page, and the 24th row starts another.
    EXPECT_EQ(TQelVoucherLetterManager::ContinuationPages(7), 0);
    EXPECT_EQ(TQelVoucherLetterManager::ContinuationPages(23), 1);
    EXPECT_EQ(TQelVoucherLetterManager::ContinuationPages(24), 2);
}

TEST_F(CustomerPayLettersTest, TheFirstPageCarriesTheVendorAndTotals)
{
    struct TCase {
        const char* Name;
        bool Vendor;
        std::string Name1, Address1, Address2, Address4;
    };
    const TCase cases[] = {
        {"with its vendor", true, "Harbour Freight Forwarding", "Accounts, 5 Harbour Road", "", "Harbourside, MA  50500"},
        {"vendor not found", false, "", "", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case saves a 0.odt, so each needs its own folder.
        const std::string folder = folders_.Root() + "/" + (c.Vendor ? "v" : "nv");
        fs::create_directories(folder);
        TQelVoucherLetterManager letters;
        ASSERT_NE(letters.BuildLetter(LetterOf({0}, c.Vendor), folder), nullptr);
        const std::string content = ContentOf(folder + "/0.odt");
        EXPECT_EQ(BookmarkText(content, "PONumber"), "V-1");
        EXPECT_EQ(BookmarkText(content, "CurrencySymbol"), "EUR");
        EXPECT_EQ(BookmarkText(content, "AccountClass1"), "19X1234");
        EXPECT_EQ(BookmarkText(content, "VendorName"), c.Name1);
        EXPECT_EQ(BookmarkText(content, "VendorAddress1"), c.Address1);
        // A blank address line is left as the template has it.
        EXPECT_EQ(BookmarkText(content, "VendorAddress2"), c.Address2);
        EXPECT_EQ(BookmarkText(content, "VendorAddress4"), c.Address4);
        EXPECT_NE(BookmarkText(content, "TotalAmount"), "");
    }
}

TEST_F(CustomerPayLettersTest, TheLetterPrintsThroughSofficeAndItsRunFolderGoes)
{
    wt::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    fakes.Lp();
    TQelVoucherLetterManager letters;
    letters.TimeLimitMs = 20000;
    // Eight invoices are one more than the first page holds, so the printed letter has two pages
    // to join.
    letters.PrintLetter(LetterOf(std::vector<int>(8, 0)));
    // The path is still known after the run although the folder is gone. The check for an empty
    // path comes first, because a run that never got a folder would pass the next check too.
    ASSERT_FALSE(letters.LastRunFolder().empty());
    EXPECT_FALSE(fs::exists(letters.LastRunFolder()));
    const std::vector<std::string> args = wt::Lines(wt::Slurp(fakes.Log() + "/soffice.args"));
    ASSERT_FALSE(args.empty());
    // The document to convert is the last argument given to soffice, and it is the joined letter,
    // not one of its pages.
    EXPECT_EQ(args.back(), letters.LastRunFolder() + "/letter.odt");
    // Both pages in one document: the second page's row follows the first's.
    const std::string content = ContentOf(fakes.Log() + "/converted.odt");
    EXPECT_NE(content.find("INV-8"), std::string::npos);
    EXPECT_NE(content.find("Page 1 of 2"), std::string::npos);
    EXPECT_TRUE(fs::exists(fakes.Log() + "/printed"));
}

TEST_F(CustomerPayLettersTest, WithoutSofficeTheUserIsTold)
{
    wt::TFakePrograms fakes(folders_.Root());
    TQelVoucherLetterManager letters;
    // The expected message is set before the run, because the dialog comes up while PrintLetter is
    // still working. The kept copy is named in the data folder, outside the run's folder, so it
    // outlives the removal checked below.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Your workstation does not have software required to support this functionality. Please "
                              "contact your system administrator.\n\nsoffice (LibreOffice) is not installed. It is "
                              "kept as \"" + folders_.DataFolder() + "/Unprinted/letter.odt\".");
    letters.PrintLetter(LetterOf({0, 0}));
    Responder().VerifyAndClear();
    EXPECT_FALSE(fs::exists(letters.LastRunFolder()));
}

// No private folder for the run: the user is told, where a fixed shared
// folder once stopped the letter without a word.
TEST_F(CustomerPayLettersTest, NoFolderForTheRunIsReported)
{
    wt::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    const std::string missing = folders_.Root() + "/no-such-folder";
    // Both variables name a folder that does not exist, so neither of them offers a place for the
    // run's private folder.
    mail_test::TEnvironment runtime("XDG_RUNTIME_DIR", missing);
    mail_test::TEnvironment tmp("TMPDIR", missing);
    TQelVoucherLetterManager letters;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Sorry, there was a problem generating the voucher letter.");
    letters.PrintLetter(LetterOf({0}));
    Responder().VerifyAndClear();
    // Without the arguments file it is certain that soffice was not started once the folder had
    // failed.
    EXPECT_FALSE(fs::exists(fakes.Log() + "/soffice.args"));
}

}  // namespace
}  // namespace halvex
