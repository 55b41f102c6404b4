#pragma once
// "Batch Item Editor": changes or deletes many items in one run. The user
// lists barcodes (typed, from a ".mie" file or from a saved withdrawal
// list), fills in only the elements that are to change, queues status
// changes, and presses Save or Delete. Each item goes through its own batch
// record manager over the window's connection; items that cannot be opened
// are listed in the run's Messages window, failed status changes and last
// serviceable copies in "ItemStatuses.txt". One such window at a time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/batch_item_editor_fields.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/status_command.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TOvelCurrencyEdit;

namespace ui {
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
class TRadioButton;
class TTabSheet;
}  // namespace ui

class TBatchItemRecordManager;
class TItemRecord;
class TItemStatusReportBuilder;
class TMsgDispForm;
class IMessageReporter;

class TBatchItemEditorForm : public THalvexForm {
public:
    // Without a connection the user is told "You must open a connection
    // first" and the window closes.
    TBatchItemEditorForm(ui::TComponent* owner, TConnection* connection);
    ~TBatchItemEditorForm() override;

    // The open window brought to the front, else a new one on the connection, shown.
    static TBatchItemEditorForm* Open(TConnection* connection);
    static TBatchItemEditorForm* FindOpen();
    // The saved-list window's hand-over of a withdrawal list to the open
    // editor (withdrawal barcodes, list name, withdrawal type, then
    // ProcessWithdrawalsButtonClick); false when no editor is open.
    static bool StartWithdrawal(const std::vector<std::string>& barcodes, const std::string& listName,
                                const std::string& withdrawalType);

    void ConnectionChanged() override;
    void LoadLists();
    void ResetControls();
    void UpdateShelvingUntilControls();
    void UpdateWithdrawalControls();

    void SaveItems();
    // Whether the user confirmed.
    bool DeleteItems();
    void SaveButtonClick();
    void DeleteButtonClick();
    void ProcessWithdrawalsButtonClick();
    void LoadIdsFromFile(const std::string& path);
    void LoadIdsFromFileButtonClick();
    void ClearButtonClick();
    void AddBarcodeFromEdit();
    void OpenItemURL();
    void QueueAddStatus();
    void QueueModifyStatus();
    void QueueDeleteStatus();
    void RemoveSelectedCommands();
    void NotesMemoExit(int note);

    // The values of the element controls as a run takes them.
    TBatchItemFieldValues CollectFieldValues() const;

    // Written by the saved-list window before ProcessWithdrawalsButtonClick.
    std::vector<std::string> WithdrawalBarcodes;
    std::string SavedListName;
    std::string WithdrawalType;

    bool InWithdrawalMode() const { return withdrawalMode_; }
    int GetCallNumberMode() const { return callNumberMode_; }
    const TStatusQueue& GetQueue() const { return queue_; }
    TItemStatusReportBuilder& GetReportBuilder() const { return *report_; }
    // The Messages window of the last run (owned by the application; nullptr before).
    TMsgDispForm* GetRunMessages() const { return runMessages_; }
    // The hidden Messages window made with the window, the sink of its own
    // item lookups: kept hidden on purpose, never an open window to hand
    // out, and freed with the window (or by Window > Close All Messages:
    // nullptr then).
    TMsgDispForm* GetMessageSink() const;
    std::vector<std::string> GetBarcodes() const;

    // Opens the saved-list window for withdrawal lists; installed by the program.
    static std::function<void()> OnLoadFromList;

    // The window's messages by name, translated.
    static std::string Message(const std::string& name);

