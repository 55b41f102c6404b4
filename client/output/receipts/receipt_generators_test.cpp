// The receipt slips, notices and customer slips from templates the tests
// write: which template a receipt takes, the fields each kind answers, a
// page per copy, right-to-left post tables, and notices without an order.

#include "client/output/receipts/receipt_generators.h"

#include <gtest/gtest.h>

#include "client/output/generators/letter_test_support.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "client/output/receipts/receipt_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using namespace receipt_output_test;

// The field names cover the matching rules: "bibid" is answered in any case, "isbn" only in
// capitals, and "EnrichedFieldsX" has no number. On a left-to-right slip the last two therefore
// leave no line.
const char* const kSlipTemplate =
    "BeginDate\nLinesDown=0\nDateFormat=mmmm d, yyyy\nEndDate\n"
    "BeginReceiptDate\nLinesDown=0\nDateLabel=Received:\nEndReceiptDate\n"
    "BeginPostTable\nLinesDown=0\n"
    "OrderID=Order:,0,20\nbibid=Bib:,0,20\nisbn=ISBN:,0,20\nEnrichedFields2=Second:,0,20\n"
    "EnrichedFields12=Twelfth:,0,20\nEnrichedFieldsX=Lettered:,0,20\nTitle=%TITLE%,0,20\n"
    "EndPostTable\n";

std::string WithTitleCaption(std::string text, const std::string& caption)
{
    // The 7 is the length of "%TITLE%". The text must hold the mark, or replace throws
    // std::out_of_range. The caption put in shows in the output which template was read.
    text.replace(text.find("%TITLE%"), 7, caption);
    return text;
}

class ReceiptGeneratorsTest : public ui::testing::TUiTest {
protected:
    Lines Slips(std::vector<std::unique_ptr<TXarPrintReceipt>> slips)
    {
        // A vector of receipts does not convert to one of TObject, so each pointer is moved over
        // singly.
        std::vector<std::unique_ptr<TObject>> records;
        for (auto& slip : slips) records.push_back(std::move(slip));
        TExportReceiptRecord data(std::move(records), nullptr);
        TAcqzReceiptGenerator generator;
        return letter_test::Generate(generator, data);
    }
    std::string Data() const { return folders_.DataFolder(); }

    testing_support::TTemporaryUserFolders folders_{"receiptslips"};
    TNamingEnrichedScope enriched_;
};

