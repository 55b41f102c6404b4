/*
 * Unpacks a decoded deposit account record through nested constructors: the record builds its
 * accounts, an account its locations and a location its fees. These objects copy their values out
 * of the tree, while the messages point into the record's own data.
 */
#include "client/protocol/circ/deposit_account_record.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"

namespace halvex {

namespace bt = ber_tables;

TXarDepAcctFee::TXarDepAcctFee(const TBERValue* data)
{
    if (data) feeCode_ = static_cast<int>(CircInteger(CircField(*data, bt::T168, 1)));
}

TXarDepAcctLoc::TXarDepAcctLoc(const TBERValue* data)
{
    if (!data) return;
    location_ = static_cast<int>(CircInteger(CircField(*data, bt::T169, 1)));
    const TBERValue& fees = CircField(*data, bt::T169, 2);
    if (fees.IsPresent())
        for (const TBERValue& fee : fees.Items()) fees_.push_back(std::make_unique<TXarDepAcctFee>(&fee));
}

TXarDepAcctData::TXarDepAcctData(const TBERValue& data)
{
    for (int i = 0; i < 3; ++i) texts_[i] = CircText(CircField(data, bt::T170, i + 1));
    const TBERValue& amount = CircField(data, bt::T170, 4);
    // The explicit -1 covers an Amount without its value part; CircAmount's own default of 0 could
    // not be told from a real zero.
    if (amount.IsPresent()) amount_ = CircAmount(amount, -1);
    for (int i = 0; i < 4; ++i) dates_[i] = CircDateAndTime(CircField(data, bt::T170, i + 5));
    const TBERValue& locations = CircField(data, bt::T170, 9);
    if (locations.IsPresent())
        for (const TBERValue& location : locations.Items())
            locations_.push_back(std::make_unique<TXarDepAcctLoc>(&location));
}

const std::string& TXarDepAcctData::GetText(int index) const
{
    // Static because a reference is returned: an index outside 1 to 3 needs an empty string that
    // outlives the call.
    static const std::string none;
    return index >= 1 && index <= 3 ? texts_[index - 1] : none;
}

TDateTime TXarDepAcctData::GetDate(int index) const
{
    return index >= 1 && index <= 4 ? dates_[index - 1] : 0;
}

TXarRecCircDepAcct::TXarRecCircDepAcct(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Reads GetData(), since the data parameter has already been moved into the base.
    const TBERValue& accounts = CircField(GetData(), bt::T171, 8);
    if (accounts.IsPresent())
        for (const TBERValue& account : accounts.Items()) accounts_.push_back(std::make_unique<TXarDepAcctData>(account));
    messages_ = MessagesOf(CircField(GetData(), bt::T171, 9));
}

TXarRecCircDepAcct::~TXarRecCircDepAcct() = default;

}  // namespace halvex
