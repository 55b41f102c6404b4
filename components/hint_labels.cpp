#include "components/hint_labels.h"

#include "platform/ui/canvas.h"

namespace halvex {

using namespace ui;

TOvelCustomLabel::TOvelCustomLabel(TComponent* owner) : TLabel(owner) { SetMouseTracking(true); }

void TOvelCustomLabel::MouseMove(TShiftState shift, int x, int y) {
    TCanvas canvas;
    canvas.SetFont(GetFont());
    const std::string caption = GetCaption();
    if (canvas.TextWidth(caption) >= GetClientWidth()) {
        SetHint(caption);
        ownHint_ = caption;
    } else if (!ownHint_.empty() && GetHint() == ownHint_) {
        // The caption fits again: a stale hint would show an old name.
        SetHint("");
        ownHint_.clear();
    }
    TLabel::MouseMove(shift, x, y);
}

TEllipsisLabel::TEllipsisLabel(TComponent* owner) : TLabel(owner) { SetEllipsis(true); }

}  // namespace halvex
