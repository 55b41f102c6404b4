// The vendor list over small parameter trees and the vendor chooser filler.
#include "client/acqz/vendors.h"

#include <gtest/gtest.h>

#include "client/acqz/acqz_modules.h"
#include "client/organisation/reference_rows.h"
#include "client/organisation/reference_list_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// [id, name, -, active, excluded, institution, sort name, binder, shipper]
TBERValue Vendors()
{
    // Rows count from 0. Row 2 has text where the integer id belongs and so cannot be read at all.
    // Row 4 has "yes" as its binder flag, which spoils it for GetBinderVendors only. Row 5 ends
    // before the binder and shipper columns.
    return Nested(10050, {
        TItem{1, "Acme", "", 1, 0, 1, "acme", 0, 0},
        TItem{2, "Binders Ltd", "", 0, 0, 1, "binders", 1, 0},
        TItem{"x", "Broken", "", 1, 0, 1, "x"},
        TItem{3, "County Books", "", 1, 0, 2, "County", 1, 1},
        TItem{4, "Excluded", "", 1, 1, 1, "excluded", "yes", 0},
        TItem{5, "Short", "", 1, 0, 1, "short"},
    });
}

// Serves the rows above as the acquisitions parameters, with two listed institutions and general
// parameter 22 switched on, so labelling is active unless a test replaces that parameter.
class VendorsTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        Connection.Source.Arrive(pkAcquisitions, {Vendors()});
        Connection.General({Nested(7, {TItem{1, "HCL", "City"}, TItem{2, "HCO", "County"}}), Flat(22, 1)});
    }
    static Strings Names(const IListPtr& list)
    {
        return organisation_test::ListTexts<IVendor>(list, [](const IVendor& v) { return v.GetName(); });
    }
};

TEST_F(VendorsTest, EachListFiltersTheRowsAndLeavesOutTheBadOne)
{
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager();
    // "Excluded" is listed here: the flag stops a match by id, not the listing. Five of the six
    // rows remain because row 2 is dropped.
    EXPECT_EQ(Names(vendors->GetVendors()), (Strings{"Acme", "Binders Ltd", "County Books", "Excluded", "Short"}));
    EXPECT_TRUE(Logged("row 2 of parameter 1/10050 left out")) << Log();
    EXPECT_EQ(Names(vendors->GetActiveVendors()), (Strings{"Acme", "County Books", "Excluded", "Short"}));
    // County Books is active but belongs to institution 2, and Binders Ltd belongs to 1 but is
    // inactive, so each of the two conditions removes one row.
    EXPECT_EQ(Names(vendors->GetActiveInstitutionVendors(1)), (Strings{"Acme", "Excluded", "Short"}));
    // An inactive vendor of the institution is listed with its mark.
    EXPECT_EQ(Names(vendors->GetInstitutionVendors(1)),
              (Strings{"Acme", "Binders Ltd (Not Active)", "Excluded", "Short"}));
    // The mark goes into the name alone. The active flag and the sort name stay as the row has
    // them, so sorting by sort name is not affected by the mark.
    const auto institution = ListItems<IVendor>(vendors->GetInstitutionVendors(1));
    EXPECT_FALSE(institution[1]->IsActive());
    EXPECT_EQ(institution[1]->GetSortName(), "binders");
    // Binders and shippers: active ones only; a flag that is no Boolean
    // leaves its row out of that list alone.
    EXPECT_EQ(Names(vendors->GetBinderVendors()), (Strings{"County Books"}));
    // Binders Ltd has its binder flag set but is inactive, so County Books is the only vendor left
    // in both lists.
    EXPECT_EQ(Names(vendors->GetShipperVendors()), (Strings{"County Books"}));
    EXPECT_TRUE(Logged("binder vendors: row 4")) << Log();
    // -1 is no wildcard for every institution: it matches no row and gives an empty list.
    EXPECT_EQ(Names(vendors->GetInstitutionVendors(-1)), Strings{});

    // The manager made at the start of the test is still in use. It now gives an empty list
    // instead of the earlier five vendors, because each call looks for the connection again.
    Connected = false;
    EXPECT_EQ(vendors->GetVendors()->Count(), 0);
    // The connection given wins over the current one.
    EXPECT_EQ(TVendorManagerFactory::GetManager(&Connection)->GetVendors()->Count(), 5);
}

TEST_F(VendorsTest, LabelledNamesCarryTheInstitutionSymbolInConsortiumMode)
{
    const IVendorManagerPtr vendors = TVendorManagerFactory::GetManager();
    EXPECT_EQ(Names(vendors->GetInstitutionVendorsLabelled(1)),
              (Strings{"(HCL) Acme", "(HCL) Binders Ltd (Not Active)", "(HCL) Excluded", "(HCL) Short"}));
    // An institution that general parameter 7 does not list.
    TFakeParameterSource unknown;
    // Parameter 7 never arrives at this source, so institution 9 has no symbol and the label keeps
    // its empty brackets.
    unknown.Arrive(pkAcquisitions, {Nested(10050, {TItem{8, "Far", "", 1, 0, 9, "far"}})});
    unknown.Arrive(pkGeneral, {Flat(22, 1)});
    EXPECT_EQ(Names(TVendorManagerFactory::GetManager(&unknown)->GetInstitutionVendorsLabelled(9)),
              (Strings{"() Far"}));
    // The manager from the start of the test sees the change at once, since it keeps no parameter
    // values between calls.
    Connection.General({Flat(22, 0)});
    EXPECT_EQ(Names(vendors->GetInstitutionVendorsLabelled(2)), (Strings{"County Books"}));
}

