#pragma once
// The rules of the patron information window's account page and activity
// commands that need no window: which account buttons are enabled, which
// tab the newest fee opens, the payment summary's aligned lines, the fee
// receipt file's text, the renewal list of a batch and the patron's e-mail
// recipient. Money is whole cents throughout.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/circ/patron_account_record.h"

namespace halvex {

class TMARCRec;
class TXarPatActivItem;

// The account buttons a selection enables. current: the fee under the
// cursor on a category tab (nullptr on the Summary or with no rows).
struct TAccountButtons {
    bool Adjust = false, Delete = false, Waive = false, Reinstate = false, Payment = false, Dispute = false;
};
TAccountButtons AccountButtonStates(int category, const TXarPatAccountItem* current, int64_t payableCents,
                                    bool self, const TAccountInstitution& institution);

// The tab (index into tabCategories, Summary first) of the category that
// holds the fee with the latest posted date: on a tie the first such tab in
// tab order; 0 (the Summary) when no fee has a date after 0.
int NewestFeeTab(TXarPatAccountRecord& record, const std::vector<int>& tabCategories);

// The payment summary's five lines: label, a tab, blanks that align the
// amounts, the amount. W is the digit count of the largest amount in cents;
// an amount of 1 or more gets W less its cents' digits, one below 1 gets
// W - 2.
struct TPaymentSummary {
    std::string BalanceDueLabel, NewBalanceLabel;
    int64_t BalanceDue = 0, Tendered = 0, Change = 0, NewBalance = 0;
};
std::vector<std::string> PaymentSummaryLines(const TPaymentSummary& summary);
// The blanks before one amount among amounts whose largest has width digits.
int PaymentSummaryPadding(int64_t cents, int width);

// The text the receipt store keeps: the kind marker ("OCTOPUS" or a blank),
// the reprint text and a blank line when there is one, the header, a blank
// line, the body, a blank line, the footer; CR LF line ends.
std::string FeeReceiptFileText(bool octopus, const std::string& reprintText, const std::vector<std::string>& header,
                               const std::vector<std::string>& body, const std::vector<std::string>& footer);

// Every item whose renewal key is 0, and of the items sharing a key only
// the first.
std::vector<TXarPatActivItem*> RenewalList(const std::vector<TXarPatActivItem*>& items);

// Subfield a of the first 271 with indicators "1 ", else of the first with
// "2 ", else of the first 271; empty without a record.
std::string PatronEmailRecipient(const TMARCRec* patron);

}  // namespace halvex
