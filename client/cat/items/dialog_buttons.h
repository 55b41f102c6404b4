#pragma once
// The buttons the item dialogs make alike.

#include "platform/ui/std_ctrls.h"
#include "platform/ui/types.h"

namespace halvex {

// "Cancel": Escape presses it, and it ends the modal dialog with mrCancel.
inline ui::TButton* NewCancelButton(ui::TComponent* owner)
{
    auto* button = new ui::TButton(owner);
    button->SetName("CancelButton");
    button->SetCaption("Cancel");
    button->SetCancel(true);
    button->SetModalResult(ui::mrCancel);
    return button;
}

}  // namespace halvex
