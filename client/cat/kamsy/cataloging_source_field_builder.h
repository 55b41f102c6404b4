#pragma once
// The cataloguing source (040) of an archive record: the archive's own
// organisation code as original and transcribing agency, English, and the
// moving-image rules ("amim").

namespace halvex {

class TMARCRec;

// The archive's MARC organisation code; "(XrOmVD)" stands before the record
// ids of the links between levels.
inline constexpr const char* kArchiveOrganisationCode = "XrOmVD";

class TCatalogingSourceFieldBuilder {
public:
    // Only a record without 040 gets one; an existing 040 stays as it is.
    static void Build(TMARCRec& record);
};

}  // namespace halvex
