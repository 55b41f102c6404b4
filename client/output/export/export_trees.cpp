/*
 * Supplies tree contents for export and, for a tree view, fetches the MARC record behind each node
 * in scope. IsComplete does the fetching: it gets a record number for the node from the callback,
 * runs one search per number and keeps clones of the records found. GetRecord then hands these out
 * by index, so IsComplete has to run first.
 */
#include "client/output/export/export_trees.h"

#include "client/output/pse_module.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/string_tree.h"

namespace halvex {
namespace {

constexpr int kUseRecordNumber = 12101;

void AddWithDescendants(ui::TVirtualNode* node, std::vector<ui::TVirtualNode*>& nodes)
{
    // A node goes in before its children, so the list keeps the order seen on screen.
    nodes.push_back(node);
    for (int i = 0; i < node->ChildCount(); ++i) AddWithDescendants(node->Child(i), nodes);
}

}  // namespace

std::string TExportBibTreeData::GetFormatName() const { return GetPSEText("PSETreeContentsFormat"); }

TExportBibTreeViewData::TExportBibTreeViewData(ui::TStringTree* tree, TConnection* connection, std::string title,
                                               TTreeNodeRecordReader recordNumber)
    : TExportStringTree(tree, connection, std::move(title)), recordNumber_(std::move(recordNumber))
{
}

TExportBibTreeViewData::~TExportBibTreeViewData() = default;

std::string TExportBibTreeViewData::GetFormatName() const { return GetPSEText("PSETreeContentsFormat"); }

TMARCRec* TExportBibTreeViewData::GetRecord(int index) const
{
    // An index out of range gives nullptr, not an exception; the record stays owned by the data
    // set.
    return index >= 0 && index < GetRecordCount() ? records_[static_cast<size_t>(index)].get() : nullptr;
}

std::vector<ui::TVirtualNode*> TExportBibTreeViewData::NodesInScope() const
{
    std::vector<ui::TVirtualNode*> nodes;
    ui::TStringTree* tree = GetTree();
    if (!tree) return nodes;
    if (scope_ == tsSelectedNodes) return tree->GetSelectedNodes();
    if (scope_ == tsFirstSelectedWithDescendants) {
        const std::vector<ui::TVirtualNode*> selected = tree->GetSelectedNodes();
        if (!selected.empty()) AddWithDescendants(selected.front(), nodes);
        return nodes;
    }
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) nodes.push_back(node);
    return nodes;
}

bool TExportBibTreeViewData::IsComplete()
{
    if (GetState() != dsIdle) return false;
    records_.clear();
    TConnection* connection = GetConnection();
    if (!connection || !recordNumber_) return true;
    for (ui::TVirtualNode* node : NodesInScope()) {
        const std::string number = recordNumber_(node);
        if (number.empty()) continue;
        SetState(dsRetrieving);
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                            connection->GetDefaultDatabase(), 1, kUseRecordNumber, number);
        search->Execute();
        // Read before the state returns to idle, which would wipe out the request.
        const bool cancelled = GetState() == dsCancelRequested;
        SetState(dsIdle);
        if (cancelled) return false;
        // Nodes without a hit leave no gap: if the second of three finds nothing, index 1 is the
        // third node's record.
        if (!TSearchValidator(search.get()).GetValid() || search->GetResultCount() < 1) continue;
        TXarRecord* first = search->FindRecord(1);
        // Cloned because the search, and its records with it, is released at the end of this pass.
        if (TMARCRec* marc = first ? first->GetMARCRecord() : nullptr) records_.push_back(marc->Clone());
    }
    return true;
}

}  // namespace halvex
