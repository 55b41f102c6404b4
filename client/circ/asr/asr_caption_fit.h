#pragma once
// Captions kept whole in the closed-stack search windows, whose controls sit
// in layouts.

#include "platform/ui/controls.h"
#include "platform/ui/text_fit.h"

namespace halvex::asr_caption_fit {

// Wide enough for the caption in the user's font, whatever width the control
// was made with.
inline void KeepCaptionWhole(ui::TControl* control)
{
    control->SetWidth(0);
    control->SetMinSize(ui::TextFitWidth(*control), 0);
}

}  // namespace halvex::asr_caption_fit
