/*
 * Builds, reads and writes purchase requests directly in the record's element tree. The public
 * accessors pass their tag to private helpers, which call TGRS1TagAdapter under one tag type; the
 * price takes its own path because its content is a currency unit. The copier starts from Create
 * and goes through the same getters and setters, so a getter's absent value decides what the copy
 * receives where the source has no element.
 */
#include "client/protocol/records/acquisitions/purchase_request_record.h"

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

constexpr int32_t kRequestTagType = 4;
constexpr int32_t kRequestPriceTag = 28;

// Gives a mutable element even from a const root: Date and GetPrice only read it, while SetPrice
// frees it.
TXarTaggedElement* FirstRequestElement(const TXarTaggedElement* root, int32_t tag)
{
    return TGRS1TagAdapter::FindElement(kRequestTagType, tag, -1, false, root);
}

}  // namespace

TPartialPtr<TPurchaseRequestRecord> TPurchaseRequestRecord::Create()
{
    auto record = MakePartial<TPurchaseRequestRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    // Tag type 1 keeps the schema identifier apart from the request id, which is tag 1 of type 4.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kPurchaseRequestSchema)), 1, 1, -1, false, record->GetRoot());
    return record;
}

int32_t TPurchaseRequestRecord::Integer(int32_t tag, int32_t absent) const
{
    return TGRS1TagAdapter::GetInteger(absent, kRequestTagType, tag, -1, false, GetRoot());
}

std::string TPurchaseRequestRecord::Text(int32_t tag) const
{
    return TGRS1TagAdapter::GetString("", kRequestTagType, tag, -1, false, GetRoot());
}

bool TPurchaseRequestRecord::Flag(int32_t tag, bool absent) const
{
    return TGRS1TagAdapter::GetBoolean(absent, kRequestTagType, tag, -1, false, GetRoot());
}

TDateTime TPurchaseRequestRecord::Date(int32_t tag) const
{
    const TXarTaggedElement* element = FirstRequestElement(GetRoot(), tag);
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    // Content of another type reads 0, just like a missing element; no conversion is tried.
    return value.GetType() == ElementValue::TType::DateTime ? value.GetDateTime() : 0;
}

void TPurchaseRequestRecord::WriteInteger(int32_t tag, int32_t value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kRequestTagType, tag, -1, false, GetRoot());
}

// Zero and negative values write empty content instead of a number. The copier relies on this: a
// source without a publication year reads -1, and passing that on stores no year.
void TPurchaseRequestRecord::WritePositiveInteger(int32_t tag, int32_t value)
{
    if (value > 0) WriteInteger(tag, value);
    else TGRS1TagAdapter::SetValue(ElementValue(), kRequestTagType, tag, -1, false, GetRoot());
}

void TPurchaseRequestRecord::WriteText(int32_t tag, const std::string& value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kRequestTagType, tag, -1, false, GetRoot());
}

void TPurchaseRequestRecord::WriteFlag(int32_t tag, bool value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kRequestTagType, tag, -1, false, GetRoot());
}

void TPurchaseRequestRecord::WriteDate(int32_t tag, TDateTime value)
{
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), kRequestTagType, tag, -1, false, GetRoot());
}

std::unique_ptr<TCurrencyUnit> TPurchaseRequestRecord::GetPrice(const TPurchaseRequestPriceRule& rule) const
{
    if (const TXarTaggedElement* element = FirstRequestElement(GetRoot(), kRequestPriceTag))
        if (std::unique_ptr<TCurrencyUnit> unit = element->GetCurrencyUnit()) return unit;
    // Reached both when the price element is missing and when it yields no unit, so callers in
    // this mode must expect nullptr.
    if (rule.CustomerDatabaseMode) return nullptr;
    auto zero = std::make_unique<TCurrencyUnit>();
    if (!rule.DefaultCurrency.empty()) zero->SetCurrencyCode(rule.DefaultCurrency);
    zero->SetValue(TDecimalAmount{});
    return zero;
}

// Clearing comes first, so nullptr ends with no price and a unit replaces even repeated price
// elements. The loop ends because Free takes the element out of the tree; otherwise the same one
// would be found again.
void TPurchaseRequestRecord::SetPrice(const TCurrencyUnit* unit)
{
    while (TXarTaggedElement* element = FirstRequestElement(GetRoot(), kRequestPriceTag)) TXarTaggedElement::Free(element);
    if (!unit) return;
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kRequestTagType);
    element->SetTagValue(ElementValue(kRequestPriceTag));
    element->SetIntUnitContent(unit->GetIntUnitRecord());
    GetRoot()->AddElement(std::move(element));
}

