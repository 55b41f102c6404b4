/*
 * Wraps circulation replies from the server in typed objects and tells the user when one failed.
 * Construction checks a reply in stages: first that it belongs to the circulation subsystem, then,
 * for a specific response, that it carries the expected operation and an operation record.
 * Diagnostics, messages and blocks are loaded through the Set methods and afterwards read by index
 * or shown by ReportFailure. RegisterCirculationClasses connects operations and record syntaxes to
 * their classes, so it has to run before the factories are asked for circulation objects.
 */
#include "client/protocol/circ/circ_response.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/deposit_account_record.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/circ/translog_messages.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kTransactionCancelled = 4024;
// ReportFailure stops at this condition without showing it or anything after it.
constexpr int kEndOfDiagnostics = 4999;

// Gives safe positional access to an optional sequence. A null or absent sequence, or an index
// past its end, yields one shared absent value, so callers can test IsPresent() without checking
// the pointer first. The result is a reference, valid for a found element only as long as the
// sequence itself lives.
const TBERValue& Slot(const TBERValue* seq, size_t index)
{
    static const TBERValue absent;
    return seq && seq->IsPresent() && index < seq->GetCount() ? (*seq)[index] : absent;
}

// Clearing first means a second call replaces the earlier records instead of adding to them. An
// absent list therefore leaves the target empty and returns 0.
int FillDiagnostics(std::vector<TPartialPtr<TXarDiagRec>>& target, const TBERValue& list)
{
    target.clear();
    if (list.IsPresent())
        for (const TBERValue& item : list.Items()) target.push_back(TXarDiagRec::CreateFromRecord(item));
    return static_cast<int>(target.size());
}

}  // namespace

// ---------------------------------------------------------------------------

TXarMessageData::TXarMessageData(const TBERValue* messageData)
    : TXarRecord(std::string()), data_(messageData && messageData->IsPresent() ? messageData : nullptr)
{
}

// The code is element 0 of the message data. Both missing data and a missing code give -1, so
// callers cannot tell the two cases apart.
int TXarMessageData::GetCode() const
{
    const TBERValue& code = Slot(data_, 0);
    return data_ && code.IsPresent() ? static_cast<int>(code.GetInt()) : -1;
}

// The text is element 1; a message that carries only a code gives an empty string.
std::string TXarMessageData::GetText() const
{
    const TBERValue& text = Slot(data_, 1);
    return text.IsPresent() ? text.GetText() : std::string();
}

std::string TXarMessageData::GetMessage() const
{
    // Passes the whole object rather than its text, which leaves the formatter to combine code and
    // text.
    return FormatDiagnostic(*this);
}

// Each message is built from the address of its list item, not from a copy. The list must
// therefore outlive the returned messages and must not be changed in a way that moves its items.
TXarMessageDataList MessagesOf(const TBERValue& list)
{
    TXarMessageDataList messages;
    if (list.IsPresent())
        for (const TBERValue& item : list.Items()) messages.push_back(MakePartial<TXarMessageData>(&item));
    return messages;
}

// ---------------------------------------------------------------------------

TXarCircResponse::TXarCircResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    // The base constructor has already taken over the record, so the check asks the object for its
    // subsystem; the moved-from parameter must not be read here.
    if (GetSubsystem() != psCirculation) throw EXarInvalidData("Create: PDU is not a circ Response");
}

TXarCircResponse::~TXarCircResponse() = default;

// Kind 1 counts diagnostics, 2 messages and 3 blocks. An unknown kind gives -1, which keeps it
// distinct from 0 for an empty list.
int TXarCircResponse::GetCount(int kind) const
{
    switch (kind) {
    case 1:
        return static_cast<int>(diagnostics_.size());
    case 2:
        return static_cast<int>(messages_.size());
    case 3:
        return static_cast<int>(blocks_.size());
    default:
        return -1;
    }
}

// The response keeps ownership of the record. Loading the diagnostics again destroys it, so the
// pointer must not be held across SetDiagnostics.
TXarDiagRec* TXarCircResponse::GetDiagnostic(int index) const
{
    if (index < 0 || index >= static_cast<int>(diagnostics_.size()))
        throw ERangeError("TXarCircResponse: Diagnostic out of range");
    return diagnostics_[static_cast<size_t>(index)].get();
}

TXarMessageData* TXarCircResponse::GetMessage(int index) const
{
    if (index < 0 || index >= static_cast<int>(messages_.size()))
        throw ERangeError("TXarCircResponse: Message out of range");
    return messages_[static_cast<size_t>(index)].get();
}

TXarDiagRec* TXarCircResponse::GetBlock(int index) const
{
    // Unlike the diagnostic and message getters, a bad index gives nullptr here instead of
    // ERangeError, so callers have to test the result.
    if (index < 0 || index >= static_cast<int>(blocks_.size())) return nullptr;
    return blocks_[static_cast<size_t>(index)].get();
}

// Returns true when the reply is a failure, so a caller can stop there, and false without any
// dialog on success. The given text is used only when the server sent no diagnostics. With
// conditions 4024, 17, 4999, 20 the user sees an information box, then an error box, and the
// record with 20 is not shown.
bool TXarCircResponse::ReportFailure(const std::string& text) const
{
    if (success_) return false;
    if (diagnostics_.empty()) {
        ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
        return true;
    }
    for (const auto& diagnostic : diagnostics_) {
        const int condition = diagnostic->GetCondition();
        if (condition == kEndOfDiagnostics) break;
        ui::MessageDlg(diagnostic->GetMessage(),
                       condition == kTransactionCancelled ? ui::TMsgDlgType::mtInformation : ui::TMsgDlgType::mtError,
                       ui::mbOK);
    }
    return true;
}

