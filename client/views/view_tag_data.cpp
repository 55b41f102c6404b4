/*
 * Copies a tag's number, indicators, type-dependent flags and texts into plain fields once, at
 * construction, so the result needs neither tag nor record afterwards.
 */
#include "client/views/view_tag_data.h"

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {

TString::TString(const TMARCTag& tag) : TagNumber(tag.GetTagNumber()) {
    const TMARCRec* record = tag.GetOwner();
    // A tag without an owner keeps Occurrence 0 and IsBibliographic false.
    if (record) {
        Occurrence = record->GetTagOccurrence(&tag);
        IsBibliographic = record->GetRecordKind() == 0;
    }
    Indicator1 = tag.GetIndicator1();
    Indicator2 = tag.GetIndicator2();
    DisplayText = tag.GetRawData();
    if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag)) {
        HasDisplayType = true;
        DisplayType = typed->GetDisplayType();
    }
    if (const auto* location = dynamic_cast<const TElectronicLocationTag*>(&tag)) {
        IsElectronicLocation = true;
        HasURL = !location->GetURL().empty();
    }
    // Raw tags give their data as the single line, with no code in front, and skip the subfield
    // loop.
    if (dynamic_cast<const TRawTag*>(&tag)) {
        Text = tag.GetData();
        Lines.push_back(Text);
        return;
    }
    // Subfields a "One" and b "Two" give Text "One Two" and Lines "aOne", "bTwo".
    for (int i = 0, n = tag.GetSubfieldCount(); i < n; ++i) {
        const std::string data = tag.GetSubfieldAt(i);
        if (i > 0) Text += ' ';
        Text += data;
        Lines.push_back(std::string(1, tag.GetSubfieldCodeAt(i)) + data);
    }
}

}  // namespace halvex
