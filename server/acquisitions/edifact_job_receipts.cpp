/*
 * Books an order in as fully received for a job: one transaction places it through PlaceOrderByJob
 * and writes a receipt_copies row per line. EnsureReceiptDesk is called before those rows are
 * written. An order that cannot be placed ends the work before Commit, and the caller gets false.
 */
#include "server/acquisitions/edifact_job_receipts.h"

#include <sqlite3.h>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/receipts.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace {

constexpr int64_t kReceivedStatus = 1;   // receipt status list 10004
constexpr int64_t kGoodCondition = 1;

}  // namespace

bool ReceiveOrderByJob(TCatalogue& catalogue, int64_t orderId, const std::vector<int64_t>& copiesOfLines)
{
    EnsureReceiptDesk(catalogue);
    const TTagEntry dateEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &ber_tables::T63, nullptr, 0, 0};
    const std::string today = EncodeValue(stack_wire::DateTime(halvex::Now()), dateEntry);
    bool received = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        if (!PlaceOrderByJob(db, orderId, nullptr)) return;
        for (size_t n = 0; n < copiesOfLines.size(); ++n) {
            TStatement insert(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, received, new_book_list, "
                                  "condition, order_quantity, direct) VALUES(?, ?, ?, ?, ?, 0, ?, ?, 0)");
            insert.Bind(1, orderId).Bind(2, static_cast<int64_t>(n + 1)).Bind(3, copiesOfLines[n]);
            insert.Bind(4, kReceivedStatus).BindBlob(5, today).Bind(6, kGoodCondition).Bind(7, copiesOfLines[n]);
            insert.Run();
        }
        transaction.Commit();
        received = true;
    });
    return received;
}

}  // namespace halvex::server
