#pragma once
// "Line Item Receipt Information": one order line's received copies, on a
// copy of the line. Staff add, edit (quantity, date, condition, status,
// ship-to address, location) and delete entries, mark them for the
// new-book list and for a receipt, a return notice or a replacement notice
// with its template, attach notes, and record the line's enriched values.
// The receipts window takes the copy's lists after OK.
//
// A "Received" text that is not a whole number of 0 or more keeps the
// quantity as it was. In a multi-volume order a volume part's received
// quantity is the sum of that volume's entries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TAcqzStatuses;
class TEnrichedValuesFrame;
class TMessageString;
class TVendorRecord;
class TXarReceivedCopyRec;
class TXarReceiptLineItemRec;
namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// A name offered in an in-place editor, with its id.
struct TReceiptChoice {
    std::string Name;
    int32_t Id = -1;
};

class TAcqzExpandReceiptForm : public THalvexForm {
public:
    enum : int {
        colNBL,
        colReceived,
        colReceiptDate,
        colCondition,
        colStatus,
        colOrderQty,
        colShipTo,
        colLocation,
        colPrintFile,
        colVolume
    };
    static constexpr const char* kNoLocation = "-------";

    explicit TAcqzExpandReceiptForm(ui::TComponent* owner);
    ~TAcqzExpandReceiptForm() override;

    // Fills the window for a copy of the line; false (after the message)
    // without one.
    bool ShowLine(const std::string& poText, const TXarReceiptLineItemRec* line, TVendorRecord* vendorRecord,
                  int32_t orderLocationId, bool multiVolume, bool editable);
    TXarReceiptLineItemRec* GetLine() const { return line_.get(); }

    // The print templates of the data folders, names only: receipts, then
    // replacement notices, then return notices.
    static std::vector<std::string> ListPrintFiles();

    // A cell's new text, as the in-place editors give it.
    void AcceptText(int row, int column, const std::string& text);
    bool IsCellEditable(int row, int column) const;
    // The three print marks exclude one another: false when refused.
    bool SetPrintMark(int row, int mark, bool checked);
    std::string CellText(int row, int column) const;

    void AddBtnClick();
    void DeleteBtnClick();
    void NotesBtnClick();
    void SaveBtnClick();
    void PageChanged();

    bool Editable = false;
    bool MultiVolume = false;
    TVendorRecord* VendorRecord = nullptr;
    int32_t OrderLocationId = -1;
    int32_t InstitutionId = -1;
    bool HasEnrichedTypes = false;
    bool EnrichedTabVisited = false;
    std::vector<TReceiptChoice> AddressChoices;
    std::vector<TReceiptChoice> LocationChoices;
    std::vector<std::string> PrintFileChoices;
    std::vector<TReceiptChoice> ConditionChoices;
    std::vector<TReceiptChoice> StatusChoices;

    ui::TButton* CancelBtn;
    ui::TButton* SaveBtn;
    ui::TPageControl* ReceiptLinePageControl;
    ui::TTabSheet* LineInformationPage;
    ui::TTabSheet* EnrichedDataPage;
    ui::TLabel* POIdLabel;
    ui::TLabel* OrderedLabel;
    ui::TLabel* ReceivedLabel;
    ui::TLabel* LineLabel;
    ui::TLabel* ReturnedLabel;
    ui::TLabel* ExpectedLabel;
    ui::TLabel* ISBNDataLabel;
    ui::TLabel* PurchaseRequestIdLabel;
    ui::TLabel* PurchaseRequestIdDataLabel;
    ui::TLabel* BranchLibraryReferenceNumberLabel;
    ui::TLabel* BranchLibraryReferenceNumberDataLabel;
    ui::TMemo* TitleMemo;
    ui::TGroupBox* ReceivedGroupBox;
    ui::TButton* AddBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* NotesBtn;
    ui::TStringTree* ReceivedTree;
    ui::TStringTree* ReceivedAddlTree;
    ui::TStringTree* ReplacePrintTree;
    ui::TStringTree* ReturnTree;
    TEnrichedValuesFrame* AcqEnrichedValuesFrame;
    TMessageString* EnrichedData;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;
    TMessageString* QtyOrderedQtyReceivedMismatchMessage;
    TMessageString* PrintStatusMisMatch;
    TMessageString* SelectPrintFile;

protected:
    void BeforeShow() override;

private:
    void LoadChoices();
    void SetColumns();
    std::unique_ptr<TXarReceivedCopyRec> NewEntry() const;
    void FillTrees(int selectRow);
    int SelectedRow() const;
    void SelectRow(int row);
    void RowClicked();
    void UpdateLabels();
    void SyncVolumeParts(const std::string& volume);
    void ShowReturnsNote();
    bool FailAt(int row, TMessageString* message);
    TXarReceivedCopyRec* Entry(int row) const;
    int EntryCount() const;

    std::unique_ptr<TXarReceiptLineItemRec> line_;
    std::unique_ptr<TAcqzStatuses> receiptStatuses_;
    ui::TComboBox* editor_ = nullptr;
    ui::TDateTimePicker* datePicker_ = nullptr;
    bool syncing_ = false;
    // One tree scrolling the others (their scroll handlers stay out).
    bool scrolling_ = false;
    bool pageReady_ = false;
};

}  // namespace halvex
