#pragma once
// The choice windows of a duplicate barcode: "Duplicate Patron" and
// "Duplicate Item Barcodes" list the candidates the server sent; OK gives
// the focused candidate's identifier, Cancel declines.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TListView;
}  // namespace ui

class TDuplicateBarcodeRecord;

class TDuplicateChoiceForm : public THalvexForm {
public:
    // The record stays the caller's; the list is filled at once.
    void SetRecord(TDuplicateBarcodeRecord* record);
    const std::string& GetChosenIdentifier() const { return chosen_; }
    void OkButtonClick();
    void UpdateOkButton();

    ui::TLabel* InstructionLabel;
    ui::TListView* CandidateList;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;

protected:
    TDuplicateChoiceForm(ui::TComponent* owner, const char* name, const char* caption, const char* instruction,
                         const char* selectMessage);
    virtual void FillList(TDuplicateBarcodeRecord& record) = 0;
    virtual std::string IdentifierAt(int row) = 0;

    TDuplicateBarcodeRecord* record_ = nullptr;

private:
    std::string selectMessage_;
    std::string chosen_;
};

// "Duplicate Patron": name and institution of each patron.
class TDuplicateBarcodeForm : public TDuplicateChoiceForm {
public:
    explicit TDuplicateBarcodeForm(ui::TComponent* owner);

protected:
    void FillList(TDuplicateBarcodeRecord& record) override;
    std::string IdentifierAt(int row) override;
};

// "Duplicate Item Barcodes": title, call number and institution of each
// item, one row per candidate.
class TDuplicateItemForm : public TDuplicateChoiceForm {
public:
    explicit TDuplicateItemForm(ui::TComponent* owner);

protected:
    void FillList(TDuplicateBarcodeRecord& record) override;
    std::string IdentifierAt(int row) override;
};

}  // namespace halvex
