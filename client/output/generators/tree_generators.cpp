/*
 * Writes holdings records and trees of bibliographic records to a formatter. Each generator names
 * its type of data set in SupportsDataSet and casts to it again when it writes; on another type
 * the holdings generators throw, while the tree generators write nothing. The holdings generators
 * go from the record's own MARC data to that of its first holdings entry, through views chosen by
 * number. The tree generators write either the nodes with marks for their place or the records
 * behind them, within the scope held in scope_, and their loops stop once the formatter is no
 * longer active.
 */
#include "client/output/generators/tree_generators.h"

#include "client/output/export/export_records.h"
#include "client/output/export/export_trees.h"
#include "client/output/pse_module.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/views/item_combiner.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Also thrown for THoldingsFullGenerator, because both generators get their data through
// HoldingsOf.
constexpr const char* kInvalidHoldings =
    "THoldingsItemGenerator: Invalid dataset type selected.  Please report this error.";

// A missing data set fails the cast just as one of another type does, so the caller always gets a
// usable reference or an exception.
TExportHoldingsRecord& HoldingsOf(TExportDataSet* dataSet)
{
    auto* holdings = dynamic_cast<TExportHoldingsRecord*>(dataSet);
    if (!holdings) throw Exception(kInvalidHoldings);
    return *holdings;
}

// The first entry of an OPAC holdings record's holdings; nullptr for any
// other record.
std::shared_ptr<IHoldingsRecord> FirstHoldingsEntry(TXarRecord* record)
{
    // Each step passes nullptr on, so a missing record, another kind of record and one without an
    // iterator all end the same way. The iterator is put on its first entry before it is asked
    // whether it is done; an empty list also gives nullptr.
    std::shared_ptr<IOPACRecord> opac = record ? record->GetInterface<IOPACRecord>() : nullptr;
    std::shared_ptr<IHoldingsRecordIterator> entries = opac ? opac->GetHoldingsIterator() : nullptr;
    if (!entries) return nullptr;
    entries->First();
    return entries->IsDone() ? nullptr : entries->CurrentHoldings();
}

// An entry may be missing, have no record, or have one that is not MARC; all three give nullptr.
TMARCRec* MARCOfEntry(const std::shared_ptr<IHoldingsRecord>& entry)
{
    TXarRecord* record = entry ? entry->GetMARCRecord() : nullptr;
    return record ? record->GetMARCRecord() : nullptr;
}

// The number alone does not settle the view: the record's type and bibliographic level go into the
// choice too. The result may be empty, so the caller checks it.
std::shared_ptr<IView> ViewFor(TConnection* connection, int number, const TMARCRec& record)
{
    return TViewFactory::CreateView(connection, number, TMARCGeneralAdapter::GetRecordType(record),
                                    TMARCGeneralAdapter::GetBibLevel(record));
}

// The stored text is only the starting value; a handler on the tree may replace it through the
// reference. The handler wants a tree that is not const, hence the cast.
std::string NodeText(const ui::TStringTree& tree, ui::TVirtualNode* node)
{
    std::string text = tree.GetText(node, 0);
    if (tree.OnGetText) tree.OnGetText(const_cast<ui::TStringTree*>(&tree), node, 0, text);
    return text;
}

// A node can be flagged as having children while none are there yet. Such a node gets the mark of
// a parent, but FirstChild gives nullptr and nothing is written below it.
bool HasChildren(const ui::TVirtualNode* node) { return node->ChildCount() > 0 || node->hasChildren; }

ui::TVirtualNode* FirstChild(const ui::TVirtualNode* node) { return node->ChildCount() > 0 ? node->Child(0) : nullptr; }

// A node without a parent is a root, and its siblings are kept by the tree itself. The last one on
// either level gives nullptr.
ui::TVirtualNode* NextSibling(const ui::TStringTree& tree, const ui::TVirtualNode* node)
{
    const int next = node->Index() + 1;
    if (node->Parent) return next < node->Parent->ChildCount() ? node->Parent->Child(next) : nullptr;
    return next < tree.GetRootNodeCount() ? tree.GetRoot(next) : nullptr;
}

