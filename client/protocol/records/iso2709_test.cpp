// The ISO 2709 reader and writer: exact output, every reading problem with its
// message, and the real records of other catalogues read and written back.

#include "client/protocol/records/iso2709.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

class TIssueCollector : public IParseIssueReporter {
public:
    void Report(const std::string& issue, const std::string& data) override {
        Issues.push_back(issue);
        Data.push_back(data);
    }
    std::vector<std::string> Issues;
    std::vector<std::string> Data;
};

class Iso2709 : public ::testing::Test {
protected:
    void SetUp() override { TParseMessenger::SetReporter(collector_); }
    void TearDown() override { TParseMessenger::SetReporter(nullptr); }
    const std::vector<std::string>& Issues() const { return collector_->Issues; }
    std::shared_ptr<TIssueCollector> collector_ = std::make_shared<TIssueCollector>();
};

const std::string kLeader = "00000nam a2200000 a 4500";

void AddField(TMARCRec& record, int number, const std::string& content) {
    record.AppendTagObject(TMARCTagFactory::CreateTagFromText(&record, number, content));
}

// 001, 010 with the blanks Library of Congress numbers keep, 245, 650.
std::string SampleText() {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(kLeader);
    AddField(*record, 1, "ocm00012345");
    AddField(*record, 10, "  \x1F" "a");
    record->GetTag(1)->SetRawSubfield('a', 0, "   73090924 //r82");
    AddField(*record, 245, "10\x1F" "aTitle /\x1F" "cAuthor.");
    AddField(*record, 650, " 0\x1F" "aSubject.");
    return BuildRecordText(*record, false);
}

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

TEST_F(Iso2709, WritesLeaderDirectoryAndFieldsExactly) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(kLeader);
    AddField(*record, 1, "X1");
    AddField(*record, 245, "10\x1F" "aT");
    EXPECT_EQ(BuildRecordText(*record, false),
              "00059nam a2200049 a 4500"
              "001000300000245000600003"
              "\x1E" "X1\x1E" "10\x1F" "aT\x1E\x1D");
    EXPECT_EQ(BuildRecordText(*record, true),
              "00068nam a2200049 a 4500"
              "001000300000245001500003"
              "\x1E" "X1\x1E" "10\x1F" "aDUMMY DATA\x1E\x1D");
    record->DeleteTagAt(1);
    record->DeleteTagAt(0);
    EXPECT_EQ(BuildRecordText(*record, false), "00026nam a2200025 a 4500\x1E\x1D");
}

TEST_F(Iso2709, ReadsBackWhatItWroteWithBlanksKept) {
    const std::string text = SampleText();
    auto record = TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
    EXPECT_TRUE(Issues().empty());
    ASSERT_EQ(record->GetTagCount(), 4);
    EXPECT_EQ(record->GetTag(1)->GetRawSubfield('a', 0), "   73090924 //r82");
    EXPECT_EQ(record->GetTag(2)->GetIndicators(), "10");
    EXPECT_EQ(record->GetTag(2)->GetRawSubfield('c', 0), "Author.");
    EXPECT_EQ(record->GetLeader().substr(5, 7), kLeader.substr(5, 7));
    EXPECT_EQ(BuildRecordText(*record, false), text);
    EXPECT_EQ(record->GetFileLength(), static_cast<int>(text.size()));
    EXPECT_FALSE(record->GetInFile());
}

TEST_F(Iso2709, FieldLimitIs9999BytesAndRecordLimit99999) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(kLeader);
    // Prefix (3) + 0x1F, code (2) + data: 9999 bytes in all.
    AddField(*record, 500, "  \x1F" "a" + std::string(9994, 'x'));
    EXPECT_NO_THROW(BuildRecordText(*record, false));
    record->GetTag(0)->SetRawSubfield('a', 0, std::string(9995, 'x'));
    try {
        BuildRecordText(*record, false);
        FAIL() << "no exception";
    } catch (const RecFileExceedsMaxSizeException&) {
        FAIL() << "wrong class";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "500 Tag length exceeds maximum bytes by: 1");
    }
    record->GetTag(0)->SetRawSubfield('a', 0, std::string(9000, 'x'));
    for (int i = 0; i < 11; ++i) AddField(*record, 500, "  \x1F" "a" + std::string(9000, 'y'));
    try {
        BuildRecordText(*record, false);
        FAIL() << "no exception";
    } catch (const RecFileExceedsMaxSizeException& e) {
        EXPECT_EQ(e.Message(), "Record length exceeds maximum bytes by: " + std::to_string(24 + 12 * 12 + 12 * 9005 + 2 - 99999));
    }
}

// A hand-corrupted copy of the sample and what the reader must say about it.
struct TCorruption {
    const char* Name;
    std::function<std::string(std::string)> Corrupt;
    std::vector<std::string> Issues;
    int TagCount;  // -1: the previous tags stay
};

