/*
 * Builds Update requests, reads the task package that answers them and judges the whole reply. The
 * request's constructor lays out its two halves, toKeep and the supplied records, and later
 * setters reach them through one checked accessor. Qualifiers are collected in a separate element
 * tree that is written into toKeep again after each change. On the way back, the task package
 * splits the reply into a status, global diagnostics and one structure per record. The validator
 * walks from the response down to those records and turns what it finds into messages, two outcome
 * flags and the record id.
 */
#include "client/protocol/cat/es_update.h"

#include <cstdio>
#include <utility>

#include "client/protocol/diag_rec.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/list_errors.h"

namespace halvex {

namespace {

const char* const kMissingUpdate = "ESUpdateRequest: missing Update request";
const char* const kMissingPDU = "ESUpdateRequest: missing PDU";
// NewElement writes this tag type and ReplaceElement searches by it. If the two differed, old
// qualifiers would pile up instead of being replaced.
constexpr int32_t kQualifierTagType = 4;

// toKeep fields.
constexpr size_t kAction = 0, kDatabaseName = 1, kActionQualifier = 4;
// Supplied record fields.
constexpr size_t srRecordId = 0, srCorrelation = 2, srRecord = 3;
constexpr int kRecordIdString = 2;
// Task package record fields.
constexpr size_t tpRecordOrDiag = 0, tpCorrelation = 1, tpRecordStatus = 2, tpSupplemental = 3, tpExtraText = 4;

// Keeps the order of the list, so an index here is the server's position.
std::vector<TPartialPtr<TXarDiagRec>> DiagnosticsOf(const TBERValue& list)
{
    std::vector<TPartialPtr<TXarDiagRec>> result;
    for (const TBERValue& item : list.Items()) result.push_back(TXarDiagRec::CreateFromRecord(item));
    return result;
}

// A null record gives false as well, since the cast of a null pointer is null.
bool IsBibliographic(const TXarRecord* record)
{
    const auto* marc = dynamic_cast<const TMARCRec*>(record);
    return marc != nullptr && marc->GetRecordKind() == kRecordKindBib;
}

std::unique_ptr<TXarTaggedElement> NewElement(int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kQualifierTagType);
    element->SetTagValue(ElementValue(tag));
    return element;
}

std::unique_ptr<TXarTaggedElement> ValueElement(int32_t tag, const ElementValue& value)
{
    auto element = NewElement(tag);
    element->SetContent(value);
    return element;
}

// (tag) holding (textTag) text and (numberTag) number.
std::unique_ptr<TXarTaggedElement> PairElement(int32_t tag, int32_t textTag, const std::string& text,
                                               int32_t numberTag, int number)
{
    auto element = NewElement(tag);
    element->AddElement(ValueElement(textTag, ElementValue(text)));
    element->AddElement(ValueElement(numberTag, ElementValue(static_cast<int32_t>(number))));
    return element;
}

}  // namespace

// --- TXarESUpdateRequest ---------------------------------------------------

TXarESUpdateRequest::TXarESUpdateRequest(TObject* connection, const std::string& databaseName)
    : TXarExtendedServicesRequest(connection)
{
    // The skeleton has to stand before the first setter runs, because ToKeep and SuppliedRecords
    // index straight into these nested slots.
    TBERValue& request = StartPackage(kUpdatePackageOid);
    // esRequest: [1] toKeep { [U16] {...} }, [2] notToKeep { [U16] SEQUENCE OF }
    request[0] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {0, 0}));
    request[0][0] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {0, 0, 0}));
    request[1] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {0, 1}));
    // Present but empty, so that AddSupplied has a list to insert into.
    request[1][0] = TBERValue::SequenceOf();
    ToKeep()[kAction] = TBERValue::Integer(uaInsert);
    SetDatabaseName(databaseName);
}

TXarESUpdateRequest::~TXarESUpdateRequest() = default;

