/*
 * Supplies the names and formatted amounts that record display texts ask for, by passing each
 * question to the parameters of a connection or to the shared currency controller. A record's
 * connection is looked up first and handed back as a plain TObject, which the later calls turn
 * into a TConnection again. The installed object keeps no state of its own, so one instance serves
 * records of different connections.
 */
#include "client/app/grs1_display_services.h"

#include <memory>
#include <string>

#include "client/cat/items/item_reference_lists.h"
#include "client/circ/desk/circ_result_records.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/grs1_element.h"
#include "components/currency_controller.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

// Yields null for a null object as well as for one of another class. The location and code lookups
// then fall back to the number as text, so 12 shows as "12".
TConnection* ConnectionOf(TObject* connection) { return dynamic_cast<TConnection*>(connection); }

class TConnectionDisplayServices : public IGRS1DisplayServices {
public:
    TObject* GetRecordConnection(const TXarRecord& record) override { return GetObjectConnection(&record); }
    std::string GetLocationName(TObject* connection, int32_t number) override {
        TConnection* c = ConnectionOf(connection);
        return c ? c->GetCirculationParameters().GetLocationName(number) : std::to_string(number);
    }
    std::string GetCodeDescription(TObject* connection, int32_t code) override {
        TConnection* c = ConnectionOf(connection);
        return c ? c->GetCirculationParameters().GetCodeDescription(code) : std::to_string(code);
    }
    bool FindPACCodeName(TObject* connection, int32_t code, std::string& name) override {
        const TPACCode& found = TPACCodeList(ConnectionOf(connection)).FindByCode(code);
        // A Code of -1 means no match; name is then left as the caller set it.
        if (found.Code == -1) return false;
        name = found.Name;
        return true;
    }
    bool FindCollectionCodeName(TObject* connection, int32_t code, std::string& name) override {
        const TCollectionCode& found = TCollectionCodeList(ConnectionOf(connection)).FindByCode(code);
        if (found.Code == -1) return false;
        name = found.Text2;
        return true;
    }
    std::string GetLetterTypeName(int32_t type) override { return TCircLetterTypeTranslator::GetLetterTypeName(type); }
    std::string FormatCurrencyUnit(const TCurrencyUnit& unit) override {
        TCurrencyController* controller = GetSharedCurrencyController();
        const TDecimalAmount value = unit.GetValue();
        // Without a controller the amount is still shown, as a plain decimal without currency
        // formatting.
        if (!controller) return value.ToString();
        EnsureCurrencyFormatsLoaded();
        // The formats must be loaded before this call. The controller receives bare digits, so the
        // value is first brought to the common CurrencyAmountScale.
        return controller->FormatAmount(unit.GetCurrencyCode(), value.Rescaled(CurrencyAmountScale).Digits);
    }
};

}  // namespace

void InstallGRS1DisplayServices() { SetGRS1DisplayServices(std::make_shared<TConnectionDisplayServices>()); }

void RemoveGRS1DisplayServices() { SetGRS1DisplayServices(nullptr); }

}  // namespace halvex