// Both conditions matter: the right operation without its record is refused too, so derived
// classes can read the operation record once this has passed. The error text becomes the
// exception's message.
void TXarCircResponse::RequireCircOperation(int operation, const char* error) const
{
    if (GetOperation() != operation || !GetOperationRecord().IsPresent()) throw EXarInvalidData(error);
}

int TXarCircResponse::SetMessages(const TBERValue& list)
{
    // The stored messages refer to items inside the list, so it should be a value that lives as
    // long as this response, not a temporary.
    messages_ = MessagesOf(list);
    return static_cast<int>(messages_.size());
}

int TXarCircResponse::SetDiagnostics(const TBERValue& list)
{
    return FillDiagnostics(diagnostics_, list);
}

int TXarCircResponse::SetBlocks(const TBERValue& list)
{
    return FillDiagnostics(blocks_, list);
}

// ---------------------------------------------------------------------------

TXarCircOperationResponse::TXarCircOperationResponse(TObject* connection, TBERValue record, int operation,
                                                     const char* wrongKindText)
    : TXarCircResponse(connection, std::move(record))
{
    // Runs after the base constructor, so a reply from another subsystem is rejected with the more
    // general error first.
    RequireCircOperation(operation, wrongKindText);
}

// Gives the exception text for a reply of the wrong kind, and a null pointer for an operation that
// is not a known response. RegisterCirculationClasses relies on that null to recognise unknown
// operations.
const char* CircWrongKindText(int operation)
{
    switch (operation) {
    case coPatActivResponse: return "Create: PDU is not a circ PatActiv Response";
    case coCkOutResponse: return "Create: PDU is not a circ CkOut Response";
    case coCkInResponse: return "Create: PDU is not a circ CkIn Response";
    case coPatAcctResponse: return "Create: PDU is not a circ PatAcct Response";
    case coAuditResponse: return "Create: PDU is not a circ Audit Response";
    case coHRLPResponse: return "Create: PDU is not a circ HRLP Response";
    case coLoanResponse: return "Create: PDU is not a circ Loan Response";
    case coTransLogResponse: return "Create: PDU is not a circ TransLog Response";
    case coRsrvDueResponse: return "Create: PDU is not a circ RsrvDue Response";
    case coReserveResponse: return "TXarReserveResponse: PDU sent to constructor is not a Reserve Response";
    case coRsrvOnOffResponse: return "Create: PDU is not a circ Reserve On/Off Response";
    default: return nullptr;
    }
}

void RegisterCirculationClasses()
{
    RegisterServerMessageClass(psCirculation, -1, [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
        // The operation has to be read before the switch, because each case moves the record into
        // the new object.
        const int operation = PrivateOperationOf(record);
        switch (operation) {
        case coCkOutResponse:
            return std::make_unique<TXarCkOutResponse>(connection, std::move(record));
        case coCkInResponse:
            return std::make_unique<TXarCkInResponse>(connection, std::move(record));
        case coPatActivResponse:
            return std::make_unique<TXarPatActivResponse>(connection, std::move(record));
        case coPatAcctResponse:
            return std::make_unique<TXarPatAcctResponse>(connection, std::move(record));
        case coAuditResponse:
            return std::make_unique<TXarAuditResponse>(connection, std::move(record));
        case coTransLogResponse:
            return std::make_unique<TXarTransLogResponse>(connection, std::move(record));
        case coRsrvDueResponse:
            return std::make_unique<TXarRsrvDueResponse>(connection, std::move(record));
        case coReserveResponse:
            return std::make_unique<TXarReserveResponse>(connection, std::move(record));
        case coRsrvOnOffResponse:
            return std::make_unique<TXarRsrvOnOffResponse>(connection, std::move(record));
        case coHRLPResponse:
            return std::make_unique<TXarHRLPResponse>(connection, std::move(record));
        case coLoanResponse:
            return std::make_unique<TXarLoanResponse>(connection, std::move(record));
        default:
            break;
        }
        // An operation without a text is unknown and ends in EXarInvalidData. A new response class
        // needs its own case above as well as a text in CircWrongKindText.
        const char* text = CircWrongKindText(operation);
        if (!text)
            throw EXarInvalidData(
                "CreateServerMessageFromXar: Cannot create an unknown type of circulation subsystem message.");
        return std::make_unique<TXarCircOperationResponse>(connection, std::move(record), operation, text);
    });
    // Ties each record syntax to the class that represents it. Patron activity, patron account,
    // place request and loan classes are registered by their own functions, called in between.
    RegisterRecordClassOf<TXarRecCircCkOutPat>(kCircCkOutPatSyntax);
    RegisterRecordClassOf<TXarRecExt2709>(kCircPatronInfoSyntax);
    RegisterRecordClassOf<TXarRecCircCkOutLimit>(kCircCkOutLimitSyntax);
    RegisterRecordClassOf<TXarRecCircPatAcct>(kCircPatAcctSyntax);
    RegisterPatronActivityRecord();
    RegisterPatronAccountRecord();
    RegisterRecordClassOf<TXarRecCircDepAcct>(kCircDepAcctSyntax);
    RegisterRecordClassOf<TXarRecCircReserve>(kCircReserveSyntax);
    RegisterRecordClassOf<TXarRecCircRsrvOnOff>(kCircRsrvOnOffSyntax);
    RegisterPlaceRequestClasses();
    RegisterLoanClasses();
}

}  // namespace halvex
