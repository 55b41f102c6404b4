// One keystroke in the data of a field of a 2,000-field record, as the user
// types it: the key through the edit box, the text into the record, the row
// measured again and the Modified panel refreshed. Must stay well under a
// 16 ms frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/bench_goal.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

struct TBenchEnvironment {
    TBenchEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ui::testing::StartApplication();
        RegisterTypedTagClasses();
        SetCustomerDatabaseFlagSource([] { return false; });
    }
    testing_support::TTemporaryUserFolders folders{"editor-bench"};
};

void BM_KeystrokeIn2000Fields(benchmark::State& state) {
    bench::SetGoal(state, 16ms);
    static TBenchEnvironment environment;
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("001", "", "bench0001");
    record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
    const std::string d(1, record->GetSubfieldDelimiter());
    for (int i = 0; i < 1998; ++i)
        record->AppendTag("500", "  ", d + "a Note number " + std::to_string(i) + " of a long record " + d + "5 XX");
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->SetBounds(0, 0, 800, 600);
    window->ShowRecord(std::move(record));
    TMARCDisplay* display = window->GetCurrentDisplay();
    window->EditPart(ekFieldData, display->RowAt(10));
    for (auto _ : state) {
        ui::testing::Type(window->EditBox, "x");
        benchmark::DoNotOptimize(window->GetCurrentRow());
    }
    RemoveOpenEditor(window);
    ui::TComponent::Free(window);
}
BENCHMARK(BM_KeystrokeIn2000Fields)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
