/*
 * Checks the stored printer configuration, the device-mode access and the transfer between them,
 * and also the font settings kept in an INI file. TFakePrinter stands in for the printing layer: a
 * test sets its public fields, runs the code and then looks at what changed. Where the stored form
 * matters, the tests read or write the section directly through Raw, past the typed setters.
 */
#include "utilities/settings/printer_configuration.h"

#include "platform/registry/ini_file.h"
#include "utilities/settings/font_manager.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using testing_support::Dword;
using testing_support::SettingsTest;

class TFakePrinter : public IPrinterDevice {
public:
    std::vector<std::string> Installed{"Default", "Receipts"};
    std::string Current = "Default";
    int Orientation = poPortrait;
    bool HasDeviceMode = true;
    // Counted down by GetDeviceMode, so a test can choose whether the first request, or the first
    // two, fail.
    int RefusalsLeft = 0;  // device-mode requests refused before one succeeds
    TPrinterDeviceMode Mode;
    // Lets a test tell that no mode was written from a mode written with the values already there.
    int DeviceModeSets = 0;

    bool SelectPrinter(const std::string& name) override {
        // Names must match exactly, including case.
        for (const auto& p : Installed)
            if (p == name) {
                Current = name;
                return true;
            }
        // Falling back to the default printer while returning false is what the interface
        // promises, and ApplyPrinterConfiguration depends on it.
        Current = "Default";
        return false;
    }
    std::string GetCurrentPrinterName() const override { return Current; }
    int GetOrientation() const override { return Orientation; }
    void SetOrientation(int orientation) override { Orientation = orientation; }
    bool GetDeviceMode(TPrinterDeviceMode& mode) override {
        // Tested before the refusals, so a printer without a device mode fails each time and uses
        // up none of them.
        if (!HasDeviceMode) return false;
        if (RefusalsLeft > 0) {
            --RefusalsLeft;
            return false;
        }
        mode = Mode;
        return true;
    }
    void SetDeviceMode(const TPrinterDeviceMode& mode) override {
        Mode = mode;
        ++DeviceModeSets;
    }
};

class PrinterConfigurationTest : public SettingsTest {};

TEST_F(PrinterConfigurationTest, NewUserAndOrientation) {
    auto config = std::make_shared<TRegistryPrinterConfiguration>();
    EXPECT_EQ(config->GetMainPrinter(), "");
    EXPECT_EQ(config->GetMainPrinterOrientation(), poPortrait);
    EXPECT_EQ(config->GetMainPrinterPaperSize(), 1);
    EXPECT_EQ(config->GetMainPrinterScale(), 100);
    EXPECT_EQ(config->GetReceiptPrinterOrientation(), poPortrait);
    EXPECT_EQ(config->GetReceiptPrinterPaperSize(), 1);
    EXPECT_EQ(config->GetReceiptPrinterScale(), 140);

    config->SetMainPrinterOrientation(poLandscape);
    // Landscape is stored as portrait = 0, so the raw value is the reverse of what the orientation
    // constant suggests.
    EXPECT_EQ(Raw("PrinterSetup")->ReadValue("MainPrinterPortrait")->Data, Dword(0));
    EXPECT_EQ(config->GetMainPrinterOrientation(), poLandscape);
    // Any orientation other than 0 counts as landscape; the 7 itself is not kept.
    config->SetReceiptPrinterOrientation(7);
    EXPECT_EQ(config->GetReceiptPrinterOrientation(), poLandscape);
    config->SetReceiptPrinterOrientation(poPortrait);
    EXPECT_EQ(config->GetReceiptPrinterOrientation(), poPortrait);
}

TEST_F(PrinterConfigurationTest, StoredSizeOutside16BitsIsARangeError) {
    TRegistryPrinterConfiguration config;
    auto raw = Raw("PrinterSetup");
    // Written past the setter, whose 16-bit parameter could not carry the values that follow.
    // 32767 is the largest that fits, and 32768 is the first to raise the error.
    raw->WriteValue("MainPrinterPaperSize", TRegDataType::rdInteger, Dword(32767));
    EXPECT_EQ(config.GetMainPrinterPaperSize(), 32767);
    raw->WriteValue("MainPrinterPaperSize", TRegDataType::rdInteger, Dword(32768));
    EXPECT_THROW(config.GetMainPrinterPaperSize(), ERangeError);
    // One below the smallest 16-bit value. It is stored as the unsigned pattern 4294934527 and
    // read back as -32769.
    raw->WriteValue("ReceiptPrinterScale", TRegDataType::rdInteger, Dword(static_cast<std::uint32_t>(-32769)));
    EXPECT_THROW(config.GetReceiptPrinterScale(), ERangeError);
}

