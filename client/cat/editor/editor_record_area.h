#pragma once
// The record area of the MARC editor window: the control the rows are
// painted on and the edit box is laid over. Paints, clicks, keys and size
// changes go to the window.

#include "platform/ui/controls.h"

namespace halvex {

class TEditorWindow;

class TEditorRecordArea : public ui::TCustomControl {
public:
    TEditorRecordArea(ui::TComponent* owner, TEditorWindow& window);
    void Paint(ui::TCanvas& canvas) override;
    void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void Resize() override;

private:
    TEditorWindow& window_;
};

}  // namespace halvex
