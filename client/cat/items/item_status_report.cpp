#include "client/cat/items/item_status_report.h"

#include <filesystem>

#include "client/output/formatters/formatter_factory.h"
#include "client/protocol/connection/connection.h"
#include "utilities/data_path.h"

namespace halvex {

TReportLine::TReportLine(const std::string& action, int32_t statusCode, const std::string& lastStatus,
                         const std::string& barcode, IItemStatusNames* names, int32_t location)
    : Action(action), LastStatus(lastStatus), Barcode(barcode)
{
    if (!names || !names->HasConnection()) Status = "Status Code: " + std::to_string(statusCode);
    else
        Status = names->StatusName(statusCode, location);
}

// ---------------------------------------------------------------------------

std::string TItemStatusReportBuilder::DefaultReportPath()
{
    return (std::filesystem::path(GetUserDataFolder()) / FileName).string();
}

TItemStatusReportBuilder::TItemStatusReportBuilder(IItemStatusNamesPtr names, std::string reportPath)
    : names_(std::move(names)), reportPath_(reportPath.empty() ? DefaultReportPath() : std::move(reportPath))
{
}

void TItemStatusReportBuilder::AddLine(const std::string& action, int32_t statusCode, const std::string& lastStatus,
                                       const std::string& barcode, int32_t location)
{
    lines_.push_back(std::make_unique<TReportLine>(action, statusCode, lastStatus, barcode, names_.get(), location));
}

std::string TItemStatusReportBuilder::WriteReport()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(reportPath_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    TItemStatusExporter data(lines_, connection_);
    TItemStatusReportGenerator generator;
    generator.SetDataSet(&data);
    IPSEFormatterPtr formatter = TFormatterFactory::CreateFileFormatter(reportPath_, TWriteMode::wmOverwrite, false);
    generator.SetFormatter(formatter.get());
    generator.Generate();
    return reportPath_;
}

// ---------------------------------------------------------------------------

TItemStatusExporter::TItemStatusExporter(const TReportLines& lines, TConnection* connection)
    : lines_(lines), connection_(connection)
{
}

bool TItemStatusReportGenerator::SupportsDataSet(const TExportDataSet* dataSet) const
{
    return dynamic_cast<const TItemStatusExporter*>(dataSet) != nullptr;
}

void TItemStatusReportGenerator::Generate()
{
    if (!formatter_) throw Exception("No formatter was given to the report generator.");
    if (!dataSet_ || !dataSet_->IsComplete()) throw Exception(InvalidDataSet);
    formatter_->SetPrintHeaders(true);
    formatter_->SetBold(false);
    formatter_->SetServerName(dataSet_->GetServerName());
    const auto* data = dynamic_cast<const TItemStatusExporter*>(dataSet_);
    const std::string formatName = data ? data->GetFormatName() : std::string();
    formatter_->SetHeading(formatName.empty() ? dataSet_->GetTitle() : formatName + " from " + dataSet_->GetTitle());
    formatter_->SetTitle(GetSelectionText());
    formatter_->BeginDoc();
    try {
        GenerateBody();
    } catch (...) {
        formatter_->Abort();
        throw;
    }
    formatter_->EndDoc();
}

void TItemStatusReportGenerator::GenerateBody()
{
    const auto* data = dynamic_cast<const TItemStatusExporter*>(dataSet_);
    if (!data) throw Exception(InvalidDataSet);
    WriteHeading();
    WriteLines(*data);
}

void TItemStatusReportGenerator::WriteHeading()
{
    formatter_->SetBold(true);
    for (const TColumn& column : Columns) formatter_->OutputLine(column.Heading, oaLeft, column.Left, column.Right);
    formatter_->SetBold(false);
    formatter_->NewLine();
}

void TItemStatusReportGenerator::WriteLines(const TItemStatusExporter& data)
{
    int count = 0;
    for (const auto& line : data.GetLines()) {
        if (!formatter_->IsActive()) break;
        const std::string* values[4] = {&line->Action, &line->Status, &line->LastStatus, &line->Barcode};
        for (int i = 0; i < 4; ++i) formatter_->OutputLine(*values[i], oaLeft, Columns[i].Left, Columns[i].Right);
        formatter_->NewLine();
        if (OnProgress) OnProgress(++count);
    }
}

}  // namespace halvex