const std::string kLengthWarning = "Warning: Record length does not match the length specified in the record leader.";
const std::string kSeparatorWarning = "Warning: Record does not have a record separator at the end.";
const std::string kBaseWarning =
    "Warning: Record base address of data does not match the end of the record directory; the fields are read from "
    "the directory's end.";

std::string SetDigits(std::string text, std::size_t pos, const std::string& digits) {
    return text.replace(pos, digits.size(), digits);
}

// 0-based position of directory entry i's parts.
std::size_t Entry(int i) { return 24 + 12 * static_cast<std::size_t>(i); }

const TCorruption kCorruptions[] = {
    {"LengthTwoMoreThanTheBytes",
     [](std::string t) { return SetDigits(t, 0, Digits(static_cast<int>(t.size()) + 2, 5)); },
     {kLengthWarning}, 4},
    {"NoRecordTerminator",
     [](std::string t) {
         t.pop_back();
         return SetDigits(t, 0, Digits(static_cast<int>(t.size()), 5));
     },
     {kSeparatorWarning}, 4},
    {"LengthNotDigits", [](std::string t) { return SetDigits(t, 0, "-0001"); }, {kLengthWarning}, 4},
    {"NoDirectoryTerminator", [](std::string t) { return SetDigits(t, 24 + 48, "X"); },
     {"Error: There is no field separator where the record directory indicates a field should begin."}, 0},
    {"FieldLengthNotDigits", [](std::string t) { return SetDigits(t, Entry(1) + 3, "00a5"); },
     {"Error: Record directory contains an invalid field length."}, 1},
    {"NegativeFieldLength", [](std::string t) { return SetDigits(t, Entry(2) + 3, "-001"); },
     {"Error: Record directory contains an invalid field length."}, 2},
    {"NegativeFieldStart", [](std::string t) { return SetDigits(t, Entry(1) + 7, "-0001"); },
     {"Error: Record directory contains an invalid field starting address."}, 1},
    {"FieldStartBeyondTheEnd", [](std::string t) { return SetDigits(t, Entry(3) + 7, "99000"); },
     {"Error: Record directory indicates the existence of a tag beyond the end of the record."}, 3},
    {"OversizeFieldLength", [](std::string t) { return SetDigits(t, Entry(2) + 3, "9999"); },
     {"Error: Record directory indicates the existence of a tag beyond the end of the record."}, 2},
    {"FieldStartOffByOne", [](std::string t) { return SetDigits(t, Entry(2) + 7, "00036"); },
     {"Error: There is no field separator where the record directory indicates a field should begin."}, 2},
    {"NonNumericTag", [](std::string t) { return SetDigits(t, Entry(1), "FMT"); },
     {"Warning: Record directory contains an invalid tag number. 'FMT'"}, 3},
    {"BaseAddressNotDigits", [](std::string t) { return SetDigits(t, 12, "0a073"); },
     {"Error: '0a073' is not a valid integer value"}, 0},
    {"BaseAddressBeyondTheEnd", [](std::string t) { return SetDigits(t, 12, "99000"); }, {kBaseWarning}, 4},
    {"BaseAddressZeroAndNoDirectoryEnd",
     [](std::string t) { return SetDigits(SetDigits(t, 12, "00000"), 24 + 48, "X"); }, {kBaseWarning}, 0},
    {"TruncatedInTheFields", [](std::string t) { return t.substr(0, t.size() - 20); },
     {kLengthWarning, kSeparatorWarning,
      "Error: Record directory indicates the existence of a tag beyond the end of the record."},
     2},
    {"TruncatedInTheDirectory", [](std::string t) { return t.substr(0, 40); },
     {kLengthWarning, kSeparatorWarning, "Error: RecordToShortToHaveCompleteDirectory"}, 0},
    {"TruncatedInTheLeader", [](std::string t) { return t.substr(0, 10); },
     {kLengthWarning, kSeparatorWarning, "Error: Record is too short to have a complete leader."}, -1},
    {"Empty", [](std::string) { return std::string(); },
     {kLengthWarning, kSeparatorWarning, "Error: Record is too short to have a complete leader."}, -1},
};

class Iso2709Corrupted : public Iso2709, public ::testing::WithParamInterface<TCorruption> {};

TEST_P(Iso2709Corrupted, ReportsTheProblemAndKeepsWhatWasRead) {
    const TCorruption& c = GetParam();
    const std::string text = c.Corrupt(SampleText());
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("99999cam  2200000   4500");
    AddField(*record, 999, "  \x1F" "aold");
    ASSERT_NO_THROW(ParseRecord(*record, text));
    EXPECT_EQ(Issues(), c.Issues);
    for (const std::string& data : collector_->Data) EXPECT_EQ(data, text);
    if (c.TagCount < 0) {
        EXPECT_EQ(record->GetLeader(), "99999cam  2200000   4500");
        ASSERT_EQ(record->GetTagCount(), 1);
        EXPECT_EQ(record->GetTag(0)->GetTagNumber(), 999);
    } else {
        EXPECT_EQ(record->GetLeader(), text.substr(0, 24));
        EXPECT_EQ(record->GetTagCount(), c.TagCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Iso2709Corrupted, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.Name); });

