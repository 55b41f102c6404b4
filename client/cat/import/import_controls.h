/*
 * Makes labels, radio buttons, group boxes and buttons in one call each. Every function creates
 * the control for the given owner, sets its name and caption and returns the pointer. No position,
 * size or event handler is set here, so those are left to the caller.
 */
#pragma once
// The import windows' controls made with their names (the language table
// translates by them) and captions.

#include "platform/ui/std_ctrls.h"

namespace halvex::import_controls {

// The focus control is the one the label belongs to, so it has to exist before its label is made.
inline ui::TLabel* NewLabel(ui::TComponent* owner, const char* name, const char* caption, ui::TControl* focus)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

inline ui::TRadioButton* NewRadio(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* radio = new ui::TRadioButton(owner);
    radio->SetName(name);
    radio->SetCaption(caption);
    return radio;
}

inline ui::TGroupBox* NewGroup(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* group = new ui::TGroupBox(owner);
    group->SetName(name);
    group->SetCaption(caption);
    return group;
}

inline ui::TButton* NewButton(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

}  // namespace halvex::import_controls