// The way into the request part for ToKeep and SuppliedRecords. The checks on the PDU and on the
// two halves therefore come before any slot is read or written.
TBERValue& TXarESUpdateRequest::UpdateRequest()
{
    HX_ASSERT(GetDiscriminant() == 46, kMissingPDU);
    TBERValue* request = GetESRequest();
    HX_ASSERT(request != nullptr && request->GetCount() == 2, kMissingUpdate);
    return *request;
}

TBERValue& TXarESUpdateRequest::ToKeep()
{
    return UpdateRequest()[0][0];
}

TBERValue& TXarESUpdateRequest::SuppliedRecords()
{
    return UpdateRequest()[1][0];
}

int TXarESUpdateRequest::GetAction() const
{
    // The accessors exist in a non-const form only. The cast is harmless as long as the value is
    // just read, as here.
    auto* self = const_cast<TXarESUpdateRequest*>(this);
    return static_cast<int>(self->ToKeep()[kAction].GetInt());
}

void TXarESUpdateRequest::SetAction(int action)
{
    ToKeep()[kAction] = TBERValue::Integer(action);
}

std::string TXarESUpdateRequest::GetDatabaseName() const
{
    auto* self = const_cast<TXarESUpdateRequest*>(this);
    return self->ToKeep()[kDatabaseName].GetText();
}

void TXarESUpdateRequest::SetDatabaseName(const std::string& name)
{
    ToKeep()[kDatabaseName] = TBERValue::Text(name, TTagKind::TTbPChar);
}

int TXarESUpdateRequest::GetSuppliedRecordCount() const
{
    auto* self = const_cast<TXarESUpdateRequest*>(this);
    return static_cast<int>(self->SuppliedRecords().GetCount());
}

// Puts together one supplied record. It goes in at the front of the list, so records go out in
// reverse order of the calls: adding A and then B sends B, A.
void TXarESUpdateRequest::AddSupplied(TBERValue recordId, bool withNote, const std::string& note, TBERValue record)
{
    TBERValue supplied = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {0, 1, 0}));
    supplied[srRecordId] = std::move(recordId);
    // With a note wanted but empty, the correlation part is present without content; without
    // withNote it is absent.
    if (withNote) {
        supplied[srCorrelation] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {0, 1, 0, 2}));
        if (!note.empty()) supplied[srCorrelation][0] = TBERValue::Text(note, TTagKind::TTbPChar);
    }
    supplied[srRecord] = std::move(record);
    TBERValue::TItems& items = SuppliedRecords().Items();
    items.insert(items.begin(), std::move(supplied));
}

namespace {

// An empty id gives an absent value, which leaves the id slot of the supplied record unset.
TBERValue StringRecordId(const std::string& id)
{
    if (id.empty()) return TBERValue();
    return TBERValue::Choice(kRecordIdString, TBERValue::Text(id, TTagKind::TTbPChar));
}

// Wraps a record according to its class: MARC as text, a general record as its value tree, an
// octet record as its bytes. No record at all becomes empty octets under a syntax of its own.
// Other classes raise an exception, and since this runs before AddSupplied is entered, the list is
// then unchanged.
TBERValue RecordExternal(TXarRecord* record)
{
    if (record == nullptr) return TBERValue::ExternalOctets(kEmptyUpdateRecordSyntax, "");
    if (auto* marc = dynamic_cast<TMARCRec*>(record))
        return TBERValue::ExternalOctets(marc->GetRecordSyntax(), BuildRecordText(*marc, false));
    if (auto* general = dynamic_cast<TXarGeneralRecord*>(record))
        return TBERValue::ExternalValue(general->GetRecordSyntax(), general->GetData());
    if (auto* octets = dynamic_cast<TXarOctetRecord*>(record))
        return TBERValue::ExternalOctets(octets->GetRecordSyntax(), octets->GetOctets());
    throw Exception("Sorry, cannot UPDATE with record type " + record->ClassName());
}

}  // namespace

void TXarESUpdateRequest::AddSuppliedRecord(const std::string& recordId, TXarRecord* record)
{
    // Called for its checks alone, so an unusable request is reported before the record is
    // converted.
    UpdateRequest();
    AddSupplied(StringRecordId(recordId), false, "", RecordExternal(record));
}

