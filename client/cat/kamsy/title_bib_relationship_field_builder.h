#pragma once
// The links between an archive title and the reels that carry it: 787
// "1 " with $7 "nngm", $g "Reel" in a title record or "Title" in a reel
// record, $t the linked record's title and $w "(XrOmVD)" and its control
// number. Nothing here deletes a 787; a link added twice is there twice.
//
// The updates a link sends to the server report to a messages window, one
// for the whole call, which shows itself once it holds messages.

#include <string>
#include <vector>

namespace halvex {

class TConnection;
class TMARCRec;

class TTitleBibRelationshipFieldBuilder {
public:
    // The title record gets a link to the reel (its first 245 $a and its
    // control number); nothing without a reel record.
    static void WriteField(TMARCRec* record, const TMARCRec* reelRecord);
    // Nothing without a record.
    static void AddReelLink(TMARCRec* record, const std::string& reelTitle, const std::string& reelId);
    // With updateOnServer the reel record then replaces the stored one on
    // its connection (nothing is sent for a record of no connection).
    static void AddTitleLink(TMARCRec& reelRecord, const std::string& titleText, const std::string& titleId,
                             bool updateOnServer);
    // Each title named by its record key is fetched, given the reel's link
    // and replaced on the server, in order; a title that cannot be fetched
    // or replaced does not stop the others.
    static void LinkTitlesToReel(const std::vector<std::string>& titleKeys, const std::string& reelTitle,
                                 const std::string& reelId, TConnection* connection);
};

}  // namespace halvex
