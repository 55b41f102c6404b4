/*
 * Answers a request to add, modify, delete or release an acquisitions account. ModifyAccountReply
 * checks that the message is meant for it, reads the stored rows and the lock state once, and
 * picks a branch by the action number. A branch either does its work or sets a refusal, and both
 * end in the same reply built by DeskBody. Modifying and deleting need a lock the caller already
 * holds on the account; adding needs none.
 */
#include "server/acquisitions/account_desk.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// The subsystem number works both ways: it selects the requests handled here and tags the reply.
constexpr int kDeskSubsystem = 4;
constexpr int kDeskAddResponse = 1;
constexpr int kDeskRequest = 6;
constexpr int kDeskRefused = 3217;

// Used through std::optional: no value means success, so a branch reports failure just by setting
// one.
struct TRefusal {
    std::string Text;
};

// Slot 0 tells the outcome, 0 for done and 1 for refused. Then either slot 1 has the account id or
// slot 2 the diagnostic, never both.
TBERValue DeskBody(int64_t id, const std::optional<TRefusal>& refusal)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(refusal ? 1 : 0);
    if (!refusal) body[1] = TBERValue::Integer(id);
    else body[2] = circ_wire::DiagRec(kDeskRefused, refusal->Text);
    return body;
}

int64_t IntOf(const TBERValue& account, size_t slot, int64_t absent)
{
    const TBERValue& value = SlotOf(account, slot);
    return value.IsPresent() ? value.GetInt() : absent;
}

// An absent text and an empty one come out alike; where the difference matters, the caller checks
// the slot first.
std::string TextOf(const TBERValue& account, size_t slot)
{
    const TBERValue& value = SlotOf(account, slot);
    return value.IsPresent() ? value.GetText() : std::string();
}

// Hundredths of the amount, cut toward zero; 0 when absent.
int64_t HundredthsOf(const TBERValue& account, size_t slot)
{
    const TBERValue& value = SlotOf(account, slot);
    if (!value.IsPresent()) return 0;
    TIntUnitRecord record = IntUnitFromBER(value);
    const TDecimalAmount amount = TCurrencyUnit(&record).GetValue();
    // At most one of the loops runs. 12.5 comes as digits 125, scale 1, and becomes 1250; 12.345
    // as 12345, scale 3, and becomes 1234.
    int64_t digits = amount.Digits;
    for (int32_t scale = amount.Scale; scale < 2; ++scale) digits *= 10;
    for (int32_t scale = amount.Scale; scale > 2; --scale) digits /= 10;
    return digits;
}

// Returns a copy, so the caller may change it without touching the list.
std::optional<TAccountRow> FindRow(const std::vector<TAccountRow>& rows, int64_t id)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const TAccountRow& row) { return row.Id == id; });
    if (found == rows.end()) return std::nullopt;
    return *found;
}

// What the user may change, from the request into the row.
void TakeEditable(const TBERValue& account, TAccountRow& row)
{
    // For most fields an absent slot does not mean unchanged: it overwrites the row with an empty
    // text, -1 or 0.
    row.Name = TextOf(account, 2);
    // Only an explicit 0 gives status 0; absent or any other number gives 1.
    row.Status = IntOf(account, 3, 1) == 0 ? 0 : 1;
    row.FundCode = TextOf(account, 17);
    row.Vendor = IntOf(account, 18, -1);
    row.CustomerAccount = IntOf(account, 19, -1);
    // Percentages are brought into range and not refused: 150 becomes 100, -5 becomes 0.
    row.OverEncumbrancePercent = std::clamp<int64_t>(IntOf(account, 15, 0), 0, 100);
    row.OverExpenditurePercent = std::clamp<int64_t>(IntOf(account, 16, 0), 0, 100);
    row.IsDepositAccount = SlotOf(account, 21).IsPresent() && SlotOf(account, 21).GetBool();
    row.Deposit = HundredthsOf(account, 10);
    row.DepositReplenish = HundredthsOf(account, 11);
    row.DepositThreshold = HundredthsOf(account, 20);
    row.DepositReplenishTotal = HundredthsOf(account, 22);
    // Location, type and country differ from the fields above: when absent, the row keeps its
    // value.
    if (SlotOf(account, 25).IsPresent()) row.Location = SlotOf(account, 25).GetInt();
    if (SlotOf(account, 26).IsPresent()) row.AccountType = SlotOf(account, 26).GetInt();
    // Sent always, empty for none.
    if (SlotOf(account, 27).IsPresent()) row.Country = TextOf(account, 27);
}

// Numbers are unique within a fiscal year only. Just the add needs this check, as TakeEditable
// leaves number and year alone.
bool NumberTaken(const std::vector<TAccountRow>& rows, const TAccountRow& account)
{
    return std::any_of(rows.begin(), rows.end(), [&](const TAccountRow& row) {
        return row.Id != account.Id && row.FiscalYear == account.FiscalYear && row.Number == account.Number;
    });
}

}  // namespace

