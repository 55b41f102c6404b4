// The packing list of a box of 500 items (100 titles of five copies) made
// from the box and written to a CSV file, as Save with "Print Packing List"
// does it after the save. Goal in a release build: under 100 ms (a
// sanitizer build is several times slower).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "client/acqz/shipments/packing_lists.h"
#include "client/output/formatters/file_formatter.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "server/server_test_support.h"
#include "utilities/int_unit.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void BM_PackingListOfAFiveHundredItemBoxToAFile(benchmark::State& state)
{
    bench::SetGoal(state, 100ms);
    auto box = MakePartial<TQelBoxRecord>();
    box->SetBoxId("B10000-0500");
    box->SetBoxTypeId(2);
    TCurrencyUnit price;
    price.SetCurrencyCode("EUR");
    price.SetValue(TDecimalAmount::Parse("12.50"));
    {
        auto items = box->GetItems();
        for (int i = 0; i < 500; ++i) {
            items->Append();
            TQelBoxItemRecord& item = items->CurrentItem();
            item.SetItemId(10000 + i);
            item.SetBarcode("391" + std::to_string(10000 + i));
            item.SetTitleKey(i / 5);
            item.SetTitle("Title, number " + std::to_string(i / 5));
            item.SetIssueVolume("Vol. 1");
            item.SetPublisher("Publisher, City");
            item.SetCountry("fi");
            item.SetMaterialCode(i % 2 ? "AS" : "AM");
            item.SetPrice(&price);
        }
        box->SetPieceCount(500);
    }
    server::testing::TTempDir dir;
    const std::string file = (dir.Path() / "packing.csv").string();
    size_t rows = 0;
    for (auto _ : state) {
        TQelPackingListData data(box.get(), nullptr);
        TQelPackingListCSVGenerator generator;
        generator.SetDataSet(&data);
        generator.SetFormatter(std::make_shared<TFileFormatter>(file, TWriteMode::wmOverwrite));
        generator.Generate();
        rows = data.GetRecord().Titles.size();
    }
    if (rows != 100) state.SkipWithError("the titles did not group");
    state.counters["titles"] = static_cast<double>(rows);
}
BENCHMARK(BM_PackingListOfAFiveHundredItemBoxToAFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
