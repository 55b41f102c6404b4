// The browse page as output: header, the hits column ("+ 12", "-"), blind
// references left out, heading types from the generator's own table, and
// neither annotations nor multilingual texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/output/export/browse_generator.h"
#include "client/output/formatters/text_formatter.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/scan_test_support.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

// Stands in for the message lookup of both the data set and the generator. A name it has no text
// for comes back unchanged, so an unexpected lookup shows as the raw name in a compared line.
std::string English(std::string_view name)
{
    if (name == "HitsMessageStringForBrowseWindowPSE") return "Hits";
    if (name == "TermsMessageStringForBrowseWindowPSE") return "Terms";
    if (name == "BrowseListMessageStringForBrowseWindowPSE") return "Browse List";
    if (name == "SearchMessageStringForBrowseWindowPSE") return "Search:";
    if (name == "HeadingTypeSeriesMessageStringOnBrowseWindow") return "series title";
    return std::string(name);
}

// The lines the generator writes into a text formatter.
std::vector<std::string> Lines(TBrowseGenerator& generator, TExportDataSet& dataSet)
{
    return generator.Lines(dataSet);
}
// Lets a test pass a temporary data set. Inside, the named parameter is an lvalue, so the call
// picks the overload above instead of this one again.
std::vector<std::string> Lines(TBrowseGenerator& generator, TExportDataSet&& dataSet)
{
    return Lines(generator, dataSet);
}

class BrowseGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs side by side apart. The tests of one process use the same
        // path in turn, which works because TearDown removes it each time.
        dir_ = std::filesystem::temp_directory_path() / ("halvex-browse-generator-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        setenv("HALVEX_CONFIG_DIR", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("HALVEX_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(BrowseGeneratorTest, HeaderAndOneLinePerShownEntry)
{
    const char* heading = "1.2.840.10003.1.1000.24.3";
    const char* references = "1.2.840.10003.1.1000.24.1";
    // One entry for each case of the hits column: hits with a reference give "+ 12", a count of -1
    // gives "-" even with a reference, the entry whose only info is 24.4 is left out by default,
    // and the last has no reference, so its 7 stands alone.
    TXarScanResponse response(
        nullptr, scan_test::Response({
                     scan_test::TermEntry("Smith, John", 12, {ScanEntryInfo(references, 3)}),
                     scan_test::TermEntry("Smyth, J.", -1, {ScanEntryInfo(references, 1)}),
                     scan_test::TermEntry("Blind", 2, {ScanEntryInfo("1.2.840.10003.1.1000.24.4", 1)}),
                     scan_test::TermEntry("Series", 7,
                                    {ScanEntryInfo(heading, 3, "f"), ScanEntryInfo(heading, 9, "note"),
                                     ScanEntryInfo(heading, 11, "Serie"), ScanEntryInfo(heading, 4, "LC")}),
                 }));
    TBrowseExportDataSet dataSet("Author: smith", nullptr, &response, English);
    EXPECT_EQ(dataSet.GetFormatName(), "Browse List");
    EXPECT_EQ(dataSet.GetTitle(), "Search: Author: smith");
    EXPECT_EQ(TFormatGenerator::HeadingOf(dataSet), "Browse List from Search: Author: smith");
    TBrowseGenerator generator(English);
    EXPECT_TRUE(generator.SupportsDataSet(dataSet));
    EXPECT_EQ(generator.GetFormatName(), "Browse List");

    // A new line first, then the header; the hits end in column 9 (7 %),
    // the terms begin in column 12 (9 %).
    EXPECT_EQ(Lines(generator, dataSet), (std::vector<std::string>{
                                             "",
                                             "     Hits  Terms",
                                             "     + 12  Smith, John",
                                             "        -  Smyth, J.",
                                             "        7  Series",
                                         }));

    // Data set and generator stay the same objects; the settings changed here take effect at the
    // next Lines call. That call gives six lines, the five from before and the blind entry.
    TOPACRegistryInterface registry;
    registry.SetShowBlindReferences(true);
    registry.SetShowHeadingTypes(true);
    registry.SetShowAuthoritySource(true);
    const std::vector<std::string> all = Lines(generator, dataSet);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4], "        2  Blind");
    // The "f" comes out as the text English has for it and "LC" as the source. The infos numbered
    // 9 and 11 leave no trace in the line.
    EXPECT_EQ(all[5], "        7  Series [series title]  [SRC=LC]");
}

TEST_F(BrowseGeneratorTest, LongHeadingsWrapUnderTheirColumn)
{
    // 100 letters, a blank and 30 letters make 131 bytes, more than the column takes, so the text
    // has to break at its one blank.
    TXarScanResponse response(nullptr,
                              scan_test::Response({scan_test::TermEntry(std::string(100, 'a') + " " + std::string(30, 'b'), 1, {})}));
    TBrowseGenerator generator(English);
    // The terms column holds 119 bytes.
    const std::vector<std::string> lines = Lines(generator, TBrowseExportDataSet("x", nullptr, &response, English));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "        1  " + std::string(100, 'a'));
    // The second line starts with eleven blanks, as many as the hits and the gap take in the line
    // above.
    EXPECT_EQ(lines[3], "           " + std::string(30, 'b'));
}

// Implements no more than the base demands. The class name is part of the message expected below,
// so renaming the class means changing that text too.
class TOtherDataSet : public TExportDataSet {
public:
    std::string GetFormatName() const override { return ""; }
    std::string GetTitle() const override { return ""; }
    TConnection* GetConnection() const override { return nullptr; }
};

TEST_F(BrowseGeneratorTest, AnotherDataSetIsRefused)
{
    TBrowseGenerator generator(English);
    TOtherDataSet other;
    EXPECT_FALSE(generator.SupportsDataSet(other));
    try {
        generator.SetDataSet(&other);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TBrowseGenerator: unsupported dataset type TOtherDataSet");
    }
    // The refused data set was not taken over, so the generator still has none. With a formatter
    // attached and its document begun, the missing data set is what GenerateBody has to report.
    auto formatter = std::make_shared<TTextLinesFormatter>();
    generator.SetFormatter(formatter);
    formatter->BeginDoc();
    try {
        generator.GenerateBody();
        ADD_FAILURE() << "wrote without a browse data set";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TBrowseGenerator: Invalid dataset type selected.  Please report this error.");
    }
}

}  // namespace
}  // namespace halvex
