/*
 * Implements the two basic kinds of MARC tag: data fields with indicators and subfields, and
 * control fields that hold one plain text. A tag wraps a field object and enters that field's node
 * in the record store of its owner, leaving it again when the owner changes or the tag dies. Data
 * fields work either straight on a compact store or on a list of subfield objects, with matching
 * results. A new tag number makes the owner reposition the tag. Text comes out in two forms:
 * display text with the owner's delimiter, and field data with subfield marks for the record
 * itself.
 */
#include "client/protocol/records/marc_tag.h"

#include <climits>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {

constexpr const char* kAbstractErrorText = "Abstract Error";
constexpr const char* kFixedFieldIndicatorText = "Illegal attempt to set indicators in a fixed field";
constexpr const char* kDummyData = "DUMMY DATA";
constexpr const char* kLetterCodes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Marked noreturn so that methods with a result can consist of this call alone.
[[noreturn]] void RaiseAbstract() { throw EAbstractError(kAbstractErrorText); }

// Strips the blank character only; tabs and other control characters stay.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string TrimLeftBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A blank indicator is unset; a zero byte (never set) counts as blank too.
char IndicatorChar(char c) { return c == '\0' ? ' ' : c; }

// The cast keeps bytes from 0x80 up from turning negative and being taken for control characters.
std::string TrimmedIndicator(char c) {
    return static_cast<unsigned char>(c) <= ' ' ? std::string() : std::string(1, c);
}

// A subfield of nothing but blanks and separating punctuation is empty for the callers; a full
// stop does count as text.
bool HasText(const std::string& data) { return data.find_first_not_of(" ,/:;") != std::string::npos; }

std::shared_ptr<ISubfield> AsSubfield(const std::shared_ptr<IInterface>& item) { return Supports<ISubfield>(item); }

// The parts of a display text after its first delimiter (a text without a
// leading delimiter is read as subfield a).
std::vector<std::string> SplitSubfieldParts(const std::string& text, char delimiter) {
    const std::string trimmed = TrimLeftBlanks(text);
    std::string normalized = text;
    // "Title" becomes "\a Title" and so gives one part, "a Title". Text that is empty or all
    // blanks is left as it is and gives no parts.
    if (!trimmed.empty() && trimmed[0] != delimiter) normalized = std::string(1, delimiter) + "a " + text;
    std::vector<std::string> parts;
    std::size_t start = normalized.find(delimiter);
    while (start != std::string::npos) {
        const std::size_t next = normalized.find(delimiter, start + 1);
        // A part starts with its subfield code and keeps its blanks: "\a X \b Y" gives "a X " and
        // "b Y". The callers trim.
        parts.push_back(normalized.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
    }
    return parts;
}

}  // namespace

// Takes out the UTF-8 sequences C2 88, C2 89, C2 98 and C2 9C, the control characters U+0088,
// U+0089, U+0098 and U+009C that enclose text to be ignored in sorting. The enclosed text stays,
// so a marked "The " before "Book" still reads "The Book". Other characters that begin with C2 are
// kept.
std::string RemoveNonFilingMarks(std::string_view text) {
    std::string result(text);
    // Most texts hold no mark: no copies then.
    if (text.find('\xC2') == std::string_view::npos) return result;
    for (const char mark : {'\x88', '\x89', '\x98', '\x9C'}) {
        // Two bytes without a closing zero, so each search must pass the length 2.
        const char pattern[] = {'\xC2', mark};
        if (result.find(pattern, 0, 2) == std::string::npos) continue;
        std::string out;
        out.reserve(result.size());
        std::size_t pos = 0;
        for (;;) {
            const std::size_t found = result.find(pattern, pos, 2);
            if (found == std::string::npos) break;
            out.append(result, pos, found - pos);
            pos = found + 2;
        }
        out.append(result, pos, std::string::npos);
        result = std::move(out);
    }
    return result;
}

