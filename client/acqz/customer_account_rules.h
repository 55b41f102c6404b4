#pragma once
// The rules of the vendor editor's customer-account page, over the vendor
// record: saving an account (uniqueness, then the id and name), how the
// account tree names an account, the password check and what an EDIFACT
// vendor's accounts must carry.

#include <string>

namespace halvex {

class TVendorCustomerAccount;
class TVendorRecord;

enum class TAccountSaveCheck { Ok, NotUnique, InvalidAccountID, InvalidAccountName };

// Every account of the vendor but the selected one (index from 0; -1 for a
// new account) is compared, so an account can be saved again unchanged:
// another account with the same name or id (upper case, trimmed) refuses
// it. Then the trimmed id must be 1 to 35 characters and the trimmed name 1
// to 100.
TAccountSaveCheck CheckAccountSave(TVendorRecord& vendor, int selected, const std::string& name,
                                   const std::string& accountId);
// Writes the id and name into the selected account, or into a new one
// (number -1, not disabled) appended for -1; answers its index.
int SaveAccount(TVendorRecord& vendor, int selected, const std::string& name, const std::string& accountId);

// The tree's id column: "* " in front for a disabled account.
std::string AccountTreeId(const TVendorCustomerAccount& account);

// Only the trimmed texts are compared.
bool PasswordsMatch(const std::string& password, const std::string& confirmation);

// Name, id, FTP user id and password present, bill-to and ship-to chosen (an
// absent id reads 0, so above 0).
bool IsEdifactAccountConfigured(const TVendorCustomerAccount& account);

}  // namespace halvex
