#pragma once
// The customer patron editor's rules that need no window: the HKID opt-in
// status machine of a submit, the header's choice among the library cards,
// the opening page, the reading-programme id, and the default PIN and
// password taken from the home phone.

#include <string>

#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex::dunq {

// HKID opt-in statuses.
enum : int {
    kNotOptedIn = 0,
    kOptedInAsNew = 1,
    kOptedInAsExisting = 2,
    kReplaced = 3,
    kDiscontinued = 4,
    kLost = 5,
    kLostAndDiscontinued = 6,
};

struct TOptInInput {
    bool IsNew = false;
    bool OptInChecked = false;
    int LoadedStatus = 0;
    TDateTime LoadedOptInDate = 0;
    std::string LoadedDisabledReason;
    // The disabled date for a loaded status above 2, else the opt-in date.
    TDateTime LoadedStatusDate = 0;
    bool DisabledDateChecked = false;
    TDateTime DisabledDate = 0;
    bool ExpireDateChecked = false;
    TDateTime ExpireDate = 0;
    TDateTime Now = 0;
    // The "Lost" disabled-reason text.
    std::string LostReason = "Lost";
};

struct TOptInResult {
    int Status = 0;
    TDateTime OptInDate = 0;
    TDateTime DisabledDate = 0;
    std::string DisabledReason;
    TDateTime ExpireDate = 0;
};

TOptInResult CollectOptIn(const TOptInInput& in);

// The label text of a status ("Unknown status" outside 0-6).
std::string OptInStatusText(int status);

// The card the header shows: the first with a number, replaced by the first
// later one without a disabled reason; the walk ends at the first card
// without a reason. Empty when no card has a number.
std::string HeaderBarcode(const IListPtr& barcodes);

// The page an existing patron opens on for the start-page parameter; -1
// leaves the page as it is. secondPageFallsBack: the guarantor has no HKID.
int StartPage(int parameter, int pageCount, bool guarantorHKIDEmpty);

// An empty id is accepted as it is; otherwise two or three letters, "-" and
// five digits, given back in capitals. False for anything else.
bool NormalizeProgramId(const std::string& id, std::string& normalized);

// The last four digits of the home phone; empty with fewer than four.
std::string SecretFromPhone(const std::string& phone);

// The "Cataloging" setting "DunqDefaultPINFromPhone" (default true): a
// patron saved without PIN or password gets SecretFromPhone for them.
bool DefaultSecretsFromPhone();
void SetDefaultSecretsFromPhone(bool value);

}  // namespace halvex::dunq
