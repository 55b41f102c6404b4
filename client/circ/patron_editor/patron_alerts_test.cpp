// The patron type combo and the desk's expiry and invalid-barcode warnings.

#include <gtest/gtest.h>

#include <cmath>

#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patrons/patron_test_support.h"
#include "client/parameters/current_connection_test_util.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using server::DataField;

class PatronAlertsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The types are listed out of alphabetical order, one belongs to institution 2, and
        // NOALERT ends in 0 where CHILD and ADULT have 14 alert days. The sorting, filtering and
        // range tests below all rest on these differences.
        connection_.General({Nested(13, {TItem{"CHILD", "Child", "", 1, 0, 0, 0, 0, 0, 14},
                                         TItem{"ADULT", "Adult", "", 1, 0, 0, 0, 0, 0, 14},
                                         TItem{"STAFF", "Staff", "", 2, 0, 0, 0, 0, 0, 0},
                                         TItem{"NOALERT", "No alert", "", 1, 0, 0, 0, 0, 0, 0}})});
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &connection_; });
    }
    void TearDown() override
    {
        // The provider's lambda holds this fixture, so it has to be removed before the fixture and
        // its connection are destroyed.
        SetCurrentConnectionProvider(nullptr);
        TUiTest::TearDown();
    }
    // Subfield a of field 042 is a date far in the past. A check that read it instead of subfield
    // b would find the account expired and stay silent.
    static TPartialPtr<TMARCRec> Patron(const std::string& type, const std::string& expiry)
    {
        return patron_test::PatronRecord({{"030", DataField("  ", {{'a', type}})},
                                          {"042", DataField("  ", {{'a', "20200101"}, {'b', expiry}})}});
    }
    static std::string DaysFromToday(int days)
    {
        // Dates are built relative to today, so the range tests do not go stale.
        return TDateFormatter::FormatDate("yyyymmdd", std::floor(Date()) + days);
    }
    TFakeConnection connection_;
};

TEST_F(PatronAlertsTest, TypeComboOffersOneInstitutionSorted)
{
    auto* frame = new TPatronTypeSelection(&ui::Application());
    const auto manager = patrons::TPatronTypeManagerFactory::GetManager(&connection_);
    frame->LoadTypes(1, *manager);
    EXPECT_EQ(frame->PatronTypeCombo->GetItems().ToVector(),
              (std::vector<std::string>{"ADULT -- Adult", "CHILD -- Child", "NOALERT -- No alert"}));
    // Loading selects nothing by itself; the caller has to choose a type.
    EXPECT_EQ(frame->GetSelectedType(), nullptr);
    frame->SelectByCode("CHILD");
    // CHILD was loaded first but sorted second, so a right answer here shows that the lookup goes
    // through the stored position and not the combo index.
    ASSERT_NE(frame->GetSelectedType(), nullptr);
    EXPECT_EQ(frame->GetSelectedType()->GetName(), "Child");
    EXPECT_EQ(frame->GetSelectedType(), frame->GetSelectedType());   // the list's own object
    frame->SelectByCode("STAFF");   // another institution's: the selection stays
    EXPECT_EQ(frame->GetSelectedType()->GetCode(), "CHILD");
    ui::TComponent::Free(frame);
}

TEST_F(PatronAlertsTest, ExpiryWarnsOnceWithinTheTypesDays)
{
    const std::string today = TDateFormatter::FormatDate("c", std::floor(Date()));
    {
        TPatronAlertManager alerts(nullptr);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "Patron account will expire on " + today);
        alerts.CheckExpiry(Patron("ADULT", DaysFromToday(0)).get());
        // Clears the fulfilled expectation, so that the second check of the same manager runs with
        // no message expected.
        Responder().VerifyAndClear();
        EXPECT_TRUE(alerts.IsExpiryShown());
        alerts.CheckExpiry(Patron("ADULT", DaysFromToday(0)).get());   // once only
    }
    {
        // A text that is no date counts as today.
        TPatronAlertManager alerts(nullptr);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "Patron account will expire on " + today);
        // The middle of the text is not numeric, so it cannot be read as a date. The warning has
        // to carry today's date.
        alerts.CheckExpiry(Patron("ADULT", "2026xx01").get());
        Responder().VerifyAndClear();
    }
    // Each row must stay silent, and the last column tells whether the manager may still warn
    // afterwards. With 14 alert days, -1 and 15 lie just outside the range on either side.
    const struct {
        const char* type;
        int days;
        bool pendingAfter;
    } quiet[] = {
        {"ADULT", -1, false},    // already expired
        {"ADULT", 15, false},    // beyond the alert days
        {"UNKNOWN", 0, false},   // no such type
        {"NOALERT", 0, true},    // a type without alert days keeps it pending
    };
    for (const auto& q : quiet) {
        TPatronAlertManager alerts(nullptr);
        alerts.CheckExpiry(Patron(q.type, DaysFromToday(q.days)).get());
        EXPECT_EQ(alerts.IsExpiryPending(), q.pendingAfter) << q.type << q.days;
        EXPECT_FALSE(alerts.IsExpiryShown());
        // Once no longer pending, a later date in range gives no warning either.
        if (!q.pendingAfter) alerts.CheckExpiry(Patron("ADULT", DaysFromToday(0)).get());
    }
}

TEST_F(PatronAlertsTest, InvalidBarcodeWarnsOnlyForAMarkedOneInUse)
{
    const auto record = patron_test::PatronRecord({{"015", DataField("  ", {{'a', "P1"}})},
                                                   {"015", DataField("  ", {{'a', "P2"}, {'x', "lost"}})},
                                                   {"015", DataField("  ", {{'a', "P3"}, {'x', "stolen"}})}});
    TPatronAlertManager alerts(nullptr);
    alerts.CheckBarcodes(record.get(), "P1");   // not marked invalid
    EXPECT_FALSE(alerts.IsBarcodeShown());
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "There are one or more invalid barcode(s) associated with this patron.");
    // P3 sits in the third field 015, so the search has to go past a valid barcode and another
    // invalid one to find it.
    alerts.CheckBarcodes(record.get(), "P3");
    // P2 is marked as well, but this manager has already given its barcode warning, so the single
    // expected message must be enough.
    alerts.CheckBarcodes(record.get(), "P2");
    Responder().VerifyAndClear();
    EXPECT_TRUE(alerts.IsBarcodeShown());

    // After DisableAlerts neither a marked barcode nor an expiry of today may produce a message,
    // although both would warn in a fresh manager.
    TPatronAlertManager disabled(nullptr);
    disabled.DisableAlerts();
    disabled.CheckBarcodes(record.get(), "P2");
    disabled.CheckExpiry(Patron("ADULT", DaysFromToday(0)).get());
    EXPECT_FALSE(disabled.IsBarcodeShown());
    EXPECT_FALSE(disabled.IsExpiryShown());
}

}  // namespace
}  // namespace halvex
