// A 20,000-record, 50 MB record file: listing it in "Select Record" (goal
// under 2 s) and saving one record of its middle in place, which rewrites
// the file around it and moves the later records (goal under 0.5 s).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/multi_select_rec_dlg.h"
#include "client/cat/editor_list.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/bench_goal.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// The constructor's order matters: the platform variable is set before the application starts, and
// the tag classes are registered before the first record is made. It then writes the 20,000
// records one after another into a single file.
struct TSelectBenchEnvironment {
    TSelectBenchEnvironment() {
        // The last argument 0 keeps a value that is already set, so a caller can pick another
        // platform from outside.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ui::testing::StartApplication();
        RegisterTypedTagClasses();
        std::filesystem::create_directories(folders.DataFolder());
        path = folders.DataFolder() + "/big.rec";
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 20000; ++i) {
            auto record = MakePartial<TMARCRec>();
            record->SetLeader("00000nam a2200000 a 4500");
            const std::string d(1, record->GetSubfieldDelimiter());
            record->AppendTag("001", "", "big" + std::to_string(i));
            record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
            record->AppendTag("245", "10", d + "a Title number " + std::to_string(i) + " /" + d + "c Someone.");
            // About 2.5 KB a record.
            for (int n = 0; n < 24; ++n)
                record->AppendTag("500", "  ", d + "a " + std::string(90, static_cast<char>('a' + n % 26)));
            out << BuildRecordText(*record, false);
        }
    }
    // Declared with its initializer, so the folders exist before the constructor body asks for
    // DataFolder().
    testing_support::TTemporaryUserFolders folders{"select-bench"};
    std::string path;
};

// Built on the first call and shared by both benchmarks. Each calls it before its timed loop, so
// writing the file is not part of a measurement. The saving benchmark changes this same file, so
// whatever runs after it sees a slightly longer one.
TSelectBenchEnvironment& Environment() {
    static TSelectBenchEnvironment environment;
    return environment;
}

void BM_ListA20000RecordFile(benchmark::State& state) {
    bench::SetGoal(state, 2s);
    const std::string& path = Environment().path;
    for (auto _ : state) {
        // A new dialog for each pass, so its creation and destruction count towards the time and
        // no entries carry over from the pass before.
        ui::TOwnedPtr<TMultiSelectRecDlg> dialog(ui::Create<TMultiSelectRecDlg>(nullptr));
        dialog->ListRecords(path);
        benchmark::DoNotOptimize(dialog->GetEntryCount());
        state.counters["records"] = dialog->GetEntryCount();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ListA20000RecordFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveInPlaceInA20000RecordFile(benchmark::State& state) {
    bench::SetGoal(state, 500ms);
    const std::string& path = Environment().path;
    TEditorWindow* window = TEditorWindow::CreateWindow();
    std::int64_t offset = 0;
    // The walk adds up record lengths from the start of the file: after the first pass offset is
    // the start of "big1", after 10,000 passes the start of "big10000". It runs before the timed
    // loop.
    for (int i = 0; i < 10000; ++i) offset += TMARCRecFactory::LoadRecordFromFile(path, offset)->GetFileLength();
    window->OpenRecord(TMARCRecFactory::LoadRecordFromFile(path, offset), false);
    TMARCRec* record = window->GetCurrentRecord();
    const std::string d(1, record->GetSubfieldDelimiter());
    for (auto _ : state) {
        // The record gains one more field on each pass, so each save has a longer record to fit in
        // than the last. By the fifth pass it carries five of these notes.
        record->AppendTag("590", "  ", d + "a One more local note.");
        benchmark::DoNotOptimize(window->SaveRecordToFile());
    }
    // Needs a live window, so it comes before the Free.
    RemoveOpenEditor(window);
    ui::TComponent::Free(window);
}
BENCHMARK(BM_SaveInPlaceInA20000RecordFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace halvex
