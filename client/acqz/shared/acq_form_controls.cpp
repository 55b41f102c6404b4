/*
 * Builds labels and buttons for forms, passing the owner to each control's constructor and
 * returning the raw pointer for further set-up. The click form of Button builds on the
 * help-context form.
 */
#include "client/acqz/shared/acq_form_controls.h"

#include <utility>

#include "platform/ui/std_ctrls.h"

namespace halvex::acq_controls {

ui::TLabel* Label(ui::TComponent* owner, const std::string& name, const std::string& caption, ui::TControl* focus)
{
    auto* label = new ui::TLabel(owner);
    if (!name.empty()) label->SetName(name);
    label->SetCaption(caption);
    if (focus) label->SetFocusControl(focus);
    return label;
}

ui::TButton* Button(ui::TComponent* owner, const std::string& name, const std::string& caption, int helpContext)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(helpContext);
    return button;
}

ui::TButton* Button(ui::TComponent* owner, const std::string& name, const std::string& caption,
                    std::function<void()> click)
{
    // Three arguments pick the help-context overload, as click has no default, and leave the
    // context 0.
    ui::TButton* button = Button(owner, name, caption);
    // An empty click leaves OnClick unset; calling an empty std::function would throw.
    if (click) button->OnClick = [click = std::move(click)](ui::TObject*) { click(); };
    return button;
}

}  // namespace halvex::acq_controls
