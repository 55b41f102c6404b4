/*
 * Builds one form of money and number controls around a single currency controller, which is
 * loaded with a fixed set of rows before any control is attached to it. After construction
 * everything runs through handlers: picking a currency in the combo sets the amount edit's code,
 * and a change in the amount edit copies its code and value to the label. A separate key filter
 * guards the barcode edit.
 */
#include "components/demo/currency_demo.h"

namespace halvex::demo {

std::vector<TCurrencyRow> DemoCurrencyRows()
{
    // The initialisers follow TCurrencyRow's field order, so the lambda's parameters land out of
    // sequence among literals that are the same for every currency.
    const auto row = [](const char* code, int value, int scale, const char* description, const char* symbol,
                        const char* decimal, int order, const char* thousands, int home, int altValue,
                        int altScale) {
        return TCurrencyRow{std::string(code),     std::int64_t{value},    std::int64_t{scale},
                            std::string(description), std::string(symbol), std::int64_t{2},
                            std::string(decimal),  std::int64_t{3},        std::int64_t{1},
                            std::int64_t{order},   std::int64_t{1},        std::string(thousands),
                            std::int64_t{home},    std::int64_t{altValue}, std::int64_t{altScale}};
    };
    // Each rate is an integer with a decimal scale: 92 with scale 2 is 0.92, and 88 with scale 3
    // is 0.088, so 12,50 kr comes to 1,10 €. Only EUR has the home flag set.
    return {row("EUR", 1, 0, "Euro", "€", ",", 3, ".", 1, 1, 0),
            row("USD", 92, 2, "US dollar", "$", ".", 0, ",", 0, 90, 2),
            row("SEK", 88, 3, "Swedish krona", "kr", ",", 3, ".", 0, 88, 3)};
}

TCurrencyDemoForm::TCurrencyDemoForm(ui::TComponent* owner) : ui::TForm(owner)
{
    SetName("CurrencyDemoForm");
    SetCaption("Currency Demo");
    Controller = new TCurrencyController(this);
    Controller->SetName("Controller");
    Controller->SetHomeCurrencyLabel("Home Currency Value:");
    Controller->LoadFormats(DemoCurrencyRows());

    // The form owns the labels. A null focus leaves the label without a target control, as in the
    // last two rows.
    const auto label = [this](const char* name, const char* caption, ui::TControl* focus) {
        auto* l = new ui::TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        if (focus) l->SetFocusControl(focus);
        return l;
    };
    AmountEdit = new TOvelCurrencyEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountEdit->SetShowButton(true);
    AmountEdit->SetController(Controller);
    QuantityEdit = new TOvelNumericEdit(this);
    QuantityEdit->SetName("QuantityEdit");
    DiscountEdit = new TOvelPercentEdit(this);
    DiscountEdit->SetName("DiscountEdit");
    BarcodeEdit = new ui::TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    CurrencyCombo = new TOvelCurrencyComboBox(this);
    CurrencyCombo->SetName("CurrencyCombo");
    CurrencyCombo->SetController(Controller);
    AmountLabel = new TOvelCurrencyLabel(this);
    AmountLabel->SetName("AmountLabel");
    AmountLabel->SetDisplayZero(true);
    AmountLabel->SetController(Controller);
    CurrencyList = new TOvelCurrencyListBox(this);
    CurrencyList->SetName("CurrencyList");
    CurrencyList->SetController(Controller);
    CurrencyList->SetMinSize(260, 70);

    auto& form = SetFormLayout();
    form.AddRow(label("AmountCaption", "&Amount:", AmountEdit), AmountEdit);
    form.AddRow(label("QuantityCaption", "&Quantity:", QuantityEdit), QuantityEdit);
    form.AddRow(label("DiscountCaption", "&Discount:", DiscountEdit), DiscountEdit);
    form.AddRow(label("BarcodeCaption", "&Barcode (digits):", BarcodeEdit), BarcodeEdit);
    form.AddRow(label("CurrencyCaption", "&Currency:", CurrencyCombo), CurrencyCombo);
    form.AddRow(label("LaidOutCaption", "Laid out:", nullptr), AmountLabel);
    form.AddRow(label("CurrenciesCaption", "Currencies:", nullptr), CurrencyList);

    Redirector = TKeyRedirector::Create();
    // Setting the key to 0 drops the character, so typing 39x01 leaves 3901.
    Redirector->AddEdit(BarcodeEdit, [](TObject*, char32_t& key) {
        if (key < U'0' || key > U'9') key = 0;
    });
    // Values are in ten-thousandths, so 12,5 arrives as 125000. The code goes over first, so that
    // the value is set on a label already in the right currency.
    AmountEdit->OnChange = [this](TObject*) {
        AmountLabel->SetCurrencyCode(AmountEdit->GetCurrencyCode());
        AmountLabel->SetValue(AmountEdit->GetValue());
    };
    // The label isn't touched here; it takes its code from the edit, in the edit's own change
    // handler.
    CurrencyCombo->OnChange = [this](TObject*) { AmountEdit->SetCurrencyCode(CurrencyCombo->GetCurrencyCode()); };
    SetActiveControl(AmountEdit);
}

}  // namespace halvex::demo
