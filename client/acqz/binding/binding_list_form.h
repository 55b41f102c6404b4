#pragma once
// "Binding List - QEL": one binding list of one binder, assembled, sent to
// the binder and received back. The window edits the list record in memory
// and writes it back with an Update of "DEFAULT-QEL_BINDING_LIST" on its own
// connection: a new list is inserted, an opened one (locked by the search
// that found it) replaced, and closing an opened list without a save
// releases it (action 5). Each command that changes the list's status saves
// at once and closes the window; a failed save restores the status and the
// window stays open with its changes.
//
// The bound-copy ids (4,42) of copies set Bound here collect in BoundCopies
// for the receipts printed on save.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_cost.h"
#include "client/acqz/binding/binding_receipts.h"
#include "client/acqz/binding/binding_records.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TCurrencyController;
class TLocationList;
class TOvelCurrencyEdit;
class TMessageString;
class TVendorRecord;
namespace ui {
class TVirtualNode;
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TStringTree;
class TTabSheet;
}  // namespace ui

inline constexpr int kBindingListAddMode = 0;
inline constexpr int kBindingListUpdateMode = 2;

// "In Process" .. "Paid" of lists and titles; copy statuses.
std::string BindingStatusText(int32_t status);
std::string BindingCopyStatusText(int32_t status);
// "Qel Items Only" 1, "Non-Qel Participant Items Only" 0, "All Items" 2.
std::string BindingScopeText(int32_t scope);

class TBindingListForm : public THalvexForm {
public:
    explicit TBindingListForm(ui::TComponent* owner);
    ~TBindingListForm() override;

    // Mode 2 opens the list found by its id (nothing opens when none is
    // found); mode 0 a new list of the id. Returns the window shown.
    static TBindingListForm* OpenBindingList(TConnection* connection, int32_t listType, int32_t scope,
                                             const std::string& listId, int mode, int32_t binderId);
    // The open window takes the record (after titles were inserted).
    static void ShowUpdated(TPartialPtr<TQelBindingListRecord> record);

    TVendorRecord* GetBinder() const { return Binder.get(); }
    IQelBindingCostCalculatorPtr GetCostCalculator() const { return CostCalculator; }
    TDecimalAmount GetEstimatedCost() const { return EstimatedCost; }
    void SetEstimatedCost(const TDecimalAmount& cost) { EstimatedCost = cost; }
    void ReloadTitles();
    void ReloadCopyTree();
    void RefreshCopies() { LoadCopies(); }
    void RefreshAfterUpdate();

    void InitialiseWindow();
    bool LoadBinder();
    void EnableListControls(bool on);
    void UpdateButtons();
    // The actions' standing rules: Invoice at 3 or 4, Hold For Pickup at 0
    // or below, Bind at 1.
    void UpdateActions();
    int32_t ListStatusFromTitles(int32_t status);
    int32_t TitleStatusFromCopies();
    bool SaveList();
    void ShowStatus();

    void SaveButtonClick();
    void HoldButtonClick();
    void BindButtonClick();
    void InvoiceButtonClick();
    void InsertButtonClick();
    void RemoveButtonClick();
    void PrintListButtonClick();
    void PrintSlipButtonClick();
    void PrintReceiptsButtonClick();
    // Side 0 the participants' copies, 1 the customer's, 2 all.
    void ReceiveCopies(int side);
    void EditCopiesButtonClick();
    void PrintReceiptsOnSave();
    void ReceiptsCheckClick();

    // The line information of the selected titles, applied under the petty
    // cash limit.
    void FillLineInfoControls();
    void ShowLineInfoState(TQelBindingTitleRecord* title);
    void LineInfoApplyClick();
    TDecimalAmount EstimatePendingCost();
    void CheckPettyCashAndApply(const TDecimalAmount& estimate);
    void ApplyLineInfo();
    // No limit at 0 or below; an estimate above it by at most 0.00001 is
    // within. Exact.
    static bool WithinPettyCash(const TDecimalAmount& estimate, const TDecimalAmount& limit);

    void TitleClick();
    void LoadCopies();
    void CopyClick();
    void ApplyCopyStatus();
    void AddNoteButtonClick();
    // "Bound" 4, "Correction Needed" 3, "Damaged" 5, "Missing" 6; -1 none.
    static int32_t CopyStatusFromChoice(int index);

    void AddBarcodeRangeClick();
    void AddBarcodeClick();
    void RemoveBarcodeClick();
    bool IsUniqueBarcode(int64_t number) const;
    const std::vector<std::string>& GetBarcodes() const { return Barcodes; }

