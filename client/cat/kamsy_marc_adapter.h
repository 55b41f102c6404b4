#pragma once
// The archive's records (moving images and sound): their levels, named in
// the text of the first 351 (accession, reel, title) or by leader/17 for
// the two holdings levels ("1" reel holdings, "u" viewing copies), and the
// text routines every archive field builder shares: full stops, brackets,
// initial articles and the pieces of the shelf mark in 852 $j
// ("status / format / location / end number").

#include <string>

namespace halvex {

class TMARCRec;

class TKamsyMARCAdapter {
public:
    // Case-sensitive, anywhere in the first 351's data; false without one.
    static bool IsAccessionLevel(const TMARCRec* record);
    static bool IsReelLevel(const TMARCRec* record);
    static bool IsTitleLevel(const TMARCRec* record);
    // Leader/17; a leader shorter than 18 characters is neither.
    static bool IsEncodingLevel1(const TMARCRec* record);
    static bool IsEncodingLevelUnknown(const TMARCRec* record);

    // A non-empty text that does not end in "." gets one.
    static void AddFullStop(std::string& text);
    // One final "." goes.
    static void RemoveFullStop(std::string& text);
    // "[" before and "]" after a non-empty text, where missing.
    static void AddBrackets(std::string& text);
    // A leading "[", then a final "]".
    static void RemoveBrackets(std::string& text);
    // The first occurrence of part, wherever it stands.
    static void RemoveText(const std::string& part, std::string& text);

    // The "/"-separated pieces of $j of the first 852: the archive status and
    // the reel format trimmed, the location and the end number as they stand;
    // empty without 852, $j or the piece.
    static std::string GetShelfMarkPart1(const TMARCRec* record);
    static std::string GetShelfMarkPart2(const TMARCRec* record);
    static std::string GetShelfMarkPart3(const TMARCRec* record);
    static std::string GetShelfMarkPart4(const TMARCRec* record);
    // $3 of the first 852 (the part number).
    static std::string GetMaterialsSpecified(const TMARCRec* record);

    // The non-filing characters of a title's initial article: 2 for "A " and
    // "Y ", 3 for "An " and "Yr ", 4 for "The ", else 0 (case-sensitive).
    static int GetNonfilingCount(const std::string& title);
};

}  // namespace halvex