TEST_F(ReceiptGeneratorsTest, ASlipTakesItsOwnTemplateOrTheDefault)
{
    WriteTemplate(Data(), "receipt.utf", WithTitleCaption(kSlipTemplate, "Title:"));
    WriteTemplate(Data(), "branchreceipt.utf", WithTitleCaption(kSlipTemplate, "Branch title:"));
    // "branchreceipt.utf" contains "receipt.utf", so this slip keeps its own template and prints
    // "Branch title:".
    auto own = Slip("branchreceipt.utf");
    auto orderValues = Values(10, 1);
    auto receiveValues = Values(3, 5);
    // The slip gets plain pointers, so both lists have to stay alive until Slips has returned.
    own->OrderValues = orderValues.get();
    own->ReceiveValues = receiveValues.get();
    std::vector<std::unique_ptr<TXarPrintReceipt>> slips;
    slips.push_back(std::move(own));
    // Neither this slip nor the next is given value lists, so the expected pages have no "Second:"
    // or "Twelfth:" line for them.
    slips.push_back(Slip("", "Emma"));
    // A name that does not end in the default name takes the default.
    slips.push_back(Slip("returnnotice.utf", "Persuasion"));
    const Lines lines = Slips(std::move(slips));
    // Empty fields are left out.
    const Lines expected = {
        "Received:    May 4, 2026",
        "",
        "",
        "Order:                    AB/100",
        "Bib:                      101",
        "Second:                   6:51",
        "Twelfth:                  9:18",
        "Branch title:             Dune",
        letter_test::kPageBreak,
        "Received:    May 4, 2026",
        "",
        "",
        "Order:                    AB/100",
        "Bib:                      101",
        "Title:                    Emma",
        letter_test::kPageBreak,
        "Received:    May 4, 2026",
        "",
        "",
        "Order:                    AB/100",
        "Bib:                      101",
        "Title:                    Persuasion",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(lines);
}

TEST_F(ReceiptGeneratorsTest, FieldNamesOfASlip)
{
    WriteTemplate(Data(), "receipt.utf", WithTitleCaption(kSlipTemplate, "Title:"));
    std::vector<std::unique_ptr<TXarPrintReceipt>> slips;
    slips.push_back(Slip(""));
    std::vector<std::unique_ptr<TObject>> records;
    records.push_back(std::move(slips.front()));
    TExportReceiptRecord data(std::move(records), nullptr);
    TAcqzReceiptGenerator generator;
    // Has to run first: it makes the slip current, and until then GetFieldText answers every name
    // with an empty text. The data set stays in scope because the generator keeps pointing to its
    // receipt.
    letter_test::Generate(generator, data);
    // The empty answers each have their reason: "isbn" fails on case, "EnrichedFields" has no
    // number, "EnrichedFieldsA" has a letter for one, and "Author" is known to notices but not to
    // slips.
    const std::pair<const char*, const char*> cases[] = {
        {"OrderID", "AB/100"}, {"BIBID", "101"},           {"ISBN", "0441013597"}, {"isbn", ""},
        {"VendorName", "Book House"}, {"OnNBL", "True"},   {"RequestCount", "3"},   {"EnrichedFields", ""},
        {"EnrichedFields1", ""},      {"EnrichedFieldsA", ""}, {"Author", ""},      {"ReceivedQuantity", "1"},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(generator.GetFieldText(name), text) << name;
}

TEST_F(ReceiptGeneratorsTest, ARightToLeftPostTableRightAlignsEveryField)
{
    std::string text = WithTitleCaption(kSlipTemplate, "Title:");
    // A replace of length 0 inserts. Searching for "LinesDown=0" together with "OrderID" hits the
    // post table, as the same line in the two date sections is followed by other keys.
    text.replace(text.find("LinesDown=0\nOrderID"), 0, "BeginRTL=\n");
    WriteTemplate(Data(), "receipt.utf", text);
    std::vector<std::unique_ptr<TXarPrintReceipt>> slips;
    slips.push_back(Slip(""));
    const Lines lines = Slips(std::move(slips));
    // Gives an empty string when no line matches, which the size checks below turn into a clear
    // failure.
    const auto lineWith = [&lines](const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return line;
        return std::string();
    };
    // The caption ends the line, the text before it; an empty text too.
    const std::string order = lineWith("Order:");
    // Also guards the next lines: on an empty string size() - 6 would wrap around and substr would
    // throw. The 6 is the length of "Order:".
    ASSERT_GT(order.size(), 40u) << ::testing::PrintToString(lines);
    EXPECT_EQ(order.substr(order.size() - 6), "Order:") << order;
    EXPECT_LT(order.find("AB/100"), order.size() - 6) << order;
    const std::string isbn = lineWith("ISBN:");
    ASSERT_GT(isbn.size(), 40u) << ::testing::PrintToString(lines);
    // The first character that is no blank is the caption's own, 5 from the end for "ISBN:", so
    // nothing stands before it. The field is empty because the template spells it "isbn".
    EXPECT_EQ(isbn.find_first_not_of(' '), isbn.size() - 5) << isbn;
}

TEST_F(ReceiptGeneratorsTest, NoticesWithoutTheirOrderAPagePerCopy)
{
    std::vector<std::unique_ptr<TObject>> records;
    records.push_back(Slip("returnnotice.utf"));
    records.push_back(Slip("", "Emma"));
    // With no connection the constructor fetches nothing, which is how the test gets notices
    // without orders, vendors, library or catalogue records.
    TExportNotices data(std::move(records), nullptr);
    EXPECT_EQ(data.FindOrder("5001"), nullptr);
    TAcqzReturnNoticeGenerator generator;
    const Lines lines = letter_test::Generate(generator, data);
    // Two records give one break, because the first page starts without one.
    EXPECT_EQ(letter_test::Count(lines, letter_test::kPageBreak), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(letter_test::Count(lines, "Receiving Dock"), 2);
    // No vendor block and no order number line without the order: the
    // number only in each page's fields.
    EXPECT_EQ(letter_test::Count(lines, "AB/100"), 2);
    EXPECT_EQ(letter_test::Count(lines, "Please find enclosed"), 2);
    EXPECT_TRUE(letter_test::Contains(lines, "Herbert, Frank"));
    EXPECT_TRUE(letter_test::Contains(lines, "INV-7001"));
    // Asked after generation, so the answer is for the second copy, the last one made current.
    EXPECT_EQ(generator.GetFieldText("Volume"), "v. 1");
    // The statement fields come from the catalogue record rather than the receipt, and none was
    // fetched.
    EXPECT_EQ(generator.GetFieldText("PublicationStatement"), "");

    // The same data serves both kinds. Neither copy's file name contains "replacementnotice.utf",
    // so both take that default here.
    TAcqzReplacementNoticeGenerator replacement;
    EXPECT_TRUE(letter_test::Contains(letter_test::Generate(replacement, data), "Please send a replacement"));
}

TEST(ReceiptDataSets, OutOfRange)
{
    // The missing line is refused before the other arguments are used, so the null connection does
    // not matter here.
    EXPECT_THROW(TExportDistributionRecord(nullptr, nullptr, "AB/100", 101, ""), ERangeError);
    EXPECT_THROW(TExportReceiptReportDataSet(nullptr, nullptr, nullptr), ERangeError);
}

TEST(ReceiptHelper, CustomerTexts)
{
    // "am" is the two-character format code, "nyu" the country code and true the continuation
    // flag.
    auto receipt = TXarQelPrintReceipt::Create("3100", "Dune", "101", "", "", "", "am", "nyu", true, "", "", "5001");
    EXPECT_EQ(TAcqzReceiptHelper::GetMARCFormatText(*receipt).substr(0, 1).empty(), false);
    // The second character, 'm', supplies the part after the comma.
    EXPECT_NE(TAcqzReceiptHelper::GetMARCFormatText(*receipt).find(", Monograph/Item"), std::string::npos)
        << TAcqzReceiptHelper::GetMARCFormatText(*receipt);
    EXPECT_EQ(TAcqzReceiptHelper::GetContinuationText(*receipt), "Continuation");
    receipt->Continuation = false;
    EXPECT_EQ(TAcqzReceiptHelper::GetContinuationText(*receipt), "Monograph");
    // One character cannot name both a type and a level, so the text is empty rather than half
    // filled.
    receipt->MarcFormat = "a";
    EXPECT_EQ(TAcqzReceiptHelper::GetMARCFormatText(*receipt), "");
    // The blanks are trimmed before the lookup. The check asks only that a name came back instead
    // of the bare code.
    receipt->Country = " nyu ";
    EXPECT_NE(TAcqzReceiptHelper::GetCountryText(*receipt), "nyu");
}

}  // namespace
}  // namespace halvex
