/*
 * Keeps the account records and the nodes of the tree view in step, and fetches accounts and
 * fiscal years for it. Records_ and root_ own the records, while nodes hold only raw pointers to
 * them, so the order of detaching, deleting and freeing matters throughout. A fetched account
 * normally goes from FetchAccount through TakeAccountRecord to Show, which puts it in place of the
 * short record its node had and adds nodes for its children. The root account has no node: its
 * children are the top-level nodes.
 */
#include "client/acqz/accounts/account_tree.h"

#include <algorithm>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/select_institution_form.h"
#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/strings.h"
#include "utilities/message_lookup.h"

namespace halvex {

TAccountTree::~TAccountTree() = default;

TXarRecAcqzAccount* TAccountTree::RecordOf(const ui::TTreeNode* node)
{
    return node ? static_cast<TXarRecAcqzAccount*>(node->GetData()) : nullptr;
}

// A placeholder is known by having no record and the fixed text; an account that happens to have
// the same name still has its record.
bool TAccountTree::IsPlaceholder(const ui::TTreeNode* node)
{
    return node && !node->GetData() && node->GetText() == kAccountPlaceholder;
}

// The nodes go first because their data points to the records.
void TAccountTree::Clear()
{
    view_->GetItems().Clear();
    records_.clear();
    root_.reset();
}

void TAccountTree::Free(TXarRecAcqzAccount* record)
{
    std::erase_if(records_, [record](const std::unique_ptr<TXarRecAcqzAccount>& r) { return r.get() == record; });
}

TXarRecAcqzAccount* TAccountTree::Show(ui::TTreeNode* pending, std::unique_ptr<TXarRecAcqzAccount> record,
                                       bool addChildren)
{
    // The pointer is kept because record is moved away below, while the children still have to be
    // read from it.
    TXarRecAcqzAccount* shown = record.get();
    if (pending) {
        TXarRecAcqzAccount* old = RecordOf(pending);
        if (old) {
            // The id the tree already knows is kept, so that the parent's entry and the node go on
            // naming the same account.
            record->Id = old->Id;
            // A top-level node has no parent node; its parent account is root_.
            TXarRecAcqzAccount* parent = pending->GetParent() ? RecordOf(pending->GetParent()) : root_.get();
            if (parent) parent->ReplaceChild(old->AsChild(), *record);
        }
        record->SetNode(pending);
        // The lock belongs to the account in the tree, not to the fetched copy, so it passes from
        // the old record to the new one.
        record->SetLocked(old && old->IsLocked());
        pending->SetData(record.get());
        records_.push_back(std::move(record));
        // Only now is the old record no longer needed: its id and lock are taken over and the node
        // points to the new one.
        if (old) Free(old);
        if (pending->GetCount() > 0 && IsPlaceholder(pending->GetItem(0))) pending->GetItem(0)->Delete();
    } else {
        root_ = std::move(record);
    }
    // With no pending node the children become top-level nodes.
    if (addChildren)
        for (int i = 0; i < shown->GetChildCount(); ++i)
            AddNode(pending, TXarRecAcqzAccount::CreateChild(shown->GetChild(i)));
    return shown;
}

ui::TTreeNode* TAccountTree::AddNode(ui::TTreeNode* parent, std::unique_ptr<TXarRecAcqzAccount> record)
{
    ui::TTreeNode* node = view_->GetItems().AddChildObject(parent, record->Name, record.get());
    record->SetNode(node);
    // The dummy child lets the node be expanded before its real children are known; Show removes
    // it once the account is fetched.
    if (record->HasChildren()) view_->GetItems().AddChild(node, kAccountPlaceholder);
    records_.push_back(std::move(record));
    return node;
}

// Frees the records of a whole subtree, children first. The nodes stay for the Delete in
// RemoveNode to take away.
void TAccountTree::Forget(ui::TTreeNode* node)
{
    for (int i = 0; i < node->GetCount(); ++i) Forget(node->GetItem(i));
    if (TXarRecAcqzAccount* record = RecordOf(node)) Free(record);
}

void TAccountTree::RemoveNode(ui::TTreeNode* node)
{
    if (!node) return;
    TXarRecAcqzAccount* parent = node->GetParent() ? RecordOf(node->GetParent()) : root_.get();
    // The parent's entry is found by the record's id, so this has to happen before the record is
    // freed.
    if (TXarRecAcqzAccount* record = RecordOf(node); parent && record) parent->RemoveChild(record->Id);
    for (int i = 0; i < node->GetCount(); ++i) Forget(node->GetItem(i));
    // Read before Delete, after which the node can't be asked any more.
    TXarRecAcqzAccount* record = RecordOf(node);
    node->Delete();
    if (record) Free(record);
}

std::unique_ptr<TXarMessage> FetchAccount(TConnection* connection, int32_t accountId, int32_t fiscalYearId,
                                          bool forUpdate)
{
    if (!connection) return nullptr;
    TXarAcqzAccountRequest request(connection, std::to_string(accountId) + " " + std::to_string(fiscalYearId),
                                   forUpdate);
    return connection->SendRequest(request);
}

// Null has two meanings that otherKind tells apart: false when there is no record, true when there
// is one of another class.
std::unique_ptr<TXarRecAcqzAccount> TakeAccountRecord(const TXarSearchResponse& response, bool& otherKind)
{
    otherKind = false;
    if (response.GetInteger(2) < 1) return nullptr;
    const TPartialPtr<TXarRecord> record = response.GetRecord(0);
    const auto* account = dynamic_cast<const TXarRecAcqzAccount*>(record.get());
    if (!account) {
        otherKind = record.get() != nullptr;
        return nullptr;
    }
    // A new record is built from the same structure, so the caller owns it independently of the
    // response.
    return std::make_unique<TXarRecAcqzAccount>(account->GetRecordSyntax(), account->GetData());
}

std::string AccountUnitText(const char* unit, const char* key, const char* english)
{
    const std::string text = GetUnitMessage(unit, key);
    // A result that is empty or merely repeats the key counts as not found, and the English text
    // is used.
    return text.empty() || text == GetUnitMessageKey(unit, key) || text == key ? english : text;
}

void AccountErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
void AccountInformationBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

void FillAccountFiscalYears(TConnection* connection, const TFiscalYearManager& years, ui::TStrings& items)
{
    items.Clear();
    if (!connection) return;
    // A super user gets the years of every accessible institution, other users only those of their
    // own.
    if (TAcqSuperUserFlag::IsSet(connection)) {
        const IListPtr institutions = AccessibleLocationInstitutions(connection);
        const bool consortium = connection->GetGeneralParameters().IsConsortium();
        for (const auto& institution : ListItems<IInstitution>(institutions))
            years.ListInstitutionFiscalYears(institution->GetId(), items, consortium);
        return;
    }
    years.ListInstitutionFiscalYears(connection->GetCirculationParameters().GetInstitution(), items, false);
}

// Gives -1 for an index outside the list, such as no selection, and for an item that carries no
// fiscal year.
int32_t AccountFiscalYearId(const ui::TStrings& items, int index)
{
    if (index < 0 || index >= items.GetCount()) return -1;
    const auto* year = dynamic_cast<const TAcqzFiscalYear*>(items.GetObject(index));
    return year ? year->Id : -1;
}

int CurrentAccountFiscalYear(TConnection* connection, const TFiscalYearManager& years, const ui::TStrings& items)
{
    if (items.GetCount() == 0) return -1;
    const TAcqzFiscalYear* current =
        connection ? years.FindCurrentFiscalYear(connection->GetCirculationParameters().GetInstitution()) : nullptr;
    if (current)
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.GetObject(i) == current) return i;
    return 0;
}

}  // namespace halvex
