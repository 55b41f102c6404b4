/*
 * Turns the rows of one acquisitions parameter into lists of vendors and loads such lists into
 * choosers. Each list method of the manager passes a callback to Collect, which walks the rows
 * through ForEachVendorRow and appends each vendor the callback returns; a null result leaves the
 * row out. The matchers, loaders and comparer work on the finished lists item by item.
 * TVendorSortManager joins them: it can add a "no selection" entry, sorts the list in that case,
 * fills the combo box and hands it the sort names as keys.
 */
#include "client/acqz/vendors.h"

#include <functional>

#include "client/acqz/acqz_modules.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/new_messages.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/strings.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr int32_t kVendorsNumber = 10050;
constexpr int32_t kConsortiumFlagNumber = 22;

// The columns every list reads, in the order they are read.
struct TVendorRow {
    int32_t id = 0;
    std::string name;
    bool active = false;
    bool excluded = false;
    int32_t institution = 0;
    std::string sortName;
};

// Column 2 is not read. Columns 7 and 8 matter to the binder and shipper lists alone, which read
// them from the parameter in their own callback.
TVendorRow ReadVendorRow(const TConfigurationParameter& p, int row)
{
    TVendorRow v;
    v.id = p.GetValue({row, 0}).AsInteger();
    v.name = p.GetValue({row, 1}).AsString();
    v.active = p.GetValue({row, 3}).AsBoolean();
    v.excluded = p.GetValue({row, 4}).AsBoolean();
    v.institution = p.GetValue({row, 5}).AsInteger();
    v.sortName = p.GetValue({row, 6}).AsString();
    return v;
}

// Calls add for every readable row; add appends what it keeps.
void ForEachVendorRow(IParameterSource* connection, const char* list,
                      const std::function<void(const TConfigurationParameter&, int, const TVendorRow&)>& add)
{
    // The local holds the parameter for the whole walk, so a callback must not keep the reference
    // it is given.
    const auto parameter = ReadParameter(connection, pkAcquisitions, kVendorsNumber);
    ForEachRow(parameter.get(), list, pkAcquisitions, kVendorsNumber,
               [&](int row) { add(*parameter, row, ReadVendorRow(*parameter, row)); });
}

// Name and active state are passed apart from the row so that a list can show a changed name while
// the sort name stays as read.
IVendorPtr VendorOf(const TVendorRow& v, const std::string& name, bool active)
{
    return TVendorFactory::CreateVendor(v.id, name, active, v.excluded, v.institution, v.sortName);
}

IVendorPtr VendorOf(const TVendorRow& v) { return VendorOf(v, v.name, v.active); }

// Sort names: only a to z fold, every other byte compares as it is.
unsigned char VendorSortByte(char c)
{
    // Unsigned bytes place values from 128 up after ASCII; as signed chars they could be negative
    // and come first.
    const auto b = static_cast<unsigned char>(c);
    // Folding goes to upper case, which matters for the characters between the two ranges: "a"
    // becomes 65 and so sorts before "_" at 95.
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// A strict "less than", as sorting needs: equal names give false both ways. With "Ab" and "abc"
// the first two bytes tie after folding, and the shorter name comes first because 2 < 3.
bool VendorSortBelow(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = VendorSortByte(a[i]);
        const unsigned char y = VendorSortByte(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

class TVendorManager : public IVendorManager {
public:
    // The connection is kept as a plain pointer and resolved on each list call, so it must outlive
    // the manager's use.
    explicit TVendorManager(IParameterSource* connection) : given_(connection) {}

    IListPtr GetVendors() override
    {
        return Collect("vendors", [](const TConfigurationParameter&, int, const TVendorRow& v) { return VendorOf(v); });
    }
    IListPtr GetActiveVendors() override
    {
        return Collect("active vendors", [](const TConfigurationParameter&, int, const TVendorRow& v) {
            return v.active ? VendorOf(v) : nullptr;
        });
    }
    IListPtr GetInstitutionVendors(int32_t institution) override { return InstitutionVendors(institution, false); }
    IListPtr GetInstitutionVendorsLabelled(int32_t institution) override
    {
        return InstitutionVendors(institution, true);
    }
    IListPtr GetActiveInstitutionVendors(int32_t institution) override
    {
        return Collect("active institution vendors",
                       [institution](const TConfigurationParameter&, int, const TVendorRow& v) {
                           return v.active && v.institution == institution ? VendorOf(v) : nullptr;
                       });
    }
    IListPtr GetBinderVendors() override { return FlaggedVendors("binder vendors", 7); }
    IListPtr GetShipperVendors() override { return FlaggedVendors("shipper vendors", 8); }

private:
    using TMake = std::function<IVendorPtr(const TConfigurationParameter&, int, const TVendorRow&)>;

    // A caller that has already resolved the connection passes it in, so that its other reads and
    // the rows come from the same one.
    IListPtr Collect(const char* list, const TMake& make, IParameterSource* connection = nullptr)
    {
        IListPtr result = TStdTypedListFactory::CreateList<IVendor>();
        ForEachVendorRow(connection ? connection : ConnectionOrCurrent(given_), list,
                         [&](const TConfigurationParameter& p, int row, const TVendorRow& v) {
                             if (IVendorPtr vendor = make(p, row, v)) result->Append(vendor);
                         });
        return result;
    }

    // Keeps inactive vendors too and marks them in the name. With the label on, symbol "HCO" and
    // an active vendor "Nordic" give "(HCO) Nordic"; an inactive one has the inactive text
    // appended. Neither addition touches the sort name, so the order does not depend on them.
    IListPtr InstitutionVendors(int32_t institution, bool labelled)
    {
        IParameterSource* connection = ConnectionOrCurrent(given_);
        std::string label;
        // The label stays empty unless it was asked for, a connection exists and the consortium
        // flag is set; the institutions are loaded just in that case.
        if (labelled && connection && parameter_flags::ReadFlag(connection, kConsortiumFlagNumber)) {
            const TInstitutions institutions(connection);
            label = "(" + institutions.FindInstitution(institution).Symbol + ") ";
        }
        const std::string inactive = InactiveVendorText();
        // Capturing locals by reference works because Collect finishes the walk before this method
        // returns.
        return Collect(
            labelled ? "labelled institution vendors" : "institution vendors",
            [&](const TConfigurationParameter&, int, const TVendorRow& v) -> IVendorPtr {
                if (v.institution != institution) return nullptr;
                return VendorOf(v, label + v.name + (v.active ? std::string() : inactive), v.active);
            },
            connection);
    }

    // The column holds the yes/no flag to test. A flagged vendor that is inactive is left out.
    IListPtr FlaggedVendors(const char* list, int column)
    {
        return Collect(list, [column](const TConfigurationParameter& p, int row, const TVendorRow& v) {
            const bool flagged = p.GetValue({row, column}).AsBoolean();
            return flagged && v.active ? VendorOf(v) : nullptr;
        });
    }

    IParameterSource* given_;
};

class TUserParameter : public IUserParameter {
public:
    TUserParameter(int32_t id, std::string firstName, std::string secondName)
        : id_(id), firstName_(std::move(firstName)), secondName_(std::move(secondName))
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetFirstName() const override { return firstName_; }
    std::string GetSecondName() const override { return secondName_; }

private:
    int32_t id_;
    std::string firstName_;
    std::string secondName_;
};

}  // namespace

IVendorPtr TVendorFactory::CreateVendor(int32_t id, const std::string& name, bool active, bool excluded,
                                        int32_t institution, const std::string& sortName)
{
    return std::make_shared<TVendor>(id, name, active, excluded, institution, sortName);
}

// An excluded vendor does not match even when its id is equal, and an item that is no vendor gives
// false.
bool TVendorMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const IVendorPtr vendor = Supports<IVendor>(item);
    return vendor && vendor->GetId() == id_ && !vendor->IsExcluded();
}

// The comparison is exact, including case. Unlike the match by id, it also accepts excluded
// vendors.
bool TVendorNameMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const IVendorPtr vendor = Supports<IVendor>(item);
    return vendor && vendor->GetName() == name_;
}

