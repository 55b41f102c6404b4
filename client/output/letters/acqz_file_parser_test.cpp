// Print templates: markers, keywords, field lines, comments, the byte order
// mark, an empty file, the fallback, the name lookup, the receipt's enriched
// fields, the template names made from server data, and every template the
// program ships read by its parser.

#include "client/output/letters/acqz_file_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "client/output/export/format_generator.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/data_path.h"
#include "utilities/string_wizard.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Runs the call and gives back the message of the std::exception it threw. An empty result stands
// for "nothing was thrown", which is how the table of cases spells success. Something thrown that
// is not a std::exception passes through and fails the test.
std::string ParserErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// GoogleTest makes a new fixture object for each test, so the folders are set up anew and a
// template written by one test is not left over for the next. Tests outside this fixture do not
// write files.
class AcqzFileParserTest : public ::testing::Test {
protected:
    // The file in the test's data folder; its name is what the parsers take.
    std::string Write(const std::string& name, const std::string& text)
    {
        // Does nothing when the folder already exists, so a test may write several templates.
        std::filesystem::create_directories(folders_.DataFolder());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a parser opens the name. Binary mode keeps "\r\n", "\n" and the byte order
        // mark exactly as the test spelled them. Opening truncates, so writing a name again
        // replaces the earlier template.
        std::ofstream(folders_.DataFolder() + "/" + name, std::ios::binary) << text;
        return name;
    }

    testing_support::TTemporaryUserFolders folders_{"acqzparser"};
};

// Ends the lines with "\r\n", while ReceiptTemplate and OrderTemplate use a bare "\n"; between
// them the tests cover both line endings. The row marker test depends on this, since its marker
// matches exactly only once the carriage return is gone.
std::string TemplateOfLines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// What one field reads as: name|caption|left|right|override.
std::string Shown(const TParseItem& item)
{
    // Title=Title:,0,60 shows as "Title|Title:|0|60"; "|lro" follows only when the override is
    // set, so an expected text without it also checks that the flag is off.
    return item.FieldName + "|" + item.Caption + "|" + std::to_string(item.Left) + "|" + std::to_string(item.Right) +
           (item.LeftToRightOverride ? "|lro" : "");
}

std::string Shown(const TParseItemList& list)
{
    std::string text;
    // The separator goes in only once something has been written, so an empty list gives "" and
    // the fields appear in list order, which the tests compare too.
    for (const auto& item : list) text += (text.empty() ? "" : " ; ") + Shown(*item);
    return text;
}

std::string Shown(const TParseTextItem& item)
{
    // The alignment is a uint8_t; std::to_string promotes it to int, so it appears as a digit,
    // where streaming it would write a raw character. Left-aligned at 40 percent after three blank
    // lines reads "down 3 at 0/40".
    std::string text = "down " + std::to_string(item.LinesDown) + " at " + std::to_string(item.Placement.Alignment) +
                       "/" + std::to_string(item.Placement.Position) + (item.RightToLeft ? " rtl" : "");
    // The brackets keep an empty value apart from no value: "HeaderStrings2=" adds " []", a
    // section without value lines adds nothing.
    for (const std::string& value : item.Values) text += " [" + value + "]";
    return text;
}

// The receipt slip's text sections (Date, ReceiptDate) and a field section.
std::string ReceiptTemplate(const std::string& date, const std::string& postTable)
{
    // Both arguments are put in as whole lines and need a closing "\n" of their own; without it
    // the end marker would join the last line and no longer match as a whole line. The ReceiptDate
    // section is always present because the parser refuses a slip that lacks it, as one of the
    // cases below shows.
    return "BeginDate\n" + date + "EndDate\nBeginReceiptDate\nDateLabel=Received:\nEndReceiptDate\nBeginPostTable\n" +
           postTable + "EndPostTable\n";
}

