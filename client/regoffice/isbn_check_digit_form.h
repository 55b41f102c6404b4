#pragma once
// "ISBN Check Digit Calculator": an industry from the server's ISBN
// configuration and the rest of an ISBN typed with or without hyphens give
// the whole ISBN-13 with its check digit, the typed hyphens kept.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

class TISBNCheckDigitCalculatorForm : public THalvexForm {
public:
    explicit TISBNCheckDigitCalculatorForm(ui::TComponent* owner);

    // The ISBN of an industry code and a typed input; empty with the reason
    // in message (one of the window's three texts) when there is none.
    static std::string CompleteISBN(int industry, bool industryChosen, const std::string& input,
                                    std::string& message);

    void CalculateBtnClick(ui::TObject* sender);
    void ClearBtnClick(ui::TObject* sender);

    ui::TLabel* IndustryLabel = nullptr;
    ui::TComboBox* IndustryCombo = nullptr;
    ui::TLabel* ISBNInputLabel = nullptr;
    ui::TEdit* ISBNInputEdit = nullptr;
    ui::TLabel* ResultLabel = nullptr;
    ui::TEdit* ResultEdit = nullptr;
    ui::TButton* CalculateBtn = nullptr;
    ui::TButton* ClearBtn = nullptr;

protected:
    void BeforeShow() override;

private:
    std::vector<int> industryCodes_;  // by the list's rows
};

// The window's class name for the main window's entry.
void RegisterISBNCheckDigitCalculator();

}  // namespace halvex
