// The browse page as output: header, the hits column ("+ 12", "-"), blind
// references left out, heading types from the generator's own table, and
// neither annotations nor multilingual texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/output/browse_generator.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/scan_test_support.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

// Stands in for the OPAC module's messages. Five names have an English text and any other name
// comes back unchanged, so a message missing from this list shows up in the expected lines as its
// raw name.
std::string English(std::string_view name)
{
    if (name == "HitsMessageStringForBrowseWindowPSE") return "Hits";
    if (name == "TermsMessageStringForBrowseWindowPSE") return "Terms";
    if (name == "BrowseListMessageStringForBrowseWindowPSE") return "Browse List";
    if (name == "SearchMessageStringForBrowseWindowPSE") return "Search:";
    if (name == "HeadingTypeSeriesMessageStringOnBrowseWindow") return "series title";
    return std::string(name);
}

class BrowseGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the directory name keeps test programs running at the same time apart.
        // TearDown removes the directory, so settings stored in it by one test are gone before the
        // next.
        dir_ = std::filesystem::temp_directory_path() / ("halvex-browse-generator-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The last argument, 1, replaces a value already present in the environment.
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
    // One entry for each form of the hits column: 12 with references gives "+ 12", a see-only
    // entry gives "-" whatever its number, and 7 without references gives "7". "Blind" is the
    // entry that depends on the setting. The texts "note" and "Serie" must not turn up in the
    // output.
    TXarScanResponse response(
        nullptr, scan_test::Response({
                     scan_test::TermEntry("Smith, John", 12, {ScanEntryInfo(references, 3)}),
                     scan_test::TermEntry("Smyth, J.", -1, {ScanEntryInfo(references, 1)}),
                     scan_test::TermEntry("Blind", 2, {ScanEntryInfo("1.2.840.10003.1.1000.24.4", 1)}),
                     scan_test::TermEntry("Series", 7,
                                    {ScanEntryInfo(heading, 3, "f"), ScanEntryInfo(heading, 9, "note"),
                                     ScanEntryInfo(heading, 11, "Serie"), ScanEntryInfo(heading, 4, "LC")}),
                 }));
    // The data set keeps only the pointer, so the response has to be declared first and outlive
    // it.
    const TBrowseExportDataSet dataSet("Author: smith", nullptr, &response, English);
    EXPECT_EQ(dataSet.GetTitle(), "Browse List");
    EXPECT_EQ(dataSet.GetDescription(), "Search: Author: smith");
    TBrowseGenerator generator(English);
    EXPECT_TRUE(generator.Supports(dataSet));
    EXPECT_EQ(generator.GetFormatName(), "Browse List");

    // The first run uses the settings of an empty directory: blind references, heading types and
    // sources are off. Hits end at the fifth character and terms start at the eighth.
    TTextPSEFormatter plain;
    generator.GenerateBody(dataSet, plain);
    EXPECT_EQ(plain.GetLines(), (std::vector<std::string>{
                                    " Hits  Terms",
                                    " + 12  Smith, John",
                                    "    -  Smyth, J.",
                                    "    7  Series",
                                }));

    // The same generator is used again, so the changed settings must be read at each GenerateBody.
    // The header and all four entries now make five lines.
    TOPACRegistryInterface registry;
    registry.SetShowBlindReferences(true);
    registry.SetShowHeadingTypes(true);
    registry.SetShowAuthoritySource(true);
    TTextPSEFormatter all;
    generator.GenerateBody(dataSet, all);
    ASSERT_EQ(all.GetLines().size(), 5u);
    EXPECT_EQ(all.GetLines()[3], "    2  Blind");
    EXPECT_EQ(all.GetLines()[4], "    7  Series [series title]  [SRC=LC]");
}

TEST_F(BrowseGeneratorTest, LongHeadingsWrapUnderTheirColumn)
{
    // 50 letters, a space and 30 letters are 81 characters, more than the term column holds. The
    // break falls at the space, which neither line keeps.
    TXarScanResponse response(nullptr,
                              scan_test::Response({scan_test::TermEntry(std::string(50, 'a') + " " + std::string(30, 'b'), 1, {})}));
    TBrowseGenerator generator(English);
    TTextPSEFormatter formatter;
    generator.GenerateBody(TBrowseExportDataSet("x", nullptr, &response, English), formatter);
    ASSERT_EQ(formatter.GetLines().size(), 3u);
    EXPECT_EQ(formatter.GetLines()[1], "    1  " + std::string(50, 'a'));
    EXPECT_EQ(formatter.GetLines()[2], "       " + std::string(30, 'b'));
}

// Overrides just the pure virtual methods, so its type is the only reason for a refusal.
class TOtherDataSet : public TExportDataSet {
public:
    std::string GetTitle() const override { return ""; }
    std::string GetDescription() const override { return ""; }
    TConnection* GetConnection() const override { return nullptr; }
};

TEST_F(BrowseGeneratorTest, AnotherDataSetIsRefused)
{
    TBrowseGenerator generator(English);
    TOtherDataSet other;
    EXPECT_FALSE(generator.Supports(other));
    TTextPSEFormatter formatter;
    try {
        generator.GenerateBody(other, formatter);
        // Reached only when nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TBrowseGenerator: Invalid dataset type selected.  Please report this error.");
    }
}

}  // namespace
}  // namespace halvex
