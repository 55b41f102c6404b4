/*
 * Lays out a captioned group box for a frame and adds its rows one at a time. AddLevelGroup runs
 * first, since AddLevelRow needs the grid it returns.
 */
#include "client/serials/level_rows.h"

#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

ui::TGridLayout& AddLevelGroup(ui::TFrame& frame, ui::TGroupBox*& group, const std::string& name,
                               const std::string& caption)
{
    // The group goes back through the reference, because the return value is taken by the grid.
    group = new ui::TGroupBox(&frame);
    group->SetName(name);
    group->SetCaption(caption);
    frame.SetColumnLayout().Add(group);
    ui::TGridLayout& grid = group->SetGridLayout();
    grid.SetColumnStretch(1, 1);
    return grid;
}

ui::TLabel* AddLevelRow(ui::TFrame& frame, ui::TGridLayout& grid, int row, const std::string& prefix,
                        const std::string& caption, ui::TControl* box)
{
    auto* label = new ui::TLabel(&frame);
    label->SetName(prefix + "Label");
    label->SetCaption(caption);
    label->SetEnabled(false);
    box->SetEnabled(false);
    box->SetColor(ui::clBtnFace);
    label->SetFocusControl(box);
    grid.Add(label, row, 0);
    grid.Add(box, row, 1);
    return label;
}

}  // namespace halvex
