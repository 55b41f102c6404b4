#pragma once
// UNIMARC authority tags to the bibliographic tags a heading goes to.

namespace halvex {

class TAuthorityTagMapper {
public:
    // The bibliographic tag for an authority tag of the given bibliographic
    // level; the tag itself when the level has no mapping for it.
    static int Map(int tagNumber, char bibLevel);
};

}  // namespace halvex