// Leaders whose base address of data disagrees with the directory's end: the
// fields are read from where the directory really ends, as if the base were
// right, and the reader says so.
TEST_F(Iso2709, WrongBaseAddressIsReadFromTheDirectoryEnd) {
    const std::string sample = SampleText();
    const int base = std::stoi(sample.substr(12, 5));
    const struct {
        const char* Name;
        int Base;
    } cases[] = {{"zero", 0}, {"one entry short", base - 12}, {"one short", base - 1},
                 {"too large", base + 12}, {"past the end", static_cast<int>(sample.size()) + 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        collector_->Issues.clear();
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, SetDigits(sample, 12, Digits(c.Base, 5)));
        EXPECT_EQ(Issues(), std::vector<std::string>{kBaseWarning});
        EXPECT_EQ(record->GetTagCount(), 4);
        EXPECT_EQ(BuildRecordText(*record, false), sample);
    }
}

TEST_F(Iso2709, FormatClassesLookUpTheirOwnSection) {
    std::vector<std::string> asked;
    Globals().SetMessageLookup([&](const std::string& section, const std::string& key, const std::string& def) {
        asked.push_back(section + "/" + key);
        return def;
    });
    auto record = TMARCRecFactory::CreateRecord("", kCATMARCRecordSyntax);
    Globals().SetMessageLookup(nullptr);
    EXPECT_EQ(Issues().front(), "Warning: RecordLengthDoesNotMatch");
    EXPECT_EQ(asked.front(), "TCatMARCRec/RecordLengthDoesNotMatch");
}

TEST(ParseMessenger, LaysOutTheRecordTextOfAnIssue) {
    EXPECT_EQ(TParseMessenger::FormatRecordText("00059nam a2200049 a 4500"
                                                 "001000300000245000600003"
                                                 "\x1E" "X1\x1E" "10\x1F" "aT\x1E\x1D"),
              "Leader:\n   00059nam a2200049 a 4500\n\n"
              "Directory:\n   001 0003 00000\n   245 0006 00003\n\n"
              "Fields:\n   X1\n   10\x1F" "aT\n");
    // An incomplete last entry and the bytes after the last terminator are not shown.
    EXPECT_EQ(TParseMessenger::FormatRecordText("00059nam a2200049 a 4500001000300000245\x1E" "X1"),
              "Leader:\n   00059nam a2200049 a 4500\n\nDirectory:\n   001 0003 00000\n\nFields:\n");
    EXPECT_EQ(TParseMessenger::FormatRecordText("short"), "Leader:\n   short\n\n\n");
}

// --- Fields whose directory entry does not fit them ------------------------

// A record laid out by hand: the directory states each field's length in four
// digits as a writer that does not check would (10005 becomes "0005"), or the
// length given in Stated; Trailing goes between the last field and 0x1D.
struct THandField {
    const char* Tag;
    std::string Content;  // without the field terminator
    int Stated = -1;      // -1: the real length
};

std::string HandRecord(const std::vector<THandField>& fields, const std::string& trailing = "") {
    std::string directory, area;
    for (const THandField& f : fields) {
        const int length = f.Stated >= 0 ? f.Stated : static_cast<int>(f.Content.size()) + 1;
        directory += std::string(f.Tag) + Digits(length % 10000, 4) + Digits(static_cast<int>(area.size()), 5);
        area += f.Content + "\x1E";
    }
    const std::string body = directory + "\x1E" + area + trailing + "\x1D";
    return Digits(static_cast<int>(24 + body.size()), 5) + "nam a22" + Digits(static_cast<int>(25 + directory.size()), 5) +
           " a 4500" + body;
}

const std::string kTitle = "10\x1F" "aTitle";
const std::string kNote = "  \x1F" "aNote";

std::string FieldEndWarning(const char* tag) {
    return std::string("Warning: There is no field separator where the record directory indicates a field should end. '") +
           tag + "'";
}
const std::string kAfterLastWarning = "Warning: Record has data between its last field and the record separator.";

