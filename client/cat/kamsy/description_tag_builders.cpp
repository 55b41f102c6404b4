/*
 * Turns a reel's format, colour, sound and status values into the fixed-position text of a 007
 * field, with one builder for each of four categories. Each BuildTag appends one character or
 * fixed run per position, in order, so the length stays the same whatever the input: 17 for film,
 * 9 for video, 14 for sound and for computer files. The characters come from small tables searched
 * by Lookup, and each table names its own answer for a value it does not list. Builders for an
 * unknown colour take plain texts in place of the reel's fields and write "u" as the colour.
 */
#include "client/cat/kamsy/description_tag_builders.h"

#include <initializer_list>

#include "client/cat/kamsy/reel_bib_fields.h"

namespace halvex {

namespace {

constexpr char kFill = '|';

// One row of a code table: the inputs that give one character.
struct TCodeRow {
    // A row does not own its inputs. The arrays behind it last only as long as the call that
    // spells out the table, so a row must not be stored.
    std::initializer_list<const char*> Inputs;
    char Code;
};

// Compares whole texts, case and padding included, and the first matching row wins. An empty input
// matches none of the tables here and gives the caller's "other".
char Lookup(const std::string& input, std::initializer_list<TCodeRow> rows, char other)
{
    for (const TCodeRow& row : rows)
        for (const char* candidate : row.Inputs)
            if (input == candidate) return row.Code;
    return other;
}

// The code of a value list's only value; false when it holds none or several.
bool SingleCode(const IList* values, std::string& code)
{
    // A missing list, an empty one and one with several values all give false and leave the code
    // untouched; ListCode tells them apart by testing for the empty cases first.
    if (!values || values->Count() != 1) return false;
    const auto value = Supports<IReelBibListValue>(values->GetItem(0));
    // A value without the expected interface still counts as the single one, with an empty code,
    // and so ends as the table's "other".
    code = value ? value->GetCode() : std::string();
    return true;
}

// Four outcomes: no value gives "|", two or more give "several" even when they are equal, one
// listed value gives its row's character, and one unlisted value gives "other".
char ListCode(const IList* values, char several, std::initializer_list<TCodeRow> rows, char other)
{
    if (!values || values->Count() == 0) return kFill;
    std::string code;
    if (!SingleCode(values, code)) return several;
    return Lookup(code, rows, other);
}

// An empty or unlisted text gives "u", not the fill character.
char Channels(const std::string& stereoMono) { return Lookup(stereoMono, {{{"Mono"}, 'm'}, {{"Stereo"}, 's'}}, 'u'); }

char Colour(const IList* colourTypes)
{
    // Two colour values and the single value "CT_MIXED" both give "m"; one unlisted code gives
    // "z".
    return ListCode(colourTypes, 'm', {{{"CT_BW"}, 'b'}, {{"CT_COLOUR"}, 'c'}, {{"CT_MIXED"}, 'm'}}, 'z');
}

}  // namespace

// ---- motion pictures

char TMotionPictureTagBuilder::GetSpecificMaterial(const std::string& formatCode)
{
    // Every code but "SFF" gives "r", unlisted and empty ones too.
    return formatCode == "SFF" ? 'o' : 'r';
}

char TMotionPictureTagBuilder::GetColour(const IList* colourTypes) { return Colour(colourTypes); }

char TMotionPictureTagBuilder::GetDimensions(const std::string& formatCode)
{
    // The underscore is part of the code: "16_" gives "d", while "16" is not listed and gives "|".
    return Lookup(formatCode,
                  {{{"R8_"}, 'a'}, {{"S8_"}, 'b'}, {{"9.5"}, 'c'}, {{"16_"}, 'd'}, {{"35_"}, 'f'},
                   {{"OF_", "SFF"}, 'z'}},
                  kFill);
}

char TMotionPictureTagBuilder::GetPlaybackChannels(const std::string& stereoMono) { return Channels(stereoMono); }

char TMotionPictureTagBuilder::GetPolarity(const std::string& reelStatus)
{
    // "z" stands for an empty status as well as for an unlisted one.
    return Lookup(reelStatus, {{{"Inter POS", "Dupe POS"}, 'a'}, {{"Inter NEG", "Dupe NEG", "Orig NEG"}, 'b'}}, 'z');
}

char TMotionPictureTagBuilder::GetGeneration(const std::string& archiveStatusCode)
{
    return Lookup(archiveStatusCode,
                  {{{"POSN", "POSP"}, 'd'},
                   {{"MGD_", "MG__", "MSM_", "MSOP", "M___"}, 'e'},
                   {{"MND_", "MN__", "MSON"}, 'o'},
                   {{"VSM_", "VSOP", "V___"}, 'r'}},
                  'u');
}

char TMotionPictureTagBuilder::GetBase(const IList* baseTypes)
{
    // Unlike colour, several bases give "z"; "m" needs the single value "BT_MIXED".
    return ListCode(baseTypes, 'z',
                    {{{"BT_ACCETAT"}, 'c'}, {{"BT_NITRATE"}, 'i'}, {{"BT_MIXED"}, 'm'}, {{"BT_POLYEST"}, 'p'}}, 'z');
}

// For "16_", "CT_COLOUR", "Mono", "Inter NEG", "MN__" and "BT_POLYEST" the text is "mr
// c|||dm|bop||||". Moving one append would shift every later position.
std::string TMotionPictureTagBuilder::BuildTag(const IReelBibFields& fields)
{
    const std::string format = fields.GetFormatCode();
    std::string text = "m";
    text += GetSpecificMaterial(format);
    text += ' ';
    // The temporary pointer keeps the list alive until the statement ends, long enough for the raw
    // pointer passed on.
    text += GetColour(fields.GetColourTypes().get());
    text += "|||";
    text += GetDimensions(format);
    text += GetPlaybackChannels(fields.GetStereoMono());
    text += kFill;
    text += GetPolarity(fields.GetReelStatus());
    text += GetGeneration(fields.GetArchiveStatusCode());
    text += GetBase(fields.GetBaseTypes().get());
    text += "||||";
    return text;
}

// Only dimensions, channels and generation depend on the input: "35_", "Stereo" and "VSM_" give
// "mr u|||fs|urc||||".
std::string TUnknownColorMotionPictureTagBuilder::BuildTag(const std::string& format, const std::string& stereoMono,
                                                          const std::string& archiveStatus)
{
    std::string text = "mr u|||";
    text += GetDimensions(format);
    text += GetPlaybackChannels(stereoMono);
    text += kFill;
    text += 'u';
    text += GetGeneration(archiveStatus);
    text += 'c';
    text += "||||";
    return text;
}

// ---- videorecordings

char TVideoRecordingTagBuilder::GetSpecificMaterial(const std::string& formatCode)
{
    // "XXX" is a listed code with its own "u"; a code outside the table gives "|".
    return Lookup(formatCode,
                  {{{"DIG", "DVD", "BDVD", "HDVD", "XDC"}, 'd'},
                   {{"BCL", "BCS", "HI8", "UML", "UMS", "VHS", "8MM", "UMH", "SVH", "OVC", "DGB", "DVC", "DVP",
                     "MDV", "HDC", "HDV", "BSX", "MIMX", "GTPT"},
                    'f'},
                   {{"1L_", "1S_", "VRL", "VRS", "ORV"}, 'r'},
                   {{"XXX"}, 'u'}},
                  kFill);
}

char TVideoRecordingTagBuilder::GetColour(const IList* colourTypes) { return Colour(colourTypes); }

char TVideoRecordingTagBuilder::GetVideoFormat(const std::string& formatCode)
{
    return Lookup(formatCode,
                  {{{"VHS"}, 'b'},
                   {{"UMH", "UML", "UMS"}, 'c'},
                   {{"BCL", "BCS", "DGB"}, 'i'},
                   {{"BSX"}, 'j'},
                   {{"SVH"}, 'k'},
                   {{"8MM"}, 'p'},
                   {{"HI8"}, 'q'},
                   {{"BDVD"}, 's'},
                   {{"1L_", "1S_", "VRL", "VRS", "OVC", "ORV", "GTPT"}, 'u'},
                   {{"DIG", "DVD"}, 'v'},
                   {{"XXX", "DVC", "DVP", "MDV", "HDVD", "HDC", "XDC", "HDV", "MIMX"}, 'z'}},
                  kFill);
}

char TVideoRecordingTagBuilder::GetDimensions(const std::string& formatCode)
{
    // Lists fewer codes than the material and format tables. "DVC" gives "f" and "z" there but "|"
    // here, so a new format has to be considered in each table separately.
    return Lookup(formatCode,
                  {{{"HI8", "8MM"}, 'a'},
                   {{"BCL", "BCS", "SVH", "VHS"}, 'o'},
                   {{"1L_", "1S_"}, 'p'},
                   {{"UMH", "UML", "UMS"}, 'r'},
                   {{"DIG", "OVC", "VRL", "VRS", "XXX"}, 'u'}},
                  kFill);
}

char TVideoRecordingTagBuilder::GetPlaybackChannels(const std::string& stereoMono) { return Channels(stereoMono); }

// "VHS" with "CT_COLOUR" and "Stereo" gives "vf cb||os".
std::string TVideoRecordingTagBuilder::BuildTag(const IReelBibFields& fields)
{
    const std::string format = fields.GetFormatCode();
    std::string text = "v";
    text += GetSpecificMaterial(format);
    text += ' ';
    text += GetColour(fields.GetColourTypes().get());
    text += GetVideoFormat(format);
    text += "||";
    text += GetDimensions(format);
    text += GetPlaybackChannels(fields.GetStereoMono());
    return text;
}

// "BDVD" with an empty sound text gives "vd us|||u": the third fill is the unlisted dimension.
std::string TUnknownColorVideoRecordingTagBuilder::BuildTag(const std::string& format, const std::string& stereoMono)
{
    std::string text = "v";
    text += GetSpecificMaterial(format);
    text += " u";
    text += GetVideoFormat(format);
    text += "||";
    text += GetDimensions(format);
    text += GetPlaybackChannels(stereoMono);
    return text;
}

// ---- sound recordings

char TSoundRecordingTagBuilder::GetSpecificMaterial(const std::string& formatCode)
{
    return Lookup(formatCode, {{{"CD", "MCD"}, 'd'}, {{"AC_", "DAT"}, 's'}, {{"ARL", "ARS"}, 't'}, {{"OS_"}, 'u'}},
                  kFill);
}

char TSoundRecordingTagBuilder::GetSpeed(const std::string& playSpeed)
{
    // Speeds are compared as text, not as numbers: "7.5" gives "o", but "7.50" gives "u".
    return Lookup(playSpeed,
                  {{{"1 7/8"}, 'l'}, {{"3.75"}, 'm'}, {{"7.5"}, 'o'}, {{"15"}, 'p'}, {{"30"}, 'r'}}, 'u');
}

char TSoundRecordingTagBuilder::GetPlaybackChannels(const std::string& stereoMono) { return Channels(stereoMono); }

// "AC_", "1 7/8" and "Stereo" give "ss lsn|||||nuu"; the last nine characters are the same for
// every recording.
std::string TSoundRecordingTagBuilder::BuildTag(const std::string& format, const std::string& playSpeed,
                                               const std::string& stereoMono)
{
    std::string text = "s";
    text += GetSpecificMaterial(format);
    text += ' ';
    text += GetSpeed(playSpeed);
    text += GetPlaybackChannels(stereoMono);
    text += "n|||||nuu";
    return text;
}

// ---- computer files

char TElectronicResourceTagBuilder::GetSpecificMaterial(const std::string& formatCode)
{
    return Lookup(formatCode, {{{"CDRO"}, 'o'}, {{"FDK", "HDD"}, 'z'}}, kFill);
}

std::string TElectronicResourceTagBuilder::BuildTag(const std::string& format)
{
    std::string text = "c";
    text += GetSpecificMaterial(format);
    text += ' ';
    // The parentheses matter: with braces the string would hold two characters, one of value 11
    // and one fill, in place of eleven fills.
    text += std::string(11, kFill);
    return text;
}

}  // namespace halvex
