// Filling a persistent grid and painting one screen of it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;

constexpr int Rows = 10000;
constexpr int Cols = 8;

// One form and grid serve both benchmarks through Fixture(), and the constructor runs outside the
// timed loops. A single word-wrap cell is the default cell of all eight columns.
struct TGridFixture {
    TGridFixture() {
        testing::StartApplication();
        form = Create<TForm>(&Application());
        grid = new TPersistentGrid(form);
        form->SetColumnLayout().Add(grid, 1);
        form->SetBounds(0, 0, 800, 600);
        cell = new TWordWrapCell(form);
        cell->SetColor(clWindow);
        cell->SetGrid(grid);
        grid->BeginUpdate();
        grid->GetColumns().Clear();
        for (int c = 0; c < Cols; ++c) {
            THalvexColumn* column = grid->GetColumns().Add();
            column->SetCaption("Column " + std::to_string(c));
            column->SetWidth(95);
            column->SetDefaultCell(cell);
        }
        grid->EndUpdate();
        form->Show();
        testing::ProcessEvents();
        row.reserve(Cols);
        // Even columns hold their own number and odd ones a text, so a row reads 0, text, 2, text
        // and so on.
        for (int c = 0; c < Cols; ++c) row.push_back(TVariant(c % 2 ? TVariant("Catalogue entry") : TVariant(c)));
    }
    // Clearing first leaves exactly Rows rows after each call; without it every iteration would
    // append to the rows of the one before.
    void Fill() {
        grid->Clear();
        for (int r = 0; r < Rows; ++r) grid->AddRow(row);
    }
    TForm* form;
    TPersistentGrid* grid;
    TWordWrapCell* cell;
    std::vector<TVariant> row;
};

// Built on the first call and then shared, so rows filled by one benchmark are still there for the
// other.
TGridFixture& Fixture() {
    static TGridFixture fixture;
    return fixture;
}

void BM_FillPersistentGrid(benchmark::State& state) {
    TGridFixture& f = Fixture();
    for (auto _ : state) {
        f.Fill();
        benchmark::DoNotOptimize(f.grid->GetRowLimit());
    }
    // Counts rows, not fills, so the reported rate is rows per second.
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_FillPersistentGrid)->Unit(benchmark::kMillisecond);

void BM_PaintOneScreen(benchmark::State& state) {
    TGridFixture& f = Fixture();
    // The rows are there already when the fill benchmark ran before; a filter that picks this
    // benchmark alone makes it fill them here, outside the timing.
    if (f.grid->GetRowLimit() < Rows) f.Fill();
    f.grid->SetRow(Rows / 2);
    TBitmap bitmap(f.grid->GetClientWidth(), f.grid->GetClientHeight());
    for (auto _ : state) {
        f.grid->Paint(bitmap.GetCanvas());
        // Makes the compiler treat memory as read, so the drawing into a bitmap nobody looks at
        // cannot be optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
