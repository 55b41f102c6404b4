#pragma once
// The small reference data the purchase-request windows share, each a
// general parameter of the connection given (else the current one), one
// row per entry, in row order; a row whose cells do not convert is left
// out (one log line) and the rest still loads; no connection or parameter
// gives an empty list:
//
//   list                          number  columns
//   request statuses              10018   0 id, 1 name, 2 kind, 3 permitted
//   request groups                10019   0 id, 1 name, 2 default
//   sources of selection          144     0 id, 1 name, 2 deleted, 3 institution
//   reader-suggestion statuses    168     0 id, 1 name, 2 deleted, 3 institution,
//                                         4 default, 5 permitted
//   status reason required        167     [0] an integer not 0
//
// Status kinds the client reads: 2 approved (only those become order lines),
// 3 rejected (only those take a rejection reason). Status 1 is a request
// submitted for review, 4 the status of a supplier's request saved without one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
class TMenuItem;
}  // namespace ui
class IParameterSource;

inline constexpr int32_t kPurchaseRequestReviewStatus = 1;
inline constexpr int32_t kPurchaseRequestSupplierStatus = 4;

class TPurchaseRequestStatus : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    int32_t Kind = -1;
    bool Permitted = false;

    bool IsApproved() const { return Kind == 2; }
    bool IsRejected() const { return Kind == 3; }
};

class TPurchaseRequestStatuses : public TObject {
public:
    explicit TPurchaseRequestStatuses(IParameterSource* connection);

    int Count() const { return static_cast<int>(statuses_.size()); }
    // The placeholder (id -1, kind -1, not permitted) when none; never nullptr.
    const TPurchaseRequestStatus* FindStatus(int32_t id) const;
    // nullptr outside 0..Count-1.
    const TPurchaseRequestStatus* GetStatus(int index) const;
    // Appends every name with its entry as object.
    void FillStrings(ui::TStrings& strings) const;
    // Appends one item per status under menuItem: caption the name, tag the id.
    void AddMenuItems(ui::TMenuItem& menuItem) const;

private:
    std::vector<std::unique_ptr<TPurchaseRequestStatus>> statuses_;
    TPurchaseRequestStatus placeholder_;
};

class TPurchaseRequestGroup : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    bool IsDefault = false;
};

class TPurchaseRequestGroups : public TObject {
public:
    explicit TPurchaseRequestGroups(IParameterSource* connection);

    int Count() const { return static_cast<int>(groups_.size()); }
    // nullptr when none.
    const TPurchaseRequestGroup* FindGroup(int32_t id) const;
    const TPurchaseRequestGroup* GetDefaultGroup() const;
    void FillStrings(ui::TStrings& strings) const;

private:
    std::vector<std::unique_ptr<TPurchaseRequestGroup>> groups_;
};

class TSourceOfSelection : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    int32_t Institution = -1;
    bool Deleted = false;
};

class TSourceOfSelectionList : public TObject {
public:
    // With a connection: the placeholder (id -1, the logon institution)
    // and the sources; without one the list is empty and has no placeholder.
    explicit TSourceOfSelectionList(IParameterSource* connection);

    int Count() const { return static_cast<int>(sources_.size()); }
    // The placeholder when none (nullptr only without a connection).
    const TSourceOfSelection* FindSource(int32_t id) const;
    // Clear the strings, then the institution's sources; a deleted one's
    // name is followed by " (Deleted)" (the first), left out (the second).
    void ListForInstitution(ui::TStrings& strings, int32_t institution) const;
    void ListActiveForInstitution(ui::TStrings& strings, int32_t institution) const;
    // Append without clearing, each name after the prefix.
    void AddActiveWithPrefix(ui::TStrings& strings, int32_t institution, const std::string& prefix) const;
    void AddWithPrefix(ui::TStrings& strings, int32_t institution, const std::string& prefix) const;

private:
    void Add(ui::TStrings& strings, int32_t institution, const std::string& prefix, bool withDeleted) const;

    std::vector<std::unique_ptr<TSourceOfSelection>> sources_;
    std::unique_ptr<TSourceOfSelection> placeholder_;
};

// --- reader-suggestion statuses (168) ---

class IReaderSuggestionStatus : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDeleted() const = 0;
    virtual int32_t GetInstitution() const = 0;
    virtual bool IsDefault() const = 0;
    virtual bool IsPermitted() const = 0;
};
using IReaderSuggestionStatusPtr = std::shared_ptr<IReaderSuggestionStatus>;

class TReaderSuggestionStatusFactory {
public:
    static IReaderSuggestionStatusPtr CreateStatus(int32_t id, const std::string& name, bool permitted,
                                                   bool isDefault, int32_t institution, bool deleted);
};

class TReaderSuggestionStatusMatch : public IUnaryFunction {
public:
    explicit TReaderSuggestionStatusMatch(int32_t id) : id_(id) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TReaderSuggestionStatusDefaultMatch : public IUnaryFunction {
public:
    explicit TReaderSuggestionStatusDefaultMatch(bool flag) : flag_(flag) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    bool flag_;
};

// Appends the status's name with its id as object; always true.
class TReaderSuggestionStatusLoader : public IUnaryFunction {
public:
    explicit TReaderSuggestionStatusLoader(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

class IReaderSuggestionStatusManager : public virtual IInterface {
public:
    // A new list of the institution's statuses; the second without deleted ones.
    virtual IListPtr GetStatuses(int32_t institution) = 0;
    virtual IListPtr GetActiveStatuses(int32_t institution) = 0;
};
using IReaderSuggestionStatusManagerPtr = std::shared_ptr<IReaderSuggestionStatusManager>;

class TReaderSuggestionStatusManagerFactory {
public:
    // Keeps nothing between calls.
    static IReaderSuggestionStatusManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// 167: every change of a request's status asks for a reason.
class TPRRequireStatusReasonFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr);
};

}  // namespace halvex
