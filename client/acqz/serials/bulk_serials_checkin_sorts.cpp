// The bulk check-in's column sorts: a header click sorts by its column, a
// second click on it reverses; column 0 of a tree with tick boxes is
// Select All. Texts compare byte by byte, numbers and dates by value,
// issues by their data, special issues first; names and statuses as shown.
#include <algorithm>
#include <string>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "platform/ui/string_tree.h"

namespace halvex {

namespace {

// What a cell sorts by: a number, or else a text.
struct TBulkSortKey {
    // Tells which of the next two fields counts. The helpers below fill the fields by position, so
    // their order must not change.
    bool Numeric = false;
    double Number = 0;
    std::string Text;
};

TBulkSortKey BulkNumberKey(double value) { return {true, value, {}}; }
TBulkSortKey BulkTextKey(std::string text) { return {false, 0, std::move(text)}; }

// Two numbers compare by value, so 9 comes before 12, where the texts "9" and "12" would stand the
// other way round. If either key is a text, the texts are compared; a number's text is empty and
// therefore comes before a filled one.
int CompareBulkKeys(const TBulkSortKey& a, const TBulkSortKey& b)
{
    if (a.Numeric && b.Numeric) return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
    return a.Text.compare(b.Text) < 0 ? -1 : a.Text.compare(b.Text) > 0 ? 1 : 0;
}

template <class TEntry>
std::shared_ptr<TEntry> SortedEntryOf(ui::TVirtualNode* node)
{
    // The cast asks for the exact pointer type stored in the node and throws on another one, even
    // a related class, so TEntry must match what the tree was filled with.
    return node && node->Data.has_value() ? std::any_cast<std::shared_ptr<TEntry>>(node->Data) : nullptr;
}

}  // namespace

void TBulkSerialsCheckinForm::HeaderClicked(ui::TStringTree* tree, int column)
{
    // The copies on the Received page are picked by highlighting, not by ticks, so column 0 of
    // that tree sorts like the others.
    if (column == 0 && tree != CopiesTree) {
        SelectAll(tree);
        return;
    }
    auto at = std::find_if(descending_.begin(), descending_.end(), [tree](const auto& e) { return e.first == tree; });
    // The insertion returns the place of the new element, which keeps the iterator usable when the
    // vector has moved its contents.
    if (at == descending_.end()) at = descending_.insert(descending_.end(), {tree, false});
    // Compares with the column sorted so far, so it must run before SortTree. Clicking column 5
    // three times after another column gives ascending, descending, ascending; a click on a
    // different column starts ascending again.
    at->second = tree->GetSortColumn() == column ? !at->second : false;
    tree->SortTree(column, at->second ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
}

// Gives the ascending order only; the direction is handed to SortTree and must not be applied here
// as well.
int TBulkSerialsCheckinForm::CompareRows(ui::TStringTree* tree, ui::TVirtualNode* a, ui::TVirtualNode* b,
                                         int column) const
{
    // The fallback key is the text GetText puts in the cell, so names and statuses sort as the
    // user reads them.
    const auto shown = [&](ui::TVirtualNode* node) {
        std::string text;
        GetText(tree, node, column, text);
        return BulkTextKey(text);
    };
    const auto key = [&](ui::TVirtualNode* node) -> TBulkSortKey {
        // A node without an entry gets an empty text, which is equal to another such node and
        // comes before filled texts.
        if (!node || !node->Data.has_value()) return BulkTextKey({});
        if (tree == OrdersTree || tree == BindingOrdersTree) {
            const auto order = SortedEntryOf<IBulkSerialsOrderRecord>(node);
            switch (column) {
            case 3: return BulkNumberKey(order->GetOrderDate());
            case 4: return BulkNumberKey(order->GetQuantity());
            // The same column counts different things on the two pages: issues remaining on
            // Expected, issues to bind on Binding.
            case 5:
                return BulkNumberKey(tree == OrdersTree ? order->GetIssuesRemaining() : order->GetIssuesToBind());
            default: return shown(node);
            }
        }
        if (tree == ExpectedIssuesTree || tree == BindingIssuesTree) {
            const auto issue = SortedEntryOf<IBulkSerialsExpectedIssuesInterface>(node);
            switch (column) {
            // A special issue gets 0 and a regular one 1, which puts the special ones on top in
            // ascending order.
            case 1: return BulkNumberKey(issue->IsSpecial() ? 0 : 1);
            // The cell shows only a mark for a note, so the key takes the note's own text.
            case 2: return BulkTextKey(issue->GetNote());
            case 4: return BulkTextKey(issue->GetIssueData());
            default: return shown(node);
            }
        }
        if (tree == ReceivedIssuesTree) {
            const auto issue = SortedEntryOf<IBulkSerialsReceivedIssuesInterface>(node);
            switch (column) {
            case 1: return BulkNumberKey(issue->IsSpecial() ? 0 : 1);
            case 2: return BulkTextKey(issue->GetNote());
            case 3: return BulkTextKey(issue->GetIssueData());
            case 6: return BulkNumberKey(issue->GetQuantityOrdered());
            case 7: return BulkNumberKey(issue->GetQuantityReceived());
            default: return shown(node);
            }
        }
        if (tree == DistributionTree) {
            const auto copy = SortedEntryOf<IBulkSerialsExpectedCopiesInterface>(node);
            switch (column) {
            case 2: return BulkTextKey(copy->GetIssueData());
            case 3: return BulkNumberKey(copy->GetExpectedDate());
            case 6: return BulkNumberKey(copy->GetCopyNumber());
            default: return shown(node);
            }
        }
        if (tree == CopiesTree) {
            const auto copy = SortedEntryOf<IBulkSerialsReceivedCopiesInterface>(node);
            switch (column) {
            case 2: return BulkTextKey(copy->GetIssueData());
            case 7: return BulkNumberKey(copy->GetExpectedDate());
            case 8: return BulkNumberKey(copy->GetReceivedDate());
            default: return shown(node);
            }
        }
        // Reached by a tree not named above, so its nodes have to hold binding copies.
        const auto copy = SortedEntryOf<IBulkSerialsBindingCopiesInterface>(node);
        switch (column) {
        case 2: return BulkTextKey(copy->GetIssueData());
        case 5: return BulkNumberKey(copy->GetCopyNumber());
        case 7: return BulkNumberKey(copy->GetExpectedDate());
        case 8: return BulkNumberKey(copy->GetReceivedDate());
        default: return shown(node);
        }
    };
    return CompareBulkKeys(key(a), key(b));
}

}  // namespace halvex
