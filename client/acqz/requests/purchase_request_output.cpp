/*
 * Turns a list of purchase requests into pages, one request to a page, laid out by a template. The
 * data set carries the records, the template's name and the connection; the generator picks the
 * template in CreateParser and walks the records in GenerateBody. For each template field the
 * table writer calls back into GetFieldText, which reads the request at Row. Row and vendors_ are
 * therefore shared between the loop and the callback and must be set before a page is written. The
 * records are bare pointers that the caller has to keep alive until the generating is done.
 */
#include "client/acqz/requests/purchase_request_output.h"

#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/vendors.h"
#include "client/output/export/generator_registry.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The data set and the generator both take their format name from here, so the two cannot differ.
// The English text stands in when the lookup gives none.
std::string RecordsFormatName()
{
    const std::string text = TranslateMessage("AcqModule", "PurchaseRequestPSEPurchaseRequestRecordsString");
    return text.empty() ? "Purchase Request Records" : text;
}

// A chosen name that would reach outside the data folders is not used.
bool IsPlainFileName(const std::string& name)
{
    // "BranchPurchaseRequest.UTF" passes; "../outside.utf" fails on the slash, and "a..b" on the
    // two dots alone. An empty name fails too, which is how it comes to mean the default template.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// The base gets an empty record list. The requests are kept in requests_ only, so they are reached
// through GetPurchaseRequest and not through the base's list.
TPurchaseRequestListExportDataSet::TPurchaseRequestListExportDataSet(std::vector<TPurchaseRequestRecord*> requests,
                                                                     std::string templateName, TConnection* connection)
    : TExportRecordList({}, connection), requests_(std::move(requests)), templateName_(std::move(templateName))
{
}

std::string TPurchaseRequestListExportDataSet::GetFormatName() const { return RecordsFormatName(); }

TPurchaseRequestRecord* TPurchaseRequestListExportDataSet::GetPurchaseRequest(int index) const
{
    // The lower bound is tested before the cast, which would turn a negative index into a huge
    // one.
    return index >= 0 && index < GetPurchaseRequestCount() ? requests_[static_cast<size_t>(index)] : nullptr;
}

std::string TPurchaseRequestTranslator::GetStatusName(int32_t statusId, IParameterSource* connection)
{
    return TPurchaseRequestStatuses(connection).FindStatus(statusId)->Name;
}

std::string TPurchaseRequestTranslator::GetGroupName(int32_t groupId, IParameterSource* connection)
{
    // Held in a variable so that the list outlives the pointer FindGroup returns. An unknown group
    // 17 is shown as "17".
    const TPurchaseRequestGroups groups(connection);
    const TPurchaseRequestGroup* group = groups.FindGroup(groupId);
    return group ? group->Name : std::to_string(groupId);
}

std::string TPurchaseRequestListGenerator::GetFormatName() const { return RecordsFormatName(); }

bool TPurchaseRequestListGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TPurchaseRequestListExportDataSet*>(&dataSet) != nullptr;
}

TPurchaseRequestListExportDataSet* TPurchaseRequestListGenerator::Data() const
{
    // Null without a data set or with one of another type; each caller tests for it.
    return dynamic_cast<TPurchaseRequestListExportDataSet*>(GetDataSet());
}

std::unique_ptr<TAcqzFileParser> TPurchaseRequestListGenerator::CreateParser()
{
    const TPurchaseRequestListExportDataSet* data = Data();
    const std::string chosen = data ? data->GetTemplateName() : std::string();
    // Without a data set the chosen name is empty, fails the test and gives the default.
    const std::string name = IsPlainFileName(chosen) ? chosen : std::string(kDefaultPurchaseRequestTemplate);
    return std::make_unique<TAcqzPurchaseRequestFileParser>(name, kDefaultPurchaseRequestTemplate);
}

void TPurchaseRequestListGenerator::GenerateBody()
{
    // Tested before the base writes anything, so a wrong data set leaves no half-made output.
    TPurchaseRequestListExportDataSet* data = Data();
    if (!data)
        throw Exception("TPurchaseRequestListGenerator: Invalid dataset type selected.  Please report this error.");
    TCustomAcqzFormatGenerator::GenerateBody();
    // The vendors once for the whole list, not once a page.
    vendors_ = data->GetConnection() ? TVendorManagerFactory::GetManager(data->GetConnection())->GetVendors() : nullptr;
    const bool rightToLeft = Parser->PostTableText.RightToLeft;
    // One lookup serves all pages, because it captures the generator and reads Row at the time of
    // each call.
    const TFieldLookup lookup = [this](const std::string& key) { return GetFieldText(key); };
    const int count = data->GetPurchaseRequestCount();
    // Row is the member, not a local, since GetFieldText reads it. After the loop it equals count,
    // where there is no request and every field is empty.
    for (Row = 0; Row < count; ++Row) {
        WritePostTable(Parser->PostTable, rightToLeft, lookup);
        // Three requests get a break after rows 0 and 1 only; an empty list gets none.
        if (Row < count - 1) GetFormatter()->NewPage();
        UpdateProgress();
    }
    // Kept for one run only; the next run fetches the vendors again.
    vendors_.reset();
}

std::string TPurchaseRequestListGenerator::VendorName(int32_t vendorId) const
{
    TVendorMatch match(vendorId);
    // No match, as for a request without a vendor, gives an empty text.
    const IVendorPtr vendor = FirstMatch<IVendor>(vendors_, match);
    return vendor ? vendor->GetName() : std::string();
}

std::string TPurchaseRequestListGenerator::GetFieldText(const std::string& key) const
{
    const TPurchaseRequestListExportDataSet* data = Data();
    if (!data || !GetFormatter() || !GetFormatter()->IsActive()) return std::string();
    const TPurchaseRequestRecord* r = data->GetPurchaseRequest(Row);
    TConnection* connection = data->GetConnection();
    if (!r || !connection) return std::string();
    if (key == "Category") return TAcquisitionsParameters(connection).GetCategoryName(r->GetCategoryCode());
    if (key == "Title") return r->GetTitle();
    if (key == "Author") return r->GetAuthor();
    if (key == "Quantity") return std::to_string(r->GetQuantity());
    // A request without a requestor's name shows the staff member who entered it.
    if (key == "Requestor") return r->GetRequestorName().empty() ? r->GetStaffCreator() : r->GetRequestorName();
    if (key == "Status") return TPurchaseRequestTranslator::GetStatusName(r->GetStatusId(), connection);
    if (key == "Publisher") return r->GetPublisherName();
    if (key == "Vendor") return VendorName(r->GetVendorId());
    if (key == "Group") return TPurchaseRequestTranslator::GetGroupName(r->GetGroupId(), connection);
    if (key == "PublishPlace") return r->GetPublicationPlace();
    if (key == "PublishYear") return r->GetPublicationDate();
    // The ISBN wins when a request has both numbers.
    if (key == "ISSN_ISBN") return r->GetISBN().empty() ? r->GetISSN() : r->GetISBN();
    if (key == "RequestDate") return FormatDateTime("ddddd tt", r->GetDateCreated());
    // Only a mark that there are notes, never their text; notes of blanks count as none.
    if (key == "Notes") return TStringWizard::TrimSpaces(r->GetNotes()).empty() ? "" : "*";
    return std::string();
}

void InstallPurchaseRequestListGenerator()
{
    // The registry is given a function, not an object, so each generator it makes starts with its
    // own Row and vendors_.
    TPSEGeneratorFactory::RegisterGenerator("TPurchaseRequestListGenerator",
                                            [] { return std::make_shared<TPurchaseRequestListGenerator>(); });
}

}  // namespace halvex