// Accepts leading blanks, one sign and decimal digits up to the end of the text: " -12" gives -12.
// Empty text, a sign alone and anything after the digits, even a blank, raise EConvertError.
int ParseTagNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops before a long run of digits can overflow value. The index then still points at a
        // digit, so the check below sees that the text was not read to its end and throws.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    // The limit for a negative number is one higher, as the smallest int has no positive
    // counterpart.
    if (i == digits || i != text.size() || value > (negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(negative ? -value : value);
}

// Walks from the class up through its parents and compares names, so a class also counts as
// itself. A null class gives false.
bool InheritsFrom(TMARCTagClass cls, std::string_view name) {
    for (; cls; cls = cls->Parent)
        if (cls->Name == name) return true;
    return false;
}

// TMARCTag

std::unique_ptr<TMARCTag> TMARCTag::Clone() const {
    // Created through the class info, so the copy has the class of this tag even when called on
    // the base. It has no owner yet, so setting its number repositions nothing. Only the number is
    // copied here; the overrides add the content.
    auto copy = GetClass()->Create(nullptr);
    copy->SetTagNumber(GetTagNumber());
    return copy;
}

void TMARCTag::AppendFieldData(std::string& text, bool dummyData) const { text += GetFieldData(dummyData); }

// Zeros fill the code up to three digits: number 8 gives "008".
std::string TMARCTag::GetTagCode() const { return PadText(std::to_string(GetTagNumber()), '0', 3, false); }

// Empty text sets the number 0. Text that is not a number throws before anything is changed.
void TMARCTag::SetTagCode(const std::string& text) { SetTagNumber(text.empty() ? 0 : ParseTagNumber(text)); }

// The record's own delimiter goes first, so the same tag can show another delimiter after a move
// to another record. A tag without a record uses the global one.
char TMARCTag::GetDelimiter() const {
    return owner_ ? owner_->GetSubfieldDelimiter() : Globals().GetSubfieldDelimiter();
}

// Clears both saved flags so that the record counts as changed; a tag without an owner has nobody
// to tell.
void TMARCTag::MarkOwnerChanged() const {
    if (!owner_) return;
    owner_->SetSavedToFile(false);
    owner_->SetSavedToDatabase(false);
}

// TMARCDataFieldTag

const TMARCTagClassInfo TMARCDataFieldTag::ClassInfo =
    MakeTagClassInfo<TMARCDataFieldTag>("TMARCDataFieldTag", nullptr);

// The factory fills node_ and store_ while field_ is being initialised, so the class must declare
// both of them before field_.
TMARCDataFieldTag::TMARCDataFieldTag(TMARCRec* owner)
    : TMARCTag(owner), field_(TMARCRecordFactory::CreateDataField(0, node_, store_)) {
    if (owner) owner->GetRecordStore()->AddField(node_);
    field_->SetIndicator1(' ');
    field_->SetIndicator2(' ');
}

TMARCDataFieldTag::~TMARCDataFieldTag() {
    // Reads the owner's store, so a tag that still has an owner must be destroyed while that
    // record and its store exist.
    if (GetOwner()) GetOwner()->GetRecordStore()->RemoveField(node_);
}

void TMARCDataFieldTag::SetOwner(TMARCRec* owner) {
    if (owner == GetOwner()) return;
    // Must run before the base class takes the new owner, because GetOwner() still has to lead to
    // the old store. Without it the node would remain listed in both records.
    if (GetOwner()) GetOwner()->GetRecordStore()->RemoveField(node_);
    TMARCTag::SetOwner(owner);
    if (owner) owner->GetRecordStore()->AddField(node_);
}

// The compact branches below give what the list-based code after them
// gives, with the same notifications (one per list operation).
bool TMARCDataFieldTag::IsCompact() const { return !store_->IsListed(); }

// Occurrences count from 0. The counter moves only on a matching code, as the second half of the
// condition is skipped otherwise: with codes a, x, a the call for 'a', 1 returns 2. A negative or
// too high occurrence gives -1.
int TMARCDataFieldTag::FindCompact(char code, int occurrence) const {
    if (occurrence < 0) return -1;
    int seen = 0;
    for (int i = 0, n = store_->Count(); i < n; ++i)
        if (store_->CodeAt(i) == code && seen++ == occurrence) return i;
    return -1;
}

// As TTextSubfieldCollector with separator blank over the subfields whose
// codes are in codes (all when codes is nullptr).
std::string TMARCDataFieldTag::CompactText(const char* codes, bool withCodes) const {
    const std::string_view accepted = codes ? std::string_view(codes) : std::string_view();
    const char delimiter = withCodes ? GetDelimiter() : '\0';
    std::string text;
    for (int i = 0, n = store_->Count(); i < n; ++i) {
        const char code = store_->CodeAt(i);
        if (codes && accepted.find(code) == std::string_view::npos) continue;
        // The blank depends on text gathered so far and not on the position, so leading subfields
        // with empty data leave no blank in front when codes are left out.
        if (!text.empty()) text += ' ';
        if (withCodes) {
            text += delimiter;
            text += code;
            text += ' ';
        }
        text += store_->DataAt(i);
    }
    return text;
}

std::shared_ptr<ISubfield> TMARCDataFieldTag::SubfieldAt(int index) const {
    auto list = field_->GetSubfields();
    if (index < 0 || index >= list->Count()) return nullptr;
    return AsSubfield(list->GetItem(index));
}

std::shared_ptr<ISubfield> TMARCDataFieldTag::FindSubfield(char code, int occurrence) const {
    if (occurrence < 0) return nullptr;
    auto list = field_->GetSubfields();
    // The match counts the subfields it has seen, so it serves a single search and a new one is
    // made for each call.
    TSubfieldMatch match(code, occurrence);
    auto end = list->EndIterator();
    auto found = FindIf(list->BeginIterator(), end, match);
    return found->IsEqual(end) ? nullptr : AsSubfield(found->GetValue());
}

void TMARCDataFieldTag::AppendSubfield(char code, const std::string& data) {
    if (IsCompact()) return store_->InsertAt(store_->Count(), code, data);
    field_->GetSubfields()->Append(TMARCRecordFactory::CreateSubfield(code, data));
}

void TMARCDataFieldTag::ClearSubfields() {
    if (IsCompact()) return store_->Clear();
    field_->GetSubfields()->Clear();
}

void TMARCDataFieldTag::DeleteSubfields(char code) {
    if (IsCompact()) {
        // The index moves on only when nothing was erased, since the next subfield slides into the
        // freed place; otherwise the second of two neighbours with the same code would be missed.
        for (int i = 0; i < store_->Count();)
            if (store_->CodeAt(i) == code)
                store_->EraseAt(i);
            else
                ++i;
        return;
    }
    auto list = field_->GetSubfields();
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator());) {
        // Fetched before the erase, while the iterator still stands on a subfield of the list. The
        // end is asked for again on each pass, as the list may have become shorter.
        auto next = it->Next();
        if (AsSubfield(it->GetValue())->GetCode() == code) list->Erase(it);
        it = std::move(next);
    }
}

