#pragma once
// "Invoice By ID -": picks one of the invoices of one number that a search
// by the number alone found (vendors differ), fetching them 30 at a time
// from the row's position as the rows are shown.

#include <cstdint>
#include <string>

#include "client/acqz/vendors.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TAPISearch;
class TMessageString;
class TXarRecAcqzInvoice;

namespace ui {
class TButton;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class TInvoiceByIDForm : public THalvexForm {
public:
    static constexpr int kFetchCount = 30;

    explicit TInvoiceByIDForm(ui::TComponent* owner);

    std::string InvoiceNumber;
    // The request window's search; it stays the caller's.
    TAPISearch* Search = nullptr;
    // Whose vendors name the rows.
    int32_t InstitutionId = -1;
    // After OK: the chosen invoice, still the search's.
    TXarRecAcqzInvoice* Chosen = nullptr;

    // Fills the tree from the search as on show.
    void LoadInvoices();
    // The invoice of a row, fetched when not yet there; nullptr for another record.
    TXarRecAcqzInvoice* InvoiceOfRow(int row);
    // The row's cells as shown.
    std::string CellText(int row, int column);

    ui::TStringTree* InvoiceSearchRecordTree;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* NonSelected;

protected:
    void BeforeShow() override;

private:
    void Choose();

    std::string designCaption_;
    IListPtr vendors_;
    bool fetching_ = false;
};

}  // namespace halvex
