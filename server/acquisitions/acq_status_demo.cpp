/*
 * Builds a fixed GRS-1 tree of one order history out of nested tagged elements. Small builders
 * wrap a date, flag, amount, receipt or invoice, and DemoAcqStatuses joins them from the inside
 * out: the second order line is finished first and then moved into the first one. Nothing is read
 * or kept between calls, so each call returns an equal, new tree.
 */
#include "server/acquisitions/acq_status_demo.h"

#include <string>
#include <vector>

#include "client/protocol/records/int_unit_ber.h"
#include "server/opac_records.h"
#include "utilities/int_unit.h"

namespace halvex::server {
namespace {

// GRS-1 content kinds.
constexpr int kAmountContent = 1;
constexpr int kBooleanContent = -1;
constexpr int kDateContent = -24;

TBERValue Date(const char* text) { return TBERValue::Choice(kDateContent, TBERValue::Text(text)); }
TBERValue Flag(bool value) { return TBERValue::Choice(kBooleanContent, TBERValue::Boolean(value)); }

// The value travels as whole cents with a scale factor of 2, so Money("USD", 7485) stands for
// 74.85. Passing 74 or a decimal amount here would shift the sum by two places.
TBERValue Money(const char* code, int64_t cents)
{
    TIntUnitRecord amount;
    amount.Value = std::to_string(cents);
    amount.Unit.UnitSystem = "z3950";
    amount.Unit.UnitType = TStringOrNumeric{TStringOrNumeric::skString, "iso4217-1990", 0};
    amount.Unit.Unit = TStringOrNumeric{TStringOrNumeric::skString, code, 0};
    amount.Unit.ScaleFactor = 2;
    return TBERValue::Choice(kAmountContent, IntUnitToBER(amount));
}

TBERValue E(int tag, TBERValue content, int occurrence = 1) { return GrsElement(tag, occurrence, std::move(content)); }

// Receipts repeat under the same tag 102, so each caller passes the next occurrence, counted from
// 1.
TBERValue Receipt(int occurrence, int status, int quantity, int condition, const char* date)
{
    return E(102, GrsSubtree({E(113, GrsNumber(status)), E(115, GrsNumber(quantity)), E(119, GrsNumber(condition)),
                              E(121, Date(date))}),
             occurrence);
}

TBERValue Invoice(int occurrence, const char* id, int status, int quantity, const char* date, int64_t cents,
                  bool supplemental, int reference)
{
    return E(103, GrsSubtree({E(109, GrsText(id)), E(113, GrsNumber(status)), E(116, GrsNumber(quantity)),
                              E(122, Date(date)), E(128, Money("USD", cents)), E(134, Flag(supplemental)),
                              E(137, GrsNumber(reference))}),
             occurrence);
}

}  // namespace

// The figures are meant to agree: 3 copies at 2495 make the order's 7485, receipts of 2 and 1 make
// the 3 ordered, and the invoices 4990 + 650 + 2495 make the 8135 paid. Change one and its
// partners must follow.
TBERValue DemoAcqStatuses()
{
    // The second line: an order for three copies, two receipts, three
    // invoices (the second supplemental), paid in full, and a credit that
    // does not expire.
    std::vector<TBERValue> second = {
        E(106, GrsText("PO-5001")),
        E(112, GrsNumber(2)),
        E(101, GrsSubtree({E(129, GrsNumber(0)), E(130, GrsNumber(0)), E(113, GrsNumber(2)), E(114, GrsNumber(3)),
                           E(118, GrsNumber(1)), E(107, GrsNumber(101)), E(127, Money("USD", 7485)),
                           E(120, Date("20260105100000")), E(133, Flag(false))})),
        Receipt(1, 1, 2, 1, "20260120090000"),
        Receipt(2, 2, 1, 2, "20260203090000"),
        Invoice(1, "INV-7001", 3, 2, "20260122000000", 4990, false, 9001),
        Invoice(2, "INV-7002", 3, 0, "20260125000000", 650, true, 9002),
        Invoice(3, "INV-7003", 3, 1, "20260205000000", 2495, false, 9003),
        E(104, GrsSubtree({E(110, GrsText("V-8001")), E(113, GrsNumber(2)), E(117, Money("USD", 8135)),
                           E(123, Date("20260210000000"))})),
        E(105, GrsSubtree({E(111, GrsText("CR-9001")), E(113, GrsNumber(1)), E(125, Money("USD", 500)),
                           E(126, Money("USD", 1500))})),
    };
    // The first line: an order without a line number, cancelled.
    std::vector<TBERValue> first = {
        E(106, GrsText("PO-5000")),
        E(101, GrsSubtree({E(129, GrsNumber(0)), E(130, GrsNumber(1)), E(113, GrsNumber(7)), E(114, GrsNumber(1)),
                           E(107, GrsNumber(101)), E(127, Money("USD", 2495)), E(120, Date("20251101100000")),
                           E(131, Date("20251115120000")), E(133, Flag(false))})),
        E(100, GrsSubtree(std::move(second))),
    };
    // The first line is itself wrapped in a 100 element, the same tag that holds the second line
    // inside it, so a reader can walk both levels alike.
    return E(100, GrsSubtree(std::move(first)));
}

}  // namespace halvex::server
