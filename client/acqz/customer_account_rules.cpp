/*
 * Checks and writes the customer accounts inside a vendor record and answers small questions about
 * them. CheckAccountSave only reads and compares, while SaveAccount writes without checking, so a
 * caller that wants the rules kept runs the check first with the same arguments. Both walk the
 * vendor's account iterator and identify the selected account by its position, not by its number.
 */
#include "client/acqz/customer_account_rules.h"

#include "client/acqz/shared/vendor_record.h"
#include "platform/ui/text_compare.h"
#include "utilities/string_wizard.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

constexpr size_t kMaxAccountIdLength = 35;
constexpr size_t kMaxAccountNameLength = 100;

// Makes "  acme-001 " and "ACME-001" equal for the uniqueness test; the stored text is not
// changed.
std::string Key(const std::string& text) { return ui::UpperCaseSimple(TStringWizard::TrimSpaces(text)); }

// Counts code points, not bytes: an accented letter that takes two bytes in UTF-8 counts once
// against the limits.
size_t Characters(const std::string& text) { return UTF8ToUTF32(text).size(); }

}  // namespace

TAccountSaveCheck CheckAccountSave(TVendorRecord& vendor, int selected, const std::string& name,
                                   const std::string& accountId)
{
    // Uniqueness is tested before the lengths, so a blank id gives NotUnique when another
    // account's id is blank too, and InvalidAccountID otherwise.
    const std::string nameKey = Key(name);
    const std::string idKey = Key(accountId);
    int index = 0;
    for (auto accounts = vendor.GetCustomerAccounts(); !accounts->IsDone(); accounts->Next(), ++index) {
        // The loop header still advances index after this continue, which keeps it in step with
        // the iterator. With -1 no account is skipped.
        if (index == selected) continue;
        const TVendorCustomerAccount& other = *accounts->GetCurrentAccount();
        if (Key(other.GetAccountName()) == nameKey || Key(other.GetAccountId()) == idKey)
            return TAccountSaveCheck::NotUnique;
    }
    const std::string id = TStringWizard::TrimSpaces(accountId);
    if (id.empty() || Characters(id) > kMaxAccountIdLength) return TAccountSaveCheck::InvalidAccountID;
    const std::string trimmedName = TStringWizard::TrimSpaces(name);
    if (trimmedName.empty() || Characters(trimmedName) > kMaxAccountNameLength)
        return TAccountSaveCheck::InvalidAccountName;
    return TAccountSaveCheck::Ok;
}

// The texts are stored as given, without trimming. Any index outside the list appends: with two
// accounts, -1 and 2 both add a third and return 2.
int SaveAccount(TVendorRecord& vendor, int selected, const std::string& name, const std::string& accountId)
{
    auto accounts = vendor.GetCustomerAccounts();
    if (selected < 0 || selected >= accounts->GetCount()) {
        accounts->Append();
        // The new account gets a value in each of these fields before the common code below writes
        // the id and name.
        accounts->GetCurrentAccount()->SetAccountNumber(-1);
        accounts->GetCurrentAccount()->SetAccountId("");
        accounts->GetCurrentAccount()->SetAccountName("");
        accounts->GetCurrentAccount()->SetDisabled(false);
        // The count already includes the appended account, so this is its index.
        selected = accounts->GetCount() - 1;
    } else {
        accounts->Skip(selected);
    }
    accounts->GetCurrentAccount()->SetAccountId(accountId);
    accounts->GetCurrentAccount()->SetAccountName(name);
    return selected;
}

std::string AccountTreeId(const TVendorCustomerAccount& account)
{
    return (account.IsDisabled() ? "* " : "") + account.GetAccountId();
}

bool PasswordsMatch(const std::string& password, const std::string& confirmation)
{
    return TStringWizard::TrimSpaces(password) == TStringWizard::TrimSpaces(confirmation);
}

bool IsEdifactAccountConfigured(const TVendorCustomerAccount& account)
{
    return !account.GetAccountName().empty() && !account.GetAccountId().empty() && !account.GetUserId().empty() &&
           !account.GetPassword().empty() && account.GetBillToId() > 0 && account.GetShipToId() > 0;
}

}  // namespace halvex
