// One pass of the editor's repaint over a large record: every row measured
// (the total height for the scroll bar) and the window's rows painted. The
// editor repaints on every key, so a pass must stay well under a frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/canvas.h"
#include "utilities/testing/bench_goal.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

struct TBenchEnvironment {
    TBenchEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        RegisterTypedTagClasses();
        SetCustomerDatabaseFlagSource([] { return false; });
    }
    testing_support::TTemporaryUserFolders folders{"display-bench"};
};

// 400 data fields of five subfields: 2,000 labelled rows.
TPartialPtr<TMARCRec> LargeRecord() {
    static TBenchEnvironment environment;
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("008", "", "910710s1991    nju           00010 eng  ");
    for (int i = 0; i < 400; ++i) {
        const std::string n = std::to_string(i);
        record->AppendTag(i % 2 ? "650" : "500", " 0",
                          "\\a Subject heading number " + n + " \\x General subdivision \\x Another subdivision " + n +
                              " \\y 20th century \\z Place of the heading, with a longer name that wraps");
    }
    return record;
}

struct TPaintFixture {
    TPaintFixture() : record(LargeRecord()), display(record.get(), nullptr, TMARCDisplay::dmLabels), bitmap(760, 900) {
        ui::TFont font;
        font.Size = 9;
        bitmap.GetCanvas().SetFont(font);
        // The editor has painted before: the font's first glyphs and shapes
        // are no part of a repaint (in a process of its own, they made the
        // first half-second's passes half as slow again).
        Pass(0);
        display.Refresh();
    }
    // What the editor does on a repaint: the scroll range, then the window.
    void Pass(int scroll) {
        benchmark::DoNotOptimize(display.GetTotalHeight(bitmap.GetCanvas(), area, true));
        display.Paint(bitmap.GetCanvas(), area, scroll);
    }
    TPartialPtr<TMARCRec> record;
    TMARCDisplay display;
    ui::TBitmap bitmap;
    const ui::TRect area{0, 0, 760, 900};
};

// A repaint with nothing changed (scrolling).
void BM_LabelledDisplayMeasureAndPaint(benchmark::State& state) {
    bench::SetGoal(state, 16ms);
    TPaintFixture f;
    if (f.display.GetRowCount() < 2000) state.SkipWithError("fewer than 2,000 rows");
    int scroll = 0;
    for (auto _ : state) {
        f.Pass(scroll);
        scroll = (scroll + 37) % 20000;
    }
    state.counters["rows"] = f.display.GetRowCount();
}
BENCHMARK(BM_LabelledDisplayMeasureAndPaint)->Unit(benchmark::kMillisecond);

// The measuring half of a repaint alone.
void BM_LabelledDisplayMeasureOnly(benchmark::State& state) {
    TPaintFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.display.GetTotalHeight(f.bitmap.GetCanvas(), f.area, true));
}
BENCHMARK(BM_LabelledDisplayMeasureOnly)->Unit(benchmark::kMillisecond);

// Typing: one row's text changes before every repaint.
void BM_LabelledDisplayTypingPass(benchmark::State& state) {
    bench::SetGoal(state, 16ms);
    TPaintFixture f;
    TMARCDisplayRow* row = f.display.RowAt(1000);
    std::string text = row->GetText(ekSubfieldData);
    for (auto _ : state) {
        text += 'x';
        row->SetText(ekSubfieldData, text);
        f.Pass(0);
    }
}
BENCHMARK(BM_LabelledDisplayTypingPass)->Unit(benchmark::kMillisecond);

// The first pass after a rebuild (record opened, mode changed): nothing measured yet.
void BM_LabelledDisplayFirstPassAfterRebuild(benchmark::State& state) {
    bench::SetGoal(state, 16ms);
    TPaintFixture f;
    for (auto _ : state) {
        f.display.Refresh();
        f.Pass(0);
    }
}
BENCHMARK(BM_LabelledDisplayFirstPassAfterRebuild)->Unit(benchmark::kMillisecond);

// A rebuild in tag mode with rows selected: the selection is saved and given
// back to the new rows (after an edit, a deletion, a paste).
void BM_TagDisplayRefreshKeepingTheSelection(benchmark::State& state) {
    static TBenchEnvironment environment;
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("008", "", "910710s1991    nju           00010 eng  ");
    for (int i = 0; i < 2000; ++i) record->AppendTag(i % 2 ? "650" : "500", " 0", "\\a Field " + std::to_string(i));
    TMARCDisplay display(record.get(), nullptr, TMARCDisplay::dmTags);
    for (int i = 0; i < display.GetRowCount(); i += 2) display.RowAt(i)->SetSelected(true);
    for (auto _ : state) display.Refresh();
    state.counters["rows"] = display.GetRowCount();
}
BENCHMARK(BM_TagDisplayRefreshKeepingTheSelection)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