TEST_F(AcqzFileParserTest, SectionsKeywordsAndFieldLines)
{
    // A row with an Error leaves Date and Fields empty, since no parser exists to compare them
    // with. The rows also pin down order and spelling: BeginRTL affects the alignment only when it
    // comes before PercentOver, a later LinesDown replaces an earlier one even when it is no
    // number, and a blank separates numbers as a comma does, so "ISBN:,0 20" gives 0 and 20. In
    // the first row replace(0, 9, ...) swaps the nine letters of "BeginDate" for another casing.
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Date;    // the receipt's Date section, when it is read
        std::string Fields;  // its PostTable fields
        std::string Error;
    } cases[] = {
        {"a lower-case marker opens its section; a lower-case keyword is ignored",
         ReceiptTemplate("percentover=30\nDateFormat=d MMMM yyyy\n", "Title=Title:,0,60\n").replace(0, 9, "BEGINdate"),
         "down 0 at 0/0 [d MMMM yyyy]", "Title|Title:|0|60", ""},
        {"the first pair of markers counts",
         ReceiptTemplate("DateFormat=first\n", "") + "BeginDate\nDateFormat=second\nEndDate\n", "down 0 at 0/0 [first]",
         "", ""},
        {"BeginRTL after PercentOver 60 leaves the block left-aligned",
         ReceiptTemplate("PercentOver=60\nBeginRTL=\n", ""), "down 0 at 0/60 rtl", "", ""},
        {"BeginRTL before PercentOver 60 right-aligns it", ReceiptTemplate("BeginRTL=\nPercentOver=60\n", ""),
         "down 0 at 1/60 rtl", "", ""},
        {"keywords need their \"=\"", ReceiptTemplate("BeginRTL\nLinesDown 3\nPercentOver=\n", ""), "down 0 at 0/0", "",
         ""},
        {"value keys match by prefix and case",
         ReceiptTemplate("DateFormat1=a\nDateFormat=b\nDateFormatX=c\ndateformat2=d\n", ""),
         "down 0 at 0/0 [a] [b] [c]", "", ""},
        {"a word for LinesDown gives 0", ReceiptTemplate("LinesDown=3\nLinesDown=three\n", ""), "down 0 at 0/0", "",
         ""},
        {"numbers with blanks", ReceiptTemplate("", "Title=Title:,  10 ,  60  \nISBN=ISBN:,0 20\n"), "down 0 at 0/0",
         "Title|Title:|10|60 ; ISBN|ISBN:|0|20", ""},
        {"an empty caption", ReceiptTemplate("", "Notes=,0,100\n"), "down 0 at 0/0", "Notes||0|100", ""},
        {"one number", ReceiptTemplate("", "Title=Title:,60\n"), "", "", "Invalid format specified."},
        {"three numbers", ReceiptTemplate("", "Title=Title:,0,60,80\n"), "", "", "Invalid format specified."},
        {"no comma at all", ReceiptTemplate("", "Title=Title:\n"), "", "", "Invalid format specified."},
        {"a word for Left is -1, refused only when printed", ReceiptTemplate("", "Title=Title:,left,60\n"),
         "down 0 at 0/0", "Title|Title:|-1|60", ""},
        {"a comment that looks like a field makes none", ReceiptTemplate("**DateFormat=x\n", "**Title=Title:,0\n"),
         "down 0 at 0/0", "", ""},
        {"a byte order mark before the first marker", "\xEF\xBB\xBF" + ReceiptTemplate("DateFormat=d\n", ""),
         "down 0 at 0/0 [d]", "", ""},
        {"a missing section", "BeginDate\nEndDate\nBeginPostTable\nEndPostTable\n", "", "",
         "Invalid metadata format specified."},
        {"reversed markers", "EndDate\nBeginDate\nBeginReceiptDate\nEndReceiptDate\nBeginPostTable\nEndPostTable\n", "",
         "", "Invalid metadata format specified."},
    };
    for (const TCase& c : cases) {
        // Puts the row's name into the failure messages, which otherwise would show only the
        // shared line in the loop.
        SCOPED_TRACE(c.Name);
        const std::string name = Write("receipt.utf", c.Text);
        // Declared outside the lambda so that the parser outlives the call. It stays null when the
        // constructor throws, which is what the check further down tests before reading any
        // section.
        std::unique_ptr<TAcqzReceiptFileParser> parser;
        // The receipt may be null here because no row holds an EnrichedFields line. The same name
        // serves as primary and fallback, so the later UsedFallback check shows that the first
        // attempt loaded the file.
        EXPECT_EQ(ParserErrorOf([&] { parser = std::make_unique<TAcqzReceiptFileParser>(name, nullptr, name); }),
                  c.Error);
        if (!parser) continue;
        EXPECT_EQ(Shown(parser->Date), c.Date);
        EXPECT_EQ(Shown(parser->PostTable), c.Fields);
        EXPECT_FALSE(parser->UsedFallback);
    }
}

