/*
 * Fills one vendor record from another, either with names and addresses plus fixed defaults or
 * with the terms of trade and customer accounts as well. The functions that return a record make
 * an empty one and pass it to the overload that fills a given record, so both routes give the same
 * result. Both overloads start with the same name and address copy and append to the target's
 * lists, so those lists must be empty beforehand; only the shipping methods are cleared here.
 */
#include "client/acqz/vendor_copy.h"

#include "client/acqz/shared/vendor_record.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

// The loop has no Next: it ends because deleting the current entry brings the cursor closer to the
// end. With methods 3 and 7 it deletes twice, then appends the single entry of id 0.
void OnlyShippingMethodZero(TVendorRecord& vendor)
{
    auto methods = vendor.GetShippingMethods();
    while (!methods->IsDone()) methods->DeleteCurrent();
    // Append makes the new entry the current one, so the id set next lands on it.
    methods->Append();
    methods->SetCurrentMethodId(0);
}

// Names and addresses are added behind what the copy already holds, and an empty source list adds
// nothing.
void CopyNamesAndAddresses(TVendorRecord& source, TVendorRecord& copy)
{
    copy.SetName(source.GetName());
    copy.SetURL(source.GetURL());
    auto copiedNames = copy.GetNames();
    for (auto names = source.GetNames(); !names->IsDone(); names->Next()) {
        copiedNames->Append();
        copiedNames->SetCurrentName(names->GetCurrentName());
    }
    auto copiedAddresses = copy.GetAddresses();
    for (auto addresses = source.GetAddresses(); !addresses->IsDone(); addresses->Next()) {
        const TVendorAddress& from = *addresses->GetCurrentAddress();
        copiedAddresses->Append();
        // Taken after Append, so it refers to the new entry. The fields are copied one by one: an
        // address field without a line here keeps its default in the copy.
        TVendorAddress& to = *copiedAddresses->GetCurrentAddress();
        to.SetAddressType(from.GetAddressType());
        to.SetContact(from.GetContact());
        to.SetEmail(from.GetEmail());
        to.SetAddressLine1(from.GetAddressLine1());
        to.SetAddressLine2(from.GetAddressLine2());
        to.SetAddressLine3(from.GetAddressLine3());
        to.SetCity(from.GetCity());
        to.SetCountyOrParish(from.GetCountyOrParish());
        to.SetState(from.GetState());
        to.SetPostalCode(from.GetPostalCode());
        to.SetCountry(from.GetCountry());
        to.SetTelephone(from.GetTelephone());
        to.SetFax(from.GetFax());
    }
}

}  // namespace

// Leaves names, addresses, institution and the active flag alone, so callers set those themselves.
// The currency is used as given, even when empty.
void ApplyNewVendorDefaults(TVendorRecord& vendor, const std::string& currency)
{
    vendor.SetOrderTransmissionMethod(0);
    vendor.SetCancelTransmissionMethod(0);
    vendor.SetClaimTransmissionMethod(0);
    vendor.SetOrderCurrency(currency);
    vendor.SetInvoiceCurrency(currency);
    vendor.SetPaymentCurrency(currency);
    vendor.SetOrderLeadTime(30);
    vendor.SetCancellationPeriod(45);
    vendor.SetMaximumClaims(15);
    vendor.SetClaimInterval(30);
    vendor.SetReclaimInterval(45);
    vendor.SetLanguage("eng");
    vendor.SetInvoiceDiscount(TDecimalAmount{0, 0});
    vendor.SetPODiscount(TDecimalAmount{0, 0});
    vendor.SetBackOrderPolicy(0);
    OnlyShippingMethodZero(vendor);
    vendor.SetEdifactVendorType(0);
}

