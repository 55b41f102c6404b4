// The plain generators into real files: text lines under their heading,
// MARC records as readable text (golden lines), the exchange file read back
// by yaz-marcdump with the 010 hyphens kept or removed by the user's
// setting, and a patron's PIN and passwords in neither.

#include "client/output/export/marc_generators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/file_formatter.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::Field;
using output_test::FileBytes;
using output_test::FileLines;

// A small title whose 010 $a is the given number, so a test can follow that number into the
// output.
TPartialPtr<TMARCRec> Title(const std::string& lccn)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", "ocm00012345");
    record->InsertTagFromFieldData("010", Field("  $a" + lccn));
    record->InsertTagFromFieldData("245", Field("10$aVoyage au centre de la terre /$cJules Verne."));
    return record;
}

// Holds four secret values, two in 015 ($b and $c) and two in 019 ($a and $b). The name in 100 is
// there to show that ordinary fields still come through.
TPartialPtr<TMARCRec> Patron()
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nPa  2200000   4500");
    record->InsertTagFromFieldData("015", Field("  $aP0001$bplainpw$cenc1:aaaa"));
    record->InsertTagFromFieldData("019", Field("  $a9876$benc1:dddd"));
    record->InsertTagFromFieldData("100", Field("  $aReader$hAda"));
    return record;
}

// Gives each test a temporary folder of its own for the files it writes; the folder object is made
// after the base set-up and released before the base tear-down.
class MarcGeneratorsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("marcgen");
    }
    void TearDown() override
    {
        folders_.reset();
        TUiTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folders_->Root() + "/" + name; }
    // The generator's whole run into a text file.
    std::vector<std::string> Generate(TFormatGenerator& generator, TExportDataSet& dataSet)
    {
        // Runs within one test share this path and overwrite it, so the lines returned are those
        // of the latest run. They are read after Generate has returned.
        const std::string path = Path("out.txt");
        generator.SetDataSet(&dataSet);
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
        generator.Generate();
        return FileLines(path);
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

// Follows three lines through the wrapping: the short one stays whole, the 140 characters split
// into 131 and 9, and the empty one still takes a line of its own.
TEST_F(MarcGeneratorsTest, TextLinesWrapUnderTheirHeading)
{
    TExportText text({"First line", std::string(140, 'x'), ""}, "Message Display");
    TTextGenerator generator;
    EXPECT_EQ(generator.GetFormatName(), "Text");
    EXPECT_EQ(generator.GetSelectionText(), "");
    EXPECT_EQ(TFormatGenerator::HeadingOf(text), "Text from Message Display");
    EXPECT_EQ(Generate(generator, text),
              (std::vector<std::string>{"First line", std::string(131, 'x'), std::string(9, 'x'), ""}));
}

TEST_F(MarcGeneratorsTest, MarcAsTextGoldenLines)
{
    TPartialPtr<TMARCRec> record = Title("n78-890351");
    // Added after 245 but expected between 001 and 010, which shows that the rows follow the
    // display order and not the order of insertion.
    record->InsertTagFromFieldData("007", "cr |||");
    TExportSingleBibRecords data(record.get(), nullptr);
    TMARCTextGenerator generator;
    const std::vector<std::string> lines = Generate(generator, data);
    // The rows of 001 and 007 have blanks where 245 shows its indicators. The empty string at the
    // end is the blank line GenerateBody writes after a record.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "   LDR           00000nam a2200000 a 4500",
                         "   001           ocm00012345",
                         "   007           cr |||",
                         "   010           \\a n78-890351",
                         "   245   1   0   \\a Voyage au centre de la terre / \\c Jules Verne.",
                         "",
                     }));
    // A record of the set that carries no MARC record.
    auto empty = MakePartial<TXarOvelOPACRecord>();
    // The message ends its own row and GenerateBody adds its blank line after it, hence two lines.
    TExportSingleBibRecords missing(empty.get(), nullptr);
    EXPECT_EQ(Generate(generator, missing),
              (std::vector<std::string>{"Record is missing from the print dataset!", ""}));
}

// The heading's selection line: one record printed on its own is a
// selection, a whole result set all records.
TEST_F(MarcGeneratorsTest, ARecordOnItsOwnIsHeadedAsASelection)
{
    TPartialPtr<TMARCRec> record = Title("n78-890351");
    TExportSingleBibRecords one(record.get(), nullptr);
    // The cast picks the constructor that takes a search; a bare nullptr would not say which one
    // is meant.
    TExportSingleBibRecords set(static_cast<TAPISearch*>(nullptr));
    const std::pair<TExportDataSet*, const char*> cases[] = {{&one, "Selected Records"}, {&set, "All Records"}};
    for (const auto& [data, text] : cases) {
        // A new generator for each case, so the second answer cannot come from the first data set.
        TMARCTextGenerator generator;
        generator.SetDataSet(data);
        EXPECT_EQ(generator.GetSelectionText(), text);
    }
}

