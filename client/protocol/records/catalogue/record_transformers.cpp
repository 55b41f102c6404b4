/*
 * Writes the fields that tie a newly started record to the record it came from. The holdings
 * transform runs the child one first and then turns matching 891 fields of the source into
 * captions. The sibling transform passes on a link that is already made, while the note transforms
 * take nothing from the source and key the target by a number given at construction.
 */
#include "client/protocol/records/catalogue/record_transformers.h"

#include <cstdio>

#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {

// The connection a record belongs to: its owner, through the records that
// contain it (a holdings record inside an OPAC record).
TObject* ConnectionOwner(const TXarRecord* record)
{
    // A record's owner may be another record, so the walk goes up to the first owner that is not
    // one; that is null when the outermost record has no owner.
    TObject* owner = record->GetOwner();
    // The bound ends a ring of records that own each other; the result is then nullptr and the
    // target keeps its owner.
    for (int depth = 0; depth < 100; ++depth) {
        const auto* containing = dynamic_cast<const TXarRecord*>(owner);
        if (!containing) return owner;
        owner = containing->GetOwner();
    }
    return nullptr;
}

void TakeConnection(TMARCRec* source, TMARCRec* target)
{
    if (TObject* connection = ConnectionOwner(source)) target->SetOwner(connection);
}

// The data into the target's first 004, which is added at its place when missing.
void WriteLink(TMARCRec* target, const std::string& data)
{
    if (TMARCTag* link = target->FindTag(4, 0)) link->SetData(data);
    else target->InsertTag("004", "", data);
}

void ClearSubfields(TMARCTag* field)
{
    // From the end, since each deletion shifts the later subfields down and a forward loop would
    // skip some.
    for (int i = field->GetSubfieldCount() - 1; i >= 0; --i) field->DeleteSubfieldAt(i);
}

}  // namespace

void TBibSiblingTransformer::Transform(TMARCRec* source, TMARCRec* target)
{
    if (!source || !target) return;
    TakeConnection(source, target);
    if (const TMARCTag* link = source->FindTag(4, 0)) WriteLink(target, link->GetData());
}

void TBibChildTransformer::Transform(TMARCRec* source, TMARCRec* target)
{
    if (!source || !target) return;
    TakeConnection(source, target);
    // The connection is already taken here, so a source without 001 still passes that on.
    const TMARCTag* control = source->FindTag(1, 0);
    if (!control) return;
    std::string link = control->GetData();
    // The target's own FRBR mark is read here, so it must be in place before the transform.
    if (childLevel_ != -1 && !TFRBRMARCAdapter::IsFRBRRecord(target)) link += " " + std::to_string(childLevel_);
    WriteLink(target, link);
}

void TBibHoldingsTransformer::Transform(TMARCRec* source, TMARCRec* target)
{
    if (!source || !target) return;
    TBibChildTransformer::Transform(source, target);
    for (int n = 0; n < source->CountTags(891); ++n) {
        const TMARCTag* pattern = source->FindTag(891, n);
        if (pattern->CountSubfields('9') == 0 || pattern->GetRawSubfield('9', 0) != "853") continue;
        // A clone, so that the source keeps its $9. Only the first $9 is removed; a later one is
        // copied along.
        std::unique_ptr<TMARCTag> copy = pattern->Clone();
        copy->DeleteSubfield('9', 0);
        TMARCTag* captions = target->InsertTag("853", copy->GetIndicators(), "");
        ClearSubfields(captions);
        // As the field's text form, which drops the non-filing marks.
        for (int i = 0; i < copy->GetSubfieldCount(); ++i)
            captions->InsertSubfieldAt(captions->GetSubfieldCount(), std::string(1, copy->GetSubfieldCodeAt(i)),
                                       RemoveNonFilingMarks(copy->GetRawSubfieldAt(i)));
    }
}

std::string NoteKey(const std::string& prefix, int64_t recordNumber)
{
    char digits[32];
    // The precision pads with zeros and never cuts: 42 gives 000000042, 1234567890 stays whole.
    std::snprintf(digits, sizeof digits, "%.9lld", static_cast<long long>(recordNumber));
    return prefix + digits;
}

void TNoteTransformer::Transform(TMARCRec* source, TMARCRec* target)
{
    if (!source || !target) return;
    SetNoteLink(target);
}

void TNoteTransformer::WriteNoteKey(TMARCRec* target, const std::string& prefix) const
{
    const std::string key = NoteKey(prefix, recordNumber_);
    TMARCTag* field = target->FindTag(35, 0);
    if (!field) {
        target->AppendTag("035", "  ", "");
        field = target->FindTag(35, 0);
    }
    // The indicators and later 035 fields stay as they are.
    ClearSubfields(field);
    field->InsertSubfieldAt(0, "a", key);
}

void TItemNoteTransformer::SetNoteLink(TMARCRec* target) { WriteNoteKey(target, "OVELNOTEI"); }
void THoldingsNoteTransformer::SetNoteLink(TMARCRec* target) { WriteNoteKey(target, "OVELNOTEH"); }

}  // namespace halvex
