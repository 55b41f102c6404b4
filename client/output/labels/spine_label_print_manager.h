#pragma once
// Spine labels for a saved list of copies: each barcode's item read from
// the server, its title fetched, and its label appended as many times as
// the list asks, from the template the caller names, while "Label Printing
// Progress" counts them. A barcode the server does not know is listed in a
// "Messages" window and the batch goes on; Cancel skips the entries not yet
// started (the window's messages are handled after every label).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IMessageReporter;
class TConnection;
class TItemRecord;
class TLabelPrintingProgressForm;
class TMARCRec;

class ISpineLabelPrintManager : public virtual IInterface {
public:
    // Barcodes with the number of labels of each.
    using TEntries = std::vector<std::pair<std::string, int>>;
    virtual void PrintLabels(const TEntries& barcodes, const std::string& templateFile) = 0;
};

class TSpineLabelPrintManager : public ISpineLabelPrintManager {
public:
    // The items and titles are read over this connection.
    explicit TSpineLabelPrintManager(TConnection* connection);
    ~TSpineLabelPrintManager() override;

    void PrintLabels(const TEntries& barcodes, const std::string& templateFile) override;

    // The title of an item whose parent is a title (use 12101, element set
    // "B I1"); nullptr when the search fails or finds none.
    static TPartialPtr<TMARCRec> FetchTitle(TConnection& connection, int32_t titleId);

private:
    // One entry's labels; running counts the labels of the batch.
    void PrintEntry(const std::pair<std::string, int>& entry, const std::string& templateFile,
                    const std::shared_ptr<IMessageReporter>& reporter, TLabelPrintingProgressForm* progress,
                    int& running);

    TConnection* connection_;
};

}  // namespace halvex