void TXarESUpdateRequest::AddSuppliedRecordWithNote(const std::string& note, TXarRecord* record)
{
    UpdateRequest();
    // A given note goes with the fixed id "0". An empty one sends no id, but still an empty
    // correlation part.
    AddSupplied(StringRecordId(note.empty() ? "" : "0"), true, note, RecordExternal(record));
}

void TXarESUpdateRequest::AddSuppliedText(const std::string& note, const std::string& syntaxOid,
                                          const std::string& text)
{
    UpdateRequest();
    AddSupplied(StringRecordId(note.empty() ? "" : "0"), true, note, TBERValue::ExternalOctets(syntaxOid, text));
}

void TXarESUpdateRequest::SetActionQualifier(const std::string& oid, const TXarGenericRecord& record)
{
    TBERValue& toKeep = ToKeep();
    // A request has room for one qualifier. Whoever replaces it must call ClearActionQualifier
    // first, as RefreshQualifier does.
    HX_ASSERT(!toKeep[kActionQualifier].IsPresent(), "ESUpdateRequest: attempt to add multiple action qualifiers");
    // A record without data is sent as an empty list, so the EXTERNAL still has content.
    TBERValue content = record.GetData().IsPresent() ? record.GetData() : TBERValue::SequenceOf();
    toKeep[kActionQualifier] = TBERValue::ExternalValue(oid, std::move(content));
}

// Empties the slot in the request but leaves the collected tree alone. The next qualifier setter
// that writes the tree brings the earlier elements back with its own.
void TXarESUpdateRequest::ClearActionQualifier()
{
    ToKeep()[kActionQualifier] = TBERValue();
}

bool TXarESUpdateRequest::HasActionQualifier() const
{
    auto* self = const_cast<TXarESUpdateRequest*>(this);
    return self->ToKeep()[kActionQualifier].IsPresent();
}

// Creates the tree on first use and returns the same one afterwards, which is how separate setters
// add up to a single qualifier.
TXarTaggedElement* TXarESUpdateRequest::QualifierRoot()
{
    UpdateRequest();
    if (!qualifier_) qualifier_ = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
    return qualifier_->GetRoot();
}

// Sets a qualifier so that its tag occurs once under the root: old elements with the tag are
// removed in a loop, the new one is added and the request is rewritten. Calling a setter twice
// therefore keeps the later value.
void TXarESUpdateRequest::ReplaceElement(int32_t tag, std::unique_ptr<TXarTaggedElement> element)
{
    TXarTaggedElement* root = QualifierRoot();
    while (TXarTaggedElement* old = TGRS1TagAdapter::FindElement(kQualifierTagType, tag, -1, false, root))
        root->RemoveElement(old);
    root->AddElement(std::move(element));
    RefreshQualifier();
}

void TXarESUpdateRequest::RefreshQualifier()
{
    // Has to come first, since SetActionQualifier insists on an empty slot.
    ClearActionQualifier();
    SetActionQualifier(kUpdateQualifierSyntax, *qualifier_);
}

void TXarESUpdateRequest::SetMasking(bool masked, int recordKind, const TPermissionDeniedFn& permissionDenied)
{
    const char* key = nullptr;
    // The record kind decides which permission is asked for. For other kinds the method returns
    // and the request stays as it was.
    switch (recordKind) {
    case kRecordKindBib: key = "recordAccess.bibliographicMasking.alter"; break;
    case kRecordKindHoldings: key = "recordAccess.holdingsMasking.alter"; break;
    case kRecordKindItem: key = "recordAccess.itemMasking.alter"; break;
    default: return;
    }
    // A result of true means denied, and the qualifier is left out without an error. An empty
    // callback skips the question.
    if (permissionDenied && permissionDenied(key)) return;
    ReplaceElement(1, ValueElement(1, ElementValue(masked)));
}