TEST_F(AcqzFileParserTest, RowSectionsSwitchTheOverrideOnlyOnTheExactMarkerLine)
{
    // "beginRowLRO" differs from the marker only in case: it neither sets the override for Title
    // nor becomes a field. After the exact "BeginRowLRO" the override applies to Note, while
    // Author and Title, read earlier, keep theirs off. The section markers themselves are compared
    // without regard to case, so the two kinds of marker follow different rules.
    const std::string name = Write("distribution.utf", TemplateOfLines({
                                                           "BeginTableRows",
                                                           "Author=Author:,0,20",
                                                           "beginRowLRO",
                                                           "Title=Title:,0,20",
                                                           "BeginRowLRO",
                                                           "Note=Note:,0,20",
                                                           "EndTableRows",
                                                           "BeginPreTable",
                                                           "EndPreTable",
                                                           "BeginTableColumns",
                                                           "Fund=Fund,0,50",
                                                           "Copies=Copies,50,100",
                                                           "EndTableColumns",
                                                       }));
    TAcqzDistributionFileParser parser(name, name);
    EXPECT_EQ(Shown(parser.TableRows), "Author|Author:|0|20 ; Title|Title:|0|20 ; Note|Note:|0|20|lro");
    EXPECT_EQ(Shown(parser.PreTable), "");
    EXPECT_EQ(Shown(parser.TableColumns), "Fund|Fund|0|50 ; Copies|Copies|50|100");
}

// The order letter's sections, with or without the volume sub-table.
std::string OrderTemplate(bool volumes)
{
    // The comment at the top and the two ItemNote lines at the end lie outside every section; the
    // parser must pass over them when it fills the sections, yet GetValue still finds ItemNote.
    // There is no locations section, so the parsers made from this text are told not to expect
    // one.
    std::string text =
        "** An order letter\nBeginHeader\nLinesDown=3\nPercentOver=40\nHeaderStrings1=Acquisitions\n"
        "HeaderStrings2=\nEndHeader\nBeginVendor\nVendorFormat=WordWrapCityStateZipCountry\nEndVendor\n"
        "BeginDate\nDateFormat=mmmm d, yyyy\nEndDate\nBeginEntityID\nEntityID=Order:\nEndEntityID\n"
        "BeginSalutation\nSalutation=Dear Sir or Madam:\nEndSalutation\nBeginPreTable\n"
        "PONote=Note:,0,20\nEndPreTable\nBeginTableColumns\nTitle=Title,0,60\nPrice=Price,60,100\n"
        "EndTableColumns\nBeginTableRows\nEndTableRows\nBeginPostTableColumns\nEndPostTableColumns\n"
        "BeginPostTable\nEndPostTable\nBeginSignature\nSignature=Librarian\nEndSignature\n"
        "ItemNote=First note\nitemnote=Second note\n";
    // Placed after everything else, even after the signature: a section is found by its markers
    // and not by its position in the file.
    if (volumes) text += "BeginVolumeTableColumns\nVolume=Volume,0,50\nEndVolumeTableColumns\n";
    return text;
}

