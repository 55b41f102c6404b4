#pragma once
// Receipts of bound copies: the template is chosen when the manager is made
// (names ending "receiptQel.utf"); the copies of the chosen titles that are
// bound (status 4), or the copies of a saved list whose bound-copy ids the
// builder holds, each become one customer receipt, all printed at once
// without the Print window. Without a chosen template nothing prints.
//
// The builder remembers the bound-copy ids marked bound since a list was
// opened, in order, an id as often as it was marked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TQelBindingTitleRecord;
class TQelBoundCopyRecord;
class TXarQelPrintReceipt;

class IBoundCopyListBuilder : public virtual IInterface {
public:
    // The index the id took.
    virtual int AddCopy(int32_t id) = 0;
    // The first occurrence; nothing when absent.
    virtual void RemoveCopy(int32_t id) = 0;
    virtual void Clear() = 0;
    // True when the id was there; its first occurrence goes.
    virtual bool ExtractCopy(int32_t id) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool HasCopies() const = 0;
};
using IBoundCopyListBuilderPtr = std::shared_ptr<IBoundCopyListBuilder>;

class TBoundCopyListBuilder : public IBoundCopyListBuilder {
public:
    int AddCopy(int32_t id) override { return ids_.Add(id); }
    void RemoveCopy(int32_t id) override;
    void Clear() override { ids_.Clear(); }
    bool ExtractCopy(int32_t id) override;
    bool IsEmpty() const override { return ids_.GetCount() == 0; }
    bool HasCopies() const override { return ids_.GetCount() > 0; }

private:
    TIntegerList ids_;
};

class IQelBindingReceiptManager : public virtual IInterface {
public:
    // Not owned; the bound copies (status 4) of each, in order.
    virtual void PrintTitleReceipts(const std::vector<TQelBindingTitleRecord*>& titles) = 0;
    // The saved list of that id, searched anew; its copies whose ids the
    // builder gives up, whatever their status, until the builder is empty.
    virtual void PrintBoundCopyReceipts(const std::string& listId, IBoundCopyListBuilder& builder) = 0;
};
using IQelBindingReceiptManagerPtr = std::shared_ptr<IQelBindingReceiptManager>;

class TQelBindingReceiptManager : public IQelBindingReceiptManager {
public:
    // Opens "Choose Template" now. The list type (1 serial) marks the
    // receipts as continuations; locations are named and the list searched
    // over connection (nullptr: the current one).
    TQelBindingReceiptManager(int32_t listType, TConnection* connection = nullptr);

    void PrintTitleReceipts(const std::vector<TQelBindingTitleRecord*>& titles) override;
    void PrintBoundCopyReceipts(const std::string& listId, IBoundCopyListBuilder& builder) override;
    // Empty after a cancelled choice.
    const std::string& GetTemplateName() const { return templateName_; }

private:
    std::unique_ptr<TXarQelPrintReceipt> MakeReceipt(TQelBindingTitleRecord& title, TQelBoundCopyRecord& copy);
    void Print(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts);

    int32_t listType_;
    TConnection* connection_;
    std::string templateName_;
};

// How the receipts reach the printer: the output module's customer slips
// through the template (program start installs it).
using TBindingReceiptPrinter = std::function<void(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts,
                                                  const std::string& templateName, TConnection* connection)>;
void SetBindingReceiptPrinter(TBindingReceiptPrinter printer);

}  // namespace halvex