void TXarESUpdateRequest::SetFRBRQualifier(const TXarRecord* record,
                                           const std::function<bool(const TXarRecord&)>& isManifestation)
{
    // Without a callback nothing is set, just as for a record that is no manifestation.
    if (!IsBibliographic(record) || !isManifestation || !isManifestation(*record)) return;
    // The element carries a null value: its presence is the message.
    ReplaceElement(2, ValueElement(2, ElementValue::Null()));
}

void TXarESUpdateRequest::SetSpecialUpdateQualifier(const TXarRecord* record)
{
    if (!IsBibliographic(record)) return;
    ReplaceElement(17, ValueElement(17, ElementValue::Null()));
}

void TXarESUpdateRequest::SetImportQualifier(const std::string& text, int number, const TXarRecord* record)
{
    if (!IsBibliographic(record)) return;
    // Element 14 is a container with the text under 15 and the number under 16.
    ReplaceElement(14, PairElement(14, 15, text, 16, number));
}

void TXarESUpdateRequest::SetTextNumberQualifier(const std::string& text, int number, const TXarRecord* record)
{
    if (!IsBibliographic(record)) return;
    ReplaceElement(18, PairElement(18, 19, text, 20, number));
}

void TXarESUpdateRequest::SetItemUpdateQualifier()
{
    ReplaceElement(26, ValueElement(26, ElementValue::Null()));
}

void TXarESUpdateRequest::SetCatalogingText(const std::string& text)
{
    ReplaceElement(32, ValueElement(32, ElementValue(text)));
}

void TXarESUpdateRequest::SetBatchDeleteQualifier()
{
    ReplaceElement(33, ValueElement(33, ElementValue::Null()));
}

void TXarESUpdateRequest::SetLastItemConfirmed()
{
    ReplaceElement(30, ValueElement(30, ElementValue::Null()));
}

void TXarESUpdateRequest::SetRequestCancelConfirmed()
{
    ReplaceElement(31, ValueElement(31, ElementValue::Null()));
}

// Switching the options off does not remove element 34; it is sent with an empty text.
void TXarESUpdateRequest::SetLoadOptions(bool enabled, const std::string& commonLetters, const std::string& bibLetters)
{
    std::string text;
    // Two blanks, the subfield delimiter 0x1F and the code a, as in a MARC field. Letters "A" and
    // "B" end the text with "LOADOPT AB". The delimiter is a separate literal because the a after
    // it would be read as another digit of the hex escape.
    if (enabled) text = std::string("  ") + '\x1f' + "aLOADOPT " + commonLetters + bibLetters;
    ReplaceElement(34, ValueElement(34, ElementValue(text)));
}

// Adds one element 36 per string, where the other setters keep one element per tag.
void TXarESUpdateRequest::SetStringList(const std::vector<std::string>& list)
{
    TXarTaggedElement* root = QualifierRoot();
    for (size_t i = 0; i < list.size(); ++i)
        root->InsertElement(ValueElement(36, ElementValue(list[i])), static_cast<int32_t>(i + 1));
    // Does not clear the slot first, so the request must not have a qualifier yet. Setters called
    // later keep the strings, since they write the same tree.
    SetActionQualifier(kUpdateQualifierSyntax, *qualifier_);
}

// --- TXarUpdateRecordStructure ---------------------------------------------

TXarUpdateRecordStructure::TXarUpdateRecordStructure(const TBERValue& data)
{
    recordStatus_ = static_cast<int>(SlotOf(data, tpRecordStatus).GetInt());
    // One slot with two meanings: alternative 1 is a record, alternative 2 a diagnostic in its
    // place.
    const TBERValue& choice = SlotOf(data, tpRecordOrDiag);
    if (choice.IsPresent() && choice.GetChoice() == 1) {
        // The task package keeps its decoded record; the record object gets a copy.
        TBERValue external = choice.GetAlternative();
        // A record that cannot be decoded must not cost the rest of the reply: the error text is
        // kept, record_ stays empty, and the notes and diagnostics below are still read.
        try {
            record_ = CreateRecordFromExternal(external);
        } catch (const std::exception& e) {
            recordError_ = e.what();
        }
    } else if (choice.IsPresent() && choice.GetChoice() == 2) {
        diagnostic_ = TXarDiagRec::CreateFromRecord(choice.GetAlternative());
    }
    correlationNote_ = SlotOf(SlotOf(data, tpCorrelation), 0).GetText();
    extraText_ = SlotOf(data, tpExtraText).GetText();
    supplemental_ = DiagnosticsOf(SlotOf(data, tpSupplemental));
}

