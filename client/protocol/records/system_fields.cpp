#include "client/protocol/records/system_fields.h"

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/tag_factory.h"

namespace halvex {

namespace {

constexpr std::size_t kHalvexLength = 6;    // "HALVEX"
constexpr std::size_t kOvelSortLength = 8;  // "OVELSORT"
constexpr std::size_t kOvelFFLength = 25;
constexpr std::size_t kBibLevelPosition = 12;  // of the system data, from 1

std::shared_ptr<ILoadOptionsBuilder>& Builder() {
    static std::shared_ptr<ILoadOptionsBuilder> builder;
    return builder;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimRight(std::string text) {
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

bool IsDataField(const TMARCTag* tag) { return dynamic_cast<const TMARCDataFieldTag*>(tag) != nullptr; }

// Subfield a of a data field; "" for a control field.
std::string SubfieldA(const TMARCTag& tag) { return IsDataField(&tag) ? tag.GetRawSubfield('a', 0) : ""; }

// Copies positions first-last (from 1) of source into the same positions of
// target, as far as source reaches.
void CopyPositions(std::string& target, const std::string& source, std::size_t first, std::size_t last) {
    for (std::size_t p = first; p <= last && p <= source.size() && p <= target.size(); ++p)
        target[p - 1] = source[p - 1];
}

// Saved flags kept across an operation that must not count as an edit.
class TSavedFlagsKeeper {
public:
    explicit TSavedFlagsKeeper(TMARCRec& record)
        : record_(record), toFile_(record.GetSavedToFile()), toDatabase_(record.GetSavedToDatabase()) {}
    ~TSavedFlagsKeeper() {
        record_.SetSavedToFile(toFile_);
        record_.SetSavedToDatabase(toDatabase_);
    }
    TSavedFlagsKeeper(const TSavedFlagsKeeper&) = delete;
    TSavedFlagsKeeper& operator=(const TSavedFlagsKeeper&) = delete;

private:
    TMARCRec& record_;
    bool toFile_;
    bool toDatabase_;
};

// Appends a 999 with blank indicators and this subfield a, of the class the
// factory gives such content. Built directly rather than from display text,
// so that a delimiter character inside the system data is kept as data.
TMARCTag* Append999(TMARCRec& record, const std::string& subfieldA) {
    auto tag = TMARCTagFactory::GetTagClass(&record, 999, subfieldA)->Create(&record);
    tag->SetTagNumber(999);
    tag->SetRawSubfield('a', 0, subfieldA);
    return record.AppendTagObject(std::move(tag));
}

void Remove999Containing(TMARCRec& record, const char* marker) {
    for (int i = record.GetTagCount() - 1; i >= 0; --i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag->GetTagNumber() == 999 && tag->GetData().find(marker) != std::string::npos) record.DeleteTagAt(i);
    }
}

}  // namespace

// THalvexTag

const TMARCTagClassInfo THalvexTag::ClassInfo =
    MakeTagClassInfo<THalvexTag>("THalvexTag", &TMARCDataFieldTag::ClassInfo);

std::unique_ptr<THalvexTag> THalvexTag::Create(TMARCRec* record) {
    auto tag = std::make_unique<THalvexTag>(record);
    tag->SetTagNumber(999);
    tag->SetMarkerText(std::string(15, ' '));
    return tag;
}

std::string THalvexTag::GetMarkerText() const {
    const std::string text = GetRawSubfield('a', 0);
    return text.size() > kHalvexLength ? text.substr(kHalvexLength) : std::string();
}

void THalvexTag::SetMarkerText(const std::string& text) { SetRawSubfield('a', 0, kHalvexMarker + text); }

char THalvexTag::GetBibLevel() const {
    const std::string data = GetMarkerText();
    return data.size() < kBibLevelPosition ? ' ' : data[kBibLevelPosition - 1];
}

void THalvexTag::SetBibLevel(char level) {
    std::string data = GetMarkerText();
    if (data.size() < kBibLevelPosition) data.resize(kBibLevelPosition, ' ');
    data[kBibLevelPosition - 1] = level;
    SetMarkerText(data);
}

char THalvexTag::GetEntityCode() const {
    const std::string data = GetMarkerText();
    return data.empty() ? ' ' : data[0];
}

// TOvelSortTag

const TMARCTagClassInfo TOvelSortTag::ClassInfo =
    MakeTagClassInfo<TOvelSortTag>("TOvelSortTag", &TMARCDataFieldTag::ClassInfo);

std::unique_ptr<TOvelSortTag> TOvelSortTag::Create(TMARCRec* record) {
    auto tag = std::make_unique<TOvelSortTag>(record);
    tag->SetTagNumber(999);
    tag->SetSortOrder("");
    return tag;
}

std::string TOvelSortTag::GetSortOrder() const {
    const std::string text = GetRawSubfield('a', 0);
    return text.size() > kOvelSortLength ? text.substr(kOvelSortLength) : std::string();
}

void TOvelSortTag::SetSortOrder(const std::string& text) { SetRawSubfield('a', 0, kOvelSortMarker + text); }

void RegisterSystemFieldClasses() {
    TMARCTagFactory::RegisterTagClass(&THalvexTag::ClassInfo);
    TMARCTagFactory::RegisterTagClass(&TOvelSortTag::ClassInfo);
}

// Record operations

THalvexTag* FindHalvexTag(const TMARCRec& record) {
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (auto* tag = dynamic_cast<THalvexTag*>(record.GetTag(i))) return tag;
    return nullptr;
}

char GetRecordBibLevel(const TMARCRec& record) {
    if (record.IsAuthority()) {
        const THalvexTag* tag = FindHalvexTag(record);
        if (tag && tag->GetBibLevel() != ' ') return tag->GetBibLevel();
    }
    return record.GetLeader()[7];
}

void SetRecordBibLevel(TMARCRec& record, char level) {
    if (record.IsAuthority()) {
        EnsureHalvexTag(record);
        FindHalvexTag(record)->SetBibLevel(level);
        return;
    }
    record.SetLeaderChar(8, level);
    record.SetSavedToFile(false);
    record.SetSavedToDatabase(false);
}

void EnsureHalvexTag(TMARCRec& record) {
    if (FindHalvexTag(record)) return;
    TSavedFlagsKeeper keeper(record);
    auto tag = THalvexTag::Create(&record);
    if (record.GetRecordKind() == kRecordKindAuthority) tag->SetBibLevel(record.GetLeader()[7]);
    record.AppendTagObject(std::move(tag));
}

void ConvertOvelFFFields(TMARCRec& record) {
    for (int i = record.GetTagCount() - 1; i >= 0; --i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag->GetTagNumber() != 999 || SubfieldA(*tag).find(kOvelFFMarker) == std::string::npos) continue;
        if (!FindHalvexTag(record)) AddHalvexFieldFromOvelFF(record, *tag);
        record.DeleteTagObject(tag);
    }
}

void AddHalvexFieldFromOvelFF(TMARCRec& record, const TMARCTag& ovelFF) {
    TSavedFlagsKeeper keeper(record);
    std::string text = kHalvexMarker + std::string(19, ' ');
    const std::string source = SubfieldA(ovelFF);
    CopyPositions(text, source, 7, 8);
    CopyPositions(text, source, 18, 21);
    Append999(record, TrimRight(text));
}

std::string BuildOvelFFText(const TMARCRec& record) {
    std::string text = kOvelFFMarker + std::string(kOvelFFLength - 6, ' ');
    if (const THalvexTag* system = FindHalvexTag(record)) {
        const std::string source = system->GetRawSubfield('a', 0);
        CopyPositions(text, source, 7, 8);
        CopyPositions(text, source, 18, 21);
    }
    if (const TMARCTag* latest = record.FindTag(5, 0)) {
        const std::string data = latest->GetData();
        for (std::size_t p = 3; p <= 8 && p <= data.size(); ++p) text[p + 8] = data[p - 1];  // to 12-17
    }
    if (!record.IsAuthority()) text[17] = record.GetLeader()[7];
    std::string load = "0000";
    if (const TMARCTag* local = record.FindTag(39, 0); local && IsDataField(local)) {
        const std::string b = local->GetRawSubfield('b', 0);
        if (b.compare(0, 5, "HLOAD") == 0) {
            load = "    ";
            for (std::size_t p = 6; p <= 9 && p <= b.size(); ++p) load[p - 6] = b[p - 1];
        }
    }
    text.replace(21, 4, load);
    return TrimRight(text);
}

void AddOvelFFField(const TMARCRec& record, TMARCRec& target) { Append999(target, BuildOvelFFText(record)); }

TOvelSortTag* AddSortTag(TMARCRec& record) {
    RemoveSortFields(record);
    return static_cast<TOvelSortTag*>(record.AppendTagObject(TOvelSortTag::Create(&record)));
}

void RemoveSortFields(TMARCRec& record) { Remove999Containing(record, kOvelSortMarker); }

void RemoveSystem999Fields(TMARCRec& record) { Remove999Containing(record, kHalvexMarker); }

void RemoveLoadOptFields(TMARCRec& record) { Remove999Containing(record, kLoadOptMarker); }

void SetLoadOptionsBuilder(std::shared_ptr<ILoadOptionsBuilder> builder) { Builder() = std::move(builder); }

const std::shared_ptr<ILoadOptionsBuilder>& GetLoadOptionsBuilder() { return Builder(); }

void SetLoadOptions(TMARCRec& record, bool authorityFlag, int authorityNumber) {
    RemoveLoadOptFields(record);
    const auto& builder = Builder();
    if (!builder) return;
    const char delimiter = record.GetSubfieldDelimiter();
    const int kind = record.GetRecordKind();
    std::string options = builder->BuildCommonLoadOptions(delimiter, kind, true);
    switch (kind) {
        case kRecordKindBib:
        case kRecordKindCommunity:
            options += " " + builder->BuildBibLoadOptions(delimiter, true);
            break;
        case kRecordKindAuthority:
            options += " " + builder->BuildAuthLoadOptions(delimiter, authorityFlag, authorityNumber);
            break;
        case kRecordKindHoldings:
            options += " " + builder->BuildHoldingsLoadOptions(delimiter);
            break;
        case kRecordKindPatron:
            options += " " + builder->BuildPatronLoadOptions(delimiter);
            break;
        default:
            break;
    }
    options = Trim(options);
    if (options.empty()) return;
    record.AppendTag("999", "  ", std::string(1, delimiter) + "a " + kLoadOptMarker + " " + options);
}

}  // namespace halvex
