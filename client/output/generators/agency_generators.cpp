/*
 * Writes two circulation lists, agency requests and the pull list, as a heading line followed by
 * one line per row. A data set carries the rows, the connection and a title; the generator that
 * accepts its type turns headers on and then lets the base class run the output, with GenerateBody
 * supplying the lines. Headings and values go through two shared templates that read the same
 * column table, which keeps them aligned. Rows are borrowed by pointer, and writing stops once the
 * formatter is no longer active.
 */
#include "client/output/generators/agency_generators.h"

#include <utility>

#include "client/circ/circ_modules.h"
#include "client/output/pse_module.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// HeadingKey names a print string, not the text itself. Left and Right are percentages on the
// formatters' 120 % scale, so 90-120 becomes columns 119-158 in a text formatter.
struct TAgencyColumn {
    const char* HeadingKey;
    int Left, Right;
};

// The order here is the order of the values in TCircAgencyRequestGenerator::GenerateBody; moving
// an entry means moving its value too. Neighbouring columns leave 2 % between them.
constexpr TAgencyColumn kRequestColumns[] = {
    {"AgencyRequestRequestingLocation", 0, 16}, {"AgencyRequestCallNo", 18, 26}, {"AgencyRequestAuthor", 28, 40},
    {"AgencyRequestTitle", 42, 58},             {"AgencyRequestNoRequested", 60, 66},
    {"AgencyRequestNoSent", 68, 76},            {"AgencyRequestReqDate", 78, 88},
    {"AgencyRequestExpireDate", 90, 120},
};

// Matched by position with the values in TCircARPullListGenerator::GenerateBody, where the number
// to pull comes last.
constexpr TAgencyColumn kPullListColumns[] = {
    {"AgencyRequestCallNo", 0, 13},     {"AgencyRequestAuthor", 15, 28},     {"AgencyRequestTitle", 30, 43},
    {"AgencyRequestBibId", 45, 58},     {"AgencyRequestReqDate", 60, 73},    {"AgencyRequestExpireDate", 75, 88},
    {"AgencyRequestNoToPull", 90, 120},
};

std::string AgencyPrintString(const char* key)
{
    // The shared module is used while it exists; otherwise a temporary one without an owner
    // supplies the text, so headings don't depend on that module having been created.
    if (CircPrintStringsModule) return CircPrintStringsModule->GetText(key);
    TCircPrintStringsModule module(nullptr);
    return module.GetText(key);
}

std::string AgencyDate(TDateTime value) { return FormatDateTime("ddddd", value); }

// N is taken from the table itself, so a column added there gets its heading without a change
// here.
template <size_t N>
void WriteAgencyHeadings(TFormatGenerator& generator, const TAgencyColumn (&columns)[N])
{
    IPSEFormatter& formatter = *generator.GetFormatter();
    formatter.SetBold(true);
    for (const TAgencyColumn& column : columns)
        formatter.OutputLine(AgencyPrintString(column.HeadingKey), oaLeft, column.Left, column.Right);
    // Bold is switched off before the line ends, so the rows that follow start in normal type.
    formatter.SetBold(false);
    formatter.NewLine();
    generator.UpdateProgress();
}

// Both arrays must have the same N, so a row with a value too few or too many does not compile.
// The order of the values is not checked by the compiler.
template <size_t N>
void WriteAgencyValues(TFormatGenerator& generator, const TAgencyColumn (&columns)[N], const std::string (&values)[N])
{
    IPSEFormatter& formatter = *generator.GetFormatter();
    for (size_t i = 0; i < N; ++i) formatter.OutputLine(values[i], oaLeft, columns[i].Left, columns[i].Right);
    formatter.NewLine();
    generator.UpdateProgress();
}

// GetRows returns a reference, so the empty lists need static lifetime; a local vector would be
// gone by the time the caller read it.
const std::vector<const IAgencyRequestManageRow*> kNoRequestRows;
const std::vector<const TAgencyRequestPullListRecordType*> kNoPullRows;

}  // namespace

// The strings are taken by value and moved into the members, so the record owns its texts.
TAgencyRequestPullListRecordType::TAgencyRequestPullListRecordType(int requestId, int bibId, std::string callNumber,
                                                                   std::string author, std::string title,
                                                                   int numberToPull, TDateTime requestDate,
                                                                   TDateTime expireDate)
    : requestId_(requestId), bibId_(bibId), callNumber_(std::move(callNumber)), author_(std::move(author)),
      title_(std::move(title)), numberToPull_(numberToPull), requestDate_(requestDate), expireDate_(expireDate)
{
}

