// The client side of a search and a present of 1000 records: decoding the
// pre-encoded responses, making and storing the records.

#include <benchmark/benchmark.h>

#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"

namespace halvex {
namespace {

using namespace search_test;

class TReplayConnection : public TFakeConnection {
public:
    TReplayConnection()
    {
        ServerKind = skZ3950;
        searchOctets_ = EncodePDU(SearchResponseRecord(1000, true, {}));
        std::vector<TBERValue> records;
        for (int p = 1; p <= 1000; ++p)
            records.push_back(NamePlusText("record " + std::to_string(p) + std::string(400, 'x')));
        presentOctets_ = EncodePDU(PresentResponseRecord(std::move(records)));
        OnSearch = [this](TXarSearchRequest& request) -> std::unique_ptr<TXarMessage> {
            benchmark::DoNotOptimize(request.Encode());
            return TXarPDU::CreateFromData(this, DecodePDU(searchOctets_));
        };
        OnPresent = [this](TXarPresentRequest& request) -> std::unique_ptr<TXarMessage> {
            benchmark::DoNotOptimize(request.Encode());
            return TXarPDU::CreateFromData(this, DecodePDU(presentOctets_));
        };
    }

private:
    std::string searchOctets_;
    std::string presentOctets_;
};

void BM_SearchAndPresent1000(benchmark::State& state)
{
    SetSearchUI(std::make_shared<TSilentSearchUI>());
    auto connection = std::make_shared<TReplayConnection>();
    for (auto _ : state) {
        auto search = TAPISearch::CreateTermSearch(connection, "", 1, 4, "dinosaurs");
        search->SetWindowCount(999);
        search->Execute();
        if (!search->FindRecord(1000)) state.SkipWithError("records missing");
        connection->Presents.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    SetSearchUI(nullptr);
}
BENCHMARK(BM_SearchAndPresent1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
