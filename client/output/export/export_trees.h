#pragma once
// Tree data sets: the nodes of a window's tree (the bibliographic tree),
// and the same with the record of each node fetched. What a node stands for
// is the window's: it hands over a reader that gives a node's record number,
// so the data set need not know the node type.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TMARCRec;

// A node's record number; empty for a node that stands for no record of its
// own.
using TTreeNodeRecordReader = std::function<std::string(ui::TVirtualNode* node)>;

class TExportStringTree : public TExportDataSet {
public:
    // The tree stays the window's.
    TExportStringTree(ui::TStringTree* tree, TConnection* connection, std::string title)
        : tree_(tree), connection_(connection), title_(std::move(title))
    {
    }
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    ui::TStringTree* GetTree() const { return tree_; }

private:
    ui::TStringTree* tree_;
    TConnection* connection_;
    std::string title_;
};

class TExportBibTreeData : public TExportStringTree {
public:
    using TExportStringTree::TExportStringTree;
    // "Tree Contents".
    std::string GetFormatName() const override;
};

class TExportBibTreeViewData : public TExportStringTree {
public:
    enum TScope : int { tsAllNodes = 0, tsSelectedNodes = 1, tsFirstSelectedWithDescendants = 2 };

    TExportBibTreeViewData(ui::TStringTree* tree, TConnection* connection, std::string title,
                           TTreeNodeRecordReader recordNumber);
    ~TExportBibTreeViewData() override;
    std::string GetFormatName() const override;
    void SetScope(int scope) { scope_ = scope; }
    int GetScope() const { return scope_; }
    // Fetches the record of each node of the scope (by record number), then
    // answers True; a cancel stops the fetch.
    bool IsComplete() override;
    int GetRecordCount() const { return static_cast<int>(records_.size()); }
    // nullptr before completion and past the end.
    TMARCRec* GetRecord(int index) const;
    // The nodes of the scope in the order they are printed.
    std::vector<ui::TVirtualNode*> NodesInScope() const;

private:
    TTreeNodeRecordReader recordNumber_;
    int scope_ = tsAllNodes;
    std::vector<TPartialPtr<TMARCRec>> records_;
};

}  // namespace halvex
