#pragma once
// What the stack-request dialogs are built of: a centred window of at least a
// size, named labels and buttons (the default one, the cancel one with its
// modal result), and the row of buttons at the foot, right-aligned.

#include <initializer_list>
#include <string>

#include "client/shell/halvex_form.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::asr_dialog {

inline void Start(THalvexForm& form, const std::string& caption, int width, int height)
{
    form.SetCaption(caption);
    form.SetPosition(ui::TPosition::poScreenCenter);
    form.SetMinSize(width, height);
}

inline ui::TLabel* Label(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

enum class TRole { Plain, Default, Cancel };

// A cancel button ends the window with modalResult (none: its handler does).
inline ui::TButton* Button(ui::TComponent* owner, const char* name, const char* caption, TRole role = TRole::Plain,
                           ui::TModalResult modalResult = ui::mrNone)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetDefault(role == TRole::Default);
    button->SetCancel(role == TRole::Cancel);
    button->SetModalResult(modalResult);
    return button;
}

inline void AddButtonRow(ui::TBoxLayout& column, std::initializer_list<ui::TButton*> buttons)
{
    auto& row = column.AddRow();
    row.AddStretch();
    for (ui::TButton* button : buttons) row.Add(button);
}

// Frees a window made for one exchange however the exchange ends.
template <class T>
struct TFreed {
    T* Form;
    ~TFreed() { ui::TComponent::Free(Form); }
};

}  // namespace halvex::asr_dialog
