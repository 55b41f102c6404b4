// Patron address labels without a server: the label values of a record, the
// label line as a comma-separated value, the output file with its one
// byte-order mark, the font and setup kept in the settings, and the runs that
// must stop before writing anything.

#include "client/circ/patron_editor/patron_address_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/circ/patrons/patron_test_support.h"
#include "platform/ui/printer.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Reads in binary mode, so the byte-order mark and CR LF pairs come back byte for byte. A file
// that cannot be opened gives an empty string, not a failure.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class PatronLabelsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test writes files under a
        // root that was not made.
        ASSERT_TRUE(folders_.Made());
    }
    std::string Path(const std::string& name) const { return folders_.Root() + "/" + name; }
    testing_support::TTemporaryUserFolders folders_{"patron-labels"};
};

// The mailing address with indicator 2 stands before the main one, so code that merely took the
// first 270 field would yield "Elsewhere" instead of "Halvex City". The repeated subfield a of the
// main address supplies the first and second address lines.
TPartialPtr<TMARCRec> LabelPatron()
{
    return patron_test::PatronRecord({
        {"001", "9"},
        {"100", server::DataField("1 ", {{'a', "Reader, Ada"}, {'e', "Ms"}})},
        {"111", server::DataField("  ", {{'a', "艾達"}, {'f', "女士"}})},
        {"270", server::DataField("2 ", {{'a', "PO Box 9"}, {'b', "Elsewhere"}})},
        {"270", server::DataField("1 ", {{'a', "1 Library Lane"}, {'a', "Flat 2"}, {'b', "Halvex City"},
                                         {'d', "HX"}, {'e', "10001"}, {'f', "Halvexia"}})},
    });
}

TEST_F(PatronLabelsTest, TokenValuesOfARecord)
{
    TPartialPtr<TMARCRec> record = LabelPatron();
    const TPatronAddressLabelValues values(record.get());
    ASSERT_EQ(values.GetTokenNames().size(), 13u);
    // "Reader, Ada" has to come out turned round as "Ada Reader". The record has only two address
    // lines, so the third is empty. "$city" shows that token names are matched with their case,
    // and an unknown token gives an empty text instead of an error.
    const std::pair<const char*, const char*> expected[] = {
        {"$PREFIX", "Ms"},          {"$PATRON_NAME", "Ada Reader"},  {"$PATRON_OTHER_NAME", "艾達"},
        {"$OTHER_NAME_SUFFIX", "女士"}, {"$FIRST_ADDR_LINE", "1 Library Lane"}, {"$SECOND_ADDR_LINE", "Flat 2"},
        {"$THIRD_ADDR_LINE", ""},    {"$CITY", "Halvex City"},         {"$STATE", "HX"},
        {"$ZIP_CODE", "10001"},      {"$COUNTRY", "Halvexia"},         {"$city", ""},
        {"$UNKNOWN", ""},
    };
    for (const auto& [token, value] : expected) EXPECT_EQ(values.GetTokenValue(token), value) << token;
    // Only a main address (first indicator 1) counts.
    TPartialPtr<TMARCRec> other = patron_test::PatronRecord(
        {{"001", "9"}, {"270", server::DataField("2 ", {{'a', "PO Box 9"}, {'b', "Elsewhere"}})}});
    EXPECT_EQ(TPatronAddressLabelValues(other.get()).GetTokenValue("$CITY"), "");
    // Values built on a null record must still answer, with an empty text.
    EXPECT_EQ(TPatronAddressLabelValues(nullptr).GetTokenValue("$PREFIX"), "");
}

