#pragma once
// "Search ISBN/ISSN": asks the add-line-items dialog for a standard number.
// OK, or Enter in the edit, keeps the text as the result.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TTAcqzInvoiceSearchISBNISSNForm : public THalvexForm {
public:
    explicit TTAcqzInvoiceSearchISBNISSNForm(ui::TComponent* owner);

    // The text as typed, after OK.
    std::string Result;

    ui::TLabel* ISBNLabel;
    ui::TEdit* ISBNEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

protected:
    void BeforeShow() override;

private:
    void Accept();
};

}  // namespace halvex
