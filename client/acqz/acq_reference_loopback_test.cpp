// The reference lists of the organisation and of acquisitions over the real
// connection to the stand-in server with its demo parameters: each list as
// docs/server.md ("Acquisitions reference data") gives it, and the vendor
// list following the server's vendors table.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/item_acquisitions_names.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/consortium_locations.h"
#include "client/parameters/parameter_flags.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/parameters/acquisitions_parameters.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/catalogue/scan_tables.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;
using organisation_test::ListTexts;

class AcqReferenceLoopbackTest : public ui::testing::TUiTest {
protected:
    // The order matters: the session needs the port of a running server, and connection_ can be
    // taken only from a session that has logged in. If the login fails, the fatal assertion leaves
    // SetUp with connection_ still null, and gtest then skips the test body.
    void SetUp() override
    {
        TUiTest::SetUp();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
    }
    // Undoes SetUp in reverse, so the session ends while its server is still there to answer.
    // After the first reset connection_ points to a destroyed object and must not be used.
    void TearDown() override
    {
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // Reduces a vendor list to its names in list order, so that a failed comparison prints
    // readable texts instead of pointers.
    static Strings Names(const IListPtr& list)
    {
        return ListTexts<IVendor>(list, [](const IVendor& v) { return v.GetName(); });
    }

    // Declared before the session on purpose: members are destroyed in reverse order, so the
    // session goes first even where TearDown did not reset it.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Borrowed from session_, which owns the connection; null until the login in SetUp has
    // succeeded.
    TConnection* connection_ = nullptr;
};

// Checks the institutions, locations and acquisitions addresses as alice's session receives them.
// The ids tie the parts together: location 20000 and address 4 both come back in later checks.
TEST_F(AcqReferenceLoopbackTest, TheOrganisationOfTheDemoLibrary)
{
    const TInstitutions institutions(connection_);
    EXPECT_EQ(institutions.FindInstitution(2).Symbol, "HCO");
    EXPECT_EQ(institutions.FindInstitutionBySymbol("HCL").Name, "Halvex City Library");

    // alice, a librarian, also sees the Rare Books Room, which she may not choose.
    const TLocationList locations(connection_, -1);
    // One string list serves several calls below. The location methods are expected to replace
    // what it holds, since each comparison is for the whole content and nothing is cleared between
    // them.
    ui::TStringList strings;
    locations.ListAccessibleLocations(strings);
    // The parentheses around the braced list are needed: without them the preprocessor would split
    // the macro's arguments at the commas inside the braces. Lists of one text do without.
    EXPECT_EQ(strings.ToVector(), (Strings{"Main Library", "Branch Library", "County Library"}));
    // The Main Library's closed stacks, way station and reading room are hers
    // to see, not to choose.
    locations.ListLocationsOfLibrary(10000, strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Main Library", "Branch Library", "Rare Books Room", "Main Closed Stacks",
                                           "Courtyard Way Station", "Reading Room North"}));
    // This method and the next take the string list where ListLocationsOfLibrary takes the library
    // id first. The result crosses libraries' usual order: only the two locations where role 2
    // counts as a stack location remain.
    locations.ListStackLocationsOfRole(strings, 2);
    EXPECT_EQ(strings.ToVector(), (Strings{"Branch Library", "Reading Room North"}));
    locations.ListBookingPickupLocations(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Main Library", "County Library"}));
    EXPECT_EQ(locations.FindLocationByWorkstation("co-desk-2")->Id, 20000);
    // A location may have no slip heading of its own: 10000 has one, while 10001 answers an empty
    // text rather than a substitute.
    EXPECT_EQ(locations.FindLocation(10000)->SlipHeading, "Halvex City Library - Main Library");
    EXPECT_EQ(locations.FindLocation(10001)->SlipHeading, "");
    EXPECT_EQ(locations.FindLocation(20000)->RequestGroupId, 2);
    EXPECT_EQ(locations.GetAbbreviation(20000), "CTY");
    // With 2 in place of -1 as the second argument the list is narrowed to a single location.
    EXPECT_EQ(TLocationList(connection_, 2).GetCount(), 1);

    const TConsortiumLocationManager consortium(connection_);
    // Asks the same server data by id instead of by list: 10002 is refused, while the pair 10001
    // and 20000 passes together.
    EXPECT_FALSE(consortium.IsAccessibleLocation(10002));
    EXPECT_TRUE(consortium.AreLocationsAccessible(10001, 20000));

    // Addresses: 3 is disabled, 4 serves no location.
    const IAcqAddressManagerPtr addresses = TAcqAddressManagerFactory::GetManager(connection_);
    const auto name = [](const IAcqAddress& a) { return a.GetName(); };
    // The disabled address is left out, but address 4, the County Bindery Desk, stays although it
    // serves no location: being enabled is the sole condition here.
    EXPECT_EQ(ListTexts<IAcqAddress>(addresses->GetEnabledAddresses(), name),
              (Strings{"Main Library Acquisitions", "County Library Acquisitions", "County Bindery Desk"}));
    EXPECT_EQ(ListTexts<IAcqAddress>(addresses->GetLocationAddresses(10001), name), Strings{"Main Library Acquisitions"});
    EXPECT_EQ(addresses->FindAddress(4)->GetLocations()->Count(), 0);
    // Consortium mode: the chooser labels name the institution.
    strings.Clear();
    // The loader keeps a reference to the string list and adds one label per Execute, which is why
    // the list is cleared first.
    TAcqAddressLoader loader(strings);
    for (const auto& address : ListItems<IAcqAddress>(addresses->GetInstitutionAddresses(2))) {
        // The symbol must be set before Execute, because the label is built from the address at
        // that moment. Both addresses belong to institution 2, whose symbol HCO gives "(HCO)
        // County Bindery Desk".
        address->SetInstitutionSymbol(institutions.FindInstitution(address->GetInstitutionId()).Symbol);
        loader.Execute(address);
    }
    EXPECT_EQ(strings.ToVector(), (Strings{"(HCO) County Library Acquisitions", "(HCO) County Bindery Desk"}));
    // The parameters answer the bare name for the same id, without the institution symbol set on
    // the addresses above.
    EXPECT_EQ(connection_->GetAcquisitionsParameters().GetAddressName(4), "County Bindery Desk");
}

