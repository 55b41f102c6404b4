// The tag commands at a large scale: Paste To All into 20 records of 1,000
// fields (expected under a second), deleting 1,000 rows and taking them back
// (each under 100 ms), and what 10,000 typing runs keep on the command stack.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_commands.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/bench_goal.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// The setup the benchmarks share, built once for the process. Members are constructed before the
// constructor body runs, so the temporary folders exist by the time the registry is written.
struct TCommandsBenchEnvironment {
    // The folders come first: the settings written below go into them.
    testing_support::TTemporaryUserFolders folders{"commands-bench"};
    TCommandsBenchEnvironment() {
        // The final 0 leaves a platform already set in the environment as it is. This has to
        // precede StartApplication, because Qt chooses its platform plugin when the application
        // object is made.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ui::testing::StartApplication();
        RegisterTypedTagClasses();
        SetCustomerDatabaseFlagSource([] { return false; });
        // With warnings on, a deletion first asks for confirmation, and the question would fall
        // inside the timed part.
        TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    }
};

TCommandsBenchEnvironment& Environment() {
    // Built on the first call and reused by later ones, so the application starts once however
    // many benchmarks run.
    static TCommandsBenchEnvironment environment;
    return environment;
}

// The count includes the 008, since the loop starts at 1: for 4 fields the record gets 008, 500,
// 650, 500.
TPartialPtr<TMARCRec> LargeRecord(int fields) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
    const std::string d(1, record->GetSubfieldDelimiter());
    for (int i = 1; i < fields; ++i)
        record->AppendTag(i % 2 ? "500" : "650", "  ", d + "a Field " + std::to_string(i) + " of a large record");
    return record;
}

// The process's resident memory (the sanitizer's shadow included).
long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first two numbers of statm are the total and the resident size, both in pages, so
        // the first is read only to reach the second. If either is missing the result is 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // With pages of 4096 bytes each page counts as 4 KiB, so 2,500 pages give 10,000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void CloseAll() {
    while (!GetOpenEditors().empty()) {
        auto* window = dynamic_cast<TEditorWindow*>(GetOpenEditors().front());
        // Leaving the list is what ends the loop, and it happens before the window is freed so
        // that the list holds no dangling pointer.
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
    SetActiveEditor(nullptr);
}

void BM_PasteToAll20RecordsOf1000Fields(benchmark::State& state) {
    bench::SetGoal(state, 1s);
    Environment();
    for (auto _ : state) {
        state.PauseTiming();
        TEditorWindow* window = TEditorWindow::CreateWindow();
        window->SetBounds(0, 0, 800, 600);
        // One record to copy from and the 20 others that the paste goes to.
        for (int i = 0; i < 21; ++i) window->ShowRecord(LargeRecord(1000));
        window->SelectDisplay(0);
        TMARCDisplay* source = window->GetCurrentDisplay();
        window->EditPart(ekFieldData, source->RowAt(5));
        window->CopyTagOrFieldMenuItemClick();
        state.ResumeTiming();
        window->PasteTagOrFieldToAllMenuItemClick();
        state.PauseTiming();
        CloseAll();
        // The manager is one instance for the process, not part of a window, so closing the
        // windows is followed by a separate reset.
        TStoredRowManager::Instance().Reset();
        // The timer must be running again when the loop header takes over, as the library stops it
        // itself after the last iteration.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteToAll20RecordsOf1000Fields)->Unit(benchmark::kMillisecond)->Iterations(1);

// state.range(0): 0 deletes, 1 takes back.
void BM_DeleteAndUndo1000Rows(benchmark::State& state) {
    bench::SetGoal(state, 100ms);
    Environment();
    TEditorWindow* window = TEditorWindow::CreateWindow();
    window->SetBounds(0, 0, 800, 600);
    window->ShowRecord(LargeRecord(2000));
    TMARCDisplay* display = window->GetCurrentDisplay();
    for (auto _ : state) {
        state.PauseTiming();
        window->EditPart(ekFieldData, display->RowAt(1));
        for (int i = 1; i <= 1000; ++i) display->RowAt(i)->SetSelected(true);
        // Both operations run in each iteration, so the display is back to its full rows for the
        // next one; the argument only decides which of the two is timed.
        if (state.range(0) == 0) state.ResumeTiming();
        window->DeleteTagOrFieldMenuItemClick();
        if (state.range(0) == 0) state.PauseTiming();
        if (state.range(0) == 1) state.ResumeTiming();
        window->UndoMenuItemClick();
        if (state.range(0) == 1) state.PauseTiming();
        // Deletion takes the selected rows, so leftovers are cleared and the next iteration starts
        // from exactly rows 1 to 1000.
        for (const auto& row : display->GetRows()) row->SetSelected(false);
        state.ResumeTiming();
    }
    CloseAll();
}
BENCHMARK(BM_DeleteAndUndo1000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing runs in 10,000 rows one after another: each keeps one row copy.
void BM_TenThousandTypingRuns(benchmark::State& state) {
    Environment();
    for (auto _ : state) {
        TEditorWindow* window = TEditorWindow::CreateWindow();
        window->SetBounds(0, 0, 800, 600);
        window->ShowRecord(LargeRecord(10001));
        TMARCDisplay* display = window->GetCurrentDisplay();
        // Read after the record is shown, so the growth leaves out the window and the record
        // themselves.
        const long before = ResidentKiB();
        std::size_t kept = 0;
        for (int i = 1; i <= 10000; ++i) {
            display->CurrentRow = display->RowAt(i);
            display->CurrentRow->CurrentElement = ekFieldData;
            auto run = std::make_shared<TUpdateTextCommand>(*window);
            run->Execute();
            // An estimate from the object sizes and the field's text; allocator overhead and the
            // tag object are not in it, which is why the resident growth is reported beside it.
            kept += sizeof(TUpdateTextCommand) + sizeof(TTagDisplayRow) + run->RowCopy->GetTag()->GetRawData().size();
            window->PushCommand(run);
        }
        state.counters["commands"] = window->GetCommandStack().GetCount();
        state.counters["bytes_per_run"] = static_cast<double>(kept) / 10000.0;
        // Has to be read while the window still holds its commands, before CloseAll frees them.
        state.counters["resident_KiB_growth"] = static_cast<double>(ResidentKiB() - before);
        CloseAll();
    }
}
BENCHMARK(BM_TenThousandTypingRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace halvex
