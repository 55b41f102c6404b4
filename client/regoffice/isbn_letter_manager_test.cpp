// The ISBN letters: the first ISBN's worksheet for the two ISBN forms and an
// "X" check digit, the publisher identifiers, the list letter's cells
// between prefixes; then the letters from the shipped templates, joined,
// printed through a stand-in soffice, and their failures.

#include "client/regoffice/isbn_letter_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/isbn.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using TCells = std::map<std::pair<int, int>, std::string>;

// Row 2 (digits), 3 (weights) and 4 (products) of the given columns.
TCells Column(int column, const std::string& digit, const std::string& weight, const std::string& product)
{
    return {{{2, column}, digit}, {{3, column}, weight}, {{4, column}, product}};
}

TCells Joined(std::initializer_list<TCells> parts)
{
    TCells all;
    for (const TCells& part : parts) all.insert(part.begin(), part.end());
    return all;
}

struct TWorksheetCase {
    const char* Name;
    const char* Prefix;
    const char* FirstISBN;
    const char* Aligned;
    int Total;
    const char* Divisor;
    TCells Cells;
};

class ISBNWorksheet : public ::testing::TestWithParam<TWorksheetCase> {};

TEST_P(ISBNWorksheet, PlacesEachDigitItsWeightAndProductUnderOneColumn)
{
    const TWorksheetCase& c = GetParam();
    const std::string first = TISBNUtils::GetFirstISBN(c.Prefix);
    ASSERT_EQ(first, c.FirstISBN);
    const TISBNWorksheet sheet = TDunqZunISBNLetterManager::BuildCheckDigitWorksheet(first);
    EXPECT_EQ(sheet.Aligned, c.Aligned);
    EXPECT_EQ(sheet.Total, c.Total);
    EXPECT_EQ(TDunqZunISBNLetterManager::CheckDigitDivisor(first), c.Divisor);
    EXPECT_EQ(sheet.Cells, c.Cells);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ISBNWorksheet,
    ::testing::Values(
        // A three-digit group and a four-digit publisher: the group in
        // columns 6-8, the publisher in 11-14, the title number in 18-19.
        TWorksheetCase{"Isbn10", "962-7001", "962-7001-00-7", "962- 7001-  00-7", 220, "11",
                       Joined({Column(6, "9", "10", "+90"), Column(7, "6", "9", "+54"), Column(8, "2", "8", "+16"),
                               Column(11, "7", "7", "+49"), Column(12, "0", "6", "+0"), Column(13, "0", "5", "+0"),
                               Column(14, "1", "4", "+4"), Column(18, "0", "3", "+0"), Column(19, "0", "2", "+0"),
                               {{{4, 21}, "+7"}}})},
        // "X" counts 10 and shows as itself.
        TWorksheetCase{"Isbn10CheckX", "962-7003", "962-7003-00-X", "962- 7003-  00-X", 231, "11",
                       Joined({Column(6, "9", "10", "+90"), Column(7, "6", "9", "+54"), Column(8, "2", "8", "+16"),
                               Column(11, "7", "7", "+49"), Column(12, "0", "6", "+0"), Column(13, "0", "5", "+0"),
                               Column(14, "3", "4", "+12"), Column(18, "0", "3", "+0"), Column(19, "0", "2", "+0"),
                               {{{4, 21}, "+X"}}})},
        // A five-digit publisher: one title digit, in column 19; the check
        // digit counts with weight 1 in the total.
        TWorksheetCase{"Isbn13", "978-962-12345", "978-962-12345-0-6", "978-962-12345-   0-6", 110, "10",
                       Joined({Column(2, "9", "1", "+9"), Column(3, "7", "3", "+21"), Column(4, "8", "1", "+8"),
                               Column(6, "9", "3", "+27"), Column(7, "6", "1", "+6"), Column(8, "2", "3", "+6"),
                               Column(10, "1", "1", "+1"), Column(11, "2", "3", "+6"), Column(12, "3", "1", "+3"),
                               Column(13, "4", "3", "+12"), Column(14, "5", "1", "+5"), Column(19, "0", "3", "+0"),
                               {{{4, 21}, "+6"}}})}),
    [](const ::testing::TestParamInfo<TWorksheetCase>& info) { return std::string(info.param.Name); });

// The title number's digits stay in place when the publisher's digits
// repeat them.
TEST(ISBNWorksheetAlignment, PartsArePaddedByTheirPlaces)
{
    EXPECT_EQ(TDunqZunISBNLetterManager::AlignedISBN("962-7000-00-4"), "962- 7000-  00-4");
    EXPECT_EQ(TDunqZunISBNLetterManager::AlignedISBN("978-0-306-00000-3"), "978-0-  306-00000-3");
}

