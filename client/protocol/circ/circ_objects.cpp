/*
 * Turns circulation codes and flags into message keys, and CircObjText turns a key into display
 * text through the "CircObj" message unit. The index functions all go through KeyOf, each
 * supplying its own table and the number of that table's first entry. The default list methods of
 * TXarPatDataItem throw, so a subclass has to override whichever of them its callers use.
 */
#include "client/protocol/circ/circ_objects.h"

#include "client/protocol/new_messages.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// N is deduced from the array, so the range check follows a table when entries are added. With
// first = 1, level 3 becomes position 2, "Unit"; level 0 becomes -1 and yields the empty string.
template <size_t N>
std::string KeyOf(const char* const (&keys)[N], int index, int first)
{
    const int at = index - first;
    return at >= 0 && at < static_cast<int>(N) ? keys[at] : std::string();
}

// Position is the code: 12 selects "RecalledOverdue". Inserting an entry in the middle renumbers
// everything after it.
constexpr const char* kActivityGroups[] = {
    "Summary",  "CheckedOut", "Overdue", "Billed", "Recalled", "Pending",         "Pickup",
    "DDS",      "ILL",        "Disputed", "Waived", "History", "RecalledOverdue", "Booked",
    "Stack Requests", "Lost", "Damaged", "Requested", "RequestedOVerdue", "InTransit"};
constexpr const char* kRequestTypes[] = {"Auto", "Hold",       "Recall",    "Loan",     "Page",   "BatchRecall",
                                         "ILL",  "DDS",        "MatBooking", "Searching", "Reserve"};
constexpr const char* kRequestLevels[] = {"Bib", "Item", "Unit", "Volume", "Holdings"};
constexpr const char* kRequestStatuses[] = {"Pending", "InTransit", "Pickup", "Denied", "Expired"};
constexpr const char* kOnOff[] = {"Off", "On"};

}  // namespace

std::string CircActivityGroupKey(int index) { return KeyOf(kActivityGroups, index, 0); }
std::string CircRequestTypeKey(int index) { return KeyOf(kRequestTypes, index, 0); }
std::string CircRequestLevelKey(int index) { return KeyOf(kRequestLevels, index, 1); }
std::string CircRequestStatusKey(int index) { return KeyOf(kRequestStatuses, index, 1); }
std::string CircOnOffKey(int index) { return KeyOf(kOnOff, index, 0); }
std::string CircRequestActivityKey(bool active) { return active ? std::string() : "Inactive"; }

std::string CircObjText(const std::string& key)
{
    return GetUnitMessage("CircObj", key);
}

std::string TYesNoTranslator::Translate(bool value)
{
    return value ? GetYesText() : GetNoText();
}

std::vector<std::string>& TXarPatDataItem::GetTableInfo(std::vector<std::string>&)
{
    // Throwing keeps a missing override from looking like an empty list.
    throw Exception("GetTableInfo - Undeclared function in object");
}

TItemDataList& TXarPatDataItem::GetMoreInfo(TItemDataList&)
{
    throw Exception("GetMoreInfo - Undeclared function in object");
}

std::vector<std::string>& TXarPatDataItem::GetNotes(std::vector<std::string>&)
{
    throw Exception("GetNotes - Undeclared function in object");
}

std::string TXarPatDataItem::FormatAmount(int64_t amount) const
{
    // The 4 is the decimal scale: 12500 stands for 1.2500.
    return FormatCurrencyAmount(TDecimalAmount{amount, 4});
}

}  // namespace halvex
