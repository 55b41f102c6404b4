/*
 * Writes the hits of one acquisitions search kind as comma-separated lines, the kind number
 * choosing both the heading keys and the fields. The data set carries the records, the connection
 * and the kind; the generator writes the heading first and then a line for each record that
 * matches the kind. Ids become names through one TAcqHitNames shared by the whole run. Headings
 * and fields pass through the same quoting, so both keep their columns.
 */
#include "client/acqz/search/acq_search_export.h"

#include <utility>

#include "client/acqz/search/acq_hit_names.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/output/pse_module.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "utilities/csv.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Indexed by kind, 0 to 5. Headings and fields meet only by position, so a change here needs the
// same change in that case of CSVFields: kind 2 has Quantity before Price, kind 4 Price before
// Quantity.
const std::vector<std::vector<const char*>>& HeadingKeys()
{
    static const std::vector<std::vector<const char*>> keys = {
        {"FiscalYear", "AccountNumber", "AccountName", "Location"},
        {"Group", "Title", "Quantity", "Date", "Status", "RequestingStaff", "Vendor"},
        {"POID", "POLineNumber", "Title", "Date", "Status", "Vendor", "Quantity", "Price", "Currency"},
        {"POID", "POLineNumber", "Title", "Vendor", "Quantity", "Status", "ReceiptCondition"},
        {"Vendor", "InvoiceID", "POID", "POLineNumber", "Title", "Date", "Status", "Price", "Quantity", "Currency"},
        {"VoucherID", "Date", "InvoiceID", "Vendor", "Currency"},
    };
    return keys;
}

// A date of 0 counts as no date and leaves the field empty. The short date format drops any time
// of day.
std::string ShortDay(TDateTime date) { return date == 0 ? "" : FormatDateTime(FormatSettings().ShortDateFormat, date); }

// The record must be of the class its kind stands for. A null record, one of another class or an
// unknown kind gives an empty list, which GenerateBody takes as no row. A matching hit gives a
// field for every heading, blank ones included, so it is not mistaken for a missing one.
std::vector<std::string> CSVFields(int kind, TXarRecord* record, const TAcqHitNames& names)
{
    switch (kind) {
    case 0:
        if (auto* hit = dynamic_cast<TAccountSearchResp*>(record))
            return {names.FiscalYearName(hit->GetFiscalYearId()), hit->GetAccountNumber(), hit->GetAccountName(),
                    names.LocationName(hit->GetLocationId())};
        break;
    case 1:
        if (auto* hit = dynamic_cast<TPRSearchResp*>(record))
            return {names.GroupName(hit->GetGroupId()).value_or(""), hit->GetTitle(),
                    std::to_string(hit->GetQuantity()), ShortDay(hit->GetDate()),
                    names.RequestStatusName(hit->GetStatusId()), hit->GetRequestingStaff(),
                    names.VendorName(hit->GetVendorId())};
        break;
    case 2:
        // The currency appears twice, in the price text and in its own field, as in "EUR
        // 18.50,EUR".
        if (auto* hit = dynamic_cast<TPOSearchResp*>(record))
            return {hit->GetOrderNumber(), std::to_string(hit->GetLineNumber()), hit->GetTitle(),
                    ShortDay(hit->GetOrderDate()), names.OrderStatusName(hit->GetStatusId()),
                    names.VendorName(hit->GetVendorId()), std::to_string(hit->GetQuantity()),
                    AcqHitPriceText(AcqOrderPrice(*hit), hit->GetCurrencyCode()), hit->GetCurrencyCode()};
        break;
    case 3:
        if (auto* hit = dynamic_cast<TReceiptSearchResp*>(record))
            return {hit->GetPOId(), std::to_string(hit->GetLineNumber()), hit->GetTitle(),
                    names.VendorName(hit->GetVendorId()), std::to_string(hit->GetQuantity()),
                    names.ReceiptStatusName(hit->GetStatusId()), names.ConditionName(hit->GetConditionId())};
        break;
    case 4:
        if (auto* hit = dynamic_cast<TInvoiceSearchResp*>(record))
            return {names.VendorName(hit->GetVendorId()), hit->GetInvoiceId(), hit->GetPOId(),
                    std::to_string(hit->GetLineNumber()), hit->GetTitle(), ShortDay(hit->GetDate()),
                    names.InvoiceStatusName(hit->GetStatusId()), AcqHitPriceText(hit->GetPrice(), hit->GetCurrency()),
                    std::to_string(hit->GetQuantity()), hit->GetCurrency()};
        break;
    case 5:
        if (auto* hit = dynamic_cast<TPaymentSearchResp*>(record))
            return {hit->GetVoucherId(), ShortDay(hit->GetDatePaid()), hit->GetInvoiceId(),
                    names.VendorName(hit->GetVendorId()), hit->GetCurrency()};
        break;
    }
    return {};
}

}  // namespace

TExportAcqSearchData::TExportAcqSearchData(std::vector<TXarRecord*> records, TConnection* connection,
                                           std::string name, int kind)
    : records_(std::move(records)), connection_(connection), name_(std::move(name)), kind_(kind)
{
}

std::string TExportAcqSearchData::GetFormatName() const { return GetPSEText("PSEAcqSearchesFormat"); }

bool TAcqSearchCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportAcqSearchData*>(&dataSet) != nullptr;
}

void TAcqSearchCSVGenerator::Generate()
{
    // Set before the base class starts the run, so that the heading line comes first in the
    // output.
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

std::string TAcqSearchCSVGenerator::HeadingLine(int kind)
{
    std::string line;
    // A kind outside 0 to 5 gives an empty line instead of reading past the table.
    if (kind < 0 || kind >= static_cast<int>(HeadingKeys().size())) return line;
    for (const char* key : HeadingKeys()[static_cast<size_t>(kind)]) {
        if (!line.empty()) line += ",";
        // A translation may hold a comma: quoted as the rows' fields are.
        std::string heading = GetDataModuleMessage(AcqSearchStringsMessages(), key);
        TCSVQuoting::QuoteIfComma(heading);
        line += heading;
    }
    return line;
}

void TAcqSearchCSVGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportAcqSearchData*>(GetDataSet());
    if (!data) throw Exception("TAcqSearchGenerator: Invalid dataset type selected.  Please report this error.");
    // A wrong data set throws, but a formatter that takes no lines just ends the body with nothing
    // written.
    auto* lines = dynamic_cast<IFileFormatter*>(GetFormatter());
    if (!lines) return;
    lines->WriteLine(HeadingLine(data->GetKind()));
    UpdateProgress();
    // Built once ahead of the loop, because each new object would read its lists from the
    // connection again.
    const TAcqHitNames names(data->GetConnection());
    for (TXarRecord* record : data->GetRecords()) {
        // Asked before each record, so an abort keeps the lines already written and begins no
        // further one.
        if (!GetFormatter()->IsActive()) break;
        std::vector<std::string> fields = CSVFields(data->GetKind(), record, names);
        if (fields.empty()) continue;
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) {
            // Quoted before joining, since afterwards a comma within a title could not be told
            // from a separator.
            TCSVQuoting::QuoteIfComma(fields[i]);
            if (i > 0) line += ",";
            line += fields[i];
        }
        lines->WriteLine(line);
        UpdateProgress();
    }
}

}  // namespace halvex