TEST_F(VendorsTest, MatchesNeverFindAnExcludedVendor)
{
    const IListPtr list = TVendorManagerFactory::GetManager()->GetVendors();
    // FindIf answers with the end iterator when nothing matches. The helper turns that into null,
    // so that GetValue is not called on the end position.
    const auto find = [&](IUnaryFunction&& match) -> IVendorPtr {
        const IStdIteratorPtr found = FindIf(list->BeginIterator(), list->EndIterator(), match);
        return found->IsEqual(list->EndIterator()) ? nullptr : Supports<IVendor>(found->GetValue());
    };
    ASSERT_NE(find(TVendorMatch(3)), nullptr);
    EXPECT_EQ(find(TVendorMatch(3))->GetName(), "County Books");
    // Id 4 is in the list, yet the id match passes over it. The name match on the next line finds
    // the same vendor, because it does not look at the flag.
    EXPECT_EQ(find(TVendorMatch(4)), nullptr);
    EXPECT_EQ(find(TVendorNameMatch("Excluded"))->GetId(), 4);
    // The vendor is called "Acme", so a lower-case text finds nothing: the name is compared
    // exactly.
    EXPECT_EQ(find(TVendorNameMatch("acme")), nullptr);

    ui::TStringList strings;
    ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TVendorLoader>(strings));
    ASSERT_EQ(strings.GetCount(), 5);
    // Index 2 is County Books with id 3: Acme and Binders Ltd come before it, and the unreadable
    // row takes no place in the list.
    EXPECT_EQ(ObjectId(strings.GetObject(2)), 3);

    const IUserParameterPtr user = TUserParameterFactory::CreateUserParameter(7, "Maja", "Lindqvist");
    EXPECT_EQ(user->GetId(), 7);
    EXPECT_EQ(user->GetSecondName(), "Lindqvist");
}

// Gives each test a fresh form with an empty chooser on it. The form owns the chooser, so TearDown
// frees the form alone, and does so before the base class ends.
class VendorChooserTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        form_ = ui::Create<ui::TForm>(&ui::Application());
        chooser_ = new TOvelComboBox(form_);
    }
    void TearDown() override
    {
        ui::TComponent::Free(form_);
        TUiTest::TearDown();
    }
    static IListPtr List(std::initializer_list<std::pair<int32_t, const char*>> vendors)
    {
        IListPtr list = TStdTypedListFactory::CreateList<IVendor>();
        // The name gets a "Vendor " prefix so that it differs from the sort name, which lets a
        // test tell which of the two was used.
        for (const auto& [id, sortName] : vendors)
            list->Append(TVendorFactory::CreateVendor(id, std::string("Vendor ") + sortName, true, false, 1, sortName));
        return list;
    }
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        // The ids come from the items' objects, in the order in which the chooser shows them.
        for (int i = 0; i < chooser_->GetItems().GetCount(); ++i) ids.push_back(ObjectId(chooser_->GetItems().GetObject(i)));
        return ids;
    }

    ui::TForm* form_ = nullptr;
    TOvelComboBox* chooser_ = nullptr;
};

TEST_F(VendorChooserTest, NoneJoinsAnEmptyList)
{
    TVendorSortManager manager;
    manager.LoadVendorChooser(TStdTypedListFactory::CreateList<IVendor>(), *chooser_, true);
    EXPECT_EQ(chooser_->GetItems().ToVector(), Strings{"None"});
    EXPECT_EQ(Ids(), std::vector<int32_t>{kNoSelectionVendorId});
    EXPECT_TRUE(chooser_->HasSortKeys());
    // Without the acquisitions module the text is "None" too; with it, its message.
    TAcqModule* module = ui::Create<TAcqModule>(&ui::Application());
    AcqModule = module;
    EXPECT_EQ(NoSelectionVendorText(), "None");
    // The module pointer is global. It is cleared before the module is freed, so that nothing run
    // later reaches a freed module through it.
    AcqModule = nullptr;
    ui::TComponent::Free(module);
}

TEST_F(VendorChooserTest, WithNoneTheListIsSortedFoldingOnlyAToZ)
{
    // Sort names that differ in the case of their first letters; "None"
    // sorts between them.
    IListPtr vendors = List({{1, "zeta"}, {2, "Omega"}, {3, "alpha"}, {4, "Nordic"}, {5, "\xC3\xA9tude"}});
    TVendorSortManager manager;
    manager.LoadVendorChooser(vendors, *chooser_, true);
    // Folded, the order is ALPHA, NONE, NORDIC, OMEGA, ZETA. The accented name comes last because
    // its first byte, C3, is above every ASCII letter. Sorted by display name, "None" would have
    // come before all the "Vendor ..." entries.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{3, kNoSelectionVendorId, 4, 2, 1, 5}));
    EXPECT_EQ(vendors->Count(), 6);  // the list given is changed
    ASSERT_EQ(manager.GetSortNames().size(), 6u);
    EXPECT_EQ(manager.GetSortNames()[1], (std::pair<std::string, int32_t>{"None", kNoSelectionVendorId}));
}

TEST_F(VendorChooserTest, WithoutNoneTheRowOrderStays)
{
    TVendorSortManager manager;
    manager.LoadVendorChooser(List({{1, "zeta"}, {2, "Omega"}, {3, "alpha"}}), *chooser_, false);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(chooser_->GetItems().ToVector(), (Strings{"Vendor zeta", "Vendor Omega", "Vendor alpha"}));
    // A second fill appends to both.
    manager.LoadVendorChooser(List({{4, "beta"}}), *chooser_, false);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(manager.GetSortNames().size(), 4u);
}

}  // namespace
}  // namespace halvex
