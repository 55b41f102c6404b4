// The accession's formats as 340 and 007 fields, and back.

#include "client/cat/kamsy/accession_bib_physical_medium.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cat/kamsy/accession_bib_fields.h"
#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"

namespace halvex::kamsy_test {
namespace {

// Adds the codes through a real fields object, so repeats and order are kept as AddFormat keeps
// them; the returned pointer has to hold the list beyond the local object.
IListPtr Formats(const std::vector<std::string>& codes)
{
    TAccessionBibFields fields;
    for (const std::string& code : codes) fields.AddFormat(code);
    return fields.GetFormats();
}

// Collects the fields of one number in record order, asking for occurrence 0, 1, 2 and so on until
// FindTag gives nullptr. Numbers below 10 are control fields without indicators or subfields, so
// their text is read another way.
std::vector<std::string> Fields(const TMARCRec& record, int number)
{
    std::vector<std::string> texts;
    for (int n = 0; const TMARCTag* tag = record.FindTag(number, n); ++n)
        texts.push_back(number < 10 ? ControlText(*tag) : FieldText(*tag));
    return texts;
}

// Runs both writers over one list, carriers (340) first and descriptions (007) second. The 245 and
// 500 are there so that a test can see where new fields land among existing ones.
TPartialPtr<TMARCRec> Written(const std::vector<std::string>& codes, const std::string& nitrate,
                              const std::string& colour)
{
    auto record = MakeRecord("00000ngm  22000005a 4500", {"245 00 $aKestrel Bay", "500    $aKept."});
    const IListPtr formats = Formats(codes);
    TAccessionBibPhysicalMediumTagBuilder::WriteField(*record, *formats);
    TAccessionBibDescriptionTagBuilder().WriteField(*record, *formats, nitrate, colour);
    return record;
}

TEST(AccessionBibPhysicalMedium, TheCarrierTableKeepsItsRowsWithTheConfiguredDelimiter)
{
    for (const char delimiter : {'\\', '$'}) {
        // The scope has to stand before the table is made, since the rows are parsed with the
        // delimiter configured at that moment; each turn therefore builds its own table.
        test::TSettingsScope settings(delimiter, 0);
        TAccessionBibPhysicalMediumConverter table;
        ASSERT_EQ(table.GetRows()->Count(), 42);
        const auto first = Supports<IAccessionBibPhysicalMedium>(table.GetRows()->First());
        const auto last = Supports<IAccessionBibPhysicalMedium>(table.GetRows()->Last());
        EXPECT_EQ(first->GetFormat(), "FO_16");
        EXPECT_EQ(last->GetFormat(), "GTPT");
        EXPECT_EQ(table.GetTagText("FO_16"), "Film reel 16mm");
        EXPECT_EQ(table.GetTagText("DAT"), "Sound cassette Digital Audio tape");
        EXPECT_EQ(table.GetFormat("Videocassette U-matic SP"), "FO_UM_SP");
        ASSERT_NE(table.GetTag("FO_BETA"), nullptr);
        // Codes "a" and "i" show that the backslash of the row's text was exchanged for the
        // configured delimiter; otherwise the "$" turn would find no subfields to split.
        EXPECT_EQ(table.GetTag("FO_BETA")->GetSubfieldCodes(), "ai") << delimiter;
        EXPECT_EQ(table.GetTag("FO_BETA")->GetSubfield('i', 0), "Betacam");
        // Matching is exact in both directions: a trailing blank, a blank inside "16 mm" or lower
        // case finds no row, and the answer is nullptr or an empty text.
        EXPECT_EQ(table.GetTag("FO_16 "), nullptr);
        EXPECT_EQ(table.GetFormat("Film reel 16 mm"), "");
        EXPECT_EQ(table.GetTagText("fo_16"), "");
    }
}

TEST(AccessionBibPhysicalMedium, FilmAndVideoGiveTwoCarriersAndTwoDescriptions)
{
    const auto record = Written({"FO_16", "FO_VHS"}, "a", "b");
    // The two leading blanks are the indicators.
    EXPECT_EQ(Fields(*record, 340), (std::vector<std::string>{"  \\aFilm reel\\b16mm", "  \\aVideocassette\\iVHS"}));
    const std::vector<std::string> descriptions = Fields(*record, 7);
    ASSERT_EQ(descriptions.size(), 2u);
    // Counted out: "m", "r", blank, colour "b", three fills, dimensions "d", four fills, base "a",
    // ten fills, which makes 23 characters.
    EXPECT_EQ(descriptions[0], "mr b|||d||||a||||||||||");
    EXPECT_EQ(descriptions[0].size(), 23u);
    EXPECT_EQ(descriptions[1], "vf bb||||");
    // Appended after the record's last field, in format order.
    EXPECT_EQ(record->GetTag(record->GetTagCount() - 1)->GetTagNumber(), 7);
    // Both descriptions stand at the end, behind 245, 340 and 500, although 7 is the lowest number
    // in the record.
    EXPECT_EQ(record->GetTag(record->GetTagCount() - 2)->GetTagNumber(), 7);
}

TEST(AccessionBibPhysicalMedium, EachCategoryHasItsLayoutAndUnknownCodesAreFilm)
{
    struct TCase {
        std::string Code, Nitrate, Colour, Expected;
        size_t Carriers;
    };
    // One format per case always gives one 007, while Carriers counts its 340 fields and is 0 when
    // the table has no row. The base shows in film texts only: "FO_1IN" with base "i" and no
    // colour gives "vr " and six fills, for colour, format and the four fixed positions.
    const TCase cases[] = {
        {"SFF", "c", "c", "mo c|||z||||c||||||||||", 1},
        {"FO_35", "i", "b", "mr b|||f||||i||||||||||", 1},
        // A code the table lacks: a motion picture without material or dimensions.
        {"XYZ", "c", "c", "mr c||||||||c||||||||||", 0},
        // Empty codes are "not coded": the layout keeps its length.
        {"FO_16", "", "", "mr ||||d|||||||||||||||", 1},
        // A longer code gives its first character only.
        {"FO_16", "ab", "cd", "mr c|||d||||a||||||||||", 1},
        {"FO_1IN", "i", "", "vr ||||||", 1},
        {"BDVD", "i", "m", "vd ms||||", 1},
        {"DAT", "i", "c", "ss |||||||||||", 1},
        {"CDRO", "i", "c", "co |||||||||||", 1},
    };
    for (const TCase& c : cases) {
        const auto record = Written({c.Code}, c.Nitrate, c.Colour);
        const std::vector<std::string> descriptions = Fields(*record, 7);
        ASSERT_EQ(descriptions.size(), 1u) << c.Code;
        EXPECT_EQ(descriptions[0], c.Expected) << c.Code;
        EXPECT_EQ(Fields(*record, 340).size(), c.Carriers) << c.Code;
    }
}

TEST(AccessionBibPhysicalMedium, DuplicatesKeepTheirOwnFieldsAndOldOnesGo)
{
    // The record starts with the film's 340 and 007, so the second pair of writes has something to
    // remove; a leftover would show up as a third entry in the lists below.
    auto record = Written({"FO_16"}, "a", "b");
    const IListPtr twice = Formats({"FO_VHS", "FO_VHS"});
    TAccessionBibPhysicalMediumTagBuilder::WriteField(*record, *twice);
    TAccessionBibDescriptionTagBuilder().WriteField(*record, *twice, "a", "b");
    EXPECT_EQ(Fields(*record, 340), (std::vector<std::string>{"  \\aVideocassette\\iVHS", "  \\aVideocassette\\iVHS"}));
    EXPECT_EQ(Fields(*record, 7), (std::vector<std::string>{"vf bb||||", "vf bb||||"}));
}

TEST(AccessionBibPhysicalMedium, OnlyCarriersOfTheTableAreReadBack)
{
    // The first carrier differs from its row by one blank and gives no code, and "Film reel" alone
    // is a row of its own. The repeated S-VHS gives its code twice, so the result follows the
    // record's order without merging.
    const auto record = MakeRecord("00000ngm  22000005a 4500",
                                   {"340    $aFilm reel$b16 mm", "340    $aVideocassette$iS-VHS", "340    $aFilm reel",
                                    "340    $aVideocassette$iS-VHS"});
    TAccessionBibFields fields;
    TAccessionBibPhysicalMediumTagBuilder::ReadField(fields, *record);
    std::vector<std::string> codes;
    for (int i = 0; i < fields.GetFormats()->Count(); ++i)
        codes.push_back(Supports<IAccessionBibFormat>(fields.GetFormats()->GetItem(i))->GetCode());
    EXPECT_EQ(codes, (std::vector<std::string>{"FO_SVHS", "FO_OTH_FI", "FO_SVHS"}));
}

TEST(AccessionBibPhysicalMedium, ColourAndBaseComeFromTheDescriptionsUpToTheFirstFilm)
{
    struct TCase {
        std::vector<std::string> Fields;
        std::string Colour, Nitrate;
    };
    // Positions count from 0: colour is at 3 and a film's base at 12. "mr b|||d||||" has 12
    // characters, 0 to 11, so its colour is read and its base is not. In the first case the film's
    // "c" replaces the "b" of the video before it.
    const TCase cases[] = {
        // v, m, v: the film's colour, and the last video is not read.
        {{"007 vf bb||||", "007 mr c|||d||||a||||||||||", "007 vf mb||||"}, "c", "a"},
        {{"007 vf hb||||"}, "h", ""},
        {{}, "", ""},
        // Too short for the positions: nothing is read.
        {{"007 mr ", "007 vf"}, "", ""},
        {{"007 mr b|||d||||"}, "b", ""},
        // "|" is not coded.
        {{"007 mr ||||d||||||||||||||"}, "", ""},
        // Sound and computer files carry neither.
        {{"007 ss |||||||||||", "007 co |||||||||||"}, "", ""},
    };
    for (const TCase& c : cases) {
        auto record = MakeRecord("00000ngm  22000005a 4500", {});
        // The text behind "007 " is handed over in two parts, its first character and the rest:
        // "007 vf" becomes "v" and "f". A case needs at least five characters, because substr(5)
        // throws on a shorter text.
        for (const std::string& field : c.Fields) record->AppendTag("007", field.substr(4, 1), field.substr(5));
        TAccessionBibFields fields;
        TAccessionBibDescriptionTagBuilder().ReadField(fields, *record);
        EXPECT_EQ(fields.GetColour(), c.Colour) << ::testing::PrintToString(c.Fields);
        EXPECT_EQ(fields.GetNitrate(), c.Nitrate) << ::testing::PrintToString(c.Fields);
        // Reading descriptions adds no formats, even for a film or a video; those come from the
        // 340 fields alone.
        EXPECT_EQ(fields.GetFormats()->Count(), 0);
    }
}

}  // namespace
}  // namespace halvex::kamsy_test
