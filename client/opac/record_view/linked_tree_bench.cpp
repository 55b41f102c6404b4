// Loading a linked group into the record view's tree: 500 entities, a
// quarter of them below gap rows, built with their gap rows and put into the
// string tree. A librarian waits for it when a record opens: under 200 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "client/opac/record_view/gap_node_finder.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

class TBenchEntity : public ILinkedEntity {
public:
    TBenchEntity(int id, int level) : id_(id), level_(level) {}
    int GetKind() const override { return lkBib; }
    const TLinkedEntityList& GetChildren() const override { return children_; }
    TMARCRec* GetRecord(bool) override { return nullptr; }
    bool LessThan(const ILinkedEntity&) const override { return false; }
    std::string GetDisplayText() const override { return "Volume " + std::to_string(id_); }
    TConnection* GetConnection() const override { return nullptr; }
    int GetRecordId() const override { return id_; }
    int GetLevel() const override { return level_; }
    void AddChild(ILinkedEntityPtr child) override { children_.push_back(std::move(child)); }
    void SetConnection(TConnection*) override {}

private:
    int id_;
    int level_;
    TLinkedEntityList children_;
};

void LoadALinkedGroupOf500EntitiesWithGapRows(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A top record with 20 parts of 24 volumes each; the volumes' levels run
    // 0, 1, 1, 0, 2 as in the demo.
    auto root = std::make_shared<TBenchEntity>(1, 0);
    int id = 2;
    for (int part = 0; part < 20; ++part) {
        auto parent = std::make_shared<TBenchEntity>(id++, 0);
        for (int volume = 0; volume < 24; ++volume)
            parent->AddChild(std::make_shared<TBenchEntity>(id++, (volume % 5 == 1 || volume % 5 == 2) ? 1
                                                                   : volume % 5 == 4                  ? 2
                                                                                                      : 0));
        root->AddChild(parent);
    }
    auto* form = ui::Create<ui::TForm>(&ui::Application());
    auto* tree = new ui::TStringTree(form);
    tree->SetParent(form);
    tree->OnGetText = [](TObject*, ui::TVirtualNode* node, int, std::string& text) {
        if (auto* linked = std::any_cast<TLinkedTreeNode*>(&node->Data)) text = LinkedNodeText((*linked)->Data);
    };
    TLinkedTree linked;
    for (auto _ : state) {
        BuildLinkedTree(linked, root);
        FillLinkedStringTree(*tree, linked);
        benchmark::DoNotOptimize(tree->GetTotalCount());
    }
    if (linked.Count() <= 500) state.SkipWithError("no gap rows");
    ui::TComponent::Free(form);
}
BENCHMARK(LoadALinkedGroupOf500EntitiesWithGapRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
