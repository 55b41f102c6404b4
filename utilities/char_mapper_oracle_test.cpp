// The shipped mapping files held against independent converters: yaz
// (MARC-8, ISO 5426) and glibc's iconv program (the code pages and the
// Chinese sets), over the shared MARC records and over generated text.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "utilities/char_mapper.h"
#include "utilities/char_mapper_test_util.h"
#include "utilities/charset_table.h"
#include "utilities/data_path.h"

namespace halvex {
namespace {

using testing::HaveProgram;
using testing::RunProgram;
using testing::TempFile;

std::string ShippedMapping(const std::string& file) {
    return std::string(HALVEX_SOURCE_DIR) + "/data/catalog/mappings/" + file;
}

// The subfield texts of ISO 2709 records, in order (control fields whole).
std::vector<std::string> SubfieldTexts(const std::string& data) {
    std::vector<std::string> texts;
    size_t pos = 0;
    while (pos + 24 <= data.size()) {
        size_t length = std::stoul(data.substr(pos, 5));
        size_t base = std::stoul(data.substr(pos + 12, 5));
        if (length < 24 || pos + length > data.size()) break;
        std::string record = data.substr(pos, length);
        for (size_t d = 24; d + 12 <= base && record[d] != '\x1e'; d += 12) {
            std::string tag = record.substr(d, 3);
            size_t flen = std::stoul(record.substr(d + 3, 4));
            size_t start = std::stoul(record.substr(d + 7, 5));
            if (base + start + flen > record.size()) break;
            std::string field = record.substr(base + start, flen);
            if (!field.empty() && field.back() == '\x1e') field.pop_back();
            if (tag < "010") {
                texts.push_back(field);
                continue;
            }
            size_t b = field.find('\x1f');
            while (b != std::string::npos) {
                size_t e = field.find('\x1f', b + 1);
                std::string sub = field.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
                if (!sub.empty()) texts.push_back(sub.substr(1));
                b = e;
            }
        }
        pos += length;
    }
    return texts;
}

std::unique_ptr<TCharMapper> Marc8ToUTF8() {
    return TCharMapper::CreateByName("10 2 1", TCharSetConverter::kNumberedBaseName);
}

// Compares two lists of texts and reports the first differences. A text
// that differs is given to recheck, when there is one, to convert it alone:
// yaz's readers carry a pending diacritic from one text of a stream into the
// next, so a stream answer can differ where the text alone does not.
void ExpectSameTexts(const std::vector<std::string>& ours, const std::vector<std::string>& theirs,
                     const std::vector<std::string>& inputs,
                     const std::function<std::string(const std::string&)>& recheck = nullptr) {
    ASSERT_EQ(ours.size(), theirs.size());
    int reported = 0;
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        if (recheck && recheck(inputs[i]) == ours[i]) continue;
        ++differing;
        if (reported++ < 5)
            ADD_FAILURE() << "text " << i << "\n input:  " << ::testing::PrintToString(inputs[i])
                          << "\n ours:   " << ::testing::PrintToString(ours[i])
                          << "\n theirs: " << ::testing::PrintToString(recheck ? recheck(inputs[i]) : theirs[i]);
    }
    EXPECT_EQ(differing, 0u) << "of " << ours.size();
}

// yaz's MARC-8 and ISO 5426 readers drop line ends but keep the field
// terminator, which therefore separates the texts given to them.
constexpr char kSep = '\x1e';

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t b = 0;
    while (b < text.size()) {
        size_t e = text.find(kSep, b);
        if (e == std::string::npos) e = text.size();
        lines.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    return lines;
}

// One text through yaz-iconv on its own.
std::function<std::string(const std::string&)> YazAlone(const char* charset) {
    return [charset](const std::string& text) {
        TempFile file(text);
        return RunProgram({"yaz-iconv", "-f", charset, "-t", "UTF8", file.Path()}, "", false).value_or("");
    };
}

class MappingOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("yaz-marcdump") || !HaveProgram("yaz-iconv")) GTEST_SKIP() << "yaz is not installed";
    }
    testing::ScopedDataFolder shipped{std::string(HALVEX_SOURCE_DIR) + "/data"};
};

