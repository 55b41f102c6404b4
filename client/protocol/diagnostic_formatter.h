#pragma once
// Server diagnostics to one line of text. A diagnostic formatter turns the
// whole diagnostic into text; an additional-information formatter turns the
// additional information of one condition into readable text. The factories
// pick the first registered formatter that accepts, else their default. The
// formatters of this unit are registered when a factory is first used;
// other modules register theirs at start-up (no two accept the same
// diagnostic, so the order of registration changes no result).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diagnostic.h"
#include "utilities/object.h"
#include "utilities/singleton.h"

namespace halvex {

// The Bib-1 set and the private warning and error sets.
inline constexpr const char* kBib1DiagnosticSet = "1.2.840.10003.4.1";
inline constexpr const char* kWarningDiagnosticSet = "1.2.840.10003.4.1000.24.3";
inline constexpr const char* kErrorDiagnosticSet = "1.2.840.10003.4.1000.24.4";

class IDiagnosticFormatter : public virtual IInterface {
public:
    virtual bool Handles(const IDiagnostic& diagnostic) const = 0;
    virtual std::string Format(const IDiagnostic& diagnostic) const = 0;
};

class IAddInfoFormatter : public virtual IInterface {
public:
    virtual bool Handles(int condition) const = 0;
    virtual std::string Format(const std::string& addInfo) const = 0;
};

using IDiagnosticFormatterPtr = std::shared_ptr<IDiagnosticFormatter>;
using IAddInfoFormatterPtr = std::shared_ptr<IAddInfoFormatter>;

class TDiagnosticFormatterFactory : public TSingletonObject {
public:
    // nullptr is ignored.
    void Register(IDiagnosticFormatterPtr formatter);
    void SetDefault(IDiagnosticFormatterPtr formatter);
    // The first registered formatter that handles the diagnostic, else the
    // default; raises Exception "No default formatter available for
    // diagnostic" when there is neither.
    IDiagnosticFormatterPtr FindFormatter(const IDiagnostic& diagnostic) const;

protected:
    void Initialize() override;

private:
    std::vector<IDiagnosticFormatterPtr> formatters_;
    IDiagnosticFormatterPtr default_;
};

class TAddInfoFormatterFactory : public TSingletonObject {
public:
    void Register(IAddInfoFormatterPtr formatter);
    void SetDefault(IAddInfoFormatterPtr formatter);
    // Raises Exception "No default formatter available for additional info"
    // when no formatter and no default is there.
    IAddInfoFormatterPtr FindFormatter(int condition) const;

protected:
    void Initialize() override;

private:
    std::vector<IAddInfoFormatterPtr> formatters_;
    IAddInfoFormatterPtr default_;
};

// The diagnostic's text through the registered formatters.
std::string FormatDiagnostic(const IDiagnostic& diagnostic);

// Every diagnostic: the condition's text ("Diagnostic message: " + number
// when it has none), prefixed "Warning: " or "Error: " for the private sets,
// then a blank and the formatted additional information.
class TDefaultDiagnosticFormatter : public IDiagnosticFormatter {
public:
    bool Handles(const IDiagnostic& diagnostic) const override;
    std::string Format(const IDiagnostic& diagnostic) const override;
};

// Bib-1 conditions 1026 and 3262, whose line is all additional information.
class TNoTextDiagnosticFormatter : public IDiagnosticFormatter {
public:
    bool Handles(const IDiagnostic& diagnostic) const override;
    std::string Format(const IDiagnostic& diagnostic) const override;
};

// Every condition: the additional information unchanged.
class TDefaultAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// Fee conditions: the trimmed additional information is an amount in
// hundredths, shown as money. Text that is not a whole number is shown as
// it came.
class TCurrencyAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// 14030: the values of the reserve list the item is already on (active
// period from and to, item class, location, requests allowed), one a line.
class TActiveReserveAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// 1026: the record lock (record id, record type, user, lock time), one a line.
class TLockAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

// 3262: purchase order, line number and a barcode that does not exist.
class TBarcodeAddInfoFormatter : public IAddInfoFormatter {
public:
    bool Handles(int condition) const override;
    std::string Format(const std::string& addInfo) const override;
};

}  // namespace halvex