// Covers the short code lists and the yes/no parameters. The last part logs in a second user to
// show that the flags belong to the user of the connection and not to the server.
TEST_F(AcqReferenceLoopbackTest, TheStatusAndCodeListsOfTheDemoLibrary)
{
    // The second argument selects the kind of status list, 1 here and 2 further down; the third is
    // a location id.
    const TAcqzStatuses orders(connection_, 1, 10002);
    ui::TStringList strings;
    orders.ListStatuses(strings);
    // The order desk's "Awaiting Approval" and "Renewal Pending" follow; "Suspended" is hidden.
    EXPECT_EQ(strings.ToVector(),
              (Strings{"Pending", "On Order", "Cancelled", "Approved", "Closed", "Awaiting Approval", "Renewal Pending"}));
    // Type and id are separate numbers: the status of type 6 has the id 7, so the two lookups
    // cannot stand in for one another.
    EXPECT_EQ(orders.FindStatusByType(6).Id, 7);
    EXPECT_EQ(orders.FindStatusByType(4).Name, "Approved");
    // An id that the list does not hold gives -1, not an exception or the position 0.
    EXPECT_EQ(orders.IndexOfStatus(9), -1);
    EXPECT_EQ(TAcqzStatuses::PreferStatus(orders.FindStatus(2), orders.FindStatus(8)).Name, "On Order");
    strings.Clear();
    // The other kind differs in wording and in order: "Ordered" replaces "On Order", and "Awaiting
    // Approval" is fourth here but sixth in the list above.
    TAcqzStatuses(connection_, 2, 10002).ListStatuses(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Pending", "Ordered", "Cancelled", "Awaiting Approval", "Approved", "Closed",
                                           "Renewal Pending"}));

    // A generic lambda, so that fees, subject codes and condition codes can share it although
    // their interfaces are different types.
    const auto name = [](const auto& entry) { return entry.GetName(); };
    const IAcqFeeManagerPtr fees = TAcqFeeManagerFactory::GetManager(connection_);
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetInstitutionLineFees(1), name), (Strings{"Processing", "Binding", "Cataloguing"}));
    EXPECT_EQ(fees->GetDefaultLineFeeId(1), 1);
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetInstitutionInvoiceFees(2), name), Strings{"Shipping"});
    EXPECT_EQ(ListTexts<IAcqSubjectCode>(TAcqSubjectCodeManagerFactory::GetManager(connection_)->GetInstitutionSubjectCodes(2),
                                     name),
              Strings{"Local history"});
    EXPECT_EQ(ListTexts<IAcqConditionCode>(
                  TAcqConditionCodeManagerFactory::GetManager(connection_)->GetInstitutionConditionCodes(1), name),
              (Strings{"Good", "Damaged"}));
    const auto code = [](const IAcqSAP& sap) { return sap.GetCode(); };
    // Invoice, payment and credit codes come from three managers of one interface. Mixing up the
    // factory calls would still compile, so the expected prefixes INV, PAY and CR tell them apart.
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetInvoiceSAPManager(connection_)->GetInstitutionSAPCodes(1), code),
              (Strings{"INV-STD", "INV-GOV"}));
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetManager(connection_)->GetSAPCodes(), code),
              (Strings{"PAY-STD", "PAY-PRE", "PAY-CO"}));
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetCreditSAPManager(connection_)->GetSAPCodes(), code),
              (Strings{"CR-STD", "CR-CO"}));
    // ListTexts compares texts, hence the conversion: the numbers are expected as stored, in the
    // server's order and not sorted by value.
    EXPECT_EQ(ListTexts<IAcqTax>(TAcqTaxManagerFactory::GetManager(connection_)->GetInstitutionTaxes(1),
                             [](const IAcqTax& tax) { return std::to_string(tax.GetValue()); }),
              (Strings{"2500", "1200", "80000", "50000", "75000", "20000", "30000"}));

    const TShippingMethodManager shipping(connection_);
    // The string list still holds the status texts from above; the exact comparison therefore also
    // checks that this call replaces them.
    shipping.ListShippingMethods(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Post", "Courier", "Freight"}));
    EXPECT_FALSE(shipping.FindShippingMethod(2)->Flag);

    const TPOPrefixList prefixes(connection_);
    strings.Clear();
    prefixes.ListAllInstitutionPrefixes(strings, 1, "");
    EXPECT_EQ(strings.ToVector(), (Strings{"AB", "XX"}));
    // Here too nothing is cleared: had the call appended, the list would hold four prefixes, AB,
    // XX, AB and CO, instead of two.
    prefixes.ListVisiblePrefixes(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"AB", "CO"}));

    // alice has these five parameters set, which gives the clerk's answers below something to
    // differ from.
    EXPECT_TRUE(TAcqSuperUserFlag::IsSet(connection_));
    EXPECT_TRUE(TIndexOtherStandardIdentifierFlag::IsSet(connection_));
    EXPECT_TRUE(TIndexPublisherNumberFlag::IsSet(connection_));
    EXPECT_TRUE(TAcqAllowMultipleLocationsFlag::IsSet(connection_));
    EXPECT_TRUE(TAcqAlertsParameter::IsSet(connection_));
    // A clerk is no acquisitions super user.
    opac_test::TOPACSession clerk(server_->Port(), "bob", "builder");
    ASSERT_TRUE(clerk.IsInitialized());
    // Three of the five flags are asked again on the clerk's own connection. The clerk session is
    // a local object, so it ends before TearDown stops the server.
    EXPECT_FALSE(TAcqSuperUserFlag::IsSet(&clerk.Connection()));
    EXPECT_FALSE(TIndexOtherStandardIdentifierFlag::IsSet(&clerk.Connection()));
    EXPECT_FALSE(TIndexPublisherNumberFlag::IsSet(&clerk.Connection()));
}

