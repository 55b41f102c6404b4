#pragma once
// Labels for texts that may not fit their space: one that shows its whole
// caption as its hint when the caption is cut (vendor, account, bill-to and
// ship-to names of fixed-size labels), and one that ends a caption that does
// not fit with an ellipsis.

#include <string>

#include "platform/ui/std_ctrls.h"

namespace halvex {

class TOvelCustomLabel : public ui::TLabel {
public:
    explicit TOvelCustomLabel(ui::TComponent* owner);
    void MouseMove(ui::TShiftState shift, int x, int y) override;

private:
    // The hint this label set itself (a hint given by the window stays).
    std::string ownHint_;
};

class TEllipsisLabel : public ui::TLabel {
public:
    explicit TEllipsisLabel(ui::TComponent* owner);
};

}  // namespace halvex