// Runs one patron record through both MARC generators, the text first. The exchange file has to be
// free of the mask as well, since it drops the values instead of covering them. The last check
// reads the source record again, so masking or stripping the original in place of a copy would
// fail here.
TEST_F(MarcGeneratorsTest, APatronsSecretsNeverLeave)
{
    TPartialPtr<TMARCRec> patron = Patron();
    TExportSinglePatronMARCRecords data(patron.get(), nullptr);
    TMARCTextGenerator text;
    std::string shown;
    for (const std::string& line : Generate(text, data)) shown += line + "\n";
    for (const char* secret : {"plainpw", "enc1:aaaa", "9876", "enc1:dddd"})
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret << "\n" << shown;
    // The mask must be present: its absence would mean that the secret subfields were left out of
    // the text and not masked.
    EXPECT_NE(shown.find("*****"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Reader"), std::string::npos);

    const std::string path = Path("patron.rec");
    TMARC2709Generator binary;
    binary.SetDataSet(&data);
    binary.SetFormatter(TFormatterFactory::CreateMARC2709Formatter(path, TWriteMode::wmOverwrite));
    binary.Generate();
    const std::string bytes = FileBytes(path);
    // An empty file would pass all the searches for absent values below, so it is ruled out first.
    ASSERT_FALSE(bytes.empty());
    for (const char* secret : {"plainpw", "enc1:aaaa", "9876", "enc1:dddd", "*****"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    EXPECT_NE(bytes.find("Reader"), std::string::npos);
    // The window's record itself is untouched.
    EXPECT_EQ(patron->FindTag(19, 0)->GetSubfield('a', 0), "9876");
}

// Writes the same record twice, first with hyphens removed and then with them kept. In that order
// a change to the source record in the first pass would spoil the second.
TEST_F(MarcGeneratorsTest, TheExchangeFileKeepsOrDropsTheLccnHyphens)
{
    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    TPartialPtr<TMARCRec> record = Title("n78-890351");
    TExportSingleBibRecords data(record.get(), nullptr);
    for (const bool keep : {false, true}) {
        // Generate reads the setting when it runs, so it has to be stored before that call.
        TCatalogingRegistryInterface().SetHyphensIn010TagDesiredInLocalFiles(keep);
        const std::string path = Path(keep ? "kept.rec" : "removed.rec");
        TMARC2709Generator generator;
        EXPECT_EQ(generator.GetFileFilter(), "|*.rec|");
        generator.SetDataSet(&data);
        generator.SetFormatter(TFormatterFactory::CreateMARC2709Formatter(path, TWriteMode::wmOverwrite));
        generator.Generate();
        const std::string expected = keep ? "n78-890351" : "n  78890351";
        // The literal is split after \x1F because the "a" would otherwise be read as a third hex
        // digit. With the field terminator in the search text, the number must match to its end: a
        // serial with something after it would not be found.
        EXPECT_NE(FileBytes(path).find("\x1F" "a" + expected + "\x1E"), std::string::npos) << FileBytes(path);
        EXPECT_EQ(record->FindTag(10, 0)->GetSubfield('a', 0), "n78-890351");
        // The checks above need no outside program and have run by now; only the reading back by
        // yaz-marcdump is passed over.
        if (marcdump.empty()) continue;
        std::string dump;
        ASSERT_TRUE(test_support::RunProgram(marcdump, {path}, dump));
        EXPECT_NE(dump.find("$a " + expected), std::string::npos) << dump;
        EXPECT_NE(dump.find("Voyage au centre de la terre"), std::string::npos) << dump;
    }
    // Stands after the loop so that both settings are tested on the bytes before the test reports
    // itself as skipped.
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
}

// Covers the two refusals of Generate one at a time: first the right formatter with a set that
// cannot complete, then a complete set with the wrong formatter.
TEST_F(MarcGeneratorsTest, TheExchangeFileRefusesAPartialSetAndAnotherFormatter)
{
    const std::string path = Path("partial.rec");
    // A result set that cannot complete: no search at all.
    TExportSingleBibRecords nothing(static_cast<TAPISearch*>(nullptr));
    TMARC2709Generator generator;
    generator.SetDataSet(&nothing);
    generator.SetFormatter(TFormatterFactory::CreateMARC2709Formatter(path, TWriteMode::wmOverwrite));
    EXPECT_THROW(generator.Generate(), Exception);
    // The refusal has to come before the file is opened, so nothing may be left at the path.
    EXPECT_FALSE(std::filesystem::exists(path));

    TPartialPtr<TMARCRec> record = Title("85-2");
    TExportSingleBibRecords data(record.get(), nullptr);
    // The same generator goes on with a complete set, so the formatter is the only reason left to
    // refuse.
    generator.SetDataSet(&data);
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(Path("text.txt"), TWriteMode::wmOverwrite, false));
    // Caught by hand because the message is compared too, and it has to name the generator's
    // class.
    try {
        generator.Generate();
        ADD_FAILURE() << "wrote into a text file";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "TMARC2709Generator: the formatter does not write MARC exchange files.  Please report this error.");
    }
}

// Covers both year lengths, a padded and a full-length prefix, text after the serial and a number
// without a hyphen. In "  75-425165//r75" the left part is trimmed to "75", which leaves an empty
// prefix and so three blanks; the six-digit serial needs no zeros and "//r75" is carried over.
// "85000002" has no hyphen and comes back unchanged, without the padding.
TEST(Lccn, TheUnhyphenatedForm)
{
    struct TCase {
        const char* Given;
        const char* Normalized;
    };
    for (const TCase c : {TCase{"n78-890351", "n  78890351"}, TCase{"85-2", "   85000002"},
                          TCase{"  75-425165//r75", "   75425165//r75"}, TCase{"2001-1114", "  2001001114"},
                          TCase{"sn 85-12", "sn 85000012"}, TCase{"85000002", "85000002"}})
        EXPECT_EQ(NormalizeLCCNText(c.Given), c.Normalized) << c.Given;
}

}  // namespace
}  // namespace halvex
