/*
 * Works out what the account page shows and permits as plain functions over records and cents,
 * with no state kept between calls. The fee rules read entries through the account record: the
 * current entry's location decides the buttons, and the posted dates decide the tab. The payment
 * lines measure all amounts first and then pad each one to the common width. The item pointers in
 * the renewal list are borrowed from the caller's list.
 */
#include "client/protocol/circ/patron_account_rules.h"

#include <algorithm>
#include <cstdlib>

#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/int_unit.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// The magnitude is taken in unsigned arithmetic because the lowest int64 has no positive
// counterpart. Zero counts as one digit, 1250 as four, and a minus sign is not counted.
int DigitsOf(int64_t cents)
{
    uint64_t value = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

TAccountButtons AccountButtonStates(int category, const TXarPatAccountItem* current, int64_t payableCents,
                                    bool self, const TAccountInstitution& institution)
{
    TAccountButtons buttons;
    buttons.Adjust = self;
    // The Summary has no current fee, so only Adjust and Payment can be enabled there, and Payment
    // needs something to pay.
    if (category == fcSummary) {
        buttons.Payment = self && payableCents > 0;
        return buttons;
    }
    const bool here = current && self && institution.Holds(current->GetLocation());
    buttons.Delete = buttons.Waive = buttons.Reinstate = buttons.Payment = buttons.Dispute = here;
    return buttons;
}

int NewestFeeTab(TXarPatAccountRecord& record, const std::vector<int>& tabCategories)
{
    TDateTime newest = 0;
    int tab = 0;
    // Starts at 1 because index 0 is the Summary. The strict comparison below lets an earlier tab
    // keep a tie and ignores fees whose date is 0.
    for (size_t t = 1; t < tabCategories.size(); ++t)
        for (const TXarPatAccountItem* item : record.GetItemsOfCategory(tabCategories[t]))
            if (item->GetPostedDate() > newest) {
                newest = item->GetPostedDate();
                tab = static_cast<int>(t);
            }
    return tab;
}

int PaymentSummaryPadding(int64_t cents, int width)
{
    const int64_t magnitude = cents < 0 ? -cents : cents;
    // The floor of 0 matters: if every amount is below 10 cents the width is 1, and 1 - 2 would
    // become a huge length when the caller converts it to size_t.
    return std::max(0, magnitude >= 100 ? width - DigitsOf(cents) : width - 2);
}

std::vector<std::string> PaymentSummaryLines(const TPaymentSummary& s)
{
    const int64_t paid = s.Tendered - s.Change;
    const struct {
        std::string Label;
        int64_t Cents;
    } rows[] = {
        {s.BalanceDueLabel, s.BalanceDue},
        {GetNewMessage("AmountTendered"), s.Tendered},
        {GetNewMessage("AmountPaid"), paid},
        {GetNewMessage("ChangeDueToPatron"), s.Change},
        {s.NewBalanceLabel, s.NewBalance},
    };
    int width = 0;
    // All five rows must be measured before any line is built, since one wide amount shifts the
    // padding of the others.
    for (const auto& row : rows) width = std::max(width, DigitsOf(row.Cents));
    std::vector<std::string> lines;
    for (const auto& row : rows)
        lines.push_back(row.Label + "\t" + std::string(static_cast<size_t>(PaymentSummaryPadding(row.Cents, width)), ' ') +
                        FormatCurrencyAmount(TDecimalAmount{row.Cents, 2}));
    return lines;
}

std::string FeeReceiptFileText(bool octopus, const std::string& reprintText, const std::vector<std::string>& header,
                               const std::vector<std::string>& body, const std::vector<std::string>& footer)
{
    std::string text = std::string(octopus ? "OCTOPUS" : " ") + "\r\n";
    if (!reprintText.empty()) text += reprintText + "\r\n \r\n";
    for (const std::string& line : header) text += line + "\r\n";
    // Separator lines hold one blank before the line end, and are written even when the header or
    // body is empty.
    text += " \r\n";
    for (const std::string& line : body) text += line + "\r\n";
    text += " \r\n";
    for (const std::string& line : footer) text += line + "\r\n";
    return text;
}

std::vector<TXarPatActivItem*> RenewalList(const std::vector<TXarPatActivItem*>& items)
{
    std::vector<TXarPatActivItem*> list;
    std::vector<int> keys;
    for (TXarPatActivItem* item : items) {
        const int key = item->GetRenewalKey();
        // Key 0 means no shared key, so such items are never dropped as duplicates.
        if (key != 0) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
            keys.push_back(key);
        }
        list.push_back(item);
    }
    return list;
}

std::string PatronEmailRecipient(const TMARCRec* patron)
{
    if (!patron) return {};
    // Indicators read trimmed: "1" is first indicator 1, second blank.
    for (const char* indicators : {"1", "2"})
        if (const TMARCTag* tag = patron->FindTagByIndicators(271, indicators, 0)) {
            const std::string address = tag->GetSubfield('a', 0);
            if (!address.empty()) return address;
        }
    const TMARCTag* first = patron->FindTag(271, 0);
    return first ? first->GetSubfield('a', 0) : std::string();
}

}  // namespace halvex