// An unset indicator comes back as empty text, not as a blank.
std::string TMARCDataFieldTag::GetIndicator1() const { return TrimmedIndicator(field_->GetIndicator1()); }

std::string TMARCDataFieldTag::GetIndicator2() const { return TrimmedIndicator(field_->GetIndicator2()); }

std::string TMARCDataFieldTag::GetIndicators() const {
    // Blanks are dropped at the end only, so the first indicator keeps its place: "1 " gives "1",
    // " 0" stays " 0" and two blanks give empty text. Lookups by indicators have to use the same
    // form.
    std::string text{IndicatorChar(field_->GetIndicator1()), IndicatorChar(field_->GetIndicator2())};
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

// For reading, without the non-filing marks. Code that writes the text back should start from
// GetRawSubfield, or the marks are lost.
std::string TMARCDataFieldTag::GetSubfield(char code, int occurrence) const {
    return RemoveNonFilingMarks(GetRawSubfield(code, occurrence));
}

std::string TMARCDataFieldTag::GetRawSubfield(char code, int occurrence) const {
    if (IsCompact()) {
        const int index = FindCompact(code, occurrence);
        return index < 0 ? std::string() : std::string(store_->DataAt(index));
    }
    auto subfield = FindSubfield(code, occurrence);
    return subfield ? subfield->GetData() : std::string();
}

std::string TMARCDataFieldTag::GetSubfieldAt(int index) const {
    return RemoveNonFilingMarks(GetRawSubfieldAt(index));
}

std::string TMARCDataFieldTag::GetRawSubfieldAt(int index) const {
    if (IsCompact())
        return index < 0 || index >= store_->Count() ? std::string() : std::string(store_->DataAt(index));
    auto subfield = SubfieldAt(index);
    return subfield ? subfield->GetData() : std::string();
}

char TMARCDataFieldTag::GetSubfieldCodeAt(int index) const {
    // A blank code means that there is no such subfield.
    if (IsCompact()) return index < 0 || index >= store_->Count() ? ' ' : store_->CodeAt(index);
    auto subfield = SubfieldAt(index);
    return subfield ? subfield->GetCode() : ' ';
}

int TMARCDataFieldTag::GetSubfieldCount() const {
    if (IsCompact()) return store_->Count();
    return field_->GetSubfields()->Count();
}

// The occurrence number of the subfield at index, counted from 0 among those with its code: with
// codes a, x, a index 2 gives 1. An index outside the field gives 0, like a first occurrence.
int TMARCDataFieldTag::GetSubfieldOccurrence(int index) const {
    if (IsCompact()) {
        if (index < 0 || index >= store_->Count()) return 0;
        const char code = store_->CodeAt(index);
        int count = 0;
        for (int i = 0; i < index; ++i)
            if (store_->CodeAt(i) == code) ++count;
        return count;
    }
    auto list = field_->GetSubfields();
    if (index < 0 || index >= list->Count()) return 0;
    const char code = AsSubfield(list->GetItem(index))->GetCode();
    int count = 0;
    int i = 0;
    // Needs no test for the end, because index was checked against the count above.
    for (auto it = list->BeginIterator(); i < index; it = it->Next(), ++i)
        if (AsSubfield(it->GetValue())->GetCode() == code) ++count;
    return count;
}

int TMARCDataFieldTag::CountSubfields(char code) const {
    if (IsCompact()) {
        int count = 0;
        for (int i = 0, n = store_->Count(); i < n; ++i)
            if (store_->CodeAt(i) == code) ++count;
        return count;
    }
    auto list = field_->GetSubfields();
    int count = 0;
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next())
        if (AsSubfield(it->GetValue())->GetCode() == code) ++count;
    return count;
}

