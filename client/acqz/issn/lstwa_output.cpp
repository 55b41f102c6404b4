/*
 * Prints the selected title-word abbreviations as a table of four columns. The registry creates
 * the generator, which accepts only a TLSTWAExporter; Generate sets up the page headers, and the
 * body then writes a heading and one block for each record. Language ids become codes through a
 * table built once from the data set's connection.
 */
#include "client/acqz/issn/lstwa_output.h"

#include "client/acqz/issn/serial_abbreviation.h"
#include "client/output/export/generator_registry.h"
#include "client/output/pse_module.h"
#include "client/protocol/connection/connection.h"

namespace halvex {

std::string TLSTWAGenerator::GetFormatName() const { return GetPSEText("PSESerialsTitleAbbrevs"); }

bool TLSTWAGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TLSTWAExporter*>(&dataSet) != nullptr;
}

std::string TLSTWAGenerator::GetSelectionText() const { return GetPSEText("PSESelectedRecordsFormat"); }

void TLSTWAGenerator::Generate()
{
    // Set before the base class starts generating, so that the first page has its header too.
    if (GetFormatter()) GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TLSTWAGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TLSTWAExporter*>(GetDataSet());
    if (!data) return;
    IPSEFormatter& out = *GetFormatter();
    out.NewLine();
    out.SetBold(true);
    // These column limits are repeated in the record loop below and must change together with it.
    out.OutputLine("Word", oaLeft, 0, 20);
    out.OutputLine("Abbreviation", oaLeft, 22, 40);
    out.OutputLine("Language", oaLeft, 42, 60);
    out.OutputLine("Comments", oaLeft, 62, 100);
    out.SetBold(false);
    out.NewLine();
    const TLanguageFormatter languages(data->GetConnection());
    for (TSerialAbbreviationRecord* record : data->GetRecords()) {
        // Stops between records once the formatter is no longer active.
        if (!out.IsActive()) break;
        if (!record) continue;
        out.OutputStringWithWrap(record->GetWord(), oaLeft, 0, 20);
        out.OutputStringWithWrap(record->GetAbbreviation(), oaLeft, 22, 40);
        // Formatting runs the iterator to its end, so each record needs a fresh one.
        auto iterator = record->GetLanguages();
        if (const std::string codes = languages.FormatLanguages(*iterator); !codes.empty())
            out.OutputStringWithWrap(codes, oaLeft, 42, 60);
        if (const std::string comment = record->GetComment(); !comment.empty())
            out.OutputStringWithWrap(comment, oaLeft, 62, 100);
        out.NewLine();
        UpdateProgress();
    }
}

void InstallLSTWAGenerator()
{
    TPSEGeneratorFactory::RegisterGenerator("TLSTWAGenerator", [] { return std::make_shared<TLSTWAGenerator>(); });
}

}  // namespace halvex
