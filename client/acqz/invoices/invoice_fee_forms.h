#pragma once
// The fees of one invoice line or of the whole invoice: the fee list
// ("Line Fees", "Invoice Fees") edits a copy that the invoice window takes
// after Save, and the fee dialog edits one fee of it. A fee read from the
// server and deleted stays in the copy marked deleted; one inserted since
// the list was loaded goes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TAbstractHalvexGrid;
class THalvexGrid;
class TMessageString;
class TOvelCurrencyEdit;
class TXarAcqzFeeList;
class TXarAcqzFeeRecord;
class TXarAcqzInvoiceLineItem;
class TXarRecAcqzInvoice;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

class TAcqzFeeListForm : public THalvexForm {
public:
    // The connection is the opening invoice window's (IAcqzInvoiceWindow).
    explicit TAcqzFeeListForm(ui::TComponent* owner);
    ~TAcqzFeeListForm() override;

    void LoadLineFees(const TXarAcqzInvoiceLineItem& line, int32_t institution);
    void LoadInvoiceFees(TXarRecAcqzInvoice& invoice, int32_t institution);
    void SetEditable(bool editable);

    // A fee type is free for the fee when no other shown fee has it.
    bool IsFeeTypeFree(int32_t feeId, const TXarAcqzFeeRecord* fee) const;
    std::string CellText(int col, int row) const;

    // 1 line fees, 0 invoice fees, -1 before loading.
    int32_t FeeScope = -1;
    std::unique_ptr<TXarAcqzFeeList> FeeCopy;
    std::vector<TXarAcqzFeeRecord*> Rows;

    THalvexGrid* FeeHalvexGrid;
    ui::TButton* InsertButton;
    ui::TButton* EditButton;
    ui::TButton* DeleteButton;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* NoSAPCode;

private:
    void Load(const TXarAcqzFeeList* fees, int32_t institution, const std::string& currency, int32_t scale);
    void ShowRows();
    void EditFee(bool insert);
    void DeleteFee();

    IParameterSource* connection_ = nullptr;
    int32_t institution_ = -1;
    std::string currency_ = "USD";
    int32_t scale_ = 2;
    bool sapEnabled_ = false;
    IListPtr feeTypes_;
    IListPtr sapCodes_;
};

class TAcqzInvoiceFeeForm : public THalvexForm {
public:
    // The owner is the fee list that asks whether a type is free.
    explicit TAcqzInvoiceFeeForm(ui::TComponent* owner);
    ~TAcqzInvoiceFeeForm() override;

    void LoadFee(TXarAcqzFeeRecord& fee, int32_t feeScope, int32_t institution, bool isNew,
                 IParameterSource* connection);
    // The chosen type (-1 none).
    int32_t GetSelectedFeeType() const;

    ui::TLabel* FeeTypeLabel;
    ui::TComboBox* FeeTypeCombo;
    ui::TLabel* AmountLabel;
    TOvelCurrencyEdit* AmountEdit;
    ui::TLabel* FeeSAPLabel;
    ui::TComboBox* FeeSAPCombo;
    ui::TButton* PostButton;
    ui::TButton* CancelButton;
    TMessageString* InvoiceFeeType;

private:
    void PostButtonClick();

    TXarAcqzFeeRecord* fee_ = nullptr;
    bool sapHidden_ = false;
};

}  // namespace halvex
