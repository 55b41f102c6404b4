#pragma once
// The edit in which staff type money: a client of the currency controller
// that shows its amount in one currency's layout and keeps the text
// well-formed while the user types (a fixed number of decimals, a decimal
// separator that cannot be lost, digits that overwrite). A button at its
// right edge (ShowButton) opens a menu of the controller's currencies; the
// hint shows the amount in the home currency.
//
// The amount is exact fixed point (TCurrencyAmount); the text is read back
// exactly. Caret positions count characters, so "€" and "kr" layouts work
// as "$" ones do.

#include <cstdint>
#include <string>

#include "components/currency_controller.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace ui {
class TButton;
class TPopupMenu;
}  // namespace ui

namespace amount_text {
// Text as characters and back.
std::u32string Chars(const std::string& text);
std::string Utf8(const std::u32string& chars);
// "[-+]digits[.digits]" (either digit run may be empty, not both) as a
// fixed-point value of `scale` decimals, rounded half away from zero.
// False for anything else or beyond the 64-bit range.
bool ParseFixed(const std::u32string& text, int scale, std::int64_t& value);
// value × factor, rounded half away from zero; false beyond the range.
bool MultiplyFixed(std::int64_t value, const TDecimalAmount& factor, std::int64_t& result);
// An amount as a currency edit reads its text in `format`'s layout (nullptr:
// a plain number): the symbol, blanks and grouping dropped, a typed point
// taken as the decimal separator. False when no amount is left to read.
bool ReadAmount(const std::string& text, const TCurrencyFormat* format, TCurrencyAmount& amount);
}  // namespace amount_text

class TOvelCurrencyEdit : public ui::TEdit, public ICurrencyControllerClient {
public:
    // The button's width when shown.
    static constexpr int ButtonWidth = 35;

    explicit TOvelCurrencyEdit(ui::TComponent* owner);
    ~TOvelCurrencyEdit() override;

    TCurrencyController* GetController() const { return controller_; }
    // Leaves the old controller's clients and joins the new one's (which may
    // load the server's currencies), then takes the format of the code.
    void SetController(TCurrencyController* controller);
    // The code of the current format; empty without one.
    std::string GetCurrencyCode() const;
    // The format FindFormat gives (an unknown code falls back to the default
    // currency's); the button shows the code asked for.
    void SetCurrencyCode(const std::string& code);
    // Kept for the owner; the edit does not test them.
    TCurrencyAmount GetMaxValue() const { return maxValue_; }
    void SetMaxValue(TCurrencyAmount value) { maxValue_ = value; }
    TCurrencyAmount GetMinValue() const { return minValue_; }
    void SetMinValue(TCurrencyAmount value) { minValue_ = value; }
    // Integer digits allowed while typing.
    int GetPrecision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }
    bool GetShowButton() const { return showButton_; }
    void SetShowButton(bool show);
    TCurrencyAmount GetValue() const { return value_; }
    void SetValue(TCurrencyAmount value);
    // The value when the edit last received the focus.
    TCurrencyAmount GetPreviousValue() const { return previousValue_; }
    bool GetUseAltConversionFactor() const { return useAltConversionFactor_; }
    void SetUseAltConversionFactor(bool use);

    ui::TButton* GetButton() const { return button_; }
    ui::TPopupMenu* GetCurrencyMenu() const { return menu_; }
    TCurrencyFormat* GetFormat() const { return format_; }

    void DefaultCurrencyChanged(TCurrencyController* sender) override;
    void FormatChanged(TCurrencyController* sender, const std::string& currencyCode) override;
    void ControllerChanged(TCurrencyController* sender) override;

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;

    // The currency button's press: focus, read the text, open the menu.
    void ButtonClick();
    // The text and the home-currency hint from Value.
    void Redisplay();
    // Value from the text.
    void ReadText();

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    void RebuildMenu();
    void UpdateHint();
    void ShowText(const std::u32string& text, int caret);
    void Deleting(ui::TKey key);
    void TypeDigit(char32_t digit);
    void TypeSeparator();
    void ToggleSign();
    std::u32string Separator() const;
    std::u32string Symbol() const;
    int DecimalDigits() const;

    TCurrencyController* controller_ = nullptr;
    TCurrencyFormat* format_ = nullptr;
    ui::TButton* button_ = nullptr;
    ui::TPopupMenu* menu_ = nullptr;
    TCurrencyAmount value_ = 0;
    TCurrencyAmount previousValue_ = 0;
    TCurrencyAmount maxValue_ = 0;
    TCurrencyAmount minValue_ = 0;
    int precision_ = 7;
    bool showButton_ = false;
    bool useAltConversionFactor_ = false;
    // Set while the edit writes its own text: Value stays as written.
    bool writing_ = false;
    bool going_ = false;
    bool entered_ = false;
};

}  // namespace halvex
