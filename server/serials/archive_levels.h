#pragma once
// The film archive's records at its five levels, linked the way the
// archive links them: an accession (what came in), its reels (787 to the
// accession and to the title), the title the reels carry, the reel
// holdings of a reel (004 to the reel, leader/17 "1") and a viewing copy of
// the title (004 to the title, leader/17 "u"). Beside them three records
// for the order in which the levels are told apart.

#include <cstdint>

#include "server/catalogue.h"

namespace halvex::server {

struct TDemoArchiveLevels {
    int64_t Accession = -1;
    int64_t Reel = -1;              // 35mm film, with its 852 location
    int64_t ReelWithoutLocation = -1;  // VHS, no 852
    int64_t Title = -1;
    int64_t ReelHoldings = -1;      // holdings record of Reel
    int64_t ViewingHoldings = -1;   // holdings record of Title
    int64_t ReelAndAccession = -1;  // one 351 with the reel and the accession texts: an accession
    int64_t SecondTitle351 = -1;    // the title text only in the second 351: no level
    int64_t TitleWithLevel1 = -1;   // leader/17 "1" and a title 351: a title
    // An accession saved for depositor kDemoDepositor: three titles, two
    // formats (16mm film and VHS), its copy issued "yes(note)".
    int64_t Deposit = -1;
    // Titles no reel carries yet, for a reel window to have dropped on it.
    int64_t PierOpeningTitle = -1;
    int64_t LifeboatDayTitle = -1;
    // A 16mm film reel of the accession without holdings yet: two 007s (the
    // film's first), its reel number in an 852 with a part.
    int64_t ReelForHoldings = -1;
    // A viewing copy of the pier opening title bound with the film reel:
    // 901 $a the reel's number, $b its item's barcode; no end number.
    int64_t BoundViewingCopy = -1;
};

// The archive profile's depositor (a vendor of its parameter 10050) of the
// demo deposit.
inline constexpr int64_t kDemoDepositor = 301;

TDemoArchiveLevels AddDemoArchiveLevels(TCatalogue& catalogue);

}  // namespace halvex::server
