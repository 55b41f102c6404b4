#pragma once
// A node of an owning tree (the tree of server configuration parameter
// values). A node owns its children; its data it only points to.

#include <functional>
#include <memory>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TNode : public TObject {
public:
    // An empty node under parent, taking over parent's OnDestroy; it does not
    // join parent's children (AddChild does that).
    explicit TNode(TNode* parent = nullptr);
    // Frees the children (depth first, first to last), then calls OnDestroy.
    ~TNode() override;
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    TNode* AddChild();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // ERangeError "TNode: Data out of range" outside 0..ChildCount-1.
    TNode* Child(int index) const;
    TNode* Parent() const { return parent_; }
    void* GetData() const { return data_; }
    void SetData(void* data) { data_ = data; }
    TNode* FirstChild() const;
    int IndexOf(const TNode* node) const;
    // nullptr for a root or the last child.
    TNode* NextSibling() const;
    TNode* NextSiblingOf(const TNode* node) const;
    // Frees every child, first to last.
    void Clear();

    std::function<void(TNode* sender)> OnDestroy;

private:
    void* data_ = nullptr;
    TNode* parent_;
    std::vector<std::unique_ptr<TNode>> children_;
};

}  // namespace halvex
