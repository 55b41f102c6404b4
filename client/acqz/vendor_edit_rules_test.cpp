// The vendor editor's decisions: a save's checks one by one in their order,
// the buttons of each record state with another institution's vendor only
// viewed, when Copy shows, and the captions.
#include "client/acqz/vendor_edit_rules.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/vendor_record.h"

namespace halvex {
namespace {

// One vendor is completed step by step, so each expectation shows that the earlier rules already
// hold and the next one now decides.
TEST(VendorSaveChecks, EachCheckInItsOrderUntilTheVendorPasses)
{
    TVendorRecord vendor;
    TTypedEdifact edifact;
    // Blanks are no name.
    TVendorSaveCheck check = CheckVendorSave(vendor, "  ", edifact);
    EXPECT_EQ(check.Message, "VendorNameNeeded");
    EXPECT_EQ(check.Page, TVendorPage::ContactInfo);
    // EDIFACT not supported: no account needed.
    EXPECT_TRUE(CheckVendorSave(vendor, "Nordic", edifact).Passed());

    edifact.VendorType = 1;
    edifact.SAN = "7312345";
    edifact.FTPAddress = "ftp.example";
    // Zero is the first valid choice, not a missing one. Agency stays at -1 here, and the loop's
    // copies set it themselves.
    edifact.TransmitMethod = 0;
    // Each round copies the page and spoils one of its four fields, so a failure can come from
    // that field alone. In round 2, for example, SAN, address and agency are filled and just the
    // transmit method is -1.
    for (int missing = 0; missing < 4; ++missing) {
        TTypedEdifact partial = edifact;
        partial.Agency = 1;
        if (missing == 0) partial.SAN.clear();
        if (missing == 1) partial.FTPAddress.clear();
        if (missing == 2) partial.TransmitMethod = -1;
        if (missing == 3) partial.Agency = -1;
        check = CheckVendorSave(vendor, "Nordic", partial);
        EXPECT_EQ(check.Message, "EDIFACTVendor") << missing;
        EXPECT_EQ(check.Page, TVendorPage::EDIFACT) << missing;
    }
    edifact.Agency = 1;
    // The page is complete but the vendor has no account yet, so the failure moves from the
    // EDIFACT page to the account page.
    check = CheckVendorSave(vendor, "Nordic", edifact);
    EXPECT_EQ(check.Message, "EDIFACTNoAccounts");
    EXPECT_EQ(check.Page, TVendorPage::CustomerAccount);

    auto accounts = vendor.GetCustomerAccounts();
    for (const char* id : {"NSA-77", "NSA-78"}) {
        // The appended account becomes the current one. After the loop that is "NSA-78", which the
        // later ship-to changes rely on.
        accounts->Append();
        TVendorCustomerAccount& account = *accounts->GetCurrentAccount();
        account.SetAccountName(id);
        account.SetAccountId(id);
        account.SetUserId("library");
        account.SetPassword("pw");
        account.SetBillToId(1);
        account.SetShipToId(1);
    }
    // The second account lacks its ship-to: it is the one shown.
    accounts->GetCurrentAccount()->SetShipToId(0);
    check = CheckVendorSave(vendor, "Nordic", edifact);
    EXPECT_EQ(check.Message, "EDIFACTVendor");
    EXPECT_EQ(check.Page, TVendorPage::CustomerAccount);
    // The index counts from 0: the first account passes as 0 and the second fails as 1, which also
    // shows that the walk starts at the first account.
    EXPECT_EQ(check.Account, 1);
    accounts->GetCurrentAccount()->SetShipToId(2);
    EXPECT_TRUE(CheckVendorSave(vendor, "Nordic", edifact).Passed());
}

TEST(VendorSaveChecks, AContractVendorNeedsACustomerAccount)
{
    TVendorRecord vendor;
    vendor.SetContract(true);
    // The empty braces give vendor type 0, so the EDIFACT rules are skipped and the contract rule
    // is reached.
    const TVendorSaveCheck check = CheckVendorSave(vendor, "Acme", {});
    EXPECT_EQ(check.Message, "NoCustomerAccounts");
    EXPECT_EQ(check.Page, TVendorPage::CustomerAccount);
    // A bare account is enough, because logins and addresses are checked just for EDIFACT vendors.
    vendor.GetCustomerAccounts()->Append();
    EXPECT_TRUE(CheckVendorSave(vendor, "Acme", {}).Passed());
}

TEST(VendorButtons, EachStateWithAnotherInstitutionsVendorOnlyViewed)
{
    struct TCase {
        TRecordStateKind state;
        bool own;
        TVendorButtons expected;
    };
    // The flags follow the struct's order: Save, Edit, Delete, EditInFront, SaveInFront. Ownership
    // varies just for rsOpen, the one state in which VendorButtons reads it.
    const TCase cases[] = {
        {rsOpen, true, {false, true, true, true, false}},
        {rsOpen, false, {false, false, false, false, false}},
        {rsNew, true, {true, false, false, false, true}},
        {rsLocked, true, {true, false, true, false, true}},
        {rsClosed, true, {}},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(VendorButtons(test.state, test.own), test.expected) << test.state << " " << test.own;

    // The arguments are editable, consortium and own institution. The second call is hidden
    // because the vendor belongs to the viewer's own institution within a consortium.
    EXPECT_TRUE(IsCopyVisible(false, false, true));
    EXPECT_FALSE(IsCopyVisible(false, true, true));
    EXPECT_TRUE(IsCopyVisible(false, true, false));
    EXPECT_FALSE(IsCopyVisible(true, false, false));
}

TEST(VendorCaption, ViewNewAndEditWithTheConnectionsName)
{
    const TVendorCaptions texts;
    const std::string connection = "Main library server";
    EXPECT_EQ(VendorCaption(texts, false, 3, "HCO", &connection), "View Vendor - ID 3 - HCO - Main library server");
    // For a new vendor the symbol "HCL" is passed but left out, while the connection's name is
    // still added.
    EXPECT_EQ(VendorCaption(texts, true, -1, "HCL", &connection), "Create New Vendor - Main library server");
    EXPECT_EQ(VendorCaption(texts, true, 101, "HCL", nullptr), "Edit Vendor - ID 101 - HCL");
    // An unknown institution has no symbol.
    EXPECT_EQ(VendorCaption(texts, false, 7, "", nullptr), "View Vendor - ID 7 - ");
}

}  // namespace
}  // namespace halvex
