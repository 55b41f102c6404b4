// A binding list of 100 titles with 20 monograph copies each read from its
// GRS-1 encoding and numbered, as the binding-list window opens one; and a
// title of 200 new serial copies whose issues the stand-in names over
// loopback, one request a copy. Goals in a release build: the list under
// 100 ms, the serial title under 2 s (a sanitizer build is several times
// slower).

#include <benchmark/benchmark.h>

#include <chrono>

#include "client/acqz/binding/binding_records.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// copies bound copies per title: volumes v.1 to v.5 at four locations.
std::unique_ptr<TQelBindingListRecord> BenchList(int titleCount, int copyCount, bool serial)
{
    auto list = std::make_unique<TQelBindingListRecord>();
    list->SetListType(serial ? 1 : 0);
    auto titles = list->GetTitles();
    for (int t = 0; t < titleCount; ++t) {
        titles->Append();
        TQelBindingTitleRecord* title = titles->Current();
        title->SetBibId(1000 + t);
        title->SetTitle("Title " + std::to_string(t));
        auto copies = title->GetBoundCopies();
        for (int c = 0; c < copyCount; ++c) {
            copies->Append();
            TQelBoundCopyRecord* copy = copies->Current();
            copy->SetLocation(10001 + c % 4);
            if (serial) {
                auto ids = copy->GetIssueIds();
                for (int i = 0; i < 3; ++i) {
                    ids->Append();
                    ids->SetIssueId(9101 + (c * 3 + i) % 12);
                }
            } else {
                copy->SetVolume("v." + std::to_string(1 + c % 5));
                copy->SetCopyStatus(4);
            }
        }
    }
    return list;
}

TPartialPtr<TXarGenericRecord> Read(const TBERValue& encoded)
{
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(encoded));
}

void BM_ListOfTitlesReadAndNumbered(benchmark::State& state)
{
    bench::SetGoal(state, 100ms);
    RegisterBindingRecordClasses();
    const auto built = BenchList(100, 20, false);
    const TBERValue encoded = *built->GetRoot()->GetElementList();
    for (auto _ : state) {
        TPartialPtr<TXarGenericRecord> record = Read(encoded);
        auto* list = dynamic_cast<TQelBindingListRecord*>(record.get());
        int64_t sum = 0;
        for (auto titles = list->GetTitles(); !titles->IsDone(); titles->Next())
            for (auto copies = titles->Current()->GetBoundCopies(); !copies->IsDone(); copies->Next())
                sum += copies->Current()->GetCopyNumber();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListOfTitlesReadAndNumbered)->Unit(benchmark::kMillisecond);

void BM_SerialTitleIssuesFromTheServer(benchmark::State& state)
{
    bench::SetGoal(state, 2s);
    RegisterBindingRecordClasses();
    RegisterExtendedServicesClasses();
    server::testing::TTestServer server;
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession dora(server.Port(), "dora", "reasons");
    const auto built = BenchList(1, 200, true);
    const TBERValue encoded = *built->GetRoot()->GetElementList();
    for (auto _ : state) {
        TPartialPtr<TXarGenericRecord> record = Read(encoded);
        auto* list = dynamic_cast<TQelBindingListRecord*>(record.get());
        list->SetConnection(&dora.Connection());
        size_t named = 0;
        for (auto copies = list->GetTitles()->Current()->GetBoundCopies(); !copies->IsDone(); copies->Next())
            named += copies->Current()->GetIssues().empty() ? 0 : 1;
        if (named != 200) state.SkipWithError("a copy was not named");
    }
}
BENCHMARK(BM_SerialTitleIssuesFromTheServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace halvex