TEST_F(AcqzFileParserTest, TheVolumeSectionIsNeededOnlyWhenAsked)
{
    const std::string without = Write("ENGMONPrintPO.utf", OrderTemplate(false));
    // The third argument asks for volumes that the template does not have, so the missing markers
    // are an error. The next parser reads the same file without asking and succeeds.
    EXPECT_EQ(ParserErrorOf([&] { TAcqzNormalFileParser(without, false, true, without); }),
              "Invalid metadata format specified.");
    TAcqzNormalFileParser parser(without, false, false, without);
    EXPECT_EQ(Shown(parser.Header), "down 3 at 0/40 [Acquisitions] []");
    EXPECT_EQ(Shown(parser.Vendor), "down 0 at 0/0 [WordWrapCityStateZipCountry]");
    EXPECT_EQ(Shown(parser.TableColumns), "Title|Title|0|60 ; Price|Price|60|100");
    EXPECT_TRUE(parser.VolumeTableColumns.empty());
    EXPECT_EQ(Shown(parser.Signature), "down 0 at 0/0 [Librarian]");
    // The first line of the whole file with the name, in a section or not.
    EXPECT_EQ(parser.GetValue("ITEMNOTE"), "First note");
    // PONote is a field line inside PreTable. GetValue returns its whole value unsplit, caption
    // and numbers together, although the same line has also been made into a field.
    EXPECT_EQ(parser.GetValue("ponote"), "Note:,0,20");
    // A name that occurs nowhere gives an empty text and no exception, so a caller cannot tell it
    // from a line with an empty value.
    EXPECT_EQ(parser.GetValue("VendorNote"), "");

    // Replaces the file of the same name. The parser above is not affected, since it read
    // everything when it was made.
    const std::string with = Write("ENGMONPrintPO.utf", OrderTemplate(true));
    EXPECT_EQ(Shown(TAcqzNormalFileParser(with, false, true, with).VolumeTableColumns), "Volume|Volume|0|50");
}

TEST_F(AcqzFileParserTest, AnEmptyFileGivesEmptySectionsAndAMissingOneTheFallback)
{
    const std::string empty = Write("empty.utf", "");
    // Locations and volumes are both asked for and no marker is present, yet nothing is thrown: an
    // empty file is accepted before any section is looked for. That differs from a file with text
    // but a missing section. The fallback names a file that was never written, so turning to it
    // would throw.
    TAcqzNormalFileParser parser(empty, true, true, "nowhere.utf");
    EXPECT_FALSE(parser.UsedFallback);
    EXPECT_TRUE(parser.Header.Values.empty());
    EXPECT_TRUE(parser.TableColumns.empty());

    // PostTable holds only placement lines here. They go into PostTableText and add no field to
    // the list, so the "down 2 at 0/0 rtl" expected below comes from BeginRTL and LinesDown alone,
    // with the position left at 0 for want of a PercentOver.
    const std::string fallback = Write("ENGrequestsprint.utf",
                                       "BeginView\nEndView\nBeginAuthorTitle\nEndAuthorTitle\n"
                                       "BeginRequestCount\nRequestCount=Requests:,0,20\n"
                                       "EndRequestCount\nBeginPostTable\nBeginRTL=\n"
                                       "LinesDown=2\nEndPostTable\n");
    // The first name was never written in this test, so the parser has to take the second.
    TAcqzRequestFileParser used("FRErequestsprint.utf", fallback);
    EXPECT_TRUE(used.UsedFallback);
    EXPECT_EQ(Shown(used.RequestCount), "RequestCount|Requests:|0|20");
    EXPECT_EQ(Shown(used.PostTableText), "down 2 at 0/0 rtl");
    // The names are found without regard to case.
    EXPECT_FALSE(TAcqzRequestFileParser("engREQUESTSprint.UTF", "nowhere.utf").UsedFallback);

    // With neither file present the exception names the fallback, the last one tried. Only the
    // name is searched for, which leaves the rest of the wording free to change.
    const std::string error = ParserErrorOf([] { TAcqzRequestFileParser("a.utf", "b.utf"); });
    EXPECT_NE(error.find("b.utf"), std::string::npos) << error;
}