namespace {

// The predicate chooses the subfields and the collector joins their text with blanks. The
// collector is shared so that its text can be read after ForEach has run over the list.
std::string CollectText(const IListPtr& list, std::shared_ptr<IUnaryFunction> predicate, char delimiter,
                        bool withCodes) {
    auto collector = std::make_shared<TTextSubfieldCollector>(std::move(predicate), delimiter, withCodes, " ");
    ForEach(list->BeginIterator(), list->EndIterator(), collector);
    return collector->GetText();
}

}  // namespace

std::string TMARCDataFieldTag::GetSubfieldsText(const std::string& codes) const {
    if (IsCompact()) return CompactText(codes.c_str(), true);
    return CollectText(field_->GetSubfields(), std::make_shared<TSubfieldSetMatch>(codes), GetDelimiter(), true);
}

std::string TMARCDataFieldTag::GetData() const { return RemoveNonFilingMarks(GetRawData()); }

// The display form, with delimiter and code before each subfield. SetData can read it back if the
// delimiter is the same, though it trims the blanks around the data.
std::string TMARCDataFieldTag::GetRawData() const {
    if (IsCompact()) return CompactText(nullptr, true);
    return CollectText(field_->GetSubfields(), std::make_shared<TUnaryConstant>(true), GetDelimiter(), true);
}

// Leaves out subfields whose code is a digit or a sign, such as 0 or 9, and writes no codes.
std::string TMARCDataFieldTag::GetLetterSubfieldsText() const {
    if (IsCompact()) return CompactText(kLetterCodes, false);
    return CollectText(field_->GetSubfields(), std::make_shared<TSubfieldSetMatch>(kLetterCodes), GetDelimiter(),
                       false);
}

std::string TMARCDataFieldTag::GetAllSubfieldsText() const {
    if (IsCompact()) return CompactText(nullptr, false);
    return CollectText(field_->GetSubfields(), std::make_shared<TUnaryConstant>(true), GetDelimiter(), false);
}

int TMARCDataFieldTag::GetTagNumber() const { return field_->GetTag(); }

std::string TMARCDataFieldTag::GetFieldPrefix() const {
    // Three bytes: the terminator, which closes what stands before this field, and the two
    // indicators. An indicator that was never set is written as a blank, because a zero byte must
    // not get into the record.
    return std::string{kFieldTerminator, IndicatorChar(field_->GetIndicator1()), IndicatorChar(field_->GetIndicator2())};
}

void TMARCDataFieldTag::SetIndicator1(const std::string& text) { field_->SetIndicator1(text.empty() ? ' ' : text[0]); }

void TMARCDataFieldTag::SetIndicator2(const std::string& text) { field_->SetIndicator2(text.empty() ? ' ' : text[0]); }

void TMARCDataFieldTag::SetIndicators(const std::string& text) {
    // Missing characters become blanks and further ones are ignored: "1" sets '1' and a blank.
    field_->SetIndicator1(text.size() > 0 ? text[0] : ' ');
    field_->SetIndicator2(text.size() > 1 ? text[1] : ' ');
}

void TMARCDataFieldTag::SetSubfield(char code, int occurrence, const std::string& text) {
    const int number = GetTagNumber();
    // Tags 999 and 901 keep the text exactly as given; the others lose the blanks at both ends.
    SetRawSubfield(code, occurrence, number == 999 || number == 901 ? text : CleanText(text));
}

// Trims for any tag number, 999 and 901 included. An index outside the field is ignored and adds
// no subfield, unlike SetSubfield with an occurrence that does not exist.
void TMARCDataFieldTag::SetSubfieldAt(int index, const std::string& text) {
    if (IsCompact()) {
        if (index >= 0 && index < store_->Count()) store_->SetDataAt(index, CleanText(text));
        return;
    }
    if (auto subfield = SubfieldAt(index)) subfield->SetData(CleanText(text));
}

void TMARCDataFieldTag::SetSubfieldCodeAt(int index, char code) {
    if (IsCompact()) {
        if (index >= 0 && index < store_->Count()) store_->SetCodeAt(index, code);
        return;
    }
    if (auto subfield = SubfieldAt(index)) subfield->SetCode(code);
}

// Replaces all subfields with those read from the display text. For "\a Title \b x" the first part
// is "a Title ": it is trimmed, its first character becomes the code and the trimmed rest becomes
// the data, "Title".
void TMARCDataFieldTag::SetData(const std::string& text) {
    ClearSubfields();
    for (const std::string& raw : SplitSubfieldParts(text, GetDelimiter())) {
        const std::string part = CleanText(raw);
        // Two delimiters with nothing or only blanks between them give an empty part, which has no
        // code to read.
        if (part.empty()) continue;
        AppendSubfield(part[0], CleanText(part.substr(1)));
    }
    // Reached for every text, so the record is marked as changed even when the text held no
    // subfield.
    MarkOwnerChanged();
}

