/*
 * Builds the BER elements that invoice tests decode, slot by slot, from a few plain values. Fee,
 * Tax and Part make the elements that go into the vectors of TLine; Line turns a TLine into a line
 * element, and Invoice wraps finished lines with a header into a record. Slots that are not
 * assigned stay as Sequence made them, which lets tests cover optional fields. TCurrencies is
 * separate: it installs a shared currency controller for as long as the object lives.
 */
#pragma once
// Test support for the invoice tests: decoded invoice lines and invoices as
// the codec hands them over, and a currency controller with EUR at 1.25 USD.

#include <string>
#include <vector>

#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "components/currency_controller.h"

namespace halvex::invoice_test {

using acq_test::Amount;

// A test changes just the fields it cares about and passes the rest on as they are. Price holds
// bare digits with two implied decimals, so "2495" means 24.95.
struct TLine {
    int Action = 3;
    int POId = 5001;
    int Line = 2;
    int Bib = 3;  // -1: absent
    int Quantity = 1;
    const char* Price = "2495";
    const char* Currency = "USD";
    std::vector<TBERValue> Fees;
    std::vector<TBERValue> Taxes;
    std::vector<TBERValue> Parts;
    int Received = 1;
    int LineSAP = -2;  // -2: absent
};

inline TBERValue Fee(int id, const char* digits, const char* currency, int action)
{
    TBERValue fee = TBERValue::Sequence(ber_tables::T289);
    fee[0] = TBERValue::Integer(id);
    fee[1] = Amount(digits, currency, 2);
    fee[2] = TBERValue::Integer(action);
    // The last slot is fixed at -1; a test that needs another value must overwrite it in the
    // returned element.
    fee[3] = TBERValue::Integer(-1);
    return fee;
}

inline TBERValue Tax(int id, const char* digits, const char* currency)
{
    TBERValue tax = TBERValue::Sequence(ber_tables::T290);
    tax[0] = TBERValue::Integer(id);
    tax[1] = Amount(digits, currency, 2);
    tax[2] = TBERValue::Integer(80000);
    return tax;
}

inline TBERValue Part(int ordered, int received, int invoiced, const char* price)
{
    TBERValue part = TBERValue::Sequence(ber_tables::T261);
    part[0] = TBERValue::Text("v. 1");
    part[1] = TBERValue::Integer(ordered);
    part[2] = TBERValue::Integer(received);
    part[3] = TBERValue::Integer(invoiced);
    // One price fills both amount slots, in USD whatever currency the line uses.
    part[4] = Amount(price, "USD", 2);
    part[5] = Amount(price, "USD", 2);
    return part;
}

inline TBERValue Location(int ordered, int received, int invoiced)
{
    // Slot 0 is left unassigned.
    TBERValue location = TBERValue::Sequence(ber_tables::T259);
    location[1] = TBERValue::Integer(10000);
    location[2] = TBERValue::Integer(ordered);
    location[3] = TBERValue::Integer(received);
    location[4] = TBERValue::Integer(invoiced);
    return location;
}

inline TDecimalAmount D(const char* text) { return TDecimalAmount::Parse(text); }

inline TBERValue Line(const TLine& l)
{
    TBERValue line = TBERValue::Sequence(ber_tables::T291);
    line[0] = TBERValue::Integer(l.Action);
    line[1] = TBERValue::Integer(l.POId);
    line[2] = TBERValue::Integer(l.Line);
    // The sentinel is never written: -1 leaves the slot unassigned, so the reader's handling of an
    // absent value is what gets tested.
    if (l.Bib != -1) line[3] = TBERValue::Integer(l.Bib);
    line[5] = TBERValue::Text("The Old Man and the Sea", TTagKind::TTbPChar);
    line[6] = TBERValue::Integer(l.Quantity);
    line[7] = TBERValue::Integer(3);
    // This amount stays at 18.50 EUR even when the line's currency is USD, so a default line
    // carries two currencies.
    line[8] = Amount("1850", "EUR", 2);
    line[9] = Amount(l.Price, l.Currency, 2);
    // An empty vector leaves the slot out instead of writing a sequence with no entries; taxes and
    // parts work the same way.
    if (!l.Fees.empty()) line[10] = TBERValue::SequenceOf(l.Fees);
    line[12] = TBERValue::Text("AB/100");
    if (!l.Taxes.empty()) line[14] = TBERValue::SequenceOf(l.Taxes);
    line[15] = Amount("0", l.Currency, 2);
    if (l.LineSAP != -2) line[17] = TBERValue::Integer(l.LineSAP);
    line[20] = TBERValue::Integer(l.Received);
    line[21] = TBERValue::Boolean(false);
    if (!l.Parts.empty()) line[24] = TBERValue::SequenceOf(l.Parts);
    // Quantity is written twice, here and in slot 6, so the two always agree in a built line.
    line[27] = TBERValue::Integer(l.Quantity);
    line[28] = TBERValue::Text("English");
    return line;
}

// An invoice record: { number, header, lines?, trailer }.
inline TBERValue Invoice(const std::string& number, std::vector<TBERValue> lines, std::vector<TBERValue> fees = {},
                         std::vector<TBERValue> taxes = {})
{
    TBERValue header = TBERValue::Sequence(ber_tables::T292);
    header[0] = TBERValue::Integer(101);
    header[3] = Amount("0", "USD", 2);
    if (!fees.empty()) header[4] = TBERValue::SequenceOf(std::move(fees));
    header[5] = TBERValue::Integer(9001);
    header[7] = TBERValue::Integer(3);
    header[8] = TBERValue::Integer(1);
    if (!taxes.empty()) header[9] = TBERValue::SequenceOf(std::move(taxes));
    header[11] = Amount("0", "USD", 2);
    header[14] = TBERValue::Integer(0);
    header[15] = TBERValue::Integer(10000);
    header[16] = TBERValue::Text("alice");
    header[17] = TBERValue::Boolean(true);
    header[18] = TBERValue::Integer(0);
    header[19] = TBERValue::Integer(0);
    TBERValue record = TBERValue::Sequence(ber_tables::T294);
    record[0] = TBERValue::Text(number);
    // The header is moved from here, so its slots must all be filled before this line.
    record[1] = std::move(header);
    if (!lines.empty()) record[2] = TBERValue::SequenceOf(std::move(lines));
    record[3] = TBERValue::Integer(7);
    return record;
}

// USD and EUR (1 EUR = 1.25 USD), two decimals each, while it lives.
class TCurrencies {
public:
    TCurrencies() : controller_(nullptr)
    {
        // Value and scale give the rate as value / 10^scale: 1 with scale 0 is 1, and 125 with
        // scale 2 is 1.25.
        Add("USD", 1, 0);
        Add("EUR", 125, 2);
        InstallSharedCurrencyController(&controller_);
    }
    // The destructor body runs before controller_ is destroyed, so the shared pointer never
    // outlives its target. It goes back to null and not to an earlier controller, so keep one
    // TCurrencies alive at a time.
    ~TCurrencies() { InstallSharedCurrencyController(nullptr); }
    // A copy would share one installed pointer, and the first of the two to go would uninstall it
    // for both.
    TCurrencies(const TCurrencies&) = delete;
    TCurrencies& operator=(const TCurrencies&) = delete;

private:
    void Add(const char* code, int32_t value, int32_t scale)
    {
        TCurrencyFormat* format = controller_.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(value);
        format->SetConversionScale(scale);
        format->SetDecimalDigits(2);
    }
    TCurrencyController controller_;
};

}  // namespace halvex::invoice_test