// Real records: the shared UTF-8 records in MARC-8 as yaz writes them, read
// back by our mapping and by yaz.
TEST_F(MappingOracleTest, Marc8RecordsReadAsYazReadsThem) {
    const std::string source = std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc";
    auto marc8 = RunProgram({"yaz-marcdump", "-f", "utf8", "-t", "marc8", "-o", "marc", source});
    ASSERT_TRUE(marc8);
    // yaz-iconv reads them back (yaz-marcdump drops some subfields instead).
    std::vector<std::string> inputs = SubfieldTexts(*marc8);
    std::string all;
    for (const std::string& text : inputs) all += text + kSep;
    TempFile marc8File(all);
    auto back = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", marc8File.Path()});
    ASSERT_TRUE(back);
    std::vector<std::string> theirs = SplitLines(*back);
    auto mapper = Marc8ToUTF8();
    ASSERT_TRUE(mapper);
    std::vector<std::string> ours;
    size_t unmapped = 0;
    for (const std::string& text : inputs) {
        TCharMapStats stats;
        ours.push_back(mapper->Map(text, &stats));
        unmapped += stats.unmappedBytes;
    }
    EXPECT_GT(inputs.size(), 4900u);
    EXPECT_EQ(unmapped, 0u);
    ExpectSameTexts(ours, theirs, inputs, YazAlone("MARC8"));
}

// The other direction: yaz reads our MARC-8 of the same subfields as we
// read it ourselves, and as it reads its own MARC-8 of them.
TEST_F(MappingOracleTest, Utf8RecordsWrittenAsMarc8ThatYazReads) {
    const std::string source = std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc";
    std::string utf8;
    {
        std::ifstream in(source, std::ios::binary);
        utf8.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto marc8 = RunProgram({"yaz-marcdump", "-f", "utf8", "-t", "marc8", "-o", "marc", source});
    ASSERT_TRUE(marc8);
    std::vector<std::string> inputs = SubfieldTexts(utf8);
    std::vector<std::string> yazMarc8 = SubfieldTexts(*marc8);
    ASSERT_EQ(inputs.size(), yazMarc8.size());

    auto mapper = TCharMapper::CreateFromFile(ShippedMapping("UTF8ToMARC21.map"));
    auto reader = Marc8ToUTF8();
    ASSERT_TRUE(mapper && reader);
    std::string ours, theirs;
    std::vector<std::string> oursReadByUs, oursMarc8;
    std::vector<bool> representable;
    size_t sameBytes = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        TCharMapStats stats;
        std::string mapped = mapper->Map(inputs[i], &stats);
        if (mapped == " " && inputs[i].empty()) mapped.clear();
        // Characters MARC-8 has no code for stay as they were (counted).
        representable.push_back(stats.unmappedBytes == 0);
        sameBytes += mapped == yazMarc8[i];
        oursReadByUs.push_back(reader->Map(mapped));
        oursMarc8.push_back(mapped);
        ours += mapped + kSep;
        theirs += yazMarc8[i] + kSep;
    }
    TempFile oursFile(ours), theirsFile(theirs);
    auto oursRead = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", oursFile.Path()});
    auto theirsRead = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", theirsFile.Path()});
    ASSERT_TRUE(oursRead && theirsRead);
    std::vector<std::string> oursByYaz = SplitLines(*oursRead), theirsByYaz = SplitLines(*theirsRead);
    ASSERT_EQ(oursByYaz.size(), inputs.size());
    ASSERT_EQ(theirsByYaz.size(), inputs.size());

    std::vector<std::string> byUs, byYaz, written;
    size_t agree = 0, compared = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!representable[i]) continue;
        byUs.push_back(oursReadByUs[i]);
        byYaz.push_back(oursByYaz[i]);
        written.push_back(oursMarc8[i]);
        ++compared;
        agree += oursByYaz[i] == theirsByYaz[i];
    }
    ExpectSameTexts(byUs, byYaz, written, YazAlone("MARC8"));
    EXPECT_GT(compared * 100, inputs.size() * 98) << compared << " of " << inputs.size();
    // yaz drops the precomposed letters it has no decomposition for, so its
    // own MARC-8 differs there; everywhere else it is the same text.
    EXPECT_GT(agree * 100, compared * 98) << agree << " of " << compared;
    EXPECT_GT(sameBytes * 100, inputs.size() * 95) << sameBytes << " of " << inputs.size();
}

