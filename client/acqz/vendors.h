#pragma once
// The vendors every acquisitions chooser lists, read from the vendor
// parameter (acquisitions parameter 10050), one row per vendor:
//
//   column  type     meaning
//   0       integer  vendor id (the vendor record's)
//   1       text     name
//   3       Boolean  active
//   4       Boolean  excluded: never found by id (TVendorMatch), never preselected
//   5       integer  institution that owns the vendor
//   6       text     sort name
//   7       Boolean  binder (read only by GetBinderVendors)
//   8       Boolean  shipper (read only by GetShipperVendors)
//
// The manager holds no data: every call reads the parameter again (of the
// connection its factory was given, else the current one) and makes new
// entries in row order; a row that cannot be read is left out (one log
// line), the binder and shipper lists included, so one bad row does not
// empty a chooser. Also the chooser filler sorted by sort names, and the entry of a
// system user chosen as a requestor.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;
class TOvelComboBox;

inline constexpr int32_t kNoSelectionVendorId = 9999;

class IVendor : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    // As the manager made it (inactive mark, consortium label).
    virtual std::string GetName() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsExcluded() const = 0;
    virtual int32_t GetInstitutionId() const = 0;
    virtual std::string GetSortName() const = 0;
};
using IVendorPtr = std::shared_ptr<IVendor>;

class TVendor : public IVendor {
public:
    TVendor(int32_t id, std::string name, bool active, bool excluded, int32_t institution, std::string sortName)
        : id_(id), name_(std::move(name)), active_(active), excluded_(excluded), institution_(institution),
          sortName_(std::move(sortName))
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsActive() const override { return active_; }
    bool IsExcluded() const override { return excluded_; }
    int32_t GetInstitutionId() const override { return institution_; }
    std::string GetSortName() const override { return sortName_; }

private:
    int32_t id_;
    std::string name_;
    bool active_;
    bool excluded_;
    int32_t institution_;
    std::string sortName_;
};

class TVendorFactory {
public:
    static IVendorPtr CreateVendor(int32_t id, const std::string& name, bool active, bool excluded, int32_t institution,
                                   const std::string& sortName);
};

// The vendor with the kept id, unless it is excluded.
class TVendorMatch : public IUnaryFunction {
public:
    explicit TVendorMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// The vendor whose name is the kept text exactly.
class TVendorNameMatch : public IUnaryFunction {
public:
    explicit TVendorNameMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

// Adds the vendor's name with its id as object (ObjectId).
class TVendorLoader : public IUnaryFunction {
public:
    explicit TVendorLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

// Each returns a new typed list of IVendor in row order.
class IVendorManager : public virtual IInterface {
public:
    virtual IListPtr GetVendors() = 0;
    virtual IListPtr GetActiveVendors() = 0;
    // The institution's vendors; an inactive one's name carries the
    // message "InActive" (" (Not Active)").
    virtual IListPtr GetInstitutionVendors(int32_t institution) = 0;
    // The same; in consortium mode (general parameter 22) each name starts
    // with "(", the symbol of the institution asked for and ") " ("() "
    // for an institution general parameter 7 does not list).
    virtual IListPtr GetInstitutionVendorsLabelled(int32_t institution) = 0;
    virtual IListPtr GetActiveInstitutionVendors(int32_t institution) = 0;
    // Active binders; active shippers.
    virtual IListPtr GetBinderVendors() = 0;
    virtual IListPtr GetShipperVendors() = 0;
};
using IVendorManagerPtr = std::shared_ptr<IVendorManager>;

class TVendorManagerFactory {
public:
    static IVendorManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// Sort names compared byte by byte with only the letters a to z folded to
// upper case.
class TVendorSortFormCompare : public IBinaryPredicate {
public:
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};

using TVendorSortNames = std::vector<std::pair<std::string, int32_t>>;

// Adds each vendor's name (object: its id) to the chooser and its sort name
// (with the id) to the sort-name list.
class TVendorSortLoader : public IUnaryFunction {
public:
    TVendorSortLoader(TOvelComboBox& chooser, TVendorSortNames& sortNames) : chooser_(chooser), sortNames_(sortNames) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    TOvelComboBox& chooser_;
    TVendorSortNames& sortNames_;
};

class IVendorSortManager : public virtual IInterface {
public:
    // Fills the chooser (not cleared first) from the vendors. With withNone
    // the "None" entry (id 9999, the acquisitions module's "NoSelection")
    // joins the list first and the whole list is sorted by sort name; without
    // it the list keeps its order. The chooser then searches the sort names
    // through the sort map. The vendor list is changed by withNone.
    virtual void LoadVendorChooser(const IListPtr& vendors, TOvelComboBox& chooser, bool withNone) = 0;
};
using IVendorSortManagerPtr = std::shared_ptr<IVendorSortManager>;

class TVendorSortManager : public IVendorSortManager {
public:
    void LoadVendorChooser(const IListPtr& vendors, TOvelComboBox& chooser, bool withNone) override;
    // Every fill appends to it.
    const TVendorSortNames& GetSortNames() const { return sortNames_; }

private:
    TVendorSortNames sortNames_;
};

// A system user chosen as a requestor (from the user list, general
// parameter 138).
class IUserParameter : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetFirstName() const = 0;
    virtual std::string GetSecondName() const = 0;
};
using IUserParameterPtr = std::shared_ptr<IUserParameter>;

class TUserParameterFactory {
public:
    static IUserParameterPtr CreateUserParameter(int32_t id, const std::string& firstName,
                                                 const std::string& secondName);
};

// "None" of the acquisitions module; " (Not Active)" of the message module.
std::string NoSelectionVendorText();
std::string InactiveVendorText();

}  // namespace halvex