ui::TStringTree* TreeOf(TExportDataSet* dataSet)
{
    auto* tree = dynamic_cast<TExportStringTree*>(dataSet);
    return tree ? tree->GetTree() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string THoldingsItemGenerator::GetFormatName() const { return GetPSEText("PSEHoldingsRecordItemFormat"); }

bool THoldingsItemGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportHoldingsRecord*>(&dataSet) != nullptr;
}

void THoldingsItemGenerator::GenerateBody()
{
    TExportHoldingsRecord& holdings = HoldingsOf(GetDataSet());
    IPSEFormatter& formatter = *GetFormatter();
    TXarRecord* record = holdings.GetHoldingsRecord();
    // A record without MARC data skips this part, but the empty line after it is written all the
    // same.
    if (TMARCRec* marc = record ? record->GetMARCRecord() : nullptr) WriteThroughView(*marc, 20009, 5);
    formatter.NewLine();
    const std::shared_ptr<IHoldingsRecord> entry = FirstHoldingsEntry(record);
    TMARCRec* entryMARC = MARCOfEntry(entry);
    // Without a holdings entry in MARC form there is no item table, and the output ends here.
    if (!entryMARC) return;
    // The item table reads the items on the connection the user works on.
    TConnectionHandler* handler = GetConnectionHandler();
    // With no handler the connection is null and is passed on as such to the view and the item
    // combiner.
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    const std::shared_ptr<IView> view = ViewFor(connection, 20009, *entryMARC);
    if (!view) return;
    ClearColumns();
    // The combiner returns nothing: it hands each cell to the callback, which writes through this
    // generator. The columns are cleared first so that the table starts with none. The entry's
    // shared pointer keeps it alive during the write.
    TViewGRS1ItemCombiner(view->GetGRS1Columns(), TViewPresentationFactory::CreateColumnCallbackPresentation(CellCallback()),
                          connection, entry)
        .Write(0);
    formatter.NewLine();
}

// ---------------------------------------------------------------------------

std::string THoldingsFullGenerator::GetFormatName() const { return GetPSEText("PSEFullFormat"); }

bool THoldingsFullGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportHoldingsRecord*>(&dataSet) != nullptr;
}

// Label and value share one line, at 0-20 and 22-100, because the line is ended only after both.
// Progress moves on once per line.
void THoldingsFullGenerator::AddLine(const std::string& label, const std::string& value)
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.OutputLine(label, oaLeft, 0, 20);
    formatter.OutputLine(value, oaLeft, 22, 100);
    formatter.NewLine();
    UpdateProgress();
}

// Both parts go through the same view and either may be missing. Unlike the item format this one
// writes no item table and needs no connection.
void THoldingsFullGenerator::GenerateBody()
{
    TExportHoldingsRecord& holdings = HoldingsOf(GetDataSet());
    TXarRecord* record = holdings.GetHoldingsRecord();
    if (TMARCRec* marc = record ? record->GetMARCRecord() : nullptr) WriteThroughView(*marc, 20020, 0);
    if (TMARCRec* entry = MARCOfEntry(FirstHoldingsEntry(record))) WriteThroughView(*entry, 20020, 0);
}

// ---------------------------------------------------------------------------

std::string TBibTreeGenerator::GetFormatName() const { return GetPSEText("PSEBibTreeFormat"); }

bool TBibTreeGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportBibTreeData*>(&dataSet) != nullptr;
}

void TBibTreeGenerator::GenerateBody()
{
    ui::TStringTree* tree = TreeOf(GetDataSet());
    if (!tree) return;
    // The whole tree starts at its first root and goes on through the siblings. The scope of the
    // first selected node passes false instead, so its later siblings are left out, though its
    // descendants are written in full.
    if (scope_ == btsWholeTree) {
        WriteNodes(*tree, "", tree->GetFirst(), true);
        return;
    }
    const std::vector<ui::TVirtualNode*> selected = tree->GetSelectedNodes();
    if (selected.empty()) return;
    if (scope_ == btsFirstSelectedWithDescendants) {
        WriteNodes(*tree, "", selected.front(), false);
        return;
    }
    // The selected nodes one after the other; a "|" in front while the one
    // before has a later sibling.
    std::string prefix;
    // Only the nodes themselves are written, without descendants. The prefix is replaced each
    // time, not extended, so it is never longer than one mark however deep a node lies.
    for (ui::TVirtualNode* node : selected) {
        if (!GetFormatter()->IsActive()) return;
        WriteNode(*tree, prefix, node);
        prefix = NextSibling(*tree, node) ? "|" : "";
    }
}

