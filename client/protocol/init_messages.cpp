#include "client/protocol/init_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

constexpr int kInitializeRequest = 20;
constexpr int kInitializeResponse = 21;

// InitializeRequest / InitializeResponse slots.
enum : size_t {
    kVersion = 1,
    kOptions = 2,
    kMessageSize = 3,
    kRecordSize = 4,
    kIdentification = 5,  // request
    kResult = 5,          // response
    kImplementationId = 6,
    kUserInformation = 9,
    kOtherInformation = 10,
};

// IdPass slots.
enum : size_t { kUserId = 1, kPassword = 2 };
constexpr int32_t kIdPass = -16;

constexpr const char* kParametersOid = "1.2.840.10003.10.1000.24.1";
constexpr const char* kDiagnosticFormatOid = "1.2.840.10003.4.2";
constexpr const char* kUserInfo1Oid = "1.2.840.10003.10.3";
constexpr int32_t kExternalInformation = 4;

}  // namespace

TXarInitializeRequest::TXarInitializeRequest(TObject* connection) : TXarPDU(connection)
{
    TBERValue& init = NewAPDU(record_, kInitializeRequest, ber_tables::InitializeRequest);
    init[kVersion] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[kOptions] = TBERValue::Text("yynnnnyynnnnnnn", TTagKind::TTbBits);
    init[kMessageSize] = TBERValue::Integer(8192);
    init[kRecordSize] = TBERValue::Integer(16384);
    init[kImplementationId] = TBERValue::Text("Halvex-Client", TTagKind::TTbPChar);
    init[kImplementationId + 1] = TBERValue::Text("Ovel Halvex Z39.50 Client", TTagKind::TTbPChar);
    init[kImplementationId + 2] = TBERValue::Text("0.1", TTagKind::TTbPChar);
}

void TXarInitializeRequest::SetString(int index, const std::string& text)
{
    TBERValue& init = GetAPDU();
    auto assign = [&text](TBERValue& field) {
        if (text.empty())
            field.Clear();
        else
            field = TBERValue::Text(text, TTagKind::TTbPChar);
    };
    switch (index) {
    case 1:
    case 2:
    case 3:
        assign(init[kImplementationId + static_cast<size_t>(index - 1)]);
        return;
    case 4:
    case 5: {
        TBERValue& identification = init[kIdentification];
        if (!identification.IsPresent()) {
            if (text.empty()) return;
            identification = TBERValue::Choice(kIdPass, TBERValue::Sequence(ber_tables::IdPass));
        } else if (identification.GetChoice() != kIdPass) {
            identification = TBERValue::Choice(kIdPass, TBERValue::Sequence(ber_tables::IdPass));
        }
        assign(identification.GetAlternative()[index == 4 ? kUserId : kPassword]);
        return;
    }
    default:
        throw ERangeError(InvalidRangeText("InitRequest", "string", index));
    }
}

void TXarInitializeRequest::SetBit(int position, int group, bool value)
{
    if (group != 1 && group != 2) throw ERangeError(InvalidRangeText("InitializeRequest", "bitstring", group));
    if (position < 0 || position > 18)
        throw ERangeError("InitializeRequest: Bit " + std::to_string(group) + " out of range");
    TBERValue& bits = GetAPDU()[group == 1 ? kVersion : kOptions];
    std::string text = bits.GetText();
    if (static_cast<size_t>(position) >= text.size()) text.resize(static_cast<size_t>(position) + 1, 'n');
    text[static_cast<size_t>(position)] = value ? 'y' : 'n';
    bits = TBERValue::Text(std::move(text), TTagKind::TTbBits);
}

// ---------------------------------------------------------------------------

TXarInitializeResponse::TXarInitializeResponse(TObject* connection, TBERValue record)
    : TXarPDU(connection, std::move(record))
{
    if (!record_.IsPresent() || record_.GetChoice() != kInitializeResponse)
        throw EXarInvalidData("TXarInitializeResponse: cannot create from  an APDU that is not an InitializeResponse.");
    if (GetAPDU().GetCount() > kOtherInformation) ReadOtherInformation(GetAPDU()[kOtherInformation]);
    // Servers also send other information as user information (userInfo-1):
    // the refusal of a login comes so.
    TBERValue& apdu = GetAPDU();
    if (apdu.GetCount() > kUserInformation && apdu[kUserInformation].GetCount() > 0) {
        TBERValue& userInformation = apdu[kUserInformation][0];
        if (userInformation.IsPresent() && userInformation.GetDirectReference() == kUserInfo1Oid &&
            userInformation.GetEncoding() == 0 && !userInformation.IsRawContent())
            ReadOtherInformation(userInformation.GetContent());
    }
}

void TXarInitializeResponse::ReadOtherInformation(TBERValue& info)
{
    for (TBERValue& unit : info.Items()) {
        // OtherInformationUnit: category, information CHOICE
        if (unit.GetCount() < 2) continue;
        TBERValue& information = unit[1];
        if (!information.IsPresent() || information.GetChoice() != kExternalInformation) continue;
        TBERValue& external = information.GetAlternative();
        if (external.GetEncoding() != 0 || external.IsRawContent()) continue;
        if (external.GetDirectReference() == kParametersOid) {
            AttachParameters(std::move(external.GetContent()));
            external.GetContent().Clear();
        } else if (external.GetDirectReference() == kDiagnosticFormatOid) {
            for (const TBERValue& entry : external.GetContent().Items()) {
                // DiagnosticFormat entry: diagnostic [1] CHOICE, defaultDiagRec [1]
                const TBERValue& diagnostic = SlotOf(entry, 0);
                if (diagnostic.IsPresent() && diagnostic.GetChoice() == 1)
                    diagnostics_.push_back(
                        TXarDiagRec::CreateFromRecord(TBERValue::Choice(-16, diagnostic.GetAlternative())));
            }
        }
    }
}

TXarInitializeResponse::~TXarInitializeResponse() = default;

void TXarInitializeResponse::AttachParameters(TBERValue parameters)
{
    parameters_ = std::make_unique<TXarParameterResponse>(
        GetConnection(), NewPrivatePDU(psGeneral, 0, std::move(parameters)));
}

bool TXarInitializeResponse::GetResult() const
{
    return SlotOf(GetAPDU(), kResult).GetInt() != 0;
}

std::string TXarInitializeResponse::GetString(int index) const
{
    if (index < 1 || index > 3) throw ERangeError(InvalidRangeText("InitResponse", "string", index));
    return SlotOf(GetAPDU(), kImplementationId + static_cast<size_t>(index - 1)).GetText();
}

bool TXarInitializeResponse::TestBit(int position, int group) const
{
    if (group != 1 && group != 2) throw ERangeError(InvalidRangeText("InitializeResponse", "bitstring", group));
    const int last = group == 1 ? 2 : 13;
    if (position < 0 || position > last)
        throw ERangeError("InitializeResponse: Bit " + std::to_string(group) + " out of range");
    const std::string& bits = SlotOf(GetAPDU(), group == 1 ? kVersion : kOptions).GetText();
    return static_cast<size_t>(position) < bits.size() && bits[static_cast<size_t>(position)] == 'y';
}

TXarDiagRec* TXarInitializeResponse::GetDiagnostic(int index) const
{
    if (index < 0 || index >= GetDiagnosticCount())
        throw ERangeError("TXarInitializeResponse: Diagnostic index " + std::to_string(index) + " is out of range.");
    return diagnostics_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
