/*
 * Turns the caller's choices into a concrete formatter and hands it back as a shared
 * IPSEFormatter, so callers do not need the concrete classes. The columns flag picks between a
 * plain formatter and its column variant for e-mail bodies, files and printing. The file
 * formatters open nothing yet; that waits for BeginDoc or Open.
 */
#include "client/output/formatters/formatter_factory.h"

#include "client/output/formatters/email_formatter.h"
#include "client/output/formatters/file_formatter.h"
#include "client/output/formatters/print_formatter.h"

namespace halvex {

IPSEFormatterPtr TFormatterFactory::CreateEmailFormatter(const std::string& address, const std::string& subject,
                                                         bool asAttachment, bool columns, TCharMapper* mapper)
{
    // The attachment wins over columns when both are set, and the mapper is then dropped.
    if (asAttachment) return std::make_shared<TEmailAttachmentFormatter>(address, subject);
    // The mapper is passed on unowned and has to outlive the formatter's use of it.
    if (columns) return std::make_shared<TColumnEmailFormatter>(address, mapper, subject);
    return std::make_shared<TEmailFormatter>(address, mapper, subject);
}

IPSEFormatterPtr TFormatterFactory::CreateFileFormatter(const std::string& fileName, TWriteMode writeMode,
                                                        bool columns)
{
    if (columns) return std::make_shared<TColumnFileFormatter>(fileName, writeMode);
    return std::make_shared<TFileFormatter>(fileName, writeMode);
}

IPSEFormatterPtr TFormatterFactory::CreateMARC2709Formatter(const std::string& fileName, TWriteMode writeMode)
{
    return std::make_shared<TMARC2709Formatter>(fileName, writeMode);
}

IPSEFormatterPtr TFormatterFactory::CreatePrintFormatter(int copies, std::shared_ptr<IFontManager> fontManager,
                                                         std::shared_ptr<IPrinterConfiguration> printerConfiguration,
                                                         bool columns, IPrintDevicePtr device)
{
    // The default is set before the branch so that both variants get a device.
    if (!device) device = std::make_shared<TUIPrintDevice>();
    if (columns)
        return std::make_shared<TColumnPrintFormatter>(copies, std::move(fontManager), std::move(printerConfiguration),
                                                       std::move(device));
    return std::make_shared<TPrintFormatter>(copies, std::move(fontManager), std::move(printerConfiguration),
                                             std::move(device));
}

}  // namespace halvex