TEST(ISBNLetterText, PublisherIdentifiersAreThePrefixesLastParts)
{
    EXPECT_EQ(TDunqZunISBNLetterManager::PublisherIdentifiers({"962-7001", "978-962-12345", "962-04"}),
              "7001, 12345, 04");
    EXPECT_EQ(TDunqZunISBNLetterManager::PublisherIdentifiers({}), "");
}

// Two prefixes of ten ISBNs: the first's last row closed by two empty
// cells, then an empty row of four, then the second's ISBNs.
TEST(ISBNLetterText, TheListLeavesAnEmptyRowBetweenPrefixes)
{
    const TISBNListText list = TDunqZunISBNLetterManager::BuildListText({"978-962-12345", "978-962-12346"});
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
        const size_t bar = list.Text.find('|', from);
        cells.push_back(list.Text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    ASSERT_EQ(cells.size(), 26u) << list.Text;
    EXPECT_EQ(cells[0], "978-962-12345-0-6");
    EXPECT_EQ(cells[9], "978-962-12345-9-" + TISBNUtils::CheckDigit("978-962-12345-9"));
    EXPECT_TRUE(std::all_of(cells.begin() + 10, cells.begin() + 16, [](const std::string& c) { return c.empty(); }));
    EXPECT_EQ(cells[16], "978-962-12346-0-" + TISBNUtils::CheckDigit("978-962-12346-0"));
    EXPECT_EQ(cells[25], "978-962-12346-9-" + TISBNUtils::CheckDigit("978-962-12346-9"));
    EXPECT_EQ(list.RowCount, 4);
    EXPECT_TRUE(list.Refused.empty());

    // A hundred ISBNs fill whole rows: only the empty row follows them.
    const TISBNListText hundred = TDunqZunISBNLetterManager::BuildListText({"962-7001", "962-7002"});
    EXPECT_NE(hundred.Text.find("962-7001-99-" + TISBNUtils::CheckDigit("962-7001-99") + "|||||962-7002-00-"),
              std::string::npos);
    EXPECT_EQ(hundred.RowCount, 50);
    // One prefix alone ends with its last ISBN.
    const TISBNListText one = TDunqZunISBNLetterManager::BuildListText({"978-962-12345"});
    EXPECT_EQ(one.Text.substr(one.Text.size() - 17), "978-962-12345-9-" + TISBNUtils::CheckDigit("978-962-12345-9"));
}

// A prefix leaving five title digits would list a hundred thousand ISBNs:
// it is named instead, and the others are listed.
TEST(ISBNLetterText, APrefixOfTooManyTitlesIsNamedNotListed)
{
    const TISBNListText list = TDunqZunISBNLetterManager::BuildListText({"962-7", "978-962-12345"});
    EXPECT_EQ(list.Refused, std::vector<std::string>{"962-7"});
    EXPECT_EQ(list.Text.rfind("978-962-12345-0-6", 0), 0u) << list.Text.substr(0, 40);
    EXPECT_EQ(list.Text.find("962-7-"), std::string::npos);
}


constexpr const char* kNoISBNTemplate = "Sorry, the ISBN letter cannot be printed because the template file is missing.";
constexpr const char* kISBNProblem = "Sorry, there was a problem generating the ISBN lettter.";

// The text of a bookmark up to the next markup.
std::string AfterISBNBookmark(const std::string& xml, const std::string& name)
{
    const std::string mark = "<text:bookmark text:name=\"" + name + "\"/>";
    const size_t at = xml.find(mark);
    if (at == std::string::npos) return "<missing>";
    const size_t from = at + mark.size();
    return xml.substr(from, xml.find('<', from) - from);
}

class ISBNLetterDocuments : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterTypedTagClasses();
        record_ = MakePartial<TMARCRec>();
        record_->SetSubfieldDelimiter('\\');
        record_->SetLeaderChar(7, 'z');
        for (const auto& [tag, data] : std::vector<std::pair<std::string, std::string>>{
                 {"040", "\\b eng"},
                 {"160", "\\a Lotus Press"},
                 {"560", "\\a 莲花出版社"},
                 {"940", "\\a 5 Lotus Road, Haidian, Beijing, 100081, China \\b 北京市 海淀区 莲花路 5号"},
                 {"960", "\\a isbn@lotus.example \\b shuhao@lotus.example"}})
            record_->AppendTag(tag, "  ", data);
    }
    std::string File(const std::string& name) const { return folders_.Root() + "/" + name; }

    testing_support::TTemporaryUserFolders folders_{"isbn-letters"};
    TPartialPtr<TMARCRec> record_;
};