void TMARCDataFieldTag::SetTagNumber(int number) {
    // Without this check, setting the number a tag already has would move it behind other tags of
    // that number or otherwise disturb the order.
    if (number == field_->GetTag()) return;
    field_->SetTag(number);
    if (GetOwner()) GetOwner()->Reposition(this);
}

// Writes the text untrimmed. If the occurrence does not exist, one new subfield is added at the
// end of the field, however high the number: occurrence 5 in a field with a single a gives a
// second a.
void TMARCDataFieldTag::SetRawSubfield(char code, int occurrence, const std::string& text) {
    if (IsCompact()) {
        const int index = FindCompact(code, occurrence);
        if (index >= 0)
            store_->SetDataAt(index, text);
        else
            AppendSubfield(code, text);
        return;
    }
    if (auto subfield = FindSubfield(code, occurrence))
        subfield->SetData(text);
    else
        AppendSubfield(code, text);
}

std::string TMARCDataFieldTag::CleanText(const std::string& text) const { return TrimBlanks(text); }

// A class of its own may write its field data otherwise (GetFieldData).
void TMARCDataFieldTag::AppendFieldData(std::string& text, bool dummyData) const {
    // The direct way is only for this exact class, since a derived class must be heard through
    // GetFieldData. Both ways have to produce the same bytes.
    if (GetClass() != &ClassInfo || !IsCompact()) return TMARCTag::AppendFieldData(text, dummyData);
    const int n = store_->Count();
    for (int i = 0; i < n; ++i) {
        // Exactly two bytes with no closing zero, hence the length in the append call.
        const char subfield[2] = {kSubfieldMark, store_->CodeAt(i)};
        text.append(subfield, 2);
        if (dummyData)
            text += kDummyData;
        else
            text += store_->DataAt(i);
    }
}

std::string TMARCDataFieldTag::GetFieldData(bool dummyData) const {
    if (IsCompact()) {
        const int n = store_->Count();
        std::string text;
        std::size_t length = 0;
        // Two bytes for the mark and the code, plus the data or the 10 characters of kDummyData.
        // Subfields with "Title" and "x" need 2 + 5 + 2 + 1 = 10 bytes. The sum only reserves
        // room, but it should follow if the dummy text is changed.
        for (int i = 0; i < n; ++i) length += 2 + (dummyData ? 10 : store_->DataAt(i).size());
        text.reserve(length);
        for (int i = 0; i < n; ++i) {
            text += kSubfieldMark;
            text += store_->CodeAt(i);
            if (dummyData)
                text += kDummyData;
            else
                text += store_->DataAt(i);
        }
        return text;
    }
    auto list = field_->GetSubfields();
    auto collector = std::make_shared<TSubfieldCollector>(std::make_shared<TUnaryConstant>(true), dummyData);
    ForEach(list->BeginIterator(), list->EndIterator(), collector);
    return collector->GetText();
}

void TMARCDataFieldTag::DeleteSubfield(char code, int occurrence) {
    if (occurrence < 0) return;
    if (IsCompact()) {
        const int index = FindCompact(code, occurrence);
        if (index >= 0) store_->EraseAt(index);
        return;
    }
    auto list = field_->GetSubfields();
    TSubfieldMatch match(code, occurrence);
    list->Erase(FindIf(list->BeginIterator(), list->EndIterator(), match));
}

void TMARCDataFieldTag::DeleteSubfieldAt(int index) {
    if (IsCompact()) {
        if (index >= 0 && index < store_->Count()) store_->EraseAt(index);
        return;
    }
    auto list = field_->GetSubfields();
    if (index < 0 || index >= list->Count()) return;
    list->Erase(list->IteratorAt(index));
}

// Keeps equal codes together and otherwise puts the new one before the first code that is not
// lower. In a field with codes a, c a new b goes to position 1 and a new d to the end; with codes
// a, c, b a new b goes to position 3, behind the existing b.
void TMARCDataFieldTag::InsertSubfieldInOrder(char code, const std::string& data) {
    if (IsCompact()) {
        const int n = store_->Count();
        int lastSame = -1;
        int firstNotBelow = -1;
        for (int i = 0; i < n; ++i) {
            const char c = store_->CodeAt(i);
            if (c == code) lastSame = i;
            // Compared as unsigned bytes, so digits come before letters and capitals before small
            // letters.
            if (firstNotBelow < 0 && static_cast<unsigned char>(c) >= static_cast<unsigned char>(code))
                firstNotBelow = i;
        }
        store_->InsertAt(lastSame >= 0 ? lastSame + 1 : firstNotBelow >= 0 ? firstNotBelow : n, code, data);
        return;
    }
    auto list = field_->GetSubfields();
    int lastSame = -1;
    int firstNotBelow = -1;
    int i = 0;
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next(), ++i) {
        const char c = AsSubfield(it->GetValue())->GetCode();
        if (c == code) lastSame = i;
        if (firstNotBelow < 0 && static_cast<unsigned char>(c) >= static_cast<unsigned char>(code)) firstNotBelow = i;
    }
    // The same choice as in the compact branch; a change to one has to be made in both.
    const int position = lastSame >= 0 ? lastSame + 1 : firstNotBelow >= 0 ? firstNotBelow : list->Count();
    list->Insert(list->IteratorAt(position), TMARCRecordFactory::CreateSubfield(code, data));
}

