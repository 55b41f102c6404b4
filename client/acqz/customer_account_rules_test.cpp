// The customer-account page's rules over a vendor with two accounts: an
// account saved again unchanged, another's name or id refused whatever the
// case and blanks, ids of 35 and 36 characters, the tree's mark of a
// disabled account, the trimmed password check and what an EDIFACT vendor's
// account must carry.
#include "client/acqz/customer_account_rules.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/vendor_record.h"

namespace halvex {
namespace {

class CustomerAccountRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto accounts = vendor_.GetCustomerAccounts();
        for (const auto& [name, id] : {std::pair{"Main account", "ACME-001"}, std::pair{"Old account", "ACME-OLD"}}) {
            accounts->Append();
            accounts->GetCurrentAccount()->SetAccountNumber(accounts->GetCount());
            accounts->GetCurrentAccount()->SetAccountName(name);
            accounts->GetCurrentAccount()->SetAccountId(id);
        }
    }
    TVendorRecord vendor_;
};

TEST_F(CustomerAccountRulesTest, SavingChecksTheOtherAccountsThenTheIdAndName)
{
    const std::string id35(35, 'x');
    struct TCase {
        int selected;
        std::string name;
        std::string id;
        TAccountSaveCheck expected;
    };
    const TCase cases[] = {
        // The selected account saved again as it is.
        {0, "Main account", "ACME-001", TAccountSaveCheck::Ok},
        // Another's name or id, in another case or with blanks around.
        {0, "old account", "NEW-1", TAccountSaveCheck::NotUnique},
        {-1, "Branch", "  acme-001 ", TAccountSaveCheck::NotUnique},
        {1, "Main account ", "ACME-OLD", TAccountSaveCheck::NotUnique},
        {-1, "Branch", id35, TAccountSaveCheck::Ok},
        {-1, "Branch", id35 + "x", TAccountSaveCheck::InvalidAccountID},
        {-1, "Branch", "   ", TAccountSaveCheck::InvalidAccountID},
        {-1, " ", "NEW-1", TAccountSaveCheck::InvalidAccountName},
        {-1, std::string(100, 'n'), "NEW-1", TAccountSaveCheck::Ok},
        {-1, std::string(101, 'n'), "NEW-1", TAccountSaveCheck::InvalidAccountName},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(CheckAccountSave(vendor_, test.selected, test.name, test.id), test.expected)
            << test.selected << " " << test.name << " " << test.id;
}

TEST_F(CustomerAccountRulesTest, ANewAccountIsAppendedWithoutANumber)
{
    EXPECT_EQ(SaveAccount(vendor_, -1, "Branch", "ACME-BR"), 2);
    auto accounts = vendor_.GetCustomerAccounts();
    ASSERT_EQ(accounts->GetCount(), 3);
    accounts->Skip(2);
    EXPECT_EQ(accounts->GetCurrentAccount()->GetAccountNumber(), -1);
    EXPECT_EQ(accounts->GetCurrentAccount()->GetAccountName(), "Branch");
    EXPECT_FALSE(accounts->GetCurrentAccount()->IsDisabled());
    // The selected one is rewritten in place.
    EXPECT_EQ(SaveAccount(vendor_, 1, "Old account", "ACME-OLD-2"), 1);
    accounts->First();
    accounts->Next();
    EXPECT_EQ(accounts->GetCurrentAccount()->GetAccountId(), "ACME-OLD-2");
    EXPECT_EQ(accounts->GetCurrentAccount()->GetAccountNumber(), 2);
}

TEST_F(CustomerAccountRulesTest, TheTreeMarksADisabledAccount)
{
    auto accounts = vendor_.GetCustomerAccounts();
    accounts->Next();
    accounts->GetCurrentAccount()->SetDisabled(true);
    EXPECT_EQ(AccountTreeId(*accounts->GetCurrentAccount()), "* ACME-OLD");
    accounts->First();
    EXPECT_EQ(AccountTreeId(*accounts->GetCurrentAccount()), "ACME-001");
}

TEST(CustomerAccountPasswords, OnlyTheTrimmedTextsAreCompared)
{
    EXPECT_TRUE(PasswordsMatch(" s3cret ", "s3cret"));
    EXPECT_FALSE(PasswordsMatch("s3cret", "S3cret"));
    EXPECT_FALSE(PasswordsMatch("s3 cret", "s3cret"));
}

TEST_F(CustomerAccountRulesTest, AnEdifactAccountNeedsItsLoginAndBothAddresses)
{
    TVendorCustomerAccount& account = *vendor_.GetCustomerAccounts()->GetCurrentAccount();
    account.SetUserId("library77");
    account.SetPassword("pw");
    account.SetBillToId(1);
    // An absent ship-to reads 0.
    EXPECT_FALSE(IsEdifactAccountConfigured(account));
    account.SetShipToId(2);
    EXPECT_TRUE(IsEdifactAccountConfigured(account));
    account.SetPassword("");
    EXPECT_FALSE(IsEdifactAccountConfigured(account));
}

}  // namespace
}  // namespace halvex
