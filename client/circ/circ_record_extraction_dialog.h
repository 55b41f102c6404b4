#pragma once
// "Check Out Date Range": from the Checked Out tab of Patron Information,
// the titles of the items the patron took out between two days, each with
// the item's barcode in an 876 $p, into a record file; and one line of the
// patron's name and address for the address labels ("addrlab.txt").

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TDateTimePicker;
class TLabel;
class TSaveDialog;
}  // namespace ui
class TMARCRec;
class TXarPatActivItem;

class TCircRecordExtractionDialog : public THalvexForm {
public:
    explicit TCircRecordExtractionDialog(ui::TComponent* owner);
    ~TCircRecordExtractionDialog() override;

    // The activity items of the patron's tab; not owned.
    void SetItems(std::vector<TXarPatActivItem*> items) { items_ = std::move(items); }
    // The patron's MARC record for the address line, searched on the
    // window's connection; "Patron Record: Search request has failed." when
    // the search fails.
    void LoadPatron(const std::string& barcode);
    // OK: checks the days, asks for the record file, extracts.
    void OKButtonClick();

    // The items checked out from start to end, whole days, both included.
    static std::vector<TXarPatActivItem*> SelectInRange(const std::vector<TXarPatActivItem*>& items, TDateTime start,
                                                        TDateTime end);
    // The address labels' line: the name (forename first, no commas), the
    // address's four parts, padded to 20 commas.
    static std::string AddressLine(const TMARCRec* patron);
    // "addrlab.txt" in the label folder.
    static std::string AddressFileName();

    const std::vector<TXarPatActivItem*>& GetSelected() const { return selected_; }
    const TMARCRec* GetPatronMARC() const { return patronMARC_.get(); }
    int GetSavedCount() const { return savedCount_; }

    ui::TLabel* StartDateLabel = nullptr;
    ui::TDateTimePicker* StartDate = nullptr;
    ui::TLabel* EndDateLabel = nullptr;
    ui::TDateTimePicker* EndDate = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TSaveDialog* SaveDialog = nullptr;

private:
    void Extract(const std::string& fileName);
    void ExtractOne(const TXarPatActivItem& item, const std::string& fileName);
    void WriteAddressLine();

    std::vector<TXarPatActivItem*> items_;
    std::vector<TXarPatActivItem*> selected_;
    TPartialPtr<TMARCRec> patronMARC_;
    int processedCount_ = 0;
    int savedCount_ = 0;
    bool closeAsked_ = false;
};

// Opens the window modally for the patron's items (the command of the
// Checked Out tab).
void ShowCircRecordExtraction(TConnection* connection, const std::vector<TXarPatActivItem*>& items,
                              const std::string& patronBarcode);

}  // namespace halvex
