#pragma once
// "Order Line Editor": one line of a purchase order, opened by the order
// window (or the serial renewal window) on its own line object. The window
// shows the line's title, its header values, the split of its cost over
// accounts, its enriched data, enumeration and credits, and never sends
// anything: Save writes the edits into the line and hands back to the
// opener, which saves the order.
//
// Nothing is written into the line before Save has passed its last check:
// the edits wait in the controls (and a few pending values here) and
// ApplyAndClose writes them. The only exception is the notes, which the
// notes window hands over at once; Cancel after a notes change keeps them
// and marks the line changed, and drops everything else.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/po_line_money.h"
#include "client/acqz/orders/window/po_header_defaults.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqzStatuses;
class TConnection;
struct TOrderLineWindowContext;
class TEnrichedValuesFrame;
class TFiscalYearManager;
class TMARCRec;
class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class TSourceOfSelectionList;
class TVendorCustomerAccount;
class TXarAcqzPOAccountList;
class TXarAcqzPOGroupDistList;
class TXarAcqzMultipleLocationList;
class TXarAcqzVolumePartList;
class TXarAcqzPODetail;
class TXarCreditList;
class TXarRecAcqzPO;
class TAPISearch;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TDragObject;
class TEdit;
class TLabel;
class TMemo;
class TPageControl;
class TStringTree;
class TTabSheet;
class TUpDown;
struct TVirtualNode;
}  // namespace ui

class TAcqzPO_DtlForm : public THalvexForm {
public:
    // The order window's modes.
    enum : int { kAdd = 0, kView = 1, kUpdate = 2, kDelete = 3, kRenew = 4, kClosing = 5, kCancel = 6 };

    explicit TAcqzPO_DtlForm(ui::TComponent* owner);
    ~TAcqzPO_DtlForm() override;

    // Set by the opener before OpenLine.
    void SetLimitedUpdate(bool value) { limitedUpdate_ = value; }
    void SetCopiedOrder(bool value) { copiedOrder_ = value; }
    void SetUpdateRefused(bool value) { updateRefused_ = value; }
    // After every Save that closes the window: the cancelled quantity (-1
    // and date 0 outside the cancel mode).
    std::function<void(int32_t quantity, TDateTime date)> OnLineSaved;
    // The claims window cancelled the line.
    std::function<void()> OnLineCancelRequested;
    // The window closed (the opener is enabled again).
    std::function<void()> OnClosed;

