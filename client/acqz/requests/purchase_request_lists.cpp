/*
 * Reads small reference lists out of general parameters and offers them as lookups, string lists
 * and menu items. The status, group and source lists load their rows in the constructor through
 * ReadRows and then stay as read, while the reader-suggestion manager reads afresh whenever it is
 * asked for a list. Entries sit behind unique_ptr, so an entry keeps its address as long as its
 * list lives, and the methods that fill strings hand out those bare addresses. Such a list
 * therefore has to outlive the strings filled from it.
 */
#include "client/acqz/requests/purchase_request_lists.h"

#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kStatusesNumber = 10018;
constexpr int32_t kGroupsNumber = 10019;
constexpr int32_t kSourcesNumber = 144;
constexpr int32_t kSuggestionStatusesNumber = 168;
constexpr int32_t kStatusReasonNumber = 167;

// Reads every row of the general parameter through read (a row that does
// not convert is left out).
void ReadRows(IParameterSource* given, int32_t number, const char* list,
              const std::function<void(const TConfigurationParameter& p, int row)>& read)
{
    // The parameter is held here for the length of the loop and no longer, so a callback must copy
    // what it wants out of p and may not keep the reference. Without a parameter the callback
    // never runs, which leaves the caller's list empty.
    const auto parameter = ReadParameter(ConnectionOrCurrent(given), pkGeneral, number);
    if (!parameter) return;
    ForEachRow(parameter.get(), list, pkGeneral, number, [&](int row) { read(*parameter, row); });
}

// Rows and columns count from 0: Cell(p, 2, 0) is the id in the third row.
int32_t Cell(const TConfigurationParameter& p, int row, int column) { return p.GetValue({row, column}).AsInteger(); }
std::string CellText(const TConfigurationParameter& p, int row, int column)
{
    return p.GetValue({row, column}).AsString();
}
bool CellFlag(const TConfigurationParameter& p, int row, int column) { return p.GetValue({row, column}).AsBoolean(); }

class TReaderSuggestionStatus : public IReaderSuggestionStatus {
public:
    TReaderSuggestionStatus(int32_t id, std::string name, bool deleted, int32_t institution, bool isDefault,
                            bool permitted)
        : id_(id), name_(std::move(name)), deleted_(deleted), institution_(institution), default_(isDefault),
          permitted_(permitted)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDeleted() const override { return deleted_; }
    int32_t GetInstitution() const override { return institution_; }
    bool IsDefault() const override { return default_; }
    bool IsPermitted() const override { return permitted_; }

private:
    int32_t id_;
    std::string name_;
    bool deleted_;
    int32_t institution_;
    bool default_;
    bool permitted_;
};

// Keeps the connection and no rows. ReadRows resolves a null connection on every call, so a
// manager made without one follows whichever connection is current when the statuses are asked
// for.
class TReaderSuggestionStatusManager : public IReaderSuggestionStatusManager {
public:
    explicit TReaderSuggestionStatusManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetStatuses(int32_t institution) override { return Statuses(institution, false); }
    IListPtr GetActiveStatuses(int32_t institution) override { return Statuses(institution, true); }

private:
    IListPtr Statuses(int32_t institution, bool activeOnly) const
    {
        IListPtr list = TStdTypedListFactory::CreateList<IReaderSuggestionStatus>();
        ReadRows(connection_, kSuggestionStatusesNumber, "TReaderSuggestionStatusManager",
                 [&](const TConfigurationParameter& p, int row) {
                     // The arguments do not follow the column order: permitted comes from column
                     // 5, default from 4, institution from 3 and deleted from 2. Three of them are
                     // flags, so two swapped by mistake would still compile.
                     IReaderSuggestionStatusPtr status = TReaderSuggestionStatusFactory::CreateStatus(
                         Cell(p, row, 0), CellText(p, row, 1), CellFlag(p, row, 5), CellFlag(p, row, 4),
                         Cell(p, row, 3), CellFlag(p, row, 2));
                     // Leaves this callback, not the method; the loop goes on with the next row.
                     if (status->GetInstitution() != institution) return;
                     if (activeOnly && status->IsDeleted()) return;
                     list->Append(status);
                 });
        return list;
    }

