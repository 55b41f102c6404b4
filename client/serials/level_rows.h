#pragma once
// What the enumeration and chronology frames share: a captioned group box
// holding one row a level, the level's label before its box, both greyed
// until a pattern names the level.

#include <string>

namespace halvex {

namespace ui {
class TControl;
class TFrame;
class TGridLayout;
class TGroupBox;
class TLabel;
}  // namespace ui

// The frame's group box, named and captioned, filling the frame; its grid,
// whose box column stretches.
ui::TGridLayout& AddLevelGroup(ui::TFrame& frame, ui::TGroupBox*& group, const std::string& name,
                               const std::string& caption);
// Row `row` of the grid: the label <prefix>Label focusing box, and box,
// both disabled; the label.
ui::TLabel* AddLevelRow(ui::TFrame& frame, ui::TGridLayout& grid, int row, const std::string& prefix,
                        const std::string& caption, ui::TControl* box);

}  // namespace halvex