// Generated MARC-8 text over every set of the code tables, in G0 and G1.
TEST_F(MappingOracleTest, GeneratedMarc8TextReadAsYazReadsIt) {
    struct Set {
        std::string escape;
        bool g1;
        std::vector<std::string> chars;
        std::vector<std::string> marks;
    };
    // Characters of each set as the shipped state files list them is what we
    // test against; take them from the LoC ranges instead: 0x21-0x7E and
    // keep those yaz converts.
    std::vector<Set> sets = {
        {"\x1b(B", false, {}, {}}, {"\x1b(2", false, {}, {}}, {"\x1b(3", false, {}, {}},
        {"\x1b(4", false, {}, {}}, {"\x1b(N", false, {}, {}}, {"\x1b(Q", false, {}, {}},
        {"\x1b(S", false, {}, {}}, {"\x1b)2", true, {}, {}},  {"\x1b)N", true, {}, {}},
        {"\x1bg", false, {}, {}},  {"\x1b" "b", false, {}, {}}, {"\x1bp", false, {}, {}},
    };
    // Which bytes of each set are characters and which diacritics: a
    // diacritic comes out after the blank that follows it. (A Latin letter
    // ends each probe: without it yaz turns the order of a diacritic that
    // follows several others in a stream.)
    for (Set& set : sets) {
        std::string probe;
        std::vector<std::string> candidates;
        for (int b = 0x21; b <= 0x7E; ++b) {
            candidates.emplace_back(1, static_cast<char>(set.g1 ? b | 0x80 : b));
            probe += set.escape + candidates.back() + " \x1b(B\x1b)Ea" + kSep;
        }
        TempFile file(probe);
        auto out = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", file.Path()}, "", false);
        ASSERT_TRUE(out);
        std::vector<std::string> lines = SplitLines(*out);
        ASSERT_EQ(lines.size(), candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (lines[i].size() < 3) continue;  // not a character of the set
            (lines[i][0] == ' ' ? set.marks : set.chars).push_back(candidates[i]);
        }
        ASSERT_GT(set.chars.size(), 2u) << set.escape;
    }
    const std::vector<std::string> marks = {"\xe1", "\xe2", "\xe3", "\xe8", "\xf0", "\xf2"};
    std::mt19937 random(11);
    std::vector<std::string> inputs;
    std::string all;
    for (int t = 0; t < 300; ++t) {
        std::string text;
        for (int run = 0; run < 6; ++run) {
            const Set& set = sets[random() % sets.size()];
            text += set.escape;
            for (int k = 0; k < 5; ++k) {
                if (random() % 6 == 0) text += ' ';
                else text += set.chars[random() % set.chars.size()];
            }
            text += "\x1b(B\x1b)E";
            // Latin with diacritics, one or two, in the default sets.
            text += static_cast<char>('a' + random() % 26);
            text += marks[random() % marks.size()];
            if (random() % 3 == 0) text += marks[random() % marks.size()];
            text += static_cast<char>('a' + random() % 26);
        }
        text += "\x1b$1\x21\x30\x21\x1b(B";  // one East Asian character
        inputs.push_back(text);
        all += text + kSep;
    }
    TempFile file(all);
    auto out = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", file.Path()});
    ASSERT_TRUE(out);
    auto mapper = Marc8ToUTF8();
    ASSERT_TRUE(mapper);
    std::vector<std::string> ours;
    size_t unmapped = 0;
    for (const std::string& text : inputs) {
        TCharMapStats stats;
        ours.push_back(mapper->Map(text, &stats));
        unmapped += stats.unmappedBytes;
    }
    EXPECT_EQ(unmapped, 0u);
    ExpectSameTexts(ours, SplitLines(*out), inputs, YazAlone("MARC8"));
}

