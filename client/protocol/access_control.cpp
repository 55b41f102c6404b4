#include "client/protocol/access_control.h"

#include <typeinfo>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"

namespace halvex {

namespace {

constexpr int kAccessControlRequest = 28;
constexpr int kAccessControlResponse = 29;

constexpr const char* kPrompt1Oid = "1.2.840.10003.8.1";
constexpr const char* kDuplicateBarcodeOid = "1.2.840.10003.8.1000.24.2";
constexpr const char* kQuestionOid = "1.2.840.10003.8.1000.24.3";
constexpr const char* kBib1DiagnosticSet = "1.2.840.10003.4.1";

// AccessControlRequest / AccessControlResponse slots.
enum : size_t { kSecurityChallenge = 1, kResponseChallenge = 1, kResponseDiagnostic = 2 };
// SecurityChallenge / SecurityChallengeResponse CHOICEs.
constexpr int32_t kExternalForm = 0;
constexpr int32_t kSimpleResponse = 38;
// PromptObject1 CHOICE: challenge [1], response [2].
constexpr int32_t kChallenge = 1;
constexpr int32_t kResponse = 2;
// PromptId CHOICE: enumeratedPrompt [1], nonEnumeratedPrompt [2].
constexpr int32_t kEnumeratedPrompt = 1;
constexpr int32_t kNonEnumeratedPrompt = 2;
// Challenge item slots: promptId [1] ... diagnostic [9].
enum : size_t { kPromptId = 0, kPromptDiagnostic = 8 };
// Response item promptResponse CHOICE: string [1].
constexpr int32_t kStringResponse = 1;
constexpr int32_t kDefaultDiagFormat = -16;

TBERValue Bib1Diagnostic(int condition, const std::string& addInfo)
{
    TBERValue format = TBERValue::Sequence(ber_tables::DefaultDiagFormat);
    format[0] = TBERValue::Text(kBib1DiagnosticSet, TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    if (!addInfo.empty()) format[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(kDefaultDiagFormat, std::move(format));
}

}  // namespace

TXarAccessControlRequest::TXarAccessControlRequest(TObject* connection, TBERValue record)
    : TXarPDU(connection, std::move(record))
{
    if (!record_.IsPresent() || record_.GetChoice() != kAccessControlRequest)
        throw EXarInvalidData("Create: PDU is not AccessControlRequest");
}

TXarAccessControlRequest::~TXarAccessControlRequest() = default;

const TBERValue& TXarAccessControlRequest::External() const
{
    static const TBERValue absent;
    const TBERValue& challenge = SlotOf(GetAPDU(), kSecurityChallenge);
    if (!challenge.IsPresent() || challenge.GetChoice() != kExternalForm) return absent;
    return SlotOf(challenge.GetAlternative(), 0);
}

const TBERValue* TXarAccessControlRequest::Prompt(int index) const
{
    const TBERValue& external = External();
    if (!external.IsPresent() || external.GetDirectReference() != kPrompt1Oid || external.GetEncoding() != 0 ||
        external.IsRawContent())
        return nullptr;
    const TBERValue& prompt = external.GetContent();
    if (!prompt.IsPresent() || prompt.GetChoice() != kChallenge) return nullptr;
    const TBERValue& items = prompt.GetAlternative();
    if (index < 0 || static_cast<size_t>(index) >= items.GetCount()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

int TXarAccessControlRequest::GetPromptCount() const
{
    const TBERValue& external = External();
    if (!external.IsPresent() || external.GetDirectReference() != kPrompt1Oid || external.GetEncoding() != 0 ||
        external.IsRawContent())
        return 0;
    const TBERValue& prompt = external.GetContent();
    if (!prompt.IsPresent() || prompt.GetChoice() != kChallenge) return 0;
    return static_cast<int>(prompt.GetAlternative().GetCount());
}

int TXarAccessControlRequest::GetPromptType(int index) const
{
    const TBERValue* prompt = Prompt(index);
    if (!prompt) return 1;
    const TBERValue& id = SlotOf(*prompt, kPromptId);
    if (!id.IsPresent() || id.GetChoice() != kEnumeratedPrompt) return 1;
    return static_cast<int>(SlotOf(id.GetAlternative(), 0).GetInt());
}

std::string TXarAccessControlRequest::GetPromptText(int index) const
{
    const TBERValue* prompt = Prompt(index);
    if (!prompt) return std::string();
    const TBERValue& id = SlotOf(*prompt, kPromptId);
    if (!id.IsPresent()) return std::string();
    if (id.GetChoice() == kEnumeratedPrompt) return SlotOf(id.GetAlternative(), 1).GetText();
    if (id.GetChoice() == kNonEnumeratedPrompt) return id.GetAlternative().GetText();
    return std::string();
}

TXarDiagRec* TXarAccessControlRequest::GetPromptDiagnostic(int index)
{
    const TBERValue* prompt = Prompt(index);
    if (!prompt) return nullptr;
    const TBERValue& diagnostic = SlotOf(*prompt, kPromptDiagnostic);
    if (!diagnostic.IsPresent()) return nullptr;
    diagnostics_.push_back(TXarDiagRec::CreateFromExternal(diagnostic));
    return diagnostics_.back().get();
}

bool TXarAccessControlRequest::IsDuplicateBarcodeFormat() const
{
    return External().IsPresent() && External().GetDirectReference() == kDuplicateBarcodeOid;
}

bool TXarAccessControlRequest::IsQuestionFormat() const
{
    return External().IsPresent() && External().GetDirectReference() == kQuestionOid;
}

TPartialPtr<TXarRecord> TXarAccessControlRequest::RecordOfFormat(const char* oid) const
{
    const TBERValue& external = External();
    if (!external.IsPresent() || external.GetDirectReference() != oid || !FindRecordClass(oid)) return nullptr;
    TBERValue copy = external;
    auto record = CreateRecordFromExternal(copy);
    // Only the class of the format answers; a general record is not one.
    if (!record || typeid(*record) == typeid(TXarGeneralRecord) || typeid(*record) == typeid(TXarOctetRecord))
        return nullptr;
    return record;
}

TPartialPtr<TXarRecord> TXarAccessControlRequest::GetDuplicateBarcodeRecord() const
{
    return RecordOfFormat(kDuplicateBarcodeOid);
}

TPartialPtr<TXarRecord> TXarAccessControlRequest::GetQuestionRecord() const
{
    return RecordOfFormat(kQuestionOid);
}

// ---------------------------------------------------------------------------

TXarAccessControlResponse::TXarAccessControlResponse(TObject* connection) : TXarPDU(connection)
{
    TBERValue& response = NewAPDU(record_, kAccessControlResponse, ber_tables::AccessControlResponse);
    TBERValue wrapper = TBERValue::Sequence(ber_tables::ExplicitExternal);
    wrapper[0] = TBERValue::ExternalValue(kPrompt1Oid, TBERValue::Choice(kResponse, TBERValue::SequenceOf()));
    response[kResponseChallenge] = TBERValue::Choice(kExternalForm, std::move(wrapper));
}

void TXarAccessControlResponse::AddPromptResponse(int promptType, const std::string& text)
{
    TBERValue enumerated = TBERValue::Sequence(ber_tables::T130);
    enumerated[0] = TBERValue::Integer(promptType);
    TBERValue item = TBERValue::Sequence(ber_tables::T135);
    item[0] = TBERValue::Choice(kEnumeratedPrompt, std::move(enumerated));
    item[1] = TBERValue::Choice(kStringResponse, TBERValue::Text(text, TTagKind::TTbString));
    TBERValue& external = GetAPDU()[kResponseChallenge].GetAlternative()[0];
    external.GetContent().GetAlternative().Items().push_back(std::move(item));
}

void TXarAccessControlResponse::SetDiagnostic(int condition, const std::string& addInfo)
{
    GetAPDU()[kResponseDiagnostic] = Bib1Diagnostic(condition, addInfo);
}

TXarSimpleAccessControlResponse::TXarSimpleAccessControlResponse(TObject* connection) : TXarPDU(connection)
{
    NewAPDU(record_, kAccessControlResponse, ber_tables::AccessControlResponse);
}

void TXarSimpleAccessControlResponse::SetSimpleForm(const std::string& text)
{
    GetAPDU()[kResponseChallenge] = TBERValue::Choice(kSimpleResponse, TBERValue::Text(text, TTagKind::TTbOctets));
}

void TXarSimpleAccessControlResponse::SetDiagnostic(int condition, const std::string& addInfo)
{
    GetAPDU()[kResponseDiagnostic] = Bib1Diagnostic(condition, addInfo);
}

}  // namespace halvex