void TMARCDataFieldTag::InsertSubfieldAt(int index, const std::string& codeText, const std::string& data) {
    if (IsCompact()) {
        const int n = store_->Count();
        // An index below 0 inserts at the front and one beyond the count at the end. Only the
        // first character of the code text is used, and empty text means code a.
        store_->InsertAt(index < 0 ? 0 : index > n ? n : index, codeText.empty() ? 'a' : codeText[0], data);
        return;
    }
    auto list = field_->GetSubfields();
    const char code = codeText.empty() ? 'a' : codeText[0];
    list->Insert(list->IteratorAt(index < 0 ? 0 : index), TMARCRecordFactory::CreateSubfield(code, data));
}

// Moves one subfield so that it becomes occurrence toOccurrence of its code. The target is looked
// up after the removal: with a1, a2, a3, moving 0 to 1 leaves a2, a3 and inserts before a3, giving
// a2, a1, a3. Moving 0 to 2 finds no target and appends. A missing source changes nothing.
void TMARCDataFieldTag::MoveSubfield(char code, int fromOccurrence, int toOccurrence) {
    if (fromOccurrence < 0) return;
    if (IsCompact()) {
        const int from = FindCompact(code, fromOccurrence);
        if (from < 0) return;
        // Copied into a string of its own, because the text in the store goes away with the erase.
        const std::string data(store_->DataAt(from));
        store_->EraseAt(from);
        int target = toOccurrence >= 0 ? FindCompact(code, toOccurrence) : -1;
        // The end of the whole field, so the subfield also passes those with other codes.
        if (target < 0) target = store_->Count();
        store_->InsertAt(target, code, data);
        return;
    }
    auto list = field_->GetSubfields();
    TSubfieldMatch from(code, fromOccurrence);
    auto position = FindIf(list->BeginIterator(), list->EndIterator(), from);
    if (position->IsEqual(list->EndIterator())) return;
    // Taken before the erase and held until the insert, so the very same subfield object returns
    // to the list.
    auto item = position->GetValue();
    list->Erase(position);
    auto target = list->EndIterator();
    if (toOccurrence >= 0) {
        TSubfieldMatch to(code, toOccurrence);
        target = FindIf(list->BeginIterator(), list->EndIterator(), to);
    }
    list->Insert(target, item);
}

// Lists a code once, in the order of first appearance: codes a, x, a give "ax".
std::string TMARCDataFieldTag::GetSubfieldCodes() const {
    if (IsCompact()) {
        std::string codes;
        for (int i = 0, n = store_->Count(); i < n; ++i)
            if (codes.find(store_->CodeAt(i)) == std::string::npos) codes += store_->CodeAt(i);
        return codes;
    }
    auto list = field_->GetSubfields();
    std::string codes;
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next()) {
        const char c = AsSubfield(it->GetValue())->GetCode();
        if (codes.find(c) == std::string::npos) codes += c;
    }
    return codes;
}

bool TMARCDataFieldTag::SubfieldHasTextAt(int index) const {
    if (IsCompact())
        return index >= 0 && index < store_->Count() &&
               store_->DataAt(index).find_first_not_of(" ,/:;") != std::string_view::npos;
    auto subfield = SubfieldAt(index);
    return subfield && HasText(subfield->GetData());
}

bool TMARCDataFieldTag::SubfieldIsEmpty(char code, int occurrence) const {
    if (IsCompact()) {
        const int index = FindCompact(code, occurrence);
        // A subfield that does not exist counts as empty.
        return index < 0 || store_->DataAt(index).find_first_not_of(" ,/:;") == std::string_view::npos;
    }
    auto subfield = FindSubfield(code, occurrence);
    return !subfield || !HasText(subfield->GetData());
}

std::unique_ptr<TMARCTag> TMARCDataFieldTag::Clone() const {
    auto copy = TMARCTag::Clone();
    auto* dataCopy = dynamic_cast<TMARCDataFieldTag*>(copy.get());
    // Fails when the Create function of a derived class makes a tag that is not a data field.
    HX_ASSERT(dataCopy, "TMARCDataFieldTag: clone of another class");
    dataCopy->field_->SetIndicator1(field_->GetIndicator1());
    dataCopy->field_->SetIndicator2(field_->GetIndicator2());
    // Drops subfields that the class may have set up on creation, so that the copy holds those of
    // this tag and no others.
    dataCopy->ClearSubfields();
    if (IsCompact()) {
        for (int i = 0, n = store_->Count(); i < n; ++i)
            dataCopy->AppendSubfield(store_->CodeAt(i), std::string(store_->DataAt(i)));
        return copy;
    }
    auto list = field_->GetSubfields();
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next()) {
        auto subfield = AsSubfield(it->GetValue());
        dataCopy->AppendSubfield(subfield->GetCode(), subfield->GetData());
    }
    return copy;
}

