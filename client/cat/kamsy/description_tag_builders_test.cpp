// The reels' format categories and their 007 texts.

#include "client/cat/kamsy/description_tag_builders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/cat/kamsy/reel_bib_description_field_builder.h"
#include "client/cat/kamsy/reel_bib_fields.h"
#include "client/cat/kamsy/reel_format_handler.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {
namespace {

// One handler answers all five rows in turn. Film is both a category of its own and the answer for
// an unknown code, so the near misses in the last row, such as "CDROM" beside the known "CDRO",
// show that they are unknown by falling to 'm'.
TEST(ReelFormatHandler, EveryCodeHasItsCategoryAndOthersAreFilm)
{
    struct TCase {
        std::vector<std::string> Codes;
        // The same letter opens the 007 text of that category.
        char Category;
    };
    const TCase cases[] = {
        {{"16_", "35_", "9.5", "R8_", "S8_", "OF_", "SFF"}, 'm'},
        {{"1L_", "1S_", "BCL", "BCS", "DIG", "HI8", "OVC", "SVH", "UMH", "UML", "UMS", "VHS", "8MM", "VRL", "VRS",
          "XXX", "DGB", "DVC", "DVD", "DVP", "MDV", "BDVD", "HDVD", "HDC", "XDC", "HDV", "BSX", "ORV", "MIMX", "GTPT"},
         'v'},
        {{"OS_", "AC_", "ARL", "ARS", "CD", "DAT", "MCD"}, 's'},
        {{"FDK", "HDD", "CDRO"}, 'c'},
        // Exact and whole: no case folding, no prefixes.
        {{"", "vhs", "VH", "VHS ", "CDROM", "FO_VHS"}, 'm'},
    };
    TReelFormatHandler handler;
    for (const TCase& c : cases)
        for (const std::string& code : c.Codes) EXPECT_EQ(handler.GetCategory(code), c.Category) << code;
}

// A reel model with the values the builders read.
IReelBibFieldsPtr Reel(const std::string& format, std::vector<std::string> colours = {},
                       std::vector<std::string> bases = {}, const std::string& stereoMono = "",
                       const std::string& reelStatus = "", const std::string& archiveStatus = "",
                       const std::string& playSpeed = "")
{
    auto fields = std::make_shared<TReelBibFields>();
    fields->SetFormatCode(format);
    // The text differs from the code ("CT_BW" gets "CT_BW text"), so a builder that compared texts
    // instead of codes would give other characters than the tests expect.
    for (const std::string& code : colours) fields->AddColourType(code, code + " text");
    for (const std::string& code : bases) fields->AddBaseType(code, code + " text");
    fields->SetStereoMono(stereoMono);
    fields->SetReelStatus(reelStatus);
    fields->SetArchiveStatusCode(archiveStatus);
    fields->SetPlaySpeed(playSpeed);
    return fields;
}

// The 007 the reel level writes, as one text.
std::string Written007(const IReelBibFields& fields)
{
    // The record starts without a 007, so the count of one below means that WriteField itself
    // added exactly one.
    auto record = kamsy_test::MakeRecord("00000ngm a2200000 a 4500", {"001 r1", "245 10 $aReel"});
    TReelBibDescriptionFieldBuilder::WriteField(*record, fields);
    EXPECT_EQ(record->CountTags(7), 1);
    const TMARCTag* tag = record->FindTag(7, 0);
    // A failed EXPECT does not stop the test, so the tag may be null here; the empty text then
    // fails the caller's comparison instead of crashing.
    return tag ? kamsy_test::ControlText(*tag) : std::string();
}

// The first row, character by character: m, r for the material, a blank, c for the single colour,
// "|||", f for the dimensions, m for Mono, "|", b for Dupe NEG, o for MSON, c for the acetate
// base, "||||".
TEST(ReelDescriptionField, TheTextOfEachCategory)
{
    struct TCase {
        const char* Name;
        IReelBibFieldsPtr Fields;
        std::string Expected;
    };
    // Missing and unknown values give different characters: an empty colour or base list gives
    // "|", a single unknown code z, an empty stereo/mono text u, an empty reel status z. The
    // minidisc row also passes a colour and a base, which must leave no trace in a sound text.
    const TCase cases[] = {
        {"35mm colour acetate, mono, dupe negative, master", Reel("35_", {"CT_COLOUR"}, {"BT_ACCETAT"}, "Mono",
                                                                  "Dupe NEG", "MSON"),
         "mr c|||fm|boc||||"},
        {"empty format: film, nothing coded", Reel(""), "mr |||||u|zu|||||"},
        {"unknown code: film", Reel("ZZZ"), "mr |||||u|zu|||||"},
        {"film roll", Reel("SFF", {"CT_BW", "CT_COLOUR"}, {"BT_MIXED"}, "Stereo", "Inter POS", "POSN"),
         "mo m|||zs|adm||||"},
        {"two bases, unknown colour code", Reel("16_", {"CT_SEPIA"}, {"BT_NITRATE", "BT_POLYEST"}), "mr z|||du|zuz||||"},
        {"one unknown base", Reel("R8_", {}, {"BT_GLASS"}, "", "", "V___"), "mr ||||au|zrz||||"},
        {"video cassette with no dimensions", Reel("DGB", {"CT_MIXED"}, {}, "Stereo"), "vf mi|||s"},
        {"VHS", Reel("VHS", {"CT_BW"}, {}, "Mono"), "vf bb||om"},
        {"unknown video", Reel("XXX"), "vu |z||uu"},
        {"minidisc", Reel("MCD", {"CT_BW"}, {"BT_ACCETAT"}, "Stereo", "", "", "3.75"), "sd msn|||||nuu"},
        {"sound reel", Reel("ARL", {}, {}, "", "", "", "7 1/2"), "st uun|||||nuu"},
        {"CD-ROM", Reel("CDRO", {"CT_COLOUR"}), "co |||||||||||"},
        {"flash drive", Reel("FDK"), "cz |||||||||||"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Written007(*c.Fields), c.Expected) << c.Name;
}

TEST(ReelDescriptionField, EveryOld007GivesWayToOneAtTheEnd)
{
    auto record = kamsy_test::MakeRecord("00000ngm a2200000 a 4500", {"001 r1", "007 vf cb||om", "007 sd msn|||||nuu",
                                                                      "245 10 $aReel", "852 0  $jVHS"});
    // The new format is film while the old fields describe video and sound, so the old ones have
    // to go by tag number, whatever they hold.
    TReelBibDescriptionFieldBuilder::WriteField(*record, *Reel("S8_", {"CT_COLOUR"}));
    ASSERT_EQ(record->CountTags(7), 1);
    const TMARCTag* last = record->GetTag(record->GetTagCount() - 1);
    EXPECT_EQ(last->GetTagNumber(), 7);
    EXPECT_EQ(kamsy_test::ControlText(*last), "mr c|||bu|zu|||||");
    // Five fields went in; two old 007s out and one new one in leaves four.
    EXPECT_EQ(record->GetTagCount(), 4);
}

// These calls need no reel model. With nothing known, film gives u, u and c for colour, polarity
// and base, where the empty reel above gives "|", z and "|".
TEST(ViewingCopyTagBuilders, ExplicitValues)
{
    struct TCase {
        const char* Name;
        // The BuildTag functions take one, two or three texts; wrapping each call lets one table
        // hold them.
        std::function<std::string()> Build;
        std::string Expected;
    };
    // The last row hands a video code to the computer file builder, which does not refuse it: the
    // material just becomes "|".
    const TCase cases[] = {
        {"film: colour, polarity and base unknown",
         [] { return TUnknownColorMotionPictureTagBuilder::BuildTag("35_", "Stereo", "MGD_"); }, "mr u|||fs|uec||||"},
        {"film with nothing known", [] { return TUnknownColorMotionPictureTagBuilder::BuildTag("", "", ""); },
         "mr u||||u|uuc||||"},
        {"video", [] { return TUnknownColorVideoRecordingTagBuilder::BuildTag("SVH", "Mono"); }, "vf uk||om"},
        {"video disc", [] { return TUnknownColorVideoRecordingTagBuilder::BuildTag("DVD", ""); }, "vd uv|||u"},
        {"sound cassette", [] { return TSoundRecordingTagBuilder::BuildTag("AC_", "1 7/8", "Mono"); },
         "ss lmn|||||nuu"},
        {"sound of an unknown format", [] { return TSoundRecordingTagBuilder::BuildTag("OS_", "30", ""); },
         "su run|||||nuu"},
        {"computer file of no known format", [] { return TElectronicResourceTagBuilder::BuildTag("VHS"); },
         "c| |||||||||||"},
    };
    for (const TCase& c : cases) {
        const std::string text = c.Build();
        EXPECT_EQ(text, c.Expected) << c.Name;
    }
}

}  // namespace
}  // namespace halvex
