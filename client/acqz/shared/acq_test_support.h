#pragma once
// Test support for the acquisitions tests: the program's legacy message
// texts installed for a test, and the fund failures of an add or modify
// reply as the codec hands them on, and the rows of a string tree.

#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/shell/data_modules.h"
#include "platform/ui/string_tree.h"
#include "utilities/message_lookup.h"

namespace halvex::acq_test {

// The legacy message module the program installs, while it lives.
class TMessageTexts {
public:
    TMessageTexts() : module_(ui::Create<TOldMessagesModule>(&ui::Application()))
    {
        SetOldMessagesModule(&module_->GetMessageTable());
    }
    ~TMessageTexts()
    {
        SetOldMessagesModule(nullptr);
        ui::TComponent::Free(module_);
    }
    TMessageTexts(const TMessageTexts&) = delete;
    TMessageTexts& operator=(const TMessageTexts&) = delete;

private:
    TOldMessagesModule* module_;
};

inline TBERValue OrderLine(int poid, int line)
{
    TBERValue info = TBERValue::Sequence(ber_tables::AcqzOrderLineInfo);
    info[0] = TBERValue::Integer(poid);
    info[1] = TBERValue::Integer(line);
    return info;
}

// An amount of digits over 10^scale in the currency.
inline TBERValue Amount(const std::string& digits, const std::string& currency, int scale)
{
    TBERValue amount = TBERValue::Sequence(ber_tables::IntUnit);
    amount[0] = TBERValue::Text(digits, TTagKind::TTbBigInt);
    TBERValue unit = TBERValue::Sequence(ber_tables::Unit);
    unit[0] = TBERValue::Sequence(ber_tables::T2);
    unit[0][0] = TBERValue::Text("z3950", TTagKind::TTbPChar);
    unit[1] = TBERValue::Choice(1, TBERValue::Text("iso4217-1990", TTagKind::TTbPChar));
    unit[2] = TBERValue::Choice(1, TBERValue::Text(currency, TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(scale);
    amount[1] = std::move(unit);
    return amount;
}

// A failure of the account: its order lines (none: absent), the reason (0
// disabled, 1 insufficient, 2 low, 3 diagnostic 18001) and the amount
// needed (none: absent).
inline TBERValue Failure(const std::string& account, int reason, std::vector<TBERValue> lines, bool withAmount)
{
    TBERValue entry = TBERValue::Sequence(ber_tables::EncumberExpendRec);
    if (!lines.empty()) entry[0] = TBERValue::SequenceOf(std::move(lines));
    entry[1] = TBERValue::Integer(1);
    entry[2] = TBERValue::Text("Order");
    entry[3] = TBERValue::Text(account);
    entry[4] = TBERValue::Integer(reason);
    if (withAmount) entry[5] = Amount("12345", "EUR", 2);
    return entry;
}

// The rows of a string tree, columns joined by "|".
inline std::vector<std::string> TreeRows(ui::TStringTree* tree)
{
    std::vector<std::string> texts;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        std::string row;
        for (int column = 0; column < tree->GetColumnCount(); ++column)
            row += (column ? "|" : "") + tree->GetText(node, column);
        texts.push_back(row);
    }
    return texts;
}

}  // namespace halvex::acq_test
