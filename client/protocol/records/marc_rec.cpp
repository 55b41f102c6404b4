/*
 * Keeps a MARC record as an ordered vector of tags it owns, next to an observable model that holds
 * the leader and fields. Tags enter at the end or at a place worked out from their numbers;
 * searches walk the vector in order, and deletions end in one erase by index. Changes in the model
 * come back through an observer and clear both saved flags. Tags handed over as pending are made
 * later, in a quiet load that preserves those flags. The record kind is read from the leader and
 * decides whether holdings fields are ordered by their links.
 */
#include "client/protocol/records/marc_rec.h"

#include <utility>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"

namespace halvex {

namespace {

// The wildcard bits lie above the ten bits that hold the digits 0 to 999, so adding them to a tag
// number leaves its digits readable.
constexpr int kHundredsWildcard = 8192;
constexpr int kTensWildcard = 4096;
constexpr int kUnitsWildcard = 2048;

// Numbers below 1000 are compared exactly; from 1000 up the value is taken as a pattern from
// TagCodeToNumber.
bool TagNumberMatches(int number, int tagNumber) {
    return tagNumber >= 1000 ? TagMatchesPattern(number, tagNumber) : number == tagNumber;
}

// Goes by the tag's class, not its number. Callers use it to keep subfield calls away from raw
// tags.
bool IsControlField(const TMARCTag* tag) { return dynamic_cast<const TRawTag*>(tag) != nullptr; }

// A decimal number, -1 when the text is not one.
int NumberOrMinusOne(const std::string& text) {
    try {
        return ParseTagNumber(text);
    } catch (const EConvertError&) {
        return -1;
    }
}

// Link and sequence of a holdings subfield 8 ("1.10" -> 1, 10; "2" -> 2, 0).
std::pair<int, int> SplitLinkAndSequence(const std::string& text) {
    const auto dot = text.find('.');
    // A missing sequence counts as 0 but an unreadable one as -1, so "1.x" sorts before "1", and
    // "1" before "1.1".
    if (dot == std::string::npos) return {NumberOrMinusOne(text), 0};
    return {NumberOrMinusOne(text.substr(0, dot)), NumberOrMinusOne(text.substr(dot + 1))};
}

bool IsHoldingsOrderTag(int number) { return (number >= 853 && number <= 855) || (number >= 863 && number <= 868); }

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): a letter stored
// in two bytes counts once.
int UTF8Length(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// Turns a three-character code with optional * wildcards into one number. "245" gives 245; "24*"
// gives 240 + 2048 = 2288; "*45" gives 45 + 8192 = 8237. Another length or another character
// throws EInvalidArgument.
int TagCodeToNumber(const std::string& code) {
    if (code.size() != 3) throw EInvalidArgument("Tag code '" + code + "' is invalid");
    static constexpr int kWildcards[3] = {kHundredsWildcard, kTensWildcard, kUnitsWildcard};
    int value = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = code[i];
        if (c == '*') {
            value = value * 10;  // a wildcard digit reads as 0
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            throw EInvalidArgument("Tag code '" + code + "' is invalid");
        }
    }
    // The bits are added only after all digits are read, because the multiplication by 10 above
    // would shift them.
    for (std::size_t i = 0; i < 3; ++i)
        if (code[i] == '*') value += kWildcards[i];
    return value;
}

// Compares digit by digit, letting a wildcard bit stand for its digit. Pattern 2288 has the digits
// 240 and the units bit, so 245 matches on 2 and 4 and its 5 is not looked at.
bool TagMatchesPattern(int number, int pattern) {
    const int digits = pattern & 1023;
    // Ten bits can hold up to 1023, but three digits end at 999; a pattern such as 1000 matches
    // nothing.
    if (digits >= 1000) return false;
    const bool units = (pattern & kUnitsWildcard) || number % 10 == digits % 10;
    const bool tens = (pattern & kTensWildcard) || (number / 10) % 10 == (digits / 10) % 10;
    const bool hundreds = (pattern & kHundredsWildcard) || (number / 100) % 10 == (digits / 100) % 10;
    return units && tens && hundreds;
}

// Width counts bytes, and a text already that wide comes back uncut. A fill of '\0' means '0': "7"
// with width 3 and right false gives "007".
std::string PadText(const std::string& text, char fill, int width, bool right) {
    const char c = fill == '\0' ? '0' : fill;
    if (width <= static_cast<int>(text.size())) return text;
    const std::string padding(static_cast<std::size_t>(width) - text.size(), c);
    return right ? text + padding : padding + text;
}

// Construction

TMARCRec::TMARCRec(const std::string& recordSyntaxOid)
    : TXarRecord(recordSyntaxOid),
      subfieldDelimiter_(Globals().GetSubfieldDelimiter()),
      marcRecord_(TMARCRecordFactory::CreateRecord(store_)),
      observer_(std::make_shared<TNonCyclicObserver>(this)) {
    // Attached only now, so setting up the empty model does not reach Update.
    store_->GetSubject().Attach(observer_);
}

// Stop observing first: freeing the tags changes the record model. A model
// nobody else can see goes with the tags at once, not field by field.
TMARCRec::~TMARCRec() {
    store_->GetSubject().Detach(observer_);
    store_->BeginRelease(1);
    tags_.clear();
}

// Passing observer_ tells the model which observer is the record's own, so that one does not count
// as an outsider and prevent the quiet load.
bool TMARCRec::BeginQuietLoad() { return store_->BeginQuietLoad(observer_); }

void TMARCRec::EndQuietLoad() { store_->EndQuietLoad(); }

// The count is in addition to the tags already there. Room is made in the tag vector and in the
// model's field lists, since a tag has an entry in both.
void TMARCRec::ReserveTags(int count) {
    if (count <= 0) return;
    auto& tags = Tags();
    tags.reserve(tags.size() + static_cast<std::size_t>(count));
    store_->ReserveFields(count);
}

void TMARCRec::SetPendingTags(std::unique_ptr<IPendingTags> pending) {
    // The earlier pending source is dropped before the made tags are deleted, and the new one is
    // stored only when tags_ is empty, so tags of two sources never mix. Deleting from the back
    // shifts no elements.
    pending_.reset();
    while (!tags_.empty()) DeleteTagAt(MadeTagCount() - 1);
    pending_ = std::move(pending);
}

// Made as the reader would have made them, in a quiet load: the saved flags
// stay as the caller set them since the reading.
void TMARCRec::MakePendingTags() const {
    // pending_ is emptied before MakeTags runs: code reached from there that uses the record must
    // not find the same tags still waiting and start making them again.
    const std::unique_ptr<IPendingTags> pending = std::move(pending_);
    auto& self = const_cast<TMARCRec&>(*this);
    const bool savedToFile = savedToFile_;
    const bool savedToDatabase = savedToDatabase_;
    const bool quiet = self.BeginQuietLoad();
    // Ends the quiet load on leaving the function, also when MakeTags throws, and only if it was
    // really begun.
    struct TEnd {
        TMARCRec& Record;
        const bool Quiet;
        ~TEnd() {
            if (Quiet) Record.EndQuietLoad();
        }
    } end{self, quiet};
    pending->MakeTags(self);
    // Fields entering the model can reach Update, which clears both flags, so the saved values are
    // put back after the tags are made.
    self.savedToFile_ = savedToFile;
    self.savedToDatabase_ = savedToDatabase;
}

TPartialPtr<TMARCRec> TMARCRec::CreateInstance(const std::string& recordSyntaxOid) const {
    return MakePartial<TMARCRec>(recordSyntaxOid);
}

// The source does not matter: a change anywhere in the model means that neither the file nor the
// database copy is current.
void TMARCRec::Update(IInterface* /*source*/) {
    savedToFile_ = false;
    savedToDatabase_ = false;
}

// The copy's tags are entered in its record model, so edits to the copy clear
// its own saved flags; the flags are copied last, after the tags went in.
TPartialPtr<TMARCRec> TMARCRec::Clone() const {
    auto copy = CreateInstance(GetRecordSyntax());
    copy->SetOwner(GetOwner());
    copy->SetLeader(GetLeader());
    copy->subfieldDelimiter_ = subfieldDelimiter_;
    copy->inDatabase_ = inDatabase_;
    copy->inFile_ = inFile_;
    copy->isWorkform_ = isWorkform_;
    copy->fileName_ = fileName_;
    copy->sourceFileName_ = sourceFileName_;
    copy->fileOffset_ = fileOffset_;
    copy->recordNumberInFile_ = recordNumberInFile_;
    copy->fileLength_ = fileLength_;
    copy->updateAction_ = 0;
    // Tags are cloned, not shared, because each belongs to exactly one record through its
    // unique_ptr and has that record as its owner.
    for (const auto& tag : Tags()) copy->AppendTagObject(tag->Clone());
    copy->savedToFile_ = savedToFile_;
    copy->savedToDatabase_ = savedToDatabase_;
    return copy;
}

// Leader

std::string TMARCRec::GetLeader() const { return marcRecord_->GetLeader(); }

void TMARCRec::SetLeader(const std::string& text) { marcRecord_->SetLeader(text); }

// Position is counted from 1, so position 10 is leader[9]. Positions outside the leader are
// ignored. The change goes through SetLeader, so an equal character causes no notification.
void TMARCRec::SetLeaderChar(int position, char c) {
    std::string leader = GetLeader();
    if (position < 1 || position > static_cast<int>(leader.size())) return;
    leader[static_cast<std::size_t>(position - 1)] = c;
    SetLeader(leader);
}

std::string TMARCRec::GetLeaderAbbreviation() {
    const std::string text = Globals().GetUnitMessage("TMARCRec", "ThreeCharLeaderAbbreviation", "LDR");
    // The limit is three characters, not bytes, so three letters of two bytes each are accepted. A
    // longer text is replaced whole, not cut.
    return UTF8Length(text) > 3 ? std::string("LDR") : text;
}

// Tag access

TMARCTag* TMARCRec::GetTag(int index) const {
    if (index < 0 || index >= MadeTagCount()) return nullptr;
    return Tags()[static_cast<std::size_t>(index)].get();
}

// Occurrences count from 0 among the tags that pass both tests. The counter is the last operand of
// the condition, so it advances only for a tag that matched by number and predicate. A negative or
// too high occurrence gives null. The pointer stays owned by the record.
template <class Pred>
TMARCTag* TMARCRec::FindNth(int tagNumber, int occurrence, Pred pred) const {
    if (occurrence < 0) return nullptr;
    int seen = 0;
    for (const auto& tag : Tags())
        if (TagNumberMatches(tag->GetTagNumber(), tagNumber) && pred(*tag) && seen++ == occurrence) return tag.get();
    return nullptr;
}

template <class Pred>
int TMARCRec::CountWhere(int tagNumber, Pred pred) const {
    int count = 0;
    for (const auto& tag : Tags())
        if (TagNumberMatches(tag->GetTagNumber(), tagNumber) && pred(*tag)) ++count;
    return count;
}

TMARCTag* TMARCRec::FindTag(int tagNumber, int occurrence) const {
    return FindNth(tagNumber, occurrence, [](const TMARCTag&) { return true; });
}

int TMARCRec::CountTags(int tagNumber) const {
    return CountWhere(tagNumber, [](const TMARCTag&) { return true; });
}

TMARCTag* TMARCRec::FindTagByIndicators(int tagNumber, const std::string& indicators, int occurrence) const {
    return FindNth(tagNumber, occurrence, [&](const TMARCTag& tag) { return tag.GetIndicators() == indicators; });
}

TMARCTag* TMARCRec::FindTagByIndicator1(int tagNumber, const std::string& ind1, int occurrence) const {
    return FindNth(tagNumber, occurrence, [&](const TMARCTag& tag) { return tag.GetIndicator1() == ind1; });
}

TMARCTag* TMARCRec::FindTagByIndicator2(int tagNumber, const std::string& ind2, int occurrence) const {
    return FindNth(tagNumber, occurrence, [&](const TMARCTag& tag) { return tag.GetIndicator2() == ind2; });
}

TMARCTag* TMARCRec::FindTagByBothIndicators(int tagNumber, const std::string& ind1, const std::string& ind2,
                                            int occurrence) const {
    return FindNth(tagNumber, occurrence, [&](const TMARCTag& tag) {
        return tag.GetIndicator1() == ind1 && tag.GetIndicator2() == ind2;
    });
}

int TMARCRec::CountTagsWithIndicators(int tagNumber, const std::string& indicators) const {
    return CountWhere(tagNumber, [&](const TMARCTag& tag) { return tag.GetIndicators() == indicators; });
}

TMARCTag* TMARCRec::FindViewTag(int tagNumber, const std::string& indicators, int subfield9Mode,
                                int occurrence) const {
    return FindViewTag(tagNumber, indicators, subfield9Mode, occurrence, Globals().GetCurrentConnectionState());
}

namespace {

// Mode 0 wants no subfield 9. Mode 1 wants exactly one with MultiFormatMARCFlag set; without the
// flag it wants none, or accepts one too when ForeignServer is set. Two or more never match, nor
// does another mode.
bool IsViewTag(const TMARCTag& tag, const std::string& indicators, int subfield9Mode,
               const TCurrentConnectionState& connection) {
    if (tag.GetIndicators() != indicators) return false;
    // A control field counts as having no subfield 9, and is not asked for its subfields.
    const int k = IsControlField(&tag) ? 0 : tag.CountSubfields('9');
    if (subfield9Mode == 0) return k == 0;
    if (subfield9Mode == 1)
        return (connection.MultiFormatMARCFlag && k == 1) || (!connection.MultiFormatMARCFlag && k == 0) ||
               (connection.ForeignServer && k == 1);
    return false;
}

}  // namespace

TMARCTag* TMARCRec::FindViewTag(int tagNumber, const std::string& indicators, int subfield9Mode, int occurrence,
                                const TCurrentConnectionState& connection) const {
    return FindNth(tagNumber, occurrence,
                   [&](const TMARCTag& tag) { return IsViewTag(tag, indicators, subfield9Mode, connection); });
}

// Collects in one walk what repeated FindViewTag calls with rising occurrences would find, in
// record order. The pointers are valid only while their tags stay in the record.
std::vector<TMARCTag*> TMARCRec::FindViewTags(int tagNumber, const std::string& indicators, int subfield9Mode,
                                              const TCurrentConnectionState& connection) const {
    std::vector<TMARCTag*> found;
    for (const auto& tag : Tags())
        if (TagNumberMatches(tag->GetTagNumber(), tagNumber) && IsViewTag(*tag, indicators, subfield9Mode, connection))
            found.push_back(tag.get());
    return found;
}

// Compares the number exactly, unlike the searches above: a pattern such as 2288 is not expanded
// here. The answer is an index into all tags, or -1.
int TMARCRec::IndexOfTag(int tagNumber, int occurrence) const {
    if (occurrence < 0) return -1;
    int seen = 0;
    for (int i = 0; i < MadeTagCount(); ++i)
        if (Tags()[static_cast<std::size_t>(i)]->GetTagNumber() == tagNumber && seen++ == occurrence) return i;
    return -1;
}

// Translates "the n-th with these indicators" into an occurrence among all tags of that number, as
// FindTag expects. With three 650 tags whose indicators are A, B, A, asking for A with n = 1 gives
// 2. Not found is -1, which FindTag answers with null.
int TMARCRec::OccurrenceOfTagWithIndicators(int tagNumber, const std::string& indicators, int n) const {
    if (n < 0) return -1;
    int occurrence = 0;
    int matched = 0;
    for (const auto& tag : Tags()) {
        if (!TagNumberMatches(tag->GetTagNumber(), tagNumber)) continue;
        if (tag->GetIndicators() == indicators && matched++ == n) return occurrence;
        ++occurrence;
    }
    return -1;
}

// Counts the tags of the same number that stand before this one. A tag that is not in the record
// gives 0, the same as a first occurrence.
int TMARCRec::GetTagOccurrence(const TMARCTag* tag) const {
    int count = 0;
    for (const auto& candidate : Tags()) {
        if (candidate.get() == tag) return count;
        if (candidate->GetTagNumber() == tag->GetTagNumber()) ++count;
    }
    return 0;
}

int TMARCRec::IndexOfTagObject(const TMARCTag* tag) const {
    for (int i = 0; i < MadeTagCount(); ++i)
        if (Tags()[static_cast<std::size_t>(i)].get() == tag) return i;
    return -1;
}

// Adding tags

void TMARCRec::InsertAt(int index, std::unique_ptr<TMARCTag> tag) {
    tag->SetOwner(this);
    Tags().insert(Tags().begin() + index, std::move(tag));
}

TMARCTag* TMARCRec::AppendTagObject(std::unique_ptr<TMARCTag> tag) {
    HX_ASSERT(tag, "TMARCRec: nil tag");
    // The address is taken before the move empties the unique_ptr; the object itself stays where
    // it is, so the pointer remains good for the caller.
    TMARCTag* added = tag.get();
    InsertAt(MadeTagCount(), std::move(tag));
    return added;
}

TMARCTag* TMARCRec::InsertTagObject(std::unique_ptr<TMARCTag> tag) {
    HX_ASSERT(tag, "TMARCRec: nil tag");
    TMARCTag* added = tag.get();
    tag->SetOwner(this);
    // The position is worked out while the tag is still outside the vector, so it is compared only
    // with the others.
    const int position = GetInsertPosition(added);
    InsertAt(position, std::move(tag));
    return added;
}

// A code that is not a number makes ParseTagNumber throw before a tag is created. The tag goes to
// the end whatever its number; InsertTag is the ordered counterpart.
void TMARCRec::AppendTag(const std::string& tagCode, const std::string& indicators, const std::string& data) {
    AppendTagObject(TMARCTagFactory::CreateTag(this, ParseTagNumber(tagCode), data, indicators));
}

TMARCTag* TMARCRec::InsertTag(const std::string& tagCode, const std::string& indicators, const std::string& data) {
    return InsertTagObject(TMARCTagFactory::CreateTag(this, ParseTagNumber(tagCode), data, indicators));
}

TMARCTag* TMARCRec::InsertTagFromFieldData(const std::string& tagCode, const std::string& fieldData) {
    return InsertTagObject(TMARCTagFactory::CreateTagFromText(this, ParseTagNumber(tagCode), fieldData));
}

// Deleting tags

void TMARCRec::DeleteTagAt(int index) {
    if (index < 0 || index >= MadeTagCount()) return;
    Tags().erase(Tags().begin() + index);
}

void TMARCRec::DeleteTag(int tagNumber, int occurrence) { DeleteTagAt(IndexOfTag(tagNumber, occurrence)); }

void TMARCRec::DeleteTagWithIndicators(int tagNumber, const std::string& indicators, int n) {
    DeleteTagObject(FindTagByIndicators(tagNumber, indicators, n));
}

void TMARCRec::DeleteTags(int tagNumber) {
    // Runs from the back because an erase moves the later tags down; going forward, the tag after
    // a deleted one would be skipped.
    for (int i = MadeTagCount() - 1; i >= 0; --i)
        if (TagNumberMatches(Tags()[static_cast<std::size_t>(i)]->GetTagNumber(), tagNumber)) DeleteTagAt(i);
}

void TMARCRec::DeleteTagObject(const TMARCTag* tag) {
    if (tag) DeleteTagAt(IndexOfTagObject(tag));
}

void TMARCRec::DeleteSubfieldsInTags(char code, int tagNumber) {
    // Plain numbers below 10 end here, but a pattern such as "00*" (2048) passes, so raw tags are
    // filtered out again in the loop.
    if (tagNumber < 10) return;
    for (const auto& tag : Tags())
        if (TagNumberMatches(tag->GetTagNumber(), tagNumber) && !IsControlField(tag.get())) tag->DeleteSubfields(code);
}

void TMARCRec::DeleteLocalFields() {
    for (int i = MadeTagCount() - 1; i >= 0; --i) {
        const TMARCTag* tag = Tags()[static_cast<std::size_t>(i)].get();
        // Tags from 900 up go, except those whose class derives from THalvexTag.
        if (tag->GetTagNumber() >= 900 && !InheritsFrom(tag->GetClass(), "THalvexTag")) DeleteTagAt(i);
    }
}

void TMARCRec::RemoveEmptyFields() {
    for (int i = MadeTagCount() - 1; i >= 0; --i) {
        TMARCTag* tag = Tags()[static_cast<std::size_t>(i)].get();
        const TMARCTagClass cls = tag->GetClass();
        // These two kinds stay in the record even when blank.
        if (InheritsFrom(cls, "T008Tag")) continue;
        if (InheritsFrom(cls, "TUNIMARC1xxTag") && tag->GetTagNumber() == 100) continue;
        if (auto* raw = dynamic_cast<TRawTag*>(tag)) {
            if (raw->IsBlank()) DeleteTagAt(i);
            // A raw tag has no subfields to look through, and after DeleteTagAt the pointer is no
            // longer valid, so the loop must move on.
            continue;
        }
        // Empty subfields go first, from the back so that indexes still to be visited hold. A tag
        // left with none, or one that had none to begin with, is then deleted as a whole.
        for (int j = tag->GetSubfieldCount() - 1; j >= 0; --j)
            if (!tag->SubfieldHasTextAt(j)) tag->DeleteSubfieldAt(j);
        if (tag->GetSubfieldCount() == 0) DeleteTagAt(i);
    }
}

// Order

int TMARCRec::GetInsertPosition(const TMARCTag* tag) const {
    const int number = tag->GetTagNumber();
    const bool holdingsOrder = GetRecordKind() == kRecordKindHoldings && IsHoldingsOrderTag(number) &&
                               !IsControlField(tag) && !tag->GetSubfield('8', 0).empty();
    if (!holdingsOrder) {
        for (int i = 0; i < MadeTagCount(); ++i)
            if (Tags()[static_cast<std::size_t>(i)]->GetTagNumber() > number) return i;
        return MadeTagCount();
    }
    const auto [link, sequence] = SplitLinkAndSequence(tag->GetSubfield('8', 0));
    for (int i = 0; i < MadeTagCount(); ++i) {
        const TMARCTag* other = Tags()[static_cast<std::size_t>(i)].get();
        if (other == tag || IsControlField(other)) continue;
        const int otherNumber = other->GetTagNumber();
        if (otherNumber > number) return i;
        if (otherNumber < number) continue;
        const auto [otherLink, otherSequence] = SplitLinkAndSequence(other->GetSubfield('8', 0));
        // Compared as numbers, so "1.10" comes after "1.2", which a text comparison would reverse.
        // Equal pairs do not stop the search, so the new tag follows them.
        if (otherLink > link || (otherLink == link && otherSequence > sequence)) return i;
    }
    return MadeTagCount();
}

void TMARCRec::Reposition(const TMARCTag* tag) {
    const int index = IndexOfTagObject(tag);
    if (index < 0) return;
    std::unique_ptr<TMARCTag> taken = std::move(Tags()[static_cast<std::size_t>(index)]);
    // The emptied slot must go before GetInsertPosition runs, because that walks the vector and
    // dereferences every element.
    Tags().erase(Tags().begin() + index);
    const int position = GetInsertPosition(taken.get());
    Tags().insert(Tags().begin() + position, std::move(taken));
}

// Both occurrences count only tags with the given indicators. If either is missing, or both name
// the same tag, nothing moves.
void TMARCRec::MoveTag(int tagNumber, const std::string& indicators, int fromOccurrence, int toOccurrence) {
    const TMARCTag* from = FindTag(tagNumber, OccurrenceOfTagWithIndicators(tagNumber, indicators, fromOccurrence));
    const TMARCTag* to = FindTag(tagNumber, OccurrenceOfTagWithIndicators(tagNumber, indicators, toOccurrence));
    if (!from || !to || from == to) return;
    const int fromIndex = IndexOfTagObject(from);
    std::unique_ptr<TMARCTag> taken = std::move(Tags()[static_cast<std::size_t>(fromIndex)]);
    Tags().erase(Tags().begin() + fromIndex);
    // The target's index is looked up after the erase, which may have shifted it. The moved tag
    // lands directly in front of the target.
    Tags().insert(Tags().begin() + IndexOfTagObject(to), std::move(taken));
}

// Kind, format, state

int TMARCRec::GetRecordFormat() const { return Globals().GetBibliographicMARCFormat(); }

namespace {

// A blank type reads as 'a', so a new record with its leader of 24 blanks is treated like one of
// type 'a'. The index is within bounds because the model keeps the leader at 24 characters.
char RecordTypeOf(const std::string& leader) { return leader[6] == ' ' ? 'a' : leader[6]; }

}  // namespace

bool TMARCRec::IsAuthority() const {
    const char c = RecordTypeOf(GetLeader());
    if (!InCharSet(Globals().GetAuthorityTypes(), c)) return false;
    if (c != 'x') return true;
    // Type 'x' alone does not settle it: the record is an authority only in this format and
    // without an 852 tag. Otherwise GetRecordKind goes on to test the other sets.
    return GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth && CountTags(852) == 0;
}

// The first set that contains the type decides, so the order of the tests matters if a character
// is in several. A note type also needs 'l' at leader[7]; without it, and for types in no set, the
// record is bibliographic.
int TMARCRec::GetRecordKind() const {
    if (IsAuthority()) return kRecordKindAuthority;
    const std::string leader = GetLeader();
    const char c = RecordTypeOf(leader);
    const TGlobals& globals = Globals();
    if (InCharSet(globals.GetHoldingsTypes(), c)) return kRecordKindHoldings;
    if (InCharSet(globals.GetItemTypes(), c)) return kRecordKindItem;
    if (InCharSet(globals.GetCommunityTypes(), c)) return kRecordKindCommunity;
    if (InCharSet(globals.GetPatronTypes(), c)) return kRecordKindPatron;
    if (InCharSet(globals.GetNoteTypes(), c) && leader[7] == 'l') return kRecordKindNote;
    return kRecordKindBib;
}

std::string TMARCRec::GetStateName() const {
    const char* key;
    const char* text;
    // Being in the database outranks being a workform, and inFile_ then picks the variant: a
    // workform also in the database and in a file is "OPAC and Local File".
    if (inDatabase_) {
        key = inFile_ ? "OPAC&LocalFile" : "OPAC";
        text = inFile_ ? "OPAC and Local File" : "OPAC";
    } else if (isWorkform_) {
        key = inFile_ ? "Workform" : "NewWorkform";
        text = inFile_ ? "Workform" : "New Workform";
    } else {
        key = inFile_ ? "LocalFile" : "NewRecord";
        text = inFile_ ? "Local File" : "New Record";
    }
    return Globals().GetUnitMessage("TMARCRec", key, text);
}

void TMARCRec::SetCharacterCoding(const std::string& name) {
    const int format = GetRecordFormat();
    // In the two UNIMARC formats the leader is left alone.
    if (format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth) return;
    static const char* const kUnicodeNames[] = {"UNICODE",          "utf8",          "UTF-8",
                                                "UTF-8 (no mapping)", "unicode-1-1-utf8", "unicode-2-0-utf8",
                                                "6",                "28"};
    static const char* const kMARC8Names[] = {"MARC-8", "ASCII", "MARC", "5"};
    // A name in neither list leaves '9'. The comparison is exact, including case: "UTF-8" gives
    // 'a', "MARC-8" a blank, but "marc-8" gives '9'.
    char coding = '9';
    for (const char* n : kUnicodeNames)
        if (name == n) coding = 'a';
    for (const char* n : kMARC8Names)
        if (name == n) coding = ' ';
    SetLeaderChar(10, coding);
}

}  // namespace halvex
