/*
 * Picks a tag class for a field and builds the tag from its content. The path runs from a rule
 * table that yields a class name, through a registry that turns the name into a class, to one of
 * two fillers: a general one that works through the tag's own methods, and a faster one for
 * loading that writes plain fields straight into their storage. Two caches sit in front of the
 * lookup, one by name and one per thread by tag number, and both depend on the registry. Code that
 * changes the registry must therefore also call ForgetClasses, or later fields get the classes of
 * the old registry.
 */
#include "client/protocol/records/tag_factory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {

constexpr std::string_view kDataField = "TMARCDataFieldTag";
constexpr std::string_view kRawTag = "TRawTag";
constexpr std::string_view kElectronicLocation = "TElectronicLocationTag";
// The content that marks a link to the record's object in the digital-object repository.
constexpr std::string_view kFenraLinkStart = "1 \x1F" "iFENRA\x1F" "w";

// The three plain classes are here from first use. The fallback in LookUpTagClass takes their
// ClassInfo directly, so reading still works when this list is empty.
std::vector<TMARCTagClass>& Registry() {
    static std::vector<TMARCTagClass> classes = {&TMARCDataFieldTag::ClassInfo, &TRawTag::ClassInfo,
                                                 &TRawTypeDisplayedTag::ClassInfo};
    return classes;
}

// The table's names are a few literals: FindTagClass's answers are kept by
// the literal's address until the registry changes.
struct TClassCacheEntry {
    // Compared by address and length, never by text. Equal names at two addresses would take two
    // entries with the same answer, but a name built in a temporary buffer must not be passed in,
    // since its address could later hold another name.
    const char* Name = nullptr;
    std::size_t Length = 0;
    // Null is an answer too: the name has not joined, and remembering that saves searching the
    // registry again.
    TMARCTagClass Class = nullptr;
};
std::vector<TClassCacheEntry>& ClassCache() {
    static std::vector<TClassCacheEntry> cache;
    return cache;
}

TMARCTagClass FindTagClassCached(std::string_view name) {
    auto& cache = ClassCache();
    for (const TClassCacheEntry& entry : cache)
        if (entry.Name == name.data() && entry.Length == name.size()) return entry.Class;
    const TMARCTagClass cls = TMARCTagFactory::FindTagClass(name);
    // Past 64 entries names are still found by searching the registry; they are just not kept.
    if (cache.size() < 64) cache.push_back(TClassCacheEntry{name.data(), name.size(), cls});
    return cls;
}

// The reader asks for the class of every field: the answer for a tag number
// is the same for all records of one kind and format, except where the table
// looks at the field or the record's fields (856, 999, the UNIMARC 1xx). Kept
// per thread (a server reads records on several); registering classes makes
// every thread's answers stale at once.
std::atomic<unsigned> gClassGeneration{0};

// Answers for a single kind and format. Kind and Format start at -2 because -1 is what an unfilled
// context holds, so a new cache does not pass for a match.
struct TNumberClassCache {
    unsigned Generation = 0;
    int Kind = -2;
    int Format = -2;
    // Indexed by tag number. Null means not asked yet, which works because LookUpTagClass never
    // returns null.
    std::array<TMARCTagClass, 1000> Classes{};
};
TNumberClassCache& NumberClassCache() {
    thread_local TNumberClassCache cache;
    return cache;
}

