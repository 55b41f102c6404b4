#pragma once
// The binder's invoice on paper: a new document from the data folder's
// invoice template, the header at its bookmarks and one row a line in the
// twelve-column table at "Table_Start" (headed by the template's
// "|"-separated captions), printed through the office suite and dropped.
// Each value is one cell, whatever it holds.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class IQelBindingInvoiceRecord;
class TConnection;
class TOdfTextDocument;

class IQelBindingInvoiceOutputManager : public virtual IInterface {
public:
    virtual void Print(IQelBindingInvoiceRecord& record) = 0;
};

class TQelBindingInvoiceOutputManager : public IQelBindingInvoiceOutputManager {
public:
    static constexpr const char* kTemplate = "Qel_Binding_List_Invoice.dot";
    static constexpr int kColumns = 12;

    // Names come from the connection's tables (nullptr: the current one).
    explicit TQelBindingInvoiceOutputManager(TConnection* connection = nullptr) : connection_(connection) {}
    void Print(IQelBindingInvoiceRecord& record) override;
    // The filled document of the record kept by Print (or SetRecord);
    // nullptr, with the message shown, when the template is missing or
    // cannot be filled.
    std::unique_ptr<TOdfTextDocument> BuildDocument();
    void SetRecord(IQelBindingInvoiceRecord* record) { record_ = record; }

    // Where the template is looked for instead of the data folders (test hook).
    std::string TemplateFolder;
    // For each program of the print.
    int TimeLimitMs = 120000;

private:
    TConnection* connection_;
    IQelBindingInvoiceRecord* record_ = nullptr;
};

// What the invoice window's "Print" runs.
void PrintQelBindingInvoice(IQelBindingInvoiceRecord& record, TConnection* connection);

}  // namespace halvex
