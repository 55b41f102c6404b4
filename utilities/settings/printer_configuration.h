#pragma once
// The printer configuration: the main printer and the receipt printer, each
// with orientation, paper size and scale, kept per user in the section
// "PrinterSetup"; and the paper size and scale of the current printer's
// device mode. The printers themselves belong to the printing layer, which
// implements IPrinterDevice.

#include <cstdint>
#include <memory>
#include <string>

namespace halvex {

class TRegistryInterface;

// Printer orientations.
constexpr int poPortrait = 0;
constexpr int poLandscape = 1;

// Field flags of a device mode.
constexpr std::uint32_t DM_PAPERSIZE = 2;
constexpr std::uint32_t DM_SCALE = 16;

struct TPrinterDeviceMode {
    std::int16_t PaperSize = 1;  // 1 is Letter
    std::int16_t Scale = 100;    // percent
    std::uint32_t Fields = 0;    // DM_PAPERSIZE, DM_SCALE: which fields are set
};

// What the settings need of the printing layer's printer object.
class IPrinterDevice {
public:
    virtual ~IPrinterDevice() = default;
    // Makes the installed printer of that name current; false, with the
    // default printer current, when there is none of that name.
    virtual bool SelectPrinter(const std::string& name) = 0;
    virtual std::string GetCurrentPrinterName() const = 0;
    virtual int GetOrientation() const = 0;
    virtual void SetOrientation(int orientation) = 0;
    // The current printer's device mode; false when it has none.
    virtual bool GetDeviceMode(TPrinterDeviceMode& mode) = 0;
    // The current printer prints with this device mode from now on.
    virtual void SetDeviceMode(const TPrinterDeviceMode& mode) = 0;
};

class IPrinterConfiguration {
public:
    virtual ~IPrinterConfiguration() = default;
    virtual std::string GetMainPrinter() const = 0;
    virtual int GetMainPrinterOrientation() const = 0;
    virtual std::int16_t GetMainPrinterPaperSize() const = 0;
    virtual std::int16_t GetMainPrinterScale() const = 0;
    virtual std::string GetReceiptPrinter() const = 0;
    virtual int GetReceiptPrinterOrientation() const = 0;
    virtual std::int16_t GetReceiptPrinterPaperSize() const = 0;
    virtual std::int16_t GetReceiptPrinterScale() const = 0;
    virtual void SetMainPrinter(const std::string& name) = 0;
    virtual void SetMainPrinterOrientation(int orientation) = 0;
    virtual void SetMainPrinterPaperSize(std::int16_t paperSize) = 0;
    virtual void SetMainPrinterScale(std::int16_t scale) = 0;
    virtual void SetReceiptPrinter(const std::string& name) = 0;
    virtual void SetReceiptPrinterOrientation(int orientation) = 0;
    virtual void SetReceiptPrinterPaperSize(std::int16_t paperSize) = 0;
    virtual void SetReceiptPrinterScale(std::int16_t scale) = 0;
};

// Portrait, paper size 1 and scale 100 for the main printer, 140 for the
// receipt printer, when never stored. A stored paper size or scale outside
// 16 bits raises ERangeError.
class TRegistryPrinterConfiguration : public IPrinterConfiguration {
public:
    TRegistryPrinterConfiguration();
    ~TRegistryPrinterConfiguration() override;

    std::string GetMainPrinter() const override;
    int GetMainPrinterOrientation() const override;
    std::int16_t GetMainPrinterPaperSize() const override;
    std::int16_t GetMainPrinterScale() const override;
    std::string GetReceiptPrinter() const override;
    int GetReceiptPrinterOrientation() const override;
    std::int16_t GetReceiptPrinterPaperSize() const override;
    std::int16_t GetReceiptPrinterScale() const override;
    void SetMainPrinter(const std::string& name) override;
    // Portrait for 0, landscape for anything else.
    void SetMainPrinterOrientation(int orientation) override;
    void SetMainPrinterPaperSize(std::int16_t paperSize) override;
    void SetMainPrinterScale(std::int16_t scale) override;
    void SetReceiptPrinter(const std::string& name) override;
    void SetReceiptPrinterOrientation(int orientation) override;
    void SetReceiptPrinterPaperSize(std::int16_t paperSize) override;
    void SetReceiptPrinterScale(std::int16_t scale) override;

    // The format the Print window last printed bibliographic records in, by
    // its English name ("List of Titles"); empty when never chosen.
    std::string GetPrintingFormat() const;
    void SetPrintingFormat(const std::string& name);

private:
    std::unique_ptr<TRegistryInterface> registry_;
};

class IPrinterSettings {
public:
    virtual ~IPrinterSettings() = default;
    // -1 when the current printer has no device mode.
    virtual std::int16_t GetPaperSize() = 0;
    virtual std::int16_t GetScale() = 0;
    // Nothing changes when the current printer has no device mode.
    virtual void SetPaperSizeAndScale(std::int16_t paperSize, std::int16_t scale) = 0;
};

// Paper size and scale in the current printer's device mode.
class TPrinterSettings : public IPrinterSettings {
public:
    explicit TPrinterSettings(std::shared_ptr<IPrinterDevice> printer);
    std::int16_t GetPaperSize() override;
    std::int16_t GetScale() override;
    void SetPaperSizeAndScale(std::int16_t paperSize, std::int16_t scale) override;

private:
    bool DeviceMode(TPrinterDeviceMode& mode);
    std::shared_ptr<IPrinterDevice> printer_;
};

enum class TPrinterRole { prMain, prReceipt };

// Makes the configured printer current with its orientation, paper size and
// scale. False, with nothing applied, when the printer is not installed (the
// printing layer then prints on its default printer).
bool ApplyPrinterConfiguration(const std::shared_ptr<IPrinterDevice>& printer,
                               const IPrinterConfiguration& configuration, TPrinterRole role);
// Stores the current printer's name, orientation, paper size and scale, as the
// print setup actions do after the setup dialog.
void StorePrinterConfiguration(const std::shared_ptr<IPrinterDevice>& printer,
                               IPrinterConfiguration& configuration, TPrinterRole role);

}  // namespace halvex
