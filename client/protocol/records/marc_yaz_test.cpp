// Records of real catalogues, read tag by tag, against yaz-marcdump's line
// output: leader, control-field text, indicators, subfield codes and data, and
// the display text with "$" as delimiter.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "client/protocol/records/iso2709_test_reader.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

using test_support::FindProgram;
using test_support::RunProgram;

// yaz-marcdump's records: the lines of each, separated by empty lines.
std::vector<std::vector<std::string>> SplitDump(const std::string& dump) {
    std::vector<std::vector<std::string>> records(1);
    std::stringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("(")) continue;  // yaz's own remarks on a malformed record
        if (line.empty()) {
            if (!records.back().empty()) records.emplace_back();
        } else {
            records.back().push_back(line);
        }
    }
    if (records.back().empty()) records.pop_back();
    return records;
}

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A control field whose text holds subfield marks (as some national formats
// write 001-009) is shown by yaz as a data field: two indicators, then
// " $<code> <data>" per mark. Our tag keeps the text as it came.
std::string AsYazShowsControlText(const std::string& text) {
    if (text.find('\x1F') == std::string::npos) return text;
    std::string shown = text.substr(0, text.find('\x1F'));
    for (std::size_t pos = text.find('\x1F'); pos != std::string::npos;) {
        const std::size_t next = text.find('\x1F', pos + 1);
        const std::string part = text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        shown += part.empty() ? std::string(" $") : " $" + part.substr(0, 1) + " " + part.substr(1);
        pos = next;
    }
    return shown;
}

struct TStats {
    int controlFields = 0;
    int exactDataFields = 0;
    int trimmedDataFields = 0;
};

// One data field against its yaz line. The reader trims subfield data, yaz
// shows it as stored: the line is split at the " $<code> " of our own
// subfields in turn, and where nothing was trimmed the whole line must equal
// our display text.
void CheckDataField(const TMARCTag& tag, const test::TRawField& raw, const std::string& line, TStats& stats) {
    const std::string prefix = tag.GetTagCode() + " " + tag.GetFieldPrefix().substr(1);
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
    const std::string rest = line.substr(prefix.size());
    std::size_t pos = 0;
    bool exact = true;
    const int count = tag.GetSubfieldCount();
    for (int k = 0; k < count; ++k) {
        const std::string marker = std::string(" $") + tag.GetSubfieldCodeAt(k) + " ";
        ASSERT_EQ(rest.compare(pos, marker.size(), marker), 0) << "subfield " << k << " of " << line;
        const std::size_t start = pos + marker.size();
        std::size_t end = rest.size();
        if (k + 1 < count) {
            end = rest.find(std::string(" $") + tag.GetSubfieldCodeAt(k + 1) + " ", start);
            ASSERT_NE(end, std::string::npos) << line;
        }
        const std::string shown = rest.substr(start, end - start);
        EXPECT_EQ(TrimBlanks(shown), tag.GetRawSubfieldAt(k)) << line;
        if (shown != tag.GetRawSubfieldAt(k)) exact = false;
        pos = end;
    }
    EXPECT_EQ(pos, rest.size()) << "yaz shows more subfields: " << line;
    if (exact) {
        EXPECT_EQ(line, prefix + (count ? " " + tag.GetRawData() : std::string())) << line;
        EXPECT_EQ(tag.GetFieldPrefix().substr(1) + tag.GetFieldData(false), raw.content) << line;
        ++stats.exactDataFields;
    } else {
        ++stats.trimmedDataFields;
    }
}

class MARCFilesAgainstYaz : public ::testing::TestWithParam<const char*> {};

TEST_P(MARCFilesAgainstYaz, DisplayTextsMatchTheLineDump) {
    const std::string yaz = FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    const std::string path = std::string(HALVEX_SHARED_DATA) + "/marc/" + GetParam();
    if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << path << " is missing";

    std::string dump;
    ASSERT_TRUE(RunProgram(yaz, {path}, dump));
    const auto dumped = SplitDump(dump);
    const auto raws = test::ReadIso2709File(path);
    ASSERT_FALSE(raws.empty());
    ASSERT_EQ(raws.size(), dumped.size());

    TStats stats;
    for (std::size_t r = 0; r < raws.size(); ++r) {
        SCOPED_TRACE("record " + std::to_string(r + 1));
        auto record = test::BuildRecord(raws[r], '$');
        const auto& lines = dumped[r];
        // yaz repairs an entry map (leader/20-23) that is not digits; we keep it as read.
        const std::string leader = record->GetLeader();
        ASSERT_EQ(lines[0].size(), 24u);
        EXPECT_EQ(lines[0].substr(0, 20), leader.substr(0, 20));
        for (std::size_t i = 20; i < 24; ++i) {
            if (isdigit(static_cast<unsigned char>(leader[i]))) {
                EXPECT_EQ(lines[0][i], leader[i]) << "leader/" << i;
            }
        }
        ASSERT_EQ(static_cast<int>(lines.size()) - 1, record->GetTagCount());
        for (int t = 0; t < record->GetTagCount(); ++t) {
            const TMARCTag& tag = *record->GetTag(t);
            const std::string& line = lines[static_cast<std::size_t>(t) + 1];
            if (auto* raw = dynamic_cast<const TRawTag*>(&tag)) {
                std::string text = raw->GetRawData();
                if (auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(raw)) text = typed->GetDisplayType() + text;
                EXPECT_EQ(line, tag.GetTagCode() + " " + AsYazShowsControlText(text));
                ++stats.controlFields;
            } else {
                CheckDataField(tag, raws[r].fields[static_cast<std::size_t>(t)], line, stats);
            }
        }
    }
    RecordProperty("ExactDataFields", stats.exactDataFields);
    RecordProperty("TrimmedDataFields", stats.trimmedDataFields);
    EXPECT_GT(stats.controlFields, 0);
    EXPECT_GT(stats.exactDataFields, stats.trimmedDataFields);
}

INSTANTIATE_TEST_SUITE_P(SharedData, MARCFilesAgainstYaz,
                         ::testing::Values("sample-utf8-142.mrc", "microlif.001", "zebra-sample-marc.mrc",
                                           "specials.001"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace halvex
