#pragma once
// "Item Information": the one window where a single item is viewed, made,
// edited, saved and deleted. The item lives in a record manager whose
// transitions (new, open, lock, unlock, save, delete, mask) the item
// record's commands turn into server requests over the window's own
// connection; the window only reads the state afterwards. Other modules open
// it through ShowItem, CreateItem, FindItemWindow, InsertItem and ViewItem and
// learn of saves and closing through its events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/item_information/edit_item_status_form.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IMessageReporter;
class IOldItemBarcode;
class TItemClasses;
class TConnection;
class TItemRecord;
class TItemStatus;
class TMARCRec;
class TRecordManager;
class TXarRecord;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListView;
class TMemo;
class TMenuItem;
class TMainMenu;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TStringTree;
class TTabSheet;
}  // namespace ui

// The next barcode of a series of new items: the decimal text plus one,
// keeping its width ("00999" -> "01000", "999" -> "1000"). Empty for a text
// that is empty, not all digits or longer than 50 characters.
std::string IncrementBarcodeText(const std::string& barcode);
// The flag string with "Allow Request" at position 1, "N" at 2 and "Use Loan
// Period" at 3, padded with "N" to three first and, when still shorter than
// 5, one "N" appended.
std::string ItemFlagString(std::string flags, bool allowRequest, bool useLoanPeriod);

class TItemInformationForm : public THalvexForm {
public:
    using TItemEvent = std::function<void(TItemInformationForm* sender, int32_t itemId)>;

    explicit TItemInformationForm(ui::TComponent* owner);
    ~TItemInformationForm() override;

    // The open window of the item ("127" barcode, "128" item id) brought to
    // the front, else a new window viewing it.
    static TItemInformationForm* ShowItem(const std::string& id, const std::string& idType, TConnection* connection,
                                          const TMARCRec* bibRecord, const TMARCRec* holdingsRecord);
    // The same search of the open windows; nullptr when none.
    static TItemInformationForm* FindItemWindow(const std::string& id, const std::string& idType);
    // One line of the Status tab, columns separated by tabs. This window names
    // the stack-request states itself and shows a destination for them and
    // for both transfer states, where the shared formatter shows it for 5700 only.
    static std::string StatusLine(const TItemStatus* status, TConnection* connection);
    // A window for a new item under the record; nullptr (after telling the
    // user) without a connection.
    static TItemInformationForm* CreateItem(const TMARCRec& record, const TItemRecord* templateItem,
                                            TItemEvent onItemSaved, TConnection* connection = nullptr);

    void InsertItem(const std::string& parentId, const std::string& parentType, const std::string& unitsText,
                    const std::vector<std::string>* enumeration, const std::vector<std::string>* chronology,
                    const std::vector<std::string>* enumeration2, const std::vector<std::string>* chronology2,
                    bool freeTextUnits, bool singleItem, int32_t patternLink);
    // Raises "view item: invalid id type supplied" for another id type.
    void ViewItem(const std::string& id, const std::string& idType, const TMARCRec* bibRecord,
                  const TMARCRec* holdingsRecord);
    void UpdateDisplay();

    // The item of the window (made blank on first need).
    TItemRecord& GetItemRecord();
    // The record state (closed 0, open 1, new 2, locked 3).
    int GetState() const;
    std::string GetBarcodeText() const;
    std::string GetItemIdText() const;
    const TMARCRec* GetBibRecord() const { return bibRecord_.get(); }
    const TMARCRec* GetHoldingsRecord() const { return holdingsRecord_.get(); }
    bool IsEditing() const { return editing_; }
    bool IsStatusOnly() const { return statusOnly_; }
    int GetCreationCounter() const { return creationCounter_; }

    // Editing.
    void SetEditing(bool flag);
    void ApplyEditMode();
    void FillLists();
    bool CheckBeforeSave();
    void StoreItemElements();
    void ShowMultipleItemsPanel(bool show);
    bool PrepareNextCopy();
    bool CanClose();

    // Buttons and commands.
    void EditItem();
    void SaveItem();
    void DeleteItem();
    void RefreshItem();
    void CloseBtnClick();
    void AddStatusClick();
    void ModifyStatusClick();
    void DeleteStatusClick();
    void StatusListClick();
    void MaskedClick();
    void LocationChanged();
    void ShelfLocationChanged();
    void OpenItemURL();
    void UpdateMenus();
    void RunMenuCommand(const std::string& name);

    bool CanOutput() override;
    void DoOutput(int command) override;
    void LanguageChanged() override;
    void ConnectionChanged() override;

    TItemEvent OnItemSaved;
    TItemEvent OnItemChanged;
    std::function<void(TItemInformationForm* sender)> OnWindowClosed;

