/*
 * Runs the user list, the self check and the patron editor values against a fake current
 * connection. SetUp supplies the users as parameter 138, and the tests add further parameters on
 * top of them. The code under test finds the connection by itself, so a test steers it through
 * Connection, its UserID and the Connected switch. Values are read at each call or each list
 * construction, so a change takes effect at the next one.
 */
#include "client/parameters/user_list.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Flat;
using testing_parameters::Nested;
using testing_parameters::TItem;

class UserListTest : public testing_parameters::TCurrentConnectionTest {
protected:
    void SetUp() override {
        TCurrentConnectionTest::SetUp();
        // Four rows, three of them readable: the second has an empty patron cell, which is valid,
        // and the third has a text where the user number belongs.
        Connection.General({Nested(138, {TItem{7, "Jane", "Doe", 4711, "jdoe"}, TItem{8, "Max", "Roe", TItem{}, "mroe"},
                                         TItem{"bad", "No", "Number", 1, "broken"}, TItem{9, "Ann", "Lee", 12, "alee"}})});
    }
};

TEST_F(UserListTest, ListsUsersInParameterOrderAndSkipsUnreadableRows) {
    const TUserParamList users;
    ASSERT_EQ(users.GetCount(), 3);
    // The stale entry shows that FillStrings replaces the contents: with appending, the size below
    // would be 4.
    std::vector<TUserEntry> strings{{"stale", nullptr}};
    users.FillStrings(strings);
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[0].Text, "Doe, Jane");
    EXPECT_EQ(strings[2].Text, "Lee, Ann");
    // The addresses are compared, not the names: an entry must refer to the list's own user
    // object. Index 1 is Max Roe, whose empty patron cell reads as -1.
    EXPECT_EQ(strings[1].User, &users.GetUser(1));
    EXPECT_EQ(users.GetUser(1).PatronNumber, -1);
    // The dropped row leaves no gap, so index 3 is already one past the end.
    EXPECT_THROW(users.GetUser(3), ERangeError);
    EXPECT_EQ(users.FindByLogin("alee"), &users.GetUser(2));
    // Logins are compared with case, so ALEE is not alee.
    EXPECT_EQ(users.FindByLogin("ALEE"), nullptr);
    EXPECT_EQ(TUserNameFinder::GetUserDisplayName(9), "Lee, Ann");
    // With no user 99, the number itself is the text to show.
    EXPECT_EQ(TUserNameFinder::GetUserDisplayName(99), "99");
}

// A refusal needs three things at once: the login is known, its linked patron is the one asked
// about, and the permission is listed as 0. Each case after the first breaks one of them.
TEST_F(UserListTest, SelfModificationIsRefusedOnlyWhenDenied) {
    struct {
        std::string Login;
        int32_t Patron;
        std::vector<TItem> Permissions;
        bool CanModify;
    } cases[] = {
        {"jdoe", 4711, {TItem{"circulation.allowSelfPatronModification", 0}}, false},
        {"jdoe", 4711, {TItem{"circulation.allowSelfPatronModification", 1}}, true},
        {"jdoe", 4711, {}, true},  // not listed: allowed
        {"jdoe", 12, {TItem{"circulation.allowSelfPatronModification", 0}}, true},
        {"mroe", -1, {TItem{"circulation.allowSelfPatronModification", 0}}, true},  // no linked patron
        {"nobody", 4711, {TItem{"circulation.allowSelfPatronModification", 0}}, true},
    };
    for (const auto& c : cases) {
        Connection.UserID = c.Login;
        // Only parameter 9 is sent here. The users from SetUp must remain, or the first case would
        // find no jdoe and allow the change.
        Connection.General({Nested(9, c.Permissions)});
        EXPECT_EQ(TUserSelfChecker::CanModifyPatron(c.Patron), c.CanModify) << c.Login << " " << c.Patron;
    }
}

TEST_F(UserListTest, PatronEditorParametersAndTheirDefaults) {
    // None of these parameters has arrived yet, so the defaults answer.
    EXPECT_TRUE(TPatronEditorParameters::IsStateRequired());
    EXPECT_FALSE(TPatronEditorParameters::IsPhoneRequired());
    EXPECT_FALSE(TPatronEditorParameters::IsZipRequired());
    EXPECT_EQ(TPatronEditorParameters::GetStartPage(), 0);
    // The values are picked to differ from the defaults, except 112, which is a text and must be
    // ignored. 132 is 0 to turn off a flag that defaults to true, and 160 is 3 to show that a flag
    // need not be 1.
    Connection.General({Flat(132, 0), Flat(130, 11), Flat(141, 2), Flat(112, "1"), Flat(160, 3), Flat(178, 1),
                        Flat(158, 2), Flat(157, 1), Flat(113, 1)});
    EXPECT_FALSE(TPatronEditorParameters::IsStateRequired());
    EXPECT_EQ(TPatronEditorParameters::GetStartPage(), 11);
    EXPECT_EQ(TPatronEditorParameters::GetValue(), 2);
    // 141 is 2, which GetValue reports as it is but IsEnabled does not accept.
    EXPECT_FALSE(TPatronEditorParameters::IsEnabled());
    EXPECT_FALSE(TPatronEditorParameters::IsPhoneRequired());  // a text does not count
    EXPECT_TRUE(TPatronEditorParameters::IsZipRequired());
    EXPECT_TRUE(TPatronEditorParameters::HideAlternatePassword());
    EXPECT_EQ(TPatronEditorParameters::GetDefaultCommunicationPreference(), 2);
    EXPECT_TRUE(TPatronEditorParameters::IsIdVerifiedCleared());
    EXPECT_TRUE(TPatronEditorParameters::IsPasswordRequired());
    Connection.General({Flat(141, 1)});
    EXPECT_TRUE(TPatronEditorParameters::IsEnabled());
    // The connection still holds 132 as 0 and 141 as 1, so the answers below show that the
    // defaults return once it is no longer current.
    Connected = false;
    EXPECT_TRUE(TPatronEditorParameters::IsStateRequired());
    EXPECT_FALSE(TPatronEditorParameters::IsEnabled());
    // The users of parameter 138 are out of reach as well, which gives an empty list and no error.
    EXPECT_EQ(TUserParamList().GetCount(), 0);
}

}  // namespace
}  // namespace halvex