    // A new window on the order window's line, owned by the application and
    // freed when it closes; false when it could not open (it has closed).
    static bool OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                   const TOrderLineWindowContext& context);

    // Prepares the window for the line and shows it; false when the lists
    // could not be prepared: the window has closed unseen.
    bool OpenLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode);
    bool IsEditMode() const;
    int GetMode() const { return mode_; }
    static std::string UnitText(const std::string& key);

    // Handlers.
    void DoneBtnClick();
    void CancelBtnClick();
    void NotesBtnClick();
    void ClaimsBtnClick();
    void PriceEditExit(ui::TObject* control);
    void DetailWinControlChange(ui::TObject* control);
    void AddAccountBtnClick();
    void DeleteAccountBtnClick();
    void AccountMCListBoxClick();
    void AccountComboChange();
    void FiscalComboChange();
    void PercentEditExit();
    void AmountEditExit();
    void CancelQuantityChange();
    // "Distribution": the line's distribution groups in the distribution window.
    void DistributionButtonClick();
    // The volume and location pages.
    void ApplyBtnClick();
    void ModifyBtnClick();
    void DeleteBtnClick();
    void SetCheckBoxClick();
    void FromEditChange();
    void AddButtonClick();
    void DeleteButtonClick();
    void LineLocationTreeNewText(ui::TVirtualNode* node, int column, const std::string& text);
    enum class TLocationTotal { ltOrder, ltReceived, ltCancelled };
    void VolumeTotals(bool recompute);
    void CancelVolumeTotals();
    int32_t CancelQuantityOfVolumes() const;
    void LocationTotals(TLocationTotal kind);
    bool HasOpenCopies();
    TXarAcqzVolumePartList* WorkingVolumes() const { return volumes_.get(); }
    TXarAcqzMultipleLocationList* WorkingLocations() const { return places_.get(); }
    bool IsModifyingVolume() const { return volumeModify_; }
    // A record dropped on the bibliographic list; false when refused.
    bool BibInfoListBoxDragDrop(ui::TDragObject& object);
    void LineItemPageControlChange();

    bool ValidateLine();
    // False when a subscription question was answered No.
    bool ApplyAndClose();

    // The money (prices, discounts and the account split).
    void ComputeDiscount();
    void ComputeSurcharge();
    void InitialDiscountAndSurcharge();
    void UpdateTotals(po_line_money::TTotal total);
    void RefreshAccountList();
    void NormalizeAccountSplit();
    bool LoadFiscalYears();
    bool CheckAccounts();
    void RenewalTotals();

    // What the controls hold, as the window reads them.
    int64_t CopiesValue() const;
    TDecimalAmount PriceValue() const;
    TDecimalAmount DiscountValue() const;
    TDecimalAmount SurchargeValue() const;
    po_line_money::TTotal TotalValue() const;
    TXarAcqzPOAccountList* WorkingAccounts() const { return accounts_.get(); }
    bool IsLineChanged() const { return lineChanged_; }
    // The groups chosen in the distribution window, waiting for Save.
    const TXarAcqzPOGroupDistList* PendingGroups() const { return pendingGroups_.get(); }

    // Bibliographic page.
    ui::TPageControl* OuterPages;
    ui::TTabSheet* OrderInfoSheet;
    ui::TTabSheet* BibInfoSheet;
    TMultiColumnListBox* BibInfoListBox;
    ui::TLabel* TitleLabel;
    ui::TPageControl* LineItemPageControl;
    // Header page.
    ui::TTabSheet* HeaderSheet;
    TOvelCurrencyEdit* UnitPriceEdit;
    ui::TLabel* UnitPriceLabel;
    ui::TEdit* CopiesEdit;
    TOvelCurrencyLabel* TotalPriceLabel;
    ui::TComboBox* StatusCombo;
    ui::TComboBox* SubjectCombo;
    ui::TDateTimePicker* DueDateTimePicker;
    ui::TComboBox* ShipToCombo;
    ui::TComboBox* LocationCombo;
    ui::TLabel* CancelQtyLabel;
    ui::TEdit* CancelQtyEdit;
    ui::TUpDown* CancelQtyUpDown;
    ui::TLabel* ReceivedLabel;
    ui::TEdit* ReceivedEdit;
    ui::TEdit* VendorTitleEdit;
    ui::TEdit* BarcodeEdit;
    ui::TComboBox* CollectionCombo;
    ui::TComboBox* SourceCombo;
    ui::TComboBox* MaterialCombo;
    TOvelCurrencyEdit* DiscountEdit;
    TOvelCurrencyEdit* SurchargeEdit;
    ui::TEdit* MusicNumberEdit;
    ui::TLabel* RequestIdCaption;
    ui::TLabel* RequestIdLabel;
    ui::TLabel* BranchReferenceCaption;
    ui::TLabel* BranchReferenceLabel;
    // Renewal page.
    ui::TTabSheet* RenewalSheet;
    TOvelCurrencyEdit* RenewalPriceEdit;
    ui::TEdit* RenewalCopiesEdit;
    TOvelCurrencyLabel* RenewalTotalLabel;
    // Account page.
    ui::TTabSheet* AccountSheet;
    TMultiColumnListBox* AccountMCListBox;
    ui::TComboBox* FiscalCombo;
    ui::TComboBox* AccountCombo;
    ui::TEdit* PercentEdit;
    TOvelCurrencyEdit* AmountEdit;
    ui::TLabel* FundCodeLabel;
    ui::TButton* AddAccountBtn;
    ui::TButton* DeleteAccountBtn;
    // Volume page.
    ui::TTabSheet* VolumeSheet;
    ui::TEdit* VolumeQuantityEdit;
    ui::TLabel* FromLabel;
    ui::TEdit* FromEdit;
    ui::TLabel* ToLabel;
    ui::TEdit* ToEdit;
    ui::TLabel* VolumeUnitPriceLabel;
    TOvelCurrencyEdit* VolumeUnitPriceEdit;
    ui::TCheckBox* SetCheckBox;
    ui::TLabel* VolumeShipToLabel;
    ui::TComboBox* VolumeShipToCombo;
    ui::TLabel* VolumeLocationLabel;
    ui::TComboBox* VolumeLocationCombo;
    ui::TLabel* VolumeCancelQtyLabel;
    ui::TEdit* VolumeCancelQtyEdit;
    ui::TButton* ApplyBtn;
    ui::TStringTree* VolumeTree;
    ui::TButton* DeleteVolumeBtn;
    ui::TButton* ModifyBtn;
    // Locations page.
    ui::TTabSheet* LocationsSheet;
    ui::TLabel* OrderTotalLabel;
    ui::TLabel* ReceivedTotalCaption;
    ui::TLabel* ReceivedTotalLabel;
    ui::TLabel* CanceledTotalCaption;
    ui::TLabel* CanceledTotalLabel;
    ui::TStringTree* LineLocationTree;
    ui::TButton* AddLocationBtn;
    ui::TButton* DeleteLocationBtn;
    // Enriched, enumeration and credits pages.
    ui::TTabSheet* EnrichedSheet;
    TEnrichedValuesFrame* AcqEnrichedValuesFrame;
    ui::TTabSheet* EnumerationSheet;
    ui::TMemo* EnumerationMemo;
    ui::TDateTimePicker* StartPicker;
    ui::TDateTimePicker* EndPicker;
    ui::TDateTimePicker* CancelPicker;
    ui::TLabel* StartDateLabel;
    ui::TLabel* EndDateLabel;
    ui::TLabel* CancelDateLabel;
    ui::TTabSheet* CreditsSheet;
    ui::TStringTree* CreditTree;
    // Buttons.
    ui::TButton* DoneBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* NotesBtn;
    ui::TButton* DistributionButton;

    TMessageString* CannotReLinkBib;
    TMessageString* NoTitleInfo;
    TMessageString* NoAuthorInfo;
    TMessageString* NoIsbn;
    TMessageString* EnrichedData;
    TMessageString* NoAccounts;
    TMessageString* DisabledFYInUse;
    TMessageString* NotesAttached;
    TMessageString* NoNotesAttached;
    TMessageString* EnterValidVolume;
    TMessageString* SetPrice;
    TMessageString* UnitPrice;
    TMessageString* EnterQuantity;
    TMessageString* NoVolumes;
    TMessageString* InvalidPercent;
    TMessageString* InvalidAmount;
    TMessageString* MultiVolume;
    TMessageString* NoValidAccounts;
    TMessageString* NoValidFYs;
    TMessageString* NoMultiLocs;
    TMessageString* MultiLocation;
    TMessageString* CancelExceedsOrdered;
    TMessageString* SubscriptionEndDateWarning;
    TMessageString* SubscriptionCancelDateWarning;
    TMessageString* InvalidCancelQty;
    TMessageString* AccountNotValid;
    TMessageString* Disabled;

