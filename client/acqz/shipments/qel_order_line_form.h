#pragma once
// "Order Line Editor - Qel": the customer database mode's order line. The
// order window opens it on its own line object; the window spreads the
// line's copies over participant locations (each with the account, shipping
// method and treatment the server assigns it), keeps the accounts the
// entries make, and writes everything into the line only when Save has
// passed its checks. Cancel leaves the line as it was (changed notes only
// are kept, and the order window is told).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/shipments/qel_order_line_money.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

class TAPISearch;
class TAcqBarcodesFrame;
class TAcqzStatuses;
class TEnrichedValuesFrame;
class TConnection;
class TMARCRec;
class TMessageString;
class TMultiColumnListBox;
class TOvelCurrencyEdit;
class TOvelCurrencyLabel;
class TShippingMethodManager;
class TXarAcqzAttachedNotes;
class TXarAcqzMultipleLocationList;
class TXarAcqzPOAccountList;
class TXarAcqzPODetail;
class TXarAcqzVolumePartList;
class TXarAcqzVolumeRecord;
class TXarRecAcqzPO;
struct TOrderLineWindowContext;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TMemo;
class TPageControl;
class TStringTree;
class TTabSheet;
class TDragObject;
struct TVirtualNode;
}  // namespace ui

class TAcqzPO_Dtl_QelForm : public THalvexForm {
public:
    // The order window's modes and order types.
    enum : int { kAdd = 0, kView = 1, kUpdate = 2, kDelete = 3, kRenew = 4, kClosing = 5, kCancel = 6 };
    enum : int { kMonograph = 0, kSerial = 1, kMultiVolume = 5 };
    // The location table's columns.
    enum : int { lcLocation = 0, lcShipMethod, lcTreatment, lcOrdered, lcReceived, lcCancelled };

    explicit TAcqzPO_Dtl_QelForm(ui::TComponent* owner);
    ~TAcqzPO_Dtl_QelForm() override;