// Only the pointer to the rows is stored. The vector and the rows it points to must outlive the
// data set's use.
TExportCircAgencyRequestData::TExportCircAgencyRequestData(const std::vector<const IAgencyRequestManageRow*>* rows,
                                                           TConnection* connection, std::string title)
    : rows_(rows), connection_(connection), title_(std::move(title))
{
}

std::string TExportCircAgencyRequestData::GetFormatName() const { return GetPSEText("PSEAgencyRequestsFormat"); }

const std::vector<const IAgencyRequestManageRow*>& TExportCircAgencyRequestData::GetRows() const
{
    // Without a list the generator still runs and writes the headings with no rows below them.
    return rows_ ? *rows_ : kNoRequestRows;
}

TExportCircARPullListData::TExportCircARPullListData(const std::vector<const TAgencyRequestPullListRecordType*>* rows,
                                                     TConnection* connection, std::string title)
    : rows_(rows), connection_(connection), title_(std::move(title))
{
}

std::string TExportCircARPullListData::GetFormatName() const { return GetPSEText("PSEAgencyRequestPullListFormat"); }

const std::vector<const TAgencyRequestPullListRecordType*>& TExportCircARPullListData::GetRows() const
{
    // As with the requests, a null list reads as an empty one.
    return rows_ ? *rows_ : kNoPullRows;
}

// ---------------------------------------------------------------------------

bool TCircAgencyRequestGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCircAgencyRequestData*>(&dataSet) != nullptr;
}

void TCircAgencyRequestGenerator::Generate()
{
    // Set before the base class's Generate so that the setting is in place when output starts.
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TCircAgencyRequestGenerator::GenerateBody()
{
    // The cast gives null for another type and for a missing data set alike, so both end in the
    // exception before any line is written.
    auto* data = dynamic_cast<TExportCircAgencyRequestData*>(GetDataSet());
    if (!data)
        throw Exception("TCircAgencyRequestGenerator: Invalid dataset type selected.  Please report this error.");
    WriteAgencyHeadings(*this, kRequestColumns);
    // Either the connection or its parameter set may be null. The list is then still written, with
    // the location column blank.
    TCirculationParameters* parameters =
        data->GetConnection() ? data->GetConnection()->GetCirculationParameterSet() : nullptr;
    for (const IAgencyRequestManageRow* row : data->GetRows()) {
        // Asked again before each row, so output that ends partway stops the list there. A null
        // row is skipped and leaves no empty line.
        if (!GetFormatter()->IsActive()) break;
        if (!row) continue;
        const std::string location =
            parameters ? parameters->GetLocationName(row->GetRequestingLocation()) : std::string();
        const std::string values[] = {location,
                                      row->GetCallNumber(),
                                      row->GetAuthor(),
                                      row->GetTitle(),
                                      std::to_string(row->GetNumberRequested()),
                                      std::to_string(row->GetNumberSent()),
                                      AgencyDate(row->GetRequestDate()),
                                      AgencyDate(row->GetExpireDate())};
        WriteAgencyValues(*this, kRequestColumns, values);
    }
}

// The generator's name has its own text key, different from the one its data set returns.
std::string TCircARPullListGenerator::GetFormatName() const { return GetPSEText("PSEPullListRecordsFormat"); }

bool TCircARPullListGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportCircARPullListData*>(&dataSet) != nullptr;
}

void TCircARPullListGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TCircARPullListGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportCircARPullListData*>(GetDataSet());
    if (!data) throw Exception("TCircARPullListGenerator: Invalid dataset type selected.  Please report this error.");
    WriteAgencyHeadings(*this, kPullListColumns);
    // Each row holds everything it prints, so unlike the request list this one does not use the
    // connection.
    for (const TAgencyRequestPullListRecordType* row : data->GetRows()) {
        if (!GetFormatter()->IsActive()) break;
        if (!row) continue;
        // Eight fields are stored but seven printed: the request id has no column.
        const std::string values[] = {row->GetCallNumber(),
                                      row->GetAuthor(),
                                      row->GetTitle(),
                                      std::to_string(row->GetBibID()),
                                      AgencyDate(row->GetRequestDate()),
                                      AgencyDate(row->GetExpireDate()),
                                      std::to_string(row->GetNumberToPull())};
        WriteAgencyValues(*this, kPullListColumns, values);
    }
}

}  // namespace halvex
