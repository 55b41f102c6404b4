// The fixed-field editor's costs that a cataloguer waits for: the first load
// of every template file (once a program run) and laying out a book's 008.

#include <benchmark/benchmark.h>

#include "client/cat/fields/tag_editor_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

void BM_LoadAllTemplates(benchmark::State& state)
{
    for (auto _ : state) {
        TTagEditorManager::ClearTemplateCache();
        benchmark::DoNotOptimize(TTagEditorManager::GetTemplateFile("008", 0));
    }
}
BENCHMARK(BM_LoadAllTemplates)->Unit(benchmark::kMillisecond);

// What opening the editor on a book's 008 does before the window shows: the
// grid, the sizes and the controls filled from the record.
void BM_Open008Editor(benchmark::State& state)
{
    const bool controls = state.range(0) != 0;
    RegisterTypedTagClasses();
    RegisterSystemFieldClasses();
    ui::Application();
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    TMARCTag* tag = record->InsertTag("008", "", "850101s1999    xxu           000 0 eng d");
    ui::TForm form(nullptr);
    auto* group = new ui::TGroupBox(&form);
    group->SetParent(&form);
    TTagEditorManager::GetTemplateFile("008", 0);
    for (auto _ : state) {
        const TFixedFieldList& elements = TTagEditorManager::GetTemplateFile("008", 0)->GetSection("BKS21");
        TTagEditorManager::AssignGrid(elements);
        TTagEditorManager::LayoutGroup(elements, TTagEditorManager::GroupCaption(*tag, false, "Patron"), 156, *group);
        TTagEditorManager::SizeForm(form, *group, 25);
        if (!controls) continue;
        TTagEditorManager::CreateControls(elements, *group, form, tag, record.get(), nullptr);
        TTagEditorManager::FreeControls(elements);
    }
}
// Argument 0: the measuring alone; 1: with the controls.
BENCHMARK(BM_Open008Editor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
