#pragma once
// Control makers the archive level windows share: a named control, a
// caption that hands its accelerator to the control beside it, a captioned
// group box, a memo that scrolls, and a leader position read without
// running past a short leader.

#include <string>

#include "client/protocol/records/marc_rec.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::kamsy_controls {

template <class T>
T* Named(ui::TComponent* owner, const char* name)
{
    auto* control = new T(owner);
    control->SetName(name);
    return control;
}

inline ui::TLabel* Caption(ui::TComponent* owner, const char* text, ui::TControl* focus)
{
    auto* label = new ui::TLabel(owner);
    label->SetCaption(text);
    label->SetFocusControl(focus);
    return label;
}

inline ui::TGroupBox* Group(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* group = Named<ui::TGroupBox>(owner, name);
    group->SetCaption(caption);
    return group;
}

inline ui::TMemo* Memo(ui::TComponent* owner, const char* name)
{
    auto* memo = Named<ui::TMemo>(owner, name);
    memo->SetScrollBars(ui::TScrollStyle::ssVertical);
    return memo;
}

inline char LeaderChar(const TMARCRec& record, size_t index)
{
    const std::string leader = record.GetLeader();
    return leader.size() > index ? leader[index] : ' ';
}

}  // namespace halvex::kamsy_controls
