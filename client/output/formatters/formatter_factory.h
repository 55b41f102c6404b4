#pragma once
// The one place where formatters are made: the Print, Save and E-mail
// commands and the label and receipt printers ask here.

#include <memory>
#include <string>

#include "client/output/formatters/print_device.h"
#include "client/output/formatters/pse_formatter.h"

namespace halvex {

class IFontManager;
class IPrinterConfiguration;
class TCharMapper;

class TFormatterFactory {
public:
    // As an attachment (the mapper is not used), else the column or the
    // plain body formatter.
    static IPSEFormatterPtr CreateEmailFormatter(const std::string& address, const std::string& subject,
                                                 bool asAttachment, bool columns, TCharMapper* mapper);
    static IPSEFormatterPtr CreateFileFormatter(const std::string& fileName, TWriteMode writeMode, bool columns);
    // Supports IMARC2709Formatter.
    static IPSEFormatterPtr CreateMARC2709Formatter(const std::string& fileName, TWriteMode writeMode);
    // device: the program's printer when null.
    static IPSEFormatterPtr CreatePrintFormatter(int copies, std::shared_ptr<IFontManager> fontManager,
                                                 std::shared_ptr<IPrinterConfiguration> printerConfiguration,
                                                 bool columns, IPrintDevicePtr device = nullptr);
};

}  // namespace halvex
