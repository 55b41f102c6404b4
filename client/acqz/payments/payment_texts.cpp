/*
 * Turns exact decimal amounts into the four-decimal integers and formatted strings that the
 * payment windows show, and supplies their message boxes, money labels and caption grids. Amount
 * text goes through the shared currency controller when there is one and falls back to plain
 * decimals otherwise.
 */
#include "client/acqz/payments/payment_texts.h"

#include <utility>

#include "client/acqz/payments/payment_accounts.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex::payment_texts {

// Rounds first and rescales after, so the digits are a count of ten-thousandths: 12.00 gives
// 120000, and 0.00005 gives 0 because halves go to the even digit.
int64_t Fixed(const TDecimalAmount& amount) { return payment_money::RoundHalfEven(amount, 4).Rescaled(4).Digits; }

std::string Money(const std::string& code, const TDecimalAmount& amount)
{
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return controller->FormatAmount(code, Fixed(amount));
    // Without a controller the text has two decimals and no currency code.
    return amount.Rescaled(2).ToString();
}

std::string Unit(const TCurrencyUnit& amount)
{
    if (GeneralDataModule) return GeneralDataModule->FormatCurrencyUnit(amount);
    return Money(payment_money::TrimTrailingBlanks(amount.GetCurrencyCode()), amount.GetValue());
}

bool Positive(const TDecimalAmount& amount) { return amount.Digits > 0; }
bool Zero(const TDecimalAmount& amount) { return amount.Digits == 0; }
// Compared after rounding, so a difference that vanishes at four decimals counts as equal.
bool Same(const TDecimalAmount& a, const TDecimalAmount& b) { return Fixed(a) == Fixed(b); }

std::string OldText(const char* key, const char* english)
{
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), key);
    // A lookup that yields nothing, or the key itself, counts as no translation.
    return text.empty() || text == key ? english : text;
}

void Information(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }
void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

TOvelCurrencyLabel* NewMoneyLabel(ui::TComponent* owner, const std::string& name)
{
    auto* made = new TOvelCurrencyLabel(owner);
    made->SetName(name);
    made->SetController(GetSharedCurrencyController());
    made->SetDisplayZero(true);
    return made;
}

void AddMoneyRows(ui::TComponent* owner, ui::TGridLayout& grid,
                  const std::vector<std::pair<const char*, TOvelCurrencyLabel*>>& rows, int perColumn)
{
    int place = 0;
    for (const auto& [caption, value] : rows) {
        auto* name = new ui::TLabel(owner);
        name->SetCaption(caption);
        // With three rows per column, place 4 lands in row 1, its caption in column 2 and its
        // value in column 3. `perColumn` must not be zero.
        grid.Add(name, place % perColumn, (place / perColumn) * 2);
        grid.Add(value, place % perColumn, (place / perColumn) * 2 + 1);
        ++place;
    }
}

}  // namespace halvex::payment_texts
