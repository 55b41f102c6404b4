/*
 * Finds display texts in two stages: the old messages module is asked first, and a fixed table of
 * English texts steps in when the module gives nothing usable. DeskUnitText only builds a key and
 * hands it to OldMessageText, so both share that fallback. TrimDeskInput stands apart and cleans
 * typed or scanned text.
 */
#include "client/circ/desk/circ_desk_texts.h"

#include <map>

#include "utilities/message_lookup.h"

namespace halvex {

namespace {

const std::map<std::string, std::string>& Defaults()
{
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // valid.
    static const std::map<std::string, std::string> texts = {
        {"CircObjOther", "Other"},
        {"CircObjReview", "Review"},
        {"CircObjOverdue", "Overdue"},
        {"CircObjRecalledOverdue", "Recalled Overdue"},
        {"CircObjBill", "Bill"},
        {"CircObjRecalledBill", "Recalled Bill"},
        {"CircObjRecall", "Recall"},
        {"CircObjRequest", "Request"},
        {"CircObjRecallCancel", "Recall Cancel"},
        {"TCircCkOutFormRegular", "Regular"},
        {"TCircCkOutFormInHouse", "In House"},
        {"TCircCkOutFormFixedDate", "Fixed Date"},
        {"TCircCkOutFormUserDate", "User Date"},
        {"TCircCkOutFormMaterialsBooking", "Materials Booking"},
        {"TCircCkOutFormReserved", "Reserved"},
        {"TCircCkOutFormRenewRegular", "Renew Regular"},
        {"TCircCkOutFormRenewInHouse", "Renew In House"},
        {"TCircCkOutFormRenewFixedDate", "Renew Fixed Date"},
        {"TCircCkOutFormRenewUserDate", "Renew User Date"},
        {"TCircCkOutFormRenewMaterialsBooking", "Renew Materials Booking"},
        {"TCircCkOutFormRenewReserved", "Renew Reserved"},
        {"TCircCkOutFormRequested", "Requested"},
        {"TCircCkInFormAvailable", "Available"},
        {"TCircCkInFormOnHold", "On Hold"},
        {"TCircCkInFormHoldTransit", "Hold Transit"},
        {"TCircCkInFormNotCheckedOut", "Not Checked Out"},
    };
    return texts;
}

}  // namespace

std::string OldMessageText(const std::string& key)
{
    std::string text = GetDataModuleMessage(GetOldMessagesModule(), key);
    // An answer equal to the key counts as missing, just like an empty one. When the table lacks
    // the key too, text stays as the module gave it.
    if (text.empty() || text == key) {
        const auto found = Defaults().find(key);
        if (found != Defaults().end()) text = found->second;
    }
    return text;
}

std::string DeskUnitText(const std::string& section, const std::string& key)
{
    return OldMessageText(GetUnitMessageKey(section, key));
}

std::string TrimDeskInput(const std::string& text)
{
    // The casts keep bytes from 0x80 up, as in UTF-8 letters, from comparing as negative where
    // char is signed and being trimmed. " 12 34\r\n" gives "12 34"; a text of blanks alone ends
    // with start equal to end and gives an empty string.
    std::size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(start, end - start);
}

}  // namespace halvex