TXarUpdateRecordStructure::~TXarUpdateRecordStructure() = default;

TXarDiagRec* TXarUpdateRecordStructure::GetDiagnostic(int index) const
{
    // Checked while still signed; a negative index would turn into a huge one in the cast below.
    // The index covers the supplemental diagnostics, not the one that replaces a record.
    CheckIndex("TXarUpdateRecordStructure", index, static_cast<int64_t>(supplemental_.size()));
    return supplemental_[static_cast<size_t>(index)].get();
}

// --- TXarUpdateTaskPackage --------------------------------------------------

TXarUpdateTaskPackage::TXarUpdateTaskPackage(const TBERValue* data)
    : TXarESResult(data, "TXarUpdateTaskPackage", -1)
{
    // taskPackage: [1] originPart, [2] targetPart { [U16] { status, diagnostics, records } }
    const TBERValue& target = SlotOf(SlotOf(Data(), 1), 0);
    updateStatus_ = static_cast<int>(SlotOf(target, 0).GetInt());
    global_ = DiagnosticsOf(SlotOf(target, 1));
    for (const TBERValue& item : SlotOf(target, 2).Items())
        records_.push_back(std::make_unique<TXarUpdateRecordStructure>(item));
}

TXarUpdateTaskPackage::~TXarUpdateTaskPackage() = default;

TXarDiagRec* TXarUpdateTaskPackage::GetDiagnostic(int index) const
{
    CheckIndex("TXarUpdateTaskPackage", index, static_cast<int64_t>(global_.size()));
    return global_[static_cast<size_t>(index)].get();
}

// The package owns the structure, so the reference is good for as long as the package lives.
TXarUpdateRecordStructure& TXarUpdateTaskPackage::GetRecord(int index) const
{
    CheckIndex("TXarUpdateTaskPackage", index, static_cast<int64_t>(records_.size()));
    return *records_[static_cast<size_t>(index)];
}

// --- TExtendedServicesValidator ---------------------------------------------