TEST_F(PrinterConfigurationTest, DeviceModeIsAskedTwiceThenMissing) {
    auto printer = std::make_shared<TFakePrinter>();
    // In field order: paper size 9, scale 85, no flags set.
    printer->Mode = {9, 85, 0};
    // One refusal is covered by the second request, so the paper size still arrives.
    printer->RefusalsLeft = 1;
    TPrinterSettings settings(printer);
    EXPECT_EQ(settings.GetPaperSize(), 9);
    // Two refusals use up both requests of one call, so the answer is -1 although the printer has
    // a scale of 85. The counter is then back at 0 and no longer affects the steps below.
    printer->RefusalsLeft = 2;
    EXPECT_EQ(settings.GetScale(), -1);
    printer->HasDeviceMode = false;
    EXPECT_EQ(settings.GetPaperSize(), -1);
    // Without a device mode nothing may be written, which the counter of 0 shows.
    settings.SetPaperSizeAndScale(5, 50);
    EXPECT_EQ(printer->DeviceModeSets, 0);

    printer->HasDeviceMode = true;
    settings.SetPaperSizeAndScale(5, 50);
    EXPECT_EQ(printer->Mode.PaperSize, 5);
    EXPECT_EQ(printer->Mode.Scale, 50);
    EXPECT_EQ(printer->Mode.Fields, DM_PAPERSIZE | DM_SCALE);
}

TEST_F(PrinterConfigurationTest, ApplyAndStoreByPrinterName) {
    auto printer = std::make_shared<TFakePrinter>();
    TRegistryPrinterConfiguration config;
    config.SetReceiptPrinter("Receipts");
    config.SetReceiptPrinterOrientation(poLandscape);
    // The scale is left unset on purpose, so that the apply below has to hand the receipt default
    // of 140 to the printer.
    config.SetReceiptPrinterPaperSize(11);
    EXPECT_TRUE(ApplyPrinterConfiguration(printer, config, TPrinterRole::prReceipt));
    EXPECT_EQ(printer->Current, "Receipts");
    EXPECT_EQ(printer->Orientation, poLandscape);
    EXPECT_EQ(printer->Mode.PaperSize, 11);
    EXPECT_EQ(printer->Mode.Scale, 140);

    // A printer no longer installed: the default printer, nothing applied.
    config.SetMainPrinter("Gone");
    printer->Orientation = poPortrait;
    // The successful apply above raised the counter, so it has to start from 0 again for the check
    // after the failed one to mean anything.
    printer->DeviceModeSets = 0;
    EXPECT_FALSE(ApplyPrinterConfiguration(printer, config, TPrinterRole::prMain));
    EXPECT_EQ(printer->Current, "Default");
    EXPECT_EQ(printer->Orientation, poPortrait);
    EXPECT_EQ(printer->DeviceModeSets, 0);

    // After the setup dialog: what the printer now has.
    printer->SelectPrinter("Receipts");
    // Set directly on the fake, in place of the user's choices in the dialog. Size 3 and scale 90
    // differ from the defaults of 1 and 100, so a value that was not stored would show.
    printer->Orientation = poLandscape;
    printer->Mode = {3, 90, DM_PAPERSIZE | DM_SCALE};
    // The printer called Receipts is stored under the main role: the role passed in decides where
    // the values go, not the name.
    StorePrinterConfiguration(printer, config, TPrinterRole::prMain);
    // A second instance proves that the values reached the store.
    TRegistryPrinterConfiguration again;
    EXPECT_EQ(again.GetMainPrinter(), "Receipts");
    EXPECT_EQ(again.GetMainPrinterOrientation(), poLandscape);
    EXPECT_EQ(again.GetMainPrinterPaperSize(), 3);
    EXPECT_EQ(again.GetMainPrinterScale(), 90);
}

TEST_F(PrinterConfigurationTest, FontOfANewInstallationAndAfterAChoice) {
    auto ini = std::make_shared<TIniFile>(dir_ + "/HALVEX.INI");
    TIniFileFontManager fonts(ini);
    EXPECT_EQ(fonts.GetFontName(), "Tahoma");
    EXPECT_EQ(fonts.GetFontSize(), 8);
    EXPECT_FALSE(fonts.GetFontBold());
    fonts.SetFontName("DejaVu Sans");
    fonts.SetFontSize(11);
    fonts.SetFontBold(true);
    // Compares the whole section, so the key names, their order and the form of the bold flag, 1
    // for true, are all fixed here.
    EXPECT_EQ(ini->ReadSectionValues("Main"),
              (std::vector<std::string>{"FontName=DejaVu Sans", "FontSize=11", "FontBold=1"}));
    // Opens the file anew instead of sharing ini, so the choices must have reached the disk by
    // now.
    TIniFileFontManager later(std::make_shared<TIniFile>(dir_ + "/HALVEX.INI"));
    EXPECT_EQ(later.GetFontName(), "DejaVu Sans");
    EXPECT_EQ(later.GetFontSize(), 11);
    EXPECT_TRUE(later.GetFontBold());
}

}  // namespace
}  // namespace halvex
