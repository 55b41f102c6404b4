#pragma once
// The two small dialogs before a list window: "Loan/Page Access" chooses
// the library whose loans and pages "Loans/Pages" shows; "Requests Access"
// takes a bib id, holdings id or item barcode for "View Requests" (mode 6)
// or a term for the stack-request search (mode 7, through
// ICircModuleWindows).

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TRadioButton;
}  // namespace ui

class TLocationList;

class TLoanPageAccessForm : public THalvexForm {
public:
    explicit TLoanPageAccessForm(ui::TComponent* owner);
    ~TLoanPageAccessForm() override;

    void FormShow(ui::TObject* sender);
    void OKBtnClick(ui::TObject* sender);
    // The location number of the chosen entry; -1 when none.
    int SelectedLibrary() const;
    // The Loans/Pages window of the library taken by OK; once the dialog has
    // gone when it was modal, so that what the list says comes after it.
    void OpenChosenLibrary();

    ui::TLabel* LocationLabel = nullptr;
    ui::TComboBox* LocationCombo = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    std::unique_ptr<TLocationList> locations_;
    int chosen_ = -1;
};

enum TRequestsAccessMode : int { ramItemRequests = 6, ramStackRequests = 7 };

class TRequestsAccessForm : public THalvexForm {
public:
    explicit TRequestsAccessForm(ui::TComponent* owner);

    void FormShow(ui::TObject* sender);
    void RadioClick(ui::TObject* sender);
    void InputEditChange(ui::TObject* sender);
    // False (the dialog stays open) when the input was refused.
    bool OKBtnClick(ui::TObject* sender);

    int Mode = ramItemRequests;

    ui::TLabel* RequestsAccessMethodLabel = nullptr;
    ui::TEdit* InputEdit = nullptr;
    ui::TRadioButton* AllCopiesRadio = nullptr;
    ui::TRadioButton* HoldingsRadio = nullptr;
    ui::TRadioButton* SpecificCopyRadio = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    std::string Text(const std::string& key) const;
};

// Modal, on connection (the current one when nullptr).
void ShowLoanPageAccess(TConnection* connection = nullptr);
void ShowRequestsAccess(int mode, TConnection* connection = nullptr);

}  // namespace halvex
