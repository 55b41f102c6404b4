// The vendor editor's copies of a vendor: into another institution only the
// names and addresses with the new-vendor defaults; within the institution
// the terms and the customer accounts too, never an account's FTP login or
// its addresses, and never the notes, EDI settings or binder flag.
#include "client/acqz/vendor_copy.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/vendor_record.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

TDecimalAmount CopyDecimal(const char* text) { return TDecimalAmount::Parse(text); }

// The caller owns the unit. Tests hand its raw pointer to an account within one statement, after
// which the unit is gone.
std::unique_ptr<TCurrencyUnit> CopyMoney(const char* value, const char* currency)
{
    auto amount = TCurrencyUnit::CreateFrom(nullptr);
    amount->SetValue(CopyDecimal(value));
    amount->SetCurrencyCode(currency);
    return amount;
}

// A vendor of institution 2 with something of everything.
class VendorCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVendorRecord& v = source_;
        v.SetVendorId(3);
        v.SetInstitutionId(2);
        v.SetName("Baltic Book Distributors");
        v.SetURL("https://baltic.example");
        // Inactive on purpose in the fixture: both copies must come out active, which an active
        // source could not show.
        v.SetActive(false);
        auto names = v.GetNames();
        names->Append();
        names->SetCurrentName("BBD");
        auto addresses = v.GetAddresses();
        addresses->Append();
        addresses->GetCurrentAddress()->SetAddressType(vaReturns);
        addresses->GetCurrentAddress()->SetCity("Riga");
        addresses->GetCurrentAddress()->SetFax("+371 1");
        // The terms set from here on differ from the new-vendor defaults (lead time 12 against 30,
        // language "lav" against "eng"), so a test can tell a copied value from a default.
        v.SetOrderTransmissionMethod(1);
        v.SetOrderCurrency("SEK");
        v.SetInvoiceCurrency("USD");
        v.SetOrderLeadTime(12);
        v.SetMaximumClaims(3);
        v.SetLanguage("lav");
        v.SetInvoiceDiscount(CopyDecimal("2.5"));
        v.SetPODiscount(CopyDecimal("7"));
        v.SetContract(true);
        v.SetOrderingDenied(true);
        v.SetOtherId("BB01");
        // From here to the renewal alert interval come settings that neither copy takes. They hold
        // values other than those of a fresh record, so a stray copy would show.
        v.SetBinder(true);
        v.SetFetcherId(12);
        v.SetEdifactVendorType(1);
        v.SetSAN("7312345");
        v.SetUploadOrders(true);
        v.SetRenewalAlertInterval(30);
        auto methods = v.GetShippingMethods();
        methods->Append();
        methods->SetCurrentMethodId(3);
        auto notes = v.GetNotes();
        notes->Append();
        notes->GetCurrentNote()->SetText("Call first.");
        auto accounts = v.GetCustomerAccounts();
        accounts->Append();
        TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
        account.SetAccountNumber(4);
        account.SetAccountName("Main account");
        account.SetAccountId("BBD-9");
        account.SetUserId("library9");
        // The login and address ids are filled in so that the empty ones found in the copy prove
        // they were left out, not that the source had none.
        account.SetPassword("not-to-be-copied");
        account.SetBillToId(1);
        account.SetShipToId(2);
        account.SetContractNumber("C-7");
        account.SetDiscountPercent(CopyDecimal("12.5"));
        // This unit lives only until the end of the statement, so the later check on the amount
        // also relies on the account not depending on the pointer.
        account.SetDiscountAmount(CopyMoney("3.50", "EUR").get());
        // Only the percent is set; the surcharge amount stays null, which covers copying an
        // account that lacks one.
        account.SetSurchargePercent(CopyDecimal("1"));
        account.SetDisabled(true);
    }
    TVendorRecord source_;
};

TEST_F(VendorCopyTest, IntoAnotherInstitutionTheNamesAndAddressesWithTheDefaults)
{
    // Institution 1 and "EUR" both differ from the source's 2, "SEK" and "USD", so the results can
    // only come from the arguments.
    const TPartialPtr<TVendorRecord> copy = CopyVendorToInstitution(source_, 1, "EUR");
    // The source has id 3; the copy keeps the -1 of a fresh record.
    EXPECT_EQ(copy->GetVendorId(), -1);
    EXPECT_EQ(copy->GetInstitutionId(), 1);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_EQ(copy->GetName(), "Baltic Book Distributors");
    EXPECT_EQ(copy->GetURL(), "https://baltic.example");
    EXPECT_EQ(copy->GetNames()->GetCurrentName(), "BBD");
    // ASSERT rather than EXPECT, because the next lines read the current address, which needs an
    // entry to exist.
    ASSERT_EQ(copy->GetAddresses()->GetCount(), 1);
    EXPECT_EQ(copy->GetAddresses()->GetCurrentAddress()->GetAddressType(), vaReturns);
    EXPECT_EQ(copy->GetAddresses()->GetCurrentAddress()->GetFax(), "+371 1");
    // The defaults, not the source's terms.
    EXPECT_EQ(copy->GetOrderTransmissionMethod(), 0);
    EXPECT_EQ(copy->GetOrderCurrency(), "EUR");
    EXPECT_EQ(copy->GetPaymentCurrency(), "EUR");
    EXPECT_EQ(copy->GetOrderLeadTime(), 30);
    EXPECT_EQ(copy->GetCancellationPeriod(), 45);
    EXPECT_EQ(copy->GetMaximumClaims(), 15);
    EXPECT_EQ(copy->GetClaimInterval(), 30);
    EXPECT_EQ(copy->GetReclaimInterval(), 45);
    EXPECT_EQ(copy->GetLanguage(), "eng");
    EXPECT_EQ(copy->GetPODiscount(), CopyDecimal("0"));
    EXPECT_FALSE(copy->IsContract());
    // The source also has one method, so the count alone would not show the difference; the id 0
    // on the next line does.
    EXPECT_EQ(copy->GetShippingMethods()->GetCount(), 1);
    EXPECT_EQ(copy->GetShippingMethods()->GetCurrentMethodId(), 0);
    // The source has an account and a note, so zero here means they were skipped.
    EXPECT_EQ(copy->GetCustomerAccounts()->GetCount(), 0);
    EXPECT_EQ(copy->GetNotes()->GetCount(), 0);
    EXPECT_EQ(copy->GetSAN(), "");
}

