/*
 * Hands out the labels, switches and numbers of one receipt from one of two places, settled when
 * the source is built: the layout's getter, called through a member pointer, or the user's
 * setting, read by name. Callers pass both the name and the getter, and only one of them is used.
 */
#include "client/circ/receipts/receipt_fields.h"

#include "client/circ/patrons/patron_block_codes.h"
#include "client/parameters/circulation_parameters.h"

namespace halvex {

// Settings are opened only when config is null, the same test each read makes, so settings_ is
// never dereferenced empty. The layout is borrowed and must outlive this object.
TReceiptFieldSource::TReceiptFieldSource(TReceiptKind kind, const ICircPrintoutConfig* config)
    : kind_(kind), config_(config), settings_(config ? nullptr : CreateReceiptSettings(kind))
{
}

TReceiptFieldSource::~TReceiptFieldSource() = default;

std::string TReceiptFieldSource::Text(const char* name, TTextGetter getter) const
{
    return config_ ? (config_->*getter)() : ReadReceiptString(*settings_, kind_, name);
}

bool TReceiptFieldSource::Boolean(const char* name, TBoolGetter getter) const
{
    return config_ ? (config_->*getter)() : ReadReceiptBool(*settings_, kind_, name);
}

std::int32_t TReceiptFieldSource::Integer(const char* name, TIntegerGetter getter) const
{
    return config_ ? (config_->*getter)() : ReadReceiptInteger(*settings_, kind_, name);
}

int TReceiptFieldSource::PatronBarcodeCharactersToShow() const
{
    return receipt_rules::PatronBarcodeCharactersToShow(config_, kind_);
}

std::string ReceiptLocationName(TCirculationParameters* parameters, std::int32_t number)
{
    return parameters ? parameters->GetLocationName(number) : std::to_string(number);
}

std::string TPatronPhoneFormatter::FormatPhoneNumber(const std::string& phone) const
{
    return TMARCPhoneNumberAdapter::FormatPhoneNumber(phone, connection_);
}

}  // namespace halvex
