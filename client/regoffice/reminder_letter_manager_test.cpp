// The three reminder letters from the shipped templates, in both
// languages: what each bookmark holds and the tables built, and the
// letter's road to the printer (a stand-in soffice on PATH) and to a file.

#include "client/regoffice/reminder_letter_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using namespace wordproc_testing;

// The texts the tests hand to ExpectMessage, one for each way a letter fails here: no template
// file, a template that cannot be filled, no office program to print with.
constexpr const char* kNoTemplate = "Sorry, the reminder letter cannot be printed because the template file is missing.";
constexpr const char* kProblem = "Sorry, there was a problem printing the reminder letter.";
constexpr const char* kNoSoftware =
    "Your workstation does not have software required to support this functionality. Please contact your system "
    "administrator.";

// The exact XML of one table cell, so the tests compare whole strings. An empty text gives a
// self-closing paragraph ending in "/>", not an open and close pair. The text goes in unescaped: a
// test value with "&" or "<" would have to be written here in its escaped form.
std::string Cell(const std::string& text)
{
    return "<table:table-cell table:style-name=\"HalvexTableCell\" office:value-type=\"string\"><text:p "
           "text:style-name=\"Standard\"" +
           (text.empty() ? std::string("/>") : ">" + text + "</text:p>") + "</table:table-cell>";
}

// Rows joined with + and closed by "</table:table>" match only when they stand in that order with
// nothing between them and no row after them.
std::string Row(const std::vector<std::string>& cells)
{
    std::string row = "<table:table-row>";
    for (const std::string& cell : cells) row += Cell(cell);
    return row + "</table:table-row>";
}

// What a bookmark holds up to the next markup.
std::string AfterBookmark(const std::string& xml, const std::string& name)
{
    const std::string mark = "<text:bookmark text:name=\"" + name + "\"/>";
    const size_t at = xml.find(mark);
    // The marker cannot be mistaken for letter text: a found text stops before the next "<", so it
    // never contains one.
    if (at == std::string::npos) return "<missing>";
    const size_t from = at + mark.size();
    // With no further "<", find gives npos and the count becomes huge; substr then takes the rest
    // of the string.
    return xml.substr(from, xml.find('<', from) - from);
}

// Leaves the letter reference and the output kind unset, so a test can look at an empty "LRN"
// bookmark or choose its own output.
void Fill(IDunqZunReminderFields& fields, std::uint8_t language)
{
    fields.SetZunRefNo("Z-9");
    fields.SetPublisherName("Lotus Press");
    // Both addresses have four parts, split by commas in English and by blanks in Chinese. The
    // letter has fewer lines than that, so the third line takes the last two parts together:
    // "Beijing, China" or "中关村 5号".
    fields.SetPublisherAddress(language == rlChinese ? "北京市 海淀区 中关村 5号" : "5 Lotus Rd, Haidian, Beijing, China");
    fields.SetAddressLanguage(language);
    fields.SetPublisherContact("Ms Wu");
    fields.SetLanguage(language);
}

// Every test gets a fresh fixture, and with it its own temporary folders; File names a path under
// their root.
class ReminderLetterTest : public ui::testing::TUiTest {
protected:
    std::string File(const std::string& name) const { return folders_.Root() + "/" + name; }
    testing_support::TTemporaryUserFolders folders_{"letters"};
};

