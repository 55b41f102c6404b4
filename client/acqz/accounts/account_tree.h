#pragma once
// What the account windows share: the tree of accounts of one fiscal year,
// loaded level by level (a node whose children are not fetched yet holds
// one placeholder child "Dummy"), whose records the tree owns; the account
// fetch ("<account id> <fiscal year>", "0 <fiscal year>" for the year's
// root); taking the account record out of a search answer; and the windows'
// old-style texts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/accounts/account_record.h"

namespace halvex {

class TConnection;
class TXarMessage;
class TXarSearchResponse;
namespace ui {
class TStrings;
class TTreeNode;
class TTreeView;
}  // namespace ui

inline constexpr const char* kAccountPlaceholder = "Dummy";

class TAccountTree {
public:
    explicit TAccountTree(ui::TTreeView* view) : view_(view) {}
    void SetView(ui::TTreeView* view) { view_ = view; }
    ~TAccountTree();

    // The node's record; nullptr for a placeholder or no node.
    static TXarRecAcqzAccount* RecordOf(const ui::TTreeNode* node);
    static bool IsPlaceholder(const ui::TTreeNode* node);
    // Every node and record gone.
    void Clear();
    // A fetched record shown: under a pending node it takes the node's
    // account id, its parent's entry and the node's place (the old record is
    // freed), the placeholder goes, and (with addChildren) each child
    // becomes a node; without a pending node it is the year's root and its
    // children are the top nodes. Returns the record, now the tree's.
    TXarRecAcqzAccount* Show(ui::TTreeNode* pending, std::unique_ptr<TXarRecAcqzAccount> record, bool addChildren);
    // A child node (top node for nullptr) showing the record; one that has
    // children gets a placeholder.
    ui::TTreeNode* AddNode(ui::TTreeNode* parent, std::unique_ptr<TXarRecAcqzAccount> record);
    // The node with its subtree and their records; its parent's record no
    // longer names it.
    void RemoveNode(ui::TTreeNode* node);
    TXarRecAcqzAccount* Root() const { return root_.get(); }
    ui::TTreeView* View() const { return view_; }

private:
    void Forget(ui::TTreeNode* node);
    void Free(TXarRecAcqzAccount* record);

    ui::TTreeView* view_;
    std::unique_ptr<TXarRecAcqzAccount> root_;
    std::vector<std::unique_ptr<TXarRecAcqzAccount>> records_;
};

// Sends the account search on the connection and answers its reply (the
// caller's); raises what the send raises.
std::unique_ptr<TXarMessage> FetchAccount(TConnection* connection, int32_t accountId, int32_t fiscalYearId,
                                          bool forUpdate);
// A copy of the response's first record when it is an account record;
// nullptr otherwise, with otherKind telling whether there was a record of
// another kind.
std::unique_ptr<TXarRecAcqzAccount> TakeAccountRecord(const TXarSearchResponse& response, bool& otherKind);

// The unit's old-style message, or the English text while none is installed.
std::string AccountUnitText(const char* unit, const char* key, const char* english);
void AccountErrorBox(const std::string& text);
void AccountInformationBox(const std::string& text);

// The fiscal-year list of the account windows: for an acquisitions super
// user the years of every institution owning an accessible location (with
// the institution's name in consortium mode), for others the enabled years
// of the current institution; each item's object is its year's entry.
class TFiscalYearManager;
void FillAccountFiscalYears(TConnection* connection, const TFiscalYearManager& years, ui::TStrings& items);
// The index of the current institution's current year in the list, else 0
// (-1 for an empty list).
int CurrentAccountFiscalYear(TConnection* connection, const TFiscalYearManager& years, const ui::TStrings& items);

}  // namespace halvex

namespace halvex {
// The fiscal-year id of a list item; -1 for none.
int32_t AccountFiscalYearId(const ui::TStrings& items, int index);
}  // namespace halvex
