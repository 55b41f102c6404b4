#pragma once
// "Add Purchase Request": one purchase request (a reader suggestion) added,
// viewed, updated or copied. Saves go to "DEFAULT-SELECTION"; a duplicate
// refused by the server may be sent again with the override qualifier when
// the user has the permission. TStatusReasonForm asks for the reason of a
// status change when the library wants one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TFiscalYearManager;
class TMARCRec;
class TMessageString;
class TMsgDispForm;
class TOvelCurrencyComboBox;
class TOvelCurrencyEdit;
class TPurchaseRequestGroups;
class TPurchaseRequestStatuses;
class TShippingMethodManager;
class TSourceOfSelectionList;
class TFrequencyTranslatorModule;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

// The window that lists requests: refreshed after a listed request was saved.
class IPurchaseRequestList {
public:
    virtual ~IPurchaseRequestList() = default;
    virtual void Refresh() = 0;
};

class TStatusReasonForm : public THalvexForm {
public:
    explicit TStatusReasonForm(ui::TComponent* owner);
    const std::string& GetReason() const { return reason_; }
    void SaveButtonClick();

    ui::TLabel* PromptLabel;
    ui::TMemo* ReasonMemo;
    ui::TButton* CancelButton;
    ui::TButton* SaveButton;
    TMessageString* ReasonRequired;

private:
    std::string reason_;
};

class TPurchaseRequestForm : public THalvexForm {
public:
    enum TMode { pmAdd = 0, pmView = 1, pmUpdate = 2 };

    explicit TPurchaseRequestForm(ui::TComponent* owner);
    ~TPurchaseRequestForm() override;

    // A new window on the connection (else the current one) with the record
    // (else a new one), which it then owns; nullptr when it closed at once
    // (no categories for the user).
    static TPurchaseRequestForm* OpenForAdd(TConnection* connection, TPartialPtr<TPurchaseRequestRecord> record,
                                            bool showRepeat);
    // A copy of the listed request; view mode when the user may not update it.
    // The listed record and the window to refresh (may be nullptr) stay their owner's.
    static TPurchaseRequestForm* OpenForUpdate(TPurchaseRequestRecord& record, THalvexForm* management,
                                               TConnection* connection);
    // The same for a request fetched on its own: the window keeps it.
    static TPurchaseRequestForm* OpenFetchedForUpdate(TPartialPtr<TPurchaseRequestRecord> record,
                                                      TConnection* connection);
    // Registers the window for the acquisitions "Add..." action.
    static void RegisterWindow();

    void SetMode(int mode);
    int GetMode() const { return mode_; }
    void LoadFromRecord();
    void SaveToRecord(TPurchaseRequestRecord& record);
    bool Validate();
    // Validates, writes the controls into the working record and sends it.
    void Save();
    TPurchaseRequestRecord& GetWorkingRecord() const { return *record_; }
    bool IsCustomerDatabaseMode() const { return customerMode_; }

    void SaveButtonClick();
    void RepeatButtonClick();
    void SubmitButtonClick();
    void CancelButtonClick();
    void CopyButtonClick();
    void CategoryComboChange();
    void StatusComboChange();
    void ReaderSuggestionStatusComboChange();
    void FiscalYearComboChange();
    void RushOrderCheckBoxClick();
    void PriceCheckboxClick();
    void AnonPatronInfoLabelClick();
    // The requestor's barcode in "Patron Information"; "This command is not
    // available." until the program installs the opener.
    void PatronInformationClick();
    // The acquisitions search command.
    void SearchAcquisitionsClick();
    // A MARC record dropped on the window: its title, numbers and material
    // fill the request, which links to it; the bibliographic fields are then
    // disabled.
    void ApplyMARCRecord(const TMARCRec& record);
    // Leaving the vendor list: the vendor's order currency offered for the
    // price (asked when the price is not 0 and in another currency).
    void VendorComboExit();
    // Material by leader/06 and /07 and the record format (2 CATMARC);
    // current when the type says nothing.
    static int32_t MaterialOfLeader(char recordType, char bibLevel, int recordFormat, int32_t current);
    // Opens "Patron Information" for a barcode; set by the program.
    static void SetPatronWindowOpener(std::function<void(TConnection*, const std::string&)> opener);

    void HandleServerMessage(TXarPDU& pdu) override;
    void LocationChanged() override;

    ui::TPopupMenu* RequestPopupMenu;
    ui::TMenuItem* SearchAcqMenuItem;
    ui::TMenuItem* PatronInformationMenuItem;

