/*
 * Runs the data-field subfields of one record through a converter's mapping, after checks that
 * return early and leave the record untouched. The result keeps three outcomes apart: nothing to
 * do, a mapping that failed to load, and a conversion with its count of unmapped bytes.
 */
#include "client/charset/record_converter.h"

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/charset_table.h"

namespace halvex {

TRecordConversion ConvertRecord(TUTF8Converter& converter, int number, bool toUTF8, TMARCRec* record) {
    TRecordConversion result;
    if (!record || number == TCharSetConverter::kUTF8) return result;
    const std::string name = TCharSetConverter::GetCharacterSetName(number);
    if (name.empty() || TCharSetConverter::GetMappingFile(number, toUTF8).empty()) return result;
    // Asked once per record: a mapping that fails is not cached, so asking
    // per subfield would repeat its error box for every subfield.
    if (!converter.GetMapper(name, toUTF8)) {
        result.MappingFailed = true;
        return result;
    }

    // The converter's count runs on across records, so the difference is this record's share: 5
    // before and 7 after give 2.
    const std::size_t unmappedBefore = converter.GetUnmappedCount();
    for (int t = 0; t < record->GetTagCount(); ++t) {
        TMARCTag* tag = record->GetTag(t);
        if (!tag || dynamic_cast<TRawTag*>(tag)) continue;
        for (int s = 0; s < tag->GetSubfieldCount(); ++s) {
            const std::string text = tag->GetRawSubfieldAt(s);
            std::string mapped = converter.ConvertText(number, toUTF8, text);
            // Unchanged texts are not written back. The setter addresses a subfield by code and
            // occurrence, not by its index.
            if (mapped != text)
                tag->SetRawSubfield(tag->GetSubfieldCodeAt(s), tag->GetSubfieldOccurrence(s), mapped);
        }
    }
    result.Converted = true;
    result.UnmappedBytes = converter.GetUnmappedCount() - unmappedBefore;
    // Also reached when no text changed, so a plain ASCII record is marked as UTF-8 too.
    if (toUTF8) record->SetCharacterCoding("UTF-8");
    return result;
}

}  // namespace halvex