// Checks the vendor lists as the different windows use them: labelled for choosing, narrowed by
// role, looked up by id, and sorted for a combo box.
TEST_F(AcqReferenceLoopbackTest, TheVendorsOfTheDemoLibrary)
{
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(connection_);
    // The label puts the institution symbol in front and marks inactive vendors at the end, so
    // inactive ones are listed here, not dropped. The order is that of the server's rows.
    EXPECT_EQ(Names(vendors->GetInstitutionVendorsLabelled(1)),
              (Strings{"(HCL) Acme Library Supply", "(HCL) Nordic Subscription Agency",
                       "(HCL) Old Town Binders (Not Active)", "(HCL) Harbour Freight Forwarding", "(HCL) Demo Books Ltd",
                       "(HCL) Closed Vendor (Not Active)", "(HCL) Westbay Contract Books", "(HCL) Zenith EDI Books",
                       "(HCL) Riverside Bindery", "(HCL) Verso Serials Agency", "(HCL) Vista Periodicals",
                       "(HCL) Demo Books Trading", "(HCL) Quayside Books", "(HCL) Harbour Lane Books",
                       "(HCL) Paging Press", "(HCL) Riverside Receiving Books", "(HCL) Zwart Request Books",
                       "(HCL) Kestrel EDI Books",
                       "(HCL) Riverside Paper Books",
                       "(HCL) Quayside Mail Books", "(HCL) Lakeside Mail Books", "(HCL) Paper Lane Books",
                       "(HCL) Tidewater EDI Books", "(HCL) Meadow Day Books"}));
    // No two lines a librarian picks from read the same.
    Strings labelled = Names(vendors->GetInstitutionVendorsLabelled(1));
    // Sorting brings equal labels next to each other, which is what adjacent_find needs to detect
    // a repeated one.
    std::sort(labelled.begin(), labelled.end());
    const auto twin = std::adjacent_find(labelled.begin(), labelled.end());
    // The streamed value is evaluated only when the expectation fails, that is when twin points to
    // a real label; on success the end iterator is not dereferenced.
    EXPECT_TRUE(twin == labelled.end()) << *twin;
    EXPECT_EQ(Names(vendors->GetActiveInstitutionVendors(2)), Strings{"Baltic Book Distributors"});
    // Lists by role are not limited to one institution: Baltic Book Distributors belongs to
    // institution 2 and Riverside Bindery to institution 1.
    EXPECT_EQ(Names(vendors->GetBinderVendors()), (Strings{"Baltic Book Distributors", "Riverside Bindery"}));
    EXPECT_EQ(Names(vendors->GetShipperVendors()), Strings{"Harbour Freight Forwarding"});

    // The closed vendor is excluded: the item window names no vendor for it.
    TAcqItemAcquisitionsLookup lookup;
    // With value_or a missing name shows up as "-" in the failure message instead of raising an
    // exception from an empty optional.
    EXPECT_EQ(lookup.VendorName(connection_, 101).value_or("-"), "Demo Books Ltd");
    // Being inactive does not hide a vendor from this lookup: the name comes back with its mark.
    // Vendor 102 on the next line gives no name at all.
    EXPECT_EQ(lookup.VendorName(connection_, 4).value_or("-"), "Old Town Binders (Not Active)");
    EXPECT_EQ(lookup.VendorName(connection_, 102), std::nullopt);
    EXPECT_EQ(lookup.VendorName(connection_, 3), std::nullopt);  // institution 2's
    EXPECT_EQ(lookup.FeeName(connection_, 2).value_or("-"), "Binding");
    EXPECT_EQ(lookup.FeeName(connection_, 4), std::nullopt);

    // The chooser of every vendor with None: by sort name, case folded.
    ui::TForm* form = ui::Create<ui::TForm>(&ui::Application());
    auto* chooser = new TOvelComboBox(form);
    // The final argument adds the "None" entry, which is sorted among the names and so lands
    // between "Meadow Day Books" and "Nordic Subscription Agency". The names carry no symbol and
    // no inactive mark.
    TVendorSortManager().LoadVendorChooser(vendors->GetVendors(), *chooser, true);
    EXPECT_EQ(chooser->GetItems().ToVector(),
              (Strings{"Acme Library Supply", "Baltic Book Distributors", "Closed Vendor", "Demo Books Ltd",
                       "Demo Books Trading", "Harbour Freight Forwarding", "Harbour Lane Books", "Kestrel EDI Books",
                       "Lakeside Mail Books", "Meadow Day Books",
                       "None", "Nordic Subscription Agency", "Old Town Binders", "Paging Press", "Paper Lane Books",
                       "Quayside Books", "Quayside Mail Books", "Riverside Bindery", "Riverside Paper Books",
                       "Riverside Receiving Books", "Tidewater EDI Books", "Verso Serials Agency", "Vista Periodicals",
                       "Westbay Contract Books", "Zenith EDI Books",
                       "Zwart Request Books"}));
    // The form was created by hand and is freed by hand; the chooser was given the form as its
    // owner and is not freed separately.
    ui::TComponent::Free(form);
}

