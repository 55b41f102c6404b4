/*
 * Wraps the close message in both directions. The constructor accepts a record only if it is
 * present and holds APDU 48, and a request built here passes through that same check, so the
 * getters read the slots of a verified APDU.
 */
#include "client/protocol/close_message.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

constexpr int kClose = 48;
constexpr int kClientCloseReason = 9;  // unspecified
// Close slots.
enum : size_t { kCloseReason = 1, kDiagnosticInformation = 2 };

}  // namespace

TXarClose::TXarClose(TObject* connection, TBERValue record) : TXarPDU(connection, std::move(record))
{
    if (!record_.IsPresent() || record_.GetChoice() != kClose)
        throw EXarInvalidData("Create: PDU is not a Close message");
}

std::unique_ptr<TXarClose> TXarClose::CreateRequest(TObject* connection)
{
    TBERValue record;
    // The reason must be in its slot before the move below hands the record to the message.
    NewAPDU(record, kClose, ber_tables::Close)[kCloseReason] = TBERValue::Integer(kClientCloseReason);
    return std::make_unique<TXarClose>(connection, std::move(record));
}

int TXarClose::GetCloseReason() const
{
    return static_cast<int>(SlotOf(GetAPDU(), kCloseReason).GetInt());
}

std::string TXarClose::GetDiagnosticInformation() const
{
    return SlotOf(GetAPDU(), kDiagnosticInformation).GetText();
}

}  // namespace halvex
