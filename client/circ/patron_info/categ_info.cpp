/*
 * Maps category numbers to tab texts and command lists, lays out the buttons for those commands on
 * a page, and compares date-time texts by their value. PlaceCommandButtons is shared by the
 * category classes and gets its list from the virtual GetCommands, so the order of a list is also
 * the order on screen, from the right edge leftwards. The comparison stands apart from this: it
 * turns both texts into numbers using the user's format settings and compares those.
 */
#include "client/circ/patron_info/categ_info.h"

#include <cctype>

#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {

// The caller keeps placed between calls and passes the same vector each time; it is the only
// record of which buttons to hide when the category changes. The functions in source may be left
// empty: without IsPermitted nothing is held back, without Caption the captions stay, and without
// Scale the gap is a plain 8.
void TCategInfo::PlaceCommandButtons(ui::TWinControl& page, std::vector<ui::TButton*>& placed,
                                     const TButtonSource& source,
                                     const std::function<void(ui::TButton*)>& handler) const
{
    for (ui::TButton* button : placed) button->Hide();
    placed.clear();
    const int gap = source.Scale ? source.Scale(8) : 8;
    int right = page.GetClientWidth() - gap;
    for (int command : GetCommands()) {
        ui::TButton* button = source.GetCommandButton ? source.GetCommandButton(command) : nullptr;
        // A command without a button, or with one that is not permitted, is passed over before
        // right moves, so it leaves no hole in the row.
        if (!button) continue;
        if (source.IsPermitted && !source.IsPermitted(button)) continue;
        if (source.Caption) {
            const std::string caption = source.Caption(command, button);
            if (!caption.empty()) button->SetCaption(caption);
        }
        button->SetParent(&page);
        // Wide enough for its caption in this font.
        button->SetWidth(ui::TextFitWidth(*button));
        // On a page 500 wide with a gap of 8, a first button of width 60 ends at 492 and starts at
        // 432; the next one ends at 424.
        button->SetLeft(right - button->GetWidth());
        button->SetTop(page.GetClientHeight() - button->GetHeight() - gap);
        right = button->GetLeft() - gap;
        button->SetTag(command);
        // The click outlives this call, so it holds a copy of the handler and not the reference.
        // With an empty handler the click does nothing.
        button->OnClick = [handler, button](ui::TObject*) {
            if (handler) handler(button);
        };
        button->Show();
        placed.push_back(button);
    }
    // Placed from the right; Tab runs left to right.
    ui::SetTabOrder(std::vector<ui::TControl*>(placed.rbegin(), placed.rend()));
}

std::string TAcctCategInfo::GetTabName() const { return GetFineCodeName(GetCategory()); }

std::vector<int> TAcctCategInfo::GetCommands() const
{
    // Category numbers without a case of their own fall to the default list, so a new fee category
    // offers Info, Dispute, Adjust and Payment until it gets a case.
    switch (GetCategory()) {
    case 0:
        if (depositAccounts_) return {adAdjust, adPayment, adDepositAccount};
        return {adAdjust, adPayment};
    case 1: return {adInfo, adWaive, adReinstate};
    case 2: return {adInfo, adReinstate, adDelete};
    case 11: return {adInfo, adAdjust};
    // The session window's tab that pays all its accounts.
    case -1: return {adPayment};
    default: return {adInfo, adDispute, adAdjust, adPayment};
    }
}

std::vector<int> TAcctSessionCategInfo::GetCommands() const
{
    // These four have the same commands in both windows and are passed on to the base class, so a
    // change there shows up here too.
    switch (GetCategory()) {
    case -1:
    case 1:
    case 2:
    case 11: return TAcctCategInfo::GetCommands();
    case 0: return {adAdjust, adPayment};
    default: return {adInfo, adPayment};
    }
}

std::string TActivCategInfo::GetTabName() const
{
    const std::string key = CircActivityGroupKey(GetCategory());
    const std::string name = GetUnitMessageKey("CircObj", key);
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    // An empty answer, or the lookup name handed back, counts as having no text; the English names
    // below then apply.
    if (!text.empty() && text != name) return CircObjText(key);
    // The English texts of the keys that are not words.
    switch (GetCategory()) {
    case 1: return "Checked Out";
    case 12: return "Recalled Overdue";
    case 14: return "Stack Requests";
    case 18: return "Requested Overdue";
    case 19: return "In Transit";
    default: return key;
    }
}