// A handler that gives one field per value of the receipt's list, its
// caption the type's name, as the acquisitions handler does.
class TFixtureEnrichedFields : public IReceiptEnrichedFieldsHandler {
public:
    // The rest begins with its comma. For "EnrichedFields=,10,60" it is ",10,60", so the first
    // line built is "EnrichedFields1=Colour:,10,60", which the field constructor splits into the
    // caption "Colour:", left 10 and right 60.
    void AddEnrichedFieldItems(const IXarPrintReceipt* receipt, TParseItemList& list, const std::string& rest) override
    {
        // Kept so that the test can check both which receipt was handed over and how often the
        // parser asked.
        Receipts.push_back(receipt);
        int n = 0;
        for (const char* type : {"Colour", "Binding"})
            list.push_back(
                std::make_unique<TParseItem>("EnrichedFields" + std::to_string(++n) + "=" + type + ":" + rest, false));
    }
    std::string GetEnrichedFieldValue(const IXarPrintReceipt*, int) override { return {}; }
    std::vector<const IXarPrintReceipt*> Receipts;
};

// Only the address of this object matters to the test. The fixture handler does not ask it for
// values, so the answers merely satisfy the interface.
class TFixtureReceipt : public IXarPrintReceipt {
public:
    int GetEnrichedValueCount(int) const override { return 0; }
    int32_t GetEnrichedTypeId(int, int) const override { return -1; }
    int32_t GetEnrichedValueId(int, int) const override { return -1; }
};

TEST_F(AcqzFileParserTest, TheReceiptsEnrichedFieldsLineBecomesOneFieldPerValue)
{
    // The line stands between two ordinary fields on purpose: the expected order shows that the
    // handler's fields take its place in the list and are not gathered at the end.
    const std::string name = Write("receipt.utf", ReceiptTemplate("",
                                                                  "Title=Title:,0,60\nEnrichedFields=,10,60\n"
                                                                  "Copies=Copies:,0,20\n"));
    // The parser holds plain pointers to the handler and the receipt. Declaring both before it
    // means they are destroyed after it.
    TFixtureEnrichedFields handler;
    TFixtureReceipt receipt;
    TAcqzReceiptFileParser parser(name, &receipt, name, &handler);
    EXPECT_EQ(Shown(parser.PostTable),
              "Title|Title:|0|60 ; EnrichedFields1|Colour:|10|60 ; "
              "EnrichedFields2|Binding:|10|60 ; Copies|Copies:|0|20");
    // Equal only if the handler was called exactly once and with this very receipt, although it
    // added two fields.
    EXPECT_EQ(handler.Receipts, std::vector<const IXarPrintReceipt*>{&receipt});
    EXPECT_EQ(Shown(parser.DateLabel), "down 0 at 0/0 [Received:]");
    // Without a handler the line gives nothing; it is never a field of its own.
    EXPECT_EQ(Shown(TAcqzReceiptFileParser(name, &receipt, name).PostTable), "Title|Title:|0|60 ; Copies|Copies:|0|20");
}