TEST_F(ReminderLetterTest, ThePeriodicalsLetterInBothLanguages)
{
    struct TCase {
        std::uint8_t language;
        const char* header;
        const char* addressThree;
    } const cases[] = {{rlEnglish, "Title|Volume #|Missing Issues", "Beijing, China"},
                       {rlChinese, "刊名|卷期|缺期数", "中关村 5号"}};
    for (const TCase& c : cases) {
        TDunqZunUndeliveredPeriodicalFields fields;
        Fill(fields, c.language);
        // The bar is dropped from the title but kept in the volume: "Cats | Dogs" comes out as
        // "Cats  Dogs", with both blanks left, while "v.3|4" stays whole.
        fields.AddTitle("Cats | Dogs", "v.3|4", 2);
        // The edge row: an empty volume must give an empty cell, and a count of 0 must print as
        // "0", not as nothing.
        fields.AddTitle("Birds", "", 0);
        TDunqZunReminderLetterManager manager;
        manager.Language = c.language;
        const std::unique_ptr<TOdfTextDocument> letter = manager.BuildUndeliveredPeriodicalLetter(fields);
        ASSERT_TRUE(letter) << int(c.language);
        const std::string xml = letter->ContentXml();
        // Fill sets no letter reference, and this letter writes twelve blanks in its place.
        EXPECT_EQ(AfterBookmark(xml, "LRN"), std::string(12, ' '));
        EXPECT_EQ(AfterBookmark(xml, "ZunRN"), "Z-9");
        EXPECT_EQ(AfterBookmark(xml, "PUBLISHER"), "Lotus Press");
        EXPECT_EQ(AfterBookmark(xml, "ADDRESS_THREE"), c.addressThree);
        EXPECT_EQ(AfterBookmark(xml, "PUBLISHER_CONTACT"), "Ms Wu");
        std::vector<std::string> header;
        // Cuts the header at its bars. The last piece has no bar after it: it is taken whole, and
        // the empty rest ends the loop.
        for (std::string rest = c.header; !rest.empty();) {
            const size_t bar = rest.find('|');
            header.push_back(rest.substr(0, bar));
            rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
        }
        // One search for header, both titles and the table's end proves the order of the rows and
        // that no extra row follows.
        EXPECT_NE(xml.find(Row(header) + Row({"Cats  Dogs", "v.3|4", "2"}) + Row({"Birds", "", "0"}) +
                           "</table:table>"),
                  std::string::npos)
            << xml;
        EXPECT_NE(letter->StylesXml().find("style:font-name=\"Times New Roman\""), std::string::npos);
    }
    // No titles: the header row alone.
    TDunqZunUndeliveredPeriodicalFields empty;
    // The other way round from the cases above: now the letter reference is set and the other one
    // is empty, so the twelve blanks move to "ZunRN".
    empty.SetLetterRefNo("L-1");
    TDunqZunReminderLetterManager manager;
    const std::unique_ptr<TOdfTextDocument> letter = manager.BuildUndeliveredPeriodicalLetter(empty);
    ASSERT_TRUE(letter);
    const std::string xml = letter->ContentXml();
    EXPECT_EQ(AfterBookmark(xml, "LRN"), "L-1");
    EXPECT_EQ(AfterBookmark(xml, "ZunRN"), std::string(12, ' '));
    // The column count stands directly before the header row, so the three columns are checked
    // together with it.
    EXPECT_NE(xml.find("<table:table-column table:number-columns-repeated=\"3\"/>" +
                       Row({"Title", "Volume #", "Missing Issues"}) + "</table:table>"),
              std::string::npos)
        << xml;
}

TEST_F(ReminderLetterTest, TheBooksAndMissingBookLetters)
{
    for (const std::uint8_t language : {rlEnglish, rlChinese}) {
        TDunqZunUndeliveredBookFields books;
        Fill(*books.GetReminderFields(), language);
        // The same date goes in twice, once with the print flag and once without: 46086 prints as
        // 5 March 2026 in the first row, and the second row's date cell stays empty. The title
        // loses its bar ("A|B" gives "AB"), the ISBN keeps it.
        books.AddTitle("A|B", "978-7|1", true, 46086);
        books.AddTitle("C", "978-8", false, 46086);
        TDunqZunReminderLetterManager manager;
        manager.Language = language;
        std::unique_ptr<TOdfTextDocument> letter = manager.BuildUndeliveredBookLetter(books);
        ASSERT_TRUE(letter);
        std::string xml = letter->ContentXml();
        // Only the periodicals letter writes blanks for an empty reference.
        EXPECT_EQ(AfterBookmark(xml, "LRN"), "");
        EXPECT_EQ(AfterBookmark(xml, "PUBLISHER_CONTACT"), "Ms Wu");
        const std::string date = language == rlChinese ? "2026年3月5日" : "5 March 2026";
        EXPECT_NE(xml.find(Row({"AB", "978-7|1", date}) + Row({"C", "978-8", ""}) + "</table:table>"),
                  std::string::npos)
            << xml;

        TDunqZunMissingIncorrectBookFields missing;
        Fill(*missing.GetReminderFields(), language);
        missing.SetTitle("Rivers");
        missing.SetISBN("978-9");
        // The carriage return and the line feed each become a blank, so two stand after "3-4", and
        // the bar is dropped: "Pages 3-4  missingtorn".
        missing.AddReason("Pages 3-4\r\nmissing|torn");
        missing.AddReason("Wrong cover");
        letter = manager.BuildMissingIncorrectBookLetter(missing);
        ASSERT_TRUE(letter);
        xml = letter->ContentXml();
        EXPECT_EQ(AfterBookmark(xml, "TITLE"), "Rivers");
        EXPECT_EQ(AfterBookmark(xml, "ISBN"), "978-9");
        EXPECT_EQ(AfterBookmark(xml, "LRN"), "");
        // The reasons table has one column and no header: the first reason follows the column
        // definition at once.
        EXPECT_NE(xml.find("<table:table-column table:number-columns-repeated=\"1\"/>" +
                           Row({"Pages 3-4  missingtorn"}) + Row({"Wrong cover"}) + "</table:table>"),
                  std::string::npos)
            << xml;
    }
}

