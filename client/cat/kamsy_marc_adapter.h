#pragma once
// The levels of an archive record (moving images and sound), named in the
// text of its first 351: accession, reel and title.

namespace halvex {

class TMARCRec;

class TKamsyMARCAdapter {
public:
    static bool IsAccessionLevel(const TMARCRec* record);
    static bool IsReelLevel(const TMARCRec* record);
    static bool IsTitleLevel(const TMARCRec* record);
};

}  // namespace halvex
