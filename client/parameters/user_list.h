#pragma once
// The server's staff users (general parameter 138: user number, first name,
// last name, linked patron number or none, login name) and the single values
// that shape the patron editor, read from the current connection.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IParameterSource;

class TUserParam : public TObject {
public:
    int32_t UserNumber = 0;
    std::string FirstName;
    std::string LastName;
    int32_t PatronNumber = -1;  // -1: no patron linked to the user
    std::string LoginName;

    // "Last, First"
    std::string GetDisplayName() const { return LastName + ", " + FirstName; }
};

// One entry of a list box: the text and the user it shows (borrowed).
struct TUserEntry {
    std::string Text;
    const TUserParam* User = nullptr;
};

class TUserParamList : public TObject {
public:
    // Reads the users of the given connection (the window's); nullptr reads
    // those of the current connection. No parameter: an empty list. A row
    // whose cells do not convert is left out.
    explicit TUserParamList(IParameterSource* connection = nullptr);

    int GetCount() const { return static_cast<int>(users_.size()); }
    const TUserParam& GetUser(int index) const;
    // Clears the list and adds every user's display name, in parameter order.
    void FillStrings(std::vector<TUserEntry>& strings) const;
    // The display name of the first user with that number; the number in
    // decimal when none.
    std::string GetUserDisplayName(int32_t userNumber) const;
    // The first user whose login name equals the text exactly; nullptr when none.
    const TUserParam* FindByLogin(const std::string& loginName) const;

private:
    std::vector<std::unique_ptr<TUserParam>> users_;
};

class TUserNameFinder {
public:
    static std::string GetUserDisplayName(int32_t userNumber);
};

class TUserSelfChecker {
public:
    // False only when the patron is linked to the current user's own login
    // and the server denies "circulation.allowSelfPatronModification".
    static bool CanModifyPatron(int32_t patronNumber);
};

// Each reads one general parameter of the current connection; only an
// integer value counts, anything else gives the default.
class TPatronEditorParameters {
public:
    static int32_t GetStartPage();                       // 130, default 0
    static bool IsPhoneRequired();                       // 112, false
    static bool IsPasswordRequired();                    // 113, false
    static bool IsStateRequired();                       // 132, true
    static int32_t GetValue();                           // 141, 0
    static bool IsIdVerifiedCleared();                   // 157, false
    static int32_t GetDefaultCommunicationPreference();  // 158, 0
    static bool IsZipRequired();                         // 160, false
    static bool IsEnabled();                             // 141 equals 1
    static bool HideAlternatePassword();                 // 178, false
};

}  // namespace halvex