// An empty value means the message is not for this desk; a refusal is still a full reply.
TBERValue ModifyAccountReply(TCatalogue& catalogue, const TBERValue& privatePdu, const TAccountDeskCaller& caller)
{
    if (PrivateSubsystemOf(privatePdu) != kDeskSubsystem || PrivateOperationOf(privatePdu) != kDeskRequest)
        return TBERValue();
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    const TBERValue& account = SlotOf(request, 0);
    const int64_t action = SlotOf(request, 1).IsPresent() ? SlotOf(request, 1).GetInt() : -1;
    const int64_t id = IntOf(account, 0, -1);
    TRecordLocks& locks = catalogue.GetLocks();
    const std::vector<TAccountRow> rows = AccountRows(catalogue);
    const std::optional<TAccountRow> stored = FindRow(rows, id);
    std::optional<TRefusal> refusal;
    // The add replaces this with the new id. The log lambda holds it by reference and so names the
    // new account.
    int64_t answered = id;
    const std::string user = caller.User.empty() ? std::string("(no user)") : caller.User;
    const auto log = [&](const std::string& what) {
        if (caller.Log) caller.Log(user + " " + what + " account " + std::to_string(answered));
    };
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Account, id, caller.Owner);
    // No other holder and yet locked means that the lock is the caller's own.
    const bool ownLock = holder.empty() && locks.IsLocked(TRecordLocks::TKind::Account, id);

    if (action == 4) {
        locks.Unlock(TRecordLocks::TKind::Account, id, caller.Owner);
        log("released");
    } else if (action == 0) {
        TAccountRow row;
        row.FiscalYear = IntOf(account, 6, -1);
        // Parent 0 stands for a top-level account; negative numbers are turned into it.
        row.Parent = std::max<int64_t>(0, IntOf(account, 4, 0));
        row.Number = TextOf(account, 1);
        row.Allocation = HundredthsOf(account, 7);
        TakeEditable(account, row);
        const std::vector<TFiscalYearRow> years = FiscalYearRows(catalogue);
        const std::optional<TAccountRow> parent = FindRow(rows, row.Parent);
        // The first check that fails gives the one reason sent back.
        if (row.Number.empty()) refusal = TRefusal{"An account needs a number"};
        else if (std::none_of(years.begin(), years.end(), [&](const TFiscalYearRow& y) { return y.Id == row.FiscalYear; }))
            refusal = TRefusal{"Fiscal year " + std::to_string(row.FiscalYear) + " does not exist"};
        else if (row.Parent != 0 && (!parent || parent->FiscalYear != row.FiscalYear))
            refusal = TRefusal{"The parent account is not in fiscal year " + std::to_string(row.FiscalYear)};
        else if (NumberTaken(rows, row))
            refusal = TRefusal{"The account number " + row.Number + " is taken in this fiscal year"};
        else {
            // With ids 3 and 7 the new account gets 8; in an empty table it gets 1.
            int64_t highest = 0;
            for (const TAccountRow& r : rows) highest = std::max(highest, r.Id);
            row.Id = answered = highest + 1;
            SaveAccount(catalogue, row);
            log("added");
        }
    } else if (action == 1 || action == 2) {
        if (!stored) refusal = TRefusal{"Account " + std::to_string(id) + " does not exist"};
        else if (!holder.empty()) refusal = TRefusal{TRecordLocks::LockedText(id, holder)};
        else if (!ownLock) refusal = TRefusal{"Account " + std::to_string(id) + " was not fetched for update"};
        else if (action == 1) {
            // Starting from the stored row keeps what the user may not edit here, such as number,
            // year, parent and allocation.
            TAccountRow row = *stored;
            TakeEditable(account, row);
            SaveAccount(catalogue, row);
            // Released only after saving, so the next change needs a new fetch for update. A
            // refused change leaves the lock in place.
            locks.Unlock(TRecordLocks::TKind::Account, id, caller.Owner);
            log("modified");
        } else {
            // Deleting a parent would leave its children pointing at a missing account.
            const bool children =
                std::any_of(rows.begin(), rows.end(), [id](const TAccountRow& row) { return row.Parent == id; });
            if (children) refusal = TRefusal{"Account " + std::to_string(id) + " has child accounts"};
            else if (stored->Encumbrance != 0) refusal = TRefusal{"Account " + std::to_string(id) + " is encumbered"};
            else if (stored->Expenditure != 0) refusal = TRefusal{"Account " + std::to_string(id) + " has expenditure"};
            else {
                catalogue.WithDatabase([&](sqlite3* db) {
                    TTransaction transaction(db);
                    TStatement(db, "DELETE FROM accounts WHERE id = ?").Bind(1, id).Run();
                    transaction.Commit();
                });
                locks.Unlock(TRecordLocks::TKind::Account, id, caller.Owner);
                log("deleted");
            }
        }
    } else {
        refusal = TRefusal{"Account action " + std::to_string(action) + " is not supported"};
    }
    // Reads, for example, "ann was refused (Account 5 is encumbered) for account 5".
    if (refusal) log("was refused (" + refusal->Text + ") for");

    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    // Slot 0 of the request is handed back unchanged when present.
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kDeskSubsystem, TBERValue::Choice(kDeskAddResponse, DeskBody(answered, refusal)));
    return TBERValue::Choice(200, std::move(reply));
}

}  // namespace halvex::server
