/*
 * Cancels order lines whole or in part. CancelAll works through an order and CancelFromLineWindow
 * handles one line; both mark a fully cancelled line in place and otherwise call SplitLine, which
 * appends a copy carrying the cancelled copies. Location entries and volume parts are divided by
 * the cancel quantities they hold, so these must be set before the split. Fee and discount are
 * read into TCharges beforehand, because quantities and amounts on the line change on the way. A
 * split-off part is found again by its reference, which starts with the number of the line it came
 * from.
 */
#include "client/acqz/orders/window/po_line_cancel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/po_line_money.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "utilities/int_unit.h"

namespace halvex::po_cancel {

namespace pd = po_decimal;

namespace {

// A missing fee or discount counts as zero, so callers can add and subtract without a null check.
TDecimalAmount AmountOf(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

bool Positive(const TDecimalAmount& value) { return TDecimalAmount{} < value; }

// The share of copies out of the charges' copies, rounded to the currency.
TDecimalAmount ShareOf(const TDecimalAmount& amount, int64_t copies, int64_t divisor, int32_t digits)
{
    // An amount that is zero or negative, or one without copies to divide by, is returned whole
    // instead of being shared.
    if (!Positive(amount) || divisor <= 0) return amount;
    // For example, a fee of 10.00 with 2 of 3 copies kept and two digits gives 6.67.
    return po_line_money::RoundTo(pd::MulDiv(amount, copies, divisor), digits);
}

void SetAmount(TXarAcqzPODetail& line, bool fee, const TDecimalAmount& value, const TCurrencyUnit* like)
{
    // An existing unit keeps its currency code and gets a new value; a missing one is created with
    // the code of the unit passed as a model, if there is one.
    TCurrencyUnit* unit = fee ? line.GetSurcharge() : line.GetDiscount();
    if (!unit) {
        auto made = std::make_unique<TCurrencyUnit>();
        if (like) made->SetCurrencyCode(like->GetCurrencyCode());
        // The pointer is taken before ownership moves to the line, since the local owner is empty
        // after that.
        unit = made.get();
        if (fee) line.SetSurcharge(std::move(made));
        else line.SetDiscount(std::move(made));
    }
    unit->SetValue(value);
}

// The line that stays keeps its copies' share; the other part takes what is
// left of the original amounts.
void ShareCharges(TXarAcqzPODetail& kept, TXarAcqzPODetail* other, const TCharges& charges, int64_t keptCopies,
                  int32_t digits)
{
    const TCurrencyUnit* fee = kept.GetSurcharge();
    const TCurrencyUnit* discount = kept.GetDiscount();
    // Just the kept share is rounded; the other part is the difference. With 10.00 and 2 of 3
    // copies kept, that is 6.67 and 3.33, so no cent is lost or counted twice. A caller that
    // passes no other line has to place the difference itself.
    const TDecimalAmount keptFee = ShareOf(charges.Fee, keptCopies, charges.Divisor, digits);
    const TDecimalAmount keptDiscount = ShareOf(charges.Discount, keptCopies, charges.Divisor, digits);
    if (Positive(charges.Fee)) {
        if (other) SetAmount(*other, true, pd::Subtract(charges.Fee, keptFee), fee);
        SetAmount(kept, true, keptFee, fee);
    }
    if (Positive(charges.Discount)) {
        if (other) SetAmount(*other, false, pd::Subtract(charges.Discount, keptDiscount), discount);
        SetAmount(kept, false, keptDiscount, discount);
    }
}

// The new line's location entries and volume parts are new rows: the
// server gives them ids of their own, or the two lines would share them.
void ForgetEntryIds(TXarAcqzPODetail& copy)
{
    if (TXarAcqzMultipleLocationList* places = copy.GetMultipleLocations())
        for (int i = 0; i < places->Count(); ++i) places->GetLocation(i).Value11 = -1;
    if (TXarAcqzVolumePartList* parts = copy.GetVolumeParts())
        for (int i = 0; i < parts->Count(); ++i) parts->GetVolumePart(i).Value13 = -1;
}

void TakeCancelStatus(TXarAcqzPODetail& line, const TCancelSetting& setting, TDateTime date)
{
    line.StatusId = setting.CancelStatusId;
    // Type 6 takes the line out of later work: CancelAll handles lines of type 5, and the check
    // for active lines accepts types up to 5.
    line.StatusType = 6;
    line.SubscriptionCancelDate = date;
}

// Customer database mode, several locations per line: each account's share
// of the line. The new line counts the cancel quantities of the entries
// charged to it; the line that stays counts the copies its entries keep
// (copies less cancel quantities) over all it keeps, since its cancel
// quantities are cleared by the split and would leave every account at 0 %.
void PercentsFromLocations(TXarAcqzPODetail& line, bool newLine, const TCancelSetting& setting)
{
    TXarAcqzPOAccountList* accounts = line.GetAccounts();
    const TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    // Outside this mode, or without accounts, locations or copies, the percentages stay as they
    // were.
    if (!setting.CustomerDatabase || !setting.MultipleLocations || !accounts || !places || line.Quantity <= 0) return;
    auto copiesOf = [&](const TXarAcqzMultipleLocationRecord& entry) -> int64_t {
        // An entry with 3 copies of which 1 is cancelled counts 1 for the new line and 2 for the
        // line that stays. If a second account's entry keeps 2 copies as well, the two accounts of
        // the staying line get 50 % each.
        return newLine ? entry.CancelledCopies : std::max(0, entry.Copies - entry.CancelledCopies);
    };
    int64_t whole = newLine ? line.Quantity : 0;
    if (!newLine)
        for (int i = 0; i < places->Count(); ++i) whole += copiesOf(places->GetLocation(i));
    // With no copies left to count there is nothing to divide by, and the existing percentages are
    // kept. This test must come before the loop, which would otherwise overwrite them.
    if (whole <= 0) return;
    for (int a = 0; a < accounts->Count(); ++a) {
        TXarAcqzPOAccount& account = accounts->GetAccount(a);
        int64_t copies = 0;
        for (int i = 0; i < places->Count(); ++i)
            if (places->GetLocation(i).AccountId == account.GetAccountId()) copies += copiesOf(places->GetLocation(i));
        account.SetPercent(pd::PercentOf(copies, whole));
    }
}

void PercentsFromVolumes(TXarAcqzPODetail& line, bool newLine, const TCancelSetting& setting)
{
    TXarAcqzPOAccountList* accounts = line.GetAccounts();
    const TXarAcqzVolumePartList* parts = line.GetVolumeParts();
    if (!setting.CustomerDatabase || !setting.MultipleLocations || !accounts || !parts || line.Quantity <= 0) return;
    for (int a = 0; a < accounts->Count(); ++a) {
        TXarAcqzPOAccount& account = accounts->GetAccount(a);
        int64_t copies = 0;
        for (int i = 0; i < parts->Count(); ++i) {
            const TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
            if (part.AccountId != account.GetAccountId()) continue;
            // The new line counts what was cancelled and the staying line what is left. Both are
            // measured against line.Quantity, so the new line's quantity has to be set before this
            // runs.
            copies += newLine ? part.CancelledQuantity : part.Quantity - part.CancelledQuantity;
        }
        account.SetPercent(pd::PercentOf(copies, line.Quantity));
    }
}

// Customer database mode: the price of a multi-volume line from its parts.
void PriceFromVolumes(TXarAcqzPODetail& line, const TCancelSetting& setting)
{
    // The price is the average per copy. Parts of 2 x 10.00 and 1 x 25.00 on a line of 3 copies
    // add up to 45.00 and give 15.00. A line without copies is left alone, which also avoids a
    // division by zero.
    const TXarAcqzVolumePartList* parts = line.GetVolumeParts();
    if (!setting.CustomerDatabase || !parts || line.Quantity <= 0) return;
    TDecimalAmount total;
    for (int i = 0; i < parts->Count(); ++i)
        total = pd::Add(total, pd::Multiply(parts->GetVolumePart(i).GetUnitPrice().GetValue(),
                                            parts->GetVolumePart(i).Quantity));
    if (!line.GetUnitPrice()) line.SetUnitPrice(std::make_unique<TCurrencyUnit>());
    line.GetUnitPrice()->SetValue(pd::MulDiv(total, 1, line.Quantity));
}

// One account entry per volume part charged to one of the line's accounts,
// merged by account; only for a line with two accounts or more (a line with
// fewer keeps its accounts).
void RebuildAccountsFromVolumes(TXarAcqzPODetail& line, const TCharges& charges, const TCancelSetting& setting)
{
    TXarAcqzPOAccountList* accounts = line.GetAccounts();
    const TXarAcqzVolumePartList* parts = line.GetVolumeParts();
    if (!accounts || accounts->Count() < 2 || !parts || line.Quantity <= 0) return;
    // Charges are broken down to one copy so that a part can take them by its quantity: a fee of
    // 6.00 over 3 copies adds 2.00 per copy. The divisor is the copy count before the split, not
    // the quantity the line has now.
    const TDecimalAmount feePerCopy = charges.Divisor > 0 && Positive(charges.Fee)
                                          ? pd::MulDiv(charges.Fee, 1, charges.Divisor)
                                          : TDecimalAmount{};
    const TDecimalAmount discountPerCopy = charges.Divisor > 0 && Positive(charges.Discount)
                                               ? pd::MulDiv(charges.Discount, 1, charges.Divisor)
                                               : TDecimalAmount{};
    // The new list starts as a copy and is then emptied from the front. The line's own list stays
    // untouched meanwhile, as the loop below still looks up its accounts there.
    auto rebuilt = TXarAcqzPOAccountList::CreateCopy(accounts);
    while (rebuilt->Count() > 0) rebuilt->Remove(&rebuilt->GetAccount(0));
    // These point at entries inside the rebuilt list and are used until after the loop, so the
    // entries must stay at their addresses while more are added.
    std::vector<TXarAcqzPOAccount*> byAccount;
    for (int i = 0; i < parts->Count(); ++i) {
        const TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
        const TXarAcqzPOAccount* source = nullptr;
        for (int a = 0; a < accounts->Count(); ++a)
            if (accounts->GetAccount(a).GetAccountId() == part.AccountId) source = &accounts->GetAccount(a);
        // A part charged to an account the line does not have adds no entry.
        if (!source) continue;
        // Two copies at 10.00 with a fee of 2.00 and a discount of 1.00 per copy come to 20 + 4 -
        // 2 = 22.00.
        TDecimalAmount amount = pd::Multiply(part.GetUnitPrice().GetValue(), part.Quantity);
        amount = pd::Add(amount, pd::Multiply(feePerCopy, part.Quantity));
        amount = pd::Subtract(amount, pd::Multiply(discountPerCopy, part.Quantity));
        const TDecimalAmount percent = pd::PercentOf(part.Quantity, line.Quantity);
        auto same = std::find_if(byAccount.begin(), byAccount.end(), [&](const TXarAcqzPOAccount* entry) {
            return entry->GetAccountId() == source->GetAccountId();
        });
        // A second part on the same account adds its percentage and amount to the entry made
        // earlier, so an account appears once in the new list.
        if (same != byAccount.end()) {
            (*same)->SetPercent(pd::Add((*same)->GetPercent(), percent));
            (*same)->EnsureAmount().SetValue(pd::Add((*same)->EnsureAmount().GetValue(), amount));
            continue;
        }
        TXarAcqzPOAccount& entry = rebuilt->Add(nullptr);
        entry.SetAccountId(source->GetAccountId());
        entry.SetFiscalYearId(source->GetFiscalYearId());
        entry.SetAccountName(source->GetAccountName());
        entry.SetPercent(percent);
        entry.EnsureAmount().SetValue(amount);
        if (source->GetAmount()) entry.EnsureAmount().SetCurrencyCode(source->GetAmount()->GetCurrencyCode());
        byAccount.push_back(&entry);
    }
    // If no part matched an account, the line keeps the accounts it had instead of ending up with
    // none.
    if (rebuilt->Count() == 0) return;
    // Percentages are rounded after the merging and not part by part, so rounding errors do not
    // add up. The scale is the currency's digits, capped at the scale for percentages.
    for (TXarAcqzPOAccount* entry : byAccount)
        entry->SetPercent(entry->GetPercent().Rescaled(std::min<int32_t>(setting.Digits, pd::kPercentScale)).Normalized());
    line.SetAccounts(std::move(rebuilt));
}

void UseSavedAccounts(TXarAcqzPODetail& copy, const TXarAcqzPODetail& line)
{
    // The second account list, if it has entries, replaces the accounts of the new line. It is
    // copied, so the staying line keeps its own.
    const TXarAcqzPOAccountList* saved = line.GetSecondAccountList();
    if (saved && saved->Count() > 0) copy.SetAccounts(TXarAcqzPOAccountList::CreateCopy(saved));
}

void SplitLocations(TXarAcqzPODetail& line, TXarAcqzPODetail& copy, int32_t quantity, const TCharges& charges,
                    bool partial, const TCancelSetting& setting)
{
    const bool serial = setting.OrderType == 1;
    // This case is divided by issues and not by copies: the location entries lose no copies, while
    // expected issues and price are split between the two lines.
    const bool customerSerialPartial = serial && line.ReceivedQuantity > 0 && setting.CustomerDatabase && partial;
    // Entries are picked for the new line by their cancel quantity, so what is still outstanding
    // has to be marked before the list is copied.
    if (partial) MarkOutstandingLocations(line, setting.OrderType);
    TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    int64_t cancelled = 0;
    if (places) {
        // The copy's entries: those with a cancel quantity, as many copies.
        if (!customerSerialPartial) {
            auto kept = TXarAcqzMultipleLocationList::CreateCopy(places);
            // The loop runs backwards, so removing an entry does not shift those still to be
            // visited.
            for (int i = kept->Count() - 1; i >= 0; --i) {
                TXarAcqzMultipleLocationRecord& entry = kept->GetLocation(i);
                if (entry.CancelledCopies <= 0) {
                    kept->Remove(&entry);
                    continue;
                }
                entry.Copies = entry.CancelledCopies;
                entry.ReceivedCopies = 0;
            }
            copy.SetMultipleLocations(std::move(kept));
        }
        int64_t removed = 0;
        for (int i = places->Count() - 1; i >= 0; --i) {
            TXarAcqzMultipleLocationRecord& entry = places->GetLocation(i);
            if (partial) {
                // These entries keep their cancel quantities for now; the percentages computed at
                // the end need copies less cancelled copies.
                if (serial || setting.CustomerDatabase) continue;
                // Of 5 copies with 2 received and 3 cancelled, 2 stay. An entry with nothing
                // received has no copies left to wait for and is removed.
                entry.Copies -= entry.CancelledCopies;
                if (entry.ReceivedCopies == 0) places->Remove(&entry);
                else entry.CancelledCopies = 0;
            } else if (entry.CancelledCopies > 0) {
                // Here the entry's own cancel quantity decides: 2 cancelled of 5 leaves an entry
                // of 3, and 5 of 5 removes it. The sum is then taken off the line's quantity.
                removed += entry.CancelledCopies;
                if (entry.CancelledCopies == entry.Copies) {
                    places->Remove(&entry);
                } else {
                    entry.Copies -= entry.CancelledCopies;
                    entry.CancelledCopies = 0;
                }
            }
        }
        // The sum stays 0 in a partial cancel, so the quantity does not change here in that case.
        if (!setting.CustomerDatabase) line.Quantity -= static_cast<int32_t>(removed);
    }
    if (setting.CustomerDatabase && serial && partial) {
        // CancelAll finds nothing outstanding on a customer serial line with this mark, so it is
        // not split a second time.
        line.AlreadySplit = true;
        if (places)
            for (int i = 0; i < places->Count(); ++i) places->GetLocation(i).CancelledCopies = 0;
        const int32_t before = line.ExpectedIssues;
        // With 12 expected issues of which 4 are not yet added, 8 stay and a price of 120.00
        // becomes 80.00. The new line was copied before this, so further down it still starts from
        // 12 and 120.00 and ends at 4 issues and 40.00.
        line.ExpectedIssues = before - line.IssuesNotYetAdded;
        if (line.GetUnitPrice() && before > 0)
            line.GetUnitPrice()->SetValue(pd::MulDiv(line.GetUnitPrice()->GetValue(), line.ExpectedIssues, before));
    }
    // This must come before the percentages are computed for the new line, since they are written
    // into whichever account list it has then.
    if (setting.CustomerDatabase && !partial) UseSavedAccounts(copy, line);
    if (const TXarAcqzMultipleLocationList* own = copy.GetMultipleLocations(); own && !customerSerialPartial)
        for (int i = 0; i < own->Count(); ++i) cancelled += own->GetLocation(i).CancelledCopies;
    if (customerSerialPartial) {
        // The new line stands for issues, not copies, so its quantity and those of its locations
        // are zero. With a quantity of zero the percentage step below leaves its accounts as they
        // are.
        copy.Quantity = 0;
        if (TXarAcqzMultipleLocationList* own = copy.GetMultipleLocations())
            for (int i = 0; i < own->Count(); ++i) own->GetLocation(i).Copies = own->GetLocation(i).CancelledCopies = 0;
        const int32_t before = copy.ExpectedIssues;
        copy.ExpectedIssues = line.IssuesNotYetAdded;
        if (copy.GetUnitPrice() && before > 0)
            copy.GetUnitPrice()->SetValue(pd::MulDiv(copy.GetUnitPrice()->GetValue(), copy.ExpectedIssues, before));
        copy.AlreadySplit = true;
    } else {
        copy.Quantity = places ? static_cast<int32_t>(cancelled) : quantity;
    }
    (void)charges;
    PercentsFromLocations(line, false, setting);
    PercentsFromLocations(copy, true, setting);
}

void SplitVolumes(TXarAcqzPODetail& line, TXarAcqzPODetail& copy, const TCharges& charges, bool partial,
                  const TCancelSetting& setting)
{
    // As with locations, the outstanding quantities are marked first, because the parts of the new
    // line are chosen by them.
    if (partial) MarkOutstandingVolumes(line);
    if (line.GetUnitPrice()) line.GetUnitPrice()->SetValue({});
    TXarAcqzVolumePartList* parts = line.GetVolumeParts();
    if (parts) {
        auto taken = TXarAcqzVolumePartList::CreateCopy(parts);
        // Backwards again because of the removals. A part that stays in the new line has the
        // cancelled quantity as its whole quantity and nothing received.
        for (int i = taken->Count() - 1; i >= 0; --i) {
            TXarAcqzVolumeRecord& part = taken->GetVolumePart(i);
            if (part.CancelledQuantity <= 0) {
                taken->Remove(&part);
                continue;
            }
            part.Quantity = part.CancelledQuantity;
            part.ReceivedQuantity = 0;
        }
        copy.SetVolumeParts(std::move(taken));
        int64_t removed = 0;
        for (int i = parts->Count() - 1; i >= 0; --i) {
            TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
            if (partial) {
                // What remains of a part is what has been received. The cancel quantity is
                // cleared, or the percentages would subtract it twice.
                part.Quantity -= part.CancelledQuantity;
                part.CancelledQuantity = 0;
                if (part.ReceivedQuantity == 0) parts->Remove(&part);
            } else if (part.CancelledQuantity > 0) {
                removed += part.CancelledQuantity;
                if (part.CancelledQuantity == part.Quantity) {
                    parts->Remove(&part);
                } else {
                    part.Quantity -= part.CancelledQuantity;
                    part.CancelledQuantity = 0;
                }
            }
        }
        if (!setting.CustomerDatabase) line.Quantity -= static_cast<int32_t>(removed);
    }
    // Percentages and price are computed from the parts as they stand now, after the removal
    // above; run earlier, they would still count the cancelled copies.
    PercentsFromVolumes(line, false, setting);
    PriceFromVolumes(line, setting);
    if (partial) RebuildAccountsFromVolumes(line, charges, setting);
    if (setting.CustomerDatabase && !partial) UseSavedAccounts(copy, line);
    int64_t copies = 0;
    if (const TXarAcqzVolumePartList* own = copy.GetVolumeParts())
        for (int i = 0; i < own->Count(); ++i) copies += own->GetVolumePart(i).Quantity;
    // The quantity is the sum of the parts taken over. It is set before the next steps because
    // percentages, price and rebuilt accounts all divide by it.
    copy.Quantity = static_cast<int32_t>(copies);
    PercentsFromVolumes(copy, true, setting);
    PriceFromVolumes(copy, setting);
    if (partial) RebuildAccountsFromVolumes(copy, charges, setting);
}

}  // namespace

// Reads the amounts once, before a split overwrites them. The divisor is passed in because the
// caller may already have lowered the line's quantity.
TCharges ChargesOf(const TXarAcqzPODetail& line, int64_t divisor)
{
    return {AmountOf(line.GetSurcharge()), AmountOf(line.GetDiscount()), divisor};
}

void MarkOutstandingLocations(TXarAcqzPODetail& line, int32_t orderType)
{
    TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    // A serial line that has received something is not marked, because its outstanding part is
    // counted in issues.
    if (!places || (orderType == 1 && line.ReceivedQuantity > 0)) return;
    for (int i = 0; i < places->Count(); ++i) {
        TXarAcqzMultipleLocationRecord& entry = places->GetLocation(i);
        // An entry that already has a cancel quantity keeps it, so a second call changes nothing;
        // CancelAll and SplitLocations may both mark the same line. With 5 copies and 2 received,
        // 3 are marked; with more received than ordered, 0.
        if (entry.CancelledCopies == 0 && entry.Copies != 0)
            entry.CancelledCopies = std::max(0, entry.Copies - entry.ReceivedCopies);
    }
}

void MarkOutstandingVolumes(TXarAcqzPODetail& line)
{
    TXarAcqzVolumePartList* parts = line.GetVolumeParts();
    if (!parts) return;
    for (int i = 0; i < parts->Count(); ++i) {
        TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
        // The same rule as for locations: a quantity set earlier stays, and receipts beyond the
        // order give 0 and not a negative number.
        if (part.CancelledQuantity == 0 && part.Quantity > 0)
            part.CancelledQuantity = std::max(0, part.Quantity - part.ReceivedQuantity);
    }
}

int SplitLine(TXarRecAcqzPO& order, int index, int32_t quantity, TDateTime date, const TCharges& charges,
              bool partialCancel, const TCancelSetting& setting)
{
    TXarAcqzPODetailList* lines = order.GetLines();
    const std::string reference = std::to_string(lines->GetDetail(index).LineNumber) + "-" +
                                  std::to_string(setting.OrderId);
    lines->Append(TXarAcqzPODetail::CreateCopy(&lines->GetDetail(index)));
    const int copyIndex = lines->Count() - 1;
    // Both references are taken after Append, since adding to the list could invalidate one taken
    // earlier.
    TXarAcqzPODetail& line = lines->GetDetail(index);
    TXarAcqzPODetail& copy = lines->GetDetail(copyIndex);
    // Order type 5 is divided by volume parts, even when several locations are in use. In the
    // plain case just the new line's quantity is set; the caller has already lowered the staying
    // line's quantity unless it is a customer serial line.
    if (setting.OrderType == 5)
        SplitVolumes(line, copy, charges, partialCancel, setting);
    else if (setting.MultipleLocations)
        SplitLocations(line, copy, quantity, charges, partialCancel, setting);
    else
        copy.Quantity = quantity;
    const bool customerSerialPartial =
        setting.CustomerDatabase && setting.OrderType == 1 && partialCancel && line.ReceivedQuantity > 0;
    // For customer serial lines the charges are shared by issues.
    TCharges shared = charges;
    // Read after the split, so this is what the line still has: 4 of 10 copies keep 4.00 of a
    // 10.00 fee and 6.00 moves to the new line.
    int64_t keptCopies = line.Quantity;
    if (customerSerialPartial && line.ExpectedIssues > 0 && copy.ExpectedIssues >= 0) {
        // Copies times issues become the unit. For 2 copies with 8 issues kept and 4 cancelled,
        // the divisor is 2 x 12 = 24 and the kept part 2 x 8 = 16, so 12.00 is shared as 8.00 and
        // 4.00.
        shared.Divisor = charges.Divisor * (line.ExpectedIssues + copy.ExpectedIssues);
        keptCopies = static_cast<int64_t>(line.Quantity) * line.ExpectedIssues;
    }
    ShareCharges(line, &copy, shared, keptCopies, setting.Digits);
    copy.ActionCode = kPOActionNew;
    copy.WindowMark = 0;
    ForgetEntryIds(copy);
    TakeCancelStatus(copy, setting, date);
    copy.SplitReference = reference;
    copy.ReceivedQuantity = 0;
    // Numbered after the order's last line.
    int32_t number = 1;
    // The highest number in use counts, not the number of lines: after 1, 2 and 5 the new line
    // becomes 6.
    for (int i = 0; i < copyIndex; ++i) number = std::max(number, lines->GetDetail(i).LineNumber + 1);
    copy.LineNumber = number;
    // A line that is itself new stays new, so it is still added and not updated when the order is
    // saved.
    if (line.ActionCode == kPOActionUnchanged) line.ActionCode = kPOActionModified;
    return copyIndex;
}

int FindCancelledPart(const TXarRecAcqzPO& order, int index, TDateTime date)
{
    const TXarAcqzPODetailList* lines = order.GetLines();
    if (!lines) return -1;
    const std::string prefix = std::to_string(lines->GetDetail(index).LineNumber) + "-";
    for (int i = 0; i < lines->Count(); ++i) {
        const TXarAcqzPODetail& other = lines->GetDetail(i);
        if (i == index || other.ActionCode != kPOActionNew || other.SplitReference.rfind(prefix, 0) != 0) continue;
        // For serial orders, parts with different cancel dates stay separate lines, so a part with
        // another date is passed over.
        if (order.OrderType == 1 && other.SubscriptionCancelDate != date) continue;
        return i;
    }
    return -1;
}

bool CancelAll(TXarRecAcqzPO& order, const TCancelSetting& setting, TDateTime serialDate)
{
    // An order without lines has nothing to split, so the status goes on the order itself and the
    // cancel counts as done.
    if (order.LineCount() == 0) {
        order.StatusId = setting.CancelStatusId;
        return true;
    }
    const bool customerSerial = setting.CustomerDatabase && setting.OrderType == 1;
    bool cancelled = false;
    // The count is fixed before the loop because splitting appends lines, which must not be
    // visited.
    const int count = order.LineCount();
    for (int i = 0; i < count; ++i) {
        TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        // Taken before the quantity is lowered below, as the charges are still shared over the
        // original copies.
        const int64_t divisor = line.Quantity;
        if (line.StatusType != 5 || line.ActionCode == kPOActionDeleted) continue;
        int64_t outstanding = 0;
        TDateTime date = line.SubscriptionCancelDate;
        if (customerSerial) {
            date = serialDate;
            // Receipts of a serial line are counted over copies and issues together: 12 issues x 2
            // copies less 18 received leaves 6. A line already split, or with no issues left to
            // add, has nothing outstanding.
            if (!line.AlreadySplit && line.IssuesNotYetAdded != 0)
                outstanding = std::max<int64_t>(0, static_cast<int64_t>(line.ExpectedIssues) * line.Quantity -
                                                       line.ReceivedQuantity);
        } else {
            outstanding = std::max<int64_t>(0, static_cast<int64_t>(line.Quantity) - line.ReceivedQuantity);
        }
        if (outstanding == 0) continue;
        // Marked here because a line cancelled as a whole does not pass through SplitLocations,
        // and its entries need their cancel quantities too.
        if (setting.OrderType == 0 || setting.OrderType == 1) MarkOutstandingLocations(line, setting.OrderType);
        const int64_t full = customerSerial ? static_cast<int64_t>(line.ExpectedIssues) * line.Quantity : line.Quantity;
        cancelled = true;
        // When nothing has been received, or none of the issues has been added yet, the line
        // itself is cancelled and no second line is made.
        if (outstanding == full || (customerSerial && line.ExpectedIssues == line.IssuesNotYetAdded)) {
            TakeCancelStatus(line, setting, date);
            if (line.ActionCode != kPOActionNew) line.ActionCode = kPOActionModified;
            continue;
        }
        // Of 5 copies with 2 received, the line keeps 2 and the new one gets 3. A customer serial
        // line keeps its quantity, since it is its issues that are divided.
        if (customerSerial) line.AlreadySplit = true;
        else line.Quantity = line.ReceivedQuantity;
        if (line.ActionCode != kPOActionNew) line.ActionCode = kPOActionModified;
        SplitLine(order, i, static_cast<int32_t>(outstanding), date, ChargesOf(line, divisor), true, setting);
    }
    return cancelled;
}

// Cancels the quantity entered for one line and returns whether the order still has an active
// line. A missing list, an index out of range or a quantity of zero or less changes nothing and
// returns true.
bool CancelFromLineWindow(TXarRecAcqzPO& order, const TLineCancel& cancel, const TCancelSetting& setting)
{
    TXarAcqzPODetailList* lines = order.GetLines();
    if (!lines || cancel.Index < 0 || cancel.Index >= lines->Count() || cancel.Quantity <= 0) return true;
    TXarAcqzPODetail* line = &lines->GetDetail(cancel.Index);
    const bool customerSerial = setting.CustomerDatabase && setting.OrderType == 1;
    // A quantity other than the one the window opened with is a partial cancel. A customer serial
    // line is also partial at the full quantity if partial mode is on and some of its issues have
    // been added.
    const bool partial = cancel.Quantity != cancel.OpenedQuantity ||
                         (customerSerial && cancel.PartialCancelMode && line->ExpectedIssues != line->IssuesNotYetAdded);
    if (line->ActionCode == kPOActionUnchanged) line->ActionCode = kPOActionModified;
    if (partial) {
        // The copies the charges are shared over: the line's before this cancel.
        const TCharges charges = ChargesOf(*line, line->Quantity);
        // Just a plain line is lowered here. Lines with locations or volumes are handled by the
        // split, and lowering them here as well would count the cancel twice.
        if (!setting.MultipleLocations && !customerSerial && setting.OrderType != 5) line->Quantity -= cancel.Quantity;
        // A repeated cancel of the same line adds to the part split off earlier instead of making
        // another line.
        const int existing = FindCancelledPart(order, cancel.Index, cancel.Date);
        if (existing >= 0) {
            TXarAcqzPODetail& part = lines->GetDetail(existing);
            if (!setting.MultipleLocations) part.Quantity += cancel.Quantity;
            part.SubscriptionCancelDate = cancel.Date;
            // The fee and discount of the copies cancelled now move with them.
            ShareCharges(*line, nullptr, charges, line->Quantity, setting.Digits);
            // The line now holds its reduced fee, so the difference is what moves. With 10.00 over
            // 5 copies and 2 cancelled, the line keeps 6.00 and the part gains 4.00 on top of what
            // it had.
            if (Positive(charges.Fee))
                SetAmount(part, true,
                          pd::Add(AmountOf(part.GetSurcharge()), pd::Subtract(charges.Fee, AmountOf(line->GetSurcharge()))),
                          line->GetSurcharge());
            if (Positive(charges.Discount))
                SetAmount(part, false,
                          pd::Add(AmountOf(part.GetDiscount()),
                                  pd::Subtract(charges.Discount, AmountOf(line->GetDiscount()))),
                          line->GetDiscount());
        } else {
            // PartialCancelMode is passed on, not the local partial flag: when it is set, the
            // split marks whatever is outstanding; when not, it takes the cancel quantities
            // already on the entries.
            SplitLine(order, cancel.Index, cancel.Quantity, cancel.Date, charges, cancel.PartialCancelMode, setting);
        }
    } else {
        const int existing = FindCancelledPart(order, cancel.Index, cancel.Date);
        if (existing >= 0) {
            // The earlier cancelled part goes back into the line.
            TXarAcqzPODetail& part = lines->GetDetail(existing);
            // If 2 of 5 copies were split off before and the other 3 are cancelled now, the line
            // is back at 5 and is cancelled as one, with the fee and discount of both parts.
            line->Quantity += part.Quantity;
            if (Positive(AmountOf(part.GetSurcharge())))
                SetAmount(*line, true, pd::Add(AmountOf(line->GetSurcharge()), AmountOf(part.GetSurcharge())),
                          part.GetSurcharge());
            if (Positive(AmountOf(part.GetDiscount())))
                SetAmount(*line, false, pd::Add(AmountOf(line->GetDiscount()), AmountOf(part.GetDiscount())),
                          part.GetDiscount());
            // Removing the earlier part can shift the line's position, so the line is found again
            // by its address. The reference to the removed part must not be used after
            // DiscardLine.
            const TXarAcqzPODetail* kept = line;
            order.DiscardLine(existing);
            lines = order.GetLines();
            const int at = lines->IndexOf(kept);
            line = &lines->GetDetail(at);
            for (int i = existing; i < lines->Count(); ++i) lines->GetDetail(i).LineNumber = i + 1;
        }
        TakeCancelStatus(*line, setting, cancel.Date);
    }
    // Counted after the changes above, so a line cancelled just now, with type 6, is no longer
    // active.
    bool active = false;
    for (int i = 0; i < lines->Count(); ++i) {
        const TXarAcqzPODetail& other = lines->GetDetail(i);
        if (other.ActionCode != kPOActionDeleted && other.StatusType <= 5) active = true;
    }
    // In customer mode, once the last active line is cancelled as a whole, its quantity returns to
    // the one the window opened with, even if an earlier part was added back above.
    if (!partial && !active && setting.CustomerDatabase) line->Quantity = cancel.OpenedQuantity;
    return active;
}

}  // namespace halvex::po_cancel