protected:
    void BeforeShow() override;
    void LanguageChanged() override;

private:
    bool IsContinuation() const;
    int DistributionMode() const;
    void SetUpDistributionButton();
    void BuildPartPages();
    void SetUpVolumePage();
    void SetUpLocationsPage();
    void ShowVolumeRows();
    void ShowLocationRows();
    bool LocationCellEditable(int column);
    std::string AddressName(int32_t id) const;
    std::string LocationName(int32_t id) const;
    void SplitByDistributionGroups();
    bool LoadLine();
    bool FillLists();
    void FillAddressesAndLocations();
    void SelectLocation();
    void SelectStatus();
    void SetUpOrderTypePages();
    void ApplyControlRules();
    void ShowLineTotal();
    void SearchBibRecord();
    void ShowBibRecord(const TMARCRec& record);
    void ShowNotesCaption();
    void ShowCredits();
    bool FillAccountChoices(int32_t fiscalYear, bool loading);
    void SelectEntry(int index);
    void ApplyAccountChoice();
    void ShowAccountRows();
    void ApplyAmount();
    void MarkChanged();
    bool EnrichedEditable(bool invoiceSide) const;
    TVendorCustomerAccount* FindOrderCustomerAccount() const;
    po_line_money::TChargeRule DiscountRule(bool& found) const;
    po_line_money::TChargeRule SurchargeRule() const;
    TDecimalAmount Base() const;
    void Finish(int32_t quantity, TDateTime date);
    std::string Money(po_line_money::TTotal total) const;

    TXarAcqzPODetail* line_ = nullptr;
    TXarRecAcqzPO* order_ = nullptr;
    int mode_ = kView;
    bool renewal_ = false;
    bool limitedUpdate_ = false;
    bool updateRefused_ = false;
    bool copiedOrder_ = false;
    int32_t location_ = 10000;
    int32_t institution_ = -1;
    int32_t digits_ = 2;
    std::string currency_;
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
    std::unique_ptr<TSourceOfSelectionList> sources_;
    std::unique_ptr<TXarAcqzPOAccountList> accounts_;
    std::unique_ptr<TXarCreditList> credits_;
    std::unique_ptr<TXarAcqzPOGroupDistList> pendingGroups_;
    std::unique_ptr<TXarAcqzVolumePartList> volumes_;
    std::unique_ptr<TXarAcqzMultipleLocationList> places_;
    bool volumeModify_ = false;
    // Whether the volumes were last added at a set price; the line takes it on Save.
    bool setPriceFlag_ = false;
    TDecimalAmount volumeTotal_;
    bool locationsEditable_ = false;
    int32_t pendingGroupCount_ = -1;
    bool distributionChanged_ = false;
    // The distribution mode is off for a line that cannot get groups here.
    bool distributionOff_ = false;
    THeaderChoices shipTo_;
    THeaderChoices locations_;
    THeaderChoices subjects_;
    THeaderChoices collections_;
    THeaderChoices sourceChoices_;
    std::vector<int32_t> statusIds_;
    std::vector<int32_t> fiscalYearIds_;
    std::vector<int32_t> accountIds_;
    int selectedEntry_ = -1;
    int32_t customerAccountFilter_ = -1;
    bool includeDisabled_ = false;
    // Relinked title.
    int32_t bibId_ = -1;
    std::string title_, author_, standardNumber_;
    bool bibRelinked_ = false;
    // Change flags.
    bool lineChanged_ = false;
    bool notesChanged_ = false;
    bool dueDateChanged_ = false;
    bool barcodeChanged_ = false;
    bool copiesChanged_ = false;
    bool priceChanged_ = false;
    bool enumerationChanged_ = false;
    bool startChanged_ = false;
    bool endChanged_ = false;
    bool cancelChanged_ = false;
    bool discountChanged_ = false;
    bool surchargeChanged_ = false;
    // An edit of the account page.
    bool splitChanged_ = false;
    bool loading_ = false;
    bool wired_ = false;
    bool percentTyped_ = false;
    bool amountTyped_ = false;
    bool enrichedShown_ = false;
    bool closed_ = false;
    TDecimalAmount previousPrice_;
    int64_t previousCopies_ = 0;
    TDecimalAmount previousDiscount_;
    TDecimalAmount previousSurcharge_;
    std::unique_ptr<TAPISearch, void (*)(TAPISearch*)> bibSearch_;
};

}  // namespace halvex