TEST_F(VendorCopyTest, WithinTheInstitutionTheTermsAndAccountsWithoutTheirFTPLogins)
{
    const TPartialPtr<TVendorRecord> copy = CopyVendorWithinInstitution(source_);
    EXPECT_EQ(copy->GetVendorId(), -1);
    // No institution is passed in: 2 comes from the source.
    EXPECT_EQ(copy->GetInstitutionId(), 2);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_EQ(copy->GetOrderTransmissionMethod(), 1);
    EXPECT_EQ(copy->GetOrderCurrency(), "SEK");
    EXPECT_EQ(copy->GetInvoiceCurrency(), "USD");
    EXPECT_EQ(copy->GetOrderLeadTime(), 12);
    EXPECT_EQ(copy->GetMaximumClaims(), 3);
    EXPECT_EQ(copy->GetLanguage(), "lav");
    EXPECT_EQ(copy->GetInvoiceDiscount(), CopyDecimal("2.5"));
    EXPECT_EQ(copy->GetPODiscount(), CopyDecimal("7"));
    EXPECT_TRUE(copy->IsContract());
    EXPECT_TRUE(copy->IsOrderingDenied());
    EXPECT_EQ(copy->GetOtherId(), "BB01");

    auto accounts = copy->GetCustomerAccounts();
    ASSERT_EQ(accounts->GetCount(), 1);
    const TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
    // The source account has number 4, so -1 shows that the number was replaced.
    EXPECT_EQ(account.GetAccountNumber(), -1);
    EXPECT_EQ(account.GetAccountName(), "Main account");
    EXPECT_EQ(account.GetAccountId(), "BBD-9");
    EXPECT_EQ(account.GetContractNumber(), "C-7");
    EXPECT_EQ(account.GetDiscountPercent(), CopyDecimal("12.5"));
    // Checked for null first, as the next two lines go through the pointer.
    ASSERT_NE(account.GetDiscountAmount(), nullptr);
    // Set as "3.50" and compared with "3.5": the trailing zero must not matter.
    EXPECT_EQ(account.GetDiscountAmount()->GetValue(), CopyDecimal("3.5"));
    EXPECT_EQ(account.GetDiscountAmount()->GetCurrencyCode(), "EUR");
    EXPECT_EQ(account.GetSurchargePercent(), CopyDecimal("1"));
    // An absent amount must stay absent and not turn into a unit of zero.
    EXPECT_EQ(account.GetSurchargeAmount(), nullptr);
    EXPECT_FALSE(account.IsDisabled());
    EXPECT_EQ(account.GetUserId(), "");
    EXPECT_EQ(account.GetPassword(), "");
    EXPECT_EQ(account.GetBillToId(), 0);
    EXPECT_EQ(account.GetShipToId(), 0);

    // Never copied.
    EXPECT_FALSE(copy->IsBinder());
    EXPECT_EQ(copy->GetFetcherId(), -1);
    EXPECT_EQ(copy->GetEdifactVendorType(), 0);
    EXPECT_EQ(copy->GetSAN(), "");
    EXPECT_FALSE(copy->IsUploadOrders());
    EXPECT_EQ(copy->GetRenewalAlertInterval(), -1);
    EXPECT_EQ(copy->GetNotes()->GetCount(), 0);
    // The source's method 3 is replaced even though the other terms are kept.
    EXPECT_EQ(copy->GetShippingMethods()->GetCurrentMethodId(), 0);
}

// Runs the defaults on a vendor that already has two methods and an EDIFACT type, which the copy
// tests cannot do because their targets start empty.
TEST(VendorDefaults, ANewVendorKeepsOneShippingMethodOfIdZero)
{
    TVendorRecord vendor;
    auto methods = vendor.GetShippingMethods();
    methods->Append();
    methods->SetCurrentMethodId(3);
    methods->Append();
    methods->SetCurrentMethodId(7);
    vendor.SetEdifactVendorType(2);
    ApplyNewVendorDefaults(vendor, "USD");
    // A new cursor, because the first one was moved by the appends and its list has since been
    // emptied and refilled.
    auto after = vendor.GetShippingMethods();
    ASSERT_EQ(after->GetCount(), 1);
    EXPECT_EQ(after->GetCurrentMethodId(), 0);
    EXPECT_EQ(vendor.GetEdifactVendorType(), 0);
    EXPECT_EQ(vendor.GetInvoiceCurrency(), "USD");
}

}  // namespace
}  // namespace halvex
