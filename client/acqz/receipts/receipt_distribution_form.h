#pragma once
// "Edit Distribution Groups" / "View Distribution Groups": the copies
// received on one order line split among the libraries of the line's
// distribution groups, one row per library with its ordered quantity. The
// window works on a copy of the line's list and gives the line a copy on
// Save and on Print, so later edits reach the line only through Save.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class TXarReceiptGroupDistList;
class TXarReceiptLineItemRec;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TStringTree;
}  // namespace ui

class TReceiptDistributionForm : public THalvexForm {
public:
    enum : int { colSelected, colGroup, colLibraries, colOrdered, colDistributed };

    explicit TReceiptDistributionForm(ui::TComponent* owner);
    ~TReceiptDistributionForm() override;

    void SetupDistribution(TXarReceiptLineItemRec& line, bool editable, const std::string& vendorNoteText,
                           int32_t vendorId, const std::string& poText);

    // Entry index = grid row - 1 in the system's grid; here the tree's rows
    // are the entries themselves.
    void SetSelected(int entry, bool selected);
    void SetDistributed(int entry, const std::string& text);
    void SaveButtonClick();
    void PrintButtonClick();

    TXarReceiptGroupDistList* GetEntries() const { return entries_.get(); }
    int DistributedTotal = 0;
    bool Editable = false;
    std::string VendorNoteText;
    int32_t VendorId = -1;
    std::string POText;

    ui::TLabel* GroupLabel;
    ui::TListBox* SelectedGroupsListBox;
    ui::TGroupBox* QuantitiesGroupBox;
    ui::TLabel* OrderedLabel;
    ui::TLabel* ReceivedLabel;
    ui::TLabel* DistributedLabel;
    ui::TStringTree* SelectLibraryGrid;
    ui::TButton* SaveButton;
    ui::TButton* PrintButton;
    ui::TButton* CancelButton;
    TMessageString* DistributedQuantity;
    TMessageString* ChangesNotSaved;

protected:
    void BeforeShow() override;

private:
    std::string CellText(int entry, int column) const;
    void Recount();
    void ShowTotal();
    void GiveLineACopy();

    TXarReceiptLineItemRec* line_ = nullptr;
    std::unique_ptr<TXarReceiptGroupDistList> entries_;
    ui::TEdit* editor_ = nullptr;
    bool loading_ = false;
};

}  // namespace halvex