void TPurchaseRequestRecord::SetRecordId(const std::string& text)
{
    int32_t value = -1;
    SetRequestId(ParseRecordIdInteger(text, value) ? value : -1);
}

TPartialPtr<TPurchaseRequestRecord> TPurchaseRequestCopier::Copy(const TPurchaseRequestRecord& s,
                                                                 const TPurchaseRequestPriceRule& rule)
{
    TPartialPtr<TPurchaseRequestRecord> record = TPurchaseRequestRecord::Create();
    TPurchaseRequestRecord& c = *record;
    c.SetISBN(s.GetISBN());
    c.SetVendorId(s.GetVendorId());
    c.SetCategoryCode(s.GetCategoryCode());
    c.SetTitle(s.GetTitle());
    c.SetAuthor(s.GetAuthor());
    // An absent quantity reads 1, so the copy then holds an explicit 1.
    c.SetQuantity(s.GetQuantity());
    c.SetMaterialType(s.GetMaterialType());
    c.SetNotes(s.GetNotes());
    c.SetStatusId(s.GetStatusId());
    c.SetStaffCreator(s.GetStaffCreator());
    c.SetDateCreated(s.GetDateCreated());
    // An absent link reads 0, so this test keeps it absent in the copy; the -1 tests below do the
    // same for their tags.
    if (s.GetBibId() != 0) c.SetBibId(s.GetBibId());
    c.SetRequestorName(s.GetRequestorName());
    c.SetRequestorBarcode(s.GetRequestorBarcode());
    c.SetPublisherName(s.GetPublisherName());
    c.SetPublicationDate(s.GetPublicationDate());
    c.SetPublicationPlace(s.GetPublicationPlace());
    c.SetEmail(s.GetEmail());
    c.SetHold(s.GetHold());
    c.SetMasked(s.GetMasked());
    if (s.GetGroupId() != -1) c.SetGroupId(s.GetGroupId());
    c.SetRushOrder(s.GetRushOrder());
    c.SetRushReason(s.GetRushReason());
    c.SetISSN(s.GetISSN());
    c.SetDateModified(s.GetDateModified());
    // Outside the customer database mode a source without an amount gives the copy an explicit
    // zero price; in that mode SetPrice receives nullptr and adds none.
    const std::unique_ptr<TCurrencyUnit> price = s.GetPrice(rule);
    c.SetPrice(price.get());
    c.SetRejectionReason(s.GetRejectionReason());
    if (s.GetLocationId() != -1) c.SetLocationId(s.GetLocationId());
    c.SetMusicPublisherNumber(s.GetMusicPublisherNumber());
    // This id, the fiscal year and the fund are written untested, so one that the source lacks
    // becomes an explicit -1.
    c.SetSourceOfSelectionId(s.GetSourceOfSelectionId());
    c.SetFiscalYearId(s.GetFiscalYearId());
    c.SetFundAccountId(s.GetFundAccountId());
    // The copy keeps the source's id, so GetRecordId gives the same text for both until a caller
    // sets another.
    c.SetRequestId(s.GetRequestId());
    c.SetBibInError(s.GetBibInError());
    c.SetTreatment(s.GetTreatment());
    c.SetShipMethodId(s.GetShipMethodId());
    c.SetSpecialBill(s.GetSpecialBill());
    c.SetLanguageCode(s.GetLanguageCode());
    c.SetSeries(s.GetSeries());
    c.SetPublicationYear(s.GetPublicationYear());
    c.SetTypeBibLevel(s.GetTypeBibLevel());
    c.SetBranchReferenceNumber(s.GetBranchReferenceNumber());
    c.SetAdditionalRemarks(s.GetAdditionalRemarks());
    if (s.GetReaderSuggestionStatusId() != -1) c.SetReaderSuggestionStatusId(s.GetReaderSuggestionStatusId());
    // An absent date reads 0 and goes to WriteDate untested, unlike the suggestion status above.
    c.SetNeedByDate(s.GetNeedByDate());
    c.SetIssuesVolumesAvailable(s.GetIssuesVolumesAvailable());
    c.SetSupplierNumber(s.GetSupplierNumber());
    c.SetCountryCode(s.GetCountryCode());
    c.SetFrequencyCode(s.GetFrequencyCode());
    c.SetBriefSummary(s.GetBriefSummary());
    c.SetNumberOfPages(s.GetNumberOfPages());
    return record;
}

}  // namespace halvex
