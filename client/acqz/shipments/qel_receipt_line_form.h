#pragma once
// "Line Item Receipt Information - Qel": the customer's received copies of
// one line, one row per location (and volume), on a copy of the line. Staff
// add, delete and edit rows, set a row's receipt details, have the server
// spread a received quantity over the line's locations once, and fill in
// enriched values and barcodes. The receipts window takes the line after OK.
//
// A "Received Qty" that is not a whole number keeps the quantity as it was.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TAcqBarcodesFrame;
class TAcqzStatuses;
class TEnrichedValuesFrame;
class TMessageString;
class TShippingMethodManager;
class TVendorRecord;
class TXarAcqzMultipleLocationRecord;
class TXarReceivedCopyRec;
class TXarReceiptLineItemRec;
struct TCustomerLineOpening;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TStringTree;
class TTabSheet;
}  // namespace ui

struct TQelReceiptChoice {
    std::string Name;
    int32_t Id = -1;
};

class TAcqzExpandReceiptQelForm : public THalvexForm {
public:
    enum : int { colLocation, colShippingMethod, colStatus, colOrderQty, colReceivedQty, colVolume };
    static constexpr const char* kNoLocation = "-------";

    explicit TAcqzExpandReceiptQelForm(ui::TComponent* owner);
    ~TAcqzExpandReceiptQelForm() override;

    // Prepares the window on a copy of the line; false (after the error
    // box, the window closed) without one.
    bool OpenLine(const TCustomerLineOpening& opening);
    TXarReceiptLineItemRec* GetLine() const { return line_.get(); }

    // Template names of the data folders: receipts, then the barcode one.
    static std::vector<std::string> ListPrintFiles();

    std::string CellText(int row, int column) const;
    bool IsCellEditable(int row, int column) const;
    void AcceptText(int row, int column, const std::string& text);
    // Rows selected in the tree, in tree order.
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    void AddBtnClick();
    void DeleteBtnClick();
    void NotesBtnClick();
    void ApplyBtnClick();
    void DistributeBtnClick();
    void SaveBtnClick();
    void ReceiptLinePageControlChange();
    void AcqBarcodesFrameExit();
    void ReceivedTreeClick();

    bool Editable = false;
    bool VolumeMode = false;
    bool EnrichedDefaults = false;
    TVendorRecord* VendorRecord = nullptr;
    int32_t ReceiptLocationId = -1;
    int32_t ReceiptStatusId = -1;
    int32_t InstitutionId = -1;
    bool HasEnrichedTypes = false;
    bool EnrichedVisited = false;
    std::vector<TQelReceiptChoice> LocationChoices;
    std::vector<TQelReceiptChoice> ShippingChoices;
    std::vector<TQelReceiptChoice> StatusChoices;
    std::vector<TQelReceiptChoice> ConditionChoices;

    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    ui::TPageControl* ReceiptLinePageControl;
    ui::TTabSheet* LineInformationPage;
    ui::TTabSheet* EnrichedDataPage;
    ui::TTabSheet* BarcodesPage;
    ui::TLabel* POIdLabel;
    ui::TLabel* LineLabel;
    ui::TLabel* OrderedLabel;
    ui::TLabel* ReceivedLabel;
    ui::TLabel* ReturnedLabel;
    ui::TLabel* ExpectedLabel;
    ui::TMemo* TitleMemo;
    ui::TLabel* OrderPriceCurrencyLabel;
    ui::TLabel* DiscountPriceCurrencyLabel;
    ui::TLabel* PaginationDataLabel;
    ui::TLabel* EditionDataLabel;
    ui::TLabel* PublisherBoundLabel;
    ui::TGroupBox* ReceivedGroupBox;
    ui::TStringTree* ReceivedTree;
    ui::TButton* AddBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* NotesBtn;
    ui::TButton* DistributeBtn;
    ui::TGroupBox* DetailGroupBox;
    ui::TCheckBox* NBLCheckBox;
    ui::TComboBox* ConditionCombo;
    ui::TComboBox* TreatmentCombo;
    ui::TDateTimePicker* ReceiptDateTimePicker;
    ui::TCheckBox* PrintCheckBox;
    ui::TComboBox* PrintFileCombo;
    ui::TLabel* DirectShipmentLabel;
    ui::TButton* ApplyBtn;
    TEnrichedValuesFrame* AcqEnrichedValuesFrame;
    TAcqBarcodesFrame* AcqBarcodesFrame;
    TMessageString* EnrichedData;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;
    TMessageString* QtyOrderedQtyReceivedMismatchMessage;
    TMessageString* SelectPrintFile;
    TMessageString* CannotDistribute;
    TMessageString* ReceiptPrint;
    TMessageString* PaperBack;
    TMessageString* PublisherBound;
    TMessageString* SelectCopy;

protected:
    void BeforeShow() override;

private:
    void LoadChoices();
    std::unique_ptr<TXarReceivedCopyRec> NewRow() const;
    // A row for one of the order line's location entries, nothing received.
    std::unique_ptr<TXarReceivedCopyRec> EntryRow(const TXarAcqzMultipleLocationRecord& entry) const;
    void FillTree(int selectRow);
    int FirstSelected() const;
    void UpdateFigures();
    void ShowReturnsNote();
    bool HaveLine();
    bool PaidInFull() const;
    TXarReceivedCopyRec* Row(int row) const;
    int RowCount() const;

    std::unique_ptr<TXarReceiptLineItemRec> line_;
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::unique_ptr<TShippingMethodManager> shippingMethods_;
    // Rows made here as placeholders; a distribution drops them.
    std::set<const TXarReceivedCopyRec*> provisional_;
    ui::TComboBox* editor_ = nullptr;
    bool distributed_ = false;
};

}  // namespace halvex
