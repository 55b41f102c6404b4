/*
 * Copies a decoded check-out or check-in reply into a flat GRS-1 tree whose tag numbers the row
 * combiners look up for their columns. The record constructors fill the tree mostly through small
 * helpers; those for text, numbers and dates leave the element out when the reply has no value, so
 * a later lookup finds nothing. Values for which such a gap would lose meaning are written
 * directly instead. The letter type translator stands apart and only turns a number into desk
 * text.
 */
#include "client/circ/desk/circ_result_records.h"

#include "client/circ/desk/circ_desk_texts.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {

namespace {

void PutText(TXarTaggedElement* root, int tag, const std::string& text)
{
    if (!text.empty()) TGRS1TagAdapter::SetValue(ElementValue(text), 4, tag, -1, false, root);
}

// Numbers are written when 0 or more (absent fields read -1).
void PutNumber(TXarTaggedElement* root, int tag, int64_t value)
{
    if (value >= 0) TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(value)), 4, tag, -1, false, root);
}

void PutDate(TXarTaggedElement* root, int tag, TDateTime value)
{
    if (value > 0) TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), 4, tag, -1, false, root);
}

void PutSchema(TXarTaggedElement* root, const char* schema)
{
    // The schema goes under tag type 1, so it cannot collide with the text at tag 1 of type 4.
    TGRS1TagAdapter::SetValue(ElementValue(schema), 1, 1, -1, false, root);
}

}  // namespace

// Accessor numbers and tags differ: GetField(11) lands on tag 6 and GetField(9) on tag 13. The
// check-out combiner switches on these tags, so a tag changed here must change there and in the
// views too.
TCircCheckOutRecord::TCircCheckOutRecord(const TXarCkOutResponse& response)
    : TXarGenericRecord(GRS1RecordSyntax), response_(response)
{
    TXarTaggedElement* root = GetRoot();
    PutSchema(root, kCircCheckOutSchema);
    PutText(root, 1, response.GetText(2));
    PutText(root, 2, response.GetText(3));
    PutText(root, 3, response.GetText(4));
    PutDate(root, 4, response.GetDate(1));
    PutText(root, 5, response.GetText(1));
    PutNumber(root, 6, response.GetField(11));
    PutNumber(root, 7, response.GetField(12));
    // Type 0 is a real transaction type (Regular), which is why the helper tests for 0 or more and
    // not for nonzero.
    PutNumber(root, 8, response.GetField(1));
    PutNumber(root, 9, response.GetField(2));
    PutNumber(root, 10, response.GetField(3));
    PutDate(root, 11, response.GetDate(2));
    PutDate(root, 12, response.GetDate(3));
    PutNumber(root, 13, response.GetField(9));
    PutNumber(root, 14, response.GetField(10));
    PutNumber(root, 15, response.GetField(13));
    PutNumber(root, 16, response.GetField(14));
    // Always written: a view's class column shows -1 for a reply without one.
    TGRS1TagAdapter::SetValue(ElementValue(response.GetField(5)), 4, 17, -1, false, root);
}

std::string TCircCheckOutRecord::GetItemBarcode() const
{
    return TGRS1TagAdapter::GetString("", 4, 5, -1, false, GetRoot());
}

TCircCheckInRecord::TCircCheckInRecord(const TXarCkInResponse& response)
    : TXarGenericRecord(GRS1RecordSyntax), response_(response), fineCents_(response.GetFineAmount())
{
    TXarTaggedElement* root = GetRoot();
    PutSchema(root, kCircCheckInSchema);
    // A reply may come without this part; then tags 1, 2, 5, 10, 11, 14, 15, 16 and 18 are all
    // missing.
    const TXarCircCkinBibInfo* bib = response.BibInfo();
    if (bib) {
        PutText(root, 1, bib->GetAuthor());
        PutText(root, 2, bib->GetCallNumber());
    }
    // Written directly because -1 is a status the combiner gives a text of its own; PutNumber
    // would drop it.
    TGRS1TagAdapter::SetValue(ElementValue(response.GetStatus()), 4, 3, -1, false, root);
    PutDate(root, 4, response.GetCheckOutDate());
    if (bib) PutNumber(root, 5, bib->GetCopyNumber());
    PutDate(root, 6, response.GetDueDate());
    // Tests for nonzero, so a zero fine leaves its cell blank while a negative amount would still
    // be written.
    if (fineCents_ != 0) TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(fineCents_)), 4, 7, -1, false, root);
    PutText(root, 8, response.GetItemBarcode());
    PutNumber(root, 9, response.GetPieces());
    if (bib) {
        PutNumber(root, 10, bib->GetLocation1());
        PutText(root, 11, bib->GetPartTitle());
    }
    PutText(root, 12, response.GetPatronName());
    PutText(root, 13, response.GetPatronBarcode());
    if (bib) {
        PutNumber(root, 14, bib->GetLocation2());
        PutText(root, 15, bib->GetTitle());
        PutText(root, 16, bib->GetUnits());
        TGRS1TagAdapter::SetValue(ElementValue(bib->GetField11()), 4, 18, -1, false, root);
    }
}

std::string TCircCheckInRecord::GetItemBarcode() const
{
    return TGRS1TagAdapter::GetString("", 4, 8, -1, false, GetRoot());
}

int32_t TCircCheckInRecord::GetBibRecordNumber() const
{
    return TGRS1TagAdapter::GetInteger(0, 4, 18, -1, false, GetRoot());
}

// Tag 17 is the class in a check-out record but the row number here. The constructor leaves it
// out, since the combiner does the counting.
void TCircCheckInRecord::SetRowNumber(int32_t row)
{
    TGRS1TagAdapter::SetValue(ElementValue(row), 4, 17, -1, false, GetRoot());
}

std::string TCircLetterTypeTranslator::GetLetterTypeName(int32_t letterType)
{
    // The index is the letter type, so the null slots keep places 4 and 5; without them type 6
    // would no longer find CircObjBill.
    static const char* const keys[] = {"CircObjOther",   "CircObjReview", "CircObjOverdue", "CircObjRecalledOverdue",
                                       nullptr,          nullptr,         "CircObjBill",    "CircObjRecalledBill",
                                       "CircObjRecall",  "CircObjRequest", "CircObjRecallCancel"};
    if (letterType < 0 || letterType > 10 || !keys[letterType]) return std::string();
    return OldMessageText(keys[letterType]);
}

}  // namespace halvex
