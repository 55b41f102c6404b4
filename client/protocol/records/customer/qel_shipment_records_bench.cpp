// A large shipment as it comes from the server: decoded through the schema
// factory and every box and item walked, as the shipment window does when it
// opens one.
#include <benchmark/benchmark.h>

#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/customer/qel_shipment_records.h"

namespace halvex {
namespace {

// Fills one shipment through its own iterators and encodes it to GRS-1 bytes once, outside the
// timed loop. Each pass then decodes those same bytes into a new record, so the time covers
// decoding, building the box and item lists, which a record builds on first use, and reading each
// item's id and barcode.
void BM_DecodeShipmentAndWalkItsBoxes(benchmark::State& state)
{
    const int boxCount = static_cast<int>(state.range(0));
    const int itemCount = static_cast<int>(state.range(1));
    TQelShipmentRecord shipment;
    shipment.SetShipmentId("2026/1");
    {
        auto boxes = shipment.GetAssignedBoxes();
        for (int b = 0; b < boxCount; ++b) {
            boxes->Append();
            TQelBoxRecord& box = boxes->GetCurrent();
            box.SetBoxId("B30000-" + std::to_string(1000 + b));
            auto items = box.GetItems();
            for (int n = 0; n < itemCount; ++n) {
                items->Append();
                // Ids run on across the boxes: with 20 items a box, item 3 of box 2 gets 2 x 20 +
                // 3 = 43.
                items->CurrentItem().SetItemId(b * itemCount + n);
                items->CurrentItem().SetBarcode("3910000" + std::to_string(1000000 + b * itemCount + n));
            }
            box.SetPieceCount(itemCount);
        }
    }
    const TTagEntry& grs1 = FindExternalType(GRS1RecordSyntax)->Content;
    const std::string wire = EncodeValue(*shipment.GetRoot()->GetElementList(), grs1);
    for (auto _ : state) {
        TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, DecodeValue(wire, grs1));
        auto* received = dynamic_cast<TQelShipmentRecord*>(record.get());
        int64_t sum = 0;
        for (auto boxes = received->GetAssignedBoxes(); !boxes->IsDone(); boxes->Next())
            for (auto items = boxes->GetCurrent().GetItems(); !items->IsDone(); items->Next())
                sum += items->CurrentItem().GetItemId() + static_cast<int64_t>(items->CurrentItem().GetBarcode().size());
        // The sum depends on each id and barcode read, so handing it over here keeps the compiler
        // from dropping the walk.
        benchmark::DoNotOptimize(sum);
    }
}
// 200 boxes of 20 items make 4000 items a pass.
BENCHMARK(BM_DecodeShipmentAndWalkItsBoxes)->Args({200, 20});

}  // namespace
}  // namespace halvex