// Writes a node, then its children, then the next sibling if wanted. The prefix grows by one
// character per level: below a node with a later sibling it gets "|", below a last one a space.
// With roots A and B, a child of A has the prefix "|" and a child of B a space. Children of
// collapsed nodes are written too, since the expanded state changes only the mark.
void TBibTreeGenerator::WriteNodes(const ui::TStringTree& tree, const std::string& prefix, ui::TVirtualNode* node,
                                   bool siblings)
{
    for (; node && GetFormatter()->IsActive(); node = siblings ? NextSibling(tree, node) : nullptr) {
        WriteNode(tree, prefix, node);
        WriteNodes(tree, prefix + (NextSibling(tree, node) ? "|" : " "), FirstChild(node), true);
    }
}

// Each prefix character takes 3 columns and the mark 3 more. With the prefix "| " the bar is at
// 0-3, the space at 3-6, the mark at 6-9, and the text wraps between 9 and 100. The mark is "`"
// for a node without children, "-" for an open one and "+" for a closed one.
void TBibTreeGenerator::WriteNode(const ui::TStringTree& tree, const std::string& prefix, ui::TVirtualNode* node)
{
    IPSEFormatter& formatter = *GetFormatter();
    int x = 0;
    for (char c : prefix) {
        formatter.OutputLine(std::string(1, c), oaLeft, x, x + 3);
        x += 3;
    }
    const char* mark = !HasChildren(node) ? "`" : tree.GetExpanded(node) ? "-" : "+";
    formatter.OutputLine(mark, oaLeft, x, x + 3);
    x += 3;
    formatter.OutputStringWithWrap(NodeText(tree, node), oaLeft, x, 100);
    formatter.NewLine();
    UpdateProgress();
}

// ---------------------------------------------------------------------------

bool TBibTreeViewGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportBibTreeViewData*>(&dataSet) != nullptr;
}

void TBibTreeViewGenerator::Generate()
{
    // The scope is set on the data set before the base class generates, since it decides which
    // records GetRecord gives out.
    if (auto* tree = dynamic_cast<TExportBibTreeViewData*>(GetDataSet())) tree->SetScope(scope_);
    TCardGenerator::Generate();
}

void TBibTreeViewGenerator::GenerateBody()
{
    auto* tree = dynamic_cast<TExportBibTreeViewData*>(GetDataSet());
    if (!tree) return;
    IPSEFormatter& formatter = *GetFormatter();
    // The number of records is not asked for: the loop ends at the first index that gives no
    // record. A record already fetched is not written if the formatter has stopped.
    for (int i = 0; TMARCRec* record = tree->GetRecord(i); ++i) {
        if (!formatter.IsActive()) return;
        WriteRecordThroughView(*record);
        formatter.NewLine();
        UpdateProgress();
    }
}

bool TBibTreeMARCGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportBibTreeViewData*>(&dataSet) != nullptr;
}

void TBibTreeMARCGenerator::Generate()
{
    // As in the view generator, the scope has to be on the data set before the base class starts.
    if (auto* tree = dynamic_cast<TExportBibTreeViewData*>(GetDataSet())) tree->SetScope(scope_);
    TMARCTextGenerator::Generate();
}

void TBibTreeMARCGenerator::GenerateBody()
{
    auto* tree = dynamic_cast<TExportBibTreeViewData*>(GetDataSet());
    if (!tree) return;
    IPSEFormatter& formatter = *GetFormatter();
    // The same walk through the records, but each is written as MARC text and not through a view.
    for (int i = 0; TMARCRec* record = tree->GetRecord(i); ++i) {
        if (!formatter.IsActive()) return;
        WriteRecord(record);
        formatter.NewLine();
        UpdateProgress();
    }
}

}  // namespace halvex