TEST_F(PatronLabelsTest, LabelLinesAsValues)
{
    // Quoting depends on the content: a comma or a line break is enough to quote the value, and
    // inner quotes are doubled as well. An empty line stays empty and gets no quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"1 Library Lane", "1 Library Lane"},
        {"Halvex City, HX", "\"Halvex City, HX\""},
        {"The \"Old\" Mill", "\"The \"\"Old\"\" Mill\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const auto& [line, value] : cases) EXPECT_EQ(TPatronLabelGenerator::CsvValue(line), value) << line;
    EXPECT_EQ(TPatronLabelGenerator::OutputFileName("/x/labels.txt"), "/x/labels.OUT");
    // The dot in the directory name "x.d" must not be taken for the start of an extension, so
    // ".OUT" is appended here rather than replacing ".d/labels".
    EXPECT_EQ(TPatronLabelGenerator::OutputFileName("/x.d/labels"), "/x.d/labels.OUT");
}

TEST_F(PatronLabelsTest, OutputFileHasOneByteOrderMark)
{
    const std::string templateFile = Path("patron");
    // The stream is a temporary, closed at the end of this statement, so the template is complete
    // on disk before a generator reads it.
    std::ofstream(templateFile, std::ios::binary) << "$PREFIX $PATRON_NAME\n$FIRST_ADDR_LINE\n$CITY, $STATE  $ZIP_CODE\n";
    TPartialPtr<TMARCRec> record = LabelPatron();
    {
        // Generate is called without ReadTemplate before it and must still succeed. The second
        // generator below is a new object that finds the output file already there, so the mark
        // must depend on the file and not on the object's state.
        TPatronLabelGenerator generator(templateFile);
        EXPECT_TRUE(generator.Generate(record.get()));
    }
    {
        TPatronLabelGenerator generator(templateFile);
        EXPECT_TRUE(generator.Generate(record.get()));
    }
    // Three template lines become three values of one line. Only the last holds a comma and is
    // quoted, and the two blanks before the postal code survive the layout.
    const std::string line = "Ms Ada Reader,1 Library Lane,\"Halvex City, HX  10001\"\r\n";
    EXPECT_EQ(ReadAll(Path("patron.OUT")), "\xEF\xBB\xBF\r\n" + line + line);
}

TEST_F(PatronLabelsTest, RunsThatStopBeforeWriting)
{
    // A null connection will do here, since both runs must end before any patron is searched.
    TPatronLabelManager manager(nullptr);
    // An unreadable template.
    Responder().ExpectMessage(ui::mrOk, "Sorry, there was a problem opening the patron label template");
    EXPECT_FALSE(manager.GenerateLabels({"P0001"}, Path("missing.lbl")));
    EXPECT_FALSE(std::filesystem::exists(Path("missing.OUT")));
    // A template that is its own output file.
    std::ofstream(Path("labels.OUT"), std::ios::binary) << "$PATRON_NAME\n";
    // The output name of "labels.OUT" is "labels.OUT" again, so going on would append labels to
    // the template itself. The content check below proves that the file was not touched.
    Responder().ExpectMessage(ui::mrOk, "Sorry, there was a problem with the patron label output file.");
    EXPECT_FALSE(manager.GenerateLabels({"P0001"}, Path("labels.OUT")));
    EXPECT_EQ(ReadAll(Path("labels.OUT")), "$PATRON_NAME\n");
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(PatronLabelsTest, FontAndSetupInTheSettings)
{
    TPatronAddressLabelConfiguration configuration;
    EXPECT_EQ(configuration.GetLayout(),
              "$PREFIX $PATRON_NAME\r\n$FIRST_ADDR_LINE\r\n$SECOND_ADDR_LINE\r\n$THIRD_ADDR_LINE\r\n"
              "$FOURTH_ADDR_LINE\r\n$CITY, $STATE  $ZIP_CODE");
    EXPECT_EQ(configuration.GetPrinterName(), "");
    // GetFont returns a reference, so the test takes a copy that it can change and later hand to
    // SetFont.
    ui::TFont font = configuration.GetFont();
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Color, ui::clBlack);
    EXPECT_FALSE(font.Style.Bold);
    // A stored bold alone gives a bold Arial 12.
    TRegistryInterface("PatronAddressLabelSetup").WriteBool("FontBold", true);
    // The same configuration object answered with a plain font a moment ago and now has to answer
    // bold, so GetFont must look at the settings again on each call. Name and size have no stored
    // value yet and still come from the default.
    font = configuration.GetFont();
    EXPECT_TRUE(font.Style.Bold);
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 12);
    // Written and read back.
    font.Name = "DejaVu Serif";
    font.Size = 10;
    font.Style.Italic = true;
    font.Color = ui::clMaroon;
    configuration.SetFont(font);
    configuration.SetLayout("$PATRON_NAME");
    configuration.SetPrinterName("Labels");
    // A second object has to read the values from the settings, which shows that they were stored
    // and not merely kept in the first object.
    TPatronAddressLabelConfiguration reread;
    EXPECT_EQ(reread.GetFont(), font);
    EXPECT_EQ(reread.GetLayout(), "$PATRON_NAME");
    EXPECT_EQ(reread.GetPrinterName(), "Labels");
}

TEST_F(PatronLabelsTest, PrintsOneLabelToPdfWithoutAPrinter)
{
    // With a printer present the label would go to that printer and no PDF file would appear, so
    // the checks below would not hold.
    if (!ui::Printer().GetPrinters().empty()) GTEST_SKIP() << "this machine has a printer";
    TPatronAddressLabelPrinter::SetFallbackPdfFile(Path("label.pdf"));
    TPartialPtr<TMARCRec> record = LabelPatron();
    EXPECT_TRUE(TPatronAddressLabelPrinter::PrintLabel(record.get()));
    EXPECT_GT(std::filesystem::file_size(Path("label.pdf")), 0u);
    // A layout without lines prints nothing.
    TPatronAddressLabelConfiguration().SetLayout("");
    // The first label's file is removed, so that the last existence check can only be about the
    // second call.
    std::filesystem::remove(Path("label.pdf"));
    EXPECT_FALSE(TPatronAddressLabelPrinter::PrintLabel(record.get()));
    EXPECT_FALSE(std::filesystem::exists(Path("label.pdf")));
    // The path is static and outlives this test, whose temporary folder does not, so it is reset.
    TPatronAddressLabelPrinter::SetFallbackPdfFile("");
}