// The diacritics of the other sets over a letter and over a blank, each set
// in G0 and in G1.
TEST_F(MappingOracleTest, Marc8MarksOfOtherSetsFollowTheirBase) {
    const char* escapes[] = {"\x1b(2", "\x1b(3", "\x1b(4", "\x1b(S", "\x1b)2", "\x1b)3", "\x1b)S"};
    std::vector<std::string> inputs;
    for (const char* escape : escapes) {
        bool g1 = escape[1] == ')';
        for (int b = 0x21; b <= 0x7E; ++b) {
            char mark = static_cast<char>(g1 ? b | 0x80 : b);
            // The letters tried: a few from the middle of the set.
            for (int base : {0x60, 0x62, 0x68, 0x20}) {
                char letter = static_cast<char>(g1 && base != 0x20 ? base | 0x80 : base);
                inputs.push_back(std::string(escape) + mark + letter + "\x1b(B\x1b)E");
            }
        }
    }
    auto mapper = Marc8ToUTF8();
    ASSERT_TRUE(mapper);
    // Only letters that the set has (no byte without a character).
    std::vector<std::string> known;
    for (const std::string& text : inputs) {
        TCharMapStats stats;
        mapper->Map(text.substr(0, 3) + text.substr(4), &stats);
        if (stats.unmappedBytes == 0) known.push_back(text);
    }
    inputs.swap(known);
    std::string all;
    for (const std::string& text : inputs) all += text + kSep;
    TempFile file(all);
    auto out = RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", file.Path()}, "", false);
    ASSERT_TRUE(out);
    std::vector<std::string> theirs = SplitLines(*out), ours, in;
    ASSERT_EQ(theirs.size(), inputs.size());
    std::vector<std::string> kept;
    for (size_t i = 0; i < inputs.size(); ++i) {
        TCharMapStats stats;
        std::string mapped = mapper->Map(inputs[i], &stats);
        if (stats.unmappedBytes) continue;  // a byte that is no character of the set
        ours.push_back(mapped);
        kept.push_back(theirs[i]);
        in.push_back(inputs[i]);
    }
    EXPECT_GT(ours.size(), 1000u);
    ExpectSameTexts(ours, kept, in, YazAlone("MARC8"));
}

TEST_F(MappingOracleTest, Iso5426ReadAsYazReadsIt) {
    auto mapper = TCharMapper::CreateFromFile(ShippedMapping("iso5426toutf8.map"));
    ASSERT_TRUE(mapper);
    std::mt19937 random(5);
    std::vector<std::string> inputs;
    std::string all;
    const std::string graphics = "\xa1\xa2\xa5\xa6\xa8\xae\xb0\xb7\xbb\xbf\xe1\xe2\xe8\xe9\xf1\xf5\xf9";
    for (int t = 0; t < 200; ++t) {
        std::string text;
        for (int k = 0; k < 30; ++k) {
            int kind = static_cast<int>(random() % 4);
            if (kind == 0) text += graphics[random() % graphics.size()];
            if (kind == 1) text += static_cast<char>(0xC1 + random() % 15);
            if (kind == 2 && random() % 2) text += static_cast<char>(0xC1 + random() % 15);
            text += static_cast<char>('A' + random() % 58);
        }
        inputs.push_back(text);
        all += text + kSep;
    }
    TempFile file(all);
    auto out = RunProgram({"yaz-iconv", "-f", "ISO5426", "-t", "UTF8", file.Path()});
    ASSERT_TRUE(out);
    std::vector<std::string> ours;
    for (const std::string& text : inputs) ours.push_back(mapper->Map(text));
    ExpectSameTexts(ours, SplitLines(*out), inputs, YazAlone("ISO5426"));
}