namespace {

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space ends here; substr would throw if it were given npos as its
    // start.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

TExtendedServicesValidator::TExtendedServicesValidator(const TXarPDU* pdu)
{
    try {
        Validate(pdu);
    } catch (const std::exception& e) {
        // An exception in the middle of Validate becomes an ordinary error. AddError also takes
        // back a success_ that had been set before the throw.
        AddError(e.what());
    }
}

TExtendedServicesValidator::~TExtendedServicesValidator() = default;

const TXarDiagRec* TExtendedServicesValidator::GetDiagnostic(int index) const
{
    CheckIndex("TExtendedServicesValidator", index, static_cast<int64_t>(diagnostics_.size()));
    return diagnostics_[static_cast<size_t>(index)].get();
}

bool TExtendedServicesValidator::HasDiagnostic(int condition) const
{
    // Entries made by AddError are null and have to be skipped.
    for (const auto& diagnostic : diagnostics_)
        if (diagnostic && diagnostic->GetCondition() == condition) return true;
    return false;
}

void TExtendedServicesValidator::AddMessage(const std::string& text, int code)
{
    if (code == 3312) messages_.clear();
    messages_.push_back(text);
    char formatted[24];
    // Pads to six digits: 222 becomes "000222", and the 0 of our own errors "000000".
    std::snprintf(formatted, sizeof formatted, "%.6d", code);
    messageCodes_.push_back(formatted);
}

void TExtendedServicesValidator::AddError(const std::string& text)
{
    // The null entry stands for a message without a diagnostic and keeps diagnostics_ in step with
    // messageCodes_.
    diagnostics_.push_back(nullptr);
    AddMessage(text, 0);
    success_ = false;
    recordProcessed_ = false;
}

// Leaves the outcome flags alone, so a diagnostic by itself is a warning. Failure is recorded by
// AddError.
void TExtendedServicesValidator::AddDiagnostic(const TXarDiagRec* diagnostic)
{
    if (diagnostic == nullptr) return;
    diagnostics_.push_back(TXarDiagRec::CreateCopy(*diagnostic));
    AddMessage(diagnostic->GetMessage(), diagnostic->GetCondition());
}

// Goes from the outside in and stops at the first level that failed or is missing. Each early
// return has called AddError, so both flags are false by then.
void TExtendedServicesValidator::Validate(const TXarPDU* pdu)
{
    // A null PDU ends up in the same branch as a wrong class and is named "nil" in the message.
    response_ = dynamic_cast<const TXarExtendedServicesResponse*>(pdu);
    if (response_ == nullptr) {
        AddError("Extended Services Validator given unsupported PDU " + (pdu ? pdu->ClassName() : std::string("nil")));
        return;
    }
    if (response_->GetOperationStatus() == 3) {
        // The general text goes in before the server's diagnostics, so it normally heads the list.
        AddError("Extended Services Request failed");
        for (int i = 0; i < response_->GetDiagnosticCount(); ++i) AddDiagnostic(response_->GetDiagnostic(i));
        return;
    }
    const TXarTaskPackageRecord* package = response_->GetTaskPackage();
    if (package == nullptr) {
        AddError("ES Response was missing a task package");
        return;
    }
    // Has to come before AsUpdate, which throws for a package that is not an Update.
    if (package->GetPackageType() != kUpdate0PackageOid && package->GetPackageType() != kUpdatePackageOid) {
        AddError("ES Response has unknown task package type " + package->GetPackageType());
        return;
    }
    const TXarUpdateTaskPackage& update = package->AsUpdate();
    // Other statuses go on to the records, whose own statuses then decide.
    if (update.GetUpdateStatus() == 3) {
        AddError("Extended Services Update failed");
        for (int i = 0; i < update.GetDiagnosticCount(); ++i) AddDiagnostic(update.GetDiagnostic(i));
        return;
    }
    // The reading of the first record's note further down relies on there being at least one.
    if (update.GetRecordCount() == 0) {
        AddError("ES Update response does not contain record data");
        return;
    }
    bool globalCondition222 = false;
    for (int i = 0; i < update.GetDiagnosticCount(); ++i)
        if (update.GetDiagnostic(i)->GetCondition() == 222) globalCondition222 = true;

    // Every record counts: one that failed makes the whole update fail.
    bool allSucceeded = true;
    for (int i = 0; i < update.GetRecordCount(); ++i)
        if (update.GetRecord(i).GetRecordStatus() != 1) allSucceeded = false;
    if (!allSucceeded) AddError("Record Update failed");
    success_ = allSucceeded;
    // Must follow AddError, which has just set the flag to false. If one of two records failed and
    // no global 222 came, success_ is false but recordProcessed_ is true; with a 222 both are
    // false.
    recordProcessed_ = allSucceeded || !globalCondition222;

    // The first record carries the id the server assigned, whatever
    // warnings came with it.
    const std::string note = Trim(update.GetRecord(0).GetCorrelationNote());
    // The first blank parts the id from the note: "1234 new record" gives the id "1234" and the
    // note "new record". Without a blank the whole text is the id and the note is empty.
    const size_t blank = note.find(' ');
    recordId_ = Trim(note.substr(0, blank));
    recordNote_ = blank == std::string::npos ? "" : Trim(note.substr(blank + 1));

    // Runs for successful records too, so messages can accompany a success_ of true.
    for (int r = 0; r < update.GetRecordCount(); ++r) {
        const TXarUpdateRecordStructure& record = update.GetRecord(r);
        for (int i = 0; i < record.GetDiagnosticCount(); ++i) AddDiagnostic(record.GetDiagnostic(i));
    }
}

}  // namespace halvex
