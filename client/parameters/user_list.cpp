/*
 * Turns the rows of general parameter 138 into user objects and answers questions about them by
 * name, number and login. TUserParamList reads once, in its constructor, and keeps that snapshot;
 * the static helpers build a fresh list for each call. The self check combines the list with the
 * login of the current connection and a named server permission. The patron editor values do not
 * use the list: each call reads its parameter anew through the two helpers with a fallback.
 */
#include "client/parameters/user_list.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_reads.h"
#include "client/parameters/permissions.h"
#include "utilities/exceptions.h"

namespace halvex {

TUserParamList::TUserParamList(IParameterSource* connection) {
    if (!connection) connection = GetCurrentParameterConnection();
    if (!connection) return;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 138);
    // The parameter is dereferenced only inside the loop, so it is not touched when the row count
    // is zero. The count is taken once, before the first row.
    for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
        // The user joins the list only after its five cells have been read, so a row that fails
        // halfway leaves no partly filled entry.
        auto user = std::make_unique<TUserParam>();
        try {
            user->UserNumber = parameter->GetValue({row, 0}).AsInteger();
            user->FirstName = parameter->GetValue({row, 1}).AsString();
            user->LastName = parameter->GetValue({row, 2}).AsString();
            const TParameterValue patron = parameter->GetValue({row, 3});
            // An empty cell is tested before converting, because a user without a patron is a
            // valid row and must not be dropped as unreadable.
            user->PatronNumber = patron.IsEmpty() ? -1 : patron.AsInteger();
            user->LoginName = parameter->GetValue({row, 4}).AsString();
        } catch (const EVariantError&) {
            // Only conversion errors skip a row; other exceptions leave the constructor.
            continue;
        }
        users_.push_back(std::move(user));
    }
}

const TUserParam& TUserParamList::GetUser(int index) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. With three users, 0 to 2 are valid.
    if (index < 0 || index >= GetCount()) throw ERangeError("TUserParamList: Data out of range");
    return *users_[static_cast<size_t>(index)];
}

void TUserParamList::FillStrings(std::vector<TUserEntry>& strings) const {
    strings.clear();
    // The entries point into this list, so they must not be used after it is destroyed.
    for (const auto& user : users_) strings.push_back({user->GetDisplayName(), user.get()});
}

std::string TUserParamList::GetUserDisplayName(int32_t userNumber) const {
    for (const auto& user : users_)
        if (user->UserNumber == userNumber) return user->GetDisplayName();
    return std::to_string(userNumber);
}

const TUserParam* TUserParamList::FindByLogin(const std::string& loginName) const {
    for (const auto& user : users_)
        if (user->LoginName == loginName) return user.get();
    return nullptr;
}

std::string TUserNameFinder::GetUserDisplayName(int32_t userNumber) {
    // The temporary list may go at once because the name is returned by value. Each call reads the
    // whole parameter again, so for many names one kept TUserParamList is cheaper.
    return TUserParamList().GetUserDisplayName(userNumber);
}

bool TUserSelfChecker::CanModifyPatron(int32_t patronNumber) {
    IParameterConnection* connection = GetCurrentParameterConnection();
    if (!connection) return true;
    // self points into this local list, so the list has to live until the checks below are done.
    const TUserParamList users(connection);
    const TUserParam* self = users.FindByLogin(connection->GetUserID());
    // A user without a linked patron (-1) is nobody's self, whatever number is asked about.
    if (!self || self->PatronNumber == -1 || self->PatronNumber != patronNumber) return true;
    // The permission is asked only once the patron is known to be the user's own. It is the denial
    // that is negated, so a permission the server does not list leaves the change allowed.
    return !IsPermissionDenied(*connection, connection->GetInfo(), "circulation.allowSelfPatronModification");
}

namespace {

int32_t IntegerOr(int32_t number, int32_t fallback) {
    return parameter_reads::IntegerOr(parameter_flags::ReadRootValue(number), fallback);
}

// Any integer but 0 counts as true, so 3 is true, while the text "1" is not an integer and gives
// the fallback.
bool FlagOr(int32_t number, bool fallback) {
    const TParameterValue value = parameter_flags::ReadRootValue(number);
    return value.IsInteger() ? value.GetInteger() != 0 : fallback;
}

}  // namespace

int32_t TPatronEditorParameters::GetStartPage() { return IntegerOr(130, 0); }
bool TPatronEditorParameters::IsPhoneRequired() { return FlagOr(112, false); }
bool TPatronEditorParameters::IsPasswordRequired() { return FlagOr(113, false); }
// The one flag here that defaults to true: the state is required unless the server sends 0.
bool TPatronEditorParameters::IsStateRequired() { return FlagOr(132, true); }
int32_t TPatronEditorParameters::GetValue() { return IntegerOr(141, 0); }
bool TPatronEditorParameters::IsIdVerifiedCleared() { return FlagOr(157, false); }
int32_t TPatronEditorParameters::GetDefaultCommunicationPreference() { return IntegerOr(158, 0); }
bool TPatronEditorParameters::IsZipRequired() { return FlagOr(160, false); }
// Only exactly 1 enables, unlike the flags: a value of 2 reads as not enabled.
bool TPatronEditorParameters::IsEnabled() { return GetValue() == 1; }
bool TPatronEditorParameters::HideAlternatePassword() { return FlagOr(178, false); }

}  // namespace halvex
