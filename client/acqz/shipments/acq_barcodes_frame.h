#pragma once
// The customer's barcode list, placed on the windows that pre-assign item
// barcodes: barcodes added one at a time or as a range of numbers, removed
// one at a time, and the list kept as one text with "," between items
// (Barcodes), which the host windows store in their records.
//
// Barcodes compare by numeric value at any length (leading zeros do not
// count); a range counts in 64 bits and holds at most kMaxBarcodeRange
// barcodes.

#include <string>

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
}  // namespace ui
class TMessageString;

class TAcqBarcodesFrame : public ui::TFrame {
public:
    static constexpr long long kMaxBarcodeRange = 10000;

    explicit TAcqBarcodesFrame(ui::TComponent* owner);

    // The list from the text, split at every "," (empty pieces stay).
    void SetBarcodes(const std::string& text);
    const std::string& Barcodes() const { return barcodes_; }

    // The actions' enabling, as their update events set it.
    void UpdateBarcodeActions();

    ui::TGroupBox* BarcodeListGroupBox;
    ui::TLabel* NewBarcodeLabel;
    ui::TEdit* NewBarcodeEdit;
    ui::TButton* AddBarcodeBtn;
    ui::TGroupBox* AddBarcodesGroupBox;
    ui::TLabel* BeginBarcodeLabel;
    ui::TEdit* BeginBarcodeEdit;
    ui::TLabel* EndBarcodeLabel;
    ui::TEdit* EndBarcodeEdit;
    ui::TButton* AddBarcodeRangeBtn;
    ui::TListBox* BarcodeList;
    ui::TButton* RemoveBarcodeBtn;
    ui::TActionList* BarcodeActions;
    ui::TAction* AddBarcodeAction;
    ui::TAction* AddBarcodeRangeAction;
    ui::TAction* RemoveBarcodeAction;
    TMessageString* ValidBarcodeRange;
    TMessageString* DuplicateBarcode;
    TMessageString* DuplicateBarcodeRange;
    TMessageString* BarcodeRangeTooLarge;

private:
    void AddBarcodeActionExecute();
    void AddBarcodeRangeActionExecute();
    void RemoveBarcodeActionExecute();
    bool IsUniqueBarcode(const std::string& value) const;
    void RebuildBarcodes();
    void ShowFrameError(const std::string& name);

    std::string barcodes_;
};

}  // namespace halvex
