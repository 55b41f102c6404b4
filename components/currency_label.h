#pragma once
// More clients of the currency controller: a label that shows a read-only
// amount in a currency's layout (its home-currency equivalent as hint), and
// a combo box and a list box for picking a currency, each entry showing the
// currency's description and, in a right-hand column, its code. Entry i of
// the pickers stands for format i of the controller.

#include <string>

#include "components/currency_controller.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TOvelCurrencyLabel : public ui::TLabel, public ICurrencyControllerClient {
public:
    explicit TOvelCurrencyLabel(ui::TComponent* owner);
    ~TOvelCurrencyLabel() override;

    TCurrencyController* GetController() const { return controller_; }
    // Ends with a redisplay, also for the same controller.
    void SetController(TCurrencyController* controller);
    // Empty: the controller's default currency.
    const std::string& GetCurrencyCode() const { return currencyCode_; }
    void SetCurrencyCode(const std::string& code);
    TCurrencyAmount GetValue() const { return value_; }
    // With a controller the caption shows the amount (nothing for 0 unless
    // DisplayZero); without one the caption stays.
    void SetValue(TCurrencyAmount value);
    bool GetDisplayZero() const { return displayZero_; }
    void SetDisplayZero(bool display);
    bool GetUseAltConversionFactor() const { return useAltConversionFactor_; }
    void SetUseAltConversionFactor(bool use) { useAltConversionFactor_ = use; }

    void DefaultCurrencyChanged(TCurrencyController* sender) override;
    void FormatChanged(TCurrencyController* sender, const std::string& currencyCode) override;
    void ControllerChanged(TCurrencyController* sender) override;
    // The hint is the amount's home-currency equivalent as it is now.
    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void UpdateHint();

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    void Redisplay();

    TCurrencyController* controller_ = nullptr;
    std::string currencyCode_;
    TCurrencyAmount value_ = 0;
    bool displayZero_ = false;
    bool useAltConversionFactor_ = false;
};

// How both pickers draw an entry: the description, then the code in the
// rightmost W pixels, W the width of "WWW" in the entry's font and a gap of
// W div 6 before it (40 and 7 when the font cannot be measured). Measured
// again whenever the font changes.
class TCurrencyEntryPainter {
public:
    void Draw(TCurrencyController* controller, int index, const std::string& code, ui::TCanvas& canvas,
              const ui::TRect& rect, bool rightToLeft);
    int GetCodeWidth() const { return codeWidth_; }
    int GetGap() const { return gap_; }

private:
    int codeWidth_ = 0;
    int gap_ = 0;
    ui::TFont measured_;
};

class TOvelCurrencyComboBox : public ui::TComboBox, public ICurrencyControllerClient {
public:
    explicit TOvelCurrencyComboBox(ui::TComponent* owner);
    ~TOvelCurrencyComboBox() override;

    TCurrencyController* GetController() const { return controller_; }
    // Fills the entries; with nothing selected, selects the default currency.
    void SetController(TCurrencyController* controller);
    // The selected entry's code; empty without a selection or controller.
    std::string GetCurrencyCode() const;
    // Selects the entry of the code (letter case ignored); an absent code
    // clears the selection.
    void SetCurrencyCode(const std::string& code);
    const TCurrencyEntryPainter& Painter() const { return painter_; }

    void DefaultCurrencyChanged(TCurrencyController* sender) override;
    void FormatChanged(TCurrencyController* sender, const std::string& currencyCode) override;
    void ControllerChanged(TCurrencyController* sender) override;

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    void Fill();

    TCurrencyController* controller_ = nullptr;
    TCurrencyEntryPainter painter_;
};

class TOvelCurrencyListBox : public ui::TListBox, public ICurrencyControllerClient {
public:
    explicit TOvelCurrencyListBox(ui::TComponent* owner);
    ~TOvelCurrencyListBox() override;

    TCurrencyController* GetController() const { return controller_; }
    void SetController(TCurrencyController* controller);
    std::string GetCurrencyCode() const;
    void SetCurrencyCode(const std::string& code);
    const TCurrencyEntryPainter& Painter() const { return painter_; }

    void DefaultCurrencyChanged(TCurrencyController* sender) override;
    void FormatChanged(TCurrencyController* sender, const std::string& currencyCode) override;
    void ControllerChanged(TCurrencyController* sender) override;

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    void Fill();

    TCurrencyController* controller_ = nullptr;
    TCurrencyEntryPainter painter_;
};

}  // namespace halvex