// Matches the number of parts that SplitSubfieldParts gives without building them: "Title \b x"
// has one delimiter and begins without one, so the result is 2. Blank text gives 0.
int TMARCDataFieldTag::CountSubfieldParts(const std::string& text, char delimiter) {
    int count = 0;
    for (char c : text)
        if (c == delimiter) ++count;
    const std::string trimmed = TrimLeftBlanks(text);
    if (!trimmed.empty() && trimmed[0] != delimiter) ++count;
    return count;
}

// Here n counts from 1, unlike the occurrences elsewhere. The part comes with its code and
// untrimmed: part 2 of "\a A \b B" is "b B". A number outside the text gives empty text.
std::string TMARCDataFieldTag::GetSubfieldPart(const std::string& text, char delimiter, int n) {
    const auto parts = SplitSubfieldParts(text, delimiter);
    if (n < 1 || n > static_cast<int>(parts.size())) return "";
    return parts[static_cast<std::size_t>(n - 1)];
}

// Turns an occurrence into a position among all subfields of the field, the form that the methods
// ending in At take.
int TMARCDataFieldTag::IndexOfSubfield(char code, int occurrence) const {
    if (occurrence < 0) return -1;
    if (IsCompact()) return FindCompact(code, occurrence);
    auto list = field_->GetSubfields();
    int seen = 0;
    int i = 0;
    for (auto it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next(), ++i)
        if (AsSubfield(it->GetValue())->GetCode() == code && seen++ == occurrence) return i;
    return -1;
}

// TRawTag

const TMARCTagClassInfo TRawTag::ClassInfo = MakeTagClassInfo<TRawTag>("TRawTag", nullptr);

TRawTag::TRawTag(TMARCRec* owner)
    : TMARCTag(owner), field_(TMARCRecordFactory::CreateControlField(0, std::string(), node_)) {
    if (owner) owner->GetRecordStore()->AddField(node_);
}

TRawTag::~TRawTag() {
    if (GetOwner()) GetOwner()->GetRecordStore()->RemoveField(node_);
}

void TRawTag::SetOwner(TMARCRec* owner) {
    if (owner == GetOwner()) return;
    if (GetOwner()) GetOwner()->GetRecordStore()->RemoveField(node_);
    TMARCTag::SetOwner(owner);
    if (owner) owner->GetRecordStore()->AddField(node_);
}

// Empty data counts as blank too.
bool TRawTag::IsBlank() const { return field_->GetData().find_first_not_of(' ') == std::string::npos; }

// A control field has no subfields, so this and the following calls raise EAbstractError instead
// of giving an empty result. Callers that go through all tags of a record must check the kind of
// tag first.
void TRawTag::DeleteSubfields(char) { RaiseAbstract(); }
std::string TRawTag::GetSubfield(char, int) const { RaiseAbstract(); }
std::string TRawTag::GetSubfieldAt(int) const { RaiseAbstract(); }
std::string TRawTag::GetRawSubfieldAt(int) const { RaiseAbstract(); }
char TRawTag::GetSubfieldCodeAt(int) const { RaiseAbstract(); }
int TRawTag::GetSubfieldOccurrence(int) const { RaiseAbstract(); }
int TRawTag::CountSubfields(char) const { RaiseAbstract(); }
std::string TRawTag::GetSubfieldsText(const std::string&) const { RaiseAbstract(); }
std::string TRawTag::GetRawSubfield(char, int) const { RaiseAbstract(); }
void TRawTag::SetSubfield(char, int, const std::string&) { RaiseAbstract(); }
void TRawTag::SetSubfieldAt(int, const std::string&) { RaiseAbstract(); }
void TRawTag::SetSubfieldCodeAt(int, char) { RaiseAbstract(); }
void TRawTag::SetRawSubfield(char, int, const std::string&) { RaiseAbstract(); }
std::string TRawTag::GetLetterSubfieldsText() const { RaiseAbstract(); }
std::string TRawTag::CleanText(const std::string&) const { RaiseAbstract(); }
void TRawTag::DeleteSubfield(char, int) { RaiseAbstract(); }
void TRawTag::DeleteSubfieldAt(int) { RaiseAbstract(); }
void TRawTag::InsertSubfieldInOrder(char, const std::string&) { RaiseAbstract(); }
void TRawTag::InsertSubfieldAt(int, const std::string&, const std::string&) { RaiseAbstract(); }
void TRawTag::MoveSubfield(char, int, int) { RaiseAbstract(); }
bool TRawTag::SubfieldHasTextAt(int) const { RaiseAbstract(); }
bool TRawTag::SubfieldIsEmpty(char, int) const { RaiseAbstract(); }

