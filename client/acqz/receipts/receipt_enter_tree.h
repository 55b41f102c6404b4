#pragma once
// A tree of the receipt windows that takes Enter itself: on a receipt's line
// it opens the line, in a line's copies and in the distribution it saves
// (the window's handler decides), instead of the window's default button.

#include "platform/ui/string_tree.h"

namespace halvex {

class TReceiptEnterTree : public ui::TStringTree {
public:
    using TStringTree::TStringTree;
    bool WantsKey(ui::TKey key) const override { return key == ui::vk::Return || TStringTree::WantsKey(key); }
};

}  // namespace halvex
