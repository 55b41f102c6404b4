/*
 * Lays out findings as labelled lines for the record output. GenerateBody walks the entries of the
 * data set and hands each to WriteEntry, which sends label and value pairs to the formatter. The
 * warnings and the errors differ only in their format name, so one generator serves both through
 * their common base. Names come from the connection stored in the data set, labels from the global
 * print strings.
 */
#include "client/circ/offline/tarvik_export.h"

#include "client/circ/circ_modules.h"
#include "client/output/export/generator_registry.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Without the print strings module the key itself serves as the label.
std::string PrintLabel(const std::string& key)
{
    return CircPrintStringsModule ? CircPrintStringsModule->GetText(key) : key;
}

}  // namespace

// The entry stays owned by entries_, so the pointer must not outlive the data set.
const TTarvikErrorsWarningsEntry* TTarvikExportDataSet::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

std::string TTarvikWarningsExportDataSet::GetFormatName() const { return GetCircModuleText("TarvikWarnings"); }
std::string TTarvikErrorsExportDataSet::GetFormatName() const { return GetCircModuleText("TarvikErrors"); }

std::string TTarvikGenerate::GetFormatName() const { return GetCircModuleText("TarvikRecords"); }

bool TTarvikGenerate::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TTarvikExportDataSet*>(&dataSet) != nullptr;
}

void TTarvikGenerate::GenerateBody()
{
    // The cast also gives null when no data set was set, so both cases end in the exception.
    const auto* data = dynamic_cast<const TTarvikExportDataSet*>(GetDataSet());
    if (!data) throw Exception("TTarvikGenerate: Invalid dataset type selected.  Please report this error.");
    for (int i = 0; i < data->GetCount(); ++i) {
        WriteEntry(data->GetEntry(i));
        // These come on top of the line end after the last field and set the entries apart.
        GetFormatter()->NewLine();
        GetFormatter()->NewLine();
        UpdateProgress();
    }
}

void TTarvikGenerate::WriteEntry(const TTarvikErrorsWarningsEntry* entry)
{
    IPSEFormatter* formatter = GetFormatter();
    TConnectionHandler* handler = GetConnectionHandler();
    // Returns silently; GenerateBody still adds its line ends and counts the entry as progress.
    if (!formatter || !formatter->IsActive() || !entry || !handler || !handler->GetCurrentConnection()) return;
    TConnection* connection = GetDataSet()->GetConnection();
    const auto field = [&](const char* key, const std::string& value) {
        formatter->OutputLine(PrintLabel(key), oaLeft, 0, 20);
        formatter->OutputStringWithWrap(value, oaLeft, 25, 75);
        formatter->NewLine();
    };
    field("TarvikLocation",
          connection ? connection->GetCirculationParameters().GetLocationName(entry->GetLocation()) : "");
    field("TarvikUserId", TUserParamList(connection).GetUserDisplayName(entry->GetUser()));
    field("TarvikTimestamp", entry->GetTimestamp());
    field("TarvikPatronBarcode", entry->GetPatronBarcode());
    field("TarvikItemBarcode", entry->GetItemBarcode());
    field("TarvikTransactionType", TTarvikTransactionTypeTranslator::GetTypeText(entry->GetTransactionType()));
    // An entry without an amount gets no line, not an empty one.
    if (const auto paid = entry->GetAmountPaid(); paid && GeneralDataModule)
        field("TarvikAmountPaid", GeneralDataModule->FormatCurrencyUnit(*paid));
    // Two messages arrive as "first\r\nsecond\r\n", one as plain "first".
    field("TarvikDiagnosticCodes", TTarvikDiagnosticFormatter::FormatMessages(entry->GetMessages()));
}

void InstallTarvikGenerator()
{
    // Each call makes a new generator, so no data set or formatter carries over between outputs.
    TPSEGeneratorFactory::RegisterGenerator("TTarvikGenerate", [] { return std::make_shared<TTarvikGenerate>(); });
}

}  // namespace halvex