TEST_F(ReminderLetterTest, EveryLetterCarriesItsDate)
{
    for (const std::uint8_t language : {rlEnglish, rlChinese}) {
        TDunqZunReminderLetterManager manager;
        manager.Language = language;
        // A fixed day, because with 0 the letter would carry the day of the test run and the
        // expected text would change daily.
        manager.LetterDate = 46086;  // 5 March 2026
        const std::string date = language == rlChinese ? "2026年3月5日" : "5 March 2026";
        TDunqZunUndeliveredPeriodicalFields periodicals;
        periodicals.AddTitle("Cats", "v.1", 1);
        TDunqZunUndeliveredBookFields books;
        // A book without a date of its own, so the date found at the bookmark can come only from
        // LetterDate.
        books.AddTitle("Rivers", "", false, 0);
        TDunqZunMissingIncorrectBookFields missing;
        missing.AddReason("Wrong cover");
        const std::unique_ptr<TOdfTextDocument> letters[] = {manager.BuildUndeliveredPeriodicalLetter(periodicals),
                                                             manager.BuildUndeliveredBookLetter(books),
                                                             manager.BuildMissingIncorrectBookLetter(missing)};
        for (const auto& letter : letters) {
            ASSERT_TRUE(letter) << int(language);
            EXPECT_EQ(AfterBookmark(letter->ContentXml(), "DATE"), date) << int(language);
        }
    }
}

TEST_F(ReminderLetterTest, MissingAndBrokenTemplates)
{
    TDunqZunUndeliveredPeriodicalFields fields;
    TDunqZunReminderLetterManager manager;
    // Points the manager at an empty folder, so the shipped templates cannot be found.
    manager.TemplateFolder = File("templates");
    fs::create_directories(manager.TemplateFolder);
    // The answer is queued before the call, since the box comes up while the letter is being made.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, kNoTemplate);
    EXPECT_FALSE(manager.UndeliveredPeriodicalLetter(fields));
    // A template without the contact bookmark.
    ASSERT_TRUE(WriteOdt(manager.TemplateFolder + "/Zun_Reminder_UndeliveredPeriodicals_Eng.odt",
                         {{"mimetype", "application/vnd.oasis.opendocument.text"},
                          {"content.xml", ContentXml("<text:p><text:bookmark text:name=\"LRN\"/></text:p>")}}));
    // The file now opens but cannot be filled, which gives an error box instead of the information
    // box for a missing file.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kProblem);
    EXPECT_FALSE(manager.UndeliveredPeriodicalLetter(fields));
    // Two failed letters, two boxes: neither failure shows a second message on its way out.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(ReminderLetterTest, PrintingThroughTheOffice)
{
    TDunqZunUndeliveredPeriodicalFields fields;
    Fill(fields, rlChinese);
    fields.AddTitle("Cats", "v.1", 1);
    {
        // The inner block takes these programs away again before the second set is put in the same
        // folder.
        TFakePrograms none(folders_.Root());
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, kNoSoftware);
        EXPECT_FALSE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
    }
    TFakePrograms fakes(folders_.Root());
    fakes.Office();
    // A file path serves as the printer, so what was printed can be read back.
    TRegistryPrinterConfiguration().SetMainPrinter(File("printed.pdf"));
    EXPECT_TRUE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
    EXPECT_EQ(Slurp(File("printed.pdf")), "PDF of letter");
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    EXPECT_EQ(AfterBookmark(printed.ContentXml(), "PUBLISHER"), "Lotus Press");
}

// The first name asked once, then numbered names; a numbered name never
// takes one this manager saved. A cancelled dialog saves nothing.
TEST_F(ReminderLetterTest, SavingNumbersTheLetters)
{
    TDunqZunUndeliveredPeriodicalFields fields;
    fields.SetOutputKind(roSave);
    {
        TDunqZunReminderLetterManager manager;
        // An empty name plays the cancelled dialog.
        Responder().ExpectSaveFile("");
        EXPECT_FALSE(manager.UndeliveredPeriodicalLetter(fields));
        // A letter that was not saved must not count, or the numbering would start too late.
        EXPECT_EQ(manager.LetterCount, 0);
    }
    TDunqZunReminderLetterManager manager;
    // Only one dialog is expected for the three letters below. The name is typed without an
    // extension, and the files get ".odt".
    Responder().ExpectSaveFile(File("letters"), [](ui::TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Title, "Save Reminder Letter");
        EXPECT_EQ(dialog.InitialDir, ui::DocumentsFolder());
    });
    EXPECT_TRUE(manager.UndeliveredPeriodicalLetter(fields));
    EXPECT_TRUE(manager.UndeliveredPeriodicalLetter(fields));
    EXPECT_TRUE(manager.UndeliveredPeriodicalLetter(fields));
    for (const char* name : {"letters.odt", "letters1.odt", "letters2.odt"})
        EXPECT_TRUE(fs::exists(File(name))) << name;

    TDunqZunReminderLetterManager batch;
    Responder().ExpectSaveFile(File("batch7.odt"));
    // Eight letters from "batch7.odt": the first takes that name, the next six take batch1 to
    // batch6, and the eighth skips the used 7 and becomes batch8.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(batch.UndeliveredPeriodicalLetter(fields));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folders_.Root()))
        if (entry.path().filename().string().rfind("batch", 0) == 0) ++files;
    // Counting the files catches an overwrite: had the eighth letter taken batch7 again, there
    // would be seven.
    EXPECT_EQ(files, 8);
    for (const char* name : {"batch7.odt", "batch1.odt", "batch6.odt", "batch8.odt"})
        EXPECT_TRUE(fs::exists(File(name))) << name;
}

}  // namespace
}  // namespace halvex
