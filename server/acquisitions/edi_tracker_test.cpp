// The tracker's entries that our EDIFACT reader makes of the demo vendors'
// files, and the tracker databases seen by yaz-client.
#include "server/acquisitions/edi_tracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/acquisitions/edifact_tracker.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// HALVEX_SOURCE_DIR points the tests at the demo folder in the source tree, so a change to those
// .edi files can change the results expected here.
const std::string kDemoFolder = std::string(HALVEX_SOURCE_DIR) + "/server/demo/edi";

// Reads a demo file as vendor 235 whatever number its name carries, with 5500 as the one order
// that exists. That is why the invoic-236 files below still expect vendor 235.
std::vector<TTrackerEntry> Read(const std::string& name)
{
    std::ifstream in(kDemoFolder + "/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    return ReadVendorEdiFile(name, text, 235, [](int64_t order) { return order == 5500; });
}

TEST(EdiTrackerReading, TheDemoFilesGiveTheirEntries)
{
    // The last four columns are tags of the entry: status is tag 10, code 5, detail 6 and number
    // 2. An empty string matches a tag the entry lacks as well as one it holds empty, since Value
    // answers both alike.
    const struct {
        const char* file;
        size_t entry;
        int schema;
        const char* status;
        const char* code;  // "" none
        const char* detail;
        const char* number;
    } cases[] = {
        {"invoic-235-sound.edi", 0, 19, "0", "", "", "INV-7510"},
        {"invoic-235-faults.edi", 0, 19, "1", "3", "55001", "INV-7511"},
        {"invoic-235-faults.edi", 1, 19, "2", "7", "QTY", "INV-7512"},
        {"invoic-235-faults.edi", 2, 19, "2", "29", "", "INV-7513"},
        {"invoic-235-faults.edi", 3, 19, "2", "16", "INV-7511", "INV-7511"},
        {"invoic-236-noheader.edi", 0, 19, "2", "6", "BGM", ""},
        {"invoic-236-count.edi", 0, 19, "2", "2", "Segment 5 (UNT): the message has 4 segments, UNT says \"9\"", ""},
        {"ordrsp-235-lines.edi", 0, 38, "3", "", "", ""},
        {"ordrsp-235-lines.edi", 1, 38, "1", "", "", ""},
        {"ordrsp-235-lines.edi", 2, 38, "2", "", "", ""},
        {"ordrsp-235-lines.edi", 3, 38, "4", "17", "99999-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.entry));
        const auto entries = Read(c.file);
        // Stops the test before entries[c.entry] could read past the end. It proves only a
        // minimum, so the count of the faults file is checked exactly after the loop.
        ASSERT_LT(c.entry, entries.size());
        const TTrackerEntry& e = entries[c.entry];
        EXPECT_EQ(e.Schema, c.schema);
        EXPECT_EQ(e.Vendor, 235);
        EXPECT_EQ(e.Value(10), c.status);
        EXPECT_EQ(e.Value(5), c.code);
        EXPECT_EQ(e.Value(6), c.detail);
        // Tag 2 is compared for invoices alone; the empty number in the order-response rows is
        // just a filler.
        if (c.schema == 19) { EXPECT_EQ(e.Value(2), c.number); }
        EXPECT_EQ(e.Value(24), c.file);
    }
    EXPECT_EQ(Read("invoic-235-faults.edi").size(), 4u);

    // The order-response lines: quantities, dates, the released title and the notes.
    const auto lines = Read("ordrsp-235-lines.edi");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Value(3), "5500");
    EXPECT_EQ(lines[0].Value(4), "1");
    EXPECT_EQ(lines[0].Value(17), "2");
    EXPECT_EQ(lines[0].Value(15), "20261218000000");
    EXPECT_EQ(lines[1].Value(27), "1");
    EXPECT_EQ(lines[2].Value(9), "O'Brien: a life");
    EXPECT_EQ(lines[2].Value(19), "3");
    EXPECT_EQ(lines[2].Value(16), "20270301000000");
    std::vector<std::string> notes;
    // An entry may repeat tag 21 while Value gives a single text, so the notes are gathered from
    // Fields in their order. The empty middle note must be kept too.
    for (const TTrackerField& f : lines[2].Fields)
        if (f.Tag == 21) notes.push_back(f.Value);
    EXPECT_EQ(notes, (std::vector<std::string>{"Back ordered", "", "Reprint due in March"}));
    EXPECT_EQ(lines[3].Value(3), "");
}

TEST(EdiTrackerShow, AnInterchangeShowsOneSegmentALineWithItsReleasesKept)
{
    // A released apostrophe ends no segment; the vendor's own line ends are not segments.
    const std::string text = "UNA:+.? 'UNB+UNOC:3+HALVEX+111+240101:1200+7'\r\nUNH+1+ORDERS:D:96A:UN:EAN008'"
                             "FTX+AAI+++Ship it?'s way?+fast'UNT+3+1'UNZ+1+7'";
    // The leading UNA and the CR LF after the first segment do not show, while ?' and ?+ come back
    // with their release characters.
    EXPECT_EQ(ShowInterchange(text), "UNB+UNOC:3+HALVEX+111+240101:1200+7'\n"
                                     "UNH+1+ORDERS:D:96A:UN:EAN008'\n"
                                     "FTX+AAI+++Ship it?'s way?+fast'\n"
                                     "UNT+3+1'\n"
                                     "UNZ+1+7'\n");
}

TEST(EdiTrackerYaz, TheTrackerDatabasesAnswerByVendor)
{
    testing::TTestServer server;
    const int stored = LoadDemoEdiTracker(server.Catalogue(), kDemoFolder);
    // Seven invoice entries (five of vendor 235, two of 236), four order-response lines and twelve
    // entries of the other kinds.
    EXPECT_EQ(stored, 7 + 4 + 12);
    EXPECT_EQ(LoadDemoEdiTracker(server.Catalogue(), kDemoFolder), 0);  // once
    const auto found = testing::RunYazClient(
        "auth alice/secret\n" + server.OpenCommand() +
        "\nbase DEFAULT-EDIORDERRESPONSE\nformat grs-1\nelements B\nfind @attr 1=5057 235\nshow 3\n"
        "base DEFAULT-EDIINVOICE\nfind @attr 1=5057 236\nfind @attr 1=5057 235\nshow 1\n"
        "base DEFAULT-EDIMARCORDER\nfind @attr 1=5057 235\nclose\n");
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    const std::string& out = found.Output;
    const size_t responses = out.find("Number of hits: 4");
    ASSERT_NE(responses, std::string::npos) << out;
    EXPECT_NE(out.find("1.2.840.10003.13.1000.24.38"), std::string::npos) << out;
    EXPECT_NE(out.find("(4,9) O'Brien: a life"), std::string::npos) << out;
    EXPECT_NE(out.find("(4,21) Reprint due in March"), std::string::npos) << out;
    // Each search in the output starts where the previous one matched, so the hit counts must come
    // in the order of the script: vendor 236 first, then 235.
    const size_t byVendor236 = out.find("Number of hits: 2", responses);
    ASSERT_NE(byVendor236, std::string::npos) << out;
    const size_t byVendor235 = out.find("Number of hits: 5", byVendor236);
    ASSERT_NE(byVendor235, std::string::npos) << out;
    EXPECT_NE(out.find("(4,5) 3", byVendor235), std::string::npos) << out;
    EXPECT_NE(out.find("(4,6) 55001", byVendor235), std::string::npos) << out;
    // The + 1 steps past the invoice count just matched, so this second "5" has to come from the
    // MARC order search.
    EXPECT_NE(out.find("Number of hits: 5", byVendor235 + 1), std::string::npos) << out;
}

}  // namespace
}  // namespace halvex::server
