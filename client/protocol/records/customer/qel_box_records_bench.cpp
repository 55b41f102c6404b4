// A full box copied into a new one and read back: what a shipment of
// several large boxes costs each time it is built.
#include <benchmark/benchmark.h>

#include <string>

#include "client/protocol/records/customer/qel_box_records.h"

namespace halvex {
namespace {

void BM_CopyFullBoxAndReadBack(benchmark::State& state)
{
    auto box = MakePartial<TQelBoxRecord>();
    TCurrencyUnit price;
    price.SetValue(TDecimalAmount::Parse("19.95"));
    {
        auto items = box->GetItems();
        for (int n = 0; n < state.range(0); ++n) {
            items->Append();
            TQelBoxItemRecord& item = items->CurrentItem();
            item.SetItemId(n);
            item.SetBarcode("3900000" + std::to_string(1000000 + n));
            item.SetTitle("Title " + std::to_string(n));
            item.SetPublisher("Publisher");
            item.SetPrice(&price);
            item.SetTitleKey(n / 3);
        }
        box->SetPieceCount(static_cast<int32_t>(state.range(0)));
    }
    for (auto _ : state) {
        auto target = MakePartial<TQelBoxRecord>();
        box->CopyTo(*target);
        int64_t sum = 0;
        for (auto items = target->GetItems(); !items->IsDone(); items->Next())
            sum += items->CurrentItem().GetItemId() + static_cast<int64_t>(items->CurrentItem().GetBarcode().size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CopyFullBoxAndReadBack)->Arg(100)->Arg(500);

}  // namespace
}  // namespace halvex
