/*
 * Splits the quantity of one receipt line over the locations of its order line. The request's line
 * id is taken apart into order and line number, the order is fetched through PresentOrder as a
 * client would see it, and the matching line gives both the allowed volumes and the location
 * entries. RdReceivedAt then tells from the receipt desk's table what a location already has.
 * Nothing is stored here: the split exists in the answer, and a refusal is a normal answer built
 * by RdRefusal.
 */
#include "server/customer/qel_receipt_distribution.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/receipts.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

namespace bt = ber_tables;

// Puts the diagnostic in slot 1 and wraps the part as alternative 2, the same shape as a
// successful part, so the result can be assigned to Result directly.
TBERValue RdRefusal(const std::string& text)
{
    TBERValue part = TBERValue::Sequence(bt::T337);
    part[0] = TBERValue::Boolean(false);
    part[1] = TBERValue::SequenceOf({circ_wire::DiagRec(kDiagReceiptDistribution, text)});
    return TBERValue::Choice(2, std::move(part));
}

// Copies of the volume already in for one location of the line.
int64_t RdReceivedAt(sqlite3* db, int64_t orderId, int64_t line, int64_t location, const std::string& volume)
{
    // The outer COALESCE turns a sum over no rows into 0; the inner one lets copies stored with a
    // null volume match a request without a volume.
    TStatement sum(db, "SELECT COALESCE(SUM(quantity), 0) FROM receipt_copies WHERE order_id = ? AND line = ? "
                       "AND location = ? AND COALESCE(volume, '') = ? AND status <> 7");
    sum.Bind(1, orderId).Bind(2, line).Bind(3, location).Bind(4, volume);
    return sum.Step() ? sum.Int(0) : 0;
}

}  // namespace

std::optional<TQelReceiptDistributionAnswer> QelReceiptDistribution(TCatalogue& catalogue, const TServiceUser& user,
                                                                    const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != kQelReceiptDistributionPackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& asked = external.GetContent().GetAlternative();
    // A missing line id becomes -1, which is neither switch id and fails the lineId > 0 test
    // below, so it ends as an unknown line.
    const int64_t lineId = SlotOf(asked, 0).IsPresent() ? SlotOf(asked, 0).GetInt() : -1;
    const int64_t quantity = SlotOf(asked, 1).IsPresent() ? SlotOf(asked, 1).GetInt() : 0;
    const std::string volume = SlotOf(asked, 2).IsPresent() ? SlotOf(asked, 2).GetText() : std::string();
    if (user.Log)
        user.Log(user.Name + " asked to distribute " + std::to_string(quantity) + " of receipt line " +
                 std::to_string(lineId) + " volume \"" + volume + "\"");
    TQelReceiptDistributionAnswer answer;
    // The switch ids are tested before the quantity, so they answer whatever else the request
    // holds.
    if (lineId == kReceiptDistributionAbortedId) {
        TBERValue part = TBERValue::Sequence(bt::T337);
        part[0] = TBERValue::Boolean(false);
        answer.Result = TBERValue::Choice(2, std::move(part));
        answer.Aborted = true;
        return answer;
    }
    if (lineId == kReceiptDistributionNoPartId) {
        TBERValue other = TBERValue::Sequence(bt::T342);
        other[0] = TBERValue::Boolean(false);
        answer.Result = TBERValue::Choice(2, std::move(other));
        answer.WithoutPart = true;
        return answer;
    }
    if (quantity < 1) {
        answer.Result = RdRefusal("The quantity must be at least 1, not " + std::to_string(quantity));
        return answer;
    }
    const int64_t orderId = lineId / 1000, number = lineId % 1000;
    EnsureReceiptDesk(catalogue);
    TBERValue presented = lineId > 0 ? PresentOrder(catalogue, orderId, kOrderRecordOid, "F", nullptr, "") : TBERValue();
    const TBERValue* line = nullptr;
    if (presented.IsPresent() && presented.GetChoice() == 1) {
        const TBERValue& lines = circ_wire::R(presented.GetAlternative()[0].GetAlternative(), bt::T278, 3);
        // The position counted from 1 is passed as the fallback number. The pointer refers into
        // `presented`, which therefore has to outlive it.
        for (size_t i = 0; lines.IsPresent() && i < lines.GetCount(); ++i)
            if (circ_wire::Int(lines[i], bt::T276, 8, static_cast<int64_t>(i + 1)) == number) line = &lines[i];
    }
    if (!line) {
        answer.Result = RdRefusal("There is no receipt line " + std::to_string(lineId));
        return answer;
    }
    // A line with volume parts needs one of them named; a line without parts accepts an empty
    // volume.
    const TBERValue& parts = circ_wire::R(*line, bt::T276, 36);
    if (parts.IsPresent() && parts.GetCount() > 0) {
        bool ordered = false;
        for (const TBERValue& part : parts.Items())
            ordered = ordered || circ_wire::Text(part, bt::T257, 2) == volume;
        if (!ordered) {
            answer.Result = RdRefusal("The line orders no volume \"" + volume + "\"");
            return answer;
        }
    } else if (!volume.empty()) {
        answer.Result = RdRefusal("The line orders no volume \"" + volume + "\"");
        return answer;
    }
    std::vector<TBERValue> rows;
    const TBERValue& locations = circ_wire::R(*line, bt::T276, 46);
    if (locations.IsPresent())
        for (const TBERValue& entry : locations.Items()) rows.push_back(entry);
    catalogue.WithDatabase([&](sqlite3* db) {
        int64_t left = quantity;
        std::vector<int64_t> given(rows.size(), 0);
        for (size_t i = 0; i < rows.size() && left > 0; ++i) {
            const int64_t location = circ_wire::Int(rows[i], bt::T258, 2, -1);
            const int64_t lacks =
                circ_wire::Int(rows[i], bt::T258, 3, 0) - RdReceivedAt(db, orderId, number, location, volume);
            // The clamp gives 0 to a location that already has too many. A quantity of 5 over
            // entries lacking 2, -1 and 4 becomes 2, 0 and 3; over entries lacking 2 and 1 the
            // remaining 2 go to the first, giving 4 and 1.
            given[i] = std::clamp<int64_t>(lacks, 0, left);
            left -= given[i];
        }
        // Without entries there is no row to take the rest, and the answer carries an empty list.
        if (!rows.empty()) given[0] += left;
        for (size_t i = 0; i < rows.size(); ++i) circ_wire::F(rows[i], bt::T258, 4) = TBERValue::Integer(given[i]);
    });
    TBERValue part = TBERValue::Sequence(bt::T337);
    part[0] = TBERValue::Boolean(true);
    part[2] = TBERValue::SequenceOf(std::move(rows));
    answer.Result = TBERValue::Choice(2, std::move(part));
    return answer;
}

}  // namespace halvex::server