    TQelBindingListRecord* GetListRecord() const { return ListRecord.get(); }
    int GetMode() const { return Mode; }
    int32_t GetScope() const { return Scope; }
    int32_t GetListType() const { return ListType; }
    IBoundCopyListBuilder& GetBoundCopies() { return *BoundCopies; }
    TQelBindingTitleRecord* GetCurrentTitle() const { return CurrentTitle; }
    // The title of a title-list row, the copy of a copy-list row.
    TQelBindingTitleRecord* TitleOf(ui::TVirtualNode* node) const;
    TQelBoundCopyRecord* CopyOf(ui::TVirtualNode* node) const;
    std::vector<TQelBindingTitleRecord*> SelectedTitles() const;
    ui::TStringTree* CopyTree() const;
    std::string TitleText(TQelBindingTitleRecord* title, int column, int row) const;
    std::string CopyText(TQelBoundCopyRecord* copy, int column) const;

    ui::TLabel* BinderLabel;
    ui::TLabel* ListIdLabel;
    ui::TLabel* StatusLabel;
    ui::TLabel* ScopeLabel;
    ui::TLabel* CurrencyLabel;
    ui::TDateTimePicker* SendDatePicker;
    ui::TDateTimePicker* DueDatePicker;
    ui::TStringTree* TitleTree;
    ui::TButton* RemoveButton;
    ui::TButton* InsertButton;
    ui::TButton* ReceiveAllButton;
    ui::TButton* EditCopiesButton;
    ui::TButton* ReceiveQelButton;
    ui::TButton* ReceiveParticipantButton;
    ui::TCheckBox* PrintReceiptsCheckBox;
    ui::TButton* CancelButton;
    ui::TButton* PrintListButton;
    ui::TButton* InvoiceButton;
    ui::TButton* PrintSlipButton;
    ui::TButton* PrintReceiptsButton;
    ui::TCheckBox* RepeatCheckBox;
    ui::TButton* HoldButton;
    ui::TButton* BindButton;
    ui::TButton* SaveButton;
    ui::TPageControl* Tabs;
    ui::TTabSheet* LineInfoTab;
    ui::TListBox* QelAttributeList;
    ui::TComboBox* QelTypeCombo;
    ui::TComboBox* ParticipantTypeCombo;
    ui::TListBox* ParticipantAttributeList;
    ui::TComboBox* SizeCombo;
    ui::TComboBox* ColorCombo;
    ui::TLabel* QelCopiesLabel;
    ui::TLabel* ParticipantCopiesLabel;
    ui::TMemo* RemarksMemo;
    ui::TButton* LineInfoApplyButton;
    TMessageString* BindingCostExceedsPettyCash;
    ui::TTabSheet* SerialCopyTab;
    ui::TTabSheet* MonographCopyTab;
    ui::TTabSheet* BarcodesTab;
    ui::TStringTree* SerialCopyTree;
    ui::TStringTree* MonographCopyTree;
    ui::TComboBox* SerialStatusCombo;
    ui::TComboBox* MonographStatusCombo;
    TOvelCurrencyEdit* SerialChargeEdit;
    TOvelCurrencyEdit* MonographChargeEdit;
    ui::TButton* SerialApplyButton;
    ui::TButton* MonographApplyButton;
    ui::TButton* AddNoteButton;
    ui::TEdit* BeginBarcodeEdit;
    ui::TEdit* EndBarcodeEdit;
    ui::TButton* AddRangeButton;
    ui::TListBox* BarcodeListBox;
    ui::TButton* RemoveBarcodeButton;
    ui::TEdit* BarcodeEdit;
    ui::TButton* AddBarcodeButton;

private:
    void BuildLineInfoTab();
    void FinishCommand();
    void StatusCommand(int32_t status, int32_t restore, bool printList);
    bool IsCustomerLocation(int32_t location) const;
    static TDecimalAmount ChargeOfEdit(const TOvelCurrencyEdit& edit);
    void TitleTreeKeyDown();

    int32_t ListType = 0;
    int32_t Scope = 0;
    int Mode = kBindingListAddMode;
    std::string ListId;
    int32_t BinderId = 0;
    TPartialPtr<TQelBindingListRecord> ListRecord;
    TPartialPtr<TVendorRecord> Binder;
    std::unique_ptr<TLocationList> Locations;
    // The charge edits' currencies when the program has no shared controller.
    std::unique_ptr<TCurrencyController> ownCurrencies_;
    std::vector<std::string> Barcodes;
    TQelBindingTitleRecord* CurrentTitle = nullptr;
    IQelBindingCostCalculatorPtr CostCalculator;
    std::shared_ptr<IBoundCopyListBuilder> BoundCopies;
    TDecimalAmount EstimatedCost{0, 0};
    TDecimalAmount PendingEstimate{0, 0};
    // Read at the first Apply.
    TDecimalAmount PettyCashLimit{-1, 0};
    bool Closing = false;
    bool Saved = false;
    bool listControls_ = false;
    bool descending_ = false;
};

class TBindingListHelper {
public:
    // Empty, after the server's messages, when none was given.
    static std::string GetNextBindingListId(TConnection* connection);
    // Refuses (nullptr) without an id.
    static TBindingListForm* OpenNewBindingList(TConnection* connection, int32_t listType, int32_t scope,
                                                int32_t binderId);
};

}  // namespace halvex
