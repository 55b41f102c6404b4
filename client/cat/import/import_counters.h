#pragma once
// The "Status" counters the two record-file imports show: each a caption and
// a right-aligned number beside it, laid out in a grid of two columns.

#include <string>

namespace halvex {

namespace ui {
class TComponent;
class TGridLayout;
class TLabel;
}  // namespace ui

struct TImportCounters {
    ui::TLabel* TotalCaptionLabel = nullptr;
    ui::TLabel* TotalLabel = nullptr;
    ui::TLabel* FailedCaptionLabel = nullptr;
    ui::TLabel* FailedLabel = nullptr;
    ui::TLabel* ErrorsCaptionLabel = nullptr;
    ui::TLabel* ErrorsLabel = nullptr;
    ui::TLabel* SuccessCaptionLabel = nullptr;
    ui::TLabel* SuccessLabel = nullptr;

    // Makes the eight labels (owned by owner, numbers at "0") in rows 0 to 3.
    void Build(ui::TComponent* owner, ui::TGridLayout& grid);
    void Show(int total, int failed, int errors, int successes);
};

}  // namespace halvex
