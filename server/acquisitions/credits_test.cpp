// The credit desk's bookings: a credit gives its amount back to the
// expenditure of its account, or of the accounts of its order lines, in
// the home currency; a change books the difference, a draft or a
// cancelled credit books nothing, a deletion gives it all back.

#include "server/acquisitions/credits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_funds.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr int kCreditRequest = 7;
constexpr int64_t kAdd = 0, kModify = 1, kDelete = 2;
constexpr int64_t kBooks = 2, kFiction = 3;
constexpr int64_t kAvailable = 1, kDraft = 7, kCancelled = 9;

TBERValue Money(int64_t hundredths, const std::string& currency)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

class CreditBookings : public ::testing::Test {
protected:
    CreditBookings() { parameters_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt"); }

    // The add response's status (0 done), through the codec.
    int64_t Ask(int64_t operation, const TBERValue& credit)
    {
        TBERValue body = TBERValue::Sequence(bt::T312);
        body[0] = TBERValue::Integer(operation);
        body[1] = credit;
        TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
        pdu[1] = TBERValue::Choice(4, TBERValue::Choice(kCreditRequest, std::move(body)));
        const TBERValue request = DecodePDU(EncodePDU(TBERValue::Choice(200, std::move(pdu))));
        const TBERValue reply = DecodePDU(EncodePDU(CreditDeskReply(store_, {&owner_, "alice", "", &parameters_}, request)));
        return reply.GetAlternative()[1].GetAlternative().GetAlternative()[0].GetInt();
    }
    static TBERValue Credit(const std::string& number, int64_t type, int64_t hundredths, const std::string& currency,
                            int64_t status)
    {
        TBERValue credit = TBERValue::Sequence(bt::T311);
        credit[0] = TBERValue::Integer(-1);
        credit[1] = TBERValue::Text(number);
        credit[2] = TBERValue::Integer(101);
        credit[3] = TBERValue::Integer(type);
        credit[5] = Money(hundredths, currency);
        credit[8] = TBERValue::Integer(status);
        return credit;
    }
    int64_t Expenditure(int64_t account)
    {
        for (const TAccountRow& row : AccountRows(store_))
            if (row.Id == account) return row.Expenditure;
        return -1;
    }

    TCatalogue store_{":memory:"};
    TParameterTable parameters_;
    const int owner_ = 0;
};

// A Specific credit on Books, step by step.
TEST_F(CreditBookings, ACreditGivesItsAmountBackToItsAccountsExpenditure)
{
    const int64_t before = Expenditure(kBooks);
    const struct {
        const char* Step;
        int64_t Operation;
        int64_t Hundredths;
        const char* Currency;
        int64_t Status;
        int64_t Account;
        int64_t GivenBack;  // on Books, hundredths of a euro
    } steps[] = {
        {"a draft", kAdd, 1000, "USD", kDraft, kBooks, 0},
        {"available: 10.00 USD is 9.20 EUR", kModify, 1000, "USD", kAvailable, kBooks, 920},
        {"more, in euros", kModify, 2050, "EUR", kAvailable, kBooks, 2050},
        {"moved to Fiction", kModify, 2050, "EUR", kAvailable, kFiction, 0},
        {"back on Books", kModify, 2050, "EUR", kAvailable, kBooks, 2050},
        {"cancelled", kModify, 2050, "EUR", kCancelled, kBooks, 0},
        {"open again", kModify, 1234, "SEK", kAvailable, kBooks, 109},  // 1.08592
        {"deleted", kDelete, 1234, "SEK", kAvailable, kBooks, 0},
    };
    const int64_t fiction = Expenditure(kFiction);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        TBERValue credit = Credit("CR-9470", 1, step.Hundredths, step.Currency, step.Status);
        credit[6] = TBERValue::Integer(step.Account);
        credit[7] = TBERValue::Integer(1);
        ASSERT_EQ(Ask(step.Operation, credit), 0);
        EXPECT_EQ(Expenditure(kBooks), before - step.GivenBack);
        EXPECT_EQ(Expenditure(kFiction), fiction - (step.Account == kFiction ? step.Hundredths : 0));
    }
}

// An Internal Order credit gives each pair's amount back on the accounts of
// that order line: AB/100 charges Books for both its lines.
TEST_F(CreditBookings, AnOrderLineCreditGivesBackOnThatLinesAccounts)
{
    const int64_t before = Expenditure(kBooks);
    TBERValue credit = Credit("CR-9471", 3, 1550, "EUR", kAvailable);
    std::vector<TBERValue> pairs;
    for (const auto& [line, hundredths] : {std::pair<int64_t, int64_t>{1, 1000}, {2, 550}}) {
        TBERValue pair = TBERValue::Sequence(bt::T310);
        pair[0] = TBERValue::Text("AB/100");
        pair[1] = TBERValue::Integer(line);
        pair[2] = Money(hundredths, "EUR");
        pairs.push_back(std::move(pair));
    }
    credit[17] = TBERValue::SequenceOf(std::move(pairs));
    ASSERT_EQ(Ask(kAdd, credit), 0);
    EXPECT_EQ(Expenditure(kBooks), before - 1550);
}

// Each booking of a credit writes its audit row: the account credited, by
// the amount it moves, with its operator (alice is user 1), the credit's
// number and its vendor.
TEST_F(CreditBookings, EachBookingWritesItsAuditRowWithItsOperator)
{
    const struct {
        int64_t Operation;
        int64_t Hundredths;
        const char* Currency;
    } steps[] = {{kAdd, 1000, "USD"}, {kModify, 2050, "EUR"}, {kDelete, 2050, "EUR"}};
    for (const auto& step : steps) {
        TBERValue credit = Credit("CR-9472", 1, step.Hundredths, step.Currency, kAvailable);
        credit[6] = TBERValue::Integer(kBooks);
        credit[7] = TBERValue::Integer(1);
        ASSERT_EQ(Ask(step.Operation, credit), 0);
    }
    std::vector<std::string> rows;
    store_.WithDatabase([&](sqlite3* db) {
        TStatement audit(db, "SELECT action, account_number, amount, operator, credit_number, vendor FROM acq_audit "
                             "ORDER BY id");
        while (audit.Step())
            rows.push_back(std::to_string(audit.Int(0)) + " " + audit.Text(1) + " " + std::to_string(audit.Int(2)) +
                           " " + std::to_string(audit.Int(3)) + " " + audit.Text(4) + " " +
                           std::to_string(audit.Int(5)));
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"7 GEN-BOOKS 920 1 CR-9472 101", "7 GEN-BOOKS 1130 1 CR-9472 101",
                                              "7 GEN-BOOKS -2050 1 CR-9472 101"}));
}

}  // namespace
}  // namespace halvex::server