// The output module's progress window as the labels use it.
class TRecordingProgress : public ILabelProgress {
public:
    void SetTotal(int total) override { Calls.push_back("total " + std::to_string(total)); }
    void SetCurrent(int current) override { Calls.push_back("current " + std::to_string(current)); }
    void SetCloseEnabled(bool enabled) override { Calls.push_back(enabled ? "close on" : "close off"); }
    void SetCompleted() override { Calls.push_back("completed"); }
    // With CancelAfter at -1 the first condition fails and the question is not even counted. With
    // CancelAfter at 1 the first question gives 1 > 1, false, and the second 2 > 1, true.
    bool IsCancelled() override { return CancelAfter >= 0 && ++asked_ > CancelAfter; }
    std::vector<std::string> Calls;
    int CancelAfter = -1;

private:
    int asked_ = 0;
};

TEST_F(PatronLabelsTest, TheTemplateIsLaidOutWithoutStrayPunctuation)
{
    const std::string templateFile = Path("merge.tpl");
    std::ofstream(templateFile, std::ios::binary) << "$PREFIX $PATRON_NAME\n$CITY, $STATE $ZIP_CODE\n$COUNTRY\n";
    // No prefix, no state, no country.
    TPartialPtr<TMARCRec> record = patron_test::PatronRecord({
        {"001", "9"},
        {"100", server::DataField("1 ", {{'a', "Reader, Ada"}})},
        {"270", server::DataField("1 ", {{'a', "1 Library Lane"}, {'b', "Halvex City"}, {'e', "10001"}})},
    });
    TPatronLabelGenerator generator(templateFile);
    EXPECT_TRUE(generator.Generate(record.get()));
    // Missing values take their separators along: no blank is left before "Ada", and "Halvex City,
    // " is followed directly by the postal code. The line without a country still yields an empty
    // value after the last comma, so the number of values per label stays at three.
    EXPECT_EQ(ReadAll(Path("merge.OUT")), "\xEF\xBB\xBF\r\nAda Reader,\"Halvex City, 10001\",\r\n");
}

TEST_F(PatronLabelsTest, ProgressAndCancelOfARun)
{
    const std::string templateFile = Path("run.tpl");
    std::ofstream(templateFile, std::ios::binary) << "$PATRON_NAME\n";
    auto progress = std::make_shared<TRecordingProgress>();
    // The lambda and the test share one progress object, so the calls can be read after the run
    // has ended.
    SetLabelProgressFactory([progress] { return progress; });
    // Without a connection no barcode finds a patron; each is listed.
    TPatronLabelManager manager(nullptr);
    Responder().ExpectMessage(ui::mrOk, "");
    EXPECT_TRUE(manager.GenerateLabels({"B1", "B2"}, templateFile));
    // Close is switched on between two barcodes and off again while the next one is worked on.
    // After the last one the run reports completion first and then leaves Close on.
    EXPECT_EQ(progress->Calls, (std::vector<std::string>{"total 2", "close off", "current 1", "close on", "close off",
                                                         "current 2", "completed", "close on"}));
    EXPECT_EQ(manager.GetUnknownBarcodes(), (std::vector<std::string>{"B1", "B2"}));
    // Cancelled after the first barcode: the second is not fetched.
    progress->Calls.clear();
    // The counter is still 0 because the first run did not count its questions. The run therefore
    // gets one "no" and then a "yes", which lets B1 through and stops it before B2.
    progress->CancelAfter = 1;
    Responder().ExpectMessage(ui::mrOk, "");
    EXPECT_TRUE(manager.GenerateLabels({"B1", "B2", "B3"}, templateFile));
    // Only the second run's barcode is listed, so each run starts with an empty list.
    EXPECT_EQ(manager.GetUnknownBarcodes(), (std::vector<std::string>{"B1"}));
    // The factory is global. Resetting it keeps later tests from reporting into this object.
    SetLabelProgressFactory(nullptr);
    EXPECT_EQ(Responder().Pending(), 0u);
    // No label was written for a barcode without a patron.
    EXPECT_FALSE(std::filesystem::exists(Path("run.OUT")));
}

}  // namespace
}  // namespace halvex
