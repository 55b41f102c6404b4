#pragma once
// The server's binding data for the binding windows: the titles that may
// join a binding list ("DEFAULT-QEL_INSERT_BINDING_TITLE"), the eligible
// copies of one listed title ("DEFAULT-QEL_BINDING_TITLE_ELIGIBLE_COPY"),
// and a binder's invoice, proposed from a list's bound copies
// ("DEFAULT-QEL_ADD_BINDING_INVOICE") or a page of a stored one
// ("DEFAULT-QEL_BINDING_INVOICE", element set "LBI<first>-<last>"). Each
// runs on the caller's connection (the current one when none); criteria
// are ANDed in a fixed order, id groups as left-deep OR chains.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TQelBindingTitleRecord;
class TXarQuery;

inline constexpr int kUseBindingMaterialType = 13007;
inline constexpr int kUseBindingOrderId = 5001;
inline constexpr int kUseBindingLCCN = 13006;
inline constexpr int kUseBindingCountry = 1053;
inline constexpr int kUseBindingPublisher = 1018;
inline constexpr int kUseBindingVendor = 5057;
inline constexpr int kUseBindingParticipant = 8999;
inline constexpr int kUseBindingEligibleKey = 13016;
inline constexpr int kUseBindingInvoiceId = 5002;

using TInsertBindingTitles = std::vector<TPartialPtr<TQelInsertBindingTitleRecord>>;
using TBindingEligibleCopies = std::vector<TPartialPtr<TQelBindingTitleEligibleCopyRecord>>;

class IQelBindingTitleSearchManager : public virtual IInterface {
public:
    virtual void Clear() = 0;
    virtual void BuildQuery(TXarQuery& query) = 0;
    virtual bool GetUseVendors() const = 0;
    virtual bool GetUseParticipants() const = 0;
    virtual void SetUseVendors(bool on) = 0;
    virtual void SetUseParticipants(bool on) = 0;
    virtual void SetVendors(const TIntegerList& ids) = 0;
    virtual void SetParticipants(const TIntegerList& ids) = 0;
    virtual void SetMaterialType(int32_t type) = 0;
    virtual void SetOrderId(const std::string& text) = 0;
    virtual void SetLCCN(const std::string& text) = 0;
    virtual void SetPublisher(const std::string& text) = 0;
    virtual void SetCountry(const std::string& code) = 0;
    virtual void SetListType(int32_t type) = 0;
    virtual void SetScope(int32_t scope) = 0;
    virtual bool HasCriteria() const = 0;
    // True when titles came back; the first diagnostic goes to a Messages window.
    virtual bool Execute() = 0;
    // Still the manager's; a window may remove (and so free) entries.
    virtual TInsertBindingTitles& GetResults() = 0;
};

class TQelBindingTitleSearchManager : public IQelBindingTitleSearchManager {
public:
    explicit TQelBindingTitleSearchManager(TConnection* connection = nullptr);
    // The results stay until the next Execute.
    void Clear() override;
    void BuildQuery(TXarQuery& query) override;
    bool GetUseVendors() const override { return useVendors_; }
    bool GetUseParticipants() const override { return useParticipants_; }
    void SetUseVendors(bool on) override { useVendors_ = on; }
    void SetUseParticipants(bool on) override { useParticipants_ = on; }
    void SetVendors(const TIntegerList& ids) override;
    void SetParticipants(const TIntegerList& ids) override;
    void SetMaterialType(int32_t type) override { materialType_ = type; }
    void SetOrderId(const std::string& text) override { orderId_ = text; }
    void SetLCCN(const std::string& text) override { lccn_ = text; }
    void SetPublisher(const std::string& text) override { publisher_ = text; }
    void SetCountry(const std::string& code) override { country_ = code; }
    void SetListType(int32_t type) override { listType_ = type; }
    void SetScope(int32_t scope) override { scope_ = scope; }
    bool HasCriteria() const override;
    bool Execute() override;
    TInsertBindingTitles& GetResults() override { return results_; }

private:
    TConnection* connection_;
    bool useVendors_ = false;
    bool useParticipants_ = false;
    TIntegerList vendors_;
    TIntegerList participants_;
    int32_t materialType_ = -1;
    std::string orderId_;
    std::string lccn_;
    std::string publisher_;
    std::string country_;
    int32_t listType_ = -1;
    int32_t scope_ = -1;
    TInsertBindingTitles results_;
};

class IQelEligibleCopySearchManager : public virtual IInterface {
public:
    virtual void Clear() = 0;
    virtual void BuildQuery(TXarQuery& query) = 0;
    // The title's eligible-copy key.
    virtual void SetTitleId(int32_t key) = 0;
    virtual void SetScope(int32_t scope) = 0;
    // True when copies came back; no Messages window.
    virtual bool Execute() = 0;
    // Appends one eligible copy per result to the title.
    virtual void LoadInto(TQelBindingTitleRecord& title) = 0;
};

class TQelEligibleCopySearchManager : public IQelEligibleCopySearchManager {
public:
    explicit TQelEligibleCopySearchManager(TConnection* connection = nullptr);
    void Clear() override;
    void BuildQuery(TXarQuery& query) override;
    void SetTitleId(int32_t key) override { titleId_ = key; }
    void SetScope(int32_t scope) override { scope_ = scope; }
    bool Execute() override;
    void LoadInto(TQelBindingTitleRecord& title) override;
    const TBindingEligibleCopies& GetResults() const { return results_; }

private:
    TConnection* connection_;
    int32_t titleId_ = -1;
    int32_t scope_ = -1;
    TBindingEligibleCopies results_;
};

class IQelBindingInvoiceSearchManager : public virtual IInterface {
public:
    // The server's proposal for the list's bound copies; none eligible says
    // "Sorry, no copies were eligible for invoicing.".
    virtual void SearchNewInvoice(const std::string& invoiceId, int32_t binderId, const std::string& listNumber) = 0;
    // Lines first to last of a stored invoice; none says "No records were found.".
    virtual void RequestInvoice(const std::string& invoiceId, int32_t binderId, int32_t firstLine,
                                int32_t lastLine) = 0;
    virtual bool HasRecord() const = 0;
    // The caller owns the invoice.
    virtual TPartialPtr<TQelBindingInvoiceRecord> GetRecord() = 0;
};

class TQelBindingInvoiceSearchManager : public IQelBindingInvoiceSearchManager {
public:
    explicit TQelBindingInvoiceSearchManager(TConnection* connection = nullptr);
    void SearchNewInvoice(const std::string& invoiceId, int32_t binderId, const std::string& listNumber) override;
    void RequestInvoice(const std::string& invoiceId, int32_t binderId, int32_t firstLine, int32_t lastLine) override;
    bool HasRecord() const override { return record_ != nullptr; }
    TPartialPtr<TQelBindingInvoiceRecord> GetRecord() override { return std::move(record_); }

private:
    TConnection* connection_;
    TPartialPtr<TQelBindingInvoiceRecord> record_;
};

}  // namespace halvex
