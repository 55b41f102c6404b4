/*
 * Moves money into a fund account or between two of them and answers with a wire reply.
 * FundTransferReply recognises the request by subsystem and operation, has AccountRows prepare the
 * accounts table, and hands the operation record to Transfer. Transfer reads the amount, runs its
 * checks and then changes the allocations, the audit movements and the change log inside one
 * transaction. The refusals return before the first UPDATE, so a refused request has changed
 * nothing. TransferAccount supplies the status, balance and fiscal year that the checks compare,
 * and TransferBody shapes both outcomes.
 */
#include "server/acquisitions/fund_transfers.h"

#include <sqlite3.h>

#include <optional>
#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kTransferSubsystem = 4;
constexpr int kTransferAddResponse = 1;
constexpr int kTransferRequest = 15;
constexpr int kTransferTooLittle = 3209;
constexpr int kTransferNoAccount = 3216;

// Available is allocation less expenditure, in hundredths. Encumbrance is left out, so money still
// tied to open orders counts as available here.
struct TTransferAccount {
    int64_t Status = 0;
    int64_t Available = 0;
    int64_t FiscalYear = 0;
};

std::optional<TTransferAccount> TransferAccount(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT status, allocation - expenditure, fiscal_year FROM accounts WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return TTransferAccount{find.Int(0), find.Int(1), find.Int(2)};
}

// Status 0 carries the id and another status a diagnostic in its place, so the refusals pass -1 as
// an id that is not sent.
TBERValue TransferBody(int status, int64_t id, int condition, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(status);
    if (status == 0) body[1] = TBERValue::Integer(id);
    if (status != 0) body[2] = circ_wire::DiagRec(condition, text);
    return body;
}

TBERValue Transfer(sqlite3* db, const TBERValue& request, const TMovementSource& by)
{
    const TBERValue& transfer = SlotOf(request, 1);
    // A kind of 1 without a source slot is handled as a plain allocation, since it takes both to
    // make a transfer.
    const bool fromSource = SlotOf(request, 0).GetInt() == 1 && SlotOf(transfer, 0).IsPresent();
    const int64_t source = fromSource ? SlotOf(transfer, 0).GetInt() : -1;
    const int64_t target = SlotOf(transfer, 1).IsPresent() ? SlotOf(transfer, 1).GetInt() : -1;
    int64_t hundredths = 0;
    if (SlotOf(transfer, 2).IsPresent()) {
        TIntUnitRecord record = IntUnitFromBER(SlotOf(transfer, 2));
        const TDecimalAmount value = TCurrencyUnit(&record).GetValue();
        hundredths = value.Digits;
        // Brings the amount to two decimals: 5 with scale 0 becomes 500, 12345 with scale 3
        // becomes 1234, and -1999 with scale 3 becomes -199.
        for (int32_t scale = value.Scale; scale < 2; ++scale) hundredths *= 10;
        for (int32_t scale = value.Scale; scale > 2; --scale) hundredths /= 10;  // cut toward zero
    }
    TTransaction transaction(db);
    const std::optional<TTransferAccount> to = TransferAccount(db, target);
    if (!to || to->Status == 0)
        return TransferBody(1, -1, kTransferNoAccount, "Account " + std::to_string(target) + " cannot receive money");
    // An allocation may take money away again, down to what is not spent.
    if (!fromSource) {
        if (hundredths == 0) return TransferBody(1, -1, kTransferTooLittle, "The amount must not be zero");
        // Taking 300 from an available 250 gives -50 and is refused; taking 250 leaves zero and
        // passes.
        if (to->Available + hundredths < 0)
            return TransferBody(1, -1, kTransferTooLittle,
                                "Account " + std::to_string(target) + " has too little available balance");
    }
    if (fromSource) {
        // A negative transfer would pull money out of the target without a look at the target's
        // balance, so it stops here.
        if (hundredths <= 0) return TransferBody(1, -1, kTransferTooLittle, "The amount must be above zero");
        if (source == target)
            return TransferBody(1, -1, kTransferNoAccount, "The source and target accounts are the same");
        const std::optional<TTransferAccount> from = TransferAccount(db, source);
        if (!from || from->Status == 0)
            return TransferBody(1, -1, kTransferNoAccount, "Account " + std::to_string(source) + " cannot give money");
        if (from->FiscalYear != to->FiscalYear)
            return TransferBody(1, -1, kTransferNoAccount, "The accounts are in different fiscal years");
        if (from->Available < hundredths)
            return TransferBody(1, -1, kTransferTooLittle,
                                "Account " + std::to_string(source) + " has too little available balance");
        TStatement(db, "UPDATE accounts SET allocation = allocation - ? WHERE id = ?")
            .Bind(1, hundredths)
            .Bind(2, source)
            .Run();
    }
    TStatement(db, "UPDATE accounts SET allocation = allocation + ? WHERE id = ?")
        .Bind(1, hundredths)
        .Bind(2, target)
        .Run();
    // The audit trail's movements and the log's one change.
    if (fromSource) AppendAccountMovement(db, source, kAuditFundTransfer, -hundredths, by);
    // A transfer of 500 writes -500 on the source and 500 on the target. An allocation writes the
    // target's row alone, negative when money was taken away.
    AppendAccountMovement(db, target, fromSource ? kAuditFundTransfer : kAuditAddedAllocation, hundredths, by);
    AppendAcqChange(db, fromSource ? 104 : 103, [&](TAcqTransLogRow& r) {
        r.AccountNumber = AccountNumberOf(db, target);
        r.Operator = by.Operator;
    });
    transaction.Commit();
    return TransferBody(0, target, 0, "");
}

}  // namespace

TBERValue FundTransferReply(TCatalogue& catalogue, const TBERValue& privatePdu, const std::string& user)
{
    if (PrivateSubsystemOf(privatePdu) != kTransferSubsystem || PrivateOperationOf(privatePdu) != kTransferRequest)
        return TBERValue();
    (void)AccountRows(catalogue);  // the tables with their demo rows
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) { body = Transfer(db, PrivateOperationRecordOf(privatePdu), {OperatorNumberOf(user)}); });
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    // Slot 0 of the request goes back unchanged when it was sent.
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kTransferSubsystem, TBERValue::Choice(kTransferAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

}  // namespace halvex::server