    // Borrowed: the connection must outlive the manager.
    IParameterSource* connection_;
};

}  // namespace

// --- statuses ---

TPurchaseRequestStatuses::TPurchaseRequestStatuses(IParameterSource* connection)
{
    ReadRows(connection, kStatusesNumber, "TPurchaseRequestStatuses", [this](const TConfigurationParameter& p, int row) {
        auto status = std::make_unique<TPurchaseRequestStatus>();
        status->Id = Cell(p, row, 0);
        status->Name = CellText(p, row, 1);
        status->Kind = Cell(p, row, 2);
        status->Permitted = CellFlag(p, row, 3);
        // Stored last, after all cells are read, so a row that fails partway leaves no half-filled
        // entry in the list.
        statuses_.push_back(std::move(status));
    });
}

const TPurchaseRequestStatus* TPurchaseRequestStatuses::FindStatus(int32_t id) const
{
    for (const auto& status : statuses_)
        if (status->Id == id) return status.get();
    // An unknown id gets an object rather than null, which lets callers chain a field or
    // IsApproved straight on. Its kind is -1, so it counts as neither approved nor rejected. The
    // address is that of a member and is valid as long as the list.
    return &placeholder_;
}

const TPurchaseRequestStatus* TPurchaseRequestStatuses::GetStatus(int index) const
{
    // Checked before the cast to size_t, where -1 would turn into a huge index.
    if (index < 0 || index >= Count()) return nullptr;
    return statuses_[static_cast<size_t>(index)].get();
}

void TPurchaseRequestStatuses::FillStrings(ui::TStrings& strings) const
{
    // The object is the entry itself, lent and not owned, so a window can get from the chosen line
    // back to the id and kind.
    for (const auto& status : statuses_) strings.AddObject(status->Name, status.get());
}

void TPurchaseRequestStatuses::AddMenuItems(ui::TMenuItem& menuItem) const
{
    for (const auto& status : statuses_) {
        // Owned by the owner of menuItem, not by menuItem. The item has no click handler; a caller
        // that wants one can tell the statuses apart by the tag.
        auto* item = new ui::TMenuItem(menuItem.GetOwner());
        item->SetCaption(status->Name);
        item->SetTag(status->Id);
        menuItem.Add(item);
    }
}

// --- groups ---

TPurchaseRequestGroups::TPurchaseRequestGroups(IParameterSource* connection)
{
    ReadRows(connection, kGroupsNumber, "TPurchaseRequestGroups", [this](const TConfigurationParameter& p, int row) {
        auto group = std::make_unique<TPurchaseRequestGroup>();
        group->Id = Cell(p, row, 0);
        group->Name = CellText(p, row, 1);
        group->IsDefault = CellFlag(p, row, 2);
        groups_.push_back(std::move(group));
    });
}

// Unlike FindStatus there is no placeholder, so callers must test the result before they read a
// name.
const TPurchaseRequestGroup* TPurchaseRequestGroups::FindGroup(int32_t id) const
{
    for (const auto& group : groups_)
        if (group->Id == id) return group.get();
    return nullptr;
}

const TPurchaseRequestGroup* TPurchaseRequestGroups::GetDefaultGroup() const
{
    // If several rows carry the default flag, the first in row order wins.
    for (const auto& group : groups_)
        if (group->IsDefault) return group.get();
    return nullptr;
}

void TPurchaseRequestGroups::FillStrings(ui::TStrings& strings) const
{
    for (const auto& group : groups_) strings.AddObject(group->Name, group.get());
}

// --- sources of selection ---

