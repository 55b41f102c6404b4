/*
 * Fills a target record from a workform without overwriting what the target already says. Fields
 * are paired by tag and by position within the tag, so the second 650 meets the second 650.
 * Missing fields and subfields are added, while data that differs goes into an extra field of the
 * same tag. Control, system and sort fields are kept out on both sides by one shared test.
 */
#include "client/cat/derive/workform_merger.h"

#include <map>
#include <vector>

#include "client/cat/derive/derive_text.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"

namespace halvex {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Control fields, the system tag and the sort field.
bool TakesNoPart(const TMARCTag* tag)
{
    if (tag->GetTagNumber() < 10 || !derive::IsDataField(tag)) return true;
    if (dynamic_cast<const THalvexTag*>(tag) || dynamic_cast<const TOvelSortTag*>(tag)) return true;
    // A 999 may also be an ordinary field; only one whose first subfield a starts with a known
    // marker is left out.
    if (tag->GetTagNumber() != 999 || tag->CountSubfields('a') == 0) return false;
    const std::string marker = tag->GetRawSubfield('a', 0);
    return StartsWith(marker, kHalvexMarker) || StartsWith(marker, kOvelSortMarker);
}

// The fields that take part, by tag, in record order.
std::map<int, std::vector<TMARCTag*>> FieldsByTag(const TMARCRec& record)
{
    // Holds pointers to the record's own tags, so the map must not outlive the record.
    std::map<int, std::vector<TMARCTag*>> fields;
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (TMARCTag* tag = record.GetTag(i); !TakesNoPart(tag)) fields[tag->GetTagNumber()].push_back(tag);
    return fields;
}

// Before the field's first subfield of the code, else before its first
// subfield whose code sorts after it, else at the end.
void AddMissingSubfield(TMARCTag& field, char code, const std::string& data)
{
    int at = field.GetSubfieldCount();
    for (int i = 0; i < field.GetSubfieldCount(); ++i)
        if (field.GetSubfieldCodeAt(i) == code) {
            at = i;
            break;
        }
    // For b in a field with a, c and e the place is before c. Codes are compared as unsigned, so
    // those above 127 sort last.
    if (at == field.GetSubfieldCount())
        for (int i = 0; i < field.GetSubfieldCount(); ++i)
            if (static_cast<unsigned char>(field.GetSubfieldCodeAt(i)) > static_cast<unsigned char>(code)) {
                at = i;
                break;
            }
    field.InsertSubfieldAt(at, std::string(1, code), data);
}

}  // namespace

TMARCTag* TRecordWorkformMerger::Merge(bool copyLevel)
{
    if (!workform_ || !target_) return nullptr;
    // Copying the level alone does not count as a change, so the result can still be nullptr.
    if (copyLevel) TMARCGeneralAdapter::SetBibLevel(*target_, TMARCGeneralAdapter::GetBibLevel(*workform_));
    TMARCTag* first = nullptr;
    auto changed = [&first](TMARCTag* tag) {
        if (!first) first = tag;
    };
    // Counterparts are the target's fields as they stood before the merge,
    // so fields added on the way do not shift the pairing of later ones.
    const std::map<int, std::vector<TMARCTag*>> counterparts = FieldsByTag(*target_);
    std::map<int, int> ordinals;
    for (int i = 0; i < workform_->GetTagCount(); ++i) {
        const TMARCTag* field = workform_->GetTag(i);
        if (TakesNoPart(field)) continue;
        const int number = field->GetTagNumber();
        const int ordinal = ordinals[number]++;
        const auto found = counterparts.find(number);
        // With two 650s in the workform and one in the target, the first is compared and the
        // second is copied whole.
        if (found == counterparts.end() || static_cast<int>(found->second.size()) <= ordinal) {
            std::unique_ptr<TMARCTag> copy = field->Clone();
            changed(target_->InsertTagObject(std::move(copy)));
            continue;
        }
        TMARCTag* counterpart = found->second[static_cast<size_t>(ordinal)];
        TMARCTag* differences = nullptr;
        std::map<char, int> occurrences;
        for (int s = 0; s < field->GetSubfieldCount(); ++s) {
            const char code = field->GetSubfieldCodeAt(s);
            const int occurrence = occurrences[code]++;
            const std::string data = field->GetRawSubfieldAt(s);
            if (counterpart->CountSubfields(code) <= occurrence) {
                AddMissingSubfield(*counterpart, code, data);
                changed(counterpart);
                continue;
            }
            // An empty workform subfield does not compete with existing data; a subfield the
            // target lacks was already added above, even when empty.
            if (data.empty() || data == counterpart->GetRawSubfield(code, occurrence)) continue;
            // One extra field collects all differences of a pair. With Paris in the target's 260
            // and London in the workform's, Paris stays and a new 260 holds London.
            if (!differences) {
                differences = target_->InsertTag(field->GetTagCode(), field->GetIndicators(), "");
                derive::AppendSubfield(*differences, code, data);
                changed(differences);
            } else {
                differences->InsertSubfieldInOrder(code, data);
            }
        }
    }
    // The first field added or extended, or nullptr when the merge changed none.
    return first;
}

}  // namespace halvex
