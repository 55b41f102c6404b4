#pragma once
// A demonstration window with each money and number control: a currency
// edit with its currency button, numeric and percent edits, a digits-only
// edit behind a key redirector, a currency label and both currency pickers,
// all on a controller holding the demo library's currencies (EUR the home
// currency, USD and SEK).

#include <memory>

#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/key_redirector.h"
#include "components/numeric_edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::demo {

// The demo server's currency table (general parameter 5).
std::vector<TCurrencyRow> DemoCurrencyRows();

class TCurrencyDemoForm : public ui::TForm {
public:
    explicit TCurrencyDemoForm(ui::TComponent* owner);

    TCurrencyController* Controller;
    TOvelCurrencyEdit* AmountEdit;
    TOvelNumericEdit* QuantityEdit;
    TOvelPercentEdit* DiscountEdit;
    ui::TEdit* BarcodeEdit;
    TOvelCurrencyLabel* AmountLabel;
    TOvelCurrencyComboBox* CurrencyCombo;
    TOvelCurrencyListBox* CurrencyList;
    std::shared_ptr<IKeyRedirector> Redirector;
};

}  // namespace halvex::demo