TEST_F(Iso2709, FieldsThatDoNotEndWhereTheDirectorySaysAreIssuesOfTheRecord) {
    const std::string longTitle = "10\x1F" "a" + std::string(10000, 'x');
    const struct {
        const char* Name;
        std::string Text;
        std::vector<std::string> Issues;
        std::string Title;  // the 245 as read, prefix and data
        bool YazRemarks;    // yaz-marcdump remarks on the "end of field"
    } cases[] = {
        {"well formed", HandRecord({{"001", "12345"}, {"245", kTitle}, {"500", kNote}}), {}, kTitle, false},
        // 10005 bytes stated as 5: the first four bytes are the field.
        {"a field over 9999 bytes", HandRecord({{"001", "12345"}, {"245", longTitle}, {"500", kNote}}),
         {FieldEndWarning("245")}, "10\x1F" "a", true},
        {"the same as the last field", HandRecord({{"001", "12345"}, {"500", kNote}, {"245", longTitle}}),
         {FieldEndWarning("245"), kAfterLastWarning}, "10\x1F" "a", true},
        {"a length one short", HandRecord({{"001", "12345"}, {"245", kTitle, 9}, {"500", kNote}}),
         {FieldEndWarning("245")}, "10\x1F" "aTitl", true},
        {"a length one long", HandRecord({{"001", "12345"}, {"245", kTitle, 11}, {"500", kNote}}),
         {FieldEndWarning("245")}, kTitle + "\x1E", true},
        {"data after the last field", HandRecord({{"001", "12345"}, {"245", kTitle}, {"500", kNote}}, "junk"),
         {kAfterLastWarning}, kTitle, false},
        {"a field terminator after the last field", HandRecord({{"001", "12345"}, {"245", kTitle}}, "\x1E"),
         {kAfterLastWarning}, kTitle, false},
    };
    const std::string yaz = test_support::FindProgram("yaz-marcdump");
    const auto dir = std::filesystem::temp_directory_path() / ("halvex-iso2709-ends-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        collector_->Issues.clear();
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, c.Text);
        EXPECT_EQ(Issues(), c.Issues);
        // The record is still read whole.
        ASSERT_EQ(record->GetTagCount(), c.Text.find("aNote") == std::string::npos ? 2 : 3);
        const TMARCTag* title = record->FindTag(245, 0);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetFieldPrefix().substr(1) + title->GetFieldData(false), c.Title);
        if (yaz.empty()) continue;
        const std::string file = (dir / "record.mrc").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Text;
        std::string remarks;
        ASSERT_TRUE(test_support::RunProgram(yaz, {"-n", file}, remarks));
        // "No separator at end of field", "Separator but not at end of field".
        EXPECT_EQ(remarks.find("at end of field") != std::string::npos, c.YazRemarks) << remarks;
    }
    std::filesystem::remove_all(dir);
}

// --- The shared records of real catalogues --------------------------------

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The records of a file split by their leader lengths.
std::vector<std::string> SplitRecords(const std::string& bytes) {
    std::vector<std::string> records;
    for (std::size_t pos = 0; pos + 5 <= bytes.size();) {
        const std::size_t length = std::stoul(bytes.substr(pos, 5));
        if (length == 0) break;
        records.push_back(bytes.substr(pos, length));
        pos += length;
    }
    return records;
}

using test_support::FindProgram;
using test_support::RunProgram;

class SharedRecords : public Iso2709, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Iso2709::SetUp();
        path_ = std::string(HALVEX_SHARED_DATA) + "/marc/" + GetParam();
        if (access(path_.c_str(), R_OK) != 0) GTEST_SKIP() << path_ << " is missing";
        original_ = ReadAll(path_);
    }
    std::string path_;
    std::string original_;
};

// Whether the fields lie in the data area in directory order, one after the
// other, as the writer lays them out.
bool FieldsInDirectoryOrder(const std::string& raw) {
    const std::size_t base = std::stoul(raw.substr(12, 5));
    std::size_t next = 0;
    for (std::size_t p = 24; p + 12 <= base - 1; p += 12) {
        if (std::stoul(raw.substr(p + 7, 5)) != next) return false;
        next += std::stoul(raw.substr(p + 3, 4));
    }
    return true;
}

std::vector<std::string> FieldTexts(const TMARCRec& record) {
    std::vector<std::string> fields;
    for (int i = 0; i < record.GetTagCount(); ++i)
        fields.push_back(record.GetTag(i)->GetTagCode() + record.GetTag(i)->GetFieldPrefix() +
                         record.GetTag(i)->GetFieldData(false));
    return fields;
}

// Byte-equal, except records whose data area is not in directory order: the
// writer lays their fields out in record order, with the same leader and
// fields.
TEST_P(SharedRecords, ReadAndWrittenBackByteEqual) {
    const auto records = SplitRecords(original_);
    ASSERT_FALSE(records.empty());
    int relaid = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        auto record = TMARCRecFactory::CreateRecord(records[i], kMARC21RecordSyntax);
        const std::string text = BuildRecordText(*record, false);
        if (FieldsInDirectoryOrder(records[i])) {
            EXPECT_EQ(text, records[i]);
        } else {
            ++relaid;
            EXPECT_EQ(text.size(), records[i].size());
            EXPECT_EQ(text.substr(0, 24), records[i].substr(0, 24));
            auto again = TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
            EXPECT_EQ(FieldTexts(*again), FieldTexts(*record));
            EXPECT_EQ(BuildRecordText(*again, false), text);
        }
    }
    RecordProperty("RelaidRecords", relaid);
    std::cout << GetParam() << ": " << records.size() << " records, " << relaid << " laid out anew\n";
    EXPECT_TRUE(Issues().empty()) << Issues().front();
}

