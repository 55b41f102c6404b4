/*
 * Picks the note fields out of an authority record and hands them to a receiver. One predicate
 * chooses the tag list by the record's format, and both the yes/no check and the listing go
 * through it, so a record said to have notes yields at least one. The interface class holds no
 * state and forwards to the static methods, and the factory at the end is the way to get it.
 */
#include "client/opac/headings/authority_marc_adapter.h"

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

bool IsNoteOf(const TMARCRec& record, const TMARCTag& field)
{
    return record.GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth ? TAuthorityMARCAdapter::IsUNIMARCNoteField(field)
                                                                       : TAuthorityMARCAdapter::IsNoteField(field);
}

class TAuthorityNotesAdapter : public IAuthorityMARCAdapter {
public:
    bool HasNotes(const TMARCRec& record) override { return TAuthorityMARCAdapter::HasNotes(record); }
    void AddNotes(const TMARCRec& record, IAuthorityNotesReceiver& receiver) override
    {
        TAuthorityMARCAdapter::AddNotes(record, receiver);
    }
};

}  // namespace

bool TAuthorityMARCAdapter::IsNoteField(const TMARCTag& field)
{
    const int tag = field.GetTagNumber();
    // A 650 with second indicator 9 is a note and a 650 with 0 is not; the tags below count with
    // any indicators.
    if (tag >= 600 && tag <= 699 && field.GetIndicator2() == "9") return true;
    return tag == 360 || tag == 678 || tag == 680 || tag == 681;
}

bool TAuthorityMARCAdapter::IsUNIMARCNoteField(const TMARCTag& field)
{
    const int tag = field.GetTagNumber();
    return tag == 300 || tag == 305 || tag == 310 || tag == 320 || tag == 330;
}

bool TAuthorityMARCAdapter::HasNotes(const TMARCRec& record)
{
    if (record.GetRecordKind() != kRecordKindAuthority) return false;
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (const TMARCTag* field = record.GetTag(i); field && IsNoteOf(record, *field)) return true;
    return false;
}

void TAuthorityMARCAdapter::AddNotes(const TMARCRec& record, IAuthorityNotesReceiver& receiver)
{
    if (record.GetRecordKind() != kRecordKindAuthority) return;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* field = record.GetTag(i);
        // GetTag may give null, so the test on field must come before IsNoteOf dereferences it.
        if (field && IsNoteOf(record, *field)) receiver.AddNote(field->GetTagNumber(), field->GetLetterSubfieldsText());
    }
}

std::shared_ptr<IAuthorityMARCAdapter> CreateAuthorityMARCAdapter()
{
    return std::make_shared<TAuthorityNotesAdapter>();
}

}  // namespace halvex
