#pragma once
// The lines of the List of Headings: the text of a heading by the OPAC
// settings (heading-type text, authority source, subject source, the other
// language's form), its hit count and its picture.

#include <string>

namespace halvex {

class TXarHeadingRecord;

struct THeadingLineSettings {
    bool ShowBlindReferences = false;
    bool ShowHeadingTypes = false;
    bool ShowAuthoritySource = false;
    // The multilingual subject headings flag.
    bool MultiLingual = false;
};

// The pictures of the heading list, by their index.
enum class THeadingPicture { None = -1, Notes = 0, SeeAlso = 1, See = 2, NotesSeeAlso = 3 };

// " [key title]" and the like for the first character of a heading-type
// code; empty for other codes.
std::string TitleTypeText(char code);
std::string HeadingText(const TXarHeadingRecord& record, int useAttribute, const THeadingLineSettings& settings);
THeadingPicture HeadingPictureOf(const TXarHeadingRecord& record);
// Empty for a see-only heading.
std::string HitsText(const TXarHeadingRecord& record);
// Whether the heading has notes or see-also notes (blanks do not count).
bool HasHeadingNotes(const TXarHeadingRecord& record);

}  // namespace halvex
