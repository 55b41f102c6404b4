/*
 * Builds the request that scans an index and turns the server's answer into entries. A request
 * starts with usable defaults, and its setters and the term wrapper then write into the same APDU
 * record. A response checks its own type, wraps each listed entry and diagnostic, and refuses the
 * whole answer when the stated count is wrong. Each entry copies its record, reads its details
 * once in the constructor and afterwards answers from that copy.
 */
#include "client/protocol/scan_messages.h"

#include <charconv>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"

namespace halvex {

namespace {

constexpr int kScanRequest = 35;
constexpr int kScanResponse = 36;
constexpr const char* kBib1 = "1.2.840.10003.3.1";

// ScanRequest slots.
enum : size_t {
    kDatabaseNames = 1,
    kAttributeSet = 2,
    kTermListAndStartPoint = 3,
    kStepSize = 4,
    kNumberOfTermsRequested = 5,
    kPreferredPosition = 6,
};

// ScanResponse slots.
enum : size_t { kResponseStepSize = 1, kScanStatus = 2, kNumberOfEntries = 3, kEntries = 5 };
// ListEntries slots.
enum : size_t { kEntryList = 0, kNonSurrogateDiagnostics = 1 };
// TermInfo slots.
enum : size_t { kTerm = 0, kDisplayTerm = 1, kSuggestedAttributes = 2, kGlobalOccurrences = 4, kOtherTermInfo = 6 };

// Entry CHOICE.
constexpr int32_t kTermInfo = 1;
constexpr int32_t kSurrogateDiagnostic = 2;
constexpr int32_t kGeneralTerm = 45;
// An alternative of the information CHOICE in an other-information unit; it shares the number 2
// with kSurrogateDiagnostic, which belongs to the Entry CHOICE.
constexpr int32_t kCharacterInfo = 2;

// The info categories of the system's own scan entries.
constexpr const char* kReferenceCountOid = "1.2.840.10003.1.1000.24.1";
constexpr const char* kEntryNumberOid = "1.2.840.10003.1.1000.24.2";
constexpr const char* kHeadingInfoOid = "1.2.840.10003.1.1000.24.3";
constexpr const char* kSuppressedOid = "1.2.840.10003.1.1000.24.4";

// Strips control characters as well as blanks. The cast to unsigned char matters: with a signed
// char, bytes from 0x80 up would compare below the blank and be cut off too.
std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// Accepts one whole decimal number with blanks around it: " +12 " gives 12, while an empty text,
// "12x" or a number too big for int gives false. On "12x" value has already been set to 12, so
// callers must set it again after a failure.
bool ParseInt(const std::string& text, int& value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // std::from_chars takes a minus sign but no plus sign.
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string TermText(const TBERValue& term)
{
    if (!term.IsPresent()) return std::string();
    switch (term.GetChoice()) {
    case 215:  // numeric
        return std::to_string(term.GetAlternative().GetInt());
    case 45:   // general
    case 216:  // characterString
    case 217:  // oid
    case 218:  // dateTime
        return term.GetAlternative().GetText();
    default:
        return std::string();
    }
}

}  // namespace

TXarScanRequest::TXarScanRequest(TObject* connection) : TXarPDU(connection)
{
    // scan refers to the sequence inside the request's record, so the assignments below fill the
    // request itself; step size and preferred position stay unset until SetInteger.
    TBERValue& scan = NewAPDU(record_, kScanRequest, ber_tables::ScanRequest);
    scan[kDatabaseNames] = TBERValue::StrList({"default"});
    scan[kAttributeSet] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
    TBERValue term = TBERValue::Sequence(ber_tables::AttributesPlusTerm);
    term[0] = TBERValue::SequenceOf();
    term[1] = TBERValue::Choice(kGeneralTerm, TBERValue::Text("", TTagKind::TTbOctets));
    scan[kTermListAndStartPoint] = std::move(term);
    scan[kNumberOfTermsRequested] = TBERValue::Integer(1);
}

void TXarScanRequest::SetInteger(int index, int value)
{
    TBERValue& scan = GetAPDU();
    switch (index) {
    case 1:
        scan[kStepSize] = TBERValue::Integer(value);
        return;
    case 2:
        scan[kNumberOfTermsRequested] = TBERValue::Integer(value);
        return;
    case 3:
        scan[kPreferredPosition] = TBERValue::Integer(value);
        return;
    default:
        throw ERangeError(InvalidRangeText("ScanRequest", "integer", index));
    }
}

void TXarScanRequest::SetString(int index, const std::string& text)
{
    TBERValue& scan = GetAPDU();
    switch (index) {
    case 1:
        // The database list itself is mandatory: no name leaves it empty.
        scan[kDatabaseNames] = text.empty() ? TBERValue::StrList({}) : TBERValue::StrList({text});
        return;
    case 2:
        if (text.empty())
            scan[kAttributeSet].Clear();
        else
            scan[kAttributeSet] = TBERValue::Text(text, TTagKind::TTbPOID);
        return;
    default:
        throw ERangeError(InvalidRangeText("ScanRequest", "string", index));
    }
}

TXarScanRequest::~TXarScanRequest() = default;

TBERValue& TXarScanRequest::GetTermRecord()
{
    return GetAPDU()[kTermListAndStartPoint];
}

TXarAttributesPlusTerm& TXarScanRequest::GetTerm()
{
    // Made on first use over the address of the slot in the request, so changes through the
    // wrapper reach what is sent. Later calls return the same object, which the request owns.
    if (!term_) term_ = std::make_unique<TXarAttributesPlusTerm>(&GetTermRecord());
    return *term_;
}

// ---------------------------------------------------------------------------

TXarEntry::TXarEntry(const TBERValue* entry)
{
    if (!entry) throw EInvalidPointer("TXarEntry: nil constructor data");
    // The entry keeps its own copy because term_ and suggestedAttributes_ are given pointers into
    // it; pointing into the caller's record would tie them to its lifetime.
    entry_ = std::make_unique<TBERValue>(*entry);
    // An absent entry is no error here: the object stays at its defaults and GetText gives a
    // message in its place.
    if (!entry_->IsPresent()) return;
    if (entry_->GetChoice() == kSurrogateDiagnostic) {
        diagnostic_ = TXarDiagRec::CreateFromRecord(entry_->GetAlternative());
    } else if (entry_->GetChoice() == kTermInfo) {
        TBERValue& info = entry_->GetAlternative();
        ReadOtherInformation(SlotOf(info, kOtherTermInfo));
        // The slots below are indexed directly, so the sequence must reach past slot 1 first.
        if (info.GetCount() > kSuggestedAttributes) {
            if (info[kTerm].IsPresent()) term_ = std::make_unique<TXarTerm>(&info[kTerm]);
            if (info[kSuggestedAttributes].IsPresent())
                suggestedAttributes_ = std::make_unique<TXarAttributeList>(&info[kSuggestedAttributes]);
        }
    }
}

TXarEntry::~TXarEntry() = default;

// Walks the units once. Each text with a category type goes into information_, the system's own
// categories included, before the type picks a field. When a detail comes twice the later unit
// sets the field, while information_ keeps both texts.
void TXarEntry::ReadOtherInformation(const TBERValue& info)
{
    for (const TBERValue& unit : info.Items()) {
        // OtherInformationUnit: category (type OID, value), information CHOICE
        const TBERValue& category = SlotOf(unit, 0);
        if (!category.IsPresent()) continue;
        const std::string& type = SlotOf(category, 0).GetText();
        const int value = static_cast<int>(SlotOf(category, 1).GetInt());
        if (const TBERValue& information = SlotOf(unit, 1);
            !type.empty() && information.IsPresent() && information.GetChoice() == kCharacterInfo)
            information_.emplace_back(type, information.GetAlternative().GetText());
        if (type == kReferenceCountOid) {
            referenceCount_ = value;
        } else if (type == kEntryNumberOid) {
            entryNumber_ = value;
        } else if (type == kSuppressedOid) {
            suppressed_ = value == 1;
        } else if (type == kHeadingInfoOid) {
            const TBERValue& information = SlotOf(unit, 1);
            // Here the category's value only says which detail it is and the detail itself is the
            // text, so a unit without a text is passed over.
            if (!information.IsPresent() || information.GetChoice() != kCharacterInfo) continue;
            const std::string& text = information.GetAlternative().GetText();
            switch (value) {
            case 3:
                headingType_ = text.empty() ? ' ' : text[0];
                break;
            case 4:
                source_ = text;
                break;
            case 5:
                // Sets -1 again because ParseInt may leave the leading digits of a bad text
                // behind.
                if (!ParseInt(text, headingTypeNumber_)) headingTypeNumber_ = -1;
                break;
            case 6:
                if (!ParseInt(text, headingTypeNumber2_)) headingTypeNumber2_ = -1;
                // Set even when the number is bad: GetTitleKind then returns the -1 just stored.
                // Without this unit the flag makes it return -1 and not the field's default of 0.
                titleKindPresent_ = true;
                break;
            case 7:
                marked_ = text == "1";
                break;
            case 9:
                displayPrefix_ = text;
                break;
            case 11:
                displaySuffix_ = text;
                break;
            default:
                break;
            }
        }
    }
}

// Problems come back as text, not as exceptions. The diagnostic is tested before the choice, which
// would otherwise report it as an unknown type.
std::string TXarEntry::GetText() const
{
    if (!entry_->IsPresent()) return "Internal error: missing scan Entry";
    if (diagnostic_) return diagnostic_->GetMessage();
    if (entry_->GetChoice() != kTermInfo) return "Internal error: unknown Entry type";
    const TBERValue& info = entry_->GetAlternative();
    const TBERValue& display = SlotOf(info, kDisplayTerm);
    // A display term that is present but blank wins too and gives an empty text; the term is not
    // tried.
    if (display.IsPresent()) return Trim(display.GetText());
    const TBERValue& term = SlotOf(info, kTerm);
    if (!term.IsPresent()) return "Internal error: missing Term";
    return Trim(TermText(term));
}

int TXarEntry::GetGlobalOccurrences() const
{
    if (diagnostic_) return -1;
    if (!entry_->IsPresent() || entry_->GetChoice() != kTermInfo) return 0;
    return static_cast<int>(SlotOf(entry_->GetAlternative(), kGlobalOccurrences).GetInt());
}

bool TXarEntry::HasOccurrences() const
{
    if (diagnostic_ || !entry_->IsPresent() || entry_->GetChoice() != kTermInfo) return false;
    return SlotOf(entry_->GetAlternative(), kGlobalOccurrences).IsPresent();
}

bool TXarEntry::IsReferenceOnly() const
{
    // True for a count of 0 and for a missing count alike, given at least one reference; a
    // diagnostic entry counts -1 and so is never reference-only.
    return GetGlobalOccurrences() == 0 && referenceCount_ > 0;
}

// ---------------------------------------------------------------------------

TBERValue ScanEntryInfo(const std::string& typeOid, int value, const std::string& text)
{
    // Mirrors the layout ReadOtherInformation takes apart: slot 0 the category with type and
    // value, slot 1 the character text. Both sides must change together.
    TBERValue category = TBERValue::Sequence(ber_tables::T70);
    category[0] = TBERValue::Text(typeOid, TTagKind::TTbPOID);
    category[1] = TBERValue::Integer(value);
    TBERValue unit = TBERValue::Sequence(ber_tables::T71);
    unit[0] = std::move(category);
    unit[1] = TBERValue::Choice(kCharacterInfo, TBERValue::Text(text, TTagKind::TTbPChar));
    return unit;
}

TXarScanResponse::TXarScanResponse(TObject* connection, TBERValue record) : TXarPDU(connection, std::move(record))
{
    if (!record_.IsPresent() || record_.GetChoice() != kScanResponse)
        throw EXarInvalidData("Create: PDU is not a Scan Response");
    const TBERValue& lists = SlotOf(GetAPDU(), kEntries);
    const TBERValue& entries = SlotOf(lists, kEntryList);
    for (const TBERValue& entry : entries.Items()) entries_.push_back(std::make_unique<TXarEntry>(&entry));
    for (const TBERValue& diagRec : SlotOf(lists, kNonSurrogateDiagnostics).Items())
        diagnostics_.push_back(TXarDiagRec::CreateFromRecord(diagRec));
    // Only entries count, not the diagnostics beside them: 5 stated with 4 entries and 1
    // diagnostic is refused. Throwing from the constructor means that no partly loaded response
    // gets out.
    const int stated = GetNumberOfEntriesReturned();
    if (static_cast<size_t>(stated) != entries_.size() || stated < 0)
        throw EXarInvalidData("TXarScanResponse: The server reports " + std::to_string(stated) +
                              " entries, but has returned " + std::to_string(entries_.size()) +
                              " instead.  \rCannot load non-conformant data.  Operation aborted.");
}

TXarScanResponse::~TXarScanResponse() = default;

int TXarScanResponse::GetScanStatus() const
{
    return static_cast<int>(SlotOf(GetAPDU(), kScanStatus).GetInt());
}

int TXarScanResponse::GetStepSize() const
{
    return static_cast<int>(SlotOf(GetAPDU(), kResponseStepSize).GetInt());
}

int TXarScanResponse::GetNumberOfEntriesReturned() const
{
    return static_cast<int>(SlotOf(GetAPDU(), kNumberOfEntries).GetInt());
}

TXarEntry* TXarScanResponse::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        throw ERangeError("ScanResponse: entry " + std::to_string(index) + " is out of range");
    // The response keeps ownership; the pointer lasts as long as the response.
    return entries_[static_cast<size_t>(index)].get();
}

TXarDiagRec* TXarScanResponse::GetDiagnostic(int index) const
{
    if (index < 0 || index >= GetDiagnosticCount())
        throw ERangeError("ScanResponse: diagnostic " + std::to_string(index) + " is out of range");
    return diagnostics_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