    // Controls.
    ui::TPageControl* ItemPageControl;
    ui::TTabSheet* ItemElementsTabSheet;
    ui::TTabSheet* OtherElementsTabSheet;
    ui::TTabSheet* NotesTabSheet;
    ui::TTabSheet* StatisticsTabSheet;
    ui::TTabSheet* StatusTabSheet;
    ui::TListView* BibInfoGrid;
    ui::TLabel* CopyNotesLabel;
    ui::TLabel* ItemIdLabel;
    // Item Elements.
    ui::TEdit* BarcodeEdit;
    ui::TComboBox* ItemClassCombo;
    ui::TComboBox* LocationCombo;
    ui::TComboBox* ShelfLocationCombo;
    ui::TCheckBox* ShelvingUntilCheckBox;
    ui::TDateTimePicker* ShelvingUntilPicker;
    ui::TComboBox* ReserveItemClassCombo;
    ui::TEdit* CallNumberEdit;
    ui::TEdit* SecondCallNumberEdit;
    ui::TLabel* SecondCallNumberLabel;
    ui::TEdit* CopyEdit;
    ui::TEdit* PiecesEdit;
    ui::TCheckBox* CirculatePiecesCheckBox;
    ui::TEdit* PriceEdit;
    ui::TEdit* URLEdit;
    ui::TCheckBox* AllowRequestCheckBox;
    ui::TRadioButton* UseMatrixRadio;
    ui::TRadioButton* UseLoanPeriodRadio;
    ui::TEdit* LoanPeriodEdit;
    ui::TCheckBox* MaskedCheckBox;
    ui::TCheckBox* FloatsCheckBox;
    ui::TCheckBox* PACCheckBox;
    ui::TComboBox* PACCombo;
    ui::TCheckBox* NonParamCheckBox;
    ui::TComboBox* NonParamCombo;
    ui::TComboBox* CollectionCodeCombo;
    ui::TRadioButton* UnitsNoneRadio;
    ui::TRadioButton* UnitsFreeTextRadio;
    ui::TRadioButton* UnitsEnumRadio;
    ui::TEdit* UnitsEdit;
    ui::TGroupBox* UnitsGroup;
    // Other Elements.
    ui::TEdit* EPNEdit;
    ui::TEdit* AccessionEdit;
    ui::TEdit* AVAccessionEdit;
    ui::TComboBox* BarcodeTypeCombo;
    ui::TComboBox* LaminationCombo;
    ui::TEdit* SourceEdit;
    ui::TLabel* WithdrawalListLabel;
    ui::TLabel* WithdrawalAuthorityLabel;
    ui::TLabel* WithdrawalLocationLabel;
    ui::TLabel* WithdrawalDateLabel;
    ui::TLabel* WithdrawalTypeLabel;
    // Notes.
    ui::TMemo* PublicNotesMemo;
    ui::TMemo* StaffNotesMemo;
    ui::TMemo* CheckOutAlertMemo;
    ui::TMemo* CheckInAlertMemo;
    // Statistics: values by caption ("Circ Count:" ...).
    std::vector<std::pair<std::string, ui::TLabel*>> StatisticsLabels;
    ui::TGroupBox* ASRStatisticsGroup;
    // Status.
    ui::TListView* StatusList;
    ui::TButton* AddStatusBtn;
    ui::TButton* ModifyStatusBtn;
    ui::TButton* DeleteStatusBtn;
    // Multiple items.
    ui::TCheckBox* CreateMultipleCheckBox;
    ui::TPanel* MultipleItemsPanel;
    ui::TCheckBox* IncrementCopyCheckBox;
    ui::TCheckBox* IncrementBarcodeCheckBox;
    ui::TRadioButton* SaveAndRepeatRadio;
    ui::TRadioButton* SaveCopiesRadio;
    ui::TEdit* CopiesCountEdit;
    ui::TLabel* CreatingRecordLabel;
    // Buttons.
    ui::TButton* EditBtn;
    ui::TButton* SaveBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* RefreshBtn;
    ui::TButton* CloseBtn;
    // Menus: entries by caption.
    ui::TMainMenu* MainMenu;
    ui::TMenuItem* ItemMenu;
    ui::TPopupMenu* PopupMenu;
    ui::TMenuItem* FindMenuItem(const std::string& caption, bool popup = false) const;

    // The value a statistics label shows; empty when there is no such label.
    std::string StatisticsText(const std::string& caption) const;

    // Units group: the radio buttons write tag 63 at once; "Edit" opens the
    // units editor for an item under a holdings record with an 853; "Edit
    // Text" makes the formatted units free text.
    ui::TButton* UnitsEditBtn = nullptr;
    ui::TButton* UnitsEditTextBtn = nullptr;
    void ShowUnits();
    void UnitsRadioClick(int type);
    void EnableUnitsActions();
    void EditUnitsClick();
    void EditUnitsText();
    void StoreUnits();
    // The units field shows formatted enumeration and chronology (grey,
    // read-only).
    bool IsFormattedUnits() const { return formattedUnits_; }
    bool HoldingsHas853();

    // Barcode History: one row per old barcode, shown when there is one;
    // a header click sorts by that column, reversing on each click.
    ui::TTabSheet* BarcodeHistoryTabSheet = nullptr;
    ui::TStringTree* BarcodeHistoryTree = nullptr;
    void ShowBarcodeHistory();
    void BarcodeHistoryHeaderClick(int column);