// The id is stored beside the name as the entry's object, so a selection can be traced back to its
// vendor. Items that are no vendors are passed over, still with true.
bool TVendorLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    if (const IVendorPtr vendor = Supports<IVendor>(item)) strings_.AddObject(vendor->GetName(), IdObject(vendor->GetId()));
    return true;
}

IVendorManagerPtr TVendorManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TVendorManager>(connection);
}

// If either item is no vendor the answer is false, so neither is placed before the other.
bool TVendorSortFormCompare::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    const IVendorPtr x = Supports<IVendor>(a);
    const IVendorPtr y = Supports<IVendor>(b);
    if (!x || !y) return false;
    return VendorSortBelow(x->GetSortName(), y->GetSortName());
}

bool TVendorSortLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    if (const IVendorPtr vendor = Supports<IVendor>(item)) {
        chooser_.GetItems().AddObject(vendor->GetName(), IdObject(vendor->GetId()));
        // Added in the same step as the chooser's entry, so that names and sort keys stay in the
        // same order.
        sortNames_.emplace_back(vendor->GetSortName(), vendor->GetId());
    }
    return true;
}

void TVendorSortManager::LoadVendorChooser(const IListPtr& vendors, TOvelComboBox& chooser, bool withNone)
{
    // A null list counts as empty, so the chooser can still get its "no selection" entry.
    // Otherwise this is the caller's own list, and the entry and the sorting below change it.
    IListPtr list = vendors ? vendors : TStdTypedListFactory::CreateList<IVendor>();
    if (withNone) {
        const std::string none = NoSelectionVendorText();
        // The text doubles as the sort name, so the entry is sorted among the vendors and not held
        // at the top: "None" comes before "Nordic", as N is below R at the third letter.
        list->Insert(list->BeginIterator(),
                     TVendorFactory::CreateVendor(kNoSelectionVendorId, none, false, false, kNoSelectionVendorId, none));
        TVendorSortFormCompare compare;
        Sort(list->BeginIterator(), list->EndIterator(), compare);
    }
    ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TVendorSortLoader>(chooser, sortNames_));
    // The keys are built after the walk because the loader fills sortNames_ during it. Without
    // withNone nothing is sorted here, and entries and keys keep the order of the list.
    std::vector<std::string> keys;
    keys.reserve(sortNames_.size());
    for (const auto& entry : sortNames_) keys.push_back(entry.first);
    chooser.SetSortKeys(keys);
}

IUserParameterPtr TUserParameterFactory::CreateUserParameter(int32_t id, const std::string& firstName,
                                                             const std::string& secondName)
{
    return std::make_shared<TUserParameter>(id, firstName, secondName);
}

std::string NoSelectionVendorText()
{
    // Without the module there is no message to look up, so a fixed English text stands in.
    if (!AcqModule) return "None";
    return GetDataModuleMessage(AcqModule, "NoSelection");
}

std::string InactiveVendorText() { return GetNewMessage("InActive"); }

}  // namespace halvex