// The acknowledgement in both languages: the publisher's data from the
// record alone, the identifiers of every prefix, the first prefix's ISBN
// and its worksheet in the template's first table.
TEST_F(ISBNLetterDocuments, TheAcknowledgementInBothLanguages)
{
    struct TCase {
        std::uint8_t Language;
        const char* Name;
        const char* LineTwo;
        const char* Email;
    } const cases[] = {{0, "Lotus Press", "Haidian,", "isbn@lotus.example"},
                       {1, "莲花出版社", "海淀区", "shuhao@lotus.example"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDunqZunISBNLetterManager manager;
        manager.Language = c.Language;
        manager.Record = record_.get();
        manager.ReadPublisherData();
        EXPECT_EQ(manager.EmailAddress, c.Email);
        const std::unique_ptr<TOdfTextDocument> letter =
            manager.BuildAcknowledgementLetter({"962-7001", "978-962-12345"});
        ASSERT_TRUE(letter);
        const std::string xml = letter->ContentXml();
        // Each value, then the template's own text of the sentence.
        for (const auto& [bookmark, value] : std::vector<std::pair<const char*, std::string>>{
                 {"PUBLISHER", c.Name},
                 {"ADDRESS_TWO", c.LineTwo},
                 {"PUB_ID", "7001, 12345"},
                 {"ISBN", "962-7001-00-7"},
                 {"ISBN_TOTAL", "220"},
                 {"ISBN_TOTAL_TWO", "220"},
                 {"ISBN_DIVISOR", "11"}}) {
            const std::string after = AfterISBNBookmark(xml, bookmark);
            EXPECT_EQ(after.substr(0, value.size()), value) << bookmark;
            EXPECT_FALSE(after.size() > value.size() && std::isalnum(static_cast<unsigned char>(after[value.size()])))
                << bookmark << ": " << after;
        }
        // Row 4 of the worksheet: the products from column 6, "+7" in 21.
        const size_t fourth = [&] {
            size_t at = xml.find("<table:table ");
            for (int row = 0; row < 4 && at != std::string::npos; ++row) at = xml.find("<table:table-row", at + 1);
            return at;
        }();
        ASSERT_NE(fourth, std::string::npos) << xml;
        const std::string row = xml.substr(fourth, xml.find("</table:table-row>", fourth) - fourth);
        EXPECT_NE(row.find(">+90<"), std::string::npos) << row;
        const std::string last = ">+7</text:p></table:table-cell>";
        EXPECT_EQ(row.substr(row.size() - std::min(row.size(), last.size())), last) << row;
    }
}

// "Both" is one document: the acknowledgement, a page break, then the list
// with the ISBNs four to a row; printed through the office.
TEST_F(ISBNLetterDocuments, BothLettersArePrintedAsOneDocument)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    TRegistryPrinterConfiguration().SetMainPrinter(File("printed.pdf"));
    TDunqZunISBNLetterManager manager;
    EXPECT_TRUE(manager.GenerateISBNLetters({"978-962-12345"}, record_.get(), true, true, 0, 0, true));
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    const std::string xml = printed.ContentXml();
    const size_t list = xml.find("These are the ISBNs");
    ASSERT_NE(list, std::string::npos) << xml;
    EXPECT_LT(xml.find("We acknowledge"), list);
    EXPECT_NE(xml.find("978-962-12345-9-" + TISBNUtils::CheckDigit("978-962-12345-9")), std::string::npos);
    EXPECT_TRUE(Responder().Messages().empty());
}

// The confirmation: No does nothing. A missing list template still
// sends the acknowledgement; a prefix without title numbers makes no
// acknowledgement; a missing acknowledgement template sends nothing.
TEST_F(ISBNLetterDocuments, ConfirmationAndFailures)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    TRegistryPrinterConfiguration().SetMainPrinter(File("printed.pdf"));
    TDunqZunISBNLetterManager manager;
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, "Generate ISBN letters?");
    EXPECT_FALSE(manager.GenerateISBNLetters({"962-7001"}, record_.get(), true, true, 0, 0, false));
    EXPECT_FALSE(std::filesystem::exists(File("printed.pdf")));

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kISBNProblem);
    EXPECT_FALSE(manager.GenerateISBNLetters({"962-7001234"}, record_.get(), true, false, 0, 0, true));

    manager.TemplateFolder = File("templates");
    std::filesystem::create_directories(manager.TemplateFolder);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, kNoISBNTemplate);
    EXPECT_FALSE(manager.GenerateISBNLetters({"962-7001"}, record_.get(), true, true, 0, 0, true));
    std::filesystem::copy(std::string(HALVEX_SOURCE_DIR) + "/data/Zun_ISBN_Acknowledge_Eng.odt",
                          manager.TemplateFolder + "/Zun_ISBN_Acknowledge_Eng.odt",
                          std::filesystem::copy_options::recursive);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, kNoISBNTemplate);
    EXPECT_TRUE(manager.GenerateISBNLetters({"962-7001"}, record_.get(), true, true, 0, 0, true));
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    EXPECT_NE(printed.ContentXml().find("We acknowledge"), std::string::npos);
    EXPECT_EQ(printed.ContentXml().find("These are the ISBNs"), std::string::npos);
    EXPECT_EQ(Responder().Messages().size(), 4u);
}

}  // namespace
}  // namespace halvex