    // Acquisitions: shown when allowed and the item is new, locked or holds
    // order, invoice or price data; written back at save while shown.
    ui::TTabSheet* AcquisitionsTabSheet = nullptr;
    ui::TEdit* PurchaseOrderIdEdit = nullptr;
    ui::TEdit* POLineNumberEdit = nullptr;
    ui::TCheckBox* UseDateCheckBox = nullptr;
    ui::TDateTimePicker* ReceiptDatePicker = nullptr;
    ui::TEdit* InvoiceNumberEdit = nullptr;
    ui::TLabel* VendorLabel = nullptr;
    ui::TComboBox* InvoiceCurrencyCombo = nullptr;
    ui::TLabel* InvoiceUnitPriceLabel = nullptr;
    ui::TLabel* InvoiceUnitDiscountLabel = nullptr;
    ui::TLabel* InvoiceUnitFeeLabel = nullptr;
    ui::TStringTree* InvoiceFeesTree = nullptr;
    ui::TLabel* ReaderSuggestionStatusLabel = nullptr;
    ui::TMemo* RecommendationReasonMemo = nullptr;
    ui::TMemo* AdditionalRemarksMemo = nullptr;
    ui::TLabel* DepreciationRateLabel = nullptr;
    ui::TLabel* MaximumDepreciationLabel = nullptr;
    ui::TLabel* BindingCostLabel = nullptr;
    ui::TLabel* LaminationCostLabel = nullptr;
    ui::TLabel* SurchargeLabel = nullptr;
    ui::TCheckBox* OriginalPriceCheckBox = nullptr;
    ui::TComboBox* OriginalPriceCurrencyCombo = nullptr;
    ui::TEdit* OriginalPriceEdit = nullptr;
    ui::TPopupMenu* AcquisitionsPopup = nullptr;
    ui::TMenuItem* InvoiceMenuItem = nullptr;
    ui::TMenuItem* PurchaseOrderMenuItem = nullptr;
    ui::TMenuItem* VendorMenuItem = nullptr;
    bool HasAcquisitionsData();
    bool AcquisitionsTabWanted();
    void ShowAcquisitions();
    void EnableAcquisitionsFields();
    void StoreAcquisitions();
    // 0 invoice, 1 purchase order, 2 vendor.
    void OpenAcquisitionsWindow(int which);

private:
    class TBibCallback;
    friend class TBibCallback;
    void BuildControls();
    void BuildMenus();
    TRecordManager& Manager();
    void NewManager(TPartialPtr<TItemRecord> record);
    void ReleaseLock();
    void ApplyNewItemDefaults();
    void ShowItemElements();
    void ShowNotes();
    void ShowStatistics();
    void ShowStatuses();
    void ShowBibliographicInformation();
    void LoadBibliographicRecord();
    void LoadHoldingsRecord();
    TPartialPtr<TXarRecord> FetchParentRecord();
    bool IsLastItem();
    bool LocationsAccessible();
    bool IsOut();
    bool IsRequested();
    void SetStatusButtons();
    void RefillItemClasses(int32_t institution);
    void SelectNumbered(ui::TComboBox* combo, std::vector<int32_t>& numbers, int32_t number, const std::string& name);
    bool SaveTransition();
    void SaveCopies();
    void SaveAndRepeat();
    bool StartNextItem();
    void Focus(ui::TControl* control);
    bool ItemElementsEnabled() const;

    std::unique_ptr<TRecordManager> manager_;
    std::shared_ptr<IMessageReporter> messages_;
    TPartialPtr<TMARCRec> bibRecord_;
    TPartialPtr<TMARCRec> holdingsRecord_;
    TPartialPtr<TItemRecord> templateItem_;
    bool editing_ = false;
    bool statusOnly_ = false;
    bool listsFilled_ = false;
    int callNumberMode_ = 2;
    int32_t locationInstitution_ = -1;
    int creationCounter_ = 0;
    bool ignoreBarcodeValidation_ = false;
    bool multiplePanelShown_ = false;
    std::unique_ptr<TItemClasses> itemClasses_;
    // What the list entries stand for, in list order.
    std::vector<int32_t> itemClassCodes_, locationNumbers_, shelfNumbers_, pacCodes_, nonParamNumbers_,
        collectionCodes_;
    std::vector<ui::TMenuItem*> menuItems_, popupItems_;
    // Units group.
    std::string FormattedUnits(const TMARCRec* record);
    void SetUnitsDisplay(bool formatted, bool enabled);
    bool formattedUnits_ = false;
    bool showingUnits_ = false;
    void BuildBarcodeHistory();
    std::vector<std::shared_ptr<IOldItemBarcode>> oldBarcodes_;
    int historySortColumn_ = -1;
    bool historyDescending_ = false;
    void BuildAcquisitions();
    std::vector<std::pair<std::string, std::string>> feeTexts_;
};

}  // namespace halvex
