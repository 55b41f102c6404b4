/*
 * Works out the patron editor's decisions on plain values, apart from its controls: the opt-in
 * state to store, the barcode for the header, the page to open, the form of a programme ID and the
 * default PIN taken from a phone number. The functions share no state and take what they need as
 * arguments, even the current time. Only the last two reach outside, to a registry setting.
 */
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"

#include <cmath>
#include <cctype>

#include "client/circ/patrons/patron_fields.h"
#include "utilities/settings/registry_interface.h"

namespace halvex::dunq {

namespace {

bool SameDay(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }

}  // namespace

TOptInResult CollectOptIn(const TOptInInput& in)
{
    TOptInResult out;
    out.DisabledReason = in.LoadedDisabledReason;
    out.Status = in.LoadedStatus;
    bool optedInNow = false;
    if (in.OptInChecked) {
        if (in.IsNew) {
            out.Status = kOptedInAsNew;
            optedInNow = true;
        } else if (in.LoadedStatus == kNotOptedIn) {
            out.Status = kOptedInAsExisting;
            // Stamps a new date only if none was loaded. A discontinued patron who opts in again
            // also keeps the loaded date.
            optedInNow = in.LoadedOptInDate == 0;
        } else if (in.LoadedStatus == kDiscontinued) {
            out.Status = kOptedInAsExisting;
        } else if (in.LoadedStatus == kLostAndDiscontinued) {
            out.Status = kLost;
        }
    } else {
        if (in.LoadedStatus == kOptedInAsNew || in.LoadedStatus == kOptedInAsExisting || in.LoadedStatus == kReplaced)
            out.Status = kDiscontinued;
        else if (in.LoadedStatus == kLost)
            out.Status = kLostAndDiscontinued;
    }
    if (in.DisabledDateChecked) {
        out.DisabledDate = in.DisabledDate;
        // Runs after the check box rules and can override their status. Only a day other than the
        // loaded one counts as a new loss, so saving an unchanged date alters neither status nor
        // reason.
        if (!SameDay(in.DisabledDate, in.LoadedStatusDate) && out.Status != kLostAndDiscontinued) {
            out.Status = kLost;
            out.DisabledReason = in.LostReason;
        }
    }
    out.OptInDate = optedInNow ? in.Now : in.LoadedOptInDate;
    out.ExpireDate = in.ExpireDateChecked ? in.ExpireDate : 0;
    return out;
}

std::string OptInStatusText(int status)
{
    static const char* const texts[] = {"Not opted in", "As a new patron", "As an existing patron", "Replaced",
                                        "Discontinued", "Lost", "Lost and Discontinued"};
    return status >= 0 && status <= 6 ? texts[status] : "Unknown status";
}

std::string HeaderBarcode(const IListPtr& barcodes)
{
    std::string shown;
    if (!barcodes) return shown;
    for (int i = 0; i < barcodes->Count(); ++i) {
        const auto card = std::dynamic_pointer_cast<IPatronBarcode>(barcodes->GetItem(i));
        if (!card || card->GetValue().empty()) continue;
        // Remembers the first numbered card as a fallback. With A1 disabled and A2 enabled the
        // result is A2; with both disabled it is A1.
        if (shown.empty()) shown = card->GetValue();
        if (card->GetDisabledReason().empty()) {
            shown = card->GetValue();
            break;
        }
    }
    return shown;
}

int StartPage(int parameter, int pageCount, bool guarantorHKIDEmpty)
{
    // Out-of-range parameters give -1, which is no page index.
    if (parameter < 0 || parameter >= pageCount) return -1;
    int page = parameter;
    if (parameter == 11)
        page = 4;
    else if (parameter >= 5)
        page = parameter + 1;
    if (page == 4 && guarantorHKIDEmpty) page = 3;
    return page;
}

bool NormalizeProgramId(const std::string& id, std::string& normalized)
{
    normalized = id;
    if (id.empty()) return true;
    // Five digits follow the hyphen in both lengths: "ab-12345" has 8 characters and becomes
    // "AB-12345", while 9 characters mean three letters. On failure normalized still holds the
    // input unchanged.
    const size_t letters = id.size() == 8 ? 2 : id.size() == 9 ? 3 : 0;
    if (letters == 0 || id[letters] != '-') return false;
    std::string upper;
    for (size_t i = 0; i < id.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        if (i < letters && !std::isalpha(c)) return false;
        if (i > letters && !std::isdigit(c)) return false;
        upper += static_cast<char>(std::toupper(c));
    }
    normalized = upper;
    return true;
}

std::string SecretFromPhone(const std::string& phone)
{
    std::string digits;
    for (char c : phone)
        if (c >= '0' && c <= '9') digits += c;
    // "2345 6789" gives "6789"; fewer than four digits give an empty string.
    return digits.size() < 4 ? std::string() : digits.substr(digits.size() - 4);
}

bool DefaultSecretsFromPhone() { return TRegistryInterface("Cataloging").ReadBool("DunqDefaultPINFromPhone", true); }

void SetDefaultSecretsFromPhone(bool value)
{
    // Section and key must stay identical to those read in DefaultSecretsFromPhone.
    TRegistryInterface("Cataloging").WriteBool("DunqDefaultPINFromPhone", value);
}

}  // namespace halvex::dunq