TSourceOfSelectionList::TSourceOfSelectionList(IParameterSource* connection)
{
    // Resolved once here so that the logon institution and the rows come from the same connection,
    // even when the caller gave none.
    IParameterSource* source = ConnectionOrCurrent(connection);
    if (!source) return;
    // Made before the rows are read, so FindSource has its fallback even when the parameter is
    // missing or has no rows.
    placeholder_ = std::make_unique<TSourceOfSelection>();
    TCirculationParameters circulation(source);
    placeholder_->Institution = circulation.GetInstitution();
    ReadRows(source, kSourcesNumber, "TSourceOfSelectionList", [this](const TConfigurationParameter& p, int row) {
        auto entry = std::make_unique<TSourceOfSelection>();
        entry->Id = Cell(p, row, 0);
        entry->Name = CellText(p, row, 1);
        entry->Deleted = CellFlag(p, row, 2);
        entry->Institution = Cell(p, row, 3);
        sources_.push_back(std::move(entry));
    });
}

const TSourceOfSelection* TSourceOfSelectionList::FindSource(int32_t id) const
{
    for (const auto& entry : sources_)
        if (entry->Id == id) return entry.get();
    return placeholder_.get();
}

// The four public list methods differ only in what they pass here and in whether they clear first.
// For institution 2 with prefix "- ", a source "County newsletter" becomes "- County newsletter";
// a deleted source also gets the message text at its end, or is passed over when withDeleted is
// false.
void TSourceOfSelectionList::Add(ui::TStrings& strings, int32_t institution, const std::string& prefix,
                                 bool withDeleted) const
{
    for (const auto& entry : sources_) {
        if (entry->Institution != institution) continue;
        if (entry->Deleted && !withDeleted) continue;
        strings.AddObject(prefix + entry->Name + (entry->Deleted ? GetNewMessage("Deleted") : std::string()),
                          entry.get());
    }
}

void TSourceOfSelectionList::ListForInstitution(ui::TStrings& strings, int32_t institution) const
{
    strings.Clear();
    Add(strings, institution, "", true);
}

void TSourceOfSelectionList::ListActiveForInstitution(ui::TStrings& strings, int32_t institution) const
{
    strings.Clear();
    Add(strings, institution, "", false);
}

void TSourceOfSelectionList::AddActiveWithPrefix(ui::TStrings& strings, int32_t institution,
                                                 const std::string& prefix) const
{
    Add(strings, institution, prefix, false);
}

void TSourceOfSelectionList::AddWithPrefix(ui::TStrings& strings, int32_t institution,
                                           const std::string& prefix) const
{
    Add(strings, institution, prefix, true);
}

// --- reader-suggestion statuses ---

IReaderSuggestionStatusPtr TReaderSuggestionStatusFactory::CreateStatus(int32_t id, const std::string& name,
                                                                        bool permitted, bool isDefault,
                                                                        int32_t institution, bool deleted)
{
    // The constructor takes deleted before institution and permitted last, another order than this
    // method's own. Numbers and flags convert to each other silently, so keep the two orders in
    // step by hand.
    return std::make_shared<TReaderSuggestionStatus>(id, name, deleted, institution, isDefault, permitted);
}

bool TReaderSuggestionStatusMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    // An item of another interface gives null here and counts as no match, so a mixed list can be
    // searched.
    auto status = Supports<IReaderSuggestionStatus>(item);
    return status && status->GetId() == id_;
}

bool TReaderSuggestionStatusDefaultMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto status = Supports<IReaderSuggestionStatus>(item);
    // Compares with the flag instead of testing for default: built with true it matches default
    // statuses, with false the others.
    return status && status->IsDefault() == flag_;
}

bool TReaderSuggestionStatusLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    // The object carries the id, not a pointer to the status, so the strings stay usable after the
    // list of statuses is gone.
    if (auto status = Supports<IReaderSuggestionStatus>(item)) strings_.AddObject(status->GetName(), IdObject(status->GetId()));
    return true;
}

IReaderSuggestionStatusManagerPtr TReaderSuggestionStatusManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TReaderSuggestionStatusManager>(connection);
}

bool TPRRequireStatusReasonFlag::IsSet(IParameterSource* connection)
{
    // Without a connection the answer is false, so no reason is asked for.
    IParameterSource* source = ConnectionOrCurrent(connection);
    return source && parameter_flags::ReadFlag(source, kStatusReasonNumber);
}

}  // namespace halvex