// Changes the server's vendors behind the client's back, then checks when the client notices and
// whether the server's browse lists agree with what it receives.
TEST_F(AcqReferenceLoopbackTest, TheVendorParameterFollowsTheTableAndAgreesWithTheBrowseLists)
{
    // A copy of the row: the edits below reach the server only through SaveVendor.
    server::TVendorRow renamed = server::VendorRows(server_->Catalogue())[0];
    // The checks on the first name further down rely on this row being vendor 1, so the test stops
    // here if it is not.
    ASSERT_EQ(renamed.Id, 1);
    renamed.Name = "Acme Library Supply Group";
    renamed.Active = false;
    server::SaveVendor(server_->Catalogue(), renamed);
    // Above every demo vendor's id, so it comes last.
    server::SaveVendor(server_->Catalogue(), {299, 2, "Riverside Books", "riverside books", true, false, false, false});

    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager(connection_);
    EXPECT_EQ(Names(vendors->GetVendors()).front(), "Acme Library Supply");  // the cache until asked again
    // Fetches the vendors anew into the connection's parameters. The manager obtained earlier is
    // kept, and reads the new list through them.
    connection_->GetAcquisitionsParameters().RequestVendors();
    const Strings all = Names(vendors->GetVendors());
    EXPECT_EQ(all.front(), "Acme Library Supply Group");
    // In row order: the demo's 264, then the new vendor 299.
    ASSERT_GE(all.size(), 2u);
    // Counting from the end avoids tying the test to the number of demo vendors. The size check
    // before it matters because an unsigned size below 2 would wrap around in the subtraction.
    EXPECT_EQ(all[all.size() - 2], "Meadow Day Books");
    EXPECT_EQ(all.back(), "Riverside Books");
    EXPECT_EQ(Names(vendors->GetActiveInstitutionVendors(2)), (Strings{"Baltic Book Distributors", "Riverside Books"}));

    // The browse lists name the same vendors: 2010 all, 2005 the active ones.
    const auto browsed = [&](int use) {
        Strings names;
        for (const server::TScanTableRow& row : server::ScanTableRows(server_->Catalogue(), use))
            names.push_back(row.Display);
        // The browse lists have an order of their own, so both sides are sorted and compared as
        // sets of names, with duplicates still counted.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Takes its argument by value, so sorting does not disturb the row order in the caller's list.
    const auto sorted = [](Strings names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(browsed(2010), sorted(all));
    // Saving a vendor must reach both browse lists: the deactivated Acme group is expected in 2010
    // but not in 2005, and the new Riverside Books in both.
    EXPECT_EQ(browsed(2005), sorted(Names(vendors->GetActiveVendors())));
}

}  // namespace
}  // namespace halvex