// glibc's iconv, both ways, over every character a set has.
TEST(IconvOracleTest, CodePagesAndChineseSets) {
    if (!HaveProgram("iconv")) GTEST_SKIP() << "iconv is not installed";
    struct Case {
        const char* charset;
        const char* toUTF8;
        const char* fromUTF8;
        // Unicode ranges to draw text from.
        std::vector<std::pair<char32_t, char32_t>> ranges;
    } cases[] = {
        {"CP1252", "Latin1ToUTF8.map", "UTF8ToLatin1.map", {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x203A}}},
        {"CP1250", "Latin2ToUTF8.map", "UTF8ToLatin2.map", {{0x20, 0x17F}}},
        {"CP1251", "CyrillicToUTF8.map", "UTF8ToCyrillic.map", {{0x20, 0x7E}, {0x400, 0x45F}}},
        {"CP1255", "HebrewToUTF8.map", "UTF8ToHebrew.map", {{0x20, 0x7E}, {0x5D0, 0x5EA}}},
        {"CP1256", "ArabicToUTF8.map", "UTF8ToArabic.map", {{0x20, 0x7E}, {0x621, 0x64A}}},
        {"CP850", "Cp850ToUTF8.map", nullptr, {{0x20, 0xFF}}},
        {"CP437", "Pc8ToUTF8.map", nullptr, {{0x20, 0xFF}, {0x2500, 0x2593}}},
        {"TIS-620", "tis620toutf8.map", "utf8totis620.map", {{0x20, 0x7E}, {0xE01, 0xE5B}}},
        {"ISO-8859-15", nullptr, "UTF8ToIso8859-15.map", {{0x20, 0xFF}, {0x20AC, 0x20AC}}},
        {"ISO_6937", "Iso6937-2ToUTF8.map", "UTF8ToIso6937-2.map", {{0x20, 0x17F}}},
        {"BIG5", "Big5-TamkangToUTF8.map", "UTF8ToBig5-Tamkang.map", {{0x20, 0x7E}, {0x4E00, 0x9FA5}}},
        {"BIG5-HKSCS", "Big5-HKSCSToUTF8.map", "UTF8ToBig5-HKSCS.map", {{0x4E00, 0x9FFF}}},
        {"GB18030", "gb18030toutf8.map", "UTF8ToGB18030.map", {{0x20, 0x7E}, {0xA0, 0xFFFD}}},
    };
    auto encode = [](char32_t c) {
        std::string s;
        if (c < 0x80) s += static_cast<char>(c);
        else if (c < 0x800) s += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            s += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))};
        return s;
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // Random text, cut down by iconv to what the set holds (-c drops the rest).
        std::string text;
        for (int i = 0; i < 4000; ++i) {
            const auto& [lo, hi] = c.ranges[random() % c.ranges.size()];
            char32_t cp = lo + static_cast<char32_t>(random() % (hi - lo + 1));
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            text += encode(cp);
        }
        TempFile raw(text);
        auto encoded = RunProgram({"iconv", "-c", "-f", "UTF-8", "-t", c.charset, raw.Path()}, "", false);
        ASSERT_TRUE(encoded && !encoded->empty());
        TempFile encodedFile(*encoded);
        auto decoded = RunProgram({"iconv", "-f", c.charset, "-t", "UTF-8", encodedFile.Path()});
        ASSERT_TRUE(decoded);
        if (c.toUTF8) {
            auto mapper = TCharMapper::CreateFromFile(ShippedMapping(c.toUTF8));
            ASSERT_TRUE(mapper);
            TCharMapStats stats;
            EXPECT_EQ(mapper->Map(*encoded, &stats), *decoded);
            EXPECT_EQ(stats.unmappedBytes, 0u);
        }
        if (c.fromUTF8) {
            auto mapper = TCharMapper::CreateFromFile(ShippedMapping(c.fromUTF8));
            ASSERT_TRUE(mapper);
            TCharMapStats stats;
            EXPECT_EQ(mapper->Map(*decoded, &stats), *encoded);
            EXPECT_EQ(stats.unmappedBytes, 0u);
        }
    }
}

}  // namespace
}  // namespace halvex
