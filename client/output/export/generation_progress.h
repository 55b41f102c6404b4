#pragma once
// The progress window of a generation: a message window of information type
// that stays on top and leaves the other windows usable, with the text
// "Receiving remaining information" in its label "Message" and one button
// "Abort", which holds the focus. The generator puts the formatter's
// progress text into the label after each record.

#include <functional>

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TGenerationProgressForm : public ui::TForm {
public:
    explicit TGenerationProgressForm(ui::TComponent* owner);

    ui::TLabel* Message;
    ui::TButton* Abort;
    // The Abort button's click.
    std::function<void()> OnAbort;
};

}  // namespace halvex
