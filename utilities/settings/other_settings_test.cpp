// The smaller settings classes: load options, OPAC and friends, circulation.
#include <sys/wait.h>

#include <cmath>
#include <ctime>
#include <functional>

#include "utilities/settings/circ_registry.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using testing_support::Dword;
using testing_support::SettingsTest;

class OtherSettingsTest : public SettingsTest {};

TEST_F(OtherSettingsTest, NewUserSendsNoLoadOptionOfHisOwn) {
    TLoadOptionsRegistryInterface options;
    // Each getter sits in a lambda so that it runs inside the loop and a mismatch is reported with
    // the label of its row. The lambdas hold options by reference, so options has to outlive the
    // table.
    const std::pair<const char*, std::function<int()>> values[] = {
        {"character set", [&] { return options.GetCharacterSetByIndex(); }},
        {"date entered flag", [&] { return options.GetDateEnteredFlag(); }},
        {"bib db action", [&] { return options.GetBibDbAction(); }},
        {"holdings db action", [&] { return options.GetHoldingsDbAction(); }},
        {"authority db action", [&] { return options.GetAuthorityDbAction(); }},
        {"bib non-dupl", [&] { return options.GetBibNonDuplAction(); }},
        {"auth non-dupl", [&] { return options.GetAuthNonDuplAction(); }},
        {"patron non-dupl", [&] { return options.GetPatronNonDuplAction(); }},
    };
    // Matched to the table above by position: the row at index 4, the authority db action, must
    // read 5. The loop runs over the size of values, so a row added or moved there needs the same
    // change here, or this array is read out of step or past its end.
    const int expected[] = {2, 1, 10, 10, 5, 1, 1, 1};
    for (std::size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i].second(), expected[i]) << values[i].first;
    EXPECT_FALSE(options.GetCharacterSetOverride());
    EXPECT_FALSE(options.GetBibFRBRSplittingOverride());
    EXPECT_FALSE(options.GetBibHalvex949LabelOverride());
    EXPECT_FALSE(options.GetBibMove880Data());
    EXPECT_EQ(options.GetPatronMerges(), "");
}

TEST_F(OtherSettingsTest, ClearingATwinKeepsItsValue) {
    TLoadOptionsRegistryInterface options;
    // 7 is written only once. It is read with the override switched off and again with it back on,
    // so switching the override off may neither delete nor reset the index.
    options.SetCharacterSetByIndex(7);
    options.SetCharacterSetOverride(true);
    options.SetCharacterSetOverride(false);
    EXPECT_EQ(options.GetCharacterSetByIndex(), 7);
    options.SetCharacterSetOverride(true);
    EXPECT_EQ(options.GetCharacterSetByIndex(), 7);
    // The twin of "CharacterSetByIndex" is "CharacterSetOverride".
    auto raw = Raw("LoadOptions");
    // The store is read directly because a getter and a setter that shared a wrong name would
    // still agree with each other. Both the name that must exist and the one that must not are
    // checked.
    EXPECT_TRUE(raw->ValueExists("CharacterSetOverride"));
    EXPECT_FALSE(raw->ValueExists("CharacterSetByIndexOverride"));
}

TEST_F(OtherSettingsTest, ToolbarsAndListsOfANewUser) {
    TOPACRegistryInterface opac;
    // Positions are compared as whole points, so a default that is off in X or in Y alone fails
    // too.
    const std::function<TRegistryPoint()> positions[] = {
        [&] { return opac.GetOPACToolBarPosition(); }, [&] { return opac.GetCatToolBarPosition(); },
        [&] { return opac.GetCircToolBarPosition(); }, [&] { return opac.GetAcqzToolBarPosition(); }};
    for (const auto& p : positions) EXPECT_EQ(p(), (TRegistryPoint{0, 0}));
    EXPECT_TRUE(opac.GetOPACToolBarDocked() && opac.GetCatToolBarDocked() && opac.GetCircToolBarDocked() &&
                opac.GetAcqzToolBarDocked());
    EXPECT_TRUE(opac.GetOPACToolBarVisible() && opac.GetCatToolBarVisible() && opac.GetCircToolBarVisible() &&
                opac.GetAcqzToolBarVisible());

    opac.SetCircToolBarPosition({120, -4});
    EXPECT_EQ(opac.GetCircToolBarPosition(), (TRegistryPoint{120, -4}));
    auto raw = Raw("OPAC");
    EXPECT_EQ(raw->ReadValue("CircToolBarXPosition")->Data, Dword(120));
    // A negative coordinate, as on a screen left of or above the main one, is kept as its 32-bit
    // two's complement pattern: -4 is stored as 4294967292 and reads back as -4 above.
    EXPECT_EQ(raw->ReadValue("CircToolBarYPosition")->Data, Dword(static_cast<std::uint32_t>(-4)));

    TSerialsCheckinRegistryInterface serials;
    EXPECT_FALSE(serials.GetExpectedSortDescending());
    EXPECT_FALSE(serials.GetReceivedSortDescending());
    // The two lists start on different columns, 4 and 6, so a default copied from one to the other
    // would show here.
    EXPECT_EQ(serials.GetExpectedSortColumn(), 4);
    EXPECT_EQ(serials.GetReceivedSortColumn(), 6);

    TControlRegistryInterface controls;
    // The caller passes the default in with the key, so for a new user this checks the constant of
    // the class and that reading an absent value returns it.
    EXPECT_EQ(controls.ReadInteger(TControlRegistryInterface::HyperlinkColorKey,
                                   TControlRegistryInterface::DefaultHyperlinkColor),
              16711680);
    EXPECT_TRUE(controls.ReadBool(TControlRegistryInterface::HyperlinkUnderlineKey,
                                  TControlRegistryInterface::DefaultHyperlinkUnderline));

    TDirectionalityRegistryInterface direction;
    EXPECT_EQ(direction.GetDirection(), 0);
    direction.SetDirection(5);
    // Read through a fresh instance, so the 5 cannot have been held only in the object that set
    // it.
    EXPECT_EQ(TDirectionalityRegistryInterface().GetDirection(), 5);
}

