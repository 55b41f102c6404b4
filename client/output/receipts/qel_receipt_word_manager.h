#pragma once
// Customer receipt slips from a word-processor template: each slip is the
// template (".dot" names mean the ".odt" beside them in the data folders)
// with its bookmarks filled, the slips are joined into one document with a
// page break between them, and that document is printed without a word
// processor on screen (TDocumentPrinter). The files of a run live in a
// private folder of that run, removed in every case. A slip that cannot be
// filled is left out, the others print, and the Messages window names the
// barcodes left out.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TOdfTextDocument;
class TXarQelPrintReceipt;

class IQelReceiptWordManager : public virtual IInterface {
public:
    virtual void PrintReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts) = 0;
    virtual void SetTemplate(const std::string& name) = 0;
};
using IQelReceiptWordManagerPtr = std::shared_ptr<IQelReceiptWordManager>;

class TQelReceiptWordManager : public IQelReceiptWordManager {
public:
    // When set, it replaces each receipt's own template name.
    void SetTemplate(const std::string& name) override { templateName_ = name; }
    void PrintReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts) override;

    // The filled slip; nullptr after the message of why not.
    std::unique_ptr<TOdfTextDocument> FillReceipt(const TXarQelPrintReceipt& receipt);

    // The bookmarks in the order they are filled.
    static const std::vector<std::string>& BookmarkNames();
    // The program's time limit for soffice and lp; tests shorten it.
    int TimeLimitMs = 120000;

private:
    std::string templateName_;
};

}  // namespace halvex
