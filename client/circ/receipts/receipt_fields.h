#pragma once
// What the body operations of the receipts and slips share beyond the
// rules: where a label or switch comes from (the server's layout of the
// kind when there is one, else the user's settings of the kind), location
// names, and the patron phone layout.

#include <cstdint>
#include <memory>
#include <string>

#include "client/circ/receipts/circ_printout_config.h"
#include "client/circ/receipts/receipt_formatter.h"
#include "client/circ/receipts/receipt_settings.h"

namespace halvex {

class IParameterSource;
class TCirculationParameters;

// The labels and switches of one receipt; made for one operation, so each
// receipt reads the settings as they are at that moment.
class TReceiptFieldSource {
public:
    using TTextGetter = std::string (ICircPrintoutConfig::*)() const;
    using TBoolGetter = bool (ICircPrintoutConfig::*)() const;
    using TIntegerGetter = std::int32_t (ICircPrintoutConfig::*)() const;

    // config: the kind's layout, or nullptr for the user's settings.
    TReceiptFieldSource(TReceiptKind kind, const ICircPrintoutConfig* config);
    ~TReceiptFieldSource();

    std::string Text(const char* name, TTextGetter getter) const;
    bool Boolean(const char* name, TBoolGetter getter) const;
    std::int32_t Integer(const char* name, TIntegerGetter getter) const;
    // -1 for the whole barcode.
    int PatronBarcodeCharactersToShow() const;
    bool HasLayout() const { return config_ != nullptr; }

private:
    TReceiptKind kind_;
    const ICircPrintoutConfig* config_;
    std::unique_ptr<TRegistryInterface> settings_;  // only without a layout
};

// The name of a location number; the number as text when it names none (so
// no location, -1, reads "-1") or when there are no parameters.
std::string ReceiptLocationName(TCirculationParameters* parameters, std::int32_t number);

// How a patron phone number is laid out on paper.
class IPhoneFormatter {
public:
    virtual ~IPhoneFormatter() = default;
    virtual std::string FormatPhoneNumber(const std::string& phone) const = 0;
};

// The patron phone number format of a connection (nullptr: the current one).
class TPatronPhoneFormatter : public IPhoneFormatter {
public:
    explicit TPatronPhoneFormatter(IParameterSource* connection = nullptr) : connection_(connection) {}
    std::string FormatPhoneNumber(const std::string& phone) const override;

private:
    IParameterSource* connection_;
};

}  // namespace halvex