std::string TRawTag::GetData() const { return field_->GetData(); }
std::string TRawTag::GetRawData() const { return field_->GetData(); }
int TRawTag::GetTagNumber() const { return field_->GetTag(); }
// The terminator alone, since a control field has no indicators; its data follows at once.
std::string TRawTag::GetFieldPrefix() const { return std::string(1, kFieldTerminator); }

// Raised for any text, blanks included, so code that handles both kinds of tag may not clear
// indicators without checking.
void TRawTag::SetIndicator1(const std::string&) { throw Exception(kFixedFieldIndicatorText); }
void TRawTag::SetIndicators(const std::string&) { throw Exception(kFixedFieldIndicatorText); }
void TRawTag::SetIndicator2(const std::string&) { throw Exception(kFixedFieldIndicatorText); }

// Stored without trimming, because the characters of a fixed field have their meaning by position.
void TRawTag::SetData(const std::string& text) { field_->SetData(text); }

void TRawTag::SetTagNumber(int number) {
    if (number == field_->GetTag()) return;
    field_->SetTag(number);
    if (GetOwner()) GetOwner()->Reposition(this);
}

// The one subfield text call that works on a control field: it gives the data without the blanks
// at both ends.
std::string TRawTag::GetAllSubfieldsText() const { return TrimBlanks(field_->GetData()); }

// Gives the real data even when dummy data is asked for.
std::string TRawTag::GetFieldData(bool /*dummyData*/) const { return field_->GetData(); }

std::unique_ptr<TMARCTag> TRawTag::Clone() const {
    auto copy = TMARCTag::Clone();
    auto* rawCopy = dynamic_cast<TRawTag*>(copy.get());
    HX_ASSERT(rawCopy, "TRawTag: clone of another class");
    // The base clone carries just the class and the number, so the data is added here.
    rawCopy->field_->SetData(field_->GetData());
    return copy;
}

// TRawTypeDisplayedTag

const TMARCTagClassInfo TRawTypeDisplayedTag::ClassInfo =
    MakeTagClassInfo<TRawTypeDisplayedTag>("TRawTypeDisplayedTag", &TRawTag::ClassInfo);

void TRawTypeDisplayedTag::SetDisplayType(char type) {
    displayType_ = type;
    // The type is kept in this object and not in the field, so the owner has to be told
    // explicitly.
    MarkOwnerChanged();
}

// Two bytes: the type takes the place right after the terminator, where a data field has its first
// indicator.
std::string TRawTypeDisplayedTag::GetFieldPrefix() const { return std::string{kFieldTerminator, displayType_}; }

std::unique_ptr<TMARCTag> TRawTypeDisplayedTag::Clone() const {
    auto copy = TRawTag::Clone();
    // Set directly and not through SetDisplayType, since copying is not an edit.
    if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(copy.get())) typed->displayType_ = displayType_;
    return copy;
}

// Function objects

bool TSubfieldMatch::Execute(const std::shared_ptr<IInterface>& item) {
    auto subfield = AsSubfield(item);
    if (!subfield || subfield->GetCode() != code_) return false;
    // Counts each subfield with the code and is true for one of them only, the one whose number
    // equals occurrence_. The count carries on between calls, so the object cannot be used for a
    // second search.
    return seen_++ == occurrence_;
}

bool TSubfieldSetMatch::Execute(const std::shared_ptr<IInterface>& item) {
    auto subfield = AsSubfield(item);
    return subfield && codes_.find(subfield->GetCode()) != std::string::npos;
}

bool TSubfieldCollector::Execute(const std::shared_ptr<IInterface>& item) {
    // Without a predicate nothing is accepted.
    const bool accepted = predicate_ && predicate_->Execute(item);
    if (!accepted) return false;
    auto subfield = AsSubfield(item);
    // An accepted item that is not a subfield adds no text but still counts as accepted.
    if (!subfield) return accepted;
    text_ += kSubfieldMark;
    text_ += subfield->GetCode();
    text_ += dummyData_ ? std::string(kDummyData) : subfield->GetData();
    return accepted;
}

bool TTextSubfieldCollector::Execute(const std::shared_ptr<IInterface>& item) {
    const bool accepted = predicate_ && predicate_->Execute(item);
    if (!accepted) return false;
    auto subfield = AsSubfield(item);
    if (!subfield) return accepted;
    // Tests the gathered text and not the number of items, in the same way as CompactText; the two
    // have to change together to keep giving equal results.
    if (!text_.empty()) text_ += separator_;
    if (withCodes_) {
        text_ += delimiter_;
        text_ += subfield->GetCode();
        text_ += ' ';
    }
    text_ += subfield->GetData();
    return accepted;
}

}  // namespace halvex
