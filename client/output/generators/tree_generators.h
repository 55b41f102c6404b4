#pragma once
// The generators of one holdings record (its display with its items, and
// its full display) and of the tree of linked titles (the tree as drawn,
// each title as a card, each title in MARC form).

#include <memory>
#include <string>

#include "client/output/generators/view_generators.h"
#include "client/output/export/marc_generators.h"

namespace halvex {

namespace ui {
struct TVirtualNode;
class TStringTree;
}  // namespace ui

// The holdings generator's columns and cells are laid out as the title's
// holdings table's: each column starts where the one before ends.
class THoldingsItemGenerator : public TBriefHoldingsGenerator {
public:
    // "Holdings Record Item List".
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20009; }
    // At most five pairs of the record, then its first holdings entry's
    // item table.
    void GenerateBody() override;
};

class THoldingsFullGenerator : public TListViewFormatGenerator {
public:
    // "Full".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return "Holdings Full display"; }
    int GetViewNumber() const override { return 20020; }
    int GetPresentationOption() const override { return 0; }
    // Every pair unwrapped, one a line.
    void AddLine(const std::string& label, const std::string& value) override;
    void GenerateBody() override;
};

// What the tree generators print: the whole tree, the selected nodes, or the
// first selected node with its descendants (the Print window's Range).
enum TBibTreeScope : int { btsWholeTree = 0, btsSelected = 1, btsFirstSelectedWithDescendants = 2 };

class TBibTreeGenerator : public TFormatGenerator {
public:
    // "Bibliographic Tree".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return {}; }
    int SetOption(int option) override { return scope_ = option; }
    int GetScope() const { return scope_; }
    // One line a node: a column of 3 for each character of the prefix (a
    // "|" where an ancestor has a later sibling), the mark ("`" a leaf, "+"
    // closed, "-" open), then the node's text.
    void GenerateBody() override;

private:
    // Siblings in a loop and children by recursion, so that a long row of
    // siblings does not run the stack down.
    void WriteNodes(const ui::TStringTree& tree, const std::string& prefix, ui::TVirtualNode* node, bool siblings);
    void WriteNode(const ui::TStringTree& tree, const std::string& prefix, ui::TVirtualNode* node);

    int scope_ = btsWholeTree;
};

class TBibTreeViewGenerator : public TCardGenerator {
public:
    // "Bibliographic Tree - Full View".
    std::string GetFormatName() const override { return "Bibliographic Tree - Full View"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return {}; }
    int SetOption(int option) override { return scope_ = option; }
    // The data set fetches the records of the scope's nodes.
    void Generate() override;
    void GenerateBody() override;

private:
    int scope_ = btsWholeTree;
};

class TBibTreeMARCGenerator : public TMARCTextGenerator {
public:
    // "Bibliographic Tree - MARC View".
    std::string GetFormatName() const override { return "Bibliographic Tree - MARC View"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int SetOption(int option) override { return scope_ = option; }
    void Generate() override;
    void GenerateBody() override;

private:
    int scope_ = btsWholeTree;
};

}  // namespace halvex