TEST(TemplatePath, NamesFromServerDataStayInTheDataFolders)
{
    // The language needs three ASCII letters and keeps its case, so "fre" stays while "F1E" and
    // "../", also three characters long, become "ENG". The name is cut after its last slash or
    // backslash on every platform. A name of ".." leaves nothing, so only the language remains.
    struct TCase {
        const char* Language;
        const char* Name;
        const char* Path;
    } cases[] = {
        {"FRE", "MONPrintPO.utf", "FREMONPrintPO.utf"},
        {"fre", "MONPrintPO.utf", "freMONPrintPO.utf"},
        {"fr", "MONPrintPO.utf", "ENGMONPrintPO.utf"},
        {"F1E", "MONPrintPO.utf", "ENGMONPrintPO.utf"},
        {"", "MONPrintPO.utf", "ENGMONPrintPO.utf"},
        {"../", "x.utf", "ENGx.utf"},
        {"ENG", "../x", "ENGx"},
        {"ENG", "..\\..\\x.utf", "ENGx.utf"},
        {"ENG", "/etc/receipt.utf", "ENGreceipt.utf"},
        {"ENG", "..", "ENG"},
    };
    for (const TCase& c : cases) EXPECT_EQ(TemplatePath(c.Language, c.Name), c.Path) << c.Language << " " << c.Name;
    // The form with one argument adds no language code; it only cuts the folders off, here a drive
    // and a folder written with backslashes.
    EXPECT_EQ(TemplatePath("C:\\templates\\receiptQel.utf"), "receiptQel.utf");
    EXPECT_EQ(TemplatePath("../../secret"), "secret");
    // The folders are dropped before the code is put in front, giving "FREpasswd", a plain file
    // name that the path check has to accept.
    EXPECT_TRUE(IsSafeRelativePath(TemplatePath("FRE", "../../../etc/passwd")));
}

// Columns lie in the line; a captioned field leaves room for its value
// between its right edge and the margin.
void ExpectColumns(std::initializer_list<const TParseItemList*> lists)
{
    // A Left that was no number was read as -1 and fails here, though the parser accepted it. A
    // right edge of 100 is allowed: a column at 60 to 100 passes. An empty list passes as well, so
    // tests that need content check for it separately.
    for (const TParseItemList* list : lists)
        for (const auto& field : *list)
            EXPECT_TRUE(field->Left >= 0 && field->Left < field->Right && field->Right <= 100) << Shown(*field);
}

void ExpectFields(std::initializer_list<const TParseItemList*> lists)
{
    // Differs from the column check only at the upper end: 0 to 99 passes, 60 to 100 does not.
    for (const TParseItemList* list : lists)
        for (const auto& field : *list)
            EXPECT_TRUE(field->Left >= 0 && field->Left < field->Right && field->Right < 100) << Shown(*field);
}

