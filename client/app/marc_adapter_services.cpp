/*
 * Supplies the MARC general adapter with the customer flag, the currency symbol and amount parsing
 * through one service object, which installing shares with the adapter and removing replaces with
 * null. Both currency methods fetch the shared controller anew at each call and have a result
 * ready for when there is none.
 */
#include "client/app/marc_adapter_services.h"

#include <memory>
#include <string>

#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "components/currency_controller.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

class TMARCAdapterServices : public IMARCGeneralAdapterServices {
public:
    bool IsCustomerDatabase() override { return TQelDatabaseFlag::IsSet(); }
    std::string GetDefaultCurrencySymbol() override
    {
        TCurrencyController* controller = GetSharedCurrencyController();
        if (!controller) return {};
        EnsureCurrencyFormatsLoaded();
        const TCurrencyFormat* format = controller->FindFormat("");
        return format ? format->GetCurrencySymbol() : std::string();
    }
    TDecimalAmount ParseCurrency(const std::string& text) override
    {
        TCurrencyController* controller = GetSharedCurrencyController();
        // Empty text goes to the plain decimal parser even when a controller exists, so
        // ParseAmount never gets an empty string.
        if (!controller || text.empty()) return TDecimalAmount::Parse(text);
        return TDecimalAmount{controller->ParseAmount(text, ""), CurrencyAmountScale}.Normalized();
    }
};

}  // namespace

void InstallMARCAdapterServices() { SetMARCGeneralAdapterServices(std::make_shared<TMARCAdapterServices>()); }

void RemoveMARCAdapterServices() { SetMARCGeneralAdapterServices(nullptr); }

}  // namespace halvex
