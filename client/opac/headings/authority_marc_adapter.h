#pragma once
// Whether an authority record carries notes, and its notes for the cross
// references window. MARC 21: a 6XX with second indicator 9, and 360, 678,
// 680 and 681; UNIMARC (format 5): 300, 305, 310, 320 and 330.

#include <memory>

#include "client/opac/headings/heading_seams.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

class TAuthorityMARCAdapter {
public:
    static bool IsNoteField(const TMARCTag& field);
    static bool IsUNIMARCNoteField(const TMARCTag& field);
    // False for any record but an authority.
    static bool HasNotes(const TMARCRec& record);
    // Each note field in field order: its tag number and its subfield texts
    // joined with blanks.
    static void AddNotes(const TMARCRec& record, IAuthorityNotesReceiver& receiver);
};

// The heading windows' seam (heading_seams.h) over TAuthorityMARCAdapter.
std::shared_ptr<IAuthorityMARCAdapter> CreateAuthorityMARCAdapter();

}  // namespace halvex