class TCountingObserver : public IObserver {
public:
    void Update(IInterface* /*source*/) override { ++Count; }
    int Count = 0;
};

// A record nobody else observes is read without notifications and with its
// fields held compactly; one with an observer of its own is read the general
// way. Both give the same record, and the compact one behaves as a listed one
// once its lists are asked for.
TEST_P(SharedRecords, QuietAndObservedReadingsAgree) {
    const auto records = SplitRecords(original_);
    ASSERT_FALSE(records.empty());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        auto quiet = MakePartial<TMARCRec>();
        ParseRecord(*quiet, records[i]);
        auto observed = MakePartial<TMARCRec>();
        auto watcher = std::make_shared<TCountingObserver>();
        Supports<ISubject>(observed->GetMARCRecordInterface())->Attach(watcher);
        ParseRecord(*observed, records[i]);
        EXPECT_GT(watcher->Count, 0);
        ASSERT_EQ(FieldTexts(*quiet), FieldTexts(*observed));
        for (int t = 0; t < quiet->GetTagCount(); ++t) {
            EXPECT_EQ(quiet->GetTag(t)->GetClass(), observed->GetTag(t)->GetClass());
            EXPECT_EQ(quiet->GetTag(t)->GetRawData(), observed->GetTag(t)->GetRawData());
        }

        // Changes after the reading reach a new observer and the saved flags.
        auto later = std::make_shared<TCountingObserver>();
        Supports<ISubject>(quiet->GetMARCRecordInterface())->Attach(later);
        TMARCTag* dataTag = nullptr;
        for (int t = 0; t < quiet->GetTagCount() && !dataTag; ++t)
            if (!dynamic_cast<TRawTag*>(quiet->GetTag(t)) && quiet->GetTag(t)->GetSubfieldCount() > 0)
                dataTag = quiet->GetTag(t);
        ASSERT_NE(dataTag, nullptr);
        quiet->SetSavedToFile(true);
        dataTag->SetSubfieldAt(0, "changed");
        EXPECT_EQ(later->Count, 1);
        EXPECT_FALSE(quiet->GetSavedToFile());

        // The lists hold the tags' fields in record order, and a change made
        // through them is a change of the record.
        auto dataFields = quiet->GetMARCRecordInterface()->GetDataFields();
        auto controlFields = quiet->GetMARCRecordInterface()->GetControlFields();
        EXPECT_EQ(dataFields->Count() + controlFields->Count(), quiet->GetTagCount());
        int d = 0;
        for (int t = 0; t < quiet->GetTagCount(); ++t) {
            if (auto* data = dynamic_cast<TMARCDataFieldTag*>(quiet->GetTag(t))) {
                EXPECT_EQ(dataFields->GetItem(d++).get(), static_cast<IInterface*>(data->GetField().get()));
            }
        }
        auto* listed = dynamic_cast<TMARCDataFieldTag*>(dataTag);
        auto subfield = Supports<ISubfield>(listed->GetField()->GetSubfields()->GetItem(0));
        ASSERT_NE(subfield, nullptr);
        EXPECT_EQ(subfield->GetData(), "changed");
        quiet->SetSavedToFile(true);
        subfield->SetData("through the list");
        EXPECT_EQ(later->Count, 2);
        EXPECT_FALSE(quiet->GetSavedToFile());
        EXPECT_EQ(dataTag->GetRawSubfieldAt(0), "through the list");
        Supports<ISubject>(quiet->GetMARCRecordInterface())->Detach(later);
        Supports<ISubject>(observed->GetMARCRecordInterface())->Detach(watcher);
    }
}

// A read record freed while others hold its model or one of its fields, or
// observe the model: they see the fields leave as before, and nothing freed
// is reached afterwards.
TEST_F(Iso2709, FreedRecordLeavesWhatOthersHoldSound) {
    const std::string text = SampleText();
    for (const char* other : {"nobody", "the model", "an observer"}) {
        SCOPED_TRACE(other);
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, text);
        ASSERT_EQ(record->GetTagCount(), 4);
        auto* dataTag = dynamic_cast<TMARCDataFieldTag*>(record->GetTag(2));
        ASSERT_NE(dataTag, nullptr);
        const std::shared_ptr<IDataField> field = dataTag->GetField();
        std::shared_ptr<IMARCRecord> model;
        auto watcher = std::make_shared<TCountingObserver>();
        if (std::string(other) == "the model") model = record->GetMARCRecordInterface();
        if (std::string(other) == "an observer")
            Supports<ISubject>(record->GetMARCRecordInterface())->Attach(watcher);
        record = nullptr;
        field->SetIndicator1('x');
        EXPECT_EQ(field->GetIndicator1(), 'x');
        if (model) {
            EXPECT_EQ(model->GetControlFields()->Count(), 0);
            EXPECT_EQ(model->GetDataFields()->Count(), 0);
        }
        EXPECT_EQ(watcher->Count, std::string(other) == "an observer" ? 4 : 0);
    }
}

