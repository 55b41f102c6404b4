#include "client/protocol/records/tag_factory.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {

constexpr std::string_view kDataField = "TMARCDataFieldTag";
constexpr std::string_view kRawTag = "TRawTag";
constexpr std::string_view kElectronicLocation = "TElectronicLocationTag";
// The content that marks a link to the record's object in the digital-object repository.
constexpr std::string_view kFenraLinkStart = "1 \x1F" "iFENRA\x1F" "w";

std::vector<TMARCTagClass>& Registry() {
    static std::vector<TMARCTagClass> classes = {&TMARCDataFieldTag::ClassInfo, &TRawTag::ClassInfo,
                                                 &TRawTypeDisplayedTag::ClassInfo};
    return classes;
}

bool OneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The record's first 856 with first indicator 1 already links a repository object.
bool HasFenraObject(const TMARCRec& record) {
    const TMARCTag* tag = record.FindTagByIndicator1(856, "1", 0);
    if (!tag || dynamic_cast<const TRawTag*>(tag)) return false;
    return tag->GetSubfield('i', 0) == "FENRA" && !tag->GetSubfield('w', 0).empty();
}

}  // namespace

std::string_view TMARCTagFactory::GetTagClassName(const TMARCRec* record, int n, const std::string& content) {
    const bool has = record != nullptr;
    const int k = has ? record->GetRecordKind() : -1;
    const int f = has ? record->GetRecordFormat() : -1;
    const bool unimarc = f == kFormatUNIMARCWithMARC21Auth || f == kFormatUNIMARCWithUNIMARCAuth;

    if (OneOf(n, {1, 2, 3, 5, 9})) return kRawTag;
    if (n == 4) return "TParentBibIdTag";
    if (n == 6) return !has || (k == kRecordKindBib && !OneOf(f, {2, 4, 5})) ? "TSpecialTyped006Tag" : kRawTag;
    if (n == 7) {
        const bool special = !has || (OneOf(k, {0, 2, 4, 5}) && f != kFormatCATMARC && !(unimarc && k == 0));
        return special ? "TSpecialTyped007Tag" : kRawTag;
    }
    if (n == 8) {
        if (has && unimarc && OneOf(k, {0, 1})) return kRawTag;
        return has && k == kRecordKindPatron ? "T008PatronTag" : "T008Tag";
    }
    if (n == 22) return has && f == kFormatMARC21ISSN ? "TISSNTag" : kDataField;
    if (OneOf(n, {36, 320, 321, 327, 334, 335, 337, 345, 488}) || InRange(n, 316, 318))
        return has && unimarc && k == kRecordKindBib ? kElectronicLocation : kDataField;
    if (OneOf(n, {100, 105, 106, 110, 120, 121, 123, 126, 130, 135, 140, 141, 150, 154}) || InRange(n, 115, 117)) {
        if (!(has && unimarc && OneOf(k, {0, 1}))) return kDataField;
        if (record->IsAuthority() && f == kFormatUNIMARCWithUNIMARCAuth && OneOf(n, {100, 106, 120, 123, 150, 154}))
            return "TUNIMARCAuthTag";
        return n == 123 ? kDataField : "TUNIMARC1xxTag";
    }
    if (n == 271) return has && k == kRecordKindPatron ? kElectronicLocation : kDataField;
    if (OneOf(n, {505, 514, 520, 530, 545, 552, 555})) return has && k == kRecordKindBib ? kElectronicLocation : kDataField;
    if (n == 583) return has && OneOf(k, {0, 2}) ? kElectronicLocation : kDataField;
    if (n == 670 || n == 678) return has && k == kRecordKindAuthority ? kElectronicLocation : kDataField;
    if (n == 856) {
        if (!has) return kDataField;
        if (k == kRecordKindBib && content.compare(0, kFenraLinkStart.size(), kFenraLinkStart) == 0 &&
            !HasFenraObject(*record))
            return "TFenraDigitalContentTag";
        return OneOf(k, {0, 1, 2, 4}) ? kElectronicLocation : kDataField;
    }
    if (n == 880) return "TAltGraphicsTag";
    if (n == 999) {
        if (content.find("OVELSORT") != std::string::npos) return "TOvelSortTag";
        if (content.find("HALVEX") != std::string::npos) return "THalvexTag";
        return kDataField;
    }
    return kDataField;
}

TMARCTagClass TMARCTagFactory::GetTagClass(const TMARCRec* record, int tagNumber, const std::string& content) {
    if (TMARCTagClass cls = FindTagClass(GetTagClassName(record, tagNumber, content))) return cls;
    return InRange(tagNumber, 1, 9) ? &TRawTag::ClassInfo : &TMARCDataFieldTag::ClassInfo;
}

std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTagFromText(TMARCRec* record, int tagNumber,
                                                             const std::string& fieldData) {
    auto tag = GetTagClass(record, tagNumber, fieldData)->Create(record);
    tag->SetTagNumber(tagNumber);
    if (auto* displayed = dynamic_cast<TRawTypeDisplayedTag*>(tag.get())) {
        displayed->SetDisplayType(fieldData.empty() ? 'a' : fieldData[0]);
        displayed->SetData(fieldData.empty() ? std::string() : fieldData.substr(1));
        return tag;
    }
    if (dynamic_cast<TRawTag*>(tag.get())) {
        tag->SetData(fieldData);
        return tag;
    }
    const std::size_t length = fieldData.size();
    std::size_t p = 0;
    if (fieldData.empty() || fieldData[0] == kSubfieldMark) {
        tag->SetIndicators("");
    } else {
        tag->SetIndicators(fieldData.substr(0, 2));
        p = 2;
    }
    // Content without a delimiter becomes subfield a; a delimiter with no
    // code after it ends the field.
    while (p < length) {
        char code = 'a';
        std::size_t start = p;
        if (fieldData[p] == kSubfieldMark) {
            if (p + 1 >= length) break;
            code = fieldData[p + 1];
            start = p + 2;
        }
        std::size_t end = fieldData.find(kSubfieldMark, start);
        if (end == std::string::npos) end = length;
        tag->InsertSubfieldAt(tag->GetSubfieldCount(), std::string(1, code),
                              tag->CleanText(fieldData.substr(start, end - start)));
        p = end;
    }
    return tag;
}

std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTag(TMARCRec* record, int tagNumber, const std::string& data,
                                                     const std::string& indicators) {
    auto tag = GetTagClass(record, tagNumber, data)->Create(record);
    tag->SetTagNumber(tagNumber);
    if (auto* displayed = dynamic_cast<TRawTypeDisplayedTag*>(tag.get()))
        displayed->SetDisplayType(indicators.empty() ? ' ' : indicators[0]);
    else if (!dynamic_cast<TRawTag*>(tag.get()))
        tag->SetIndicators(indicators);
    tag->SetData(data);
    return tag;
}

void TMARCTagFactory::RegisterTagClass(TMARCTagClass cls) {
    HX_ASSERT(cls && cls->Create, "TMARCTagFactory: nil tag class");
    auto& classes = Registry();
    for (auto& existing : classes) {
        if (existing->Name == cls->Name) {
            existing = cls;
            return;
        }
    }
    classes.push_back(cls);
}

void TMARCTagFactory::ClearRegisteredTagClasses() { Registry().clear(); }

TMARCTagClass TMARCTagFactory::FindTagClass(std::string_view name) {
    for (TMARCTagClass cls : Registry())
        if (cls->Name == name) return cls;
    return nullptr;
}

}  // namespace halvex
