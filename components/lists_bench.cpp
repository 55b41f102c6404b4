// Sorting a 10,000-row multi-column list by one column with a second column
// ordering the runs (goal: under 50 ms), and one completion keystroke of the
// search combo box over 20,000 entries (goal: under 0.1 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "components/multi_column_list_box.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

using namespace halvex::ui;

// Authors repeat (runs of equal texts), titles do not.
std::vector<std::string> HeadingRows(int count) {
    std::mt19937 random(7);
    const char* surnames[] = {"Smith", "Ålander", "Öberg", "Tolstoy", "Müller", "Nguyen", "García", "Ivanova"};
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        std::string author = std::string(surnames[random() % 8]) + ", " + char('A' + random() % 26) + ".";
        std::string title = "Title " + std::to_string(random() % 100000);
        rows.push_back(author + "\t" + title + "\t" + std::to_string(i));
    }
    return rows;
}

void BM_SortMultiColumnListWithRuns(benchmark::State& state) {
    bench::SetGoal(state, 50ms);
    testing::StartApplication();
    auto* form = Create<TForm>(&Application());
    auto* list = new TMultiColumnListBox(form);
    form->SetColumnLayout().Add(list, 1);
    list->AddSection("Author", 150);
    list->AddSection("Title", 150);
    list->AddSection("Id", 50);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    const auto rows = HeadingRows(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        list->SetLastSortColumn(-1);
        list->SetSortColumn(-1);
        list->Clear();
        for (const auto& r : rows) list->GetItems().Add(r);
        testing::ProcessEvents();
        state.ResumeTiming();
        list->SetSortColumn(0);
        list->SetLastSortColumn(1);
    }
    TComponent::Free(form);
}
BENCHMARK(BM_SortMultiColumnListWithRuns)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CompletionKeystroke(benchmark::State& state) {
    // Two keystrokes a round.
    bench::SetGoal(state, 0.1ms, 2);
    testing::StartApplication();
    auto* form = Create<TForm>(&Application());
    auto* box = new TOvelComboBox(form);
    form->SetColumnLayout().Add(box);
    form->Show();
    const int count = int(state.range(0));
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "Vendor %05d Books", i);
        box->GetItems().Add(name);
    }
    box->SetItemIndex(-1);
    for (char c : std::string("vendor 1234")) {
        char32_t key = char32_t(c);
        box->KeyPress(key);
    }
    // Each round types one character and takes it back: two keystrokes,
    // between "Vendor 12340 Books" and "Vendor 12345 Books".
    for (auto _ : state) {
        char32_t digit = '5';
        box->KeyPress(digit);
        char32_t back = 8;
        box->KeyPress(back);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    if (box->GetText() != "Vendor 12340 Books") state.SkipWithError("the completion went wrong");
    TComponent::Free(form);
}
BENCHMARK(BM_CompletionKeystroke)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex
