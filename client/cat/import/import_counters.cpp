/*
 * Fills and updates the block of import counters. Build makes a caption and a number label for
 * each row, stores them in the struct's members and puts them in the grid; Show later changes the
 * numbers and leaves the captions alone.
 */
#include "client/cat/import/import_counters.h"

#include "platform/ui/controls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

TLabel* NewCounterLabel(TComponent* owner, const char* name, const char* caption)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

}  // namespace

void TImportCounters::Build(TComponent* owner, TGridLayout& grid)
{
    // Caption and Number are references to the struct's pointers, so assigning through a row in
    // the loop below sets the member itself.
    struct TRow {
        TLabel*& Caption;
        TLabel*& Number;
        const char* CaptionName;
        const char* NumberName;
        const char* Text;
    };
    // The order here is the order of the grid rows, from 0 to 3.
    const TRow rows[] = {
        {TotalCaptionLabel, TotalLabel, "TotalCaptionLabel", "TotalLabel", "Total Records Found in Source File"},
        {FailedCaptionLabel, FailedLabel, "FailedCaptionLabel", "FailedLabel", "Failed Validity Checks "},
        {ErrorsCaptionLabel, ErrorsLabel, "ErrorsCaptionLabel", "ErrorsLabel", "Database Errors"},
        {SuccessCaptionLabel, SuccessLabel, "SuccessCaptionLabel", "SuccessLabel", "Successfully Imported"},
    };
    int row = 0;
    for (const TRow& r : rows) {
        r.Caption = NewCounterLabel(owner, r.CaptionName, r.Text);
        r.Number = NewCounterLabel(owner, r.NumberName, "0");
        r.Number->SetAlignment(TAlignment::taRightJustify);
        grid.Add(r.Caption, row, 0);
        grid.Add(r.Number, row, 1);
        ++row;
    }
    grid.SetColumnStretch(1, 1);
}

// Build has to run first, since the label pointers are null until then.
void TImportCounters::Show(int total, int failed, int errors, int successes)
{
    TotalLabel->SetCaption(std::to_string(total));
    FailedLabel->SetCaption(std::to_string(failed));
    ErrorsLabel->SetCaption(std::to_string(errors));
    SuccessLabel->SetCaption(std::to_string(successes));
}

}  // namespace halvex
