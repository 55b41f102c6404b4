/*
 * Trims text and reads or writes single subfields for the record-deriving code. A missing tag, a
 * control field or an absent subfield reads as empty text, so callers can nest the lookups without
 * checks of their own.
 */
#include "client/cat/derive/derive_text.h"

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex::derive {

std::string TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of blanks only has no first position, and substr from npos would throw.
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool EndsWithAny(std::string_view text, std::string_view characters)
{
    // The last character itself must match: a blank after the mark hides it, and empty text
    // matches nothing.
    return !text.empty() && characters.find(text.back()) != std::string_view::npos;
}

bool IsDataField(const TMARCTag* tag) { return tag && InheritsFrom(tag->GetClass(), "TMARCDataFieldTag"); }

std::string Subfield(const TMARCTag* tag, char code, int occurrence)
{
    if (!IsDataField(tag) || tag->CountSubfields(code) <= occurrence) return "";
    return tag->GetSubfield(code, occurrence);
}

TMARCTag* FirstTagIn(const TMARCRec& record, int first, int last)
{
    // Record order decides, not the lowest number, and control fields count too, so callers that
    // need subfields check the result with IsDataField.
    for (int i = 0; i < record.GetTagCount(); ++i) {
        TMARCTag* tag = record.GetTag(i);
        if (tag->GetTagNumber() >= first && tag->GetTagNumber() <= last) return tag;
    }
    return nullptr;
}

void AppendSubfield(TMARCTag& tag, char code, const std::string& data)
{
    tag.InsertSubfieldAt(tag.GetSubfieldCount(), std::string(1, code), data);
}

void SetFirstSubfield(TMARCTag& tag, char code, const std::string& data)
{
    if (tag.CountSubfields(code) > 0) tag.SetSubfield(code, 0, data);
    else tag.InsertSubfieldInOrder(code, data);
}

}  // namespace halvex::derive
