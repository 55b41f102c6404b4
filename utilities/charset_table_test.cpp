/*
 * Checks the character set table on its own, then the converter with small mapping files written
 * to a scratch data folder, and last the shipped mapping files. The converter tests watch two
 * things besides the converted text: how many mappers are cached and how many errors reach
 * TCharMapper::OnError. That hook is shared by the whole program, so the tests that replace it put
 * the old one back.
 */
#include "utilities/charset_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "utilities/char_mapper.h"
#include "utilities/char_mapper_test_util.h"

namespace halvex {
namespace {

// The rows include sets without a name, whose name reads as empty, and the numbers 0 and 33 just
// outside the table, which get load number 2.
TEST(CharSetConverterTest, NamesAndNumbers) {
    struct Case {
        int number;
        const char* name;
        int load;
    } cases[] = {
        {1, "Big5", 24},   {2, "CCCII", 33},   {4, "GB2312", 30}, {5, "MARC-8", 10}, {6, "UTF8", 2},
        {10, "Big5", 2},   {19, "TIS620 - Classic Thai", 31},   {28, "No mapping", 2}, {29, "", 2},
        {30, "Big5(HKSCS)", 35}, {31, "", 28}, {32, "", 30}, {0, "", 2},  {33, "", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TCharSetConverter::GetCharacterSetName(c.number), c.name) << c.number;
        EXPECT_EQ(TCharSetConverter::GetLoadCharacterSetNumber(c.number), c.load) << c.number;
    }
    EXPECT_EQ(TCharSetConverter::GetCharacterSetNumber("Big5"), 1);
    EXPECT_EQ(TCharSetConverter::GetCharacterSetNumber("Big5(Tamkang)"), 1);
    EXPECT_EQ(TCharSetConverter::GetCharacterSetNumber("Windows Latin 2"), 25);
    EXPECT_EQ(TCharSetConverter::GetCharacterSetNumber("marc-8"), 255);  // compared exactly
    EXPECT_EQ(TCharSetConverter::GetCharacterSetNumber(""), 255);
}

TEST(CharSetConverterTest, LoadNumbersLeadBack) {
    // GB2312 has load number 30, which leads back to 32.
    EXPECT_EQ(TCharSetConverter::GetClientCharacterSetNumber(TCharSetConverter::GetLoadCharacterSetNumber(4)), 32);
    // The last two pairs, 33 and 1, are not listed in the reverse table and show its fallback to
    // 2.
    const std::pair<int, int> back[] = {{2, 29}, {10, 5}, {24, 1}, {26, 20}, {28, 31}, {35, 30}, {33, 2}, {1, 2}};
    for (auto [load, client] : back) EXPECT_EQ(TCharSetConverter::GetClientCharacterSetNumber(load), client);
    // Every set with a load number of its own leads back to itself.
    for (int number = 1; number <= 32; ++number) {
        int load = TCharSetConverter::GetLoadCharacterSetNumber(number);
        int client = TCharSetConverter::GetClientCharacterSetNumber(load);
        // Load numbers are compared here, not client numbers, because sets may share one: 27 has
        // load number 19, which leads to 25, whose load number is again 19. The check fails if the
        // reverse table names a set with a different load number.
        if (TCharSetConverter::GetLoadCharacterSetNumber(client) != load) ADD_FAILURE() << number;
    }
}

TEST(CharSetConverterTest, NumberedMappings) {
    for (const char* f : {"10-2-1.map", "22-2-1.map", "Catalog\\Mappings\\25-2-1.map"})
        EXPECT_TRUE(TCharSetConverter::IsNumberedMapping(f)) << f;
    // A letter anywhere in the stem rules a name out, and so does a stem with no digit at all.
    for (const char* f : {"UTF8ToMARC21.map", "10-2-x.map", "-.map"})
        EXPECT_FALSE(TCharSetConverter::IsNumberedMapping(f)) << f;
    EXPECT_EQ(TCharSetConverter::GetMappingFile(5, true), "10-2-1.map");
    EXPECT_EQ(TCharSetConverter::GetMappingFile(5, false), "UTF8ToMARC21.map");
    EXPECT_EQ(TCharSetConverter::GetMappingFile(11, false), "");
}

// Gives each test a scratch data folder and collects reported errors in place of the previous
// handler.
class UTF8ConverterTest : public ::testing::Test {
protected:
    UTF8ConverterTest() : saved_(TCharMapper::OnError) {
        // The handler holds a pointer to this fixture, so it must not outlive it; the destructor
        // restores the saved one while errors still exists.
        TCharMapper::OnError = [this](const std::string& text) { errors.push_back(text); };
    }
    ~UTF8ConverterTest() override { TCharMapper::OnError = saved_; }
    testing::ScratchDataFolder data;
    std::vector<std::string> errors;

private:
    std::function<void(const std::string&)> saved_;
};

TEST_F(UTF8ConverterTest, CachesOneMapperPerSetAndDirection) {
    // The table spells this name "Latin1ToUTF8.map"; the lower-case file shows that the lookup
    // ignores case.
    data.Write("latin1toutf8.map", "65 -> PUT 97\n");
    data.Write("UTF8ToLatin1.map", "97 -> PUT 65\n");
    TUTF8Converter converter;
    TCharMapper* to = converter.GetMapper("Windows Latin 1", true);
    ASSERT_TRUE(to);
    EXPECT_EQ(converter.GetMapper("Windows Latin 1", true), to);
    EXPECT_NE(converter.GetMapper("Windows Latin 1", false), to);
    EXPECT_EQ(converter.GetCachedCount(), 2u);
    // Both "A" (65) become "a" (97). No rule covers "x", so it is kept and makes the one unmapped
    // byte counted below.
    EXPECT_EQ(converter.ConvertText(24, true, "AxA"), "axa");
    EXPECT_EQ(converter.GetUnmappedCount(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UTF8ConverterTest, AFailedMappingIsTriedAgain) {
    // The rule can't be parsed, so loading fails. Each of the two conversions returns its text
    // unchanged and reports once, which gives two errors and an empty cache.
    data.Write("CyrillicToUTF8.map", "65 -> PUT nonsense\n");
    TUTF8Converter converter;
    EXPECT_EQ(converter.ConvertText(22, true, "A"), "A");
    EXPECT_EQ(converter.ConvertText(22, true, "A"), "A");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(converter.GetCachedCount(), 0u);
    // Mended, the file is read on the next text.
    data.Write("CyrillicToUTF8.map", "65 -> PUT 66\n");
    EXPECT_EQ(converter.ConvertText(22, true, "A"), "B");
}

TEST_F(UTF8ConverterTest, SetsWithoutConversion) {
    TUTF8Converter converter;
    // These numbers leave ConvertText at different points: 6 at once, 29 and 255 for lack of a
    // name, 4 and 28 because their entries name no file. Nothing is loaded, so nothing is
    // reported.
    for (int number : {6, 28, 29, 4, 255})
        EXPECT_EQ(converter.ConvertText(number, true, "a\xc3\xa9"), "a\xc3\xa9") << number;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(converter.GetCachedCount(), 0u);
}

TEST_F(UTF8ConverterTest, NumberedMappingsAreLoadedByNameInTheirFamily) {
    // The dot in the rule stands for a byte that is carried over into the name of the mapping to
    // switch to.
    data.Write("10-2-1.map", "27 40 . -> ALT 10 2 .\n97 -> PUT 49\n");
    data.Write("10-2-0.map", "97 -> PUT 48\n");
    TUTF8Converter converter;
    TCharMapper* mapper = converter.GetMapper("MARC-8", true);
    ASSERT_TRUE(mapper);
    EXPECT_EQ(mapper->GetName(), "10 2 1");
    EXPECT_EQ(mapper->GetBaseName(), "10 2 0");
    EXPECT_EQ(mapper->GetFilePath(), "");
    // The first "a" gives 49, "1". The bytes 27 40 90 then ask for "10 2 90", which has no file,
    // so the base takes over and the second "a" gives 48, "0". The switch itself leaves nothing in
    // the output.
    EXPECT_EQ(converter.ConvertText(5, true, "a\x1b(Za"), "10");  // unknown set: the base
}

// The shipped files: every mapping the table names resolves, except those
// this installation does not have.
TEST(ShippedMappingsTest, EveryShippedMappingLoads) {
    const char* missing[] = {"ccciitoutf8.map", "UTF8ToCCCII.map", "25-2-1.map", "22-2-1.map", "23-2-1.map",
                             "EuropaToUTF8.map", "UTF8ToEuropa.map", "OCLCToUTF8.map", "UTF8ToCataloging.map"};
    testing::ScopedDataFolder shipped(std::string(HALVEX_SOURCE_DIR) + "/data");
    std::vector<std::string> errors;
    auto saved = TCharMapper::OnError;
    // The handler refers to the local vector, so it has to be replaced before the function ends.
    // The loop uses EXPECT, not ASSERT, so a failed check doesn't skip that step.
    TCharMapper::OnError = [&](const std::string& text) { errors.push_back(text); };
    TUTF8Converter converter;
    for (int number = 1; number <= 32; ++number) {
        for (bool toUTF8 : {true, false}) {
            std::string file = TCharSetConverter::GetMappingFile(number, toUTF8);
            if (file.empty()) continue;
            bool expectMissing = std::find_if(std::begin(missing), std::end(missing), [&](const char* m) {
                                     return file == m;
                                 }) != std::end(missing);
            std::string name = TCharSetConverter::GetCharacterSetName(number);
            TCharMapper* mapper = converter.GetMapper(name, toUTF8);
            EXPECT_EQ(mapper == nullptr, expectMissing) << file;
        }
    }
    TCharMapper::OnError = saved;
    // Each missing file occurs once in the table and is tried once, so there is one error per
    // name. Set 10 adds none, as its name leads to the mappers already cached for set 1.
    EXPECT_EQ(errors.size(), std::size(missing));
}

}  // namespace
}  // namespace halvex
