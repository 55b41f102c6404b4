#pragma once
// The 007 texts of the archive's reels, one builder per category of
// material, each a set of class functions: the code functions give one
// character of the text from a format code, a value list or a text ("|" is
// the fill character: no attempt to code). The reel level builds from its
// field model; the viewing copies call the builders of explicit values.
//
//   motion picture  17  m, material, blank, colour, "|||", dimensions,
//                       channels, "|", polarity, generation, base, "||||"
//   videorecording   9  v, material, blank, colour, format, "||",
//                       dimensions, channels
//   sound           14  s, material, blank, speed, channels, "n|||||nuu"
//   computer file   14  c, material, blank, eleven "|"
//
// A value list counts only when it holds exactly one value: none gives "|",
// two or more "m" for the colour and "z" for the base.

#include <string>

#include "utilities/typed_list.h"

namespace halvex {

class IReelBibFields;

class TMotionPictureTagBuilder {
public:
    static std::string BuildTag(const IReelBibFields& fields);
    static char GetSpecificMaterial(const std::string& formatCode);
    static char GetColour(const IList* colourTypes);
    static char GetDimensions(const std::string& formatCode);
    static char GetPlaybackChannels(const std::string& stereoMono);
    static char GetPolarity(const std::string& reelStatus);
    static char GetGeneration(const std::string& archiveStatusCode);
    static char GetBase(const IList* baseTypes);
};

// A viewing copy: colour, polarity and base unknown (u, u, c).
class TUnknownColorMotionPictureTagBuilder : public TMotionPictureTagBuilder {
public:
    static std::string BuildTag(const std::string& format, const std::string& stereoMono,
                                const std::string& archiveStatus);
};

class TVideoRecordingTagBuilder {
public:
    static std::string BuildTag(const IReelBibFields& fields);
    static char GetSpecificMaterial(const std::string& formatCode);
    static char GetColour(const IList* colourTypes);
    static char GetVideoFormat(const std::string& formatCode);
    static char GetDimensions(const std::string& formatCode);
    static char GetPlaybackChannels(const std::string& stereoMono);
};

// A viewing copy: colour unknown (u).
class TUnknownColorVideoRecordingTagBuilder : public TVideoRecordingTagBuilder {
public:
    static std::string BuildTag(const std::string& format, const std::string& stereoMono);
};

class TSoundRecordingTagBuilder {
public:
    static std::string BuildTag(const std::string& format, const std::string& playSpeed, const std::string& stereoMono);
    static char GetSpecificMaterial(const std::string& formatCode);
    static char GetSpeed(const std::string& playSpeed);
    static char GetPlaybackChannels(const std::string& stereoMono);
};

class TElectronicResourceTagBuilder {
public:
    static std::string BuildTag(const std::string& format);
    static char GetSpecificMaterial(const std::string& formatCode);
};

}  // namespace halvex
