#pragma once
// The display order of a record's fields: the order its sort tag (the
// OVELSORT 999) names, with the fields it does not name put before the first
// listed field of a higher number, and linked 880 fields next to their
// fields when the cataloguing setting "Display880TagOption" is on. The
// setting "IgnoreOvelSORTTag" keeps the record's own order.
//
// A sort text is either fixed (five characters per entry: tag number and a
// two-digit occurrence, "24500"), or separated by "*" (tag number followed by
// the occurrence, "2450*1001*6500"). Occurrences count from 0.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TMARCRec;
class TMARCTag;
class TOvelSortTag;

inline constexpr const char* kSortTagMalformedText = "OVEL Sort Tag is improperly formed.";

class TOvelSortAdapter {
public:
    TOvelSortAdapter() = delete;

    static TOvelSortTag* FindSortTag(const TMARCRec& record);
    // Tags already in the list stay where they are and are not added again.
    // A malformed sort text raises Exception kSortTagMalformedText (a fixed
    // occurrence that is not a number EConvertError); the list then holds
    // what was added before.
    static void GetTagsInSortOrder(const TMARCRec& record, std::vector<TMARCTag*>& list);
    // The index of the first tag with a higher number; the count when none.
    static int FindInsertPosition(int tagNumber, const std::vector<TMARCTag*>& list);
    // The 880 fields linked to a tag numbered 10 to 998 with a subfield 6,
    // only while "Display880TagOption" is on; none already listed is added.
    static void AddLinked880Tags(const TMARCRec& record, const TMARCTag* tag, std::vector<TMARCTag*>& list);
};

// Text keys, each with a list of objects; the dictionary owns the lists.
class TDictionary : public TObject {
public:
    using TValueList = std::vector<std::shared_ptr<IInterface>>;

    void Add(const std::string& key, std::unique_ptr<TValueList> list);
    // The list stored with the first equal key; nullptr when none.
    TValueList* Find(const std::string& key) const;
    void Clear();
    const std::vector<std::string>& GetKeys() const { return keys_; }

private:
    std::vector<std::string> keys_;
    std::vector<std::unique_ptr<TValueList>> values_;
};

}  // namespace halvex
