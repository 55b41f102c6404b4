// The payment methods over small parameter trees, and over the demo
// library's through a real connection with the new lines' default ship-to
// addresses beside them.
#include "client/acqz/acq_payment_methods.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;
using organisation_test::ListTexts;

Strings PaymentNames(const IListPtr& list)
{
    return ListTexts<IAcqPaymentMethod>(list, [](const IAcqPaymentMethod& m) { return m.GetName(); });
}

int32_t FoundPaymentId(const IListPtr& list, IUnaryFunction& match)
{
    const IStdIteratorPtr found = FindIf(list->BeginIterator(), list->EndIterator(), match);
    if (found->IsEqual(list->EndIterator())) return -1;
    return Supports<IAcqPaymentMethod>(found->GetValue())->GetId();
}

class AcqPaymentMethodsTest : public organisation_test::TReferenceListTest {
protected:
    void Methods(std::vector<TItem> rows) { Connection.Source.Arrive(pkAcquisitions, {Nested(10014, std::move(rows))}); }
};

// Two institutions with a default each, a row whose id is no number between
// them: each institution gets its own default, the whole list finds the
// first, and the rows after the bad one are still read.
TEST_F(AcqPaymentMethodsTest, DefaultsPerInstitutionAndABadRowLeftOut)
{
    Methods({TItem{1, "Cheque", 0, 1}, TItem{2, "Transfer", 1, 1}, TItem{"x", "Bad", 1, 1}, TItem{4, "Giro", 1, 2},
             TItem{5, "Card", 0, 2}});
    const IAcqPaymentMethodManagerPtr manager = TAcqPaymentMethodManagerFactory::GetManager();
    EXPECT_EQ(PaymentNames(manager->GetPaymentMethods()), (Strings{"Cheque", "Transfer", "Giro", "Card"}));
    TAcqPaymentMethodDefaultMatch isDefault;
    const struct {
        int32_t Institution;
        Strings Names;
        int32_t Default;
    } cases[] = {{1, {"Cheque", "Transfer"}, 2}, {2, {"Giro", "Card"}, 4}, {-1, {}, -1}, {3, {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Institution);
        const IListPtr methods = manager->GetInstitutionPaymentMethods(c.Institution);
        EXPECT_EQ(PaymentNames(methods), c.Names);
        EXPECT_EQ(FoundPaymentId(methods, isDefault), c.Default);
    }
    EXPECT_EQ(FoundPaymentId(manager->GetPaymentMethods(), isDefault), 2);
    EXPECT_TRUE(Logged("row 2 of parameter 1/10014 left out"));

    TAcqPaymentMethodMatch giro(4), missing(3);
    EXPECT_EQ(FoundPaymentId(manager->GetPaymentMethods(), giro), 4);
    EXPECT_EQ(FoundPaymentId(manager->GetPaymentMethods(), missing), -1);
}

// Nothing is kept between calls: a parameter that arrives later shows at the
// next call of the same manager.
TEST_F(AcqPaymentMethodsTest, EveryCallReadsTheParameterAgain)
{
    const IAcqPaymentMethodManagerPtr manager = TAcqPaymentMethodManagerFactory::GetManager();
    EXPECT_EQ(manager->GetPaymentMethods()->Count(), 0);
    Methods({TItem{1, "Cheque", 1, 1}});
    EXPECT_EQ(PaymentNames(manager->GetPaymentMethods()), Strings{"Cheque"});
    Methods({TItem{7, "Cash", 1, 1}});
    EXPECT_EQ(PaymentNames(manager->GetInstitutionPaymentMethods(1)), Strings{"Cash"});
}

// A window's manager reads the window's connection even when another one is
// current; a manager of the current connection answers nothing without one.
TEST_F(AcqPaymentMethodsTest, TheGivenConnectionOrTheCurrentOne)
{
    Methods({TItem{1, "Current", 1, 1}});
    TFakeParameterSource window;
    window.Arrive(pkAcquisitions, {Nested(10014, {TItem{9, "Window", 1, 1}})});
    EXPECT_EQ(PaymentNames(TAcqPaymentMethodManagerFactory::GetManager(&window)->GetInstitutionPaymentMethods(1)),
              Strings{"Window"});
    Connected = false;
    const IAcqPaymentMethodManagerPtr current = TAcqPaymentMethodManagerFactory::GetManager();
    EXPECT_EQ(current->GetPaymentMethods()->Count(), 0);
    EXPECT_EQ(current->GetInstitutionPaymentMethods(1)->Count(), 0);
    EXPECT_EQ(PaymentNames(TAcqPaymentMethodManagerFactory::GetManager(&window)->GetPaymentMethods()), Strings{"Window"});
}

TEST_F(AcqPaymentMethodsTest, TheLoaderAppendsNamesWithTheirIds)
{
    ui::TStringList strings;
    strings.Add("(none)");
    const IListPtr empty = TAcqPaymentMethodManagerFactory::GetManager()->GetPaymentMethods();
    ForEach(empty->BeginIterator(), empty->EndIterator(), std::make_shared<TAcqPaymentMethodLoader>(strings));
    EXPECT_EQ(strings.ToVector(), Strings{"(none)"});

    Methods({TItem{3, "Cheque", 0, 1}, TItem{8, "Transfer", 1, 1}});
    const IListPtr methods = TAcqPaymentMethodManagerFactory::GetManager()->GetPaymentMethods();
    ForEach(methods->BeginIterator(), methods->EndIterator(), std::make_shared<TAcqPaymentMethodLoader>(strings));
    EXPECT_EQ(strings.ToVector(), (Strings{"(none)", "Cheque", "Transfer"}));
    EXPECT_EQ(ObjectId(strings.GetObject(2)), 8);
}

class AcqPaymentMethodsLoopbackTest : public ui::testing::TUiTest {};

TEST_F(AcqPaymentMethodsLoopbackTest, TheDemoLibrarysMethodsPerInstitution)
{
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    const IAcqPaymentMethodManagerPtr manager = TAcqPaymentMethodManagerFactory::GetManager(&session.Connection());
    const IListPtr city = manager->GetInstitutionPaymentMethods(1);
    EXPECT_EQ(PaymentNames(city), (Strings{"Cheque", "Bank transfer", "Credit card"}));
    TAcqPaymentMethodDefaultMatch isDefault;
    EXPECT_EQ(FoundPaymentId(city, isDefault), 2);
    // The demo's row with a text id is left out and the one after it read.
    const IListPtr county = manager->GetInstitutionPaymentMethods(2);
    EXPECT_EQ(PaymentNames(county), Strings{"County giro"});
    EXPECT_EQ(FoundPaymentId(county, isDefault), 4);
    EXPECT_EQ(manager->GetPaymentMethods()->Count(), 4);
    EXPECT_EQ(FoundPaymentId(manager->GetPaymentMethods(), isDefault), 2);
}

// The default ship-to address of a new line by order type and institution.
TEST_F(AcqPaymentMethodsLoopbackTest, TheDemoLibrarysDefaultShipToAddresses)
{
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &session.Connection(); });
    const struct {
        int32_t Type, Institution, Address;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {0, 2, 2}, {1, 2, -1}, {2, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TDefaultShipToAddresses::GetDefault(c.Type, c.Institution), c.Address)
            << c.Type << " at " << c.Institution;
    SetCurrentConnectionProvider(nullptr);
}

}  // namespace
}  // namespace halvex