// The fields of a record read without observers share the record's text
// until they are changed: every change gives what it gives on a record read
// with an observer (which copies each field), the other fields stay as read,
// and a field kept after its record is freed still reads its subfields.
TEST_F(Iso2709, FieldsChangedAfterAQuietReadingMatchAnObservedReading) {
    const std::string text = SampleText();
    struct Change {
        const char* Name;
        std::function<void(TMARCTag&)> Apply;
    };
    const Change changes[] = {
        {"set a subfield", [](TMARCTag& t) { t.SetSubfieldAt(0, "New title /"); }},
        {"copy a subfield onto another", [](TMARCTag& t) { t.SetRawSubfield('a', 0, t.GetRawSubfieldAt(1)); }},
        {"insert", [](TMARCTag& t) { t.InsertSubfieldAt(1, "b", "subtitle"); }},
        {"delete", [](TMARCTag& t) { t.DeleteSubfieldAt(0); }},
        {"set the data", [](TMARCTag& t) { t.SetData("$a Other $c Someone"); }},
        {"indicators only", [](TMARCTag& t) { t.SetIndicators("00"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        auto quiet = MakePartial<TMARCRec>();
        ParseRecord(*quiet, text);
        auto observed = MakePartial<TMARCRec>();
        auto watcher = std::make_shared<TCountingObserver>();
        Supports<ISubject>(observed->GetMARCRecordInterface())->Attach(watcher);
        ParseRecord(*observed, text);
        ASSERT_EQ(quiet->GetTagCount(), 4);
        ASSERT_EQ(observed->GetTagCount(), 4);
        quiet->SetSubfieldDelimiter('$');
        observed->SetSubfieldDelimiter('$');

        change.Apply(*quiet->GetTag(2));
        change.Apply(*observed->GetTag(2));
        EXPECT_EQ(BuildRecordText(*quiet, false), BuildRecordText(*observed, false));
        EXPECT_EQ(quiet->GetTag(3)->GetRawSubfieldAt(0), "Subject.");

        // Fields kept past the record: the changed one and an unchanged one.
        auto* changedTag = dynamic_cast<TMARCDataFieldTag*>(quiet->GetTag(2));
        auto* keptTag = dynamic_cast<TMARCDataFieldTag*>(quiet->GetTag(3));
        ASSERT_NE(changedTag, nullptr);
        ASSERT_NE(keptTag, nullptr);
        const std::shared_ptr<IDataField> changed = changedTag->GetField();
        const std::shared_ptr<IDataField> kept = keptTag->GetField();
        const std::string expected = observed->GetTag(2)->GetFieldPrefix() + observed->GetTag(2)->GetFieldData(false);
        quiet = nullptr;
        std::string written = std::string(1, kFieldTerminator) + changed->GetIndicator1() + changed->GetIndicator2();
        IListPtr subfields = changed->GetSubfields();
        for (int i = 0; i < subfields->Count(); ++i) {
            auto subfield = Supports<ISubfield>(subfields->GetItem(i));
            written += std::string(1, kSubfieldMark) + subfield->GetCode() + subfield->GetData();
        }
        EXPECT_EQ(written, expected);
        ASSERT_EQ(kept->GetSubfields()->Count(), 1);
        EXPECT_EQ(Supports<ISubfield>(kept->GetSubfields()->GetItem(0))->GetData(), "Subject.");
        Supports<ISubject>(observed->GetMARCRecordInterface())->Detach(watcher);
    }

    // The control field: setting what it holds is no change; kept past its
    // record it still reads what was read, and another text is a change.
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, text);
    auto* control = dynamic_cast<TRawTag*>(record->GetTag(0));
    ASSERT_NE(control, nullptr);
    const std::shared_ptr<IControlField> field = control->GetField();
    auto later = std::make_shared<TCountingObserver>();
    Supports<ISubject>(field)->Attach(later);
    control->SetData(control->GetData());
    EXPECT_EQ(later->Count, 0);
    EXPECT_EQ(control->GetData(), "ocm00012345");
    record = nullptr;
    EXPECT_EQ(field->GetData(), "ocm00012345");
    field->SetData("ocm99999999");
    EXPECT_EQ(later->Count, 1);
    EXPECT_EQ(field->GetData(), "ocm99999999");
    Supports<ISubject>(field)->Detach(later);
}

TEST_P(SharedRecords, YazReadsOurOutputAsItReadsTheOriginal) {
    const std::string yaz = FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    std::string written;
    for (const std::string& raw : SplitRecords(original_))
        written += BuildRecordText(*TMARCRecFactory::CreateRecord(raw, kMARC21RecordSyntax), false);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("halvex-iso2709-" + std::to_string(getpid()) + "-" + GetParam());
    std::filesystem::create_directories(dir);
    const std::string ours = (dir / "ours.mrc").string();
    std::ofstream(ours, std::ios::binary) << written;

    std::string expected, actual, originalRemarks, ourRemarks;
    ASSERT_TRUE(RunProgram(yaz, {path_}, expected));
    ASSERT_TRUE(RunProgram(yaz, {ours}, actual));
    // "-n" prints only yaz's remarks on malformed records: ours has none the
    // original has not (zebra's leader/22 is kept as it came).
    ASSERT_TRUE(RunProgram(yaz, {"-n", path_}, originalRemarks));
    ASSERT_TRUE(RunProgram(yaz, {"-n", ours}, ourRemarks));
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(actual.empty());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(ourRemarks, originalRemarks);
}

// The text a record writes once its tags are made (the way every record was
// written before fields waited for their tags).
std::string WrittenWithTags(const std::string& raw, bool dummyData) {
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, raw);
    record->GetTag(0);
    EXPECT_EQ(record->GetPendingTags(), nullptr);
    return BuildRecordText(*record, dummyData);
}

// A record read and written untouched writes its text as read; that must be
// what its tags write, for every record of the shared files, also after a
// change of the leader alone.
TEST_P(SharedRecords, UntouchedRecordsWriteWhatTheirTagsWrite) {
    const auto records = SplitRecords(original_);
    ASSERT_FALSE(records.empty());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, records[i]);
        ASSERT_NE(record->GetPendingTags(), nullptr);
        EXPECT_EQ(BuildRecordText(*record, false), WrittenWithTags(records[i], false));
        record->SetLeaderChar(8, 'a');
        auto tagged = MakePartial<TMARCRec>();
        ParseRecord(*tagged, records[i]);
        tagged->GetTag(0);
        tagged->SetLeaderChar(8, 'a');
        EXPECT_EQ(BuildRecordText(*record, false), BuildRecordText(*tagged, false));
        // Dummy data is the tags' to write.
        EXPECT_EQ(BuildRecordText(*record, true), BuildRecordText(*tagged, true));
    }
}