    ui::TPageControl* PageControl;
    ui::TTabSheet* ItemElementsSheet;
    ui::TTabSheet* StatusesSheet;
    ui::TTabSheet* NotesSheet;
    // Item Elements.
    ui::TGroupBox* ItemInfoGroup;
    ui::TComboBox* ItemClassCombo;
    ui::TComboBox* ReservesItemClassCombo;
    ui::TComboBox* LocationCombo;
    ui::TComboBox* ShelfLocationCombo;
    ui::TEdit* PiecesEdit;
    TOvelCurrencyEdit* PriceEdit;
    ui::TEdit* ItemURLEdit;
    ui::TComboBox* CollectionCodeCombo;
    ui::TCheckBox* UntilCheckBox;
    ui::TDateTimePicker* UntilPicker;
    ui::TCheckBox* RemoveUntilCheckBox;
    ui::TGroupBox* CallNumberGroup;
    ui::TEdit* CopyEdit;
    ui::TEdit* CallNumberEdit;
    ui::TEdit* UnitsEdit;
    ui::TEdit* SecondCallNumberEdit;
    ui::TGroupBox* CircRulesGroup;
    ui::TRadioButton* UseMatrixRadio;
    ui::TRadioButton* UseLoanPeriodRadio;
    ui::TEdit* LoanPeriodEdit;
    ui::TCheckBox* AllowRequestCheckBox;
    ui::TGroupBox* PACGroup;
    ui::TCheckBox* PACCodeCheckBox;
    ui::TComboBox* PACCodeCombo;
    ui::TGroupBox* MaskGroup;
    ui::TCheckBox* ApplyMaskCheckBox;
    ui::TCheckBox* MaskCheckBox;
    ui::TGroupBox* BarcodesGroup;
    ui::TLabel* SavedListNameLabel;
    ui::TLabel* SavedListNameValue;
    ui::TLabel* ItemBarcodeLabel;
    ui::TEdit* ItemIdEdit;
    ui::TLabel* ItemIdsLabel;
    ui::TListBox* ItemIdsListBox;
    ui::TButton* LoadFromFileButton;
    ui::TButton* ClearButton;
    ui::TButton* LoadFromListButton;
    ui::TButton* NeverVisibleButton;
    // Statuses.
    ui::TComboBox* AddStatusCombo;
    ui::TComboBox* AddLocationCombo;
    ui::TButton* AddStatusButton;
    ui::TComboBox* ModifyStatusCombo;
    ui::TComboBox* ModifyLocationCombo;
    ui::TButton* ModifyStatusButton;
    ui::TCheckBox* ModifyLatestCheckBox;
    ui::TComboBox* DeleteStatusCombo;
    ui::TButton* DeleteStatusButton;
    ui::TCheckBox* DeleteLatestCheckBox;
    ui::TListBox* QueueListBox;
    ui::TButton* DeleteCommandButton;
    // Notes.
    ui::TGroupBox* NotesGroup;
    ui::TMemo* NoteMemos[4];
    ui::TCheckBox* NoteDeleteBoxes[4];
    // Below.
    ui::TCheckBox* NotifyCheckBox;
    ui::TLabel* NotifyLabel;
    ui::TButton* SaveButton;
    ui::TButton* DeleteButton;
    ui::TButton* CloseButton;
    ui::TLabel* ProgressLabel;

private:
    void BuildControls();
    void FormCreate();
    void LocationChosen();
    void ApplyStatusCommands(TItemRecord& item);
    void ReportUnserviceable(const std::string& action, TItemRecord& item);
    void ShowLastServiceableNotice(const std::string& action);
    bool CheckPACCode();
    bool CheckPiecesAndPrice();
    void RefreshQueueDisplay();
    bool CanQueueCommand(int32_t status, int32_t location, const ui::TComboBox* locationCombo);
    void NewItemManager(const std::string& barcode, const std::shared_ptr<IMessageReporter>& reporter, bool notify);
    void FinishRun(IMessageReporter& reporter);
    TMsgDispForm* NewRunMessages();
    void SetProgress(int done, int count);
    std::string StatusNameOf(int32_t code) const;
    std::string LocationNameOf(int32_t number) const;
    int32_t ChosenStatus(const ui::TComboBox* combo) const;
    int32_t ChosenLocation(const ui::TComboBox* combo) const;
    void SetEditingEnabled(bool enabled);

    IItemStatusNamesPtr names_;
    std::shared_ptr<TItemStatusReportBuilder> report_;
    TStatusCommandsManager admission_;
    TStatusQueue queue_;
    std::unique_ptr<TBatchItemRecordManager> current_;
    int callNumberMode_ = 2;
    bool lastServiceable_ = false;
    bool withdrawalMode_ = false;
    bool closing_ = false;
    TMsgDispForm* runMessages_ = nullptr;
    TMsgDispForm* sink_ = nullptr;
    // The statuses this run appended to the item being saved.
    std::vector<const void*> appended_;

    std::unique_ptr<TItemClasses> itemClasses_;
    std::unique_ptr<TPACCodeList> pacCodes_;
    std::unique_ptr<TCollectionCodeList> collectionCodes_;
    std::vector<int32_t> itemClassCodes_, reserveClassCodes_, locationNumbers_, pacCodeNumbers_,
        collectionCodeNumbers_;
    std::vector<std::pair<std::string, int32_t>> statuses_;
};

}  // namespace halvex