// The name cache is emptied at once. The number caches belong to their threads and cannot be
// cleared from here, so each thread drops its own when it next compares generations in
// GetTagClass.
void ForgetClasses() {
    ClassCache().clear();
    gClassGeneration.fetch_add(1, std::memory_order_relaxed);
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

namespace {

// Rules are tried from the top and the first match returns. Each result is a view of a string
// literal, so it outlives the content and suits the address comparison in FindTagClassCached. Only
// 856 and 999 look at content; a new rule that reads content or the record's fields must also be
// excluded in SameForEveryRecord.
std::string_view ClassNameFor(const TTagClassContext& context, int n, std::string_view content) {
    const TMARCRec* record = context.Record;
    const bool has = record != nullptr;
    // Without a record both values are -1, which matches no kind or format in the lists below.
    const int k = has ? (context.KindPerField ? record->GetRecordKind() : context.Kind) : -1;
    const int f = has ? context.Format : -1;
    const bool unimarc = f == kFormatUNIMARCWithMARC21Auth || f == kFormatUNIMARCWithUNIMARCAuth;

    if (OneOf(n, {1, 2, 3, 5, 9})) return kRawTag;
    if (n == 4) return "TParentBibIdTag";
    if (n == 6) return !has || (k == kRecordKindBib && !OneOf(f, {2, 4, 5})) ? "TSpecialTyped006Tag" : kRawTag;
    if (n == 7) {
        // In the UNIMARC formats only kind 0 loses the typed 007: format 4 with kind 0 gives
        // TRawTag, while format 4 with kind 2 still gives TSpecialTyped007Tag.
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
        // Number 123 shows the three outcomes: format 5 with an authority record gives
        // TUNIMARCAuthTag, format 4 with the same record gives the plain data field, and 105 under
        // format 5 falls through to TUNIMARC1xxTag.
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
        // The prefix includes both indicators and the code w, so another indicator or subfield
        // order does not match. The record is searched last, only for content that already looks
        // like a link.
        if (k == kRecordKindBib && content.substr(0, kFenraLinkStart.size()) == kFenraLinkStart &&
            !HasFenraObject(*record))
            return "TFenraDigitalContentTag";
        return OneOf(k, {0, 1, 2, 4}) ? kElectronicLocation : kDataField;
    }
    if (n == 880) return "TAltGraphicsTag";
    if (n == 999) {
        // Tested before HALVEX, so content holding both words gives TOvelSortTag.
        if (content.find("OVELSORT") != std::string_view::npos) return "TOvelSortTag";
        if (content.find("HALVEX") != std::string_view::npos) return "THalvexTag";
        return kDataField;
    }
    return kDataField;
}

}  // namespace

TTagClassContext TMARCTagFactory::GetTagClassContext(const TMARCRec* record) {
    TTagClassContext context;
    context.Record = record;
    if (!record) return context;
    context.Format = record->GetRecordFormat();
    // Only an "x" record's kind depends on its fields (IsAuthority and the 852).
    context.KindPerField = record->GetLeader()[6] == 'x';
    // For an "x" record Kind stays -1 and must not be used: ClassNameFor asks the record instead,
    // and SameForEveryRecord keeps such records out of the number cache.
    if (!context.KindPerField) context.Kind = record->GetRecordKind();
    return context;
}

std::string_view TMARCTagFactory::GetTagClassName(const TMARCRec* record, int n, const std::string& content) {
    return ClassNameFor(GetTagClassContext(record), n, content);
}

namespace {

TMARCTagClass LookUpTagClass(const TTagClassContext& context, int tagNumber, std::string_view content) {
    if (TMARCTagClass cls = FindTagClassCached(ClassNameFor(context, tagNumber, content))) return cls;
    return InRange(tagNumber, 1, 9) ? &TRawTag::ClassInfo : &TMARCDataFieldTag::ClassInfo;
}

// Also guards the array index in GetTagClass, which has room for 0 to 999. The UNIMARC range
// 100-154 is left out whole, though some numbers in it have no rule of their own; 317 stays in,
// since its answer needs only kind and format.
bool SameForEveryRecord(const TTagClassContext& context, int n) {
    if (!context.Record || context.KindPerField || n < 0 || n >= 1000 || n == 856 || n == 999) return false;
    const bool unimarc = context.Format == kFormatUNIMARCWithMARC21Auth || context.Format == kFormatUNIMARCWithUNIMARCAuth;
    return !(unimarc && InRange(n, 100, 154));
}

}  // namespace

TMARCTagClass TMARCTagFactory::GetTagClass(const TTagClassContext& context, int tagNumber, std::string_view content) {
    if (!SameForEveryRecord(context, tagNumber)) return LookUpTagClass(context, tagNumber, content);
    TNumberClassCache& cache = NumberClassCache();
    const unsigned generation = gClassGeneration.load(std::memory_order_relaxed);
    // One kind and format are held at a time. A run of similar records reuses the slots, while a
    // switch from bibliographic to authority records empties them all.
    if (cache.Kind != context.Kind || cache.Format != context.Format || cache.Generation != generation) {
        cache = TNumberClassCache();
        cache.Generation = generation;
        cache.Kind = context.Kind;
        cache.Format = context.Format;
    }
    TMARCTagClass& cls = cache.Classes[static_cast<std::size_t>(tagNumber)];
    if (!cls) cls = LookUpTagClass(context, tagNumber, content);
    return cls;
}

TMARCTagClass TMARCTagFactory::GetTagClass(const TMARCRec* record, int tagNumber, const std::string& content) {
    return GetTagClass(GetTagClassContext(record), tagNumber, content);
}

std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTagForLoad(TMARCRec& record, const TTagClassContext& context,
                                                            int tagNumber, std::string_view fieldData,
                                                            bool& untrimmed,
                                                            const std::shared_ptr<const std::string>& recordText) {
    return CreateTagForLoad(record, GetTagClass(context, tagNumber, fieldData), tagNumber, fieldData, untrimmed,
                            recordText);
}

// Classes are compared by identity, so a registered subclass of either plain class goes through
// FillFromText, where its overrides take effect.
std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTagForLoad(TMARCRec& record, TMARCTagClass cls, int tagNumber,
                                                            std::string_view fieldData, bool& untrimmed,
                                                            const std::shared_ptr<const std::string>& recordText) {
    untrimmed = false;
    if (cls == &TRawTag::ClassInfo) {
        // The tag is not in the record yet: SetTagNumber's repositioning would find nothing to move.
        auto tag = std::make_unique<TRawTag>(&record);
        tag->field_->SetTag(tagNumber);
        // The offset has a meaning only if the field lies wholly inside recordText. A field of 12
        // bytes starting 40 bytes in is shared as offset 40, length 12; anything else is copied.
        if (recordText && fieldData.data() >= recordText->data() &&
            fieldData.data() + fieldData.size() <= recordText->data() + recordText->size())
            TMARCRecordFactory::AssignSharedControlData(
                tag->node_, recordText, static_cast<std::size_t>(fieldData.data() - recordText->data()),
                fieldData.size());
        else
            tag->SetData(std::string(fieldData));
        return tag;
    }
    // Only the plain data field is filled directly: its filling (indicators,
    // InsertSubfieldAt, CleanText) is known not to be overridden.
    if (cls != &TMARCDataFieldTag::ClassInfo) return FillFromText(cls->Create(&record), tagNumber, fieldData);
    untrimmed = true;
    auto tag = std::make_unique<TMARCDataFieldTag>(&record);
    tag->field_->SetTag(tagNumber);
    const std::size_t length = fieldData.size();
    std::size_t p = 0;
    if (fieldData.empty() || fieldData[0] == kSubfieldMark) {
        tag->SetIndicators(std::string());
    } else {
        tag->field_->SetIndicator1(fieldData[0]);
        // A lone character is a first indicator with a blank second: "0" gives "0 ". Then p is 2,
        // past the length of 1, and the check below returns before any subfield is read.
        tag->field_->SetIndicator2(length > 1 ? fieldData[1] : ' ');
        p = 2;
    }
    if (p >= length) return tag;
    IMARCSubfieldStore& store = *tag->store_;
    // The split of CreateTagFromText, with the data as it stands: one pass
    // over the content, then the subfields in one go.
    struct TSpan {
        char Code;
        // Counted from the start of fieldData, indicators included, because the store receives the
        // whole field. For "10", 0x1F, "aTitle" the span is code a, Start 4, Length 5.
        std::size_t Start;
        std::size_t Length;
    };
    // Kept between calls to reuse its memory, so it must be cleared before each field.
    thread_local std::vector<TSpan> spans;
    spans.clear();
    while (p < length) {
        char code = 'a';
        std::size_t start = p;
        if (fieldData[p] == kSubfieldMark) {
            if (p + 1 >= length) break;
            code = fieldData[p + 1];
            start = p + 2;
        }
        // start is at most length here, so a code with nothing after it gives an empty span, not a
        // skipped one. p then moves to the next mark or the end, so the loop always advances.
        std::size_t end = fieldData.find(kSubfieldMark, start);
        if (end == std::string_view::npos) end = length;
        spans.push_back(TSpan{code, start, end - start});
        p = end;
    }
    const int expected = static_cast<int>(spans.size());
    if (recordText && fieldData.data() >= recordText->data() &&
        fieldData.data() + length <= recordText->data() + recordText->size())
        store.AssignSharedText(recordText, static_cast<std::size_t>(fieldData.data() - recordText->data()), length,
                               expected);
    else
        store.AssignText(std::string(fieldData), expected);
    // Spans are offsets into the text assigned just above, so that text has to be in place first.
    for (const TSpan& span : spans) store.AppendSpan(span.Code, span.Start, span.Length);
    return tag;
}

std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTagFromText(TMARCRec* record, int tagNumber,
                                                             const std::string& fieldData) {
    return FillFromText(GetTagClass(record, tagNumber, fieldData)->Create(record), tagNumber, fieldData);
}

// Takes over the tag, fills it through its virtual methods and hands the same tag back. The
// displayed type is tested first, since it alone splits its first character off.
std::unique_ptr<TMARCTag> TMARCTagFactory::FillFromText(std::unique_ptr<TMARCTag> tag, int tagNumber,
                                                        std::string_view fieldData) {
    tag->SetTagNumber(tagNumber);
    if (auto* displayed = dynamic_cast<TRawTypeDisplayedTag*>(tag.get())) {
        // "cr |||" becomes type c with data "r |||"; empty content becomes type a with no data.
        displayed->SetDisplayType(fieldData.empty() ? 'a' : fieldData[0]);
        displayed->SetData(fieldData.empty() ? std::string() : std::string(fieldData.substr(1)));
        return tag;
    }
    if (dynamic_cast<TRawTag*>(tag.get())) {
        tag->SetData(std::string(fieldData));
        return tag;
    }
    const std::size_t length = fieldData.size();
    std::size_t p = 0;
    if (fieldData.empty() || fieldData[0] == kSubfieldMark) {
        tag->SetIndicators("");
    } else {
        tag->SetIndicators(std::string(fieldData.substr(0, 2)));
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
        if (end == std::string_view::npos) end = length;
        // Inserting at the current count appends, so order and repeated codes are kept. CleanText
        // trims here, unlike in CreateTagForLoad: "  padded  " is stored as "padded".
        tag->InsertSubfieldAt(tag->GetSubfieldCount(), std::string(1, code),
                              tag->CleanText(std::string(fieldData.substr(start, end - start))));
        p = end;
    }
    return tag;
}

std::unique_ptr<TMARCTag> TMARCTagFactory::CreateTag(TMARCRec* record, int tagNumber, const std::string& data,
                                                     const std::string& indicators) {
    auto tag = GetTagClass(record, tagNumber, data)->Create(record);
    tag->SetTagNumber(tagNumber);
    // With no indicators the type is a blank, not the a that FillFromText uses for empty content.
    // A plain control field ignores the indicators altogether.
    if (auto* displayed = dynamic_cast<TRawTypeDisplayedTag*>(tag.get()))
        displayed->SetDisplayType(indicators.empty() ? ' ' : indicators[0]);
    else if (!dynamic_cast<TRawTag*>(tag.get()))
        tag->SetIndicators(indicators);
    tag->SetData(data);
    return tag;
}

// The pointer is stored, not the class info behind it, so the info must outlive the registry. A
// name already present is replaced, which leaves one entry per name and lets a later registration
// win.
void TMARCTagFactory::RegisterTagClass(TMARCTagClass cls) {
    HX_ASSERT(cls && cls->Create, "TMARCTagFactory: nil tag class");
    auto& classes = Registry();
    ForgetClasses();
    for (auto& existing : classes) {
        if (existing->Name == cls->Name) {
            existing = cls;
            return;
        }
    }
    classes.push_back(cls);
}

void TMARCTagFactory::ClearRegisteredTagClasses() {
    // The three plain classes go as well, so FindTagClass returns null even for "TRawTag" until it
    // is registered again.
    Registry().clear();
    ForgetClasses();
}

TMARCTagClass TMARCTagFactory::FindTagClass(std::string_view name) {
    for (TMARCTagClass cls : Registry())
        if (cls->Name == name) return cls;
    return nullptr;
}

}  // namespace halvex