std::vector<int> TActivCategInfo::GetCommands() const
{
    // Unlisted numbers, such as 0 and 11, offer nothing; PlaceCommandButtons then just hides the
    // previous buttons.
    switch (GetCategory()) {
    case 1:
        return {acInfo,          acDispute, acRenew, acCheckIn, acExtractToFile, acBill, acDamaged, acLost,
                acChangeDueDate};
    case 2: return {acInfo, acDispute, acRenew, acCheckIn, acBill, acDamaged, acLost};
    case 3:
    case 15:
    case 16: return {acInfo, acDispute, acRenew, acCheckIn};
    case 4:
    case 12:
    case 17:
    case 18: return {acInfo, acDispute, acRenew, acCheckIn, acBill};
    case 5:
        return {acInfo, acDelete, acActive, acInactive, acChangeRequestPkupLocation, acChangeRequestExpireDate};
    case 6:
    case 19: return {acInfo, acChangeRequestExpireDate};
    case 7:
    case 8:
    case 13: return {acInfo, acDelete};
    case 9: return {acInfo, acWaive, acReinstate, acDelete, acDamaged, acLost};
    case 10: return {acInfo, acReinstate, acDelete};
    case 14: return {acCancel, acRenew};
    default: return {};
    }
}

namespace {

// The date-time of a text in the user's short date format with an optional
// time; 0 when it does not read.
TDateTime ReadDateTimeText(const std::string& text)
{
    // Gathers the runs of digits in order, whatever separates them, and notes AM or PM. The first
    // three numbers are the date, in the order the short date format gives, and the next three are
    // hour, minute and second.
    const TFormatSettings& settings = FormatSettings();
    std::vector<int> numbers;
    bool pm = false, am = false;
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string amWord = upper(settings.TimeAMString), pmWord = upper(settings.TimePMString);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // Nine digits fit an int; a longer run could make std::stoi throw.
            if (j - i > 9) return 0;
            numbers.push_back(std::stoi(text.substr(i, j - i)));
            i = j;
        } else if (std::isalpha(c) || c >= 0x80) {
            size_t j = i;
            // A word runs up to the next digit or space, so dots inside it belong to it. Bytes
            // from 0x80 up count as letters, which keeps a UTF-8 AM/PM word in one piece.
            while (j < text.size() && !std::isdigit(static_cast<unsigned char>(text[j])) &&
                   !std::isspace(static_cast<unsigned char>(text[j])))
                ++j;
            const std::string word = upper(text.substr(i, j - i));
            // The locale's words, else the plain ones.
            if (word == pmWord || word == "PM") pm = true;
            else if (word == amWord || word == "AM") am = true;
            else return 0;
            i = j;
        } else {
            ++i;
        }
    }
    if (numbers.size() < 3) return 0;
    // The order of day, month and year in the short date format.
    int day = 0, month = 0, year = 0, at = 0;
    // With "M/d/yyyy" and the numbers 12, 20, 2026, M takes 12, d takes 20 and the first y takes
    // 2026; the other y letters find their slot filled.
    for (char f : settings.ShortDateFormat) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(f)));
        int* slot = l == 'd' ? &day : l == 'm' ? &month : l == 'y' ? &year : nullptr;
        if (!slot || *slot || at >= 3) continue;
        *slot = numbers[static_cast<size_t>(at++)];
    }
    // Two-digit years turn at 50: 49 becomes 2049 and 50 becomes 1950.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) return 0;
    int hour = numbers.size() > 3 ? numbers[3] : 0;
    const int minute = numbers.size() > 4 ? numbers[4] : 0;
    const int second = numbers.size() > 5 ? numbers[5] : 0;
    // 1 PM becomes 13 while 12 PM stays 12, and 12:30 AM becomes 0:30.
    if (pm && hour < 12) hour += 12;
    if (am && hour == 12) hour = 0;
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, 0, time)) return 0;
    // The date counts whole days and the time is a fraction of a day, so the sum orders by date
    // first and then by time.
    return date + time;
}

}  // namespace

int TDateSorter::CompareDateTimeTexts(const std::string& first, const std::string& second)
{
    // Two unreadable texts compare as equal, and an unreadable one sorts before any date whose
    // value is above 0.
    const TDateTime a = ReadDateTimeText(first), b = ReadDateTimeText(second);
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace halvex
