/*
 * Flattens one scan request into a line of text, reading slots 0 to 6 of its package by position.
 */
#include "server/stack_scans.h"

#include "client/protocol/xar_pdu.h"
#include "server/stack_requests.h"

namespace halvex::server {

std::string StackScanLogLine(const TBERValue& request)
{
    const TBERValue* fields = stack_wire::PackageFields(request, kStackScanPackageOid);
    if (!fields) return {};
    const auto text = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() ? value.GetText() : std::string();
    };
    // A missing number logs as "-", so it stays distinct from a sent 0.
    const auto number = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() ? std::to_string(value.GetInt()) : std::string("-");
    };
    // Absent and false both give "0" here.
    const auto flag = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() && value.GetBool() ? std::string("1") : std::string("0");
    };
    // Absent and empty text look alike from here on: with only slot 0 sent as "77", the line reads
    // "item 77, location -, patron none, no note, type -, overrides 0,0".
    const std::string patron = text(2), note = text(3);
    return "stack scan: item " + text(0) + ", location " + number(1) + ", patron " +
           (patron.empty() ? std::string("none") : patron) + ", " +
           (note.empty() ? std::string("no note") : "note \"" + note + "\"") + ", type " + number(4) +
           ", overrides " + flag(5) + "," + flag(6);
}

}  // namespace halvex::server