// Fields the writer does not write back as they came: the untouched record
// writes what its tags write, not its text.
TEST_F(Iso2709, UntouchedRecordsThatTheWriterLaysOutAnewWriteWhatTheirTagsWrite) {
    const struct {
        const char* Name;
        std::string Raw;
    } cases[] = {
        {"as the writer writes", HandRecord({{"001", "ocm1"}, {"245", kTitle}, {"500", kNote}})},
        {"no indicators", HandRecord({{"245", "\x1F" "aTitle"}})},
        {"one indicator", HandRecord({{"245", "1"}})},
        {"indicators only", HandRecord({{"245", "10"}})},
        {"zero byte indicator", HandRecord({{"245", std::string("1\0\x1F" "aTitle", 8)}})},
        {"text before the first delimiter", HandRecord({{"245", "10Title\x1F" "bmore"}})},
        {"delimiter without a code at the end", HandRecord({{"245", "10\x1F" "aTitle\x1F"}})},
        {"two delimiters", HandRecord({{"245", "10\x1F\x1F" "aTitle"}})},
        {"blanks at a subfield's edges", HandRecord({{"245", "10\x1F" "a Title \x1F" "b x"}})},
        {"a control field's display type", HandRecord({{"001", "ocm1"}, {"007", "cr una"}, {"008", "900101s"}})},
        {"invalid tag number", HandRecord({{"FMT", "BK"}, {"245", kTitle}})},
        {"data after the last field", HandRecord({{"245", kTitle}}, "junk")},
        {"field length too short", HandRecord({{"245", kTitle, 5}, {"500", kNote}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, c.Raw);
        ASSERT_NE(record->GetPendingTags(), nullptr);
        EXPECT_EQ(BuildRecordText(*record, false), WrittenWithTags(c.Raw, false));
    }
}

// The tags made after the reading are those of the reading: a field first
// read after the record changed reads as read, making them keeps the saved
// flags the caller set, and a change then written is written.
TEST_F(Iso2709, FieldsFirstReadAfterTheRecordChanged) {
    const std::string text = SampleText();
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, text);
    ASSERT_NE(record->GetPendingTags(), nullptr);
    EXPECT_EQ(record->GetTagCount(), 4);
    record->SetLeaderChar(6, 'c');
    EXPECT_FALSE(record->GetSavedToFile());
    record->SetSavedToFile(true);
    record->SetSavedToDatabase(true);
    EXPECT_EQ(record->GetTag(2)->GetRawSubfieldAt(1), "Author.");
    EXPECT_EQ(record->GetPendingTags(), nullptr);
    EXPECT_TRUE(record->GetSavedToFile());
    EXPECT_TRUE(record->GetSavedToDatabase());
    EXPECT_EQ(record->GetLeader()[5], 'c');

    // Changes after that reach the flags and the written text.
    record->DeleteTagAt(1);
    EXPECT_FALSE(record->GetSavedToFile());
    auto observed = MakePartial<TMARCRec>();
    auto watcher = std::make_shared<TCountingObserver>();
    Supports<ISubject>(observed->GetMARCRecordInterface())->Attach(watcher);
    ParseRecord(*observed, text);
    EXPECT_EQ(observed->GetPendingTags(), nullptr);
    observed->SetLeaderChar(6, 'c');
    observed->DeleteTagAt(1);
    EXPECT_EQ(BuildRecordText(*record, false), BuildRecordText(*observed, false));
    Supports<ISubject>(observed->GetMARCRecordInterface())->Detach(watcher);

    // The record model and a copy are the record's tags.
    auto other = MakePartial<TMARCRec>();
    ParseRecord(*other, text);
    EXPECT_EQ(other->GetMARCRecordInterface()->GetDataFields()->Count(), 3);
    auto source = MakePartial<TMARCRec>();
    ParseRecord(*source, text);
    EXPECT_EQ(BuildRecordText(*source->Clone(), false), text);

    // A record read again drops the fields still waiting.
    ParseRecord(*source, HandRecord({{"245", kTitle}}));
    ASSERT_EQ(source->GetTagCount(), 1);
    EXPECT_EQ(source->GetTag(0)->GetRawSubfieldAt(0), "Title");
}

// The issues of a record's fields are reported while it is read, as a
// reading that makes every tag at once reports them; making the tags later
// reports nothing more.
TEST_F(Iso2709, IssuesOfFieldsAreReportedAtTheReading) {
    const std::string raw = HandRecord({{"FMT", "BK"}, {"245", kTitle, 5}, {"500", kNote}}, "junk");
    auto observed = MakePartial<TMARCRec>();
    auto watcher = std::make_shared<TCountingObserver>();
    Supports<ISubject>(observed->GetMARCRecordInterface())->Attach(watcher);
    ParseRecord(*observed, raw);
    const std::vector<std::string> expected = Issues();
    ASSERT_EQ(expected.size(), 3u);
    collector_->Issues.clear();

    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, raw);
    ASSERT_NE(record->GetPendingTags(), nullptr);
    EXPECT_EQ(Issues(), expected);
    EXPECT_EQ(FieldTexts(*record), FieldTexts(*observed));
    EXPECT_EQ(Issues(), expected);
    Supports<ISubject>(observed->GetMARCRecordInterface())->Detach(watcher);
}

