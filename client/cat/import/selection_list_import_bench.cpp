// A selection list of 1,000 titles imported over the real connection to the
// stand-in: each record read from the file, converted, sent to "DEFAULT"
// with the selection qualifier, stored by the record loader and given its
// purchase request by the server. A vendor's list is imported while the
// librarian waits: the goal is under 10 seconds in a release build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "client/cat/import/selection_list_import.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

void ImportASelectionListOf1000Titles(benchmark::State& state)
{
    bench::SetGoal(state, 10s);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/halvex-selection-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    setenv("HALVEX_CONFIG_DIR", (dir + "/config").c_str(), 1);
    RegisterExtendedServicesClasses();
    const std::string file = dir + "/selection.mrc";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 1000; ++i) {
            server::TIsoRecord record;
            record.Leader = "00000nam a2200000 a 4500";
            record.Fields.push_back({"100", server::DataField("1 ", {{'a', "Author " + std::to_string(i)}})});
            record.Fields.push_back({"245", server::DataField("10", {{'a', "Selected title " + std::to_string(i)}})});
            out << server::BuildIso(record);
        }
    }
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    if (!session.IsInitialized()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    for (int kind : {pkGeneral, pkCirculation, pkAcquisitions}) session.Connection().RequestParameters(kind, {});
    TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = ui::Create<TPurchaseRequestImportForm>(&ui::Application(), &session.Connection());
        form->Show();
        form->IsNewCheckBox->SetChecked(true);
        state.ResumeTiming();
        form->ImportFile(file);
        imported = form->GetSuccesses();
        state.PauseTiming();
        ui::TComponent::Free(form);
        ui::pumpMessages();
        state.ResumeTiming();
    }
    if (imported != 1000) state.SkipWithError("not every title was imported");
    state.counters["titles"] = imported;
}
BENCHMARK(ImportASelectionListOf1000Titles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace halvex