    // A new window on the order window's line, owned by the application and
    // freed when it closes; false when it could not open (it has closed).
    static bool OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                   const TOrderLineWindowContext& context);

    // Loads the line and shows the window; false when it closed instead (no
    // fiscal year for the line).
    bool ShowOrderLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode);
    void SetLimitedUpdate(bool value) { limitedUpdate_ = value; }
    // The opener asks for the disabled-fiscal-year check whatever the mode
    // (a copied order's accounts may be of years closed since).
    void SetFiscalYearCheck(bool value) { fiscalYearCheck_ = value; }
    bool IsEditMode() const;
    int GetMode() const { return mode_; }

    std::function<void(int32_t quantity, TDateTime date)> OnLineSaved;
    std::function<void()> OnClosed;
    // The Claims window reported back: the order window saves in its cancel
    // mode.
    std::function<void()> OnLineCancelRequested;
    // A Serial line's cancel left unchanged with copies received: the order
    // window cancels it by its issues.
    std::function<void()> OnSerialCancelMarked;

    // Handlers.
    void DoneBtnClick();
    void CancelBtnClick();
    void ClaimsBtnClick();
    void NotesBtnClick();
    // A record dropped on the Bibliographic Information list relinks the
    // line to it on Save; false when refused.
    bool BibInfoListBoxDragDrop(ui::TDragObject& object);
    void PriceEditExit();
    void StatusComboChange();
    void AddButtonClick();
    void DeleteButtonClick();
    void DistributeButtonClick();
    void ApplyDistributionBtnClick();
    void LineLocationTreeClick();
    void LineLocationTreeNewText(ui::TVirtualNode* node, int column, const std::string& text);
    void FiscalYearComboChange();
    void PublisherBoundCheckBoxClick();
    void LineItemPageControlChange();
    // The volume tab.
    void FromEditChange();
    void SetCheckBoxClick();
    void ApplyBtnClick();
    void DeleteBtnClick();
    void ModifyBtnClick();
    void ViewBtnClick();
    void VolLocationComboChange();
    void MVFiscalYearComboChange();

    // What the window holds until Save.
    TXarAcqzMultipleLocationList* WorkingLocations() const { return places_.get(); }
    TXarAcqzPOAccountList* WorkingAccounts() const { return accounts_.get(); }
    int32_t CancelledTotal() const { return cancelledTotal_; }
    TXarAcqzVolumePartList* WorkingVolumes() const { return volumes_.get(); }

    ui::TPageControl* OuterPages;
    ui::TTabSheet* OrderInfoSheet;
    ui::TTabSheet* BibInfoSheet;
    ui::TLabel* TitleLabel;
    ui::TPageControl* LineItemPageControl;
    ui::TTabSheet* VolumeSheet;
    ui::TTabSheet* HeaderSheet;
    ui::TTabSheet* LocationsSheet;
    ui::TTabSheet* EnrichedSheet;
    ui::TTabSheet* AccountSheet;
    ui::TTabSheet* EnumerationSheet;
    ui::TTabSheet* RenewalSheet;
    ui::TTabSheet* BarcodesSheet;
    // Header.
    TOvelCurrencyEdit* UnitPriceEdit;
    ui::TComboBox* SubjectCombo;
    ui::TComboBox* CollectionCombo;
    ui::TComboBox* SourceCombo;
    ui::TComboBox* MaterialCombo;
    ui::TComboBox* StatusCombo;
    ui::TDateTimePicker* DueDateTimePicker;
    TOvelCurrencyLabel* TotalPriceLabel;
    ui::TEdit* CopiesEdit;
    ui::TEdit* VendorTitleEdit;
    ui::TEdit* RequestorBarcodeEdit;
    TOvelCurrencyEdit* DiscountEdit;
    TOvelCurrencyEdit* SurchargeEdit;
    ui::TEdit* MusicNumberEdit;
    ui::TCheckBox* PublisherBoundCheckBox;
    ui::TStringTree* CreditTree;
    // Locations.
    ui::TLabel* OrderTotalLabel;
    ui::TLabel* ReceivedTotalLabel;
    ui::TLabel* CanceledTotalLabel;
    ui::TStringTree* LineLocationTree;
    ui::TButton* AddButton;
    ui::TButton* DeleteButton;
    ui::TButton* DistributeButton;
    ui::TMemo* LocationNotesMemo;
    ui::TComboBox* FiscalYearCombo;
    ui::TComboBox* QelAccountCombo;
    ui::TButton* ApplyDistributionBtn;
    ui::TCheckBox* DirectShipmentCheckBox;
    // Account Information.
    ui::TStringTree* AccountSummaryTree;
    // Enumeration.
    ui::TMemo* EnumerationMemo;
    ui::TEdit* IssuesToBindEdit;
    ui::TEdit* ExpectedIssuesEdit;
    ui::TDateTimePicker* StartDateTimePicker;
    ui::TDateTimePicker* EndDateTimePicker;
    ui::TDateTimePicker* CancelDateTimePicker;
    ui::TLabel* StartDateText;
    ui::TLabel* EndDateText;
    ui::TLabel* CancelDateText;
    // Renewal.
    TOvelCurrencyEdit* RenewalPriceEdit;
    ui::TEdit* RenewalCopiesEdit;
    TOvelCurrencyLabel* RenewalTotalLabel;
    TAcqBarcodesFrame* AcqBarcodesFrame;
    TEnrichedValuesFrame* AcqEnrichedValuesFrame;
    ui::TStringTree* VolumeTree;
    ui::TEdit* VolQuantityEdit;
    ui::TEdit* FromEdit;
    ui::TLabel* ToLabel;
    ui::TEdit* ToEdit;
    ui::TLabel* VolPriceLabel;
    ui::TCheckBox* SetCheckBox;
    TOvelCurrencyEdit* VolPriceEdit;
    ui::TComboBox* VolShipMethodCombo;
    ui::TComboBox* VolLocationCombo;
    ui::TComboBox* VolTreatmentCombo;
    ui::TMemo* VolNotesMemo;
    ui::TComboBox* MVFiscalYearCombo;
    ui::TComboBox* MVAccountCombo;
    ui::TButton* VolDistributeButton;
    ui::TCheckBox* VolDirectShipmentCheckBox;
    ui::TLabel* VolCancelQtyLabel;
    ui::TEdit* VolCancelQtyEdit;
    ui::TButton* ApplyBtn;
    ui::TButton* VolDeleteBtn;
    ui::TButton* ModifyBtn;
    ui::TButton* ViewBtn;
    TMultiColumnListBox* BibInfoListBox;
    // Buttons.
    ui::TButton* DoneBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* NotesBtn;

protected:
    void BeforeShow() override;