TEST(ShippedTemplates, EachIsReadByItsParser)
{
    const std::string folder = GetShippedDataFolder();
    // Stops the test at once, because listing an empty path below would throw and hide the real
    // reason.
    ASSERT_FALSE(folder.empty());
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".utf") continue;
        SCOPED_TRACE(name);
        // A full path is read as it stands, so the shipped file itself is tested and not one of
        // the same name found in another data folder. It is also passed as the fallback, so no
        // other template can stand in for it.
        const std::string path = entry.path().string();
        if (name == "requestsprint.utf") {
            TAcqzRequestFileParser parser(path, path);
            EXPECT_FALSE(parser.View.empty());
            EXPECT_FALSE(parser.AuthorTitle.empty());
            EXPECT_FALSE(parser.RequestCount.empty());
            EXPECT_FALSE(parser.PostTable.empty());
            // This list may reach 120, beyond the 100 that the two helpers allow, so it has a
            // check of its own.
            for (const TParseItemList* list :
                 {&parser.View, &parser.AuthorTitle, &parser.RequestCount, &parser.PostTable})
                for (const auto& field : *list)
                    EXPECT_TRUE(field->Left >= 0 && field->Left < field->Right && field->Right <= 120) << Shown(*field);
        } else if (name.find("PrintPO") != std::string::npos || name.find("PrintCancelPO") != std::string::npos ||
                   name.find("PrintClaim") != std::string::npos) {
            // Letters to vendors: volumes in the monograph letters, locations in every order letter.
            const bool claim = name.find("PrintClaim") != std::string::npos;
            // Both flags come from the file name. "ENGMONPrintPO.utf" asks for locations and
            // volumes; a claim letter without "MON" asks for neither, and its lists then pass the
            // column check empty.
            TAcqzNormalFileParser parser(path, !claim, name.find("MON") != std::string::npos, path);
            EXPECT_FALSE(parser.Header.Values.empty());
            EXPECT_FALSE(parser.Signature.Values.empty());
            EXPECT_FALSE(parser.TableColumns.empty());
            ExpectColumns({&parser.TableColumns, &parser.VolumeTableColumns, &parser.LocationsTableColumns,
                           &parser.PostTableColumns});
            ExpectFields({&parser.PreTable, &parser.TableRows, &parser.PostTable});
        } else if (name == "invoiceprint.utf") {
            TAcqzInvoiceFileParser parser(path, path);
            EXPECT_FALSE(parser.TableColumns.empty());
            EXPECT_FALSE(parser.LocationsTableColumns.empty());
            EXPECT_FALSE(parser.DateLabel.Values.empty());
            ExpectColumns({&parser.TableColumns, &parser.LocationsTableColumns, &parser.PostTableColumns});
            ExpectFields({&parser.PreTable, &parser.TableRows, &parser.PostTable});
        } else if (name == "receipt.utf") {
            // Without a receipt and a handler the EnrichedFields line gives nothing, so the
            // PostTable check is met only by the slip's ordinary fields.
            TAcqzReceiptFileParser parser(path, nullptr, path);
            EXPECT_FALSE(parser.DateLabel.Values.empty());
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectFields({&parser.PostTable});
        } else if (name == "returnnotice.utf" || name == "replacementnotice.utf") {
            TAcqzNoticesFileParser parser(path, path);
            EXPECT_FALSE(parser.Salutation.Values.empty());
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectFields({&parser.PostTable});
        } else if (name == "receiptQel.utf" || name == "receiptQelBulkSerials.utf") {
            TAcqzReceiptQelFileParser parser(path, path);
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectFields({&parser.PostTable});
        } else if (name == "DistributionPrint.utf") {
            TAcqzDistributionFileParser parser(path, path);
            EXPECT_FALSE(parser.TableRows.empty());
            EXPECT_FALSE(parser.TableColumns.empty());
            ExpectColumns({&parser.TableColumns});
            ExpectFields({&parser.TableRows});
        } else if (name == "receivingreport.utf") {
            TAcqzReceiptReportFileParser parser(path, path);
            EXPECT_FALSE(parser.Header.Values.empty());
            EXPECT_FALSE(parser.TableColumns.empty());
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectColumns({&parser.TableColumns});
            ExpectFields({&parser.TableRows, &parser.PostTable});
        } else if (name == "purchaserequest.utf") {
            TAcqzPurchaseRequestFileParser parser(path, path);
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectFields({&parser.PostTable});
        } else if (name == "bindingSlipQel.utf") {
            TAcqzBindingSlipQelFileParser parser(path, path);
            EXPECT_FALSE(parser.PostTable.empty());
            ExpectFields({&parser.PostTable});
        } else if (name.find("printvoucher") != std::string::npos) {
            // Name=value lists: every label the voucher printouts read.
            const std::vector<std::string> lines = TFormatGenerator::ReadDescriptorFile(path, path);
            for (const char* key : {"HeaderString1", "VoucherID", "Currency", "PayTo", "InvoicesThisVoucher",
                                    "AccountName", "CreditsThisVoucher", "NetPay", "VendorNotes"})
                EXPECT_FALSE(TStringWizard::ValueOfName(lines, key).empty()) << key;
            // These names need five more labels in addition to the common ones above, not in place
            // of them.
            if (name.find("Qel") != std::string::npos) {
                for (const char* key : {"SAPCode-OutsidePayerYearMonth", "QelApproval", "EmbassyApproval",
                                        "ApprovalDate", "AccountClassification"})
                    EXPECT_FALSE(TStringWizard::ValueOfName(lines, key).empty()) << key;
            }
        } else {
            // A template added to the shipped folder fails here until it gets a branch that reads
            // it. The failure does not end the loop, so the remaining files are still checked.
            ADD_FAILURE() << "a shipped template no parser reads";
        }
        ++read;
    }
    // Without this the test would pass on a folder that holds no template, having checked nothing.
    EXPECT_GE(read, 1);
}

}  // namespace
}  // namespace halvex