    // Top.
    ui::TLabel* BibInErrorLabel;
    ui::TLabel* AnonPatronInfoLabel;
    ui::TCheckBox* EmailCheckBox;
    ui::TCheckBox* HoldCheckBox;
    ui::TCheckBox* MaskedCheckBox;
    ui::TPageControl* Pages;
    // "Default".
    ui::TTabSheet* DefaultPage;
    ui::TLabel* DateCreatedLabel;
    ui::TLabel* DateCreatedValue;
    ui::TLabel* DateModifiedLabel;
    ui::TLabel* DateModifiedValue;
    ui::TLabel* RequestorLabel;
    ui::TLabel* RequestorValue;
    ui::TLabel* StaffCreatorLabel;
    ui::TLabel* StaffCreatorValue;
    ui::TLabel* RequestIdValue;
    ui::TEdit* RequestorBarcodeEdit;
    ui::TComboBox* CategoryCombo;
    ui::TEdit* TitleEdit;
    ui::TEdit* AuthorEdit;
    ui::TEdit* PublisherNameEdit;
    ui::TEdit* PublicationDateEdit;
    ui::TEdit* PublicationPlaceEdit;
    ui::TMemo* NotesMemo;
    ui::TComboBox* VendorCombo;
    ui::TEdit* MusicPubNumEdit;
    ui::TComboBox* SourceOfSelectionCombo;
    ui::TEdit* ISBNEdit;
    ui::TComboBox* MaterialCombo;
    ui::TEdit* ISSNEdit;
    ui::TEdit* QuantityEdit;
    TOvelCurrencyEdit* PriceEdit;
    ui::TCheckBox* PriceCheckBox;
    ui::TLabel* PriceNotSetLabel;
    ui::TComboBox* GroupCombo;
    TOvelCurrencyComboBox* PriceCurrencyCombo;
    ui::TComboBox* LocationCombo;
    ui::TComboBox* FundAccountCombo;
    ui::TComboBox* FiscalYearCombo;
    ui::TLabel* StatusLabel;
    ui::TComboBox* StatusCombo;
    ui::TMemo* RejectionReasonMemo;
    ui::TCheckBox* RushOrderCheckBox;
    ui::TMemo* RushReasonMemo;
    // "Additional Information".
    ui::TTabSheet* AdditionalPage;
    ui::TMemo* AdditionalRemarksMemo;
    ui::TEdit* BranchReferenceEdit;
    ui::TComboBox* ReaderSuggestionStatusCombo;
    ui::TDateTimePicker* NeedByDatePicker;
    // "Qel" (customer database mode only).
    ui::TTabSheet* QelPage;
    ui::TComboBox* TreatmentCombo;
    ui::TComboBox* ShipMethodCombo;
    ui::TComboBox* LanguageCombo;
    ui::TComboBox* QelMaterialTypeCombo;
    ui::TComboBox* CountryCombo;
    ui::TComboBox* FrequencyCombo;
    ui::TEdit* SeriesEdit;
    ui::TEdit* YearOfPublicationEdit;
    ui::TEdit* NumberOfPagesEdit;
    ui::TEdit* SupplierNumberEdit;
    ui::TMemo* IssuesVolumesMemo;
    ui::TMemo* BriefSummaryMemo;
    ui::TCheckBox* SpecialBillCheckBox;
    // Bottom.
    ui::TButton* SubmitButton;
    ui::TButton* SaveButton;
    ui::TButton* RepeatButton;
    ui::TButton* CopyButton;
    ui::TButton* CancelButton;
    ui::TButton* CloseButton;

    TMessageString* UpdateCaption;
    TMessageString* AddCaption;
    TMessageString* ViewCaption;
    TMessageString* TitleRequired;
    TMessageString* NoCategories;
    TMessageString* DuplicateRefused;
    TMessageString* QuantityRequired;
    TMessageString* ISBNAndISSN;
    TMessageString* MaterialRequired;
    TMessageString* BibInError;
    TMessageString* ChangeToVendorCurrency;
    TMessageString* NoCountry;
    TMessageString* NoFrequency;
    TMessageString* NoLanguage;
    TMessageString* SuggestionStatusRefused;
    TMessageString* CategoryRefused;

private:
    std::string Text(TMessageString* message) const;
    void FillLists();
    // The customer database mode's ship method, material type, country,
    // frequency and language lists.
    void FillQelLists(IParameterSource* source);
    void ApplySupplierLayout();
    void SelectById(ui::TComboBox* combo, int32_t id);
    int32_t SelectedId(ui::TComboBox* combo) const;
    void SelectStatusById(int32_t id);
    void SendRecord(bool withOverride);
    void ClearForRepeat();
    TPurchaseRequestPriceRule PriceRule() const;

    int mode_ = pmAdd;
    TPartialPtr<TPurchaseRequestRecord> record_;
    TPartialPtr<TPurchaseRequestRecord> fetched_;  // the listed record when no list holds it
    TPurchaseRequestRecord* listed_ = nullptr;
    THalvexForm* management_ = nullptr;
    bool customerMode_ = false;
    bool supplierMode_ = false;
    int32_t supplierId_ = -1;
    bool repeat_ = false;
    bool closed_ = false;
    int categoryIndex_ = -1;
    int loadedStatusIndex_ = -1;
    int acceptedStatusIndex_ = -1;
    int acceptedSuggestionIndex_ = -1;
    std::unique_ptr<TPurchaseRequestStatuses> statuses_;
    std::unique_ptr<TPurchaseRequestGroups> groups_;
    std::unique_ptr<TSourceOfSelectionList> sources_;
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
    std::unique_ptr<TShippingMethodManager> shippingMethods_;
    // The code text of each Qel material type entry, in list order.
    std::vector<std::string> qelMaterialCodes_;
    // The language code of each language name.
    std::map<std::string, std::string> languageCodes_;
    TFrequencyTranslatorModule* frequencies_ = nullptr;
    TMsgDispForm* messages_ = nullptr;
};

}  // namespace halvex
