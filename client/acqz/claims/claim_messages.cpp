/*
 * Holds claim records of the server's own syntax and unpacks its answer to the serials claim
 * operation. A record's body is checked, or made new, before the base class receives it, and can
 * be encoded again from there. An answer is checked for subsystem, operation and body before its
 * diagnostic is read. Both classes are reached through factories, which know them only after the
 * registration at the end has run.
 */
#include "client/acqz/claims/claim_messages.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

enum : size_t { kDiagnosticSlot = 2 };

// Slots left out here stay absent and are not encoded.
TBERValue NewClaimBody()
{
    TBERValue body = TBERValue::Sequence(ber_tables::T384);
    for (size_t slot : {0, 1, 2, 6, 11}) body[slot] = TBERValue::Integer(-1);
    body[3] = TBERValue::Integer(2);
    body[4] = TBERValue::Text("");
    return body;
}

TBERValue CheckedBody(const std::string& recordSyntax, TBERValue body)
{
    // The syntax is checked first, so a body of another syntax is dropped even when it is present.
    if (recordSyntax != kClaimRecordSyntax) {
        ui::MessageDlg("TXarRecClaim: Bad record syntax !", ui::TMsgDlgType::mtWarning, ui::mbOK);
        return TBERValue();
    }
    return body.IsPresent() ? std::move(body) : NewClaimBody();
}

}  // namespace

// The syntax is copied, not moved, into the base: the same argument list also reads it in
// CheckedBody, and the order of evaluation is not fixed.
TXarRecClaim::TXarRecClaim(std::string recordSyntax, TBERValue body)
    : TXarGeneralRecord(recordSyntax, CheckedBody(recordSyntax, std::move(body)))
{
}

std::string TXarRecClaim::EncodeBody() const
{
    const TExternalType* type = FindExternalType(kClaimRecordSyntax);
    HX_ASSERT(type != nullptr, "TXarRecClaim: no external type");
    return HasBody() ? EncodeValue(GetData(), type->Content) : std::string();
}

TXarClaimOperationResponse::TXarClaimOperationResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    if (GetSubsystem() != psSerials || GetOperation() != kClaimOperationResponse)
        throw EXarInvalidData("TXarClaimOperationResponse: A PDU that is not a ClaimOperationResponse was supplied "
                              "to the constructor.");
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent())
        throw EXarInvalidData(
            "TXarClaimOperationResponse: a nil ClaimOperationResponse was supplied to the constructor.");
    // The count is tested before the index, so a body of only two slots means no diagnostic.
    if (body.GetCount() > kDiagnosticSlot && body[kDiagnosticSlot].IsPresent())
        diagnostic_ = TXarDiagRec::Create(&body[kDiagnosticSlot]);
}

TXarClaimOperationResponse::~TXarClaimOperationResponse() = default;

void RegisterClaimMessageClasses()
{
    // A static's initialiser runs once, so later calls register nothing again.
    static const bool registered = [] {
        RegisterRecordClassOf<TXarRecClaim>(kClaimRecordSyntax);
        RegisterServerMessageClass(psSerials, kClaimOperationResponse,
                                   [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                       return std::make_unique<TXarClaimOperationResponse>(connection,
                                                                                           std::move(record));
                                   });
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
