// Reading 1000 purchase requests from GRS-1 trees as a search's present
// brings them: the schema factory makes each record from its decoded
// element list, then every field the request list shows is read.

#include <benchmark/benchmark.h>

#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"

namespace halvex {
namespace {

// Each request dies at the end of its pass, so the list is pushed as a copy and no record is
// handed out.
std::vector<TBERValue> RequestLists(int count)
{
    std::vector<TBERValue> lists;
    for (int i = 1; i <= count; ++i) {
        auto request = TPurchaseRequestRecord::Create();
        request->SetRequestId(i);
        request->SetTitle("A requested title number " + std::to_string(i));
        request->SetAuthor("Author, Some");
        request->SetPublisherName("Publisher");
        request->SetISBN("9780441478125");
        // The remainders vary the values between records: i = 5 gives status 1, vendor 5 and
        // quantity 3.
        request->SetStatusId(1 + i % 5);
        request->SetVendorId(i % 7);
        request->SetQuantity(1 + i % 3);
        request->SetDateCreated(46000.5 + i);
        request->SetRequestorName("Reader");
        TCurrencyUnit price;
        price.SetCurrencyCode("EUR");
        price.SetValue(TDecimalAmount{1250 + i, 2});
        request->SetPrice(&price);
        lists.push_back(*request->GetRoot()->GetElementList());
    }
    return lists;
}

void BM_ReadPurchaseRequests(benchmark::State& state)
{
    // Built ahead of the timed loop, so writing the requests does not count towards the result.
    const std::vector<TBERValue> lists = RequestLists(1000);
    const TPurchaseRequestPriceRule rule{false, "EUR"};
    for (auto _ : state) {
        int64_t sum = 0;
        for (const TBERValue& list : lists) {
            TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, list);
            // The cast to a reference throws std::bad_cast if the factory makes another class, so
            // a run cannot time the wrong record.
            const auto& request = dynamic_cast<const TPurchaseRequestRecord&>(*record);
            sum += request.GetRequestId() + request.GetStatusId() + request.GetVendorId() + request.GetQuantity();
            sum += static_cast<int64_t>(request.GetTitle().size() + request.GetAuthor().size() +
                                        request.GetRequestorName().size());
            sum += static_cast<int64_t>(request.GetDateCreated());
            sum += request.GetPrice(rule)->GetValue().Digits;
        }
        // Without a use of the sum the optimizer could drop the field reads that are being timed.
        benchmark::DoNotOptimize(sum);
    }
    // The 1000 must match the count given to RequestLists above, or the items per second come out
    // wrong.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadPurchaseRequests)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
