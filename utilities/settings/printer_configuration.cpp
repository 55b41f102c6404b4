/*
 * Moves printer settings between the per-user store and the current printer.
 * TRegistryPrinterConfiguration turns the stored values into the types of IPrinterConfiguration
 * and back, while TPrinterSettings reads and changes the device mode through IPrinterDevice.
 * ApplyPrinterConfiguration carries the values of one role from the configuration to the printer,
 * and StorePrinterConfiguration carries them the other way. Orientation and device mode belong to
 * whichever printer is current, so the printer has to be selected before either is set.
 */
#include "utilities/settings/printer_configuration.h"

#include "utilities/exceptions.h"
#include "utilities/settings/registry_interface.h"

namespace halvex {

namespace {

// The store holds 32-bit integers while paper size and scale have 16 bits. The check comes before
// the cast because a plain cast would turn 32768 into -32768 unnoticed. Both limits are themselves
// accepted.
std::int16_t Narrow(std::int32_t value) {
    if (value < INT16_MIN || value > INT16_MAX) throw ERangeError("Range check error");
    return static_cast<std::int16_t>(value);
}

}  // namespace

// One section serves both roles; the prefix of the value name, MainPrinter or ReceiptPrinter,
// keeps them apart.
TRegistryPrinterConfiguration::TRegistryPrinterConfiguration()
    : registry_(std::make_unique<TRegistryInterface>("PrinterSetup")) {}

// Defined here and not in the header, where TRegistryInterface is only declared: unique_ptr needs
// the complete type to delete it.
TRegistryPrinterConfiguration::~TRegistryPrinterConfiguration() = default;

std::string TRegistryPrinterConfiguration::GetMainPrinter() const { return registry_->ReadString("MainPrinter", ""); }

// The store keeps a yes/no value for portrait, not the orientation number, so an absent value
// reads as true and gives poPortrait.
int TRegistryPrinterConfiguration::GetMainPrinterOrientation() const {
    return registry_->ReadBool("MainPrinterPortrait", true) ? poPortrait : poLandscape;
}

std::int16_t TRegistryPrinterConfiguration::GetMainPrinterPaperSize() const {
    return Narrow(registry_->ReadInteger("MainPrinterPaperSize", 1));
}

std::int16_t TRegistryPrinterConfiguration::GetMainPrinterScale() const {
    return Narrow(registry_->ReadInteger("MainPrinterScale", 100));
}

std::string TRegistryPrinterConfiguration::GetReceiptPrinter() const {
    return registry_->ReadString("ReceiptPrinter", "");
}

int TRegistryPrinterConfiguration::GetReceiptPrinterOrientation() const {
    return registry_->ReadBool("ReceiptPrinterPortrait", true) ? poPortrait : poLandscape;
}

std::int16_t TRegistryPrinterConfiguration::GetReceiptPrinterPaperSize() const {
    return Narrow(registry_->ReadInteger("ReceiptPrinterPaperSize", 1));
}

std::int16_t TRegistryPrinterConfiguration::GetReceiptPrinterScale() const {
    return Narrow(registry_->ReadInteger("ReceiptPrinterScale", 140));
}

void TRegistryPrinterConfiguration::SetMainPrinter(const std::string& name) {
    registry_->WriteString("MainPrinter", name);
}

std::string TRegistryPrinterConfiguration::GetPrintingFormat() const {
    return registry_->ReadString("PrintingFormat", "");
}

void TRegistryPrinterConfiguration::SetPrintingFormat(const std::string& name) {
    registry_->WriteString("PrintingFormat", name);
}

// Anything but poPortrait is stored as false, so an orientation of 7 reads back as poLandscape,
// which is 1.
void TRegistryPrinterConfiguration::SetMainPrinterOrientation(int orientation) {
    registry_->WriteBool("MainPrinterPortrait", orientation == poPortrait);
}

// Widening from 16 to 32 bits loses nothing, so a value written here always passes the range check
// when read back.
void TRegistryPrinterConfiguration::SetMainPrinterPaperSize(std::int16_t paperSize) {
    registry_->WriteInteger("MainPrinterPaperSize", paperSize);
}

void TRegistryPrinterConfiguration::SetMainPrinterScale(std::int16_t scale) {
    registry_->WriteInteger("MainPrinterScale", scale);
}

void TRegistryPrinterConfiguration::SetReceiptPrinter(const std::string& name) {
    registry_->WriteString("ReceiptPrinter", name);
}

void TRegistryPrinterConfiguration::SetReceiptPrinterOrientation(int orientation) {
    registry_->WriteBool("ReceiptPrinterPortrait", orientation == poPortrait);
}

void TRegistryPrinterConfiguration::SetReceiptPrinterPaperSize(std::int16_t paperSize) {
    registry_->WriteInteger("ReceiptPrinterPaperSize", paperSize);
}

void TRegistryPrinterConfiguration::SetReceiptPrinterScale(std::int16_t scale) {
    registry_->WriteInteger("ReceiptPrinterScale", scale);
}

// The assertion looks at the member because the parameter has been moved from and is empty by
// then.
TPrinterSettings::TPrinterSettings(std::shared_ptr<IPrinterDevice> printer) : printer_(std::move(printer)) {
    HX_ASSERT(printer_ != nullptr, "TPrinterSettings: nil printer");
}

// The second request is made only when the first returns false. The caller may use mode only when
// the result is true.
bool TPrinterSettings::DeviceMode(TPrinterDeviceMode& mode) {
    // A printer that was not used yet may hand out its device mode only when
    // asked a second time.
    return printer_->GetDeviceMode(mode) || printer_->GetDeviceMode(mode);
}

// The -1 is returned explicitly because a fresh TPrinterDeviceMode already holds paper size 1,
// which would pass for a real answer.
std::int16_t TPrinterSettings::GetPaperSize() {
    TPrinterDeviceMode mode;
    return DeviceMode(mode) ? mode.PaperSize : static_cast<std::int16_t>(-1);
}

std::int16_t TPrinterSettings::GetScale() {
    TPrinterDeviceMode mode;
    return DeviceMode(mode) ? mode.Scale : static_cast<std::int16_t>(-1);
}

void TPrinterSettings::SetPaperSizeAndScale(std::int16_t paperSize, std::int16_t scale) {
    TPrinterDeviceMode mode;
    if (!printer_->GetDeviceMode(mode)) return;
    // The mode just read is changed and written back whole, so that flags already set in Fields
    // survive. The two flags mark the new values as set: Fields of 0 becomes 2 | 16 = 18.
    mode.PaperSize = paperSize;
    mode.Fields |= DM_PAPERSIZE;
    mode.Scale = scale;
    mode.Fields |= DM_SCALE;
    printer_->SetDeviceMode(mode);
}

bool ApplyPrinterConfiguration(const std::shared_ptr<IPrinterDevice>& printer,
                               const IPrinterConfiguration& configuration, TPrinterRole role) {
    bool main = role == TPrinterRole::prMain;
    // Selection comes first and a failure returns at once, so the orientation and paper meant for
    // the missing printer are not put on the default one.
    if (!printer->SelectPrinter(main ? configuration.GetMainPrinter() : configuration.GetReceiptPrinter()))
        return false;
    printer->SetOrientation(main ? configuration.GetMainPrinterOrientation()
                                 : configuration.GetReceiptPrinterOrientation());
    // Orientation goes through the printer object itself, while paper size and scale go through
    // its device mode. The temporary shares ownership of the printer and keeps no state of its
    // own.
    TPrinterSettings(printer).SetPaperSizeAndScale(
        main ? configuration.GetMainPrinterPaperSize() : configuration.GetReceiptPrinterPaperSize(),
        main ? configuration.GetMainPrinterScale() : configuration.GetReceiptPrinterScale());
    return true;
}

void StorePrinterConfiguration(const std::shared_ptr<IPrinterDevice>& printer,
                               IPrinterConfiguration& configuration, TPrinterRole role) {
    TPrinterSettings settings(printer);
    // Read once ahead of the branch, as they come from the current printer whatever the role. The
    // role only decides which set of values is written; the other set stays as it was.
    std::int16_t paperSize = settings.GetPaperSize();
    std::int16_t scale = settings.GetScale();
    if (role == TPrinterRole::prMain) {
        configuration.SetMainPrinter(printer->GetCurrentPrinterName());
        configuration.SetMainPrinterOrientation(printer->GetOrientation());
        configuration.SetMainPrinterPaperSize(paperSize);
        configuration.SetMainPrinterScale(scale);
    } else {
        configuration.SetReceiptPrinter(printer->GetCurrentPrinterName());
        configuration.SetReceiptPrinterOrientation(printer->GetOrientation());
        configuration.SetReceiptPrinterPaperSize(paperSize);
        configuration.SetReceiptPrinterScale(scale);
    }
}

}  // namespace halvex