private:
    bool IsContinuation() const;
    bool LoadLine();
    bool ListFiscalYears();
    void ListAccounts();
    void ListAccountsOf(ui::TComboBox* years, ui::TComboBox* accounts, std::vector<int32_t>& ids);
    void ApplyVolumeModeRules();
    void EnableVolumeEntry(bool enabled);
    void ShowVolumeRows();
    void LoadFocusedVolume(bool editing);
    void SelectVolumeAccount(int32_t account);
    bool VolumeChecks();
    bool AddVolumeRange();
    bool ModifyFocusedVolume();
    void FillVolume(TXarAcqzVolumeRecord& part);
    void VolumeTotals(bool discountRule);
    void RebuildVolumeAccounts();
    void VolumeCancelSplit();
    void VolumeCancelledTotal();
    void ResetVolumeEntry();
    void DistributeVolumes();
    int FocusedVolume() const;
    std::vector<qel_line_money::TVolume> Volumes() const;
    void ApplyModeRules();
    void FillLocationNames();
    void FillCodeCombos();
    void SelectCodeCombos();
    void ShowLocationRows();
    void OrderTotal();
    void CancelledTotalRefresh();
    void ProposeCancel();
    void AssignAccountOfRow(int index);
    void Redistribute(bool forced);
    void RecomputeAmounts();
    void ShowAccountRows();
    void ShowTotalPrice();
    void RunChargeRules();
    bool DiscountCheck();
    bool Validate();
    bool EnrichedEditable(bool invoiceSide) const;
    void RenewalTotals();
    bool SerialChecks();
    bool DuplicateCheck();
    void LoadEnumeration();
    void ShowNotesCaption();
    void SearchBibRecord();
    void ShowBibRecord(const TMARCRec& record);
    void Commit();
    void CommitHeader(bool serialUnchanged);
    void CommitCharges(bool serialUnchanged);
    void Finish(int32_t quantity, TDateTime date);
    void Refuse(const char* key, ui::TTabSheet* sheet, ui::TControl* focus);
    std::string Text(const char* key) const;
    int FocusedRow() const;
    std::vector<qel_line_money::TPlace> Places() const;
    void TakeShares(const std::vector<qel_line_money::TShare>& shares, TXarAcqzPOAccountList& into) const;
    int64_t Copies() const;
    int64_t ExpectedIssues() const;
    TDecimalAmount Price() const;
    TDecimalAmount DiscountPerUnit() const;
    TDecimalAmount SurchargePerUnit() const;
    TDecimalAmount UnitCost() const;
    std::string LocationName(int32_t id) const;

    TXarAcqzPODetail* line_ = nullptr;
    TXarRecAcqzPO* order_ = nullptr;
    int mode_ = kView;
    bool renewal_ = false;
    bool limitedUpdate_ = false;
    bool fiscalYearCheck_ = false;
    int32_t location_ = 10000;
    int32_t institution_ = -1;
    int32_t digits_ = 2;
    std::string currency_;
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::unique_ptr<TShippingMethodManager> shipMethods_;
    std::unique_ptr<TXarAcqzPOAccountList> accounts_;
    std::unique_ptr<TXarAcqzPOAccountList> loadedAccounts_;
    std::unique_ptr<TXarAcqzPOAccountList> cancelledAccounts_;
    std::unique_ptr<TXarAcqzMultipleLocationList> places_;
    std::vector<int32_t> statusIds_;
    std::vector<int32_t> fiscalYearIds_;
    std::vector<int32_t> accountIds_;
    std::vector<int32_t> volAccountIds_;
    std::vector<int32_t> subjectIds_;
    std::vector<int32_t> collectionIds_;
    std::vector<int32_t> sourceIds_;
    std::unique_ptr<TXarAcqzVolumePartList> volumes_;
    TDecimalAmount volumeSubtotal_;
    bool modifying_ = false;
    bool setPrice_ = false;
    std::vector<int32_t> locationIds_;
    std::vector<std::string> locationNames_;
    std::vector<std::string> shipMethodNames_;
    std::vector<std::string> treatmentNames_;
    int32_t currentLocation_ = -1;
    int32_t cancelledTotal_ = 0;
    TDecimalAmount discountTotal_;
    TDecimalAmount surchargeTotal_;
    TDecimalAmount previousPrice_;
    std::string barcodes_;
    bool modified_ = false;
    bool notesChanged_ = false;
    bool enrichedShown_ = false;
    bool loading_ = false;
    bool closed_ = false;
    // The entries as the window showed them first, for the duplicate check.
    std::unique_ptr<TXarAcqzMultipleLocationList> shownPlaces_;
    std::unique_ptr<TXarAcqzVolumePartList> shownVolumes_;
    // A Serial line's cancel quantities as loaded in Cancel mode.
    std::vector<int32_t> loadedCancels_;
    std::unique_ptr<TAPISearch, void (*)(TAPISearch*)> bibSearch_;
    bool relinked_ = false;
    po_line_editor::TRelinkedTitle relink_;
};

}  // namespace halvex
