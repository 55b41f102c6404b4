#pragma once
// "Process Lost/Damaged Item": the replacement cost of a patron's lost or
// damaged loan, fetched from "DEFAULT-LOST" or "DEFAULT-DAMAGED" by barcode,
// adjusted by staff in edit mode and charged through the lost/damaged
// extended service on the window's own connection.

#include <memory>
#include <string>

#include "client/cat/items/lost_damaged_cost.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

class TOvelCurrencyEdit;
class TOvelPercentEdit;
class TPatronLostDamagedItem;

class TLostDamagedForm : public THalvexForm {
public:
    explicit TLostDamagedForm(ui::TComponent* owner);
    ~TLostDamagedForm() override;

    // Reuses the open window (edit mode off) or makes a new hidden one, and
    // loads the item; the window shows once a record has come.
    static TLostDamagedForm* ProcessItem(TConnection* connection, bool lost, const std::string& barcode);
    static TLostDamagedForm* FindOpenWindow();

    void LoadItem();
    void ComputeReplacementCost();
    std::string BuildNote();
    bool CheckInput();
    void SendRequest();

    void ContinueButtonClick();
    void EditButtonClick();
    void CancelButtonClick();
    void CostFieldExit();
    void AcquisitionDateTimePickerExit();
    void OriginalPurchaseCurrencyComboChange();

    bool IsLost() const { return lost_; }
    const std::string& GetBarcode() const { return barcode_; }
    bool InEditMode() const { return editMode_; }
    TPatronLostDamagedItem* GetRecord() const;
    const TReplacementCost& GetCost() const { return cost_; }
    const std::string& GetNote() const { return note_; }

    ui::TGroupBox* ItemInfoGroup;
    ui::TEdit* TitleEdit;
    ui::TEdit* ItemBarcodeEdit;
    ui::TEdit* ItemClassEdit;
    ui::TEdit* AccessionNumberEdit;
    ui::TEdit* CheckOutDateEdit;
    ui::TEdit* LaminationStatusEdit;
    ui::TEdit* ExchangeRateEdit;
    ui::TEdit* OverdueFinesEdit;
    ui::TGroupBox* ReplacementCostGroup;
    ui::TLabel* InvoiceUnitPriceLabel;
    TOvelCurrencyEdit* InvoiceUnitPriceEdit;
    ui::TLabel* OriginalPurchasePriceLabel;
    TOvelCurrencyEdit* OriginalPurchasePriceEdit;
    ui::TLabel* OriginalPurchaseCurrencyLabel;
    ui::TComboBox* OriginalPurchaseCurrencyCombo;
    TOvelPercentEdit* DepreciationRateEdit;
    TOvelPercentEdit* MaxDepreciationEdit;
    TOvelPercentEdit* SurchargeEdit;
    TOvelCurrencyEdit* BindingCostEdit;
    TOvelCurrencyEdit* LaminationCostEdit;
    ui::TDateTimePicker* AcquisitionDateTimePicker;
    ui::TLabel* SurchargeAmountLabel;
    ui::TLabel* TotalReplacementCostLabel;
    ui::TButton* ContinueButton;
    ui::TButton* EditButton;
    ui::TButton* CancelButton;

private:
    void ShowItem();
    void EnableEditing();
    void Clear();
    // The form's texts through the language table.
    static std::string Text(const char* name, const char* fallback);
    TCurrencyController& Controller();
    std::string Home();

    bool lost_ = false;
    std::string barcode_;
    bool editMode_ = false;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
    TPatronLostDamagedItem* record_ = nullptr;  // the search's
    bool invoicePriceShown_ = false;
    TReplacementCost cost_;
    std::string note_;
    std::unique_ptr<TCurrencyController> ownController_;
};

}  // namespace halvex
