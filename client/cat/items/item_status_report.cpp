#include "client/cat/items/item_status_report.h"

#include <filesystem>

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
    TPlainFileReportFormatter formatter(reportPath_, true);
    generator.SetFormatter(&formatter);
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
    formatter_->SetPageHeaders(true);
    formatter_->Output(dataSet_->GetTitle(), 0, 100);
    formatter_->EndLine();
    if (TConnection* connection = dataSet_->GetConnection()) {
        formatter_->Output(connection->GetInfo(), 0, 100);
        formatter_->EndLine();
    }
    formatter_->EndLine();
    GenerateBody();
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
    for (const TColumn& column : Columns) formatter_->Output(column.Heading, column.Left, column.Right);
    formatter_->SetBold(false);
    formatter_->EndLine();
}

void TItemStatusReportGenerator::WriteLines(const TItemStatusExporter& data)
{
    int count = 0;
    for (const auto& line : data.GetLines()) {
        if (!formatter_->CanContinue()) break;
        const std::string* values[4] = {&line->Action, &line->Status, &line->LastStatus, &line->Barcode};
        for (int i = 0; i < 4; ++i) formatter_->Output(*values[i], Columns[i].Left, Columns[i].Right);
        formatter_->EndLine();
        if (OnProgress) OnProgress(++count);
    }
}

}  // namespace halvex