// The per-run switches of one copy of the program do not reach another.
TEST_F(OtherSettingsTest, PerRunSwitchesStayInTheProcess) {
    TOPACRegistryInterface opac;
    // Set before the fork, so the child starts with a copy of these values and has to change its
    // own copy of switches 1 and 3.
    opac.SetHalvexInternal1(false);
    opac.SetHalvexInternal2(true);
    opac.SetHalvexInternal3(true);
    // After fork the two processes share no ordinary memory, only what lies outside them, such as
    // the settings store. A switch that went through the store would therefore show up in the
    // parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A second copy started with "-C compatible -P other".
        TOPACRegistryInterface second;
        second.SetHalvexInternal1(true);
        second.SetHalvexInternal3(false);
        // The result travels in the exit status because a failed expectation in the child would
        // not be counted by the parent. _exit ends the child at once, without running exit
        // handlers or returning into the test runner, which would otherwise go on with the
        // remaining tests a second time.
        _exit(second.GetHalvexInternal1() && !second.GetHalvexInternal3() ? 0 : 1);
    }
    int status = 0;
    // Waiting here makes sure the child has made its changes before the parent looks; without it
    // the checks below could pass just by being early.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A new instance in the same process must see what opac set, so the switches belong to the
    // process and not to one object.
    TOPACRegistryInterface later;
    EXPECT_FALSE(later.GetHalvexInternal1());
    EXPECT_TRUE(later.GetHalvexInternal2());
    EXPECT_TRUE(later.GetHalvexInternal3());
    EXPECT_FALSE(Raw("OPAC")->ValueExists("HalvexInternal-1"));
    // A value left in the store by an older version changes nothing either.
    Raw("OPAC")->WriteValue("HalvexInternal-1", TRegDataType::rdInteger, Dword(1));
    // The store now holds 1 while the process has false, and the getter must still answer false.
    EXPECT_FALSE(later.GetHalvexInternal1());
}

TEST_F(OtherSettingsTest, CirculationChoicesOfANewUser) {
    TCIRCRegistryInterface circ;
    EXPECT_EQ(circ.GetDefaultRenewalType(), 6);
    EXPECT_EQ(circ.GetDefaultCheckoutType(), 0);
    EXPECT_EQ(circ.GetPaymentMethodIndex(), -1);
    EXPECT_TRUE(circ.GetTarvikForce());
    EXPECT_EQ(circ.GetTarvikDays(), 30);
    EXPECT_EQ(circ.GetTarvikUser(), 9);
    EXPECT_TRUE(circ.GetCheckInSkipFinesNotificationOption());
    EXPECT_TRUE(circ.GetCheckInWarnIfAvailableOption());
    EXPECT_TRUE(circ.GetSortPatronAccount());
    // An explicit 0 is a value like others and must come back as 0, not be taken for a width that
    // was never set.
    circ.SetPatInfoWidth(0);
    EXPECT_EQ(circ.GetPatInfoWidth(), 0);
}

TEST_F(OtherSettingsTest, SelectedTimeDefaultsToTodayAtMidnight) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the UTC offset before the division makes the day change at local midnight. With 80000
    // seconds of the UTC day gone and an offset of 7200 the sum is 87200, past 86400, so the local
    // date is already the next day. The floor drops the time of day, and 25569 moves the count
    // from 1970-01-01 to one whose day 0 is 1899-12-30.
    double today = std::floor((static_cast<double>(now) + static_cast<double>(local.tm_gmtoff)) / 86400.0) + 25569.0;

    TCIRCRegistryInterface circ;
    double checkout = circ.GetSelectedTimeCheckoutTypeDateTime();
    double renewal = circ.GetSelectedTimeRenewalTypeDateTime();
    // Straddling midnight while the test runs moves the answer by a day.
    EXPECT_TRUE(checkout == today || checkout == today + 1) << checkout << " " << today;
    // Equal to its own floor means that the value has no time part, which is midnight.
    EXPECT_EQ(checkout, std::floor(checkout));
    // Renewal is read after checkout, so it can be a day ahead but never a day behind.
    EXPECT_TRUE(renewal == checkout || renewal == checkout + 1);

    // .625 is 5/8 and so exact in binary, which lets the next line compare doubles for equality.
    // As part of a day it is 15:00, so a setter that dropped the time would be noticed.
    circ.SetSelectedTimeRenewalTypeDateTime(46000.625);
    EXPECT_EQ(circ.GetSelectedTimeRenewalTypeDateTime(), 46000.625);
    EXPECT_EQ(Raw("CIRC")->ReadValue("SelectedTimeRenewalTypeDateTime")->Type, TRegDataType::rdBinary);
}

}  // namespace
}  // namespace halvex
