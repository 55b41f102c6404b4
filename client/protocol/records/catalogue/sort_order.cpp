/*
 * Lists a record's fields in display order, as pointers to tags that the record keeps. The sort
 * text is read first and the fields it names are listed in that order, then the fields left over
 * are put in by number. Without a sort tag, or with the ignore setting on, one pass in record
 * order replaces both steps. A membership check before each addition keeps a field from being
 * listed twice, also when the caller's list is not empty. The dictionary at the end is independent
 * of the sorting.
 */
#include "client/protocol/records/catalogue/sort_order.h"

#include <algorithm>

#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

bool Listed(const std::vector<TMARCTag*>& list, const TMARCTag* tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}

bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void Malformed() { throw Exception(kSortTagMalformedText); }

void AppendWithLinks(const TMARCRec& record, TMARCTag* tag, std::vector<TMARCTag*>& list) {
    // The tag is null when the record lacks the named occurrence. It may be listed already as an
    // 880 linked to an earlier field, or because the text names it twice.
    if (!tag || Listed(list, tag)) return;
    list.push_back(tag);
    TOvelSortAdapter::AddLinked880Tags(record, tag, list);
}

void AppendNamed(const TMARCRec& record, const std::string& tagNumber, int occurrence,
                 std::vector<TMARCTag*>& list) {
    AppendWithLinks(record, record.FindTag(std::stoi(tagNumber), occurrence), list);
}

void ReadSeparated(const TMARCRec& record, const std::string& text, std::vector<TMARCTag*>& list) {
    const std::size_t length = text.size();
    std::size_t pos = 0;
    // A single character left over ends the reading quietly: 2450* and 2450*1 both name only the
    // first 245.
    while (pos + 1 < length) {
        if (pos + 3 > length) Malformed();
        const std::string tagNumber = text.substr(pos, 3);
        if (!IsNumber(tagNumber)) return;
        pos += 3;
        // A star right behind the tag number raises, as in 245*; at the end of the text the
        // occurrence may be missing, and the entry is then skipped.
        if (pos < length && text[pos] == '*') Malformed();
        const std::size_t star = text.find('*', pos);
        const std::string occurrence = text.substr(pos, star == std::string::npos ? std::string::npos : star - pos);
        // Occurrences past what a tag count can be are no tag of the record.
        if (IsNumber(occurrence) && occurrence.size() < 9) AppendNamed(record, tagNumber, std::stoi(occurrence), list);
        pos = star == std::string::npos ? length : star + 1;
    }
}

void ReadFixed(const TMARCRec& record, const std::string& text, std::vector<TMARCTag*>& list) {
    const std::size_t length = text.size();
    for (std::size_t pos = 0; pos + 1 < length; pos += 5) {
        if (pos + 3 > length) Malformed();
        const std::string tagNumber = text.substr(pos, 3);
        if (!IsNumber(tagNumber)) return;
        if (pos + 5 > length) Malformed();
        AppendNamed(record, tagNumber, ParseTagNumber(text.substr(pos + 3, 2)), list);
    }
}

}  // namespace

TOvelSortTag* TOvelSortAdapter::FindSortTag(const TMARCRec& record) {
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (auto* tag = dynamic_cast<TOvelSortTag*>(record.GetTag(i))) return tag;
    return nullptr;
}

void TOvelSortAdapter::GetTagsInSortOrder(const TMARCRec& record, std::vector<TMARCTag*>& list) {
    const TOvelSortTag* sortTag = FindSortTag(record);
    if (!sortTag || TCatalogingRegistryInterface().GetIgnoreOvelSORTTag()) {
        for (int i = 0; i < record.GetTagCount(); ++i) AppendWithLinks(record, record.GetTag(i), list);
        return;
    }
    const std::string text = sortTag->GetSortOrder();
    // Without a star the length decides: 6500024500 is read as 65000 and 24500, but 2450, with
    // four characters, as a separated entry. An empty text counts as fixed and names nothing, so
    // the fields then come out by number.
    if (text.find('*') != std::string::npos || text.size() % 5 != 0) ReadSeparated(record, text, list);
    else ReadFixed(record, text, list);
    for (int i = 0; i < record.GetTagCount(); ++i) {
        TMARCTag* tag = record.GetTag(i);
        if (Listed(list, tag)) continue;
        // Unnamed fields of one number keep their record order. With 650 and 245 listed, a first
        // 100 goes to index 0 and a second to index 1, both ahead of the 650.
        list.insert(list.begin() + FindInsertPosition(tag->GetTagNumber(), list), tag);
    }
}

int TOvelSortAdapter::FindInsertPosition(int tagNumber, const std::vector<TMARCTag*>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetTagNumber() > tagNumber) return static_cast<int>(i);
    return static_cast<int>(list.size());
}

void TOvelSortAdapter::AddLinked880Tags(const TMARCRec& record, const TMARCTag* tag, std::vector<TMARCTag*>& list) {
    if (!dynamic_cast<const TMARCDataFieldTag*>(tag) || tag->GetTagNumber() < 10 || tag->GetTagNumber() > 998) return;
    if (tag->CountSubfields('6') == 0 || !TCatalogingRegistryInterface().GetDisplay880TagOption()) return;
    // Collected apart from the caller's list, so that fields already listed there can be left out.
    std::vector<TMARCTag*> linked;
    TMARCGeneralAdapter::AddLinked880Tags(&record, tag, linked);
    for (TMARCTag* candidate : linked)
        if (!Listed(list, candidate)) list.push_back(candidate);
}

void TDictionary::Add(const std::string& key, std::unique_ptr<TValueList> list) {
    // Both vectors grow together, so one index serves key and list; an equal key is stored again,
    // not merged.
    keys_.push_back(key);
    values_.push_back(std::move(list));
}

TDictionary::TValueList* TDictionary::Find(const std::string& key) const {
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    // The pointer stays good while more lists are added, as each list has its own allocation;
    // Clear ends it.
    return it == keys_.end() ? nullptr : values_[static_cast<std::size_t>(it - keys_.begin())].get();
}

void TDictionary::Clear() {
    keys_.clear();
    values_.clear();
}

}  // namespace halvex