// The vendor id is left as the target has it, and the source's active flag is not taken: an
// inactive source still gives an active copy.
void CopyVendorToInstitution(TVendorRecord& source, TVendorRecord& to, int32_t institution,
                             const std::string& currency)
{
    CopyNamesAndAddresses(source, to);
    to.SetInstitutionId(institution);
    ApplyNewVendorDefaults(to, currency);
    to.SetActive(true);
}

TPartialPtr<TVendorRecord> CopyVendorToInstitution(TVendorRecord& source, int32_t institution,
                                                   const std::string& currency)
{
    TPartialPtr<TVendorRecord> copy = MakePartial<TVendorRecord>();
    CopyVendorToInstitution(source, *copy, institution, currency);
    return copy;
}

TPartialPtr<TVendorRecord> CopyVendorWithinInstitution(TVendorRecord& source)
{
    TPartialPtr<TVendorRecord> copy = MakePartial<TVendorRecord>();
    CopyVendorWithinInstitution(source, *copy);
    return copy;
}

// A term that is not listed here keeps the target's own value, so a new one needs its own line to
// travel with the copy.
void CopyVendorWithinInstitution(TVendorRecord& source, TVendorRecord& to)
{
    CopyNamesAndAddresses(source, to);
    to.SetInstitutionId(source.GetInstitutionId());
    to.SetOrderTransmissionMethod(source.GetOrderTransmissionMethod());
    to.SetCancelTransmissionMethod(source.GetCancelTransmissionMethod());
    to.SetOrderCurrency(source.GetOrderCurrency());
    to.SetOrderLeadTime(source.GetOrderLeadTime());
    to.SetCancellationPeriod(source.GetCancellationPeriod());
    to.SetClaimTransmissionMethod(source.GetClaimTransmissionMethod());
    to.SetMaximumClaims(source.GetMaximumClaims());
    to.SetClaimInterval(source.GetClaimInterval());
    to.SetReclaimInterval(source.GetReclaimInterval());
    to.SetLanguage(source.GetLanguage());
    to.SetInvoiceDiscount(source.GetInvoiceDiscount());
    to.SetInvoiceCurrency(source.GetInvoiceCurrency());
    to.SetPaymentCurrency(source.GetPaymentCurrency());
    to.SetBackOrderPolicy(source.GetBackOrderPolicy());
    to.SetContract(source.IsContract());
    to.SetSource(source.IsSource());
    to.SetTooManyClaims(source.IsTooManyClaims());
    to.SetOrderingDenied(source.IsOrderingDenied());
    to.SetPoorPerformance(source.IsPoorPerformance());
    to.SetOtherBlock(source.IsOtherBlock());
    to.SetFundsLimitReached(source.IsFundsLimitReached());
    to.SetMinimumItemsPerOrder(source.GetMinimumItemsPerOrder());
    to.SetPODiscount(source.GetPODiscount());
    to.SetOtherId(source.GetOtherId());
    // The source's methods do not come along: a source with method 3 gives a copy with method 0.
    OnlyShippingMethodZero(to);
    to.SetEdifactVendorType(0);
    auto copiedAccounts = to.GetCustomerAccounts();
    for (auto accounts = source.GetCustomerAccounts(); !accounts->IsDone(); accounts->Next()) {
        const TVendorCustomerAccount& from = *accounts->GetCurrentAccount();
        copiedAccounts->Append();
        TVendorCustomerAccount& account = *copiedAccounts->GetCurrentAccount();
        account.SetAccountNumber(-1);
        account.SetAccountName(from.GetAccountName());
        account.SetAccountId(from.GetAccountId());
        account.SetContractNumber(from.GetContractNumber());
        account.SetDiscountPercent(from.GetDiscountPercent());
        // A source account without an amount passes null here, and the copied account then has
        // none either.
        account.SetDiscountAmount(from.GetDiscountAmount().get());
        account.SetSurchargePercent(from.GetSurchargePercent());
        account.SetSurchargeAmount(from.GetSurchargeAmount().get());
        account.SetDisabled(false);
    }
    to.SetActive(true);
}

}  // namespace halvex