// A data-field class standing in for the repository link's, registered for one test.
class TFenraStandIn : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};
const TMARCTagClassInfo TFenraStandIn::ClassInfo =
    MakeTagClassInfo<TFenraStandIn>("TFenraDigitalContentTag", &TMARCDataFieldTag::ClassInfo);

// The first repository link of a record is typed by the link, a later one
// by the earlier link: the reader types them with the tags before them made.
TEST_F(Iso2709, ALinkTypedByTheFieldsBeforeItIsReadAsBefore) {
    TMARCTagFactory::ClearRegisteredTagClasses();
    TMARCTagFactory::RegisterTagClass(&TFenraStandIn::ClassInfo);
    const std::string link = "1 \x1F" "iFENRA\x1F" "w12345\x1F" "uhttp://example.org/1";
    const std::string raw = HandRecord({{"001", "ocm1"}, {"245", kTitle}, {"856", link}, {"856", link}});
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, raw);
    auto observed = MakePartial<TMARCRec>();
    auto watcher = std::make_shared<TCountingObserver>();
    Supports<ISubject>(observed->GetMARCRecordInterface())->Attach(watcher);
    ParseRecord(*observed, raw);
    ASSERT_EQ(record->GetTagCount(), 4);
    EXPECT_EQ(record->GetTag(2)->GetClass(), &TFenraStandIn::ClassInfo);
    EXPECT_NE(record->GetTag(3)->GetClass(), &TFenraStandIn::ClassInfo);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(record->GetTag(t)->GetClass(), observed->GetTag(t)->GetClass());
    EXPECT_EQ(BuildRecordText(*record, false), BuildRecordText(*observed, false));
    Supports<ISubject>(observed->GetMARCRecordInterface())->Detach(watcher);
    TMARCTagFactory::ClearRegisteredTagClasses();
}

INSTANTIATE_TEST_SUITE_P(Files, SharedRecords,
                         ::testing::Values("sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001",
                                           "specials.001"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace halvex
