#pragma once
// The describing fields of a reel record, one builder per field, each a
// pair of class functions: WriteField puts the model into the record (the
// field's old occurrences go first: every one, or only the first where
// noted), ReadField takes the first occurrence back into the model.
//
//   008  date entered (kept), dates from the stock date, "xxk", the part
//        of the format's group; 40 characters for every group. Not read.
//   245  title and the medium designator ($h); none without a title
//   490  series title; none without one
//   260  stock types ($b, "[Manufacturer]") and the stock date ($c); only
//        the first 260 is replaced
//   300  extent, other details, dimensions; only the first 300 is replaced
//   306  playing time hhmmss, always written
//   340  format, base, colour method, tint/tone, frame rate, signal type;
//        a second 340 "Sound" for a play speed or Dolby
//
// Values read back from a record carry only their description.

#include <string>

#include "utilities/typed_list.h"

namespace halvex {

class IReelBibFields;
class TMARCRec;

// The format groups the reel fields tell apart (codes of REELBIB_FO).
class TReelFormatGroups {
public:
    static bool IsSound(const std::string& formatCode);
    static bool IsComputerFile(const std::string& formatCode);
    // The film gauges and the film roll "SFF".
    static bool IsFilm(const std::string& formatCode);
};

class TReelBibDateFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    // Positions 06-14 from a stock date: "b" and blanks for none; "s" and a
    // four-digit first date ("1950s" gives "195u"); "m" and two dates.
    static std::string GetDates(const std::string& stockDate);
};

class TReelBibTitleFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
    // "[motion picture]." and the like.
    static std::string GetMediumDesignator(const std::string& formatCode);
};

class TReelBibSeriesFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibPublicationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibPhysDescFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    // Reads sound/silent and colour against REELBIB_SS and REELBIB_CT of
    // the reel value-list file.
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
    // "1 film reel [800] [approx.] :"; empty for a format of no group.
    static std::string GetExtent(const IReelBibFields& fields);
    // Sound/silent, stereo/mono, colour and aspect ratio, ending in " ;".
    static std::string GetOtherDetails(const IReelBibFields& fields);
    // The can size with a full stop, "Cassette" and "Other" in brackets.
    static std::string GetDimensions(const IReelBibFields& fields);
};

class TListHandler {
public:
    // The descriptions of the list's values (IReelBibListValue), ", " between.
    static std::string JoinDescriptions(const IList& list);
};

class TReelBibPlaytimeFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibPhysicalMediumFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

}  // namespace halvex
