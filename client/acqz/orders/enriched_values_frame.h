#pragma once
// The enriched data of an acquisitions line, embedded on a window's
// "Enriched Data" page: the institution's enriched types in a three-column
// tree ("Type", "Order Values", "Invoice/Receive Values"), a value chosen
// per type in whichever column is editable, the title's record above the
// tree (view 20026), and whether every required type has a value.
//
// The frame works on its own copies of the line's two lists; owners copy
// OrderValues and InvoiceValues back into their line after a check passed.
// A second Initialize keeps the copies, so edits survive leaving the page.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/enriched_types.h"
#include "platform/ui/forms.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TMultiColumnListBox;
class TXarAcqzEnrichedValueList;
namespace ui {
class TComboBox;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

// The record written into the list through the view for its type and level.
void ShowRecordInView(TConnection* connection, int32_t viewNumber, const TMARCRec& record, TMultiColumnListBox& list);

class TEnrichedValuesFrame : public ui::TFrame {
public:
    enum : int { kTypeColumn = 0, kOrderColumn = 1, kInvoiceColumn = 2 };

    explicit TEnrichedValuesFrame(ui::TComponent* owner);
    ~TEnrichedValuesFrame() override;

    // The lists are copied (placeholder lists for none) unless the frame
    // holds lists already.
    void Initialize(TConnection* connection, const TXarAcqzEnrichedValueList* orderValues,
                    const TXarAcqzEnrichedValueList* invoiceValues, int32_t institutionId, int32_t recordId,
                    bool invoiceEditable, bool orderEditable, bool mergeListedTypes);
    void Refresh();
    // Every required type of the tree has a value; before the first Refresh
    // whether the institution has no required type.
    bool CheckRequiredValues();
    // For owners whose page was never shown: the lists replaced by copies
    // of these and checked against the institution's types; the tree is
    // not touched.
    bool LoadAndCheckRequiredValues(const TXarAcqzEnrichedValueList* orderValues,
                                    const TXarAcqzEnrichedValueList* invoiceValues, int32_t institutionId,
                                    bool invoiceEditable, bool orderEditable);
    // An entry for the type in each editable list ("None" counts).
    bool HasValueForType(int32_t typeId) const;
    void FreeLists();

    // The text of a cell of the type at row.
    std::string CellText(int row, int column) const;
    // "None" and the type's value descriptions, sorted.
    std::vector<std::string> ValueChoices(int row) const;
    // A text accepted in column 1 or 2 of the row: the value of that
    // description ("None" or empty: -1); a text that names no value keeps
    // the value as it was.
    void AcceptText(int row, int column, const std::string& text);
    bool IsColumnEditable(int column) const;
    int TypeCount() const;

    ui::TStringTree* EnrichedValuesTree;
    TMultiColumnListBox* MARCViewListBox;
    TConnection* Connection = nullptr;
    std::unique_ptr<TXarAcqzEnrichedValueList> OrderValues;
    std::unique_ptr<TXarAcqzEnrichedValueList> InvoiceValues;
    bool MergeListedTypes = false;
    bool OrderEditable = false;
    bool InvoiceEditable = false;
    IAcqEnrichedManagerPtr Manager;
    IListPtr Types;
    int32_t RecordId = -1;
    int32_t InstitutionId = -1;
    bool Modified = false;
    // After every accepted edit (the owners' Save follows it).
    std::function<void()> OnEdited;

private:
    IEnrichedTypePtr TypeAt(int row) const;
    std::string NoneText() const;
    void ShowRecord();
    void MergeTypesOf(const TXarAcqzEnrichedValueList* list);

    ui::TComboBox* editor_ = nullptr;
};

}  // namespace halvex
