/*
 * Turns a list of requests into the texts of an export, one getter per column and one index per
 * request. The heading is fixed in the constructor, while the column texts are read from the
 * caller's vector on each call, so that vector must outlive this object. The getters reach an
 * entry through At and give an empty text when it returns null. The type, status and level
 * functions stand outside the class so that other code can show the same words.
 */
#include "client/circ/requests/requests_export_data_set.h"

#include "client/circ/desk/circ_desk_texts.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/place_request.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// A circulation module text, with its English default.
std::string CircModuleText(const std::string& key, const std::string& fallback)
{
    // An empty translation falls back to the English text given by the caller.
    const std::string text = TranslateMessage("CircModule", key);
    return text.empty() ? fallback : text;
}

// The information line values the export reads (by their captions' keys,
// not by translated captions, so a translated table keeps them).
std::string Vocabulary(const std::string& key)
{
    // Here the key itself is the fallback, so a missing translation still shows something
    // readable.
    const std::string text = CircObjText(key);
    return text.empty() ? key : text;
}

}  // namespace

std::string RequestTypeText(const TXarViewReqData& request)
{
    return Vocabulary(CircRequestTypeKey(request.RequestType));
}

std::string RequestStatusText(const TXarViewReqData& request)
{
    return Vocabulary(CircRequestStatusKey(request.Status));
}

std::string RequestLevelText(const TXarViewReqData& request)
{
    // The FRBR level replaces the ordinary level text only for Level 1 with a value above 0. Level
    // 1 with FRBRLevel 2 gives "Expr", with 0 the ordinary text, and with an unlisted 5 simply
    // "5".
    if (request.Level == 1 && request.FRBRLevel > 0) {
        switch (request.FRBRLevel) {
        case 1: return CircModuleText("ManifestationLevelMessageStringForViewRequests", "Manf");
        case 2: return CircModuleText("ExpressionLevelMessageStringForViewRequests", "Expr");
        case 3: return CircModuleText("WorkLevelMessageStringForViewRequests", "Work");
        default: return std::to_string(request.FRBRLevel);
        }
    }
    return Vocabulary(CircRequestLevelKey(request.Level));
}

TCircRequestsExportDataSet::TCircRequestsExportDataSet(int target, TConnection* connection,
                                                       const std::vector<std::unique_ptr<TXarViewReqData>>* requests,
                                                       std::string title, std::string author, std::string identifier)
    : target_(target), connection_(connection), requests_(requests), title_(std::move(title)),
      author_(std::move(author)), identifier_(std::move(identifier))
{
    // The parameters have been moved from by now, so the members are read instead. Target 101 with
    // identifier "55" gives "Bib: 55" in English.
    if (target_ == 101) heading_ = CircModuleText("BibMessageStringForViewRequestsPSE", "Bib:") + " " + identifier_;
    else if (target_ == 127) heading_ = CircModuleText("ItemMessageStringForViewRequestsPSE", "Item:") + " " + identifier_;
    else if (target_ == 104)
        heading_ = CircModuleText("HoldingsMessageStringForViewRequestsPSE", "Holdings:") + " " + identifier_;
    else heading_ = identifier_;
}

std::string TCircRequestsExportDataSet::GetFormatName() const
{
    return CircModuleText("ViewRequestsMessageStringForViewRequestsPSE", "View Requests");
}

int TCircRequestsExportDataSet::GetRequestCount() const
{
    // A null vector counts as no requests, which also keeps At from dereferencing it.
    return requests_ ? static_cast<int>(requests_->size()) : 0;
}

const TXarViewReqData* TCircRequestsExportDataSet::At(int index) const
{
    // The range is checked before the cast, as a negative index would become a huge size_t. An
    // empty slot in the vector also gives null.
    if (index < 0 || index >= GetRequestCount()) return nullptr;
    return (*requests_)[static_cast<size_t>(index)].get();
}

std::string TCircRequestsExportDataSet::GetOrder(int index) const
{
    // The order is the place in the vector counted from 1, so index 0 gives "1"; no queue number
    // is read from the request.
    return At(index) ? std::to_string(index + 1) : std::string();
}

std::string TCircRequestsExportDataSet::GetRequestType(int index) const
{
    const auto* r = At(index);
    return r ? RequestTypeText(*r) : std::string();
}

std::string TCircRequestsExportDataSet::GetStatus(int index) const
{
    const auto* r = At(index);
    return r ? RequestStatusText(*r) : std::string();
}

std::string TCircRequestsExportDataSet::GetLevel(int index) const
{
    const auto* r = At(index);
    return r ? RequestLevelText(*r) : std::string();
}

std::string TCircRequestsExportDataSet::GetPatronBarcode(int index) const
{
    const auto* r = At(index);
    return r ? r->PatronBarcode : std::string();
}

std::string TCircRequestsExportDataSet::GetPatronName(int index) const
{
    const auto* r = At(index);
    return r ? r->PatronName : std::string();
}

// The entry's own fields: information-line captions are translated, so
// searching them for "Item Barcode" or "Expire Date" finds nothing once the
// language table renames them.
std::string TCircRequestsExportDataSet::GetItemBarcode(int index) const
{
    const auto* r = At(index);
    return r ? r->ItemBarcode : std::string();
}

std::string TCircRequestsExportDataSet::GetExpirationDate(int index) const
{
    const auto* r = At(index);
    // An expiry of 0 means none is set and gives an empty text instead of a formatted zero date.
    if (!r || r->ExpireDateTime == 0) return std::string();
    return TStringWizard::FormatDateTimeUTF8("ddddd", r->ExpireDateTime);
}

std::string TCircRequestsExportDataSet::GetRequestDate(int index) const
{
    const auto* r = At(index);
    return r ? TStringWizard::FormatDateTimeUTF8("ddddd tt", r->PlacedDateTime) : std::string();
}

std::string TCircRequestsExportDataSet::GetRequestLocation(int index) const
{
    const auto* r = At(index);
    // The entry holds a location number; the connection is handed over to find its name.
    return r ? CircLocationName(connection_, r->PlacedLocation) : std::string();
}

std::string TCircRequestsExportDataSet::GetPickupLocation(int index) const
{
    const auto* r = At(index);
    return r ? CircLocationName(connection_, r->PickupLocation) : std::string();
}

}  // namespace halvex
