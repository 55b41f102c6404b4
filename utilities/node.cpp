#include "utilities/node.h"

#include "utilities/list_errors.h"

namespace halvex {

TNode::TNode(TNode* parent) : parent_(parent) {
    if (parent) OnDestroy = parent->OnDestroy;
}

TNode::~TNode() {
    Clear();
    if (OnDestroy) OnDestroy(this);
}

TNode* TNode::AddChild() {
    children_.push_back(std::make_unique<TNode>(this));
    return children_.back().get();
}

TNode* TNode::Child(int index) const {
    CheckIndex("TNode", index, ChildCount());
    return children_[static_cast<std::size_t>(index)].get();
}

TNode* TNode::FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }

int TNode::IndexOf(const TNode* node) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == node) return static_cast<int>(i);
    return -1;
}

TNode* TNode::NextSibling() const { return parent_ ? parent_->NextSiblingOf(this) : nullptr; }

TNode* TNode::NextSiblingOf(const TNode* node) const {
    const int index = IndexOf(node);
    if (index < 0 || index + 1 >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index) + 1].get();
}

void TNode::Clear() {
    // Taken out first: a child's OnDestroy must not find itself half freed
    // among the children.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) child.reset();
}

}  // namespace halvex
