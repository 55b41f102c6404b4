/*
 * Writes a title's, holdings record's or item's request list by pairing a parsed template with a
 * data set. GenerateBody walks the template's sections and hands each one a lookup, which comes
 * back to GetKeywordValue for the text of a field. The two share Row: the loop sets it, and the
 * per-request fields read it.
 */
#include "client/output/generators/circ_requests_generator.h"

#include "client/circ/requests/requests_export_data_set.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

std::string TCircRequestsGenerator::GetFormatName() const
{
    // An empty lookup result falls back to the built-in name.
    const std::string text = TranslateMessage("CircModule", "ViewRequestsMessageStringForViewRequestsPSE");
    return text.empty() ? "View Requests" : text;
}

bool TCircRequestsGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TCircRequestsExportDataSet*>(&dataSet) != nullptr;
}

std::unique_ptr<TAcqzFileParser> TCircRequestsGenerator::CreateParser()
{
    return std::make_unique<TAcqzRequestFileParser>("requestsprint.utf", "requestsprint.utf");
}

void TCircRequestsGenerator::GenerateBody()
{
    // The cast also gives null when no data set was set, so both cases throw before the base class
    // runs.
    auto* data = dynamic_cast<TCircRequestsExportDataSet*>(GetDataSet());
    if (!data) throw Exception("TCircRequestsGenerator: Invalid dataset type selected.  Please report this error.");
    TCustomAcqzFormatGenerator::GenerateBody();
    const bool rightToLeft = Parser->PostTableText.RightToLeft;
    // Holds this rather than a row number, so one lookup serves every pass: it reads Row when
    // called.
    const TFieldLookup lookup = [this](const std::string& keyword) { return GetKeywordValue(keyword); };
    // A finished run leaves Row at the request count, so another run has to start over.
    Row = 0;
    WritePostTable(Parser->View, rightToLeft, lookup);
    WritePostTable(Parser->AuthorTitle, rightToLeft, lookup);
    WritePostTable(Parser->RequestCount, rightToLeft, lookup);
    for (Row = 0; Row < data->GetRequestCount(); ++Row) {
        WritePostTable(Parser->PostTable, rightToLeft, lookup);
        UpdateProgress();
    }
}

std::string TCircRequestsGenerator::GetKeywordValue(const std::string& keyword) const
{
    auto* data = dynamic_cast<TCircRequestsExportDataSet*>(GetDataSet());
    if (!data || !GetFormatter() || !GetFormatter()->IsActive()) return std::string();
    if (keyword == "Title") return data->GetTitleText();
    if (keyword == "Author") return data->GetAuthor();
    if (keyword == "RequestCount") return std::to_string(data->GetRequestCount());
    if (keyword == "ViewRequests") return data->GetTitle();
    if (keyword == "Order") return std::to_string(Row + 1);
    if (keyword == "Type") return data->GetRequestType(Row);
    if (keyword == "Status") return data->GetStatus(Row);
    if (keyword == "Level") return data->GetLevel(Row);
    if (keyword == "PatronName") return data->GetPatronName(Row);
    if (keyword == "Patron") return data->GetPatronBarcode(Row);
    if (keyword == "ItemBarcode") return data->GetItemBarcode(Row);
    if (keyword == "Expiration") {
        const std::string text = data->GetExpirationDate(Row);
        // Keeps the date only: "1/14/2027 10:00:00 AM" gives "1/14/2027". Without a blank, find
        // returns npos and the whole text stays.
        return text.substr(0, text.find(' '));
    }
    if (keyword == "RequestDate") return data->GetRequestDate(Row);
    if (keyword == "RequestLocation") return data->GetRequestLocation(Row);
    if (keyword == "PickupLocation") return data->GetPickupLocation(Row);
    return std::string();
}

}  // namespace halvex
